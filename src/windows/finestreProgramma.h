#pragma once

/// Gives the windows their look (font, style, captions fitted to their controls) and registers
/// the program's windows with the layers below them: the table of the windows the
/// menu opens by name (FrmQuibel in its three variants, frmScaFat in its two), the exchange-rate
/// dialog FrmInpCambi of the message service, and the print destination window that the
/// start-up loads. The program calls it at start, the window tests' main too; calling it again
/// changes nothing.
void InstallaFinestreProgramma();
