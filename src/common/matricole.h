#pragma once

#include <QString>

class GestRecordset;

/// The serial numbers of one document line as one text: psPrefisso, then the Matricola of each
/// row of psTabella with that Anno, NumRif and RigLiv, joined by psSeparatore (none before the
/// first). "" when the prefix is empty or blank, without reading. Database errors rise.
QString LeggiMatricole(const QString &psTabella, qint16 piAnno, qint32 plNumero, qint32 plRiga,
                       const QString &psPrefisso, const QString &psSeparatore);

/// Copies the serial numbers of the current line of the recordset pgRs (key psChiave) into the
/// scratch table of a movement: one INSERT per row of psTabMatricole with the line's Anno, NumRif
/// and RigLiv (read as psTabRighe & ".Anno" ...), written with piAnno, plNumero in the column
/// psCampoNumero, plRiga (the serial's own RigLiv when plRiga is below 0) and psTipoOpe (the
/// serial's own TipOpe when empty). Nothing when the line's "TotMatricole" is not above 0.
/// A serial number the destination refuses (no row written, or a duplicate key) is shown with
/// its statement in the message window and the copy goes on; the result is false when that
/// happened for any serial, true otherwise. Other database errors rise.
bool CopiaMatricole(GestRecordset &pgRs, const QString &psChiave, const QString &psTabMatricole,
                    const QString &psTabRighe, const QString &psTabDestinazione,
                    const QString &psCampoNumero, qint16 piAnno, qint32 plNumero, qint32 plRiga,
                    const QString &psTipoOpe);
