#include "suite/db/GestDatabase.h"

#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/FunzioniSqlite.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/TestoOdbc.h"
#include "suite/db/logging.h"
#include "suite/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

const QString Sorgente = QStringLiteral("GestDatabase");

int g_contatoreConnessioni = 0;

// SQLite counts its memory under a process-wide lock at every allocation and release unless told
// otherwise before it starts; nothing here reads those counts. Set before main, ahead of any
// connection (once SQLite has started the call changes nothing).
[[maybe_unused]] const int g_senzaContiMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// The keys of a data source put in a connect text, as a driver manager does: a key that the text
// names itself keeps the text's value; the key that named the source (FILEDSN, DSN) goes.
QString conChiaviSorgente(const QList<CoppiaOdbc> &coppie, const CoppiaOdbc *nome,
                          const QList<std::pair<QString, QString>> &chiavi)
{
    QSet<QString> nominate;
    QStringList parti;
    for (const CoppiaOdbc &c : coppie)
        nominate.insert(c.chiave.toUpper());
    for (const auto &[chiave, valore] : chiavi) {
        if (nominate.contains(chiave.toUpper()))
            continue;
        const bool tralGraffe = valore.startsWith(u'{') && valore.endsWith(u'}');
        parti.append(chiave + u'=' + (tralGraffe ? valore : valoreOdbc(valore)));
    }
    for (const CoppiaOdbc &c : coppie) {
        if (&c != nome)
            parti.append(c.chiave + u'=' + c.valore);
    }
    return parti.join(u';') + u';';
}

const CoppiaOdbc *coppia(const QList<CoppiaOdbc> &coppie, QStringView chiave)
{
    const auto it = std::find_if(coppie.cbegin(), coppie.cend(), [chiave](const CoppiaOdbc &c) {
        return c.chiave.compare(chiave, Qt::CaseInsensitive) == 0;
    });
    return it == coppie.cend() ? nullptr : &*it;
}

// unixODBC reads a file DSN only in its narrow SQLDriverConnect (isql's); Qt's driver calls the
// wide SQLDriverConnectW, which takes "FILEDSN=" for a data source name that does not exist.
// The keys of the file's [ODBC] section are therefore put in the text here. Error 3146 when the
// file cannot be read.
QString conFileDsn(const QString &testo)
{
    const QList<CoppiaOdbc> coppie = coppieOdbc(testo);
    const CoppiaOdbc *file = coppia(coppie, u"FILEDSN");
    if (!file)
        return testo;
    const QString percorso = senzaGraffe(file->valore);
    const ini::IniFile dsn = ini::IniFile::load(percorso);
    if (dsn.status() != ini::IniFile::Status::Read)
        sollevaDb(vb::ErrOdbc, Sorgente,
                  (dsn.status() == ini::IniFile::Status::Missing
                       ? QStringLiteral("file DSN non trovato: ")
                       : QStringLiteral("file DSN non leggibile: "))
                      + percorso);
    return conChiaviSorgente(coppie, file, dsn.entries(u"ODBC"));
}

// The keys of a data source name, from the files where unixODBC looks for it (the user's, then
// the system's); empty when no file holds it.
QList<std::pair<QString, QString>> chiaviDsn(const QString &nome)
{
    QStringList file;
    const QString utente = qEnvironmentVariable("ODBCINI");
    file.append(utente.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : utente);
    const QString sistema = qEnvironmentVariable("ODBCSYSINI");
    file.append((sistema.isEmpty() ? QStringLiteral("/etc") : sistema)
                + QStringLiteral("/odbc.ini"));
    for (const QString &f : std::as_const(file)) {
        const ini::IniFile ini = ini::IniFile::load(f);
        if (ini.status() != ini::IniFile::Status::Read)
            continue;
        const QList<std::pair<QString, QString>> chiavi = ini.entries(nome);
        if (!chiavi.isEmpty())
            return chiavi;
    }
    return {};
}

bool driverPostgres(const CoppiaOdbc &driver)
{
    const QString d = senzaGraffe(driver.valore);
    return d.contains(u"postgres", Qt::CaseInsensitive)
           || d.contains(u"psqlodbc", Qt::CaseInsensitive);
}

