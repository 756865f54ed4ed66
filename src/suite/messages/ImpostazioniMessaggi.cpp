/*
 * Holds the single function-local settings instance, built on first call.
 */
#include "suite/messages/ImpostazioniMessaggi.h"

ImpostazioniMessaggi &impostazioniMessaggi()
{
    static ImpostazioniMessaggi impostazioni;
    return impostazioni;
}
