/*
 * Empties and appends to a module's error list; each entry names the current phase followed by the
 * caller's suffix.
 */
#include "updates/StatoAggiornamento.h"

#include "suite/util/ListaErroriLimitata.h"

void StatoAggiornamento::AzzeraErrori()
{
    miNumErrori = 0;
    msErrori.clear();
}

void StatoAggiornamento::accoda(qint32 plNumero, const QString &psTesto, const QString &psTitolare)
{
    ListaErroriLimitata(msErrori, miNumErrori).accodaErrore(plNumero, psTesto, msFase + psTitolare);
}
