#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

namespace sc_test {

/// Opens a database with the Qt driver (a SQLite file for "QSQLITE", a connection text for
/// "QODBC") on a connection of its own, hands it to usa, then closes and removes the
/// connection: the reason when it cannot be opened (usa is not called), empty otherwise.
QString conConnessione(const QString &driver, const QString &database,
                       const std::function<void(QSqlDatabase &)> &usa,
                       const QString &opzioni = QString());

} // namespace sc_test
