#include "updates/AggiornamentiFattura.h"

#include "updates/BloccaMovBolleFattura_p.h"

AggiornamentiFattura::~AggiornamentiFattura() = default;

AggiornamentiFattura &AggiornamentiFattura::programma()
{
    // Seam: the program's own updates lock the delivery notes' movements, release them, post a
    // document's movement with its production movements and write the commissions;
    // AggiornaFattura posts nothing yet, gives the reservation back and logs so.
    static AggiornamentiFatturaProgramma programma;
    return programma;
}

AggiornamentiFattura &AggiornamentiFattura::attivo()
{
    AggiornamentiFattura *servizio = installato();
    return servizio ? *servizio : programma();
}
