#pragma once

#include <QStringView>

/// Test-only crash points of whole runs, read from the environment when the program loads.
/// SC_TEST_KILL_AT=n: the process sends itself SIGKILL right after its n-th counted step, a
/// statement run by the data layer (commits included) or a file written or renamed by the
/// output code. SC_TEST_STEP_LOG=file: one line per step ("<n> <kind> <what>") and one per
/// lock-state write ("stato <state> <occurrence>"), each on disk before the next step.
/// SC_TEST_DISK_FULL_AT=n: from the n-th counted step on the disk is full: every write of a file
/// by the output code and every SQLite statement that writes (a commit included) fails as on a
/// full disk, while reads and rollbacks go on. SC_TEST_DISK_FULL_FILES=1 with it: only the files
/// fail, the database's disk having room (a server's, or another disk). Unset, a step costs the
/// test of one flag.
namespace passiProva {

enum class Passo : quint8
{
    Istruzione,   ///< a statement of the data layer (what: its first word)
    Conferma,     ///< a commit
    Annullamento, ///< a rollback
    Scrittura,    ///< a file's bytes written (what: the file)
    Rinomina,     ///< a file renamed to its name (what: the name)
};

namespace dettaglio {
extern const bool attivi;
void conta(Passo passo, QStringView cosa);
void statoLock(QStringView stato);
bool pieno();
bool pienoDatabase();
} // namespace dettaglio

/// Whether any of the variables was set when the program started.
inline bool attivi()
{
    return dettaglio::attivi;
}

/// One counted step, just done.
inline void passo(Passo tipo, QStringView cosa = {})
{
    if (dettaglio::attivi) [[unlikely]]
        dettaglio::conta(tipo, cosa);
}

/// A lock state written (its commit done): logged with how many times the state was written
/// so far, not counted as a step.
inline void passoStatoLock(QStringView stato)
{
    if (dettaglio::attivi) [[unlikely]]
        dettaglio::statoLock(stato);
}

/// Whether the disk is full for the next write (SC_TEST_DISK_FULL_AT reached): the caller fails
/// that write as the system fails it on a full disk.
inline bool discoPieno()
{
    if (dettaglio::attivi) [[unlikely]]
        return dettaglio::pieno();
    return false;
}

/// Whether the database's disk is full for its next write: as discoPieno, unless only the files'
/// disk is full (SC_TEST_DISK_FULL_FILES).
inline bool discoPienoDatabase()
{
    if (dettaglio::attivi) [[unlikely]]
        return dettaglio::pienoDatabase();
    return false;
}

/// The kind of a statement of the data layer by its first word: a commit, a rollback (of a
/// savepoint too) or any other statement.
Passo tipoIstruzione(QStringView testo);

} // namespace passiProva
