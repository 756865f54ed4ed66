#include "MenuServer.h"

#include "HubInvio.h"
#include "MenuImpostazioni.h"
#include "RispostaGetParamDbMenu.h"
#include "logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/menu/ParamDbMenu.h"
#include "suite/menu/PeerCredenziali.h"
#include "suite/util/Percorsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

struct MenuServer::Sessione
{
    std::unique_ptr<MenuCanale> canale;
    bool registrato = false;
    QString chiaveMenu;
    QString chiaveProgramma;
    QString chiaveSecondaria;
    DatiLancioMenu dati;
    QStringList passaA;
};

namespace {

const QString Sorgente = QStringLiteral("Menu");

/// A value as the window lists it; lists element by element.
QString descrivi(const Variant &valore)
{
    if (eLista(valore)) {
        QStringList parti;
        for (const Variant &v : comeLista(valore))
            parti.append(descrivi(v));
        return QLatin1Char('(') + parti.join(QStringLiteral("; ")) + QLatin1Char(')');
    }
    if (valore.tipo() == Variant::Tipo::Object)
        return QStringLiteral("<oggetto>");
    return valore.toText();
}

QString argomento(const ListaValori &argomenti, qsizetype i)
{
    return i < argomenti.size() ? descrivi(argomenti.at(i)) : QString();
}

QString utenteDelSistema()
{
    if (const passwd *utente = getpwuid(geteuid()))
        return QString::fromLocal8Bit(utente->pw_name);
    return QString();
}

bool eRichiestaHub(const QString &richiesta)
{
    const QStringList parti = richiesta.split(QLatin1Char('-'));
    return parti.size() >= 3
           && (parti.first().compare(QLatin1String("FEInvio"), Qt::CaseInsensitive) == 0
               || parti.last().compare(QLatin1String("FEInvio"), Qt::CaseInsensitive) == 0);
}

} // namespace

MenuServer::MenuServer(MenuImpostazioni &impostazioni, QObject *parent)
    : QObject(parent)
    , m_impostazioni(impostazioni)
    , m_server(new QLocalServer(this))
    , m_uidAmmesso(PeerCredenziali::uidCorrente())
    , m_sorveglianza(new QTimer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &MenuServer::nuovaConnessione);
    m_sorveglianza->setInterval(1000);
    connect(m_sorveglianza, &QTimer::timeout, this, &MenuServer::sorveglia);
}

MenuServer::~MenuServer()
{
    for (const std::unique_ptr<Sessione> &sessione : m_sessioni)
        sessione->canale->disconnect(this);
    // The socket goes before the lock that keeps it this stand-in's.
    m_server->close();
    if (m_bloccoSocket >= 0)
        ::close(m_bloccoSocket);
}

bool MenuServer::avvia(const QString &percorsoSocket, QString *errore)
{
    m_percorso = percorsoSocket;
    const auto inEsecuzione = [&] {
        if (errore)
            *errore = QStringLiteral("Un altro menu è già in esecuzione (") + percorsoSocket
                      + QLatin1Char(')');
        return false;
    };
    // One stand-in per socket: each holds the lock of a file beside it while it runs (the system
    // releases it however the stand-in ends), so that two started at once do not both listen.
    if (!prendiBloccoSocket())
        return inEsecuzione();
    // Listening replaces the socket file: a stand-in that answers on it keeps it.
    if (QFileInfo::exists(percorsoSocket) || QFileInfo(percorsoSocket).isSymLink()) {
        QLocalSocket prova;
        prova.connectToServer(percorsoSocket);
        if (prova.waitForConnected(1000))
            return inEsecuzione();
        // A socket left behind by a menu that ended abruptly.
        QLocalServer::removeServer(percorsoSocket);
    }
    if (m_server->listen(percorsoSocket)) {
        m_sorveglianza->start();
        return true;
    }
    if (errore)
        *errore = QStringLiteral("Impossibile aprire il collegamento del menu (") + percorsoSocket
                  + QStringLiteral("): ") + m_server->errorString();
    return false;
}

