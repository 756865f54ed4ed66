#include "invoice_print/Zorna.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TipoTesto = 8;

} // namespace

void Zorna::ElabTestaCopie()
{
    // Whole numbers under the text type code: the print-module engine receives them as text.
    // The copies the run prints itself: when the printer makes them, each is the one printed
    // page and must not read "1 of 3".
    ScriviTesta(u"T_NumCopieTot"_s, TipoTesto, Variant(miCopieFattura));
    ScriviTesta(u"T_NumCopieCor"_s, TipoTesto, Variant(miCopia));
}

void Zorna::ElabTestaIvaPerCassa()
{
    StaIvaPerCassaCorpo = StaIvaPerCassa(mbSplitPayment);
    TestoIvaPerCassa = LegendaIvaPerCassa(StaIvaPerCassaCorpo);
    ScriviTesta(u"T_IvaPerCassa"_s, TipoTesto, Variant(TestoIvaPerCassa));
}
