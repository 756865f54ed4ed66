#pragma once

#include "runtime/VbDate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vb {

/// Comparison of the text functions: code by code, or ignoring case.
enum CompareMethod
{
    vbBinaryCompare = 0,
    vbTextCompare = 1,
};

// Conversions with the fixed Italian conventions (decimal comma, "." thousands separator,
// dd/mm/yyyy); the machine's locale is never consulted.

/// The number a text stands for, as IsNumeric and CDbl accept it: blanks around, a sign before
/// or after ("-5", "5-", "(5)"), digits with "." grouping placed anywhere after the first digit
/// ("1.234,56", "1.5" is 15), a decimal comma, an exponent ("1,5E3"), "&H1F"/"&O17". No currency
/// symbol. Empty, other text or a value beyond the Double range give nullopt.
std::optional<double> parseNumber(const QString &text);

/// The date a text stands for, as IsDate and CDate accept it: "dd/mm/yyyy", "d/m/yy" (years
/// 0-29 are 2000-2029, 30-99 are 1930-1999), "dd/mm" (current year), "-" or "." in place of "/",
/// ISO "yyyy-mm-dd"; each optionally followed by a time "hh:mm[:ss]"; or a time alone.
/// Out-of-range days or months give nullopt (no rolling over), and so do years below 100.
std::optional<Date> parseDate(const QString &text);

/// CDate of a text: error 13 when it is not a date.
Date CDate(const QString &text);

/// CStr of a Double: up to 15 significant digits, decimal comma, "1E+20" and "1E-05" forms.
QString numberToText(double value);

/// CStr of a Date: "dd/mm/yyyy", then " hh:mm:ss" when the time is not midnight; a date on day 0
/// (30/12/1899) gives the time alone.
QString dateToText(Date value);

/// Val: leading number of a text with "." as decimal point, blanks skipped, "&H"/"&O" prefixes;
/// 0 when the text does not start with a number. Error 6 when it exceeds the Double range.
double Val(const QString &text);

/// Str: the number with "." as decimal point and a leading blank when not negative.
QString Str(double value);

/// CInt/CLng: nearest integer, halves to even (2.5 -> 2, 3.5 -> 4); error 6 outside the range.
qint16 CInt(double value);
qint32 CLng(double value);
/// Fix truncates toward zero, Int toward minus infinity; error 6 beyond 64 bits.
qint64 Fix(double value);
qint64 Int(double value);
/// Round: halves to even on the decimal digits (Round(2.675, 2) = 2.68, Round(2.5) = 2).
/// Error 5 for negative decimals.
double Round(double value, int decimals = 0);

// Text functions: positions are 1-based; error 5 for negative lengths and starts below 1.

QString Left(const QString &s, int length);
QString Right(const QString &s, int length);
QString Mid(const QString &s, int start);
QString Mid(const QString &s, int start, int length);
int Len(const QString &s);
/// Position of find in s from start, 0 when absent; an empty find gives start.
int InStr(const QString &s, const QString &find, CompareMethod compare = vbBinaryCompare);
int InStr(int start, const QString &s, const QString &find,
          CompareMethod compare = vbBinaryCompare);
/// Position of the last find that ends at or before start (-1: the end of s).
int InStrRev(const QString &s, const QString &find, int start = -1,
             CompareMethod compare = vbBinaryCompare);
/// Blanks (spaces) only; tabs and other white space stay.
QString LTrim(const QString &s);
QString RTrim(const QString &s);
QString Trim(const QString &s);
QString UCase(const QString &s);
QString LCase(const QString &s);
QString Space(int count);
/// String(n, ch) of the legacy library: ch repeated; a text argument uses its first character.
QString StringOf(int count, QChar ch);
QString StringOf(int count, const QString &ch);
/// Replace: the result begins at start (the text before it is dropped, as the legacy function
/// does); count -1 replaces every occurrence.
QString Replace(const QString &s, const QString &find, const QString &replacement, int start = 1,
                int count = -1, CompareMethod compare = vbBinaryCompare);
/// Split: an empty text gives an empty list; limit -1 for no limit, the last part keeps the rest.
QStringList Split(const QString &s, const QString &delimiter = QStringLiteral(" "), int limit = -1,
                  CompareMethod compare = vbBinaryCompare);
QString Join(const QStringList &parts, const QString &delimiter = QStringLiteral(" "));
/// Asc: the Windows-1252 code of the first character when it has one ("€" is 128), otherwise its
/// Unicode value; error 5 on an empty text. AscW: always the Unicode value.
int Asc(const QString &s);
int AscW(const QString &s);
/// Chr: 0-255, with 128-159 taken as Windows-1252 (Chr(128) is "€"); error 5 outside.
/// ChrW: a Unicode value (-32768..65535, negatives counted from 65536).
QString Chr(int code);
QString ChrW(int code);
/// StrComp: -1, 0 or 1.
int StrComp(const QString &a, const QString &b, CompareMethod compare = vbBinaryCompare);
/// LSet/RSet into a field of width characters: padded with blanks on the right (LSet) or the
/// left (RSet); a longer text keeps its leftmost characters.
QString LSet(const QString &s, int width);
QString RSet(const QString &s, int width);
QString StrReverse(const QString &s);

} // namespace vb
