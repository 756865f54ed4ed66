#pragma once

#include "updates/StatoAggiornamento.h"

/// The program's one state of the invoice's own updates: the posting of an invoice, the
/// re-posting of a summary invoice's delivery-note movements, their amounts and the agents'
/// commissions. AggiornaFattura and CreaProvvigioni empty its list when they start.
class UtilAggFatt final : public StatoAggiornamento
{
public:
    UtilAggFatt() = default;

    /// Appends one entry to the list, naming the phase " di Zorna".
    void AccodaErroreAggFatt(qint32 plNumero, const QString &psTesto);
};
