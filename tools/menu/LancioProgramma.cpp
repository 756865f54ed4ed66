/*
 * Builds what the program of a menu window needs (its switches, its path, its environment) and
 * starts it as a child process owned by this object. argomenti and percorsoProgramma supply
 * avvia's inputs, and ambiente adds the menu's socket path to the system environment. Only one
 * program runs at a time: avvia refuses while inEsecuzione is true, and terminato reports its end.
 */
#include "LancioProgramma.h"

#include "logging.h"
#include "suite/menu/MenuClientSocket.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

LancioProgramma::LancioProgramma(QObject *parent)
    : QObject(parent)
{}

QStringList LancioProgramma::argomenti(const QString &chiaveMenu, const QString &chiaveProgramma,
                                       const QString &chiaveSecondaria, const QString &finestra,
                                       const QString &fileIni)
{
    // The program key and secondary key become one argument with a blank between them: "P1" and
    // "S2" give "P1 S2"; an empty secondary key leaves "P1" alone.
    QString programma = chiaveProgramma;
    if (!chiaveSecondaria.isEmpty())
        programma += QLatin1Char(' ') + chiaveSecondaria;
    // Each switch and its value as two arguments: the program joins them into the command
    // line "/M key /P prog sec /F window" that ValoreOpzione reads.
    QStringList argomenti{QStringLiteral("/M"), chiaveMenu, QStringLiteral("/P"), programma,
                          QStringLiteral("/F"), finestra};
    if (!fileIni.isEmpty())
        argomenti << QStringLiteral("/I") << fileIni;
    return argomenti;
}

QString LancioProgramma::percorsoProgramma(const QString &impostato)
{
    if (!impostato.isEmpty())
        return impostato;
    const QString accanto =
        QCoreApplication::applicationDirPath() + QStringLiteral("/stampafatture");
    // Otherwise the build's path is used when one was compiled in; failing that the path beside is
    // still returned, so a missing program shows up as a start error in avvia.
    if (QFileInfo(accanto).isExecutable())
        return accanto;
#ifdef SC_PROGRAMMA_COMPILATO
    return QStringLiteral(SC_PROGRAMMA_COMPILATO);
#else
    return accanto;
#endif
}

QProcessEnvironment LancioProgramma::ambiente(QProcessEnvironment base,
                                              const QString &percorsoSocket,
                                              const QString &cartellaHub)
{
    base.insert(QString::fromLatin1(MenuClientSocket::VariabileSocket), percorsoSocket);
    const QString uscita = QStringLiteral("SC_OUTPUT_DIR");
    // An SC_OUTPUT_DIR that the system environment already sets is kept.
    if (base.value(uscita).isEmpty() && !cartellaHub.isEmpty())
        base.insert(uscita, cartellaHub);
    return base;
}

bool LancioProgramma::avvia(const QString &programma, const QStringList &argomenti,
                            const QString &percorsoSocket, QString *errore,
                            const QString &cartellaHub)
{
    if (inEsecuzione()) {
        if (errore)
            *errore = QStringLiteral("Il programma è già in esecuzione");
        return false;
    }
    // Only a process that is not running reaches this point, so deleting it ends no program.
    delete m_processo;
    m_processo = new QProcess(this);
    m_processo->setProcessEnvironment(
        ambiente(QProcessEnvironment::systemEnvironment(), percorsoSocket, cartellaHub));
    m_processo->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_processo, &QProcess::finished, this, [this](int codice, QProcess::ExitStatus stato) {
        // A crash has no exit code of its own: it must not read as a normal end.
        Q_EMIT terminato(stato == QProcess::CrashExit ? -1 : codice);
    });
    m_processo->start(programma, argomenti);
    // Blocks until the start is known; on failure the process object stays, not running, so a
    // later avvia may try again.
    if (!m_processo->waitForStarted()) {
        if (errore)
            *errore = QStringLiteral("Impossibile avviare il programma ") + programma
                      + QStringLiteral(": ") + m_processo->errorString();
        return false;
    }
    // Element 5 is the window that argomenti places after "/F"; value gives "" for a shorter list.
    qCInfo(lcMenu) << "programma avviato:" << programma << "finestra" << argomenti.value(5);
    return true;
}

bool LancioProgramma::inEsecuzione() const
{
    return m_processo && m_processo->state() != QProcess::NotRunning;
}
