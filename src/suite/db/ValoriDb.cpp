#include "suite/db/ValoriDb.h"

#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

int cifre(QStringView t, qsizetype da, qsizetype n)
{
    int v = 0;
    for (qsizetype i = da; i < da + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

int giorniDelMese(int anno, int mese)
{
    static constexpr int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
    return mese == 2 && bisestile ? 29 : giorni[mese - 1];
}

// The days from 30/12/1899 (serial 0) to a date of the Gregorian calendar, years 1 to 9999.
qint64 giorniDal1899(int anno, int mese, int giorno)
{
    // Years counted from March, so that the leap day ends the year.
    const qint64 a = anno - (mese <= 2 ? 1 : 0);
    const qint64 era = a / 400;
    const qint64 annoEra = a - era * 400;
    const qint64 giornoAnno = (153 * (mese + (mese > 2 ? -3 : 9)) + 2) / 5 + giorno - 1;
    const qint64 giornoEra = annoEra * 365 + annoEra / 4 - annoEra / 100 + giornoAnno;
    constexpr qint64 Dal0000Al1899 = 693899; // 01/03/0000 to 30/12/1899
    return era * 146097 + giornoEra - Dal0000Al1899;
}

Variant numeroIntero(qlonglong n, TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Intero:
        if (n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max())
            return Variant(qint16(n));
        break;
    case TipoCampo::Byte:
        if (n >= 0 && n <= 255)
            return Variant(quint8(n));
        break;
    case TipoCampo::Booleano:
        return Variant(n != 0);
    case TipoCampo::Singolo:
        return Variant(float(n));
    case TipoCampo::Doppio:
        return Variant(double(n));
    case TipoCampo::Valuta:
        return Variant(Currency::fromLongLong(n));
    case TipoCampo::Data:
        return Variant(vb::Date(double(n)));
    case TipoCampo::Testo:
    case TipoCampo::Memo:
        return Variant(QString::number(n));
    default:
        break;
    }
    return Variant::fromLongLong(n);
}

// An amount read from the database: most have at most four decimals, and then the product by
// 10000 is an exact integer that needs no decimal rounding.
Currency valuta(double d)
{
    const double r = d * double(Currency::Scala);
    if (std::fabs(r) < 0x1p50 && r == std::nearbyint(r))
        return Currency::fromRaw(qint64(r));
    return Currency::fromDouble(d);
}

Variant numeroReale(double d, TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Valuta:
        return Variant(valuta(d));
    case TipoCampo::Singolo:
        return Variant(float(d));
    case TipoCampo::Booleano:
        return Variant(d != 0.0);
    case TipoCampo::Data:
        return Variant(vb::Date(d));
    case TipoCampo::Testo:
    case TipoCampo::Memo:
        return Variant(Variant(d).toText());
    default:
        return Variant(d);
    }
}

Variant testo(const QString &s, TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Data:
    case TipoCampo::Sconosciuto:
        if (auto d = dataDaTesto(s))
            return Variant(*d);
        break;
    case TipoCampo::Valuta:
    case TipoCampo::Doppio:
    case TipoCampo::Singolo:
    case TipoCampo::Lungo:
    case TipoCampo::Intero:
    case TipoCampo::Byte: {
        // A number stored as text in a numeric column: read with the decimal point.
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            break;
        const bool intera =
            tipo == TipoCampo::Lungo || tipo == TipoCampo::Intero || tipo == TipoCampo::Byte;
        if (intera && d == double(qlonglong(d)))
            return numeroIntero(qlonglong(d), tipo);
        return numeroReale(d, intera ? TipoCampo::Doppio : tipo);
    }
    case TipoCampo::Booleano:
        if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"-1" || s == u"1")
            return Variant(true);
        if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s == u"0")
            return Variant(false);
        break;
    default:
        break;
    }
    return Variant(s);
}

} // namespace

std::optional<vb::Date> dataDaTesto(QStringView t)
{
    if (t.size() != 10 && t.size() != 16 && t.size() != 19 && !(t.size() > 19 && t[19] == u'.'))
        return std::nullopt;
    if (t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const int anno = cifre(t, 0, 4), mese = cifre(t, 5, 2), giorno = cifre(t, 8, 2);
    if (anno < 0 || mese < 0 || giorno < 0)
        return std::nullopt;
    int ora = 0, minuti = 0, secondi = 0;
    if (t.size() > 10) {
        if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':')
            return std::nullopt;
        ora = cifre(t, 11, 2);
        minuti = cifre(t, 14, 2);
        if (t.size() >= 19) {
            if (t[16] != u':')
                return std::nullopt;
            secondi = cifre(t, 17, 2);
        }
        if (ora < 0 || minuti < 0 || secondi < 0)
            return std::nullopt;
    }
    if (ora != 0 || minuti != 0 || secondi != 0) {
        const QDate d(anno, mese, giorno);
        const QTime o(ora, minuti, secondi);
        if (!d.isValid() || !o.isValid())
            return std::nullopt;
        return vb::Date::fromQDate(d, o);
    }
    // A date alone, the usual case, is counted directly: its serial is the whole day number.
    if (anno == 0 || mese < 1 || mese > 12 || giorno < 1 || giorno > giorniDelMese(anno, mese))
        return std::nullopt;
    return vb::Date(double(giorniDal1899(anno, mese, giorno)));
}

