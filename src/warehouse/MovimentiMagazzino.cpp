#include "warehouse/MovimentiMagazzino.h"

#include "warehouse/CreaMovimentoDaDocumento_p.h"

MovimentiMagazzino::~MovimentiMagazzino() = default;

MovimentiMagazzino &MovimentiMagazzino::attivo()
{
    // Seam: the program's own posting so far only reserves the movement header of an invoice.
    static MovimentiMagazzinoProgramma programma;
    MovimentiMagazzino *servizio = installato();
    return servizio ? *servizio : programma;
}
