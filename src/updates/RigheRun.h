#pragma once

#include <QString>

class GestRecordset;

/// The rows of a final run (print or extraction) that the post-print updates work on: the
/// run's keyed recordsets and the keys under which they hold them, handed over by reference
/// (the updates open the movement rows, and clear the lock keys they release).
struct RigheRun
{
    GestRecordset &mgRecordset;
    /// Invoice row: the run's selection of invoices (FatTest), on the current invoice.
    QString &msRsSelezione;
    /// Header query: the current invoice with its document type, currency and warehouse causal.
    QString &msRsTestata;
    /// Line query: the current invoice's lines with their levels, articles and VAT codes.
    QString &msRsDettaglio;
    /// Movement rows: the reserved MovMagTes row of an invoice that is not a summary invoice;
    /// the delivery notes of a summary invoice (DdtTest.AnnoMovim, DdtTest.NumMovim).
    QString &msRsMovimento;
    /// Invoice lock: the invoice's LockGest row, taken at numbering.
    QString &msLockFattura;
    /// Movement lock: the LockGest row of the reserved movement (not a summary invoice).
    QString &msLockMovimento;
};
