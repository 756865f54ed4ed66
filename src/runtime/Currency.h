#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

/// The legacy Currency: a 64-bit count of ten-thousandths (four fixed decimals), range
/// ±922,337,203,685,477.5807. Conversions from Double round half to even at the fourth decimal on
/// the number's decimal form (0.00025 gives 0.0002, 0.00035 gives 0.0004); sums and products are
/// exact to the fourth decimal. Overflow raises error 6.
class Currency
{
public:
    static constexpr qint64 Scala = 10000;

    constexpr Currency() = default;
    /// A whole number of units (Currency(12) is 12.0000).
    constexpr Currency(int units)
        : m_raw(qint64(units) * Scala)
    {}

    static constexpr Currency fromRaw(qint64 tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static Currency fromDouble(double value);
    static Currency fromLongLong(qint64 units);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const;
    /// The text CStr gives: decimal comma, no grouping, no trailing zeros ("1234,5", "-0,25").
    QString toText() const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    /// Product rounded half to even at the fourth decimal.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, qint64 b);
    /// Quotient rounded half to even at the fourth decimal; error 11 on zero.
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, qint64 b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    qint64 m_raw = 0;
};
