#include "runtime/VbFormat.h"

#include "runtime/DecimalDigits.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat_p.h"
#include "runtime/VbText.h"

#include <array>
#include <cmath>

namespace vb {

namespace format {

QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() - 1 : end;
            current += QStringView(mask).mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'\\' && i + 1 < mask.size()) {
            current += c;
            current += mask[++i];
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

MaskKind classify(const QString &mask)
{
    MaskKind kind;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const char16_t c = mask[i].toLower().unicode();
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            i = end < 0 ? mask.size() : end;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'0' || c == u'#') {
            kind.digits = true;
        } else if (c == u'@' || c == u'&' || c == u'<' || c == u'>') {
            kind.text = true;
        } else if (c == u'd' || c == u'w' || c == u'm' || c == u'q' || c == u'y' || c == u'h'
                   || c == u'n' || c == u's' || c == u't' || c == u'c') {
            kind.date = true;
        }
    }
    return kind;
}

QString namedNumberMask(const QString &name)
{
    const auto is = [&name](const char *key) {
        return name.compare(QLatin1StringView(key), Qt::CaseInsensitive) == 0;
    };
    if (is("Currency"))
        return QStringLiteral("\"€\" #,##0.00");
    if (is("Fixed"))
        return QStringLiteral("0.00");
    if (is("Standard"))
        return QStringLiteral("#,##0.00");
    if (is("Percent"))
        return QStringLiteral("0.00%");
    if (is("Scientific"))
        return QStringLiteral("0.00E+00");
    return {};
}

QString namedDateMask(const QString &name)
{
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 7> names = {{
        {QLatin1StringView("General Date"), QLatin1StringView("c")},
        {QLatin1StringView("Long Date"), QLatin1StringView("dddd d mmmm yyyy")},
        {QLatin1StringView("Medium Date"), QLatin1StringView("dd-mmm-yy")},
        {QLatin1StringView("Short Date"), QLatin1StringView("dd/mm/yyyy")},
        {QLatin1StringView("Long Time"), QLatin1StringView("hh:nn:ss")},
        {QLatin1StringView("Medium Time"), QLatin1StringView("hh:nn AM/PM")},
        {QLatin1StringView("Short Time"), QLatin1StringView("hh:nn")},
    }};
    for (const auto &[key, mask] : names) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return mask.toString();
    }
    return {};
}

namespace {

bool isGeneralNumber(const QString &mask)
{
    return mask.compare(QLatin1StringView("General Number"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::shared_ptr<const MaskInfo> maskInfo(const QString &mask)
{
    thread_local MaskCache<MaskInfo> cache;
    return cache.get(mask, [](const QString &m) {
        return MaskInfo{isGeneralNumber(m), namedNumberMask(m), namedDateMask(m), classify(m)};
    });
}

} // namespace format

namespace {

// Text placeholders are filled from the right ("@@@@" with "ab" is "  ab") unless the mask has
// "!"; characters beyond the placeholders go to the first one (or after the last one with "!").
QString formatTextSection(QString text, const QString &mask)
{
    if (mask.contains(u'<'))
        text = text.toLower();
    if (mask.contains(u'>'))
        text = text.toUpper();
    const bool leftToRight = mask.contains(u'!');
    const qsizetype places = mask.count(u'@') + mask.count(u'&');
    const qsizetype length = text.size();
    QString out;
    qsizetype place = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out += QStringView(mask).mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < mask.size())
                out += mask[++i];
        } else if (c == u'@' || c == u'&') {
            const qsizetype at = leftToRight ? place : place - (places - length);
            if (!leftToRight && place == 0 && length > places)
                out += QStringView(text).left(length - places + 1);
            else if (at >= 0 && at < length)
                out += text[at];
            else if (c == u'@')
                out += u' ';
            if (leftToRight && place == places - 1 && length > places)
                out += QStringView(text).mid(places);
            ++place;
        } else if (c != u'<' && c != u'>' && c != u'!') {
            out += c;
        }
    }
    return places == 0 ? out + text : out;
}

QString formatText(const QString &text, const QString &mask)
{
    const QStringList sections = format::splitSections(mask);
    if (text.isEmpty() && sections.size() > 1)
        return formatTextSection(text, sections[1]);
    return formatTextSection(text, sections.front());
}

const std::array<const char16_t *, 12> MonthNames = {
    u"gennaio", u"febbraio", u"marzo",     u"aprile",  u"maggio",   u"giugno",
    u"luglio",  u"agosto",   u"settembre", u"ottobre", u"novembre", u"dicembre"};
const std::array<const char16_t *, 7> DayNames = {u"domenica", u"lunedì",  u"martedì", u"mercoledì",
                                                  u"giovedì",  u"venerdì", u"sabato"};

QString formatFixed(double value, int decimals, Tristate leadingDigit, Tristate parens,
                    Tristate group, int percentShift, const char *source)
{
    if (decimals < -1)
        raise(ErrChiamataNonValida, QString::fromLatin1(source));
    if (decimals == -1)
        decimals = 2;
    DecimalDigits d = toDecimalDigits(value);
    if (!d.isZero())
        d.exponent += percentShift;
    roundDecimals(d, decimals, HalfRule::AwayFromZero);
    const std::string intDigits = d.integerDigits();
    QString out;
    for (size_t i = 0; i < intDigits.size(); ++i) {
        out += QChar(char16_t(intDigits[i]));
        const size_t remaining = intDigits.size() - 1 - i;
        if (group != vbFalse && remaining > 0 && remaining % 3 == 0)
            out += u'.';
    }
    if (intDigits.empty() && (leadingDigit != vbFalse || decimals == 0))
        out += u'0';
    if (decimals > 0)
        out += u',' + QString::fromLatin1(d.fractionDigits(decimals));
    if (percentShift != 0)
        out += u'%';
    if (d.negative && !d.isZero())
        out = parens == vbTrue ? QString(u'(' + out + u')') : QString(u'-' + out);
    return out;
}

} // namespace

