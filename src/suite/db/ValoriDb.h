#pragma once

#include "runtime/Variant.h"
#include "suite/db/TipiCampo.h"
#include "suite/db/TipoDb.h"

#include <QString>
#include <QVariant>

#include <optional>

// Values between the database and the legacy Variant. Dates are stored in SQLite as the text
// "yyyy-MM-ddTHH:mm:ss.zzz" (a date alone at T00:00:00.000), the form of the translated date
// literals, so that they compare and sort alike; booleans as -1 and 0.

/// The Variant of a stored value of a column of the given kind; Null stays Null.
Variant variantDaDb(const QVariant &valore, TipoCampo tipo);
/// The same for a value whose Null is an invalid QVariant (never a typed null, as Qt's drivers
/// give), as the recordsets keep their values: no test for a typed null.
Variant variantDaCella(const QVariant &valore, TipoCampo tipo);

/// The value to store for a Variant in a column of the given kind; error 3421 when the value
/// does not convert. Null and Empty store Null.
QVariant valoreDaVariant(const Variant &valore, TipoCampo tipo, TipoDb db);

/// The date of a stored text ("2024-03-15", "2024-03-15 10:30:00", "2024-03-15T10:30").
std::optional<vb::Date> dataDaTesto(QStringView testo);
/// The stored text of a date.
QString testoDaData(vb::Date data);
