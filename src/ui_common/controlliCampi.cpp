#include "ui_common/controlliCampi.h"

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/FormContratto.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/casellaTesto.h"
#include "ui_common/codiciTasto.h"
#include "ui_common/coloriVb.h"
#include "ui_common/controlli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

/// Marks a box whose value was refused: the colour for modes 1 and 3, the focus for 2 and 3.
void segnaErrore(QWidget *casella, int piModo)
{
    if (piModo == 1 || piModo == 3)
        coloriVb::impostaSfondo(casella, Finestre().glColoreErrore);
    if (piModo > 1)
        casella->setFocus(Qt::OtherFocusReason);
}

/// The window's controls in tab order: the window's focus chain, each control's position in it
/// being its tab index. Widgets that hand their focus to another are left out.
QList<QWidget *> ordineTabulazione(QWidget *frm)
{
    QList<QWidget *> ordine;
    for (QWidget *w = frm->nextInFocusChain(); w && w != frm; w = w->nextInFocusChain()) {
        if (w->window() == frm && !w->focusProxy())
            ordine << w;
    }
    return ordine;
}

bool fermataTabulazione(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool accettaFocus(const QWidget *w)
{
    return w->isEnabled() && w->isVisible();
}

} // namespace

VerificheCampo &verificheCampo()
{
    static VerificheCampo verifiche{
        [](QWidget *casella, QString &formato, int a3, int a5, int a6, int a10) {
            return ::VerificaOra(casella, formato, a3, a5, a6, a10);
        },
        [](QWidget *casella, const Variant &a2, bool &mostraMessaggio, QString *messaggio) {
            return ::VerificaData(casella, a2, mostraMessaggio, messaggio);
        }};
    return verifiche;
}

void SelezionaTestoAttivo()
{
    CasellaTesto casella(controlli::controlloAttivo());
    casella.seleziona(0, int(casella.testo().size()));
}

