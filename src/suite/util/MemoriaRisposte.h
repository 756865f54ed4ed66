#pragma once

#include <QHash>

/// The answers of one look-up kept by key: the first ask of a key reads its answer, later asks
/// give it again. An answer that says "no row" is kept like any other. A reading that fails
/// (throws) keeps nothing, so the next ask reads again and meets the same error. Keys are kept
/// exactly as given: two keys that the database takes as equal (letter case, trailing blanks)
/// are read once each, and each keeps the answer the database gave for it.
template <typename Chiave, typename Risposta> class MemoriaRisposte final
{
public:
    template <typename Leggi> Risposta risposta(const Chiave &chiave, Leggi &&leggi)
    {
        if (const auto trovata = m_risposte.constFind(chiave); trovata != m_risposte.cend())
            return *trovata;
        Risposta letta = leggi();
        m_risposte.insert(chiave, letta);
        return letta;
    }
    qsizetype quante() const { return m_risposte.size(); }

private:
    QHash<Chiave, Risposta> m_risposte;
};
