// The commissions of one invoice: which agents earn one, the order of the writes, the invoice
// lock's states, the transaction and its rollback, and the header number taken meanwhile.

#include "ProvvigioniFixture.h"
#include "support/ConnessioniSqlite.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The rows written, as "IdTest/RigDet Descrizione", in the order they were written (SQLite).
QStringList righeScritteProvv(sc_test::TestDb &tdb)
{
    QStringList righe;
    QSqlQuery q(tdb.database());
    // Ordering by rowid gives the insertion order only on SQLite, which is why the tests that read
    // the write order skip on PostgreSQL; a failed query is recorded as a test failure and leaves
    // the list empty.
    if (!q.exec(u"SELECT IdTest, RigDet, Descrizione FROM FattProvDett ORDER BY rowid"_s))
        ADD_FAILURE() << q.lastError().text().toStdString();
    while (q.next())
        righe.append(q.value(0).toString() + u"/"_s + q.value(1).toString() + u" "_s
                     + q.value(2).toString());
    return righe;
}

} // namespace

TEST_F(ProvvigioniTest, WithoutAgentsToPayNothingIsOpened)
{
    // Each case pairs a trace name with the header fields it sets, on top of the fixture's own
    // header.
    struct Caso
    {
        const char *nome;
        QList<sc_test::TestDb::Campo> testata;
    };
    // Without Agenti, opening an agent query would fail.
    tdb->esegui(u"DROP TABLE Agenti"_s);
    // The cases cover both types not paid (the first as lowercase "n"), an empty first code, codes
    // made only of spaces, and a first agent marked "N" beside a second marked "S".
    for (const Caso &c :
         {Caso{"BothTypesN",
               {{"TipoProvv", u"n"_s}, {"TipoProvv2", u"N"_s}, {"Agente2", u"AG2"_s}}},
          Caso{"BothCodesEmpty", {{"Agente1", QString()}, {"TipoProvv2", u"S"_s}}},
          Caso{"CodesOfBlanks",
               {{"Agente1", u"  "_s}, {"Agente2", u" "_s}, {"TipoProvv2", u"S"_s}}},
          Caso{"AgentNotPaid", {{"TipoProvv", u"N"_s}, {"TipoProvv2", u"S"_s}}}}) {
        SCOPED_TRACE(c.nome);
        // Header and lines are emptied on each pass, so every case sees only its own invoice.
        tdb->esegui(u"DELETE FROM FatTest"_s);
        tdb->esegui(u"DELETE FROM FatDett"_s);
        testata(c.testata);
        riga(1, {{"PercProvv1", 5}, {"PercProvv2", 5}});
        // The caller's count and text are preset and must come back unchanged. An invoice that
        // pays no one leaves them alone, keeps the lock at FatturaNumerata and leaves no
        // transaction open.
        numErrori = 7;
        errori = u"dal chiamante"_s;
        creaProvvigioni();
        EXPECT_EQ(7, numErrori);
        EXPECT_EQ(u"dal chiamante"_s, errori);
        EXPECT_EQ(StatiLock::FatturaNumerata, statoLock());
        EXPECT_EQ(0, db->LivelloTrans());
    }
    // Checked once after the loop: none of the four cases wrote a header.
    EXPECT_EQ(0, righe(u"FattProvTes"_s));
}

TEST_F(ProvvigioniTest, AnUnknownAgentEarnsNothingAndIsNoError)
{
    // An agent code that matches no agent row gives no error and no header, and the lock does not
    // reach FatturaFinita.
    testata({{"Agente1", u"ZZZ"_s}});
    riga(1);
    errori = u"dal chiamante"_s;
    creaProvvigioni();
    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(u"dal chiamante"_s, errori);
    EXPECT_EQ(0, righe(u"FattProvTes"_s));
    EXPECT_EQ(StatiLock::FatturaNumerata, statoLock());
}

