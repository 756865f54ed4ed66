#pragma once

#include "runtime/Currency.h"
#include "runtime/VbDate.h"

#include <QString>

#include <any>
#include <variant>

/// The legacy Variant: Empty, Null, Boolean, Byte, Integer (16 bit), Long (32 bit), Single,
/// Double, Currency, Date, String or an Object reference, with the legacy coercions.
/// Converting Null to anything but a Variant raises error 94; a text that is not a number raises
/// error 13 where a number is needed. Texts follow the Italian conventions (decimal comma,
/// "dd/mm/yyyy"), never the machine's locale.
class Variant
{
public:
    /// The VarType codes.
    enum class Tipo
    {
        Empty = 0,
        Null = 1,
        Integer = 2,
        Long = 3,
        Single = 4,
        Double = 5,
        Currency = 6,
        Date = 7,
        String = 8,
        Object = 9,
        Boolean = 11,
        Byte = 17,
    };

    Variant() = default;
    Variant(bool v)
        : m_value(v)
    {}
    Variant(quint8 v)
        : m_value(v)
    {}
    Variant(qint16 v)
        : m_value(v)
    {}
    Variant(int v)
        : m_value(qint32(v))
    {}
    Variant(float v)
        : m_value(v)
    {}
    Variant(double v)
        : m_value(v)
    {}
    Variant(Currency v)
        : m_value(v)
    {}
    Variant(vb::Date v)
        : m_value(v)
    {}
    Variant(const QString &v)
        : m_value(v)
    {}
    Variant(QString &&v)
        : m_value(std::move(v))
    {}
    Variant(const char16_t *v)
        : m_value(QString::fromUtf16(v))
    {}
    Variant(const char *) = delete; // would otherwise silently become a Boolean
    /// Long integers outside the 32-bit range become Double, as legacy arithmetic does.
    static Variant fromLongLong(qint64 v);
    static Variant null();
    static Variant object(std::any v);

    Tipo tipo() const;
    int varType() const { return int(tipo()); }
    /// The name TypeName gives ("Empty", "Null", "Integer", "Long", "Double", "String", ...).
    QString typeName() const;

    bool isEmpty() const { return m_value.index() == 0; }
    bool isNull() const { return m_value.index() == 1; }
    bool isNumericType() const;
    bool isString() const { return tipo() == Tipo::String; }

    // The C-conversions: CBool, CByte, CInt, CLng, CSng, CDbl, CCur, CDate, CStr.
    bool toBool() const;
    quint8 toByte() const;
    qint16 toInt() const;
    qint32 toLong() const;
    float toSingle() const;
    double toDouble() const;
    Currency toCurrency() const;
    vb::Date toDate() const;
    QString toString() const;
    const std::any &toObject() const;

    /// Text as `&` sees it: Null and Empty give "".
    QString toText() const;
    /// The value as a Double without conversion errors: Null, Empty and non-numeric text give 0.
    double toDoubleOr0() const;

private:
    struct NullTag
    {
        bool operator==(const NullTag &) const = default;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, quint8, qint16, qint32, float,
                                 double, Currency, vb::Date, QString, std::any>;
    Storage m_value;

    /// Same type and same value: for tests and containers, not the legacy `=` (see vb::Uguale).
    friend bool operator==(const Variant &a, const Variant &b);
};

namespace vb {

bool IsNull(const Variant &v);
bool IsEmpty(const Variant &v);
/// True for numbers, Empty, and texts that read as numbers with the Italian conventions.
bool IsNumeric(const Variant &v);
/// True for dates and texts that read as dates.
bool IsDate(const Variant &v);
/// The value, or the replacement when the value is Null.
Variant Nz(const Variant &v, const Variant &replacement = Variant(QString()));
int VarType(const Variant &v);

// Legacy operators. Null propagates through arithmetic; `&` treats Null as "" and gives Null
// only when both sides are Null. The result type follows the legacy precision order (Byte,
// Integer, Long, Single, Double, Currency); Integer and Long results that overflow widen.
Variant Add(const Variant &a, const Variant &b);
Variant Sub(const Variant &a, const Variant &b);
Variant Mul(const Variant &a, const Variant &b);
Variant Div(const Variant &a, const Variant &b);
Variant IntDiv(const Variant &a, const Variant &b);
Variant Mod(const Variant &a, const Variant &b);
Variant Neg(const Variant &a);
Variant Concat(const Variant &a, const Variant &b);

/// Comparison as the legacy `=`/`<`: Null when either side is Null, else -1, 0 or 1 as an
/// Integer-valued Variant. Numbers compare numerically, texts binary or (textCompare) without
/// case, a number against a text that reads as a number numerically, otherwise numbers sort first.
Variant Compare(const Variant &a, const Variant &b, bool textCompare = false);

/// `If a = b Then`: Null counts as false.
bool Uguale(const Variant &a, const Variant &b, bool textCompare = false);
bool Diverso(const Variant &a, const Variant &b, bool textCompare = false);

} // namespace vb
