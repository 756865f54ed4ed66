#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/FattureDaRistampare.h"
#include "updates/FinituraFatture.h"
#include "updates/StatiLock.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

QString utente()
{
    MenuClient *client = Programma().ogMenuClient;
    if (!client)
        vb::raise(vb::ErrOggettoNonImpostato, u"AvviaStampa"_s, u"MenuClient"_s);
    return UtenteMenu();
}

} // namespace

void ScaFat::ScriviFattura()
{
    const bool ok = ScriviCopie();
    // A document that goes to no hub (missing fields, refused, not written, its hub file
    // refused) is marked so on the lock: whoever settles the invoice records it without marking
    // it for the hub.
    if (oiTipoSta == 1 && !msLockFattura.isEmpty() && DocumentoSenzaHub()) {
        const SincroniaRimandata sincronia(gestoreDb(), chiaveDbAzienda());
        RiscriviVarieLock(msLockFattura, u"!"_s + NomeFileHub());
    }
    if (oiTipoSta == 1)
        RegistraFatturaScritta(ok);
    if (oiTipoSta != 1 && oiTipoSta != 2)
        return;
    // The invoice's marks (printed, hub record) and the release of its lock reach other users
    // together, and a crash leaves all of them or none: one commit. One that fails gives the lock
    // back, for the settling of the invoice.
    moErroreRecord.reset();
    mbMarcataHub = false;
    try {
        RilascioInTransazione rilascio(*this);
        Transazione marcatura(gestoreDb(), chiaveDbAzienda());
        mbMarcaturaAperta = true;
        bool passoRecord = false;
        bool inserito = false;
        if (oiTipoSta == 1) {
            AggiornaFatturaFinale(passoRecord, inserito);
        } else {
            PassoRecord(false, inserito);
            passoRecord = true;
            if (ok)
                TogliDaRistampare(gestoreDb(), chiaveDbAzienda(), DaRistampare::Documento,
                                  {{qint16(valoreSelezione(u"Anno"_s).toLong()),
                                    valoreSelezione(u"NumRif"_s).toLong()}});
        }
        if (passoRecord && !inserito)
            MarcaHub();
        marcatura.conferma();
        rilascio.confermata();
    } catch (...) {
        mbMarcaturaAperta = false;
        if (moErroreRecord)
            MsgErrfrm(*std::exchange(moErroreRecord, std::nullopt));
        throw;
    }
    mbMarcaturaAperta = false;
    // Only a mark that reached the database counts, and only one asks the hub to load.
    if (mbMarcataHub) {
        ++miDocumentiHub;
        if (obCarHubImm)
            obHubFattDaInv = true;
    }
    if (moErroreRecord)
        MsgErrfrm(*std::exchange(moErroreRecord, std::nullopt));
    SistemaFatturaFermata();
}

bool ScaFat::ScriviCopie()
{
    GestRecordset &rs = mgRecordset();
    // The lock records the document's file before it exists, for whoever settles the invoice
    // after an interruption: to delete it, or to record it.
    // Its commit reaches the disk with the marks' commit: a process that dies keeps it, and a
    // crash of the machine that loses it leaves a file that no row names, never sent.
    if (oiTipoSta == 1 && !msLockFattura.isEmpty()) {
        const SincroniaRimandata sincronia(gestoreDb(), chiaveDbAzienda());
        RiscriviVarieLock(msLockFattura, VarieDocumento(NomeFileHub(), osStatoiIniz));
    }
    if (uguale(osPdfNomeMostra, u"S"_s))
        msgCom(u"Stampo su file: "_s + osNomeFileXml, u"&Ok"_s, std::nullopt, std::nullopt,
               std::nullopt, 80, false, 600);
    if (mbCambioApplicato)
        rs.Riapri(msRsDettaglio, msSqlDettaglio, GestRecordset::TipoDynaset);
    // Fewer than one copy still writes the document once.
    const qint16 copie = std::max<qint16>(1, oiNumCopie);
    bool ok = false;
    for (miCopia = 1; miCopia <= copie; ++miCopia) {
        rs.PrimoRecord(msRsDettaglio);
        ok = false;
        ScriviDocXml(ok);
        QCoreApplication::processEvents();
        if (!ok) {
            // A hub file that the file system refused has its own entry: the document is whole.
            if (msErroreHub.isEmpty())
                msCampiMancanti = CrLf + u"Uscita per errore"_s;
            break;
        }
    }
    return ok;
}

void ScaFat::RegistraFatturaScritta(bool pbScritta)
{
    // A document not written is an error of the invoice: nothing is recorded for it. A hub file
    // not written has its counted entry already (ConvFileHub).
    if (!pbScritta && msErroreHub.isEmpty())
        AccodaErrore(-1, FatturaCorrente() + u": documento XML non scritto"_s);
    // The posting's commits reach the disk with the marks' commit (RegistraFatturaFinale).
    RegistraFatturaFinale(pbScritta);
}

void ScaFat::AggiornaFatturaFinale(bool &pbPassoRecord, bool &pbInserito)
{
    if (miNumErrCodice <= miNumErrCodiceIniz) {
        pbPassoRecord = true;
        PassoRecord(true, pbInserito);
    }
    // An invoice left unprinted keeps no document for the hub: no row names it, and the run that
    // prints the invoice writes it again. One whose posting began (a full disk stopped it) keeps
    // it: its lock stays, naming the document, and whoever settles the invoice finishes the
    // posting and records that document.
    if (miNumErrCodice > miNumErrCodiceIniz && !RegistrazioneIniziata())
        QFile::remove(NomeFileHub());
    FinAggFat();
}

