#pragma once

#include <QString>

/// Scales a demo company (written by AziendaDemo) for benchmarks: adds copies of the demo's
/// unprinted invoices (4 to 14, one of its kinds chosen for each copy by a seeded generator),
/// each with the lines of its model repeated or cut to the number asked, after the demo's own
/// invoices. The due dates of the copies are left to the payment terms, as their totals change
/// with their lines. Same folder, count, lines and seed: same database.
struct ScalaDemo
{
    int fatture = 10000;
    int righe = 10;
    quint32 seme = 20260331;

    /// Adds the invoices to the company database of cartella in one transaction. Raises VbError
    /// 3146 when the database refuses a statement.
    void scala(const QString &cartella) const;
};
