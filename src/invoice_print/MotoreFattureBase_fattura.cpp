/*
 * Handles one invoice of a print run. It opens the header and line recordsets under the keys
 * msRsTestata and msRsDettaglio, and sets the document flags from the header's causal and the
 * selection. At the end it either posts the invoice through AggiornamentiFattura, or releases the
 * stock movement and creates the commissions. ImpostaFlagDocumento reads the open header and sets
 * the flags that RegistraFatturaFinale acts on, so it has to run between ApriTestata and that
 * call. The file also loads the NumDoc of each prefix from the sales VAT registers for a
 * pre-print, and fills placeholders in output file names with date, session and field values.
 */
#include "common/blocchi.h"
#include "common/nomiFile.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_print/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/AggiornamentiFattura.h"

using namespace Qt::Literals::StringLiterals;

void MotoreFattureBase::ChiudiSenzaErrori(QString &chiave)
{
    // A close that fails raises a VbError, which is caught here. The key is cleared either way, so
    // the next Apri does not find the old key.
    try {
        mgRecordset().Chiudi(chiave);
    } catch (const VbError &) {
        // A recordset that cannot be closed is left to the end of the run.
    }
    chiave.clear();
}

bool MotoreFattureBase::ApriDettaglio(const QString &psSql, const QString &psTesto)
{
    ChiudiSenzaErrori(msRsDettaglio);
    GestRecordset &rs = mgRecordset();
    // The previous invoice's lines are closed before the new ones are opened into the same key.
    msRsDettaglio = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), psSql, false,
                            GestRecordset::TipoDynaset);
    if (!rs.Vuoto(msRsDettaglio))
        return true;
    // An invoice without lines goes to the error list as psTesto, the Anno, a blank, the NumRif
    // and a fixed note, and the method returns false.
    AccodaErrore(0, psTesto + valoreSelezione(u"Anno"_s).toText() + u" "_s
                        + valoreSelezione(u"NumRif"_s).toText() + u" è senza dettagli"_s);
    return false;
}

bool MotoreFattureBase::ApriTestata(const QString &psSql, int piOpzioni)
{
    ChiudiSenzaErrori(msRsTestata);
    msRsTestata = mgRecordset().Apri(gestoreDb(), chiaveDbAzienda(), QString(), psSql, false,
                                     GestRecordset::TipoSnapshot, piOpzioni);
    // The result is ControllaTestata's verdict on the header just opened.
    return ControllaTestata();
}

void MotoreFattureBase::ImpostaFlagDocumento(bool &pbSplitPayment)
{
    const GestRecordset &rs = mgRecordset();
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    pbSplitPayment = false;
    // Split payment needs the causal's SplitPay set to "S" and a VAT group for it, taken from the
    // causal's IvaGruppo or from the menu value CauCon.GruppoIvaSplit.
    if (uguale(testa(u"Causali.SplitPay"_s), u"S"_s)) {
        pbSplitPayment = !u.Vuoto(Variant(testa(u"Causali.IvaGruppo"_s)), 8)
                         || !u.Vuoto(LeggiValoreMenu(u"CauCon.GruppoIvaSplit"_s), 8);
    }
    mbRiepilogativa = uguale(sel(u"Riepilogativa"_s), u"S"_s);
    mbRaggruppaDdt =
        mbRiepilogativa && (uguale(sel(u"RagDDT"_s), u"A"_s) || uguale(sel(u"RagDDT"_s), u"E"_s));
    // Stock moves when the header has a stock causal or when the invoice is a summary. For
    // example, an empty MagCausale with Riepilogativa "N" gives false; every other combination
    // gives true.
    mbMovMagazzino =
        !(u.Vuoto(Variant(testa(u"FattDocumenti.MagCausale"_s)), 8) && !mbRiepilogativa);
    mbAutofattura = testa(u"FattDocumenti.AFornitore"_s) == u"2"_s;
}

void MotoreFattureBase::RegistraFatturaFinale(bool pbCompleta, bool pbRilasciaRiepilogativa)
{
    GestRecordset &rs = mgRecordset();
    AggiornamentiFattura &agg = AggiornamentiFattura::attivo();
    qint32 numErrori = 0;
    QString errori;
    // Queues the errors collected by the update call and resets the count and the text.
    const auto esito = [&] {
        AccodaErroriCalcolo(numErrori, errori);
        numErrori = 0;
        errori.clear();
    };
    // There are three outcomes. An incomplete invoice only releases its stock movement. A complete
    // one with a stock item line is posted by AggiornaFattura. Any other complete invoice releases
    // the movement (a summary one only when pbRilasciaRiepilogativa is set) and then gets its
    // commissions.
    if (!pbCompleta) {
        if (mbMovMagazzino)
            RilasciaMovimentoFattura();
    } else if (mbMovMagazzino && RigaArticoloMagazzino(rs, msRsDettaglio)) {
        // A header whose Segno is "-" passes an empty table name as the last argument; any other
        // sign passes msTabTesta.
        const bool segnoMeno = rs.Valore(msRsTestata, u"FattDocumenti.Segno"_s).toText() == u"-"_s;
        agg.AggiornaFattura(rs, msLockFattura, msLockMovimento, msRsMovimento, msTabDett, msTabLiv,
                            numErrori, errori, mbRiepilogativa, mbMovMagazzino, mbRaggruppaDdt,
                            msRsSelezione, msRsTestata, msRsDettaglio, msTipoOpCausale, msTabMatr,
                            msTabRintraccia, false, segnoMeno ? QString() : msTabTesta);
        esito();
    } else {
        if (mbMovMagazzino && (!mbRiepilogativa || pbRilasciaRiepilogativa))
            RilasciaMovimentoFattura();
        agg.CreaProvvigioni(rs, msLockFattura, msRsSelezione, msRsTestata, msRsDettaglio, numErrori,
                            errori);
        esito();
    }
}

