#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <optional>

// Helpers shared by the files of UtilGenerali.
namespace utilgenerali {

/// The number a text holds: a comma as decimal sign with "." grouping, or a single point as
/// decimal sign when there is no comma; blanks around. nullopt for anything else (the empty
/// text too).
std::optional<double> leggiNumero(const QString &testo);

/// The number a value stands for: Null, Empty and a blank text are 0; numbers as they are;
/// Boolean -1/0; a date its serial; a text as leggiNumero reads it. nullopt when it is none.
std::optional<double> numeroDi(const Variant &valore);

/// True for a text of blanks only (or empty).
bool testoVuoto(const QString &testo);

} // namespace utilgenerali
