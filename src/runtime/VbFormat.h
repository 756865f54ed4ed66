#pragma once

#include "runtime/VbDate.h"

#include <QString>

namespace vb {

/// Tristate arguments of FormatNumber and FormatPercent.
enum Tristate
{
    vbUseDefault = -2,
    vbTrue = -1,
    vbFalse = 0,
};

/// Named formats of FormatDateTime.
enum NamedDateFormat
{
    vbGeneralDate = 0,
    vbLongDate = 1,
    vbShortDate = 2,
    vbLongTime = 3,
    vbShortTime = 4,
};

/// Format with the legacy mask syntax and Italian output (decimal comma, "." between thousands,
/// Italian month and day names). In a number mask "0" and "#" are digits, "." the decimal point,
/// "," the thousands grouping (or, right before the point, a division by 1000), "%" a percentage,
/// "E+00" an exponent, "\x" and "quoted" text literals, ";" separates the positive, negative and
/// zero sections. Numbers are rounded for display halves away from zero on their decimal digits
/// (1.005 with "0.00" is "1,01"). A negative number that rounds to zero shows as zero ("0,00",
/// not "-0,00"). Named formats: "General Number", "Currency", "Fixed", "Standard", "Percent",
/// "Scientific" and the date ones. An empty mask gives CStr's text. A number with a date mask is
/// shown as the date of that serial.
QString Format(double value, const QString &mask = QString());

/// Date masks: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes right after an hour),
/// q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p AMPM, "/" and ":" separators.
/// Named: "General Date", "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time",
/// "Short Time". firstDayOfWeek counts "w" and "ww" as in Weekday.
QString Format(Date value, const QString &mask = QString(), int firstDayOfWeek = 1);

/// A text with a text mask ("@" a character or a blank, "&" a character or nothing, filled from
/// the right unless "!" is given, "<" lower case, ">" upper case; a second section for an empty
/// text). With a number or date mask, a text holding a number or a date is formatted as such;
/// any other text, and any text with an empty mask, comes back unchanged.
QString Format(const QString &text, const QString &mask = QString());

/// FormatNumber/FormatPercent: decimals -1 means 2; grouping and the leading zero by default,
/// the minus sign unless useParens is vbTrue. Error 5 for decimals below -1.
QString FormatNumber(double value, int decimals = -1, Tristate includeLeadingDigit = vbUseDefault,
                     Tristate useParens = vbUseDefault, Tristate groupDigits = vbUseDefault);
QString FormatPercent(double value, int decimals = -1, Tristate includeLeadingDigit = vbUseDefault,
                      Tristate useParens = vbUseDefault, Tristate groupDigits = vbUseDefault);
QString FormatDateTime(Date value, NamedDateFormat format = vbGeneralDate);

/// Italian names: MonthName(1) is "gennaio" ("gen" abbreviated); WeekdayName(2) is "lunedì"
/// with the default first day Sunday. Error 5 out of range.
QString MonthName(int month, bool abbreviate = false);
QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = 1);

} // namespace vb
