#pragma once

#include <QList>
#include <QString>

#include <memory>

class GestDatabase;

/// The life of a program process as other processes see it through a company database: a token
/// written into the lock rows the process takes (LockGest.Processo), and for the process's life a
/// lock that only the process holds and that ends with it: a POSIX record lock on a file named by
/// the token in a folder beside a SQLite company database, or a session advisory lock keyed by
/// the token on a PostgreSQL connection. A lock row whose owner's lock can be taken is stale.
class VitaProcesso final
{
public:
    /// A new token.
    VitaProcesso();
    /// Gives its locks back (its rows become stale).
    ~VitaProcesso();
    VitaProcesso(const VitaProcesso &) = delete;
    VitaProcesso &operator=(const VitaProcesso &) = delete;

    const QString &token() const { return m_token; }

    /// Takes the process's lock on the database of the key unless it holds it already. Errors
    /// rise (75 for the file, the database's own on a server): a row must never name an owner
    /// without its lock.
    void garantisci(GestDatabase &db, const QString &chiave);
    /// Gives every lock back, as the end of the process does.
    void rilascia();

    /// Whether the owner of a lock row is gone: its lock on the database can be taken. False for
    /// an empty owner (rows of older versions or of other programs), for a database whose kind
    /// keeps no such lock, and when the test itself fails. On PostgreSQL the test runs on the
    /// connection of the key, whose own session's locks it cannot see as held.
    static bool scaduto(GestDatabase &db, const QString &chiave, const QString &processo);

    /// The folder beside a SQLite company database that holds the processes' files.
    static QString cartellaProcessi(const QString &percorsoDb);
    /// The advisory lock key of a token on PostgreSQL.
    static qint64 chiaveAdvisory(const QString &processo);

private:
    struct Presa
    {
        std::weak_ptr<const int> vitaGestore;
        GestDatabase *db = nullptr;
        QString chiave;
        QString nomeDb;
        int fd = -1;     ///< SQLite: the locked file
        QString file;    ///< SQLite: its path
        bool pg = false; ///< PostgreSQL: the session lock is held
    };

    QString m_token;
    QList<Presa> m_prese;
};
