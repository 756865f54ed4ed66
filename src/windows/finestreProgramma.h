#pragma once

/// Registers the program's windows with the shared window layer: the table of the windows the
/// menu opens by name (FrmQuibel in its three variants, frmScaFat in its two) and the
/// exchange-rate dialog FrmInpCambi of the message service. The program calls it at start;
/// tests that open windows by name call it too. Calling it again changes nothing.
void InstallaFinestreProgramma();
