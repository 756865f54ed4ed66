#pragma once

#include <QList>
#include <QString>

class QWidget;

/// How the shared window code finds windows and controls. Controls are known by their names
/// (objectName); the members of a control array share a name and keep their index in the
/// property "vbIndex". A window's other members are read and written by name as properties, so
/// that a member declared with Q_PROPERTY and a dynamic property serve alike.
namespace controlli {

/// The window's controls, in the order they were created (parents before their children): every
/// named widget of the window but the toolkit's own inner parts (names beginning with "qt_")
/// and other windows.
QList<QWidget *> elenco(QWidget *frm);

/// True when the control has that name, without regard to case.
bool haNome(const QWidget *controllo, const QString &nome);
/// The index of a control-array member, -1 for a control outside an array.
int indice(const QWidget *controllo);
/// The member of the window's control array with that name and index, nullptr when none.
QWidget *membro(QWidget *frm, const QString &nome, int indice);

/// The screen's active window: the window with the keyboard focus, else the window of the
/// focused control; nullptr when none.
QWidget *finestraAttiva();
/// The screen's active control: the widget with the keyboard focus, else the focus widget of
/// the active window; nullptr when none.
QWidget *controlloAttivo();

} // namespace controlli
