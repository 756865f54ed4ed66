#pragma once

// Two final extractions of the demo company at once, each in a process of its own
// (estrazioneProcesso.cpp), and the checks of what they leave.

#include <QSqlDatabase>
#include <QString>

namespace sc_test {

/// Starts two extractions of registration numbers da to a at once on the demo company written in
/// cartella, its company database nomeDb (the folder's own file when empty), the documents
/// written into the folder's sub-folder "uscita", and waits for both. A process that does not
/// end within attesaMs is stopped; one that does not end, or ends in failure, fails the test
/// with its output. Gives whether both ended.
bool DueEstrazioni(const QString &cartella, const QString &nomeDb, int da, int a, int attesaMs);

/// What two extractions of registration numbers da to a must leave on db: each invoice numbered
/// once on prefix "A", with the numbers primo onwards, the counter at the last one, no lock
/// left, one document for each in the folder's "uscita" and one line for each in the runs' logs,
/// without errors.
void ControllaDueEstrazioni(const QSqlDatabase &db, const QString &cartella, int da, int a,
                            int primo);

} // namespace sc_test
