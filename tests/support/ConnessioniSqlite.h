#pragma once

#include <QList>
#include <QString>

#include <functional>

class QSqlDatabase;

struct sqlite3;

namespace sc_test {

/// The SQLite handles of every Qt connection open on the database file (the program's and the
/// test's).
QList<sqlite3 *> connessioniSqlite(const QString &file);

/// Makes the SQL function nome() count its calls in *contatore, on every connection open on the
/// SQLite file, and answer the count reached: a trigger can refuse the first writes it sees.
void contaChiamateSql(const QString &file, const char *nome, int *contatore);

/// Opens the SQLite file read only on a connection of its own, hands it to leggi and closes it:
/// the reason when it cannot be opened (leggi is not called), empty otherwise.
QString inSolaLettura(const QString &file, const std::function<void(QSqlDatabase &)> &leggi);

} // namespace sc_test
