#include "ui_common/ridimensiona.h"

#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/controlli.h"
#include "ui_common/schermo.h"
#include "ui_common/twips.h"

#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int FlagPosizione = 1;
constexpr int FlagDimensione = 2;
constexpr int FlagCarattere = 4;
constexpr double AltezzaMinimaLista = 60; // twips: a list box this low shows no row

/// The factor of the window's own INI key, or the base personal factor.
double fattoreFinestra(const QWidget *frm)
{
    const StatoProgramma &stato = Programma();
    QString chiave = frm->property("osRisVidKey").toString();
    if (chiave.isEmpty())
        chiave = stato.ChiaveProgramma + u'-' + frm->property("osKeySec").toString();
    if (UtilGenerali::istanza().Vuoto(Variant(chiave)))
        return stato.FattorePersBase;
    double fattore = -2;
    try {
        QString valore;
        LeggiValoreIni(u"Risoluzione Video"_s, chiave, u"-2"_s, valore);
        fattore = UtilGenerali::istanza().TestoInDoppio(Variant(valore), true);
    } catch (const VbError &) {
        // An unreadable INI leaves the default, which falls back to the base factor.
    }
    return fattore == -2 ? stato.FattorePersBase : fattore;
}

/// The flags of the first triple of the keep list that names the control.
int flagEccezione(const QWidget *controllo, const QVariantList &eccezioni)
{
    const int indice = controlli::indice(controllo);
    for (qsizetype i = 0; i + 2 < eccezioni.size(); i += 3) {
        if (!controlli::haNome(controllo, eccezioni.at(i).toString()))
            continue;
        const int indiceEccezione = eccezioni.at(i + 1).toInt();
        if (indiceEccezione == -1 || indice == -1 || indiceEccezione == indice)
            return eccezioni.at(i + 2).toInt();
    }
    return 0;
}

int per(int valore, double fattore)
{
    return int(std::lround(valore * fattore));
}

bool immagineSenzaAdattamento(const QWidget *w)
{
    const auto *etichetta = qobject_cast<const QLabel *>(w);
    return etichetta && !etichetta->pixmap().isNull() && !etichetta->hasScaledContents();
}

bool inLayout(const QWidget *w)
{
    const QWidget *padre = w->parentWidget();
    return padre && padre->layout() && padre->layout()->indexOf(w) >= 0;
}

/// A list box that shows no row any more grows, one twip at a time, until it shows one. The
/// growth stops after an inch, for a list box whose height cannot change.
void ricresciLista(QWidget *lista)
{
    for (double altezza = AltezzaMinimaLista + 1;
         pixelsToTwipsY(lista->height()) <= AltezzaMinimaLista && altezza <= 1440 + 60; ++altezza)
        lista->resize(lista->width(), twipsToPixelsY(altezza));
}

/// Reduces the factor so that the window stays inside the screen.
double limitaAlloSchermo(const QWidget *frm, double fattore, int livello,
                         const InfoSchermo &schermo)
{
    const QRect finestra = frm->frameGeometry();
    const QRect &area = schermo.geometria;
    double disponibile = std::round(area.height() * schermo.twipsPerPixelY);
    int bordo = -1;
    bool inPrimoPiano = false;
    qint32 top = 0, left = 0, right = 0, bottom = 0;
    const bool autoNascondi =
        PosizioneTaskbar(schermo, bordo, inPrimoPiano, top, left, right, bottom);
    if (!autoNascondi && bordo == 3) {
        // The panel's top is a vertical measure: the vertical factor turns it into twips.
        disponibile = std::round((top - area.top()) * schermo.twipsPerPixelY);
        ++livello;
    }
    if (livello >= 1) {
        const double basso =
            (finestra.top() - area.top() + finestra.height()) * schermo.twipsPerPixelY;
        if (basso > 0 && basso * fattore > disponibile)
            fattore = disponibile / basso;
    }
    if (livello >= 2) {
        const double larghezzaSchermo = area.width() * schermo.twipsPerPixelX;
        const double destra =
            (finestra.left() - area.left() + finestra.width()) * schermo.twipsPerPixelX;
        if (destra > 0 && destra * fattore > larghezzaSchermo)
            fattore = larghezzaSchermo / destra;
    }
    return fattore;
}

} // namespace

double RidimensionaForm(QWidget *frm, bool pbSoloCalcolo, double &pdFattore,
                        const QVariantList &pvEccezioni)
{
    return RidimensionaForm(frm, pbSoloCalcolo, pdFattore, pvEccezioni, InfoSchermo::attuale());
}

double RidimensionaForm(QWidget *frm, bool pbSoloCalcolo, double &pdFattore,
                        const QVariantList &pvEccezioni, const InfoSchermo &schermo)
{
    if (!frm)
        return 1.0;
    const StatoProgramma &stato = Programma();
    frm->setProperty("odRisVidVal", 1.0);
    if (pdFattore == -2) {
        if (stato.FattoreGenerale == -1)
            return 1.0;
        pdFattore = stato.FattoreGenerale != -2 ? stato.FattoreGenerale : fattoreFinestra(frm);
    }
    if (pdFattore == -1)
        return 1.0;
    if (pdFattore == -2)
        pdFattore = 0;
    int livello = 0;
    if (pdFattore == 0) {
        int larghezza = 0, altezza = 0;
        pdFattore = RapportoVideo(schermo, larghezza, altezza);
        livello = 2;
    }
    if (!(pdFattore > 0))
        pdFattore = 1;
    if (pdFattore != 1 && !pbSoloCalcolo)
        pdFattore = limitaAlloSchermo(frm, pdFattore, livello, schermo);
    frm->setProperty("odRisVidVal", pdFattore);
    if (!pbSoloCalcolo)
        RidimensionaControlli(frm, pdFattore, pvEccezioni);
    return pdFattore;
}

void RidimensionaControlli(QWidget *frm, double pdFattore, const QVariantList &pvEccezioni)
{
    if (!frm || !(pdFattore > 0) || pdFattore == 1)
        return;
    // Each control keeps a font of its own: the window's new font must not reach it as well.
    const QList<QWidget *> elenco = controlli::elenco(frm);
    QList<QFont> caratteri;
    for (const QWidget *w : elenco)
        caratteri << w->font();

    frm->resize(per(frm->width(), pdFattore), per(frm->height(), pdFattore));
    frm->setFont(CarattereScalato(frm->font(), pdFattore));

    for (qsizetype i = 0; i < elenco.size(); ++i) {
        QWidget *w = elenco.at(i);
        const QFont &originale = caratteri.at(i);
        if (immagineSenzaAdattamento(w)) {
            w->setFont(originale);
            continue;
        }
        const int flag = flagEccezione(w, pvEccezioni);
        if (!inLayout(w)) {
            if (!(flag & FlagPosizione))
                w->move(per(w->x(), pdFattore), per(w->y(), pdFattore));
            if (!(flag & FlagDimensione))
                w->resize(per(w->width(), pdFattore), per(w->height(), pdFattore));
        }
        if (flag & FlagCarattere) {
            w->setFont(originale);
            continue;
        }
        w->setFont(CarattereScalato(originale, pdFattore));
        if (qobject_cast<QListView *>(w))
            ricresciLista(w);
    }
}

QFont CarattereScalato(QFont carattere, double fattore)
{
    if (carattere.pointSizeF() > 0)
        carattere.setPointSizeF(carattere.pointSizeF() * fattore);
    else if (carattere.pixelSize() > 0)
        carattere.setPixelSize(std::max(1, int(std::lround(carattere.pixelSize() * fattore))));
    return carattere;
}
