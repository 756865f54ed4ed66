// What only a PostgreSQL server shows: citext read whole and compared without regard to case,
// rows fetched as the caller moves, in bounded memory, walks that go on while other statements
// run on the same connection, a statement of one shape planned once for any values, and the
// password of the connect text kept out of messages and logs. Skipped, with the reason, when no
// test server answers (./test.sh starts one).
#include "runtime/VbError.h"
#include "startup/apriIniDatabase.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/TestDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

using sc_test::TestDb;

// Every message that Qt's logging receives while the object lives.
class MessaggiRaccolti
{
public:
    MessaggiRaccolti() { s_precedente = qInstallMessageHandler(&raccogli); }
    ~MessaggiRaccolti() { qInstallMessageHandler(s_precedente); }
    static QString tutti() { return s_testi.join(u'\n'); }

private:
    static void raccogli(QtMsgType, const QMessageLogContext &, const QString &testo)
    {
        s_testi.append(testo);
    }
    static inline QtMessageHandler s_precedente = nullptr;
    static inline QStringList s_testi;
};

QString passwordDi(const QString &connessione)
{
    const QRegularExpressionMatch m =
        QRegularExpression(u"PWD=([^;]*)"_s, QRegularExpression::CaseInsensitiveOption)
            .match(connessione);
    return m.captured(1);
}

// A key's value in a connect text, braces left out.
QString parteDi(const QString &testo, const QString &chiave)
{
    return QRegularExpression(u"(?:^|;)"_s + chiave + u"=\\{?([^;}]*)"_s,
                              QRegularExpression::CaseInsensitiveOption)
        .match(testo)
        .captured(1);
}

// The keys of a data source on the test server, without its login, as lines of an ODBC file.
QString chiaviSorgente(const QString &testo)
{
    return u"Driver=%1\nServername=%2\nPort=%3\nDatabase=%4\nConnSettings=SET search_path TO %5\n"_s
        .arg(parteDi(testo, u"Driver"_s), parteDi(testo, u"Servername"_s),
             parteDi(testo, u"Port"_s), parteDi(testo, u"Database"_s),
             QRegularExpression(u"search_path TO (\\w+)"_s).match(testo).captured(1));
}

} // namespace

TEST(GestDatabasePostgres, ALongTextInACitextColumnComesBackWhole)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    QString lungo;
    for (int i = 0; lungo.size() < 10000; ++i)
        lungo += QString::number(i % 10);
    lungo += u"àè"_s;
    tdb.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1}, {"Nota", lungo}});

    // The connect text sets no psqlODBC option: the program adds what citext needs.
    ASSERT_FALSE(tdb.percorso().contains(u"UnknownsAsLongVarchar"_s, Qt::CaseInsensitive));
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), u"Select Nota from FatTest where NumRif = 1"_s);

    EXPECT_EQ(Variant(lungo), rs.Valore(r, u"Nota"_s));
    EXPECT_EQ(Variant(1), rs.Valore(rs.Apri(db, k, QString(),
                                            u"Select count(*) AS n from FatTest where Nota = '"_s
                                                + lungo.toUpper() + u"'"_s),
                                    u"n"_s));
}

TEST(GestDatabasePostgres, AConnectionOnWhichTheLockWaitCannotBeSetIsRefused)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    // The connection's settings open a transaction block that the driver does not roll back on
    // errors (Protocol 7.4-0), and a function of another kind under one of the program's names
    // makes its set-up fail there: every later statement of the block is refused, SET
    // lock_timeout included.
    tdb.esegui(
        u"CREATE FUNCTION sc_ucase(s text) RETURNS integer LANGUAGE sql AS $$ SELECT 1 $$"_s);
    QString nome = tdb.percorso();
    nome.replace(u"public}"_s, u"public;BEGIN};Protocol=7.4-0"_s);
    GestDatabase db;

    try {
        db.ApriDatabase(nome);
        ADD_FAILURE() << "opened without a lock wait";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_TRUE(e.description().contains(u"lock_timeout"_s)) << e.what();
        EXPECT_TRUE(e.description().contains(u"current transaction is aborted"_s)) << e.what();
    }
    EXPECT_TRUE(db.Chiavi().isEmpty());
}

