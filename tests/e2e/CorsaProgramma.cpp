/*
 * Runs the program under test inside a sandbox folder and reads back what it left there. The
 * constructor makes the sandbox subfolders; ambiente() builds each child's environment from them,
 * from the variables added by impostaVariabile and from the actions file written by impostaAzioni,
 * so those calls must come before the runs they should affect. A random marker placed in every
 * child's environment lets processiRimasti find leftover processes through /proc, and the
 * destructor kills them. The database helpers use the demo company's azienda.db: righe and
 * istantanea read it only, while modificaAzienda writes between runs.
 */
#include "e2e/CorsaProgramma.h"

#include "support/ConnessioniSqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// processiRimasti looks for the exact entry "SC_E2E_CORSA=<marker>" in each process's environment.
const QString VariabileMarcatore = u"SC_E2E_CORSA"_s;

} // namespace

// The marker is a fresh UUID, so tests running side by side never match each other's processes.
CorsaProgramma::CorsaProgramma()
    : m_marcatore(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    // Without a valid folder no subfolder is made; valida() lets callers notice this.
    if (!m_cartella.isValid())
        return;
    for (const char *sotto : {"home", "config", "data", "cache", "run", "unita", "sc-config"})
        QDir().mkpath(percorso(QString::fromLatin1(sotto)));
    // The folder handed out as XDG_RUNTIME_DIR is limited to its owner; Qt warns when that folder
    // is open to others.
    QFile::setPermissions(percorso(u"run"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

CorsaProgramma::~CorsaProgramma()
{
    // SIGKILL cannot be caught, so no leftover process keeps using the sandbox once m_cartella
    // removes it after this body.
    for (qint64 pid : processiRimasti())
        ::kill(pid_t(pid), SIGKILL);
    // Backwards: a variable changed twice gets back its first value.
    for (auto i = m_ambientePrima.crbegin(); i != m_ambientePrima.crend(); ++i) {
        // A nullopt means the variable was unset before the change, so it is unset again rather
        // than set to empty.
        const auto &[nome, valore] = *i;
        if (valore)
            qputenv(nome.constData(), *valore);
        else
            qunsetenv(nome.constData());
    }
}

QProcessEnvironment CorsaProgramma::ambiente() const
{
    // Inherited variables such as PATH pass through; the fixed values below override any inherited
    // ones.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const std::pair<QString, QString> valori[] = {
        {u"QT_QPA_PLATFORM"_s, u"offscreen"_s},
        {u"SC_MESSAGES_LOG"_s, registro()},
        {u"SC_MENU_SOCKET"_s, socket()},
        {u"HOME"_s, percorso(u"home"_s)},
        {u"XDG_CONFIG_HOME"_s, percorso(u"config"_s)},
        {u"XDG_DATA_HOME"_s, percorso(u"data"_s)},
        {u"XDG_CACHE_HOME"_s, percorso(u"cache"_s)},
        {u"XDG_RUNTIME_DIR"_s, percorso(u"run"_s)},
        {u"SC_CONFIG_DIR"_s, percorso(u"sc-config"_s)},
        {u"SC_DRIVE_ROOT"_s, percorso(u"unita"_s)},
        {VariabileMarcatore, QString::fromLatin1(m_marcatore)},
    };
    for (const auto &[nome, valore] : valori)
        ambiente.insert(nome, valore);
    // Test variables go in after the fixed ones, so a test can override even HOME; for a name
    // added twice, the later value wins.
    for (const auto &[nome, valore] : m_variabili)
        ambiente.insert(nome, valore);
    // When no actions were set, an inherited SC_TEST_ACTIONS is dropped so an outer value cannot
    // drive the program.
    if (!m_azioni.isEmpty())
        ambiente.insert(u"SC_TEST_ACTIONS"_s, m_azioni);
    else
        ambiente.remove(u"SC_TEST_ACTIONS"_s);
    // The run's own messages only: the program's debug output stays off.
    ambiente.remove(u"QT_LOGGING_RULES"_s);
    ambiente.remove(u"SC_OUTPUT_DIR"_s);
    return ambiente;
}

void CorsaProgramma::applicaAmbiente()
{
    const QProcessEnvironment nuovo = ambiente();
    for (const QString &nome : nuovo.keys()) {
        const QByteArray chiave = nome.toLocal8Bit();
        const QByteArray valore = nuovo.value(nome).toLocal8Bit();
        // qgetenv gives empty text both for unset and for empty variables, so the IsSet check is
        // what keeps an unset variable from being taken as already set to "". Unchanged variables
        // are not recorded, so the destructor only undoes real changes.
        if (qgetenv(chiave.constData()) == valore && qEnvironmentVariableIsSet(chiave.constData()))
            continue;
        // A second call records the value set by the first call as the "before" value; walking the
        // list backwards undoes that entry first.
        m_ambientePrima.append({chiave, qEnvironmentVariableIsSet(chiave.constData())
                                            ? std::optional<QByteArray>(qgetenv(chiave.constData()))
                                            : std::nullopt});
        qputenv(chiave.constData(), valore);
    }
}

void CorsaProgramma::impostaVariabile(const QString &nome, const QString &valore)
{
    m_variabili.append({nome, valore});
}

QJsonObject CorsaProgramma::azione(const QString &finestra, const QString &tipo,
                                   const QString &controllo, int indice, const QJsonValue &valore)
{
    QJsonObject o{{u"finestra"_s, finestra}, {u"azione"_s, tipo}};
    // Empty controllo, negative indice and undefined valore are left out: azione("F", "clic",
    // "ComStampa") gives {"finestra":"F","azione":"clic","controllo":"ComStampa"}.
    if (!controllo.isEmpty())
        o.insert(u"controllo"_s, controllo);
    if (indice >= 0)
        o.insert(u"indice"_s, indice);
    if (!valore.isUndefined())
        o.insert(u"valore"_s, valore);
    return o;
}

void CorsaProgramma::impostaAzioni(const QList<QJsonObject> &azioni)
{
    m_azioni = percorso(u"azioni.jsonl"_s);
    QFile file(m_azioni);
    // Truncate replaces the actions of any earlier call instead of adding to them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // One compact JSON object per line, each followed by a newline.
    for (const QJsonObject &azione : azioni)
        file.write(QJsonDocument(azione).toJson(QJsonDocument::Compact) + '\n');
}

bool CorsaProgramma::creaDemo(QString *errore)
{
    // Success needs a normal exit with code 0 within 60 s; in any other case the merged output
    // goes back as the reason, and errore may be null.
    const Esito esito = esegui(QStringLiteral(SC_DEMO), {u"--crea"_s, demo()}, 60000);
    if (esito.finito && esito.stato == QProcess::NormalExit && esito.codice == 0)
        return true;
    if (errore)
        *errore = QString::fromLocal8Bit(esito.uscita);
    return false;
}

QStringList CorsaProgramma::argomentiFinestra(const QString &finestra) const
{
    return {u"--config"_s, demo(),   u"--socket"_s,          socket(),
            u"--open"_s,   finestra, u"--quit-when-closed"_s};
}

CorsaProgramma::Esito CorsaProgramma::eseguiFinestra(const QString &finestra, int limiteMs)
{
    return esegui(QStringLiteral(SC_MENU_STANDIN), argomentiFinestra(finestra), limiteMs);
}

CorsaProgramma::Esito CorsaProgramma::esegui(const QString &programma, const QStringList &argomenti,
                                             int limiteMs)
{
    // A default Avvio means the ambiente() environment, no standard input and the caller's
    // session.
    return esegui(programma, argomenti, limiteMs, Avvio());
}

CorsaProgramma::Esito CorsaProgramma::esegui(const QString &programma, const QStringList &argomenti,
                                             int limiteMs, const Avvio &avvio)
{
    Esito esito;
    QProcess processo;
    // An environment given in Avvio replaces ambiente() entirely, so unless the caller put the
    // marker in it, processiRimasti will not find that process.
    processo.setProcessEnvironment(avvio.ambiente.value_or(ambiente()));
    processo.setWorkingDirectory(m_cartella.path());
    // Standard error is merged into standard output, so uscita holds both, interleaved as written.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    if (avvio.senzaTerminale)
        processo.setChildProcessModifier([] { ::setsid(); });
    processo.start(programma, argomenti);
    // The limit is applied separately to starting and to finishing, so the total wait can reach
    // twice limiteMs plus the 5 s after a kill.
    if (!processo.waitForStarted(limiteMs)) {
        esito.uscita = processo.errorString().toLocal8Bit();
        return esito;
    }
    if (avvio.ingresso) {
        processo.write(*avvio.ingresso);
        // Closing the channel sends end of input, so a program that reads until the end does not
        // wait forever.
        processo.closeWriteChannel();
    }
    esito.finito = processo.waitForFinished(limiteMs);
    // After the kill, the short wait lets exitCode and exitStatus describe the ended process;
    // finito stays false.
    if (!esito.finito) {
        processo.kill();
        processo.waitForFinished(5000);
    }
    esito.codice = processo.exitCode();
    esito.stato = processo.exitStatus();
    // Read only after the end, so everything the process wrote is still buffered here.
    esito.uscita = processo.readAll();
    return esito;
}

QList<CorsaProgramma::Messaggio> CorsaProgramma::messaggi() const
{
    QList<Messaggio> elenco;
    QFile file(registro());
    if (!file.open(QIODevice::ReadOnly))
        return elenco;
    // One JSON object per line. A line that is not a JSON object still yields a message, with
    // empty kind and text and style 0.
    while (!file.atEnd()) {
        const QByteArray riga = file.readLine().trimmed();
        if (riga.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(riga).object();
        Messaggio m;
        m.tipo = o.value(u"kind"_s).toString();
        m.testo = o.value(u"text"_s).toString();
        for (const QJsonValue &p : o.value(u"buttons"_s).toArray())
            m.pulsanti << p.toString();
        m.stile = o.value(u"style"_s).toInt();
        elenco << m;
    }
    return elenco;
}

QList<qint64> CorsaProgramma::processiRimasti() const
{
    QList<qint64> rimasti;
    // environ holds NUL-separated "NAME=value" entries; comparing whole entries means a value that
    // merely begins with the marker does not match.
    const QByteArray cercato = VariabileMarcatore.toLatin1() + '=' + m_marcatore;
    // This process is skipped, because applicaAmbiente may have put the marker into its own
    // environment.
    const qint64 proprio = QCoreApplication::applicationPid();
    const QStringList voci = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &voce : voci) {
        bool numero = false;
        const qint64 pid = voce.toLongLong(&numero);
        // Non-numeric entries of /proc, such as "self", are not processes.
        if (!numero || pid == proprio)
            continue;
        QFile ambiente(u"/proc/"_s + voce + u"/environ"_s);
        // An environ that cannot be opened, such as another user's process, is skipped.
        if (!ambiente.open(QIODevice::ReadOnly)
            || !ambiente.readAll().split('\0').contains(cercato))
            continue;
        QFile stato(u"/proc/"_s + voce + u"/stat"_s);
        // A zombie has ended; only its parent's wait is missing.
        if (stato.open(QIODevice::ReadOnly) && stato.readAll().contains(") Z "))
            continue;
        rimasti << pid;
    }
    return rimasti;
}

int CorsaProgramma::righeLock() const
{
    const QStringList r = righe(u"SELECT COUNT(*) FROM LockGest"_s);
    // COUNT(*) gives exactly one row; an empty result from a failed read gives -1.
    return r.size() == 1 ? r[0].toInt() : -1;
}

QStringList CorsaProgramma::righe(const QString &sql) const
{
    return righeFile(demo() + u"/azienda.db"_s, sql);
}

QStringList CorsaProgramma::righeFile(const QString &file, const QString &sql, QString *errore)
{
    QStringList righe;
    // inSolaLettura runs the lambda on the opened database; when it returns a non-empty text, that
    // text replaces any query error in errore.
    const QString erroreApertura = sc_test::inSolaLettura(file, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            if (errore)
                *errore = query.lastError().text();
            return;
        }
        while (query.next()) {
            QStringList valori;
            // Unlike Db::righe, NULL becomes empty text here, so NULL and '' look the same.
            for (int i = 0; i < query.record().count(); ++i)
                valori << query.value(i).toString();
            righe << valori.join(u'|');
        }
    });
    if (errore && !erroreApertura.isEmpty())
        *errore = erroreApertura;
    return righe;
}

