#pragma once

#include "updates/StatoAggiornamento.h"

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
};
