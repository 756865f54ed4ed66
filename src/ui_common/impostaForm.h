#pragma once

#include "suite/ServizioInstallabile.h"

#include <QString>
#include <QVariantList>

#include <optional>

class QWidget;

/// The loading notice that a main window shows while it loads: the connection window captioned
/// "Caricamento maschera", whose box names the window being loaded. The start-up installs it;
/// without one no notice shows (the set-up passes over a missing connection window).
class AvvisoCaricamento : public ServizioInstallabile<AvvisoCaricamento>
{
public:
    virtual ~AvvisoCaricamento() = default;
    /// Shows the notice (not modal) at once, with its caption and its text.
    virtual void mostra(const QString &titolo, const QString &testo) = 0;
    /// Closes and destroys the notice.
    virtual void chiudi() = 0;
};

/// A caption followed by " - " and the suffix, or the company description without one.
QString ComponiCaption(const QString &psCaption,
                       const std::optional<QString> &pvSuffisso = std::nullopt);

/// The first set-up step of a window's load: the program's window background colour (when not
/// 0) on the window and on every control that shows the button face, except the controls named
/// in psColoriMantenuti (names each followed by ","); the loading notice (unless
/// pbSenzaAvviso); labels show "&" as written; the caption followed by the company
/// description; key preview on; with pbControllaRO the member "oiAbilRW" 0 when the member
/// "osParam" holds the switch "/RO", else 1; with pbRidimensiona the window's zoom factor found
/// and handed to the command bars whose flags are set. The flags named "ignorato" are not used.
void ImpostaForm(QWidget *frm, bool pbComPag = false, bool pbComlin = false, bool pbLinPag = false,
                 bool pbIgnorato1 = false, bool pbLisPag = false, bool pbIgnorato2 = false,
                 bool pbControllaRO = false, bool pbSenzaAvviso = false, bool pbRidimensiona = true,
                 const QString &psColoriMantenuti = QString());

/// The last set-up step of a window's load: the window state of the setting "Massimizzato";
/// the window's "oiAbilRW" handed to the command bars whose flags are set (and the record
/// counter of the line bar shown in "txtRiga"); the loading notice closed (unless
/// pbMantieniAvviso); with pbRidimensiona the window scaled to the screen, pvElemento (keep-list
/// triples) left as it is.
void CompletaImpostaForm(QWidget *frm, bool pbComPag = false, bool pbComlin = false,
                         bool pbLinPag = false, bool pbIgnorato1 = false, bool pbLisPag = false,
                         bool pbIgnorato2 = false, bool pbMantieniAvviso = false,
                         bool pbRidimensiona = true, const QVariantList &pvElemento = {});

/// A text box gains the focus: the boxes named "txt" of the active window that still show the
/// focus colour get the normal colour back (when the two colours differ), and the box takes the
/// focus colour unless it shows the error colour of a refused value (pbForza: anyway).
void ColoreInEntrata(QWidget *controllo, bool pbForza = false);
/// A text box loses the focus: the normal colour, unless it shows the error colour (pbForza:
/// anyway).
void ColoreInUscita(QWidget *controllo, bool pbForza = false);
