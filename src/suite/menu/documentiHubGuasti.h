#pragma once

#include "runtime/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Why a document marked for the hub cannot be handed over.
enum class GuastoDocumentoHub : quint8
{
    FileMancante, ///< no regular file of its name in the hub folder
    FileVuoto,    ///< its file is there with no byte in it
};

/// A document marked for the hub ("A" in FatTestFE.FEHubInvio) that no hand-over can send: its
/// file's name (FEFileXML), its invoice and why. No retry brings its file back; a reprint of the
/// invoice (Ristampa in the e-invoice window) writes it again and marks it anew; the print
/// window's reprint only prints.
struct DocumentoHubGuasto
{
    QString file;
    Variant anno;
    Variant numRif;
    GuastoDocumentoHub guasto = GuastoDocumentoHub::FileMancante;
};

/// The regular ".hub" files of a folder (links left out), each with its size in bytes, by its
/// name in lower case: what a hand-over finds there to send (the names of the records compared
/// without regard to letter case). Empty when the folder cannot be read.
QHash<QString, qint64> fileHubPresenti(const QString &cartella);

/// Whether the document of a record can go: nullopt when its file is among the files present (by
/// its name in any letter case) with at least one byte, else why not.
std::optional<GuastoDocumentoHub> guastoDocumentoHub(const QHash<QString, qint64> &presenti,
                                                     const QString &file);

/// The names of a hub outcome's documents of one cause, as its texts list them: the first ten,
/// separated by commas, then " e altre N" for the rest.
QString elencoDocumentiHub(const QStringList &nomi);

/// The texts naming the documents, one for each reason, in the order of the reasons: the files
/// with their invoices (the first ten, then how many more), the reason and what brings them back,
/// as "IT01_00049.HUB (fattura n.rif 49 anno 2026) - file mancante nella cartella dell'Hub:
/// ristampare la fattura dalla finestra Fattura Elettronica (Ristampa) per scriverlo di nuovo".
/// Empty for no document.
QStringList testiDocumentiHubGuasti(const QList<DocumentoHubGuasto> &guasti);

/// What writes an invoice's e-invoice document again, for one invoice or for more: "ristampare la
/// fattura dalla finestra Fattura Elettronica (Ristampa)". The window is named because the print
/// window has a "Ristampa" too, which only prints.
QString ristampaDocumentoFE(bool una);
