/*
 * Checks a print date against single-invoice mode and the document prefix.
 */
#include "windows/frmScaFat.h"

bool frmScaFat::ControllaDataStampaOk(const QString &psDataStampa)
{
    return controllaDataStampa(psDataStampa, mbFatturaSingola, msPreDoc);
}
