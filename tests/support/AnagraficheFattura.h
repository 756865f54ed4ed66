#pragma once

#include "support/TestDb.h"

#include <QList>
#include <QString>

class GestRecordset;

namespace sc_test {

/// The look-up rows one invoice needs: the currency "EUR" (2 decimals), VAT code "22",
/// document type "FT" and customer 01-02-0003 "Rossi Spa".
void inserisciAnagraficheFattura(TestDb &db);

/// An invoice header of 2024 for customer 01-02-0003 (type "FT", counterpart "3", registered
/// on day numRif % 28 + 1 of March, EUR, VAT 22, not printed); the fields of altri replace or
/// add to these.
void inserisciFattura(TestDb &db, int numRif, const QList<TestDb::Campo> &altri = {});

/// A line of that invoice (year 2024): RigDet and RigLiv riga, kind "A", VAT 22, the fields of
/// altri replacing or adding to these; with fe, its e-invoice row FatDetFE too.
void inserisciRigaFattura(TestDb &db, int numRif, int riga, const QList<TestDb::Campo> &altri,
                          const QList<TestDb::Campo> &fe = {});

/// The registration numbers (FatTest.NumRif) of the rows of an open selection, from its current
/// row to its end.
QList<int> numeriFatture(GestRecordset &rs, const QString &chiave);

/// The sales causal "VEN" of the warehouse (an unloading to the customer), given to every
/// document type, so that invoices move stock.
void inserisciCausaleVendita(TestDb &db);

} // namespace sc_test
