#include "einvoice/NomiUsati.h"

#include <QHashFunctions>

#include <cstring>

namespace {

constexpr size_t PostiIniziali = 64;

} // namespace

QByteArrayView NomiUsati::testo(quint32 inizio) const
{
    quint32 lunghezza = 0;
    std::memcpy(&lunghezza, m_testi.constData() + inizio, sizeof lunghezza);
    return QByteArrayView(m_testi.constData() + inizio + sizeof lunghezza, lunghezza);
}

size_t NomiUsati::posto(QByteArrayView nome, size_t hash) const
{
    const size_t maschera = m_posti.size() - 1;
    for (size_t i = hash & maschera;; i = (i + 1) & maschera) {
        const quint32 p = m_posti[i];
        if (p == 0 || testo(p - 1) == nome)
            return i;
    }
}

void NomiUsati::ingrandisci()
{
    std::vector<quint32> vecchi(m_posti.empty() ? PostiIniziali : m_posti.size() * 2, 0);
    vecchi.swap(m_posti);
    for (const quint32 p : vecchi) {
        if (p != 0) {
            const QByteArrayView nome = testo(p - 1);
            m_posti[posto(nome, qHash(nome))] = p;
        }
    }
}

void NomiUsati::insert(const QString &nome)
{
    // At most half the slots are taken, so that a search ends soon.
    if (size_t(m_quanti + 1) * 2 > m_posti.size())
        ingrandisci();
    const QByteArray utf8 = nome.toUtf8();
    const size_t i = posto(utf8, qHash(QByteArrayView(utf8)));
    if (m_posti[i] != 0)
        return;
    const auto lunghezza = quint32(utf8.size());
    const auto inizio = quint32(m_testi.size());
    m_testi.append(reinterpret_cast<const char *>(&lunghezza), sizeof lunghezza);
    m_testi.append(utf8);
    m_posti[i] = inizio + 1;
    ++m_quanti;
}

bool NomiUsati::contains(const QString &nome) const
{
    if (m_posti.empty())
        return false;
    const QByteArray utf8 = nome.toUtf8();
    return m_posti[posto(utf8, qHash(QByteArrayView(utf8)))] != 0;
}

void NomiUsati::clear()
{
    m_testi = QByteArray();
    m_posti = {};
    m_quanti = 0;
}
