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
    if (m_gestore)
        m_gestore(psIdMenu, psKeySec, psCom, pvParam, ritorno);
    return ritorno;
}
