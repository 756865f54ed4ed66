#include "MotoreCopione.h"
#include "ZornaRunFixture.h"
#include "common/blocchi.h"
#include "common/vitaProcesso.h"
#include "suite/db/GestDatabase_p.h"
#include "support/AggiornamentiInoltrati.h"
#include "support/ContaCommit.h"
#include "support/ControlloAffidabilita.h"
#include "support/FakeSistemaStampanti.h"
#include "support/RegistrazioniProva.h"
#include "support/RegoleRegistrazioneProva.h"
#include "updates/AggiornamentiFattura.h"

#include <QDir>
#include <QSqlQuery>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

class ZornaFine : public ZornaAvvio
{
protected:
    ZornaFine()
    {
        tdb.inserisci("Articoli", {{"Articolo", u"M1"_s}, {"ArtMag", u"S"_s}});
        tdb.inserisci("Articoli", {{"Articolo", u"S1"_s}, {"ArtMag", u"N"_s}});
    }

    QString stato(int numRif)
    {
        GestRecordset rs;
        const QString k = rs.Apri(
            db, Programma().sIdDbAzienda, QString(),
            u"SELECT Stato FROM FatTest WHERE NumRif = "_s + QString::number(numRif), false, 4);
        const QString s = rs.Valore(k, u"Stato"_s).toText();
        rs.Chiudi(k);
        return s;
    }

    /// The job of a run, for the end of an invoice played outside one: a printed invoice's own
    /// job is handed over before the invoice is marked printed.
    void lavoroDelRun() { motore.mgStampa = motore.NuovoLavoro(); }

    sc_test::RegistrazioniProva registrazioni;
};

TEST_F(ZornaFine, UpdatesAfterAFinalPrint)
{
    lavoroDelRun();
    int numRif = 0;
    for (const sc_test::RegolaRegistrazione &c : sc_test::regoleRegistrazione()) {
        ++numRif;
        fattura(numRif);
        tdb.esegui(u"UPDATE FatDett SET Articolo = '"_s + (c.rigaMagazzino ? u"M1"_s : u"S1"_s)
                   + u"'"_s);
        tdb.esegui(u"UPDATE FattDocumenti SET Segno = '"_s + (c.segnoMeno ? u"-"_s : u"+"_s)
                   + u"'"_s);
        motore.apri(numRif);
        motore.oiTipoSta = 1;
        motore.mbStampaOk = c.fatta;
        motore.mbMovMagazzino = c.magazzino;
        motore.mbRiepilogativa = c.riepilogativa;
        motore.AzzeraErrori();
        motore.miNumErrCodiceIniz = 0;
        registrazioni.chiamate.clear();
        registrazioni.errori = c.errori;
        registrazioni.testo = c.errori ? u"due errori\r\n"_s : QString();
        motore.AggiornaDopoStampa();
        EXPECT_EQ(c.chiamate, registrazioni.chiamate) << c.nome;
        EXPECT_EQ(c.segnata ? u"S"_s : u""_s, stato(numRif)) << c.nome;
        // A print not completed is one entry of its own, not counted as an error of the code.
        EXPECT_EQ(c.errori + (c.fatta ? 0 : 1), motore.miNumErrori) << c.nome;
        EXPECT_EQ(c.errori, motore.miNumErrCodice) << c.nome;
        motore.mgRecordset().ChiudiTutti();
    }
}

