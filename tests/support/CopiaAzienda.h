#pragma once

#include <QSqlDatabase>
#include <QString>

namespace sc_test {

/// Copies every row of the company tables of one database into the same tables of another, in
/// one transaction: the SQLite side (da going to PostgreSQL, a coming back) names the tables and
/// which columns hold dates, which go as the destination's engine takes them (SQLite's as texts,
/// PostgreSQL's as timestamps). Coming back, the SQLite tables are emptied first; going to
/// PostgreSQL, the copied tables are analysed (ANALYZE) afterwards, as on a server in use.
/// Returns what went wrong, empty when every row was copied.
QString CopiaAzienda(QSqlDatabase da, QSqlDatabase a, bool versoPostgres);

} // namespace sc_test
