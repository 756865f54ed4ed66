#include "AziendaDemo.h"
#include "ConfigFixture.h"
#include "core/scMenuComandiClie.h"
#include "startup/avvioProgramma.h"
#include "suite/decode/FormAiuto.h"
#include "suite/decode/TeldoxAiutoDecod.h"
#include "suite/ini/profile.h"
#include "suite/menu/ListaValori.h"
#include "suite/messages/ImpostazioniMessaggi.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/comandiMenu.h"
#include "ui_common/formAperte.h"
#include "ui_common/frmPrincipale.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

const QString MenuNonInEsecuzione = u"Il menu principale non è in esecuzione\r\n"
                                    u"Questo programma non può essere eseguito autonomamente"_s;

/// The start-up in this process against the demo company: the menu is the scripted one, with
/// the demo's named values and the answers "Processo" to "PrepProcCorr" and "Processo/38" to
/// "AddSeg"; the close does not end the test's process.
class AvvioProgrammaTest : public sc_test::ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        demo = cartella.filePath(u"demo"_s);
        ASSERT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(demo, false));
        const QString menuIni = demo + u"/menu.ini"_s;
        for (const QString &nome : ini::keyNames(menuIni, u"Valori"))
            menu.impostaValore(nome, ini::readString(menuIni, u"Valori", nome, QString()));
        const QString segreti = demo + u"/segreti.ini"_s;
        for (const QString &nome : ini::keyNames(segreti, u"Segreti"))
            menu.impostaValore(nome, ini::readString(segreti, u"Segreti", nome, QString()));
        menu.fileIni = demo + u"/teldox.ini"_s;
        menu.datiLancio.osParam = u"/F FrmQuibelDir"_s;
        menu.impostaRisposta(u"PrepProcCorr"_s, u"Processo"_s);
        menu.impostaRisposta(u"AddSeg"_s, u"Processo/38"_s);

        StatoProgramma &stato = Programma();
        // The start-up takes the menu client from the program's command holder.
        auto *comandi = new scMenuComandiClie(&EseguiComandoMenu, menu);
        stato.possessoMenuComandi = std::shared_ptr<scMenuComandiClie>(
            comandi, [](scMenuComandiClie *holder) { holder->deleteLater(); });
        stato.ogMenuComandi = comandi;
        stato.ogMenuClient = nullptr;
        stato.ogFinestraConnessione = nullptr;
        stato.FineProcesso = [this] { ++fini; };
        stato.RigaComando = u"/M chiave /P StampaFatture FrmQuibelDir /F FrmQuibelDir"_s;
    }

    void TearDown() override
    {
        if (Finestre().ofrmPrincipale)
            TerminaProgramma();
        delete Finestre().ofrmSceltaStamForm.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        impostazioniMessaggi() = ImpostazioniMessaggi{};
        ConfigTest::TearDown();
    }

    /// The parameter of the last "AddSeg" sent to the menu.
    Variant parametroAddSeg() const
    {
        for (qsizetype i = menu.comandi.size() - 1; i >= 0; --i) {
            if (menu.comandi[i].comando == u"AddSeg")
                return menu.comandi[i].parametro;
        }
        return Variant();
    }

    /// The start-up stopped and asked for the close at once.
    static void verificaFermato()
    {
        EXPECT_TRUE(Programma().AvvioFallito);
        frmPrincipale &principale = FormPrincipale();
        EXPECT_EQ(0, principale.oiChiudi);
        EXPECT_TRUE(principale.timChiudi()->isActive());
        EXPECT_FALSE(CercaFormAperta(u"FrmQuibelDir"_s));
    }

    /// Runs a statement on the file through a connection of its own, as another program would,
    /// without waiting for a lock: the error's text, empty when it ran.
    static QString scriviAltroProgramma(const QString &file, const QString &sql)
    {
        const QString nome = u"altro_programma"_s;
        QString errore;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, nome);
            db.setDatabaseName(file);
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
            if (!db.open()) {
                errore = db.lastError().text();
            } else {
                QSqlQuery istruzione(db);
                if (!istruzione.exec(sql))
                    errore = istruzione.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(nome);
        return errore;
    }

    QString demo;
    int fini = 0;
};

