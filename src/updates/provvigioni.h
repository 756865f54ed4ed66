#pragma once

#include <QString>
#include <QtGlobal>

class GestRecordset;

// The agents' commissions of one invoice (module UtilAggFatt): a header in FattProvTes for each
// agent that earns one and its detail rows in FattProvDett. The keys name the recordsets of the
// run (invoice row, header query, line query) and those CreaProvvigioni opens (FattProvTes,
// FattProvDett and the agent query "Agenti.*, SubAgenti.*"). Neither procedure handles errors:
// they rise to CreaProvvigioni, which rolls the invoice's commissions back.

/// How many times a commission header is written when its IdTest is taken meanwhile (3022),
/// each time with the greatest IdTest read again; then the error rises.
constexpr int TentativiTestataProvv = 10;

/// The greatest IdTest of FattProvTes, 0 when the table is empty.
void NuovoIdTestProvv(GestRecordset &pgGestRs, qint32 &plIdTest);

/// Writes the commission header of agent psAgente for the invoice and leaves the FattProvTes
/// recordset on it; plIdTest receives its IdTest (the greatest stored plus 1). An agent paid in
/// the company currency (Agenti.Valuta "N") on an invoice in another currency gets the invoice's
/// amounts converted, Moneta the company currency and Cambio 1. Acconto is the invoice's plus
/// its gifts and withholding, from a footer calculation of its own (neither after footer errors).
void CreaTestataProvv(GestRecordset &pgGestRs, const QString &psKeyProvTes, const QString &psAgente,
                      const QString &pvKeyAgenti, const QString &psKeyFatTest,
                      const QString &psKeyTestata, qint32 &plIdTest);

/// Writes one FattProvDett row of header plIdTest with percentage pdPercProvv, raising the
/// agent's row counter plRigDet: on the whole invoice for Agenti.TipoCalcolo "T" (goods total)
/// and "P" (weight), else on the current line of psKeyDett ("L" quantity by unit value, "Q" an
/// amount per unit, any other the line total). The sub-agent's commission uses the same base
/// with SubAgenti.Provv. Every amount carries the document's sign.
void CreaDettagliProvv(GestRecordset &pgGestRs, double pdPercProvv, qint32 &plRigDet,
                       const QString &psKeyAgenti, const QString &psKeyProvDett,
                       const QString &psKeyFatTest, const QString &psKeyTestata,
                       const QString &psKeyDett, qint32 plIdTest);
