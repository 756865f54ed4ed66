#pragma once

#include <QString>

class QFile;
class QFileDevice;

/// A text holding an error text of the system (the C library's for a file, SQLite's for a
/// database, Qt's safe writer's for a file it refuses) put in the program's words: each system text
/// it knows is preceded by what happened in Italian and kept in brackets after it ("spazio su disco
/// esaurito (No space left on device)"). A text without one is returned as it is.
QString testoErroreSistema(const QString &testo);

/// The text of the C library's error numero (errno) in the program's words, as
/// testoErroreSistema gives it.
QString testoErrno(int numero);

/// Whether an error's text tells of a disk without room: the system's own text or the program's
/// words for it, as testoErroreSistema gives them (a SQLite "database or disk is full", a server's
/// "No space left on device").
bool testoDiscoPieno(const QString &testo);

/// Whether the file system that holds percorso (a file or a folder, which may not exist yet) has
/// no room left for a write: what a write that failed without a cause may have met.
bool discoSenzaSpazio(const QString &percorso);

/// The cause of a failed write of the file, in the program's words: the file's own error, or, for
/// a write that failed without a cause on a disk without room, the full disk's (and then
/// discoPieno, when given, is set).
QString causaErroreScrittura(const QFileDevice &file, bool *discoPieno = nullptr);

/// Opens file for writing under a new name beside percorso, in its folder:
/// "<percorso>.<random>.tmp", a name no other file has. False when the folder cannot take it: file
/// then tells the cause (causaErroreScrittura).
bool apriFileAccanto(QFile &file, const QString &percorso);

/// Syncs a folder's entries (a file just renamed in it), so that the name is on disk too; false,
/// with the system's cause in errore when given, when it cannot.
bool sincronizzaCartella(const QString &cartella, QString *errore = nullptr);

/// Raises the error of a file write that failed: 61 when the disk is full (told by the file, or
/// met by a write that failed without a cause on a disk without room), else 75; the text names
/// the file and gives the system's cause in the program's words. fonte is the error's source.
[[noreturn]] void erroreScritturaFile(const QFile &file, const QString &fonte);