// Whether a connect text names PostgreSQL's ODBC driver (by its name, "PostgreSQL Unicode", or
// its library, psqlodbcw.so), itself or through its data source name; the source's keys are then
// put in the text, for Qt's PostgreSQL driver to read.
bool perPostgres(QString &testo)
{
    const QList<CoppiaOdbc> coppie = coppieOdbc(testo);
    if (const CoppiaOdbc *driver = coppia(coppie, u"DRIVER"))
        return driverPostgres(*driver);
    const CoppiaOdbc *dsn = coppia(coppie, u"DSN");
    if (!dsn)
        return false;
    const auto chiavi = chiaviDsn(senzaGraffe(dsn->valore));
    if (chiavi.isEmpty())
        return false;
    const QString completo = conChiaviSorgente(coppie, dsn, chiavi);
    const QList<CoppiaOdbc> tutte = coppieOdbc(completo);
    const CoppiaOdbc *driver = coppia(tutte, u"DRIVER");
    if (!driver || !driverPostgres(*driver))
        return false;
    testo = completo;
    return true;
}

// The keys of a psqlODBC connect text given to Qt's PostgreSQL driver; the statements of its
// ConnSettings, to run once connected. The waits (AtteseServer) go to the driver's options.
QStringList impostaLibpq(QSqlDatabase &db, const QString &testo)
{
    QStringList impostazioni;
    for (const CoppiaOdbc &c : coppieOdbc(testo)) {
        const QString k = c.chiave.toUpper();
        const QString v = senzaGraffe(c.valore);
        if (k == u"SERVERNAME" || k == u"SERVER")
            db.setHostName(v);
        else if (k == u"PORT")
            db.setPort(v.toInt());
        else if (k == u"DATABASE")
            db.setDatabaseName(v);
        else if (k == u"UID" || k == u"USERNAME")
            db.setUserName(v);
        else if (k == u"PWD" || k == u"PASSWORD")
            db.setPassword(v);
        else if (k == u"CONNSETTINGS" && !v.trimmed().isEmpty())
            impostazioni.append(v);
    }
    db.setConnectOptions(AtteseServer::da(testo).opzioniLibpq());
    return impostazioni;
}

// The server's notices that end the session (SQLSTATE class 57P, an administrator's or a
// shutdown's, and class 08) are kept as the connection's last word; every notice still goes on
// to libpq's own receiver, as before.
void riceviAvviso(void *arg, const PGresult *avviso)
{
    auto *c = static_cast<ConnessioneDb *>(arg);
    const char *stato = PQresultErrorField(avviso, PG_DIAG_SQLSTATE);
    if (stato && (qstrncmp(stato, "57P", 3) == 0 || qstrncmp(stato, "08", 2) == 0)) {
        const char *testo = PQresultErrorField(avviso, PG_DIAG_MESSAGE_PRIMARY);
        if (testo)
            c->avvisoFine = QString::fromUtf8(testo);
    }
    if (c->ricevitorePrecedente)
        c->ricevitorePrecedente(c->argomentoPrecedente, avviso);
}

// The TCP keepalives of a PostgreSQL connection, on both its ends: the first probe after 15 s
// without traffic, then one every 5 s, the peer given up after 3 unanswered; data left
// unacknowledged for 30 s ends the connection too. A live peer's host answers them even while
// its process is busy (the server running a statement, the client a long step of a run).
constexpr int KeepaliveInattivo = 15;
constexpr int KeepaliveIntervallo = 5;
constexpr int KeepaliveTentativi = 3;
constexpr int TcpSenzaRispostaMs = 30000;

// A wait of a connect text in seconds: a positive number, else the default.
int secondiAttesa(const QString &valore, int predefinito)
{
    bool ok = false;
    const int secondi = valore.trimmed().toInt(&ok);
    return ok && secondi > 0 ? secondi : predefinito;
}

// What to give Qt's ODBC driver so that it hands the driver manager the connect text unchanged:
// Qt puts "DSN=" before a text holding neither "DRIVER=" nor "SERVER=". It also puts "FILEDSN="
// before any text holding ".dsn": after conFileDsn only a value can hold it, and such a text
// cannot pass through Qt's driver unchanged.
QString perDriverQt(const QString &testo)
{
    if (testo.contains(QLatin1StringView("DRIVER="), Qt::CaseInsensitive)
        || testo.contains(QLatin1StringView("SERVER="), Qt::CaseInsensitive))
        return testo;
    return testo.startsWith(QLatin1StringView("DSN="), Qt::CaseInsensitive) ? testo.mid(4) : testo;
}

