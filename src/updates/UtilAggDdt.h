#pragma once

#include "updates/StatoAggiornamento.h"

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
    UtilAggDdt() = default;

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
    void ScriviRigaMovBolla(GestRecordset &pgRecordset, qint32 plNumReg, qint32 &plRigReg,
                            qint16 piAnno, const QString &psTipoOpe, const QString &psTabMatr,
                            const QString &psTabRintraccia);
};
