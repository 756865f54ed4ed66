// What a user meets on a PostgreSQL server when the connection goes wrong: a refused connection
// says its cause and the step that mends it before the server's own text; a role without rights
// on the company's tables is told so, and one that may only read keeps the tables' keys; the
// program's functions missing for a role that cannot make them are told once; a server stopped
// under an open connection leaves it lost until it is opened again; every session asks the server
// to notice a client gone from the network. Skipped, with the reason, when no test server answers
// or a private one cannot start.
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/GestRecordset.h"
#include "support/ServerPostgresProva.h"
#include "support/TestDb.h"
#include "support/attesa.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using sc_test::TestDb;

// Roles a test creates on the server ("a, b"), dropped with what they own when it ends.
struct RuoliProva
{
    TestDb &db;
    QString nomi;
    ~RuoliProva()
    {
        db.prova(u"DROP OWNED BY "_s + nomi);
        db.prova(u"DROP ROLE IF EXISTS "_s + nomi);
    }
};

// An environment variable set for the object's life, its value before given back after.
class VariabileProva
{
public:
    VariabileProva(const char *nome, const QByteArray &valore)
        : m_nome(nome)
        , m_prima(qgetenv(nome))
        , m_impostata(qEnvironmentVariableIsSet(nome))
    {
        if (valore.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valore);
    }
    ~VariabileProva()
    {
        if (m_impostata)
            qputenv(m_nome, m_prima);
        else
            qunsetenv(m_nome);
    }

private:
    const char *m_nome;
    QByteArray m_prima;
    bool m_impostata;
};

QString chiaveDi(const QString &testo, const QString &chiave)
{
    return QRegularExpression(u"(?:^|;)"_s + chiave + u"=([^;]*)"_s,
                              QRegularExpression::CaseInsensitiveOption)
        .match(testo)
        .captured(1);
}

QString conChiave(QString testo, const QString &chiave, const QString &valore)
{
    return testo.replace(QRegularExpression(u"(^|;)"_s + chiave + u"=[^;]*"_s,
                                            QRegularExpression::CaseInsensitiveOption),
                         valore.isNull() ? u"\\1"_s : u"\\1"_s + chiave + u'=' + valore);
}

