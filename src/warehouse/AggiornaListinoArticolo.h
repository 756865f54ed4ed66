#pragma once

#include "runtime/VbDate.h"

#include <QString>

/// Writes an article's new unit cost into a price list: the ArtListini row of the article, levels
/// and list current at ptData (the latest starting on or before it, whatever its end) is
/// overwritten; without one a row is added from ptData, or from the company value
/// "Mag.DataListino" when "Mag.QualeDataLis" is "D", and the list's periods are chained again.
/// psOrdine lists the mark-ups to apply in turn: "A" the article's Maggior, any other letter the
/// account's PercRicListClie (else "Mag.PercRicListClie"); an order of exactly "F" writes nothing
/// unless some mark-up applied. VAT-inclusive lists get the VAT of the article's sales rate; a
/// lira list is priced from pdValUnitLire. Sconto and ScoSomSost receive psSconto and psScoSomSost.
/// Runs under a savepoint of the caller's transaction: a failure rolls back to it, shows the
/// error followed by "Listino non aggiornato" and returns normally.
void AggiornaListinoArticolo(const QString &psArticolo, const QString &psLivello1,
                             const QString &psLivello2, const QString &psListino, vb::Date ptData,
                             double pdValUnitEuro, double pdValUnitLire, const QString &psSconto,
                             const QString &psScoSomSost, const QString &psOrdine,
                             const QString &psGruppo, const QString &psMastro,
                             const QString &psConto);
