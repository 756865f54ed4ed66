// The menu stand-in's server and the program's own menu command holder over the local socket,
// in one process: the menu's "fine" closes the program or is refused while a modal window
// waits; the stand-in's hub outcome reaches the user as the program's message.
#include "MenuImpostazioni.h"
#include "MenuServer.h"
#include "core/MenuProgramma.h"
#include "core/scMenuComandiClie.h"
#include "suite/menu/MenuClient.h"
#include "suite/menu/MenuClientSocket.h"
#include "support/TestDb.h"
#include "support/testfiles.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/comandiMenu.h"
#include "ui_common/formAperte.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Connects a MenuServer, listening on a socket in a temporary folder, with the program's own
// command holder built as at start-up. It then opens FrmQuibelDir, so the program has a window the
// server knows about.
class ComandiMenuCollegamento : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        // Every file below lives in this folder, so a failed creation stops the set-up before
        // anything is written.
        ASSERT_TRUE(cartella.isValid());
        hub = cartella.filePath(u"hub"_s);
        uscita = cartella.filePath(u"uscita"_s);
        QDir().mkpath(hub);
        // The settings are built as raw bytes: the two hub folders under Menu, and the company
        // database path under Valori.
        const QByteArray ini = "[Menu]\nCartellaHub=" + hub.toUtf8()
                               + "\nCartellaUscitaHub=" + uscita.toUtf8()
                               + "\n[Valori]\nNomeDBAzie=" + azienda.percorso().toUtf8() + "\n";
        ASSERT_TRUE(sc_test::writeBytes(cartella.filePath(u"menu.ini"_s), ini));
        scriviSegreti("[Segreti]\nFEHubLogin=rossi\nFEHubPwd=segreta\n");
        QString errore;
        // The error text is appended to the failure so a bad settings file explains itself.
        ASSERT_TRUE(impostazioni.carica(cartella.path(), &errore)) << qPrintable(errore);
        const QString socket = cartella.filePath(u"menu.sock"_s);
        ASSERT_TRUE(server.avvia(socket, &errore)) << qPrintable(errore);

        // The program's side as the start-up builds it: the holder with the socket client.
        qputenv(MenuClientSocket::VariabileSocket, socket.toUtf8());
        // The holder is created only after the socket variable is set, so its client picks up this
        // test's socket.
        MenuComandiProgramma();
        // Connetti uses the launch the server prepared for the FrmQuibelDir key. Several tests
        // below rely on the server reporting the program as registered.
        MenuProgramma().Connetti(server.preparaLancio(u"FrmQuibelDir"_s), u"StampaFatture"_s,
                                 u"FrmQuibelDir"_s);
        // The menu link is under test, not the print window's settings.
        Finestre().ofrmQuibelDir = new QuibelVuota(u"FrmQuibelDir"_s);
        ApriFormRichiesta(u"FrmQuibelDir"_s, true, u"FrmQuibelDir"_s, QString(), QString(),
                          QString());
    }

    void TearDown() override
    {
        FinestreTest::TearDown();
        // Objects released with deleteLater, such as a dropped holder, are destroyed here instead
        // of surviving into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Cleared so later tests do not connect to this test's socket.
        qunsetenv(MenuClientSocket::VariabileSocket);
    }

    void scriviSegreti(const QByteArray &testo)
    {
        const QString file = cartella.filePath(u"segreti.ini"_s);
        ASSERT_TRUE(sc_test::writeBytes(file, testo));
        // The secrets file is restricted to owner read and write.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir cartella;
    QString hub;
    QString uscita;
    sc_test::TestDb azienda; ///< the company database the stand-in reads
    MenuImpostazioni impostazioni;
    // Declared after impostazioni because members are built in declaration order, and the server
    // receives the settings at construction.
    MenuServer server{impostazioni};
};

} // namespace

TEST_F(ComandiMenuCollegamento, FineFromTheMenuClosesTheProgramAndIsAnsweredEmpty)
{
    ASSERT_TRUE(CercaFormAperta(u"FrmQuibelDir"_s));
    QPointer<QObject> holder = Programma().ogMenuComandi;
    QStringList chiuse;
    QObject::connect(&server, &MenuServer::finestraChiusa,
                     [&](const QString &chiave) { chiuse << chiave; });
    std::optional<MenuCanale::Esito> esito;

    // The answer arrives through the callback, so the test waits for the optional to be filled.
    server.chiudiProgramma([&](const MenuCanale::Esito &e) { esito = e; });

    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    ASSERT_TRUE(esito->ok) << qPrintable(esito->descrizione);
    // A close that succeeds is answered with an empty string.
    EXPECT_EQ(Variant(QString()), esito->valore);
    EXPECT_EQ(1, processiTerminati);
    EXPECT_EQ(0, Forms().Count());
    // The server is told exactly once that the program's only window closed.
    EXPECT_EQ(QStringList{u"FrmQuibelDir"_s}, chiuse);
    EXPECT_FALSE(server.programmaRegistrato());
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
    // The holder is destroyed later than the close itself, hence the wait on the QPointer.
    EXPECT_TRUE(attendi([&] { return holder.isNull(); }));
}

