#include "updates/AggiornamentiFattura.h"

#include "updates/BloccaMovBolleFattura_p.h"

AggiornamentiFattura::~AggiornamentiFattura() = default;

AggiornamentiFattura &AggiornamentiFattura::attivo()
{
    // Seam: the program's own updates lock the delivery notes' movements and write the
    // commissions; AggiornaFattura posts nothing yet, gives the reservation back and logs so.
    static AggiornamentiFatturaProgramma programma;
    AggiornamentiFattura *servizio = installato();
    return servizio ? *servizio : programma;
}
