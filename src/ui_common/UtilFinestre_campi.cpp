#include "runtime/VbDate.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/messages/MessageService.h"
#include "ui_common/UtilFinestre.h"
#include "ui_common/casellaTesto.h"

#include <QRegularExpression>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString testoCasella(QWidget *casella)
{
    if (casella == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"VerificaCampo"_s);
    return CasellaTesto(casella).testo().trimmed();
}

/// A time typed as "h", "hh", "hmm", "hhmm", or hours, minutes and optional seconds separated
/// by ":", "." or ",".
std::optional<QTime> leggiOra(const QString &testo)
{
    static const QRegularExpression soloCifre(u"^\\d{1,4}$"_s);
    static const QRegularExpression conSeparatori(
        u"^(\\d{1,2})[:.,](\\d{1,2})(?:[:.,](\\d{1,2}))?$"_s);
    int ore = 0;
    int minuti = 0;
    int secondi = 0;
    if (soloCifre.match(testo).hasMatch()) {
        if (testo.size() <= 2) {
            ore = testo.toInt();
        } else {
            ore = testo.left(testo.size() - 2).toInt();
            minuti = testo.right(2).toInt();
        }
    } else if (const QRegularExpressionMatch m = conSeparatori.match(testo); m.hasMatch()) {
        ore = m.captured(1).toInt();
        minuti = m.captured(2).toInt();
        secondi = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    if (ore > 23 || minuti > 59 || secondi > 59)
        return std::nullopt;
    return QTime(ore, minuti, secondi);
}

/// A date as the runtime reads it, or typed without separators as "ddmmyy" or "ddmmyyyy".
std::optional<vb::Date> leggiData(const QString &testo)
{
    static const QRegularExpression compatta(u"^\\d{6}(?:\\d{2})?$"_s);
    if (compatta.match(testo).hasMatch()) {
        return vb::parseDate(testo.left(2) + u'/' + testo.mid(2, 2) + u'/' + testo.mid(4));
    }
    std::optional<vb::Date> data = vb::parseDate(testo);
    if (data && data->serial() != std::floor(data->serial()))
        return std::nullopt; // a date with a time is not a date field's value
    return data;
}

bool vero(const Variant &valore)
{
    const double numero = valore.toDoubleOr0();
    return numero == -1 || numero == 1;
}

} // namespace

Variant VerificaOra(QWidget *casella, const QString &formato, const Variant &pv3,
                    const Variant &piObbligo, const Variant &pv6, const Variant &pv10)
{
    Q_UNUSED(pv3);
    Q_UNUSED(pv6);
    Q_UNUSED(pv10);
    const QString testo = testoCasella(casella);
    if (testo.isEmpty())
        return Variant(piObbligo.toDoubleOr0() == 2 ? -3 : -1);
    const std::optional<QTime> ora = leggiOra(testo);
    if (!ora)
        return Variant(-2);
    const vb::Date valore = vb::TimeSerial(ora->hour(), ora->minute(), ora->second());
    return Variant(vb::Format(valore, formato.isEmpty() ? u"hh:mm"_s : formato));
}

std::optional<vb::Date> TestoInOra(const QString &testo)
{
    const std::optional<QTime> ora = leggiOra(testo.trimmed());
    if (!ora)
        return std::nullopt;
    return vb::TimeSerial(ora->hour(), ora->minute(), ora->second());
}

qint32 VerificaData(QWidget *casella, const Variant &pvObbligo, bool &pbMostraMsg, QString *psMsg)
{
    const QString testo = testoCasella(casella);
    const auto rifiuta = [&](qint32 codice, const QString &messaggio) {
        if (pbMostraMsg)
            vb::MsgBox(messaggio, vb::vbOKOnly);
        if (psMsg != nullptr)
            *psMsg = messaggio;
        return codice;
    };
    if (testo.isEmpty())
        return vero(pvObbligo) ? rifiuta(DataVuotaSeriale, u"Data obbligatoria"_s) : -1;
    const std::optional<vb::Date> data = leggiData(testo);
    if (!data)
        return rifiuta(-2, u"Data non valida"_s);
    CasellaTesto(casella).impostaTesto(vb::Format(*data, u"dd/mm/yyyy"_s));
    return qint32(data->serial());
}
