#pragma once

#include <QString>
#include <QStringList>

/// Outcome of a hub send: the code (0 = done), a text (on success the files that could not be
/// moved, else the reason) and the number of documents moved.
struct EsitoHub
{
    int codice = 0;
    QString testo;
    int inviati = 0;
    QStringList nonInviati;
};

/// Hands the company's hub documents over: moves every ".hub" file (regular files only, names
/// compared without regard to letter case) of the hub folder into the outbox folder, creating
/// the outbox when missing. A file whose name is taken in the outbox gets "_1", "_2"... before
/// its extension, so nothing is overwritten. Codes: 2 no hub folder, 3 outbox not usable.
EsitoHub spostaFileHub(const QString &cartellaHub, const QString &cartellaUscita);
