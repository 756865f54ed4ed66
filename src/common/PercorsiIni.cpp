#include "common/PercorsiIni.h"

PercorsiIni &percorsiIni()
{
    static PercorsiIni percorsi;
    return percorsi;
}
