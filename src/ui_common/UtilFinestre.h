#pragma once

#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;
class RegistroForm;

// The utility library's operations on windows and text boxes, which need the window toolkit
// and so live beside the windows rather than in UtilGenerali.

/// Error raised when a window is shown without being modal, or given the focus, while a modal
/// window is open.
constexpr long ErrFormModaleAperta = 401;

/// Shows a window that is not modal: error 401 while another window is shown modally.
void MostraNonModale(QWidget *finestra);
/// Gives a window the focus (brings it to the front and activates it): error 5 when it is
/// hidden or disabled, or another window is shown modally.
void DaiFocusFinestra(QWidget *finestra);
/// Shows a window modally and returns once it is hidden, closed or destroyed.
void MostraModale(QWidget *finestra);

/// Closes and destroys a loaded window: a contract window through its unload, any other through
/// its close. False when the window refused; an error of its close handler rises.
bool ScaricaFinestra(QWidget *finestra);

/// Gives a window a state: 0 normal, 1 minimised, 2 maximised; any other value leaves the state
/// as it is.
void ImpostaStatoFinestra(QWidget *finestra, int piModo);

/// Shows a window: mode is the window state (-1 as designed, 0 normal, 1 minimised,
/// 2 maximised); option 1 shows it modally and returns when it is hidden or closed, 0 not
/// modally; the flag gives a window shown not modally the focus. A contract window that is not
/// loaded is loaded first. 0 on success; a negative result is a failure whose error number is
/// -(result + 100) (91 no window, 401 a modal window is open, or the load's error). The window
/// argument is in-out: it holds the window shown.
qint32 MostraForm(QWidget *&frm, int piModo, int piOpzione, bool pbFlag);

/// True while an open window forbids closing the program: any loaded window but the hidden
/// main window, the connection window, the message window and help windows (caption "Aiuto").
bool VerificaFormAperte(const RegistroForm &forme);

/// Checks the time in a text box. An empty box answers -3 when piObbligo
/// is 2 (a time is required), else -1; a time that cannot be read answers -2; a valid time
/// ("h", "hh", "hhmm", "hh:mm", "hh.mm", "hh,mm", with optional seconds) answers its text in
/// the format (default "hh:mm"), leaving the box unchanged. The other arguments are accepted
/// for the callers and not used.
Variant VerificaOra(QWidget *casella, const QString &formato, const Variant &pv3 = Variant(),
                    const Variant &piObbligo = Variant(), const Variant &pv6 = Variant(),
                    const Variant &pv10 = Variant());

/// The time a time box's text stands for, read as VerificaOra reads it ("3.12", "03:12",
/// "0312"), as a date on day 0 (30/12/1899 03:12); nothing when the text is not a time.
std::optional<vb::Date> TestoInOra(const QString &testo);

/// The answer of a date check for a date that is missing or too early: the serial of the suite's
/// empty date (01/01/100).
constexpr qint32 DataVuotaSeriale = -657434;

/// Checks the date in a text box and answers a long integer: the date's serial for a valid
/// date, which is written back into the box as "dd/mm/yyyy"; -1 for an empty box when pvObbligo
/// is not true (-1 or 1), DataVuotaSeriale ("Data obbligatoria") when it is; -2 ("Data non
/// valida") for a text that is not a date. A refused date's message is shown in the
/// system message box when pbMostraMsg is true and written to psMsg when given.
qint32 VerificaData(QWidget *casella, const Variant &pvObbligo, bool &pbMostraMsg,
                    QString *psMsg = nullptr);
