#pragma once

#include "updates/StatoAggiornamento.h"

#include <QString>

class GestRecordset;

/// Raised when a serial number of a document line is not written into the movement's scratch
/// serials (the serial copy has shown which).
constexpr long ErrMatricolaNonInserita = 30572;

/// The program's one state of the posting of a document's own warehouse movement: the posting,
/// its line writer and the release of a reserved movement. AggMagDaBolla empties its list when
/// it starts; a release appends to it without emptying it.
class UtilAggDdt final : public StatoAggiornamento
{
public:
    /// The module's one phase, which its entries quote also before any posting.
    UtilAggDdt() { msFase = FaseBolla; }

    static inline const QString FaseBolla = QStringLiteral("Aggiornamento della bolla");

    QString msRsDettApp; ///< key of the scratch movement lines (MovMagDettApp)
    QString msRsLivApp;  ///< key of the scratch level lines (MovMagLivApp)

    /// Appends one entry to the list, naming the phase " di AggDdt".
    void AccodaErroreAggDdt(qint32 plNumero, const QString &psTesto);

    /// Writes the movement rows of the document line on which the line query (msRsDettaglio)
    /// stands, in one transaction: its scratch line (msRsDettApp; RigReg plRigReg after raising
    /// it by 1, values by ConvValoriRigaDoc, zeros for a gift, TipoProv "D" and the line as
    /// provenance), its serials (MovMagMatrApp, with psTipoOpe), its lots (MovMagRintracciaApp)
    /// and one level line (msRsLivApp) per level row, each level's values without VAT when the
    /// prices include it. The line query is left on the line's last row. Any error, a serial or
    /// a lot not written included, rolls the whole line back and rises to the caller.
    /// Posts the document's own movement (the reserved MovMagTes row under psChiaveMovMag, held
    /// under psChiaveLockMov): the invoice lock (psChiaveLockFat) goes to "2", each stock line
    /// ("A" of an article with ArtMag "S") is written into the scratch tables, the lock goes to
    /// "3", the production movements are created when psTabTesta is not "", "Ditta.InstDiBa" is
    /// "S" and the causal names a bill-of-materials causal, the movement is posted and its lock
    /// released. Without a stock line the reservation is given back instead (the invoice lock
    /// stays "2"). Every failure, a failed posting included (its lock then stays held), is an
    /// entry of the list, which comes back in piNumErrori and psErrori. piNonLetto is not read.
    void AggMagDaBolla(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                       QString &psChiaveLockMov, QString &psChiaveMovMag, const QString &psTabDett,
                       const QString &psTabLiv, qint32 &piNumErrori, QString &psErrori,
                       const QString &psChiaveSelez, const QString &psChiaveTestata,
                       const QString &psChiaveDettaglio, const QString &psTipoOpCausale,
                       const QString &psTabMatr, const QString &psTabRintraccia,
                       const QString &psCampoNumMov, const QString &psCampoAnnoMov,
                       qint16 piNonLetto, const QString &psTabTesta);

    /// Gives back a reservation in one transaction. Not a summary invoice: the current row under
    /// psChiaveMovMag (the reserved MovMagTes row) is deleted, its lock released and the fields
    /// psCampoNumMov, psCampoAnnoMov of the row under psChiaveSelez set to 0. A summary invoice:
    /// the lock of each delivery note's movement on the list under psChiaveMovMag
    /// (DdtTest.NumMovim above 0) is released; one missing or held by another user is listed
    /// (-7500 minus the check's answer) and ends the walk, the locks released before staying
    /// released. Any other error rolls everything back and is listed. psChiaveLockMov comes back
    /// closed and empty.
    void RilasciaMovFattura(GestRecordset &pgRecordset, QString &psChiaveMovMag,
                            QString &psChiaveLockMov, const QString &psChiaveSelez,
                            bool pbRiepilogativa, const QString &psCampoNumMov,
                            const QString &psCampoAnnoMov);

    void ScriviRigaMovBolla(GestRecordset &pgRecordset, qint32 plNumReg, qint32 &plRigReg,
                            qint16 piAnno, const QString &psTipoOpe, const QString &psTabMatr,
                            const QString &psTabRintraccia);
};
