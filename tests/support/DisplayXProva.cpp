#include "support/DisplayXProva.h"

#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString g_motivoAssenza = u"no X display was started for this test program"_s;

/// The longest wait for Xvfb to tell its display number.
constexpr int AttesaAvvioMs = 15000;

} // namespace

DisplayXProva::~DisplayXProva()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int stato = 0;
    for (int i = 0; i < 300 && ::waitpid(m_pid, &stato, WNOHANG) == 0; ++i)
        ::usleep(10000);
    if (::waitpid(m_pid, &stato, WNOHANG) == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &stato, 0);
    }
}

bool DisplayXProva::Avvia(QString &motivo)
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty()) {
        motivo = u"Xvfb is not installed (Debian package xvfb)"_s;
        return false;
    }
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms/libqxcb.so"_s;
    if (!QFile::exists(plugin)) {
        motivo =
            u"Qt's X platform plug-in is missing (Debian package qt6-qpa-plugins): "_s + plugin;
        return false;
    }
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        motivo = u"pipe: "_s + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const QByteArray programma = QFile::encodeName(xvfb);
    // Xvfb writes the display number it took to this descriptor once it takes connections.
    const QByteArray descrittore = QByteArray::number(tubo[1]);
    const pid_t pid = ::fork();
    if (pid < 0) {
        motivo = u"fork: "_s + QString::fromLocal8Bit(strerror(errno));
        ::close(tubo[0]);
        ::close(tubo[1]);
        return false;
    }
    if (pid == 0) {
        // The server ends with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::fcntl(tubo[1], F_SETFD, 0);
        const int nulla = ::open("/dev/null", O_RDWR);
        ::dup2(nulla, 0);
        ::dup2(nulla, 1);
        ::dup2(nulla, 2);
        ::execl(programma.constData(), "Xvfb", "-displayfd", descrittore.constData(), "-nolisten",
                "tcp", "-screen", "0", "1024x768x24", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    m_pid = pid;
    ::close(tubo[1]);
    QByteArray letto;
    pollfd attesa{tubo[0], POLLIN, 0};
    while (!letto.contains('\n') && ::poll(&attesa, 1, AttesaAvvioMs) > 0) {
        char blocco[32];
        const ssize_t n = ::read(tubo[0], blocco, sizeof blocco);
        if (n <= 0)
            break;
        letto.append(blocco, n);
    }
    ::close(tubo[0]);
    bool numero = false;
    const int display = letto.trimmed().toInt(&numero);
    if (!letto.contains('\n') || !numero) {
        motivo = u"Xvfb did not start (it told no display number within "_s
                 + QString::number(AttesaAvvioMs / 1000) + u" s)"_s;
        return false;
    }
    m_nome = u":"_s + QString::number(display);
    return true;
}

QString DisplayXProva::MotivoAssenza()
{
    return g_motivoAssenza;
}

void DisplayXProva::ImpostaMotivoAssenza(const QString &motivo)
{
    g_motivoAssenza = motivo;
}
