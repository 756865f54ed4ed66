// The e-invoice window's extraction command: refusals and checks, the hand-over to the engine,
// the exchange rates, the run and the hub request.
#include "common/codiciConto.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/util/Percorsi.h"
#include "suite/util/UtilGenerali.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/coloriVb.h"
#include "windows/frmScaFat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void messaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s);
}

/// The system message box with the message alone: a refusal of the command.
void rifiuto(const QString &testo)
{
    vb::MsgBox(testo);
}

bool spuntata(QWidget *casella)
{
    return qobject_cast<QCheckBox *>(casella)->isChecked();
}

/// The waiting before the hub request, the window's events going on meanwhile.
void attesaConEventi(qint32 millisecondi)
{
    QEventLoop attesa;
    QTimer::singleShot(millisecondi, &attesa, &QEventLoop::quit);
    attesa.exec();
}

} // namespace

void frmScaFat::attendiPausaHub(qint32 plMillisecondi)
{
    if (m_pausaHub)
        m_pausaHub(plMillisecondi);
    else
        attesaConEventi(plMillisecondi);
}

int frmScaFat::indiceOpzione(const QString &nome, int piPrecedente) const
{
    for (int i = 0; i < 3; ++i) {
        if (QRadioButton *o = opzione(nome, i); o && o->isChecked())
            return i;
    }
    return piPrecedente;
}

bool frmScaFat::ControllaAllegati()
{
    // Each line names one regular file (no pattern); blank lines name none.
    for (const QString &riga : allegati().split(u"\r\n"_s)) {
        QString percorso = riga.left(riga.indexOf(u" --> "_s));
        while (percorso.endsWith(u' '))
            percorso.chop(1);
        if (percorso.trimmed().isEmpty())
            continue;
        if (!QFileInfo(percorsi::locale(percorso)).isFile()) {
            messaggio(u"Errati percorsi nei file da allegare "_s + u"\r\n"_s + u"("_s + percorso
                      + u")"_s);
            return false;
        }
    }
    return true;
}

