/*
 * Renders a Date through a legacy date mask, with Italian month and weekday names. Each mask text
 * is parsed once per thread into a DateMask, a list of literal text, AM/PM markers and runs of one
 * letter, and kept in a cache by its text. formatDateMask then walks those items and reads the
 * date and time parts of the value for each one. The presence of an AM/PM marker is decided for
 * the whole mask before parsing, so one marker anywhere switches every hour to the 12-hour form.
 */
#include "runtime/VbFormat.h"
#include "runtime/VbFormat_p.h"
#include "runtime/VbText.h"

#include <QList>

namespace vb::format {

namespace {

// Pads to two places with leading zeros; a longer number is left whole, so 2024 stays "2024".
QString pad2(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Lower-cases first, so "D" and "d" start the same run.
bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd':
    case u'w':
    case u'm':
    case u'q':
    case u'y':
    case u'h':
    case u'n':
    case u's':
    case u't':
    case u'c':
        return true;
    default:
        return false;
    }
}

// The AM/PM marker at mask[i], if any: its length and the two texts it prints.
struct AmPm
{
    qsizetype length = 0;
    QString am, pm;
};

// The case-sensitive forms are tried first and print their own case; "ampm" in any case falls to
// the last test and prints "AM"/"PM". For "A/P" the slash is at 1, giving length 3, "A" and "P".
AmPm amPmAt(const QString &mask, qsizetype i)
{
    const QStringView rest = QStringView(mask).mid(i);
    for (const QLatin1StringView form : {QLatin1StringView("AM/PM"), QLatin1StringView("am/pm"),
                                         QLatin1StringView("A/P"), QLatin1StringView("a/p")}) {
        if (rest.startsWith(form)) {
            const qsizetype slash = form.indexOf(u'/');
            return {form.size(), form.left(slash).toString(), form.mid(slash + 1).toString()};
        }
    }
    if (rest.startsWith(QLatin1StringView("AMPM"), Qt::CaseInsensitive))
        return {4, QStringLiteral("AM"), QStringLiteral("PM")};
    return {};
}

// Quoted text and the character after a backslash are skipped, so a marker inside a literal does
// not switch the hours; an unclosed quote ends the scan.
bool hasAmPm(const QString &mask)
{
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            i = end < 0 ? mask.size() : end;
        } else if (mask[i] == u'\\') {
            ++i;
        } else if (amPmAt(mask, i).length > 0) {
            return true;
        }
    }
    return false;
}

// Week of the year counted from the week holding 1 January.
int weekOfYear(Date value, int firstDayOfWeek)
{
    return DatePart(QStringLiteral("ww"), value, firstDayOfWeek);
}

// A date mask parsed into what it prints: literal text, AM/PM markers and runs of one letter.
struct DateMask
{
    struct Item
    {
        enum class Kind
        {
            Literal,
            AmPm,
            Letter,
        };
        Kind kind;
        QString text;      // Literal: the text; AmPm: the morning text
        QString pm;        // AmPm: the afternoon text
        char16_t letter{}; // Letter: the letter, lower case
        qsizetype run = 0; // Letter: how many times it repeats
    };

    explicit DateMask(const QString &mask);

    QList<Item> items;
    bool twelveHours = false;

private:
    void literal(QStringView text);
};

// Adjacent literal pieces join into one item, so an escaped character next to a separator becomes
// a single text.
void DateMask::literal(QStringView text)
{
    if (!items.isEmpty() && items.last().kind == Item::Kind::Literal)
        items.last().text += text;
    else
        items.append({Item::Kind::Literal, text.toString(), {}, {}, 0});
}

