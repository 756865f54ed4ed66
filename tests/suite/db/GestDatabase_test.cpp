/*
 * Checks GestDatabase's opening, translation and error handling against the test database, on
 * SQLite or PostgreSQL as TestDb is set. A few plain tests cover name classification, the errors
 * of a failed opening and the check that Qt's SQLite driver and the linked sqlite3 are one
 * library. The fixture opens one connection under key k; primo runs a query through a snapshot
 * recordset, so the legacy SQL goes through the data layer's translation, and returns the first
 * column of the first row. erroreDi turns a thrown VbError into a value so error numbers and
 * descriptions can be compared.
 */
#include "StampaVariant.h"
#include "runtime/VbError.h"
#include "suite/db/FunzioniSqlite.h"
#include "suite/db/GestDatabase.h"
#include "suite/util/UtilGenerali.h"
#include "support/TestDb.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the VbError that f throws, or one numbered 0 when f completes, so a test can expect 0
// for success; exceptions of other types are not caught.
VbError erroreDi(auto &&f)
{
    try {
        f();
    } catch (const VbError &e) {
        return e;
    }
    return VbError(0, QString());
}

class GestDatabaseTest : public testing::Test
{
protected:
    sc_test::TestDb tdb;
    GestDatabase db;
    QString k = db.ApriDatabase(tdb.percorso());

    // The first column of the first row of a query run through the data layer's translation.
    Variant primo(const QString &sql);
};

} // namespace

#include "suite/db/GestRecordset.h"

Variant GestDatabaseTest::primo(const QString &sql)
{
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), sql, false, GestRecordset::TipoSnapshot);
    // An empty result gives a marker text instead of a value, so a query that finds no row shows
    // up in the failure message instead of comparing as some empty value.
    return rs.FineRecord(r) ? Variant(u"<nessuna riga>"_s)
                            : rs.ValoreGrezzo(r, rs.Campi(r).value(0));
}

// A name starting with "ODBC;" in any case, or without an extension, is ODBC only; a .DSN path is
// both ODBC and a file; .sqlite and .MDB paths are files only.
TEST(GestDatabaseNomi, TellsOdbcNamesFromFileNames)
{
    struct Caso
    {
        QString nome;
        bool odbc, file;
    } casi[] = {
        {u"ODBC;DSN=Ditta;UID=x"_s, true, false}, {u"odbc;DSN=Ditta"_s, true, false},
        {u"/srv/ditta.DSN"_s, true, true},        {u"DittaSql"_s, true, false},
        {u"/dati/ditta.sqlite"_s, false, true},   {u"C:\\Dati\\DITTA.MDB"_s, false, true},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(c.odbc, GestDatabase::NomeOdbc(c.nome)) << c.nome.toStdString();
        EXPECT_EQ(c.file, GestDatabase::NomeFile(c.nome)) << c.nome.toStdString();
    }
}

// Three failed openings: a missing file gives 3024, an existing 4096-byte file of 'x' gives 3343
// with SQLite's "not a database", and an ODBC name gives 3146 either for the missing driver or for
// the missing file DSN named in the message.
TEST(GestDatabaseApertura, ReportsMissingFilesForeignFilesAndMissingDrivers)
{
    QTemporaryDir cartella;
    const QString estraneo = cartella.filePath(u"nota.txt"_s);
    QFile f(estraneo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    GestDatabase db;

    EXPECT_EQ(3024,
              erroreDi([&] { db.ApriDatabase(cartella.filePath(u"manca.sqlite"_s)); }).number());
    const VbError nonDb = erroreDi([&] { db.ApriDatabase(estraneo); });
    EXPECT_EQ(3343, nonDb.number());
    EXPECT_TRUE(nonDb.description().contains(u"not a database"_s)) << nonDb.what();
    if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s)) {
        EXPECT_EQ(3146, erroreDi([&] { db.ApriDatabase(u"DittaSql"_s); }).number());
    } else {
        const QString dsn = cartella.filePath(u"manca.dsn"_s);
        const VbError e = erroreDi([&] { db.ApriDatabase(dsn); });
        EXPECT_EQ(3146, e.number());
        EXPECT_TRUE(e.description().contains(u"file DSN non trovato: "_s + dsn)) << e.what();
    }
    // A failed opening must leave no key behind.
    EXPECT_TRUE(db.Chiavi().isEmpty());
}