// The invoice marked printed and its lock released reach the database in one commit: a crash
// leaves both or neither.
TEST_F(ZornaFine, TheMarkAndTheReleaseAreOneCommit)
{
    lavoroDelRun();
    fattura(1);
    motore.apri(1);
    motore.oiTipoSta = 1;
    motore.mbStampaOk = true;
    motore.mbMovMagazzino = false;
    motore.AzzeraErrori();
    motore.miNumErrCodiceIniz = 0;
    QString utente, gestione = u"F"_s, varie, trovato;
    ASSERT_EQ(BloccoPreso,
              BloccaRecord(u"1"_s, u"F"_s, 2024, 1, -1, 0, motore.msLockFattura, u"La fattura"_s,
                           utente, gestione, varie, 0, QString(), 0, 0, 0, trovato));
    qint64 commit = -1;
    {
        std::optional<sc_test::ContaCommit> conta;
        if (!tdb.postgres())
            conta.emplace(tdb.percorso());
        motore.AggiornaDopoStampa();
        if (conta)
            commit = conta->commit();
    }
    if (!tdb.postgres()) {
        EXPECT_EQ(1, commit);
    }
    EXPECT_EQ(u"S"_s, stato(1));
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
    EXPECT_EQ(QString(), motore.msLockFattura);
}

// A release that fails after a failed print is an error of the invoice: it is listed, the
// invoice is not marked printed and keeps its lock.
TEST_F(ZornaFine, AFailedReleaseAfterAFailedPrintKeepsTheInvoiceLocked)
{
    fattura(1);
    motore.apri(1);
    motore.oiTipoSta = 1;
    motore.mbStampaOk = false;
    motore.mbMovMagazzino = true;
    motore.mbRiepilogativa = true;
    QString utente, gestione = u"F"_s, varie, statoLock;
    ASSERT_EQ(0, BloccaRecord(u"1"_s, u"F"_s, 2024, 1, -1, 0, motore.msLockFattura, u"La fattura"_s,
                              utente, gestione, varie, 0, QString(), 0, 0, 0, statoLock));
    motore.AzzeraErrori();
    const QString voce = u"Errore n°-7504 : Errore durante la cancellazione dei loc test. movim. "
                         "(Prob. durante lo sblocco dopo un' errore in stampa) in Aggiornamento "
                         "della bolla di AggDdt\r\n"_s;
    registrazioni.erroriRilascio = 1;
    registrazioni.testoRilascio = voce;

    motore.AggiornaDopoStampa();

    EXPECT_EQ(QStringList{u"RilasciaMovFattura"_s}, registrazioni.chiamate);
    EXPECT_TRUE(motore.msErrori.endsWith(voce)) << motore.msErrori.toStdString();
    EXPECT_EQ(1, motore.miNumErrCodice);
    EXPECT_EQ(u""_s, stato(1));
    EXPECT_FALSE(motore.msLockFattura.isEmpty());
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM LockGest WHERE Tipo = 'F'"_s).toInt());
}

/// A final print of invoice 1 (one line, agent AG1 at 5%) with the program's own updates.
class ZornaRegistrazioneReale : public ZornaAvvio
{
protected:
    ZornaRegistrazioneReale()
    {
        sc_test::inserisciCausaleVendita(tdb);
        tdb.inserisci("Articoli", {{"Articolo", u"M1"_s}, {"ArtMag", u"S"_s}});
        tdb.inserisci("Articoli", {{"Articolo", u"S1"_s}, {"ArtMag", u"N"_s}});
        tdb.inserisci("Agenti", {{"Agente", u"AG1"_s},
                                 {"TipoCalcolo", u"T"_s},
                                 {"TipoLiquid", u"F"_s},
                                 {"Valuta", u"N"_s},
                                 {"Provv", 9}});
        tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
        sc_test::inserisciFattura(tdb, 1,
                                  {{"MagazzProv", u"M1"_s},
                                   {"Cambio", 1},
                                   {"TipoProvv", u"S"_s},
                                   {"TipoProvv2", u"N"_s},
                                   {"Agente1", u"AG1"_s},
                                   {"PercProvv1", 5}});
        sc_test::inserisciRigaFattura(
            tdb, 1, 1,
            {{"Articolo", u"M1"_s}, {"Qta", 2}, {"ValUnitario", 50}, {"ValTotale", 100}});
        motore.oiTipoSta = 1;
    }
    /// Invoice 1's state and movement, the movements, their lines, the commissions, the locks.
    QString esitoRegistrazione()
    {
        const auto conta = [this](const char *tabella) {
            return QString::number(
                tdb.valore(u"SELECT count(*) FROM "_s + QLatin1String(tabella)).toInt());
        };
        const QString fattura =
            tdb.valore(u"SELECT coalesce(Stato, '') || '|' || CASE WHEN coalesce(NumMovim, 0) > 0 "
                       "THEN '1' ELSE '0' END FROM FatTest WHERE NumRif = 1"_s)
                .toString();
        return QStringList{fattura, conta("MovMagTes"), conta("MovMagDett"), conta("FattProvTes"),
                           conta("LockGest")}
            .join(u'|');
    }
};

