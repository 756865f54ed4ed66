#include "ui_common/ridimensiona.h"

// Windows are not scaled yet: the factor is left as given and nothing is changed.
double RidimensionaForm(QWidget *frm, bool pbSoloCalcolo, double &pdFattore,
                        const QVariantList &pvEccezioni)
{
    Q_UNUSED(frm);
    Q_UNUSED(pbSoloCalcolo);
    Q_UNUSED(pdFattore);
    Q_UNUSED(pvEccezioni);
    return 1.0;
}
