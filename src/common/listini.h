#pragma once

#include <QString>

/// Re-chains the validity periods of the ArtListini rows of one article, levels and price list
/// after the row starting on psDataInizio ("dd/mm/yyyy") was written. The levels lose their
/// leading blanks (in place) and an empty level stands for the marker "~ç~". One row: it ends on
/// 31/12/9999. More rows: the row starting on that date ends the day before the next row starts
/// (31/12/9999 when it is the last) and the row before it ends the day before that date; nothing
/// when no row starts on that date. Writes without a transaction of its own; errors rise.
void LeggiRigaListino(QString &psArticolo, QString &psLivello1, QString &psLivello2,
                      QString &psListino, const QString &psDataInizio);

/// The same procedure under the name the price-list update of the warehouse posting calls.
void ChiudiPeriodiListino(QString &psArticolo, QString &psLivello1, QString &psLivello2,
                          QString &psListino, const QString &psDataInizio);
