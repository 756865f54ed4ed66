#pragma once

// Inside of the database manager: the statements of a connection kept for reuse.

#include "suite/db/SqlDialetto.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <list>
#include <memory>
#include <vector>

struct sqlite3_stmt;

/// One statement shape of a connection: its translation and the prepared statements that are
/// free for the next opening. A statement in use is taken out and given back when done; one
/// given back after the shape was dropped (schema change, connection closing) is finalized.
struct VoceIstruzione
{
    QString chiave;
    SqlDialetto::Traduzione traduzione;
    int nParametri = 0;
    bool valida = true;
    std::vector<sqlite3_stmt *> libereSqlite;
    std::vector<std::unique_ptr<QSqlQuery>> libereQt;
    /// PostgreSQL: whether the shape's last run gave all its rows, few enough to take whole
    /// (ConnessioneDb::prendi chooses).
    bool piccola = false;
    /// The columns of its result, once a run has told them (-1 before): the drivers' record of
    /// a result is built anew at each call, a field at a time.
    int nColonne = -1;
    /// What the recordsets work out once per shape (their columns and tables).
    std::shared_ptr<void> struttura;
    /// Its place in the cache's order, while the cache keeps it (valida).
    std::list<std::shared_ptr<VoceIstruzione>>::iterator posto;

    ~VoceIstruzione();
    void finalizza();
};

/// The statement shapes of one connection, the least recently used dropped past the limit.
class CacheIstruzioni final
{
public:
    // The queries of a whole invoice run and the writes and re-reads of its recordsets (about 50
    // shapes in the e-invoice extraction), with room to spare before shapes drop one another.
    static constexpr int LimitePredefinito = 128;

    std::shared_ptr<VoceIstruzione> trova(const QString &chiave);
    std::shared_ptr<VoceIstruzione> inserisci(const QString &chiave,
                                              SqlDialetto::Traduzione traduzione, int nParametri);
    void rimuovi(const QString &chiave);
    /// Marks a shape that the cache keeps (valida) as just used, as trova does, for a caller that
    /// holds it already.
    void usa(VoceIstruzione &voce) { m_ordine.splice(m_ordine.begin(), m_ordine, voce.posto); }
    /// Drops every shape; statements in use are finalized when given back.
    void svuota();
    int dimensione() const { return int(m_ordine.size()); }
    /// How many shapes are kept; 0 keeps none (every opening prepares its statement afresh).
    void impostaLimite(int limite);

private:
    void riduci();

    using Lista = std::list<std::shared_ptr<VoceIstruzione>>;
    int m_limite = LimitePredefinito;
    Lista m_ordine; // most recently used first
    QHash<QString, Lista::iterator> m_indice;
};