// The data layer calls the linked SQLite's functions on the handle of Qt's driver: here both are
// one library, so the databases open.
TEST(GestDatabaseLibreriaSqlite, QtsDriverRunsOnTheLinkedLibrary)
{
    // A SQLite file of its own: the check concerns SQLite also when the tests' databases live
    // on PostgreSQL.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString percorso = cartella.filePath(u"libreria.db"_s);
    QString versioneDriver;
    {
        // The inner scope destroys the query and the QSqlDatabase handle before removeDatabase,
        // since Qt warns when a connection is removed while still in use.
        QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"versione_driver"_s);
        c.setDatabaseName(percorso);
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec(u"SELECT sqlite_version()"_s) && q.next());
        versioneDriver = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"versione_driver"_s);

    // Qt's driver must report the same version as the sqlite3 this program links, and
    // verificaLibreriaSqlite must accept the pair without throwing.
    EXPECT_EQ(QString::fromLatin1(sqlite3_libversion()), versioneDriver);
    EXPECT_EQ(0, erroreDi([&] {
                     verificaLibreriaSqlite(versioneDriver,
                                            QString::fromLatin1(sqlite3_libversion()));
                 }).number());
    GestDatabase db;
    EXPECT_TRUE(db.Aperto(db.ApriDatabase(percorso)));
}

// The versions are compared whole: 3.46.10 against 3.46.1 is refused even though one starts with
// the other, and an empty driver version is reported as "sconosciuta". The message must end with
// the parenthesised detail.
TEST(GestDatabaseLibreriaSqlite, ADriverOnAnotherLibraryIsRefused)
{
    struct Caso
    {
        QString driver, programma, dettaglio;
    } casi[] = {
        {u"3.40.1"_s, u"3.46.1"_s,
         u"La libreria SQLite del driver Qt (versione 3.40.1) non è quella del programma "
         u"(versione 3.46.1)"_s},
        {u"3.46.10"_s, u"3.46.1"_s,
         u"La libreria SQLite del driver Qt (versione 3.46.10) non è quella del programma "
         u"(versione 3.46.1)"_s},
        {QString(), u"3.46.1"_s,
         u"La libreria SQLite del driver Qt (versione sconosciuta) non è quella del programma "
         u"(versione 3.46.1)"_s},
    };
    for (const Caso &c : casi) {
        const VbError e = erroreDi([&] { verificaLibreriaSqlite(c.driver, c.programma); });
        EXPECT_EQ(3146, e.number()) << c.driver.toStdString();
        EXPECT_TRUE(e.description().endsWith(u" ("_s + c.dettaglio + u')'))
            << e.description().toStdString();
    }
}

// The key is not empty, and the empty key and the key in lower case resolve to the same
// connection; a key never opened, such as "NONE", gives 3420 on Esegui.
TEST_F(GestDatabaseTest, OpensTheDatabaseUnderAKeyThatTheEmptyKeyStandsFor)
{
    const TipoDb tipo = tdb.postgres() ? TipoDb::PostgreSQL : TipoDb::SQLite;
    EXPECT_FALSE(k.isEmpty());
    EXPECT_EQ(tipo, db.Tipo(k));
    EXPECT_EQ(k, db.chiaveAzienda());
    EXPECT_EQ(tipo, db.Tipo(QString()));
    EXPECT_EQ(tipo, db.Tipo(k.toLower())); // a key in any case
    EXPECT_FALSE(db.LeggiValore(k + u":DbTipoSql"_s).toBool());
    EXPECT_EQ(3420, erroreDi([&] { db.Esegui(u"NONE"_s, u"DELETE FROM Monete"_s); }).number());
}

