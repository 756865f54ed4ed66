#pragma once

#include "runtime/Variant.h"

#include <QString>

/// The kind of a database column, as the recordsets convert its values.
enum class TipoCampo
{
    Sconosciuto, // a computed column: the value's own kind decides
    Booleano,
    Byte,
    Intero,
    Lungo,
    Singolo,
    Doppio,
    Valuta,
    Data,
    Testo,
    Memo,
    Binario,
};

/// The kind of a column from its declared type (SQLite's declared type or PostgreSQL's type
/// name): "SMALLINT" Integer, "INTEGER" Long, "CURRENCY"/"NUMERIC"/"MONEY" Currency,
/// "DATE"/"DATETIME"/"TIMESTAMP" Date, "BIT"/"BOOLEAN" Boolean, "TEXT"/"VARCHAR"/"CITEXT" text...
TipoCampo tipoCampoDaDichiarato(const QString &dichiarato);

/// The legacy field type code of the kind (dbBoolean 1, dbByte 2, dbInteger 3, dbLong 4,
/// dbCurrency 5, dbSingle 6, dbDouble 7, dbDate 8, dbText 10, dbLongBinary 11, dbMemo 12).
int tipoDao(TipoCampo tipo);

/// The VarType that holds the values of a legacy field type code: dbText 10 gives 8 (String),
/// dbLong 4 gives 3 (Long), dbCurrency 5 gives 6 (Currency); 12 (Variant) for unknown codes.
int TipoVbDaDao(int tipoDao);

/// The value an empty (Null) field of the kind reads as: 0, "", False or the empty date.
Variant valoreVuoto(TipoCampo tipo);
