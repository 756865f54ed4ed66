#include "footer/scControP.h"

#include "common/riepilogoIva.h"

#include <memory>

bool scControP::obCdcCompEsiste(const QString &psCentroDiCosto, const QString &psCompetenza) const
{
    return ocCdcCompetenza.Esiste(ChiaveRiepIva(psCentroDiCosto, psCompetenza));
}

void scControP::AddCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza)
{
    auto fetta = std::make_shared<scControPCDCComp>();
    fetta->osKey = ChiaveRiepIva(psCentroDiCosto, psCompetenza);
    fetta->osCentroDiCosto = psCentroDiCosto;
    fetta->osCompetenza = psCompetenza;
    ocCdcCompetenza.Aggiungi(fetta->osKey, fetta);
}

scControPCDCComp &scControP::ogCdcComp(const QString &psCentroDiCosto,
                                       const QString &psCompetenza) const
{
    return ocCdcCompetenza.Elemento(ChiaveRiepIva(psCentroDiCosto, psCompetenza));
}
