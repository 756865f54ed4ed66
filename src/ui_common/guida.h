#pragma once

#include <QtGlobal>

class QWidget;

/// F1 help for a window: on F1 (key code 112) opens the help topic of the focused control
/// (plHelpContextID negative: take it from the focused control), the contents or the index
/// depending on the shift state. True when help was opened; the key code is then set to 0.
bool MostraGuida(int &KeyCode, int &Shift, QWidget *frm, qint32 &plHelpContextID);