bool CorsaProgramma::riscriviIni(const QString &file,
                                 const QList<std::pair<QString, QString>> &valori)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString testo = QString::fromUtf8(f.readAll());
    f.close();
    for (const auto &[chiave, valore] : valori) {
        // The key is escaped so it matches literally, and MultilineOption anchors ^ and $ at each
        // line: key "Porta" with value "9100" turns every "Porta=80" line into "Porta=9100".
        const QRegularExpression riga(u"^"_s + QRegularExpression::escape(chiave) + u"=.*$"_s,
                                      QRegularExpression::MultilineOption);
        // The file is only written after every key is found, so a missing key leaves it unchanged.
        if (!testo.contains(riga))
            return false;
        testo.replace(riga, chiave + u'=' + valore);
    }
    // A short write counts as a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && f.write(testo.toUtf8()) == testo.toUtf8().size();
}

bool CorsaProgramma::modificaAzienda(const QString &sql, QString *errore) const
{
    // The marker makes this connection name unique to the run, so other runs' connections are
    // never replaced; it is removed at the end.
    const QString connessione = u"e2e-modifica-"_s + QString::fromLatin1(m_marcatore);
    bool fatto = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connessione);
        db.setDatabaseName(demo() + u"/azienda.db"_s);
        if (db.open()) {
            QSqlQuery query(db);
            // An UPDATE that matches no row runs without error but still returns false.
            fatto = query.exec(sql) && query.numRowsAffected() > 0;
            *errore = query.lastError().text();
        } else {
            *errore = db.lastError().text();
        }
        // db is still in scope here, but the block ends it before removeDatabase, so no handle
        // outlives the connection.
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
    return fatto;
}

QStringList CorsaProgramma::istantanea() const
{
    QStringList tutte;
    // Unlike Db::dump, SQLite's internal tables are included. The name is quoted so names with
    // spaces work, and rows are ordered by rowid.
    for (const QString &tabella :
         righe(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s)) {
        tutte << u"--"_s + tabella;
        tutte << righe(u"SELECT * FROM \""_s + tabella + u"\" ORDER BY rowid"_s);
    }
    return tutte;
}
