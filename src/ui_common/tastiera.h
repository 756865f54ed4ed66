#pragma once

#include <QString>

class QWidget;

/// A window whose key handlers do more than the shared ones: the key preview calls its own
/// handlers instead (which in turn call the shared ones).
class GestoreTastiForm
{
public:
    virtual ~GestoreTastiForm() = default;
    virtual void Form_KeyDown(int &KeyCode, int &Shift) = 0;
    virtual void Form_KeyPress(int &KeyAscii) = 0;
};

/// Key preview for a window: every key pressed in the window or in one of its controls reaches
/// the window's key handlers first, in the legacy terms (codiciTasto.h). The key-down handler
/// of a window that is not a GestoreTastiForm calls GestisciKeyDown and, when that did not take
/// the key, GestisciTastiComandi; its key-press handler takes the character GestisciKeyPress
/// returns. A key code set to 0 by key-down, or a character 0, consumes the key; a changed
/// character is typed in place of the one pressed. Sets the window's property "KeyPreview".
void AttivaAnteprimaTasti(QWidget *frm);

/// The shared key-down handling of the windows: F1 help; Ctrl keys (Shift 2 or 3) sent to the
/// menu as "TastiCtrl" (the key code, negative with Shift), whose answer "1" takes the key and
/// "D..." or "N..." puts the rest of the answer into the active "txt" box; find and replace in
/// text boxes (Ctrl+Alt with F, S, PageUp, PageDown; Ctrl+Alt+key 92 sets the compare mode);
/// Enter moving the focus to the next control, Shift+Enter to the previous one, unless a
/// multi-line box takes it as a new line (pbMultiLinea) or a data grid has the focus (unless
/// pbGriglia). Returns 1 when it handled the key (the key code then 0), else 0.
int GestisciKeyDown(int &KeyCode, int &Shift, QWidget *frm, bool pbGriglia = false,
                    bool pbMultiLinea = true);

/// The key handling of windows with command bars (BarraComandi.h): page, line and list keys,
/// Alt with a bar button's key, F10 to search or save. With every bar flag false it does
/// nothing. The key texts are in-out. Returns 0.
int GestisciTastiComandi(int &KeyCode, int &Shift, QWidget *frm, bool pbComPag, bool pbLinPag,
                         bool pbLisPag, QString &psTasto1, QString &psTasto2, bool pbRicercaF10);
/// The same for a window without command bars.
int GestisciTastiComandi(int &KeyCode, int &Shift, QWidget *frm);

/// The shared key-press handling: the keypad's decimal point types "," when the setting
/// "TastierinoVirgola" is "S"; Esc is dropped, and so is Enter unless it goes on to a
/// multi-line box. Returns the character to keep, 0 to drop the key.
int GestisciKeyPress(int KeyAscii, QWidget *frm = nullptr);