void MotoreFattureBase::RilasciaMovimentoFattura()
{
    qint32 numErrori = 0;
    QString errori;
    AggiornamentiFattura::attivo().RilasciaMovFattura(mgRecordset(), msRsMovimento, msLockMovimento,
                                                      msRsSelezione, mbRiepilogativa, u"NumMovim"_s,
                                                      u"AnnoMovim"_s, numErrori, errori);
    // The release's errors go to the error list just as the other updates' errors do.
    AccodaErroriCalcolo(numErrori, errori);
}

void MotoreFattureBase::CaricaNumeriPreStampa(CollVett &pgNumeri, qint16 piAnno)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    // Reads the register rows of TipoReg "V" for the year and stores each row's NumDoc under its
    // Pref in pgNumeri. The recordset is closed at the end.
    const QString chiave =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(),
                u"Select * from LibriIva where TipoReg="_s + u.ValoreSql(Variant(u"V"_s), 8)
                    + u" AND Anno= "_s + u.ValoreSql(Variant(piAnno), 2),
                false, GestRecordset::TipoSnapshot);
    for (rs.PrimoRecord(chiave); !rs.FineRecord(chiave); rs.Successivo(chiave))
        pgNumeri.ScriviLong(rs.Valore(chiave, u"Pref"_s).toText(), true,
                            rs.Valore(chiave, u"NumDoc"_s).toLong());
    rs.Chiudi(chiave);
}

QString MotoreFattureBase::SegnapostiNome(QString psNome, vb::Date ptData, const QString &psTipoDoc)
{
    // Every placeholder is written between two "§": a name without one has none to fill.
    if (!psNome.contains(u'§'))
        return psNome;
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto menu = [](const QString &nome) { return LeggiValoreMenu(nome).toText(); };
    MenuClient *client = Programma().ogMenuClient;
    // Each value goes through valorePerNomeFile before it goes into the name. The terminal is
    // empty when there is no MenuClient. For example, "Doc_§DataRov§" becomes "Doc_" followed by
    // the date as eight digits, year first.
    const QList<std::pair<QString, QString>> valori = {
        {u"Anno"_s, vb::Format(ptData, u"yyyy"_s)},
        {u"Data"_s, vb::Format(ptData, u"ddmmyyyy"_s)},
        {u"DataRov"_s, vb::Format(ptData, u"yyyymmdd"_s)},
        {u"DataLong"_s, vb::Format(ptData, u"dd mmmm yyyy"_s)},
        {u"DataAbb"_s, vb::Format(ptData, u"dd mmm yyyy"_s)},
        {u"TipoDoc"_s, psTipoDoc},
        {u"Terminale"_s, client ? client->NomeTerminale() : QString()},
        {u"Login"_s, menu(u"Login"_s)},
        {u"Gruppo"_s, menu(u"Gruppo"_s)},
        {u"DescAzie"_s, menu(u"descazie"_s)},
        {u"CodiceAzie"_s, menu(u"codiceazie"_s)},
        {u"IdAzienda"_s, menu(u"idazienda"_s)},
    };
    // One SostituisciTesti pass runs for each placeholder, in the order listed.
    for (const auto &[segnaposto, valore] : valori)
        psNome =
            u.SostituisciTesti({Variant(1), Variant(psNome), Variant(u"§"_s + segnaposto + u"§"_s),
                                Variant(valorePerNomeFile(valore)), Variant(qint32(1))});
    return psNome;
}

QString MotoreFattureBase::CampoInNome(QString psNome) const
{
    const GestRecordset &rs = recordsetLettura();
    // Only the first "§ç" placeholder is filled. The field name runs from after those two
    // characters to the next "§" and is trimmed. "§çD.NumDoc§" reads NumDoc from the header, while
    // "§çNumRif§" reads NumRif from the selection. Without a closing "§", the name comes back
    // unchanged.
    if (const qsizetype inizio = psNome.indexOf(u"§ç"_s, 0, Qt::CaseInsensitive); inizio >= 0) {
        if (const qsizetype fine = psNome.indexOf(u'§', inizio + 2); fine >= 0) {
            const QString campo = psNome.mid(inizio + 2, fine - inizio - 2).trimmed();
            const QString valore = campo.startsWith(u"D."_s, Qt::CaseInsensitive)
                                       ? rs.Valore(msRsTestata, campo.mid(2)).toText()
                                       : rs.Valore(msRsSelezione, campo).toText();
            // The whole placeholder, markers included, gives way to the field's value.
            psNome.replace(inizio, fine - inizio + 1, valorePerNomeFile(valore));
        }
    }
    return psNome;
}
