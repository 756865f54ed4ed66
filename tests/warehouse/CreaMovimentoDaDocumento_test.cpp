/*
 * Tests how MovimentiMagazzino::CreaMovimentoDaDocumento reserves a warehouse movement for an
 * invoice on a test company database. The fixture does four things: it seeds one invoice, its
 * document type and that type's causal, sets the warehouse year 2024 in the fake menu, and opens
 * and installs the database. crea opens the invoice header and the document type joined with its
 * causal, makes the call and returns "year/number". The tests read back the header in MovMagTes
 * and the row in LockGest to check numbering, the warehouses each causal chooses, dates against
 * the warehouse year, and the ten-attempt limit on taken numbers. A derived fixture on PostgreSQL
 * has another connection take the number while the call's write waits.
 */
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "support/ConProgramma.h"
#include "support/ConnessioniSqlite.h"
#include "support/FakeMenuClient.h"
#include "support/TestDb.h"
#include "support/vbtest.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

/// Invoice 2024/57 of customer 01-02-0003 from warehouse "M1", its document type "FT" with the
/// warehouse causal "VEN", and the warehouse year 2024.
class CreaMovimentoTest : public sc_test::ConProgramma
{
protected:
    /// opzioniOdbc: options added to the program's connection text on an ODBC database.
    explicit CreaMovimentoTest(TestDb::Motore motore = TestDb::motorePredefinito(),
                               const QString &opzioniOdbc = QString())
        : tdb(TestDb::Tipo::Azienda, motore)
    {
        // With an empty path the fixture seeds and opens nothing; the PostgreSQL test returns on
        // the same check.
        if (tdb.percorso().isEmpty())
            return;
        // The user written into the movement's lock, as the first test's "M MROSSI ..." row shows.
        menu.utente = u"MROSSI"_s;
        // Warehouse year 2024 runs from 1 January to 31 December. The date tests show that a date
        // from 1 January 2023 to 31 December 2025 still gets a year, and any other date is
        // refused.
        menu.impostaValore(u"Mag.AnnoCorr"_s, u"2024"_s);
        menu.impostaValore(u"Mag.DataInizio"_s, u"01/01/2024"_s);
        menu.impostaValore(u"Mag.DataFine"_s, u"31/12/2024"_s);
        // Customer 01-02-0003 and warehouses M1 and M2 are the values the causal cases copy into
        // the movement's warehouses.
        tdb.inserisci("FatTest", {{"Anno", 2024},
                                  {"NumRif", 57},
                                  {"FattDocumento", u"FT"_s},
                                  {"GruppoCli", u"01"_s},
                                  {"MastroCli", u"02"_s},
                                  {"ContoCli", u"0003"_s},
                                  {"MagazzProv", u"M1"_s},
                                  {"MagazzDest", u"M2"_s},
                                  {"Moneta", u"EUR"_s},
                                  {"Cambio", 1}});
        // Type FT points at causal VEN; crea joins the two so the call reads the causal's columns
        // from the type's recordset.
        tdb.inserisci("FattDocumenti", {{"FattDocumento", u"FT"_s}, {"MagCausale", u"VEN"_s}});
        tdb.inserisci("MagCausali", {{"MagCausale", u"VEN"_s}});
        // A failed opening is recorded as a non-fatal failure, so the test body still runs and
        // fails on its own checks.
        try {
            // The ODBC options are empty except in the PostgreSQL fixture.
            Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso() + opzioniOdbc);
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
        GestDatabase::installa(&db);
    }
    // Closes every recordset opened through rs, including the movement the call leaves open under
    // chiaveMov.
    ~CreaMovimentoTest() override { rs.ChiudiTutti(); }

