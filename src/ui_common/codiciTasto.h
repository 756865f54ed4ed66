#pragma once

#include <QString>

class QKeyEvent;

/// A key event in the legacy terms that the window handlers use.
struct TastoVb
{
    /// The key: 112-127 F1-F16, 65-90 the letters, 48-57 the digits, 96-105 the keypad digits,
    /// 110 the keypad decimal point, 13 Enter, 27 Esc, 33-40 the page and arrow keys, 16-18
    /// Shift, Ctrl and Alt themselves; 0 for a key without a code.
    int KeyCode = 0;
    /// The character typed (its Windows-1252 code), 0 when the key types none.
    int KeyAscii = 0;
    /// The modifiers held: 1 Shift, 2 Ctrl, 4 Alt, summed.
    int Shift = 0;
};

/// The legacy values of a key event. A modifier key pressed alone counts in its own shift state
/// (Ctrl alone gives KeyCode 17 and Shift 2), as the legacy key-down reports it.
TastoVb tastoVb(const QKeyEvent *evento);

/// The text a KeyAscii types ("" for 0).
QString testoKeyAscii(int KeyAscii);
