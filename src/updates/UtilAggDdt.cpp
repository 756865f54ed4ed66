/*
 * Lets outside callers append to the posting's list through the protected accoda.
 */
#include "updates/UtilAggDdt.h"

using namespace Qt::Literals::StringLiterals;

void UtilAggDdt::AccodaErroreAggDdt(qint32 plNumero, const QString &psTesto)
{
    accoda(plNumero, psTesto, u" di AggDdt"_s);
}
