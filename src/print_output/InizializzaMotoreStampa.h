#pragma once

class LavoroStampa;

/// Wires a new print job to the program, in this order: its three windows (from the installed
/// FornitoreFinestreStampa), the program's current printer, the workstation, the work folder
/// (CartellaLavoro: a print's spool and kept pages never lie in the output folder), the message
/// flag, the label and field styles ("CorpoLab", "CorpoCampo"), the named values
/// "UltRigaGrigia", "AttendiPdfNoStampa" and "DirImgEmail"; then decides NoCopieTerminale from
/// the personal parameter "Tutti"/"NoCopieSta" (whole workstation names, or "tutti") and hands
/// the job the suite's custom fonts. An error of the menu client or of the printers rises with
/// the earlier steps done; the font loader shows its own errors.
void InizializzaMotoreStampa(LavoroStampa &lavoro);