bool MenuServer::prendiBloccoSocket()
{
    if (m_bloccoSocket >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_percorso + QStringLiteral(".lock")).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat dati = {};
    // A file of another user (a shared temporary folder) is not ours to lock: the check of a
    // live listener alone stands.
    if (fd < 0 || ::fstat(fd, &dati) != 0 || dati.st_uid != ::geteuid()) {
        qCWarning(lcMenu) << "file di blocco del collegamento non utilizzabile:" << m_percorso;
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_bloccoSocket = fd;
    return true;
}

QString MenuServer::percorsoSocket() const
{
    return m_server->isListening() ? m_server->fullServerName() : m_percorso;
}

void MenuServer::sorveglia()
{
    if (m_server->isListening() || m_percorso.isEmpty())
        return;
    qCWarning(lcMenu) << "il collegamento del menu si era fermato:" << m_server->errorString();
    QLocalServer::removeServer(m_percorso);
    if (m_server->listen(m_percorso))
        registra(QStringLiteral("Collegamento riaperto"), {m_percorso});
}

QString MenuServer::preparaLancio(const QString &finestra)
{
    QString chiave;
    for (int i = 0; i < 4; ++i)
        chiave += QString::number(QRandomGenerator::system()->generate(), 16)
                      .rightJustified(8, QLatin1Char('0'));
    DatiLancioMenu dati;
    dati.osParam = QStringLiteral("/F ") + finestra;
    const QString fileHelp = m_impostazioni.impostazione(QStringLiteral("FileHelp"));
    if (!fileHelp.isEmpty())
        dati.osParam += QStringLiteral(" /H ") + fileHelp;
    m_lanci.insert(chiave, dati);
    return chiave;
}

bool MenuServer::programmaRegistrato() const
{
    return sessioneRegistrata() != nullptr;
}

MenuServer::Sessione *MenuServer::sessioneRegistrata() const
{
    for (auto it = m_sessioni.crbegin(); it != m_sessioni.crend(); ++it)
        if ((*it)->registrato && (*it)->canale->connesso())
            return it->get();
    return nullptr;
}

QStringList MenuServer::finestrePassaA() const
{
    const Sessione *sessione = sessioneRegistrata();
    return sessione ? sessione->passaA : QStringList();
}

void MenuServer::inviaComando(const QString &comando, const Variant &parametro,
                              std::function<void(const MenuCanale::Esito &)> fatto)
{
    Sessione *sessione = sessioneRegistrata();
    if (!sessione) {
        if (fatto) {
            MenuCanale::Esito esito;
            esito.numero = vb::ErrChiamataNonValida;
            esito.descrizione = QStringLiteral("Nessun programma collegato");
            QTimer::singleShot(0, this, [fatto, esito] { fatto(esito); });
        }
        return;
    }
    registra(QStringLiteral("Comando inviato"), {comando, descrivi(parametro)});
    sessione->canale->chiamaAsincrono(QStringLiteral("EseguiComando"),
                                      {Sorgente, sessione->chiaveSecondaria, comando, parametro},
                                      std::move(fatto));
}

void MenuServer::attivaFinestra(const QString &finestra,
                                std::function<void(const MenuCanale::Esito &)> fatto)
{
    if (Sessione *sessione = sessioneRegistrata()) {
        sessione->dati = m_lanci.value(preparaLancio(finestra));
        sessione->chiaveSecondaria = chiaveSecondaria(finestra);
    }
    inviaComando(QStringLiteral("attiva"), Variant(), std::move(fatto));
}

void MenuServer::chiudiProgramma(std::function<void(const MenuCanale::Esito &)> fatto)
{
    inviaComando(QStringLiteral("fine"), Variant(), std::move(fatto));
}

void MenuServer::nuovaConnessione()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        const auto uid = PeerCredenziali::uidPeer(socket->socketDescriptor());
        if (!PeerCredenziali::peerAmmesso(uid, m_uidAmmesso)) {
            qCWarning(lcMenu) << "collegamento di un altro utente rifiutato";
            registra(QStringLiteral("Collegamento rifiutato"), {QStringLiteral("utente diverso")});
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_sessioni.size() >= MassimoCollegamenti) {
            registra(QStringLiteral("Collegamento rifiutato"),
                     {QStringLiteral("troppi collegamenti")});
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto nuova = std::make_unique<Sessione>();
        Sessione *sessione = nuova.get();
        sessione->canale = std::make_unique<MenuCanale>(socket);
        sessione->canale->impostaErroreCollegamento(
            vb::ErrChiamataNonValida, QStringLiteral("Il programma non è più collegato"));
        sessione->canale->impostaGestore(
            [this, sessione](const QString &operazione, ListaValori &argomenti) {
                return servi(*sessione, operazione, argomenti);
            });
        connect(sessione->canale.get(), &MenuCanale::disconnesso, this, [this, sessione] {
            const auto trovata =
                std::find_if(m_sessioni.begin(), m_sessioni.end(),
                             [sessione](const auto &s) { return s.get() == sessione; });
            if (trovata == m_sessioni.end())
                return;
            const std::unique_ptr<Sessione> chiusa = std::move(*trovata);
            m_sessioni.erase(trovata);
            // The channel is sending this signal: it goes once the signal is over.
            chiusa->canale.release()->deleteLater();
            if (chiusa->registrato)
                Q_EMIT programmaScollegato();
        });
        // A client that does not register in time is closed: it holds a descriptor and
        // serves nobody.
        QTimer::singleShot(m_attesaRegistrazione, sessione->canale.get(), [sessione] {
            if (!sessione->registrato)
                sessione->canale->chiudi();
        });
        m_sessioni.push_back(std::move(nuova));
    }
    sorveglia();
}

