#include "common/blocchi.h"
#include "common/nomiFile.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "invoice_base/MemoriaRun.h"
#include "invoice_base/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/AggiornamentiFattura.h"

using namespace Qt::Literals::StringLiterals;

void MotoreFattureBase::ChiudiSenzaErrori(QString &chiave)
{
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
    msRsDettaglio = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), psSql, false,
                            GestRecordset::TipoDynaset);
    if (!rs.Vuoto(msRsDettaglio))
        return true;
    AccodaErrore(0, psTesto + valoreSelezione(u"Anno"_s).toText() + u" "_s
                        + valoreSelezione(u"NumRif"_s).toText() + u" è senza dettagli"_s);
    return false;
}

bool MotoreFattureBase::ApriTestata(const QString &psSql, int piOpzioni)
{
    ChiudiSenzaErrori(msRsTestata);
    msRsTestata = mgRecordset().Apri(gestoreDb(), chiaveDbAzienda(), QString(), psSql, false,
                                     GestRecordset::TipoSnapshot, piOpzioni);
    return ControllaTestata();
}

void MotoreFattureBase::ImpostaFlagDocumento(bool &pbSplitPayment)
{
    const GestRecordset &rs = mgRecordset();
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    pbSplitPayment = false;
    if (uguale(testa(u"Causali.SplitPay"_s), u"S"_s)) {
        pbSplitPayment = !u.Vuoto(Variant(testa(u"Causali.IvaGruppo"_s)), TipoValore::Testo)
                         || !u.Vuoto(valoreMenu(u"CauCon.GruppoIvaSplit"_s), TipoValore::Testo);
    }
    mbRiepilogativa = uguale(sel(u"Riepilogativa"_s), u"S"_s);
    mbRaggruppaDdt =
        mbRiepilogativa && (uguale(sel(u"RagDDT"_s), u"A"_s) || uguale(sel(u"RagDDT"_s), u"E"_s));
    mbMovMagazzino = !(u.Vuoto(Variant(testa(u"FattDocumenti.MagCausale"_s)), TipoValore::Testo)
                       && !mbRiepilogativa);
    mbAutofattura = testa(u"FattDocumenti.AFornitore"_s) == u"2"_s;
}

void MotoreFattureBase::RegistraFatturaFinale(bool pbCompleta)
{
    // The posting's commits (one per movement line, the locks' states, the commissions) reach
    // the disk with the next synced commit: the invoice's marks (the extraction's hub record and
    // printed mark, the print's printed mark), which follow them for the same invoice. A crash in
    // between loses a suffix of them, in order: the invoice is left as a crash earlier in its
    // posting leaves it, partly posted, its locks held in the state of the last kept commit, and
    // is settled as any interrupted invoice is.
    const SincroniaRimandata sincronia(gestoreDb(), chiaveDbAzienda());
    GestRecordset &rs = mgRecordset();
    AggiornamentiFattura &agg = AggiornamentiFattura::attivo();
    qint32 numErrori = 0;
    QString errori;
    const auto esito = [&] {
        AccodaErroriCalcolo(numErrori, errori);
        numErrori = 0;
        errori.clear();
    };
    if (!pbCompleta) {
        if (mbMovMagazzino)
            RilasciaMovimentoFattura();
    } else if (mbMovMagazzino && RigaArticoloMagazzino(rs, msRsDettaglio)) {
        const bool segnoMeno = rs.Valore(msRsTestata, u"FattDocumenti.Segno"_s).toText() == u"-"_s;
        agg.AggiornaFattura(rs, msLockFattura, msLockMovimento, msRsMovimento, msTabDett, msTabLiv,
                            numErrori, errori, mbRiepilogativa, mbMovMagazzino, mbRaggruppaDdt,
                            msRsSelezione, msRsTestata, msRsDettaglio, msTipoOpCausale, msTabMatr,
                            msTabRintraccia, false, segnoMeno ? QString() : msTabTesta);
        esito();
    } else {
        // A summary invoice without stock lines gives its delivery notes' movement locks back
        // too, else they stay held for other users.
        if (mbMovMagazzino)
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
    AccodaErroriCalcolo(numErrori, errori);
}

void MotoreFattureBase::CaricaNumeriPreStampa(CollVett &pgNumeri, qint16 piAnno)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    const QString chiave = rs.Apri(
        gestoreDb(), chiaveDbAzienda(), QString(),
        u"Select * from LibriIva where TipoReg="_s + u.ValoreSql(Variant(u"V"_s), TipoValore::Testo)
            + u" AND Anno= "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero),
        false, GestRecordset::TipoSnapshot);
    for (rs.PrimoRecord(chiave); !rs.FineRecord(chiave); rs.Successivo(chiave))
        pgNumeri.ScriviLong(rs.Valore(chiave, u"Pref"_s).toText(), true,
                            rs.Valore(chiave, u"NumDoc"_s).toLong());
    rs.Chiudi(chiave);
}

