#pragma once

#include <QList>
#include <QString>

struct sqlite3;

namespace sc_test {

/// The SQLite handles of every Qt connection open on the database file (the program's and the
/// test's).
QList<sqlite3 *> connessioniSqlite(const QString &file);

/// Makes the SQL function nome() count its calls in *contatore, on every connection open on the
/// SQLite file, and answer the count reached: a trigger can refuse the first writes it sees.
void contaChiamateSql(const QString &file, const char *nome, int *contatore);

} // namespace sc_test
