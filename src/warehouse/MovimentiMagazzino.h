#pragma once

#include "runtime/VbDate.h"
#include "suite/ServizioInstallabile.h"

#include <QString>

struct ErroreCorrente;
class GestRecordset;
class Variant;

/// The warehouse posting as the numbering of both invoice engines and the post-print updates reach
/// it. The program's own implementation serves unless another is installed (a test installs a
/// recording or failing one). Each operation keeps the argument order of the legacy procedure.
class MovimentiMagazzino : public ServizioInstallabile<MovimentiMagazzino>
{
public:
    MovimentiMagazzino() = default;
    virtual ~MovimentiMagazzino();
    MovimentiMagazzino(const MovimentiMagazzino &) = delete;
    MovimentiMagazzino &operator=(const MovimentiMagazzino &) = delete;

    /// Reserves the warehouse movement of an invoice that moves stock: a MovMagTes header with
    /// the next free number of the warehouse year of ptDataDoc, filled from the invoice header
    /// (the row under psChiaveTestata, fields named psPrefissoCampi & name) and its document type
    /// (the row under psChiaveTipoDoc, the causal in the field psCampoCausale), left open in
    /// pgRecordset under psChiaveMov, and its lock (Tipo "M", Stato "0", Gestione psGestione,
    /// parent psPadreTipo, else psGestione, with the invoice's year and plNumRif) under
    /// psChiaveLockMov. The number and year come back in plNumMov and piAnnoMov. Errors rise: a
    /// ptDataDoc more than a year outside the warehouse year raises 5 with the year check's
    /// message; a number taken meanwhile (3022) or a refused write (3146) is retried, each write
    /// under a savepoint, up to ten attempts in all.
    virtual void
    CreaMovimentoDaDocumento(const QString &psGestione, qint16 piAnno, const QString &psPreDoc,
                             qint32 plNumDoc, vb::Date ptDataDoc, qint32 plNumRif,
                             GestRecordset &pgRecordset, const QString &psChiaveTestata,
                             const QString &psChiaveTipoDoc, qint32 &plNumMov, qint16 &piAnnoMov,
                             QString &psUtente, QString &psChiaveMov, QString &psChiaveLockMov,
                             const QString &psCampoCausale, const QString &psPrefissoCampi,
                             QString &psPadreTipo, const QString &psDataReg) = 0;

    /// Opens the header of movement piAnno/plNumReg with its causal in pgRecordset when
    /// psChiaveTestata is blank (the key is written back); 0, or the number of the error met,
    /// which has been shown and is given back in pErrore when that is given.
    virtual qint32 LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                                         QString &psChiaveTestata,
                                         ErroreCorrente *pErrore = nullptr) = 0;

    /// Reverses the lines of kind psTipoRiga of movement piAnno/plNumReg (DisaggiornaMovimento
    /// of the line walks); the program's own walk unless overridden.
    virtual qint32 DisaggiornaMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                                        QString &psChiaveRighe, const QString &psTipoRiga,
                                        const Variant &pvMostraAvanz, QString &psChiaveTes,
                                        qint16 piElimina, const QString &psStato,
                                        qint16 &piModoErrore, QString *psErrore = nullptr);

    /// Posts movement piAnno/plNumReg again from the scratch tables under the lock the caller
    /// holds under psChiaveLock (AggiornaMovMagazzino of the re-posting): 0, or the number of the
    /// first failure, with its text in psErrore when given; the lock stays held.
    virtual qint32 AggiornaMovMagazzino(qint16 piAnno, qint32 plNumReg, bool pbMostraAvanz,
                                        bool pbStorno, QString &psChiaveLock, bool pbMantieniRighe,
                                        QString *psErrore = nullptr);

    /// Copies movement piAnno/plNumReg into the scratch tables (CopiaMovInAppoggio of the
    /// re-posting): True when the whole movement was copied, else the failure in pErrore when
    /// given.
    virtual bool CopiaMovInAppoggio(qint16 piAnno, qint32 plNumReg, const QString &psTabDett,
                                    const QString &psTabDettApp, const QString &psTabLiv,
                                    const QString &psTabLivApp, const QString &psTabMatr,
                                    const QString &psTabMatrApp, const QString &psTabRint,
                                    const QString &psTabRintApp, qint16 piModoBlocco,
                                    bool pbUsaChiaveBlocco, QString &psChiaveLock,
                                    ErroreCorrente *pErrore = nullptr);

    /// The installed implementation, else the program's own.
    static MovimentiMagazzino &attivo();
    /// The program's own implementation, to which a test's implementation forwards what it
    /// does not script.
    static MovimentiMagazzino &programma();
};
