#pragma once

#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QString>

/// The few conversions of the suite's utility library that the window helpers need, read as
/// that library reads them (silently: a text that is not of the type gives the type's empty
/// value). They stand for UtilGenerali here until the window helpers call it directly.
namespace utilitaLocali {

/// True for a text that is empty or made of blanks.
bool vuoto(const QString &testo);
/// A whole number: a number is rounded (halves to even); a text is read with the decimal comma,
/// or with a single point as decimal sign when it has no comma; 0 when it is not a number.
qint16 testoInIntero(const Variant &valore);
double testoInDoppio(const Variant &valore);
/// A date: a number or a date is taken as a serial; a text in the Italian forms; an empty text
/// or one that is not a date gives the empty date (01/01/100).
vb::Date testoInData(const Variant &valore);
/// The text of a command-line switch ("/RO", "/H file"): the text after "/" and the letters
/// (any case) up to the next switch, trimmed; "/" and the letters for a switch without a text;
/// "" for an absent switch.
QString valoreOpzione(const QString &riga, const QString &opzione);

} // namespace utilitaLocali
