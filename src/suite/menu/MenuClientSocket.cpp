#include "suite/menu/MenuClientSocket.h"

#include "runtime/VbError.h"
#include "suite/logging.h"
#include "suite/menu/MenuCanale.h"
#include "suite/menu/PeerCredenziali.h"

#include <QDir>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QStandardPaths>

#include <memory>

namespace {

const QString Sorgente = QStringLiteral("MenuClient");

QString testoMenuAssente()
{
    return QStringLiteral("Il menu principale non è in esecuzione");
}

} // namespace

QString MenuClientSocket::percorsoPredefinito()
{
    const QString daAmbiente = qEnvironmentVariable(VariabileSocket);
    if (!daAmbiente.isEmpty())
        return daAmbiente;
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (cartella.isEmpty())
        cartella = QDir::tempPath();
    return cartella + QStringLiteral("/stampafatture-menu");
}

MenuClientSocket::MenuClientSocket(QString percorsoSocket, QObject *parent)
    : QObject(parent)
    , m_percorso(percorsoSocket.isEmpty() ? percorsoPredefinito() : std::move(percorsoSocket))
    , m_uidAtteso(PeerCredenziali::uidCorrente())
{}

MenuClientSocket::~MenuClientSocket() = default;

void MenuClientSocket::impostaAttesaMassima(int millisecondi)
{
    m_attesaMassima = millisecondi;
}

bool MenuClientSocket::connesso() const
{
    return m_canale && m_canale->connesso();
}

void MenuClientSocket::Connetti(const QString &chiaveMenu, const QString &chiaveProgramma,
                                const QString &chiaveSecondaria)
{
    m_utente.reset();
    if (m_canale) {
        m_canale->chiudi();
        m_canale->deleteLater();
        m_canale = nullptr;
    }
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_percorso);
    if (!socket->waitForConnected(m_attesaMassima)) {
        qCWarning(lcSuite) << "menu: collegamento non riuscito:" << socket->errorString();
        vb::raise(vb::ErrChiamataNonValida, Sorgente, testoMenuAssente());
    }
    const auto uid = PeerCredenziali::uidPeer(socket->socketDescriptor());
    if (!PeerCredenziali::peerAmmesso(uid, m_uidAtteso)) {
        qCWarning(lcSuite) << "menu: il socket del menu appartiene a un altro utente, rifiutato";
        socket->abort();
        vb::raise(vb::ErrChiamataNonValida, Sorgente,
                  QStringLiteral("Il menu principale appartiene a un altro utente"));
    }
    m_canale = new MenuCanale(socket.release(), this);
    m_canale->impostaGestore([this](const QString &operazione, ListaValori &argomenti) -> Variant {
        return serviChiamata(operazione, argomenti);
    });
    connect(m_canale, &MenuCanale::disconnesso, this, &MenuClientSocket::collegamentoPerso);
    chiama(QStringLiteral("Connetti"), {chiaveMenu, chiaveProgramma, chiaveSecondaria});
}

Variant MenuClientSocket::serviChiamata(const QString &operazione, ListaValori &argomenti)
{
    if (operazione != QLatin1String("EseguiComando") || argomenti.size() != 4)
        vb::raise(vb::ErrChiamataNonValida, Sorgente,
                  QStringLiteral("Comando del menu non riconosciuto: ") + operazione);
    return EseguiComando(argomenti.at(0).toText(), argomenti.at(1).toText(),
                         argomenti.at(2).toText(), argomenti.at(3));
}

Variant MenuClientSocket::chiama(const QString &operazione, ListaValori argomenti)
{
    return chiamaInOut(operazione, argomenti);
}

Variant MenuClientSocket::chiamaInOut(const QString &operazione, ListaValori &argomenti)
{
    if (!m_canale)
        vb::raise(vb::ErrChiamataNonValida, Sorgente, testoMenuAssente());
    return m_canale->chiama(operazione, argomenti, m_attesaMassima);
}

