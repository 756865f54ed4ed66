#pragma once

#include "runtime/Variant.h"

#include <QList>

/// A list of values carried by a Variant, as the menu hands lists to the program (the hub
/// outcomes) and the program to the menu (the "AddSeg" list). Indexed from 0.
using ListaValori = QList<Variant>;

/// A Variant of type Object holding the list.
Variant creaLista(ListaValori valori);

/// True when the Variant holds a list made by creaLista.
bool eLista(const Variant &valore);

/// The list held by the Variant; error 13 when it holds none.
ListaValori comeLista(const Variant &valore);

/// Element i of a list, or Empty when the Variant holds no list or the list is shorter.
Variant elementoLista(const Variant &valore, qsizetype indice);