TEST_F(ZornaRegistrazioneReale, AnInvoiceWithAStockLineIsPostedWithItsCommissions)
{
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(u"S|1|1|1|1|0"_s, esitoRegistrazione());
}

TEST_F(ZornaRegistrazioneReale, ASummaryInvoiceWithoutStockLinesGivesItsDeliveryNoteLocksBack)
{
    tdb.inserisci("DdtTest",
                  {{"Anno", 2024}, {"NumRif", 5}, {"AnnoMovim", 2024}, {"NumMovim", 40}});
    tdb.esegui(u"UPDATE FatTest SET Riepilogativa = 'S'"_s);
    tdb.esegui(u"UPDATE FatDett SET Articolo = 'S1', TipoProv = 'D', AnnoRifProv = 2024, "
               "NumRifProv = 5"_s);
    int bloccati = -1;
    motore.copia = [&](bool &ok) {
        ok = true;
        // Read on the run's own connection, inside its work.
        GestRecordset rs;
        const QString k = rs.Apri(
            db, Programma().sIdDbAzienda, QString(),
            u"SELECT count(*) AS n FROM LockGest WHERE Tipo = 'M' AND NumReg = 40"_s, false, 4);
        bloccati = int(rs.Valore(k, u"n"_s).toLong());
        rs.Chiudi(k);
    };
    motore.AvviaStampa();
    EXPECT_EQ(1, bloccati) << "the delivery note's movement is locked before the print";
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(u"S|0|0|0|1|0"_s, esitoRegistrazione());
}

// A print that fails gives the reservation back and records no commission, also without a
// warehouse causal; the invoice stays unprinted.
TEST_F(ZornaRegistrazioneReale, AFailedPrintGivesTheReservationBackWithoutCommissions)
{
    for (const bool magazzino : {true, false}) {
        SCOPED_TRACE(magazzino);
        if (!magazzino)
            tdb.esegui(u"UPDATE FattDocumenti SET MagCausale = ''"_s);
        motore.copia = [](bool &ok) { ok = false; };
        motore.AvviaStampa();
        EXPECT_EQ(u"|0|0|0|0|0"_s, esitoRegistrazione()) << motore.msErrori.toStdString();
    }
}

/// An invoice stopped in a final print: where, the copy that plays it, and what the run
/// leaves (esitoRegistrazione) and says of the invoice.
struct CasoFermata
{
    const char *nome;
    QString guasto; ///< SQL applied to the company before the run
    std::function<void(ZornaRun &, bool &)> copia;
    QString esito;
    QString voce; ///< a text of the run's list
};

void PrintTo(const CasoFermata &c, std::ostream *os)
{
    *os << c.nome;
}

/// The footer's entry for an invoice whose lines it cannot read.
const QString SenzaDettagli = u"Errore n°0 : Documento senza dettagli: 1 2024 in CalcPiedeFat "
                              "(Lettura Dettagli Normali)\r\n"_s;

class ZornaFermata : public ZornaRegistrazioneReale, public testing::WithParamInterface<CasoFermata>
{
};

