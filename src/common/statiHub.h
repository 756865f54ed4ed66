#pragma once

#include <QString>

/// Fills Programma().StatiHubFE anew with the 23 document states of the e-invoicing hub
/// (rows 1 to 23; index 0 stays empty), discarding what it held.
void CaricaStatiFE();

/// The folder of the current company inside a base folder, when the user's personal settings
/// ask for one: the personal parameter of section "DirPerAzie" and key psNomeImpostazione
/// ("DirPdf", "DirFe"), else of key "Tutte", with "§CodiceAzie§" and "§IdAzienda§" replaced by
/// the menu values "codiceazie" and "idazienda", is appended to the folder. The result is that
/// folder when it exists, else the base folder unchanged (also when nothing is set). The
/// separator added is the one the base folder is written with ("\" or "/"), none when it
/// already ends with one. Errors of the menu client rise.
QString DirectoryPerAzienda(const QString &psCartella, const QString &psNomeImpostazione);

/// The text before its first "(", without trailing blanks; a text without "(" unchanged.
QString TestoPrimaParentesi(const QString &psTesto);
