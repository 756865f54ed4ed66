#pragma once

#include "suite/util/caratteriXml.h"

#include <QString>

class GestRecordset;

/// A field value escaped for the text of a FatturaPA element: "&" becomes "&amp;", "<" "&lt;",
/// ">" "&gt;", the double quote "&quot;" and the apostrophe "&apos;"; a character below 32
/// becomes "_"; a character above 126 becomes the reference to its Unicode code point
/// ("&#232;" for è, "&#8364;" for €), or "_" when pbSoloAscii is set. The line-break references
/// that the field writer puts in place of CR and LF beforehand, "&#xD;" and "&#xA;" exactly,
/// are kept; any other "&" of the text is escaped, so outside text can never open a reference
/// of its own. Texts of any length.
QString CodificaXml(const QString &psTesto, bool pbSoloAscii);

/// The same escaping with an upper bound on the characters kept: a character whose code point
/// is above pcMassimo becomes "_" instead of a reference (126 is the pbSoloAscii form, 255 keeps
/// the Latin-1 range that most FatturaPA text types allow).
QString CodificaXml(const QString &psTesto, char32_t pcMassimo);

/// A text that begins with "§IND§" (any letter case) is a shipping-address template: the rest
/// of it with the markers "§RS§", "§RS2§", "§IND§", "§CAP§", "§LOC§", "§PR§", "§ST§" and
/// "§NO§" replaced (without regard to case, in this order) by the fields IndSped.RagSoc,
/// RagSoc2, Indirizzo, CAP, Localita, PR, Stato and NoteSped of the current row of the
/// recordset; "" when IndSped.RagSoc is empty. Any other text comes back unchanged. Errors of
/// the recordset rise.
QString EspandiIndSped(const QString &psTesto, const GestRecordset &rs, const QString &psChiave);

/// Every backslash followed by three decimal digits (one or two at the very end of the text)
/// is replaced by the character of that code in the Windows code page: "\013\010" gives CR LF,
/// "\128" the euro sign. A backslash followed by anything else, or by a number above 255, is
/// kept as written. An inserted backslash ("\092") is not read again.
QString DecodificaCaratteri(const QString &psTesto);

/// The text with every INI key name enclosed between two separators ("§Dir§") replaced by its
/// value in the given section of the program's INI files ("" for an unknown key), again and
/// again until no pair of separators is left, so a value may name further keys. The first
/// placeholder met and its value go into the two outputs. A value that leads back to its own
/// placeholder, directly or through other keys, stops the expansion: the text is returned as
/// far as it got, the placeholder left in it, and a warning is logged.
QString SostVariabiliIni(const QString &psTesto, const QString &psSeparatore,
                         const QString &psSezione, QString &psPrimoSegnaposto,
                         QString &psPrimoValore);

/// Splits a code into two parts. With pbIntero the whole code and "". Otherwise at "_" (a code
/// of three or more segments joined by "_" drops its first segment: "A_B_C" gives "B" and "C"),
/// else at the first "-", else, with pbSpazio, at the first blank: the two sides trimmed.
/// Without a separator the code, untrimmed, and "".
void DividiCodice(const QString &psCodice, QString &psPrima, QString &psSeconda, bool pbIntero,
                  bool pbSpazio);
