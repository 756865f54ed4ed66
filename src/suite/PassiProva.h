#pragma once

#include <QStringView>

/// Test-only crash points of whole runs, read from the environment when the program loads.
/// SC_TEST_KILL_AT=n: the process sends itself SIGKILL right after its n-th counted step, a
/// statement run by the data layer (commits included) or a file written or renamed by the
/// output code. SC_TEST_STEP_LOG=file: one line per step ("<n> <kind> <what>") and one per
/// lock-state write ("stato <state> <occurrence>"), each on disk before the next step. Unset,
/// a step costs the test of one flag.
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
} // namespace dettaglio

/// Whether either variable was set when the program started.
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

/// The kind of a statement of the data layer by its first word: a commit, a rollback (of a
/// savepoint too) or any other statement.
Passo tipoIstruzione(QStringView testo);

} // namespace passiProva
