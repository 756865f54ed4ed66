#include "suite/db/CacheIstruzioni.h"

#include <algorithm>
#include <sqlite3.h>

VoceIstruzione::~VoceIstruzione()
{
    finalizza();
}

void VoceIstruzione::finalizza()
{
    valida = false;
    for (sqlite3_stmt *st : libereSqlite)
        sqlite3_finalize(st);
    libereSqlite.clear();
    libereQt.clear();
}

std::shared_ptr<VoceIstruzione> CacheIstruzioni::trova(const QString &chiave)
{
    const auto it = m_indice.constFind(chiave);
    if (it == m_indice.constEnd())
        return nullptr;
    m_ordine.splice(m_ordine.begin(), m_ordine, *it);
    return m_ordine.front();
}

std::shared_ptr<VoceIstruzione> CacheIstruzioni::inserisci(const QString &chiave,
                                                           SqlDialetto::Traduzione traduzione,
                                                           int nParametri)
{
    rimuovi(chiave);
    auto v = std::make_shared<VoceIstruzione>();
    v->chiave = chiave;
    v->traduzione = std::move(traduzione);
    v->nParametri = nParametri;
    m_ordine.push_front(v);
    v->posto = m_ordine.begin();
    m_indice.insert(chiave, m_ordine.begin());
    riduci();
    return v;
}

void CacheIstruzioni::impostaLimite(int limite)
{
    m_limite = std::max(0, limite);
    riduci();
}

void CacheIstruzioni::riduci()
{
    while (int(m_ordine.size()) > m_limite) {
        m_ordine.back()->finalizza();
        m_indice.remove(m_ordine.back()->chiave);
        m_ordine.pop_back();
    }
}

void CacheIstruzioni::rimuovi(const QString &chiave)
{
    const auto it = m_indice.constFind(chiave);
    if (it == m_indice.constEnd())
        return;
    (**it)->finalizza();
    m_ordine.erase(*it);
    m_indice.remove(chiave);
}

void CacheIstruzioni::svuota()
{
    for (const auto &v : m_ordine)
        v->finalizza();
    m_ordine.clear();
    m_indice.clear();
}