TEST_F(AvvioProgrammaTest, OpensTheRequestedWindowWithTheCompanySettings)
{
    Main();

    const StatoProgramma &stato = Programma();
    EXPECT_TRUE(servizio.messaggi().isEmpty()) << qPrintable(servizio.testi().join(u'\n'));
    EXPECT_FALSE(stato.AvvioFallito);
    EXPECT_TRUE(CercaFormAperta(u"FrmQuibelDir"_s));
    EXPECT_EQ(u"chiave"_s, stato.ChiaveMenu);
    EXPECT_EQ(u"StampaFatture"_s, stato.ChiaveProgramma);
    EXPECT_EQ(u"FrmQuibelDir"_s, stato.ChiaveSecondaria);
    ASSERT_FALSE(menu.chiamate.isEmpty());
    EXPECT_EQ(u"Connetti(chiave,StampaFatture,FrmQuibelDir)"_s, menu.chiamate.first());
    EXPECT_EQ(u"InviaComando(PrepProcCorr,Tutti)"_s, menu.chiamate.value(1));
    EXPECT_EQ(u"Processo/38"_s, stato.TestoProcesso);
    EXPECT_EQ(demo + u"/teldox.ini"_s, stato.PathIniPrincipale);
    EXPECT_EQ(u"Orobica Forniture Tecniche S.r.l."_s, stato.DescAzienda);
    EXPECT_TRUE(ChiaveDbValida(stato.sIdDbAzienda));
    EXPECT_TRUE(ChiaveDbValida(stato.sIdDbMenu));
    EXPECT_NE(nullptr, Finestre().ofrmSceltaStamForm.data());
    // The demo's "Risoluzione Video": Generale 1, every other factor -2.
    EXPECT_DOUBLE_EQ(1, stato.FattoreStaVid);
    EXPECT_DOUBLE_EQ(1, stato.FattoreMsgCom);
    EXPECT_DOUBLE_EQ(1, impostazioniMessaggi().fattoreMsgCom);
    EXPECT_EQ(demo + u"/immagini"_s, QDir::cleanPath(stato.DirImgEmail));
    EXPECT_EQ(u"01/01/1900"_s, stato.DataMinima);
    EXPECT_FALSE(stato.bArrUnitIntermedio);

    auto *libreria = dynamic_cast<TeldoxAiutoDecod *>(stato.ogTeldoxAiuto);
    ASSERT_NE(nullptr, libreria);
    EXPECT_TRUE(libreria->inizializzata());
    EXPECT_EQ(&menu, libreria->menuClient());
    EXPECT_EQ(stato.sIdDbAzienda, libreria->idDbAzienda());
    EXPECT_EQ(u"dd/mm/yyyy"_s, libreria->formatoData());
    EXPECT_EQ(stato.PathDbMenu, libreria->valore(u"PathDbMenu"_s).toText());
    EXPECT_EQ(demo + u"/menu.db"_s, stato.PathDbMenu);
    ASSERT_NE(nullptr, stato.ogFrmAiuto);
    EXPECT_DOUBLE_EQ(1, stato.ogFrmAiuto->odRisVid);
    EXPECT_FALSE(stato.ogFrmAiuto->obLockSpostaCurs);
}

TEST_F(AvvioProgrammaTest, PersonalSettingsReachTheHelpFormAndTheRounding)
{
    menu.impostaPersonale(u"Help"_s, u"HlpSpost"_s, u"3"_s);
    menu.impostaPersonale(u"Tutti"_s, u"ArrUnitIntermedio"_s, u"s"_s);
    menu.impostaPersonale(u"Tutti"_s, u"DataMinima"_s, u"01/01/2000"_s);

    AvvioProgramma(38);

    const StatoProgramma &stato = Programma();
    ASSERT_NE(nullptr, stato.ogFrmAiuto);
    EXPECT_TRUE(stato.ogFrmAiuto->obLockSpostaCurs);
    EXPECT_EQ(3, stato.ogFrmAiuto->oiSpostaCurs);
    EXPECT_TRUE(stato.bArrUnitIntermedio);
    EXPECT_EQ(u"01/01/2000"_s, stato.DataMinima);
}

/// "VersMenu" and what "AddSeg" carries: the list (38, process text), whose answer becomes the
/// process text, or 38 alone.
struct CasoVersione
{
    const char *versione;
    bool conLista;
};

void PrintTo(const CasoVersione &caso, std::ostream *os)
{
    *os << '"' << caso.versione << '"';
}

class AvvioVersioneMenu : public AvvioProgrammaTest,
                          public testing::WithParamInterface<CasoVersione>
{
};

