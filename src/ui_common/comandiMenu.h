#pragma once

#include <QString>

class Variant;
class scMenuComandiClie;

// The commands the menu program pushes to the running program, answered synchronously (also
// while a message or a modal window is open): "fine", "esiste", "ritornoa", "attiva",
// "preppassaa", "passaa", "keyprgprim", "keyprgsec", "paramprgclie", "comandoprgclie" and the
// hub outcomes "FEInvio", "FEAttesa", "FEInfo". Command names are compared without regard to
// letter case; an unknown command is answered "".

/// The program's hook for the menu command holder: SmistaComandoMenu.
void EseguiComandoMenu(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                       const Variant &pvParam, Variant &pvRitComando);

/// Carries out one command and writes the answer into pvRitComando (the menu id is not used).
/// "fine" answers "" when the program closed, else the close reason ("Maschera Modal" while a
/// modal window is open) or "No Chiudi" when a window refused and no reason was recorded.
/// Errors outside the steps that ignore them rise to the caller.
void SmistaComandoMenu(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                       const Variant &pvParam, Variant &pvRitComando);

/// The program's menu command holder, created when missing with the local-socket menu client
/// and EseguiComandoMenu as its hook; its menu client becomes the program's
/// (Programma().ogMenuClient). The close releases it (ScollegaMenu).
scMenuComandiClie &MenuComandiProgramma();
