// Statement reuse: a query shape is translated and prepared once per connection, its literals
// bound as parameters on reuse.
#include "StampaVariant.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/UtilGenerali.h"
#include "support/TestDb.h"
#include "support/vbtest.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Members are initialised in declaration order, so tdb exists and db is built before k opens the
// connection on tdb's path; the constructor body then inserts its rows through tdb while k is
// already open.
class RiusoIstruzioniTest : public testing::Test
{
protected:
    RiusoIstruzioniTest()
    {
        // Four FatTest rows, each varying one literal kind: NumRif 1 to 4, Cambio n*0.5+1 (1.5, 2,
        // 2.5, 3), RagSoc "Rossi n" except row 2's "L'Angolo" with its apostrophe, DataDoc March
        // 11 to 14, NumDoc 10, 20, Null, 40 and ContoCli "0001" except row 4's "9_01".
        for (int n = 1; n <= 4; ++n)
            tdb.inserisci("FatTest", {{"Anno", 2024},
                                      {"NumRif", n},
                                      {"Cambio", n * 0.5 + 1},
                                      {"RagSoc", n == 2 ? u"L'Angolo"_s : u"Rossi %1"_s.arg(n)},
                                      {"DataDoc", QDate(2024, 3, 10 + n)},
                                      {"NumDoc", n == 3 ? QVariant() : QVariant(n * 10)},
                                      {"ContoCli", n == 4 ? u"9_01"_s : u"0001"_s}});
    }

    // The NumRif (or another field) of every row, in order.
    QList<int> righe(GestDatabase &db, const QString &chiave, const QString &sql,
                     const QString &campo = u"NumRif"_s)
    {
        // The recordset's key r is what FineRecord, Successivo and Valore take; the loop walks
        // from the first row until FineRecord reports the end, so an empty result gives an empty
        // list.
        GestRecordset rs;
        const QString r = rs.Apri(db, chiave, QString(), sql);
        QList<int> n;
        for (; !rs.FineRecord(r); rs.Successivo(r))
            n.append(rs.Valore(r, campo).toInt());
        return n;
    }

    // The number of statements k's connection keeps. Tests read it before and after a text: an
    // unchanged count means the shape was reused, a count grown by one means a new statement was
    // prepared.
    int forme() { return db.connessione(k).istruzioni.dimensione(); }

    sc_test::TestDb tdb;
    GestDatabase db;
    QString k = db.ApriDatabase(tdb.percorso());
};

} // namespace