TEST(GestDatabasePostgres, ThePasswordNeverShowsInMessagesOrLogs)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    const QString password = passwordDi(tdb.percorso());
    ASSERT_FALSE(password.isEmpty()) << "the test server has no password";
    QString errori;
    {
        MessaggiRaccolti log;
        GestDatabase db;
        const QString k = db.ApriDatabase(tdb.percorso());
        try {
            db.Esegui(k, u"DELETE FROM Nessuna"_s);
        } catch (const VbError &e) {
            errori += e.description() + u"\n"_s;
        }
        QString sbagliata = tdb.percorso();
        sbagliata.replace(u"PWD="_s + password, u"PWD="_s + password + u"x"_s);
        try {
            db.ApriDatabase(sbagliata);
        } catch (const VbError &e) {
            EXPECT_EQ(3146, e.number());
            errori += e.description() + u"\n"_s;
        }
        errori += TestoParametriLetti(u"/etc/ditta.ini"_s, tdb.percorso(), tdb.percorso());
        errori += log.tutti();
    }

    EXPECT_FALSE(errori.contains(password)) << errori.toStdString();
    EXPECT_TRUE(errori.contains(u"PWD=****"_s)) << errori.toStdString();
}

// The server sends the rows of one statement at a time: a walk still receiving rows when another
// statement runs on its connection (a look-up, a write, another walk) reads them first, and goes
// on where it was, no row lost or repeated.
TEST(GestDatabasePostgres, AWalkGoesOnWhileOtherStatementsRunOnItsConnection)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    tdb.esegui(u"INSERT INTO FatTest (Anno, NumRif, Stato, RagSoc) SELECT 2025, x, '', 'D' || x "
               u"FROM generate_series(1, 3000) AS x"_s);
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
    const QString a = rs.Apri(db, k, QString(), u"Select * from FatTest order by NumRif"_s);
    const QString b =
        rs.Apri(db, k, QString(), u"Select NumRif, RagSoc from FatTest order by NumRif desc"_s);
    int n = 0;
    for (; !rs.FineRecord(a); rs.Successivo(a)) {
        ++n;
        ASSERT_EQ(Variant(n), rs.Valore(a, u"NumRif"_s));
        ASSERT_EQ(Variant(u"D%1"_s.arg(n)), rs.Valore(a, u"RagSoc"_s));
        ASSERT_FALSE(rs.FineRecord(b));
        ASSERT_EQ(Variant(3001 - n), rs.Valore(b, u"NumRif"_s));
        rs.Successivo(b);
        if (n % 1000 == 500) {
            // A look-up and a write of the same connection between two rows.
            const QString c = rs.Apri(
                db, k, QString(), u"Select count(*) AS n from FatTest where NumRif <= %1"_s.arg(n),
                false, GestRecordset::TipoSnapshot);
            EXPECT_EQ(Variant(n), rs.Valore(c, u"n"_s));
            rs.Chiudi(c);
            db.Esegui(k, u"UPDATE FatTest SET Stato = 'S' WHERE NumRif = %1"_s.arg(n));
        }
    }
    EXPECT_EQ(3000, n);
    EXPECT_TRUE(rs.FineRecord(b));
    rs.Chiudi(a);
    rs.Chiudi(b);
    EXPECT_EQ(3, tdb.valore(u"SELECT count(*) FROM FatTest WHERE Stato = 'S'"_s).toInt());
}

