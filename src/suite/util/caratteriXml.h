#pragma once

#include <QChar>
#include <QString>

/// Whether XML 1.0 allows the character in a document (its Char production): every writer of
/// XML text, the e-invoice and the spreadsheet among them, replaces any other.
constexpr bool CarattereXml(char32_t pcCodice)
{
    return pcCodice == 0x9 || pcCodice == 0xA || pcCodice == 0xD
           || (pcCodice >= 0x20 && pcCodice <= 0xD7FF) || (pcCodice >= 0xE000 && pcCodice <= 0xFFFD)
           || (pcCodice >= 0x10000 && pcCodice <= 0x10FFFF);
}

/// The text with every character above massimo, or that XML does not allow (a control
/// character, U+FFFE, U+FFFF, a lone surrogate), replaced by "_"; true in sostituiti when one
/// was. A character beyond the first plane within the bound stays whole.
QString SostituisciNonXml(const QString &testo, char32_t massimo, bool &sostituiti);
