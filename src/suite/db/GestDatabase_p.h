#pragma once

// Inside of the database manager, shared with the recordsets.

#include "suite/db/AttesaRisposta.h"
#include "suite/db/CacheIstruzioni.h"
#include "suite/db/SqlDialetto.h"
#include "suite/db/TipiCampo.h"
#include "suite/db/TipoDb.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <deque>
#include <memory>

/// The wait for locked data before error 3260, as the legacy engine's lock retries gave.
inline constexpr int AttesaBloccoPredefinita = 5000;
/// Seconds a connection to a server waits for it, unless the connect text sets them.
inline constexpr int AttesaConnessionePredefinita = 10;
/// Seconds a statement on a server's connection waits for the server's answer, unless the
/// connect text sets them: far beyond any statement of a run (a few milliseconds each, a locked
/// row 5 s at most), short enough for a user to be told of a server that no longer answers.
inline constexpr int AttesaRispostaPredefinita = 60;

/// A setting of a PostgreSQL session: its name and its value, in the setting's own unit.
struct ImpostazioneSessione
{
    QString nome;
    int valore = 0;
};

/// The waits of a server's connect text, in seconds: ConnectTimeout (or libpq's
/// connect_timeout) for the connection, QueryTimeout for each answer of the server to a
/// statement. A value that is no positive number keeps the default: no wait is without limit.
struct AtteseServer
{
    int connessione = AttesaConnessionePredefinita;
    int risposta = AttesaRispostaPredefinita;

    static AtteseServer da(const QString &testo);
    /// The connect options of Qt's PostgreSQL driver: the connection's wait, and the TCP
    /// keepalives and user timeout by which the connection notices a peer gone (a host down, a
    /// network cut) within about 30 s; they apply to a TCP connection only.
    QString opzioniLibpq() const;
    /// The same bounds for the server's end of the connection, as settings of its session
    /// (tcp_keepalives_idle, tcp_keepalives_interval and tcp_keepalives_count in seconds,
    /// tcp_user_timeout in ms): the server ends the session of a client gone from the network
    /// within about 30 s, and the session's locks with it. Any role may set them; the server
    /// ignores them on a Unix socket.
    static QList<ImpostazioneSessione> impostazioniTcpServer();
    /// The connect options of Qt's ODBC driver: the login's wait and the wait for the answer to
    /// each request, the connection read-only when asked.
    QString opzioniOdbc(bool solaLettura) const;
};

struct pg_result;
struct sqlite3;
struct sqlite3_stmt;
struct ConnessioneDb;

/// Sets the settings on the session of a PostgreSQL connection, in one statement; when the
/// server refuses it (an older server without one of them), each on its own. A setting refused
/// is told in a warning, once in the process for each server and setting, and the connection
/// works on without it.
void impostaSessionePostgres(ConnessioneDb &c, const QList<ImpostazioneSessione> &impostazioni);

/// SQLite's affinity of a declared column type: how it stores the values bound to the column.
enum class AffinitaSqlite : quint8
{
    Intera,
    Testo,
    Nessuna,
    Reale,
    Numerica,
};

/// The affinity of a declared type by SQLite's own rules, in their order ("INT" first, so
/// "POINT" is whole; no type at all, or "BLOB", keeps values as they are).
AffinitaSqlite affinitaSqlite(const QString &dichiarato);

struct ColonnaDb
{
    QString nome;
    QString dichiarato;
    TipoCampo tipo = TipoCampo::Sconosciuto;
    /// Fixed by the declared type once the table is described (SQLite only).
    AffinitaSqlite affinita = AffinitaSqlite::Nessuna;
    /// Whether a row inserted without the column may find a value in it (a default, an
    /// auto-number); true where the database does not tell.
    bool predefinito = true;
};

/// A table's description as the database gives it.
struct TabellaDb
{
    QString nome;
    QList<ColonnaDb> colonne;
    QStringList chiave;
    bool vista = false;
    /// SQLite: the keyed writes of the recordsets that changed one row of the table (see
    /// ConnessioneDb::segnaScritturaChiave). A connection keeps one description a table.
    mutable quint64 scrittureChiave = 0;

    /// Index of a column by name (any letter case), -1 when absent.
    int colonna(const QString &nome) const;
};

/// A prepared statement of a connection, taken from its cache for one use, bound and run
/// (SQLite: ready for its first step; otherwise executed). Given back to the cache when destroyed.
class IstruzioneAperta final
{
public:
    IstruzioneAperta() = default;
    IstruzioneAperta(IstruzioneAperta &&altra) noexcept;
    IstruzioneAperta &operator=(IstruzioneAperta &&altra) noexcept;
    ~IstruzioneAperta() { restituisci(); }
    IstruzioneAperta(const IstruzioneAperta &) = delete;
    IstruzioneAperta &operator=(const IstruzioneAperta &) = delete;

