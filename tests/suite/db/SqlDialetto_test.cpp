/*
 * Checks SqlDialetto, which rewrites legacy query text into SQLite or PostgreSQL form. The
 * rewrites include expanding table stars through a catalogue callback, & concatenation, iif, Nz,
 * IsNull, TOP, #...# date literals, True and False, LIKE wildcards and text functions, and moving
 * grouped HAVING conditions into the WHERE. traduciCompleto also reports the FROM instances, the
 * origin of each output column, whether the query is updatable, and optional hidden key columns.
 * modello swaps literals for ? placeholders and returns their values in order. ScansioniSql gives
 * the same result as modello while reusing its earlier scans, and one test checks the two against
 * each other.
 */
#include "suite/db/SqlDialetto.h"

#include <gtest/gtest.h>

namespace {

// A small catalogue standing in for the database's table descriptions.
std::optional<SqlDialetto::InfoTabella> catalogo(const QString &tabella)
{
    // Keys are lowercase and the lookup lowercases its argument, so table names match without
    // regard to case. Each entry lists the columns first and then the primary key. Spese has an
    // empty key, which is what makes the hidden-keys test fall back to rowid. An unknown name
    // returns nullopt, and stars on such tables are left as written.
    static const QHash<QString, SqlDialetto::InfoTabella> tabelle = {
        {QStringLiteral("fattest"),
         {{QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("Stato")},
          {QStringLiteral("Anno"), QStringLiteral("NumRif")}}},
        {QStringLiteral("fattestfe"),
         {{QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("FEHubInvio")},
          {QStringLiteral("Anno"), QStringLiteral("NumRif")}}},
        {QStringLiteral("notefisse"),
         {{QStringLiteral("NotaFissa"), QStringLiteral("TestoNota")},
          {QStringLiteral("NotaFissa")}}},
        {QStringLiteral("spese"), {{QStringLiteral("Spesa"), QStringLiteral("Descrizione")}, {}}},
    };
    const auto it = tabelle.find(tabella.toLower());
    if (it == tabelle.end())
        return std::nullopt;
    return *it;
}

struct Caso
{
    const char *nome;
    const char16_t *sql;
    const char16_t *sqlite;
    // Leaving postgres null keeps the table short for the many cases where both engines get the
    // same text.
    const char16_t *postgres; // nullptr: the same as on SQLite
};

class SqlDialettoTraduce : public testing::TestWithParam<Caso>
{
};

// The same input is translated once per engine, each time with the shared catalogue.
TEST_P(SqlDialettoTraduce, OnBothBackends)
{
    const Caso &c = GetParam();
    const QString sql = QString::fromUtf16(c.sql);
    EXPECT_EQ(QString::fromUtf16(c.sqlite), SqlDialetto::traduci(sql, TipoDb::SQLite, catalogo));
    const char16_t *pg = c.postgres ? c.postgres : c.sqlite;
    EXPECT_EQ(QString::fromUtf16(pg), SqlDialetto::traduci(sql, TipoDb::PostgreSQL, catalogo));
}

// Expanded stars alias each column as "Table.Column" in double quotes. An explicit Table.Column in
// the select list gets the same alias. An alias such as NoteF1 is used as the qualifier, while the
// column list comes from its real table. A bare * over several tables is expanded for all of them,
// but a single-table * is left alone. & becomes sc_concat; it binds looser than + and tighter than
// >=, and on PostgreSQL each operand is cast to text. Date literals are read month first. TOP n
// becomes LIMIT n at the end of its own query, inside the closing parenthesis of a subquery or
// before a final semicolon. True and False become -1 and 0. LIKE turns * into % and ? into _,
// escapes a literal % or _, adds ESCAPE only where something was escaped, and on PostgreSQL
// becomes ILIKE. Bracketed names become double-quoted. Text inside quotes is never touched.
// Function names lose their $ suffix and get a space after each comma, while the same words used
// without parentheses are left as written.
const Caso casi[] = {
    {"StarOfOneTableOfAJoin",
     u"SELECT FatTest.*, FatTestFE.FEHubInvio FROM FatTest LEFT JOIN FatTestFE ON "
     u"FatTest.Anno = FatTestFE.Anno",
     u"SELECT FatTest.Anno AS \"FatTest.Anno\", FatTest.NumRif AS \"FatTest.NumRif\", "
     u"FatTest.Stato AS \"FatTest.Stato\", FatTestFE.FEHubInvio AS \"FatTestFE.FEHubInvio\" "
     u"FROM FatTest LEFT JOIN FatTestFE ON FatTest.Anno = FatTestFE.Anno",
     nullptr},
    {"StarsOfAliasesOfOneTable",
     u"select NoteF1.*,NoteF2.TestoNota from (FatTest left join NoteFisse AS NoteF1 on "
     u"FatTest.Stato = NoteF1.NotaFissa) left join NoteFisse NoteF2 on FatTest.Stato = "
     u"NoteF2.NotaFissa",
     u"select NoteF1.NotaFissa AS \"NoteF1.NotaFissa\", NoteF1.TestoNota AS "
     u"\"NoteF1.TestoNota\",NoteF2.TestoNota AS \"NoteF2.TestoNota\" from (FatTest left join "
     u"NoteFisse AS NoteF1 on FatTest.Stato = NoteF1.NotaFissa) left join NoteFisse NoteF2 on "
     u"FatTest.Stato = NoteF2.NotaFissa",
     nullptr},
    {"PlainStarOfAJoinNamesEveryColumnByItsTable", u"Select * From Spese, NoteFisse",
     u"Select Spese.Spesa AS \"Spese.Spesa\", Spese.Descrizione AS \"Spese.Descrizione\", "
     u"NoteFisse.NotaFissa AS \"NoteFisse.NotaFissa\", NoteFisse.TestoNota AS "
     u"\"NoteFisse.TestoNota\" From Spese, NoteFisse",
     nullptr},
    {"StarOfOneTableAndUnknownTablesStay",
     u"Select * from Spese where x in (select Altra.* "
     u"from Altra)",
     u"Select * from Spese where x in (select Altra.* from Altra)", nullptr},
    {"ConcatenationIsNullSafe", u"SELECT Gruppo & Mastro & Conto AS Cod FROM PianoConti",
     u"SELECT sc_concat(Gruppo, Mastro, Conto) AS Cod FROM PianoConti",
     u"SELECT sc_concat(CAST(Gruppo AS text), CAST(Mastro AS text), CAST(Conto AS text)) AS Cod "
     u"FROM PianoConti"},
    {"ConcatenationBindsLooserThanArithmeticAndTighterThanComparison",
     u"select x from t where a + 1 & b >='0101' and c=d",
     u"select x from t where sc_concat(a + 1, b) >='0101' and c=d",
     u"select x from t where sc_concat(CAST(a + 1 AS text), CAST(b AS text)) >='0101' and c=d"},
    {"ConcatenationInsideAFunctionArgument", u"SELECT ucase(a & 'x') FROM t",
     u"SELECT sc_ucase(sc_concat(a, 'x')) FROM t",
     u"SELECT sc_ucase(sc_concat(CAST(a AS text), CAST('x' AS text))) FROM t"},
    {"IIfWithIsNullAndADateLiteral",
     u"select x from t where Datavar > iif (isnull(H.DataDoc),#03/15/2024#,H.DataDoc)",
     u"select x from t where Datavar > CASE WHEN (H.DataDoc IS NULL) THEN "
     u"'2024-03-15T00:00:00.000' ELSE H.DataDoc END",
     u"select x from t where Datavar > CASE WHEN (H.DataDoc IS NULL) THEN TIMESTAMP "
     u"'2024-03-15 00:00:00' ELSE H.DataDoc END"},
    {"IIfInsideAnAggregate",
     u"Select sum(iif (QtaAggMag > 0,ValScarico * QtaAggMag,ValScarico)) as Costo from MovMagLiv",
     u"Select sum(CASE WHEN QtaAggMag > 0 THEN ValScarico * QtaAggMag ELSE ValScarico END) as "
     u"Costo from MovMagLiv",
     nullptr},
    {"NzWithAndWithoutReplacement", u"SELECT Nz(a), nz(b, 0) FROM t",
     u"SELECT COALESCE(a, ''), COALESCE(b, 0) FROM t", nullptr},
    {"IsNullAsAPredicate", u"select * from t where x = 1 or isnull(t.Stato)",
     u"select * from t where x = 1 or (t.Stato IS NULL)", nullptr},
    {"TopBecomesLimit", u"Select top 1 * from FattProvTes order by IdTest DESC",
     u"Select * from FattProvTes order by IdTest DESC LIMIT 1", nullptr},
    {"TopAfterDoubleBlankWithStar", u"SELECT  TOP 50 FatTest.* FROM FatTest;",
     u"SELECT  FatTest.Anno AS \"FatTest.Anno\", FatTest.NumRif AS \"FatTest.NumRif\", "
     u"FatTest.Stato AS \"FatTest.Stato\" FROM FatTest LIMIT 50;",
     nullptr},
    {"TopInsideAScalarSubquery",
     u"SELECT a,(Select top 1 RagSoc & '#' & Descrizione from PDCStorico order by datavar) as "
     u"AnagStorico FROM t",
     u"SELECT a,(Select sc_concat(RagSoc, '#', Descrizione) from PDCStorico order by datavar "
     u"LIMIT 1) as AnagStorico FROM t",
     u"SELECT a,(Select sc_concat(CAST(RagSoc AS text), CAST('#' AS text), CAST(Descrizione AS "
     u"text)) from PDCStorico order by datavar LIMIT 1) as AnagStorico FROM t"},
    {"DateLiterals",
     u"select * from t where d = #3/5/2024# or d = #01/01/100# or d >= #2024-12-31 10:30:00#",
     u"select * from t where d = '2024-03-05T00:00:00.000' or d = '0100-01-01T00:00:00.000' or "
     u"d >= '2024-12-31T10:30:00.000'",
     u"select * from t where d = TIMESTAMP '2024-03-05 00:00:00' or d = TIMESTAMP '0100-01-01 "
     u"00:00:00' or d >= TIMESTAMP '2024-12-31 10:30:00'"},
    {"TrueAndFalse", u"UPDATE t SET a = True WHERE b = false", u"UPDATE t SET a = -1 WHERE b = 0",
     nullptr},
    {"LikeWildcards", u"select * from t where a like 'AB*C?' and b Like '5[%]*_'",
     u"select * from t where a like 'AB%C_' and b Like '5\\%%\\_' ESCAPE '\\'",
     u"select * from t where a ILIKE 'AB%C_' and b ILIKE '5\\%%\\_' ESCAPE '\\'"},
    {"DeleteWithTableStar", u"DELETE DocDaElab.* FROM DocDaElab Where Utente = 'u'",
     u"DELETE FROM DocDaElab Where Utente = 'u'", nullptr},
    {"DeleteWithStar", u"Delete * from t", u"Delete from t", nullptr},
    {"StringsAndQuotedNamesAreNeverRewritten",
     u"SELECT 'a & b', \"x & y\", [Nome Campo] FROM t WHERE c = 'TOP 5 #01/01/2024# True *' "
     u"AND d = 'l''a & b'",
     u"SELECT 'a & b', \"x & y\", \"Nome Campo\" FROM t WHERE c = 'TOP 5 #01/01/2024# True *' "
     u"AND d = 'l''a & b'",
     nullptr},
    {"TextAndDateFunctions",
     u"select left$(a,100000), Mid(b, 5, 2), right(c,7), UCase(d), lcase$(e), Val(f), "
     u"Format(g, 'dd/mm/yyyy'), Year(h), Month(h), Day(h), Len(i), Trim$(j) from t",
     u"select sc_left(a, 100000), sc_mid(b, 5, 2), sc_right(c, 7), sc_ucase(d), sc_lcase(e), "
     u"sc_val(f), sc_format(g, 'dd/mm/yyyy'), sc_year(h), sc_month(h), sc_day(h), length(i), "
     u"trim(j) from t",
     nullptr},
    {"FunctionNamesAsColumnsStay", u"select t.Day, Year from t where Left = 1",
     u"select t.Day AS \"t.Day\", Year from t where Left = 1", nullptr},
    {"NestedJoinsStay",
     u"SELECT a FROM (MovMagDettApp INNER JOIN ((FatDett INNER JOIN FatAccum ON (FatDett.Anno = "
     u"FatAccum.FatAnno)) INNER JOIN DdtDett ON x = y) ON MovMagDettApp.RigaRifProv = "
     u"DdtDett.RigLiv) Left join TabIva On FatDett.Iva = TabIva.Iva",
     u"SELECT a FROM (MovMagDettApp INNER JOIN ((FatDett INNER JOIN FatAccum ON (FatDett.Anno = "
     u"FatAccum.FatAnno)) INNER JOIN DdtDett ON x = y) ON MovMagDettApp.RigaRifProv = "
     u"DdtDett.RigLiv) Left join TabIva On FatDett.Iva = TabIva.Iva",
     nullptr},
    {"ModOperator", u"select a Mod 2 from t", u"select a % 2 from t", nullptr},
    {"DistinctRowIsDropped", u"SELECT DISTINCTROW a FROM t", u"SELECT a FROM t", nullptr},
};

// The fourth argument names each generated test after the case's nome, so a failure shows which
// case broke.
INSTANTIATE_TEST_SUITE_P(Casi, SqlDialettoTraduce, testing::ValuesIn(casi),
                         [](const testing::TestParamInfo<Caso> &i) { return i.param.nome; });

// HAVING conditions that hold alike for a whole group move into the WHERE; the rest stays.
const Caso casiHaving[] = {
    {"CorrelatedCounterMovesToTheWhere",
     u"SELECT FatDett.RigLiv, (SELECT Count(*) From FattRintraccia GROUP BY Anno, NumReg, RigLiv "
     u"HAVING Anno=FatDett.Anno AND NumReg=FatDett.NumRif AND RigLiv=FatDett.RigLiv) AS Lotti "
     u"FROM FatDett",
     u"SELECT FatDett.RigLiv AS \"FatDett.RigLiv\", (SELECT Count(*) From FattRintraccia WHERE "
     u"Anno=FatDett.Anno AND NumReg=FatDett.NumRif AND RigLiv=FatDett.RigLiv GROUP BY Anno, "
     u"NumReg, RigLiv) AS Lotti FROM FatDett",
     nullptr},
    {"AggregateStaysAndTheWhereKeepsItsOr",
     u"SELECT Stato, Sum(Cambio) FROM FatTest WHERE Anno = 2024 OR Anno = 2025 GROUP BY Stato "
     u"HAVING Sum(Cambio) > 10 AND Stato = 'x HAVING y' ORDER BY Stato",
     u"SELECT Stato, Sum(Cambio) FROM FatTest WHERE (Anno = 2024 OR Anno = 2025) AND Stato = "
     u"'x HAVING y' GROUP BY Stato HAVING Sum(Cambio) > 10 ORDER BY Stato",
     nullptr},
    {"OrAtTopLevelStays",
     u"SELECT Stato FROM FatTest GROUP BY Stato HAVING Stato = 'A' OR Stato = 'B'",
     u"SELECT Stato FROM FatTest GROUP BY Stato HAVING Stato = 'A' OR Stato = 'B'", nullptr},
    {"NonGroupedColumnStays",
     u"SELECT Stato FROM FatTest GROUP BY Stato HAVING Anno = 2024 AND Stato <> 'A'",
     u"SELECT Stato FROM FatTest WHERE Stato <> 'A' GROUP BY Stato HAVING Anno = 2024", nullptr},
    {"SubqueriesStayAndInnerOnesAreRewritten",
     u"SELECT Stato FROM FatTest GROUP BY Stato HAVING Stato IN (SELECT Stato FROM FatTestFE "
     u"GROUP BY Stato HAVING Stato > 'A') AND Stato = (SELECT Max(Stato) FROM Spese)",
     u"SELECT Stato FROM FatTest GROUP BY Stato HAVING Stato IN (SELECT Stato FROM FatTestFE "
     u"WHERE Stato > 'A' GROUP BY Stato) AND Stato = (SELECT Max(Stato) FROM Spese)",
     nullptr},
    {"ParenthesesMoveWhole",
     u"SELECT FatTest.Stato FROM FatTest GROUP BY FatTest.Stato HAVING (Stato <> 'A' AND "
     u"FatTest.Stato <> 'B') AND (Stato = 'C' OR Stato = 'D') AND Count(*) > 1",
     u"SELECT FatTest.Stato AS \"FatTest.Stato\" FROM FatTest WHERE (Stato <> 'A' AND "
     u"FatTest.Stato <> 'B') GROUP BY FatTest.Stato HAVING (Stato = 'C' OR Stato = 'D') AND "
     u"Count(*) > 1",
     nullptr},
    {"AnAliasOfTheSelectListStays",
     u"SELECT Max(Anno) AS Stato FROM FatTest GROUP BY Stato HAVING Stato > 1",
     u"SELECT Max(Anno) AS Stato FROM FatTest GROUP BY Stato HAVING Stato > 1", nullptr},
    {"AGroupedExpressionStays",
     u"SELECT Count(*) FROM FatTest GROUP BY Left(Stato, 1) HAVING Anno = 1",
     u"SELECT Count(*) FROM FatTest GROUP BY sc_left(Stato, 1) HAVING Anno = 1", nullptr},
    {"AnOuterColumnOfAJoinedTableStays",
     u"SELECT Count(*) FROM FatTest AS T INNER JOIN FatTestFE AS F ON T.Anno = F.Anno GROUP BY "
     u"T.Anno HAVING F.Anno = 2024 AND T.Anno = 2024",
     u"SELECT Count(*) FROM FatTest AS T INNER JOIN FatTestFE AS F ON T.Anno = F.Anno WHERE "
     u"T.Anno = 2024 GROUP BY T.Anno HAVING F.Anno = 2024",
     nullptr},
};

// A top-level AND term moves into the WHERE only when it compares grouped columns of the query's
// own tables, with no aggregate and no subquery. An OR at the top level keeps the whole condition
// in place. An existing WHERE that contains OR is wrapped in parentheses before AND is added. A
// parenthesised term moves as a whole. A select-list alias that shadows a grouped column stays,
// and so do columns that are grouped only through an expression. Subqueries get the same rewrite
// inside them.
INSTANTIATE_TEST_SUITE_P(Having, SqlDialettoTraduce, testing::ValuesIn(casiHaving),
                         [](const testing::TestParamInfo<Caso> &i) { return i.param.nome; });

} // namespace

