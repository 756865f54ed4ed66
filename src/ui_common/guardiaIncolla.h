#pragma once

/// Guards the paste of every multi-line text box (QPlainTextEdit, QTextEdit) of the process:
/// each key of the platform's paste (Ctrl+V, Shift+Insert, Ctrl+Shift+Insert, the keyboard's
/// Paste key) and the middle click paste nothing when the source that Qt's paste reads for it
/// holds no text, instead of reaching Qt's paste, which ends the process on data with no formats
/// (Qt 6.4 on X11: an empty clipboard, or a selection without owner, after a log-in). The source
/// is the X selection for Ctrl+Shift+Insert and the middle click where the platform has one, the
/// clipboard otherwise. A paste of text goes on as before. One filter on the application, installed
/// once (a second call does nothing), so that every box shown later is guarded too. Installed
/// before any window, so that the key preview of the windows (AttivaAnteprimaTasti) still sees the
/// paste keys first and its copy of the key reaches the guard.
void InstallaGuardiaIncolla();
