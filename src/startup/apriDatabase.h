#pragma once

#include <QString>

#include <functional>
#include <memory>

class GestDatabase;

// Kinds of database name and the openings of the company and menu databases.

/// True for a name opened through ODBC: one beginning "ODBC;", ending ".dsn" or holding no ".".
/// Letter case does not matter.
bool NomeDbOdbc(const QString &psNome);
/// True for a name that is a file: one ending ".dsn", or any other name with a "." that does
/// not begin "ODBC;".
bool NomeDbFile(const QString &psNome);

/// The local path of a database name: a file name (a ".dsn" file included) mapped by the path
/// helper, any other name (a data source, an "ODBC;" connect text) unchanged.
QString PercorsoDb(const QString &psNome);

/// Opens the company or the menu database on the manager and returns its key; "" when the user
/// gave up at the data source's login, "Err: " followed by the error number when it failed
/// (the failure has been shown). A data source name or ".dsn" file takes the manager's
/// "DbSqlPubUID"/"DbSqlPubPWD", asked of the menu ("SqlLogin", "SqlPwd") when not set yet; any
/// other name takes the password as "DbAccPWD". Errors of the credential step rise. With
/// psOrigineNome (where the name comes from and where it belongs), an empty name fails with
/// error 3024 naming it, so that the user knows which setting to fill.
QString ApriDatabaseAzienda(GestDatabase &gestDb, const QString &psNomeDb,
                            const QString &psPassword, const QString &psConnect,
                            const QString &psOrigineNome = QString());

/// How ApriDatabaseAzienda opens a database: GestDatabase::ApriDatabase(name, 0, false, false,
/// connect text). Tests install one that fails as a server would; an empty function puts back
/// the manager's own.
using AperturaDatabase =
    std::function<QString(GestDatabase &gestDb, const QString &psNome, const QString &psConnect)>;
void ImpostaAperturaDatabase(AperturaDatabase apertura);

/// The database name and connect text of a direct connection, as the legacy engine took them:
/// "ODBC;…" names are the connect text themselves; a ".dsn" file gives "ODBC;FIleDSN=" & name &
/// ";" & credentials, a name without "." gives "ODBC;DSN=" & name & ";" & credentials; any other
/// name is a file with no connect text. The credentials are "" without a user, else "UID=" &
/// user, then ";PWD=" & password when there is one; a value holding ";", "{", "}" or "=" is
/// written between braces so that it cannot add keys of its own.
struct ParametriConnessione
{
    QString nomeDatabase;
    QString connessione;
};
ParametriConnessione TestoConnessioneDiretta(const QString &psNome, const QString &psUtente,
                                             const QString &psPassword);

/// A direct connection to a database, apart from the program's database manager (the legacy
/// DAO Database): a manager of its own with the database open under chiave().
class DbConnessione final
{
public:
    DbConnessione(std::unique_ptr<GestDatabase> gestore, QString chiave, QString nome,
                  QString connectMascherato);
    ~DbConnessione();
    DbConnessione(const DbConnessione &) = delete;
    DbConnessione &operator=(const DbConnessione &) = delete;

    GestDatabase &gestore() const { return *m_gestore; }
    const QString &chiave() const { return m_chiave; }
    /// The name the connection was opened with.
    const QString &Name() const { return m_nome; }
    /// The connect text, its passwords masked.
    const QString &Connect() const { return m_connect; }

private:
    std::unique_ptr<GestDatabase> m_gestore;
    QString m_chiave;
    QString m_nome;
    QString m_connect;
};

/// Opens a direct connection (see TestoConnessioneDiretta). Errors rise with the legacy
/// numbers; their descriptions never hold the password.
std::shared_ptr<DbConnessione> ApriDbConnessione(const QString &psNome, const QString &psUtente,
                                                 const QString &psPassword);