TEST_F(ProvvigioniTest, OnlyTheSecondAgentIsPaid)
{
    // The first agent is not paid, so AG2's header takes number 1 and its single row is detail 1
    // of it.
    testata(
        {{"TipoProvv", u"N"_s}, {"TipoProvv2", u"S"_s}, {"Agente2", u"AG2"_s}, {"PercProvv2", 3}});
    riga(1);
    agente(u"AG2"_s, u"T"_s);
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(1, righe(u"FattProvTes"_s));
    EXPECT_EQ(u"AG2"_s, testa(1, u"Agente"_s).toString());
    EXPECT_DOUBLE_EQ(30, dett(1, 1, u"Provvigione"_s).toDouble());
    EXPECT_EQ(StatiLock::FatturaFinita, statoLock());
}

// A whole-document agent at 0 % writes nothing, yet the lock passes through "E" to "F"; the
// caller's count and text are replaced by the (empty) list's.
TEST_F(ProvvigioniTest, AZeroPercentWritesNoHeaderYetTheLockIsFinished)
{
    // The header's 0 % wins over the line's 5 %. Unlike the unpaid cases above, the caller's count
    // and text are reset to 0 and empty.
    testata({{"PercProvv1", 0}});
    riga(1, {{"PercProvv1", 5}});
    numErrori = 7;
    errori = u"dal chiamante"_s;
    creaProvvigioni();
    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(QString(), errori);
    EXPECT_EQ(0, righe(u"FattProvTes"_s));
    EXPECT_EQ(0, righe(u"FattProvDett"_s));
    EXPECT_EQ(StatiLock::FatturaFinita, statoLock());
}

TEST_F(ProvvigioniTest, WholeDocumentAgentFirstThenLineByLine)
{
    if (tdb->postgres())
        GTEST_SKIP() << "the order of the writes is read from SQLite's rowid";
    testata({{"TipoProvv2", u"S"_s}, {"Agente2", u"AG2"_s}});
    riga(1, {{"PercProvv2", 0}});
    riga(2, {{"PercProvv2", 4}});
    riga(3, {{"TipoRiga", u"D"_s}, {"PercProvv2", 4}});
    riga(4, {{"TipoRiga", u"M"_s}, {"PercProvv2", 2}});
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(u"AG1"_s, testa(1, u"Agente"_s).toString());
    EXPECT_EQ(u"AG2"_s, testa(2, u"Agente"_s).toString());
    EXPECT_EQ((QStringList{u"1/1 Sul Totale merce"_s, u"2/1 Articolo 2"_s, u"2/2 Articolo 4"_s}),
              righeScritteProvv(*tdb));
    // The two rows at 4 % and 2 % give 40 and 20, so each row takes its own line's percent.
    EXPECT_DOUBLE_EQ(40, dett(2, 1, u"Provvigione"_s).toDouble());
    EXPECT_DOUBLE_EQ(20, dett(2, 2, u"Provvigione"_s).toDouble());
}

// Two per-line agents: each header comes just before the agent's first row, so the second
// agent, paid from the first line, gets the first number; each counts its rows from 1.
TEST_F(ProvvigioniTest, PerLineHeadersAreWrittenBeforeEachAgentsFirstRow)
{
    if (tdb->postgres())
        GTEST_SKIP() << "the order of the writes is read from SQLite's rowid";
    // With AG1 also per line, the header numbers follow the order in which each agent's first row
    // appears, not the agent's position.
    agente(u"AG1"_s, u"L"_s);
    testata({{"TipoProvv2", u"S"_s}, {"Agente2", u"AG2"_s}});
    riga(1, {{"PercProvv1", 0}, {"PercProvv2", 3}});
    riga(2, {{"PercProvv1", 5}, {"PercProvv2", 3}});
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(u"AG2"_s, testa(1, u"Agente"_s).toString());
    EXPECT_EQ(u"AG1"_s, testa(2, u"Agente"_s).toString());
    EXPECT_EQ((QStringList{u"1/1 Articolo 1"_s, u"2/1 Articolo 2"_s, u"1/2 Articolo 2"_s}),
              righeScritteProvv(*tdb));
}