QString Format(double value, const QString &mask)
{
    if (mask.isEmpty())
        return numberToText(value);
    const std::shared_ptr<const format::MaskInfo> info = format::maskInfo(mask);
    if (info->generalNumber)
        return numberToText(value);
    if (!info->namedNumber.isEmpty())
        return format::formatNumberMask(value, info->namedNumber);
    if (!info->namedDate.isEmpty())
        return format::formatDateMask(CDate(value), info->namedDate, 1);
    const format::MaskKind kind = info->kind;
    if (kind.date && !kind.digits)
        return format::formatDateMask(CDate(value), mask, 1);
    if (kind.text && !kind.digits)
        return formatText(numberToText(value), mask);
    return format::formatNumberMask(value, mask);
}

QString Format(Date value, const QString &mask, int firstDayOfWeek)
{
    if (mask.isEmpty())
        return dateToText(value);
    const std::shared_ptr<const format::MaskInfo> info = format::maskInfo(mask);
    if (!info->namedDate.isEmpty())
        return format::formatDateMask(value, info->namedDate, firstDayOfWeek);
    if (info->generalNumber || !info->namedNumber.isEmpty())
        return Format(value.serial(), mask);
    const format::MaskKind kind = info->kind;
    if (kind.digits && !kind.date)
        return format::formatNumberMask(value.serial(), mask);
    if (kind.text && !kind.date)
        return formatText(dateToText(value), mask);
    return format::formatDateMask(value, mask, firstDayOfWeek);
}

QString Format(const QString &text, const QString &mask)
{
    if (mask.isEmpty())
        return text;
    const std::shared_ptr<const format::MaskInfo> info = format::maskInfo(mask);
    const format::MaskKind kind = info->kind;
    const bool named = info->generalNumber || !info->namedNumber.isEmpty();
    const bool namedDate = !info->namedDate.isEmpty();
    if (kind.text && !kind.digits && !named && !namedDate)
        return formatText(text, mask);
    if (namedDate || (kind.date && !kind.digits && !named)) {
        if (const std::optional<Date> d = parseDate(text))
            return Format(*d, mask);
        if (const std::optional<double> n = parseNumber(text); n && IsValidDateSerial(*n))
            return Format(Date(*n), mask);
        return text;
    }
    if (const std::optional<double> n = parseNumber(text))
        return Format(*n, mask);
    return text;
}

QString FormatNumber(double value, int decimals, Tristate includeLeadingDigit, Tristate useParens,
                     Tristate groupDigits)
{
    return formatFixed(value, decimals, includeLeadingDigit, useParens, groupDigits, 0,
                       "FormatNumber");
}

QString FormatPercent(double value, int decimals, Tristate includeLeadingDigit, Tristate useParens,
                      Tristate groupDigits)
{
    return formatFixed(value, decimals, includeLeadingDigit, useParens, groupDigits, 2,
                       "FormatPercent");
}

QString FormatDateTime(Date value, NamedDateFormat format)
{
    switch (format) {
    case vbGeneralDate:
        return dateToText(value);
    case vbLongDate:
        return Format(value, QStringLiteral("Long Date"));
    case vbShortDate:
        return Format(value, QStringLiteral("Short Date"));
    case vbLongTime:
        return Format(value, QStringLiteral("Long Time"));
    case vbShortTime:
        return Format(value, QStringLiteral("Short Time"));
    }
    raise(ErrChiamataNonValida, QStringLiteral("FormatDateTime"));
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        raise(ErrChiamataNonValida, QStringLiteral("MonthName"));
    const QString name = QString::fromUtf16(MonthNames[size_t(month - 1)]);
    return abbreviate ? name.left(3) : name;
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek)
{
    if (weekday < 1 || weekday > 7 || firstDayOfWeek < 0 || firstDayOfWeek > 7)
        raise(ErrChiamataNonValida, QStringLiteral("WeekdayName"));
    const int fdw = firstDayOfWeek == 0 ? 2 : firstDayOfWeek;
    const QString name = QString::fromUtf16(DayNames[size_t((weekday - 1 + fdw - 1) % 7)]);
    return abbreviate ? name.left(3) : name;
}

} // namespace vb
