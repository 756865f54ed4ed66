#pragma once

#include "updates/AggiornamentiFattura.h"
#include "updates/MovimentiDiBa.h"
#include "updates/UtilAggDdt.h"
#include "updates/UtilAggFatt.h"

/// The list of the delivery notes a summary invoice gathers, one row per movement
/// (DdtTest.Anno, DdtTest.AnnoMovim, DdtTest.NumMovim) in movement-number order: through
/// FatAccum when pbFatAccum, else through the invoice's lines of TipoProv "D".
QString SqlBolleFattura(qint16 piAnno, qint32 plNumRif, bool pbFatAccum);

/// Releases the lock of the movement of the delivery note on the current row of a delivery-note
/// list (DdtTest.NumMovim, DdtTest.AnnoMovim): true when released, or when the row names no
/// movement, or (pbAssenteAmmesso) when no lock stands on it; false when another user holds it
/// or the lock cannot be read. piEsito gets the answer of the check of the lock: 0 found, 4
/// missing, 3 an error.
bool SbloccaMovimentoBolla(GestRecordset &rs, const QString &psChiave, bool pbAssenteAmmesso,
                           int *piEsito = nullptr);

/// The program's own post-print updates, with the one state of each update module that the
/// runs of both engines share.
class AggiornamentiFatturaProgramma final : public AggiornamentiFattura
{
public:
    int BloccaMovBolleFattura(qint16 piAnno, qint32 plNumRif, QString &psUtente,
                              bool pbRaggruppaDdt, GestRecordset &pgRecordset, QString &psChiave,
                              qint32 &plErrore, QString &psErrore, bool pbSoloElenco,
                              const QString &psGestione) override;
    /// The update of the invoice, module UtilAggFatt: phase "Aggiornamento della Fattura"; not a
    /// summary invoice, the posting of its own movement (AggMagDaBolla) with its entries; a
    /// summary invoice, the re-posting of its delivery notes' movements, shown to the user when
    /// it stopped on a failure; the commissions only when nothing was listed.
    void AggiornaFattura(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                         QString &psChiaveLockMov, QString &psChiaveMovMag,
                         const QString &psTabDett, const QString &psTabLiv, qint32 &piNumErrori,
                         QString &psErrori, bool pbRiepilogativa, bool pbMovMagazzino,
                         bool pbRagDdt, const QString &psChiaveSelez,
                         const QString &psChiaveTestata, const QString &psChiaveDettaglio,
                         const QString &psTipoOpCausale, const QString &psTabMatr,
                         const QString &psTabRintraccia, bool pbFlag,
                         const QString &psTabTesta) override;
    /// The agents' commissions of the invoice: phase "Creazione Provvigioni"; the invoice's lock
    /// passes through "E" and "F"; an error rolls back all of them and is listed.
    void CreaProvvigioni(GestRecordset &pgGestRs, QString &psKeyLock, const QString &psKeyFatTest,
                         const QString &psKeyTestata, const QString &psKeyDett, qint32 &plNumErrori,
                         QString &psErrori) override;
    /// The release of the module UtilAggDdt; plNumErrori and psErrori give back the entries
    /// this call added to its list.
    void RilasciaMovFattura(GestRecordset &pgRecordset, QString &psChiaveMovMag,
                            QString &psChiaveLockMov, const QString &psChiaveSelez,
                            bool &pbRiepilogativa, const QString &psCampoNumMov,
                            const QString &psCampoAnnoMov, qint32 &plNumErrori,
                            QString &psErrori) override;

    /// The bill-of-materials module's production movements (MovimentiDiBa).
    bool CreaMovDistintaBase(const QString &psCausaleDiBa, const QString &psMagazzino,
                             qint16 piAnnoMov, qint32 plNumMov, const QString &psDataReg,
                             qint16 &piAnnoProd, qint32 &plNumProd, qint16 &piAnnoDiBa,
                             qint32 &plNumDiBa, const QString &psMagazzinoAlt,
                             const QString &psModo) override;

    UtilAggFatt &utilAggFatt() { return m_utilAggFatt; }
    UtilAggDdt &utilAggDdt() { return m_utilAggDdt; }
    MovimentiDiBa &movimentiDiBa() { return m_movimentiDiBa; }

private:
    UtilAggFatt m_utilAggFatt;
    UtilAggDdt m_utilAggDdt;
    MovimentiDiBa m_movimentiDiBa;
};
