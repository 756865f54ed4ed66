#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class GestDatabase;

// A company database on PostgreSQL made from a SQLite company: the schema of
// db/schema/company.sql, the rows, then the server's statistics. sc-demo, the tests and the
// benchmarks all copy a company through these.

/// Copies every row of the company tables of one database into the same tables of another, in
/// one transaction, each table read in the order of its primary key. The SQLite side names the
/// tables (all of its own but SQLite's). Going to PostgreSQL every value goes as text, which the
/// server converts to its column's type (an empty text in a date column goes as Null), a BLOB as
/// bytes; then the counters of COUNTER columns are set past the highest value copied and the
/// tables copied are vacuumed and analysed, as a company's database is before its first run.
/// Coming back, each SQLite table is emptied first and dates are written in SQLite's form
/// (SchemaDdl::dataPerSqlite). Returns what went wrong ("table: message"), empty when every row
/// was copied; a failed copy leaves nothing behind.
QString copiaRigheAzienda(QSqlDatabase da, QSqlDatabase a, bool versoPostgres);

/// The tables of the company schema already in the PostgreSQL database (in its current schema),
/// in lower case; empty when it holds none. Raises VbError 3146 when the server does not answer.
QStringList tabelleAziendaPostgres(QSqlDatabase pg);

/// Puts the company of a SQLite file on a PostgreSQL database: in one transaction the company
/// tables already there dropped (only with sostituisci: otherwise a database holding any of them
/// is refused), the schema created (the citext extension too, when missing), the rows copied
/// (copiaRigheAzienda). Raises VbError 3024 when the file does not exist, 3146 when it is not a
/// company's database, the PostgreSQL database holds a company or a statement is refused.
void copiaAziendaSuPostgres(const QString &fileSqlite, QSqlDatabase pg, bool sostituisci);

/// Opens the database of a connect text on the manager as the program opens its company
/// database ("ODBC;Driver={PostgreSQL Unicode};Servername=...;Database=...;UID=...", a data
/// source name) and returns its connection. The password is never taken from the text: the
/// server's client library finds it (~/.pgpass, PGPASSWORD). Raises VbError 3146 when the text
/// holds a password, names no PostgreSQL database or the server refuses the connection.
QSqlDatabase apriPostgres(GestDatabase &gestore, const QString &connessione);