    /// Reserves the movement of invoice 2024/plNumRif dated ptDataDoc: "year/number".
    QString crea(QDate ptDataDoc = QDate(2024, 3, 10), qint32 plNumRif = 57)
    {
        // The header row is always invoice 57; plNumRif reaches the call only as the number passed
        // to it.
        const QString testa =
            rs.Apri(db, QString(), QString(), u"SELECT * FROM FatTest WHERE NumRif = 57"_s);
        // Opened as a snapshot. The LEFT JOIN keeps the type's row even when its causal has no row
        // in MagCausali.
        const QString tipoDoc = rs.Apri(
            db, QString(), QString(),
            u"SELECT FattDocumenti.*, MagCausali.* FROM FattDocumenti LEFT JOIN MagCausali ON "
            "FattDocumenti.MagCausale = MagCausali.MagCausale"_s,
            false, GestRecordset::TipoSnapshot);
        // The call fills these: the number and year of the movement, the user and the parent.
        qint32 numero = 0;
        qint16 anno = 0;
        QString utente, padre;
        // Each call is an invoice's: its movement opens under a key of its own, as the run's.
        rs.Chiudi(chiaveMov);
        // Emptied after closing, so the call opens the new movement under a key of its own.
        chiaveMov.clear();
        // "F", 2024 and plNumRif become the lock's parent (F2024/57). "A" and 15 become PreDoc and
        // NumDoc. "FattDocumenti.MagCausale" is the column the causal is read from.
        MovimentiMagazzino::attivo().CreaMovimentoDaDocumento(
            u"F"_s, 2024, u"A"_s, 15, vb::Date::fromQDate(ptDataDoc), plNumRif, rs, testa, tipoDoc,
            numero, anno, utente, chiaveMov, chiaveLock, u"FattDocumenti.MagCausale"_s, QString(),
            padre, QString());
        // For example, year 2024 and number 1 give "2024/1".
        return QString::number(anno) + u"/"_s + QString::number(numero);
    }
    // Returns the given column expression of header NumReg = numero as text; it filters on the
    // number alone, not on the year.
    QString movimento(const QString &colonne, int numero)
    {
        return tdb
            .valore(u"SELECT "_s + colonne + u" FROM MovMagTes WHERE NumReg = "_s
                    + QString::number(numero))
            .toString();
    }

    // Seeds and reads the database directly, beside the program's connection in db.
    TestDb tdb;
    GestDatabase db;
    GestRecordset rs;
    // chiaveMov holds the key of the new movement's recordset, which the call opens; chiaveLock is
    // passed to the call with it.
    QString chiaveMov, chiaveLock;
};

// With MovMagTes empty, the first movement of 2024 gets number 1.
TEST_F(CreaMovimentoTest, TheFirstMovementOfTheYearIsNumberOneAndLockedUnderTheInvoice)
{
    EXPECT_EQ(u"2024/1"_s, crea());
    EXPECT_EQ(u"FT|A|15|VEN|01020003|EUR|A"_s,
              movimento(u"FattDocumento || '|' || PreDoc || '|' || NumDoc || '|' || MagCausale || "
                        "'|' || GruppoCliFor || MastroCliFor || ContoCliFor || '|' || Moneta || "
                        "'|' || AutMan"_s,
                        1));
    // No registration date given: the document's.
    for (const QString &campo : {u"DataReg"_s, u"DataDoc"_s})
        EXPECT_EQ(QDate(2024, 3, 10),
                  tdb.valore(u"SELECT "_s + campo + u" FROM MovMagTes WHERE NumReg = 1"_s).toDate())
            << campo.toStdString();
    // The lock has type M, user MROSSI, state 0 and management F, and names invoice 2024/57 as its
    // parent.
    EXPECT_EQ(u"M MROSSI 0 F F2024/57"_s,
              tdb.valore(u"SELECT Tipo || ' ' || Utente || ' ' || Stato || ' ' || Gestione || ' ' "
                         "|| PadreTipo || PadreAnno || '/' || PadreNumReg FROM "
                         "LockGest WHERE Anno = 2024 AND NumReg = 1"_s)
                  .toString());
    // The call leaves the new header open under chiaveMov.
    EXPECT_EQ(1, rs.Valore(chiaveMov, u"NumReg"_s).toLong());
}

// The greatest 2024 number is 7, so the next is 8; the 40 of 2023 does not count.
TEST_F(CreaMovimentoTest, NumbersFollowTheGreatestOfTheYear)
{
    tdb.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 7}});
    tdb.inserisci("MovMagTes", {{"Anno", 2023}, {"NumReg", 40}});
    EXPECT_EQ(u"2024/8"_s, crea());
}

TEST_F(CreaMovimentoTest, TheCausalChoosesTheWarehouses)
{
    struct Caso
    {
        QString tipoMov, prov, dest;
        QString attesi;
    };
    // "I" copies the invoice's warehouses M1 and M2. "N" takes the source and destination from
    // Prov and Dest: "M" or "m" picks the invoice's source warehouse M1, and "C" picks the
    // customer code 01020003.
    const QList<Caso> casi = {
        {u"I"_s, u""_s, u""_s, u"M1|M2"_s},
        {u"N"_s, u"M"_s, u"C"_s, u"M1|01020003"_s},
        {u"N"_s, u"m"_s, u"M"_s, u"M1|M1"_s},
        {u"N"_s, u"C"_s, u"C"_s, u"01020003|01020003"_s},
    };
    int numero = 0;
    for (const Caso &c : casi) {
        tdb.esegui(u"UPDATE MagCausali SET TipoMov = '"_s + c.tipoMov + u"', Prov = '"_s + c.prov
                   + u"', Dest = '"_s + c.dest + u"'"_s);
        // Each case starts with no lock left by the previous case.
        tdb.esegui(u"DELETE FROM LockGest"_s);
        crea();
        // Each case writes another 2024 header, so the cases get numbers 1 to 4 in order.
        EXPECT_EQ(c.attesi, movimento(u"MagazzinoProv || '|' || MagazzinoDest"_s, ++numero))
            << c.tipoMov.toStdString() << c.prov.toStdString();
    }
}

