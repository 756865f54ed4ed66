#include "suite/print/modello/ErroriModello.h"

#include "suite/util/ListaErroriLimitata.h"

void ErroriModello::Aggiungi(const QString &riga)
{
    if (!m_righe.contains(riga))
        m_righe.append(riga);
}

QString ErroriModello::Testo() const
{
    QString testo;
    qint32 numero = 0;
    ListaErroriLimitata lista(testo, numero);
    for (const QString &riga : m_righe)
        lista.accoda(riga);
    return testo;
}
