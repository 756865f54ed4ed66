#include "updates/AggiornamentiFattura.h"

#include "updates/BloccaMovBolleFattura_p.h"

AggiornamentiFattura::~AggiornamentiFattura() = default;

AggiornamentiFattura &AggiornamentiFattura::attivo()
{
    // Seam: the program's own updates lock the delivery notes' movements; AggiornaFattura posts
    // nothing yet and gives the reservation back, CreaProvvigioni writes nothing; both log so.
    static AggiornamentiFatturaProgramma programma;
    AggiornamentiFattura *servizio = installato();
    return servizio ? *servizio : programma;
}