QString testoDaData(vb::Date data)
{
    const QDate d = data.date();
    QTime t = data.time();
    if (!t.isValid())
        t = QTime(0, 0);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) {
        return QStringLiteral("%1-%2-%3T")
                   .arg(d.year(), 4, 10, QLatin1Char('0'))
                   .arg(d.month(), 2, 10, QLatin1Char('0'))
                   .arg(d.day(), 2, 10, QLatin1Char('0'))
               + t.toString(QStringLiteral("HH:mm:ss.zzz"));
    }
    // Every date a write stores takes this form: written digit by digit, not through a format.
    char16_t testo[24] = u"0000-00-00T00:00:00.000";
    const auto cifre = [&testo](int posizione, int valore, int n) {
        for (int i = n - 1; i >= 0; --i, valore /= 10)
            testo[posizione + i] = char16_t(u'0' + valore % 10);
    };
    cifre(0, d.year(), 4);
    cifre(5, d.month(), 2);
    cifre(8, d.day(), 2);
    cifre(11, t.hour(), 2);
    cifre(14, t.minute(), 2);
    cifre(17, t.second(), 2);
    cifre(20, t.msec(), 3);
    return QString::fromUtf16(testo, 23);
}

Variant variantDaDb(const QVariant &v, TipoCampo tipo)
{
    if (v.isNull())
        return Variant::null();
    return variantDaCella(v, tipo);
}

Variant variantDaCella(const QVariant &v, TipoCampo tipo)
{
    if (!v.isValid())
        return Variant::null();
    // What SQLite gives is read in place, without a conversion through the meta-type system.
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return numeroIntero(*static_cast<const qlonglong *>(v.constData()), tipo);
    case QMetaType::Double:
        return numeroReale(*static_cast<const double *>(v.constData()), tipo);
    case QMetaType::QString:
        return testo(*static_cast<const QString *>(v.constData()), tipo);
    default:
        break;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return numeroIntero(v.toLongLong(), tipo);
    case QMetaType::ULongLong:
        return numeroReale(v.toDouble(), tipo);
    case QMetaType::Double:
    case QMetaType::Float:
        return numeroReale(v.toDouble(), tipo);
    case QMetaType::Bool:
        return tipo == TipoCampo::Booleano || tipo == TipoCampo::Sconosciuto
                   ? Variant(v.toBool())
                   : numeroIntero(v.toBool() ? -1 : 0, tipo);
    case QMetaType::QString:
        return testo(v.toString(), tipo);
    case QMetaType::QDate:
        return Variant(vb::Date::fromQDate(v.toDate()));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return Variant(vb::Date::fromQDate(dt.date(), dt.time()));
    }
    case QMetaType::QTime:
        return Variant(vb::Date::fromQDate(QDate(1899, 12, 30), v.toTime()));
    case QMetaType::QByteArray:
        return Variant(QString::fromUtf8(v.toByteArray()));
    default:
        return Variant(v.toString());
    }
}

namespace {

// An empty text is written as an empty text: a null QString is bound as SQL Null by the ODBC
// driver (not by SQLite's), so a copied blank field would turn Null on PostgreSQL alone.
QVariant testoDaScrivere(const Variant &v)
{
    QString testo = v.toString();
    if (testo.isNull())
        testo = QStringLiteral("");
    return QVariant(testo);
}

} // namespace

QVariant valoreDaVariant(const Variant &v, TipoCampo tipo, TipoDb db)
{
    if (v.isNull() || v.isEmpty())
        return QVariant();
    try {
        switch (tipo) {
        case TipoCampo::Booleano:
            // True is stored as -1, the legacy engine's value, on every backend.
            return QVariant(qlonglong(v.toBool() ? -1 : 0));
        case TipoCampo::Byte:
            return QVariant(qlonglong(v.toByte()));
        case TipoCampo::Intero:
            return QVariant(qlonglong(v.toInt()));
        case TipoCampo::Lungo:
            return QVariant(qlonglong(v.toLong()));
        case TipoCampo::Singolo:
            return QVariant(double(v.toSingle()));
        case TipoCampo::Doppio:
            return QVariant(v.toDouble());
        case TipoCampo::Valuta:
            return QVariant(v.toCurrency().toDouble());
        case TipoCampo::Data: {
            const vb::Date d = v.toDate();
            if (db == TipoDb::SQLite)
                return QVariant(testoDaData(d));
            return QVariant(d.toQDateTime());
        }
        case TipoCampo::Testo:
        case TipoCampo::Memo:
            return testoDaScrivere(v);
        case TipoCampo::Binario:
            return QVariant(v.toString());
        case TipoCampo::Sconosciuto:
            break;
        }
        // A column of unknown kind keeps the value's own kind.
        switch (v.tipo()) {
        case Variant::Tipo::Boolean:
            return QVariant(qlonglong(v.toBool() ? -1 : 0));
        case Variant::Tipo::Byte:
        case Variant::Tipo::Integer:
        case Variant::Tipo::Long:
            return QVariant(qlonglong(v.toLong()));
        case Variant::Tipo::Single:
        case Variant::Tipo::Double:
        case Variant::Tipo::Currency:
            return QVariant(v.toDouble());
        case Variant::Tipo::Date:
            return db == TipoDb::SQLite ? QVariant(testoDaData(v.toDate()))
                                        : QVariant(v.toDate().toQDateTime());
        default:
            return testoDaScrivere(v);
        }
    } catch (const VbError &e) {
        sollevaDb(vb::ErrConversioneDati, QStringLiteral("GestRecordset"), e.description());
    }
}