void MenuServer::registra(const QString &operazione, const QStringList &argomenti)
{
    // What the list and the window keep of a call: its operation and the start of each
    // argument.
    constexpr qsizetype MassimoTesto = 200;
    QStringList corti;
    for (const QString &a : argomenti)
        corti.append(a.size() > MassimoTesto ? a.left(MassimoTesto) + QStringLiteral("…") : a);
    if (m_eventi.size() >= MassimoEventi)
        m_eventi.removeFirst();
    m_eventi.append({operazione, corti});
    Q_EMIT eventoRegistrato(operazione + QLatin1Char('(') + corti.join(QStringLiteral(", "))
                            + QLatin1Char(')'));
}

Variant MenuServer::servi(Sessione &sessione, const QString &operazione, ListaValori &argomenti)
{
    const auto op = [&operazione](const char *nome) { return operazione == QLatin1String(nome); };
    // Values are never listed: a value written or read may be a secret. Of a client that has
    // not registered only its attempts to register are kept (refused or not, as the refused
    // connections are): its other calls are refused, and it may never register.
    if (sessione.registrato || op("Connetti")) {
        if (op("ScriviValore") || op("LeggiValore") || op("LeggiValoreTipo")) {
            registra(operazione, {argomento(argomenti, 0)});
        } else {
            QStringList testi;
            for (qsizetype i = 0; i < argomenti.size(); ++i)
                testi.append(argomento(argomenti, i));
            registra(operazione, testi);
        }
    }

    if (op("Connetti")) {
        const QString chiaveMenu = argomento(argomenti, 0);
        if (!m_lanci.contains(chiaveMenu))
            vb::raise(vb::ErrChiamataNonValida, Sorgente,
                      QStringLiteral("Programma non lanciato da questo menu"));
        sessione.registrato = true;
        sessione.chiaveMenu = chiaveMenu;
        sessione.chiaveProgramma = argomento(argomenti, 1);
        sessione.chiaveSecondaria = argomento(argomenti, 2);
        sessione.dati = m_lanci.value(chiaveMenu);
        Q_EMIT programmaConnesso();
        return Variant(QString());
    }
    if (!sessione.registrato)
        vb::raise(vb::ErrChiamataNonValida, Sorgente,
                  QStringLiteral("Programma non registrato presso il menu"));

    if (op("InviaComando"))
        return comandoRicevuto(sessione, argomenti);
    if (op("InviaRichiesta")) {
        richiestaRicevuta(sessione, argomento(argomenti, 1));
        return Variant(QString());
    }
    if (op("LeggiValore") || op("LeggiValoreTipo")) {
        QString sql;
        QString campi;
        if (ScomponiGetParamDbMenu(argomento(argomenti, 0), sql, campi))
            return RispostaGetParamDbMenu(m_impostazioni, sql, campi);
        const Variant predefinito =
            op("LeggiValore") && argomenti.size() > 1 ? argomenti.at(1) : Variant(QString());
        return m_impostazioni.leggiValore(argomento(argomenti, 0), predefinito);
    }
    if (op("ScriviValore")) {
        QString errore;
        if (argomenti.size() < 2
            || !m_impostazioni.scriviValore(argomento(argomenti, 0), argomenti.at(1), &errore))
            vb::raise(75, Sorgente, errore);
        return Variant(QString());
    }
    if (op("FileIni"))
        return m_impostazioni.impostazione(QStringLiteral("FileIni"));
    if (op("DataLavoro")) {
        const QString testo = m_impostazioni.impostazione(QStringLiteral("DataLavoro"));
        if (testo.isEmpty())
            return vb::Today();
        if (!vb::IsDate(testo))
            vb::raise(vb::ErrTipoNonCorrispondente, Sorgente,
                      QStringLiteral("Data di lavoro non valida nelle impostazioni del menu: ")
                          + testo);
        return Variant(testo).toDate();
    }
    if (op("NomeTerminale")) {
        const QString nome = m_impostazioni.impostazione(QStringLiteral("NomeTerminale"));
        return nome.isEmpty() ? QSysInfo::machineHostName() : nome;
    }
    if (op("Utente")) {
        const QString nome = m_impostazioni.impostazione(QStringLiteral("Utente"));
        return nome.isEmpty() ? utenteDelSistema() : nome;
    }
    if (op("DatiLancio")) {
        const DatiLancioMenu &d = sessione.dati;
        return creaLista(
            {d.osParam, d.osChiLancia, d.osKeySecLancia, d.osParamLancia, d.osTipoForm});
    }
    if (op("RegistraPassaA")) {
        const QString chiave = argomento(argomenti, 2);
        if (!sessione.passaA.contains(chiave))
            sessione.passaA.append(chiave);
        return Variant(QString());
    }
    if (op("RestituisciControllo") || op("PortaInPrimoPiano")) {
        Q_EMIT primoPiano();
        return Variant(QString());
    }
    if (op("FormChiusa")) {
        sessione.passaA.removeAll(argomento(argomenti, 0));
        Q_EMIT finestraChiusa(argomento(argomenti, 0));
        return Variant(QString());
    }
    if (op("Disconnetti")) {
        sessione.registrato = false;
        Q_EMIT programmaScollegato();
        return Variant(QString());
    }
    if (op("ConfermaAttivazione"))
        return Variant(QString());
    vb::raise(vb::ErrChiamataNonValida, Sorgente,
              QStringLiteral("Operazione del menu sconosciuta: ") + operazione);
}

