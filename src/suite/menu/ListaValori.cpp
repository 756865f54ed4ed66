#include "suite/menu/ListaValori.h"

#include "runtime/VbError.h"

#include <any>

Variant creaLista(ListaValori valori)
{
    return Variant::object(std::any(std::move(valori)));
}

bool eLista(const Variant &valore)
{
    return valore.tipo() == Variant::Tipo::Object
           && std::any_cast<ListaValori>(&valore.toObject()) != nullptr;
}

ListaValori comeLista(const Variant &valore)
{
    if (!eLista(valore))
        vb::raise(vb::ErrTipoNonCorrispondente, QStringLiteral("ListaValori"));
    return *std::any_cast<ListaValori>(&valore.toObject());
}

Variant elementoLista(const Variant &valore, qsizetype indice)
{
    if (!eLista(valore))
        return Variant();
    const auto *lista = std::any_cast<ListaValori>(&valore.toObject());
    return indice >= 0 && indice < lista->size() ? lista->at(indice) : Variant();
}