// A value written under one spelling reads back under another case, and a name never written reads
// as empty.
TEST_F(GestDatabaseTest, NamedValuesIgnoreCase)
{
    db.ScriviValore(u"DbAccPWD"_s, Variant(u"segreta"_s));

    EXPECT_EQ(Variant(u"segreta"_s), db.LeggiValore(u"dbaccpwd"_s));
    EXPECT_TRUE(db.LeggiValore(u"DbSqlPubPWD"_s).isEmpty());
}

// The legacy form "DELETE Table.* FROM" is translated, and 'MARIO' and 'p' match "mario" and "P"
// because comparisons ignore case: 2 of the 3 rows go, 1 stays.
TEST_F(GestDatabaseTest, RunsLegacyStatementsAndCountsTheRowsAffected)
{
    tdb.inserisci("DocDaElab",
                  {{"Anno", 2024}, {"NumReg", 1}, {"Utente", u"mario"_s}, {"Programma", u"P"_s}});
    tdb.inserisci("DocDaElab",
                  {{"Anno", 2024}, {"NumReg", 2}, {"Utente", u"mario"_s}, {"Programma", u"P"_s}});
    tdb.inserisci("DocDaElab",
                  {{"Anno", 2024}, {"NumReg", 3}, {"Utente", u"anna"_s}, {"Programma", u"P"_s}});

    const long n = db.Esegui(
        k, u"DELETE DocDaElab.* FROM DocDaElab Where Utente = 'MARIO' AND Programma = 'p'"_s);

    EXPECT_EQ(2, n);
    EXPECT_EQ(2, db.RecordsAffected(k));
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM DocDaElab"_s).toInt());
}

// With OpzPassThrough the legacy syntax reaches the backend untranslated and fails as a syntax
// error, 3146.
TEST_F(GestDatabaseTest, PassThroughSendsTheTextUnchanged)
{
    const VbError e = erroreDi([&] {
        db.Esegui(k, u"DELETE DocDaElab.* FROM DocDaElab"_s, GestDatabase::OpzPassThrough);
    });
    EXPECT_EQ(3146, e.number());
}

TEST_F(GestDatabaseTest, AnswersWhetherTablesAndFieldsExistInAnyCase)
{
    EXPECT_TRUE(db.EsisteTabella(k, u"fattest"_s));
    EXPECT_FALSE(db.EsisteTabella(k, u"FatTestX"_s));
    EXPECT_TRUE(db.EsisteCampo(k, u"FATTEST"_s, u"numrif"_s));
    EXPECT_FALSE(db.EsisteCampo(k, u"FatTest"_s, u"Nessuno"_s));
    EXPECT_FALSE(db.EsisteCampo(k, u"Nessuna"_s, u"NumRif"_s));
    EXPECT_FALSE(db.EsisteTabella(u"NONE"_s, u"FatTest"_s));

    // The new column's collation differs per backend; its field must still be found in any case of
    // table and field names.
    db.Esegui(k, tdb.postgres() ? u"CREATE TABLE Nuova (Codice citext)"_s
                                : u"CREATE TABLE Nuova (Codice VARCHAR(10) COLLATE NOCASE)"_s);
    EXPECT_TRUE(db.EsisteCampo(k, u"nuova"_s, u"CODICE"_s));
}

TEST_F(GestDatabaseTest, ATableCreatedOrDroppedAfterItWasAskedForIsSeenAtOnce)
{
    const QString crea = tdb.postgres() ? u"CREATE TABLE Nuova (Codice citext)"_s
                                        : u"CREATE TABLE Nuova (Codice VARCHAR(10))"_s;
    // Two rounds of create and drop show that no earlier answer about the table is reused after it
    // changes.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        EXPECT_FALSE(db.EsisteTabella(k, u"Nuova"_s));
        EXPECT_FALSE(db.EsisteTabella(k, u"NUOVA"_s));
        db.Esegui(k, crea, GestDatabase::OpzPassThrough);
        EXPECT_TRUE(db.EsisteTabella(k, u"nuova"_s));
        EXPECT_TRUE(db.EsisteCampo(k, u"Nuova"_s, u"codice"_s));
        db.Esegui(k, u"DROP TABLE Nuova"_s);
        EXPECT_FALSE(db.EsisteTabella(k, u"Nuova"_s));
        EXPECT_FALSE(db.EsisteCampo(k, u"Nuova"_s, u"codice"_s));
    }
    if (tdb.postgres())
        return;
    // On SQLite a table another connection creates is seen as well.
    EXPECT_FALSE(db.EsisteTabella(k, u"Altrui"_s));
    tdb.esegui(u"CREATE TABLE Altrui (Codice VARCHAR(10))"_s);
    EXPECT_TRUE(db.EsisteTabella(k, u"Altrui"_s));
}

