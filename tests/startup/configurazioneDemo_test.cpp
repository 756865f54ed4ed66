#include "AziendaDemo.h"
#include "ConfigFixture.h"
#include "startup/apriIniDatabase.h"
#include "startup/dbMenu.h"
#include "startup/parametriAzienda.h"
#include "suite/ini/profile.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LavoroFinto final : public LavoroStampaFont
{
public:
    void FontAdd(const QString &psNome, const FontPersonale &) override { nomi << psNome; }
    QStringList nomi;
};

/// The demo company as the menu stand-in offers it: its named values and secrets in the menu.
class ConfigurazioneDemoTest : public sc_test::ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        const QString demo = cartella.filePath(u"demo"_s);
        ASSERT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(demo, false));
        const QString menuIni = QDir(demo).filePath(u"menu.ini"_s);
        for (const QString &nome : ini::keyNames(menuIni, u"Valori"))
            menu.impostaValore(nome, ini::readString(menuIni, u"Valori", nome, QString()));
        const QString segreti = QDir(demo).filePath(u"segreti.ini"_s);
        for (const QString &nome : ini::keyNames(segreti, u"Segreti"))
            menu.impostaValore(nome, ini::readString(segreti, u"Segreti", nome, QString()));
        menu.nomeTerminale = ini::readString(menuIni, u"Menu", u"NomeTerminale", QString());
        StatoProgramma &stato = Programma();
        stato.PathIniPrincipale = ini::readString(menuIni, u"Menu", u"FileIni", QString());
        stato.NomeDbAzienda = menu.valore(u"NomeDBAzie"_s).toText();
        stato.ConnectDbAzienda = menu.valore(u"ConnectDBAzie"_s).toText();
        GestDatabase::installa(&db);
        stato.ChiaveProgramma = u"StampaFatture"_s;
    }

    GestDatabase db;
};

TEST_F(ConfigurazioneDemoTest, OpensTheDemoCompanyAndItsMenuDatabase)
{
    StatoProgramma &stato = Programma();

    ASSERT_EQ(0, ApriIniDatabase(u"teldox.ini"_s, db, stato.sIdDbAzienda));
    ASSERT_TRUE(ChiaveDbValida(stato.sIdDbAzienda));
    LeggiParametriAzienda();
    ASSERT_EQ(0, ApriDbMenu());

    EXPECT_EQ(u"Orobica Forniture Tecniche S.r.l."_s, stato.DescAzienda);
    EXPECT_EQ(2, stato.DecimaliQta);
    EXPECT_EQ(stato.PathIniPrincipale, stato.PathIniSecondario);
    EXPECT_TRUE(ChiaveDbValida(stato.sIdDbMenu));
    LavoroFinto lavoro;
    CaricaFontPersonali(lavoro);
    EXPECT_EQ((QStringList{u"FFPers-§-01"_s, u"FFPers-§-02"_s, u"FFPers-§-03"_s}), lavoro.nomi);
    QString corpo;
    QString oggetto;
    EXPECT_TRUE(LeggiScriviAppoggio(u"FatEmail"_s, 1, corpo, false, false, oggetto, true));
    EXPECT_EQ(u"§D.FattDocumenti.Descrizione§ n. §NumDoc§ del §DataDoc§ - Orobica Forniture "
              "Tecniche S.r.l."_s,
              oggetto);
    EXPECT_TRUE(corpo.startsWith(u"Gentile §Cliente§,\n"_s)) << qPrintable(corpo);
    QString descrizione;
    QString codice;
    CaricaTipiPagamentoFE(u"MP01"_s, descrizione, codice);
    EXPECT_EQ(u"Contanti"_s, descrizione);
    EXPECT_EQ(u"CONT"_s, codice);
    EXPECT_TRUE(servizio.messaggi().isEmpty()) << servizio.testi().join(u'\n').toStdString();
    EXPECT_TRUE(chiusureFatali.isEmpty());
}

} // namespace