    void restituisci();
    const SqlDialetto::Traduzione &traduzione() const { return voce->traduzione; }

    /// The next row of the result (SQLite: the next step, where an action statement runs);
    /// false past the last. Errors raise the mapped error.
    bool prossima(const QString &sorgente);
    /// A column of the current row, as the recordsets keep it (Null as an invalid QVariant).
    QVariant valore(int colonna) const;
    /// How many columns the result has.
    int colonne() const;
    /// Runs the statement to its end and gives the rows it changed.
    long completa(const QString &sorgente);

    /// PostgreSQL: reads the rows the server still has to give into memory, the current one
    /// included, so that the connection can run another statement (libpq gives the rows of one
    /// statement at a time, and drops them when another is sent).
    void trattieni();

    sqlite3_stmt *sqlite = nullptr;
    std::unique_ptr<QSqlQuery> qt;
    std::shared_ptr<VoceIstruzione> voce;
    ConnessioneDb *connessione = nullptr;
    /// PostgreSQL reads of a kept shape: whether this run takes its result whole (else row by
    /// row as the caller moves), the rows it gave so far, and whether it gave them all (what the
    /// shape's next run is chosen by).
    bool lettura = false;
    bool intera = false;
    bool finita = false;
    qsizetype righe = 0;
    /// The rows read into memory by trattieni, the current one apart.
    bool trattenuta = false;
    std::deque<QList<QVariant>> righeTrattenute;
    QList<QVariant> rigaCorrente;
    /// SQLite with the test steps on: the statement's first step, where it runs, is yet to be
    /// counted (passiProva).
    bool daContare = false;

    /// Counts the statement as run at its first step that succeeded (rc of sqlite3_step).
    void contaPrimoPasso(int rc);
    /// With the test's full disk (passiProva::discoPienoDatabase) a statement that writes, or a
    /// commit, fails before its first step as SQLite fails it then (SQLITE_FULL).
    void discoPienoProva(const QString &sorgente) const;
};

/// A user of a connection that still needs it to read its rows (a recordset fetching as the
/// caller moves): told before every write on the connection (on SQLite before every other
/// statement) and before it closes.
class UtenteConnessione
{
public:
    /// Reads what its open statement still holds and gives the statement back, so that no other
    /// statement depends on one that lives across it.
    virtual void leggiResto() = 0;
    /// Keeps every row in memory: the connection goes away.
    virtual void primaDiChiudere() = 0;

protected:
    ~UtenteConnessione() = default;
};

/// One open database.
struct ConnessioneDb
{
    /// Expires with the connection: lets a recordset keep the connection it found by its key.
    std::shared_ptr<const int> vita = std::make_shared<const int>(0);
    QString chiave;
    QString nome;
    /// What the connection was opened with besides its name, to open it again (Riconnetti).
    QString connessioneApertura;
    bool solaLettura = false;
    /// A server's connection that a failure found gone (erroreConnessionePersa): its statements
    /// cannot run until Riconnetti opens it again.
    mutable bool persa = false;
    /// The cause of the loss and the server's text, as its first failure told them: each later
    /// failure of the connection tells the same.
    mutable QString causaPersa;
    mutable QString testoServerPersa;
    /// PostgreSQL: the last notice of the server that it ends the session (a shutdown, another
    /// backend's crash), which the server sends as a warning just before it closes the
    /// connection; the failure that meets the closed connection tells it as the server's text.
    QString avvisoFine;
    /// libpq's receiver of the notices before the one that keeps avvisoFine, to which every
    /// notice goes on.
    void (*ricevitorePrecedente)(void *, const pg_result *) = nullptr;
    void *argomentoPrecedente = nullptr;
    /// PostgreSQL: the bound on each wait for the server (QueryTimeout), watched by the process's
    /// watchdog.
    std::unique_ptr<RispostaSorvegliata> risposta;
    QString nomeConnessione;
    TipoDb tipo = TipoDb::SQLite;
    QSqlDatabase db;
    /// PostgreSQL: the statement whose rows the server is still sending (row by row); another
    /// statement may go only once they are read (trattieni).
    IstruzioneAperta *inCorso = nullptr;
    sqlite3 *sqlite = nullptr;
    /// SQLite in write-ahead-log mode, and the sync level it was opened with ("PRAGMA
    /// synchronous"): what RimandaSincronia lowers and gives back.
    bool registroWal = false;
    int sincroniaPiena = 0;
    /// How many RimandaSincronia are pending on the connection.
    int sincroniaRimandata = 0;
    long recordsAffected = 0;
    int livelloTrans = 0;
    /// Moves at every begin, commit and rollback, savepoints included: what was read before
    /// may have changed since (see InsiemeRs::ultimaLettura).
    quint64 passiTrans = 0;
    /// SQLite: the rows changed by the recordsets' own keyed writes, one row a statement (each
    /// also counted in its table's TabellaDb::scrittureChiave). A row read before writes of
    /// other tables only is still as the database holds it (see InsiemeRs::rigaAncoraLetta).
    qint64 modificheChiave = 0;
    /// Counts a keyed write of tabella when it changed exactly one row since prima (SQLite's
    /// count of changed rows before it; -1 when not SQLite); a write that changed more, or
    /// nothing, stays a change of unknown rows.
    void segnaScritturaChiave(const TabellaDb &tabella, qint64 prima);
    QHash<QString, std::shared_ptr<const TabellaDb>> tabelle; // by lower-case name
    /// The tables found missing (by lower-case name), with SQLite's schema version then: asked
    /// again after a schema change on this connection, or on SQLite on any other.
    QHash<QString, qint64> tabelleAssenti;
    /// "PRAGMA schema_version", prepared at its first use (not a shape of the statement cache).
    sqlite3_stmt *istruzioneVersione = nullptr;
    CacheIstruzioni istruzioni;
    /// The scans of recent texts, from which a new text that begins alike is scanned on, each
    /// with the statement of its shape: the same text, or the same shape, opened again is
    /// neither scanned again nor looked up by its whole text.
    ScansioniSql scansioni;
    QList<UtenteConnessione *> utenti;

