// The company and menu schemas on a PostgreSQL server, reached through ODBC as the program reaches
// it. SC_TEST_PG_DSN holds the ODBC connection (a DSN name or a connection string such as
// "Driver={PostgreSQL Unicode};Server=localhost;Database=sc;Uid=sc;Pwd=..."); without it, or
// without Qt's ODBC driver, the test reports itself skipped.
#include "suite/db/SchemaDdl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A connection to the test server working in a schema of its own, dropped at the end.
class PostgresDiProva
{
public:
    PostgresDiProva() = default;
    ~PostgresDiProva()
    {
        if (!m_schemaDb.isEmpty())
            esegui(u"DROP SCHEMA %1 CASCADE"_s.arg(m_schemaDb));
        {
            QSqlDatabase db = QSqlDatabase::database(nome(), false);
            if (db.isValid())
                db.close();
        }
        if (QSqlDatabase::contains(nome()))
            QSqlDatabase::removeDatabase(nome());
    }

    // Empty when connected, else why the test cannot run.
    QString connetti()
    {
        const QString dsn = qEnvironmentVariable("SC_TEST_PG_DSN");
        if (dsn.isEmpty())
            return u"SC_TEST_PG_DSN is not set: no PostgreSQL server to test against"_s;
        if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s))
            return u"Qt's ODBC driver (QODBC) is not installed"_s;
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, nome());
        db.setDatabaseName(dsn);
        if (!db.open())
            return u"cannot connect to SC_TEST_PG_DSN: "_s + db.lastError().text();
        m_schemaDb = u"sc_test_%1_%2"_s.arg(QCoreApplication::applicationPid())
                         .arg(QDateTime::currentMSecsSinceEpoch());
        if (!esegui(u"CREATE SCHEMA "_s + m_schemaDb)
            || !esegui(u"SET search_path TO %1, public"_s.arg(m_schemaDb))) {
            m_schemaDb.clear();
            return u"cannot create a schema for the test"_s;
        }
        return QString();
    }

    bool esegui(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(nome()));
        if (q.exec(sql))
            return true;
        m_ultimoErrore = q.lastError().text();
        return false;
    }

    QVariant valore(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(nome()));
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

    const QString &ultimoErrore() const { return m_ultimoErrore; }

private:
    static QString nome() { return u"schemaPostgres_test"_s; }
    QString m_schemaDb;
    QString m_ultimoErrore;
};

} // namespace

TEST(SchemaPostgres, SchemasLoadWithTheirKeysAndCaseRules)
{
    PostgresDiProva pg;
    const QString perche = pg.connetti();
    if (!perche.isEmpty())
        GTEST_SKIP() << perche.toStdString();

    for (const QString &nome : {u"company"_s, u"menu"_s}) {
        const SchemaDdl::Schema schema = SchemaDdl::analizza(SchemaDdl::schemaNeutro(nome));
        for (const QString &sql : SchemaDdl::istruzioni(schema, SchemaDdl::Dialetto::Postgres))
            ASSERT_TRUE(pg.esegui(sql)) << pg.ultimoErrore().toStdString() << "\n"
                                        << sql.toStdString();
        for (const SchemaDdl::Tabella &tabella : schema.tabelle) {
            EXPECT_EQ(
                tabella.colonne.size(),
                pg.valore(u"SELECT count(*) FROM information_schema.columns"
                          " WHERE table_schema = current_schema() AND table_name = '%1'"_s.arg(
                              tabella.nome.toLower()))
                    .toInt())
                << tabella.nome.toStdString();
        }
    }

    ASSERT_TRUE(pg.esegui(
        u"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('F', 2024, 15, 'anna')"_s));
    EXPECT_FALSE(pg.esegui(
        u"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('f', 2024, 15, 'bruno')"_s));
    ASSERT_TRUE(pg.esegui(u"INSERT INTO Monete (Moneta, NumDec) VALUES ('Euro', 2)"_s));
    EXPECT_EQ(2, pg.valore(u"SELECT NumDec FROM Monete WHERE moneta = 'EURO'"_s).toInt());
    ASSERT_TRUE(pg.esegui(u"INSERT INTO FatTest (Anno, NumRif) VALUES (2024, 1)"_s));
    EXPECT_EQ(1, pg.valore(u"SELECT NumRif FROM FatTest WHERE Stato = ''"_s).toInt());
}
