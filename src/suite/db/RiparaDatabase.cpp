#include "suite/db/RiparaDatabase.h"

#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A connection of its own, closed and removed on every exit.
class ConnessioneTemporanea
{
public:
    explicit ConnessioneTemporanea(const QString &percorso)
        : m_nome(QStringLiteral("sc_ripara_%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(percorso);
        m_aperta = db.open();
    }
    ~ConnessioneTemporanea()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    bool aperta() const { return m_aperta; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
    bool m_aperta = false;
};

bool integro(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Only the first result row is read. The exact text "ok" counts as sound, and a problem report
    // or a failed query counts as damaged.
    return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next()
           && q.value(0).toString() == u"ok";
}

// Copies schema and rows of every table that can still be read; indexes and views after them.
bool ricostruisci(const QString &danneggiato, const QString &nuovo)
{
    ConnessioneTemporanea c(nuovo);
    if (!c.aperta())
        return false;
    QSqlDatabase db = c.db();
    QSqlQuery q(db);
    QString origine = danneggiato;
    // Single quotes in the path are doubled so the path stays one SQL string literal.
    if (!q.exec(QStringLiteral("ATTACH DATABASE '") + origine.replace(u'\'', QStringLiteral("''"))
                + QStringLiteral("' AS vecchio")))
        return false;
    QList<std::pair<QString, QString>> oggetti; // type, sql
    QStringList tabelle;
    // Objects without SQL and internal sqlite_ objects are skipped, and tables sort first.
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM vecchio.sqlite_master WHERE sql IS NOT "
                               "NULL AND name NOT LIKE 'sqlite_%' ORDER BY type = 'table' DESC")))
        return false;
    while (q.next()) {
        oggetti.append({q.value(0).toString(), q.value(2).toString()});
        if (q.value(0).toString() == u"table")
            tabelle.append(q.value(1).toString());
    }
    for (const auto &o : oggetti) {
        // Any table that cannot be recreated aborts the rebuild.
        if (o.first == u"table" && !QSqlQuery(db).exec(o.second))
            return false;
    }
    for (const QString &t : tabelle) {
        const QString nome = u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
        QSqlQuery copia(db);
        // Rows that cannot be read are only logged, so that table stays empty in the new file.
        if (!copia.exec(QStringLiteral("INSERT INTO main.") + nome
                        + QStringLiteral(" SELECT * FROM vecchio.") + nome))
            qCWarning(lcSuiteDb).noquote()
                << "Righe della tabella" << t << "non recuperate:" << copia.lastError().text();
    }
    for (const auto &o : oggetti) {
        if (o.first != u"table")
            QSqlQuery(db).exec(o.second);
    }
    QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE vecchio"));
    // The rebuilt file must pass the integrity check itself.
    return integro(db);
}

} // namespace

long RiparaDatabase(const QString &nome)
{
    // Server names get ErrOdbc without any check.
    if (GestDatabase::NomeOdbc(nome))
        return vb::ErrOdbc;
    if (!QFileInfo(nome).isFile())
        return vb::ErrFileNonTrovato;
    {
        // Inner block: this connection is closed before any file is rebuilt or renamed.
        ConnessioneTemporanea c(nome);
        if (!c.aperta())
            return vb::ErrFormatoNonRiconosciuto;
        QSqlQuery prova(c.db());
        if (!prova.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return vb::ErrFormatoNonRiconosciuto;
        prova.finish();
        if (integro(c.db()))
            return 0;
    }
    qCWarning(lcSuiteDb).noquote() << "Database danneggiato, ricostruzione:" << nome;
    const QString nuovo = nome + QStringLiteral(".ricostruito");
    const QString copia = nome + QStringLiteral(".danneggiato");
    // A leftover file from an earlier run is removed so the rebuild starts from an empty file.
    QFile::remove(nuovo);
    if (!ricostruisci(nome, nuovo)) {
        QFile::remove(nuovo);
        return vb::ErrFormatoNonRiconosciuto;
    }
    QFile::remove(copia);
    // If the first rename fails, the original stays in place. If the second fails, the original
    // has already become the .danneggiato file.
    if (!QFile::rename(nome, copia) || !QFile::rename(nuovo, nome))
        return vb::ErrFormatoNonRiconosciuto;
    return 0;
}