// A recordset keeps a row's values as libpq gave them and makes each when it is read; past its
// first rows it takes them as the driver makes them. Every kind of column reads the same either
// way, on a result taken row by row (the shape's first run) and on one taken whole (its next run,
// a small result), each row its own.
TEST(GestDatabasePostgres, EachKindOfColumnReadsAsTheDriverMakesIt)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    tdb.esegui(u"CREATE TABLE ProvaTipi (Riga int4 PRIMARY KEY, Piccolo int2, Intero int4, "
               u"Grande int8, Pari boolean, Reale float8, Singolo float4, Decimale numeric(12, 4), "
               u"Testo text, Vuoto text, Ci citext, Nullo int4, NulloTesto text, Giorno date, "
               u"Momento timestamp, Byte bytea)"_s);
    tdb.esegui(u"INSERT INTO ProvaTipi SELECT x, -7, 2147483647, -9000000000, true, 0.1, 1.5, "
               u"12345678.9012, 'Però l''àncora', '', 'CiTeXt', NULL, NULL, DATE '2026-03-31', "
               u"TIMESTAMP '2026-03-31 23:59:58.123', '\\x00ff41'::bytea "
               u"FROM generate_series(1, 100) AS x"_s);
    const QStringList campi = {u"Piccolo"_s, u"Intero"_s,     u"Grande"_s, u"Pari"_s,    u"Reale"_s,
                               u"Singolo"_s, u"Decimale"_s,   u"Testo"_s,  u"Vuoto"_s,   u"Ci"_s,
                               u"Nullo"_s,   u"NulloTesto"_s, u"Giorno"_s, u"Momento"_s, u"Byte"_s};
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
    for (int corsa = 1; corsa <= 2; ++corsa) {
        const QString r = rs.Apri(db, k, QString(), u"Select * from ProvaTipi order by Riga"_s,
                                  false, GestRecordset::TipoSnapshot);
        QList<Variant> prima;
        QList<Variant> primaGrezza;
        for (const QString &c : campi) {
            prima.append(rs.Valore(r, c));
            primaGrezza.append(rs.ValoreGrezzo(r, c));
        }
        int n = 0;
        for (; !rs.FineRecord(r); rs.Successivo(r)) {
            ++n;
            ASSERT_EQ(Variant(n), rs.Valore(r, u"Riga"_s)) << corsa;
            for (int i = 0; i < campi.size(); ++i) {
                const Variant v = rs.Valore(r, campi[i]);
                const Variant g = rs.ValoreGrezzo(r, campi[i]);
                ASSERT_EQ(prima[i].varType(), v.varType())
                    << corsa << ' ' << n << ' ' << campi[i].toStdString();
                ASSERT_EQ(prima[i], v) << corsa << ' ' << n << ' ' << campi[i].toStdString();
                ASSERT_EQ(primaGrezza[i].varType(), g.varType())
                    << corsa << ' ' << n << ' ' << campi[i].toStdString();
                ASSERT_EQ(primaGrezza[i], g) << corsa << ' ' << n << ' ' << campi[i].toStdString();
            }
        }
        EXPECT_EQ(100, n);
        rs.Chiudi(r);
        // The values themselves, as the program reads them.
        EXPECT_EQ(-7.0, prima[0].toDouble());
        EXPECT_EQ(2147483647.0, prima[1].toDouble());
        EXPECT_EQ(-9000000000.0, prima[2].toDouble());
        EXPECT_TRUE(prima[3].toBool());
        EXPECT_EQ(0.1, prima[4].toDouble());
        EXPECT_EQ(1.5, prima[5].toDouble());
        EXPECT_EQ(12345678.9012, prima[6].toDouble());
        EXPECT_EQ(Variant(u"Però l'àncora"_s), prima[7]);
        EXPECT_EQ(Variant(QString()), prima[8]);
        EXPECT_EQ(Variant(u"CiTeXt"_s), prima[9]);
        EXPECT_TRUE(primaGrezza[10].isNull());
        EXPECT_TRUE(primaGrezza[11].isNull());
        EXPECT_EQ(u"31/03/2026"_s, prima[12].toString());
        EXPECT_FALSE(primaGrezza[13].isNull());
        EXPECT_FALSE(primaGrezza[14].isNull());
    }
}

