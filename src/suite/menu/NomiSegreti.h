#pragma once

#include <QString>

/// True for the names of the menu's values that hold credentials: "FEHubLogin", "FEHubPwd" and
/// every name with "pwd" or "password" in it, without regard to letter case. The menu stand-in
/// keeps them in its secrets file; the print look-up never answers them, so no credential can
/// reach a page, a PDF or an e-mail.
bool ENomeSegreto(const QString &nome);

/// True for a value that holds a credential whatever its name: a connect text with a password
/// field ("PWD=", "PASSWORD=", "Password=" after its start or a ";"), as a database connect text
/// stored under "ConnectDBAzie" may. Such a value goes to the secrets file and is never printed.
bool EValoreSegreto(const QString &valore);