// The error of opening nome, or none.
std::optional<VbError> erroreApertura(const QString &nome)
{
    GestDatabase db;
    try {
        db.ApriDatabase(nome);
    } catch (const VbError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

TEST(ConnessionePostgres, ARefusedConnectionSaysTheCauseAndTheStepBeforeTheServersText)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    const QString password = chiaveDi(tdb.percorso(), u"PWD"_s);
    ASSERT_FALSE(password.isEmpty());
    const QString senzaPassword = conChiave(tdb.percorso(), u"PWD"_s, QString());
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    // The test server's line, in a password file that others may read.
    const QString filePassword = cartella.filePath(u"pgpass"_s);
    {
        QFile f(filePassword);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((chiaveDi(tdb.percorso(), u"Servername"_s) + u":*:*:"_s
                 + chiaveDi(tdb.percorso(), u"UID"_s) + u':' + password + u'\n')
                    .toUtf8());
    }
    const auto leggibileDaTutti = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(filePassword, leggibileDaTutti));
    // The same line, in a file only its owner may read.
    const QString filePrivato = cartella.filePath(u"pgpass-privato"_s);
    ASSERT_TRUE(QFile::copy(filePassword, filePrivato));
    ASSERT_TRUE(
        QFile::setPermissions(filePrivato, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const VariabileProva senzaVariabile("PGPASSWORD", QByteArray());

    struct Caso
    {
        const char *nome;
        QString connessione;
        QString filePassword;
        QString causa;
        QString server;
    } casi[] = {
        {"wrong password", conChiave(tdb.percorso(), u"PWD"_s, u"sbagliata"_s),
         cartella.filePath(u"nessuno"_s), u"il server ha rifiutato la password del ruolo"_s,
         u"password authentication failed"_s},
        {"no password file", senzaPassword, cartella.filePath(u"nessuno"_s),
         u"nessuna password per il ruolo: scriverla nel file ~/.pgpass"_s,
         u"no password supplied"_s},
        {"a password file others may read", senzaPassword, filePassword,
         u"il file delle password "_s + filePassword
             + u" può essere letto da altri utenti e per questo non viene usato"_s,
         u"no password supplied"_s},
        {"a role the password file does not know", conChiave(senzaPassword, u"UID"_s, u"orobika"_s),
         filePrivato,
         u"nessuna password per il ruolo orobika nel file "_s + filePrivato
             + u", che ne ha solo per altri ruoli ("_s + chiaveDi(tdb.percorso(), u"UID"_s)
             + u"): controllare il nome del ruolo (UID)"_s,
         u"no password supplied"_s},
        {"no server at the address", conChiave(tdb.percorso(), u"Servername"_s, cartella.path()),
         filePassword,
         u"il server del database non risponde a "_s + cartella.path()
             + u", porta 5432: controllare l'indirizzo"_s,
         u"No such file or directory"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const VariabileProva file("PGPASSFILE", c.filePassword.toUtf8());
        const std::optional<VbError> e = erroreApertura(c.connessione);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(3146, e->number());
        const QString testo = e->description();
        EXPECT_TRUE(testo.startsWith(u"Chiamata al database non riuscita ("_s)) << e->what();
        const qsizetype causa = testo.indexOf(c.causa);
        const qsizetype server = testo.indexOf(u"Messaggio del server: "_s);
        EXPECT_GT(causa, 0) << e->what();
        EXPECT_GT(server, causa) << e->what();
        EXPECT_GT(testo.indexOf(c.server), server) << e->what();
        EXPECT_FALSE(testo.contains(password)) << e->what();
    }

    // The same file, once only its owner may read it, gives the password.
    ASSERT_TRUE(
        QFile::setPermissions(filePassword, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const VariabileProva file("PGPASSFILE", filePassword.toUtf8());
    const std::optional<VbError> e = erroreApertura(senzaPassword);
    EXPECT_FALSE(e.has_value()) << e->what();
}

// A listener on the loopback address that takes the connection and never answers, as a server
// hung or a wrong service on its port: the connection gives up after its wait, its own (2 s, well
// before the default) or the default one (10 s), and says that the server does not answer, with
// the address and what to check.
TEST(ConnessionePostgres, AServerThatNeverAnswersIsToldAfterTheConnectionsWait)
{
    QTcpServer muto;
    // The system completes the connections it queues; none is ever taken nor answered.
    ASSERT_TRUE(muto.listen(QHostAddress::LocalHost, 0)) << muto.errorString().toStdString();
    const QString indirizzo = u"127.0.0.1, porta %1"_s.arg(muto.serverPort());
    const QString testo =
        u"ODBC;Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=orobica;"
        "UID=orobica;PWD=segreta"_s.arg(muto.serverPort());
    const VariabileProva senzaAttesaAmbiente("PGCONNECT_TIMEOUT", QByteArray());
    const struct
    {
        QString connessione;
        qint64 almenoMs;
        qint64 entroMs;
    } casi[] = {
        {testo + u";ConnectTimeout=2"_s, 1500, 6000},
        {testo, AttesaConnessionePredefinita * 1000 - 500,
         AttesaConnessionePredefinita * 1000 + 5000},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.connessione.toStdString());
        QElapsedTimer tempo;
        tempo.start();
        const std::optional<VbError> e = erroreApertura(c.connessione);
        const qint64 atteso = tempo.elapsed();
        ASSERT_TRUE(e.has_value());
        EXPECT_GE(atteso, c.almenoMs);
        EXPECT_LT(atteso, c.entroMs);
        EXPECT_EQ(3146, e->number());
        EXPECT_TRUE(e->description().startsWith(
            u"Chiamata al database non riuscita (il server del database non risponde a "_s
            + indirizzo
            + u": controllare l'indirizzo (Servername e Port del testo di collegamento) e che il "
              "server sia avviato. Messaggio del server: "_s))
            << e->what();
        EXPECT_TRUE(e->description().contains(u"timeout expired"_s)) << e->what();
        EXPECT_FALSE(e->description().contains(u"segreta"_s)) << e->what();
    }
}

TEST(ConnessionePostgres, ARoleWithoutRightsIsToldSoAndOneThatMayOnlyReadKeepsTheKeys)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    const QString schema = tdb.valore(u"SELECT current_schema()"_s).toString();
    const QString lettore = u"sc_lettore_%1"_s.arg(::getpid());
    const QString senzaDiritti = u"sc_senza_diritti_%1"_s.arg(::getpid());
    const RuoliProva ruoli{tdb, lettore + u", "_s + senzaDiritti};
    for (const QString &ruolo : {lettore, senzaDiritti}) {
        tdb.esegui(u"CREATE ROLE "_s + ruolo + u" LOGIN PASSWORD 'pw-"_s + ruolo + u'\'');
        tdb.esegui(u"GRANT USAGE ON SCHEMA "_s + schema + u" TO "_s + ruolo);
    }
    tdb.esegui(u"GRANT SELECT ON ALL TABLES IN SCHEMA "_s + schema + u" TO "_s + lettore);
    const auto comeRuolo = [&tdb](const QString &ruolo) {
        return conChiave(conChiave(tdb.percorso(), u"UID"_s, ruolo), u"PWD"_s, u"pw-"_s + ruolo);
    };

    // The program's functions are not in the schema yet, and the role may not make them: told
    // once, naming them and the way to add them.
    {
        const sc_test::RegistroLog log;
        for (int volta = 0; volta < 2; ++volta) {
            GestDatabase db;
            db.ApriDatabase(comeRuolo(lettore));
        }
        const QStringList funzioni = sc_test::RegistroLog::righe().filter(u"Funzion"_s);
        ASSERT_EQ(1, funzioni.size()) << funzioni.join(u'\n').toStdString();
        EXPECT_TRUE(funzioni[0].contains(u"Funzioni SQL del programma mancanti"_s))
            << funzioni[0].toStdString();
        EXPECT_TRUE(funzioni[0].contains(u"sc_ucase(text)"_s)) << funzioni[0].toStdString();
        EXPECT_TRUE(funzioni[0].contains(u"GRANT CREATE ON SCHEMA"_s)) << funzioni[0].toStdString();
    }

    GestDatabase db;
    // The owner's connection makes them; the others use them from then on, without a word.
    const QString proprietario = db.ApriDatabase(tdb.percorso());
    const sc_test::RegistroLog log;
    const QString k = db.ApriDatabase(comeRuolo(lettore));
    const auto chiave = [&db](const QString &chiaveDb) {
        const auto t = db.connessione(chiaveDb).tabella(u"FatTest"_s);
        return t ? t->chiave : QStringList{u"(no table)"_s};
    };
    EXPECT_EQ(QStringList({u"Anno"_s, u"NumRif"_s}), chiave(proprietario));
    EXPECT_EQ(chiave(proprietario), chiave(k));

    const QString n = db.ApriDatabase(comeRuolo(senzaDiritti));
    EXPECT_TRUE(db.EsisteTabella(n, u"Monete"_s));
    GestRecordset rs;
    try {
        rs.Apri(db, n, QString(), u"Select * from Monete"_s);
        ADD_FAILURE() << "read without rights";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_TRUE(e.description().contains(
            u"il ruolo con cui il programma si collega non ha i permessi sulle tabelle "
            "dell'azienda"_s))
            << e.what();
        EXPECT_TRUE(e.description().contains(u"permission denied for table monete"_s)) << e.what();
    }
    EXPECT_TRUE(sc_test::RegistroLog::righe().filter(u"Funzion"_s).isEmpty())
        << sc_test::RegistroLog::righe().join(u'\n').toStdString();
}

// A role given the rights that docs/postgresql.md gives ("altro"), on tables whose owner made
// the program's functions: it finds every function, the variadic concatenation too, and writes
// without a warning.
TEST(ConnessionePostgres, ARoleWithTheGuidesRightsFindsTheOwnersFunctionsWithoutAWarning)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    const QString schema = tdb.valore(u"SELECT current_schema()"_s).toString();
    const QString altro = u"sc_altro_%1"_s.arg(::getpid());
    const RuoliProva ruolo{tdb, altro};
    tdb.esegui(u"CREATE ROLE "_s + altro + u" LOGIN PASSWORD 'pw-"_s + altro + u'\'');
    // The test's tables live in a schema of their own, where public's usage is not given.
    tdb.esegui(u"GRANT USAGE ON SCHEMA "_s + schema + u" TO "_s + altro);
    tdb.esegui(u"GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "_s + schema
               + u" TO "_s + altro);
    GestDatabase db;
    db.ApriDatabase(tdb.percorso());

    const sc_test::RegistroLog log;
    const QString k = db.ApriDatabase(
        conChiave(conChiave(tdb.percorso(), u"UID"_s, altro), u"PWD"_s, u"pw-"_s + altro));
    db.Esegui(
        k, u"INSERT INTO Monete (Moneta, Descrizione) VALUES ('XTS', 'prova' & ' ' & 'altro')"_s);

    EXPECT_TRUE(sc_test::RegistroLog::righe().filter(u"Funzion"_s).isEmpty())
        << sc_test::RegistroLog::righe().join(u'\n').toStdString();
    EXPECT_EQ(u"prova altro"_s,
              tdb.valore(u"SELECT Descrizione FROM Monete WHERE Moneta = 'XTS'"_s).toString());
}

// The private server, stopped under an open connection as a crash or a power cut stops it.
TEST(ConnessionePostgres, AStoppedServerLeavesTheConnectionLostUntilItIsOpenedAgain)
{
    ServerPostgresProva server;
    QString motivo;
    if (!server.Avvia(motivo))
        GTEST_SKIP() << motivo.toStdString();
    GestDatabase db;
    const QString k = db.ApriDatabase(u"ODBC;"_s + server.Connessione());
    db.Esegui(k, u"CREATE TABLE prova (a integer PRIMARY KEY)"_s, GestDatabase::OpzPassThrough);
    db.Esegui(k, u"INSERT INTO prova (a) VALUES (1)"_s);
    EXPECT_FALSE(db.ConnessionePersa(k));

    ASSERT_TRUE(server.Ferma());
    // The server's text: the notice by which it ended the session, then libpq's; every later
    // failure of the connection tells the same.
    QString perdita;
    try {
        db.Esegui(k, u"INSERT INTO prova (a) VALUES (2)"_s);
        ADD_FAILURE() << "written on a stopped server";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_TRUE(e.description().startsWith(
            u"Chiamata al database non riuscita (la connessione al server del database si è "
            "interrotta. Messaggio del server: terminating connection due to immediate shutdown "
            "command; server closed the connection unexpectedly"_s))
            << e.what();
        EXPECT_FALSE(e.description().contains(u"()"_s)) << e.what();
        perdita = e.description();
    }
    EXPECT_TRUE(db.ConnessionePersa(k));
    try {
        GestRecordset rs;
        rs.Apri(db, k, QString(), u"Select count(*) as n from prova"_s);
        ADD_FAILURE() << "read on a stopped server";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_EQ(perdita, e.description());
    }
    // While the server is down, opening again says so, and the key stays lost.
    try {
        db.Riconnetti(k);
        ADD_FAILURE() << "connected to a stopped server";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_TRUE(e.description().contains(u"il server del database non risponde"_s)) << e.what();
    }
    EXPECT_TRUE(db.ConnessionePersa(k));

    ASSERT_TRUE(server.Riavvia(motivo)) << motivo.toStdString();
    db.Riconnetti(k);
    EXPECT_FALSE(db.ConnessionePersa(k));
    db.Esegui(k, u"INSERT INTO prova (a) VALUES (2)"_s);
    GestRecordset rs;
    const QString r = rs.Apri(db, k, QString(), u"Select count(*) as n from prova"_s);
    EXPECT_EQ(2, rs.Valore(r, u"n"_s).toLong());
}

// The waits a connect text sets, and the drivers' options they make: ConnectTimeout (or libpq's
// connect_timeout) and QueryTimeout in seconds, a value that is no positive number keeping the
// default, since no wait is without limit; libpq's keepalives go with every PostgreSQL connection,
// the login's and the answers' waits with every ODBC one.
TEST(ConnessionePostgres, TheConnectTextsWaitsMakeTheDriversOptions)
{
    const struct
    {
        const char *testo;
        int connessione;
        int risposta;
    } casi[] = {
        {"Driver={PostgreSQL Unicode};Servername=h", AttesaConnessionePredefinita,
         AttesaRispostaPredefinita},
        {"Servername=h;ConnectTimeout=2;QueryTimeout=5", 2, 5},
        {"connect_timeout=3;querytimeout={7}", 3, 7},
        {"ConnectTimeout=0;QueryTimeout=-4", AttesaConnessionePredefinita,
         AttesaRispostaPredefinita},
        {"ConnectTimeout=dieci;QueryTimeout=", AttesaConnessionePredefinita,
         AttesaRispostaPredefinita},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const AtteseServer a = AtteseServer::da(QString::fromUtf8(c.testo));
        EXPECT_EQ(c.connessione, a.connessione);
        EXPECT_EQ(c.risposta, a.risposta);
    }
    EXPECT_EQ(60, AttesaRispostaPredefinita);

    const AtteseServer a = AtteseServer::da(u"ConnectTimeout=4;QueryTimeout=9"_s);
    EXPECT_EQ(u"connect_timeout=4;keepalives=1;keepalives_idle=15;keepalives_interval=5;"
              "keepalives_count=3;tcp_user_timeout=30000"_s,
              a.opzioniLibpq());
    EXPECT_EQ(u"SQL_ATTR_LOGIN_TIMEOUT=4;SQL_ATTR_CONNECTION_TIMEOUT=9"_s, a.opzioniOdbc(false));
    EXPECT_EQ(u"SQL_ATTR_LOGIN_TIMEOUT=4;SQL_ATTR_CONNECTION_TIMEOUT=9;"
              "SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"_s,
              a.opzioniOdbc(true));

    // Qt's ODBC driver knows them: opening a data source that is not there refuses the source,
    // not the options.
    if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s))
        return;
    const sc_test::RegistroLog log;
    const std::optional<VbError> e =
        erroreApertura(u"ODBC;DSN=sc_sorgente_inesistente;ConnectTimeout=3;QueryTimeout=9"_s);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(3146, e->number());
    EXPECT_TRUE(sc_test::RegistroLog::righe().filter(u"connection attribute"_s).isEmpty())
        << sc_test::RegistroLog::righe().join(u'\n').toStdString();
}

