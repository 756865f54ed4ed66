#pragma once

#include <QString>

/// Splits an account code, in display form ("01-02-9": group, master and account separated by
/// "-") or in editing form ("01029"), into its three parts; characters missing at the end give
/// empty parts. The parts are not checked.
void ScomponiConto(const QString &psCodice, QString &psGruppo, QString &psMastro, QString &psConto);
