#pragma once

#include "suite/db/SchemaDdl.h"

#include <QAnyStringView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <list>
#include <string>

namespace sc_test {

/// A fresh company or menu database, created from the schema of db/schema, plus the rows a test
/// gives: a SQLite file in a temporary folder that lives as long as the object, or, on the
/// PostgreSQL test server (SC_TEST_PG_DSN), a schema of its own dropped with the object. The
/// engine is SQLite unless the test asks, or SC_TEST_DB is "postgres" (the second run of the
/// data layer's tests); percorso() is then the ODBC name that GestDatabase opens.
///
///     sc_test::TestDb db;                                   // company database
///     db.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 15}, {"DataRif", QDate(2024, 3, 15)},
///                              {"RagSoc", u"Università"_s}});
///     db.esegui(u"UPDATE FatTest SET Stato = 'S'"_s);       // raw SQL
///     EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM FatTest WHERE Stato = 's'"_s).toInt());
///     GestDatabase opens db.percorso(); plain Qt code uses db.database() or db.connessione().
///
/// Values are written as the data layer writes them: QDate and QDateTime as the text
/// "yyyy-MM-ddTHH:mm:ss.zzz", bool as -1 or 0, anything else as Qt binds it.
/// A statement that fails through inserisci or esegui fails the test (ADD_FAILURE) with the
/// database's message; tests that expect a refusal use prova / provaInserisci and look at the
/// error. Copies of database() must be gone before the object is destroyed (the connection is
/// removed).
class TestDb final
{
public:
    enum class Tipo
    {
        Azienda, // company database, db/schema/company.sql
        Menu,    // menu database, db/schema/menu.sql
    };

    enum class Motore
    {
        Sqlite,
        Postgres,
    };
    /// The engine of SC_TEST_DB: "postgres" or SQLite.
    static Motore motorePredefinito();
    /// Why no PostgreSQL database can be had here; empty when the test server answers.
    static QString postgresAssente();

    /// One column of a row to insert: {"Anno", 2024}.
    struct Campo
    {
        Campo(QAnyStringView nome, QVariant valore)
            : nome(nome.toString())
            , valore(std::move(valore))
        {}
        QString nome;
        QVariant valore;
    };

    explicit TestDb(Tipo tipo = Tipo::Azienda, Motore motore = motorePredefinito());
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    /// The database file, or on PostgreSQL the ODBC connect text ("ODBC;...") of its schema;
    /// empty when no PostgreSQL server answers (the test is then marked skipped).
    QString percorso() const { return m_percorso; }
    Motore motore() const { return m_motore; }
    bool postgres() const { return m_motore == Motore::Postgres; }
    /// The name of the open QSqlDatabase connection.
    QString connessione() const { return m_connessione; }
    QSqlDatabase database() const;
    /// The schema the database was created from.
    const SchemaDdl::Schema &schema() const { return m_schema; }

    /// Inserts one row; a failure fails the test.
    void inserisci(QAnyStringView tabella, const QList<Campo> &campi);
    /// Runs one SQL statement; a failure fails the test.
    void esegui(const QString &sql);
    /// On PostgreSQL, gathers the planner's statistics of the schema's tables (ANALYZE), as a
    /// server in use has them; nothing on SQLite.
    void analizza();
    /// A trigger named nome that refuses the evento ("INSERT", "UPDATE", "DELETE") of the rows of
    /// tabella meeting condizione (on NEW, or OLD for a delete), on either engine.
    void rifiutaRighe(const QString &nome, const QString &evento, const QString &tabella,
                      const QString &condizione = QStringLiteral("1 = 1"));
    /// Like rifiutaRighe, but the refusal is the one another user's write of the same row at this
    /// very moment gives: a lock conflict on PostgreSQL, a key already written on SQLite.
    void occupaRighe(const QString &nome, const QString &evento, const QString &tabella,
                     const QString &condizione = QStringLiteral("1 = 1"));
    /// Drops the trigger of rifiutaRighe.
    void togliRifiuto(const QString &nome, const QString &tabella);
    /// Makes the database refuse the commit of a transaction that did the evento ("INSERT",
    /// "UPDATE", "DELETE") on a row of tabella meeting condizione (on NEW, or OLD for a delete;
    /// it may read other tables), each of its statements going through: a check that waits for
    /// the commit, a deferred foreign key on SQLite, a deferred constraint trigger (condizione
    /// read at the commit) on PostgreSQL. The first volte rows met refuse their commit, every
    /// one when volte is 0. On SQLite the check holds on the connections open on the file when it
    /// is called, whose foreign keys it turns on: call it once the program opened the database.
    void rifiutaConferme(const QString &nome, const QString &evento, const QString &tabella,
                         const QString &condizione, int volte = 0);
    /// What the error of a commit refused by rifiutaConferme says, among its other words.
    QString confermaRifiutata() const;
    /// Inserts one row and returns the database's error (type NoError when it was written).
    QSqlError provaInserisci(QAnyStringView tabella, const QList<Campo> &campi);
    /// Runs one SQL statement and returns the database's error (type NoError when it succeeded).
    QSqlError prova(const QString &sql);
    /// The first column of the first row of a query; an invalid QVariant when there is no row.
    /// A failing query fails the test.
    QVariant valore(const QString &sql);

    /// A value as TestDb writes it (dates as text, bool as -1/0).
    static QVariant valoreDaScrivere(const QVariant &valore);

private:
    void creaSqlite(bool azienda);
    void creaPostgres();
    QVariant daScrivere(const QVariant &valore) const;

    Motore m_motore;
    QString m_schemaPg;
    QTemporaryDir m_cartella;
    QString m_percorso;
    QString m_connessione;
    SchemaDdl::Schema m_schema;
    std::list<int> m_rifiuti; ///< the rows rifiutaConferme met on SQLite, one count each
};

/// The names of a test suite's runs on each engine, "Sqlite" and "Postgres", for
/// INSTANTIATE_TEST_SUITE_P over TestDb::Motore.
struct NomeMotore
{
    template <typename Info> std::string operator()(const Info &info) const
    {
        return info.param == TestDb::Motore::Postgres ? "Postgres" : "Sqlite";
    }
};

} // namespace sc_test
