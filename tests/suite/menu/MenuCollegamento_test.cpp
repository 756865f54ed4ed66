// The program's menu client against the menu stand-in's server, in one process: values,
// personal parameters, commands both ways, interleaved calls, the hub hand-over.
#include "HubInvio.h"
#include "MenuImpostazioni.h"
#include "MenuServer.h"
#include "MenuStandin.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "print_output/LeggiTitoloStampa.h"
#include "runtime/VbError.h"
#include "suite/ini/profile.h"
#include "suite/menu/MenuClientSocket.h"
#include "suite/menu/PeerCredenziali.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/ConProgramma.h"
#include "support/TestDb.h"
#include "support/attesa.h"
#include "support/testfiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QByteArray MenuIni = "[Menu]\n"
                           "FileIni=/dati/teldox.ini\n"
                           "DataLavoro=15/03/2024\n"
                           "Utente=mario\n"
                           "NomeTerminale=PC1\n"
                           "CartellaHub=%HUB%\n"
                           "CartellaUscitaHub=%USCITA%\n"
                           "\n"
                           "[Valori]\n"
                           "; company values\n"
                           "DescAzie=Rossi Forniture S.r.l.\n"
                           "Ditta.CodLira=LIT\n"
                           "Personal.Tutti.§ArrotIvaEuro=S\n"
                           "NomeDBAzie=%AZIENDA%\n";

/// Waits, serving events, until the condition holds (at most 10 s).
bool attendi(const std::function<bool()> &condizione)
{
    return sc_test::attendi(condizione, 10000);
}

class MenuCollegamento : public sc_test::ConProgramma
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        hub = cartella.filePath(QStringLiteral("hub"));
        uscita = cartella.filePath(QStringLiteral("uscita"));
        QDir().mkpath(hub);
        QByteArray ini = MenuIni;
        ini.replace("%HUB%", hub.toUtf8())
            .replace("%USCITA%", uscita.toUtf8())
            .replace("%AZIENDA%", azienda.percorso().toUtf8());
        ASSERT_TRUE(sc_test::writeBytes(cartella.filePath(QStringLiteral("menu.ini")), ini));
        scriviSegreti("[Segreti]\nFEHubLogin=rossi\nFEHubPwd=segreta\n");
        QString errore;
        ASSERT_TRUE(impostazioni.carica(cartella.path(), &errore)) << qPrintable(errore);
        ASSERT_TRUE(server.avvia(cartella.filePath(QStringLiteral("menu.sock")), &errore))
            << qPrintable(errore);
        client.impostaAttesaMassima(10000);
        client.Connetti(server.preparaLancio(QStringLiteral("frmScaFat")),
                        QStringLiteral("StampaFatture"), QStringLiteral("frmScaFat"));
        Programma().ogMenuClient = &client;
    }

    void scriviSegreti(const QByteArray &testo)
    {
        const QString file = cartella.filePath(QStringLiteral("segreti.ini"));
        ASSERT_TRUE(sc_test::writeBytes(file, testo));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    /// Invoice n's record marks the document nome to be sent.
    void segnaDocumento(int n, const QString &nome)
    {
        azienda.inserisci("FatTestFE", {{"Anno", 2024},
                                        {"NumRif", n},
                                        {"FEHubInvio", QStringLiteral("A")},
                                        {"FEFileXML", nome}});
    }

    /// Keeps the outcome of a hub request that the program receives (the command "FEInvio").
    void raccogliEsitoHub(std::optional<Variant> &esito)
    {
        client.impostaGestoreEseguiComando([&esito](const QString &, const QString &,
                                                    const QString &comando,
                                                    const Variant &parametro, Variant &) {
            if (comando == QLatin1String("FEInvio"))
                esito = parametro;
        });
    }

    /// Sends a command from the menu and waits for the program's answer.
    MenuCanale::Esito comandoDalMenu(const QString &comando, const Variant &parametro = Variant())
    {
        std::optional<MenuCanale::Esito> esito;
        server.inviaComando(comando, parametro, [&](const MenuCanale::Esito &e) { esito = e; });
        EXPECT_TRUE(attendi([&] { return esito.has_value(); }));
        return esito.value_or(MenuCanale::Esito{});
    }

    QTemporaryDir cartella;
    QString hub;
    QString uscita;
    sc_test::TestDb azienda; ///< the company database the stand-in reads
    MenuImpostazioni impostazioni;
    MenuServer server{impostazioni};
    MenuClientSocket client{cartella.filePath(QStringLiteral("menu.sock"))};
};

