#pragma once

#include <QString>

// Bit texts: numbers written as texts of binary digits, most significant first, and their Base64
// form. Used by the SHA-256 digest for its Base64 output.

/// The binary digits of the value, cut or left-padded with "0" to piLarghezza digits; a negative
/// value gives the two's complement of its absolute value's digits (-1 with width 8 gives
/// "11111111"). Error 5 for a negative width.
QString LongInBinario(qint32 plValore, int piLarghezza);

/// "1" for "0", "0" for any other text.
QString InvertiBit(const QString &psBit);

/// The Base64 text (standard alphabet) of a text of binary digits, read six at a time after
/// padding it on the right with "0" to a multiple of 6; with pbRiempi, completed with "=" to a
/// multiple of four characters.
QString BinarioInBase64(const QString &psBinario, bool pbRiempi);

/// The value of a text of binary digits: each digit times 2 to the power of its distance from the
/// right end. Error 13 for a character that is not a digit, 6 when the value does not fit a Long.
qint32 BinarioInLong(const QString &psBinario);
