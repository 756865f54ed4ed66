#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class QObject;
class QWidget;

/// The loaded windows of the program in load order, as the shared code walks them: by
/// position (from 0), from the last, by name (the window's objectName) and by caption, both
/// compared without regard to letter case. A window enters when it is loaded and leaves when
/// it is unloaded or destroyed. The hidden main window, the connection window and the help
/// windows are loaded windows like the others.
class RegistroForm final
{
public:
    RegistroForm() = default;
    RegistroForm(const RegistroForm &) = delete;
    RegistroForm &operator=(const RegistroForm &) = delete;

    /// Adds a window at the end (nothing when it is already there).
    void aggiungi(QWidget *finestra);
    /// Takes a window out (nothing when it is not there).
    void togli(const QWidget *finestra);

    int Count() const;
    /// The window at a position from 0; error 9 outside 0 .. Count() - 1.
    QWidget *Item(int indice) const;
    /// Every loaded window, in load order.
    QList<QWidget *> finestre() const;
    bool contiene(const QWidget *finestra) const;
    /// The position of a window, -1 when it is not loaded.
    int indice(const QWidget *finestra) const;
    /// The first loaded window with that name, nullptr when none.
    QWidget *perNome(const QString &nome) const;

private:
    void pulisci() const;

    mutable QList<QPointer<QWidget>> m_finestre;
    QHash<const QObject *, QMetaObject::Connection> m_connessioni;
};

/// The program's one list of loaded windows.
RegistroForm &Forms();