TEST_F(MenuCollegamento, AnswersNamedValuesAndSessionData)
{
    EXPECT_EQ(QStringLiteral("Rossi Forniture S.r.l."),
              client.LeggiValore(QStringLiteral("DescAzie")).toText());
    EXPECT_EQ(QStringLiteral("LIT"), client.LeggiValore(QStringLiteral("ditta.codlira")).toText());
    EXPECT_EQ(Variant(QString()), client.LeggiValore(QStringLiteral("Ditta.CodEuro")));
    EXPECT_EQ(QStringLiteral("§ç~$!^"),
              client.LeggiValore(QStringLiteral("Personal.Tutti.§DataMinima")).toText());
    EXPECT_EQ(QStringLiteral("segreta"),
              client.LeggiValoreTipo(QStringLiteral("FEHubPwd"), 12, true).toText());
    EXPECT_EQ(QStringLiteral("/dati/teldox.ini"), client.FileIni());
    EXPECT_EQ(vb::Date::fromQDate(QDate(2024, 3, 15)), client.DataLavoro());
    EXPECT_EQ(QStringLiteral("mario"), client.Utente());
    EXPECT_EQ(QStringLiteral("PC1"), client.NomeTerminale());
    EXPECT_EQ(QStringLiteral("/F frmScaFat"), client.DatiLancio().osParam);
}

TEST_F(MenuCollegamento, PersonalParametersAreReadAndWrittenBack)
{
    EXPECT_EQ(QStringLiteral("S"),
              LeggiParPersonal(QStringLiteral("Tutti"), QStringLiteral("ArrotIvaEuro"),
                               Variant(QStringLiteral("A")))
                  .toText());

    ScriviValoreMenu(QStringLiteral("Personal.Tutti.§DataMinima"), QStringLiteral("01/01/2000"));

    EXPECT_EQ(QStringLiteral("01/01/2000"),
              LeggiParPersonal(QStringLiteral("Tutti"), QStringLiteral("DataMinima"),
                               Variant(QStringLiteral("01/01/1900")))
                  .toText());
    const QString menuIni = cartella.filePath(QStringLiteral("menu.ini"));
    EXPECT_EQ(
        QStringLiteral("01/01/2000"),
        ini::readValue(menuIni, u"Valori", u"Personal.Tutti.§DataMinima").value_or(QString()));
    EXPECT_TRUE(sc_test::readBytes(menuIni).contains("; company values\n"));
}

TEST_F(MenuCollegamento, SecretsAreWrittenOnlyToThePrivateFile)
{
    ScriviValoreMenu(QStringLiteral("EmailPwd1"), QStringLiteral("smtp-segreta"));

    const QString segreti = cartella.filePath(QStringLiteral("segreti.ini"));
    EXPECT_EQ(QStringLiteral("smtp-segreta"),
              ini::readValue(segreti, u"Segreti", u"EmailPwd1").value_or(QString()));
    EXPECT_FALSE(
        sc_test::readBytes(cartella.filePath(QStringLiteral("menu.ini"))).contains("smtp-segreta"));
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(segreti) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
    for (const MenuServer::Evento &evento : server.eventi())
        EXPECT_FALSE(evento.argomenti.join(QLatin1Char(' ')).contains(QLatin1String("segreta")));
}

TEST_F(MenuCollegamento, CommandsFromTheProgramAreAnswered)
{
    QStringList messaggi;
    QObject::connect(&server, &MenuServer::messaggio,
                     [&](const QString &testo) { messaggi.append(testo); });
    Variant lista = creaLista({38, QStringLiteral("Menu")});

    const Variant processo =
        client.InviaComando(QStringLiteral("PrepProcCorr"), QStringLiteral("Tutti"));
    const Variant aggiunto =
        client.InviaComando(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), lista);
    Variant testo{QStringLiteral("Errore(5): prova")};
    client.InviaComando(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), testo);

    EXPECT_EQ(QStringLiteral("Menu"), processo.toText());
    EXPECT_EQ(QStringLiteral("Menu/38"), aggiunto.toText());
    EXPECT_EQ(QStringList{QStringLiteral("Errore(5): prova")}, messaggi);
}

TEST_F(MenuCollegamento, CommandsFromTheMenuReachTheEvent)
{
    QStringList ricevuti;
    client.impostaGestoreEseguiComando([&](const QString &idMenu, const QString &chiaveSec,
                                           const QString &comando, const Variant &,
                                           Variant &ritorno) {
        ricevuti.append(idMenu + QLatin1Char('|') + chiaveSec + QLatin1Char('|') + comando);
        if (comando == QLatin1String("esiste"))
            ritorno = true;
    });

    const MenuCanale::Esito esiste = comandoDalMenu(QStringLiteral("esiste"));
    const MenuCanale::Esito fine = comandoDalMenu(QStringLiteral("fine"));

    ASSERT_TRUE(esiste.ok);
    EXPECT_EQ(Variant(true), esiste.valore);
    ASSERT_TRUE(fine.ok);
    EXPECT_EQ(Variant(QString()), fine.valore);
    EXPECT_EQ((QStringList{QStringLiteral("Menu|frmScaFat|esiste"),
                           QStringLiteral("Menu|frmScaFat|fine")}),
              ricevuti);
}

