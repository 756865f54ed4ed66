#include "support/TestDb.h"

#include "runtime/VbError.h"
#include "support/ConnessioniSqlite.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace sc_test {

namespace {

// psqlODBC options: citext (a type it does not know) read whole as long text.
const QString OpzioniPostgres = u"UnknownsAsLongVarchar=1;MaxLongVarcharSize=-4"_s;

// Without a test server every test that asks for PostgreSQL is skipped, with the reason. A skip
// in the global set-up runs no test and prints no test as skipped, so the program says it
// itself: CTest reports a test skipped by that mark ("[  SKIPPED ]"), not passed.
class ServerPostgres final : public testing::Environment
{
public:
    void SetUp() override
    {
        const QString perche = TestDb::postgresAssente();
        if (!perche.isEmpty()) {
            std::printf("[  SKIPPED ] %s\n", qPrintable(perche));
            std::fflush(stdout);
            GTEST_SKIP() << perche.toStdString();
        }
    }
};

const bool g_serverRegistrato = TestDb::motorePredefinito() == TestDb::Motore::Postgres
                                && testing::AddGlobalTestEnvironment(new ServerPostgres) != nullptr;

} // namespace

TestDb::Motore TestDb::motorePredefinito()
{
    return qEnvironmentVariable("SC_TEST_DB").compare(u"postgres"_s, Qt::CaseInsensitive) == 0
               ? Motore::Postgres
               : Motore::Sqlite;
}

QString TestDb::postgresAssente()
{
    static const QString perche = []() -> QString {
        const QString dsn = qEnvironmentVariable("SC_TEST_PG_DSN");
        if (dsn.isEmpty()) {
            const QString motivo = qEnvironmentVariable("SC_TEST_PG_SKIP");
            return u"no PostgreSQL test server (SC_TEST_PG_DSN is not set; ./test.sh starts one)"_s
                   + (motivo.isEmpty() ? QString() : u": "_s + motivo);
        }
        if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s))
            return u"Qt's ODBC driver (QODBC) is not installed"_s;
        // The data layer reaches PostgreSQL through Qt's own driver.
        if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s))
            return u"Qt's PostgreSQL driver (QPSQL, libqt6sql6-psql) is not installed"_s;
        QString errore;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, u"sc_test_TestDb_prova"_s);
            db.setDatabaseName(dsn);
            if (!db.open())
                errore = u"cannot connect to SC_TEST_PG_DSN: "_s + db.lastError().databaseText();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"sc_test_TestDb_prova"_s);
        return errore;
    }();
    return perche;
}

TestDb::TestDb(Tipo tipo, Motore motore)
    : m_motore(motore)
{
    static std::atomic<int> numero{0};
    const bool azienda = tipo == Tipo::Azienda;
    const int n = ++numero;
    m_connessione = u"sc_test_TestDb_%1"_s.arg(n);
    try {
        m_schema = SchemaDdl::analizza(SchemaDdl::schemaNeutro(azienda ? u"company"_s : u"menu"_s));
    } catch (const VbError &e) {
        ADD_FAILURE() << "TestDb: " << e.description().toStdString();
        return;
    }
    if (motore == Motore::Postgres) {
        m_schemaPg = u"sc_t%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(n);
        creaPostgres();
    } else {
        creaSqlite(azienda);
    }
}

void TestDb::creaSqlite(bool azienda)
{
    if (!m_cartella.isValid()) {
        ADD_FAILURE() << "TestDb: no temporary folder: " << m_cartella.errorString().toStdString();
        return;
    }
    m_percorso = m_cartella.filePath(azienda ? u"azienda.sqlite"_s : u"menu.sqlite"_s);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connessione);
    db.setDatabaseName(m_percorso);
    if (!db.open()) {
        ADD_FAILURE() << "TestDb: cannot open " << m_percorso.toStdString() << ": "
                      << db.lastError().text().toStdString();
        return;
    }
    db.transaction();
    for (const QString &sql : SchemaDdl::istruzioni(m_schema, SchemaDdl::Dialetto::Sqlite)) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            ADD_FAILURE() << "TestDb: schema statement refused: "
                          << query.lastError().text().toStdString() << "\n"
                          << sql.toStdString();
    }
    db.commit();
}

