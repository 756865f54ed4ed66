/*
 * Converts a document line's amounts for a movement line, removing VAT when the prices include it,
 * and tests VAT kinds and gift flags, comparing texts without regard to case.
 */
#include "updates/UtAggCom.h"

#include "common/iva.h"
#include "core/StatoProgramma.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool ugualeTesto(const QString &a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ScorporaDaPrezziIvati(const QString &psTipoIva, const QString &psPrezziIvati)
{
    return (ugualeTesto(psTipoIva, u"0") || ugualeTesto(psTipoIva, u"1"))
           && ugualeTesto(psPrezziIvati, u"S");
}

bool RigaOmaggio(const QString &psOmaggio)
{
    return ugualeTesto(psOmaggio, u"I") || ugualeTesto(psOmaggio, u"S");
}

void ConvValoriRigaDoc(double pdQta, const QString &psTipoIva, double pdAliquota,
                       const QString &psPrezziIvati, qint16 piDecimali, qint16 piDecGest, double,
                       double pdValTotale, double pdValLire, double pdValEuro, double &pdUnitOut,
                       double &pdTotOut, double &pdLireOut, double &pdEuroOut)
{
    if (ScorporaDaPrezziIvati(psTipoIva, psPrezziIvati)) {
        const Variant aliquota(pdAliquota);
        // The total is rounded to the line's decimals, while lire and euro use the company's
        // decimals.
        pdTotOut = ScorporaIva(Variant(pdValTotale), aliquota, piDecimali);
        pdLireOut = ScorporaIva(Variant(pdValLire), aliquota, Programma().DecimaliLira);
        pdEuroOut = ScorporaIva(Variant(pdValEuro), aliquota, Programma().DecimaliEuro);
    } else {
        pdTotOut = pdValTotale;
        pdLireOut = pdValLire;
        pdEuroOut = pdValEuro;
    }
    // A zero quantity would divide by zero, so the unit value takes the total.
    if (pdQta == 0) {
        pdUnitOut = pdTotOut;
        return;
    }
    // Truncated to piDecGest decimals: a total of 10 over quantity 3 with piDecGest 2 gives 3.33.
    pdUnitOut = UtilGenerali::istanza()
                    .Arrotonda(Variant(pdTotOut / pdQta), u"T"_s, 1, -piDecGest)
                    .toDouble();
}