TEST(SqlDialetto, QualifiedColumnsGetTheirTableAsNameAndAnOrigin)
{
    // Uses default options, so no hidden keys are added.
    const auto t = SqlDialetto::traduciCompleto(
        QStringLiteral(
            "SELECT FatTest.Stato, NoteF1.TestoNota AS Nota, Anno, 'x' AS k "
            "FROM FatTest LEFT JOIN NoteFisse AS NoteF1 ON FatTest.Stato = NoteF1.NotaFissa"),
        TipoDb::SQLite, catalogo, {});

    // The qualified column without an alias gains the quoted "Table.Column" alias.
    // NoteF1.TestoNota keeps its own alias, Nota, and the unqualified Anno and the literal are
    // left unchanged.
    EXPECT_EQ(QStringLiteral("SELECT FatTest.Stato AS \"FatTest.Stato\", NoteF1.TestoNota AS Nota, "
                             "Anno, 'x' AS k FROM FatTest LEFT JOIN NoteFisse AS NoteF1 ON "
                             "FatTest.Stato = NoteF1.NotaFissa"),
              t.sql);
    // istanze follows FROM order, so index 1 is the joined NoteFisse under its alias.
    ASSERT_EQ(2, t.istanze.size());
    EXPECT_EQ(QStringLiteral("NoteF1"), t.istanze[1].nome);
    EXPECT_EQ(QStringLiteral("NoteFisse"), t.istanze[1].tabella);
    // origini is keyed by the lowercased output name and points back to the instance and the real
    // column. The unqualified Anno gets an empty instance, and the literal k gets no entry at all.
    EXPECT_EQ(QStringLiteral("NoteF1"), t.origini.value(QStringLiteral("nota")).istanza);
    EXPECT_EQ(QStringLiteral("TestoNota"), t.origini.value(QStringLiteral("nota")).colonna);
    EXPECT_EQ(QStringLiteral("Stato"), t.origini.value(QStringLiteral("fattest.stato")).colonna);
    EXPECT_TRUE(t.origini.value(QStringLiteral("anno")).istanza.isEmpty());
    EXPECT_FALSE(t.origini.contains(QStringLiteral("k")));
    EXPECT_TRUE(t.aggiornabile);
}

