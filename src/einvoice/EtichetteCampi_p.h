#pragma once

#include <QString>
#include <QStringView>

/// What the user fills in for a document element: the element's name and the description the
/// writer gives it ("(CessionarioCommittente - Sede)", "Spesa 2 - Trasporto", "Linea 3") become
/// words such as "CAP dell'indirizzo del cliente". Empty for an element the user does not fill
/// in (a number the program counts, a code it derives). In a self-billed invoice
/// (`autofattura`) the seller's block is the account's and the buyer's the company's.
QString etichettaCampoUtente(QStringView chiave, QStringView desc, bool autofattura = false);

/// The entry of a field in the run's lists: what the user fills in, then the element and its
/// description as the document names them, so that support can find the element in the file.
QString voceCampoUtente(QStringView chiave, QStringView desc, bool autofattura = false);