TEST_F(ComandiMenuCollegamento, TheMenuGoneClosesTheProgramWithoutReturningToIt)
{
    ASSERT_TRUE(CercaFormAperta(u"FrmQuibelDir"_s));
    auto *client = dynamic_cast<MenuClientSocket *>(Programma().ogMenuClient);
    ASSERT_NE(nullptr, client);

    // Emitting the signal by hand acts as if the menu's side had disappeared.
    Q_EMIT client->collegamentoPerso();

    ASSERT_TRUE(attendi([&] { return processiTerminati == 1; }));
    EXPECT_EQ(0, Forms().Count());
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
    // The program closes quietly: no message is shown to the user.
    EXPECT_EQ(QStringList{}, messaggi.testi());
}

TEST_F(ComandiMenuCollegamento, TheLinkDroppedByTheCloseItselfStartsNoSecondClose)
{
    std::optional<MenuCanale::Esito> esito;
    server.chiudiProgramma([&](const MenuCanale::Esito &e) { esito = e; });
    ASSERT_TRUE(attendi([&] { return esito.has_value(); }));
    ASSERT_TRUE(attendi([&] { return !server.programmaRegistrato(); }));

    // Lets the disconnect caused by the close be processed. Exactly one termination must still be
    // counted.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(1, processiTerminati);
    EXPECT_TRUE(Finestre().ofrmPrincipale.isNull());
}

TEST_F(ComandiMenuCollegamento, FineWhileAModalWindowWaitsIsRefusedWithMascheraModal)
{
    QDialog modale;
    std::optional<MenuCanale::Esito> esito;
    QTimer::singleShot(0, &modale, [&] {
        server.chiudiProgramma([&](const MenuCanale::Esito &e) {
            esito = e;
            modale.reject();
        });
    });
    // A safety limit: if no answer ever arrives, the dialog closes after 10 s instead of hanging
    // the test.
    QTimer::singleShot(10000, &modale, &QDialog::reject);
    modale.exec();

    ASSERT_TRUE(esito.has_value());
    ASSERT_TRUE(esito->ok) << qPrintable(esito->descrizione);
    // The refusal travels as a successful reply whose value is the reason.
    EXPECT_EQ(Variant(u"Maschera Modal"_s), esito->valore);
    EXPECT_TRUE(CercaFormAperta(u"FrmQuibelDir"_s));
    EXPECT_TRUE(server.programmaRegistrato());
    EXPECT_EQ(0, processiTerminati);
    // The program stays registered, and the no-return flag is left false.
    EXPECT_FALSE(Programma().gbSenzaRitorno);
}

TEST_F(ComandiMenuCollegamento, TheStandInsHubOutcomeIsShownToTheUser)
{
    sc_test::writeBytes(QDir(hub).filePath(u"IT01_00001.hub"_s), "a");
    sc_test::writeBytes(QDir(hub).filePath(u"IT01_00002.hub"_s), "b");
    // Two rows, marked A in FEHubInvio, point at the two files. For n = 1 the name is
    // IT01_00001.hub, and for n = 2 it is IT01_00002.hub.
    for (int n : {1, 2})
        azienda.inserisci("FatTestFE", {{"Anno", 2024},
                                        {"NumRif", n},
                                        {"FEHubInvio", u"A"_s},
                                        {"FEFileXML", u"IT01_0000%1.hub"_s.arg(n)}});
    Programma().giAttesaHub = 1;

    MenuProgramma().InviaRichiesta(u"Tutti"_s, u"FEInvio-ScaFat-mario"_s);

    ASSERT_TRUE(attendi([&] { return !messaggi.testi().isEmpty(); }));
    // Both files are counted in the message shown, and the wait flag is cleared.
    EXPECT_EQ(QStringList{u"Inviate 2 fatture"_s}, messaggi.testi());
    EXPECT_EQ(0, Programma().giAttesaHub);

    // The secrets are rewritten without the FEHubPwd entry and the settings reloaded, so the next
    // send fails with error 1 and that text.
    scriviSegreti("[Segreti]\nFEHubLogin=rossi\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    messaggi.azzera();
    Programma().giAttesaHub = 1;

    MenuProgramma().InviaRichiesta(u"Tutti"_s, u"FEInvio-ScaFat-mario"_s);

    ASSERT_TRUE(attendi([&] { return !messaggi.testi().isEmpty(); }));
    EXPECT_EQ(QStringList{u"Errore nell'invio delle fatture\r\n"
                          u"Err: 1 - Credenziali di accesso all'HUB mancanti"_s},
              messaggi.testi());
    // The wait flag is cleared after a failed send too.
    EXPECT_EQ(0, Programma().giAttesaHub);
}