// When chiaviNascoste is set, the primary key columns of every FROM table are appended after the
// select list with a "#chiave#" prefix on their alias. The added keys are FatTest's Anno and
// NumRif plus NoteF1's NotaFissa. Spese has no key in the catalogue, so its rowid is added
// instead, even after an unexpanded *. A GROUP BY makes the query not updatable and leaves its SQL
// unchanged.
TEST(SqlDialetto, HiddenKeysAreAddedForEveryTableOfAnUpdatableQuery)
{
    SqlDialetto::Opzioni opz;
    opz.chiaviNascoste = true;

    const auto join = SqlDialetto::traduciCompleto(
        QStringLiteral("SELECT NoteF1.TestoNota FROM FatTest LEFT JOIN NoteFisse AS NoteF1 ON "
                       "FatTest.Stato = NoteF1.NotaFissa WHERE FatTest.Anno = 2024"),
        TipoDb::SQLite, catalogo, opz);
    const auto raggruppata = SqlDialetto::traduciCompleto(
        QStringLiteral("SELECT Stato, count(*) FROM FatTest GROUP BY Stato"), TipoDb::SQLite,
        catalogo, opz);
    const auto senzaChiave = SqlDialetto::traduciCompleto(QStringLiteral("SELECT * FROM Spese"),
                                                          TipoDb::SQLite, catalogo, opz);

    EXPECT_EQ(
        QStringLiteral("SELECT NoteF1.TestoNota AS \"NoteF1.TestoNota\", FatTest.Anno AS "
                       "\"#chiave#FatTest.Anno\", FatTest.NumRif AS "
                       "\"#chiave#FatTest.NumRif\", NoteF1.NotaFissa AS "
                       "\"#chiave#NoteF1.NotaFissa\" FROM FatTest LEFT JOIN NoteFisse AS "
                       "NoteF1 ON FatTest.Stato = NoteF1.NotaFissa WHERE FatTest.Anno = 2024"),
        join.sql);
    EXPECT_FALSE(raggruppata.aggiornabile);
    EXPECT_EQ(QStringLiteral("SELECT Stato, count(*) FROM FatTest GROUP BY Stato"),
              raggruppata.sql);
    EXPECT_EQ(QStringLiteral("SELECT *, Spese.rowid AS \"#chiave#Spese.rowid\" FROM Spese"),
              senzaChiave.sql);
}

