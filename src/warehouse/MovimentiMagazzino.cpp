/*
 * Implements the warehouse movement service. Most base methods are thin forwards to free functions
 * of the same name, passing every argument through unchanged. attivo picks the installed service
 * when there is one, else the program's own MovimentiMagazzinoProgramma. That built-in object is a
 * function-local static, created on first use and kept for the whole run. The program's subclass
 * overrides header reading here, and the base keeps reversal, posting and scratch copy.
 */
#include "warehouse/MovimentiMagazzino.h"

#include "warehouse/AggiornaMovMagazzino.h"
#include "warehouse/AggiornaMovimento.h"
#include "warehouse/CreaMovimentoDaDocumento_p.h"
#include "warehouse/interrogazioniMovimento.h"

MovimentiMagazzino::~MovimentiMagazzino() = default;

// Callers go through attivo, so an installed replacement takes over every call without changes at
// the call sites.
MovimentiMagazzino &MovimentiMagazzino::attivo()
{
    MovimentiMagazzino *servizio = installato();
    return servizio ? *servizio : programma();
}

MovimentiMagazzino &MovimentiMagazzino::programma()
{
    // Built on the first call and shared by every later call.
    static MovimentiMagazzinoProgramma proprio;
    return proprio;
}

qint32 MovimentiMagazzinoProgramma::LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg,
                                                          GestRecordset &pgRecordset,
                                                          QString &psChiaveTestata,
                                                          ErroreCorrente *pErrore)
{
    // The leading :: calls the free function, not this member, which would otherwise call itself.
    return ::LeggiTestataMovimento(piAnno, plNumReg, pgRecordset, psChiaveTestata, pErrore);
}

qint32 MovimentiMagazzino::DisaggiornaMovimento(qint16 piAnno, qint32 plNumReg,
                                                GestRecordset &pgRecordset, QString &psChiaveRighe,
                                                const QString &psTipoRiga,
                                                const Variant &pvMostraAvanz, QString &psChiaveTes,
                                                qint16 piElimina, const QString &psStato,
                                                qint16 &piModoErrore, QString *psErrore)
{
    // Return value and out-parameters are those of the free function, unchanged.
    return ::DisaggiornaMovimento(piAnno, plNumReg, pgRecordset, psChiaveRighe, psTipoRiga,
                                  pvMostraAvanz, psChiaveTes, piElimina, psStato, piModoErrore,
                                  psErrore);
}

qint32 MovimentiMagazzino::AggiornaMovMagazzino(qint16 piAnno, qint32 plNumReg, bool pbMostraAvanz,
                                                bool pbStorno, QString &psChiaveLock,
                                                bool pbMantieniRighe, QString *psErrore)
{
    return ::AggiornaMovMagazzino(piAnno, plNumReg, pbMostraAvanz, pbStorno, psChiaveLock,
                                  pbMantieniRighe, psErrore);
}

bool MovimentiMagazzino::CopiaMovInAppoggio(qint16 piAnno, qint32 plNumReg,
                                            const QString &psTabDett, const QString &psTabDettApp,
                                            const QString &psTabLiv, const QString &psTabLivApp,
                                            const QString &psTabMatr, const QString &psTabMatrApp,
                                            const QString &psTabRint, const QString &psTabRintApp,
                                            qint16 piModoBlocco, bool pbUsaChiaveBlocco,
                                            QString &psChiaveLock, ErroreCorrente *pErrore)
{
    return ::CopiaMovInAppoggio(piAnno, plNumReg, psTabDett, psTabDettApp, psTabLiv, psTabLivApp,
                                psTabMatr, psTabMatrApp, psTabRint, psTabRintApp, piModoBlocco,
                                pbUsaChiaveBlocco, psChiaveLock, pErrore);
}
