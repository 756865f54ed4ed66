#pragma once

#include "updates/AggiornamentiFattura.h"
#include "updates/UtilAggDdt.h"
#include "updates/UtilAggFatt.h"

/// Releases the lock of the movement of the delivery note on the current row of a delivery-note
/// list (DdtTest.NumMovim, DdtTest.AnnoMovim): true when released, or when the row names no
/// movement, or (pbAssenteAmmesso) when no lock stands on it; false when another user holds it
/// or the lock cannot be read.
bool SbloccaMovimentoBolla(GestRecordset &rs, const QString &psChiave, const QString &psGestione,
                           bool pbAssenteAmmesso);

/// The program's own post-print updates, with the one state of each update module that the
/// runs of both engines share.
class AggiornamentiFatturaProgramma final : public AggiornamentiFattura
{
public:
    int BloccaMovBolleFattura(qint16 piAnno, qint32 plNumRif, QString &psUtente,
                              bool pbRaggruppaDdt, GestRecordset &pgRecordset, QString &psChiave,
                              qint32 &plErrore, QString &psErrore, bool pbSoloElenco,
                              const QString &psGestione) override;

    UtilAggFatt &utilAggFatt() { return m_utilAggFatt; }
    UtilAggDdt &utilAggDdt() { return m_utilAggDdt; }

private:
    UtilAggFatt m_utilAggFatt;
    UtilAggDdt m_utilAggDdt;
};
