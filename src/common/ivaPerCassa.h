#pragma once

#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QString>

class GestDatabase;

/// Whether a document falls under VAT for cash: "S" or "N". Texts are compared without regard
/// to case; date texts are read as Italian dates, empty meaning no date.
/// - "N" when the customer's VAT number is empty or its exclusion (IvaCassaDisabil) is "S".
/// - With pbDaMovimento (a variation note), the answer is "N" when the period start and end are
///   both set and the reference date is not strictly between them; when the document date one
///   year later is not after the reference date, also when the insolvency procedure's start
///   (psProceduraDa) is empty or after that date, or its end is set and before the reference
///   date. Otherwise the accounting entry of the varied document (prefix, number, date, first
///   line on the customer's account, written "GG-MM-CCC" or "GGMMCCC") decides with its
///   MovPnTes.IvaPerCassa; without an entry the rule below decides.
/// - Otherwise "N" without a period start, for reverse charge "S" or "M", for any of the
///   intra-EU, non-EU import, import, retail and margin-scheme flags "S" and with
///   pbEsclusione; else "S" when the reference date is on or after the period start and on or
///   before its end (or there is no end).
/// An error (a date text that is not a date, the database) is shown in the message window's
/// error line and the answer reached so far, "N", is returned. The last two arguments are
/// accepted for the callers' sake and not read.
QString LeggiIvaPerCassa(const QString &psIvaCassaDisabil, const QString &psPartIva,
                         const QString &psIntraCee, const QString &psRevCharge,
                         const QString &psImportNoCee, const QString &psImportAutRsm,
                         const QString &psFattDett, const QString &psRegimeMargine,
                         vb::Date ptDataRif, const QString &psIvaPerCassaDa,
                         const QString &psIvaPerCassaA, bool pbDaMovimento, bool pbEsclusione,
                         const QString &psConto, const QString &psPreDoc, const QString &psNumDoc,
                         vb::Date ptDataDoc, const QString &psProceduraDa,
                         const QString &psProceduraA, qint16 piNonUsato1 = 0,
                         qint16 piNonUsato2 = 0);

/// True when the VAT number is empty, or when the country is empty or "IT" and the number
/// begins with "8" or "9" (the fiscal code of an Italian public body).
bool CodFiscaleEnte(const Variant &pvNumero, const QString &psStato);

/// The ISO code of a country code of table Stati: "IT" for an empty code, "" for a code the
/// table does not hold. Database errors rise.
QString CodiceIsoStato(const QString &psStato, GestDatabase *db = nullptr);

/// The number of ")" less the number of "(" of the text: 0 when balanced.
int ContaParentesi(const QString &psTesto);
