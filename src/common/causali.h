#pragma once

#include <QString>

/// The operation letter that a warehouse causal gives its serial numbers, from the causal's
/// fields (MagCausali.TipoMov, CarScar, Prov, Segno, MagCausale) and two lists of causal codes
/// separated by "," (the personal parameters "MatrCausaliRientro" and "MatrCausaliNoMovCar"):
/// "I" for movement type "I"; "" for "V"; "S" for sign "+" unloading; "F" for sign "-" loading;
/// for "+" loading or "-" unloading "G" when the causal is in list 1, else "R" when the
/// provenance is "C", else "C"; otherwise "C" when the causal neither loads nor unloads ("N")
/// and is in list 2; else "". Letters compare without regard to case; a causal is in a list when
/// one of its items, trimmed, equals the code without regard to case ("1" is not in "11,").
QString TipoOperazioneCausale(const QString &psTipoMov, const QString &psCarScar,
                              const QString &psProv, const QString &psSegno,
                              const QString &psLista1, const QString &psCausale,
                              const QString &psLista2);

/// True when the code, trimmed, is one of the items of the list separated by ",", each trimmed,
/// compared without regard to case. An empty code is in no list.
bool CausaleInLista(const QString &psCausale, const QString &psLista);
