// Whole runs on a fresh demo company: the menu stand-in starts the program for each window, the
// program registers, opens it and ends on the menu's "fine"; each way the start-up can fail
// leaves its message in the log and a process that ends with nothing left behind.
#include "LancioProgramma.h"
#include "MenuServer.h"
#include "MenuStandin.h"
#include "e2e/CorsaProgramma.h"
#include "suite/ini/profile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

const QString Programma = QStringLiteral(SC_PROGRAMMA);
const QString MenuSostitutivo = QStringLiteral(SC_MENU_STANDIN);
constexpr int LimiteMs = 20000;

// Joins messages as "type: text", one per line, so that an ASSERT failure shows every message the
// run logged; an empty list gives an empty string.
QString elenco(const QList<CorsaProgramma::Messaggio> &messaggi)
{
    QStringList testi;
    for (const CorsaProgramma::Messaggio &m : messaggi)
        testi << m.tipo + u": "_s + m.testo;
    return testi.join(u'\n');
}

class AvvioE2e : public testing::Test
{
protected:
    // A fatal failure here stops the test before its body, so every test body starts on a valid
    // run and a freshly created demo company.
    void SetUp() override
    {
        ASSERT_TRUE(corsa.valida());
        QString errore;
        ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
    }

    QString fileDemo(const QString &nome) const { return corsa.demo() + u'/' + nome; }

    /// The menu stand-in on the demo company, opening one window; it ends with the program.
    CorsaProgramma::Esito menu(const QString &finestra, bool chiudiDopo)
    {
        QStringList argomenti = corsa.argomentiFinestra(finestra);
        if (chiudiDopo)
            argomenti << u"--close-after-open"_s;
        return corsa.esegui(MenuSostitutivo, argomenti, LimiteMs);
    }

    /// Nothing of the run is left: no process, no lock row, no socket.
    void verificaNienteRimasto(bool lockLeggibili = true)
    {
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
        // lockLeggibili is false only when the company file has been overwritten; the lock rows
        // are then not counted, while the process and socket checks still run.
        if (lockLeggibili) {
            EXPECT_EQ(0, corsa.righeLock());
        }
        EXPECT_FALSE(QFileInfo::exists(corsa.socket()));
    }

    CorsaProgramma corsa;
};

// Parameterized on the window name as a C string; INSTANTIATE_TEST_SUITE_P below supplies five
// names, one test instance each.
class ApreLaFinestra : public AvvioE2e, public testing::WithParamInterface<const char *>
{
};

TEST_P(ApreLaFinestra, RegistersOpensTheWindowAndEndsOnFine)
{
    const CorsaProgramma::Esito esito = menu(QString::fromLatin1(GetParam()), true);

    ASSERT_TRUE(esito.finito) << esito.uscita.constData();
    EXPECT_EQ(QProcess::NormalExit, esito.stato);
    EXPECT_EQ(0, esito.codice) << esito.uscita.constData();
    EXPECT_TRUE(corsa.messaggi().isEmpty()) << qPrintable(elenco(corsa.messaggi()));
    verificaNienteRimasto();
}

INSTANTIATE_TEST_SUITE_P(CinqueFinestre, ApreLaFinestra,
                         testing::Values("FrmQuibelDir", "FrmQuibelDett", "frmQuibelAcc",
                                         "frmScaFat", "frmScaFatAcc"));

TEST_F(AvvioE2e, WithoutTheMenuRefusesToRun)
{
    const CorsaProgramma::Esito esito =
        corsa.esegui(Programma,
                     {u"/M"_s, u"chiave"_s, u"/P"_s, u"StampaFatture FrmQuibelDir"_s, u"/F"_s,
                      u"FrmQuibelDir"_s},
                     LimiteMs);

    ASSERT_TRUE(esito.finito);
    EXPECT_EQ(QProcess::NormalExit, esito.stato);
    EXPECT_EQ(1, esito.codice) << esito.uscita.constData();
    const QList<CorsaProgramma::Messaggio> messaggi = corsa.messaggi();
    ASSERT_EQ(1, messaggi.size()) << qPrintable(elenco(messaggi));
    EXPECT_EQ(u"msgCom"_s, messaggi[0].tipo);
    EXPECT_EQ("Il menu principale non è in esecuzione\r\n"
              "Questo programma non può essere eseguito autonomamente",
              messaggi[0].testo.toStdString());
    EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi[0].pulsanti);
    verificaNienteRimasto();
}

