#pragma once

#include <QString>
#include <QtGlobal>

// Closing the program. A window's close handler never ends the program itself: it asks for a
// deferred close, which the hidden main window's timer tries once the handler has returned,
// again every oiTmpAttesa ms while an open window stops it. A close tests for a modal window,
// unloads every other window, releases the shared objects and closes the hidden main window.

/// The program's close hook: ChiudiProgramma.
void ChiudiPrg(bool pbSubito);
/// True tries the close now (mode 1, no retry); false asks for the deferred close.
/// An error shows "Non riesco a chiudere il programma".
void ChiudiProgramma(bool pbSubito);
/// Mode 0 ends the program now; any other mode ends it only when no open window stops it
/// (VerificaFormAperte). True when it went on to end the program (even when that stopped),
/// false when an open window stopped it; the mode is 0 afterwards.
bool TentaChiusura(qint16 &piModo);
/// TerminaProgramma: true when the program ended, false when the close stopped.
bool TerminaPrg();
/// Ends the program: with a modal window open sets the close reason "Maschera Modal" and
/// returns false; unloads every window (false when one refused); releases the shared objects,
/// closes the hidden main window and ends the process. Called again while it runs, it returns
/// false at once.
bool TerminaProgramma();
/// Unloads and destroys every loaded window but those captioned psCaption, from the last to
/// the first; help windows (caption "Aiuto") last, through their ChiudiAiuto. False when a
/// window refused (the window at the last position is then shown). A window whose close
/// handler fails is reported and unloaded all the same.
bool ScaricaTutteLeForm(const QString &psCaption = QString());
/// The program's release hook: ScollegaMenu.
void RilasciaOggetti();
/// Releases, each step's errors ignored, the company's direct database connection, the
/// database manager, the menu link (MenuClient.Disconnetti) and the menu command holder.
void ScollegaMenu();
/// With the flag set, releases the shared objects; errors are ignored.
void FineProgramma(bool pbRilascia);
/// Closes the program at once when pending events are done (mode 0, no open-window test).
bool AvviaChiusura();
