#include "runtime/Currency.h"

#include "runtime/VbError.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 MinRaw = std::numeric_limits<qint64>::min();

[[noreturn]] void overflow()
{
    vb::raise(vb::ErrOverflow, QStringLiteral("Currency"));
}

qint64 checked(__int128 v)
{
    if (v > MaxRaw || v < MinRaw)
        overflow();
    return qint64(v);
}

// Divides rounding half to even.
__int128 divideHalfEven(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r == 0)
        return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const int sign = num < 0 ? -1 : 1;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += sign;
    return q;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.223372036854776e14)
        overflow();
    // Round on the shortest decimal form (15 significant digits), as the user sees the value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    // buf: [-]d.dddddddddddddde[+-]xx
    const bool negative = buf[0] == '-';
    const char *p = negative ? buf + 1 : buf;
    __int128 digits = 0;
    int count = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + (*p - '0');
            ++count;
        }
    }
    const int exponent = std::atoi(p + 1);
    // value = digits * 10^(exponent - (count - 1)); raw = value * 10^4.
    const int shift = exponent - (count - 1) + 4;
    __int128 raw;
    if (shift >= 0) {
        raw = digits;
        for (int i = 0; i < shift; ++i)
            raw *= 10;
    } else if (shift < -30) {
        raw = 0;
    } else {
        __int128 den = 1;
        for (int i = 0; i < -shift; ++i)
            den *= 10;
        raw = divideHalfEven(digits, den);
    }
    return fromRaw(checked(negative ? -raw : raw));
}

Currency Currency::fromLongLong(qint64 units)
{
    return fromRaw(checked(__int128(units) * Scala));
}

double Currency::toDouble() const
{
    return double(m_raw) / double(Scala);
}

QString Currency::toText() const
{
    const bool negative = m_raw < 0;
    const unsigned __int128 abs = negative ? -__int128(m_raw) : __int128(m_raw);
    const quint64 units = quint64(abs / Scala);
    quint64 frac = quint64(abs % Scala);
    QString text = QString::number(units);
    if (frac != 0) {
        QString decimals = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char(',') + decimals;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::operator-() const
{
    return fromRaw(checked(-__int128(m_raw)));
}

Currency &Currency::operator+=(Currency other)
{
    m_raw = checked(__int128(m_raw) + other.m_raw);
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    m_raw = checked(__int128(m_raw) - other.m_raw);
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    return Currency::fromRaw(checked(divideHalfEven(__int128(a.m_raw) * b.m_raw, Currency::Scala)));
}

Currency operator*(Currency a, qint64 b)
{
    return Currency::fromRaw(checked(__int128(a.m_raw) * b));
}

Currency operator/(Currency a, Currency b)
{
    if (b.m_raw == 0)
        vb::raise(vb::ErrDivisionePerZero, QStringLiteral("Currency"));
    return Currency::fromRaw(checked(divideHalfEven(__int128(a.m_raw) * Currency::Scala, b.m_raw)));
}

Currency operator/(Currency a, qint64 b)
{
    if (b == 0)
        vb::raise(vb::ErrDivisionePerZero, QStringLiteral("Currency"));
    return Currency::fromRaw(checked(divideHalfEven(a.m_raw, b)));
}
