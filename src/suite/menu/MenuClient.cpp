#include "suite/menu/MenuClient.h"

Variant MenuClient::InviaComando(const QString &comando, const QString &destinatario)
{
    Variant nessuno;
    return InviaComando(comando, destinatario, nessuno);
}

Variant MenuClient::LeggiValore(const QString &nome)
{
    Variant predefinito{QString()};
    return LeggiValore(nome, predefinito);
}

void MenuClient::impostaGestoreEseguiComando(GestoreEseguiComando gestore)
{
    m_gestore = std::move(gestore);
}

Variant MenuClient::EseguiComando(const QString &psIdMenu, const QString &psKeySec,
                                  const QString &psCom, const Variant &pvParam)
{
    Variant ritorno{QString()};
    // A copy: the command may replace or remove the handler while it runs.
    const GestoreEseguiComando gestore = m_gestore;
    if (gestore)
        gestore(psIdMenu, psKeySec, psCom, pvParam, ritorno);
    return ritorno;
}
