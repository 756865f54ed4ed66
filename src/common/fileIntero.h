#pragma once

#include <QByteArray>
#include <QString>

/// Writes psPercorso whole or not at all: the bytes go to a file aside in the same folder,
/// renamed over the name once complete. With pbSincrono the file is on disk before the rename
/// and linked (a row will name it); without, the disk is left to the system. False with psErrore.
bool ScriviFileIntero(const QString &psPercorso, const QByteArray &dati, bool pbSincrono,
                      QString &psErrore);