TEST_P(AvvioVersioneMenu, AddSegCarriesTheListFromVersion107)
{
    menu.impostaValore(u"VersMenu"_s, QString::fromLatin1(GetParam().versione));

    AvvioProgramma(38);

    const Variant parametro = parametroAddSeg();
    if (GetParam().conLista) {
        ASSERT_TRUE(eLista(parametro));
        EXPECT_EQ(38, elementoLista(parametro, 0).toLong());
        EXPECT_EQ(u"Processo"_s, elementoLista(parametro, 1).toText());
        EXPECT_EQ(u"Processo/38"_s, Programma().TestoProcesso);
    } else {
        ASSERT_FALSE(eLista(parametro));
        EXPECT_EQ(38, parametro.toLong());
        EXPECT_EQ(u"Processo"_s, Programma().TestoProcesso);
    }
    EXPECT_TRUE(CercaFormAperta(u"FrmQuibelDir"_s));
}

INSTANTIATE_TEST_SUITE_P(Versioni, AvvioVersioneMenu,
                         testing::Values(CasoVersione{"1.07", true}, CasoVersione{"1,07", true},
                                         CasoVersione{"2", true}, CasoVersione{"1.06", false},
                                         CasoVersione{"", false}));

TEST_F(AvvioProgrammaTest, MenuNotRunningShowsTheMessageWindowAndStops)
{
    menu.menuAssente = true;

    AvvioProgramma(38);

    ASSERT_EQ(1, servizio.messaggi().size());
    EXPECT_EQ(u"msgCom"_s, servizio.messaggi()[0].tipo);
    EXPECT_EQ(MenuNonInEsecuzione, servizio.messaggi()[0].testo);
    EXPECT_EQ(QStringList{u"&Ok"_s}, servizio.messaggi()[0].pulsanti);
    EXPECT_EQ(80, servizio.messaggi()[0].args.piLargForm);
    EXPECT_EQ(600, servizio.messaggi()[0].args.piLatiForm);
    verificaFermato();
}

TEST_F(AvvioProgrammaTest, LaunchDataNotReadableShowsTheLinkProblem)
{
    menu.operazioniGuaste << u"DatiLancio"_s;

    AvvioProgramma(38);

    ASSERT_EQ(1, servizio.messaggi().size());
    EXPECT_EQ(u"msgCom"_s, servizio.messaggi()[0].tipo);
    EXPECT_EQ(u"Problemi col collegamento col menù\r\n"
              u"Forse questo programma non è stato lanciato correttamente"_s,
              servizio.messaggi()[0].testo);
    verificaFermato();
}

TEST_F(AvvioProgrammaTest, LaterErrorsGoToTheSystemMessageBoxByNumber)
{
    menu.operazioniGuaste << u"FileIni"_s;

    AvvioProgramma(38);

    ASSERT_EQ(1, servizio.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, servizio.messaggi()[0].tipo);
    EXPECT_EQ(MenuNonInEsecuzione, servizio.messaggi()[0].testo);
    EXPECT_EQ(16, servizio.messaggi()[0].stile);
    verificaFermato();
}

TEST_F(AvvioProgrammaTest, AnErrorOfTheCompanyParametersNamesItsNumber)
{
    menu.impostaValore(u"Mag.NumDecQta"_s, u"due"_s);

    AvvioProgramma(38);

    ASSERT_EQ(1, servizio.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, servizio.messaggi()[0].tipo);
    EXPECT_EQ(u"Errore (13): Tipo non corrispondente (valore \"due\" della chiave "
              u"Mag.NumDecQta nelle impostazioni del menu)\r\n"
              u"Probabilmente il menù non è stato avviato correttamente"_s,
              servizio.messaggi()[0].testo);
    EXPECT_EQ(0, servizio.messaggi()[0].stile);
    verificaFermato();
}

// A company database without the company's tables (a file of 0 bytes, a database never filled)
// is named in the message, which otherwise reads as for any start-up error.
TEST_F(AvvioProgrammaTest, ACompanyDatabaseWithoutTablesIsNamed)
{
    const QString file = demo + u"/azienda.db"_s;
    for (const bool vuoto : {true, false}) {
        SCOPED_TRACE(vuoto ? "0 bytes" : "another table only");
        ASSERT_TRUE(QFile::resize(file, 0));
        if (!vuoto) {
            ASSERT_EQ(QString(),
                      scriviAltroProgramma(file, u"CREATE TABLE Appunti (Testo TEXT)"_s));
        }
        const qsizetype prima = servizio.messaggi().size();

        AvvioProgramma(38);

        ASSERT_EQ(prima + 1, servizio.messaggi().size());
        EXPECT_EQ(u"MsgBox"_s, servizio.messaggi().last().tipo);
        EXPECT_EQ(u"Errore (3078): Il database dell'azienda "_s + file
                      + u" non contiene le tabelle dell'azienda\r\n"_s
                        u"Probabilmente il menù non è stato avviato correttamente"_s,
                  servizio.messaggi().last().testo);
        verificaFermato();
    }
}

