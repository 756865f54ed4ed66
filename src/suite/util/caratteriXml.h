#pragma once

/// Whether XML 1.0 allows the character in a document (its Char production): every writer of
/// XML text, the e-invoice and the spreadsheet among them, replaces any other.
constexpr bool CarattereXml(char32_t pcCodice)
{
    return pcCodice == 0x9 || pcCodice == 0xA || pcCodice == 0xD
           || (pcCodice >= 0x20 && pcCodice <= 0xD7FF) || (pcCodice >= 0xE000 && pcCodice <= 0xFFFD)
           || (pcCodice >= 0x10000 && pcCodice <= 0x10FFFF);
}