TEST_F(MenuCollegamento, FineIsAnsweredEvenWhenTheProgramDisconnectsWhileClosing)
{
    client.impostaGestoreEseguiComando([&](const QString &, const QString &, const QString &comando,
                                           const Variant &, Variant &ritorno) {
        if (comando == QLatin1String("fine")) {
            client.Disconnetti(); // the close releases the menu client
            ritorno = QString();
        }
    });
    bool scollegato = false;
    QObject::connect(&server, &MenuServer::programmaScollegato, [&] { scollegato = true; });

    const MenuCanale::Esito fine = comandoDalMenu(QStringLiteral("fine"));

    ASSERT_TRUE(fine.ok) << qPrintable(fine.descrizione);
    EXPECT_EQ(Variant(QString()), fine.valore);
    EXPECT_TRUE(scollegato);
    EXPECT_FALSE(client.connesso());
}

TEST_F(MenuCollegamento, ErrorsOfTheEventGoBackToTheMenu)
{
    client.impostaGestoreEseguiComando(
        [](const QString &, const QString &, const QString &, const Variant &, Variant &) {
            vb::raise(91, QStringLiteral("SmistaComandoMenu"));
        });

    const MenuCanale::Esito esito = comandoDalMenu(QStringLiteral("passaa"));

    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(91, esito.numero);
}

TEST_F(MenuCollegamento, MenuCommandArrivingWhileTheProgramWaitsIsServed)
{
    // The menu sends a command before it answers the program's own call.
    std::optional<MenuCanale::Esito> rispostaAlMenu;
    QObject::connect(&server, &MenuServer::messaggio, [&](const QString &) {
        server.inviaComando(QStringLiteral("keyprgprim"), Variant(),
                            [&](const MenuCanale::Esito &e) { rispostaAlMenu = e; });
    });
    QStringList ordine;
    client.impostaGestoreEseguiComando([&](const QString &, const QString &, const QString &comando,
                                           const Variant &, Variant &ritorno) {
        ordine.append(comando);
        // A call to the menu from inside the event, while the outer call still waits.
        ritorno = QString(client.LeggiValore(QStringLiteral("Utente.Chiave")).toText()
                          + QStringLiteral("FatEl"));
    });

    Variant testo{QStringLiteral("In attesa")};
    client.InviaComando(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), testo);
    ordine.append(QStringLiteral("risposta MsgBox"));

    EXPECT_EQ((QStringList{QStringLiteral("keyprgprim"), QStringLiteral("risposta MsgBox")}),
              ordine);
    ASSERT_TRUE(attendi([&] { return rispostaAlMenu.has_value(); }));
    EXPECT_EQ(Variant(QStringLiteral("FatEl")), rispostaAlMenu->valore);
}

TEST_F(MenuCollegamento, HubRequestMovesTheHubFilesAndAnswersFEInvio)
{
    sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_00001.hub")), "a");
    sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_00002.HUB")), "b");
    sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_00003.xht")), "c");
    // The company's records mark the two documents to be sent.
    for (int n : {1, 2})
        segnaDocumento(n, QStringLiteral("IT01_0000%1.hub").arg(n));
    std::optional<Variant> esito;
    raccogliEsitoHub(esito);

    client.InviaRichiesta(QStringLiteral("Tutti"), QStringLiteral("FEInvio-ScaFat-mario"));

    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    EXPECT_EQ(Variant(0), elementoLista(*esito, 2));
    EXPECT_EQ(Variant(QString()), elementoLista(*esito, 3));
    EXPECT_EQ(Variant(2), elementoLista(*esito, 6));
    EXPECT_EQ((QStringList{QStringLiteral("IT01_00001.hub"), QStringLiteral("IT01_00002.HUB")}),
              QDir(uscita).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QStringList{QStringLiteral("IT01_00003.xht")}, QDir(hub).entryList(QDir::Files));
}

TEST_F(MenuCollegamento, HubRequestWithoutCredentialsMovesNothing)
{
    scriviSegreti("[Segreti]\nFEHubLogin=rossi\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_00001.hub")), "a");
    std::optional<Variant> esito;
    raccogliEsitoHub(esito);

    client.InviaRichiesta(QStringLiteral("Tutti"), QStringLiteral("FEInvio-ScaFat-mario"));

    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    EXPECT_EQ(Variant(1), elementoLista(*esito, 2));
    EXPECT_EQ(Variant(0), elementoLista(*esito, 6));
    EXPECT_TRUE(QFileInfo::exists(QDir(hub).filePath(QStringLiteral("IT01_00001.hub"))));
}

