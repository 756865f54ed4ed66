#pragma once

#include <QString>
#include <QtGlobal>

class GestRecordset;

/// The lot rows of one document line as one printable text: the lot codes alone (pbSoloCodici),
/// or psModello once per lot with "§lt§" replaced by the lot code and "§qta§" by the lot's
/// quantity with the company's quantity decimals; the pieces joined by psSeparatore. The rows
/// are those of psTabella with that Anno, NumReg and RigLiv, in the order of the lot table's key.
/// pbLottoUnico becomes true exactly when the line has one lot row. "" without reading when the
/// template is empty and pbSoloCodici is false; "" when pbSoloSeUnico asks for one row and the
/// line has not exactly one. Database errors rise.
QString PrendeDescLotti(const QString &psTabella, qint16 piAnno, qint32 plNumReg, qint32 plRigLiv,
                        const QString &psModello, const QString &psSeparatore, bool pbSoloSeUnico,
                        bool &pbLottoUnico, bool pbSoloCodici);

/// Raised when a lot row of a document line is not written into the destination table.
constexpr long ErrLottoNonInserito = 30571;

/// Copies the lot rows of the current document line of pgRs (key psChiave; its Anno, NumRif and
/// RigLiv read as psTabRighe & ".Anno" ...) from psTabOrigine into psTabDestinazione with the
/// destination year, number and line (plRigLiv; each row's own when it is below 0) and
/// psTipOpe (each row's own when empty). Nothing, not even the query, unless the line's
/// "TotLotti" is above 0. A row the destination does not take is shown ("Lotto non inserito nel
/// file di destinazione" and the statement) and raises ErrLottoNonInserito; with pbUnisci its
/// quantity is first added to the destination row of the same key, and only a row without one
/// is shown and raised. Any other error is shown (MsgErrfrm) and rises to the caller, whose
/// transaction is to be rolled back.
void CopiaLottiRiga(GestRecordset &pgRs, const QString &psChiave, const QString &psTabOrigine,
                    const QString &psTabRighe, const QString &psTabDestinazione, qint16 piAnno,
                    qint32 plNumReg, qint32 plRigLiv, const QString &psTipOpe, bool pbUnisci);