// The first number is the month. A two-digit year such as 29 becomes 2029, and PM adds twelve
// hours, so 10:05 PM reads as 22:05. A first number above 12, or text that is not a date, gives
// nullopt.
TEST(SqlDialetto, ReadsLegacyDateLiteralsMonthFirst)
{
    EXPECT_EQ(QDateTime(QDate(2024, 3, 15), QTime(0, 0)),
              SqlDialetto::leggiLetteraleData(QStringLiteral("03/15/2024")));
    EXPECT_EQ(QDateTime(QDate(2029, 1, 2), QTime(0, 0)),
              SqlDialetto::leggiLetteraleData(QStringLiteral("1/2/29")));
    EXPECT_EQ(QDateTime(QDate(2024, 3, 15), QTime(22, 5, 0)),
              SqlDialetto::leggiLetteraleData(QStringLiteral("2024-03-15 10:05 PM")));
    EXPECT_EQ(std::nullopt, SqlDialetto::leggiLetteraleData(QStringLiteral("15/03/2024")));
    EXPECT_EQ(std::nullopt, SqlDialetto::leggiLetteraleData(QStringLiteral("abc")));
}

// Literals in conditions, JOIN ON clauses, IN lists, SET and VALUES are swapped for ? and
// collected in order. Integers become qlonglong, decimals become double, and text loses its
// doubled quotes. Dates come back as the SQLite text form. These stay as written: select-list
// literals, TOP, ORDER BY, LIKE patterns, operands of &, and arithmetic such as B - 1. If the text
// already holds a ?, nothing is replaced. A # that does not open a date acts as an operator, and
// the numbers on both sides of it are taken out.
TEST(SqlDialettoModello, TakesOutTheLiteralsThatAParameterCanStandFor)
{
    using namespace Qt::Literals::StringLiterals;
    struct CasoModello
    {
        const char *nome;
        QString sql;
        QString modello;
        QList<QVariant> valori;
    };
    const QList<CasoModello> casi = {
        {"numeri, testi e date nelle condizioni",
         u"Select * From FatTest Where Anno = 2024 And Stato = 'l''a' And DataDoc >= #03/15/2024# "
         u"And Cambio > 1.5"_s,
         u"Select * From FatTest Where Anno = ? And Stato = ? And DataDoc >= ? And Cambio > ?"_s,
         {qlonglong(2024), u"l'a"_s, u"2024-03-15T00:00:00.000"_s, 1.5}},
        {"elenco, TOP, ORDER BY e funzioni restano",
         u"SELECT TOP 5 Anno, 'x' AS k, Left(Stato, 1) FROM FatTest WHERE Left(Stato, 1) = 'S' "
         u"ORDER BY 1"_s,
         u"SELECT TOP 5 Anno, 'x' AS k, Left(Stato, 1) FROM FatTest WHERE Left(Stato, 1) = ? "
         u"ORDER BY 1"_s,
         {u"S"_s}},
        {"LIKE e concatenazioni restano",
         u"Select * From T Where A Like 'x*' And B = 'a' & C And D = 3"_s,
         u"Select * From T Where A Like 'x*' And B = 'a' & C And D = ?"_s,
         {qlonglong(3)}},
        {"join, IN e sottoquery",
         u"SELECT A.* FROM A INNER JOIN B ON (A.k = B.k AND B.t = 'v') WHERE A.n IN (1, 2) AND "
         u"A.m = (SELECT max(m) FROM C WHERE C.y = 7)"_s,
         u"SELECT A.* FROM A INNER JOIN B ON (A.k = B.k AND B.t = ?) WHERE A.n IN (?, ?) AND "
         u"A.m = (SELECT max(m) FROM C WHERE C.y = ?)"_s,
         {u"v"_s, qlonglong(1), qlonglong(2), qlonglong(7)}},
        {"un segnaposto già nel testo",
         u"Select * From T Where A = ? And B = 2"_s,
         u"Select * From T Where A = ? And B = 2"_s,
         {}},
        {"nessun letterale",
         u"Select * From T Where A Is Null"_s,
         u"Select * From T Where A Is Null"_s,
         {}},
        {"operatori di due caratteri, parole chiave in minuscolo, letterale in fondo",
         u"select [Campo 1], Mid$(B, 2) from T where A<>1 and B<=2 and C>=3 and D!=4 and E = 5"_s,
         u"select [Campo 1], Mid$(B, 2) from T where A<>? and B<=? and C>=? and D!=? and E = ?"_s,
         {qlonglong(1), qlonglong(2), qlonglong(3), qlonglong(4), qlonglong(5)}},
        {"istruzioni di azione: SET e VALUES, un segno resta col suo numero",
         u"UPDATE T SET A = 'x', B = B - 1, C = 2.5 WHERE K = 7; INSERT INTO T (A) VALUES (9)"_s,
         u"UPDATE T SET A = ?, B = B - 1, C = ? WHERE K = ?; INSERT INTO T (A) VALUES (?)"_s,
         {u"x"_s, 2.5, qlonglong(7), qlonglong(9)}},
        {"un cancelletto che non apre una data",
         u"Select A From T Where B = 1 # 2 And C = 'z'"_s,
         u"Select A From T Where B = ? # ? And C = ?"_s,
         {qlonglong(1), qlonglong(2), u"z"_s}},
    };
    for (const CasoModello &c : casi) {
        SCOPED_TRACE(c.nome);
        // Dates in valori match dataPerSqlite output, since the SQLite engine is requested.
        const SqlDialetto::Modello m = SqlDialetto::modello(c.sql, TipoDb::SQLite);
        EXPECT_EQ(c.modello, m.testo);
        EXPECT_EQ(c.valori, m.valori);
    }
}

