#include "footer/scIve.h"

#include <memory>

void scIve::Clear()
{
    // Each line is removed under the key it reports itself, as the legacy walk did.
    QList<QString> chiavi;
    for (const scIva &iva : ocCollIva)
        chiavi.append(iva.osIndex());
    for (const QString &chiave : chiavi)
        ocCollIva.Rimuovi(chiave);
}

void scIve::AddIva(const QString &psIva)
{
    auto iva = std::make_shared<scIva>();
    iva->osIva = psIva;
    ocCollIva.Aggiungi(psIva, iva);
}