namespace {

// The process's resident memory in bytes, as the kernel counts it now.
qint64 memoriaResidentePg()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> campi = f.readAll().simplified().split(' ');
    return campi.size() > 1 ? campi[1].toLongLong() * 4096 : -1;
}

} // namespace

// An invoice's queries are one shape each, run for every invoice with its own number: the shape is
// one statement prepared on the server with its values bound, run on the plan made for any values
// (a generic plan, made once), never planned afresh for a run's values.
TEST(GestDatabasePostgres, AShapeRunWithManyValuesIsPlannedOnce)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    tdb.esegui(u"INSERT INTO FatTest (Anno, NumRif, RagSoc) SELECT 2025, x, 'Ditta ' || x "
               u"FROM generate_series(1, 100) AS x"_s);
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
    for (int n = 1; n <= 100; ++n) {
        const QString r = rs.Apri(db, k, QString(),
                                  u"Select NumRif AS Piani, RagSoc from FatTest where Anno = 2025 "
                                  u"and NumRif = %1 and RagSoc = 'DITTA %1'"_s.arg(n));
        ASSERT_EQ(Variant(n), rs.Valore(r, u"Piani"_s)) << n;
        EXPECT_EQ(Variant(u"Ditta %1"_s.arg(n)), rs.Valore(r, u"RagSoc"_s));
        rs.Chiudi(r);
    }

    const QString p = rs.Apri(db, k, QString(),
                              u"Select count(*) AS n, max(generic_plans) AS generici, "
                              u"max(custom_plans) AS propri from pg_prepared_statements "
                              u"where statement like '*NumRif AS Piani*' "
                              u"and statement not like '*pg_prepared_statements*'"_s,
                              false, GestRecordset::TipoSnapshot);
    // One statement of the shape (this count, prepared too, names it in its text).
    EXPECT_EQ(Variant(1), rs.Valore(p, u"n"_s));
    // Every run, the first included, on the one generic plan.
    EXPECT_EQ(Variant(100), rs.Valore(p, u"generici"_s));
    EXPECT_EQ(Variant(0), rs.Valore(p, u"propri"_s));
}

// A forward walk of a large result holds a few of its rows at a time in the client: the process
// grows by far less than the result's size. So does the shape's first run, a run after a large
// result, and one after a small result of the same shape had a large one in between (a shape
// once taken whole as a small result goes back to fetching as it moves).
TEST(GestDatabasePostgres, AForwardWalkOfALargeResultKeepsTheClientsMemoryBounded)
{
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed blocks in its quarantine (256 MB): the resident size no
    // longer tells what the walk holds. The walk itself still runs and is checked.
    constexpr bool memoriaMisurabile = false;
#else
    constexpr bool memoriaMisurabile = true;
#endif
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    // 10,000 rows of about 2 kB in 2025: some 20 MB taken whole; 10 in 2026.
    tdb.esegui(u"INSERT INTO FatTest (Anno, NumRif, Stato, Nota) SELECT 2025, x, '', "
               u"repeat(chr(65 + x % 26), 2000) FROM generate_series(1, 10000) AS x"_s);
    tdb.esegui(u"INSERT INTO FatTest (Anno, NumRif, Stato, Nota) SELECT 2026, x, '', "
               u"repeat('x', 2000) FROM generate_series(1, 10) AS x"_s);
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
    struct GiroMemoria
    {
        int anno;
        int righe;
        bool limitato; // whether this run's growth is checked
    };
    const GiroMemoria giri[] = {
        {2025, 10000, true},  {2025, 10000, true}, {2026, 10, false},
        {2025, 10000, false}, // taken whole once: the last run of the shape was small
        {2025, 10000, true},
    };
    int numero = 0;
    for (const GiroMemoria &g : giri) {
        SCOPED_TRACE(++numero);
        const qint64 base = memoriaResidentePg();
        ASSERT_GT(base, 0);
        const QString r = rs.Apri(db, k, QString(),
                                  u"Select NumRif, Nota from FatTest where Anno = %1 "
                                  u"order by NumRif"_s.arg(g.anno));
        qint64 crescita = memoriaResidentePg() - base;
        int n = 0;
        for (; !rs.FineRecord(r); rs.Successivo(r)) {
            ++n;
            ASSERT_EQ(Variant(n), rs.Valore(r, u"NumRif"_s));
            if (n % 250 == 0) {
                EXPECT_EQ(2000, rs.Valore(r, u"Nota"_s).toString().size());
                crescita = std::max(crescita, memoriaResidentePg() - base);
            }
        }
        rs.Chiudi(r);
        EXPECT_EQ(g.righe, n);
        // The recordset's window of 512 whole rows takes about 2 MB of it.
        if (g.limitato && memoriaMisurabile) {
            EXPECT_LT(crescita, 8 * 1024 * 1024);
        }
    }
}

