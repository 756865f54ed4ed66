#pragma once

#include <QString>

/// Paths of the settings on this system. Settings may hold Windows-style paths; they are mapped
/// under one folder that stands for the drives: "X:\dir\file" becomes "<root>/x/dir/file" and
/// "\\server\share\x" becomes "<root>/unc/server/share/x", backslashes become "/". The root is
/// $SC_DRIVE_ROOT, or "stampafatture/drives" in the user's data folder when it is not set.
/// Linux paths pass unchanged apart from their separators.
namespace percorsi {

/// The folder that stands for the drives (without a final "/").
QString radiceUnita();

/// True for "X:...", "\\server..." and "/...": a path that depends on no drive or folder (one
/// that begins with a single "\" belongs to the drive it is joined to).
bool assoluto(const QString &percorso);

/// The local path of a setting: drive letters and UNC names mapped under radiceUnita(), "\" made
/// "/", "." and ".." resolved (a mapped path never leaves its drive folder, or the one of the UNC
/// names). A relative
/// path stays relative. An empty text stays empty.
QString locale(const QString &percorso);

/// cartella and nome joined by exactly one "/"; either may be empty.
QString unisci(const QString &cartella, const QString &nome);

/// The folder part of a path written with "/" or "\": the text before the last separator, without
/// it ("" when there is none; "/" for a file of the root folder).
QString cartella(const QString &percorso);

/// The file-name part of a path written with "/" or "\": the text after the last separator.
QString nomeFile(const QString &percorso);

} // namespace percorsi