// A hub request that did not end (here it failed for want of credentials; a stand-in closed
// while it ran leaves the same) is taken up when the stand-in starts again, with no extraction
// asking for it; without one pending, a start moves nothing: documents whose loading the user
// deferred wait.
TEST_F(MenuCollegamento, AHubRequestThatDidNotEndIsTakenUpAtTheNextStart)
{
    const QString documento = QDir(hub).filePath(QStringLiteral("IT01_00001.hub"));
    sc_test::writeBytes(documento, "a");
    segnaDocumento(1, QStringLiteral("IT01_00001.hub"));
    const auto avvia = [this](const char *socket) {
        auto menu = std::make_unique<MenuStandin>();
        QString errore;
        EXPECT_TRUE(
            menu->avvia(cartella.path(), cartella.filePath(QString::fromLatin1(socket)), &errore))
            << qPrintable(errore);
        return menu;
    };
    {
        const std::unique_ptr<MenuStandin> menu = avvia("differito.sock");
        bool concluso = false;
        QObject::connect(&menu->server(), &MenuServer::hubConcluso, [&] { concluso = true; });
        QEventLoop().processEvents();
        EXPECT_FALSE(concluso);
        EXPECT_FALSE(menu->server().riprendiHub());
        EXPECT_TRUE(QFileInfo::exists(documento));
    }
    scriviSegreti("[Segreti]\nFEHubLogin=rossi\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    std::optional<Variant> fallito;
    client.impostaGestoreEseguiComando([&](const QString &, const QString &, const QString &comando,
                                           const Variant &parametro, Variant &) {
        if (comando == QLatin1String("FEInvio"))
            fallito = parametro;
    });
    client.InviaRichiesta(QStringLiteral("Tutti"), QStringLiteral("FEInvio-ScaFat-mario"));
    ASSERT_TRUE(attendi([&] { return fallito.has_value(); }));
    ASSERT_EQ(Variant(1), elementoLista(*fallito, 2));
    scriviSegreti("[Segreti]\nFEHubLogin=rossi\nFEHubPwd=segreta\n");

    const std::unique_ptr<MenuStandin> menu = avvia("ripresa.sock");
    std::optional<std::pair<int, int>> ripreso;
    QObject::connect(&menu->server(), &MenuServer::hubConcluso, [&](int codice, int inviati) {
        ripreso = {codice, inviati};
    });

    ASSERT_TRUE(attendi([&] { return ripreso.has_value(); }));
    EXPECT_EQ((std::pair{0, 1}), *ripreso);
    EXPECT_EQ(QStringList{QStringLiteral("IT01_00001.hub")}, QDir(uscita).entryList(QDir::Files));
    EXPECT_EQ(QStringLiteral("I"),
              azienda.valore(u"SELECT FEHubInvio FROM FatTestFE"_s).toString());
    // Taken up once: the next start has nothing to do.
    EXPECT_FALSE(menu->server().riprendiHub());
}

// A hand-over that leaves a marked document (here the company's disk refuses its record) names it
// with the cause and keeps its mark: the next start sends what is left.
TEST_F(MenuCollegamento, AHandOverThatLeavesADocumentSaysWhyAndIsTakenUpAgain)
{
    for (int n : {1, 2}) {
        sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_0000%1.hub").arg(n)), "a");
        segnaDocumento(n, QStringLiteral("IT01_0000%1.hub").arg(n));
    }
    azienda.esegui(u"CREATE TRIGGER disco_pieno BEFORE UPDATE ON FatTestFE WHEN OLD.NumRif = 2 "
                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    std::optional<Variant> esito;
    raccogliEsitoHub(esito);

    client.InviaRichiesta(QStringLiteral("Tutti"), QStringLiteral("FEInvio-ScaFat-mario"));

    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    EXPECT_EQ(Variant(0), elementoLista(*esito, 2));
    const QString nonInviati = elementoLista(*esito, 3).toText();
    EXPECT_TRUE(nonInviati.startsWith(u": IT01_00002.hub - stato di invio non registrato: "_s))
        << nonInviati.toStdString();
    EXPECT_TRUE(nonInviati.contains(u"spazio su disco esaurito"_s)) << nonInviati.toStdString();
    EXPECT_EQ(Variant(1), elementoLista(*esito, 4));
    EXPECT_EQ(Variant(1), elementoLista(*esito, 6));
    const QString segno = cartella.filePath(QStringLiteral("invio-hub.in-corso"));
    EXPECT_TRUE(QFileInfo::exists(segno));

    azienda.esegui(u"DROP TRIGGER disco_pieno"_s);
    EXPECT_TRUE(server.riprendiHub());

    EXPECT_EQ((QStringList{QStringLiteral("IT01_00001.hub"), QStringLiteral("IT01_00002.hub")}),
              QDir(uscita).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QStringLiteral("I,I"),
              azienda
                  .valore(u"SELECT group_concat(FEHubInvio, ',') FROM (SELECT FEHubInvio FROM "
                          "FatTestFE ORDER BY NumRif)"_s)
                  .toString());
    EXPECT_FALSE(QFileInfo::exists(segno));
    EXPECT_FALSE(server.riprendiHub());
}

// A marked document whose file is gone from the hub folder: the answer names it with the reason
// and the reprint that brings it back, counts it neither as sent nor among those a later
// hand-over retries, and leaves no mark for it: the stand-in's next start does not try again.
TEST_F(MenuCollegamento, AHandOverNamesADocumentWhoseFileIsGoneAndLeavesNoMarkForIt)
{
    sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_00001.hub")), "a");
    segnaDocumento(1, QStringLiteral("IT01_00001.hub"));
    segnaDocumento(2, QStringLiteral("IT01_00002.hub"));
    std::optional<Variant> esito;
    raccogliEsitoHub(esito);

    client.InviaRichiesta(QStringLiteral("Tutti"), QStringLiteral("FEInvio-ScaFat-mario"));

    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    EXPECT_EQ(Variant(0), elementoLista(*esito, 2));
    EXPECT_EQ(Variant(u": IT01_00002.hub (fattura n.rif 2 anno 2024) - file mancante nella "
                      "cartella dell'Hub: ristampare la fattura dalla finestra Fattura "
                      "Elettronica (Ristampa) per scriverlo di nuovo"_s),
              elementoLista(*esito, 3));
    EXPECT_EQ(Variant(0), elementoLista(*esito, 4));
    EXPECT_EQ(Variant(1), elementoLista(*esito, 6));
    EXPECT_EQ(QStringLiteral("I,A"),
              azienda
                  .valore(u"SELECT group_concat(FEHubInvio, ',') FROM (SELECT FEHubInvio FROM "
                          "FatTestFE ORDER BY NumRif)"_s)
                  .toString());
    EXPECT_FALSE(QFileInfo::exists(cartella.filePath(QStringLiteral("invio-hub.in-corso"))));
    EXPECT_FALSE(server.riprendiHub());
}

// One stand-in per socket: a second is refused while the first answers, whose programs still
// reach it; so is one while another holds the socket's lock (two started at once). A socket file
// that nobody answers on (its stand-in was killed) is taken over.
TEST_F(MenuCollegamento, ASecondStandInIsRefusedWhileAnotherHoldsTheSocket)
{
    const QString percorso = cartella.filePath(QStringLiteral("menu.sock"));
    const auto avviaAltro = [](const QString &socket, QString &errore) {
        MenuImpostazioni altre;
        MenuServer altro{altre};
        return altro.avvia(socket, &errore);
    };
    QString errore;

    EXPECT_FALSE(avviaAltro(percorso, errore));
    EXPECT_EQ(u"Un altro menu è già in esecuzione ("_s + percorso + u')', errore);
    MenuClientSocket nuovo{percorso};
    nuovo.impostaAttesaMassima(10000);
    EXPECT_NO_THROW(nuovo.Connetti(server.preparaLancio(QStringLiteral("frmScaFat")),
                                   QStringLiteral("StampaFatture"), QStringLiteral("frmScaFat")));
    EXPECT_EQ(QStringLiteral("mario"), nuovo.Utente());

    const QString bloccato = cartella.filePath(QStringLiteral("bloccato.sock"));
    QFile blocco(bloccato + QStringLiteral(".lock"));
    ASSERT_TRUE(blocco.open(QIODevice::ReadWrite));
    ASSERT_EQ(0, ::flock(blocco.handle(), LOCK_EX | LOCK_NB));
    errore.clear();
    EXPECT_FALSE(avviaAltro(bloccato, errore));
    EXPECT_EQ(u"Un altro menu è già in esecuzione ("_s + bloccato + u')', errore);
    EXPECT_FALSE(QFileInfo::exists(bloccato));
    blocco.close();

    const QString abbandonato = cartella.filePath(QStringLiteral("abbandonato.sock"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un indirizzo = {};
    indirizzo.sun_family = AF_UNIX;
    const QByteArray nome = QFile::encodeName(abbandonato);
    ASSERT_LT(nome.size(), qsizetype(sizeof(indirizzo.sun_path)));
    std::copy(nome.cbegin(), nome.cend(), indirizzo.sun_path);
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr *>(&indirizzo), sizeof(indirizzo)));
    ::close(fd);
    MenuImpostazioni altre;
    MenuServer ripreso{altre};
    EXPECT_TRUE(ripreso.avvia(abbandonato, &errore)) << qPrintable(errore);
    QLocalSocket prova;
    prova.connectToServer(abbandonato);
    EXPECT_TRUE(prova.waitForConnected(5000));
}

// With a data source name for the company, the hand-over opens it as the program does: with the
// SQL login of the menu's values and the password of the secrets file.
TEST_F(MenuCollegamento, AHubRequestOpensADataSourceWithTheMenusSqlLogin)
{
    sc_test::TestDb postgres(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Postgres);
    if (postgres.percorso().isEmpty())
        return; // skipped with the reason
    postgres.inserisci("FatTestFE", {{"Anno", 2024},
                                     {"NumRif", 7},
                                     {"FEHubInvio", QStringLiteral("A")},
                                     {"FEFileXML", QStringLiteral("IT01_00007.hub")}});
    sc_test::writeBytes(QDir(hub).filePath(QStringLiteral("IT01_00007.hub")), "g");
    // The data source holds the server and the database, not the login.
    const QString testo = postgres.percorso();
    const auto parte = [&testo](const QString &chiave) {
        return QRegularExpression(u"(?:^|;)"_s + chiave + u"=\\{?([^;}]*)"_s,
                                  QRegularExpression::CaseInsensitiveOption)
            .match(testo)
            .captured(1);
    };
    const QString odbcIni = cartella.filePath(QStringLiteral("odbc.ini"));
    ASSERT_TRUE(sc_test::writeBytes(
        odbcIni,
        (u"[ScHub]\nDriver=%1\nServername=%2\nPort=%3\nDatabase=%4\n"
         "ConnSettings=SET search_path TO %5\n"_s)
            .arg(parte(u"Driver"_s), parte(u"Servername"_s), parte(u"Port"_s), parte(u"Database"_s),
                 QRegularExpression(u"search_path TO (\\w+)"_s).match(testo).captured(1))
            .toUtf8()));
    const QByteArray primaIni = qgetenv("ODBCINI");
    qputenv("ODBCINI", odbcIni.toUtf8());
    const auto ripristina = qScopeGuard([&] {
        if (primaIni.isNull())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", primaIni);
    });
    QByteArray ini = MenuIni;
    ini.replace("%HUB%", hub.toUtf8())
        .replace("%USCITA%", uscita.toUtf8())
        .replace("%AZIENDA%",
                 QByteArray(QByteArray("ScHub\nSqlLogin=") + parte(u"UID"_s).toUtf8()));
    ASSERT_TRUE(sc_test::writeBytes(cartella.filePath(QStringLiteral("menu.ini")), ini));
    scriviSegreti("[Segreti]\nFEHubLogin=rossi\nFEHubPwd=segreta\nSqlPwd="
                  + QRegularExpression(u"PWD=([^;]*)"_s, QRegularExpression::CaseInsensitiveOption)
                        .match(testo)
                        .captured(1)
                        .toUtf8()
                  + "\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    std::optional<Variant> esito;
    raccogliEsitoHub(esito);

    client.InviaRichiesta(QStringLiteral("Tutti"), QStringLiteral("FEInvio-ScaFat-mario"));

    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    EXPECT_EQ(Variant(0), elementoLista(*esito, 2))
        << elementoLista(*esito, 3).toText().toStdString();
    EXPECT_EQ(Variant(1), elementoLista(*esito, 6));
    EXPECT_EQ(QStringList{QStringLiteral("IT01_00007.hub")}, QDir(uscita).entryList(QDir::Files));
    EXPECT_EQ(QStringLiteral("I"),
              postgres.valore(u"SELECT FEHubInvio FROM FatTestFE"_s).toString());
}

TEST_F(MenuCollegamento, PrintTitleComesFromTheMenuDatabaseOfTheProgramIni)
{
    sc_test::TestDb menuDb(sc_test::TestDb::Tipo::Menu);
    menuDb.inserisci("MenuDett", {{"Chiave", QStringLiteral("StampaFatture")},
                                  {"ChiaveSec", QStringLiteral("FrmQuibelDir")},
                                  {"Caption", QStringLiteral("Stampa Fatture")},
                                  {"DescPrg", QString()}});
    const QFileInfo db(menuDb.percorso());
    const QString teldox = cartella.filePath(QStringLiteral("teldox.ini"));
    ASSERT_TRUE(sc_test::writeBytes(teldox, "[Menu]\nNomeDB=" + db.fileName().toUtf8()
                                                + "\nDriveDB=" + db.absolutePath().toUtf8()
                                                + "\n"));
    QByteArray ini = MenuIni;
    ini.replace("/dati/teldox.ini", teldox.toUtf8());
    ASSERT_TRUE(sc_test::writeBytes(cartella.filePath(QStringLiteral("menu.ini")), ini));
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    Programma().ChiaveProgramma = QStringLiteral("StampaFatture");
    OpzioniStampa opzioni;

    LeggiTitoloStampa(opzioni, QStringLiteral("FrmQuibelDir"));

    EXPECT_EQ(QStringLiteral("Stampa Fatture"),
              opzioni.ValoreOpzione(QStringLiteral("StampaCaption")).toText());
    EXPECT_EQ(QStringLiteral("Stampa Fatture"),
              opzioni.ValoreOpzione(QStringLiteral("StampaDescPrg")).toText());
    EXPECT_THROW(client.LeggiValore(QStringLiteral("GetParamDbMenu§~SELECT * From Utenti§~Passwd")),
                 VbError);
}

TEST_F(MenuCollegamento, ClosedWindowAndHandOverAreRecorded)
{
    QStringList chiuse;
    QObject::connect(&server, &MenuServer::finestraChiusa,
                     [&](const QString &chiave) { chiuse.append(chiave); });

    client.RegistraPassaA(QStringLiteral("Fattura Elettronica"), QStringLiteral("frmScaFat"),
                          QStringLiteral("frmScaFat"));
    const QStringList passaA = server.finestrePassaA();
    client.FormChiusa(QStringLiteral("frmScaFat"));

    EXPECT_EQ(QStringList{QStringLiteral("frmScaFat")}, passaA);
    EXPECT_EQ(QStringList{QStringLiteral("frmScaFat")}, chiuse);
    EXPECT_TRUE(server.finestrePassaA().isEmpty());
}

// The attempt to register is kept in the events, as a refused connection is, so that the
// stand-in's window shows who tried; the calls the unregistered client makes after it are not.
TEST_F(MenuCollegamento, AProgramNotLaunchedByTheMenuIsRefused)
{
    MenuClientSocket estraneo{cartella.filePath(QStringLiteral("menu.sock"))};
    QStringList finestra;
    QObject::connect(&server, &MenuServer::eventoRegistrato,
                     [&](const QString &descrizione) { finestra.append(descrizione); });

    try {
        estraneo.Connetti(QStringLiteral("chiave-inventata"), QStringLiteral("StampaFatture"),
                          QString());
        FAIL() << "registered";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
    }
    EXPECT_THROW(estraneo.LeggiValore(QStringLiteral("FEHubPwd")), VbError);

    ASSERT_FALSE(server.eventi().isEmpty());
    EXPECT_EQ(QStringLiteral("Connetti"), server.eventi().constLast().operazione);
    EXPECT_EQ(QStringLiteral("chiave-inventata"), server.eventi().constLast().argomenti.value(0));
    EXPECT_EQ(QStringList{QStringLiteral("Connetti(chiave-inventata, StampaFatture, )")}, finestra);
}

// The window is shown what the list keeps: the start of a long argument, not all of it.
TEST_F(MenuCollegamento, TheWindowShowsTheStartOfALongArgumentAsTheListKeepsIt)
{
    QStringList finestra;
    QObject::connect(&server, &MenuServer::eventoRegistrato,
                     [&](const QString &descrizione) { finestra.append(descrizione); });
    const QString lungo = QString(200, u'a') + QString(5000, u'b');

    client.LeggiValore(lungo);

    const QString inizio = QString(200, u'a') + u"…"_s;
    ASSERT_EQ(1, finestra.size());
    EXPECT_EQ(u"LeggiValore("_s + inizio + u")"_s, finestra.constFirst());
    EXPECT_EQ(QStringList{inizio}, server.eventi().constLast().argomenti);
}

TEST_F(MenuCollegamento, APeerOfAnotherUserIsRefusedBothWays)
{
    const uint altroUtente = PeerCredenziali::uidCorrente() + 1;
    MenuClientSocket programma{cartella.filePath(QStringLiteral("menu.sock"))};
    programma.impostaUtenteAtteso(altroUtente);
    MenuClientSocket intruso{cartella.filePath(QStringLiteral("menu.sock"))};
    intruso.impostaAttesaMassima(10000);

    EXPECT_THROW(programma.Connetti(server.preparaLancio(QStringLiteral("frmScaFat")),
                                    QStringLiteral("StampaFatture"), QString()),
                 VbError);
    server.impostaUtenteAmmesso(altroUtente);
    try {
        intruso.Connetti(server.preparaLancio(QStringLiteral("frmScaFat")),
                         QStringLiteral("StampaFatture"), QString());
        FAIL() << "admitted";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
    }
    EXPECT_EQ(QStringLiteral("Collegamento rifiutato"), server.eventi().constLast().operazione);
}

// Clients that connect and never register: at most MassimoCollegamenti are held, each is closed
// when its time to register runs out, and what they call is not kept.
TEST_F(MenuCollegamento, IdleClientsAreBoundedClosedAndNotRecorded)
{
    server.impostaAttesaRegistrazione(300);
    const QString percorso = cartella.filePath(QStringLiteral("menu.sock"));
    std::vector<std::unique_ptr<QLocalSocket>> inattivi;
    // The program's own connection is one of them.
    for (std::size_t i = 0; i < MenuServer::MassimoCollegamenti; ++i) {
        inattivi.push_back(std::make_unique<QLocalSocket>());
        inattivi.back()->connectToServer(percorso);
        ASSERT_TRUE(inattivi.back()->waitForConnected(5000));
    }
    ASSERT_TRUE(attendi([&] { return inattivi.back()->state() == QLocalSocket::UnconnectedState; }))
        << "the connection beyond the bound is closed at once";
    EXPECT_TRUE(std::any_of(server.eventi().cbegin(), server.eventi().cend(), [](const auto &e) {
        return e.argomenti == QStringList{QStringLiteral("troppi collegamenti")};
    }));

    // A call of a client that never registered leaves nothing in the events.
    const qsizetype eventi = server.eventi().size();
    inattivi.front()->write("{\"type\":\"call\",\"id\":1,\"op\":\"Scollega\",\"args\":[]}\n");
    inattivi.front()->flush();
    ASSERT_TRUE(attendi([&] {
        return std::all_of(inattivi.cbegin(), inattivi.cend(), [](const auto &s) {
            return s->state() == QLocalSocket::UnconnectedState;
        });
    })) << "the idle connections are closed when their time runs out";
    EXPECT_EQ(eventi, server.eventi().size());

    // The registered program goes on, and new clients are taken again.
    EXPECT_EQ(QStringLiteral("Rossi Forniture S.r.l."),
              client.LeggiValore(QStringLiteral("DescAzie")).toText());
    QLocalSocket nuovo;
    nuovo.connectToServer(percorso);
    EXPECT_TRUE(nuovo.waitForConnected(5000));
}

// A server that stopped listening (Qt stops it when a connection cannot be accepted) listens
// again on its socket.
TEST_F(MenuCollegamento, AStoppedServerListensAgain)
{
    QLocalServer *ascolto = server.findChild<QLocalServer *>();
    ASSERT_NE(nullptr, ascolto);
    ascolto->close();
    ASSERT_TRUE(attendi([&] { return ascolto->isListening(); }));
    QLocalSocket nuovo;
    nuovo.connectToServer(cartella.filePath(QStringLiteral("menu.sock")));
    EXPECT_TRUE(nuovo.waitForConnected(5000));
    EXPECT_EQ(QStringLiteral("Collegamento riaperto"), server.eventi().constLast().operazione);
}

TEST_F(MenuCollegamento, CallsFailWithError5OnceTheMenuIsGone)
{
    MenuClientSocket senzaMenu{cartella.filePath(QStringLiteral("nessuno.sock"))};

    try {
        senzaMenu.Connetti(QStringLiteral("k"), QStringLiteral("p"), QString());
        FAIL() << "connected";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
        EXPECT_EQ(QStringLiteral("Il menu principale non è in esecuzione"), e.description());
    }
}

TEST_F(MenuCollegamento, LostLinkIsReportedAsError5)
{
    EXPECT_EQ(QStringLiteral("mario"), client.Utente());
    client.Disconnetti();

    EXPECT_FALSE(client.connesso());
    // The user answered before is not given without a link.
    for (const std::function<void()> &chiamata :
         {std::function<void()>([&] { client.PortaInPrimoPiano(QStringLiteral("Tutti")); }),
          std::function<void()>([&] { client.Utente(); })}) {
        try {
            chiamata();
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(5, e.number());
        }
    }
    EXPECT_FALSE(server.programmaRegistrato());
}

TEST_F(MenuCollegamento, TheUserIsAskedOnceALink)
{
    const auto domande = [&] {
        return std::count_if(server.eventi().begin(), server.eventi().end(),
                             [](const MenuServer::Evento &e) { return e.operazione == u"Utente"; });
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringLiteral("mario"), client.Utente());
    EXPECT_EQ(1, domande());

    client.Disconnetti();
    client.Connetti(server.preparaLancio(QStringLiteral("frmScaFat")),
                    QStringLiteral("StampaFatture"), QStringLiteral("frmScaFat"));
    EXPECT_EQ(QStringLiteral("mario"), client.Utente());
    EXPECT_EQ(QStringLiteral("mario"), client.Utente());
    EXPECT_EQ(2, domande());
}

} // namespace
