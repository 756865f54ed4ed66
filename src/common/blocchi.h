#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class GestDatabase;
class GestRecordset;
class VbError;
struct ErroreCorrente;

/// Result codes of BloccaRecord.
enum EsitoBlocco : int
{
    BloccoPreso = 0,       ///< lock taken, state rewritten, or in check mode a row exists
    BloccoInUso = 1,       ///< held by another user (or by the same one, own locks not accepted)
    BloccoConcorrente = 2, ///< 3022/3260/3197: another user took or locks it at that moment
    BloccoErrore = 3,      ///< any other database error
    BloccoAssente = 4,     ///< check mode and no row
    BloccoProprio = 5,     ///< held by the same user and own locks accepted: nothing written
};

/// Takes, checks or refreshes the lock of a document: a row of table LockGest (Tipo, Anno,
/// NumReg) of the company database, kept open in the program's lock recordset under a key.
/// - piNuovo not -1: the caller holds the row under psChiave; only its Stato is rewritten.
/// - piNuovo -1 (forced by any piControllo not 0): the row is looked up. Without one it is
///   written (the menu's user, now, psGestione, Varie psVarie, the parent) unless piControllo is
///   -1 (result 4). A row found gives its Utente, Varie, Gestione and Stato back in psUtente,
///   psVarie, psGestione and psStatoTrovato; the result is 5 when its user is the current one
///   and piPropri > 0 (0 in check mode), else 1 (0 when piControllo is -1), shown to the user
///   with the recovery utility of its Gestione when piMessaggi is not 0 and piControllo is 0.
/// psChiave "Standard" (any case) stands for the program's default lock key; on return the
/// key of the lock recordset is in psChiave, or in the default key. The look-up replaces the
/// recordset the key stood on. Errors never rise: 3022,
/// 3260 and 3197 give 2 (with piMessaggi: "<descrizione> è in uso" in the system message box),
/// any other, 3146 (a full disk, a lost connection) among them, 3 (with piMessaggi: the standard
/// error box). The error met,
/// when any, goes to pErrore when given, so that a caller can report it.
int BloccaRecord(const QString &psStato, const QString &psTipo, qint16 piAnno, qint32 plNumReg,
                 int piNuovo, int piMessaggi, QString &psChiave, const QString &psDescrizione,
                 QString &psUtente, QString &psGestione, QString &psVarie, int piControllo,
                 const QString &psPadreTipo, qint16 piPadreAnno, qint32 plPadreNumReg, int piPropri,
                 QString &psStatoTrovato, ErroreCorrente *pErrore = nullptr);

/// The document a lock row stands for, and how messages name it ("La fattura").
struct DocumentoLock
{
    QString tipo{}; ///< "F" an invoice, "M" a warehouse movement; empty for none
    qint16 anno = 0;
    qint32 numReg = 0;
    QString descrizione{};
};

/// A lock to take: what a new row is written with.
struct RichiestaLock
{
    DocumentoLock documento{};
    QString stato{};
    QString gestione{}; ///< the program taking it, whose recovery utility frees it
    QString varie{};
    DocumentoLock padre{}; ///< the document it is taken for, when any
};

/// What the row of a lock found holds.
struct LockTrovato
{
    QString utente{};
    QString gestione{};
    QString varie{};
    QString stato{};
};

/// Takes the lock of a document, without messages (BloccaRecord's take form): BloccoPreso with
/// a new row held under chiave; BloccoInUso when a row is there, its values in trovato;
/// BloccoConcorrente or BloccoErrore with the error in errore.
int PrendiLock(const RichiestaLock &richiesta, QString &chiave, LockTrovato &trovato,
               ErroreCorrente *errore = nullptr);

/// Takes up a document's lock row left by a run that did not end, without messages: BloccoPreso
/// with the row held under chiave and its values in trovato (its user may be another);
/// BloccoAssente when there is none; BloccoErrore with the error in errore.
int RiprendiLock(const DocumentoLock &documento, QString &chiave, LockTrovato &trovato,
                 ErroreCorrente *errore = nullptr);

/// Writes a new state on the lock row held under chiave (BloccaRecord's refresh form):
/// BloccoPreso, else the error's code, the error shown when messaggi and given in errore.
/// documento only names the lock in the log and the message.
int RiscriviStatoLock(const QString &stato, QString &chiave, const DocumentoLock &documento,
                      bool messaggi, ErroreCorrente *errore = nullptr);

/// The state of a document's lock row as the table holds it (not a recordset's copy), in the
/// database under chiaveDb; nothing when there is no row. Errors rise.
std::optional<QString> StatoLockDocumento(GestDatabase &db, const QString &chiaveDb,
                                          const DocumentoLock &documento);

/// Rewrites the Varie of the lock row held under the key ("Standard": the default key), as the
/// refresh form of BloccaRecord rewrites its state: what a run records there for whoever settles
/// the work after an interruption. Errors rise.
void RiscriviVarieLock(const QString &psChiave, const QString &psVarie);

