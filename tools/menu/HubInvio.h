#pragma once

#include <QString>
#include <QStringList>

class GestDatabase;

/// Outcome of a hub send: the code (0 = done), a text (on success the files that could not be
/// moved, else the reason), the number of documents sent, the marked documents that could
/// not be moved, and the ".hub" files left where they are because no record marks them.
struct EsitoHub
{
    int codice = 0;
    QString testo;
    int inviati = 0;
    QStringList nonInviati;
    QStringList nonSegnati;
};

/// Hands the company's hub documents over: moves into the outbox folder (created when missing)
/// every regular ".hub" file of the hub folder that a FatTestFE row of the company database
/// (chiaveDb of db) marks to be sent ("A" in FEHubInvio, the file's name in FEFileXML; names
/// and marks compared without regard to letter case), and sets that row's FEHubInvio to "I".
/// Any other ".hub" file stays (a pre-print's copy, a document of an interrupted run) and is
/// named in nonSegnati. A file whose name is taken in the outbox gets "_1", "_2"... before its
/// extension, so nothing is overwritten. A marked file that another hand-over of the company
/// moved while this one ran is sent: its row is set to "I" and it counts in inviati. Codes: 2
/// no hub folder, 3 outbox not usable, 4 the company database cannot be read.
EsitoHub spostaFileHub(const QString &cartellaHub, const QString &cartellaUscita, GestDatabase &db,
                       const QString &chiaveDb);
