#pragma once

#include <QString>

struct sqlite3;

/// Registers on a SQLite connection the sc_* functions that translated texts call: sc_left,
/// sc_right, sc_mid, sc_ucase, sc_lcase, sc_val, sc_format, sc_year, sc_month, sc_day and the
/// Null-safe concatenation sc_concat. False when SQLite refuses one.
bool registraFunzioniSqlite(sqlite3 *db);

/// Raises error 3146 unless the SQLite library that Qt's driver runs a connection on (its
/// "select sqlite_version()") has the version of the one the program links
/// (sqlite3_libversion()); an empty driver version counts as different. The data layer calls the
/// linked library's sqlite3_* functions on the driver's connection handle, which is sound only
/// when the driver's plugin uses that same library: a plugin built with a SQLite of its own would
/// get our calls on a connection whose layout and locks are another library's.
void verificaLibreriaSqlite(const QString &versioneDriver, const QString &versioneProgramma);
