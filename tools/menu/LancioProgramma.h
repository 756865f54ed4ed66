#pragma once

#include <QObject>
#include <QStringList>

class QProcess;

/// Starts the program for a window, as the menu does: the switches "/M" (menu key), "/P"
/// (program key, a blank, secondary key), "/F" (window) and "/I" (INI file, when set), one
/// argument each, and the menu's socket in the environment.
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

    /// Starts the program; false, with the reason, when it cannot be started.
    bool avvia(const QString &programma, const QStringList &argomenti,
               const QString &percorsoSocket, QString *errore = nullptr);
    bool inEsecuzione() const;

Q_SIGNALS:
    /// The program ended with this exit code; -1 when it crashed.
    void terminato(int codiceUscita);

private:
    QProcess *m_processo = nullptr;
};
