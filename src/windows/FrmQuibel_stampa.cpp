// The print window's commands: starting a print, the destination, the screen preview, the
// standard times, the e-mail texts, closing and the hidden test button.
#include "common/blocchi.h"
#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "print_output/ChiediDatiEmail.h"
#include "print_output/FinestraDatiEmail.h"
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/UtilDocFattStampe.h"
#include "print_output/ValoreParStampa.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/controlliCampi.h"
#include "windows/Form1.h"
#include "windows/FrmQuibel.h"
#include "windows/frmEmailTesti.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

void FrmQuibel::collegaComandi()
{
    // Each button's click runs its handler inside vb::guarded with the handler's name; Index -1 is
    // for buttons that are not in an array.
    const auto collega = [this](const QString &nome, const char *procedura, auto gestore,
                                int Index = -1) {
        connect(qobject_cast<QPushButton *>(controllo(nome, Index)), &QPushButton::clicked, this,
                [this, procedura, gestore] { vb::guarded(procedura, [&] { gestore(); }); });
    };
    collega(u"ComStampa"_s, "ComStampa_Click", [this] { ComStampa_Click(); });
    collega(u"cmdStaVid"_s, "cmdStaVid_Click", [this] { cmdStaVid_Click(); });
    collega(u"comSceStam"_s, "comSceStam_Click", [this] { comSceStam_Click(); });
    collega(u"ComChiudi"_s, "ComChiudi_Click", [this] { ComChiudi_Click(); });
    collega(u"Command1"_s, "Command1_Click", [this] { Command1_Click(); });
    collega(u"ComEmailTesti"_s, "ComEmailTesti_Click", [this] { ComEmailTesti_Click(); });
    // The two standard-time buttons share one handler, told apart by Index.
    for (const int Index : {190, 210})
        collega(
            u"ComOraDef"_s, "ComOraDef_Click", [this, Index] { ComOraDef_Click(Index); }, Index);
}

bool FrmQuibel::consensoEmail()
{
    if (!spuntata(u"ChePdfAutom"_s)) {
        msgCom(u"Per inviare tramite email selezionare invio automatico Pdf"_s, u"&Ok"_s);
        return false;
    }
    if (spuntata(u"ChePdfUno"_s)) {
        msgCom(u"Per inviare tramite email NON selezionare invio con un unico Pdf"_s, u"&Ok"_s);
        return false;
    }
    // Only "&Ok" is consent: "&Annulla", or no button pressed (0), ends the print.
    if (opzione(u"OptInvEmail"_s, 0)->isChecked()
        && msgCom(u"Confermi stampa ed invio per email anche delle fatture con flag "_s
                  u"'Da non inviare' impostato?"_s,
                  u"&Ok"_s, u"&Annulla"_s, std::nullopt, std::nullopt, 80, false, 600, std::nullopt,
                  2)
               != 1)
        return false;
    // The login is asked only when EmailTipoInvio is "S"; the loop ends when both login and
    // password are filled, or the print ends when the request is refused.
    if (uguale(ValoreParStampa(u"EmailTipoInvio"_s), u"S"_s)) {
        const UtilGenerali &u = UtilGenerali::istanza();
        // Read again before every pass: the dialogue writes them.
        while (u.Vuoto(Variant(ValoreParStampa(u"EmailLogin"_s)), TipoValore::Testo)
               || u.Vuoto(Variant(ValoreParStampa(u"EmailPwd"_s)), TipoValore::Testo)) {
            // The data window, when one is installed, gets the window's options before each
            // request.
            if (FinestraDatiEmail *finestra = FinestraDatiEmail::installato())
                finestra->ogOpzSta(&moOpzSta());
            if (!ChiediDatiEmail(0, 0))
                return false;
        }
    }
    return true;
}

