#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"

#include <cmath>
#include <limits>

// The legacy operators on Variants.

namespace {

using Tipo = Variant::Tipo;

// Precision order of arithmetic results; Empty and Boolean count as Integer, text as Double.
enum Rank
{
    RByte = 1,
    RInteger,
    RLong,
    RSingle,
    RDouble,
    RCurrency
};

Rank rank(const Variant &v)
{
    switch (v.tipo()) {
    case Tipo::Byte:
        return RByte;
    case Tipo::Empty:
    case Tipo::Boolean:
    case Tipo::Integer:
        return RInteger;
    case Tipo::Long:
        return RLong;
    case Tipo::Single:
        return RSingle;
    case Tipo::Currency:
        return RCurrency;
    case Tipo::Object:
        vb::raise(vb::ErrTipoNonCorrispondente, QStringLiteral("Variant"));
    default:
        return RDouble;
    }
}

Rank resultRank(const Variant &a, const Variant &b)
{
    const Rank ra = rank(a);
    const Rank rb = rank(b);
    if ((ra == RSingle && rb == RLong) || (ra == RLong && rb == RSingle))
        return RDouble;
    return ra > rb ? ra : rb;
}

// An integer result in the narrowest type at least as wide as the operands', widening on overflow.
Variant integerResult(qint64 v, Rank r)
{
    if (r <= RByte && v >= 0 && v <= 255)
        return Variant(quint8(v));
    if (r <= RInteger && v >= std::numeric_limits<qint16>::min()
        && v <= std::numeric_limits<qint16>::max())
        return Variant(qint16(v));
    return Variant::fromLongLong(v);
}

qint64 asInteger(const Variant &v)
{
    return qint64(v.toDouble());
}

bool isDate(const Variant &v)
{
    return v.tipo() == Tipo::Date;
}

enum class Op
{
    Add,
    Sub,
    Mul
};

Variant arith(const Variant &a, const Variant &b, Op op)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    if (op != Op::Mul && (isDate(a) || isDate(b))) {
        const double r = op == Op::Add ? a.toDouble() + b.toDouble() : a.toDouble() - b.toDouble();
        if (op == Op::Sub && isDate(a) && isDate(b))
            return Variant(r);
        if (r < vb::MinDateSerial || r > vb::MaxDateSerial)
            vb::raise(vb::ErrOverflow, QStringLiteral("Variant"));
        return Variant(vb::Date(r));
    }
    Rank r = resultRank(a, b);
    // Multiplication ranks Currency below Double (addition and subtraction rank it above).
    if (op == Op::Mul && r == RCurrency
        && (rank(a) == RDouble || rank(a) == RSingle || rank(b) == RDouble || rank(b) == RSingle))
        r = RDouble;
    switch (r) {
    case RCurrency: {
        const Currency x = a.toCurrency();
        const Currency y = b.toCurrency();
        return Variant(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
    }
    case RDouble: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return Variant(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
    }
    case RSingle: {
        const float x = a.toSingle();
        const float y = b.toSingle();
        return Variant(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
    }
    default: {
        const qint64 x = asInteger(a);
        const qint64 y = asInteger(b);
        const qint64 v = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        return integerResult(v, r);
    }
    }
}

// Operands of `\` and Mod: rounded to whole numbers, Null propagates, zero divisor is error 11.
bool wholeOperands(const Variant &a, const Variant &b, qint64 &x, qint64 &y, Rank &r)
{
    if (a.isNull() || b.isNull())
        return false;
    x = a.toLong();
    y = b.toLong();
    if (y == 0)
        vb::raise(vb::ErrDivisionePerZero, QStringLiteral("Variant"));
    const Rank ra = rank(a);
    const Rank rb = rank(b);
    r = (ra <= RInteger && rb <= RInteger) ? (ra > rb ? ra : rb) : RLong;
    return true;
}

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace

namespace vb {

bool IsNull(const Variant &v)
{
    return v.isNull();
}

bool IsEmpty(const Variant &v)
{
    return v.isEmpty();
}

bool IsNumeric(const Variant &v)
{
    if (v.isEmpty() || v.isNumericType())
        return true;
    if (v.isString())
        return parseNumber(v.toString()).has_value();
    return false;
}

bool IsDate(const Variant &v)
{
    if (v.tipo() == Variant::Tipo::Date)
        return true;
    if (v.isString())
        return parseDate(v.toString()).has_value();
    return false;
}

Variant Nz(const Variant &v, const Variant &replacement)
{
    return v.isNull() ? replacement : v;
}

int VarType(const Variant &v)
{
    return v.varType();
}

Variant Add(const Variant &a, const Variant &b)
{
    if (a.isString() && (b.isString() || b.isEmpty()))
        return Variant(a.toString() + b.toText());
    if (a.isEmpty() && b.isString())
        return b;
    return arith(a, b, Op::Add);
}

Variant Sub(const Variant &a, const Variant &b)
{
    return arith(a, b, Op::Sub);
}

Variant Mul(const Variant &a, const Variant &b)
{
    return arith(a, b, Op::Mul);
}

Variant Div(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const double y = b.toDouble();
    if (y == 0.0)
        raise(ErrDivisionePerZero, QStringLiteral("Variant"));
    return Variant(a.toDouble() / y);
}

Variant IntDiv(const Variant &a, const Variant &b)
{
    qint64 x = 0, y = 0;
    Rank r = RLong;
    if (!wholeOperands(a, b, x, y, r))
        return Variant::null();
    return integerResult(x / y, r);
}

Variant Mod(const Variant &a, const Variant &b)
{
    qint64 x = 0, y = 0;
    Rank r = RLong;
    if (!wholeOperands(a, b, x, y, r))
        return Variant::null();
    return integerResult(x % y, r);
}

Variant Neg(const Variant &a)
{
    return arith(Variant(qint16(0)), a, Op::Sub);
}

Variant Concat(const Variant &a, const Variant &b)
{
    if (a.isNull() && b.isNull())
        return Variant::null();
    return Variant(a.toText() + b.toText());
}

Variant Compare(const Variant &a, const Variant &b, bool textCompare)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    auto result = [](int c) { return Variant(qint16(c)); };
    const bool sa = a.isString();
    const bool sb = b.isString();
    if ((sa || a.isEmpty()) && (sb || b.isEmpty())) {
        const int c =
            a.toText().compare(b.toText(), textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return result(c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    if (sa != sb) {
        const Variant &text = sa ? a : b;
        const Variant &other = sa ? b : a;
        const bool readable =
            isDate(other) ? parseDate(text.toString()).has_value() : IsNumeric(text);
        if (!readable)
            return result(sa ? 1 : -1); // numbers sort before texts
    }
    if (a.tipo() == Tipo::Currency && b.tipo() == Tipo::Currency) {
        const auto c = a.toCurrency() <=> b.toCurrency();
        return result(c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    const double x = isDate(b) && sa ? a.toDate().serial() : a.toDouble();
    const double y = isDate(a) && sb ? b.toDate().serial() : b.toDouble();
    return result(sign(x - y));
}

bool Uguale(const Variant &a, const Variant &b, bool textCompare)
{
    const Variant c = Compare(a, b, textCompare);
    return !c.isNull() && c.toInt() == 0;
}

bool Diverso(const Variant &a, const Variant &b, bool textCompare)
{
    const Variant c = Compare(a, b, textCompare);
    return !c.isNull() && c.toInt() != 0;
}

} // namespace vb