void TestDb::creaPostgres()
{
    const QString perche = postgresAssente();
    if (!perche.isEmpty()) {
        // percorso() stays empty: the fixture gives up, the test is reported skipped.
        GTEST_SKIP() << perche.toStdString();
    }
    // Every connection to the database, the test's own and those of the data layer, works in
    // the schema (the sc_* functions included); citext stays in public.
    m_percorso = u"ODBC;"_s + qEnvironmentVariable("SC_TEST_PG_DSN")
                 + u";ConnSettings={SET search_path TO %1, public}"_s.arg(m_schemaPg);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, m_connessione);
    db.setDatabaseName(m_percorso.mid(5) + u';' + OpzioniPostgres);
    if (!db.open()) {
        ADD_FAILURE() << "TestDb: cannot connect: " << db.lastError().text().toStdString();
        return;
    }
    QStringList testo{u"CREATE SCHEMA "_s + m_schemaPg};
    for (const QString &sql : SchemaDdl::istruzioni(m_schema, SchemaDdl::Dialetto::Postgres))
        testo.append(sql);
    // One round trip for the whole schema.
    QSqlQuery query(db);
    if (!query.exec(u"BEGIN;\n"_s + testo.join(u";\n"_s) + u";\nCOMMIT"_s))
        ADD_FAILURE() << "TestDb: schema refused: " << query.lastError().text().toStdString();
}

TestDb::~TestDb()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
        if (db.isValid() && db.isOpen() && !m_schemaPg.isEmpty())
            QSqlQuery(db).exec(u"DROP SCHEMA IF EXISTS %1 CASCADE"_s.arg(m_schemaPg));
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connessione))
        QSqlDatabase::removeDatabase(m_connessione);
}

QSqlDatabase TestDb::database() const
{
    return QSqlDatabase::database(m_connessione, false);
}

