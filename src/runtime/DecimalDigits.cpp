#include "runtime/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb {

std::string DecimalDigits::integerDigits() const
{
    if (exponent <= 0)
        return {};
    std::string s = digits.substr(0, std::min<size_t>(digits.size(), size_t(exponent)));
    s.append(size_t(exponent) - s.size(), '0');
    return s;
}

std::string DecimalDigits::fractionDigits(int count) const
{
    std::string s;
    s.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // digit at position exponent + i (0-based into digits)
        const long idx = long(exponent) + i;
        s.push_back(idx >= 0 && idx < long(digits.size()) ? digits[size_t(idx)] : '0');
    }
    return s;
}

double DecimalDigits::toDouble() const
{
    if (digits.empty())
        return negative ? -0.0 : 0.0;
    const std::string text = digits + 'e' + std::to_string(exponent - int(digits.size()));
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range)
        value = exponent > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

DecimalDigits toDecimalDigits(double value, int significant)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0.0 || !std::isfinite(value))
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, significant - 1);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    }
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

void roundDecimals(DecimalDigits &d, int decimals, HalfRule rule)
{
    const long keep = long(d.exponent) + decimals; // digits that stay
    if (d.isZero() || keep >= long(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const char next = d.digits[size_t(keep)];
    const bool more = d.digits.size() > size_t(keep) + 1; // trailing digits are never zero
    const bool lastOdd = keep > 0 && (d.digits[size_t(keep) - 1] - '0') % 2 == 1;
    bool up = next > '5' || (next == '5' && more);
    if (next == '5' && !more)
        up = rule == HalfRule::AwayFromZero || lastOdd;
    d.digits.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

} // namespace vb
