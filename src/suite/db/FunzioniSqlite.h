#pragma once

struct sqlite3;

/// Registers on a SQLite connection the sc_* functions that translated texts call: sc_left,
/// sc_right, sc_mid, sc_ucase, sc_lcase, sc_val, sc_format, sc_year, sc_month, sc_day and the
/// Null-safe concatenation sc_concat. False when SQLite refuses one.
bool registraFunzioniSqlite(sqlite3 *db);