    /// The table's description, read once and kept; null when there is no such table.
    std::shared_ptr<const TabellaDb> tabella(const QString &nome);
    /// After a schema change: the descriptions and the translated statements are read anew.
    void dimenticaTabelle()
    {
        // The statements prepared on a server are deallocated there.
        const AttesaRisposta attesa(risposta);
        tabelle.clear();
        tabelleAssenti.clear();
        istruzioni.svuota();
    }
    /// SQLite's schema version (changed by every schema change of any connection); 0 elsewhere.
    qint64 versioneSchema();
    /// A query in the legacy dialect, translated once per shape (its literals bound as
    /// parameters on reuse) and prepared once per shape; errors raise the mapped error.
    IstruzioneAperta apri(const QString &sql, bool chiaviNascoste, const QString &sorgente);
    /// A statement in the backend's dialect by its exact text, with its bound values, prepared
    /// once and kept.
    IstruzioneAperta apriTesto(const QString &testo, const QList<QVariant> &parametri,
                               const QString &sorgente);
    /// esegui for a statement of data whose shape the caller keeps in `tenuta` with its text (a
    /// recordset's write or re-read, always the same text for the same `tenuta`): found again
    /// without hashing the text while the connection keeps it.
    IstruzioneAperta eseguiTenuta(std::shared_ptr<VoceIstruzione> &tenuta, const QString &testo,
                                  const QString &sorgente, const QList<QVariant> &parametri);
    /// Before a write, and on SQLite before any other statement: every user reads what it still
    /// needs from its open statement and gives the statement back. On PostgreSQL a statement
    /// still receiving rows then reads them into memory (IstruzioneAperta::trattieni).
    void rilasciaLetture();
    /// Before closing: users keep their rows, statements are finalized.
    void primaDiChiudere();
    /// Closes the connection (primaDiChiudere, an open transaction rolled back) and removes it
    /// from Qt's connections.
    void chiudi();
    SqlDialetto::Traduzione traduci(const QString &sql, bool chiaviNascoste);

    /// A statement in the backend's dialect with its bound values, ready for its rows (a
    /// statement of data, or SQLite's transaction statements, prepared once and kept; any other,
    /// DDL above all, prepared for this run alone); backend failures raise the mapped error.
    IstruzioneAperta esegui(const QString &testo, const QString &sorgente,
                            const QList<QVariant> &parametri = {});
    /// The same, prepared for this run alone whatever the statement (the catalogue's reads, run
    /// once per table, stay out of the statements kept).
    IstruzioneAperta eseguiUnaVolta(const QString &testo, const QString &sorgente,
                                    const QList<QVariant> &parametri = {});
    /// Whether a statement is kept prepared for its next run: statements of data, whose texts
    /// recur with their values bound; on SQLite also the transaction statements, a handful of
    /// fixed texts. Schema changes and settings are prepared for their one run.
    static bool daTenere(const QString &testo, TipoDb tipo);
    [[noreturn]] void errore(const QSqlError &e, const QString &sorgente) const;

    [[noreturn]] void erroreSqlite(const QString &sorgente) const;

private:
    std::shared_ptr<VoceIstruzione> voceTesto(const QString &testo, int nParametri);
    IstruzioneAperta prendi(const std::shared_ptr<VoceIstruzione> &voce,
                            const QList<QVariant> &parametri, const QString &sorgente);
    std::shared_ptr<const TabellaDb> leggiTabellaSqlite(const QString &nome);
    std::shared_ptr<const TabellaDb> leggiTabellaPostgres(const QString &nome);
};
