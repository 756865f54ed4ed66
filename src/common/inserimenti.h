#pragma once

#include <QString>

class GestDatabase;

/// Runs one insert on the company database and returns the rows it wrote. A row the destination
/// refuses for its key (error 3022) writes nothing and gives 0, as the legacy engine's plain
/// execution did: the statement runs inside a savepoint (or a transaction of its own), so that
/// the refusal leaves the caller's transaction usable on every engine. Any other error rises.
long InserisciSalvoDuplicato(GestDatabase &db, const QString &sql);
