#pragma once

#include <QList>
#include <QString>

class QWidget;

/// How the shared window code finds windows and controls. Controls are known by their names
/// (objectName, compared without regard to case). A control array is the controls of a window
/// that share one name ("txt"), told apart by an index kept in the dynamic property "Index". A
/// window's other members are read and written by name as properties, so that a member declared
/// with Q_PROPERTY (as the window contract declares its members) and a dynamic property serve
/// alike.
namespace controlli {

/// The window's controls, in the order they were created (parents before their children): every
/// named widget of the window but the toolkit's own inner parts (names beginning with "qt_")
/// and other windows.
QList<QWidget *> elenco(const QWidget *frm);

/// True when the control has that name, without regard to case.
bool haNome(const QWidget *controllo, const QString &nome);
/// Makes the control the element with that index of the array nome.
void impostaIndice(QWidget *controllo, const QString &nome, int indice);
/// The index of a control-array member, -1 for a control outside an array.
int indice(const QWidget *controllo);
/// The member of the window's control array with that name and index (-1: the control of that
/// name outside any array), nullptr when none.
QWidget *membro(const QWidget *frm, const QString &nome, int indice);
/// The same for a member that must exist: error 340 when there is none.
QWidget *elemento(const QWidget *frm, const QString &nome, int indice);

/// The screen's active window: the window with the keyboard focus, else the window of the
/// focused control; nullptr when none.
QWidget *finestraAttiva();
/// The screen's active control: the widget with the keyboard focus, else the focus widget of
/// the active window; nullptr when none.
QWidget *controlloAttivo();

} // namespace controlli
