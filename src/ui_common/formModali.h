#pragma once

class QWidget;

/// Shows a window modally so that it can step aside for a look-up window: its oiNoHelp is 1
/// while shown; when NascondiFormModali hid it (oiNoHelp 2) it is shown again once the event
/// that hid it has ended; when it closes, oiNoHelp becomes 0. A window that is not a contract
/// window is shown modally once. Errors are ignored.
void MostraFormModale(QWidget *&frm);

/// Before a look-up window opens: every loaded window, from the last, whose oiNoHelp is greater
/// than 0 and which is visible gets oiNoHelp 2 and is hidden. Errors are ignored.
void NascondiFormModali();
