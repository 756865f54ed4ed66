/*
 * Checks how a neutral schema text becomes SQLite and PostgreSQL DDL. SchemaDdl::analizza parses
 * the text into a Schema, and istruzioni or script then render that Schema for a chosen Dialetto.
 * The helpers build a one-table schema and pull out its CREATE TABLE statement. MemoriaSqlite
 * opens a named in-memory SQLite connection, so the generated SQL can be run for real. The tests
 * cover per-type translation, whole statement lists, how comments attach to tables, LIKE copies,
 * COUNTER numbering, refusal of schemas that break the rules, and the date text format used on
 * SQLite.
 */
#include "runtime/VbError.h"
#include "suite/db/SchemaDdl.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using SchemaDdl::Dialetto;

namespace {

// A one-table schema with key K and the given column definition.
QString unaTabella(const QString &colonna)
{
    return u"-- Test table.\nCREATE TABLE T (K LONG, "_s + colonna + u", PRIMARY KEY (K));\n"_s;
}

// Parses and renders the schema, then returns the first statement that begins with CREATE TABLE.
// On PostgreSQL this skips the leading CREATE EXTENSION. An empty result makes the callers'
// contains checks fail instead of crashing.
QString creaTabella(const QString &neutro, Dialetto dialetto)
{
    const QStringList sql = SchemaDdl::istruzioni(SchemaDdl::analizza(neutro), dialetto);
    for (const QString &s : sql) {
        if (s.startsWith(u"CREATE TABLE"_s))
            return s;
    }
    return QString();
}

// An in-memory SQLite database, removed at the end of the test.
class MemoriaSqlite
{
public:
    // Every instance registers under the same fixed name from nome(). If open fails, it shows up
    // as a failed exec in esegui.
    MemoriaSqlite()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, nome());
        db.setDatabaseName(u":memory:"_s);
        db.open();
    }
    // Runs at scope end. Queries made through query() in a test are declared after this object, so
    // they are destroyed before the connection is removed.
    ~MemoriaSqlite() { QSqlDatabase::removeDatabase(nome()); }
    static QString nome() { return u"SchemaDdl_test"_s; }
    QSqlQuery query() const { return QSqlQuery(QSqlDatabase::database(nome())); }
    // ASSERT_TRUE inside this void member ends only esegui, not the calling test. The failure
    // message carries the driver error and the statement.
    void esegui(const QString &sql) const
    {
        QSqlQuery q = query();
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
};

} // namespace

// Each Caso pairs a neutral column definition with its expected SQLite and PostgreSQL forms. The
// search text is framed by a newline plus four spaces and a comma plus newline, so it matches
// exactly one formatted column line. Column C always sits between K and PRIMARY KEY.
TEST(SchemaDdl, TranslatesEachTypeForBothEngines)
{
    struct Caso
    {
        QString neutro;
        QString sqlite;
        QString postgres;
    };
    // Lowercase keywords come out uppercased, while names keep their case and the doubled quote in
    // a default stays doubled. TEXT and MEMO both become citext on PostgreSQL, and BOOLEAN becomes
    // smallint there.
    const QList<Caso> casi = {
        {u"C TEXT(20)"_s, u"C VARCHAR(20) COLLATE NOCASE"_s, u"C citext"_s},
        {u"C MEMO"_s, u"C TEXT COLLATE NOCASE"_s, u"C citext"_s},
        {u"C INTEGER"_s, u"C SMALLINT"_s, u"C smallint"_s},
        {u"C LONG"_s, u"C INTEGER"_s, u"C integer"_s},
        {u"C DOUBLE"_s, u"C DOUBLE"_s, u"C double precision"_s},
        {u"C CURRENCY"_s, u"C NUMERIC(19,4)"_s, u"C numeric(19,4)"_s},
        {u"C DATETIME"_s, u"C DATETIME"_s, u"C timestamp"_s},
        {u"C BOOLEAN"_s, u"C BOOLEAN"_s, u"C smallint"_s},
        {u"C BLOB"_s, u"C BLOB"_s, u"C bytea"_s},
        {u"c text(1) not null default 'l''x'"_s,
         u"c VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'l''x'"_s,
         u"c citext NOT NULL DEFAULT 'l''x'"_s},
        {u"C INTEGER DEFAULT -1"_s, u"C SMALLINT DEFAULT -1"_s, u"C smallint DEFAULT -1"_s},
        {u"C DOUBLE DEFAULT 0.5"_s, u"C DOUBLE DEFAULT 0.5"_s, u"C double precision DEFAULT 0.5"_s},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.neutro.toStdString());
        EXPECT_TRUE(creaTabella(unaTabella(caso.neutro), Dialetto::Sqlite)
                        .contains(u"\n    "_s + caso.sqlite + u",\n"_s));
        EXPECT_TRUE(creaTabella(unaTabella(caso.neutro), Dialetto::Postgres)
                        .contains(u"\n    "_s + caso.postgres + u",\n"_s));
    }
}

