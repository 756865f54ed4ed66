#include "runtime/DecimalDigits.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace vb {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isExponentMark(QChar c)
{
    return c == u'e' || c == u'E' || c == u'd' || c == u'D';
}

// intDigits.fracDigits x 10^exponent as a double; nullopt beyond the Double range.
std::optional<double> decimalValue(const std::string &intDigits, const std::string &fracDigits,
                                   long exponent)
{
    std::string text = (intDigits.empty() ? std::string("0") : intDigits);
    if (!fracDigits.empty())
        text += '.' + fracDigits;
    text += 'e' + std::to_string(exponent);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; only a too large magnitude is an overflow.
        const size_t lead = intDigits.find_first_not_of('0');
        const long magnitude = lead != std::string::npos
                                   ? long(intDigits.size() - lead) + exponent
                                   : exponent - long(fracDigits.find_first_not_of('0'));
        if (magnitude > 0)
            return std::nullopt;
        return 0.0;
    }
    return value;
}

// Reads an exponent's optional sign and digits at s[i]; false when there are no digits.
bool readExponent(QStringView s, qsizetype &i, long &exponent)
{
    qsizetype j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
        negative = s[j++] == u'-';
    if (j >= s.size() || !isDigit(s[j]))
        return false;
    long e = 0;
    for (; j < s.size() && isDigit(s[j]); ++j)
        e = std::min(e * 10 + (s[j].unicode() - u'0'), 100000L);
    exponent = negative ? -e : e;
    i = j;
    return true;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// "&H.." hexadecimal or "&O.."/"&.." octal at s[0]: the value as the legacy Integer (up to
// FFFF) or Long, nullopt beyond 32 bits; consumed tells how many characters were read, digits
// how many of them were digits.
std::optional<double> radixValue(QStringView s, qsizetype &consumed, int &digits)
{
    qsizetype i = 1;
    int radix = 8;
    if (i < s.size() && (s[i] == u'h' || s[i] == u'H')) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s[i] == u'o' || s[i] == u'O')) {
        ++i;
    }
    quint64 value = 0;
    digits = 0;
    for (; i < s.size(); ++i, ++digits) {
        const int digit = hexDigit(s[i]);
        if (digit < 0 || digit >= radix)
            break;
        value = value * quint64(radix) + quint64(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    consumed = i;
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString doubleText(double value, QChar decimalPoint)
{
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    text.replace(u'.', decimalPoint);
    text.replace(u'e', u'E');
    return text;
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    QStringView s = trimBlanks(text);
    if (s.isEmpty())
        return std::nullopt;
    if (s.front() == u'&') {
        qsizetype consumed = 0;
        int digits = 0;
        const std::optional<double> value = radixValue(s, consumed, digits);
        if (digits == 0 || consumed != s.size())
            return std::nullopt;
        return value;
    }
    bool negative = false;
    bool signSeen = false;
    if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
        s = trimBlanks(s.mid(1, s.size() - 2));
        negative = signSeen = true;
    }
    if (!s.isEmpty() && !signSeen && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        signSeen = true;
        s = trimBlanks(s.mid(1));
    }
    std::string intDigits;
    std::string fracDigits;
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            intDigits.push_back(char(s[i].unicode()));
        else if (s[i] != u'.' || intDigits.empty())
            break; // "." groups thousands, so it may only follow a digit
    }
    if (i < s.size() && s[i] == u',') {
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            fracDigits.push_back(char(s[i].unicode()));
    }
    if (intDigits.empty() && fracDigits.empty())
        return std::nullopt;
    long exponent = 0;
    if (i < s.size() && isExponentMark(s[i])) {
        ++i;
        if (!readExponent(s, i, exponent))
            return std::nullopt;
    }
    QStringView rest = trimBlanks(s.mid(i));
    if (!rest.isEmpty() && !signSeen && (rest.front() == u'+' || rest.front() == u'-')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    if (!rest.isEmpty())
        return std::nullopt;
    const std::optional<double> value = decimalValue(intDigits, fracDigits, exponent);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<Date> parseDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:(?:(\\d{4})-(\\d{1,2})-(\\d{1,2})"                // yyyy-mm-dd
        "|(\\d{1,2})([/.-])(\\d{1,2})\\5(\\d{1,4})"            // dd/mm/yyyy, dd-mm-yy, dd.mm.yyyy
        "|(\\d{1,2})/(\\d{1,2}))"                              // dd/mm
        "(?:(?:\\s+|T)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?" // time after the date
        "|(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)$"));          // time alone
    const QRegularExpressionMatch m = re.match(trimBlanks(text));
    if (!m.hasMatch())
        return std::nullopt;
    const auto num = [&m](int group) { return m.captured(group).toInt(); };

    qint64 secs = 0;
    const int timeGroup = m.hasCaptured(10) ? 10 : (m.hasCaptured(13) ? 13 : 0);
    if (timeGroup != 0) {
        const int h = num(timeGroup), mi = num(timeGroup + 1), s = num(timeGroup + 2);
        if (h > 23 || mi > 59 || s > 59)
            return std::nullopt;
        secs = h * 3600 + mi * 60 + s;
    }
    if (timeGroup == 13)
        return Date(double(secs) / 86400.0);

    int year = 0, month = 0, day = 0;
    if (m.hasCaptured(1)) {
        year = num(1), month = num(2), day = num(3);
    } else if (m.hasCaptured(4)) {
        day = num(4), month = num(6), year = num(7);
        if (m.capturedLength(7) <= 2)
            year += year < 30 ? 2000 : 1900;
    } else {
        day = num(8), month = num(9), year = QDate::currentDate().year();
    }
    if (year < 100 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return Date::fromQDate(QDate(year, month, day), QTime(0, 0).addSecs(int(secs)));
}

Date CDate(const QString &text)
{
    if (const std::optional<Date> d = parseDate(text))
        return *d;
    raise(ErrTipoNonCorrispondente, QStringLiteral("CDate"));
}

QString numberToText(double value)
{
    return doubleText(value, u',');
}

QString dateToText(Date value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const QString time =
        twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
    if (d == QDate(1899, 12, 30))
        return time;
    const QString date =
        twoDigits(d.day()) + u'/' + twoDigits(d.month()) + u'/' + QString::number(d.year());
    if (t == QTime(0, 0))
        return date;
    return date + u' ' + time;
}

double Val(const QString &text)
{
    QString s = text;
    s.remove(u' ').remove(u'\t').remove(u'\n');
    if (s.startsWith(u'&')) {
        qsizetype consumed = 0;
        int digits = 0;
        if (const std::optional<double> value = radixValue(s, consumed, digits))
            return *value;
        raise(ErrOverflow, QStringLiteral("Val"));
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    std::string intDigits;
    std::string fracDigits;
    for (; i < s.size() && isDigit(s[i]); ++i)
        intDigits.push_back(char(s[i].unicode()));
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            fracDigits.push_back(char(s[i].unicode()));
    }
    long exponent = 0;
    if ((!intDigits.empty() || !fracDigits.empty()) && i < s.size() && isExponentMark(s[i])) {
        ++i;
        readExponent(s, i, exponent); // "1e" without digits reads as 1
    }
    const std::optional<double> value = decimalValue(intDigits, fracDigits, exponent);
    if (!value)
        raise(ErrOverflow, QStringLiteral("Val"));
    return negative ? -*value : *value;
}

QString Str(double value)
{
    const QString text = doubleText(value, u'.');
    return value < 0 ? text : u' ' + text;
}

namespace {

double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

double checkedInteger(double value, double low, double high, const char *source)
{
    if (!(value >= low && value <= high))
        raise(ErrOverflow, QString::fromLatin1(source));
    return value;
}

} // namespace

qint16 CInt(double value)
{
    return qint16(checkedInteger(roundHalfEven(value), -32768.0, 32767.0, "CInt"));
}

qint32 CLng(double value)
{
    return qint32(checkedInteger(roundHalfEven(value), -2147483648.0, 2147483647.0, "CLng"));
}

// 2^63 is exact as a double; the largest qint64 is not, so the upper bound is exclusive.
qint64 Fix(double value)
{
    const double t = std::trunc(value);
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        raise(ErrOverflow, QStringLiteral("Fix"));
    return qint64(t);
}

qint64 Int(double value)
{
    const double f = std::floor(value);
    if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0))
        raise(ErrOverflow, QStringLiteral("Int"));
    return qint64(f);
}

double Round(double value, int decimals)
{
    if (decimals < 0)
        raise(ErrChiamataNonValida, QStringLiteral("Round"));
    if (!std::isfinite(value))
        return value;
    DecimalDigits d = toDecimalDigits(value);
    roundDecimals(d, decimals, HalfRule::ToEven);
    return d.isZero() ? 0.0 : d.toDouble();
}

} // namespace vb
