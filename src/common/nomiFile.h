#pragma once

#include <QString>

/// A value put into a file name (a company description, a login, a print title): every "/",
/// "\", "..", control character and any of :*?"<>| becomes "_", so the value can neither add
/// a folder nor make a name that other systems refuse. The rest of the text is kept.
QString valorePerNomeFile(const QString &valore);

/// The name a pre-print gives the PDF it would otherwise name percorso: "Prestampa_" before the
/// file's name, in its folder. A pre-print names its invoices with the numbers they are to get,
/// and its PDF must never take the place of the final print's document of that number.
QString nomePdfPrestampa(const QString &percorso);
