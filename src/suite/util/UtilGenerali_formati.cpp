#include "runtime/DecimalDigits.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/UtilGenerali_p.h"

#include <algorithm>

using namespace utilgenerali;

namespace {

const QChar SegnapostoDecimale = u'^';

QString contoInVisualizzazione(const QString &conto)
{
    QString t = conto.trimmed();
    if (t.contains(u'-'))
        t = t.left(2) + t.mid(3, 2) + t.mid(6);
    QString r = t.left(2);
    if (t.size() > 2)
        r += u'-' + t.mid(2, 2);
    if (t.size() > 4)
        r += u'-' + t.mid(4);
    return r;
}

// A number with a mask in which "^" is a decimal digit dropped when it is a trailing zero: the
// mask is formatted with "#" in its place, and a decimal comma left without digits goes too.
QString numeroConMaschera(double n, const QString &maschera)
{
    if (!maschera.contains(SegnapostoDecimale))
        return vb::Format(n, maschera);
    QString m = maschera;
    m.replace(SegnapostoDecimale, u'#');
    QString testo = vb::Format(n, m);
    const qsizetype virgola = testo.lastIndexOf(u',');
    if (virgola >= 0 && (virgola + 1 == testo.size() || !testo[virgola + 1].isDigit()))
        testo.remove(virgola, 1);
    return testo;
}

} // namespace

QString UtilGenerali::FormattaValore(const Variant &valore, const QString &formato) const
{
    if (valore.isNull() || valore.isEmpty())
        return QString();
    if (formato.compare(QLatin1String("conto"), Qt::CaseInsensitive) == 0)
        return contoInVisualizzazione(valore.toText());
    switch (valore.tipo()) {
    case Variant::Tipo::Date: {
        const vb::Date d = valore.toDate();
        return vb::IsDataVuota(d) ? QString() : vb::Format(d, formato);
    }
    case Variant::Tipo::String: {
        const QString t = valore.toString();
        if (testoVuoto(t))
            return QString();
        if (const std::optional<vb::Date> d = vb::parseDate(t); d && vb::IsDataVuota(*d))
            return QString();
        if (formato.contains(SegnapostoDecimale)) {
            if (const std::optional<double> n = leggiNumero(t))
                return numeroConMaschera(*n, formato);
        }
        return vb::Format(t, formato);
    }
    case Variant::Tipo::Object:
        return QString();
    default:
        return numeroConMaschera(valore.toDouble(), formato);
    }
}

QString UtilGenerali::FormattaNumero(const Variant &valore) const
{
    std::string cifre;
    if (valore.tipo() == Variant::Tipo::Currency) {
        const qint64 raw = valore.toCurrency().raw();
        const qint64 resto = (raw < 0 ? -raw : raw) % Currency::Scala;
        cifre = QStringLiteral("%1").arg(resto, 4, 10, QLatin1Char('0')).toStdString();
        while (!cifre.empty() && cifre.back() == '0')
            cifre.pop_back();
    } else {
        const vb::DecimalDigits d = vb::toDecimalDigits(TestoInDoppio(valore), 15);
        const int decimali = int(d.digits.size()) - d.exponent;
        if (decimali > 0)
            cifre = d.fractionDigits(decimali);
    }
    return cifre.empty() ? QStringLiteral("0") : QString::fromStdString(cifre);
}

QString UtilGenerali::CreaFormato(const Variant &valore, int piDecimali, const QString &psCifra,
                                  bool pbSoloMaschera, const QString &psMaschera,
                                  bool pbVuotoSeZero, const QString &psTesto,
                                  const QString &psSegnaposto) const
{
    int fisse = std::max(piDecimali, 0);
    int facoltative = 0;
    if (piDecimali >= 10) {
        fisse = piDecimali / 10;
        facoltative = piDecimali % 10;
    }
    const QChar segnaposto = psSegnaposto.isEmpty() ? SegnapostoDecimale : psSegnaposto[0];
    const QString cifra = psCifra.trimmed();
    const QChar cifraFissa =
        (cifra == u"#" || (!cifra.isEmpty() && cifra[0] == segnaposto)) ? segnaposto : QChar(u'0');

    QString maschera = psMaschera.isEmpty() ? QStringLiteral("#,##0") : psMaschera;
    if (fisse + facoltative > 0)
        maschera += u'.' + QString(fisse, cifraFissa) + QString(facoltative, segnaposto);
    for (QChar c : psTesto)
        maschera += u'\\' + QString(c);
    if (pbSoloMaschera)
        return maschera;

    if (pbVuotoSeZero && TestoInDoppio(valore) == 0.0)
        return QString();
    if (segnaposto != SegnapostoDecimale)
        maschera.replace(segnaposto, SegnapostoDecimale);
    return FormattaValore(valore, maschera);
}
