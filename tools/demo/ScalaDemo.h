#pragma once

#include <QString>

/// Scales a demo company (written by AziendaDemo) for benchmarks: adds copies of the demo's
/// unprinted invoices after its own, each with the stock lines of its model repeated or cut to
/// the number asked and its other lines once (a model without stock lines: all of its lines
/// repeated or cut). Every fifth copy is a summary invoice, alternately of the demo's invoice 5
/// (its lines naming their delivery note) and 6 (equal articles summed through FatAccum), whose
/// lines are the model's stock lines and come from two delivery notes of its own (DdtTest,
/// DdtDett), each named by a description line "Rif. DDT n. <n> del <date>" as the evasion of the
/// notes writes it, each with its sale movement posted (MovMagTes, MovMagDett, unloads valued at
/// the article's average cost of 2026; the progressives of ArticoliProg and the sold totals of
/// ArticoliCosti moved by them). The other copies take one of the other kinds (4, 7 to 14), chosen
/// by a seeded generator. The due dates of the copies are left to the payment terms, as their
/// totals change with their lines. Same folder, count, lines and seed: same database.
struct ScalaDemo
{
    int fatture = 10000;
    int righe = 10;
    quint32 seme = 20260331;

    /// Adds the invoices to the company database of cartella in one transaction. Raises VbError
    /// 3146 when the database refuses a statement.
    void scala(const QString &cartella) const;
};
