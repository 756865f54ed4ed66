#pragma once

#include <QString>
#include <QStringList>

/// The statements of an SQL script: split at ";" outside quoted texts, with "--" comments (to the
/// end of the line, outside quoted texts) and blank statements left out. Raises VbError 3290 with
/// the line when a quoted text is not closed.
QStringList istruzioniScript(const QString &testo);