// A data source name, as the menu names a server database, opens with the login and password
// the manager holds ("DbSqlPubUID", "DbSqlPubPWD"), and gets the driver options all the same.
TEST(GestDatabasePostgres, ADataSourceNameOpensWithTheManagersCredentials)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    QString lungo(9000, u'x');
    tdb.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 3}, {"Nota", lungo}});
    const QString testo = tdb.percorso();
    QTemporaryDir cartella;
    QFile ini(cartella.filePath(u"odbc.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((u"[ScProva]\n"_s + chiaviSorgente(testo)).toUtf8());
    ini.close();
    // The driver manager reads the user's data sources from the file that ODBCINI names.
    const QByteArray primaIni = qgetenv("ODBCINI");
    qputenv("ODBCINI", ini.fileName().toUtf8());

    GestDatabase db;
    db.ScriviValore(u"DbSqlPubUID"_s, Variant(parteDi(testo, u"UID"_s)));
    db.ScriviValore(u"DbSqlPubPWD"_s, Variant(passwordDi(testo)));
    QString k;
    try {
        k = db.ApriDatabase(u"ScProva"_s);
    } catch (const VbError &e) {
        ADD_FAILURE() << e.what();
    }
    if (!k.isEmpty()) {
        EXPECT_EQ(TipoDb::PostgreSQL, db.Tipo(k));
        GestRecordset rs;
        const QString r = rs.Apri(db, k, QString(), u"Select Nota from FatTest where NumRif = 3"_s);
        EXPECT_EQ(Variant(lungo), rs.Valore(r, u"Nota"_s));
    }
    db.ScriviValore(u"DbSqlPubPWD"_s, Variant(u"sbagliata"_s));
    try {
        db.ApriDatabase(u"ScProva"_s);
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_FALSE(e.description().contains(u"sbagliata"_s)) << e.what();
    }
    if (primaIni.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", primaIni);
}

// A ".dsn" file, as the menu may name the company database, holds the keys of the data source;
// the login that the manager holds wins over one the file holds. Qt's driver reaches unixODBC
// through its wide connect, which does not read such files: the data layer reads it.
TEST(GestDatabasePostgres, ADsnFileOpensWithTheKeysItHolds)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    tdb.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 4}, {"RagSoc", u"Rossi Spa"_s}});
    const QString testo = tdb.percorso();
    QTemporaryDir cartella;
    const QString dsn = cartella.filePath(u"ditta.dsn"_s);
    QFile file(dsn);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Keys as a driver manager writes them, a braced value among them, and a login of its own.
    file.write((u"[ODBC]\r\n"_s + chiaviSorgente(testo).replace(u"\n"_s, u"\r\n"_s)
                + u"UID=nessuno\r\nSSLmode={disable}\r\n"_s)
                   .toUtf8());
    file.close();
    const QString uid = parteDi(testo, u"UID"_s);
    const QString pwd = passwordDi(testo);
    auto riga = [](GestDatabase &db, const QString &k) {
        GestRecordset rs;
        return rs.Valore(
            rs.Apri(db, k, QString(), u"Select RagSoc from FatTest where NumRif = 4"_s),
            u"RagSoc"_s);
    };

    GestDatabase db;
    db.ScriviValore(u"DbSqlPubUID"_s, Variant(uid));
    db.ScriviValore(u"DbSqlPubPWD"_s, Variant(pwd));
    QString k;
    try {
        k = db.ApriDatabase(dsn);
    } catch (const VbError &e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(TipoDb::PostgreSQL, db.Tipo(k));
    EXPECT_EQ(Variant(u"Rossi Spa"_s), riga(db, k));

    // The whole connect text that the start-up builds for such a file.
    GestDatabase altro;
    try {
        const QString k2 =
            altro.ApriDatabase(u"ODBC;FIleDSN="_s + dsn + u";UID="_s + uid + u";PWD="_s + pwd);
        EXPECT_EQ(Variant(u"Rossi Spa"_s), riga(altro, k2));
    } catch (const VbError &e) {
        ADD_FAILURE() << e.what();
    }
}