bool ScaFat::RegistrazioneIniziata()
{
    if (msLockFattura.isEmpty())
        return false;
    const QString stato = StatoLockDocumento(gestoreDb(), chiaveDbAzienda(),
                                             {u"F"_s, qint16(valoreSelezione(u"Anno"_s).toLong()),
                                              valoreSelezione(u"NumRif"_s).toLong()})
                              .value_or(QString());
    return !stato.isEmpty() && stato != StatiLock::FatturaPresa
           && stato != StatiLock::FatturaNumerata;
}

void ScaFat::PassoRecord(bool pbFinale, bool &pbInserito)
{
    GestRecordset &rs = mgRecordset();
    const bool senzaRecord = rs.ValoreGrezzo(msRsSelezione, u"FatTestFE.NumRif"_s).isNull();
    const bool passo = (msCampiMancanti.isEmpty() && msErroreHub.isEmpty() && senzaRecord)
                       || !obAllegDaRec || mbPdfAggiunto;
    if (passo && senzaRecord) {
        pbInserito = true;
        InsRecTestFe();
    }
    const bool allegati = passo && !senzaRecord;
    // A final run marks the invoice printed only when no counted error came, the insert's
    // included.
    if (pbFinale && miNumErrCodice > miNumErrCodiceIniz)
        return;
    if (!pbFinale && !allegati)
        return;
    rs.Modifica(msRsSelezione);
    if (pbFinale)
        rs.ImpostaValore(msRsSelezione, msTabTesta + u".Stato"_s, Variant(u"S"_s));
    if (allegati)
        rs.ImpostaValore(msRsSelezione, u"FatTestFE.FEAllegati"_s, Variant(osAllegati));
    rs.Aggiorna(msRsSelezione);
}

bool ScaFat::InsRecTestFe()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        const bool hub = !DocumentoSenzaHub();
        QString sql = u"INSERT INTO FatTestFE (Anno, NumRif, FEAllegati, FEAllegPdf"_s;
        if (hub)
            sql += u", FEHubInvio, FEHubTermInvio, FEFileXML, FEHubStatoIniz"_s;
        sql += u") VALUES ("_s + u.ValoreSql(valoreSelezione(u"Anno"_s), TipoValore::Intero)
               + u","_s + u.ValoreSql(valoreSelezione(u"NumRif"_s), TipoValore::Lungo) + u","_s
               + u.ValoreSql(Variant(osAllegati), TipoValore::Testo) + u","_s
               + u.ValoreSql(Variant(msModoPdf), TipoValore::Testo);
        if (hub)
            sql += u","_s + u.ValoreSql(Variant(u"A"_s), TipoValore::Testo) + u","_s
                   + u.ValoreSql(Variant(utente()), TipoValore::Testo) + u","_s
                   + u.ValoreSql(Variant(u.NomeFileDaPercorso(msFileHub)), TipoValore::Testo)
                   + u","_s + u.ValoreSql(Variant(osStatoiIniz), TipoValore::Testo);
        sql += u")"_s;
        gestoreDb().Esegui(chiaveDbAzienda(), sql);
        if (hub)
            mbMarcataHub = true;
        return true;
    } catch (const VbError &e) {
        if (mbMarcaturaAperta)
            moErroreRecord = e;
        else
            MsgErrfrm(e);
        AccodaErrore(qint32(e.number()), u"Fattura n.rif "_s + valoreSelezione(u"NumRif"_s).toText()
                                             + u": fattura elettronica non registrata: "_s
                                             + e.description());
        return false;
    }
}

void ScaFat::MarcaHub()
{
    GestRecordset &rs = mgRecordset();
    const QString stato = rs.Valore(msRsSelezione, u"FatTestFE.FEHubInvio"_s).toText();
    if ((uguale(stato, u"I"_s) && !obReimpGiaTrasf) || DocumentoSenzaHub())
        return;
    rs.Modifica(msRsSelezione);
    // A missing record is created by the edit: it needs its key.
    if (rs.ValoreGrezzo(msRsSelezione, u"FatTestFE.NumRif"_s).isNull()) {
        rs.ImpostaValore(msRsSelezione, u"FatTestFE.Anno"_s, valoreSelezione(u"Anno"_s));
        rs.ImpostaValore(msRsSelezione, u"FatTestFE.NumRif"_s, valoreSelezione(u"NumRif"_s));
    }
    rs.ImpostaValore(msRsSelezione, u"FatTestFE.FEHubInvio"_s, Variant(u"A"_s));
    rs.ImpostaValore(msRsSelezione, u"FatTestFE.FEHubTermInvio"_s, Variant(utente()));
    rs.ImpostaValore(msRsSelezione, u"FatTestFE.FEFileXML"_s,
                     Variant(UtilGenerali::istanza().NomeFileDaPercorso(msFileHub)));
    rs.ImpostaValore(msRsSelezione, u"FatTestFE.FEHubStatoIniz"_s, Variant(osStatoiIniz));
    rs.Aggiorna(msRsSelezione);
    mbMarcataHub = true;
}

bool ScaFat::DocumentoSenzaHub() const
{
    return !msCampiMancanti.isEmpty() || mbDocumentoRifiutato || !msErroreHub.isEmpty();
}

void ScaFat::RilasciaFatturaNonScritta()
{
    if (oiTipoSta != 1)
        return;
    if (mbMovMagazzino)
        RilasciaMovimentoFattura();
    FinAggFat();
    SistemaFatturaFermata();
}
