#include "support/ServerPostgresProva.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <signal.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString cartellaProgrammi()
{
    QStringList versioni =
        QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versioni.begin(), versioni.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : std::as_const(versioni)) {
        const QString bin = u"/usr/lib/postgresql/"_s + v + u"/bin"_s;
        if (QFile::exists(bin + u"/initdb"_s))
            return bin;
    }
    return QString();
}

/// A TCP port of 127.0.0.1 that nobody listens on now, as the system gives one to a socket bound
/// to port 0; 0 when none is given.
int portaLibera()
{
    QTcpServer prova;
    if (!prova.listen(QHostAddress::LocalHost, 0))
        return 0;
    return prova.serverPort();
}

/// Whether the server's last start in the folder failed on its TCP port, taken meanwhile.
bool portaOccupata(const QString &cartella)
{
    QFile registro(cartella + u"/server.log"_s);
    return registro.open(QIODevice::ReadOnly)
           && registro.readAll().contains("could not bind IPv4 address");
}

} // namespace

ServerPostgresProva::ServerPostgresProva(Ascolto ascolto)
    : m_ascolto(ascolto)
{}

ServerPostgresProva::~ServerPostgresProva()
{
    Ferma();
}

bool ServerPostgresProva::comando(const QString &programma, const QStringList &argomenti,
                                  QString &uscita) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (m_proprietario.isEmpty())
        p.start(m_bin + u'/' + programma, argomenti);
    else
        p.start(u"runuser"_s,
                QStringList{u"-u"_s, m_proprietario, u"--"_s, m_bin + u'/' + programma}
                    + argomenti);
    const bool finito = p.waitForStarted() && p.waitForFinished(120000);
    uscita = QString::fromLocal8Bit(p.readAll()).trimmed();
    return finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ServerPostgresProva::Avvia(QString &motivo)
{
    m_bin = cartellaProgrammi();
    if (m_bin.isEmpty()) {
        motivo = u"PostgreSQL server binaries (initdb) not found"_s;
        return false;
    }
    if (::geteuid() == 0)
        m_proprietario = u"postgres"_s;
    m_cartella = std::make_unique<QTemporaryDir>(u"/tmp/sc-pgprova-XXXXXX"_s);
    if (!m_cartella->isValid()) {
        motivo = u"no temporary folder"_s;
        return false;
    }
    if (!m_proprietario.isEmpty()
        && QProcess::execute(u"chown"_s, {m_proprietario, m_cartella->path()}) != 0) {
        motivo = u"the folder cannot be given to "_s + m_proprietario;
        return false;
    }
    QString uscita;
    if (!comando(u"initdb"_s,
                 {u"-D"_s, Cartella() + u"/data"_s, u"-U"_s, u"sc_prova"_s, u"--auth=trust"_s,
                  u"-E"_s, u"UTF8"_s, u"--locale=C.UTF-8"_s},
                 uscita)) {
        motivo = u"initdb failed: "_s + uscita.section(u'\n', -1);
        return false;
    }
    // The free port found may be taken by another program before the server binds it: the
    // server then refuses to start, and a new port is tried.
    bool avviato = false;
    for (int prova = 0; !avviato && prova < 5; ++prova) {
        if (m_ascolto == Ascolto::AncheTcp) {
            m_porta = portaLibera();
            if (m_porta == 0) {
                motivo = u"no free TCP port on 127.0.0.1"_s;
                return false;
            }
        }
        avviato = Riavvia(motivo);
        if (m_ascolto == Ascolto::SoloSocket || !portaOccupata(Cartella()))
            break;
    }
    if (!avviato)
        return false;
    for (const QString &sql : {u"CREATE DATABASE sc_prova"_s, u"CREATE EXTENSION citext"_s}) {
        if (!comando(u"psql"_s,
                     {u"-h"_s, Cartella(), u"-p"_s, QString::number(m_porta), u"-U"_s,
                      u"sc_prova"_s, u"-d"_s,
                      sql.startsWith(u"CREATE DATABASE"_s) ? u"postgres"_s : u"sc_prova"_s,
                      u"-qAt"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-c"_s, sql},
                     uscita)) {
            motivo = sql + u": "_s + uscita;
            return false;
        }
    }
    return true;
}

bool ServerPostgresProva::Riavvia(QString &motivo)
{
    QString uscita;
    const QString indirizzi = m_ascolto == Ascolto::AncheTcp ? u"127.0.0.1"_s : QString();
    m_avviato =
        comando(u"pg_ctl"_s,
                {u"-D"_s, Cartella() + u"/data"_s, u"-l"_s, Cartella() + u"/server.log"_s, u"-w"_s,
                 u"-t"_s, u"60"_s, u"-o"_s,
                 u"-c listen_addresses='"_s + indirizzi + u"' -c unix_socket_directories='"_s
                     + Cartella() + u"' -p "_s + QString::number(m_porta) + u" -c fsync=off"_s,
                 u"start"_s},
                uscita);
    if (!m_avviato)
        motivo = u"the server did not start: "_s + uscita;
    return m_avviato;
}

bool ServerPostgresProva::Ferma()
{
    if (!m_avviato)
        return false;
    QString uscita;
    m_avviato = !comando(
        u"pg_ctl"_s,
        {u"-D"_s, Cartella() + u"/data"_s, u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s}, uscita);
    return !m_avviato;
}

QString ServerPostgresProva::Connessione() const
{
    return u"Driver={PostgreSQL Unicode};Servername="_s + Cartella() + u";Port="_s
           + QString::number(m_porta) + u";Database=sc_prova;UID=sc_prova"_s;
}

QString ServerPostgresProva::ConnessioneTcp() const
{
    return u"Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port="_s + QString::number(m_porta)
           + u";Database=sc_prova;UID=sc_prova"_s;
}

QString ServerPostgresProva::Cartella() const
{
    return m_cartella ? m_cartella->path() : QString();
}

BackendInPausa::BackendInPausa(const QList<qint64> &pid)
    : m_pid(pid)
{
    m_fermi = !pid.isEmpty();
    for (const qint64 p : pid)
        m_fermi = ::kill(pid_t(p), SIGSTOP) == 0 && m_fermi;
}

void BackendInPausa::Riprendi()
{
    for (const qint64 p : std::as_const(m_pid))
        ::kill(pid_t(p), SIGCONT);
    m_pid.clear();
}
