#pragma once

#include "footer/ImportiRiepIva.h"
#include "footer/ListaChiavi.h"
#include "footer/scControPCDCComp.h"

#include <QString>

/// One counter-entry account of a VAT line of the summary: the account's share of the line's
/// amounts and its slices by cost centre and competence. A missing slice fails with error 5,
/// a slice added twice with 457.
class scControP final : public ImportiRiepIva
{
public:
    QString osConto; ///< account code, its key in the line's ocCollControPte
    ListaChiavi<scControPCDCComp> ocCdcCompetenza;

    QString osIndex() const { return osConto; }
    void osIndex(const QString &psNewValue) { osConto = psNewValue; }

    /// True when the account has the slice of the cost centre and competence; never fails.
    bool obCdcCompEsiste(const QString &psCentroDiCosto, const QString &psCompetenza) const;
    /// Appends the slice of the cost centre and competence.
    void AddCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza);
    scControPCDCComp &ogCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza) const;
};
