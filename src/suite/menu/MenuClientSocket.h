#pragma once

#include "suite/menu/ListaValori.h"
#include "suite/menu/MenuClient.h"

#include <QObject>

#include <optional>

class MenuCanale;

/// The menu client that talks to the menu program over a local socket in the user's runtime
/// folder. Connetti opens the link and registers; every other operation is a synchronous call
/// that waits for the menu's answer (commands of the menu are served meanwhile). The menu
/// must run under the same user: a socket of another user is refused.
class MenuClientSocket final : public QObject, public MenuClient
{
    Q_OBJECT

public:
    /// The environment variable through which the menu tells the program its socket.
    static constexpr const char *VariabileSocket = "SC_MENU_SOCKET";
    /// The menu's socket: the variable's path when set, else "stampafatture-menu" in the user's
    /// runtime folder.
    static QString percorsoPredefinito();

    explicit MenuClientSocket(QString percorsoSocket = QString(), QObject *parent = nullptr);
    ~MenuClientSocket() override;

    /// How long a call waits for the menu's answer (30 s by default).
    void impostaAttesaMassima(int millisecondi);
    bool connesso() const;
    /// The user the menu must belong to: this process's user (tests change it).
    void impostaUtenteAtteso(uint uid) { m_uidAtteso = uid; }

    using MenuClient::InviaComando;
    using MenuClient::LeggiValore;

    void Connetti(const QString &chiaveMenu, const QString &chiaveProgramma,
                  const QString &chiaveSecondaria) override;
    Variant InviaComando(const QString &comando, const QString &destinatario,
                         Variant &parametro) override;
    void InviaRichiesta(const QString &destinatario, const QString &richiesta) override;
    Variant LeggiValore(const QString &nome, Variant &predefinito) override;
    Variant LeggiValoreTipo(const QString &nome, int tipo, bool flag) override;
    void ScriviValore(const QString &nome, Variant &valore) override;
    QString FileIni() override;
    vb::Date DataLavoro() override;
    QString NomeTerminale() override;
    QString Utente() override;
    DatiLancioMenu DatiLancio() override;
    void ConfermaAttivazione(const QString &chiaveSecondaria) override;
    void RegistraPassaA(const QString &descrizione, const QString &chiaveForm,
                        const QString &chiaveSecondaria) override;
    void RestituisciControllo(const QString &chiaveLancia, const QString &chiaveSecLancia,
                              const QString &paramLancia) override;
    void PortaInPrimoPiano(const QString &destinatario) override;
    void FormChiusa(const QString &chiaveSecondaria) override;
    void Disconnetti() override;

Q_SIGNALS:
    /// The menu closed the link or went away.
    void collegamentoPerso();

private:
    Variant chiama(const QString &operazione, ListaValori argomenti = {});
    Variant chiamaInOut(const QString &operazione, ListaValori &argomenti);
    Variant serviChiamata(const QString &operazione, ListaValori &argomenti);

    QString m_percorso;
    MenuCanale *m_canale = nullptr;
    /// The menu's user as answered on this link: a run asks for it at every lock it takes.
    std::optional<QString> m_utente;
    int m_attesaMassima = 30000;
    uint m_uidAtteso;
};
