#pragma once

#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One entry of a CollVett: its name as first written, the type code and value of the last
/// write, and one value of each kind written by the typed operations (text, Double, date,
/// Long, Currency), side by side.
struct VoceVett
{
    QString Chiave;
    int Tipo = 0;
    Variant Valore;
    std::optional<QString> Stringa;
    std::optional<double> Doppio;
    std::optional<vb::Date> Data;
    std::optional<qint32> Long;
    std::optional<Currency> Valuta;
    bool DaScriviVar = false; ///< the last write was ScriviVar: typed reads convert Valore
};

/// The suite's keyed value store: entries by name, names compared without regard to case, kept
/// in the order they were first written. A write replaces the entry's value and type code (and
/// the value of its kind); the value is handed back as it was stored, whatever the type code.
///
/// The flag of the legacy operations is pbCrea for writes and pbTollerante for reads. Writing
/// with it False to a name that is not stored raises error 5, as does reading such a name with
/// it False; the callers pass True, and a missing name then reads as the empty value of the kind
/// (Empty, "", 0, the empty date). A typed read of a kind the entry does not hold gives the
/// value of the last ScriviVar converted to the kind when it converts, else the empty value.
class CollVett
{
public:
    /// Removes every entry.
    void Svuota();
    /// True when an entry is stored under the name.
    bool Esiste(const QString &nome) const;
    /// Number of entries.
    int Conteggio() const { return int(m_voci.size()); }
    /// The names in the order they were first written.
    QStringList Chiavi() const;
    /// The entry under the name, nullptr when none; its values can be changed in place. The
    /// pointer holds until a new name is written or the store is emptied.
    VoceVett *Voce(const QString &nome);
    const VoceVett *Voce(const QString &nome) const;

    /// The type code given with the last write (0 for a missing name).
    int TipoValore(const QString &nome) const;
    /// The value as stored; the type code argument does not convert it.
    Variant LeggiVar(const QString &nome, int piTipo = 12, bool pbTollerante = true) const;
    void ScriviVar(const QString &nome, int piTipo, bool pbCrea, const Variant &valore);

    qint32 LeggiLong(const QString &nome, bool pbTollerante = true) const;
    void ScriviLong(const QString &nome, bool pbCrea, qint32 valore);
    Currency LeggiValuta(const QString &nome, bool pbTollerante = true) const;
    void ScriviValuta(const QString &nome, bool pbCrea, Currency valore);
    double LeggiDouble(const QString &nome, bool pbTollerante = true) const;
    void ScriviDouble(const QString &nome, bool pbCrea, double valore);
    QString LeggiStringa(const QString &nome, bool pbTollerante = true) const;
    void ScriviStringa(const QString &nome, bool pbCrea, const QString &valore);
    /// A date never written reads as the suite's empty date.
    vb::Date LeggiData(const QString &nome, bool pbTollerante = true) const;
    void ScriviData(const QString &nome, bool pbCrea, vb::Date valore);

private:
    const VoceVett *perLettura(const QString &nome, bool tollerante, const char *dove) const;
    VoceVett &perScrittura(const QString &nome, bool crea, int tipo, const Variant &valore,
                           const char *dove);

    QList<VoceVett> m_voci;
    QHash<QString, qsizetype> m_indice; // folded name -> position in m_voci
};
