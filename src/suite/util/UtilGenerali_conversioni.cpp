/*
 * Reads values as numbers and dates for the TestoIn* family and the conversions built on it.
 * numeroDi is the common entry: Null, Empty and blank texts read as 0, other texts go through
 * leggiNumero, objects fail, and other types convert directly. numeroOErrore turns a failure into
 * error 13 or the silent 0. interoOErrore then rounds or truncates and checks the range, raising
 * 6. ConvertiTipo calls the readers with raising on; NormalizzaCampo calls them with raising off
 * and chooses the default from their pbValido.
 */
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/UtilGenerali_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace utilgenerali {

// Only U+0020 counts as a blank: a tab or a non-breaking space makes the text not empty, and an
// empty text is blank.
bool testoVuoto(const QString &testo)
{
    // What Trim would leave is empty: the text holds spaces only.
    return std::all_of(testo.cbegin(), testo.cend(), [](QChar c) { return c == u' '; });
}

std::optional<double> leggiNumero(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Without a comma a single point is the decimal sign ("1.07"); with a comma, or with more
    // points, the points group the thousands as in "1.234,5".
    if (!t.contains(u',') && t.count(u'.') == 1) {
        // Example: "1.07" is read as "1,07", giving 1.07. "1.234.567" has two points and "1.234,5"
        // has a comma, so their points stay grouping signs.
        QString conVirgola = t;
        conVirgola.replace(u'.', u',');
        return vb::parseNumber(conVirgola);
    }
    return vb::parseNumber(t);
}

std::optional<double> numeroDi(const Variant &valore)
{
    switch (valore.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
        // Null and Empty are read as 0 and count as valid, so no caller raises on them.
        return 0.0;
    case Variant::Tipo::String: {
        const QString t = valore.toString();
        if (testoVuoto(t))
            return 0.0;
        return leggiNumero(t);
    }
    case Variant::Tipo::Object:
        return std::nullopt;
    default:
        return valore.toDouble();
    }
}

} // namespace utilgenerali

using namespace utilgenerali;

namespace {

// The number of a value, or the silent 0, or error 13.
double numeroOErrore(const Variant &valore, bool silenzioso, bool *valido, const char *dove)
{
    const std::optional<double> n = numeroDi(valore);
    // Set before any range check: interoOErrore and TestoInSingolo may later clear it for a number
    // out of range.
    if (valido)
        *valido = n.has_value();
    if (n)
        return *n;
    if (!silenzioso)
        vb::raise(vb::ErrTipoNonCorrispondente, QLatin1String(dove));
    return 0.0;
}

// A whole number within [minimo, massimo], or the silent 0, or error 6.
qint64 interoOErrore(double n, bool arrotonda, qint64 minimo, qint64 massimo, bool silenzioso,
                     bool *valido, const char *dove)
{
    // When rounding, halves go to even (2.5 gives 2, 3.5 gives 4); truncation drops the decimals
    // toward zero (-2.7 gives -2). Example: 32767.6 rounds to 32768, past qint16, so TestoInIntero
    // gives error 6 or the silent 0.
    const double intero = arrotonda ? vb::Round(n, 0) : std::trunc(n);
    if (std::isfinite(intero) && intero >= double(minimo) && intero <= double(massimo))
        return qint64(intero);
    if (valido)
        *valido = false;
    if (!silenzioso)
        vb::raise(vb::ErrOverflow, QLatin1String(dove));
    return 0;
}

QString contoInModifica(const QString &conto)
{
    const QString t = conto.trimmed();
    if (!t.contains(u'-'))
        return t;
    // The parts are taken at fixed places around the dashes: "01-02-9" gives "01", "02" and "9",
    // joined as "01029". A text without a dash comes back trimmed.
    return t.left(2) + t.mid(3, 2) + t.mid(6);
}

} // namespace

qint16 UtilGenerali::TestoInIntero(const Variant &testo, bool pbSilenzioso, bool pbArrotonda,
                                   bool *pbValido) const
{
    const double n = numeroOErrore(testo, pbSilenzioso, pbValido, "TestoInIntero");
    return qint16(interoOErrore(n, pbArrotonda, std::numeric_limits<qint16>::min(),
                                std::numeric_limits<qint16>::max(), pbSilenzioso, pbValido,
                                "TestoInIntero"));
}

qint32 UtilGenerali::TestoInLong(const Variant &testo, bool pbSilenzioso, bool *pbValido) const
{
    const double n = numeroOErrore(testo, pbSilenzioso, pbValido, "TestoInLong");
    return qint32(interoOErrore(n, true, std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max(), pbSilenzioso, pbValido,
                                "TestoInLong"));
}

float UtilGenerali::TestoInSingolo(const Variant &testo, bool pbSilenzioso, bool *pbValido) const
{
    const double n = numeroOErrore(testo, pbSilenzioso, pbValido, "TestoInSingolo");
    // Only the magnitude is bounded: a value too small for a float becomes 0 or a tiny float
    // without error.
    if (std::fabs(n) <= double(std::numeric_limits<float>::max()))
        return float(n);
    if (pbValido)
        *pbValido = false;
    if (!pbSilenzioso)
        vb::raise(vb::ErrOverflow, QStringLiteral("TestoInSingolo"));
    return 0.0f;
}

double UtilGenerali::TestoInDoppio(const Variant &testo, bool pbSilenzioso, bool *pbValido) const
{
    return numeroOErrore(testo, pbSilenzioso, pbValido, "TestoInDoppio");
}

