#pragma once

#include <QChar>
#include <QStringView>

/// Check characters of Italian VAT numbers (partita IVA) and fiscal codes (codice fiscale).
namespace ControlliFiscali {

/// The check digit of a VAT number from its first ten digits; a null QChar when the text is not
/// ten digits.
QChar cifraControlloPartitaIva(QStringView primeDieci);

/// True for eleven digits whose last one is the check digit of the first ten.
bool partitaIvaValida(QStringView partitaIva);

/// The check letter of a personal fiscal code from its first fifteen characters (letters and
/// digits, either case); a null QChar when the text is not fifteen such characters.
QChar carattereControlloCodiceFiscale(QStringView primiQuindici);

/// True for a personal fiscal code (sixteen characters in the official layout, digits possibly
/// replaced by their letters, with its check letter) or for the eleven-digit fiscal code of a
/// company or an entity (checked as a VAT number). Letter case does not matter.
bool codiceFiscaleValido(QStringView codice);

} // namespace ControlliFiscali
