#include "support/ConnessioniSqlite.h"

#include "support/connessioneProva.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace sc_test {

namespace {

void contaChiamata(sqlite3_context *contesto, int, sqlite3_value **)
{
    sqlite3_result_int(contesto, ++*static_cast<int *>(sqlite3_user_data(contesto)));
}

} // namespace

QList<sqlite3 *> connessioniSqlite(const QString &file)
{
    QList<sqlite3 *> connessioni;
    const QString percorso = QFileInfo(file).canonicalFilePath();
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        const QSqlDatabase c = QSqlDatabase::database(nome, false);
        if (!c.isOpen() || QFileInfo(c.databaseName()).canonicalFilePath() != percorso)
            continue;
        const QVariant h = c.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            continue;
        connessioni.append(*static_cast<sqlite3 *const *>(h.constData()));
    }
    return connessioni;
}

void contaChiamateSql(const QString &file, const char *nome, int *contatore)
{
    for (sqlite3 *connessione : connessioniSqlite(file))
        sqlite3_create_function(connessione, nome, 0, SQLITE_UTF8, contatore, contaChiamata,
                                nullptr, nullptr);
}

QString inSolaLettura(const QString &file, const std::function<void(QSqlDatabase &)> &leggi)
{
    return conConnessione(QStringLiteral("QSQLITE"), file, leggi,
                          QStringLiteral("QSQLITE_OPEN_READONLY"));
}

} // namespace sc_test