// Every case feeds its texts in turn through one ScansioniSql, and each text shares a long common
// start. The tail changes right at or beside a literal: a number that grows (12 to 12e3), an
// operator that changes (< to <=), a ? that appears, a text that gets shorter, or a # next to a
// date. Every result is compared with a fresh modello of the same text.
TEST(SqlDialettoModello, ATextScannedOnFromAnEarlierOneGivesWhatAWholeScanGives)
{
    using namespace Qt::Literals::StringLiterals;
    // Over 64 characters in common: the texts of each case are compared with one another.
    const QString inizio = u"SELECT FatTest.*, FatTestFE.*, PianoConti.Descrizione, 'k' AS c, "
                           u"sc_left(Stato, 2) FROM FatTest WHERE "_s;
    struct Caso
    {
        const char *nome;
        QStringList testi; // scanned in turn
    };
    const QList<Caso> casi = {
        {"chiavi diverse in fondo",
         {u"Anno = 2024 And NumRif = 15"_s, u"Anno = 2024 And NumRif = 16"_s,
          u"Anno = 2025 And NumRif = 1234 Order By NumRif"_s, u"Anno = 2025 And NumRif = 7"_s}},
        {"un & dopo il letterale",
         {u"A = 'x' And B = 2"_s, u"A = 'x' & C And B = 2"_s, u"A = 'x'  And B = 3"_s}},
        {"una sottoquery dopo la parentesi",
         {u"A IN (1, 2) And B = 3"_s, u"A IN (SELECT k FROM C WHERE y = 2) And B = 3"_s,
          u"A IN (1, 2) And B = 4"_s}},
        {"un numero che continua",
         {u"A = 12 And B = 'x'"_s, u"A = 12e3 And B = 'x'"_s, u"A = 12.5 And B = 'y'"_s,
          u"A = 12 And B = 'y'"_s}},
        {"una data e un cancelletto",
         {u"D >= #03/15/2024# And B = 1 # 2 And C = 'z'"_s,
          u"D >= #03/15/2024# And B = 1 # 2 And C = '#'"_s, u"D >= #03/16/2024# And B = 1"_s}},
        {"testi con apici raddoppiati e nomi tra parentesi",
         {u"A = 'ab' And [B C] = 1"_s, u"A = 'ab''c' And [B C] = 1"_s,
          u"A = 'ab' And [B C D] = 2"_s}},
        {"chiavi che differiscono dalla seconda cifra",
         {u"A = 15 And B = 'x'"_s, u"A = 16 And B = 'x'"_s, u"A = 1 And B = 'x'"_s,
          u"A = 1.5 And B = 'y'"_s, u"A = 1e5 And B = 'y'"_s, u"A = 1 & B And C = 2"_s,
          u"A = 17"_s}},
        {"un operatore che cambia accanto al letterale",
         {u"A<15 And B = 1"_s, u"A<=15 And B = 1"_s, u"A<>15 And B = 1"_s, u"A<-15 And B = 1"_s,
          u"A<15 And B = 2"_s, u"A<.5 And B = 2"_s, u"A<'.5' And B = 2"_s}},
        {"un segnaposto che compare, un testo che si accorcia",
         {u"A = 1 And B = 2"_s, u"A = 1 And B = ?"_s, u"A = 1 And B = 2"_s, u"A = 1"_s,
          u"A = 1 And B Like 'x*'"_s, u"A = 1 And B = -2"_s}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new ScansioniSql for each case means reuse only happens between the texts of one case.
        ScansioniSql scansioni;
        for (const QString &coda : c.testi) {
            SCOPED_TRACE(coda.toStdString());
            const QString testo = inizio + coda;
            const SqlDialetto::Modello atteso = SqlDialetto::modello(testo, TipoDb::SQLite);
            const SqlDialetto::Modello m = scansioni.modello(testo, TipoDb::SQLite);
            EXPECT_EQ(atteso.testo, m.testo);
            EXPECT_EQ(atteso.valori, m.valori);
        }
    }
}
