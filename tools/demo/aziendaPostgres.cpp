/*
 * Moves a company's rows between a SQLite file and PostgreSQL through Qt SQL. The SQLite side
 * always supplies the table list with each table's date columns and primary key (tabelleSqlite).
 * copiaTabella then reads each table and writes it with one prepared INSERT, converting the values
 * for the direction of the copy (perPostgres, perSqlite). copiaTabelle runs over the tables and,
 * toward PostgreSQL, resets the counter sequences from the company schema, which schemaAzienda
 * parses once and keeps. The public functions wrap this in a transaction, and VACUUM runs only
 * after the commit, since PostgreSQL does not allow it inside a transaction block.
 */
#include "aziendaPostgres.h"

#include "ConnessioneDemo.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/SchemaDdl.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// Source name of the VbErrors raised in this file.
const QString Sorgente = u"copiaAziendaSuPostgres"_s;

QString erroreDi(const QString &tabella, const QSqlQuery &query)
{
    return tabella + u": "_s + query.lastError().text();
}

// Parsed on the first call and kept in a function-local static; both the counter columns and the
// list of company tables come from it.
const SchemaDdl::Schema &schemaAzienda()
{
    static const SchemaDdl::Schema schema =
        SchemaDdl::analizza(SchemaDdl::schemaNeutro(u"company"_s));
    return schema;
}

/// A column's value as PostgreSQL takes it from a SQLite company: text, converted by the server
/// to the column's type (a double with every digit it has), bytes for a BLOB.
QVariant perPostgres(const QVariant &v, bool data)
{
    // A Null returned as a string-typed null, so it binds the same way as the text values around
    // it.
    const auto nullo = QVariant(QMetaType::fromType<QString>());
    if (v.isNull())
        return nullo;
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return v;
    case QMetaType::Double:
        // Seventeen significant digits write any double so that it reads back to the same value,
        // e.g. 0.1 as 0.10000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    default: {
        const QString testo = v.toString();
        // Only for date columns: a blank text such as "  " goes as Null instead of a text the
        // server would have to turn into a date.
        return data && testo.trimmed().isEmpty() ? nullo : QVariant(testo);
    }
    }
}

/// A date read from PostgreSQL as SQLite stores it.
QVariant perSqlite(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    // Accepts a date given either as a QDateTime or as ISO text with milliseconds; both become a
    // QDateTime before conversion.
    const QDateTime quando = v.metaType().id() == QMetaType::QDateTime
                                 ? v.toDateTime()
                                 : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return SchemaDdl::dataPerSqlite(quando);
}

/// The SQLite side's tables, each with its date columns (lower case) and its primary key.
struct TabellaSqlite
{
    QString nome;
    QSet<QString> date;
    QStringList chiave;
};

QString tabelleSqlite(QSqlDatabase sqlite, QList<TabellaSqlite> &tabelle)
{
    QSqlQuery elenco(sqlite);
    // Names starting with "sqlite" are SQLite's own tables, such as sqlite_sequence, and are left
    // out.
    if (!elenco.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                     u"'sqlite%' ORDER BY name"_s))
        return erroreDi(u"sqlite_master"_s, elenco);
    while (elenco.next())
        tabelle.append({elenco.value(0).toString(), {}, {}});
    for (TabellaSqlite &t : tabelle) {
        QSqlQuery colonne(sqlite);
        // Ordering by pk puts the non-key columns (pk 0) first and then the key columns in their
        // key order, so chiave lists them as the key declares them.
        if (!colonne.exec(u"SELECT name, type, pk FROM pragma_table_info('"_s + t.nome
                          + u"') ORDER BY pk, cid"_s))
            return erroreDi(t.nome, colonne);
        while (colonne.next()) {
            // Any declared type containing DATE counts, e.g. DATE or DATETIME.
            if (colonne.value(1).toString().contains(u"DATE"_s, Qt::CaseInsensitive))
                t.date.insert(colonne.value(0).toString().toLower());
            if (colonne.value(2).toInt() > 0)
                t.chiave.append(colonne.value(0).toString());
        }
    }
    return QString();
}

