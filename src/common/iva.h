#pragma once

#include "runtime/Currency.h"
#include "runtime/Variant.h"

#include <QString>

// VAT, withholding and comparison arithmetic shared by every amount of a document. Amounts may
// be of any numeric type; the arithmetic is floating point and every rounding goes through
// UtilGenerali::Arrotonda. The VAT rounding follows Programma().ArrotIvaEuro.

/// Compares two values after rounding both in mode "A" at piEsponente (minus the decimals; -8
/// when omitted): -1, 0 or 1. When the second value is Null: 0 for a first value whose text is
/// empty (Empty, ""), 1 otherwise (a Null first value included).
qint16 ConfrontaValori(const Variant &pvPrimo, const Variant &pvSecondo, int piEsponente = -8);

/// The VAT of a taxable amount: amount x rate / 100 rounded to piDecimali decimals, in mode "A";
/// in mode "S" (amounts of 0 or more) or "I" (negative amounts), so away from zero, when
/// ArrotIvaEuro is "S" or the decimals are fewer than 2.
double CalcolaIva(const Variant &pvImponibile, const Variant &pvAliquota, qint16 piDecimali);

/// The amount rounded with psModo to piDecimali decimals, plus its VAT (CalcolaIva). A rate of 0
/// gives the amount unchanged.
double ImportoIvato(const Variant &pvImporto, const Variant &pvAliquota, qint16 piDecimali,
                    const QString &psModo);

/// The taxable part of a VAT-inclusive total, rounded to piDecimali decimals: in mode "A", then
/// once more in mode "T" when that part plus its VAT would exceed the total; directly in "T" when
/// ArrotIvaEuro is "S" or the decimals are fewer than 2. A rate of 0 gives the total unchanged.
double ScorporaIva(const Variant &pvTotale, const Variant &pvAliquota, qint16 piDecimali);

/// The decimals to round an amount to: piDecimali itself (the amount is not looked at).
qint16 DecimaliArrot(const Variant &pvImporto, qint16 piDecimali);

/// The number of decimal digits of a value, 0 when it has none (1.25 gives 2).
qint32 ContaDecimali(const Variant &pvValore);

/// Splits a withholding code of 100 or more: the rate is the integer part / 100 and the taxable
/// share the four digits after the decimal point / 100 (100 when they are 0), both rounded to 2
/// decimals. 2000.5 gives 20 and 50; 2000 gives 20 and 100.
void ScomponiPercRitenuta(double pdCodice, double &pdAliquota, double &pdQuota);

/// The withholding of an amount, not rounded. A code below 100 is the rate itself on the whole
/// amount; a code of 100 or more (ScomponiPercRitenuta) first replaces pcImporto with its
/// taxable share rounded to piDecimali decimals, then applies the rate to it.
double CalcolaRitenuta(Currency &pcImporto, double pdCodice, qint16 piDecimali);