// Each backend failure maps to a legacy number: 3022 duplicate key, 3078 missing table, 3265
// missing column, 3146 syntax, 3314 NOT NULL. The last case puts 2627 and '1222' in the row's
// values, and they must not change the mapping from 3314.
TEST_F(GestDatabaseTest, BackendFailuresCarryTheLegacyNumberAndTheBackendMessage)
{
    tdb.inserisci("LockGest", {{"Tipo", u"F"_s}, {"Anno", 2024}, {"NumReg", 15}});
    // The backend's own message follows the legacy description.
    struct Caso
    {
        QString sql;
        long numero;
        QString sqlite, postgres;
    } casi[] = {
        {u"INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('f', 2024, 15)"_s, 3022,
         u"UNIQUE constraint failed"_s, u"duplicate key value"_s},
        {u"DELETE FROM Nessuna"_s, 3078, u"no such table: Nessuna"_s,
         u"relation \"nessuna\" does not exist"_s},
        {u"UPDATE LockGest SET Nessuno = 1"_s, 3265, u"no such column: Nessuno"_s,
         u"column \"nessuno\" of relation \"lockgest\" does not exist"_s},
        {u"UPDATE LockGest SET Stato = WHERE Anno = 1"_s, 3146, u"syntax error"_s,
         u"syntax error"_s},
        {u"INSERT INTO LockGest (Tipo, Anno) VALUES ('M', 2024)"_s, 3314, u"NOT NULL"_s,
         u"null value in column \"numreg\""_s},
        // Values of the row that look like another server's codes are values.
        {u"INSERT INTO LockGest (Tipo, Anno, Varie) VALUES ('M', 2627, '1222')"_s, 3314,
         u"NOT NULL"_s, u"null value in column \"numreg\""_s},
    };
    for (const Caso &c : casi) {
        const VbError e = erroreDi([&] { db.Esegui(k, c.sql); });
        EXPECT_EQ(c.numero, e.number()) << c.sql.toStdString() << ": " << e.what();
        EXPECT_TRUE(e.description().contains(tdb.postgres() ? c.postgres : c.sqlite)) << e.what();
    }
}

// altro waits at most 20 for a lock. db's open transaction holds the row it updated, so altro's
// update fails with 3260; after the commit the same update succeeds on the one row and leaves
// Numero 9.
TEST_F(GestDatabaseTest, ARowLockedByAnotherConnectionGives3260)
{
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC"_s}, {"Numero", 7}});
    GestDatabase altro;
    const QString k2 = altro.ApriDatabase(tdb.percorso());
    altro.ImpostaAttesaBlocco(k2, 20);

    db.IniziaTrans(k);
    db.Esegui(k, u"UPDATE Numeratori SET Numero = 8 WHERE Anno = 2024 AND Codice = 'afc'"_s);
    const VbError e = erroreDi(
        [&] { altro.Esegui(k2, u"UPDATE Numeratori SET Numero = 9 WHERE Anno = 2024"_s); });
    db.ConfermaTrans(k);

    EXPECT_EQ(3260, e.number());
    EXPECT_TRUE(e.description().contains(tdb.postgres() ? u"lock timeout"_s : u"locked"_s))
        << e.what();
    EXPECT_EQ(1, altro.Esegui(k2, u"UPDATE Numeratori SET Numero = 9 WHERE Anno = 2024"_s));
    EXPECT_EQ(9, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());
}

