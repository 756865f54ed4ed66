#pragma once

#include "runtime/Variant.h"

#include <QString>

class GestDatabase;

// The program's transaction procedures. Each takes the same five arguments: a value and a flag
// that the begin/commit/rollback of the library received (kept for the callers; no effect), the
// database manager used when the use-global flag is not True (-1), the use-global flag (True:
// the program's manager, GestDatabase::globale()) and the database key (empty: the company
// database). After the begin, commit or rollback itself, a SQL Server database switches its
// isolation level (READ UNCOMMITTED while a transaction is open, READ COMMITTED after), as
// pass-through statements whose errors are ignored; a PostgreSQL transaction begins at its
// lowest level (READ COMMITTED) in its BEGIN. Errors of the transaction itself, and a missing
// manager (error 91), rise to the caller.

void IniziaTransazione(const Variant &livello = Variant(), const Variant &flag = Variant(true),
                       GestDatabase *db = nullptr, int usaGlobale = -1,
                       const QString &chiaveDb = QString());
void ConfermaTransazione(const Variant &livello = Variant(), const Variant &flag = Variant(true),
                         GestDatabase *db = nullptr, int usaGlobale = -1,
                         const QString &chiaveDb = QString());
void AnnullaTransazione(const Variant &livello = Variant(), const Variant &flag = Variant(true),
                        GestDatabase *db = nullptr, int usaGlobale = -1,
                        const QString &chiaveDb = QString());

/// A transaction that rolls back on every exit that did not commit: begun by the constructor
/// (IniziaTransazione), committed by conferma() (ConfermaTransazione). The destructor never
/// throws; a failed rollback there is logged.
class Transazione final
{
public:
    /// On the program's manager and the company database.
    Transazione();
    explicit Transazione(GestDatabase &db, const QString &chiaveDb = QString());
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    /// Commits; when the commit fails the transaction stays open and the error rises.
    void conferma();
    /// Rolls back now.
    void annulla();
    bool attiva() const { return m_attiva; }

private:
    GestDatabase *m_db;
    QString m_chiave;
    bool m_attiva = false;
};

/// For its life, the commits on a database reach the disk with the next commit made after it
/// (GestDatabase::RimandaSincronia): for a step whose commit the same work follows with a commit
/// of its own, and whose loss in a crash leaves a state the program meets anyway. It never
/// throws: where the level cannot be changed the commits stay synced, and the failure is logged.
class SincroniaRimandata final
{
public:
    explicit SincroniaRimandata(GestDatabase &db, const QString &chiaveDb = QString());
    ~SincroniaRimandata();
    SincroniaRimandata(const SincroniaRimandata &) = delete;
    SincroniaRimandata &operator=(const SincroniaRimandata &) = delete;

private:
    GestDatabase *m_db;
    QString m_chiave;
    bool m_rimandata = false;
};