// Each case first opens the 'prima' text so its shape is prepared with that literal, then opens
// 'dopo', whose rows must be the expected ones, the ones a fresh connection gives, and come
// without a new statement.
TEST_F(RiusoIstruzioniTest, AReusedShapeGivesTheRowsOfAFreshStatementForEveryLiteralKind)
{
    const QString base = u"Select * from FatTest Where FatTest.Anno = 2024 And "_s;
    const UtilGenerali &u = UtilGenerali::istanza();
    struct Caso
    {
        const char *nome;
        QString prima; // opened first: the shape is prepared with its literal
        QString dopo;  // the same shape with another literal
        QList<int> attese;
    };
    // The expected rows follow from the fixture: "2,5" matches Cambio 2.5 of row 3, L'Angolo is
    // row 2, #03/13/2024# is March 13 (10+3) of row 3, and only row 3 has a Null NumDoc with
    // NumRif above 1.
    const QList<Caso> casi = {
        {"intero", u"NumRif = 1"_s, u"NumRif = 3"_s, {3}},
        {"decimale con la virgola",
         u"Cambio = "_s + u.ValoreSql(Variant(u"1,5"_s), 5),
         u"Cambio = "_s + u.ValoreSql(Variant(u"2,5"_s), 5),
         {3}},
        {"testo con apici",
         u"RagSoc = 'Rossi 1'"_s,
         u"RagSoc = "_s + u.ValoreSql(Variant(u"L'Angolo"_s), 8),
         {2}},
        {"data", u"DataDoc = #03/11/2024#"_s, u"DataDoc = #03/13/2024#"_s, {3}},
        {"confronto con Null",
         u"NumRif > 3 And NumDoc Is Null"_s,
         u"NumRif > 1 And NumDoc Is Null"_s,
         {3}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new connection per case, so its cache never holds the shape primed on db and its rows
        // are a reference free of any reuse.
        GestDatabase nuovo;
        const QString kn = nuovo.ApriDatabase(tdb.percorso());
        righe(db, k, base + c.prima);
        // Read after the priming open and before 'dopo', so the count covers only what 'dopo'
        // adds.
        const int primaForme = forme();

        EXPECT_EQ(c.attese, righe(db, k, base + c.dopo));
        EXPECT_EQ(righe(nuovo, kn, base + c.dopo), righe(db, k, base + c.dopo));
        EXPECT_EQ(primaForme, forme()) << "the second literal did not reuse the shape";
    }
}

// In each case the literal changes what the statement means (how many rows TOP returns, the LIKE
// pattern, the ORDER BY column number, a function's argument), so both texts must add a statement
// each, two per case.
TEST_F(RiusoIstruzioniTest, LiteralsWhoseTextMattersKeepTheirOwnStatement)
{
    struct Caso
    {
        const char *nome;
        QString a;
        QList<int> righeA;
        QString b;
        QList<int> righeB;
    };
    // Left(RagSoc, 3) = 'Ros' and Left(RagSoc, 2) = 'Ro' both give rows 1, 3 and 4, so in the
    // function case only the statement count tells whether the second text got a statement of its
    // own.
    const QList<Caso> casi = {
        {"TOP",
         u"Select Top 1 * from FatTest Order By NumRif"_s,
         {1},
         u"Select Top 3 * from FatTest Order By NumRif"_s,
         {1, 2, 3}},
        {"LIKE",
         u"Select * from FatTest Where ContoCli Like '9?01' Order By NumRif"_s,
         {4},
         u"Select * from FatTest Where ContoCli Like '0*' Order By NumRif"_s,
         {1, 2, 3}},
        {"ORDER BY",
         u"Select NumRif, Anno from FatTest Order By 1 Desc"_s,
         {4, 3, 2, 1},
         u"Select NumRif, Anno from FatTest Order By 2 Desc, 1"_s,
         {1, 2, 3, 4}},
        {"funzione",
         u"Select * from FatTest Where Left(RagSoc, 3) = 'Ros' Order By NumRif"_s,
         {1, 3, 4},
         u"Select * from FatTest Where Left(RagSoc, 2) = 'Ro' Order By NumRif"_s,
         {1, 3, 4}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const int prima = forme();
        EXPECT_EQ(c.righeA, righe(db, k, c.a));
        EXPECT_EQ(c.righeB, righe(db, k, c.b));
        EXPECT_EQ(prima + 2, forme());
    }
}

// The first opening's shape keeps its list of columns, so a column it lacks gives error 3265 from
// Valore and -1 from IndiceCampo; after the ALTER the next opening of the same shape must list the
// new column and read its value.
TEST_F(RiusoIstruzioniTest, ASchemaChangeBetweenTwoOpeningsIsSeen)
{
    GestRecordset rs;
    const QString r =
        rs.Apri(db, k, QString(), u"Select FatTest.* from FatTest Where NumRif = 1"_s);
    EXPECT_FALSE(rs.Campi(r).contains(u"FatTest.Aggiunta"_s, Qt::CaseInsensitive));
    // The shape remembers that it lacks the name, until the schema changes.
    EXPECT_EQ(3265, vbtest::errorOf([&] { rs.Valore(r, u"Aggiunta"_s); }));
    // An index of -1 is what ValoreIndice would receive if the shape were stale after the schema
    // change below.
    EXPECT_EQ(-1, rs.IndiceCampo(r, u"Aggiunta"_s));

    db.Esegui(k, u"ALTER TABLE FatTest ADD COLUMN Aggiunta VARCHAR(5)"_s);
    db.Esegui(k, u"UPDATE FatTest SET Aggiunta = 'x' WHERE NumRif = 2"_s);
    const QString s =
        rs.Apri(db, k, QString(), u"Select FatTest.* from FatTest Where NumRif = 2"_s);

    EXPECT_TRUE(rs.Campi(s).contains(u"FatTest.Aggiunta"_s, Qt::CaseInsensitive));
    EXPECT_EQ(Variant(u"x"_s), rs.Valore(s, u"Aggiunta"_s));
    EXPECT_EQ(Variant(u"x"_s), rs.ValoreIndice(s, rs.IndiceCampo(s, u"Aggiunta"_s)));
}

// Closing the key drops its statements, while the recordset already open still reads its current
// row; a new opening gives a new key whose connection prepares its statements again.
TEST_F(RiusoIstruzioniTest, ClosingTheConnectionDropsItsStatements)
{
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), u"Select * from FatTest Where NumRif = 1"_s);
    EXPECT_LT(0, forme());

    db.ChiudiDatabase(k);

    EXPECT_EQ(Variant(1), rs.Valore(r, u"NumRif"_s));
    const QString k2 = db.ApriDatabase(tdb.percorso());
    EXPECT_EQ(QList<int>{2}, righe(db, k2, u"Select * from FatTest Where NumRif = 2"_s));
}

