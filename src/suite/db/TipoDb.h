#pragma once

/// The kind of database behind a key: the embedded SQLite file, or a server reached through ODBC.
enum class TipoDb
{
    SQLite,
    PostgreSQL,
    SqlServer,
    AltroOdbc,
};
