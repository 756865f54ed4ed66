#include "support/connessioneProva.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>

namespace sc_test {

QString conConnessione(const QString &driver, const QString &database,
                       const std::function<void(QSqlDatabase &)> &usa, const QString &opzioni)
{
    static std::atomic<int> contatore{0};
    const QString connessione = QStringLiteral("prova-") + QString::number(++contatore);
    QString errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connessione);
        db.setDatabaseName(database);
        db.setConnectOptions(opzioni);
        if (db.open())
            usa(db);
        else
            errore = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
    return errore;
}

} // namespace sc_test
