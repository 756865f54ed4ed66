#include "warehouse/MovimentiMagazzino.h"

#include "warehouse/AggiornaMovimento.h"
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

qint32 MovimentiMagazzino::DisaggiornaMovimento(qint16 piAnno, qint32 plNumReg,
                                                GestRecordset &pgRecordset, QString &psChiaveRighe,
                                                const QString &psTipoRiga,
                                                const Variant &pvMostraAvanz, QString &psChiaveTes,
                                                qint16 piElimina, const QString &psStato,
                                                qint16 &piModoErrore, QString *psErrore)
{
    return ::DisaggiornaMovimento(piAnno, plNumReg, pgRecordset, psChiaveRighe, psTipoRiga,
                                  pvMostraAvanz, psChiaveTes, piElimina, psStato, piModoErrore,
                                  psErrore);
}