vb::Date UtilGenerali::TestoInData(const Variant &testo, bool pbSilenzioso, bool *pbValido) const
{
    std::optional<vb::Date> data;
    switch (testo.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
        data = vb::DataVuota();
        break;
    case Variant::Tipo::Date:
        data = testo.toDate();
        break;
    case Variant::Tipo::String: {
        const QString t = vb::Trim(testo.toString());
        // An empty text after Trim is the empty date and counts as valid; a text that parseDate
        // cannot read leaves data unset.
        data = t.isEmpty() ? vb::DataVuota() : vb::parseDate(t);
        break;
    }
    case Variant::Tipo::Object:
        break;
    default:
        // A number, Boolean included, counts only when it is a valid date serial; otherwise the
        // result is error 13 or the empty date.
        if (const std::optional<double> n = numeroDi(testo); n && vb::IsValidDateSerial(*n))
            data = vb::Date(*n);
        break;
    }
    if (pbValido)
        *pbValido = data.has_value();
    if (data)
        return *data;
    if (!pbSilenzioso)
        vb::raise(vb::ErrTipoNonCorrispondente, QStringLiteral("TestoInData"));
    return vb::DataVuota();
}

QString UtilGenerali::TestoInModifica(const Variant &valore, const QString &formato) const
{
    if (valore.isNull() || valore.isEmpty())
        return QString();
    if (formato.compare(QLatin1String("conto"), Qt::CaseInsensitive) == 0)
        return contoInModifica(valore.toText());
    switch (valore.tipo()) {
    case Variant::Tipo::Date:
        return vb::IsDataVuota(valore.toDate()) ? QString() : vb::dateToText(valore.toDate());
    case Variant::Tipo::String:
        return valore.toString();
    default:
        return NumeroInTesto(valore);
    }
}

QString UtilGenerali::NumeroInTesto(const Variant &numero) const
{
    if (numero.isNull() || numero.isEmpty())
        return QString();
    if (numero.isString()) {
        // A text that reads as a number is written again by vb::numberToText in plain form; any
        // other text is only trimmed.
        if (const std::optional<double> n = leggiNumero(numero.toString()))
            return vb::numberToText(*n);
        return numero.toString().trimmed();
    }
    if (numero.tipo() == Variant::Tipo::Boolean)
        return QString::number(numero.toBool() ? -1 : 0);
    return numero.toString();
}

double UtilGenerali::ConvertiNumero(const Variant &valore, bool pbSilenzioso, bool *pbValido) const
{
    return numeroOErrore(valore, pbSilenzioso, pbValido, "ConvertiNumero");
}

Variant UtilGenerali::ConvertiTipo(const Variant &valore, int tipo) const
{
    // Only Null passes through. Empty goes on to the type's reader, which gives 0 for the number
    // types and the empty date for type 7.
    if (valore.isNull())
        return valore;
    switch (tipo) {
    case TipoValore::Intero:
        return Variant(TestoInIntero(valore, false));
    case TipoValore::Lungo:
        return Variant(TestoInLong(valore, false));
    case TipoValore::Singolo:
        return Variant(TestoInSingolo(valore, false));
    case TipoValore::Doppio:
        return Variant(TestoInDoppio(valore, false));
    case TipoValore::Valuta:
        // A Currency is returned as it is; other values go through a Double and
        // Currency::fromDouble.
        if (valore.tipo() == Variant::Tipo::Currency)
            return valore;
        return Variant(Currency::fromDouble(TestoInDoppio(valore, false)));
    case TipoValore::Data:
        return Variant(TestoInData(valore, false));
    case TipoValore::Testo:
        return Variant(valore.toText());
    case TipoValore::Booleano:
        // A text that reads as a number is True when it is not zero, so "0" and "0,0" are False;
        // other texts are left to toBool.
        if (valore.isString() && leggiNumero(valore.toString()))
            return Variant(*leggiNumero(valore.toString()) != 0.0);
        return Variant(valore.isEmpty() ? false : valore.toBool());
    default:
        return valore;
    }
}

QString UtilGenerali::NormalizzaCampo(QString &testo, int tipo, const QString &psPredefinito) const
{
    bool valido = false;
    QString nuovo;
    switch (tipo) {
    case TipoValore::Intero:
        nuovo = QString::number(TestoInIntero(testo, true, true, &valido));
        break;
    case TipoValore::Lungo:
        nuovo = QString::number(TestoInLong(testo, true, &valido));
        break;
    case TipoValore::Singolo:
    case TipoValore::Doppio:
    case TipoValore::Valuta:
        nuovo = vb::numberToText(TestoInDoppio(testo, true, &valido));
        break;
    case TipoValore::Data: {
        const vb::Date d = TestoInData(testo, true, &valido);
        // The empty date is treated as unreadable here, so it gives psPredefinito.
        valido = valido && !vb::IsDataVuota(d);
        nuovo = valido ? vb::Format(d, QStringLiteral("dd/mm/yyyy")) : QString();
        break;
    }
    default:
        nuovo = testo.trimmed();
        valido = true;
        break;
    }
    // A blank text reads as a valid 0, yet it too takes the default: "  " for type 3 gives
    // psPredefinito, not "0".
    if (!valido || testoVuoto(testo))
        nuovo = psPredefinito;
    testo = nuovo;
    return nuovo;
}
