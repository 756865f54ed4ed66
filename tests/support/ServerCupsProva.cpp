#include "support/ServerCupsProva.h"

#include "support/attesa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cups/cups.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const char *const Backend = R"(#!/bin/sh
# Test backend: writes the job's document and its title, copies and options into the folder
# of the device URI ("prova:<folder>"); the document gets its name once complete.
if [ $# -eq 0 ]; then echo 'direct prova "Unknown" "Prova"'; exit 0; fi
dir=${DEVICE_URI#prova:}
if [ -n "$6" ]; then cat "$6" > "$dir/$1.part"; else cat > "$dir/$1.part"; fi
printf '%s\n%s\n%s\n' "$3" "$4" "$5" > "$dir/$1.info"
mv "$dir/$1.part" "$dir/$1.doc"
exit 0
)";

bool scrivi(const QString &percorso, const QByteArray &testo)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(testo) == testo.size();
}

} // namespace

ServerCupsProva::ServerCupsProva()
    : serverPrecedente(qgetenv("CUPS_SERVER"))
{}

ServerCupsProva::~ServerCupsProva()
{
    Ferma();
    if (serverPrecedente.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", serverPrecedente);
    cupsSetServer(nullptr);
}

bool ServerCupsProva::Avvia(QString &motivo)
{
    const QString cupsdExe =
        QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
    const QString lpadmin = QStandardPaths::findExecutable(u"lpadmin"_s, {u"/usr/sbin"_s});
    if (cupsdExe.isEmpty() || lpadmin.isEmpty()) {
        motivo = u"cupsd o lpadmin non installati"_s;
        return false;
    }
    // A short folder: the socket's path must fit in a socket address.
    cartella = std::make_unique<QTemporaryDir>(u"/tmp/cupsprova-XXXXXX"_s);
    if (!cartella->isValid()) {
        motivo = u"cartella temporanea non creata"_s;
        return false;
    }
    const QString d = cartella->path();
    const bool root = geteuid() == 0;
    for (const char *sotto : {"spool", "state", "cache", "log", "tmp", "bin/backend", "lavori"})
        QDir(d).mkpath(QString::fromLatin1(sotto));
    // cupsd runs its backends as lp when it runs as root: they must reach the jobs' folder.
    if (root) {
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                     | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther);
        QFile::setPermissions(d + u"/lavori"_s, QFileDevice::Permissions(0x7777));
    }
    QFile::link(u"/usr/lib/cups/daemon"_s, d + u"/bin/daemon"_s);
    if (QFileInfo::exists(u"/usr/lib/cups/filter"_s))
        QFile::link(u"/usr/lib/cups/filter"_s, d + u"/bin/filter"_s);
    const QString backend = d + u"/bin/backend/prova"_s;
    scrivi(backend, QByteArray(Backend));
    QFile::setPermissions(backend, QFileDevice::Permissions(0x7555) | QFileDevice::WriteOwner);

    socket = d + u"/cups.sock"_s;
    const QByteArray conf = "Listen " + socket.toUtf8()
                            + "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                              "  </Limit>\n</Policy>\n";
    QByteArray files = root ? "User lp\n" : "";
    const QByteArray du = d.toUtf8();
    files += "ServerRoot " + du + "\nServerBin " + du + "/bin\nRequestRoot " + du
             + "/spool\nStateDir " + du + "/state\nCacheDir " + du + "/cache\nTempDir " + du
             + "/tmp\nAccessLog " + du + "/log/access_log\nErrorLog " + du
             + "/log/error_log\nPageLog " + du + "/log/page_log\n";
    if (!scrivi(d + u"/cupsd.conf"_s, conf) || !scrivi(d + u"/cups-files.conf"_s, files)) {
        motivo = u"configurazione non scritta"_s;
        return false;
    }

    cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cupsd.setStandardOutputFile(QProcess::nullDevice());
    cupsd.start(cupsdExe,
                {u"-f"_s, u"-c"_s, d + u"/cupsd.conf"_s, u"-s"_s, d + u"/cups-files.conf"_s});
    if (!cupsd.waitForStarted(10000)) {
        motivo = u"cupsd non parte: "_s + cupsd.errorString();
        return false;
    }
    avviato = true;
    if (!sc_test::attendi(
            [&] { return QFileInfo::exists(socket) || cupsd.state() != QProcess::Running; }, 15000)
        || cupsd.state() != QProcess::Running) {
        motivo = u"cupsd non è in ascolto: "_s + Registro();
        Ferma();
        return false;
    }
    qputenv("CUPS_SERVER", socket.toUtf8());
    cupsSetServer(socket.toUtf8().constData());

    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    admin.start(lpadmin, {u"-p"_s, Coda(), u"-v"_s, u"prova:"_s + d + u"/lavori"_s, u"-m"_s,
                          u"raw"_s, u"-E"_s});
    if (!admin.waitForFinished(30000) || admin.exitCode() != 0) {
        motivo = u"lpadmin: "_s + QString::fromLocal8Bit(admin.readAll());
        Ferma();
        return false;
    }
    return true;
}

void ServerCupsProva::Ferma()
{
    if (!avviato)
        return;
    avviato = false;
    cupsd.terminate();
    if (!cupsd.waitForFinished(10000)) {
        cupsd.kill();
        cupsd.waitForFinished(5000);
    }
    // No connection of libcups stays open to the server that is gone.
    cupsSetServer(socket.toUtf8().constData());
}

std::optional<ServerCupsProva::Lavoro> ServerCupsProva::AttendiLavoro(int numero, int ms) const
{
    if (!cartella)
        return std::nullopt;
    const QString base = cartella->path() + u"/lavori/"_s + QString::number(numero);
    if (!sc_test::attendi([&] { return QFileInfo::exists(base + u".doc"_s); }, ms))
        return std::nullopt;
    QFile doc(base + u".doc"_s);
    QFile info(base + u".info"_s);
    if (!doc.open(QIODevice::ReadOnly) || !info.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList righe = QString::fromUtf8(info.readAll()).split(u'\n');
    Lavoro l;
    l.documento = doc.readAll();
    l.titolo = righe.value(0);
    l.copie = righe.value(1).toInt();
    l.opzioni = righe.value(2);
    return l;
}

QString ServerCupsProva::Registro() const
{
    if (!cartella)
        return QString();
    QFile f(cartella->path() + u"/log/error_log"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
}

bool ServerCupsProva::comandoCoda(const QString &comando, QString &motivo)
{
    const QString eseguibile =
        QStandardPaths::findExecutable(comando, {u"/usr/sbin"_s, u"/usr/bin"_s});
    if (eseguibile.isEmpty()) {
        motivo = comando + u" non installato"_s;
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(eseguibile, {Coda()});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        motivo = comando + u": "_s + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool ServerCupsProva::FermaCoda(QString &motivo)
{
    return comandoCoda(u"cupsdisable"_s, motivo);
}

bool ServerCupsProva::RifiutaLavori(QString &motivo)
{
    return comandoCoda(u"cupsreject"_s, motivo);
}
