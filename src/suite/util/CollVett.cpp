#include "suite/util/CollVett.h"

#include "runtime/VbError.h"

namespace {

QString piegato(const QString &nome)
{
    return nome.toCaseFolded();
}

[[noreturn]] void nonTrovato(const QString &nome, const char *dove)
{
    vb::raise(vb::ErrChiamataNonValida, QLatin1String(dove),
              QStringLiteral("Elemento non trovato: ") + nome);
}

// The entry's value converted to a kind, when it converts.
template <typename T, typename F> std::optional<T> convertito(const Variant &valore, F &&converti)
{
    if (valore.isNull() || valore.isEmpty())
        return std::nullopt;
    try {
        return converti(valore);
    } catch (const VbError &) {
        // A value of another kind (a description under a rate's name) has no such reading.
        return std::nullopt;
    }
}

} // namespace

void CollVett::Svuota()
{
    m_voci.clear();
    m_indice.clear();
}

bool CollVett::Esiste(const QString &nome) const
{
    return m_indice.contains(piegato(nome));
}

QStringList CollVett::Chiavi() const
{
    QStringList chiavi;
    chiavi.reserve(m_voci.size());
    for (const VoceVett &v : m_voci)
        chiavi.append(v.Chiave);
    return chiavi;
}

VoceVett *CollVett::Voce(const QString &nome)
{
    const auto it = m_indice.constFind(piegato(nome));
    return it == m_indice.constEnd() ? nullptr : &m_voci[*it];
}

const VoceVett *CollVett::Voce(const QString &nome) const
{
    const auto it = m_indice.constFind(piegato(nome));
    return it == m_indice.constEnd() ? nullptr : &m_voci[*it];
}

const VoceVett *CollVett::perLettura(const QString &nome, bool tollerante, const char *dove) const
{
    const VoceVett *v = Voce(nome);
    if (!v && !tollerante)
        nonTrovato(nome, dove);
    return v;
}

VoceVett &CollVett::perScrittura(const QString &nome, bool crea, int tipo, const Variant &valore,
                                 const char *dove)
{
    VoceVett *v = Voce(nome);
    if (!v) {
        if (!crea)
            nonTrovato(nome, dove);
        m_indice.insert(piegato(nome), m_voci.size());
        m_voci.append(VoceVett{});
        v = &m_voci.last();
        v->Chiave = nome;
    }
    v->Tipo = tipo;
    v->Valore = valore;
    v->DaScriviVar = false;
    return *v;
}

int CollVett::TipoValore(const QString &nome) const
{
    const VoceVett *v = Voce(nome);
    return v ? v->Tipo : 0;
}

Variant CollVett::LeggiVar(const QString &nome, int, bool pbTollerante) const
{
    const VoceVett *v = perLettura(nome, pbTollerante, "LeggiVar");
    return v ? v->Valore : Variant();
}

void CollVett::ScriviVar(const QString &nome, int piTipo, bool pbCrea, const Variant &valore)
{
    VoceVett &v = perScrittura(nome, pbCrea, piTipo, valore, "ScriviVar");
    // The typed values follow the new value, so that every reading agrees with it.
    v.Stringa.reset();
    v.Doppio.reset();
    v.Data.reset();
    v.Long.reset();
    v.Valuta.reset();
    v.DaScriviVar = true;
}

qint32 CollVett::LeggiLong(const QString &nome, bool pbTollerante) const
{
    const VoceVett *v = perLettura(nome, pbTollerante, "LeggiLong");
    if (!v)
        return 0;
    if (v->Long)
        return *v->Long;
    if (!v->DaScriviVar)
        return {};
    return convertito<qint32>(v->Valore, [](const Variant &x) { return x.toLong(); }).value_or(0);
}

void CollVett::ScriviLong(const QString &nome, bool pbCrea, qint32 valore)
{
    perScrittura(nome, pbCrea, 3, Variant(valore), "ScriviLong").Long = valore;
}

Currency CollVett::LeggiValuta(const QString &nome, bool pbTollerante) const
{
    const VoceVett *v = perLettura(nome, pbTollerante, "LeggiValuta");
    if (!v)
        return Currency();
    if (v->Valuta)
        return *v->Valuta;
    if (!v->DaScriviVar)
        return {};
    return convertito<Currency>(v->Valore, [](const Variant &x) { return x.toCurrency(); })
        .value_or(Currency());
}

void CollVett::ScriviValuta(const QString &nome, bool pbCrea, Currency valore)
{
    perScrittura(nome, pbCrea, 6, Variant(valore), "ScriviValuta").Valuta = valore;
}

double CollVett::LeggiDouble(const QString &nome, bool pbTollerante) const
{
    const VoceVett *v = perLettura(nome, pbTollerante, "LeggiDouble");
    if (!v)
        return 0.0;
    if (v->Doppio)
        return *v->Doppio;
    if (!v->DaScriviVar)
        return {};
    return convertito<double>(v->Valore, [](const Variant &x) { return x.toDouble(); })
        .value_or(0.0);
}

void CollVett::ScriviDouble(const QString &nome, bool pbCrea, double valore)
{
    perScrittura(nome, pbCrea, 5, Variant(valore), "ScriviDouble").Doppio = valore;
}

QString CollVett::LeggiStringa(const QString &nome, bool pbTollerante) const
{
    const VoceVett *v = perLettura(nome, pbTollerante, "LeggiStringa");
    if (!v)
        return QString();
    if (v->Stringa)
        return *v->Stringa;
    if (!v->DaScriviVar)
        return {};
    return convertito<QString>(v->Valore, [](const Variant &x) { return x.toText(); })
        .value_or(QString());
}

void CollVett::ScriviStringa(const QString &nome, bool pbCrea, const QString &valore)
{
    perScrittura(nome, pbCrea, 8, Variant(valore), "ScriviStringa").Stringa = valore;
}

vb::Date CollVett::LeggiData(const QString &nome, bool pbTollerante) const
{
    const VoceVett *v = perLettura(nome, pbTollerante, "LeggiData");
    if (!v)
        return vb::DataVuota();
    if (v->Data)
        return *v->Data;
    if (!v->DaScriviVar)
        return vb::DataVuota();
    return convertito<vb::Date>(v->Valore, [](const Variant &x) { return x.toDate(); })
        .value_or(vb::DataVuota());
}

void CollVett::ScriviData(const QString &nome, bool pbCrea, vb::Date valore)
{
    perScrittura(nome, pbCrea, 7, Variant(valore), "ScriviData").Data = valore;
}
