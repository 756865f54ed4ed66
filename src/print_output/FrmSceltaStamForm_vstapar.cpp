// The destination window's call of the preview size dialog.

#include "print_output/FrmSceltaStamForm.h"
#include "print_output/frmVStaPar.h"

void FrmSceltaStamForm::MostraGrandezzaVideo(int &piVsbProp, int &piCheMemVid)
{
    // A dialog closed without OK leaves both values as they were.
    bool memorizza = piCheMemVid != 0;
    if (ChiediGrandezzaVideo(piVsbProp, memorizza))
        piCheMemVid = memorizza ? 1 : 0;
}
