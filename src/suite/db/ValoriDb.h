#pragma once

#include "runtime/Variant.h"
#include "suite/db/TipiCampo.h"
#include "suite/db/TipoDb.h"

#include <QString>
#include <QVariant>

#include <optional>

// Values between the database and the legacy Variant. Dates are stored in SQLite as text,
// "yyyy-mm-dd" for a date alone and "yyyy-mm-dd hh:mm:ss" with a time, so that they compare and
// sort as the translated date literals do.

/// The Variant of a stored value of a column of the given kind; Null stays Null.
Variant variantDaDb(const QVariant &valore, TipoCampo tipo);

/// The value to store for a Variant in a column of the given kind; error 3421 when the value
/// does not convert. Null and Empty store Null.
QVariant valoreDaVariant(const Variant &valore, TipoCampo tipo, TipoDb db);

/// The date of a stored text ("2024-03-15", "2024-03-15 10:30:00", "2024-03-15T10:30").
std::optional<vb::Date> dataDaTesto(QStringView testo);
/// The stored text of a date.
QString testoDaData(vb::Date data);