// HAVING conditions moved into the WHERE give the rows the HAVING gave, and keep their
// parameters in order when the shape is reused with other literals.
TEST_F(RiusoIstruzioniTest, GroupConditionsMovedIntoTheWhereGiveTheSameRows)
{
    // A lambda that reads the Quanti column instead of NumRif.
    auto quanti = [&](const QString &sql) { return righe(db, k, sql, u"Quanti"_s); };
    // The lot counter's form: a correlated count per outer row (ContoCli 0001 three times).
    EXPECT_EQ((QList<int>{3, 3, 3, 1}),
              quanti(u"Select NumRif, (Select Count(*) From FatTest AS F GROUP BY F.Anno, "
                     u"F.ContoCli HAVING F.Anno = FatTest.Anno AND F.ContoCli = FatTest.ContoCli) "
                     u"AS Quanti From FatTest Order By NumRif"_s));

    struct Caso
    {
        const char *nome;
        QString having;
        QList<int> attese;
    };
    // There are two groups: (2024, '0001') with a count of 3 and (2024, '9_01') with 1. Cases 0 to
    // 2 share one shape and 3 to 4 another; Order By ContoCli puts '0001' first, so the OR case
    // gives {3, 1}.
    const QList<Caso> casi = {
        {"spostate, aggregato dopo", u"Anno = 2024 AND ContoCli = '0001' AND Count(*) > 1"_s, {3}},
        {"stessa forma, altri valori",
         u"Anno = 2024 AND ContoCli = '9_01' AND Count(*) > 0"_s,
         {1}},
        {"stessa forma, nessun gruppo",
         u"Anno = 2024 AND ContoCli = '9_01' AND Count(*) > 1"_s,
         {}},
        {"aggregato prima", u"Count(*) > 2 AND ContoCli = '0001' AND Anno = 2024"_s, {3}},
        {"aggregato prima, altri valori",
         u"Count(*) > 0 AND ContoCli = '9_01' AND Anno = 2024"_s,
         {1}},
        {"OR", u"ContoCli = '9_01' OR Count(*) > 2"_s, {3, 1}},
    };
    const QString base = u"Select Count(*) AS Quanti From FatTest WHERE NumRif > 0 GROUP BY Anno, "
                         u"ContoCli HAVING "_s;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.attese, quanti(base + c.having + u" Order By ContoCli"_s));
    }
    // Cases 1 and 4 repeat texts already run in the loop, each in a shape already prepared, so
    // neither may add a statement.
    const int prima = forme();
    EXPECT_EQ(QList<int>{1}, quanti(base + casi[1].having + u" Order By ContoCli"_s));
    EXPECT_EQ(QList<int>{1}, quanti(base + casi[4].having + u" Order By ContoCli"_s));
    EXPECT_EQ(prima, forme()) << "a shape with moved conditions was not reused";
}