TEST_F(GestDatabaseTest, TextComparisonsIgnoreCase)
{
    tdb.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"Descrizione", u"Moneta unica"_s}});

    // Equality, LIKE with the legacy * wildcard and >= all ignore case on either backend.
    EXPECT_EQ(Variant(u"Euro"_s), primo(u"Select Moneta from Monete where moneta = 'EURO'"_s));
    EXPECT_EQ(Variant(u"Euro"_s),
              primo(u"Select Moneta from Monete where Descrizione like 'MONETA*'"_s));
    EXPECT_EQ(Variant(u"Euro"_s), primo(u"Select Moneta from Monete where Moneta >= 'eu'"_s));
}

// Every translated function, run over a row whose Cee, Simbolo and Iso are Null.
TEST_F(GestDatabaseTest, TranslatedFunctionsRunOnTheBackend)
{
    // Legacy & treats one Null as empty text but gives Null when both sides are Null; Mid is
    // one-based, so position 5 of "àbc Euro" starts at 'E'.
    tdb.inserisci("Monete", {{"Moneta", u"EUR"_s}, {"Descrizione", u"àbc Euro"_s}, {"NumDec", 2}});
    tdb.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1}, {"DataDoc", QDate(2024, 3, 15)}});
    struct Caso
    {
        QString espressione;
        Variant atteso;
    } casi[] = {
        {u"Moneta & '-' & Cee"_s, Variant(u"EUR-"_s)},
        {u"Cee & Simbolo"_s, Variant::null()},
        {u"Moneta & NumDec"_s, Variant(u"EUR2"_s)},
        {u"iif(isnull(Cee), 'vuoto', Cee)"_s, Variant(u"vuoto"_s)},
        {u"IIf(NumDec > 1, 'più', 'meno')"_s, Variant(u"più"_s)},
        {u"Nz(Cee)"_s, Variant(QString())},
        {u"Nz(Cee, 'N')"_s, Variant(u"N"_s)},
        {u"Left$(Descrizione, 3)"_s, Variant(u"àbc"_s)},
        {u"Mid(Descrizione, 5)"_s, Variant(u"Euro"_s)},
        {u"Mid(Descrizione, 2, 2)"_s, Variant(u"bc"_s)},
        {u"Right(Descrizione, 4)"_s, Variant(u"Euro"_s)},
        {u"UCase(Descrizione)"_s, Variant(u"ÀBC EURO"_s)},
        {u"LCase$(Moneta)"_s, Variant(u"eur"_s)},
        {u"Val(' 12.5abc')"_s, Variant(12.5)},
        {u"Format(NumDec, '000')"_s, Variant(u"002"_s)},
        {u"Len(Moneta)"_s, Variant(3)},
    };
    for (const Caso &c : casi) {
        const Variant v = primo(u"SELECT "_s + c.espressione + u" AS x FROM Monete"_s);
        EXPECT_EQ(c.atteso, v) << c.espressione.toStdString() << " -> " << v.toText().toStdString();
    }
    // Date literals in #month/day/year# form, with or without leading zeros, must match the stored
    // DataDoc of March 15.
    struct CasoData
    {
        QString sql;
        Variant atteso;
    } date[] = {
        {u"Select Year(DataDoc) & '/' & Month(DataDoc) & '/' & Day(DataDoc) from FatTest"_s,
         Variant(u"2024/3/15"_s)},
        {u"Select Format(DataDoc, 'dd/mm/yyyy') from FatTest"_s, Variant(u"15/03/2024"_s)},
        {u"Select count(*) from FatTest where DataDoc = #03/15/2024#"_s, Variant(1)},
        {u"Select count(*) from FatTest where DataDoc > #3/14/2024# and DataDoc < #3/16/2024#"_s,
         Variant(1)},
        {u"Select top 1 NumRif from FatTest where DataDoc <= #03/15/2024# order by NumRif"_s,
         Variant(1)},
        {u"Select count(*) from FatTest where Stato = '' and True"_s, Variant(1)},
    };
    for (const CasoData &c : date) {
        // True is the number -1, as in the legacy engine: PostgreSQL takes no number as a
        // condition.
        if (tdb.postgres() && c.sql.endsWith(u"True"_s))
            continue;
        EXPECT_EQ(c.atteso, primo(c.sql)) << c.sql.toStdString();
    }
}

