#pragma once

#include "runtime/Variant.h"

#include <QList>
#include <QString>

// Discount chains ("10+5,5-3": successive percentages, each applied to what the previous ones
// left, "-" being a surcharge) and discounted amounts. Percentages are doubles; amounts may be
// of any numeric type and the arithmetic is done in floating point. Rounding goes through
// UtilGenerali::Arrotonda in mode "A".

/// True when the chain holds only digits, "+", "-", "," and blanks, with no two signs in a row
/// (blanks between them do not count). The empty chain is valid.
bool ControllaStringaSconti(const QString &psSconti);

/// The single percentage equal to the chain, starting from pdInizio: each step d turns the
/// running total t into 100 - (100 - t) x (100 - d) / 100. Rounded to piDecimali decimals unless
/// they are -999. An empty chain gives pdInizio unrounded; an invalid chain, or any error while
/// reading it, sets *pbErrore and gives pdInizio. "10+5" gives 14.5, "10-5" gives 5.5.
double CalcolaScontoTotale(const QString &psSconti, bool *pbErrore = nullptr, double pdInizio = 0,
                           qint16 piDecimali = 6);

/// Splits the chain into its signed steps, stored as Doubles at indices 1 to n of pvSconti
/// (index 0 left Empty), and returns n: 0 for an empty chain (pvSconti untouched), -1 for an
/// invalid one. A sign at the very end adds no step; a sign at the start makes a first step 0.
qint16 ScomponiSconti(const QString &psSconti, QList<Variant> &pvSconti);

/// Joins steps back into a chain, from index 0: blanks trimmed, empty and "0" elements skipped,
/// "+" put before an unsigned element unless it comes first. (Empty, 10, 5, -2) gives "10+5-2".
QString ComponiSconti(const QList<Variant> &pvSconti);

/// The amount less the percentage: rounded to piDecimali decimals with pbArrotonda, else to 8.
double ImportoScontato(const Variant &pvImporto, double pdPerc, qint16 piDecimali,
                       bool pbArrotonda);
/// The amount before the discount (importo / (100 - perc) x 100): rounded to piDecimali
/// decimals with pbArrotonda, else to 8. A percentage of 100 gives the amount itself (rounded
/// only with pbArrotonda).
double ImportoDaScontato(const Variant &pvImporto, double pdPerc, qint16 piDecimali,
                         bool pbArrotonda);
/// ImportoScontato and ImportoDaScontato with the flag and the decimals in the other order.
double ImportoScontatoArr(const Variant &pvImporto, double pdPerc, bool pbArrotonda,
                          qint16 piDecimali);
double ImportoDaScontatoArr(const Variant &pvImporto, double pdPerc, bool pbArrotonda,
                            qint16 piDecimali);

/// The discounted line total: the unit price is discounted and rounded first
/// (ImportoScontatoArr), then multiplied by the quantity; the product is not rounded again.
double TotaleRigaScontato(const Variant &pvPrezzo, const Variant &pvQuantita, double pdPerc,
                          bool pbArrotonda, qint16 piDecimali);
/// The undiscounted unit price of a discounted line total: ImportoDaScontatoArr of
/// total / quantity. A quantity of 0 raises error 11.
double PrezzoDaTotaleScontato(const Variant &pvTotale, const Variant &pvQuantita, double pdPerc,
                              bool pbArrotonda, qint16 piDecimali);
