#include "warehouse/FinestreMagazzinoSchermo.h"

#include "ui_common/UtilFinestre.h"
#include "warehouse/frmErrAggMov.h"
#include "warehouse/frmInElab.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The position argument that centres the window on the screen, as a window's start-up position.
constexpr int PosizioneCentroSchermo = 2;

void centraInElab(QWidget &f)
{
    const QScreen *schermo = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect area = schermo->availableGeometry();
    f.move(area.left() + (area.width() - f.width()) / 2,
           area.top() + (area.height() - f.height()) / 2);
}

/// Lets the window repaint; user input stays queued until the posting lets go of the thread.
void ridisegnaAvanzamento()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

/// The progress window there is and is loaded, nullptr when none.
frmInElab *inElabCaricata()
{
    frmInElab *f = IstanzaInElab();
    return f && f->Caricata() ? f : nullptr;
}

void mostraFatti(frmInElab &f, qint32 fatti)
{
    f.LabFatti()->setText(QString::number(fatti));
    QProgressBar *barra = f.proDaFare();
    barra->setValue(std::clamp(fatti, barra->minimum(), barra->maximum()));
}

} // namespace

QObject *AvanzamentoElabSchermo::apri(const AperturaAvanzamento &apertura, bool riavvio)
{
    Q_UNUSED(riavvio);
    frmInElab &f = FormInElab();
    f.Carica();
    f.setWindowTitle(apertura.caption);
    f.LabMsgElab()->setText(QString(apertura.messaggio).replace(u"\r\n"_s, u"\n"_s));
    f.labDaFare()->setText(QString::number(apertura.totale));
    // A run of no lines keeps the bar empty rather than busy.
    f.proDaFare()->setRange(0, std::max(apertura.totale, 1));
    mostraFatti(f, apertura.fatti);
    for (QWidget *conteggio :
         {static_cast<QWidget *>(f.LabFatti()), static_cast<QWidget *>(f.LabDi()),
          static_cast<QWidget *>(f.labDaFare())})
        conteggio->setVisible(apertura.conteggio);
    f.proDaFare()->setVisible(apertura.barra);
    if (apertura.posizione == PosizioneCentroSchermo)
        centraInElab(f);
    f.show();
    ridisegnaAvanzamento();
    return &f;
}

void AvanzamentoElabSchermo::messaggio(const QString &testo)
{
    if (frmInElab *f = inElabCaricata()) {
        f->LabMsgElab()->setText(QString(testo).replace(u"\r\n"_s, u"\n"_s));
        ridisegnaAvanzamento();
    }
}

void AvanzamentoElabSchermo::avanza(qint32 fatti, std::optional<qint32> valore, bool flag)
{
    Q_UNUSED(valore);
    Q_UNUSED(flag);
    if (frmInElab *f = inElabCaricata()) {
        mostraFatti(*f, fatti);
        ridisegnaAvanzamento();
    }
}

void AvanzamentoElabSchermo::chiudi(bool nascondi)
{
    frmInElab *f = inElabCaricata();
    if (f && nascondi) {
        // Unloaded, not only hidden: a window left loaded counts among the program's open
        // windows and keeps the program from closing. The next posting loads it again.
        f->Scarica();
        ridisegnaAvanzamento();
    }
}

void FinestraErroreAggMovSchermo::Mostra(const DatiErroreAggMov &dati)
{
    frmErrAggMov &f = FormErrAggMov();
    f.Carica();
    f.Riempi(dati);
    MostraModale(&f);
}

void InstallaFinestreMagazzino()
{
    static AvanzamentoElabSchermo avanzamento;
    static FinestraErroreAggMovSchermo errore;
    AvanzamentoElab::installa(&avanzamento);
    FinestraErroreAggMov::installa(&errore);
}
