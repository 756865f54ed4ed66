#pragma once

#include <QList>
#include <QString>

struct sqlite3;

namespace sc_test {

/// Counts the commits made on a SQLite database file, by every Qt connection open on it when the
/// count starts (the program's and the test's), until the object goes.
class ContaCommit final
{
public:
    explicit ContaCommit(const QString &file);
    ~ContaCommit();
    ContaCommit(const ContaCommit &) = delete;
    ContaCommit &operator=(const ContaCommit &) = delete;

    qint64 commit() const { return m_commit; }

private:
    QList<sqlite3 *> m_connessioni;
    qint64 m_commit = 0;
};

} // namespace sc_test
