#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

/// The database schema written in our neutral DDL (db/schema/*.sql, conventions documented at the
/// top of db/schema/company.sql) and its SQLite and PostgreSQL forms.
/// Syntax and consistency errors raise VbError 3290 with the line of the neutral text.
namespace SchemaDdl {

/// Column types of the neutral DDL.
enum class Tipo
{
    Testo,     // TEXT(n)
    Memo,      // MEMO
    Intero,    // INTEGER, 16 bit
    Lungo,     // LONG, 32 bit
    Contatore, // COUNTER, autoincrement
    Doppio,    // DOUBLE
    Valuta,    // CURRENCY
    DataOra,   // DATETIME
    Booleano,  // BOOLEAN
    Blob,      // BLOB
};

enum class Dialetto
{
    Sqlite,
    Postgres,
};

struct Colonna
{
    QString nome;
    Tipo tipo = Tipo::Testo;
    int lunghezza = 0;     // characters of TEXT(n); 0 for the other types
    bool nonNullo = false; // NOT NULL written, or a primary-key column
    QString predefinito;   // the DEFAULT literal as written ('' quoted for texts); empty for none
};

struct Tabella
{
    QString nome;
    QString commento; // what the table holds: the comment line written above it
    QList<Colonna> colonne;
    QStringList chiavePrimaria;

    /// The column of that name, compared without regard to case; nullptr when missing.
    const Colonna *colonna(QStringView nome) const;
};

struct Indice
{
    QString nome;
    QString tabella;
    bool unico = false;
    QStringList colonne;
};

struct Schema
{
    QList<Tabella> tabelle;
    QList<Indice> indici;

    /// The table of that name, compared without regard to case; nullptr when missing.
    const Tabella *tabella(QStringView nome) const;
};

/// Reads a neutral DDL text. Raises VbError 3290 ("... (riga n)") on a syntax error, an unknown
/// type, a duplicate name, a table without primary key or comment, a key or index naming a missing
/// column, a reserved word used as a name.
Schema analizza(const QString &neutro);

/// The statements that create the schema on the engine, in order, without the final ";".
/// PostgreSQL begins with CREATE EXTENSION citext and ends with the table comments.
QStringList istruzioni(const Schema &schema, Dialetto dialetto);

/// The whole script for the engine: a header naming the origin, then every statement ended by ";".
QString script(const Schema &schema, Dialetto dialetto, const QString &origine = QString());

/// The SQLite and PostgreSQL scripts of a neutral DDL text.
QString schemaPerSqlite(const QString &neutro);
QString schemaPerPostgres(const QString &neutro);

/// The neutral schema embedded in the program: nome "company" or "menu"
/// (resources ":/db/schema/<nome>.sql"). Raises VbError 3290 for an unknown name.
QString schemaNeutro(const QString &nome);

/// A date and time as stored in SQLite: "yyyy-MM-ddTHH:mm:ss.zzz", local time without zone.
QString dataPerSqlite(const QDateTime &data);

} // namespace SchemaDdl