Variant MenuServer::serviChiamata(const QString &operazione, ListaValori &argomenti,
                                  bool registrato)
{
    Sessione sessione;
    sessione.registrato = registrato;
    return servi(sessione, operazione, argomenti);
}

Variant MenuServer::comandoRicevuto(Sessione &, const ListaValori &argomenti)
{
    const QString comando = argomento(argomenti, 0);
    const Variant parametro = argomenti.size() > 2 ? argomenti.at(2) : Variant();
    if (comando.compare(QLatin1String("PrepProcCorr"), Qt::CaseInsensitive) == 0)
        return testoProcesso();
    if (comando.compare(QLatin1String("AddSeg"), Qt::CaseInsensitive) == 0) {
        // With the list (program number, process text) the answer is the new process text.
        if (eLista(parametro) && comeLista(parametro).size() >= 2)
            return Variant(descrivi(elementoLista(parametro, 1)) + QLatin1Char('/')
                           + descrivi(elementoLista(parametro, 0)));
        return Variant(QString());
    }
    if (comando.compare(QLatin1String("MsgBox"), Qt::CaseInsensitive) == 0)
        Q_EMIT messaggio(descrivi(parametro));
    return Variant(QString());
}

void MenuServer::richiestaRicevuta(Sessione &, const QString &richiesta)
{
    if (!eRichiestaHub(richiesta)) {
        qCWarning(lcMenu) << "richiesta sconosciuta ignorata";
        return;
    }
    // Marked before anything moves: a hand-over that does not end (the stand-in closed or
    // stopped) is taken up again at the next start or launch of the program.
    QFile segno(fileHubInCorso());
    if (!segno.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || segno.write(richiesta.toUtf8()) < 0)
        qCWarning(lcMenu) << "invio all'HUB non segnato come in corso:" << segno.errorString();
    segno.close();
    // The request returns at once; the outcome goes back later as the command "FEInvio".
    QTimer::singleShot(0, this, [this, richiesta] { eseguiHub(richiesta); });
}

QString MenuServer::fileHubInCorso() const
{
    return QDir(m_impostazioni.cartella()).filePath(QStringLiteral("invio-hub.in-corso"));
}

