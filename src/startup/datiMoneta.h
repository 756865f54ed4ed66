#pragma once

#include <QString>

/// The data of a currency's row of table Monete (company database): the decimals of amounts
/// (NumDec), of management figures (NumDecGest), the exchange operator and the EU flag. A code
/// without a row gives 2, 2, "/" and "N". The operator and the EU flag always go to their
/// arguments when given. With plNumDec given, it receives NumDec and plNumDecGest NumDecGest, and
/// the result is NumDec; with only plNumDecGest given, it receives NumDecGest, which is also the
/// result; with neither, the result is NumDec. Database errors rise.
qint32 LeggiDatiMoneta(const QString &psMoneta, qint32 *plNumDecGest = nullptr,
                       qint32 *plNumDec = nullptr, QString *psOperatore = nullptr,
                       QString *psCee = nullptr);
