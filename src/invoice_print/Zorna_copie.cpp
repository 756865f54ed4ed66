#include "invoice_print/Zorna.h"
#include "suite/util/CollVett.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TipoTesto = 8;

} // namespace

void Zorna::ElabCampiCopie()
{
    // Whole numbers under the text type code: the print-module engine receives them as text.
    CampiTesta().ScriviVar(u"T_NumCopieTot"_s, TipoTesto, true, Variant(oiNumCopie));
    CampiTesta().ScriviVar(u"T_NumCopieCor"_s, TipoTesto, true, Variant(miCopia));
}

void Zorna::ElabCampiIvaPerCassa()
{
    StaIvaPerCassaCorpo = StaIvaPerCassa(mbSplitPayment);
    TestoIvaPerCassa = LegendaIvaPerCassa(StaIvaPerCassaCorpo);
    CampiTesta().ScriviVar(u"T_IvaPerCassa"_s, TipoTesto, true, Variant(TestoIvaPerCassa));
}
