// The destination window's call of the preview size dialog.

#include "print_output/FrmSceltaStamForm.h"

void FrmSceltaStamForm::MostraGrandezzaVideo(int &piVsbProp, int &piCheMemVid)
{
    // Until the preview size dialog frmVStaPar is part of the program, the values stay as they
    // are, as when the dialog is confirmed without a change. Its call goes here: load it, set
    // VsbProp and CheMemVid, show it modally (MostraForm with -1, 1, 0), read both back, unload.
    Q_UNUSED(piVsbProp);
    Q_UNUSED(piCheMemVid);
}