// In SQLite the table comment turns into a comment line inside CREATE TABLE. In PostgreSQL it
// becomes a final COMMENT ON TABLE with its quotes doubled, and a CREATE EXTENSION for citext
// comes first. Key columns gain NOT NULL, but Nota does not. Statements from istruzioni carry no
// trailing semicolon.
TEST(SchemaDdl, WritesWholeStatementsWithKeyAndComment)
{
    const QString neutro = u"-- Rows of a test, with 'quotes'.\n"
                           "CREATE TABLE Righe (Anno INTEGER, Codice TEXT(5), Nota MEMO,\n"
                           "    PRIMARY KEY (Anno, Codice));\n"
                           "CREATE UNIQUE INDEX Righe_Nota ON Righe (Nota, Anno);\n"_s;

    const QStringList sqlite = SchemaDdl::istruzioni(SchemaDdl::analizza(neutro), Dialetto::Sqlite);
    const QStringList postgres =
        SchemaDdl::istruzioni(SchemaDdl::analizza(neutro), Dialetto::Postgres);

    EXPECT_EQ((QStringList{u"CREATE TABLE Righe (\n"
                           "    -- Rows of a test, with 'quotes'.\n"
                           "    Anno SMALLINT NOT NULL,\n"
                           "    Codice VARCHAR(5) COLLATE NOCASE NOT NULL,\n"
                           "    Nota TEXT COLLATE NOCASE,\n"
                           "    PRIMARY KEY (Anno, Codice)\n"
                           ")"_s,
                           u"CREATE UNIQUE INDEX Righe_Nota ON Righe (Nota, Anno)"_s}),
              sqlite);
    EXPECT_EQ((QStringList{u"CREATE EXTENSION IF NOT EXISTS citext"_s,
                           u"CREATE TABLE Righe (\n"
                           "    Anno smallint NOT NULL,\n"
                           "    Codice citext NOT NULL,\n"
                           "    Nota citext,\n"
                           "    PRIMARY KEY (Anno, Codice)\n"
                           ")"_s,
                           u"CREATE UNIQUE INDEX Righe_Nota ON Righe (Nota, Anno)"_s,
                           u"COMMENT ON TABLE Righe IS 'Rows of a test, with ''quotes''.'"_s}),
              postgres);
}

TEST(SchemaDdl, ScriptsEndEveryStatementAndNameTheirOrigin)
{
    const QString neutro = unaTabella(u"C TEXT(2)"_s);
    const SchemaDdl::Schema schema = SchemaDdl::analizza(neutro);

    // Given a source path, script adds a header naming that path and ends every statement with
    // ";\n".
    const QString sqlite = SchemaDdl::script(schema, Dialetto::Sqlite, u"db/schema/t.sql"_s);
    const QString postgres = SchemaDdl::schemaPerPostgres(neutro);

    EXPECT_TRUE(sqlite.startsWith(u"-- SQLite form of the schema db/schema/t.sql,"_s));
    EXPECT_TRUE(sqlite.endsWith(u"\n    PRIMARY KEY (K)\n);\n"_s));
    // schemaPerSqlite on the raw text yields as many semicolons as script does on the parsed
    // schema.
    EXPECT_EQ(SchemaDdl::schemaPerSqlite(neutro).count(u';'), sqlite.count(u';'));
    EXPECT_TRUE(postgres.contains(u"\n-- Test table.\nCREATE TABLE T (\n"_s));
    // There are three terminated statements: CREATE EXTENSION, CREATE TABLE and COMMENT ON TABLE.
    // On PostgreSQL the table's comment line is also kept above its CREATE TABLE.
    EXPECT_EQ(3, postgres.count(u";\n"_s));
}

// Only the comment lines directly above CREATE TABLE count, and they are joined with a single
// space. The blank line cuts off the file header. A comment after A's semicolon, or one inside B's
// column list, does not become a table comment.
TEST(SchemaDdl, CommentLinesDirectlyAboveTheTableAreItsComment)
{
    const SchemaDdl::Schema schema = SchemaDdl::analizza(
        u"-- Header of the file.\n\n-- First line\n-- and second line.\n"
        "CREATE TABLE A (K LONG, PRIMARY KEY (K)); -- not the comment of B\n"
        "-- Table B.\nCREATE TABLE B (K LONG, -- a column note\n PRIMARY KEY (K));\n"_s);

    ASSERT_EQ(2, schema.tabelle.size());
    EXPECT_EQ(u"First line and second line."_s, schema.tabelle.at(0).commento);
    EXPECT_EQ(u"Table B."_s, schema.tabelle.at(1).commento);
}

