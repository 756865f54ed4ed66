#pragma once

/// The paste of every editable multi-line text box (QPlainTextEdit, QTextEdit) of the process is
/// done by the program: each key of the platform's paste (Ctrl+V, Shift+Insert,
/// Ctrl+Shift+Insert, the keyboard's Paste key), the middle click and the context menu's paste
/// read their source once, into the program's own copy (text, or HTML for a box that takes rich
/// text, as Qt's paste chooses), and the box is handed that copy; Qt's paste never reads the
/// clipboard or the selection for these boxes. Qt's paste reads its source again after any check,
/// and the source can change in between: an owner that exits, or a clipboard emptied under an open
/// context menu, left it data with no formats, on which Qt 6.4 ends the process. With nothing to
/// paste nothing happens. The source is the X selection for Ctrl+Shift+Insert and the middle click
/// where the platform has one, the clipboard otherwise; its formats are asked once, then one
/// format's data, so an owner that never answers holds the window for one of Qt's clipboard waits
/// at most.
///
/// One filter on the application, installed once (a second call does nothing), so that every box
/// shown later is covered too. Installed before any window, so that the key preview of the windows
/// (AttivaAnteprimaTasti) still sees the paste keys first and its copy of the key reaches it.
void InstallaGuardiaIncolla();