// The connection's backend paused (a frozen server host, a network that drops its packets, as the
// client sees them) in the middle of a transaction, on a connection whose answers wait at most
// 2 s (QueryTimeout=2): the statement fails after that wait, not later, as a lost connection whose
// cause is the wait, and so does every later one; once the backend runs again, the connection
// opened again writes, and the paused session's transaction went with it.
TEST(ConnessionePostgres, APausedBackendIsToldAsALostConnectionAfterTheAnswersWait)
{
    ServerPostgresProva server;
    QString motivo;
    if (!server.Avvia(motivo))
        GTEST_SKIP() << motivo.toStdString();
    GestDatabase db;
    const QString k = db.ApriDatabase(u"ODBC;"_s + server.Connessione() + u";QueryTimeout=2"_s);
    const QString altra = db.ApriDatabase(u"ODBC;"_s + server.Connessione());
    db.Esegui(k, u"CREATE TABLE prova (a integer PRIMARY KEY)"_s, GestDatabase::OpzPassThrough);
    const auto leggi = [&db](const QString &chiave, const QString &sql) {
        GestRecordset rs;
        const QString r = rs.Apri(db, chiave, QString(), sql, false, GestRecordset::TipoSnapshot);
        const qint64 n = rs.Valore(r, u"n"_s).toDouble();
        rs.Chiudi(r);
        return n;
    };
    const qint64 pid = leggi(k, u"SELECT pg_backend_pid() AS n"_s);
    db.IniziaTrans(k);
    db.Esegui(k, u"INSERT INTO prova (a) VALUES (1)"_s);

    BackendInPausa pausa({pid});
    ASSERT_TRUE(pausa.Fermi());
    const QString causa = u"Chiamata al database non riuscita (la connessione al server del "
                          "database si è interrotta: il server non ha risposto entro 2 secondi "
                          "(QueryTimeout del testo di collegamento))"_s;
    QElapsedTimer tempo;
    tempo.start();
    try {
        db.Esegui(k, u"INSERT INTO prova (a) VALUES (2)"_s);
        ADD_FAILURE() << "a paused backend answered";
    } catch (const VbError &e) {
        EXPECT_EQ(3146, e.number());
        EXPECT_EQ(causa, e.description()) << e.what();
    }
    EXPECT_GE(tempo.elapsed(), 1900);
    EXPECT_LT(tempo.elapsed(), 5000);
    EXPECT_TRUE(db.ConnessionePersa(k));
    try {
        db.AnnullaTrans(k);
        ADD_FAILURE() << "rolled back on a lost connection";
    } catch (const VbError &e) {
        EXPECT_EQ(causa, e.description()) << e.what();
    }

    pausa.Riprendi();
    // The paused session ends as it runs again: its socket was shut.
    EXPECT_TRUE(sc_test::attendi(
        [&] {
            return leggi(altra, u"SELECT count(*) AS n FROM pg_stat_activity WHERE pid = "_s
                                    + QString::number(pid))
                   == 0;
        },
        10000));
    db.Riconnetti(k);
    EXPECT_FALSE(db.ConnessionePersa(k));
    db.Esegui(k, u"INSERT INTO prova (a) VALUES (2)"_s);
    EXPECT_EQ(1, leggi(k, u"SELECT count(*) AS n FROM prova"_s));
}

