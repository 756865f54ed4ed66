#pragma once

#include <QString>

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
