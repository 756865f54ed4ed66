#include "common/codiciConto.h"

#include "runtime/VbText.h"

void ScomponiConto(const QString &psCodice, QString &psGruppo, QString &psMastro, QString &psConto)
{
    psGruppo = vb::Left(psCodice, 2);
    if (psCodice.contains(u'-')) {
        psMastro = vb::Mid(psCodice, 4, 2);
        psConto = vb::Mid(psCodice, 7);
    } else {
        psMastro = vb::Mid(psCodice, 3, 2);
        psConto = vb::Mid(psCodice, 5);
    }
}
