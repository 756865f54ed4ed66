#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <optional>

/// The condition that leaves inactive articles out of a decoding.
QString ClausolaArticoliInattivi();

/// The filter of a decoding with inactive articles left out: for the table "Articolo" (and
/// "ArticoloCod" when asked), letter case ignored, when the user's personal parameter
/// "Articoli", "NoDecInattivi" (read once, default "N") is "S", the clause is added to the
/// filter with " And ", or stands alone for an empty filter. Any other filter is returned as it
/// is. Errors of the menu client rise.
QString FiltroArticoliInattivi(const QString &psTabella, const QString &psFiltro,
                               bool pbAncheArticoloCod = false);

/// Decodes a code without a window through the program's decode library: the description goes
/// to pvValore3 and the field named by pvValore9 (a name, or a list of names, see ListaValori.h)
/// comes back holding its value (the values). Returns the library's answer (-1 when the code
/// was found). Error 91 without a library; the library's errors rise.
Variant DecodificaCodiceDati(const QString &psTabella, Variant &pvCodice, Variant &pvValore3,
                             const std::optional<Variant> &pvTipoConto = std::nullopt,
                             const Variant &pvValore5 = 0, const Variant &pvValore6 = 8,
                             const Variant &pvValore7 = QStringLiteral(""),
                             const Variant &pvValore8 = 0, Variant *pvValore9 = nullptr,
                             const QString &psFiltro = QString());
