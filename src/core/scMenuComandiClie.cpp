#include "core/scMenuComandiClie.h"

#include "suite/menu/ListaValori.h"
#include "suite/menu/MenuClientSocket.h"

namespace {

/// A parameter as text: a list gives its first element; another object has no text.
QString testoParametro(const Variant &parametro)
{
    const Variant valore = eLista(parametro) ? elementoLista(parametro, 0) : parametro;
    if (valore.tipo() == Variant::Tipo::Object)
        return QString();
    return valore.toText();
}

} // namespace

scMenuComandiClie::scMenuComandiClie(ComandoMenu eseguiComandoMenu, QObject *parent)
    : QObject(parent)
    , m_eseguiComandoMenu(std::move(eseguiComandoMenu))
    , m_menuClientProprio(std::make_unique<MenuClientSocket>())
    , m_menuClient(m_menuClientProprio.get())
{
    collega();
}

scMenuComandiClie::scMenuComandiClie(ComandoMenu eseguiComandoMenu, MenuClient &menuClient,
                                     QObject *parent)
    : QObject(parent)
    , m_eseguiComandoMenu(std::move(eseguiComandoMenu))
    , m_menuClient(&menuClient)
{
    collega();
}

scMenuComandiClie::~scMenuComandiClie()
{
    scollega();
}

void scMenuComandiClie::mgMenuClient_EseguiComando(const QString &psIdMenu, const QString &psKeySec,
                                                   const QString &psCom, const Variant &pvParam,
                                                   Variant &pvRitComando)
{
    setUltCom(psCom);
    setUltParam(testoParametro(pvParam));
    setUltParamVar(pvParam);
    if (m_eseguiComandoMenu)
        m_eseguiComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
}

void scMenuComandiClie::collega()
{
    if (m_menuClient == nullptr)
        return;
    m_menuClient->impostaGestoreEseguiComando(
        [this](const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
               const Variant &pvParam, Variant &pvRitComando) {
            mgMenuClient_EseguiComando(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
        });
}

void scMenuComandiClie::scollega()
{
    if (m_menuClient != nullptr)
        m_menuClient->impostaGestoreEseguiComando({});
}