QString copiaTabella(const TabellaSqlite &tabella, QSqlDatabase da, QSqlDatabase a,
                     bool versoPostgres)
{
    // Only a SQLite target is emptied first; rows already in a PostgreSQL table stay.
    if (!versoPostgres) {
        QSqlQuery svuota(a);
        if (!svuota.exec(u"DELETE FROM "_s + tabella.nome))
            return erroreDi(tabella.nome, svuota);
    }
    QSqlQuery lettura(da);
    lettura.setForwardOnly(true);
    QString sql = u"SELECT * FROM "_s + tabella.nome;
    // Reading in key order gives both sides the same row order; a table without a key is read in
    // the order the engine returns.
    if (!tabella.chiave.isEmpty())
        sql += u" ORDER BY "_s + tabella.chiave.join(u", "_s);
    if (!lettura.exec(sql))
        return erroreDi(tabella.nome, lettura);
    const QSqlRecord campi = lettura.record();
    QStringList nomi, segni;
    QList<bool> sonoDate;
    for (int i = 0; i < campi.count(); ++i) {
        nomi << campi.fieldName(i);
        segni << u"?"_s;
        // The match is on lower-case names, as tabelleSqlite stored them, so a column reported in
        // another case still counts as a date.
        sonoDate << tabella.date.contains(campi.fieldName(i).toLower());
    }
    QSqlQuery scrittura(a);
    // One statement is prepared per table and run once per row. Its column list follows the SELECT
    // * of the source, so the target must have columns of the same names.
    if (!scrittura.prepare(u"INSERT INTO "_s + tabella.nome + u" ("_s + nomi.join(u", "_s)
                           + u") VALUES ("_s + segni.join(u", "_s) + u')'))
        return erroreDi(tabella.nome, scrittura);
    while (lettura.next()) {
        for (int i = 0; i < campi.count(); ++i) {
            const QVariant v = lettura.value(i);
            // Toward PostgreSQL every value is converted; back to SQLite only date columns are
            // converted, and the rest are bound as read.
            scrittura.bindValue(i, versoPostgres ? perPostgres(v, sonoDate[i])
                                   : sonoDate[i] ? perSqlite(v)
                                                 : v);
        }
        if (!scrittura.exec())
            return erroreDi(tabella.nome, scrittura);
    }
    return QString();
}

/// The rows of every table; on PostgreSQL the counters set past the rows copied.
QString copiaTabelle(QSqlDatabase da, QSqlDatabase a, bool versoPostgres, QStringList &copiate)
{
    QList<TabellaSqlite> tabelle;
    // The table list always comes from the SQLite side, whichever way the copy goes.
    if (const QString errore = tabelleSqlite(versoPostgres ? da : a, tabelle); !errore.isEmpty())
        return errore;
    for (const TabellaSqlite &tabella : std::as_const(tabelle)) {
        if (const QString errore = copiaTabella(tabella, da, a, versoPostgres); !errore.isEmpty())
            return errore;
        copiate << tabella.nome;
    }
    if (!versoPostgres)
        return QString();
    for (const SchemaDdl::Tabella &t : schemaAzienda().tabelle) {
        for (const SchemaDdl::Colonna &c : t.colonne) {
            if (c.tipo != SchemaDdl::Tipo::Contatore)
                continue;
            QSqlQuery contatore(a);
            // setval with false makes the next nextval return the value given. With MAX 41 the
            // next counter is 42; with an empty table it is 1.
            if (!contatore.exec(u"SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                u"COALESCE(MAX(%2), 0) + 1, false) FROM %1"_s.arg(
                                    t.nome.toLower(), c.nome.toLower())))
                return erroreDi(t.nome, contatore);
        }
    }
    return QString();
}

/// Vacuumed and analysed: the planner knows the rows, and autovacuum does not come to the
/// copied tables during the first runs (each of its passes makes the server plan again the
/// statements that read them).
QString analizza(QSqlDatabase pg, const QStringList &tabelle)
{
    if (tabelle.isEmpty())
        return QString();
    QSqlQuery query(pg);
    // A single VACUUM covers all the copied tables, and their names go unquoted into the
    // statement.
    if (!query.exec(u"VACUUM (ANALYZE) "_s + tabelle.join(u", "_s)))
        return erroreDi(u"VACUUM"_s, query);
    return QString();
}

// Refusals here are VbError 3146 from Sorgente; [[noreturn]] lets callers use a call as the end of
// a branch.
[[noreturn]] void rifiuta(const QString &testo)
{
    vb::raise(3146, Sorgente, testo);
}

} // namespace

QString copiaRigheAzienda(QSqlDatabase da, QSqlDatabase a, bool versoPostgres)
{
    // The transaction is on the target only; the source is just read.
    if (!a.transaction())
        return a.lastError().text();
    QStringList copiate;
    if (const QString errore = copiaTabelle(da, a, versoPostgres, copiate); !errore.isEmpty()) {
        // Rolling back leaves no table half copied.
        a.rollback();
        return errore;
    }
    if (!a.commit())
        return a.lastError().text();
    // Analysis runs only toward PostgreSQL and after the commit; its error is still returned,
    // though the rows are already committed.
    return versoPostgres ? analizza(a, copiate) : QString();
}

