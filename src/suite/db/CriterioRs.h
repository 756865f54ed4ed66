#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <functional>
#include <memory>

/// A search criterion in the legacy form, evaluated on the rows of a recordset: comparisons of a
/// field with a literal ('text', numbers, #dates#, True/False) with = <> < > <= >=, Is [Not]
/// Null, [Not] Like with * and ?, joined by And, Or, Not and parentheses. Texts compare without
/// regard to case; a comparison with Null is neither true nor false. Error 3265 for an unknown
/// field, 3075 for a criterion that cannot be read.
class CriterioRs final
{
public:
    /// Resolves a field name to a column index, -1 when unknown.
    using Risolvi = std::function<int(const QString &campo)>;
    /// The value of a column on the row being tested.
    using Leggi = std::function<Variant(int colonna)>;

    CriterioRs(const QString &criterio, const Risolvi &risolvi);
    ~CriterioRs();

    bool valuta(const Leggi &leggi) const;

    struct Nodo;

private:
    std::unique_ptr<Nodo> m_radice;
};
