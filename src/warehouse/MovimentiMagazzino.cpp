#include "warehouse/MovimentiMagazzino.h"

#include "warehouse/CreaMovimentoDaDocumento_p.h"
#include "warehouse/interrogazioniMovimento.h"

MovimentiMagazzino::~MovimentiMagazzino() = default;

MovimentiMagazzino &MovimentiMagazzino::attivo()
{
    MovimentiMagazzino *servizio = installato();
    return servizio ? *servizio : programma();
}

MovimentiMagazzino &MovimentiMagazzino::programma()
{
    // Seam: the program's own posting so far reserves the movement header of an invoice and
    // reads a movement's header.
    static MovimentiMagazzinoProgramma proprio;
    return proprio;
}

qint32 MovimentiMagazzinoProgramma::LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg,
                                                          GestRecordset &pgRecordset,
                                                          QString &psChiaveTestata)
{
    return ::LeggiTestataMovimento(piAnno, plNumReg, pgRecordset, psChiaveTestata);
}
