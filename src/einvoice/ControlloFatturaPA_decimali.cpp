// The exact decimals of the document check.

#include "einvoice/ControlloFatturaPA_p.h"

#include <algorithm>

namespace controllo_fatturapa {

namespace {

/// Beyond these decimals a product is rounded: the tolerances are of a cent, so the error
/// (below 10^-20) never decides a check.
constexpr int ScalaMassima = 20;
/// At most this many digits are read: 10^36 still fits the mantissa with room for a sum.
constexpr int CifreMassime = 36;

__int128 potenza10(int pEsponente)
{
    __int128 p = 1;
    for (int i = 0; i < pEsponente; ++i)
        p *= 10;
    return p;
}

/// a and b at the same scale; false on overflow.
bool allinea(Decimale &a, Decimale &b)
{
    Decimale &minore = a.scala < b.scala ? a : b;
    const int scala = std::max(a.scala, b.scala);
    if (__builtin_mul_overflow(minore.m, potenza10(scala - minore.scala), &minore.m))
        return false;
    minore.scala = scala;
    return true;
}

Decimale invalido()
{
    return {0, 0, false};
}

} // namespace

std::optional<Decimale> Decimale::leggi(QStringView psTesto)
{
    const QStringView t = psTesto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negativo = t[i++] == u'-';
    Decimale d;
    int cifre = 0;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !punto) {
            punto = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > u'9' || ++cifre > CifreMassime)
            return std::nullopt;
        d.m = d.m * 10 + (c.unicode() - u'0');
        if (punto)
            ++d.scala;
    }
    if (cifre == 0)
        return std::nullopt;
    if (negativo)
        d.m = -d.m;
    return d;
}

Decimale Decimale::operator+(const Decimale &b) const
{
    Decimale x = *this, y = b;
    if (!x.valido || !y.valido || !allinea(x, y) || __builtin_add_overflow(x.m, y.m, &x.m))
        return invalido();
    return x;
}

Decimale Decimale::operator-(const Decimale &b) const
{
    Decimale x = *this, y = b;
    if (!x.valido || !y.valido || !allinea(x, y) || __builtin_sub_overflow(x.m, y.m, &x.m))
        return invalido();
    return x;
}

Decimale Decimale::operator*(const Decimale &b) const
{
    Decimale r;
    if (!valido || !b.valido || __builtin_mul_overflow(m, b.m, &r.m))
        return invalido();
    r.scala = scala + b.scala;
    return r.scala > ScalaMassima ? r.arrotondato(ScalaMassima) : r;
}

Decimale Decimale::arrotondato(int cifre) const
{
    if (!valido || scala <= cifre)
        return *this;
    const __int128 divisore = potenza10(scala - cifre);
    __int128 q = m / divisore;
    const __int128 resto = m % divisore;
    if ((resto < 0 ? -resto : resto) * 2 >= divisore)
        q += m < 0 ? -1 : 1;
    return {q, cifre, true};
}

int Decimale::confronta(const Decimale &a, const Decimale &b)
{
    Decimale x = a, y = b;
    if (!allinea(x, y)) {
        // Too large to bring to the finer scale: compared at the coarser one instead.
        const int scala = std::min(a.scala, b.scala);
        x = a.arrotondato(scala);
        y = b.arrotondato(scala);
    }
    return x.m < y.m ? -1 : (x.m > y.m ? 1 : 0);
}

QString Decimale::testo(int cifre) const
{
    if (!valido)
        return QStringLiteral("?");
    Decimale d = arrotondato(cifre);
    Decimale scalaVoluta{0, cifre, true};
    allinea(d, scalaVoluta);
    __int128 v = d.m < 0 ? -d.m : d.m;
    QString cifreTesto;
    do {
        cifreTesto.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    while (cifreTesto.size() <= cifre)
        cifreTesto.prepend(u'0');
    if (cifre > 0)
        cifreTesto.insert(cifreTesto.size() - cifre, u',');
    return d.m < 0 ? u'-' + cifreTesto : cifreTesto;
}

bool entro(const Decimale &a, const Decimale &b, const Decimale &pTolleranza)
{
    // A difference that overflowed decides nothing: the check gives up.
    const Decimale differenza = (a - b).assoluto();
    return !differenza.valido || Decimale::confronta(differenza, pTolleranza) <= 0;
}

} // namespace controllo_fatturapa
