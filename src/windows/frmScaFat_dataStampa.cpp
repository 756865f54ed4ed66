#include "suite/util/UtilGenerali.h"
#include "windows/controlloDataStampa.h"
#include "windows/frmScaFat.h"

bool frmScaFat::ControllaDataStampaOk(const QString &psDataStampa)
{
    // The registers of the single invoice's prefix, else of the prefix typed, else of all.
    std::optional<QString> prefisso;
    if (mbFatturaSingola)
        prefisso = msPreDoc;
    else if (!UtilGenerali::istanza().Vuoto(Variant(testo(90))))
        prefisso = testo(90);
    return ::ControllaDataStampaOk(psDataStampa, prefisso);
}