DateMask::DateMask(const QString &mask)
    : twelveHours(hasAmPm(mask))
{
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            // A quote with no closing partner takes the rest of the mask as literal text.
            literal(QStringView(mask).mid(i + 1, stop - i - 1));
            i = stop;
            continue;
        }
        if (c == u'\\') {
            // A backslash at the very end of the mask prints nothing.
            if (i + 1 < mask.size())
                literal(QStringView(mask).mid(++i, 1));
            continue;
        }
        if (const AmPm marker = amPmAt(mask, i); marker.length > 0) {
            items.append({Item::Kind::AmPm, marker.am, marker.pm, {}, 0});
            // One less than the marker length, because the loop's ++i moves past the last
            // character.
            i += marker.length - 1;
            continue;
        }
        if (!isDateLetter(c)) {
            literal(QStringView(mask).mid(i, 1)); // "/" and ":" are also the Italian separators
            continue;
        }
        const char16_t letter = c.toLower().unicode();
        qsizetype run = 1;
        // The run ignores case, so "Dd" is a run of two "d".
        while (i + run < mask.size() && mask[i + run].toLower() == letter)
            ++run;
        i += run - 1;
        items.append({Item::Kind::Letter, {}, {}, letter, run});
    }
}

} // namespace

QString formatDateMask(Date value, const QString &mask, int firstDayOfWeek)
{
    // Each thread has its own cache, so no locking is needed; it is cleared whenever it would
    // exceed 64 masks.
    thread_local MaskCache<DateMask> cache;
    const std::shared_ptr<const DateMask> parsed =
        cache.get(mask, [](const QString &m) { return DateMask(m); });
    const QDate date = value.date();
    const QTime time = value.time();
    // Only an "h" run sets this and every other letter run clears it; literals and AM/PM items
    // leave it alone, so in "hh:mm" the ":" keeps the "mm" as minutes.
    bool afterHour = false; // a following "m" means minutes
    QString out;
    for (const DateMask::Item &item : parsed->items) {
        if (item.kind == DateMask::Item::Kind::Literal) {
            out += item.text;
            continue;
        }
        if (item.kind == DateMask::Item::Kind::AmPm) {
            out += time.hour() < 12 ? item.text : item.pm;
            continue;
        }
        const qsizetype run = item.run;
        const bool wasAfterHour = afterHour;
        afterHour = false;
        switch (item.letter) {
        case u'd':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += pad2(date.day());
            else if (run <= 4)
                out += WeekdayName(Weekday(value), run == 3);
            else if (run == 5)
                out += formatDateMask(value, QStringLiteral("dd/mm/yyyy"), firstDayOfWeek);
            else
                out += formatDateMask(value, namedDateMask(QStringLiteral("Long Date")),
                                      firstDayOfWeek);
            break;
        case u'w':
            out += QString::number(run == 1 ? Weekday(value, firstDayOfWeek)
                                            : weekOfYear(value, firstDayOfWeek));
            break;
        case u'm':
            // A run of three or more right after an hour still prints the month name.
            if (wasAfterHour && run <= 2)
                out += run == 1 ? QString::number(time.minute()) : pad2(time.minute());
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += pad2(date.month());
            else
                out += MonthName(date.month(), run == 3);
            break;
        case u'q':
            // Quarter from the month: November gives (11 - 1) / 3 + 1 = 4.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case u'y':
            // A lone "y" is the day of the year; "yy" and "yyy" print the year's last two digits,
            // 2007 giving "07".
            if (run == 1)
                out += QString::number(date.dayOfYear());
            else if (run <= 3)
                out += pad2(date.year() % 100);
            else
                out += QString::number(date.year());
            break;
        case u'h': {
            int h = time.hour();
            if (parsed->twelveHours)
                h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? QString::number(h) : pad2(h);
            afterHour = true;
            break;
        }
        case u'n':
            out += run == 1 ? QString::number(time.minute()) : pad2(time.minute());
            break;
        case u's':
            out += run == 1 ? QString::number(time.second()) : pad2(time.second());
            break;
        case u't':
            // Any run of "t" prints the time in 24-hour form, even when the mask holds an AM/PM
            // marker.
            out += pad2(time.hour()) + u':' + pad2(time.minute()) + u':' + pad2(time.second());
            break;
        case u'c':
            out += dateToText(value);
            break;
        }
    }
    return out;
}

} // namespace vb::format
