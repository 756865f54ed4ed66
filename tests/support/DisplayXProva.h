#pragma once

#include <QString>

#include <sys/types.h>

/// A private X display for one test program: Xvfb on the first free display number, on a local
/// socket only, stopped with the object. For the tests of what only a real X server has (the
/// selection that a middle click and Ctrl+Shift+Insert paste); the offscreen platform has none.
/// Made before the application: the program's QApplication then runs on it (platform "xcb").
class DisplayXProva
{
public:
    DisplayXProva() = default;
    ~DisplayXProva();
    DisplayXProva(const DisplayXProva &) = delete;
    DisplayXProva &operator=(const DisplayXProva &) = delete;

    /// Starts Xvfb and waits until it takes connections; false with the reason when Xvfb or Qt's
    /// X platform plug-in is missing, or the server does not start here.
    bool Avvia(QString &motivo);
    /// The display's name, ":N" (empty before Avvia succeeded).
    QString Nome() const { return m_nome; }

    /// Why the test program runs without a display, for the tests that need one to skip with it.
    static QString MotivoAssenza();
    static void ImpostaMotivoAssenza(const QString &motivo);

private:
    pid_t m_pid = -1;
    QString m_nome;
};
