/*
 * Holds the program-wide instance and the UtilGenerali checks that need no conversion of their
 * own: emptiness by type, a guarded quotient, the extremes of a list, the end of a month and the
 * check of a range. Texts are read through numeroDi, parseDate and the TestoIn* readers, so a text
 * counts as the number or the date it spells.
 */
#include "suite/util/UtilGenerali.h"

#include "runtime/VbText.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali_p.h"

using namespace utilgenerali;

namespace {

bool tipoNumerico(int tipo)
{
    return (tipo >= TipoValore::Intero && tipo <= TipoValore::Valuta)
           || tipo == TipoValore::Booleano || tipo == TipoValore::Byte;
}

// The first non-Null element seeds the result, and a later one replaces it only when strictly
// greater (or smaller), so ties keep the earliest: {Null, 3, 5, 5} gives the first 5.
Variant estremo(const QList<Variant> &valori, bool massimo)
{
    Variant migliore = Variant::null();
    bool trovato = false;
    for (const Variant &v : valori) {
        if (v.isNull())
            continue;
        if (!trovato) {
            migliore = v;
            trovato = true;
            continue;
        }
        const qint32 c = vb::Compare(v, migliore).toLong();
        if (massimo ? c > 0 : c < 0)
            migliore = v;
    }
    return migliore;
}

} // namespace

UtilGenerali &UtilGenerali::istanza()
{
    static UtilGenerali unica;
    return unica;
}

bool UtilGenerali::Vuoto(const Variant &valore, int tipo) const
{
    if (valore.isNull() || valore.isEmpty())
        return true;
    if (valore.tipo() == Variant::Tipo::Object)
        return false;
    if (valore.isString() && testoVuoto(valore.toString()))
        return true;
    // For a date type an unreadable text is not empty: parseDate gives no value, so the test is
    // false.
    if (tipo == TipoValore::Data) {
        if (valore.isString()) {
            const std::optional<vb::Date> d = vb::parseDate(vb::Trim(valore.toString()));
            return d && vb::IsDataVuota(*d);
        }
        return vb::IsDataVuota(vb::Date(valore.toDouble()));
    }
    if (tipoNumerico(tipo)) {
        // A date is never empty for a numeric type, whatever its serial.
        if (valore.tipo() == Variant::Tipo::Date)
            return false;
        const std::optional<double> n = numeroDi(valore);
        return n && *n == 0.0;
    }
    return false;
}

double UtilGenerali::Quoziente(Currency dividendo, Currency divisore) const
{
    if (divisore.raw() == 0)
        return 0.0;
    return double(dividendo.raw()) / double(divisore.raw());
}

Variant UtilGenerali::Massimo(const QList<Variant> &valori) const
{
    return estremo(valori, true);
}

Variant UtilGenerali::Minimo(const QList<Variant> &valori) const
{
    return estremo(valori, false);
}

vb::Date UtilGenerali::FineMese(vb::Date data) const
{
    return vb::DateSerial(vb::Year(data), vb::Month(data) + 1, 0);
}

int UtilGenerali::VerificaIntervalli(const Variant &da, const Variant &a, int tipo) const
{
    // Emptiness is tested as text, so a bound of 0 still counts as given and is compared.
    if (Vuoto(da, TipoValore::Testo) || Vuoto(a, TipoValore::Testo))
        return 0;
    bool validoDa = false;
    bool validoA = false;
    if (tipo == TipoValore::Data) {
        const vb::Date dataDa = TestoInData(da, true, &validoDa);
        const vb::Date dataA = TestoInData(a, true, &validoA);
        return validoDa && validoA && dataDa > dataA ? 1 : 0;
    }
    if (tipoNumerico(tipo)) {
        const double numDa = TestoInDoppio(da, true, &validoDa);
        const double numA = TestoInDoppio(a, true, &validoA);
        return validoDa && validoA && numDa > numA ? 1 : 0;
    }
    return da.toText().trimmed().compare(a.toText().trimmed(), Qt::CaseInsensitive) > 0 ? 1 : 0;
}
