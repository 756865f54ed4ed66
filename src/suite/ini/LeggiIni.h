#pragma once

#include <QString>

/// INI reads of the suite's utility library, callable without it. Both put the value read, or
/// the default, into valore and return the number of characters read: 0 when no file gives a
/// non-empty value for the key (missing file, section or key, or an empty value), so callers
/// can tell "not set" from any value, whatever the default.

/// Reads the key from the main INI file and, when that gives nothing, from the second INI file
/// (skipped when empty or the same file as the main one, letter case aside).
int LeggiIni(const QString &sezione, const QString &chiave, const QString &predefinito,
             QString &valore, const QString &iniPrincipale, const QString &iniSecondo);

/// Reads the key from one INI file.
int LeggiIniFile(const QString &sezione, const QString &chiave, const QString &predefinito,
                 QString &valore, const QString &file);
