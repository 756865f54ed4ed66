#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <optional>

class QObject;
class QWidget;

// Decoding the code of a window's text box into the label beside it, and the look-up window
// that helps the user find a code, through the program's decode library (Programma()'s
// ogTeldoxAiuto; error 91 without one). The library's errors rise to the caller.

/// Decodes the box's code into the label. With pbNoRicerca or pbSoloDecod set, or an empty box,
/// one decoding whose answer is returned; otherwise DecodificaConHelp, which may open the
/// look-up (for "Conto" with the box's editing form). pvValore8 (in-out, "" when left out)
/// names the fields to read back. Inactive articles are left out as FiltroArticoliInattivi
/// says.
Variant DecodificaCodice(const QString &psTabella, QWidget *txtCodice, QWidget *labDescr,
                         const std::optional<Variant> &pvTipoConto, bool pbSoloDecod,
                         const Variant &pvFlag6, const Variant &pvTesto7,
                         Variant *pvValore8 = nullptr, const QString &psFiltro = QString(),
                         bool pbNoRicerca = false, const Variant &pvValore11 = 0);

/// Decodes the box's code and, when it does not exist, the box is not empty, the look-up is
/// allowed, the decode-help setting is not "N" and the message window is not showing, opens
/// the look-up once (twice when the first way of looking up finds nothing) and decodes again
/// the code chosen. The editing text, when given, stands in the box during the look-up.
/// Returns the answer of the last decoding, or false when the user chose nothing (the box then
/// shows again its text of before). pbFatto is set when a look-up was opened.
Variant DecodificaConHelp(const QString &psTabella, QWidget *txtCodice, QWidget *labDescr,
                          const std::optional<Variant> &pvTipoConto, const Variant &pvValore5,
                          const Variant &pvFlag6, const Variant &pvTesto7, Variant *pvValore8,
                          const QString &psFiltro, const QString &psColonne,
                          const Variant &pvValore11, const std::optional<QString> &pvFiltroRicerca,
                          qint16 piKeyCode, bool pbRicercaAbil, const QString &psTestoModifica,
                          bool &pbFatto, const Variant &pvValore17 = 0,
                          QObject *pvValore18 = nullptr, bool pbSenzaEventi = false);

/// Opens the library's look-up for a box: only for a negative key code or F2 to F12 (113 to
/// 123), otherwise nothing happens and Empty is returned. Prepares the look-up from the user's
/// personal parameters (columns "Help" table & "Campi", pass-through, account look-up
/// parameters, article images), hides the program's modal windows and returns the library's
/// answer; pbScelto tells whether the user chose a code. Errors while preparing are passed
/// over; an error of the look-up itself rises.
Variant ApriHelpRicerca(const QString &psTabella, QWidget *txtCodice, QWidget *labDescr,
                        qint16 &piKeyCode, const std::optional<Variant> &pvTipoConto,
                        bool &pbScelto, const QString &psColonne = QString(),
                        const Variant &pvValore9 = 0, const QString &psFiltro = QString());

/// The account kind of an account look-up: "1" general accounts, "2" suppliers, "3" customers,
/// "0" none, worked out from the caller's kind (a number, or a text with the marks "x", "g",
/// "c", "f"), the key code and the first letter of the box's text.
QString TipoContoRicerca(const std::optional<Variant> &pvTipoConto, qint16 piKeyCode,
                         const QString &psTestoCasella);
