#include "footer/scIva.h"

#include "runtime/VbError.h"

#include <memory>

namespace {

void fuoriIntervallo()
{
    vb::raise(vb::ErrIndiceFuoriIntervallo, QStringLiteral("scIva.odMerceSco"));
}

} // namespace

Currency scIva::odCP(ImportoRiep importo, const QString &psConto, bool pbConto,
                     const QString &psCentroDiCosto, const QString &psCompetenza) const
{
    const scControP &conto = ocCollControPte.Elemento(psConto);
    if (pbConto)
        return conto.*importo;
    return conto.ogCdcComp(psCentroDiCosto, psCompetenza).*importo;
}

void scIva::odCP(ImportoRiep importo, const QString &psConto, bool pbConto,
                 const QString &psCentroDiCosto, const QString &psCompetenza, Currency puNewValue)
{
    scControP &conto = ocCollControPte.Elemento(psConto);
    if (pbConto)
        conto.*importo = puNewValue;
    else
        conto.ogCdcComp(psCentroDiCosto, psCompetenza).*importo = puNewValue;
}

bool scIva::obCdcCompEsiste(const QString &psConto, const QString &psCentroDiCosto,
                            const QString &psCompetenza) const
{
    return ocCollControPte.Elemento(psConto).obCdcCompEsiste(psCentroDiCosto, psCompetenza);
}

void scIva::AddControP(const QString &psConto, const QString &psCentroDiCosto,
                       const QString &psCompetenza)
{
    auto conto = std::make_shared<scControP>();
    conto->osConto = psConto;
    conto->AddCdcComp(psCentroDiCosto, psCompetenza);
    ocCollControPte.Aggiungi(psConto, conto);
}

void scIva::AddCdcComp(const QString &psConto, const QString &psCentroDiCosto,
                       const QString &psCompetenza)
{
    ocCollControPte.Elemento(psConto).AddCdcComp(psCentroDiCosto, psCompetenza);
}

scControP &scIva::ogControp(const QString &psControP) const
{
    return ocCollControPte.Elemento(psControP);
}

scControPCDCComp &scIva::ogCdcComp(const QString &psControP, const QString &psCentroDiCosto,
                                   const QString &psCompetenza) const
{
    return ocCollControPte.Elemento(psControP).ogCdcComp(psCentroDiCosto, psCompetenza);
}

void scIva::PrepMerceSco(qint16 piIndSconto)
{
    if (piIndSconto <= oiNumSconti)
        return;
    if (oiNumSconti == 0) {
        mdMerceSco = QList<double>(piIndSconto + 1, 0.0);
    } else {
        const double ultimo = mdMerceSco.value(oiNumSconti);
        mdMerceSco.resize(oiNumSconti + 1);
        mdMerceSco.resize(piIndSconto + 1, ultimo);
    }
    oiNumSconti = piIndSconto;
}

void scIva::odMerceSco(qint16 piIndSconto, double pdImpScontato)
{
    if (piIndSconto < 0 || piIndSconto >= mdMerceSco.size())
        fuoriIntervallo();
    mdMerceSco[piIndSconto] = pdImpScontato;
}

double scIva::odMerceSco(qint16 piIndSconto) const
{
    if (oiNumSconti == 0 || piIndSconto > oiNumSconti)
        return odMerce.toDouble();
    if (piIndSconto < 0 || piIndSconto >= mdMerceSco.size())
        fuoriIntervallo();
    return mdMerceSco.at(piIndSconto);
}