// Statements run by their text (Esegui, and the recordsets' own writes) reuse their shape as the
// queries do.
TEST_F(RiusoIstruzioniTest, ActionStatementsOfOneShapeReuseItWithEveryLiteralKind)
{
    // The cases share the table and run in order: after the insert case the 2025 rows 10 and 11
    // exist, the delete case removes 11 and then rows 3 and 4 of 2024 (two rows), leaving 1, 2 and
    // 10 for the last two cases.
    struct Caso
    {
        const char *nome;
        QString prima;
        QString dopo;
        long righe; // of the second statement
        QString verifica;
        QList<int> attese;
    };
    // 'Dell''Orto' carries a doubled apostrophe, so the text literal must be bound as Dell'Orto
    // when it replaces 'Primo' in the reused shape.
    const QList<Caso> casi = {
        {"testo con apici",
         u"UPDATE FatTest SET RagSoc = 'Primo' WHERE NumRif = 1"_s,
         u"UPDATE FatTest SET RagSoc = 'Dell''Orto' WHERE NumRif = 3"_s,
         1,
         u"Select * from FatTest Where RagSoc = 'Dell''Orto'"_s,
         {3}},
        {"data e decimale",
         u"UPDATE FatTest SET DataRif = #01/02/2024#, Cambio = 9.25 WHERE NumRif <= 1"_s,
         u"UPDATE FatTest SET DataRif = #05/06/2024#, Cambio = 7.5 WHERE NumRif <= 2"_s,
         2,
         u"Select * from FatTest Where DataRif = #05/06/2024# And Cambio = 7.5 Order By NumRif"_s,
         {1, 2}},
        {"inserimento",
         u"INSERT INTO FatTest (Anno, NumRif, RagSoc) VALUES (2025, 10, 'a')"_s,
         u"INSERT INTO FatTest (Anno, NumRif, RagSoc) VALUES (2025, 11, 'b')"_s,
         1,
         u"Select * from FatTest Where Anno = 2025 Order By NumRif"_s,
         {10, 11}},
        {"eliminazione",
         u"DELETE FROM FatTest WHERE Anno = 2025 AND NumRif > 10"_s,
         u"DELETE FROM FatTest WHERE Anno = 2024 AND NumRif > 2"_s,
         2,
         u"Select * from FatTest Order By Anno, NumRif"_s,
         {1, 2, 10}},
        {"nessuna riga",
         u"DELETE FROM FatTest WHERE NumRif = 99"_s,
         u"DELETE FROM FatTest WHERE NumRif = 98"_s,
         0,
         u"Select * from FatTest Order By Anno, NumRif"_s,
         {1, 2, 10}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db.Esegui(k, c.prima);
        const int primaForme = forme();

        // Esegui returns the affected row count, and RecordsAffected must report the same number
        // for the same call.
        EXPECT_EQ(c.righe, db.Esegui(k, c.dopo));
        EXPECT_EQ(c.righe, db.RecordsAffected(k));
        EXPECT_EQ(primaForme, forme()) << "the second literal did not reuse the shape";
        EXPECT_EQ(c.attese, righe(db, k, c.verifica));
    }
}

// Inserting NumRif 1 again repeats the fixture's row (2024, 1) and fails with 3022; the next
// insert of the same shape, with 6, must still run and affect one row.
TEST_F(RiusoIstruzioniTest, AStatementThatFailedServesTheNextRunOfItsShape)
{
    const QString inserisci = u"INSERT INTO FatTest (Anno, NumRif) VALUES (2024, %1)"_s;
    db.Esegui(k, inserisci.arg(5));

    EXPECT_EQ(3022, vbtest::errorOf([&] { db.Esegui(k, inserisci.arg(1)); }));
    EXPECT_EQ(1, db.Esegui(k, inserisci.arg(6)));
    EXPECT_EQ((QList<int>{1, 2, 3, 4, 5, 6}),
              righe(db, k, u"Select * from FatTest Order By NumRif"_s));
}

// DDL statements are not kept and a DROP empties the cache, so the insert after the table is made
// again cannot run on a statement prepared for the old table, and the NOT NULL on Nome gives 3314.
TEST_F(RiusoIstruzioniTest, SchemaChangesAreNeverKeptAndTheStatementsAfterThemSeeTheNewSchema)
{
    db.Esegui(k, u"CREATE TABLE Prova (Cod INTEGER PRIMARY KEY, Nome VARCHAR(10))"_s);
    db.Esegui(k, u"INSERT INTO Prova (Cod, Nome) VALUES (1, 'uno')"_s);
    EXPECT_LT(0, forme());

    db.Esegui(k, u"DROP TABLE Prova"_s);
    EXPECT_EQ(0, forme()) << "a schema change drops the kept statements";
    db.Esegui(k, u"CREATE TABLE Prova (Cod INTEGER PRIMARY KEY, Altro VARCHAR(10), Nome "
                 u"VARCHAR(10) NOT NULL)"_s);
    EXPECT_EQ(0, forme());
    // The same shape on the table made again: its NOT NULL column is enforced.
    EXPECT_EQ(3314, vbtest::errorOf([&] {
                  db.Esegui(k, u"INSERT INTO Prova (Cod, Nome) VALUES (2, NULL)"_s);
              }));
    db.Esegui(k, u"INSERT INTO Prova (Cod, Nome) VALUES (2, 'due')"_s);
    EXPECT_EQ(QList<int>{2}, righe(db, k, u"Select * from Prova Where Nome = 'due'"_s, u"Cod"_s));
}

// On SQLite the combined text must fail with 3146 each of the four times, twice translated and
// twice passed through, and the table must keep all four rows with no RagSoc set to 'x'.
TEST_F(RiusoIstruzioniTest, ATextOfTwoStatementsRunsWholeOrNotAtAll)
{
    if (tdb.postgres()) {
        // PostgreSQL takes a text of several statements whole, as it always did.
        db.Esegui(k, u"UPDATE FatTest SET RagSoc = 'x' WHERE NumRif = 1; "
                     u"DELETE FROM FatTest WHERE NumRif = 2"_s);
        EXPECT_EQ((QList<int>{1, 3, 4}), righe(db, k, u"Select * from FatTest Order By NumRif"_s));
        EXPECT_EQ(QList<int>{1}, righe(db, k, u"Select * from FatTest Where RagSoc = 'x'"_s));
        return;
    }
    // SQLite would run only the first statement: the text is refused and neither runs.
    // Refused again when the same text comes back, translated or passed through: the first
    // statement is not kept apart.
    for (const int opzioni : {0, 0, GestDatabase::OpzPassThrough, GestDatabase::OpzPassThrough}) {
        EXPECT_EQ(3146, vbtest::errorOf([&] {
                      db.Esegui(k,
                                u"UPDATE FatTest SET RagSoc = 'x' WHERE NumRif = 1; "
                                u"DELETE FROM FatTest"_s,
                                opzioni);
                  }));
    }
    EXPECT_EQ((QList<int>{1, 2, 3, 4}), righe(db, k, u"Select * from FatTest Order By NumRif"_s));
    EXPECT_EQ(QList<int>{}, righe(db, k, u"Select * from FatTest Where RagSoc = 'x'"_s));
}

// Each write edits the current row and then moves on, so a, b and c go to NumRif 1, 2 and 3; the
// count is taken after the first write has prepared the write statements, and the next two must
// reuse them.
TEST_F(RiusoIstruzioniTest, TheRecordsetsWritesAreKeptAfterTheirFirstRow)
{
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), u"Select FatTest.* from FatTest Order By NumRif"_s);
    auto scrivi = [&](const QString &testo) {
        rs.Modifica(r);
        rs.ImpostaValore(r, u"RagSoc"_s, Variant(testo));
        rs.Aggiorna(r);
        rs.Successivo(r);
    };
    scrivi(u"a"_s);
    const int primaForme = forme();
    scrivi(u"b"_s);
    scrivi(u"c"_s);

    EXPECT_EQ(primaForme, forme());
    EXPECT_EQ((QList<int>{1, 2, 3}),
              righe(db, k,
                    u"Select * from FatTest Where RagSoc In ('a', 'b', 'c') Order By "
                    u"NumRif"_s));
}

