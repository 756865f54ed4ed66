/*
 * Appends invoice-update errors to the inherited list, tagged with this phase's suffix.
 */
#include "updates/UtilAggFatt.h"

using namespace Qt::Literals::StringLiterals;

void UtilAggFatt::AccodaErroreAggFatt(qint32 plNumero, const QString &psTesto)
{
    accoda(plNumero, psTesto, u" di Zorna"_s);
}