QString MenuServer::apriDatabaseAzienda(GestDatabase &db) const
{
    const Variant vuoto{QString()};
    const auto valore = [this, &vuoto](const char *nome) {
        return m_impostazioni.leggiValore(QString::fromLatin1(nome), vuoto).toText();
    };
    const QString nome = valore("NomeDBAzie");
    // The credentials the program opens the company with: a data source name or a ".dsn" file
    // takes the SQL login of the menu, any other name (a file, a whole "ODBC;" text) the
    // company database's password.
    if (GestDatabase::NomeOdbc(nome)
        && nome.left(5).compare(QLatin1String("ODBC;"), Qt::CaseInsensitive) != 0) {
        db.ScriviValore(QStringLiteral("DbSqlPubUID"), Variant(valore("SqlLogin")));
        db.ScriviValore(QStringLiteral("DbSqlPubPWD"), Variant(valore("SqlPwd")));
    } else {
        db.ScriviValore(QStringLiteral("DbAccPWD"), Variant(valore("PwdDbAzie")));
    }
    const QString connessione = valore("ConnectDBAzie");
    return db.ApriDatabase(GestDatabase::NomeFile(nome) ? percorsi::locale(nome) : nome, 0, false,
                           false, connessione.trimmed().isEmpty() ? QString() : connessione);
}

EsitoHub MenuServer::consegnaHub()
{
    EsitoHub esito;
    const Variant vuoto{QString()};
    if (m_impostazioni.leggiValore(QStringLiteral("FEHubLogin"), vuoto).toText().isEmpty()
        || m_impostazioni.leggiValore(QStringLiteral("FEHubPwd"), vuoto).toText().isEmpty()) {
        esito.codice = 1;
        esito.testo = QStringLiteral("Credenziali di accesso all'HUB mancanti");
        return esito;
    }
    // Only the documents that the company's records mark go: the database says which.
    GestDatabase db;
    QString chiaveDb;
    try {
        chiaveDb = apriDatabaseAzienda(db);
    } catch (const VbError &e) {
        esito.codice = 4;
        esito.testo = QStringLiteral("Database dell'azienda non disponibile: ")
                      + GestDatabase::NascondiPassword(e.description());
        return esito;
    }
    esito = spostaFileHub(m_impostazioni.impostazione(QStringLiteral("CartellaHub")),
                          m_impostazioni.impostazione(QStringLiteral("CartellaUscitaHub")), db,
                          chiaveDb);
    // Every document handed over and recorded: nothing waits for the next start. A failure,
    // or a document left in the hub folder or being sent, leaves the mark, so that the
    // stand-in's next start or launch of the program tries again. A document whose file is
    // missing or empty leaves none: no retry brings its file back; every hand-over names it
    // until a reprint writes it again.
    if (esito.completo())
        QFile::remove(fileHubInCorso());
    return esito;
}

bool MenuServer::riprendiHub()
{
    if (!QFileInfo::exists(fileHubInCorso()))
        return false;
    const EsitoHub esito = consegnaHub();
    qCInfo(lcMenu) << "invio all'HUB ripreso: esito" << esito.codice << "documenti" << esito.inviati
                   << "non inviati" << esito.nonInviati.size() << "non inviabili"
                   << esito.guasti.size();
    registra(QStringLiteral("Invio all'HUB ripreso"),
             {QString::number(esito.codice), esito.testo, QString::number(esito.inviati)});
    Q_EMIT hubConcluso(esito.codice, esito.inviati);
    return true;
}

void MenuServer::eseguiHub(const QString &richiesta)
{
    const EsitoHub esito = consegnaHub();
    qCInfo(lcMenu) << "invio all'HUB: esito" << esito.codice << "documenti" << esito.inviati
                   << "non inviati" << esito.nonInviati.size() << "non inviabili"
                   << esito.guasti.size();
    // Elements: 0 the request kind, 1 the request, 2 the outcome code, 3 the text (the documents
    // not moved and those that cannot go, their file missing or empty, with their causes), 4 the
    // number of documents not moved for an error a later hand-over retries, 5 the outbox folder,
    // 6 the number of documents sent.
    const ListaValori lista{QStringLiteral("FEInvio"),
                            richiesta,
                            esito.codice,
                            esito.testo,
                            int(esito.nonInviati.size()),
                            m_impostazioni.impostazione(QStringLiteral("CartellaUscitaHub")),
                            esito.inviati};
    inviaComando(QStringLiteral("FEInvio"), creaLista(lista), [](const MenuCanale::Esito &e) {
        if (!e.ok)
            qCWarning(lcMenu) << "esito dell'HUB non consegnato:" << e.descrizione;
    });
    Q_EMIT hubConcluso(esito.codice, esito.inviati);
}