// The version of the SQLite library that Qt's driver runs the connection on; empty when the
// driver does not answer.
QString versioneSqliteDriver(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_version()")) || !q.next())
        return QString();
    return q.value(0).toString();
}

bool istruzioneDdl(const QString &sql)
{
    const QString s = sql.trimmed();
    for (const char *p : {"CREATE", "ALTER", "DROP"}) {
        if (s.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A PostgreSQL connection just opened: each of its waits for the server bounded (secondi), and
// the server's notices that end the session kept for the failure that meets the end.
void sorvegliaPostgres(ConnessioneDb &c, int secondi)
{
    const QVariant h = c.db.driver()->handle();
    if (!h.isValid()
        || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return;
    PGconn *pg = *static_cast<PGconn *const *>(h.constData());
    if (!pg)
        return;
    c.risposta = RispostaSorvegliata::sorveglia(PQsocket(pg), qint64(secondi) * 1000);
    if (!c.risposta)
        qCWarning(lcSuiteDb) << "Attesa delle risposte del server senza limite: socket non copiato";
    // The receiver before this one is libpq's own (Qt's driver sets none), which ignores its
    // argument and prints the notice on the standard error, as it did before.
    c.argomentoPrecedente = nullptr;
    c.ricevitorePrecedente = PQsetNoticeReceiver(pg, &riceviAvviso, &c);
}

} // namespace

AtteseServer AtteseServer::da(const QString &testo)
{
    AtteseServer a;
    for (const CoppiaOdbc &c : coppieOdbc(testo)) {
        const QString k = c.chiave.toUpper();
        // libpq reads 0 as no limit: such a value, as any that is no number, keeps the default.
        if (k == u"CONNECTTIMEOUT" || k == u"CONNECT_TIMEOUT")
            a.connessione = secondiAttesa(senzaGraffe(c.valore), AttesaConnessionePredefinita);
        else if (k == u"QUERYTIMEOUT")
            a.risposta = secondiAttesa(senzaGraffe(c.valore), AttesaRispostaPredefinita);
    }
    return a;
}

QString AtteseServer::opzioniLibpq() const
{
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;"
                          "keepalives_interval=%3;keepalives_count=%4;tcp_user_timeout=%5")
        .arg(connessione)
        .arg(KeepaliveInattivo)
        .arg(KeepaliveIntervallo)
        .arg(KeepaliveTentativi)
        .arg(TcpSenzaRispostaMs);
}

QList<ImpostazioneSessione> AtteseServer::impostazioniTcpServer()
{
    return {{QStringLiteral("tcp_keepalives_idle"), KeepaliveInattivo},
            {QStringLiteral("tcp_keepalives_interval"), KeepaliveIntervallo},
            {QStringLiteral("tcp_keepalives_count"), KeepaliveTentativi},
            {QStringLiteral("tcp_user_timeout"), TcpSenzaRispostaMs}};
}

QString AtteseServer::opzioniOdbc(bool solaLettura) const
{
    QString opzioni = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                          .arg(connessione)
                          .arg(risposta);
    if (solaLettura)
        opzioni += QStringLiteral(";SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
    return opzioni;
}

struct GestDatabase::Privato
{
    QHash<QString, std::shared_ptr<ConnessioneDb>> connessioni; // by upper-case key
    QStringList ordine;
    QHash<QString, Variant> valori; // by lower-case name
    QString chiaveAzienda;
    int prossimo = 1;
    std::shared_ptr<const int> vita = std::make_shared<const int>(0);
};

GestDatabase::GestDatabase()
    : d(std::make_unique<Privato>())
{}

GestDatabase::~GestDatabase()
{
    const QStringList chiavi = d->ordine;
    for (const QString &k : chiavi)
        ChiudiDatabase(k);
    if (installato() == this)
        ripristina();
}

bool GestDatabase::NomeOdbc(const QString &nome)
{
    return nome.left(5).toUpper() == u"ODBC;" || nome.right(4).toLower() == u".dsn"
           || !nome.contains(u'.');
}

bool GestDatabase::NomeFile(const QString &nome)
{
    if (nome.left(5).toUpper() == u"ODBC;")
        return false;
    return nome.right(4).toLower() == u".dsn" || nome.contains(u'.');
}

QString GestDatabase::NascondiPassword(const QString &testo)
{
    // The value of each PWD or PASSWORD key exactly as the connection reads it (a braced value
    // may hold ";"), up to the ";" that closes its part, becomes "****".
    QString nascosto;
    qsizetype da = 0;
    for (const CoppiaOdbc &c : coppieOdbc(testo)) {
        if (c.chiave.compare(u"PWD", Qt::CaseInsensitive) != 0
            && c.chiave.compare(u"PASSWORD", Qt::CaseInsensitive) != 0)
            continue;
        nascosto += QStringView(testo).mid(da, c.inizioValore - da) + u"****";
        da = c.fineParte;
    }
    return nascosto + QStringView(testo).mid(da);
}

GestDatabase &GestDatabase::globale()
{
    GestDatabase *db = installato();
    if (db == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, Sorgente);
    return *db;
}

QString GestDatabase::ApriDatabase(const QString &nome, int opzioni, bool esclusivo,
                                   bool solaLettura, const QString &connessione)
{
    Q_UNUSED(opzioni);
    Q_UNUSED(esclusivo);
    if (nome.trimmed().isEmpty())
        sollevaDb(vb::ErrFileNonTrovato, Sorgente, QStringLiteral("nome del database vuoto"));
    if (NomeOdbc(nome))
        return registra(apriOdbc(nome, connessione, solaLettura));
    return apriSqlite(nome, solaLettura, false);
}

QString GestDatabase::CreaDatabase(const QString &percorso)
{
    if (QFileInfo::exists(percorso))
        sollevaDb(vb::ErrOdbc, Sorgente, QStringLiteral("il file esiste già: ") + percorso);
    return apriSqlite(percorso, false, true);
}

QString GestDatabase::apriSqlite(const QString &percorso, bool solaLettura, bool crea)
{
    if (!crea && !QFileInfo(percorso).isFile())
        sollevaDb(vb::ErrFileNonTrovato, Sorgente, percorso);
    auto c = std::make_unique<ConnessioneDb>();
    c->nome = percorso;
    c->tipo = TipoDb::SQLite;
    c->nomeConnessione = QStringLiteral("sc_db_%1").arg(++g_contatoreConnessioni);
    c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->nomeConnessione);
    c->db.setDatabaseName(percorso);
    QString opzioni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(AttesaBloccoPredefinita);
    if (solaLettura)
        opzioni += QStringLiteral(";QSQLITE_OPEN_READONLY");
    c->db.setConnectOptions(opzioni);
    auto togli = [&c] {
        const QString nome = c->nomeConnessione;
        c->db.close();
        c->db = QSqlDatabase();
        c.reset();
        QSqlDatabase::removeDatabase(nome);
    };
    auto rinuncia = [&c, &togli](const QSqlError &e) {
        const TipoDb tipo = c->tipo;
        togli();
        sollevaErroreDb(e, tipo, Sorgente);
    };
    if (!c->db.open())
        rinuncia(c->db.lastError());
    // No sqlite3_* call on the driver's handle unless the driver runs on our SQLite library.
    try {
        verificaLibreriaSqlite(versioneSqliteDriver(c->db),
                               QString::fromLatin1(sqlite3_libversion()));
    } catch (const VbError &) {
        togli();
        throw;
    }
    const QVariant h = c->db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        c->sqlite = *static_cast<sqlite3 *const *>(h.constData());
    // The first read tells a file that is not a database (or is damaged) from a good one.
    QSqlQuery prova(c->db);
    if (!prova.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        rinuncia(prova.lastError());
    prova.finish();
    // LIKE ignores letter case, as the legacy engine's does.
    QSqlQuery(c->db).exec(QStringLiteral("PRAGMA case_sensitive_like = OFF"));
    // Write-ahead log: a long walk that reads its rows as it moves never holds back another
    // user's commit, as reading never held back writing in the legacy engine.
    if (!solaLettura) {
        QSqlQuery wal(c->db);
        c->registroWal = wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && wal.next()
                         && wal.value(0).toString().compare(u"wal", Qt::CaseInsensitive) == 0;
        wal.finish();
        QSqlQuery sincronia(c->db);
        if (c->registroWal && sincronia.exec(QStringLiteral("PRAGMA synchronous"))
            && sincronia.next())
            c->sincroniaPiena = sincronia.value(0).toInt();
    }
    if (!c->sqlite || !registraFunzioniSqlite(c->sqlite))
        qCWarning(lcSuiteDb) << "Funzioni SQL non registrate su" << percorso;
    return registra(std::move(c));
}

std::unique_ptr<ConnessioneDb> GestDatabase::apriOdbc(const QString &nome,
                                                      const QString &connessione, bool solaLettura)
{
    QString testo;
    bool credenziali = true;
    if (nome.left(5).toUpper() == u"ODBC;") {
        testo = nome.mid(5);
        credenziali = false;
    } else if (nome.right(4).toLower() == u".dsn") {
        testo = QStringLiteral("FILEDSN=") + nome + u';';
    } else {
        testo = QStringLiteral("DSN=") + nome + u';';
    }
    if (credenziali && connessione.left(5).toUpper() == u"ODBC;")
        testo += connessione.mid(5);
    if (credenziali) {
        const QString uid = LeggiValore(QStringLiteral("DbSqlPubUID")).toText();
        const QString pwd = LeggiValore(QStringLiteral("DbSqlPubPWD")).toText();
        if (!testo.endsWith(u';'))
            testo += u';';
        if (!uid.isEmpty())
            testo += QStringLiteral("UID=") + valoreOdbc(uid) + u';';
        if (!pwd.isEmpty())
            testo += QStringLiteral("PWD=") + valoreOdbc(pwd) + u';';
    }
    auto c = std::make_unique<ConnessioneDb>();
    c->nome = nome;
    c->connessioneApertura = connessione;
    c->solaLettura = solaLettura;
    c->tipo = TipoDb::AltroOdbc;
    c->nomeConnessione = QStringLiteral("sc_db_%1").arg(++g_contatoreConnessioni);
    auto togli = [&c] {
        c->db.close();
        c->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(c->nomeConnessione);
    };
    auto rinuncia = [&c, &togli](long numero, const QString &messaggio) {
        togli();
        c.reset();
        sollevaDb(numero, Sorgente, messaggio);
    };
    // The connect text holds the password: only the server's message is reported.
    auto messaggio = [](const QSqlError &e) {
        return e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    };
    testo = conFileDsn(testo);
    qCDebug(lcSuiteDb).noquote() << "Connessione ODBC:" << NascondiPassword(testo);
    // PostgreSQL is reached through Qt's own driver on libpq, with the connect text's keys: each
    // statement prepared once on the server, each result read as the caller moves. Any other
    // server goes through ODBC.
    bool postgres = perPostgres(testo);
    if (!postgres) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            rinuncia(vb::ErrOdbc,
                     QStringLiteral("il driver ODBC di Qt (QODBC) non è installato: impossibile "
                                    "aprire ")
                         + NascondiPassword(nome));
        c->db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->nomeConnessione);
        c->db.setConnectOptions(AtteseServer::da(testo).opzioniOdbc(solaLettura));
        c->db.setDatabaseName(perDriverQt(testo));
        if (!c->db.open())
            rinuncia(vb::ErrOdbc, messaggio(c->db.lastError()));
        switch (c->db.driver()->dbmsType()) {
        case QSqlDriver::PostgreSQL:
            // A driver not known by its name: opened again on libpq.
            togli();
            postgres = true;
            break;
        case QSqlDriver::MSSqlServer:
            c->tipo = TipoDb::SqlServer;
            break;
        default:
            break;
        }
    }
    if (postgres) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            rinuncia(vb::ErrOdbc,
                     QStringLiteral("il driver PostgreSQL di Qt (QPSQL) non è installato: "
                                    "impossibile aprire ")
                         + NascondiPassword(nome));
        c->tipo = TipoDb::PostgreSQL;
        c->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->nomeConnessione);
        QStringList impostazioni = impostaLibpq(c->db, testo);
        if (!c->db.open()) {
            // What the user mends (the password, its file, the server's address) said first.
            const QString server =
                c->db.hostName().isEmpty() ? QStringLiteral("localhost") : c->db.hostName();
            const QString indirizzo = server + QStringLiteral(", porta ")
                                      + QString::number(c->db.port() > 0 ? c->db.port() : 5432);
            const QString testoServer = messaggio(c->db.lastError());
            const QString ruolo = c->db.userName();
            togli();
            c.reset();
            sollevaConCausa(Sorgente, causaConnessionePostgres(testoServer, indirizzo, ruolo),
                            testoServer);
        }
        sorvegliaPostgres(*c, AtteseServer::da(testo).risposta);
        try {
            preparaPostgres(*c, impostazioni, solaLettura);
        } catch (const VbError &) {
            togli();
            throw;
        }
    }
    return c;
}