// The lock's Varie holds the invoice as "year-number", here 2024-1532, from plNumRif.
TEST_F(CreaMovimentoTest, TheLockNamesTheInvoiceInItsExtraText)
{
    EXPECT_EQ(u"2024/1"_s, crea(QDate(2024, 3, 10), 1532));
    EXPECT_EQ(u"2024-1532 F2024/1532"_s,
              tdb.valore(u"SELECT Varie || ' ' || PadreTipo || PadreAnno || '/' || PadreNumReg "
                         "FROM LockGest WHERE Tipo = 'M'"_s)
                  .toString());
}

// 31 December 2025 is past the 2024 year but within a year of its end, so it takes the 2025
// numbering. The greatest 2025 number is 3, which gives 4; the 20 of 2024 does not count.
TEST_F(CreaMovimentoTest, ADateWithinAYearAfterTheEndTakesTheNextYearsNumbers)
{
    tdb.inserisci("MovMagTes", {{"Anno", 2025}, {"NumReg", 3}});
    tdb.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 20}});
    EXPECT_EQ(u"2025/4"_s, crea(QDate(2025, 12, 31)));
    EXPECT_EQ(2025, tdb.valore(u"SELECT Anno FROM MovMagTes WHERE NumReg = 4"_s).toInt());
}

TEST_F(CreaMovimentoTest, ADateWithoutAWarehouseYearIsRefusedAndWritesNoHeader)
{
    struct CasoData
    {
        QDate data;
        QString messaggio;
    };
    // Each date is one day past a limit: 1 January 2026 is after 31 December 2025, and 31 December
    // 2022 is before 1 January 2023.
    const QList<CasoData> casi = {
        {QDate(2026, 1, 1), u"La data di stampa è successiva all' esercizio"_s},
        {QDate(2022, 12, 31), u"La data di stampa è precedente all' esercizio"_s},
    };
    for (const CasoData &c : casi) {
        try {
            crea(c.data);
            ADD_FAILURE() << "no error for " << c.data.toString().toStdString();
        } catch (const VbError &e) {
            // Both refusals throw ErrChiamataNonValida, and the description says which side of the
            // year the date falls on.
            EXPECT_EQ(vb::ErrChiamataNonValida, e.number());
            EXPECT_EQ(c.messaggio, e.description());
        }
    }
    // A refused date leaves neither a header nor a lock behind.
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt());

    // The first and the last day within a year of the warehouse year still have one.
    EXPECT_EQ(u"2023/1"_s, crea(QDate(2023, 1, 1)));
    // Removes the lock of the 2023 call before the 2025 call.
    tdb.esegui(u"DELETE FROM LockGest"_s);
    EXPECT_EQ(u"2025/1"_s, crea(QDate(2025, 12, 31)));
}

TEST_F(CreaMovimentoTest, ANumberTakenAgainAndAgainGivesUpAfterTenAttempts)
{
    // The trigger below calls an SQLite function that the counter registers, so the PostgreSQL
    // engine skips the test.
    if (tdb.postgres())
        GTEST_SKIP() << "the refusing trigger and its counter are SQLite's";
    int tentativi = 0;
    // tentativi goes up by one on each call of the SQL function conta_tentativo on this database,
    // which is once per header write the trigger refuses.
    sc_test::contaChiamateSql(tdb.percorso(), "conta_tentativo", &tentativi);
    // Every write of a header meets a key already taken.
    tdb.esegui(u"CREATE TRIGGER MovMagTes_occupato BEFORE INSERT ON MovMagTes BEGIN SELECT "
               "conta_tentativo(); SELECT RAISE(ABORT, 'UNIQUE constraint failed: "
               "MovMagTes.NumReg'); END"_s);
    // The counter starts at 7, so a rollback of the update to 8 shows.
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"V"_s}, {"Numero", 7}});

    // The numbering's own write goes back with it.
    const int errore = vbtest::errorOf([&] {
        // The transaction wraps the numbering update and crea. crea throws, so conferma is never
        // reached, and the checks below find the update undone and no transaction open.
        Transazione numerazione(db);
        db.Esegui(Programma().sIdDbAzienda, u"UPDATE Numeratori SET Numero = 8"_s);
        crea();
        numerazione.conferma();
    });
    // After ten refused writes the call gives up, and errorOf returns the error number 3022.
    EXPECT_EQ(3022, errore);
    EXPECT_EQ(10, tentativi);
    // No transaction level is left open on the company database after the failure.
    EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
    EXPECT_EQ(7, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
}

