#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/SchemaDdl.h"
#include "suite/db/logging.h"

#include <QSqlError>
#include <QVarLengthArray>

#include <cstring>
#include <sqlite3.h>

namespace {

// The tables of the company and menu schemas by lower-case name, with the names as written
// there: PostgreSQL keeps the names it was given without quotes in lower case.
const QHash<QString, SchemaDdl::Tabella> &tabelleDichiarate()
{
    // Built once, at the first call. A schema whose analysis raises VbError is logged and left
    // out, so the hash then holds only the other schema's tables; a name found in both keeps
    // menu's, the later insert.
    static const QHash<QString, SchemaDdl::Tabella> tabelle = [] {
        QHash<QString, SchemaDdl::Tabella> h;
        for (const QString &nome : {QStringLiteral("company"), QStringLiteral("menu")}) {
            try {
                for (const SchemaDdl::Tabella &t :
                     SchemaDdl::analizza(SchemaDdl::schemaNeutro(nome)).tabelle)
                    h.insert(t.nome.toLower(), t);
            } catch (const VbError &e) {
                qCWarning(lcSuiteDb).noquote() << "Schema" << nome << "non letto:" << e.what();
            }
        }
        return h;
    }();
    return tabelle;
}

} // namespace

AffinitaSqlite affinitaSqlite(const QString &dichiarato)
{
    // SQLite compares the letters of the declared type without regard to case, ASCII only.
    QVarLengthArray<char, 64> t;
    for (const QChar c : dichiarato) {
        const char16_t u = c.unicode();
        // Lower-case ASCII letters become upper case and other ASCII stays as is. Anything beyond
        // ASCII becomes '?', which none of the searched parts contains.
        t.append(u >= u'a' && u <= u'z' ? char(u - 32) : u < 128 ? char(u) : '?');
    }
    // strstr needs the terminating zero.
    t.append('\0');
    const auto ha = [&t](const char *parte) { return std::strstr(t.data(), parte) != nullptr; };
    // The checks run in SQLite's order, so the first match wins: "FLOATING POINT" contains "INT"
    // and is Intera, not Reale.
    if (ha("INT"))
        return AffinitaSqlite::Intera;
    if (ha("CHAR") || ha("CLOB") || ha("TEXT"))
        return AffinitaSqlite::Testo;
    // A type that is empty or only blanks takes no affinity, like "BLOB".
    if (ha("BLOB") || dichiarato.trimmed().isEmpty())
        return AffinitaSqlite::Nessuna;
    if (ha("REAL") || ha("FLOA") || ha("DOUB"))
        return AffinitaSqlite::Reale;
    // Every other type is Numerica, for example "DECIMAL(10,2)" or "DATE".
    return AffinitaSqlite::Numerica;
}

