#include "ui_common/utilitaLocali.h"

#include "runtime/VbError.h"
#include "runtime/VbText.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace utilitaLocali {

namespace {

std::optional<double> numero(const Variant &valore)
{
    if (valore.isNumericType() || valore.tipo() == Variant::Tipo::Boolean)
        return valore.toDouble();
    if (valore.tipo() == Variant::Tipo::Date)
        return valore.toDate().serial();
    QString testo = valore.toText().trimmed();
    if (!testo.contains(u',') && testo.count(u'.') == 1)
        testo.replace(u'.', u',');
    return vb::parseNumber(testo);
}

} // namespace

bool vuoto(const QString &testo)
{
    return testo.trimmed().isEmpty();
}

qint16 testoInIntero(const Variant &valore)
{
    const std::optional<double> n = numero(valore);
    if (!n)
        return 0;
    try {
        return vb::CInt(*n);
    } catch (const VbError &) {
        // Out of range: the silent reading gives the empty value.
        return 0;
    }
}

double testoInDoppio(const Variant &valore)
{
    return numero(valore).value_or(0.0);
}

vb::Date testoInData(const Variant &valore)
{
    if (valore.isNumericType())
        return vb::Date(valore.toDouble());
    if (valore.tipo() == Variant::Tipo::Date)
        return valore.toDate();
    const QString testo = valore.toText();
    if (vuoto(testo))
        return vb::DataVuota();
    return vb::parseDate(testo.trimmed()).value_or(vb::DataVuota());
}

QString valoreOpzione(const QString &riga, const QString &opzione)
{
    const QString cercato = u'/' + opzione;
    qsizetype da = 0;
    while (true) {
        const qsizetype pos = riga.indexOf(cercato, da, Qt::CaseInsensitive);
        if (pos < 0)
            return QString();
        const qsizetype dopo = pos + cercato.size();
        const bool inizioValido = pos == 0 || riga.at(pos - 1).isSpace();
        const bool fineValida = dopo >= riga.size() || riga.at(dopo).isSpace();
        if (inizioValido && fineValida) {
            qsizetype fine = riga.indexOf(u" /"_s, dopo);
            if (fine < 0)
                fine = riga.size();
            QString testo = riga.mid(dopo, fine - dopo).trimmed();
            if (testo.size() >= 2 && testo.startsWith(u'"') && testo.endsWith(u'"'))
                testo = testo.mid(1, testo.size() - 2);
            return testo.isEmpty() ? riga.mid(pos, cercato.size()) : testo;
        }
        da = pos + 1;
    }
}

} // namespace utilitaLocali