QString MotoreFattureBase::SegnapostiNome(QString psNome, vb::Date ptData,
                                          const QString &psTipoDoc) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // The session's values are asked of the menu whatever the name holds (once a run), so that a
    // menu that does not answer fails here alike; the dates are formatted only when asked.
    MenuClient *client = Programma().ogMenuClient;
    const QString terminale = client ? rispostaRun(&MemoriaRun::chiamateMenu, u"NomeTerminale"_s,
                                                   [client] { return client->NomeTerminale(); })
                                     : QString();
    const auto menu = [this](const QString &nome) { return valoreMenu(nome).toText(); };
    const QString login = menu(u"Login"_s), gruppo = menu(u"Gruppo"_s),
                  descAzie = menu(u"descazie"_s), codiceAzie = menu(u"codiceazie"_s),
                  idAzienda = menu(u"idazienda"_s);
    const auto data = [&ptData](const QString &formato) {
        return [&ptData, formato] { return vb::Format(ptData, formato); };
    };
    const auto testo = [](const QString &valore) { return [&valore] { return valore; }; };
    const QList<std::pair<QString, std::function<QString()>>> valori = {
        {u"Anno"_s, data(u"yyyy"_s)},           {u"Data"_s, data(u"ddmmyyyy"_s)},
        {u"DataRov"_s, data(u"yyyymmdd"_s)},    {u"DataLong"_s, data(u"dd mmmm yyyy"_s)},
        {u"DataAbb"_s, data(u"dd mmm yyyy"_s)}, {u"TipoDoc"_s, testo(psTipoDoc)},
        {u"Terminale"_s, testo(terminale)},     {u"Login"_s, testo(login)},
        {u"Gruppo"_s, testo(gruppo)},           {u"DescAzie"_s, testo(descAzie)},
        {u"CodiceAzie"_s, testo(codiceAzie)},   {u"IdAzienda"_s, testo(idAzienda)},
    };
    for (const auto &[segnaposto, valore] : valori) {
        const QString marca = u"§"_s + segnaposto + u"§"_s;
        // Replaced in turn, as the name stands after the earlier ones.
        if (psNome.contains(marca, Qt::CaseInsensitive))
            psNome = u.SostituisciTesti({Variant(1), Variant(psNome), Variant(marca),
                                         Variant(valorePerNomeFile(valore())), Variant(qint32(1))});
    }
    return psNome;
}

QString MotoreFattureBase::CampoInNome(QString psNome) const
{
    const GestRecordset &rs = recordsetLettura();
    if (const qsizetype inizio = psNome.indexOf(u"§ç"_s, 0, Qt::CaseInsensitive); inizio >= 0) {
        if (const qsizetype fine = psNome.indexOf(u'§', inizio + 2); fine >= 0) {
            const QString campo = psNome.mid(inizio + 2, fine - inizio - 2).trimmed();
            const QString valore = campo.startsWith(u"D."_s, Qt::CaseInsensitive)
                                       ? rs.Valore(msRsTestata, campo.mid(2)).toText()
                                       : rs.Valore(msRsSelezione, campo).toText();
            psNome.replace(inizio, fine - inizio + 1, valorePerNomeFile(valore));
        }
    }
    return psNome;
}
