#pragma once

/// Guards the paste of every multi-line text box (QPlainTextEdit, QTextEdit) of the process:
/// Ctrl+V, Shift+Insert (the keys of the platform's paste) and the middle click paste nothing
/// when the clipboard holds no text, instead of reaching Qt's paste, which ends the process on
/// clipboard data with no formats (Qt 6.4 on X11: an empty clipboard after a log-in). A paste of
/// text goes on as before. One filter on the application, installed once (a second call does
/// nothing), so that every box shown later is guarded too. Installed before any window, so that
/// the key preview of the windows (AttivaAnteprimaTasti) still sees the paste keys first and
/// its copy of the key reaches the guard.
void InstallaGuardiaIncolla();
