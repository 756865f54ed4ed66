// The e-invoice window's extraction command: refusals and checks, the hand-over to the engine,
// the exchange rates, the run and the hub request.
#include "common/blocchi.h"
#include "common/codiciConto.h"
#include "core/StatoProgramma.h"
#include "core/logging.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/menu/documentiHubGuasti.h"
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

/// The company's documents marked for the hub ("A", with their file named) that no hand-over
/// took yet: those of an earlier run whose request never reached the menu (the program ended
/// as it asked) or of a run with loading deferred.
struct DocumentiInAttesaHub
{
    /// Those whose file is in the program's output folder, which the menu sends from.
    qint32 numero = 0;
    /// Those whose file is missing there or empty, which no hand-over can send.
    QList<DocumentoHubGuasto> guasti;
};

/// The documents waiting for the hub; none when they cannot be read.
DocumentiInAttesaHub documentiInAttesaHub()
{
    DocumentiInAttesaHub documenti;
    try {
        const QHash<QString, qint64> presenti =
            fileHubPresenti(UtilGenerali::istanza().CartellaUscita());
        GestRecordset rs;
        const QString chiave = rs.Apri(
            GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
            u"SELECT Anno, NumRif, FEFileXML FROM FatTestFE WHERE FEHubInvio = 'A' AND FEFileXML "
            "IS NOT NULL AND FEFileXML <> '' ORDER BY Anno, NumRif"_s,
            false, GestRecordset::TipoSnapshot);
        for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
            const QString file = rs.Valore(chiave, u"FEFileXML"_s).toText().trimmed();
            if (const auto guasto = guastoDocumentoHub(presenti, file))
                documenti.guasti.append(
                    {file, rs.Valore(chiave, u"Anno"_s), rs.Valore(chiave, u"NumRif"_s), *guasto});
            else
                ++documenti.numero;
        }
        rs.Chiudi(chiave);
    } catch (const VbError &errore) {
        qCWarning(lcUi).noquote() << "documents waiting for the hub not counted:"
                                  << errore.description();
        return {};
    }
    return documenti;
}

/// A closing message followed by the documents waiting for the hub that cannot go, when there
/// are some: named with the reason and what brings them back.
QString conDocumentiGuasti(const QString &testo, const QList<DocumentoHubGuasto> &guasti)
{
    if (guasti.isEmpty())
        return testo;
    return testo + u"\r\nFatture già estratte non inviabili all'Hub: "_s
           + testiDocumentiHubGuasti(guasti).join(u"; "_s);
}

/// The line of a run that marked nothing for the hub and asks the hand-over of the documents
/// waiting: how many are sent.
QString testoInvioInAttesa(qint32 plInAttesa)
{
    return (plInAttesa == 1 ? u"1 fattura già estratta in attesa di invio all'Hub"_s
                            : vb::Format(double(plInAttesa), u"#,##0"_s).trimmed()
                                  + u" fatture già estratte in attesa di invio all'Hub"_s)
           + u" - invio in corso"_s;
}

/// The first line of the closing message of a run that an error stopped: that it stopped, and
/// how many documents it wrote for the hub.
QString testoEstrazioneInterrotta(qint32 plDocumenti)
{
    return u"Estrazione interrotta: "_s
           + (plDocumenti == 0   ? u"nessun file xml generato"_s
              : plDocumenti == 1 ? u"1 file xml generato"_s
                                 : vb::Format(double(plDocumenti), u"#,##0"_s).trimmed()
                                       + u" file xml generati"_s);
}

} // namespace

void frmScaFat::attendiPausaHub(qint32 plMillisecondi)
{
    if (m_pausaHub)
        m_pausaHub(plMillisecondi);
    else
        attesaConEventi(plMillisecondi);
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
    RiconnettiAziendaSePersa();

    if (!numeriValidi({50, 60, 100, 120, 230}) || !intervalliCrescenti(false) || !cambioPresente())
        return;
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
    impostaIntervalliDocumento(m);
    m.oiNumCopie = 1;
    m.oiMaxFatture = u.TestoInIntero(Variant(testo(230)), true, true);
    m.otDataStampa = u.TestoInData(Variant(testo(170)), true);
    m.osFattAcc = osFattAcc;
    m.obSovrascrive = true;
    impostaConti(m);
    impostaClassiTrasporto(m);
    leggiOpzione(u"OptTipoSta"_s, m.oiTipoSta);
    const int ordine = qobject_cast<QComboBox *>(controllo(u"cobOrdStaDett"_s))->currentIndex();
    m.osOrdStaDettBy(msOrdStaDettBy.at(
        ordine >= 0 && ordine < int(msOrdStaDettBy.size()) ? std::size_t(ordine) : 0));
    if (!dataStampaAccettata(m.otDataStampa, m.oiTipoSta))
        return;

    m.obNoInvio = spuntata(controllo(u"CheNoInvio"_s));
    leggiOpzione(u"OptOrdine"_s, m.oiOrdine);
    leggiOpzione(u"OptIvaPerCassa"_s, m.oiStaIvaPerCassa);

    if ((m.oiTipoSta == 0 || m.oiTipoSta == 1)
        && !impostaCambi(m, mbFatturaSingola, msMonetaFattura))
        return;

    leggiOpzione(u"OptVerDimAllegati"_s, m.oiVeridDimAllegati);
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

    if (lasciaSoloRistampa(mbSelDaFile, m.oiTipoSta))
        AbilGiaTrasf();

    p.gsEsitoHubSospeso.clear();
    const bool persa = ConnessioneAziendaPersa();
    // With loading at once, documents an earlier run marked and never handed over (its request
    // lost as the program ended) go with this run's request, or with one of their own when this
    // run marked none: the menu sends every marked document of the company, each once. With
    // loading deferred, marked documents wait for the later loading on purpose. A marked
    // document whose file is missing or empty is not waiting: no hand-over can send it, and the
    // user is told which it is and that its reprint writes it again.
    const DocumentiInAttesaHub attesa = !persa && m.obCarHubImm && !m.obHubFattDaInv
                                            ? documentiInAttesaHub()
                                            : DocumentiInAttesaHub();
    const qint32 inAttesa = attesa.numero;
    if (persa) {
        // Nothing is sent: the next run's hand-over sends the invoices marked before the loss.
        messaggio(TestoRunConnessionePersa(m.msErrori));
    } else {
        // The hand-over is asked, with loading at once, for what the run marked or else for the
        // documents waiting.
        const bool marcate = m.obCarHubImm && m.obHubFattDaInv;
        const bool invio = marcate || (m.obCarHubImm && inAttesa > 0);
        if (invio) {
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
        }
        // What the run wrote: a run that an error stopped says so, and how many documents it
        // wrote (those it marked are good, and go all the same); then what is sent.
        QString testo = m.RunArrestato() ? testoEstrazioneInterrotta(m.DocumentiHub())
                        : marcate        ? u"Estrazione completata"_s
                        : m.DocScritto() ? u"Estrazione completata: file xml generati"_s
                        : invio          ? QString()
                                         : u"File xml non generato"_s;
        if (marcate)
            testo += u" - invio in corso"_s;
        else if (invio)
            testo += (testo.isEmpty() ? QString() : u"\r\n"_s) + testoInvioInAttesa(inAttesa);
        messaggio(conDocumentiGuasti(testo, attesa.guasti));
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
