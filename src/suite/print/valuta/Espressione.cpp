#include "suite/print/valuta/Espressione.h"

#include "suite/print/valuta/ValutaEspressione_p.h"

namespace {

void raccogliNomi(const Espressione::Nodo &nodo, QStringList &nomi)
{
    if (nodo.genere == Espressione::Nodo::Genere::Nome
        && !nomi.contains(nodo.nome, Qt::CaseInsensitive))
        nomi.append(nodo.nome);
    for (const auto &figlio : nodo.figli) {
        if (figlio)
            raccogliNomi(*figlio, nomi);
    }
}

} // namespace

Espressione::Espressione(QString testo, std::unique_ptr<const Nodo> radice)
    : m_testo(std::move(testo))
    , m_radice(std::move(radice))
{}

Espressione::~Espressione() = default;

QString Espressione::nomeSemplice() const
{
    return m_radice->genere == Nodo::Genere::Nome ? m_radice->nome : QString();
}

QStringList Espressione::nomi() const
{
    QStringList n;
    raccogliNomi(*m_radice, n);
    return n;
}
