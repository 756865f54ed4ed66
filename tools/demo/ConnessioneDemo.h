#pragma once

#include "runtime/VbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <atomic>

/// A named SQLite connection of the demo's tools, closed and removed when the object goes.
/// Raises VbError 3146 (with the procedure given) when the file cannot be opened.
class ConnessioneDemo final
{
public:
    ConnessioneDemo(const QString &percorso, const QString &procedura)
    {
        static std::atomic<int> numero{0};
        m_nome = QStringLiteral("sc_demo_%1").arg(++numero);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(percorso);
        if (!db.open())
            vb::raise(3146, procedura,
                      QStringLiteral("Impossibile aprire il database ") + percorso
                          + QStringLiteral(": ") + db.lastError().text());
    }
    ~ConnessioneDemo()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    ConnessioneDemo(const ConnessioneDemo &) = delete;
    ConnessioneDemo &operator=(const ConnessioneDemo &) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
};
