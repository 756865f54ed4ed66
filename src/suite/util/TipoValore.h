#pragma once

#include "runtime/Variant.h"

/// The legacy VarType codes that UtilGenerali's Vuoto, ValoreSql, ConvertiTipo, NormalizzaCampo
/// and VerificaIntervalli take as the type of a value: Variant::Tipo's numbers, as int.
namespace TipoValore {
inline constexpr int Intero = int(Variant::Tipo::Integer);
inline constexpr int Lungo = int(Variant::Tipo::Long);
inline constexpr int Singolo = int(Variant::Tipo::Single);
inline constexpr int Doppio = int(Variant::Tipo::Double);
inline constexpr int Valuta = int(Variant::Tipo::Currency);
inline constexpr int Data = int(Variant::Tipo::Date);
inline constexpr int Testo = int(Variant::Tipo::String);
inline constexpr int Booleano = int(Variant::Tipo::Boolean);
inline constexpr int Byte = int(Variant::Tipo::Byte);
} // namespace TipoValore