// An invoice that an error stops after its number is settled by the run that stopped it, as the
// next run would settle it: no lock is left behind, and an entry names the invoice, its number
// and the error. One refused before its number is refused as before.
TEST_P(ZornaFermata, TheRunThatStopsAnInvoiceSettlesIt)
{
    const CasoFermata &c = GetParam();
    if (!c.guasto.isEmpty())
        tdb.esegui(c.guasto);
    motore.copia = [&](bool &ok) {
        ok = true;
        if (c.copia)
            c.copia(motore, ok);
    };

    motore.AvviaStampa();

    EXPECT_EQ(c.esito, esitoRegistrazione()) << motore.msErrori.toStdString();
    EXPECT_TRUE(motore.msErrori.contains(c.voce)) << motore.msErrori.toStdString();
    EXPECT_TRUE(motore.msLockFattura.isEmpty());
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita({tdb.percorso(), cartella.filePath(u"hub"_s)},
                                             sc_test::FaseAffidabilita::DopoArresto));
}

INSTANTIATE_TEST_SUITE_P(
    Fermate, ZornaFermata,
    testing::Values(
        // The header's codes lost: refused before the number, nothing numbered, locked or
        // posted.
        CasoFermata{"PrimaDelNumero",
                    u"UPDATE FatTest SET Moneta = NULL, Pagamento = NULL, FattDocumento = NULL, "
                    "Cambio = NULL"_s,
                    {},
                    u"|0|0|0|0|0"_s,
                    u"Fattura rif. n° 1: manca nei tipi documento di fatturazione il codice"_s},
        // Stopped after its number, nothing posted: back to be issued at once, its lock gone.
        CasoFermata{"DopoIlNumero",
                    {},
                    [](ZornaRun &m, bool &ok) {
                        m.AccodaErroriCalcolo(1, SenzaDettagli);
                        ok = false;
                    },
                    u"|0|0|0|0|0"_s,
                    u"Fattura n.rif 1 anno 2024 (n° 1) non completata dopo la numerazione per "
                    "l'errore: Documento senza dettagli: 1 2024 in CalcPiedeFat (Lettura Dettagli "
                    "Normali); elaborazione interrotta prima della registrazione (stato 1), "
                    "riportata da emettere"_s},
        // An error that stops the run after the number: the same, as the run ends.
        CasoFermata{
            "ArrestoDopoIlNumero",
            {},
            [](ZornaRun &, bool &) { vb::raise(3146, u"StampaCopia"_s, u"disco non pronto"_s); },
            u"|0|0|0|0|0"_s,
            u"Fattura n.rif 1 anno 2024 (n° 1) non completata dopo la numerazione per "
            "l'errore: (Stampa Fattura) Errore durante la stampa: disco non pronto"_s},
        // The copy printed despite the error, so its posting began: the posting is finished
        // and the invoice ended at once, listed to be printed again.
        CasoFermata{"DopoLaRegistrazione",
                    {},
                    [](ZornaRun &m, bool &) { m.AccodaErroriCalcolo(1, SenzaDettagli); },
                    u"S|1|1|1|1|0"_s,
                    u"Fattura n.rif 1 anno 2024 (n° 1) non completata dopo la numerazione per "
                    "l'errore: Documento senza dettagli: 1 2024 in CalcPiedeFat (Lettura Dettagli "
                    "Normali); elaborazione interrotta dopo la registrazione, completata"_s}),
    [](const testing::TestParamInfo<CasoFermata> &i) { return std::string(i.param.nome); });

