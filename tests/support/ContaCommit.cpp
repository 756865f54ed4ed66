#include "support/ContaCommit.h"

#include "support/ConnessioniSqlite.h"

#include <sqlite3.h>

namespace sc_test {

namespace {

int conta(void *contatore)
{
    ++*static_cast<qint64 *>(contatore);
    return 0;
}

} // namespace

ContaCommit::ContaCommit(const QString &file)
{
    m_connessioni = connessioniSqlite(file);
    for (sqlite3 *connessione : m_connessioni)
        sqlite3_commit_hook(connessione, conta, &m_commit);
}

ContaCommit::~ContaCommit()
{
    for (sqlite3 *connessione : m_connessioni)
        sqlite3_commit_hook(connessione, nullptr, nullptr);
}

} // namespace sc_test
