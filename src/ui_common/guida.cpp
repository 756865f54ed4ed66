#include "ui_common/guida.h"

// There is no help viewer yet: no key opens help.
bool MostraGuida(int &KeyCode, int &Shift, QWidget *frm, qint32 &plHelpContextID)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    Q_UNUSED(frm);
    Q_UNUSED(plHelpContextID);
    return false;
}
