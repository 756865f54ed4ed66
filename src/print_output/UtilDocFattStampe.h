#pragma once

class OpzioniStampa;

/// Whether the print model of the options exists in the menu database: StaLasTes for a
/// page-printer model (DoveStampo "L", any letter case), else StaModTes, by Programma (the
/// options' section) and Modello. DesModello takes the first row's description, or
/// "MANCA IL MODELLO " and the code when there is none. An error is shown (MsgErrore, "In
/// ControllaModelloOk " before it) and answers False, DesModello left as it was.
bool ControllaModelloOk(OpzioniStampa &pgOpzSta);
