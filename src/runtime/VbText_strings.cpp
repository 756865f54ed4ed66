#include "runtime/VbError.h"
#include "runtime/VbText.h"

#include <array>

namespace vb {

namespace {

Qt::CaseSensitivity caseOf(CompareMethod compare)
{
    return compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

void requireNotNegative(int n, const char *source)
{
    if (n < 0)
        raise(ErrChiamataNonValida, QString::fromLatin1(source));
}

// Windows-1252 codes 0x80-0x9F; 0 marks the five codes without a character, which map to the
// control character of the same value as the legacy conversion does.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString Left(const QString &s, int length)
{
    requireNotNegative(length, "Left");
    return s.left(length);
}

QString Right(const QString &s, int length)
{
    requireNotNegative(length, "Right");
    return s.right(length);
}

QString Mid(const QString &s, int start)
{
    if (start < 1)
        raise(ErrChiamataNonValida, QStringLiteral("Mid"));
    return start > s.size() ? QString() : s.mid(start - 1);
}

QString Mid(const QString &s, int start, int length)
{
    if (start < 1)
        raise(ErrChiamataNonValida, QStringLiteral("Mid"));
    requireNotNegative(length, "Mid");
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

int Len(const QString &s)
{
    return int(s.size());
}

int InStr(const QString &s, const QString &find, CompareMethod compare)
{
    return InStr(1, s, find, compare);
}

int InStr(int start, const QString &s, const QString &find, CompareMethod compare)
{
    if (start < 1)
        raise(ErrChiamataNonValida, QStringLiteral("InStr"));
    if (s.isEmpty() || start > s.size() + 1)
        return 0;
    if (find.isEmpty())
        return start;
    return int(s.indexOf(find, start - 1, caseOf(compare))) + 1;
}

int InStrRev(const QString &s, const QString &find, int start, CompareMethod compare)
{
    if (start == 0 || start < -1)
        raise(ErrChiamataNonValida, QStringLiteral("InStrRev"));
    if (s.isEmpty())
        return 0;
    if (start == -1)
        start = int(s.size());
    if (find.isEmpty())
        return start <= s.size() ? start : 0;
    if (start > s.size())
        return 0;
    const qsizetype last = start - find.size(); // latest 0-based position that ends by start
    if (last < 0)
        return 0;
    return int(s.lastIndexOf(find, last, caseOf(compare))) + 1;
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

QString UCase(const QString &s)
{
    return s.toUpper();
}

QString LCase(const QString &s)
{
    return s.toLower();
}

QString Space(int count)
{
    requireNotNegative(count, "Space");
    return QString(count, u' ');
}

QString StringOf(int count, QChar ch)
{
    requireNotNegative(count, "String");
    return QString(count, ch);
}

QString StringOf(int count, const QString &ch)
{
    if (ch.isEmpty())
        raise(ErrChiamataNonValida, QStringLiteral("String"));
    return StringOf(count, ch.front());
}

QString Replace(const QString &s, const QString &find, const QString &replacement, int start,
                int count, CompareMethod compare)
{
    if (start < 1 || count < -1)
        raise(ErrChiamataNonValida, QStringLiteral("Replace"));
    const QString source = start > s.size() ? QString() : s.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return source;
    QString result;
    qsizetype from = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype at = source.indexOf(find, from, caseOf(compare));
        if (at < 0)
            break;
        result += QStringView(source).mid(from, at - from) + replacement;
        from = at + find.size();
        ++done;
    }
    return result + QStringView(source).mid(from);
}

QStringList Split(const QString &s, const QString &delimiter, int limit, CompareMethod compare)
{
    if (limit < -1)
        raise(ErrChiamataNonValida, QStringLiteral("Split"));
    if (s.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty())
        return {s};
    QStringList parts;
    qsizetype from = 0;
    while (limit == -1 || parts.size() < limit - 1) {
        const qsizetype at = s.indexOf(delimiter, from, caseOf(compare));
        if (at < 0)
            break;
        parts << s.mid(from, at - from);
        from = at + delimiter.size();
    }
    parts << s.mid(from);
    return parts;
}

QString Join(const QStringList &parts, const QString &delimiter)
{
    return parts.join(delimiter);
}

int Asc(const QString &s)
{
    // Latin-1 characters keep their code; so do the C1 controls, which Windows-1252 lacks.
    const int code = AscW(s);
    if (code > 0xFF) {
        for (size_t i = 0; i < Cp1252High.size(); ++i) {
            if (Cp1252High[i] == code)
                return int(0x80 + i);
        }
    }
    return code;
}

int AscW(const QString &s)
{
    if (s.isEmpty())
        raise(ErrChiamataNonValida, QStringLiteral("Asc"));
    return s.front().unicode();
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        raise(ErrChiamataNonValida, QStringLiteral("Chr"));
    if (code >= 0x80 && code <= 0x9F && Cp1252High[size_t(code - 0x80)] != 0)
        return QString(QChar(Cp1252High[size_t(code - 0x80)]));
    return QString(QChar(code));
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        raise(ErrChiamataNonValida, QStringLiteral("ChrW"));
    return QString(QChar(char16_t(code < 0 ? code + 65536 : code)));
}

int StrComp(const QString &a, const QString &b, CompareMethod compare)
{
    const int c = QString::compare(a, b, caseOf(compare));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString LSet(const QString &s, int width)
{
    requireNotNegative(width, "LSet");
    return s.left(width).leftJustified(width, u' ');
}

QString RSet(const QString &s, int width)
{
    requireNotNegative(width, "RSet");
    return s.left(width).rightJustified(width, u' ');
}

QString StrReverse(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = s.size(); i > 0; --i)
        r += s[i - 1];
    return r;
}

} // namespace vb
