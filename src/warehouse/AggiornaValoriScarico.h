#pragma once

#include <QString>

class AvanzamentoElab;

/// Gives each detail line of a size-level article (Articoli.LivGruppo1 not Null) of movement
/// piAnno/plNumReg the unit unload values of its level lines (MovMagLiv, same RigLiv) taken
/// together: (sum of ValScaricoLire x QtaAggMag over the lines of positive quantity + sum of
/// ValScaricoLire over the others) / sum of QtaAggMag, rounded to the lira's amount decimals,
/// and the same in euro (ValScarico, the euro's decimals). When the quantities add up to 0 the
/// two sums are written as they are. Progress shows on pAvanzamento under "Aggiornamento valori
/// scarico". Errors rise; the rows written before stay written. psArticoloDa and psArticoloA are
/// kept for the caller, which always passes them empty.
void AggiornaValoriScarico(AvanzamentoElab &pAvanzamento, qint16 piAnno, qint32 plNumReg,
                           const QString &psArticoloDa, const QString &psArticoloA);
