#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <optional>

/// The program's hook before the decode library decodes a field: it only supplies defaults.
/// An omitted pvSqlNoFiltro becomes the long integer 113, an omitted pvOpzione the integer 1;
/// the result is the integer -1 (true). The other arguments are not used.
Variant PrepDecodifica(const QString &psKeyBase, const QString &psCampo, const Variant &pvValore,
                       const std::optional<Variant> &pvSoloDecod,
                       std::optional<Variant> &pvSqlNoFiltro, std::optional<Variant> &pvOpzione,
                       const std::optional<Variant> &pvFlag);
