#include "suite/decode/FinestraRicerca.h"

namespace {

FinestraRicerca *&finestraInstallata()
{
    static FinestraRicerca *finestra = nullptr;
    return finestra;
}

} // namespace

FinestraRicerca::~FinestraRicerca() = default;

FinestraRicerca *FinestraRicerca::installata()
{
    return finestraInstallata();
}

FinestraRicerca *FinestraRicerca::installa(FinestraRicerca *finestra)
{
    FinestraRicerca *prima = finestraInstallata();
    finestraInstallata() = finestra;
    return prima;
}