QStringList tabelleAziendaPostgres(QSqlDatabase pg)
{
    QSet<QString> nomi;
    for (const SchemaDdl::Tabella &t : schemaAzienda().tabelle)
        nomi.insert(t.nome.toLower());
    QSqlQuery query(pg);
    if (!query.exec(u"SELECT lower(table_name) FROM information_schema.tables WHERE "
                    u"table_schema = current_schema() ORDER BY 1"_s))
        rifiuta(u"Impossibile leggere le tabelle del database PostgreSQL: "_s
                + query.lastError().text());
    QStringList presenti;
    while (query.next()) {
        const QString nome = query.value(0).toString();
        // Only tables of the company schema count; other tables of the database are ignored.
        if (nomi.contains(nome))
            presenti << nome;
    }
    return presenti;
}

void copiaAziendaSuPostgres(const QString &fileSqlite, QSqlDatabase pg, bool sostituisci)
{
    if (!QFileInfo(fileSqlite).isFile())
        vb::raise(3024, Sorgente, u"Il file "_s + fileSqlite + u" non esiste"_s);
    // The probe below refuses a file without a FatTest table, whatever the case of its name.
    const ConnessioneDemo sqlite(fileSqlite, Sorgente);
    {
        QSqlQuery prova(sqlite.database());
        if (!prova.exec(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                        u"lower(name) = 'fattest'"_s)
            || !prova.next() || prova.value(0).toInt() == 0)
            rifiuta(u"Il file "_s + fileSqlite + u" non è il database di un'azienda"_s);
    }
    const QStringList presenti = tabelleAziendaPostgres(pg);
    // The message names at most five tables: with seven present, it shows five followed by ",
    // ...".
    if (!presenti.isEmpty() && !sostituisci)
        rifiuta(u"Nel database PostgreSQL c'è già un'azienda (tabelle "_s
                + presenti.mid(0, 5).join(u", "_s) + (presenti.size() > 5 ? u", ..."_s : u""_s)
                + u"): non è stato modificato"_s);
    if (!pg.transaction())
        rifiuta(pg.lastError().text());
    QStringList istruzioni;
    // CASCADE also drops objects that depend on each table, such as foreign keys of tables dropped
    // later.
    for (const QString &tabella : presenti)
        istruzioni << u"DROP TABLE IF EXISTS "_s + tabella + u" CASCADE"_s;
    // The creation statements come after the drops in the same list, so they run on a schema
    // already cleared.
    istruzioni += SchemaDdl::istruzioni(schemaAzienda(), SchemaDdl::Dialetto::Postgres);
    QString errore;
    for (const QString &sql : std::as_const(istruzioni)) {
        QSqlQuery query(pg);
        if (!query.exec(sql)) {
            errore =
                u"Istruzione rifiutata ("_s + query.lastError().text() + u"): "_s + sql.left(200);
            break;
        }
    }
    QStringList copiate;
    // The rows are copied in the same transaction as the DDL, so the rollback below also undoes
    // the drops and the creation.
    if (errore.isEmpty())
        errore = copiaTabelle(sqlite.database(), pg, true, copiate);
    if (!errore.isEmpty()) {
        pg.rollback();
        rifiuta(errore);
    }
    if (!pg.commit())
        rifiuta(pg.lastError().text());
    if (const QString e = analizza(pg, copiate); !e.isEmpty())
        rifiuta(e);
}

QSqlDatabase apriPostgres(GestDatabase &gestore, const QString &connessione)
{
    // When NascondiPassword changes the text, the text held a password.
    if (GestDatabase::NascondiPassword(connessione) != connessione)
        rifiuta(u"Il testo di connessione contiene una password: la password va in ~/.pgpass "
                u"(o nella variabile PGPASSWORD), mai sulla riga di comando"_s);
    if (!GestDatabase::NomeOdbc(connessione))
        rifiuta(u"Non è un database PostgreSQL: "_s + connessione);
    QString chiave;
    try {
        chiave = gestore.ApriDatabase(connessione);
    } catch (const VbError &e) {
        // The error text is masked as well before it is shown.
        rifiuta(u"Connessione a PostgreSQL non riuscita: "_s
                + GestDatabase::NascondiPassword(e.description()));
    }
    // Checked after opening, on the kind the manager gives the open connection.
    if (gestore.Tipo(chiave) != TipoDb::PostgreSQL)
        rifiuta(u"Non è un database PostgreSQL: "_s + connessione);
    return gestore.connessione(chiave).db;
}