namespace {

// The process's time zone (TZ) for the object's life.
class ZonaOraria
{
public:
    explicit ZonaOraria(const char *zona)
        : m_prima(qgetenv("TZ"))
        , m_aveva(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaOraria()
    {
        if (m_aveva)
            qputenv("TZ", m_prima);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZonaOraria(const ZonaOraria &) = delete;
    ZonaOraria &operator=(const ZonaOraria &) = delete;

private:
    QByteArray m_prima;
    bool m_aveva;
};

} // namespace

// A date and time is stored as the program gives it, the client's wall-clock time, and read back
// the same, whatever the client's time zone: written by a recordset and by a literal of the
// dialect, and found by a literal.
TEST(GestDatabasePostgres, ATimestampIsStoredAsTheClientsWallClockInAnyTimeZone)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    const Variant alle1030(vb::Date::fromQDate(QDate(2024, 3, 31), QTime(10, 30)));
    int numero = 0;
    for (const char *zona : {"Europe/Rome", "America/New_York", "UTC"}) {
        SCOPED_TRACE(zona);
        const ZonaOraria tz(zona);
        GestDatabase db;
        const QString k = db.ApriDatabase(tdb.percorso());
        GestRecordset rs;
        const QString r = rs.Apri(db, k, QString(), u"Select * from FatTest where Anno = 0"_s);
        rs.Aggiungi(r);
        rs.ImpostaValore(r, u"Anno"_s, Variant(2024));
        rs.ImpostaValore(r, u"NumRif"_s, Variant(++numero));
        rs.ImpostaValore(r, u"DataDoc"_s, alle1030);
        rs.Aggiorna(r);
        rs.Chiudi(r);
        db.Esegui(k, u"UPDATE FatTest SET DataRif = #03/31/2024 10:30:00# WHERE NumRif = %1"_s.arg(
                         numero));

        EXPECT_EQ(u"2024-03-31 10:30:00"_s,
                  tdb.valore(u"SELECT to_char(DataDoc, 'YYYY-MM-DD HH24:MI:SS') FROM FatTest "
                             u"WHERE NumRif = %1"_s.arg(numero))
                      .toString());
        EXPECT_EQ(u"2024-03-31 10:30:00"_s,
                  tdb.valore(u"SELECT to_char(DataRif, 'YYYY-MM-DD HH24:MI:SS') FROM FatTest "
                             u"WHERE NumRif = %1"_s.arg(numero))
                      .toString());
        const QString l = rs.Apri(db, k, QString(),
                                  u"Select DataDoc from FatTest where NumRif = %1 and DataDoc = "
                                  u"#03/31/2024 10:30:00#"_s.arg(numero));
        EXPECT_FALSE(rs.FineRecord(l));
        EXPECT_EQ(alle1030, rs.Valore(l, u"DataDoc"_s));
    }
}
