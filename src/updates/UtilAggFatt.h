#pragma once

#include "updates/StatoAggiornamento.h"

class GestRecordset;

/// The program's one state of the invoice's own updates: the posting of an invoice, the
/// re-posting of a summary invoice's delivery-note movements, their amounts and the agents'
/// commissions. AggiornaFattura and CreaProvvigioni empty its list when they start.
class UtilAggFatt final : public StatoAggiornamento
{
public:
    UtilAggFatt() = default;

    /// Appends one entry to the list, naming the phase " di Zorna".
    void AccodaErroreAggFatt(qint32 plNumero, const QString &psTesto);

    // The invoice's amounts on the scratch lines (MovMagDettApp, key psRsDettApp, in the order
    // AnnoRifProv, NumRifProv, RigaRifProv) of the movement of the delivery note on the current
    // row of psRsBolle (DdtTest.AnnoMovim, DdtTest.NumMovim). A scratch line is paired with its
    // invoice line by RigaRifProv and changed only while its ValUnitDocOrig is 0: the delivery
    // note's unit value and total go to ValUnitDocOrig and ValTotDocOrig. A line without a
    // RigaRifProv, or without an invoice line, keeps its values; level lines (psRsLivApp) keep
    // theirs. PrezziIvati and FatTest.Cambio come from the invoice row, the currency (Monete)
    // from the header query. An error ends the step and is appended to the list.

    /// Each invoice line stems from one delivery-note line (same provenance): the scratch line
    /// takes its values through ConvValoriRigaDoc, zeros for a gift.
    void AggiornaImportiMovSenzaAccum(const QString &psRsDettApp, const QString &psRsLivApp,
                                      GestRecordset &pgRecordset, const QString &psRsBolle);
    /// The invoice summed delivery-note lines (FatAccum): the scratch line takes the invoice
    /// line's unit value (without VAT when the prices include it, 0 for a gift) and, when its
    /// own differs, that unit value times its own Qta converted into lire and euro.
    void AggiornaImportiMovConAccum(const QString &psRsDettApp, const QString &psRsLivApp,
                                    GestRecordset &pgRecordset, const QString &psRsBolle);

    /// Re-posts at the invoice's amounts the movements of the delivery notes a summary invoice
    /// gathers (the list psRsBolle that the locking before numbering left open): the invoice's
    /// lock (psChiaveLockFat) goes to "C"; for each movement its lock is taken over, the movement
    /// copied into the scratch tables, its scratch lines given the invoice's amounts
    /// (pbAccumulo: AggiornaImportiMovConAccum, else SenzaAccum), its posting reversed, its
    /// header given the invoice's rate (FatTest.Cambio of the invoice row), the movement posted
    /// again and its lock released. 0 when every delivery note was handled, 2 when a failure,
    /// appended to the list, stopped the work: that movement and the later ones keep their locks.
    /// pbRiprendi resumes a re-posting that an interrupted run left: a movement without lock is
    /// done and passed over; one whose lock the user may take over goes on from the step its
    /// state tells (see StatiLock).
    int AggiornaMovBolleCollegate(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                                  QString &psRsBolle, bool pbAccumulo, bool pbRiprendi = false);
};
