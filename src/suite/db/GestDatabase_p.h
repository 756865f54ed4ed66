#pragma once

// Inside of the database manager, shared with the recordsets.

#include "suite/db/SqlDialetto.h"
#include "suite/db/TipiCampo.h"
#include "suite/db/TipoDb.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;

struct ColonnaDb
{
    QString nome;
    QString dichiarato;
    TipoCampo tipo = TipoCampo::Sconosciuto;
};

/// A table's description as the database gives it.
struct TabellaDb
{
    QString nome;
    QList<ColonnaDb> colonne;
    QStringList chiave;
    bool vista = false;

    /// Index of a column by name (any letter case), -1 when absent.
    int colonna(const QString &nome) const;
};

/// One open database.
struct ConnessioneDb
{
    QString chiave;
    QString nome;
    QString nomeConnessione;
    TipoDb tipo = TipoDb::SQLite;
    QSqlDatabase db;
    sqlite3 *sqlite = nullptr;
    long recordsAffected = 0;
    int livelloTrans = 0;
    QHash<QString, std::shared_ptr<const TabellaDb>> tabelle; // by lower-case name

    /// The table's description, read once and kept; null when there is no such table.
    std::shared_ptr<const TabellaDb> tabella(const QString &nome);
    void dimenticaTabelle() { tabelle.clear(); }
    SqlDialetto::Traduzione traduci(const QString &sql, bool chiaviNascoste);

    /// Prepares and runs a statement with its bound values; backend failures raise the mapped
    /// error. The query is forward-only.
    QSqlQuery esegui(const QString &testo, const QString &sorgente,
                     const QList<QVariant> &parametri = {});
    [[noreturn]] void errore(const QSqlError &e, const QString &sorgente) const;

private:
    std::shared_ptr<const TabellaDb> leggiTabellaSqlite(const QString &nome);
    std::shared_ptr<const TabellaDb> leggiTabellaPostgres(const QString &nome);
};
