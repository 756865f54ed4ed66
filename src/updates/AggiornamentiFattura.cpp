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
