#pragma once

#include "runtime/VbError.h"

#include <QList>
#include <QString>

#include <memory>
#include <unordered_map>

/// A keyed collection of objects in insertion order, as the legacy Collection: unique text keys
/// compared without regard to case (also beyond ASCII, "~§~Ç"), positions counted from 1.
/// Elements are shared: one taken from the collection stays valid while a caller holds it, also
/// after its removal. Errors: 457 adding under a key already present, 5 reading or removing a
/// key that is absent, 9 a position outside 1 to the count; the collection is then unchanged.
/// An empty text is a valid key.
template <typename T> class ListaChiavi
{
public:
    using Puntatore = std::shared_ptr<T>;

    /// Iterates over the elements as references, in insertion order.
    class Iteratore
    {
    public:
        explicit Iteratore(typename QList<Puntatore>::const_iterator it)
            : m_it(it)
        {}
        T &operator*() const { return **m_it; }
        T *operator->() const { return m_it->get(); }
        Iteratore &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const Iteratore &altro) const { return m_it == altro.m_it; }

    private:
        typename QList<Puntatore>::const_iterator m_it;
    };

    /// Appends the element under the key.
    void Aggiungi(const QString &chiave, Puntatore elemento)
    {
        if (m_indice.contains(chiave))
            vb::raise(ErrChiaveDoppia, QStringLiteral("Collection.Add"),
                      QStringLiteral("Chiave già associata a un elemento dell'insieme"));
        m_elementi.append(elemento);
        m_indice.emplace(chiave, std::move(elemento));
    }
    bool Esiste(const QString &chiave) const { return m_indice.contains(chiave); }
    T &Elemento(const QString &chiave) const
    {
        T *elemento = Trova(chiave);
        if (!elemento)
            vb::raise(vb::ErrChiamataNonValida, QStringLiteral("Collection.Item"));
        return *elemento;
    }
    /// The element under the key, or null; never fails.
    T *Trova(const QString &chiave) const
    {
        const auto it = m_indice.find(chiave);
        return it == m_indice.end() ? nullptr : it->second.get();
    }
    /// The element at a position counted from 1.
    T &ElementoA(int posizione) const
    {
        if (posizione < 1 || posizione > m_elementi.size())
            vb::raise(vb::ErrIndiceFuoriIntervallo, QStringLiteral("Collection.Item"));
        return *m_elementi.at(posizione - 1);
    }
    void Rimuovi(const QString &chiave)
    {
        const auto it = m_indice.find(chiave);
        if (it == m_indice.end())
            vb::raise(vb::ErrChiamataNonValida, QStringLiteral("Collection.Remove"));
        m_elementi.removeOne(it->second);
        m_indice.erase(it);
    }
    int Conteggio() const { return int(m_elementi.size()); }

    Iteratore begin() const { return Iteratore(m_elementi.cbegin()); }
    Iteratore end() const { return Iteratore(m_elementi.cend()); }

private:
    static constexpr long ErrChiaveDoppia = 457;

    // Keys hash and compare by their case-folded characters, without building folded copies.
    struct HashSenzaMaiuscole
    {
        size_t operator()(const QString &chiave) const noexcept
        {
            size_t h = 0x9e3779b9u;
            for (const QChar c : chiave) {
                char16_t u = c.unicode();
                if (u < 128)
                    u = (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
                else
                    u = QChar::toCaseFolded(u);
                h = h * 31 + u;
            }
            return h;
        }
    };
    struct UgualeSenzaMaiuscole
    {
        bool operator()(const QString &a, const QString &b) const noexcept
        {
            return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };

    QList<Puntatore> m_elementi;
    std::unordered_map<QString, Puntatore, HashSenzaMaiuscole, UgualeSenzaMaiuscole> m_indice;
};