// LIKE copies the columns, defaults and primary key of the named table, while the copy keeps its
// own comment. Lookups by table or column name ignore case ("veraapp", "vera", "b"), but nome
// keeps the declared spelling. Only the key column B becomes nonNullo.
TEST(SchemaDdl, LikeCopiesColumnsAndKey)
{
    const SchemaDdl::Schema schema = SchemaDdl::analizza(
        u"-- Real.\nCREATE TABLE Vera (A INTEGER, B TEXT(3) DEFAULT '', PRIMARY KEY (B));\n"
        "-- Scratch.\ncreate table VeraApp (like vera);\n"_s);

    const SchemaDdl::Tabella *copia = schema.tabella(u"veraapp");
    ASSERT_NE(nullptr, copia);
    EXPECT_EQ(u"VeraApp"_s, copia->nome);
    EXPECT_EQ(u"Scratch."_s, copia->commento);
    EXPECT_EQ(QStringList{u"B"_s}, copia->chiavePrimaria);
    ASSERT_EQ(2, copia->colonne.size());
    EXPECT_EQ(u"''"_s, copia->colonna(u"b")->predefinito);
    EXPECT_TRUE(copia->colonna(u"B")->nonNullo);
    EXPECT_FALSE(copia->colonna(u"A")->nonNullo);
}

// On SQLite a COUNTER key becomes an inline INTEGER PRIMARY KEY AUTOINCREMENT, and the separate
// PRIMARY KEY clause is dropped. PostgreSQL uses an identity column instead. The statements are
// then run: after two inserts the second row has Id 2, and the lookup with 'B' finds 'b' through
// COLLATE NOCASE.
TEST(SchemaDdl, CounterNumbersNewRowsInSqlite)
{
    const QString neutro =
        u"-- Numbered.\nCREATE TABLE N (Id COUNTER, Testo TEXT(5), PRIMARY KEY (Id));\n"_s;
    EXPECT_EQ(u"CREATE TABLE N (\n    -- Numbered.\n    Id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
              "    Testo VARCHAR(5) COLLATE NOCASE\n)"_s,
              creaTabella(neutro, Dialetto::Sqlite));
    EXPECT_TRUE(creaTabella(neutro, Dialetto::Postgres)
                    .contains(u"Id integer GENERATED BY DEFAULT AS IDENTITY NOT NULL,"_s));

    MemoriaSqlite db;
    for (const QString &sql : SchemaDdl::istruzioni(SchemaDdl::analizza(neutro), Dialetto::Sqlite))
        db.esegui(sql);
    db.esegui(u"INSERT INTO N (Testo) VALUES ('a')"_s);
    db.esegui(u"INSERT INTO N (Testo) VALUES ('b')"_s);
    QSqlQuery q = db.query();
    ASSERT_TRUE(q.exec(u"SELECT Id FROM N WHERE Testo = 'B'"_s) && q.next());
    EXPECT_EQ(2, q.value(0).toInt());
}

