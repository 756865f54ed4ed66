#pragma once

#include <QtGlobal>

#include <functional>

// The program's start-up under the menu program: registration, configuration, company and menu
// databases, company parameters, decode library, and the window the menu asked for.

/// The program's entry once the application object and its services exist: AvvioProgramma(38),
/// then the menu database's path handed to the decode library ("PathDbMenu", type 12), errors
/// ignored (the library does not exist when the start-up stopped early). An error before the
/// registration is reported as any other error and starts the close.
void Main();

/// The start-up sequence: switches "M", "P" and "F" of Programma().RigaComando, the hidden main
/// window, registration with the menu, INI files and company database, the program's own
/// initialisation, scale factors, images folder, decode library, "AddSeg", warning sound and
/// minimum date, then the requested window. Every failure after the hidden main window shows its
/// message, sets Programma().AvvioFallito and asks for the close at once (AvviaChiusura), which
/// runs once control is back in the event loop.
void AvvioProgramma(qint32 plNumProgramma);

/// The program's initialisation hook, once the company database is open: company parameters,
/// "Mag.GesArtFor", the intermediate rounding flag, the menu database and the windows registered
/// with RegistraFinestreIniziali (the print destination window). False when the menu database could
/// not be opened (the failure has been shown and the shared objects released): the start-up cannot
/// go on.
bool InizializzaPrg();

/// What InizializzaPrg loads, hidden, once the menu database is open: the print destination
/// window, which the program's windows register (InstallaFinestreProgramma). An empty function
/// loads nothing.
void RegistraFinestreIniziali(std::function<void()> carica);