Variant MenuClientSocket::InviaComando(const QString &comando, const QString &destinatario,
                                       Variant &parametro)
{
    ListaValori argomenti{comando, destinatario, parametro};
    const Variant risposta = chiamaInOut(QStringLiteral("InviaComando"), argomenti);
    parametro = argomenti.at(2);
    return risposta;
}

void MenuClientSocket::InviaRichiesta(const QString &destinatario, const QString &richiesta)
{
    chiama(QStringLiteral("InviaRichiesta"), {destinatario, richiesta});
}

Variant MenuClientSocket::LeggiValore(const QString &nome, Variant &predefinito)
{
    ListaValori argomenti{nome, predefinito};
    const Variant valore = chiamaInOut(QStringLiteral("LeggiValore"), argomenti);
    predefinito = argomenti.at(1);
    return valore;
}

Variant MenuClientSocket::LeggiValoreTipo(const QString &nome, int tipo, bool flag)
{
    return chiama(QStringLiteral("LeggiValoreTipo"), {nome, tipo, flag});
}

void MenuClientSocket::ScriviValore(const QString &nome, Variant &valore)
{
    ListaValori argomenti{nome, valore};
    chiamaInOut(QStringLiteral("ScriviValore"), argomenti);
    valore = argomenti.at(1);
}

QString MenuClientSocket::FileIni()
{
    return chiama(QStringLiteral("FileIni")).toText();
}

vb::Date MenuClientSocket::DataLavoro()
{
    return chiama(QStringLiteral("DataLavoro")).toDate();
}

QString MenuClientSocket::NomeTerminale()
{
    return chiama(QStringLiteral("NomeTerminale")).toText();
}

QString MenuClientSocket::Utente()
{
    // The user of a link does not change while it lasts; a lost link answers as before.
    if (!m_utente || !connesso())
        m_utente = chiama(QStringLiteral("Utente")).toText();
    return *m_utente;
}

DatiLancioMenu MenuClientSocket::DatiLancio()
{
    const Variant risposta = chiama(QStringLiteral("DatiLancio"));
    DatiLancioMenu dati;
    dati.osParam = elementoLista(risposta, 0).toText();
    dati.osChiLancia = elementoLista(risposta, 1).toText();
    dati.osKeySecLancia = elementoLista(risposta, 2).toText();
    dati.osParamLancia = elementoLista(risposta, 3).toText();
    dati.osTipoForm = elementoLista(risposta, 4).toText();
    return dati;
}

void MenuClientSocket::ConfermaAttivazione(const QString &chiaveSecondaria)
{
    chiama(QStringLiteral("ConfermaAttivazione"), {chiaveSecondaria});
}

void MenuClientSocket::RegistraPassaA(const QString &descrizione, const QString &chiaveForm,
                                      const QString &chiaveSecondaria)
{
    chiama(QStringLiteral("RegistraPassaA"), {descrizione, chiaveForm, chiaveSecondaria});
}

void MenuClientSocket::RestituisciControllo(const QString &chiaveLancia,
                                            const QString &chiaveSecLancia,
                                            const QString &paramLancia)
{
    chiama(QStringLiteral("RestituisciControllo"), {chiaveLancia, chiaveSecLancia, paramLancia});
}

void MenuClientSocket::PortaInPrimoPiano(const QString &destinatario)
{
    chiama(QStringLiteral("PortaInPrimoPiano"), {destinatario});
}

void MenuClientSocket::FormChiusa(const QString &chiaveSecondaria)
{
    chiama(QStringLiteral("FormChiusa"), {chiaveSecondaria});
}

void MenuClientSocket::Disconnetti()
{
    m_utente.reset();
    if (!m_canale)
        return;
    MenuCanale *canale = std::exchange(m_canale, nullptr);
    // The link stays open until a command being served (as "fine") has been answered.
    const auto chiudi = qScopeGuard([canale] {
        canale->chiudiDopoRisposte();
        canale->deleteLater();
    });
    if (canale->connesso()) {
        ListaValori nessuno;
        canale->chiama(QStringLiteral("Disconnetti"), nessuno, m_attesaMassima);
    }
}
