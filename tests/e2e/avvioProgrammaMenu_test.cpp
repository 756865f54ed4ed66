// The start-up as the menu sees it: the menu stand-in's engine runs inside the test, the
// program is a process of its own on a fresh demo company. The menu records every operation the
// program asks for, and can launch a window that it does not offer itself.
#include "LancioProgramma.h"
#include "MenuServer.h"
#include "MenuStandin.h"
#include "e2e/CorsaProgramma.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString Programma = QStringLiteral(SC_PROGRAMMA);
constexpr int LimiteMs = 20000;

/// Operations that only read values: left out of the sequence the tests compare.
bool soloLettura(const QString &operazione)
{
    static const QStringList letture{u"LeggiValore"_s, u"LeggiValoreTipo"_s, u"FileIni"_s,
                                     u"DataLavoro"_s,  u"NomeTerminale"_s,   u"Utente"_s,
                                     u"DatiLancio"_s,  u"RegistraPassaA"_s};
    return letture.contains(operazione);
}

class AvvioVistoDalMenu : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corsa.valida());
        // The menu's own debug output would bury a failure's report.
        QLoggingCategory::setFilterRules(u"sc.*.debug=false"_s);
        QString errore;
        ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
        corsa.applicaAmbiente();
        ASSERT_TRUE(menu.avvia(corsa.demo(), corsa.socket(), &errore)) << qPrintable(errore);
    }

    /// Runs the event loop until the program has ended (its exit code), at most LimiteMs.
    std::optional<int> attendiFine()
    {
        std::optional<int> codice;
        QEventLoop ciclo;
        QObject::connect(&menu.lancio(), &LancioProgramma::terminato, &ciclo, [&](int c) {
            codice = c;
            ciclo.quit();
        });
        QTimer::singleShot(LimiteMs, &ciclo, &QEventLoop::quit);
        ciclo.exec();
        return codice;
    }

    /// What the program asked or told, as "Operation(arguments)", reads and the menu's own
    /// polling left out.
    QStringList sequenza()
    {
        QStringList righe;
        for (const MenuServer::Evento &e : menu.server().eventi()) {
            if (soloLettura(e.operazione))
                continue;
            if (e.operazione == u"Comando inviato" && e.argomenti.value(0) == u"preppassaa")
                continue;
            righe << e.operazione + u'(' + e.argomenti.join(u", "_s) + u')';
        }
        return righe;
    }

    CorsaProgramma corsa;
    MenuStandin menu;
};

TEST_F(AvvioVistoDalMenu, RegistersAddsItsSegmentAndLeavesOnFine)
{
    QObject::connect(&menu, &MenuStandin::finestraAperta, &menu,
                     [this] { menu.server().chiudiProgramma([](const MenuCanale::Esito &) {}); });
    menu.attendiApertura(u"FrmQuibelDir"_s);
    QString errore;
    ASSERT_TRUE(menu.apriFinestra(u"FrmQuibelDir"_s, &errore)) << qPrintable(errore);

    const std::optional<int> codice = attendiFine();

    ASSERT_TRUE(codice.has_value());
    EXPECT_EQ(0, *codice);
    const QStringList righe = sequenza();
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_TRUE(righe[0].startsWith(u"Connetti("_s)) << qPrintable(righe[0]);
    EXPECT_TRUE(righe[0].endsWith(u", StampaFatture, FrmQuibelDir)"_s)) << qPrintable(righe[0]);
    const QStringList resto = righe.mid(1);
    EXPECT_EQ(
        (QStringList{u"InviaComando(PrepProcCorr, Tutti, )"_s,
                     u"InviaComando(AddSeg, Tutti, (38; Menu))"_s, u"Comando inviato(fine, )"_s,
                     u"FormChiusa(FrmQuibelDir)"_s, u"Disconnetti()"_s}),
        resto);
    EXPECT_TRUE(corsa.messaggi().isEmpty());
    EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    EXPECT_EQ(0, corsa.righeLock());
}

TEST_F(AvvioVistoDalMenu, UnknownWindowIsReportedAndTheProgramEnds)
{
    const QString finestra = u"FrmSconosciuta"_s;
    const QStringList argomenti = LancioProgramma::argomenti(
        menu.server().preparaLancio(finestra), u"StampaFatture"_s, finestra, finestra,
        menu.impostazioni().impostazione(u"FileIni"_s));
    QString errore;
    ASSERT_TRUE(menu.lancio().avvia(Programma, argomenti, menu.server().percorsoSocket(), &errore))
        << qPrintable(errore);

    const std::optional<int> codice = attendiFine();

    ASSERT_TRUE(codice.has_value());
    EXPECT_EQ(1, *codice);
    const QList<CorsaProgramma::Messaggio> messaggi = corsa.messaggi();
    ASSERT_EQ(1, messaggi.size());
    EXPECT_EQ(u"MsgBox"_s, messaggi[0].tipo);
    EXPECT_EQ("La form richiesta e' inesistente", messaggi[0].testo.toStdString());
    EXPECT_EQ(0, messaggi[0].stile);
    const QStringList righe = sequenza();
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ("Disconnetti()", righe.last().toStdString());
    EXPECT_FALSE(righe.join(u'\n').contains(u"FormChiusa"_s));
    EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    EXPECT_EQ(0, corsa.righeLock());
}

} // namespace
