#pragma once

#include "suite/menu/documentiHubGuasti.h"

#include <QList>
#include <QString>
#include <QStringList>

class GestDatabase;
class QByteArray;
class QFile;

/// The longest wait for a document that another hand-over of the company holds, in ms: it holds
/// one while it moves that file and writes its row.
inline constexpr int AttesaDocumentoHubMs = 15000;

/// Outcome of a hub send: the code (0 = done), a text (on success the files that could not be
/// moved, each cause after the names it stopped, then the documents that cannot go, each reason
/// after the names it stopped; else the reason), the number of documents sent, the marked
/// documents that could not be moved with the cause of each (a later hand-over tries them
/// again), the marked documents that cannot go, their file missing or empty (no later hand-over
/// sends them until a reprint writes them again), the ".hub" files left where they are because
/// no record marks them, and how many documents were sent with their record left being sent.
struct EsitoHub
{
    int codice = 0;
    QString testo;
    int inviati = 0;
    QStringList nonInviati;
    QStringList causeNonInviati;      ///< in the order of nonInviati
    QList<DocumentoHubGuasto> guasti; ///< by file name
    QStringList nonSegnati;
    int statiSospesi = 0;

    /// Whether every marked document that can go was handed over and its record finished: those
    /// whose file is missing or empty wait for a reprint, not for another hand-over.
    bool completo() const { return codice == 0 && nonInviati.isEmpty() && statiSospesi == 0; }
};

/// Hands the company's hub documents over: moves into the outbox folder (created when missing)
/// every regular ".hub" file of the hub folder that a FatTestFE row of the company database
/// (chiaveDb of db) marks to be sent ("A" in FEHubInvio, the file's name in FEFileXML; names
/// and marks compared without regard to letter case), and sets that row's FEHubInvio to "I".
/// A file moves by a rename where the outbox is on the hub folder's file system; else it is
/// copied whole (into a name aside, synced, renamed, its size compared) before it is removed,
/// and a copy that fails (a full disk) leaves the file, its row "A" and no part of it in the
/// outbox. While a file moves it is held (a lock on the open file), so that another hand-over of
/// the company waits for it, at most AttesaDocumentoHubMs: one still held then stays marked, named
/// among those not sent. A record marked "A" whose file is not in the hub folder, and a marked
/// file with no byte in it, are not sent: each stays "A" (the empty file in place) and is named
/// in guasti, with the reason; a record left being sent with an empty file is marked "A" again.
/// Any other ".hub" file stays (a pre-print's copy, a document of an
/// interrupted run) and is named in nonSegnati. A file whose name is taken in the outbox gets "_1",
/// "_2"... before its extension, so nothing is overwritten. A marked file that another hand-over of
/// the company moved while this one ran is sent: its row is set to "I" and it counts in inviati.
/// Codes: 2 no hub folder, 3 outbox not usable, 4 the company database cannot be read.
EsitoHub spostaFileHub(const QString &cartellaHub, const QString &cartellaUscita, GestDatabase &db,
                       const QString &chiaveDb);

/// The write of a block of a document's copy into an outbox on another file system: the bytes
/// the system says it wrote. For tests, which play a file system that keeps fewer bytes than it
/// reports; nullptr gives back the plain write.
using ScritturaCopiaHub = qint64 (*)(QFile &copia, const QByteArray &blocco);
void ImpostaScritturaCopiaHub(ScritturaCopiaHub scrittura);

/// For tests: the wait for a document held by another hand-over, in ms (AttesaDocumentoHubMs by
/// default).
void ImpostaAttesaDocumentoHub(int millisecondi);