/// A way to spoil the demo company, and the one message the start-up then shows.
struct Guasto
{
    // nome names each instance, both through PrintTo and through the name generator of the
    // instantiation below.
    const char *nome;
    std::function<void(const QString &demo)> guasta;
    QString tipo;
    /// The text, "§demo§" standing for the company's folder.
    QString testo;
    // stile is compared only when tipo is "MsgBox".
    int stile = 0;
    bool lockLeggibili = true; ///< false when the company database is not one any more
};

// Gives gtest the case's name to print for a Guasto parameter.
void PrintTo(const Guasto &guasto, std::ostream *os)
{
    *os << guasto.nome;
}

class GuastoAvvio : public AvvioE2e, public testing::WithParamInterface<Guasto>
{
};

TEST_P(GuastoAvvio, ShowsItsMessageAndEndsWithAFailure)
{
    const Guasto &guasto = GetParam();
    guasto.guasta(corsa.demo());

    const CorsaProgramma::Esito esito = menu(u"FrmQuibelDir"_s, true);

    ASSERT_TRUE(esito.finito) << esito.uscita.constData();
    EXPECT_EQ(QProcess::NormalExit, esito.stato);
    EXPECT_EQ(1, esito.codice) << esito.uscita.constData();
    const QList<CorsaProgramma::Messaggio> messaggi = corsa.messaggi();
    ASSERT_EQ(1, messaggi.size()) << qPrintable(elenco(messaggi));
    EXPECT_EQ(guasto.tipo, messaggi[0].tipo);
    // The folder is known only after SetUp, so "§demo§" is filled in here: "§demo§/manca.db"
    // becomes the run's demo folder followed by "/manca.db". The copy is needed because replace
    // changes the string in place and guasto is const.
    EXPECT_EQ(QString(guasto.testo).replace(u"§demo§"_s, corsa.demo()).toStdString(),
              messaggi[0].testo.toStdString());
    if (guasto.tipo == u"MsgBox") {
        EXPECT_EQ(guasto.stile, messaggi[0].stile);
    }
    verificaNienteRimasto(guasto.lockLeggibili);
}

// Writes one key of menu.ini in the demo folder; a failed write is a fatal failure.
void scriviMenu(const QString &demo, const QString &sezione, const QString &chiave,
                const QString &valore)
{
    ASSERT_TRUE(ini::writeString(demo + u"/menu.ini"_s, sezione, chiave, valore));
}

// A connect text with its password written in menu.ini: the stand-in ignores it and says so in
// its window, and the program's start-up says which setting is empty and where it belongs. The
// password shows nowhere.
TEST_F(AvvioE2e, ACredentialInMenuIniIsShownByTheStandInAndNamedByTheProgram)
{
    scriviMenu(corsa.demo(), u"Valori"_s, u"NomeDBAzie"_s, u"ODBC;DSN=ditta;UID=sa;PWD=segreta"_s);

    const CorsaProgramma::Esito esito = menu(u"FrmQuibelDir"_s, true);

    ASSERT_TRUE(esito.finito) << esito.uscita.constData();
    EXPECT_EQ(QProcess::NormalExit, esito.stato);
    EXPECT_EQ(1, esito.codice) << esito.uscita.constData();
    const QList<CorsaProgramma::Messaggio> messaggi = corsa.messaggi();
    ASSERT_EQ(2, messaggi.size()) << qPrintable(elenco(messaggi));
    EXPECT_EQ(u"MsgBox"_s, messaggi[0].tipo);
    EXPECT_EQ(u"Valore \"NomeDBAzie\" di \"menu.ini\" ignorato: contiene una credenziale, che va "
              "nella sezione [Segreti] del file \"segreti.ini\" ("_s
                  + corsa.demo() + u"/segreti.ini)"_s,
              messaggi[0].testo);
    EXPECT_EQ(u"msgCom"_s, messaggi[1].tipo);
    EXPECT_EQ(u"Errore(3024): Impossibile trovare il file (nome del database vuoto: il valore del "
              "menu \"NomeDBAzie\" è vuoto; va nelle impostazioni del menu, \"menu.ini\" sezione "
              "[Valori], o in \"segreti.ini\" sezione [Segreti] se contiene una password) - "
              "GestDatabase"_s.toStdString(),
              messaggi[1].testo.toStdString());
    EXPECT_FALSE(elenco(messaggi).contains(u"segreta"_s));
    EXPECT_FALSE(esito.uscita.contains("segreta")) << esito.uscita.constData();
    verificaNienteRimasto();
}

