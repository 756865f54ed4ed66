#include "runtime/DecimalDigits.h"
#include "runtime/VbError.h"
#include "suite/util/UtilGenerali.h"

#include <cmath>
#include <limits>

namespace {

using Intero = __int128;

// The largest power of ten a rounding takes: past the double's range (about 10^308) and its
// smallest values (10^-324) with room to spare.
constexpr int EsponenteMassimo = 400;

// A value as a sign, a whole number of digits and a power of ten: valore = cifre x 10^esp.
struct Decimale
{
    bool negativo = false;
    Intero cifre = 0;
    int esp = 0;
};

Decimale daDoppio(double v)
{
    const vb::DecimalInteger d = vb::toDecimalInteger(v, 15);
    Decimale r;
    r.negativo = d.negative;
    r.cifre = Intero(d.mantissa);
    r.esp = d.exponent;
    return r;
}

Decimale daValuta(Currency c)
{
    Decimale r;
    r.negativo = c.raw() < 0;
    r.cifre = r.negativo ? -Intero(c.raw()) : Intero(c.raw());
    r.esp = -4;
    return r;
}

Intero potenza10(int n)
{
    Intero p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Beyond the range of a double the result reads as zero, as it always has.
double doppio(const Decimale &d)
{
    const double v = vb::decimalToDouble(d.negativo && d.cifre != 0, Intero(d.cifre), d.esp);
    return std::isinf(v) ? (d.negativo && d.cifre != 0 ? -0.0 : 0.0) : v;
}

// The result as a Currency when it has at most four decimals and fits.
std::optional<Currency> valuta(const Decimale &d)
{
    Intero decimillesimi = d.cifre;
    if (d.esp >= -4) {
        if (d.esp + 4 > 18)
            return std::nullopt;
        decimillesimi *= potenza10(d.esp + 4);
    } else {
        if (-4 - d.esp > 30)
            return d.cifre == 0 ? std::optional<Currency>(Currency()) : std::nullopt;
        const Intero divisore = potenza10(-4 - d.esp);
        if (decimillesimi % divisore != 0)
            return std::nullopt;
        decimillesimi /= divisore;
    }
    if (decimillesimi > Intero(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const qint64 raw = qint64(decimillesimi);
    return Currency::fromRaw(d.negativo ? -raw : raw);
}

enum class Modo
{
    Vicino,    // "A": halves away from zero
    Su,        // "S": toward plus infinity
    Giu,       // "I": toward minus infinity
    Tronca,    // "T": toward zero
    VicinoGiu, // "5": halves toward zero
};

Modo modoDaTesto(const QString &modo)
{
    // The first character after any leading blanks decides.
    for (const QChar c : modo) {
        char16_t u = c.unicode();
        if (u < 128) {
            if (u == u' ' || (u >= u'\t' && u <= u'\r'))
                continue;
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - 32);
        } else {
            if (c.isSpace())
                continue;
            u = c.toUpper().unicode();
        }
        switch (u) {
        case u'S':
            return Modo::Su;
        case u'I':
            return Modo::Giu;
        case u'T':
            return Modo::Tronca;
        case u'5':
            return Modo::VicinoGiu;
        default:
            return Modo::Vicino;
        }
    }
    return Modo::Vicino;
}

// Whether the magnitude goes up to the next multiple, given the remainder rest of den.
bool arrotondaSu(Modo modo, bool negativo, Intero resto, Intero den)
{
    if (resto == 0)
        return false;
    switch (modo) {
    case Modo::Vicino:
        return 2 * resto >= den;
    case Modo::VicinoGiu:
        return 2 * resto > den;
    case Modo::Su:
        return !negativo;
    case Modo::Giu:
        return negativo;
    case Modo::Tronca:
        return false;
    }
    return false;
}

Variant risultato(const Decimale &d, bool daValuta)
{
    if (daValuta) {
        if (const std::optional<Currency> c = valuta(d))
            return Variant(*c);
    }
    return Variant(doppio(d));
}

} // namespace

Variant UtilGenerali::Arrotonda(const Variant &valore, const QString &modo, double passo,
                                std::optional<int> esponente) const
{
    if (valore.isNull() || valore.isEmpty())
        return Variant(0.0);
    const bool inValuta = valore.tipo() == Variant::Tipo::Currency;
    const Decimale v =
        inValuta ? daValuta(valore.toCurrency())
                 : daDoppio(valore.isString() ? TestoInDoppio(valore, false) : valore.toDouble());
    if (!std::isfinite(passo) || passo == 0.0 || v.cifre == 0)
        return risultato(v, inValuta);

    // A power of ten beyond any double's digits is no rounding a caller can mean: overflow, as
    // the conversion of such a count of digits always was, rather than a wrapped sum below.
    if (esponente && (*esponente < -EsponenteMassimo || *esponente > EsponenteMassimo))
        vb::raise(vb::ErrOverflow, QStringLiteral("Arrotonda"));

    // The unit is passo x 10^esponente, written as u x 10^k with u a whole number.
    const Decimale unita =
        passo == 1.0 || passo == -1.0 ? Decimale{false, 1, 0} : daDoppio(std::fabs(passo));
    const int k = unita.esp + esponente.value_or(0);
    const int scarto = v.esp - k;
    if (scarto > 20) // the unit lies far below the value's own precision
        return risultato(v, inValuta);

    Intero quoziente = 0;
    bool su = false;
    if (scarto < -22) {
        // The unit is so much larger than the value that only the direction matters.
        su = arrotondaSu(modoDaTesto(modo), v.negativo, 1, potenza10(2));
    } else {
        const Intero num = scarto >= 0 ? v.cifre * potenza10(scarto) : v.cifre;
        const Intero den = scarto >= 0 ? unita.cifre : unita.cifre * potenza10(-scarto);
        // Both usually fit in 64 bits, where the division is a single instruction.
        constexpr Intero Max64 = std::numeric_limits<quint64>::max();
        Intero resto = 0;
        if (num <= Max64 && den <= Max64) {
            quoziente = Intero(quint64(num) / quint64(den));
            resto = Intero(quint64(num) % quint64(den));
        } else {
            quoziente = num / den;
            resto = num % den;
        }
        su = arrotondaSu(modoDaTesto(modo), v.negativo, resto, den);
    }
    if (su)
        ++quoziente;

    Decimale r;
    r.cifre = quoziente * unita.cifre;
    r.esp = k;
    r.negativo = v.negativo && r.cifre != 0;
    return risultato(r, inValuta);
}
