#include "LancioProgramma.h"
#include "MenuImpostazioni.h"
#include "MenuStandin.h"
#include "support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Owner read and write only, the mode chmod 600 gives; the checks mask out the ReadUser and
// WriteUser bits, which Qt can also report for a file the current user owns.
const auto Privato = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

class MenuImpostazioniTest : public testing::Test
{
protected:
    // Every test writes into this folder, so nothing else is worth checking if it could not be
    // made.
    void SetUp() override { ASSERT_TRUE(cartella.isValid()); }
    QString file(const char *nome) const { return cartella.filePath(QString::fromUtf8(nome)); }

    QTemporaryDir cartella;
    MenuImpostazioni impostazioni;
};

TEST_F(MenuImpostazioniTest, SecretsFileIsCreatedPrivateWhenMissing)
{
    QString errore;

    // segreti.ini is absent here, so carica must create it instead of failing.
    ASSERT_TRUE(impostazioni.carica(cartella.path(), &errore)) << qPrintable(errore);

    ASSERT_TRUE(QFile::exists(file("segreti.ini")));
    EXPECT_EQ(Privato, QFile::permissions(file("segreti.ini"))
                           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
}

TEST_F(MenuImpostazioniTest, SecretsFileOpenToOthersIsRefused)
{
    // Each case opens the file to exactly one kind of access by group or others; any one of them
    // must be enough for a refusal.
    const QFileDevice::Permissions aperti[] = {Privato | QFileDevice::ReadGroup,
                                               Privato | QFileDevice::ReadOther,
                                               Privato | QFileDevice::WriteOther};
    for (const auto permessi : aperti) {
        // The content is a real secret line, so the error can be checked for naming the remedy
        // while never echoing what the file holds.
        ASSERT_TRUE(sc_test::writeBytes(file("segreti.ini"), "[Segreti]\nFEHubPwd=x\n"));
        QFile::setPermissions(file("segreti.ini"), permessi);
        QString errore;

        EXPECT_FALSE(impostazioni.carica(cartella.path(), &errore));
        EXPECT_TRUE(errore.contains(QLatin1String("chmod 600"))) << qPrintable(errore);
        EXPECT_FALSE(errore.contains(QLatin1String("FEHubPwd=x")));
    }
}

TEST_F(MenuImpostazioniTest, SecretsAreNeverTakenFromMenuIni)
{
    // menu.ini holds two passwords and a login; only the login may be taken from it, the passwords
    // being looked for in segreti.ini alone.
    sc_test::writeBytes(file("menu.ini"), "[Valori]\nFEHubPwd=in chiaro\nSqlPwd=pw\n"
                                          "SqlLogin=sa\n");
    sc_test::writeBytes(file("segreti.ini"), "[Segreti]\nFEHubLogin=rossi\n");
    QFile::setPermissions(file("segreti.ini"), Privato);
    const Variant vuoto{QString()};

    ASSERT_TRUE(impostazioni.carica(cartella.path()));

    // leggiValore returns the given default for a key that was dropped, so getting the empty
    // Variant back means the password was not taken.
    EXPECT_EQ(vuoto, impostazioni.leggiValore(QStringLiteral("FEHubPwd"), vuoto));
    EXPECT_EQ(vuoto, impostazioni.leggiValore(QStringLiteral("SqlPwd"), vuoto));
    EXPECT_EQ(Variant(QStringLiteral("sa")),
              impostazioni.leggiValore(QStringLiteral("SqlLogin"), vuoto));
    // The lower-case key still finds FEHubLogin, so lookups ignore the case of names.
    EXPECT_EQ(Variant(QStringLiteral("rossi")),
              impostazioni.leggiValore(QStringLiteral("fehublogin"), vuoto));
}

// The values ignored as credentials are named for the user, with the file they belong in, their
// values never.
TEST_F(MenuImpostazioniTest, CredentialsIgnoredInMenuIniAreNamedNeverShown)
{
    // NomeDBAzie is not a password key by its name: its PWD field alone makes it a credential,
    // while SqlLogin is neither dropped nor named.
    sc_test::writeBytes(file("menu.ini"), "[Valori]\nSqlLogin=sa\n"
                                          "NomeDBAzie=ODBC;DSN=ditta;UID=sa;PWD=nascosta\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    EXPECT_EQ(u"Valore \"NomeDBAzie\" di \"menu.ini\" ignorato: contiene una credenziale, che va "
              "nella sezione [Segreti] del file \"segreti.ini\" ("_s
                  + file("segreti.ini") + u')',
              impostazioni.avvisoCredenzialiIgnorate());

    // Two ignored values give the plural wording, names in alphabetical order: FEHubPwd comes
    // before SqlPwd although the file lists them the other way round.
    sc_test::writeBytes(file("menu.ini"), "[Valori]\nSqlPwd=pw\nFEHubPwd=in chiaro\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    const QString avviso = impostazioni.avvisoCredenzialiIgnorate();
    EXPECT_TRUE(avviso.startsWith(u"Valori \"FEHubPwd\", \"SqlPwd\" di \"menu.ini\" ignorati:"_s))
        << qPrintable(avviso);
    EXPECT_FALSE(avviso.contains(u"in chiaro"_s) || avviso.contains(u"=pw"_s));

    // With no credential left in menu.ini the warning is empty, so a later carica clears an
    // earlier one.
    sc_test::writeBytes(file("menu.ini"), "[Valori]\nSqlLogin=sa\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    EXPECT_EQ(QString(), impostazioni.avvisoCredenzialiIgnorate());
}

// A value holding a password field is a secret whatever its name: it is written to the secrets
// file only, read back from there, and a plain value of that name left in menu.ini goes.
TEST_F(MenuImpostazioniTest, AValueHoldingAPasswordGoesToTheSecretsFile)
{
    // Altro has spaces around its Pwd field and mixed case, and still counts as holding a
    // password.
    sc_test::writeBytes(file("menu.ini"), "[Valori]\nConnectDBAzie=DSN=prova\n"
                                          "Altro=Driver=x; Pwd = segreta\n");
    ASSERT_TRUE(impostazioni.carica(cartella.path()));
    const Variant vuoto{QString()};
    // Kept in the clear it is not taken.
    EXPECT_EQ(vuoto, impostazioni.leggiValore(u"Altro"_s, vuoto));

    const QString connessione = u"Driver={PostgreSQL};Server=db;UID=rossi;PWD=nascosta"_s;
    // Writing a value with a PWD field puts it in segreti.ini and removes the plain ConnectDBAzie
    // from menu.ini.
    ASSERT_TRUE(impostazioni.scriviValore(u"ConnectDBAzie"_s, Variant(connessione)));

    const QByteArray menu = sc_test::readBytes(file("menu.ini"));
    EXPECT_FALSE(menu.contains("nascosta")) << menu.constData();
    EXPECT_FALSE(menu.contains("ConnectDBAzie")) << menu.constData();
    EXPECT_TRUE(sc_test::readBytes(file("segreti.ini")).contains("PWD=nascosta"));
    EXPECT_EQ(Variant(connessione), impostazioni.leggiValore(u"ConnectDBAzie"_s, vuoto));

    // Without a password again, the value is an ordinary one, and the secret copy goes.
    ASSERT_TRUE(impostazioni.scriviValore(u"ConnectDBAzie"_s, Variant(u"DSN=altro"_s)));
    EXPECT_FALSE(sc_test::readBytes(file("segreti.ini")).contains("ConnectDBAzie"));
    EXPECT_EQ(Variant(u"DSN=altro"_s), impostazioni.leggiValore(u"ConnectDBAzie"_s, vuoto));
}

TEST_F(MenuImpostazioniTest, MenuIniIsCreatedPrivateAndKeepsItsPermissions)
{
    ASSERT_TRUE(impostazioni.carica(cartella.path()));

    // menu.ini does not exist yet, so this first write creates it owner-only.
    ASSERT_TRUE(impostazioni.scriviValore(QStringLiteral("DescAzie"), Variant(u"Rossi"_s)));
    EXPECT_EQ(Privato, QFile::permissions(file("menu.ini"))
                           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));

    const auto leggibile = Privato | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Once widened by hand, the mode must survive the next write instead of being reset to
    // owner-only.
    QFile::setPermissions(file("menu.ini"), leggibile);
    ASSERT_TRUE(impostazioni.scriviValore(QStringLiteral("DescAzie"), Variant(u"Bianchi"_s)));
    EXPECT_EQ(leggibile, QFile::permissions(file("menu.ini"))
                             & ~(QFileDevice::ReadUser | QFileDevice::WriteUser));
}

// menu.ini names the program to start: one that others may write is refused.
TEST_F(MenuImpostazioniTest, MenuIniWritableByOthersIsRefused)
{
    ASSERT_TRUE(sc_test::writeBytes(file("menu.ini"), "[Menu]\nProgramma=/bin/true\n"));
    // Read access for group and others is accepted, write access refused; errore is expected to be
    // filled exactly in the refused cases.
    const std::pair<QFileDevice::Permissions, bool> casi[] = {
        {Privato, true},
        {Privato | QFileDevice::ReadGroup | QFileDevice::ReadOther, true},
        {Privato | QFileDevice::WriteGroup, false},
        {Privato | QFileDevice::WriteOther, false},
    };
    for (const auto &[permessi, valido] : casi) {
        QFile::setPermissions(file("menu.ini"), permessi);
        QString errore;

        EXPECT_EQ(valido, MenuImpostazioni::permessiValoriValidi(file("menu.ini"), &errore));
        EXPECT_EQ(valido, errore.isEmpty()) << qPrintable(errore);
    }
}

TEST_F(MenuImpostazioniTest, StandInStartsNothingFromAMenuIniOthersMayWrite)
{
    ASSERT_TRUE(sc_test::writeBytes(file("menu.ini"), "[Menu]\nProgramma=/bin/sleep\n"));
    QFile::setPermissions(file("menu.ini"), Privato | QFileDevice::WriteGroup);
    MenuStandin standin;
    QString errore;
    // avvia still succeeds: the check on menu.ini is made when a window is opened, not at
    // start-up.
    ASSERT_TRUE(standin.avvia(cartella.path(), cartella.filePath(u"menu.sock"_s), &errore))
        << qPrintable(errore);

    EXPECT_FALSE(standin.apriFinestra(u"FrmQuibelDir"_s, &errore));

    EXPECT_TRUE(errore.contains(u"chmod 600"_s)) << qPrintable(errore);
    EXPECT_FALSE(standin.lancio().inEsecuzione());
}

TEST(LancioProgrammaTest, TheProgramWritesIntoTheHubFolderUnlessTheEnvironmentSaysOtherwise)
{
    struct Caso
    {
        QString impostata; ///< SC_OUTPUT_DIR of the menu's environment; "-" when unset
        QString cartellaHub;
        QString attesa; ///< the program's SC_OUTPUT_DIR; "-" when unset
    };
    // An unset or empty SC_OUTPUT_DIR falls back to the hub folder, a set one wins, and with no
    // hub folder and nothing set the variable stays unset.
    const Caso casi[] = {
        {u"-"_s, u"/demo/fe"_s, u"/demo/fe"_s},
        {u""_s, u"/demo/fe"_s, u"/demo/fe"_s},
        {u"/altrove"_s, u"/demo/fe"_s, u"/altrove"_s},
        {u"-"_s, QString(), u"-"_s},
    };
    for (const Caso &caso : casi) {
        QProcessEnvironment base;
        if (caso.impostata != u"-")
            base.insert(u"SC_OUTPUT_DIR"_s, caso.impostata);
        const QProcessEnvironment ambiente =
            LancioProgramma::ambiente(base, u"/run/menu.sock"_s, caso.cartellaHub);
        EXPECT_EQ(caso.attesa.toStdString(),
                  ambiente.value(u"SC_OUTPUT_DIR"_s, u"-"_s).toStdString())
            << caso.impostata.toStdString();
        // SC_MENU_SOCKET carries the socket path passed in, in every case.
        EXPECT_EQ("/run/menu.sock", ambiente.value(u"SC_MENU_SOCKET"_s).toStdString());
    }
}

} // namespace