int TabellaDb::colonna(const QString &nome) const
{
    // Names equal in any letter case have the same length: most are told apart by it alone.
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne[i].nome.size() == nome.size()
            && colonne[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ConnessioneDb::segnaScritturaChiave(const TabellaDb &tabella, qint64 prima)
{
    // prima is SQLite's running count of changed rows taken before the write. With prima 40, a
    // count of 41 now is counted; 40 (nothing) or 43 (three rows) is not.
    if (prima < 0 || !sqlite || sqlite3_total_changes64(sqlite) - prima != 1)
        return;
    ++modificheChiave;
    // scrittureChiave is mutable, so it can grow through the const description that is shared.
    ++tabella.scrittureChiave;
}

std::shared_ptr<const TabellaDb> ConnessioneDb::tabella(const QString &nome)
{
    const QString k = nome.toLower();
    auto it = tabelle.constFind(k);
    if (it != tabelle.constEnd())
        return *it;
    // A table found missing is not looked for again until the schema changes.
    const auto assente = tabelleAssenti.constFind(k);
    std::shared_ptr<const TabellaDb> t;
    try {
        // On SQLite a changed schema version makes a table once missing be asked for again.
        // Elsewhere the version is always 0, so a missing table stays missing until
        // dimenticaTabelle clears the list.
        const qint64 versione = versioneSchema();
        if (assente != tabelleAssenti.constEnd() && *assente == versione)
            return nullptr;
        t = tipo == TipoDb::SQLite ? leggiTabellaSqlite(nome) : leggiTabellaPostgres(nome);
        if (t) {
            tabelle.insert(k, t);
            tabelleAssenti.remove(k);
        } else {
            // The absence is recorded with the version read above, so it holds only until the
            // schema changes.
            tabelleAssenti.insert(k, versione);
        }
    } catch (const VbError &e) {
        qCWarning(lcSuiteDb).noquote() << "Descrizione di" << nome << "non letta:" << e.what();
    }
    return t;
}

qint64 ConnessioneDb::versioneSchema()
{
    if (tipo != TipoDb::SQLite || !sqlite)
        return 0;
    const QString sorgente = QStringLiteral("GestDatabase");
    // Read as now, not in the snapshot of a walk's open statement (see prendi).
    if (!utenti.isEmpty())
        rilasciaLetture();
    if (!istruzioneVersione
        && sqlite3_prepare_v2(sqlite, "PRAGMA schema_version", -1, &istruzioneVersione, nullptr)
               != SQLITE_OK)
        erroreSqlite(sorgente);
    const int rc = sqlite3_step(istruzioneVersione);
    const qint64 versione = rc == SQLITE_ROW ? sqlite3_column_int64(istruzioneVersione, 0) : 0;
    // The value is read before the reset, and the reset comes before the error is raised, so the
    // kept statement is ready for its next step either way.
    sqlite3_reset(istruzioneVersione);
    if (rc != SQLITE_ROW)
        erroreSqlite(sorgente);
    return versione;
}

std::shared_ptr<const TabellaDb> ConnessioneDb::leggiTabellaSqlite(const QString &nome)
{
    IstruzioneAperta m =
        eseguiUnaVolta(QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN "
                                      "('table', 'view') AND name = ? COLLATE NOCASE"),
                       QStringLiteral("GestDatabase"), {QVariant(nome)});
    const QString sorgente = QStringLiteral("GestDatabase");
    // No row means there is no table or view of that name in any letter case.
    if (!m.prossima(sorgente))
        return nullptr;
    auto t = std::make_shared<TabellaDb>();
    // The name as the database stores it, which may differ in case from the name asked for.
    t->nome = m.valore(0).toString();
    t->vista = m.valore(1).toString() == u"view";
    m.restituisci();
    // Double quotes inside the name are doubled for the quoted identifier: my"t becomes "my""t".
    IstruzioneAperta q = eseguiUnaVolta(QStringLiteral("PRAGMA table_info(\"")
                                            + QString(t->nome).replace(u'"', QStringLiteral("\"\""))
                                            + QStringLiteral("\")"),
                                        QStringLiteral("GestDatabase"));
    QList<std::pair<int, QString>> chiave;
    while (q.prossima(sorgente)) {
        ColonnaDb c;
        c.nome = q.valore(1).toString();
        c.dichiarato = q.valore(2).toString();
        c.tipo = tipoCampoDaDichiarato(c.dichiarato);
        c.affinita = affinitaSqlite(c.dichiarato);
        // Column 4 is the column's default, null when there is none. Column 5 is the column's
        // position in the primary key, starting at 1, and 0 for a column outside the key.
        c.predefinito = q.valore(4).isValid();
        t->colonne.append(c);
        if (const int pk = q.valore(5).toInt(); pk > 0)
            chiave.append({pk, c.nome});
    }
    // Sorting by position gives a composite key in its declared order, not in the order of the
    // columns.
    std::sort(chiave.begin(), chiave.end());
    for (const auto &k : chiave)
        t->chiave.append(k.second);
    // A key of one INTEGER column is the row's number, given by the database when left out.
    if (chiave.size() == 1) {
        ColonnaDb &k = t->colonne[t->colonna(chiave.front().second)];
        // Only a column declared exactly "INTEGER" is the row's number; "INT" or "BIGINT" is not,
        // and keeps the flag from its default.
        if (k.dichiarato.compare(u"INTEGER", Qt::CaseInsensitive) == 0)
            k.predefinito = true;
    }
    return t;
}

std::shared_ptr<const TabellaDb> ConnessioneDb::leggiTabellaPostgres(const QString &nome)
{
    const QString sorgente = QStringLiteral("GestDatabase");
    // The catalogue, not information_schema, which shows a role only the tables and keys it
    // has rights on: a role without them would find no table, one that may only read, no key.
    IstruzioneAperta q = eseguiUnaVolta(
        QStringLiteral(
            "SELECT a.attname, CASE WHEN y.typnamespace = 'pg_catalog'::regnamespace THEN "
            "format_type(a.atttypid, NULL) ELSE y.typname END, CASE WHEN r.relkind = 'v' THEN "
            "'VIEW' ELSE 'BASE TABLE' END, r.relname FROM pg_catalog.pg_class r JOIN "
            "pg_catalog.pg_attribute a ON a.attrelid = r.oid JOIN pg_catalog.pg_type y ON y.oid = "
            "a.atttypid WHERE r.relnamespace = (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE "
            "n.nspname = current_schema()) AND r.relkind IN "
            "('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 AND NOT a.attisdropped AND "
            "lower(r.relname) = lower(?) ORDER BY a.attnum"),
        QStringLiteral("GestDatabase"), {QVariant(nome)});
    auto t = std::make_shared<TabellaDb>();
    while (q.prossima(sorgente)) {
        ColonnaDb c;
        c.nome = q.valore(0).toString();
        c.dichiarato = q.valore(1).toString();
        c.tipo = tipoCampoDaDichiarato(c.dichiarato);
        t->colonne.append(c);
        // Every row belongs to the same relation, so the view flag and the name are simply set
        // again on each row.
        t->vista = q.valore(2).toString() == u"VIEW";
        t->nome = q.valore(3).toString();
    }
    // No columns means no table, view, materialized view or foreign table of that name in the
    // current schema.
    if (t->colonne.isEmpty())
        return nullptr;
    // Names as the schema writes them, so that a recordset names its fields as on SQLite.
    const auto dichiarata = tabelleDichiarate().constFind(t->nome.toLower());
    if (dichiarata != tabelleDichiarate().constEnd()) {
        t->nome = dichiarata->nome;
        for (ColonnaDb &c : t->colonne) {
            // A column the schema does not declare keeps the name the server gives.
            if (const SchemaDdl::Colonna *d = dichiarata->colonna(c.nome))
                c.nome = d->nome;
        }
    }
    // The key is read with the name as asked, matched in lower case, like the columns above.
    IstruzioneAperta k = eseguiUnaVolta(
        QStringLiteral("SELECT a.attname FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class r "
                       "ON r.oid = i.indrelid JOIN pg_catalog.pg_attribute a ON a.attrelid = "
                       "r.oid AND a.attnum = ANY (i.indkey) WHERE i.indisprimary AND "
                       "r.relnamespace = (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE "
                       "n.nspname = current_schema()) AND lower(r.relname) = "
                       "lower(?) ORDER BY array_position(i.indkey::int2[], a.attnum)"),
        QStringLiteral("GestDatabase"), {QVariant(nome)});
    while (k.prossima(sorgente)) {
        const QString colonna = k.valore(0).toString();
        const int i = t->colonna(colonna);
        // The key is named as its column, with the spelling already restored; a column not found
        // in the list keeps the server's name.
        t->chiave.append(i >= 0 ? t->colonne[i].nome : colonna);
    }
    return t;
}

SqlDialetto::Traduzione ConnessioneDb::traduci(const QString &sql, bool chiaviNascoste)
{
    SqlDialetto::InfoTabelle info =
        [this](const QString &nome) -> std::optional<SqlDialetto::InfoTabella> {
        const auto t = tabella(nome);
        if (!t)
            return std::nullopt;
        SqlDialetto::InfoTabella i;
        for (const ColonnaDb &c : t->colonne)
            i.colonne.append(c.nome);
        i.chiave = t->chiave;
        i.vista = t->vista;
        return i;
    };
    SqlDialetto::Opzioni opz;
    opz.chiaviNascoste = chiaviNascoste;
    return SqlDialetto::traduciCompleto(sql, tipo, info, opz);
}

bool GestDatabase::EsisteTabella(const QString &chiave, const QString &tabella)
{
    try {
        // Both the lookup of the key and the table's description can raise VbError.
        return connessione(chiave).tabella(tabella) != nullptr;
    } catch (const VbError &) {
        return false; // a question, not an operation: an unusable key answers no
    }
}

bool GestDatabase::EsisteCampo(const QString &chiave, const QString &tabella, const QString &campo)
{
    try {
        const auto t = connessione(chiave).tabella(tabella);
        return t && t->colonna(campo) >= 0;
    } catch (const VbError &) {
        return false;
    }
}