/// A start-up stopped by an error, before or after the company's direct connection is open.
struct CasoAvvioFermato
{
    const char *nome;
    std::function<void(FakeMenuClient &)> guasto;
};

void PrintTo(const CasoAvvioFermato &caso, std::ostream *os)
{
    *os << caso.nome;
}

class AvvioFermato : public AvvioProgrammaTest, public testing::WithParamInterface<CasoAvvioFermato>
{
};

// The close that follows a stopped start-up runs later: the company database is released at
// once, so that another program may take the file for itself meanwhile (leaving the
// write-ahead log needs the only connection).
TEST_P(AvvioFermato, TheCompanyDatabaseIsReleasedAtOnce)
{
    GetParam().guasto(menu);

    AvvioProgramma(38);

    verificaFermato();
    const StatoProgramma &stato = Programma();
    ASSERT_TRUE(ChiaveDbValida(stato.sIdDbAzienda));
    EXPECT_FALSE(GestDatabase::globale().Aperto(stato.sIdDbAzienda));
    EXPECT_TRUE(stato.ogDbAzienda.expired());
    EXPECT_EQ(QString(),
              scriviAltroProgramma(demo + u"/azienda.db"_s, u"PRAGMA journal_mode = DELETE"_s));
    EXPECT_EQ(QString(), scriviAltroProgramma(demo + u"/azienda.db"_s,
                                              u"CREATE TABLE Appunti (Testo TEXT)"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, AvvioFermato,
    // A colour that is not a number stops the company parameters after their first reads.
    testing::Values(CasoAvvioFermato{"ColoreMenu",
                                     [](FakeMenuClient &menu) {
                                         menu.impostaValore(u"ColBackGotFocus"_s, u"giallo"_s);
                                     }},
                    // The answer to "AddSeg" comes after every connection of the start-up is open.
                    CasoAvvioFermato{"RispostaAddSeg",
                                     [](FakeMenuClient &menu) {
                                         menu.impostaRisposta(u"AddSeg"_s,
                                                              Variant::object(std::any(0)));
                                     }}),
    [](const testing::TestParamInfo<CasoAvvioFermato> &info) { return info.param.nome; });

TEST_F(AvvioProgrammaTest, CompanyKeyWithErrStopsWithoutAMessageOfItsOwn)
{
    ImpostaAperturaDatabase(
        [](GestDatabase &, const QString &, const QString &) { return u"Err: 3031"_s; });

    AvvioProgramma(38);

    EXPECT_TRUE(servizio.messaggi().isEmpty()) << qPrintable(servizio.testi().join(u'\n'));
    verificaFermato();
    EXPECT_EQ(nullptr, Programma().ogTeldoxAiuto);
}

TEST_F(AvvioProgrammaTest, MenuDatabaseThatDoesNotOpenStopsTheStartUp)
{
    ASSERT_TRUE(ini::writeString(demo + u"/teldox.ini"_s, u"Menu", u"NomeDB", u"manca.db"));

    AvvioProgramma(38);

    ASSERT_EQ(1, servizio.messaggi().size());
    EXPECT_TRUE(servizio.messaggi()[0].testo.startsWith(u"Errore(3024): "_s))
        << qPrintable(servizio.messaggi()[0].testo);
    EXPECT_EQ(QList<bool>{true}, chiusureFatali);
    verificaFermato();
    EXPECT_EQ(nullptr, Finestre().ofrmSceltaStamForm.data());
}

TEST_F(AvvioProgrammaTest, WithoutAWindowNameTheRequestIsRefused)
{
    Programma().RigaComando = u"/M chiave /P StampaFatture FrmQuibelDir"_s;

    AvvioProgramma(38);

    ASSERT_EQ(1, servizio.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, servizio.messaggi()[0].tipo);
    EXPECT_EQ(u"La form richiesta e' inesistente"_s, servizio.messaggi()[0].testo);
    EXPECT_TRUE(Programma().AvvioFallito);
    EXPECT_TRUE(FormPrincipale().timChiudi()->isActive());
}

TEST_F(AvvioProgrammaTest, TheCloseAfterAFailureRunsOnceControlIsBackAndEndsTheProcess)
{
    menu.menuAssente = true;
    AvvioProgramma(38);
    EXPECT_EQ(0, fini);

    ASSERT_TRUE(attendi([this] { return fini > 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(1, fini);
    EXPECT_EQ(nullptr, Finestre().ofrmPrincipale.data());
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
}

} // namespace
