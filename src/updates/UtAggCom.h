#pragma once

#include <QString>

/// The amounts of one document line as a movement line takes them: the total, lire and euro
/// values without VAT (ScorporaIva, to pdDecimali, the company's lire and euro decimals) when
/// the VAT kind is "0" or "1" and the prices include VAT ("S"), else unchanged; the unit value
/// is the total over the quantity truncated to piDecGest decimals, or the total for quantity 0.
/// The line's own unit value (pdValUnitario) is not read. Texts compared without regard to case.
void ConvValoriRigaDoc(double pdQta, const QString &psTipoIva, double pdAliquota,
                       const QString &psPrezziIvati, qint16 piDecimali, qint16 piDecGest,
                       double pdValUnitario, double pdValTotale, double pdValLire, double pdValEuro,
                       double &pdUnitOut, double &pdTotOut, double &pdLireOut, double &pdEuroOut);

/// True for a VAT kind ("0", "1") whose amounts are taken without VAT when the prices include
/// it (psPrezziIvati "S").
bool ScorporaDaPrezziIvati(const QString &psTipoIva, const QString &psPrezziIvati);

/// True for a gift line: Omaggio "I" or "S", either case.
bool RigaOmaggio(const QString &psOmaggio);