// Texts that begin alike find their statement through the last text of their start: each text
// gives the rows a connection that never saw the others gives, whatever it shares with them.
TEST_F(RiusoIstruzioniTest, TextsThatBeginAlikeGiveTheRowsOfTheirOwnText)
{
    // Over 64 characters in common, so that every text is compared with the one before.
    const QString base = u"Select FatTest.NumRif, FatTest.RagSoc, FatTest.Anno From FatTest Where "
                         u"FatTest.Anno = 2024 And "_s;
    // The soloConfronto flag skips the check against the expected rows and keeps only the
    // comparison with a fresh connection.
    struct Caso
    {
        const char *nome;
        QString coda;
        QList<int> attese;
        bool soloConfronto = false; // the backend decides: compared with a fresh connection only
    };
    // The rows, or the error's number (negative) when the opening fails.
    auto esito = [&](GestDatabase &g, const QString &chiave, const QString &sql) {
        // A failed opening yields a one-element list holding the negated error number, so an error
        // and a set of rows compare in one EXPECT_EQ.
        QList<int> n;
        const long errore = vbtest::errorOf([&] { n = righe(g, chiave, sql); });
        return errore != 0 ? QList<int>{int(-errore)} : n;
    };
    // The cases run in order on the same connection, so each is compared with the text before it:
    // the same text, another literal, another literal kind, a name in other letters, a placeholder
    // and a condition added. 'ROSSI 1' must find row 1 because text comparisons ignore case.
    const QList<Caso> casi = {
        {"primo", u"NumRif = 1"_s, {1}},
        {"lo stesso testo", u"NumRif = 1"_s, {1}},
        {"un altro numero", u"NumRif = 3"_s, {3}},
        {"un testo", u"RagSoc = 'Rossi 1'"_s, {1}},
        {"il testo in altre lettere",
         u"RagSoc = 'ROSSI 1'"_s,
         {1}}, // compared as the legacy engine did
        {"un altro testo", u"RagSoc = 'Rossi 3'"_s, {3}},
        {"un nome in altre lettere", u"numrif = 2"_s, {2}},
        // Without a value: no row on SQLite, an error on PostgreSQL's driver; either way the
        // same as on a fresh connection.
        {"un segnaposto", u"NumRif = ?"_s, {}, true},
        {"dopo il segnaposto", u"NumRif = 4"_s, {4}},
        {"un LIKE", u"RagSoc Like 'Ross*' Order By NumRif"_s, {1, 3, 4}},
        {"un altro LIKE", u"RagSoc Like 'L*' Order By NumRif"_s, {2}},
        {"un decimale", u"Cambio = 1.5"_s, {1}},
        {"un intero al posto del decimale", u"Cambio = 2"_s, {2}},
        {"una data", u"DataDoc = #03/12/2024#"_s, {2}},
        {"un testo al posto della data", u"DataDoc = '2024-03-13T00:00:00.000'"_s, {3}},
        {"un confronto in più", u"NumRif > 1 And NumRif < 4 Order By NumRif"_s, {2, 3}},
        {"di nuovo la prima forma", u"NumRif = 2"_s, {2}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        GestDatabase nuovo;
        const QString kn = nuovo.ApriDatabase(tdb.percorso());

        const QList<int> viste = esito(db, k, base + c.coda);

        if (!c.soloConfronto) {
            EXPECT_EQ(c.attese, viste);
        }
        // The fresh connection's outcome, rows or error, is the reference even when the expected
        // rows are skipped.
        EXPECT_EQ(esito(nuovo, kn, base + c.coda), viste);
    }
}

// A text opened read-only and then updatable (or the other way) has a statement for each: the
// updatable one reads the hidden key columns its writes need.
TEST_F(RiusoIstruzioniTest, ATextOpenedReadOnlyAndUpdatableHasAStatementForEach)
{
    // The loop opens the same text read-only and then updatable for three NumRif values, so each
    // kind of opening meets a shape already prepared by the other.
    const QString testo = u"Select RagSoc From FatTest Where NumRif = %1"_s;
    GestRecordset rs;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString sola =
            rs.Apri(db, k, QString(), testo.arg(n), false, GestRecordset::TipoSnapshot);
        // Modifica on the snapshot opening must fail with 3027, whatever statement its shape
        // shares with the updatable one.
        EXPECT_EQ(3027, vbtest::errorOf([&] { rs.Modifica(sola); }));

        const QString r = rs.Apri(db, k, QString(), testo.arg(n));
        rs.Modifica(r);
        rs.ImpostaValore(r, u"RagSoc"_s, Variant(u"nuovo %1"_s.arg(n)));
        rs.Aggiorna(r);
    }
    EXPECT_EQ((QList<int>{1, 2, 3}),
              righe(db, k, u"Select * from FatTest Where RagSoc Like 'nuovo*' Order By NumRif"_s));
}
