#include "invoice_print/Zorna.h"

// The customer, address and co-holder groups of the header values. Not built yet: they write
// no value, so a model naming one of their "T_" names gets the look-up's failure.

void Zorna::ElabTestaCliente() {}

void Zorna::ElabTestaCointestatari() {}