// Texts pass the translated functions as written: U+FFFE and U+FFFF (which SQLite's conversion
// to UTF-16 turns into U+FFFD), a character beyond the first plane, an embedded NUL.
TEST_F(GestDatabaseTest, TextFunctionsGiveBackEveryCharacterAsWritten)
{
    // U+FFFE and U+FFFF, which SQLite's UTF-16 conversion would turn into U+FFFD, and a character
    // beyond the first plane. Left$(Descrizione, 4) counts a, U+FFFE, b and U+FFFF, so the
    // character beyond the first plane is not split.
    const QString raro = u"a\uFFFEb\uFFFF\U0001F600c"_s;
    tdb.inserisci("Monete", {{"Moneta", u"EUR"_s}, {"Descrizione", raro}});
    const QString letterale = UtilGenerali::istanza().ValoreSql(Variant(raro), 8);
    struct Caso
    {
        QString espressione;
        QString atteso;
    } casi[] = {
        {letterale + u" & Moneta"_s, raro + u"EUR"_s},
        {u"Moneta & Descrizione & Cee"_s, u"EUR"_s + raro},
        {u"UCase(Descrizione & "_s + letterale + u')', u"A\uFFFEB\uFFFF\U0001F600C"_s.repeated(2)},
        {u"LCase$(Moneta & Descrizione)"_s, u"eur"_s + raro},
        {u"Left$(Descrizione, 4)"_s, u"a\uFFFEb\uFFFF"_s},
        {u"Mid(Descrizione, 2, 3)"_s, u"\uFFFEb\uFFFF"_s},
    };
    for (const Caso &c : casi) {
        const Variant v = primo(u"SELECT "_s + c.espressione + u" AS x FROM Monete"_s);
        EXPECT_EQ(Variant(c.atteso), v) << c.espressione.toStdString();
    }
    // PostgreSQL stores no NUL in a text.
    if (tdb.postgres())
        return;
    // An embedded NUL must survive both concatenation and UCase on SQLite.
    const QString nul = u"x"_s + QChar(u'\0') + u"\uFFFFy"_s;
    tdb.inserisci("Monete", {{"Moneta", u"NUL"_s}, {"Descrizione", nul}});
    EXPECT_EQ(Variant(u"NUL-"_s + nul),
              primo(u"SELECT Moneta & '-' & Descrizione FROM Monete WHERE Moneta = 'NUL'"_s));
    EXPECT_EQ(Variant(nul.toUpper()),
              primo(u"SELECT UCase(Descrizione) FROM Monete WHERE Moneta = 'NUL'"_s));
}

// The literals that the utility library writes find the values that the recordsets store.
TEST_F(GestDatabaseTest, LiteralsOfTheUtilityLibraryMatchTheStoredValues)
{
    // Each literal comes from ValoreSql and must match the value stored through tdb: a DateSerial
    // date, vb::DataVuota() against the stored 100-01-01 midnight, a Currency with raw value
    // 125000 against 12.5, "l'a" against "L'A" in any case, and Null through Is.
    const UtilGenerali &u = UtilGenerali::istanza();
    tdb.inserisci("FatTest", {{"Anno", 2024},
                              {"NumRif", 7},
                              {"DataDoc", QDate(2024, 3, 15)},
                              {"DataRif", QDateTime(QDate(100, 1, 1), QTime(0, 0))},
                              {"TotMerce", 12.5},
                              {"PreDoc", u"L'A"_s}});
    const QString sql = u"Select count(*) from FatTest where DataDoc = "_s
                        + u.ValoreSql(Variant(vb::DateSerial(2024, 3, 15)), 7)
                        + u" and DataRif = "_s + u.ValoreSql(Variant(vb::DataVuota()), 7)
                        + u" and TotMerce = "_s + u.ValoreSql(Variant(Currency::fromRaw(125000)), 6)
                        + u" and PreDoc = "_s + u.ValoreSql(Variant(u"l'a"_s), 8)
                        + u" and NumDoc Is "_s + u.ValoreSql(Variant::null(), 3);

    EXPECT_EQ(Variant(1), primo(sql)) << sql.toStdString();
}
