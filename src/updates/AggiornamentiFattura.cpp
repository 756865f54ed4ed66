#include "updates/AggiornamentiFattura.h"

#include "updates/BloccaMovBolleFattura_p.h"

AggiornamentiFattura::~AggiornamentiFattura() = default;

AggiornamentiFattura &AggiornamentiFattura::programma()
{
    static AggiornamentiFatturaProgramma programma;
    return programma;
}

AggiornamentiFattura &AggiornamentiFattura::attivo()
{
    AggiornamentiFattura *servizio = installato();
    return servizio ? *servizio : programma();
}

bool AggiornamentiFattura::CreaMovDistintaBase(const QString &, const QString &, const qint16 &,
                                               const qint32 &, const QString &,
                                               qint16 &piAnnoMovProd, qint32 &plNumMovProd,
                                               qint16 &piAnnoMovDiBa, qint32 &plNumMovDiBa,
                                               const QString &, const QString &)
{
    // Seam: the production movements are not built here yet; none is created.
    piAnnoMovProd = 0;
    plNumMovProd = 0;
    piAnnoMovDiBa = 0;
    plNumMovDiBa = 0;
    return false;
}