QString GestDatabase::registra(std::unique_ptr<ConnessioneDb> c)
{
    c->chiave = QStringLiteral("DB%1").arg(d->prossimo++);
    const QString chiave = c->chiave;
    qCInfo(lcSuiteDb).noquote() << "Aperto" << NascondiPassword(c->nome) << "come" << chiave;
    d->connessioni.insert(chiave.toUpper(), std::shared_ptr<ConnessioneDb>(std::move(c)));
    d->ordine.append(chiave);
    if (d->chiaveAzienda.isEmpty())
        d->chiaveAzienda = chiave;
    return chiave;
}

void GestDatabase::ChiudiDatabase(const QString &chiave)
{
    const auto it = d->connessioni.find(chiave.toUpper());
    if (it == d->connessioni.end())
        return;
    std::shared_ptr<ConnessioneDb> c = *it;
    d->connessioni.erase(it);
    d->ordine.removeAll(c->chiave);
    c->chiudi();
    c.reset();
    if (d->chiaveAzienda.compare(chiave, Qt::CaseInsensitive) == 0)
        d->chiaveAzienda = d->ordine.value(0);
}

void ConnessioneDb::chiudi()
{
    primaDiChiudere();
    if (livelloTrans > 0 && !persa) {
        const AttesaRisposta attesa(risposta);
        db.rollback();
    }
    livelloTrans = 0;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nomeConnessione);
    risposta.reset();
}

