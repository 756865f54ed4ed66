#pragma once

#include <QString>
#include <QtGlobal>

#include <variant>

/// A capped error list kept in its owner's text and count: the first `limite` entries are written,
/// each ended by CR LF, the next one adds "..............", the later ones are only counted.
class ListaErroriLimitata final
{
public:
    static constexpr qint32 LimiteRighe = 30;
    /// What the text gets, once, when an entry comes past the limit.
    static constexpr QStringView SegnoAltriErrori = u"..............";

    /// The list whose text is `testo` and whose count of entries is `numero`.
    ListaErroriLimitata(QString &testo, qint16 &numero, qint32 limite = LimiteRighe);
    ListaErroriLimitata(QString &testo, qint32 &numero, qint32 limite = LimiteRighe);

    /// Adds one entry, whose line is `riga` (without its CR LF).
    void accoda(const QString &riga);
    /// Adds the entry "Errore n°<numeroErrore> : <testo> in <dove>".
    void accodaErrore(qint32 numeroErrore, const QString &testo, const QString &dove);
    /// The line of the entry "Errore n°<numeroErrore> : <testo> in <dove>" (without its CR LF).
    static QString rigaErrore(qint32 numeroErrore, const QString &testo, const QString &dove);

    /// The entries counted so far, also those beyond the limit.
    qint32 numero() const;

private:
    QString &m_testo;
    std::variant<qint16 *, qint32 *> m_numero;
    qint32 m_limite;
};
