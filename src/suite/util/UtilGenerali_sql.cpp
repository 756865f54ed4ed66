#include "runtime/DecimalDigits.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/UtilGenerali_p.h"

#include <cmath>

using namespace utilgenerali;

namespace {

const QString Null = QStringLiteral("Null");

int tipoDelValore(const Variant &valore)
{
    switch (valore.tipo()) {
    case Variant::Tipo::Byte:
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
        return TipoValore::Lungo;
    case Variant::Tipo::Single:
    case Variant::Tipo::Double:
        return TipoValore::Doppio;
    case Variant::Tipo::Currency:
        return TipoValore::Valuta;
    case Variant::Tipo::Date:
        return TipoValore::Data;
    case Variant::Tipo::Boolean:
        return TipoValore::Booleano;
    case Variant::Tipo::Object:
        vb::raise(vb::ErrTipoNonCorrispondente, QStringLiteral("ValoreSql"));
    default:
        return TipoValore::Testo;
    }
}

QString testoSql(const QString &testo)
{
    if (testo.contains(QChar(u'\0')))
        vb::raise(vb::ErrChiamataNonValida, QStringLiteral("ValoreSql"),
                  QStringLiteral("Il testo contiene un carattere nullo e non può entrare in una "
                                 "istruzione SQL"));
    QString t = testo;
    t.replace(u'\'', QLatin1String("''"));
    return u'\'' + t + u'\'';
}

// A number written with "." as decimal point, without exponent or grouping.
QString numeroSql(double n, int cifreSignificative)
{
    if (!std::isfinite(n))
        vb::raise(vb::ErrOverflow, QStringLiteral("ValoreSql"));
    const vb::DecimalDigits d = vb::toDecimalDigits(n, cifreSignificative);
    if (d.isZero())
        return QStringLiteral("0");
    const int decimali = std::max(0, int(d.digits.size()) - d.exponent);
    const QString intera = QString::fromStdString(d.integerDigits());
    QString t = d.negative ? QStringLiteral("-") : QString();
    t += intera.isEmpty() ? QStringLiteral("0") : intera;
    if (decimali > 0)
        t += u'.' + QString::fromStdString(d.fractionDigits(decimali));
    return t;
}

QString valutaSql(Currency c)
{
    const qint64 raw = c.raw();
    const quint64 assoluto = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    QString t = QString::number(assoluto / Currency::Scala);
    const quint64 resto = assoluto % Currency::Scala;
    if (resto != 0) {
        QString decimali = QStringLiteral("%1").arg(resto, 4, 10, QLatin1Char('0'));
        while (decimali.endsWith(u'0'))
            decimali.chop(1);
        t += u'.' + decimali;
    }
    return raw < 0 ? u'-' + t : t;
}

QString dataSql(vb::Date data)
{
    const QDate d = data.date();
    QString t = QString::asprintf("#%02d/%02d/%04d", d.month(), d.day(), d.year());
    const QTime ora = data.time();
    if (ora != QTime(0, 0))
        t += QString::asprintf(" %02d:%02d:%02d", ora.hour(), ora.minute(), ora.second());
    return t + u'#';
}

} // namespace

QString UtilGenerali::ValoreSql(const Variant &valore, int tipo) const
{
    if (valore.isNull() || valore.isEmpty())
        return Null;
    if (tipo != TipoValore::Intero && tipo != TipoValore::Lungo && tipo != TipoValore::Singolo
        && tipo != TipoValore::Doppio && tipo != TipoValore::Valuta && tipo != TipoValore::Data
        && tipo != TipoValore::Testo && tipo != TipoValore::Booleano && tipo != TipoValore::Byte)
        tipo = tipoDelValore(valore);
    if (tipo == TipoValore::Testo)
        return testoSql(valore.toText());
    if (valore.isString() && testoVuoto(valore.toString()))
        return Null;

    switch (tipo) {
    case TipoValore::Intero:
    case TipoValore::Lungo:
    case TipoValore::Byte: {
        const double n = vb::Round(TestoInDoppio(valore, false), 0);
        if (!std::isfinite(n) || std::fabs(n) >= 9.2e18)
            vb::raise(vb::ErrOverflow, QStringLiteral("ValoreSql"));
        return QString::number(qint64(n));
    }
    case TipoValore::Singolo:
        return numeroSql(TestoInDoppio(valore, false), 7);
    case TipoValore::Doppio:
        return numeroSql(TestoInDoppio(valore, false), 15);
    case TipoValore::Valuta:
        if (valore.tipo() == Variant::Tipo::Currency)
            return valutaSql(valore.toCurrency());
        return valutaSql(Currency::fromDouble(TestoInDoppio(valore, false)));
    case TipoValore::Data:
        return dataSql(TestoInData(valore, false));
    default: {
        const Variant b = ConvertiTipo(valore, TipoValore::Booleano);
        return b.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    }
}
