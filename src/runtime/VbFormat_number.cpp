#include "runtime/DecimalDigits.h"
#include "runtime/VbFormat_p.h"

#include <QList>

#include <cmath>
#include <optional>

namespace vb::format {

namespace {

// One section of a number mask, parsed into the pieces it prints.
struct NumberSection
{
    enum class Kind
    {
        Literal,
        IntDigit,
        FracDigit,
        Point,
        Exponent,
    };
    struct Item
    {
        Kind kind;
        QString text;      // Literal: the text; Exponent: "+" or "-"
        char16_t ph = 0;   // IntDigit/FracDigit: '0' or '#'
        int expDigits = 0; // Exponent: the minimum digits of the exponent
    };

    QList<Item> items;
    bool grouping = false;
    int scale = 0;   // divisions by 1000 asked by commas right before the point
    int percent = 0; // multiplications by 100
    int intCount = 0;
    int fracCount = 0;
    bool exponent = false;

    explicit NumberSection(const QString &mask);
    DecimalDigits digitsFor(double value) const;
    QString render(double value) const;

private:
    QString renderInteger(const std::string &digits, const Item &item, int index) const;
};

NumberSection::NumberSection(const QString &mask)
{
    bool point = false;
    QList<int> commas; // positions in items where a comma stood
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            items.append({Kind::Literal, mask.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < mask.size())
                items.append({Kind::Literal, QString(mask[++i])});
        } else if (c == u'0' || c == u'#') {
            if (exponent) {
                ++items.last().expDigits;
                continue;
            }
            items.append({point ? Kind::FracDigit : Kind::IntDigit, {}, c.unicode()});
            ++(point ? fracCount : intCount);
        } else if (c == u'.' && !point && !exponent) {
            point = true;
            items.append({Kind::Point, {}});
        } else if (c == u',') {
            if (!point)
                commas.append(int(items.size()));
        } else if (c == u'%') {
            ++percent;
            items.append({Kind::Literal, QStringLiteral("%")});
        } else if ((c == u'E' || c == u'e') && !exponent && i + 1 < mask.size()
                   && (mask[i + 1] == u'+' || mask[i + 1] == u'-')) {
            exponent = true;
            items.append({Kind::Exponent, QString(mask[++i])});
            items.last().text.prepend(c.toUpper());
        } else {
            items.append({Kind::Literal, QString(c)});
        }
    }
    // A comma between integer digits groups thousands; after the last one it scales by 1000.
    for (const int at : commas) {
        bool before = false, after = false;
        for (int k = 0; k < items.size(); ++k) {
            if (items[k].kind == Kind::IntDigit)
                (k < at ? before : after) = true;
        }
        if (before && after)
            grouping = true;
        else if (before)
            ++scale;
    }
}

DecimalDigits NumberSection::digitsFor(double value) const
{
    DecimalDigits d = toDecimalDigits(std::fabs(value));
    if (!d.isZero())
        d.exponent += 2 * percent - 3 * scale;
    if (!exponent)
        roundDecimals(d, fracCount, HalfRule::AwayFromZero);
    else if (!d.isZero())
        roundDecimals(d, fracCount + std::max(intCount, 1) - d.exponent, HalfRule::AwayFromZero);
    return d;
}

QString NumberSection::render(double value) const
{
    DecimalDigits d = digitsFor(value);
    int exp10 = 0;
    if (exponent && !d.isZero()) {
        exp10 = d.exponent - std::max(intCount, 1);
        d.exponent = std::max(intCount, 1);
    }
    std::string intDigits = d.integerDigits();
    int minDigits = 0;
    for (int k = 0, n = 0; k < items.size(); ++k) {
        if (items[k].kind != Kind::IntDigit)
            continue;
        if (items[k].ph == u'0') {
            minDigits = intCount - n;
            break;
        }
        ++n;
    }
    if (int(intDigits.size()) < minDigits)
        intDigits.insert(0, size_t(minDigits) - intDigits.size(), '0');
    const std::string frac = d.fractionDigits(fracCount);
    int lastFrac = -1; // last fraction place shown: up to the last "0" or the last non-zero digit
    for (int k = 0, f = 0; k < items.size(); ++k) {
        if (items[k].kind != Kind::FracDigit)
            continue;
        if (items[k].ph == u'0' || frac[size_t(f)] != '0')
            lastFrac = f;
        ++f;
    }

    QString out;
    int intIndex = 0, fracIndex = 0;
    for (const Item &item : items) {
        switch (item.kind) {
        case Kind::Literal:
            out += item.text;
            break;
        case Kind::IntDigit:
            out += renderInteger(intDigits, item, intIndex++);
            break;
        case Kind::FracDigit:
            if (fracIndex <= lastFrac)
                out += QChar(char16_t(frac[size_t(fracIndex)]));
            ++fracIndex;
            break;
        case Kind::Point:
            if (intCount == 0) // no integer places: the integer digits still show before the point
                out += renderInteger(intDigits, item, 0);
            out += u',';
            break;
        case Kind::Exponent: {
            const QString digits = QString::number(std::abs(exp10));
            out += u'E';
            if (exp10 < 0)
                out += u'-';
            else if (item.text.endsWith(u'+'))
                out += u'+';
            out += digits.rightJustified(std::max(item.expDigits, 1), u'0');
            break;
        }
        }
    }
    return out;
}

// The digits of integer place `index`: the first place also takes every digit beyond the
// places there are; places left of the number's digits print nothing.
QString NumberSection::renderInteger(const std::string &digits, const Item &item, int index) const
{
    const int places = item.kind == Kind::IntDigit ? intCount : 1;
    const int count = int(digits.size());
    const int last = count - places + index; // digit printed by this place
    if (last < 0)
        return {};
    const int first = index == 0 ? 0 : last;
    QString out;
    for (int i = first; i <= last; ++i) {
        out += QChar(char16_t(digits[size_t(i)]));
        const int remaining = count - 1 - i;
        if (grouping && remaining > 0 && remaining % 3 == 0)
            out += u'.';
    }
    return out;
}

// A number mask's sections parsed: positive, then negative and zero where the mask gives them
// (a section left empty counts as not given).
struct NumberMask
{
    explicit NumberMask(const QString &mask)
    {
        const QStringList sections = splitSections(mask);
        const auto section = [&sections](int i) -> std::optional<NumberSection> {
            if (i < sections.size() && !sections[i].isEmpty())
                return NumberSection(sections[i]);
            return std::nullopt;
        };
        positive.emplace(sections.front());
        negative = section(1);
        zero = section(2);
    }

    std::optional<NumberSection> positive;
    std::optional<NumberSection> negative;
    std::optional<NumberSection> zero;
};

} // namespace

QString formatNumberMask(double value, const QString &mask)
{
    thread_local MaskCache<NumberMask> cache;
    const std::shared_ptr<const NumberMask> parsed =
        cache.get(mask, [](const QString &m) { return NumberMask(m); });
    const NumberSection &positive = *parsed->positive;
    if (value < 0) {
        // The negative section shows the magnitude as its mask says; without one, the positive
        // mask with a leading minus. A value that rounds to zero shows as zero, never "-0".
        if (const std::optional<NumberSection> &negative = parsed->negative) {
            if (!negative->digitsFor(value).isZero())
                return negative->render(value);
        } else if (!positive.digitsFor(value).isZero()) {
            return u'-' + positive.render(value);
        }
        value = 0.0;
    }
    if (value == 0.0) {
        if (const std::optional<NumberSection> &zero = parsed->zero)
            return zero->render(0.0);
    }
    return positive.render(value);
}

} // namespace vb::format
