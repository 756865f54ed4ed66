#include "support/ContaCommit.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>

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
    const QString percorso = QFileInfo(file).canonicalFilePath();
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        const QSqlDatabase c = QSqlDatabase::database(nome, false);
        if (!c.isOpen() || QFileInfo(c.databaseName()).canonicalFilePath() != percorso)
            continue;
        const QVariant h = c.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            continue;
        sqlite3 *connessione = *static_cast<sqlite3 *const *>(h.constData());
        sqlite3_commit_hook(connessione, conta, &m_commit);
        m_connessioni.append(connessione);
    }
}

ContaCommit::~ContaCommit()
{
    for (sqlite3 *connessione : m_connessioni)
        sqlite3_commit_hook(connessione, nullptr, nullptr);
}

} // namespace sc_test