/// The token of this program process that BloccaRecord writes into the Processo of each lock row
/// it takes (the owner), after taking the process's liveness lock on the company database
/// (VitaProcesso). The kill hook of the tests: SC_TEST_KILL_STATE=s:k ends the process with
/// SIGKILL right after the k-th write of state s by BloccaRecord, its commit included.
QString ProcessoCorrente();
/// The owner (Processo) of the lock row the lock recordset stands on under the key ("Standard":
/// the default key); empty for a row without owner. Errors rise.
QString ProcessoLock(const QString &psChiave);
/// Whether a lock row's owner is gone, so that its row is stale: its liveness lock can be taken.
/// Never for a row without owner nor for this process.
bool ProcessoScaduto(const QString &psProcesso);
/// Takes over the lock row found under the key: its owner becomes this process, provided it is
/// still the owner read (of two processes taking it over, one wins); the row is read again.
/// True when this process owns it now. Errors rise.
bool SubentraLock(const QString &psChiave);
/// Whether a lock row found under the key (in check form) is the current user's own: its user is
/// the menu's (case ignored) and its owner is this process, a process that is gone, or none (a
/// row of an older version or another program, where the user alone decides); a row of a gone
/// owner or of none is taken over (SubentraLock). Another live process of the same user does not
/// share it.
bool LockProprio(const QString &psUtente, const QString &psChiave);

/// Whether the connection to the server of the program's company database was found lost by a
/// failed statement (the server stopped, or ended the session): a run stops at once on it.
bool ConnessioneAziendaPersa();
/// What a window says of a run that a lost connection stopped, in its one message: the step to
/// take, then the run's list of errors (psErroriRun), which names the invoice it stopped at and
/// the server's text.
QString TestoRunConnessionePersa(const QString &psErroriRun = QString());
/// Before a run: the company database's connection found lost is opened again, as a program
/// started again opens it, and the process takes its liveness under a new token (the lock of the
/// lost session went with it, so its lock rows are for the settling as those of a process gone).
/// Nothing when the connection is there. Error 3146 with its cause when the server cannot be
/// reached.
void RiconnettiAziendaSePersa();

/// Releases a lock the caller holds: deletes the row the lock recordset stands on under the key
/// (nullptr: the default lock key); with piChiudi -1 also closes that recordset and empties the
/// key. Never fails visibly.
void SbloccaRecord(QString *psChiave = nullptr, int piChiudi = 0);
inline void SbloccaRecord(QString &psChiave, int piChiudi = 0)
{
    SbloccaRecord(&psChiave, piChiudi);
}

/// The retries of a lock another user holds, when the user (or, without one, the message
/// service's default answer) says "Riprova": between two the run waits in the event loop, and
/// after MassimoRitentativi the caller gives the record up with an entry naming the holder, so
/// that an unattended run or a stale lock never loops for ever. RiprovaRisposta applies the
/// wait and the bound only to a run without a user.
class RitentativiBlocco
{
public:
    static constexpr int MassimoRitentativi = 20;
    /// The wait between two retries: 500 ms, or SC_ATTESA_RIPROVA_MS.
    static int AttesaMs();
    /// Sets the wait for the whole process (tests shorten it); a negative value goes back to
    /// the default.
    static void ImpostaAttesaMs(int ms);

    /// Waits before one more retry and says true, or false when MassimoRitentativi were made.
    bool Riprova();
    /// Acts on a "Riprova" answered to a record another user holds: true to try again. With a
    /// user behind the run (MessageService::utentePresente) that is the user's choice, at once
    /// and as often as asked; without one it is Riprova(), so that the default answer of an
    /// unattended run waits between two tries and gives the record up after the last.
    bool RiprovaRisposta();
    int Fatti() const { return m_fatti; }

private:
    int m_fatti = 0;
};

/// The attempts of a write whose key is a number another user may take between its reading and
/// the write: each attempt takes the next number (prepara) and writes (scrivi) under a savepoint
/// of the database's transaction, rolled back when the attempt fails, so that the transaction
/// stays usable (a failed statement aborts a PostgreSQL transaction). An error among the errors
/// given makes one more attempt, up to the given number of attempts; any other, or the last,
/// rises.
class ScritturaRitentata final
{
public:
    ScritturaRitentata(GestDatabase &db, int piMassimo, QList<long> errori);

    /// prepara runs before the savepoint, its errors rising at once (false: the default), or under
    /// it with the write, retried like the write's (true).
    ScritturaRitentata &preparaNelPunto(bool pbNelPunto);
    /// Runs after each failed attempt, its savepoint rolled back, with the error, the attempt's
    /// number (from 1) and whether one more follows; its own errors rise.
    ScritturaRitentata &dopoErrore(std::function<void(const VbError &, int, bool)> f);

    /// Runs the attempts; returns the number of the attempt that wrote.
    int esegui(const std::function<void(int)> &prepara, const std::function<void()> &scrivi);

private:
    GestDatabase &m_db;
    int m_massimo;
    QList<long> m_errori;
    bool m_preparaNelPunto = false;
    std::function<void(const VbError &, int, bool)> m_dopoErrore;
};

/// The next registration number of a table: the greatest (pbMassimo) or the last in
/// descending order of the field, plus 1; 1 when there is none. The year condition is
/// "anno = year", or with piAzzera the years before, or from, the company value
/// "Coge.AnnoAzzera" (no condition when it is 0). Errors rise.
qint32 ProssimoNumero(qint16 piAnno, const QString &psTabella, const QString &psCampo, int piAzzera,
                      int pbMassimo, GestDatabase *db = nullptr);

/// True when some row of the open line set is an article line ("TipoRiga" "A") of an article
/// kept in stock ("Articoli.ArtMag" "S"); the set is left on its first row. Errors rise.
bool RigaArticoloMagazzino(GestRecordset &rs, const QString &psChiave);
