#pragma once

#include "runtime/Variant.h"
#include "suite/ServizioInstallabile.h"
#include "suite/db/TipoDb.h"

#include <QString>
#include <QStringList>

#include <memory>

struct ConnessioneDb;

/// The database manager: opens databases under keys (a SQLite file by path, or a server through
/// ODBC), runs statements written in the legacy dialect, answers table and field questions and
/// carries the transactions. Backend failures raise VbError with the legacy numbers (3022
/// duplicate key, 3260 locked, 3146 failed statement or connection, 3078 missing table, 3265
/// unknown field, 3343 not a database, 3420 a key that is not open).
/// The program's manager is installed with installa (the start-up, or a test) and reached through
/// globale().
class GestDatabase final : public ServizioInstallabile<GestDatabase>
{
public:
    /// The option that sends a statement to the server unchanged (the legacy dbSQLPassThrough).
    static constexpr int OpzPassThrough = 64;

    GestDatabase();
    ~GestDatabase();
    GestDatabase(const GestDatabase &) = delete;
    GestDatabase &operator=(const GestDatabase &) = delete;

    /// Opens a database and returns its key. A name that NomeOdbc calls ODBC ("ODBC;<connect
    /// text>", a ".dsn" file, a data source name without ".") opens through the ODBC driver with
    /// the credentials "DbSqlPubUID"/"DbSqlPubPWD"; any other name is a SQLite file. A ".dsn"
    /// file (also as "FILEDSN=" in a connect text) gives the keys of its [ODBC] section. The
    /// options and the exclusive flag are accepted for the callers' sake. Errors: 3024 missing
    /// file, 3343 not a database, 3146 a failed connection, a ".dsn" file that cannot be read or
    /// no ODBC driver.
    QString ApriDatabase(const QString &nome, int opzioni = 0, bool esclusivo = false,
                         bool solaLettura = false, const QString &connessione = QString());
    /// Creates a new, empty SQLite file (error 3146 when it exists already) and opens it.
    QString CreaDatabase(const QString &percorso);
    /// Closes the database of the key; nothing for a key that is not open.
    void ChiudiDatabase(const QString &chiave);
    bool Aperto(const QString &chiave) const;
    QStringList Chiavi() const;

    /// Runs an action statement on the database of the key and returns the rows it affected.
    /// The text is translated from the legacy dialect unless the options hold OpzPassThrough.
    long Esegui(const QString &chiave, const QString &sql, int opzioni = 0);
    /// The rows affected by the last statement that Esegui ran on the key.
    long RecordsAffected(const QString &chiave) const;

    /// Whether the table (or view) exists; letter case does not matter. Never raises.
    bool EsisteTabella(const QString &chiave, const QString &tabella);
    /// Whether the table has the field; false for a missing table. Never raises.
    bool EsisteCampo(const QString &chiave, const QString &tabella, const QString &campo);

    TipoDb Tipo(const QString &chiave) const;
    /// The name the database was opened with.
    QString NomeDatabase(const QString &chiave) const;

    /// Named values of the manager (names compared without regard to case): the credentials of
    /// the next opening ("DbSqlPubUID", "DbSqlPubPWD", "DbAccPWD") and, read-only,
    /// key & ":DbTipoSql" (True on a SQL Server database). Empty for an unknown name.
    Variant LeggiValore(const QString &nome) const;
    void ScriviValore(const QString &nome, const Variant &valore);

    /// Transactions of a database (the company database when the key is empty). A begin inside
    /// a transaction nests (a savepoint); commit and rollback without one raise 3034.
    void IniziaTrans(const QString &chiave = QString());
    void ConfermaTrans(const QString &chiave = QString());
    void AnnullaTrans(const QString &chiave = QString());
    /// How many begins are pending on the key.
    int LivelloTrans(const QString &chiave = QString()) const;
    /// Tests only: a function called after every outermost commit of any database (nullptr: none).
    static void ImpostaDopoConferma(void (*aggancio)());

    /// With rimanda, the commits on the key reach the disk with the next commit made without it;
    /// calls nest, each rimanda=true given back by one rimanda=false. On SQLite in write-ahead-
    /// log mode the log keeps commits in their order, so the next synced commit carries the
    /// earlier ones with it: other users see each commit at once, as ever, and a crash of the
    /// machine before the next synced commit may lose them, as if it had come before them. For
    /// commits whose loss leaves a state the program meets anyway. Elsewhere nothing changes.
    void RimandaSincronia(const QString &chiave, bool rimanda);

    /// How long a statement waits for data locked by another user before error 3260.
    void ImpostaAttesaBlocco(const QString &chiave, int millisecondi);

    /// The key that an empty key stands for: the company database (the first opened, unless set).
    QString chiaveAzienda() const;
    void impostaChiaveAzienda(const QString &chiave);

    /// The program's manager, the one installed; error 91 when none is.
    static GestDatabase &globale();

    /// The kinds of database name: ODBC for "ODBC;…", "….dsn" and names without "."; a file for
    /// "….dsn" and any other name with a ".". Letter case does not matter.
    static bool NomeOdbc(const QString &nome);
    static bool NomeFile(const QString &nome);
    /// A name or connect text as it may be shown or logged: the value of every password
    /// ("PWD=", "Password=", any letter case, up to the next ";" or the whole "{...}") replaced
    /// by "****".
    static QString NascondiPassword(const QString &testo);

    /// A token that expires when the manager is destroyed: recordsets opened on it check it
    /// before every use (error 3420 once the manager is gone).
    std::weak_ptr<const int> segnoVita() const;

    /// The open connection of a key (the company database for an empty key); error 3420 when the
    /// key is not open. For the recordsets.
    ConnessioneDb &connessione(const QString &chiave);
    const ConnessioneDb &connessione(const QString &chiave) const;

    /// Whether the server's connection of the key was found gone by a failed statement (the
    /// server stopped or ended the session): every later statement fails until Riconnetti.
    /// False for a key that is not open and on SQLite.
    bool ConnessionePersa(const QString &chiave = QString()) const;
    /// Opens again, under the same key, the connection of a key found gone, with what it was
    /// opened with: its recordsets and prepared statements are dropped, a transaction it had is
    /// lost. Error 3146 with its cause when the server cannot be reached; the key then stays as
    /// it was.
    void Riconnetti(const QString &chiave = QString());

private:
    QString apriSqlite(const QString &percorso, bool solaLettura, bool crea);
    std::unique_ptr<ConnessioneDb> apriOdbc(const QString &nome, const QString &connessione,
                                            bool solaLettura);
    /// The connection set-up a PostgreSQL connection runs once open: time zone, settings, the
    /// sc_* functions, the lock wait. Error 3146 when a setting is refused.
    static void preparaPostgres(ConnessioneDb &c, QStringList impostazioni, bool solaLettura);
    QString registra(std::unique_ptr<ConnessioneDb> c);

    struct Privato;
    std::unique_ptr<Privato> d;
};
