#pragma once

#include <QString>

class QObject;
class QWidget;

// Control arrays: the controls of a window that share one name (their objectName, "txt") and
// are told apart by an index (the dynamic property "Index"), as the shared code addresses them.

/// Makes the control element indice of the array nome.
void ImpostaIndiceControllo(QWidget *controllo, const QString &nome, int indice);
/// The index of a control in its array, -1 when it belongs to none.
int IndiceControllo(const QObject *controllo);
/// The element of the array nome with that index among the window's controls, nullptr when
/// there is none.
QWidget *ElementoMatrice(const QWidget *finestra, const QString &nome, int indice);