void FrmQuibel::ComStampa_Click()
{
    StatoProgramma &p = Programma();
    const UtilGenerali &u = UtilGenerali::istanza();
    // StaAtt 1 means a print is already running in the program.
    if (p.StaAtt == 1) {
        vb::MsgBox(u"Non è possibile lanciare più di una stampa alla volta"_s);
        return;
    }
    RiconnettiAziendaSePersa();
    // With no model the destination window opens so one can be chosen; the model check below then
    // decides whether the print goes on.
    if (moOpzSta().Modello().trimmed().isEmpty()) {
        vb::MsgBox(u"ATTENZIONE non è stato definito nessun modello di stampa."_s + u"\r\n\r\n"_s
                   + u"Dopo aver scelto tipo di stampa, stampante e modello,"_s + u"\r\n"_s
                   + u"premere il pulsante 'Salva Modello' per rendere la scelta definitiva."_s);
        comSceStam_Click();
    }
    if (!ControllaModelloOk(moOpzSta())) {
        vb::MsgBox(u"ATTENZIONE il modello di stampa "_s + moOpzSta().DoveStampo() + u" - "_s
                   + moOpzSta().Modello() + u" non esite "_s);
        return;
    }
    // Numbers first: the ranges and the engine read them as numbers. The copies count only
    // without the automatic PDF names, which print one copy.
    if (!numeriValidi({50, 60, 100, 120}) || (!spuntata(u"ChePdfAutom"_s) && !numeriValidi({160}))
        || !numeriValidi({230}))
        return;
    if (!intervalliCrescenti(true) || !cambioPresente())
        return;

    Zorna &m = moZorna();
    // The texts reach the engine only when sending; a refused consent ends the print before any
    // range is set.
    if (spuntata(u"cheInvioEmail"_s)) {
        if (!consensoEmail())
            return;
        m.osEmailOggettoBase = msEmailOggetto;
        m.osEmailTestoBase = msEmailTesto;
        m.obEmailInvia = true;
    } else {
        m.obEmailInvia = false;
    }
    impostaIntervalliDocumento(m);
    // The automatic PDF always prints one copy; otherwise the count comes from txt(160), and 0
    // stops the print below.
    m.oiNumCopie = spuntata(u"ChePdfAutom"_s)
                       ? qint16(1)
                       : qint16(u.TestoInIntero(Variant(testo(160)), true, true));
    m.oiMaxFatture = qint16(u.TestoInIntero(Variant(testo(230)), true, true));
    m.otDataStampa = u.TestoInData(Variant(testo(170)), true);
    m.osFattAcc = osFattAcc;
    if (m.oiNumCopie == 0) {
        vb::MsgBox(u"Si prega di inserire il numero di copie"_s);
        return;
    }
    impostaConti(m);
    m.osAgenteDA = testo(235);
    m.osAgenteA = testo(240);
    impostaClassiTrasporto(m);
    leggiOpzione(u"OptTipoSta"_s, m.oiTipoSta);
    const int ordine = qobject_cast<QComboBox *>(controllo(u"cobOrdStaDett"_s))->currentIndex();
    // An index without an entry, such as -1 from an empty list, gives an empty ORDER BY.
    m.osOrdStaDettBy(msOrdDett.value(ordine));
    if (!dataStampaAccettata(m.otDataStampa, m.oiTipoSta))
        return;

    m.ogOpzSta = &moOpzSta();
    // Only a print to the screen sets mbStampaAvviata, so the unload then closes the preview.
    if (moOpzSta().StaVid() == 1)
        mbStampaAvviata = true;
    leggiOpzione(u"OptOrdine"_s, m.oiOrdine);
    leggiOpzione(u"OptIvaPerCassa"_s, m.oiStaIvaPerCassa);
    leggiOpzione(u"OptInvEmail"_s, m.oiInvEmail);
    // Exchange rates are loaded only for print types 0 and 1; a failure ends the print.
    if ((m.oiTipoSta == 0 || m.oiTipoSta == 1) && !impostaCambi(m, mbDocUnico, msMonetaDoc))
        return;
    m.obStaDocFine = spuntata(u"cheStaDocFine"_s);
    m.obPdfAutom = spuntata(u"ChePdfAutom"_s);
    m.obPdfUno = spuntata(u"ChePdfUno"_s);
    m.osPdfNomeIni = msPdfNomeIni;
    m.osPdfNomeData = msPdfNomeData;
    m.osPdfNomeFin = msPdfNomeFin;
    m.osPdfNomeRiep = msPdfNomeRiep;
    m.osPdfNomeDoc = msPdfNomeDoc;
    m.osPdfRiepData = msPdfRiepData;
    m.osPdfNomeMostra = msPdfNomeMostra;
    m.oiQualeEmail = miEmailPredef;
    m.oiQualeEmailPec = miEmailPec;
    m.oiEmailTuttiSost = miEmailSost;
    m.osAggDataInvioEmail = msAggDataInvioEmail;

    m.AvviaStampa();
    // After the run, a lost company connection is reported with the engine's errors.
    if (ConnessioneAziendaPersa())
        vb::MsgBox(TestoRunConnessionePersa(m.msErrori), vb::vbCritical);

    lasciaSoloRistampa(mbSelDaFile, m.oiTipoSta);
}