/// The program's own updates, noting the company connection's sync level ("PRAGMA synchronous":
/// 1 NORMAL, 2 FULL) when the posting starts.
class SincroniaAllaRegistrazione final : public sc_test::AggiornamentiInoltrati
{
public:
    explicit SincroniaAllaRegistrazione(GestDatabase &db)
        : m_db(db)
    {}
    void AggiornaFattura(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                         QString &psChiaveLockMov, QString &psChiaveMovMag,
                         const QString &psTabDett, const QString &psTabLiv, qint32 &piNumErrori,
                         QString &psErrori, bool pbRiepilogativa, bool pbMovMagazzino,
                         bool pbRagDdt, const QString &psChiaveSelez,
                         const QString &psChiaveTestata, const QString &psChiaveDettaglio,
                         const QString &psTipoOpCausale, const QString &psTabMatr,
                         const QString &psTabRintraccia, bool pbFlag,
                         const QString &psTabTesta) override
    {
        livelloRegistrazione = livello();
        AggiornamentiInoltrati::AggiornaFattura(
            pgRecordset, psChiaveLockFat, psChiaveLockMov, psChiaveMovMag, psTabDett, psTabLiv,
            piNumErrori, psErrori, pbRiepilogativa, pbMovMagazzino, pbRagDdt, psChiaveSelez,
            psChiaveTestata, psChiaveDettaglio, psTipoOpCausale, psTabMatr, psTabRintraccia, pbFlag,
            psTabTesta);
    }
    int livello() const
    {
        QSqlQuery q(m_db.connessione(Programma().sIdDbAzienda).db);
        return q.exec(u"PRAGMA synchronous"_s) && q.next() ? q.value(0).toInt() : -1;
    }
    int livelloRegistrazione = -1;

private:
    GestDatabase &m_db;
};

// The posting's commits reach the disk with the printed mark's, which follows them.
TEST_F(ZornaRegistrazioneReale, ThePostingsCommitsWaitForTheSyncOfThePrintedMark)
{
    if (db.Tipo(Programma().sIdDbAzienda) != TipoDb::SQLite)
        GTEST_SKIP() << "the sync level is SQLite's";
    SincroniaAllaRegistrazione registrazioni(db);
    const int pieno = registrazioni.livello();
    ASSERT_LT(1, pieno);

    motore.AvviaStampa();

    EXPECT_EQ(u"S|1|1|1|1|0"_s, esitoRegistrazione()) << motore.msErrori.toStdString();
    EXPECT_EQ(1, registrazioni.livelloRegistrazione);
    EXPECT_EQ(pieno, registrazioni.livello());
}

TEST_F(ZornaFine, CopiesOnNewPagesUntilCancelled)
{
    fattura(1);
    motore.oiNumCopie = 3;
    QList<int> attributiAllInizio;
    motore.copia = [&](bool &ok) {
        attributiAllInizio.append(int(motore.mdTotAttr.size()));
        motore.mdTotAttr.append(5);
        ok = true;
    };
    motore.AvviaStampa();
    EXPECT_EQ(3, motore.copie().size());
    EXPECT_EQ(2, motore.moduli->chiamate.count(u"NuovaPagina"_s));
    EXPECT_EQ(3, motore.miPagina);
    EXPECT_EQ((QList<int>{1, 1, 1}), attributiAllInizio) << "each copy starts its own totals";

    // Cancelled after the second copy: the third is not printed, the updates still run.
    motore.oiTipoSta = 1;
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    motore.registro.clear();
    int n = 0;
    motore.copia = [&](bool &ok) {
        if (++n == 2)
            motore.lavori.last()->Interruzione(1);
        ok = true;
    };
    motore.AvviaStampa();
    EXPECT_EQ(2, motore.copie().size());
    EXPECT_EQ(QStringList{u"CreaProvvigioni"_s}, registrazioni.chiamate);
}

TEST_F(ZornaFine, OneJobPerInvoiceToThePrinterWithAutomaticPdf)
{
    fattura(1);
    fattura(2);
    fattura(3);
    motore.obPdfAutom = true;
    motore.msDirPdf = cartella.path();
    motore.valoriLavoro.insert(u"finepdfautom"_s, Variant(true));
    const QList<int> errori = {-2, 3, 0};
    motore.copia = [&](bool &ok) {
        const int i = int(motore.lavori.size()) - 1;
        motore.lavori.last()->valori.insert(u"emailerr"_s, Variant(errori.value(i)));
        ok = true;
    };
    motore.AvviaStampa();
    EXPECT_EQ(3, motore.lavori.size());
    EXPECT_EQ(3, motore.registro.count(u"Parametri 2"_s));
    EXPECT_TRUE(testi().contains(
        u"Ci sono stati errori nell'invio delle email: leggere il file del log"_s));
    EXPECT_FALSE(testi().contains(u"Errore nella chiusura del pdf"_s));

    motore.lavori.clear();
    motore.obPdfUno = true;
    motore.osPdfNomeRiep = u"Tutte"_s;
    motore.AvviaStampa();
    EXPECT_EQ(1, motore.lavori.size());
}