QVariant TestDb::valoreDaScrivere(const QVariant &valore)
{
    switch (valore.metaType().id()) {
    case QMetaType::QDate:
        return valore.isNull()
                   ? valore
                   : QVariant(SchemaDdl::dataPerSqlite(QDateTime(valore.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
        return valore.isNull() ? valore : QVariant(SchemaDdl::dataPerSqlite(valore.toDateTime()));
    case QMetaType::Bool:
        return valore.isNull() ? valore : QVariant(valore.toBool() ? -1 : 0);
    default:
        return valore;
    }
}

QVariant TestDb::daScrivere(const QVariant &valore) const
{
    if (!postgres())
        return valoreDaScrivere(valore);
    // PostgreSQL takes dates as timestamps; booleans are -1 or 0 on both engines.
    switch (valore.metaType().id()) {
    case QMetaType::QDate:
        return valore.isNull() ? QVariant(QMetaType(QMetaType::QDateTime))
                               : QVariant(QDateTime(valore.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return valore.isNull() ? QVariant(QMetaType(QMetaType::Int))
                               : QVariant(valore.toBool() ? -1 : 0);
    default:
        return valore;
    }
}

QSqlError TestDb::provaInserisci(QAnyStringView tabella, const QList<Campo> &campi)
{
    QStringList nomi;
    QStringList segnaposto;
    for (const Campo &c : campi) {
        nomi.append(c.nome);
        segnaposto.append(u"?"_s);
    }
    QSqlQuery query(database());
    if (!query.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            tabella.toString(), nomi.join(u", "_s), segnaposto.join(u", "_s))))
        return query.lastError();
    for (const Campo &c : campi)
        query.addBindValue(daScrivere(c.valore));
    query.exec();
    return query.lastError();
}

void TestDb::inserisci(QAnyStringView tabella, const QList<Campo> &campi)
{
    const QSqlError errore = provaInserisci(tabella, campi);
    if (errore.type() != QSqlError::NoError)
        ADD_FAILURE() << "TestDb: row refused by " << tabella.toString().toStdString() << ": "
                      << errore.text().toStdString();
}

QSqlError TestDb::prova(const QString &sql)
{
    QSqlQuery query(database());
    query.exec(sql);
    return query.lastError();
}

void TestDb::esegui(const QString &sql)
{
    const QSqlError errore = prova(sql);
    if (errore.type() != QSqlError::NoError)
        ADD_FAILURE() << "TestDb: statement refused: " << errore.text().toStdString() << "\n"
                      << sql.toStdString();
}

void TestDb::analizza()
{
    if (!postgres())
        return;
    QStringList tabelle;
    for (const SchemaDdl::Tabella &t : m_schema.tabelle)
        tabelle << t.nome;
    esegui(u"ANALYZE "_s + tabelle.join(u", "_s));
}

void TestDb::occupaRighe(const QString &nome, const QString &evento, const QString &tabella,
                         const QString &condizione)
{
    if (postgres()) {
        const QString riga = evento == u"DELETE"_s ? u"OLD"_s : u"NEW"_s;
        esegui(u"CREATE FUNCTION %1_f() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION "
               "'riga occupata' USING ERRCODE = 'lock_not_available'; END IF; RETURN %3; END $$ "
               "LANGUAGE plpgsql"_s.arg(nome, condizione, riga));
        esegui(u"CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_f()"_s.arg(
            nome, evento, tabella));
    } else {
        esegui(u"CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'UNIQUE "
               "constraint failed: %3 (riga occupata)'); END"_s.arg(nome, evento, tabella,
                                                                    condizione));
    }
}

void TestDb::rifiutaRighe(const QString &nome, const QString &evento, const QString &tabella,
                          const QString &condizione)
{
    if (postgres()) {
        const QString riga = evento == u"DELETE"_s ? u"OLD"_s : u"NEW"_s;
        esegui(u"CREATE FUNCTION %1_f() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION "
               "'riga rifiutata'; END IF; RETURN %3; END $$ LANGUAGE plpgsql"_s.arg(
                   nome, condizione, riga));
        esegui(u"CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_f()"_s.arg(
            nome, evento, tabella));
    } else {
        esegui(u"CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'riga "
               "rifiutata'); END"_s.arg(nome, evento, tabella, condizione));
    }
}

void TestDb::togliRifiuto(const QString &nome, const QString &tabella)
{
    esegui(postgres() ? u"DROP TRIGGER %1 ON %2"_s.arg(nome, tabella)
                      : u"DROP TRIGGER %1"_s.arg(nome));
}

void TestDb::rifiutaConferme(const QString &nome, const QString &evento, const QString &tabella,
                             const QString &condizione, int volte)
{
    if (postgres()) {
        // A sequence counts the rows met whatever becomes of their transaction.
        QString rifiuta = u"RAISE EXCEPTION '%1';"_s.arg(confermaRifiutata());
        if (volte > 0) {
            esegui(u"CREATE SEQUENCE %1_volte"_s.arg(nome));
            rifiuta =
                u"IF nextval('%1_volte') <= %2 THEN %3 END IF;"_s.arg(nome).arg(volte).arg(rifiuta);
        }
        esegui(u"CREATE FUNCTION %1_f() RETURNS trigger AS $$ BEGIN IF %2 THEN %3 END IF; RETURN "
               "NULL; END $$ LANGUAGE plpgsql"_s.arg(nome, condizione, rifiuta));
        esegui(u"CREATE CONSTRAINT TRIGGER %1 AFTER %2 ON %3 DEFERRABLE INITIALLY DEFERRED FOR "
               "EACH ROW EXECUTE FUNCTION %1_f()"_s.arg(nome, evento, tabella));
        return;
    }
    // A row whose key names no row of the table it refers to, checked at the commit only.
    esegui(u"CREATE TABLE IF NOT EXISTS sc_conferme_ammesse (id INTEGER PRIMARY KEY)"_s);
    esegui(u"CREATE TABLE IF NOT EXISTS sc_conferme_rifiutate (ammessa INTEGER REFERENCES "
           "sc_conferme_ammesse (id) DEFERRABLE INITIALLY DEFERRED)"_s);
    QString quando;
    if (volte > 0) {
        // A function of the connections counts the rows met: a rolled back write keeps its count.
        m_rifiuti.push_back(0);
        contaChiamateSql(m_percorso, qPrintable(nome + u"_volte"_s), &m_rifiuti.back());
        quando = u" WHERE %1_volte() <= %2"_s.arg(nome).arg(volte);
    }
    esegui(u"CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4 BEGIN INSERT INTO sc_conferme_rifiutate "
           "SELECT 1%5; END"_s.arg(nome, evento, tabella, condizione, quando));
    for (sqlite3 *connessione : connessioniSqlite(m_percorso))
        sqlite3_exec(connessione, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
}

QString TestDb::confermaRifiutata() const
{
    return postgres() ? u"conferma rifiutata"_s : u"FOREIGN KEY constraint failed"_s;
}

QVariant TestDb::valore(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << "TestDb: query refused: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
        return QVariant();
    }
    return query.next() ? query.value(0) : QVariant();
}

} // namespace sc_test
