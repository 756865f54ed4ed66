#include "invoice_print/Zorna.h"

// The footer-derived groups of the header values (totals, withholding and currency, due dates,
// copies, VAT for cash). Not built yet: they write no value and leave the code lists and the
// due-date table the look-up reads as they are.

void Zorna::ElabTestaTotali() {}

void Zorna::ElabTestaRitenuta() {}

void Zorna::ElabTestaScadenze() {}

void Zorna::ElabTestaCopie() {}

void Zorna::ElabTestaIvaPerCassa() {}