TEST_F(ZornaFine, MainHandlerReleasesTheNumberedInvoice)
{
    fattura(1);
    fattura(2);
    fattura(3);
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    motore.oiTipoSta = 1;
    motore.copia = [&](bool &ok) {
        if (motore.registro.last() == u"Copia 2"_s)
            vb::raise(3146, u"StampaDoc"_s, u"guasto"_s);
        ok = true;
    };
    motore.AvviaStampa();
    EXPECT_TRUE(
        motore.msErrori.contains(u"Errore n°-3146 : (Stampa Fattura) Errore durante la stampa: "
                                 "guasto"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(u"S"_s, stato(1));
    EXPECT_EQ(QString(), stato(2));
    EXPECT_EQ((QStringList{u"Copia 1"_s, u"Copia 2"_s}), motore.copie());
    GestRecordset rs;
    const QString k =
        rs.Apri(db, Programma().sIdDbAzienda, QString(), u"SELECT * FROM LockGest"_s, false, 4);
    EXPECT_TRUE(rs.Vuoto(k)) << "invoice 2 unlocked";
    rs.Chiudi(k);
    EXPECT_EQ(0, motore.oiStaAtt());
}

// A final print first settles what an interrupted run left: invoice 1, numbered by a process
// that is gone, goes back to be printed, and this run prints it with its number.
TEST_F(ZornaFine, AFinalRunFirstSettlesAnInvoiceAGoneRunNumbered)
{
    fattura(1, {{"NumDoc", 7}});
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    GestDatabase altroDb;
    altroDb.ApriDatabase(tdb.percorso());
    QString processo;
    {
        VitaProcesso andato;
        andato.garantisci(altroDb, QString());
        processo = andato.token();
    }
    tdb.inserisci("LockGest", {{"Tipo", u"F"_s},
                               {"Anno", 2024},
                               {"NumReg", 1},
                               {"Utente", u"altro"_s},
                               {"Stato", u"1"_s},
                               {"Gestione", u"F"_s},
                               {"Processo", processo}});
    motore.oiTipoSta = 1;
    motore.copia = [&](bool &ok) { ok = true; };

    motore.AvviaStampa();

    EXPECT_TRUE(motore.msErrori.contains(u"Fattura n.rif 1 anno 2024: elaborazione interrotta "
                                         "prima della registrazione (stato 1), riportata da "
                                         "emettere"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(u"S"_s, stato(1));
    EXPECT_EQ(7, tdb.valore(u"SELECT NumDoc FROM FatTest WHERE NumRif = 1"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
}

TEST_F(ZornaFine, TwoInvoicesThroughTheCopyPrinting)
{
    fattura(1);
    fattura(2);
    tdb.esegui(u"UPDATE FatDett SET Articolo = 'M1'"_s);
    motore.oiQualeEmailPec = 1;
    auto copione = std::make_shared<MotoreCopione>();
    copione->risposte.insert(u"53:sezmanca"_s, Variant(false));
    copione->risposte.insert(u"sotagg"_s, Variant(qint16(20)));
    motore.motoreProprio = copione;
    motore.copiaVera = true;
    motore.oiNumCopie = 2;
    opzioni.staVid = 1;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(4, copione->chiamate.count(u"StampaTestata(0)"_s));
    EXPECT_EQ(4, copione->chiamate.count(u"FineDocumento"_s));
    // A new page between the copies and between the invoices (one job for the screen).
    EXPECT_EQ(3, copione->chiamate.count(u"NuovaPagina"_s));
    EXPECT_FALSE(testi().contains(u"Non ci sono dati nell'intervallo richiesto"_s));
}

class ZornaDocFine : public ZornaAvvio
{
protected:
    ZornaDocFine()
    {
        fattura(1);
        motore.obStaDocFine = true;
        VoceStampante laser, ufficio;
        laser.nome = u"Laser"_s;
        laser.predefinita = true;
        ufficio.nome = u"Ufficio"_s;
        sistema.code = {laser, ufficio};
        pdf = cartella.filePath(u"fine.pdf"_s);
        QFile f(pdf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 finale");
        percorsoPrima = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
    ~ZornaDocFine() override { qputenv("PATH", percorsoPrima); }

    void parametro(const QString &chiave, const QString &valore)
    {
        menu.impostaPersonale(u"Zornature"_s, chiave, Variant(valore));
    }
    /// A stand-in office suite: a shell script with the body given.
    void soffice(const QByteArray &corpo)
    {
        QFile f(bin.filePath(u"soffice"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + corpo);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    FakeSistemaStampanti sistema;
    QTemporaryDir bin;
    QString pdf;
    QByteArray percorsoPrima;
};

TEST_F(ZornaDocFine, KeysFromTheMostSpecificAndTheirPrinter)
{
    parametro(u"StDocFine"_s, pdf);
    parametro(u"StDocPrn"_s, u"Ufficio"_s);
    parametro(u"StDocPrnPre"_s, u"Sbagliata"_s);
    motore.AvviaStampa();
    ASSERT_EQ(1, sistema.invii.size())
        << testi().join(u"|"_s).toStdString() << motore.msErrori.toStdString()
        << motore.registro.join(u"|"_s).toStdString();
    EXPECT_EQ(u"Ufficio"_s, sistema.invii[0].stampante);
    EXPECT_EQ(QByteArray("%PDF-1.4 finale"), sistema.invii[0].documento);

    parametro(u"StDocFinePre"_s, pdf);
    motore.AvviaStampa();
    EXPECT_EQ(u"Sbagliata"_s, sistema.invii.value(1).stampante);

    parametro(u"StDocFinePreMOD1"_s, pdf);
    parametro(u"StDocPrnPreMOD1"_s, u"idem"_s);
    Programma().StampanteCorrente = u"Corrente"_s;
    motore.AvviaStampa();
    EXPECT_EQ(u"Corrente"_s, sistema.invii.value(2).stampante);

    parametro(u"StDocPrnPreMOD1"_s, QString());
    motore.AvviaStampa();
    EXPECT_EQ(u"Laser"_s, sistema.invii.value(3).stampante) << "the default queue";
}

TEST_F(ZornaDocFine, MissingFileAndNothingPrinted)
{
    parametro(u"StDocFine"_s, cartella.filePath(u"manca.pdf"_s));
    motore.AvviaStampa();
    EXPECT_TRUE(testi().contains(u"File documento finale inesistente"_s));
    EXPECT_TRUE(sistema.invii.isEmpty());

    // Nothing printed: no final document.
    messaggi.azzera();
    parametro(u"StDocFine"_s, pdf);
    tdb.esegui(u"DELETE FROM FatTest"_s);
    motore.AvviaStampa();
    EXPECT_EQ(QStringList{u"Non ci sono dati nell'intervallo richiesto"_s}, testi());
    EXPECT_TRUE(sistema.invii.isEmpty());
}

TEST_F(ZornaDocFine, OtherDocumentsThroughTheOfficeSuite)
{
    const QString doc = cartella.filePath(u"fine.odt"_s);
    QFile(pdf).copy(doc);
    parametro(u"StDocFine"_s, doc);

    // No office suite on the PATH.
    motore.AvviaStampa();
    EXPECT_TRUE(sistema.invii.isEmpty());
    ASSERT_FALSE(testi().isEmpty());
    EXPECT_TRUE(testi().last().contains(u"Errore nella stampa del documento finale"_s));
    EXPECT_TRUE(testi().last().contains(u"soffice"_s));

    // A stand-in that converts: the PDF it writes is submitted.
    soffice("out=$5\nprintf '%%PDF convertito' > \"$out/fine.pdf\"\n");
    motore.AvviaStampa();
    ASSERT_EQ(1, sistema.invii.size());
    EXPECT_EQ(QByteArray("%PDF convertito"), sistema.invii[0].documento);

    // A stand-in that hangs is ended at the limit and its folder removed.
    const QString traccia = cartella.filePath(u"outdir.txt"_s);
    soffice("echo \"$5\" > '" + QFile::encodeName(traccia) + "'\nexec /bin/sleep 30\n");
    motore.miLimiteDocFineMs = 300;
    messaggi.azzera();
    motore.AvviaStampa();
    EXPECT_EQ(1, sistema.invii.size());
    EXPECT_TRUE(testi().last().contains(u"tempo limite"_s));
    QFile f(traccia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QDir(QString::fromLocal8Bit(f.readAll()).trimmed()).exists());
}

/// The run with the program's own release.
class ZornaRilascioVero : public ZornaAvvio
{
};

// A summary invoice whose print failed gives its delivery notes' movement locks back; one
// removed meanwhile is listed (-7504) in the run's errors, and the invoice keeps its lock.
TEST_F(ZornaRilascioVero, ALockRemovedMeanwhileReachesTheRunsList)
{
    fattura(1);
    tdb.inserisci("DdtTest",
                  {{"Anno", 2024}, {"NumRif", 5}, {"AnnoMovim", 2024}, {"NumMovim", 10}});
    tdb.inserisci("DdtTest",
                  {{"Anno", 2024}, {"NumRif", 6}, {"AnnoMovim", 2024}, {"NumMovim", 11}});
    tdb.esegui(u"UPDATE FatDett SET TipoProv = 'D', AnnoRifProv = 2024, NumRifProv = 5"_s);
    sc_test::inserisciRigaFattura(tdb, 1, 2,
                                  {{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", 6}});
    motore.apri(1);
    motore.oiTipoSta = 1;
    motore.mbStampaOk = false;
    motore.mbMovMagazzino = true;
    motore.mbRiepilogativa = true;
    QString utente, gestione = u"F"_s, varie, statoLock;
    ASSERT_EQ(0, BloccaRecord(u"1"_s, u"F"_s, 2024, 1, -1, 0, motore.msLockFattura, u"La fattura"_s,
                              utente, gestione, varie, 0, QString(), 0, 0, 0, statoLock));
    qint32 errore = 0;
    QString testo;
    ASSERT_EQ(0, AggiornamentiFattura::attivo().BloccaMovBolleFattura(
                     2024, 1, utente, false, motore.mgRecordset(), motore.msRsMovimento, errore,
                     testo, false, u"F"_s));
    tdb.esegui(u"DELETE FROM LockGest WHERE Tipo = 'M' AND NumReg = 10"_s);
    motore.AzzeraErrori();

    motore.AggiornaDopoStampa();

    EXPECT_TRUE(motore.msErrori.contains(
        u"Errore n°-7504 : Errore durante la cancellazione dei loc test. movim. (Prob. durante "
        "lo sblocco dopo un' errore in stampa) in Aggiornamento della bolla di AggDdt\r\n"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(1, motore.miNumErrCodice);
    EXPECT_EQ(u""_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 1"_s).toString());
    // The walk stopped at the first movement: the second keeps its lock, the invoice its own.
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM LockGest WHERE Tipo = 'F'"_s).toInt());
    EXPECT_EQ(11, tdb.valore(u"SELECT max(NumReg) FROM LockGest WHERE Tipo = 'M'"_s).toInt());
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM LockGest WHERE Tipo = 'M'"_s).toInt());
}

} // namespace