void frmScaFat::ComEstrai_Click()
{
    StatoProgramma &p = Programma();
    const UtilGenerali &u = UtilGenerali::istanza();

    if (p.giAttesaHub >= 1) {
        messaggio(u"Attendere la risposta delle fatture inviate in precedenza"_s);
        return;
    }
    if (p.StaAtt != 0) {
        rifiuto(u"Non è possibile lanciare più di una stampa alla volta"_s);
        return;
    }

    const struct
    {
        int da, a, tipo;
        const char16_t *testo;
    } intervalli[] = {
        {10, 20, 8, u"Si prega di inserire i tipi documento Fattura in ordine crescente"},
        {30, 40, 7, u"Si prega di inserire le date riferimento in ordine crescente"},
        {50, 60, 3, u"Si prega di inserire i numeri riferimento in ordine crescente"},
        {70, 80, 7, u"Si prega di inserire le date di Fattura in ordine crescente"},
        {100, 120, 3, u"Si prega di inserire i numeri di Fattura in ordine crescente"},
        {140, 150, 8, u"Si prega di inserire i codici in ordine crescente"},
    };
    for (const auto &i : intervalli) {
        if (u.VerificaIntervalli(Variant(testo(i.da)), Variant(testo(i.a)), i.tipo) == 1) {
            rifiuto(QString::fromUtf16(i.testo));
            return;
        }
    }
    if (txtCampo(220)->isVisibleTo(controllo(u"Pic"_s, 2))
        && u.TestoInDoppio(Variant(testo(220)), true) == 0) {
        rifiuto(u"Si prega di inserire il cambio"_s);
        return;
    }
    if (u.TestoInData(Variant(testo(30)), true).date().year() < 2019
        && u.TestoInData(Variant(testo(70)), true).date().year() < 2019) {
        rifiuto(u"Inserire o data riferimento o data documento successive al 01/01/2019"_s);
        return;
    }
    if (!ControllaAllegati())
        return;
    // Only "&Ok" is consent: "&Annulla", or no button pressed, ends the command.
    if (msgCom(u"Confermi invio file XML all'Hub"_s, u"&Ok"_s, u"&Annulla"_s) != 1)
        return;

    ScaFat &m = mgScaFat();
    const auto data = [&](int Index) { return u.TestoInData(Variant(testo(Index)), true); };
    const auto numero = [&](int Index) { return u.TestoInLong(Variant(testo(Index)), false); };
    m.osTipoDocDa = testo(10);
    m.osTipoDocA = testo(20);
    m.otDataRifDa = data(30);
    m.otDataRifA = data(40);
    m.olNumRifDa = numero(50);
    m.olNumRifA = numero(60);
    m.otDataDocDa = data(70);
    m.otDataDocA = data(80);
    m.osTipoCliFor = testo(130);
    m.osPrefDa = testo(90);
    m.olNumDocDa = numero(100);
    m.olNumDocA = numero(120);
    m.oiNumCopie = 1;
    m.oiMaxFatture = u.TestoInIntero(Variant(testo(230)), true, true);
    m.otDataStampa = data(170);
    m.osFattAcc = osFattAcc;
    m.obSovrascrive = true;
    ScomponiConto(testo(140), m.osGruppoCliForDa, m.osMastroCliForDa, m.osContoCliForDa);
    ScomponiConto(testo(150), m.osGruppoCliForA, m.osMastroCliForA, m.osContoCliForA);
    for (int i = 1; i <= 5; ++i) {
        m.osPdcClasseAttrDa(i, msClasseAttrDa.value(i));
        m.osPdcClasseAttrA(i, msClasseAttrA.value(i));
    }
    m.osCatDa = msCatDa;
    m.osCatA = msCatA;
    m.osZonDa = msZonDa;
    m.osZonA = msZonA;
    m.otDataInizioTrasp = data(180);
    m.otOraInizioTrasp = data(190);
    m.otDataRitiroMerce = data(200);
    m.otOraRitiroMerce = data(210);
    m.oiTipoSta = qint16(indiceOpzione(u"OptTipoSta"_s, m.oiTipoSta));
    const int ordine = qobject_cast<QComboBox *>(controllo(u"cobOrdStaDett"_s))->currentIndex();
    m.osOrdStaDettBy(msOrdStaDettBy.at(
        ordine >= 0 && ordine < int(msOrdStaDettBy.size()) ? std::size_t(ordine) : 0));

    if (m.otDataStampa > p.gtDataLavoro) {
        rifiuto(u"La data di stampa non può essere superiore a "_s
                + vb::Format(p.gtDataLavoro, u"dd/mm/yyyy"_s));
        return;
    }
    if (m.oiTipoSta == 0 || m.oiTipoSta == 1) {
        if (u.Vuoto(Variant(m.otDataStampa), 7)) {
            rifiuto(u"La data di stampa è obbligatoria"_s);
            return;
        }
        if (coloriVb::sfondo(txtCampo(170)) == Finestre().glColoreErrore) {
            rifiuto(u"La data di stampa è Errata"_s);
            return;
        }
        if (!ControllaDataStampaOk(testo(170)))
            return;
    }

    m.obNoInvio = spuntata(controllo(u"CheNoInvio"_s));
    m.oiOrdine = qint16(indiceOpzione(u"OptOrdine"_s, m.oiOrdine));
    m.oiStaIvaPerCassa = qint16(indiceOpzione(u"OptIvaPerCassa"_s, m.oiStaIvaPerCassa));

    if (m.oiTipoSta == 0 || m.oiTipoSta == 1) {
        if (!mbFatturaSingola) {
            if (!CaricaCambi())
                return;
        } else {
            m.ogCambi().ScriviDouble(msMonetaFattura, true,
                                     u.TestoInDoppio(Variant(testo(220)), false));
            m.obAggTuttiCambi = true;
        }
    }

    m.oiVeridDimAllegati = qint16(indiceOpzione(u"OptVerDimAllegati"_s, m.oiVeridDimAllegati));
    m.obStaDocFine = spuntata(controllo(u"cheStaDocFine"_s));
    m.osPdfNomeIni = msPdfNomeIni;
    m.osPdfNomeData = msPdfNomeData;
    m.osPdfNomeFin = msPdfNomeFin;
    m.osPdfNomeDoc = msPdfNomeDoc;
    m.osPdfNomeMostra = msPdfNomeMostra;
    m.oiQualeEmail = miQualeEmailPec;
    m.oiVersione = opzione(u"OptVers"_s, 0)->isChecked() ? 1 : 2;
    m.osAllegati = allegati();
    m.obAllegDaRec = !txtCampo(310)->isVisibleTo(controllo(u"Pic"_s, 0));
    m.obAllegPdf = spuntata(controllo(u"CheAllegPdf"_s));
    const auto *stati = qobject_cast<QComboBox *>(controllo(u"cobFEHubStatoIniz"_s));
    m.osStatoiIniz = stati->currentIndex() < 0 ? QString() : stati->currentText().left(2);
    m.obCarHubImm = opzione(u"OptCarHub"_s, 0)->isChecked();
    m.obReimpGiaTrasf = opzione(u"OptTrasfHub"_s, 0)->isChecked();
    m.obMsgXml = mbMsgXml;
    m.obFaiLog = spuntata(controllo(u"CheFaiLog"_s));
    m.osFileLog = testo(320);

    m.AvviaStampa();

    if (mbSelDaFile && opzione(u"OptTipoSta"_s, 2)->isHidden() && m.oiTipoSta == 1) {
        opzione(u"OptTipoSta"_s, 2)->setChecked(true);
        opzione(u"OptTipoSta"_s, 0)->setVisible(false);
        opzione(u"OptTipoSta"_s, 1)->setVisible(false);
        opzione(u"OptTipoSta"_s, 2)->setVisible(true);
        AbilGiaTrasf();
    }

    p.gsEsitoHubSospeso.clear();
    if (m.obCarHubImm && m.obHubFattDaInv) {
        // What the run committed is on disk for the menu: no transaction may still be open.
        Q_ASSERT(GestDatabase::globale().LivelloTrans(p.sIdDbAzienda) == 0);
        attendiPausaHub(mlPausaHub);
        p.gsLanciaKeyPrim = u"FatEl"_s;
        p.giAttesaHub = 1;
        p.gsLanciaKeySec = u"Appo"_s;
        MenuClient *menu = p.ogMenuClient;
        if (!menu)
            vb::raise(vb::ErrOggettoNonImpostato, u"ComEstrai_Click"_s, u"MenuClient"_s);
        menu->InviaRichiesta(u"Tutti"_s, u"FEInvio-ScaFat-"_s + menu->Utente());
        messaggio(u"Estrazione completata - invio in corso"_s);
    } else {
        messaggio(m.DocScritto() ? u"Estrazione completata: file xml generati"_s
                                 : u"File xml non generato"_s);
    }
    impostaTesto(300, m.osNomeFileXml);
    if (!p.gsEsitoHubSospeso.isEmpty()) {
        const QString esito = std::exchange(p.gsEsitoHubSospeso, QString());
        messaggio(esito);
    }
}

bool frmScaFat::CaricaCambi()
{
    // The query joins the e-invoice header as well.
    ScaFat &m = mgScaFat();
    return caricaCambi(m,
                       u"(("_s + TabelleCambi + u")"_s + u" left join FatTestFE"_s
                           + u" on FatTestFE.Anno = FatTest.Anno"_s
                           + u" and FatTestFE.NumRif = FatTest.NumRif)"_s,
                       m.Selezioni(u"(Monete.Cee<>'S')"_s));
}
