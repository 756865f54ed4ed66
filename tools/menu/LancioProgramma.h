#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

class QProcess;

/// Starts the program for a window, as the menu does: the switches "/M" (menu key), "/P"
/// (program key, a blank, secondary key), "/F" (window) and "/I" (INI file, when set), one
/// argument each, and the menu's socket in the environment. The program's output folder
/// (SC_OUTPUT_DIR) is the menu's hub folder unless the environment already sets it, so that the
/// ".hub" files the program writes are the ones the menu sends.
class LancioProgramma final : public QObject
{
    Q_OBJECT

public:
    explicit LancioProgramma(QObject *parent = nullptr);

    /// The program's switches.
    static QStringList argomenti(const QString &chiaveMenu, const QString &chiaveProgramma,
                                 const QString &chiaveSecondaria, const QString &finestra,
                                 const QString &fileIni);
    /// The program to start: the setting when given, else "stampafatture" next to the
    /// stand-in, else the one of the build the stand-in comes from.
    static QString percorsoProgramma(const QString &impostato);

    /// The program's environment: base with the menu's socket, and SC_OUTPUT_DIR set to
    /// cartellaHub when base has none and cartellaHub is not empty.
    static QProcessEnvironment ambiente(QProcessEnvironment base, const QString &percorsoSocket,
                                        const QString &cartellaHub);

    /// Starts the program; false, with the reason, when it cannot be started.
    bool avvia(const QString &programma, const QStringList &argomenti,
               const QString &percorsoSocket, QString *errore = nullptr,
               const QString &cartellaHub = QString());
    bool inEsecuzione() const;

Q_SIGNALS:
    /// The program ended with this exit code; -1 when it crashed.
    void terminato(int codiceUscita);

private:
    QProcess *m_processo = nullptr;
};
