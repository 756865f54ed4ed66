#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// The document names a run has given, to be told whether a name is taken. A run keeps every
/// name it gives, so they are kept compact: their UTF-8 texts one after another in one block,
/// found through an open-addressing table of their places (about 40 bytes a name where a set of
/// texts takes over a hundred). Names are compared exactly, as given.
class NomiUsati final
{
public:
    void insert(const QString &nome);
    bool contains(const QString &nome) const;
    void clear();
    qsizetype size() const { return m_quanti; }

private:
    /// The slot that holds the name, or the empty slot where it would go.
    size_t posto(QByteArrayView nome, size_t hash) const;
    QByteArrayView testo(quint32 inizio) const;
    void ingrandisci();

    QByteArray m_testi;           ///< each name: its length (4 bytes), then its UTF-8 text
    std::vector<quint32> m_posti; ///< 0: empty; else the name's place in m_testi plus 1
    qsizetype m_quanti = 0;
};