bool GestDatabase::ConnessionePersa(const QString &chiave) const
{
    const QString &k = chiave.isEmpty() ? d->chiaveAzienda : chiave;
    const auto it = d->connessioni.constFind(k.toUpper());
    return it != d->connessioni.constEnd() && (*it)->persa;
}

void GestDatabase::Riconnetti(const QString &chiave)
{
    const std::shared_ptr<ConnessioneDb> vecchia =
        d->connessioni.value((chiave.isEmpty() ? d->chiaveAzienda : chiave).toUpper());
    if (!vecchia)
        sollevaDb(vb::ErrOggettoNonValido, Sorgente,
                  QStringLiteral("database non aperto: ") + chiave);
    if (vecchia->tipo == TipoDb::SQLite)
        return; // a file is never lost as a server's connection is
    std::unique_ptr<ConnessioneDb> nuova =
        apriOdbc(vecchia->nome, vecchia->connessioneApertura, vecchia->solaLettura);
    nuova->chiave = vecchia->chiave;
    qCInfo(lcSuiteDb).noquote() << "Riaperto" << NascondiPassword(vecchia->nome) << "come"
                                << vecchia->chiave;
    // The old connection's life token expires with it: the recordsets find the new one by the key.
    d->connessioni.insert(vecchia->chiave.toUpper(),
                          std::shared_ptr<ConnessioneDb>(std::move(nuova)));
    vecchia->chiudi();
}