TEST_F(ProvvigioniTest, ALineWithLevelsCountsOnce)
{
    agente(u"AG1"_s, u"L"_s);
    testata({{"TipoProvv2", u"S"_s}, {"Agente2", u"AG2"_s}});
    // Quantity 6 at 10 makes the line worth 60, so 5 % gives 3 and 1 % gives 0.6, whatever levels
    // the line has.
    riga(1, {{"PercProvv1", 5}, {"PercProvv2", 1}, {"Qta", 6}, {"ValUnitario", 10}});
    for (const char16_t *livello : {u"S", u"M", u"L"})
        tdb->inserisci("FatLiv", {{"Anno", 2024},
                                  {"NumRif", 15},
                                  {"RigLiv", 1},
                                  {"Livello1", QString::fromUtf16(livello)},
                                  {"Livello2", u"-"_s},
                                  {"Qta", 2}});
    riga(2, {{"PercProvv1", 5}});
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(3, righe(u"FattProvDett"_s));
    EXPECT_DOUBLE_EQ(3, dett(1, 1, u"Provvigione"_s).toDouble());
    EXPECT_EQ(u"Articolo 2"_s, dett(1, 2, u"Descrizione"_s).toString());
    EXPECT_DOUBLE_EQ(0.6, dett(2, 1, u"Provvigione"_s).toDouble());
}

// An error in the second agent's rows takes the first agent's back too; a later invoice without
// errors hands back only its own (empty) list.
TEST_F(ProvvigioniTest, AnErrorRollsEveryCommissionOfTheInvoiceBack)
{
    if (tdb->postgres())
        GTEST_SKIP() << "the error comes from a SQLite trigger";
    testata({{"TipoProvv2", u"S"_s}, {"Agente2", u"AG2"_s}});
    riga(1, {{"PercProvv2", 4}});
    // The trigger aborts only inserts into header 2, so AG1's header 1 and its rows are already
    // written when the failure comes.
    tdb->esegui(u"CREATE TRIGGER guasto_provv BEFORE INSERT ON FattProvDett FOR EACH ROW WHEN "
                "NEW.IdTest = 2 BEGIN SELECT RAISE(ABORT, 'guasto provvigioni'); END"_s);
    creaProvvigioni();
    EXPECT_EQ(1, numErrori);
    EXPECT_TRUE(errori.startsWith(u"Errore n°"_s)) << errori.toStdString();
    EXPECT_TRUE(errori.contains(u"guasto provvigioni"_s)) << errori.toStdString();
    EXPECT_TRUE(errori.endsWith(u" in Creazione Provvigioni di Zorna\r\n"_s))
        << errori.toStdString();
    // Nothing of either agent survives, the lock goes back to FatturaNumerata and the transaction
    // level returns to 0.
    EXPECT_EQ(0, righe(u"FattProvTes"_s));
    EXPECT_EQ(0, righe(u"FattProvDett"_s));
    EXPECT_EQ(StatiLock::FatturaNumerata, statoLock());
    EXPECT_EQ(0, db->LivelloTrans());

    // After the trigger is dropped, the same invoice is run again with the caller's count and text
    // cleared.
    tdb->esegui(u"DROP TRIGGER guasto_provv"_s);
    numErrori = 0;
    errori.clear();
    creaProvvigioni();
    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(QString(), errori);
    EXPECT_EQ(2, righe(u"FattProvTes"_s));
}

