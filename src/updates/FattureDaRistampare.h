#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class GestDatabase;

/// What an invoice completed by the settling of an interrupted run still lacks: its print (a
/// print run, whose copies had not left it) or its document (an extraction, whose document was
/// not on disk). Each needs the reprint of its own kind.
enum class DaRistampare
{
    Stampa,
    Documento,
};

/// Keeps the invoice in the list of those to reprint, in the company's work list (DocDaElab, user
/// "", program "§RistampaStampa" or "§RistampaFE", which no menu program has): run inside the
/// commit that completes it, so that its notice outlives any later kill. Nothing on a database
/// without the work list.
void RicordaDaRistampare(GestDatabase &db, const QString &chiave, DaRistampare genere, qint16 anno,
                         qint32 numRif);

/// The notices of the invoices kept to reprint, in the order of their keys: shown by each final
/// run's settling until the reprint.
QStringList AvvisiDaRistampare(GestDatabase &db, const QString &chiave);

/// Takes the invoices, reprinted, off the list; inside the reprint's commit when it has one. A
/// failure is only logged: the notice is shown again.
void TogliDaRistampare(GestDatabase &db, const QString &chiave, DaRistampare genere,
                       const QList<std::pair<qint16, qint32>> &fatture);