bool FocusControlloSuccessivo(int piDirezione, std::optional<int> pvShift)
{
    int direzione = piDirezione;
    if (pvShift) {
        direzione = std::abs(direzione);
        if (*pvShift == 1)
            direzione = -direzione;
    }
    QWidget *frm = controlli::finestraAttiva();
    QWidget *attivo = controlli::controlloAttivo();
    if (!frm || !attivo)
        vb::raise(vb::ErrOggettoNonImpostato, u"FocusControlloSuccessivo"_s);
    const QList<QWidget *> ordine = ordineTabulazione(frm);
    const int partenza = int(ordine.indexOf(attivo));
    if (partenza < 0)
        vb::raise(vb::ErrMembroNonSupportato, u"FocusControlloSuccessivo"_s);

    int massimo = -1;
    for (int i = 0; i < ordine.size(); ++i) {
        if (fermataTabulazione(ordine.at(i)))
            massimo = i;
    }
    if (massimo < 0)
        return false;

    int t = partenza + direzione;
    if (t > massimo)
        t = t - massimo - 1;
    else if (t < 0)
        t = t + massimo + 1;
    // One full turn of the tab indexes at most, also when the start lies beyond the last stop.
    for (int passi = 0; passi <= massimo + 1; ++passi) {
        if (t < 0 || t >= ordine.size())
            return false;
        QWidget *bersaglio = ordine.at(t);
        if (fermataTabulazione(bersaglio) && accettaFocus(bersaglio)) {
            bersaglio->setFocus(direzione > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        if (direzione > 0)
            t = t == massimo ? 0 : t + 1;
        else
            t = t == 0 ? massimo : t - 1;
        if (t == partenza)
            return false;
    }
    return false;
}

Variant ControllaOra(QWidget *txtOra, QString &psFormato, int a3, int piModo, int a5, int a6,
                     std::optional<qint32> pvColore, QString *pvMsg, int piMostraMsg, int a10)
{
    const qint32 normale = pvColore.value_or(Finestre().ColoreNormale);
    const auto &verifica = verificheCampo().VerificaOra;
    if (!verifica)
        vb::raise(vb::ErrOggettoNonImpostato, u"ControllaOra"_s);
    const Variant risposta = verifica(txtOra, psFormato, a3, a5, a6, a10);
    const double codice = UtilGenerali::istanza().TestoInData(risposta, true).serial();
    if (codice == -3 || codice == -2) {
        const QString messaggio = codice == -3 ? u"Ora Obbligatoria"_s : u"Ora non valida"_s;
        if (piMostraMsg != 0)
            vb::MsgBox(messaggio, vb::vbOKOnly);
        if (pvMsg)
            *pvMsg = messaggio;
        segnaErrore(txtOra, piModo);
    } else if (codice == -1) {
        coloriVb::impostaSfondo(txtOra, normale);
    } else {
        CasellaTesto(txtOra).impostaTesto(risposta.toText());
        coloriVb::impostaSfondo(txtOra, normale);
    }
    return risposta;
}

Variant ControllaOra(QWidget *txtOra, const QString &psFormato, int a3, int piModo, int a5, int a6,
                     std::optional<qint32> pvColore, QString *pvMsg, int piMostraMsg, int a10)
{
    QString formato = psFormato;
    return ControllaOra(txtOra, formato, a3, piModo, a5, a6, pvColore, pvMsg, piMostraMsg, a10);
}

qint32 ControllaData(QWidget *txtData, const Variant &pvArg2, int piModo,
                     std::optional<qint32> pvColore, QString *pvMsg, bool *pbMostraMsg)
{
    const StatoProgramma &stato = Programma();
    const qint32 normale = pvColore.value_or(Finestre().ColoreNormale);
    bool mostra = pbMostraMsg && *pbMostraMsg;
    qint32 risposta = 0;
    // Every step is passed over when it fails: a missing check leaves the answer 0.
    try {
        const auto &verifica = verificheCampo().VerificaData;
        if (!verifica)
            vb::raise(vb::ErrOggettoNonImpostato, u"ControllaData"_s);
        risposta = verifica(txtData, pvArg2, mostra, pvMsg);
        if (pbMostraMsg)
            *pbMostraMsg = mostra;
    } catch (const VbError &) {
    }
    if (risposta == DataVuotaSeriale || risposta == -2) {
        segnaErrore(txtData, piModo);
        return risposta;
    }
    const QString testo = CasellaTesto(txtData).testo();
    const UtilGenerali &util = UtilGenerali::istanza();
    if (!util.Vuoto(Variant(testo), TipoValore::Testo)
        && !util.Vuoto(Variant(stato.DataMinima), TipoValore::Testo)) {
        const vb::Date data = util.TestoInData(Variant(testo), true);
        const vb::Date minima = util.TestoInData(Variant(stato.DataMinima), true);
        if (data < minima) {
            const QString messaggio = u"Data troppo piccola"_s;
            if (mostra)
                vb::MsgBox(messaggio, vb::vbOKOnly);
            if (pvMsg)
                *pvMsg = messaggio;
            segnaErrore(txtData, piModo);
            return DataVuotaSeriale;
        }
    }
    coloriVb::impostaSfondo(txtData, normale);
    return risposta;
}

Variant LanciaRicercaCampo(QWidget *frm, int piIndice, int piKeyCode, int piAppo)
{
    const QString nome = piAppo != 0 ? u"txtAppo"_s : u"txt"_s;
    QWidget *casella = controlli::elemento(frm, nome, piIndice);
    casella->setFocus(Qt::OtherFocusReason);
    // The field's focus-in handler (colour, selection) runs before the look-up starts.
    QCoreApplication::processEvents();
    if (auto *contratto = qobject_cast<FormContratto *>(frm)) {
        qint16 Index = qint16(piIndice);
        qint16 KeyCode = qint16(piKeyCode);
        qint16 Shift = 0;
        if (piAppo != 0)
            contratto->txtAppo_KeyUp(Index, KeyCode, Shift);
        else
            contratto->txt_KeyUp(Index, KeyCode, Shift);
        return Variant();
    }
    const QByteArray gestore = (nome + u"_KeyUp"_s).toLatin1();
    const bool chiamato =
        QMetaObject::invokeMethod(frm, gestore.constData(), Qt::DirectConnection,
                                  Q_ARG(int, piIndice), Q_ARG(int, piKeyCode), Q_ARG(int, 0));
    if (!chiamato)
        vb::raise(vb::ErrMembroNonSupportato, u"LanciaRicercaCampo"_s);
    return Variant();
}

bool VerificaCampiForm(QWidget *frm, qint32 plColoreErrore, QString &psNome, int &piIndice)
{
    for (QWidget *w : controlli::elenco(frm)) {
        if (!CasellaTesto(w).valida() || coloriVb::sfondo(w) != plColoreErrore)
            continue;
        psNome = w->objectName();
        piIndice = controlli::indice(w);
        return true;
    }
    return false;
}

void SelezionaTesto(QWidget *casella, bool pbTutto)
{
    CasellaTesto c(casella);
    const int lunghezza = int(c.testo().size());
    if (pbTutto)
        c.seleziona(0, lunghezza);
    else
        c.seleziona(lunghezza, 0);
}

QString ScegliPercorso(const QString &psPercorso, const QString &psFiltro, const QString &psTitolo)
{
    RichiestaFile richiesta;
    richiesta.titolo = psTitolo;
    richiesta.filtro = psFiltro;
    QString cartella = psPercorso.trimmed();
    while (!cartella.isEmpty() && !QFileInfo(cartella).isDir()) {
        const QString sopra = QFileInfo(cartella).path();
        cartella = sopra == cartella || sopra == u"."_s ? QString() : sopra;
    }
    richiesta.cartellaIniziale = cartella.isEmpty() ? QDir::homePath() : cartella;
    const RispostaFile risposta = MessageService::attivo().scegliCartella(richiesta);
    return risposta.annullata() ? QString() : risposta.primo();
}

bool FocusTraControlli(const QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

bool InoltraEventoCampo(QEvent *evento, const GestoriCampo &gestori)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (gestori.GotFocus && FocusTraControlli(evento))
            vb::guarded("txt_GotFocus", [&] { gestori.GotFocus(); });
        return false;
    case QEvent::FocusOut:
        if (gestori.LostFocus && FocusTraControlli(evento))
            vb::guarded("txt_LostFocus", [&] { gestori.LostFocus(); });
        return false;
    case QEvent::KeyRelease: {
        const auto *tasto = static_cast<const QKeyEvent *>(evento);
        if (!gestori.KeyUp || tasto->isAutoRepeat())
            return false;
        const TastoVb t = tastoVb(tasto);
        vb::guarded("txt_KeyUp", [&] { gestori.KeyUp(t.KeyCode, t.Shift); });
        return true;
    }
    default:
        return false;
    }
}
