#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

/// Reading and writing keys of INI files by path, in place of the platform's profile functions.
/// Reads never fail: a missing or unreadable file reads as an empty one. Writes change only the
/// lines they touch and replace the file atomically (see ini::IniFile).
namespace ini {

/// The key's value as profile reading gives it: blanks around it removed and one pair of
/// matching quotes (' or ") around it taken away; nothing when the file, the section or the key
/// is missing, or the file cannot be read.
std::optional<QString> readValue(const QString &file, QStringView section, QStringView key);

/// The key's value, or the default (its trailing blanks removed) when the key is missing.
QString readString(const QString &file, QStringView section, QStringView key,
                   const QString &defaultValue);

/// The key's value as a whole number: an optional sign and the digits that begin the value.
/// The default when the key is missing or empty or its value does not begin with a number.
int readInt(const QString &file, QStringView section, QStringView key, int defaultValue);

/// The sections of the file, each once, in file order.
QStringList sectionNames(const QString &file);
/// The keys of the first section of that name, each once, in file order.
QStringList keyNames(const QString &file, QStringView section);

/// Writes a key, creating the section, or the file, when missing. False, with the reason in
/// *error, when the file cannot be read or written or the value cannot be written in the file's
/// encoding; the file is then as it was. A section, key or value that cannot stand on one line
/// of an INI file raises error 5.
bool writeString(const QString &file, QStringView section, QStringView key, QStringView value,
                 QString *error = nullptr);

/// Removes the key from the first section of that name; true also when there was nothing to
/// remove (the file is then not touched).
bool deleteKey(const QString &file, QStringView section, QStringView key, QString *error = nullptr);

/// Removes every section of that name with its keys; true also when there was none.
bool deleteSection(const QString &file, QStringView section, QString *error = nullptr);

/// The user's WIN.INI: "stampafatture/win.ini" in the user's configuration folder, or the file
/// that the environment variable SC_WIN_INI names.
QString winIniPath();

/// readString on the user's WIN.INI.
QString readProfileString(QStringView section, QStringView key, const QString &defaultValue);
/// keyNames on the user's WIN.INI.
QStringList profileKeyNames(QStringView section);
/// writeString on the user's WIN.INI, creating its folder when missing.
bool writeProfileString(QStringView section, QStringView key, QStringView value,
                        QString *error = nullptr);

} // namespace ini
