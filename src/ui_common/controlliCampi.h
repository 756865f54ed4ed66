#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QEvent;
class QWidget;

/// The checks of a time box and of a date box that ControllaOra and ControllaData build on: the
/// utility library's VerificaOra and VerificaData (UtilFinestre.h) unless others are put in
/// their place (tests answer from a table). An emptied check fails with error 91.
struct VerificheCampo
{
    /// VerificaOra(box, format, a3, a5, a6, a10): -3 (a required time is missing), -2 (not a
    /// time), -1 (an empty time) or the time text that is to stand in the box.
    std::function<Variant(QWidget *casella, QString &formato, int a3, int a5, int a6, int a10)>
        VerificaOra;
    /// VerificaData(box, a2, show-message flag, message or nullptr): -2 or -657434 for a date
    /// that fails the check, any other value for one that passes.
    std::function<qint32(QWidget *casella, const Variant &a2, bool &mostraMessaggio,
                         QString *messaggio)>
        VerificaData;
};

/// The checks in use (program-wide), the utility library's at first.
VerificheCampo &verificheCampo();

/// Selects the whole text of the screen's active control; a control without a text is left
/// alone.
void SelezionaTestoAttivo();

/// Moves the focus from the screen's active control to the next control in tab order (the
/// window's focus chain) that has a tab stop and accepts the focus: forwards for a direction
/// above 0, backwards otherwise, wrapping once at either end. With a shift state the direction
/// is the absolute value, backwards for Shift alone (1). True when a control took the focus.
/// Error 91 when there is no active window or control, 438 when the control is not in the
/// window's tab order.
bool FocusControlloSuccessivo(int piDirezione, std::optional<int> pvShift = std::nullopt);

/// Checks a time box with the utility's VerificaOra. A required time missing (-3) or a wrong
/// time (-2): the message "Ora Obbligatoria" or "Ora non valida" goes to pvMsg, is shown in the
/// system message box when piMostraMsg is not 0, the box turns to the error colour (mode 1 or 3)
/// and takes the focus (mode 2 or 3). An empty time (-1) gets the normal colour; a valid time
/// is written into the box, with the normal colour. The normal colour is pvColore, else the
/// program's. Returns the check's answer. Errors rise to the caller.
Variant ControllaOra(QWidget *txtOra, QString &psFormato, int a3, int piModo, int a5, int a6,
                     std::optional<qint32> pvColore = std::nullopt, QString *pvMsg = nullptr,
                     int piMostraMsg = 0, int a10 = 0);
/// The same with the format given by value.
Variant ControllaOra(QWidget *txtOra, const QString &psFormato, int a3, int piModo, int a5, int a6,
                     std::optional<qint32> pvColore = std::nullopt, QString *pvMsg = nullptr,
                     int piMostraMsg = 0, int a10 = 0);

/// Checks a date box with the utility's VerificaData, then against the program's minimum date
/// ("DataMinima"): a date before it answers -657434 with the message "Data troppo piccola" (to
/// pvMsg, and in the system message box when *pbMostraMsg is set). A failed date turns the box
/// to the error colour (mode 1 or 3) and gives it the focus (mode 2 or 3); a date that passes,
/// or an empty box, gets the normal colour (pvColore, else the program's). Errors are passed
/// over. Returns the check's answer or -657434.
qint32 ControllaData(QWidget *txtData, const Variant &pvArg2, int piModo,
                     std::optional<qint32> pvColore = std::nullopt, QString *pvMsg = nullptr,
                     bool *pbMostraMsg = nullptr);

/// The look-up button of a field: the window's text box "txt" (or "txtAppo" when piAppo is not
/// 0) of that index takes the focus, pending events run, then the window's key-up handler of
/// that array ("txt_KeyUp" or "txtAppo_KeyUp") is called with the index, the key code and the
/// shift state 0: a contract window's own (FormContratto.h), on any other window an invokable
/// method of that name. Error 340 when the box does not exist, 438 when the window has no such
/// handler.
Variant LanciaRicercaCampo(QWidget *frm, int piIndice, int piKeyCode, int piAppo = 0);

/// True for a focus event that moves the focus between a window's controls, when a field's
/// enter and leave handlers run; false for any other event and for the focus that a window loses
/// or regains because another window or a pop-up takes or gives back the activation.
bool FocusTraControlli(const QEvent *evento);
/// The handlers of a text box, as its window names them (txt_GotFocus, txt_LostFocus,
/// txt_KeyUp); a window leaves empty those it has none of.
struct GestoriCampo
{
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int KeyCode, int Shift)> KeyUp;
};
/// Runs the handler of a text box's event, under its error guard: entering and leaving on a
/// focus move between controls (FocusTraControlli), the key-up on a key released (auto-repeats
/// left out). A handler left empty is not called, and the event goes on as if it had none.
/// True when the event was a key release whose handler ran.
bool InoltraEventoCampo(QEvent *evento, const GestoriCampo &gestori);
/// True when a text box of the window shows the error colour: psNome and piIndice then hold
/// the name and the index (-1 outside an array) of the first one.
bool VerificaCampiForm(QWidget *frm, qint32 plColoreErrore, QString &psNome, int &piIndice);
/// Selects the whole text of a text box; with pbTutto false puts the caret at its end instead.
void SelezionaTesto(QWidget *casella, bool pbTutto = true);
/// Asks the user for a folder through the message service, starting from the folder that
/// psPercorso names (or the nearest existing one above it). The chosen folder, "" when the user
/// cancelled. The file pattern is kept for the callers' sake and not used.
QString ScegliPercorso(const QString &psPercorso, const QString &psFiltro = QStringLiteral("*.*"),
                       const QString &psTitolo = QString());
