#include "startup/MenuProgramma.h"

#include "runtime/VbError.h"
#include "startup/StatoProgramma.h"

MenuClient &MenuProgramma()
{
    MenuClient *client = Programma().ogMenuClient;
    if (client == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, QStringLiteral("MenuClient"));
    return *client;
}
