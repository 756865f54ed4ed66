#pragma once

#include <functional>

class FormContratto;

/// Test-only actions for whole runs without a user. The environment variable SC_TEST_ACTIONS
/// names a file of actions, one JSON object a line (blank lines and lines starting with "#"
/// are skipped), honoured only when SC_MESSAGES_LOG is set too:
///
///   {"finestra": "frmScaFat", "azione": "testo", "controllo": "txt", "indice": 170,
///    "valore": "31/03/2026"}
///
/// "finestra" is the window's objectName; "controllo" and "indice" name a control as the
/// window's own code does (objectName, the index of a control array; no "indice" for a control
/// outside an array). The actions:
/// - "testo": the control gets the focus, its text becomes "valore", it loses the focus (the
///   window's focus handlers run as for a user);
/// - "opzione": clicks an option button; on a list box selects the item whose text is
///   "valore", else the item with that number; on a grid clicks the first row with a cell
///   whose text is "valore", else the row with that number;
/// - "spunta": clicks a check box when its state differs from "valore" (true or false);
/// - "clic": clicks a button;
/// - "chiudi": closes the window as from its title bar;
/// - "attendi": runs the event loop until the message log holds a message whose text contains
///   "valore", or any text of "valore" when it is a list (at most "limiteMs", default 20000);
/// - "attendiChiusura": runs the event loop until no visible window is named "valore" (at
///   most "limiteMs");
/// - "file": the next file dialog of the message log answers "valore", the name a user types
///   there (no control).
///
/// Any action may also carry:
/// - "finche": the action is repeated, one repetition each time the window's event loop gets
///   control, until a label of the window shows a text containing this one (at most
///   "limiteMs" from the first repetition); shown from the start, the action never runs;
/// - "registra": the name of a control outside an array whose text, each time before the action
///   runs, goes to the message log as {"kind": "Controllo", "window", "control", "text"};
/// - "ancheOccupata": true, the action does not wait while the window is busy (a button that
///   the user can press while the window works, such as a print's stop button).
///
/// When a window is loaded, the actions of the first run of lines naming it are taken from the
/// file and run in order once the event loop regains control, through the window's own
/// handlers; an action waits while the window is busy (FormContratto::InAttesaUtente). A file
/// that cannot be read, an action on an unknown or disabled control, an unknown action and a
/// wait that ends without its condition end the program with a logged error and exit code 1.
namespace azioniTest {

/// Called by the window framework after a window's Form_Load: nothing unless the variables
/// are set and the file has actions for that window.
void dopoCaricamento(FormContratto *frm);

/// Forgets the actions read, so that the file is read again at the next load, and replaces the
/// program's end after an error with fine when given (tests).
void ripristina(std::function<void()> fine = {});

} // namespace azioniTest
