#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace sc_test {

/// Counts of entries around the thirty that a run's error list holds: fewer, as many, one more,
/// many more.
inline constexpr std::array<int, 4> EntrateAttornoAlLimite = {29, 30, 31, 40};

/// Checks the error list of a run that listed `saltate` entries before the entry `arresto`
/// stopped it: up to thirty entries as they came, past thirty the dots once, then `arresto`,
/// once and last; the run's error counter counts every entry, and the whole list is among the
/// texts shown to the user (`mostrati`).
void controllaElencoConArresto(int saltate, const QString &arresto, const QString &elenco,
                               int numErrori, const QStringList &mostrati);

} // namespace sc_test