namespace {

// The settings of a session, by name, as the server reads them (pg_settings, in each setting's
// own unit).
QHash<QString, QString> impostazioniSessione(GestDatabase &db, const QString &chiave,
                                             const QStringList &nomi)
{
    QStringList elenco;
    for (const QString &nome : nomi)
        elenco << u'\'' + nome + u'\'';
    GestRecordset rs;
    const QString r =
        rs.Apri(db, chiave, QString(),
                u"SELECT name AS nome, setting AS valore FROM pg_settings WHERE name IN ("_s
                    + elenco.join(u", "_s) + u") ORDER BY name"_s,
                false, GestRecordset::TipoSnapshot);
    QHash<QString, QString> valori;
    for (; !rs.FineRecord(r); rs.Successivo(r))
        valori.insert(rs.Valore(r, u"nome"_s).toText(), rs.Valore(r, u"valore"_s).toText());
    rs.Chiudi(r);
    return valori;
}

} // namespace

// A client cut off from the network (a Wi-Fi gone, a cable pulled) must not keep its session,
// and the session's locks, on the server for the system's two hours: every session of the
// program asks the server for the client side's bounds. Over TCP the server reads them back as
// set; over a Unix socket, where they mean nothing, the session connects all the same.
TEST(ConnessionePostgres, EverySessionAsksTheServerToNoticeAClientGoneFromTheNetwork)
{
    ServerPostgresProva server(ServerPostgresProva::Ascolto::AncheTcp);
    QString motivo;
    if (!server.Avvia(motivo))
        GTEST_SKIP() << motivo.toStdString();
    const QStringList nomi{u"tcp_keepalives_count"_s, u"tcp_keepalives_idle"_s,
                           u"tcp_keepalives_interval"_s, u"tcp_user_timeout"_s};
    GestDatabase db;
    const QString tcp = db.ApriDatabase(u"ODBC;"_s + server.ConnessioneTcp());
    const QString socket = db.ApriDatabase(u"ODBC;"_s + server.Connessione());

    const QHash<QString, QString> suTcp = impostazioniSessione(db, tcp, nomi);
    const QHash<QString, QString> suSocket = impostazioniSessione(db, socket, nomi);

    const QHash<QString, QString> attese{{u"tcp_keepalives_idle"_s, u"15"_s},
                                         {u"tcp_keepalives_interval"_s, u"5"_s},
                                         {u"tcp_keepalives_count"_s, u"3"_s},
                                         {u"tcp_user_timeout"_s, u"30000"_s}};
    EXPECT_EQ(attese, suTcp);
    for (const QString &nome : nomi)
        EXPECT_EQ(u"0"_s, suSocket.value(nome)) << nome.toStdString();
}

