#pragma once

#include "MenuImpostazioni.h"

#include <QObject>
#include <QStringList>

class LancioProgramma;
class MenuServer;
class QTimer;

/// The menu stand-in without its window: settings, link server and program launch. Opening a
/// window starts the program for it, or asks the running program to activate it.
class MenuStandin final : public QObject
{
    Q_OBJECT

public:
    /// The windows the menu can open, in the order it shows them.
    static const QStringList &finestre();
    /// The name as the menu spells it when it is one of the windows (any letter case), else "".
    static QString finestraValida(const QString &nome);

    explicit MenuStandin(QObject *parent = nullptr);
    ~MenuStandin() override;

    /// Reads the settings folder and opens the link's socket; false, with the reason, on failure.
    /// A hub hand-over that a program asked for and that did not end is taken up once the event
    /// loop runs, or when a window's launch of the program comes first.
    bool avvia(const QString &cartella, const QString &percorsoSocket, QString *errore);

    MenuImpostazioni &impostazioni() { return m_impostazioni; }
    MenuServer &server() { return *m_server; }
    LancioProgramma &lancio() { return *m_lancio; }

    /// Opens one of the windows; false, with the reason, when the program cannot be started.
    /// Before it starts the program, a hub hand-over that did not end is taken up.
    bool apriFinestra(const QString &finestra, QString *errore = nullptr);

    /// Watches for the program to have opened the window: every 100 ms while it is registered
    /// the menu sends "preppassaa", to which each open window offers itself for hand-over;
    /// finestraAperta is emitted once the window is among them. Stops when the program ends.
    void attendiApertura(const QString &finestra);

    /// Records a message the menu would show, as one line of the message log in the file.
    static void registraMessaggio(const QString &file, const QString &testo);

Q_SIGNALS:
    void finestraAperta(const QString &finestra);

private:
    void verificaApertura();

    MenuImpostazioni m_impostazioni;
    MenuServer *m_server;
    LancioProgramma *m_lancio;
    QTimer *m_attesaApertura;
    QString m_finestraAttesa;
    bool m_verificaInCorso = false;
    bool m_ripresaInAttesa = false;
};
