#pragma once

class QWidget;

namespace tastiera_p {

/// Find and replace in a text box for Ctrl+Alt (Shift 6) and Ctrl+Alt+Shift (Shift 7) with F,
/// S, PageUp and PageDown. True when the key is one of them (it is then consumed).
bool cercaSostituisci(int KeyCode, int Shift, QWidget *casella);

} // namespace tastiera_p
