#pragma once

#include <QString>
#include <QStringList>

/// Adds to a demo company (written by AziendaDemo) invoices of faulty posting data, for the tests
/// of the final runs: copies of the demo's unprinted invoices (4 to 14), most of them given one or
/// two faults each, chosen by a seeded generator: quantities 0, negative, 1e9, 1e15, empty or of
/// 15 decimals;
/// prices 0, empty or huge; exchange rates 0, empty or huge; unknown or inactive articles;
/// articles whose stock flag is Null, "s" or "N"; a document type whose warehouse causal does not
/// exist; size levels of ten characters, with quotes or the no-level marker; the same lot and
/// serial number twice; a currency without rates; delivery notes without a movement or naming a
/// missing one; bills of materials that contain themselves or a missing article; document dates
/// outside the warehouse years. The company is switched to size levels, bills of materials and
/// serial numbers, so that those faults reach the posting. Same folder, count and seed: same
/// database.
struct FuzzDemo
{
    int fatture = 10000;
    quint32 seme = 20260331;

    /// The faults, by name, in the order of their codes.
    static QStringList guasti();

    /// Adds the invoices to the company database of cartella in one transaction and switches the
    /// company's settings (menu.ini). Raises VbError 3146 when the database refuses a statement,
    /// 75 when the settings cannot be written.
    void genera(const QString &cartella) const;
};
