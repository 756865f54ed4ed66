#pragma once

#include <QString>

/// Repairs a SQLite database after error 3343: the integrity check, and when it fails a rebuild
/// of every readable table into a fresh file that then takes the original's place (the damaged
/// file is kept beside it as "<name>.danneggiato"). Returns 0 when the database is sound
/// afterwards, else the error number (3024 missing file, 3343 not repairable, 3146 for a server,
/// which has no repair here).
long RiparaDatabase(const QString &nome);