TEST(SchemaDdl, RefusesSchemasThatBreakTheConventions)
{
    struct Caso
    {
        const char *perche;
        QString neutro;
        int riga;
        QString motivo;
    };
    const QString commento = u"-- Test table.\n"_s;
    const QList<Caso> casi = {
        {"unknown type", unaTabella(u"C STRING"_s), 2, u"tipo sconosciuto \"STRING\""_s},
        {"text without length", unaTabella(u"C TEXT"_s), 2, u"atteso \"(\""_s},
        {"text too long", unaTabella(u"C TEXT(256)"_s), 2, u"lunghezza non valida"_s},
        {"no primary key", commento + u"CREATE TABLE T (K LONG);"_s, 2,
         u"non ha chiave primaria"_s},
        {"key on a missing column", commento + u"CREATE TABLE T (K LONG,\nPRIMARY KEY (X));"_s, 3,
         u"non ha la colonna \"X\""_s},
        {"column twice", unaTabella(u"c LONG, C TEXT(1)"_s), 2, u"colonna \"C\" ripetuta"_s},
        {"table twice", unaTabella(u"C LONG"_s) + unaTabella(u"D LONG"_s), 4,
         u"tabella \"T\" ripetuta"_s},
        {"reserved word", unaTabella(u"Order LONG"_s), 2, u"\"Order\" è una parola riservata"_s},
        {"reserved word of PostgreSQL", unaTabella(u"User TEXT(5)"_s), 2, u"parola riservata"_s},
        {"no comment", u"\nCREATE TABLE T (K LONG, PRIMARY KEY (K));"_s, 2,
         u"manca il commento sopra la tabella \"T\""_s},
        {"comment apart", u"-- Far.\n\nCREATE TABLE T (K LONG, PRIMARY KEY (K));"_s, 3,
         u"manca il commento"_s},
        {"counter in a longer key",
         commento + u"CREATE TABLE T (K COUNTER, J LONG, PRIMARY KEY (K, J));"_s, 2,
         u"COUNTER \"K\""_s},
        {"counter outside the key", unaTabella(u"C COUNTER"_s), 2, u"COUNTER \"C\""_s},
        {"like of a missing table", commento + u"CREATE TABLE T (LIKE X);"_s, 2,
         u"tabella \"X\" sconosciuta"_s},
        {"index on a missing column", unaTabella(u"C LONG"_s) + u"CREATE INDEX T_X ON T (X);"_s, 3,
         u"non ha la colonna \"X\""_s},
        {"index on a missing table", unaTabella(u"C LONG"_s) + u"CREATE INDEX T_X ON U (K);"_s, 3,
         u"tabella \"U\" sconosciuta"_s},
        {"index twice",
         unaTabella(u"C LONG"_s) + u"CREATE INDEX T_C ON T (C);\nCREATE INDEX t_c ON T (K);"_s, 4,
         u"indice \"t_c\" ripetuto"_s},
        {"index named as a table", unaTabella(u"C LONG"_s) + u"CREATE INDEX T ON T (C);"_s, 3,
         u"ha il nome di una tabella"_s},
        {"missing semicolon", unaTabella(u"C LONG"_s).chopped(2) + u"\nCREATE INDEX I ON T (C);"_s,
         3, u"atteso \";\""_s},
        {"open text", unaTabella(u"C TEXT(1) DEFAULT 'x"_s), 2, u"testo non chiuso"_s},
        {"text default on a number", unaTabella(u"C LONG DEFAULT 'x'"_s), 2, u"atteso un numero"_s},
        {"default on a date", unaTabella(u"C DATETIME DEFAULT 0"_s), 2, u"DEFAULT non ammesso"_s},
        {"stray character", unaTabella(u"C LONG"_s) + u"#"_s, 3, u"carattere inatteso \"#\""_s},
        {"name not plain ASCII", unaTabella(u"Città TEXT(5)"_s), 2, u"carattere inatteso \"à\""_s},
        {"malformed number", unaTabella(u"C DOUBLE DEFAULT 1.2.3"_s), 2, u"atteso un numero"_s},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.perche);
        try {
            SchemaDdl::analizza(caso.neutro);
            ADD_FAILURE() << "accepted";
        } catch (const VbError &e) {
            // Every refusal in these cases carries the same error number.
            EXPECT_EQ(3290, e.number());
            EXPECT_TRUE(e.description().contains(caso.motivo)) << e.description().toStdString();
            EXPECT_TRUE(e.description().endsWith(u"(riga %1)"_s.arg(caso.riga)))
                << e.description().toStdString();
        }
    }
}

// dataPerSqlite writes an ISO date with milliseconds and a four-digit, zero-padded year, so year
// 100 becomes "0100". The second half binds the same QDateTime through the QSQLITE driver and
// checks that the stored text is identical and reads back as an equal QDateTime. This means
// literals and bound values compare alike as text.
TEST(SchemaDdl, DatesAreStoredAsQtWritesThemForSqlite)
{
    const QDateTime momento(QDate(2024, 3, 15), QTime(10, 20, 30, 45));
    EXPECT_EQ(u"2024-03-15T10:20:30.045"_s, SchemaDdl::dataPerSqlite(momento));
    EXPECT_EQ(u"0100-01-01T00:00:00.000"_s,
              SchemaDdl::dataPerSqlite(QDateTime(QDate(100, 1, 1), QTime(0, 0))));

    MemoriaSqlite db;
    db.esegui(u"CREATE TABLE D (Quando DATETIME)"_s);
    QSqlQuery scrivi = db.query();
    scrivi.prepare(u"INSERT INTO D VALUES (?)"_s);
    scrivi.addBindValue(momento);
    ASSERT_TRUE(scrivi.exec());
    QSqlQuery leggi = db.query();
    ASSERT_TRUE(leggi.exec(u"SELECT Quando FROM D"_s) && leggi.next());
    EXPECT_EQ(SchemaDdl::dataPerSqlite(momento), leggi.value(0).toString());
    EXPECT_EQ(momento, leggi.value(0).toDateTime());
}
