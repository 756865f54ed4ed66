#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class GestDatabase;

// The INI files of the program and the company database, chosen and opened once at start-up.

/// The places searched for the main INI file when the menu names none, in order: switch "I" of
/// the command line; key "IniPrincipale" of section "Setup" of the installation file; the
/// default folder of the utility library; the program's folder and "main"; the current folder;
/// the program's folder. Settings may be Windows-style paths (mapped by the path helper); a
/// place that gives no name is left out.
QStringList CandidatiIniPrincipale(const QString &psFileIni, const QString &psRigaComando,
                                   const QString &psFileInstallazione);

/// The first of the candidates that exists, as a local path; "" when none does.
QString CercaIniPrincipale(const QString &psFileIni, const QString &psRigaComando,
                           const QString &psFileInstallazione);

/// The prompt of the choice of the second INI file: "Numero di ini scelto", "(da 0 a  N)" and one
/// line " i -> path" for each entry of section "Lista File Ini", joined by CR LF.
QString TestoSceltaIni(int piNumIni, const QStringList &plFileIni);

/// The second INI file chosen with the answer of the prompt: entry "OrdIniDBase" & answer of
/// "Lista File Ini" when the answer is a positive number and the entry is set, else
/// "OrdIniDBase" of "Parametri Generali". nullopt when neither is set.
std::optional<QString> SecondoIniScelto(const QString &psIniPrincipale, const QString &psRisposta);

/// Where the company database's name comes from and belongs, as the failure on an empty name
/// tells it: the menu value "NomeDBAzie", in the menu's settings.
QString OrigineNomeDbAzienda();

/// The summary shown when "VisParam" asks for it, passwords masked.
QString TestoParametriLetti(const QString &psSecondoIni, const QString &psNomeDb,
                            const QString &psConnect);

/// Finds the main INI file (when the menu named none), lets the user or the INI choose the second
/// one, shows the parameters read when "VisParam" asks, and opens the company database through
/// the manager, whose key goes into psIdDb and Programma().sIdDbAzienda ("" or "Err: …" when it
/// did not open: see ApriDatabaseAzienda); an open database becomes the manager's company
/// database, and the manager the program-wide one. The INI paths and the passwords go to the
/// program-wide settings. Returns -1 after a fatal error (shown, and the shared objects released
/// through FinePrgErrore), else 0. The start-up passes "teldox.ini" and "C:\TeldoxInst.ini".
int ApriIniDatabase(const QString &psFileIni, GestDatabase &gestDb, QString &psIdDb,
                    const QString &psFileInstallazione = QStringLiteral("C:\\TeldoxInst.ini"));