// The header's number taken by another user between the reading and the writing (3022): the
// header is written again with the greatest number read anew, ten times at most.
TEST_F(ProvvigioniTest, AHeaderNumberTakenMeanwhileIsTakenAgain)
{
    if (tdb->postgres())
        GTEST_SKIP() << "the attempts are counted by a SQLite function";
    int tentativi = 0;
    // Each evaluation of sc_tentativo() in the triggers below adds one to tentativi, so the count
    // equals the header insert attempts.
    sc_test::contaChiamateSql(tdb->percorso(), "sc_tentativo", &tentativi);
    testata();
    riga(1);
    // The first two header inserts fail as a duplicate key and the third succeeds, hence three
    // attempts and a single header for AG1.
    tdb->esegui(u"CREATE TRIGGER doppio_provv BEFORE INSERT ON FattProvTes FOR EACH ROW WHEN "
                "sc_tentativo() <= 2 BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: "
                "FattProvTes.IdTest'); END"_s);
    creaProvvigioni();
    EXPECT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(3, tentativi);
    EXPECT_EQ(u"AG1"_s, testa(1, u"Agente"_s).toString());
    EXPECT_EQ(1, righe(u"FattProvDett"_s));

    tdb->esegui(u"DELETE FROM FattProvTes"_s);
    tdb->esegui(u"DELETE FROM FattProvDett"_s);
    tdb->esegui(u"DROP TRIGGER doppio_provv"_s);
    // Now every attempt fails, so the writing stops after ten attempts with error 3022.
    tdb->esegui(u"CREATE TRIGGER doppio_provv BEFORE INSERT ON FattProvTes FOR EACH ROW WHEN "
                "sc_tentativo() > 0 BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: "
                "FattProvTes.IdTest'); END"_s);
    tentativi = 0;
    // The lock state before the run must be restored after the give-up.
    const QString statoPrima = statoLock();
    creaProvvigioni();
    EXPECT_EQ(10, tentativi);
    EXPECT_EQ(1, numErrori);
    EXPECT_TRUE(errori.startsWith(u"Errore n°3022 : "_s)) << errori.toStdString();
    EXPECT_EQ(0, righe(u"FattProvTes"_s));
    EXPECT_EQ(statoPrima, statoLock());
    EXPECT_EQ(0, db->LivelloTrans());
}

// Another user's commissions on PostgreSQL take number 1 while ours read the greatest number:
// ours wait for the other transaction, meet the duplicate when it commits, and take number 2.
TEST_F(ProvvigioniTest, TwoUsersWritingHeadersAtOnceGetDistinctNumbers)
{
    crea(sc_test::TestDb::Motore::Postgres);
    // An empty path means no PostgreSQL server is available, and the test ends without checking
    // anything.
    if (tdb->percorso().isEmpty())
        return;
    testata();
    riga(1);

    const QString connessione = tdb->connessione();
    // Released once the other user's insert has run (or its connection failed), so our run starts
    // only while row 1 is held uncommitted.
    QSemaphore inserito;
    std::atomic<bool> finito = false;
    std::atomic<bool> attesoDaNoi = false;
    std::thread altroUtente([&] {
        const QString nome = u"provv-altro-utente"_s;
        {
            // The other user needs a second, separately named connection, so its transaction is
            // distinct from ours.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(connessione, nome);
            if (!c.open()) {
                ADD_FAILURE() << c.lastError().text().toStdString();
                inserito.release();
                return;
            }
            QSqlQuery q(c);
            c.transaction();
            if (!q.exec(u"INSERT INTO FattProvTes (IdTest, Agente) VALUES (1, 'ALTRO')"_s))
                ADD_FAILURE() << q.lastError().text().toStdString();
            inserito.release();
            // Commits once our connection waits for this transaction (or has given up).
            while (!finito) {
                // Counts the sessions blocked by this backend; a nonzero count means our header
                // insert is waiting on the uncommitted row 1.
                if (q.exec(u"SELECT count(*) FROM pg_stat_activity WHERE pg_backend_pid() = "
                           "ANY(pg_blocking_pids(pid))"_s)
                    && q.next() && q.value(0).toInt() > 0) {
                    attesoDaNoi = true;
                    break;
                }
            }
            // Committing makes our waiting insert meet the duplicate key, which leads to reading
            // the greatest number again and writing header 2.
            c.commit();
            c.close();
        }
        // Called after the block closes, so no QSqlDatabase handle for the name is still alive.
        QSqlDatabase::removeDatabase(nome);
    });
    inserito.acquire();
    creaProvvigioni();
    // Stops the polling loop in case our run ended without ever waiting on the other transaction.
    finito = true;
    altroUtente.join();

    // Proves the conflict really happened, not just two writes one after the other.
    EXPECT_TRUE(attesoDaNoi);
    EXPECT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(u"ALTRO"_s, testa(1, u"Agente"_s).toString());
    EXPECT_EQ(u"AG1"_s, testa(2, u"Agente"_s).toString());
    EXPECT_DOUBLE_EQ(50, dett(2, 1, u"Provvigione"_s).toDouble());
}
