#pragma once

#include "runtime/Variant.h"

#include <QString>

class GestRecordset;

/// Records the last purchase of a posted movement line from the movement's supplier in
/// ArticoliFor, the row of the article, its levels (a level line's own as far as the article's
/// prices distinguish them and levels are managed, else "~ç~") and the supplier's account, created
/// when missing: date, currency, unit cost with the line's share of the movement's expenses
/// (pdTotaleSpese, psRipartSpesePercVal as for CalcolaValoreUnitario) and unit of measure. A line
/// without a positive unit value, or with a negative stock quantity, records nothing; a purchase
/// older than the stored one leaves the row as it is. The line is read under the fixed names
/// MovMagDett and MovMagLiv whatever table psTabRighe names. Returns 0; errors rise to the caller
/// (the line's retry), the recordset of the row being closed in every case.
Variant AggiornaArticoliFor(GestRecordset &pgRecordset, const QString &psChiaveTes,
                            const QString &psChiaveRighe, const QString &psTipoRiga,
                            const QString &psTabRighe, const double &pdTotaleSpese,
                            const QString &psRipartSpesePercVal);