// A setting the server refuses (an older server that lacks one) is told once in a warning that
// names it; the others are set, and the connection works on.
TEST(ConnessionePostgres, ASettingTheServerRefusesIsToldOnceAndTheOthersAreSet)
{
    TestDb tdb(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (tdb.percorso().isEmpty())
        return;
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    const QString sconosciuta = u"sc_prova_sconosciuta_%1"_s.arg(::getpid());
    const QList<ImpostazioneSessione> impostazioni{
        {u"statement_timeout"_s, 7000},
        {sconosciuta, 1},
        {u"idle_in_transaction_session_timeout"_s, 9000}};
    const sc_test::RegistroLog log;

    impostaSessionePostgres(db.connessione(k), impostazioni);
    impostaSessionePostgres(db.connessione(k), impostazioni);

    const QStringList avvisi = sc_test::RegistroLog::righe().filter(sconosciuta);
    ASSERT_EQ(1, avvisi.size()) << sc_test::RegistroLog::righe().join(u'\n').toStdString();
    EXPECT_TRUE(avvisi[0].contains(u"non accettata dal server"_s)) << avvisi[0].toStdString();
    EXPECT_TRUE(avvisi[0].contains(u"unrecognized configuration parameter"_s))
        << avvisi[0].toStdString();
    EXPECT_EQ((QHash<QString, QString>{{u"statement_timeout"_s, u"7000"_s},
                                       {u"idle_in_transaction_session_timeout"_s, u"9000"_s}}),
              impostazioniSessione(
                  db, k, {u"statement_timeout"_s, u"idle_in_transaction_session_timeout"_s}));
    EXPECT_FALSE(db.ConnessionePersa(k));
}
