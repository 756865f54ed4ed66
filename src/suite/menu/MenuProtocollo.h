#pragma once

#include "suite/menu/ListaValori.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

/// The wire form of the link between the program and the menu: one JSON object per line.
///
///   call:   {"type":"call","id":7,"op":"LeggiValore","args":[<value>,...]}
///   reply:  {"type":"reply","id":7,"value":<value>,"out":[<value>,...]}
///   error:  {"type":"error","id":7,"number":5,"description":"..."}
///
/// Either side may call the other: the program calls the menu's operations by their names
/// ("Connetti", "LeggiValore", ...), the menu calls "EseguiComando" with the arguments
/// (idMenu, keySec, command, parameter) and reads the answer from the reply's value. "out"
/// holds the in-out arguments as the called side left them.
///
/// A value is {"k":<kind>,"v":<payload>}: "empty", "null" (no payload), "bool", "byte", "int",
/// "long", "single", "double", "cur" (ten-thousandths as a decimal text), "date" (the day serial),
/// "str" and "list" (an array of values).
namespace MenuProtocollo {

inline constexpr qsizetype LunghezzaMassimaRiga = 8 * 1024 * 1024;

/// The JSON form of a value. Objects other than lists cannot travel: error 13.
QJsonValue codifica(const Variant &valore);
/// The value of a JSON form; error 13 on a malformed one.
Variant decodifica(const QJsonValue &json);

QJsonArray codificaLista(const ListaValori &valori);
ListaValori decodificaLista(const QJsonArray &json);

/// The message as one line: compact JSON and a line feed.
QByteArray riga(const QJsonObject &messaggio);

} // namespace MenuProtocollo
