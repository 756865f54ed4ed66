#pragma once

#include "runtime/Variant.h"
#include "suite/menu/MenuClient.h"

#include <QObject>
#include <QString>

#include <memory>

/// Holder of the program's menu client: it creates the client, receives the menu's commands
/// through the client's event EseguiComando, records the last one (UltCom, UltParam,
/// UltParamVar: nothing reads them, they are there for inspection) and hands each to the
/// program's hook (EseguiComandoMenu). One instance lives from the start-up to the close,
/// which releases it with deleteLater: the close may run inside one of its commands ("fine").
class scMenuComandiClie final : public QObject
{
    Q_OBJECT

public:
    /// The program's hook that carries out a command and writes the answer.
    using ComandoMenu = MenuClient::GestoreEseguiComando;

    /// Creates the program's menu client, the local-socket link to the menu (not connected
    /// yet: the start-up registers with Connetti); its commands go to eseguiComandoMenu.
    explicit scMenuComandiClie(ComandoMenu eseguiComandoMenu, QObject *parent = nullptr);
    /// The same on a menu client given by the caller, who keeps ownership.
    scMenuComandiClie(ComandoMenu eseguiComandoMenu, MenuClient &menuClient,
                      QObject *parent = nullptr);
    /// Stops receiving the client's commands and releases a client of its own.
    ~scMenuComandiClie() override;

    /// The menu client.
    MenuClient *ogMenuClient() const { return m_menuClient; }

    /// The last command text received.
    QString UltCom() const { return m_ultCom; }
    void setUltCom(const QString &valore) { m_ultCom = valore; }
    /// The last parameter as text: its element 0 when it is a list.
    QString UltParam() const { return m_ultParam; }
    void setUltParam(const QString &valore) { m_ultParam = valore; }
    /// The last parameter as received.
    Variant UltParamVar() const { return m_ultParamVar; }
    void setUltParamVar(const Variant &valore) { m_ultParamVar = valore; }

    /// The client's event: records the command, then calls the program's hook with the five
    /// arguments unchanged. Errors of the hook rise to the client's event call.
    void mgMenuClient_EseguiComando(const QString &psIdMenu, const QString &psKeySec,
                                    const QString &psCom, const Variant &pvParam,
                                    Variant &pvRitComando);

private:
    void collega();
    void scollega();

    ComandoMenu m_eseguiComandoMenu;
    std::unique_ptr<MenuClient> m_menuClientProprio;
    MenuClient *m_menuClient = nullptr;
    QString m_ultCom;
    QString m_ultParam;
    Variant m_ultParamVar;
};