bool GestDatabase::Aperto(const QString &chiave) const
{
    return d->connessioni.contains(chiave.toUpper());
}

QStringList GestDatabase::Chiavi() const
{
    return d->ordine;
}

std::weak_ptr<const int> GestDatabase::segnoVita() const
{
    return d->vita;
}

ConnessioneDb &GestDatabase::connessione(const QString &chiave)
{
    const QString &k = chiave.isEmpty() ? d->chiaveAzienda : chiave;
    // The keys are kept in capitals, as they are given back ("DB1"): most callers pass one as it
    // is, found without making its capitals first.
    auto it = d->connessioni.constFind(k);
    if (it == d->connessioni.constEnd())
        it = d->connessioni.constFind(k.toUpper());
    if (it == d->connessioni.constEnd())
        sollevaDb(vb::ErrOggettoNonValido, Sorgente,
                  QStringLiteral("database non aperto: ") + chiave);
    return **it;
}

const ConnessioneDb &GestDatabase::connessione(const QString &chiave) const
{
    return const_cast<GestDatabase *>(this)->connessione(chiave);
}

long GestDatabase::Esegui(const QString &chiave, const QString &sql, int opzioni)
{
    const QString sorgente = QStringLiteral("GestDatabase.Esegui");
    ConnessioneDb &c = connessione(chiave);
    c.rilasciaLetture();
    const bool diretta = (opzioni & OpzPassThrough) != 0;
    // A statement of data of the same shape as an earlier one (other values) reuses its
    // translation and its prepared statement; any other is translated and prepared for its run.
    IstruzioneAperta a = !diretta && ConnessioneDb::daTenere(sql, c.tipo)
                             ? c.apri(sql, false, sorgente)
                             : c.esegui(diretta ? sql : c.traduci(sql, false).sql, sorgente);
    c.recordsAffected = a.completa(sorgente);
    a.restituisci();
    if (istruzioneDdl(sql))
        c.dimenticaTabelle();
    return c.recordsAffected;
}

