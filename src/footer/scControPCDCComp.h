#pragma once

#include "footer/ImportiRiepIva.h"

#include <QString>

/// One slice of a counter-entry account of the VAT summary, by cost centre and competence,
/// keyed by "C" & cost centre & "D" & competence. Public members only.
class scControPCDCComp final : public ImportiRiepIva
{
public:
    QString osKey;           ///< the slice key, its key in the account's ocCdcCompetenza
    QString osCentroDiCosto; ///< cost centre of the slice
    QString osCompetenza;    ///< competence text of the slice
};