void FrmQuibel::comSceStam_Click()
{
    FrmSceltaStamForm &scelta = FormSceltaStampa();
    scelta.Carica();
    scelta.ogOpzSta = &moOpzSta();
    scelta.oiQualeEmail = miEmailPredef;
    const QString descrizioni[] = {msDescEmailPri, msDescEmailAmm, msDescEmailComm,
                                   msDescEmailSped};
    for (int i = 1; i <= 4; ++i)
        scelta.osDescEmail(i, descrizioni[i - 1]);
    scelta.oiEmailTuttiSost = miEmailSost;
    // The printer name is taken before the dialog so a change made in it can be found afterwards.
    const QString stampante = moOpzSta().NomeStampante();
    scelta.CompilaForm(false);
    if (scelta.VisDecodOk()) {
        QWidget *finestra = &scelta;
        const qint32 esito = MostraForm(finestra, -1, 1, false);
        // A negative result is raised again as an error: -105 gives error number 5.
        if (esito < 0)
            vb::raise(-(esito + 100), u"comSceStam_Click"_s);
        // The e-mail choices come back only when the dialog was shown.
        miEmailPredef = scelta.oiQualeEmail;
        miEmailSost = scelta.oiEmailTuttiSost;
    }
    MostraStampanteAttuale();
    if (spuntata(u"ChePdfAutom"_s) && !uguale(moOpzSta().NomeStampante(), stampante)) {
        spunta(u"ChePdfAutom"_s, false);
        spunta(u"cheInvioEmail"_s, false);
    }
}

void FrmQuibel::cmdStaVid_Click()
{
    // The current destination is kept to be put back after the screen print.
    const int destinazione = moOpzSta().StaVid();
    moOpzSta().SceltaVideo(true);
    moOpzSta().StaVid(1);
    MostraStampanteAttuale();
    // The destination comes back on every way out, an error of the print included.
    struct Ripristino
    {
        FrmQuibel &f;
        int destinazione;
        ~Ripristino()
        {
            f.moOpzSta().StaVid(destinazione);
            // A destructor that throws while an error is unwinding would end the program, so any
            // VbError of the caption is swallowed.
            try {
                f.MostraStampanteAttuale();
            } catch (const VbError &) {
                // Only the caption: the destination itself is back.
            }
        }
    } ripristino{*this, destinazione};
    ComStampa_Click();
}

void FrmQuibel::ComEmailTesti_Click()
{
    // Refused, neither the number nor the texts are saved.
    if (!ApriTestiEmail(this, osKeySec(), msEmailOggetto, msEmailTesto, miNumTesto))
        return;
    AggiornaValoreIni(moOpzSta().Sezione(), u"NumTesto"_s, QString::number(miNumTesto), true);
    NumTestoAttuale();
}

void FrmQuibel::Command1_Click()
{
    Form1::Mostra();
}

void FrmQuibel::ComOraDef_Click(int Index)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto standard = [&](int i) {
        const QString ora = msOraStandard.value(i);
        // An empty standard time leaves its field untouched.
        if (u.Vuoto(Variant(ora), TipoValore::Testo))
            return;
        impostaTesto(i, ora);
        // A valid time is written back in the format; a wrong one shows its message.
        ControllaOra(txtCampo(i), u"hh:mm"_s, 0, 1, 0, 0, std::nullopt, nullptr, 1);
    };
    standard(Index);
    // Pressing the transport button sets both times; pressing the pickup button sets the pickup
    // time twice.
    standard(210);
    ComStampa_Click();
}

// The unload may cancel the close: for example while a print is still running.
void FrmQuibel::ComChiudi_Click()
{
    // As the title-bar close: the unload may refuse.
    close();
}