long GestDatabase::RecordsAffected(const QString &chiave) const
{
    return connessione(chiave).recordsAffected;
}

TipoDb GestDatabase::Tipo(const QString &chiave) const
{
    return connessione(chiave).tipo;
}

QString GestDatabase::NomeDatabase(const QString &chiave) const
{
    return connessione(chiave).nome;
}

Variant GestDatabase::LeggiValore(const QString &nome) const
{
    const QString n = nome.toLower();
    const QString marca = QStringLiteral("dbtiposql");
    QString chiave;
    if (n.endsWith(u':' + marca))
        chiave = nome.left(nome.size() - marca.size() - 1);
    else if (n.startsWith(marca + u':'))
        chiave = nome.mid(marca.size() + 1);
    if (!chiave.isNull()) {
        const auto it =
            d->connessioni.constFind((chiave.isEmpty() ? d->chiaveAzienda : chiave).toUpper());
        return Variant(it != d->connessioni.constEnd() && (*it)->tipo == TipoDb::SqlServer);
    }
    return d->valori.value(n);
}

void GestDatabase::ScriviValore(const QString &nome, const Variant &valore)
{
    d->valori.insert(nome.toLower(), valore);
}

void GestDatabase::ImpostaAttesaBlocco(const QString &chiave, int millisecondi)
{
    ConnessioneDb &c = connessione(chiave);
    if (c.tipo == TipoDb::SQLite)
        c.esegui(QStringLiteral("PRAGMA busy_timeout = %1").arg(millisecondi), Sorgente)
            .completa(Sorgente);
    else if (c.tipo == TipoDb::PostgreSQL)
        c.esegui(QStringLiteral("SET lock_timeout = %1").arg(millisecondi), Sorgente)
            .completa(Sorgente);
}

QString GestDatabase::chiaveAzienda() const
{
    return d->chiaveAzienda;
}

void GestDatabase::impostaChiaveAzienda(const QString &chiave)
{
    d->chiaveAzienda = chiave;
}

void ConnessioneDb::errore(const QSqlError &e, const QString &sorgente) const
{
    // Once gone, the connection's later failures (Qt's driver then reports the database closed,
    // without a text of the server's) are told as the loss they come from, with the cause and
    // the server's text of its first failure.
    const bool scaduta = risposta && risposta->scaduta();
    if (tipo != TipoDb::SQLite && (persa || scaduta || erroreConnessionePersa(e))) {
        if (!persa) {
            persa = true;
            causaPersa = testoConnessionePersa();
            if (scaduta) {
                // libpq's text would tell the end that the watchdog made: the cause is the wait.
                const qint64 secondi = risposta->limiteMs() / 1000;
                causaPersa += QStringLiteral(": il server non ha risposto entro %1 (QueryTimeout "
                                             "del testo di collegamento)")
                                  .arg(secondi == 1 ? QStringLiteral("1 secondo")
                                                    : QStringLiteral("%1 secondi").arg(secondi));
            } else {
                testoServerPersa = testoServerConnessionePersa(
                    avvisoFine, e.databaseText().isEmpty() ? e.driverText() : e.databaseText());
            }
        }
        sollevaConCausa(sorgente, causaPersa, testoServerPersa);
    }
    const int esteso = sqlite ? sqlite3_extended_errcode(sqlite) : 0;
    sollevaErroreDb(e, tipo, sorgente, esteso);
}
