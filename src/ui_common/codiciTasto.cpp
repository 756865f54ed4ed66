#include "ui_common/codiciTasto.h"

#include "runtime/VbError.h"
#include "runtime/VbText.h"

#include <QKeyEvent>

namespace {

int codiceTastierino(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    case Qt::Key_Enter:
        return 13;
    default:
        return -1; // the keypad's navigation keys have the codes of the main ones
    }
}

int codiceTasto(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 112 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the same codes as the legacy ones
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Super_L:
        return 91;
    case Qt::Key_Super_R:
        return 92;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Slash:
        return 191;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

int carattereTasto(const QKeyEvent *evento, int KeyCode, int Shift)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString testo = evento->text();
    if (!testo.isEmpty() && !testo.at(0).isNull())
        return vb::Asc(testo);
    // Ctrl with a letter types the control character of the letter (Ctrl+A is 1).
    if ((Shift & 2) && !(Shift & 4) && KeyCode >= 65 && KeyCode <= 90)
        return KeyCode - 64;
    return 0;
}

} // namespace

TastoVb tastoVb(const QKeyEvent *evento)
{
    TastoVb tasto;
    const Qt::KeyboardModifiers mod = evento->modifiers();
    tasto.Shift = (mod & Qt::ShiftModifier ? 1 : 0) | (mod & Qt::ControlModifier ? 2 : 0)
                  | (mod & Qt::AltModifier ? 4 : 0);
    const int key = evento->key();
    if (key == Qt::Key_Shift)
        tasto.Shift |= 1;
    else if (key == Qt::Key_Control)
        tasto.Shift |= 2;
    else if (key == Qt::Key_Alt)
        tasto.Shift |= 4;

    const int tastierino = (mod & Qt::KeypadModifier) ? codiceTastierino(key) : -1;
    tasto.KeyCode = tastierino >= 0 ? tastierino : codiceTasto(key);
    tasto.KeyAscii = carattereTasto(evento, tasto.KeyCode, tasto.Shift);
    return tasto;
}

QString testoKeyAscii(int KeyAscii)
{
    if (KeyAscii <= 0)
        return QString();
    try {
        return vb::Chr(KeyAscii);
    } catch (const VbError &) {
        return vb::ChrW(KeyAscii);
    }
}
