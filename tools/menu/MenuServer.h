#pragma once

#include "suite/menu/MenuCanale.h"
#include "suite/menu/MenuClient.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class GestDatabase;
class MenuImpostazioni;
class QLocalServer;
struct EsitoHub;
class QTimer;

/// The menu side of the link: listens on a local socket that only this user can reach, admits
/// only peers of the same user, answers the program's operations from the settings, records
/// its commands and requests, carries out hub requests and sends the program commands.
class MenuServer final : public QObject
{
    Q_OBJECT

public:
    /// Something the program asked or told, as the window lists it: the operation and its
    /// arguments as text (never a secret: values written are not listed).
    struct Evento
    {
        QString operazione;
        QStringList argomenti;
    };

    explicit MenuServer(MenuImpostazioni &impostazioni, QObject *parent = nullptr);
    ~MenuServer() override;

    /// Starts listening on the socket path; false, with the reason, when it cannot: "Un altro
    /// menu è già in esecuzione" while another stand-in holds the path (the lock of the file
    /// "<path>.lock", left in place) or answers on it. A socket file that nobody answers on is
    /// taken over.
    bool avvia(const QString &percorsoSocket, QString *errore = nullptr);
    QString percorsoSocket() const;
    /// The user whose programs are admitted: this process's user (tests change it).
    void impostaUtenteAmmesso(uint uid) { m_uidAmmesso = uid; }

    /// The connections held at once: beyond it a new one is refused, so that idle clients
    /// cannot use up the process's descriptors.
    static constexpr std::size_t MassimoCollegamenti = 32;
    /// The events kept for the window and the tests: the oldest go first.
    static constexpr qsizetype MassimoEventi = 2000;
    /// How long a connection may stay without registering before it is closed (30 s; tests
    /// shorten it).
    void impostaAttesaRegistrazione(int ms) { m_attesaRegistrazione = ms; }

    /// Prepares the launch of a window and returns the menu key the program must register
    /// with ("M" switch); the program's launch data will ask for that window ("/F" switch).
    QString preparaLancio(const QString &finestra);
    /// The secondary key the stand-in gives a window: the window's name.
    static QString chiaveSecondaria(const QString &finestra) { return finestra; }

    /// True while a program is connected and registered.
    bool programmaRegistrato() const;
    /// Sends a command to the registered program; fatto receives the answer or the failure.
    void inviaComando(const QString &comando, const Variant &parametro,
                      std::function<void(const MenuCanale::Esito &)> fatto = {});
    /// Asks the running program to open a window: new launch data, then "attiva".
    void attivaFinestra(const QString &finestra,
                        std::function<void(const MenuCanale::Esito &)> fatto = {});
    /// Asks the running program to close ("fine").
    void chiudiProgramma(std::function<void(const MenuCanale::Esito &)> fatto);

    /// The last MassimoEventi events, each argument cut to its first 200 characters: the calls
    /// of a registered program (values by their name only), every attempt to register
    /// ("Connetti", refused or not), the refused connections, the commands sent (a request's hub
    /// outcome among them), a hand-over taken up and the server listening again ("Collegamento
    /// riaperto"). The other calls of a client that has not registered are not kept.
    const QList<Evento> &eventi() const { return m_eventi; }
    /// The windows the program offered for hand-over (RegistraPassaA), by secondary key.
    QStringList finestrePassaA() const;

    /// Takes up a hub hand-over that a program asked for and that did not end (the stand-in
    /// closed or stopped before, or the hand-over failed): the documents still marked go as a
    /// request's would, the outcome goes to the window's register and hubConcluso. False when
    /// none waits.
    bool riprendiHub();

    /// Serves one call as it comes off the link, outside any connection: from a session of its
    /// own, registered when registrato, as servi answers a connection's calls (the fuzz target
    /// of the socket's requests drives it). Errors rise as VbError, which the link answers.
    Variant serviChiamata(const QString &operazione, ListaValori &argomenti, bool registrato);

    /// The process text answered to "PrepProcCorr".
    static QString testoProcesso() { return QStringLiteral("Menu"); }

Q_SIGNALS:
    void programmaConnesso();
    void programmaScollegato();
    /// A "MsgBox" command: the text to show.
    void messaggio(const QString &testo);
    /// An event kept in eventi(), for the window's log: its operation and its arguments as kept
    /// there.
    void eventoRegistrato(const QString &descrizione);
    /// The program asked to bring the menu forward.
    void primoPiano();
    /// The program told that the window with this secondary key closed.
    void finestraChiusa(const QString &chiaveSecondaria);
    /// A hub request ended with this outcome code and count.
    void hubConcluso(int codice, int inviati);

private:
    struct Sessione;

    void nuovaConnessione();
    Variant servi(Sessione &sessione, const QString &operazione, ListaValori &argomenti);
    Variant comandoRicevuto(Sessione &sessione, const ListaValori &argomenti);
    void richiestaRicevuta(Sessione &sessione, const QString &richiesta);
    void eseguiHub(const QString &richiesta);
    /// The hand-over itself: credentials, company database, the move of the files.
    EsitoHub consegnaHub();
    /// Opens the company database as the program does: the name "NomeDBAzie", the connect text
    /// "ConnectDBAzie" and the same credentials. Errors as GestDatabase::ApriDatabase.
    QString apriDatabaseAzienda(GestDatabase &db) const;
    /// The mark of a hub request received and not yet handed over, in the settings folder.
    QString fileHubInCorso() const;
    void registra(const QString &operazione, const QStringList &argomenti);
    Sessione *sessioneRegistrata() const;
    /// Listens again on the socket when the server stopped (Qt closes it when a connection
    /// cannot be accepted, as when descriptors run out).
    void sorveglia();
    /// Takes the lock of the file beside the socket; false when another stand-in holds it.
    bool prendiBloccoSocket();

    MenuImpostazioni &m_impostazioni;
    QLocalServer *m_server;
    /// The sessions, owned here; each owns its channel.
    std::vector<std::unique_ptr<Sessione>> m_sessioni;
    QHash<QString, DatiLancioMenu> m_lanci;
    QList<Evento> m_eventi;
    uint m_uidAmmesso;
    QString m_percorso;
    int m_attesaRegistrazione = 30000;
    QTimer *m_sorveglianza;
    int m_bloccoSocket = -1; ///< the open lock file while this stand-in holds the socket
};