// Six ways to spoil the company; the last argument turns each Guasto's nome into the instance
// name.
INSTANTIATE_TEST_SUITE_P(
    Avvio, GuastoAvvio,
    testing::Values(
        Guasto{"NessunIni",
               [](const QString &demo) {
                   // With FileIni empty and teldox.ini removed there is no ini to read; a MsgBox
                   // with style 16 is expected.
                   scriviMenu(demo, u"Menu"_s, u"FileIni"_s, QString());
                   ASSERT_TRUE(QFile::remove(demo + u"/teldox.ini"_s));
               },
               u"MsgBox"_s, u"File ini non trovato\r\nSistemare e rieseguire"_s, 16},
        Guasto{"IniSenzaSecondoFile",
               [](const QString &demo) {
                   // FileIni names a file that does not exist in the demo folder.
                   scriviMenu(demo, u"Menu"_s, u"FileIni"_s, demo + u"/manca.ini"_s);
               },
               u"MsgBox"_s,
               u"File di inizializzazione non trovato\no con informazioni non corrette.\n"
               u"Correggere e rieseguire il programma."_s,
               16},
        Guasto{"DatabaseAziendaMancante",
               [](const QString &demo) {
                   // NomeDBAzie names a missing file, and the expected msgCom quotes that full
                   // path.
                   scriviMenu(demo, u"Valori"_s, u"NomeDBAzie"_s, demo + u"/manca.db"_s);
               },
               u"msgCom"_s,
               u"Errore(3024): Impossibile trovare il file (§demo§/manca.db) - GestDatabase"_s},
        Guasto{"DatabaseAziendaIllegibile",
               [](const QString &demo) {
                   // 4096 bytes of 'x' replace azienda.db, so it is no longer a SQLite database;
                   // lockLeggibili is false because the lock rows cannot be read from it.
                   ASSERT_TRUE(sc_test::writeBytes(demo + u"/azienda.db"_s, QByteArray(4096, 'x')));
               },
               u"msgCom"_s,
               u"Errore(3343): Formato di database non riconosciuto (file is not a database) - "
               u"GestDatabase"_s,
               0, false},
        Guasto{"DatabaseMenuMancante",
               [](const QString &demo) {
                   // teldox.ini names the relative "manca.db"; the expected message shows it
                   // resolved against the demo folder, as "§demo§/manca.db".
                   ASSERT_TRUE(
                       ini::writeString(demo + u"/teldox.ini"_s, u"Menu", u"NomeDB", u"manca.db"));
               },
               u"msgCom"_s,
               u"Errore(3024): Impossibile trovare il file (§demo§/manca.db) - GestDatabase"_s},
        Guasto{"ParametroAziendaNonNumerico",
               [](const QString &demo) {
                   // A non-numeric value for Mag.NumDecQta is expected to give error 13 with
                   // MsgBox style 0.
                   scriviMenu(demo, u"Valori"_s, u"Mag.NumDecQta"_s, u"due"_s);
               },
               u"MsgBox"_s,
               u"Errore (13): Tipo non corrispondente\r\n"
               u"Probabilmente il menù non è stato avviato correttamente"_s,
               0}),
    [](const testing::TestParamInfo<Guasto> &info) { return std::string(info.param.nome); });

} // namespace