/// The same invoice on the PostgreSQL test server, through a driver that, as a site may set it,
/// leaves a refused statement's transaction as the server does, unusable until rolled back
/// (psqlODBC's rollback level 0), instead of taking that statement alone back.
class CreaMovimentoPostgresTest : public CreaMovimentoTest
{
protected:
    CreaMovimentoPostgresTest()
        : CreaMovimentoTest(TestDb::Motore::Postgres, u";Protocol=7.4-0"_s)
    {}
};

// The number 8 is taken by another connection whose insert the call's own insert of 8 must wait
// for. On this driver, that wait ends in a refusal that leaves the transaction unusable until
// rolled back.
TEST_F(CreaMovimentoPostgresTest, ANumberTakenWhileTheWriteWaitsIsTakenAgainInTheSameTransaction)
{
    // Without a PostgreSQL test server there is no database, and nothing is checked.
    if (tdb.percorso().isEmpty())
        return;
    // The greatest 2024 number is 7, so the call first tries 8.
    tdb.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 7}});

    // Another user writes movement 8 and commits it once the call's write of 8 waits for it.
    std::promise<bool> scritto;
    // Written only by the other thread; it is read after join, which orders the write before the
    // read.
    bool attesaVista = false;
    std::jthread altroUtente([&] {
        const QString nome = u"altro_utente"_s;
        {
            // A clone under its own name is a separate session, so its uncommitted row 8 blocks
            // the call's insert of the same key.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(tdb.connessione(), nome);
            const bool aperto = c.open() && c.transaction();
            QSqlQuery q(c);
            // The main thread waits on this value before calling, so the call always meets row 8
            // while it is still uncommitted.
            scritto.set_value(aperto
                              && q.exec(u"INSERT INTO MovMagTes (Anno, NumReg, Note) "
                                        "VALUES (2024, 8, 'altro')"_s));
            // Bounded, in case the call never waits: the test then fails below.
            const QDeadlineTimer limite(30000);
            // Polls until some backend is blocked by this session's pid, that is, until the call's
            // insert of 8 waits on this transaction.
            while (!attesaVista && !limite.hasExpired()) {
                attesaVista = q.exec(u"SELECT count(*) FROM pg_stat_activity WHERE "
                                     "pg_backend_pid() = ANY(pg_blocking_pids(pid))"_s)
                              && q.next() && q.value(0).toInt() > 0;
            }
            // Releases the query before commit; the commit ends the call's wait with row 8 taken,
            // so the call must take another number.
            q.finish();
            c.commit();
            c.close();
        }
        // Runs only after the scope closes, so no copy of the connection is still alive when its
        // name is removed.
        QSqlDatabase::removeDatabase(nome);
    });
    // Stops the test if the other user's row could not be written, since the rest depends on it.
    ASSERT_TRUE(scritto.get_future().get());

    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"V"_s}, {"Numero", 7}});
    QString risultato;
    const int errore = vbtest::errorOf([&] {
        Transazione numerazione(db);
        db.Esegui(Programma().sIdDbAzienda, u"UPDATE Numeratori SET Numero = 8"_s);
        risultato = crea();
        numerazione.conferma();
    });
    // Joined before attesaVista is read.
    altroUtente.join();

    EXPECT_EQ(0, errore);
    EXPECT_TRUE(attesaVista);
    // After 8 was taken the call succeeded with 9, in the same transaction.
    EXPECT_EQ(u"2024/9"_s, risultato);
    EXPECT_EQ(u"altro"_s, movimento(u"Note"_s, 8));
    EXPECT_EQ(u"FT"_s, movimento(u"FattDocumento"_s, 9));
    EXPECT_EQ(
        1, tdb.valore(u"SELECT count(*) FROM LockGest WHERE Tipo = 'M' AND NumReg = 9"_s).toInt());
    // The numbering update made before the call survived the retry and was committed with it.
    EXPECT_EQ(8, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());
    EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
    // The retry shows no message to the user.
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}
