#include "startup/configurazione.h"
#include "startup/parametriAzienda.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CasoTesto
{
    QString ingresso;
    QString atteso;
};

TEST(MascheraPassword, ReplacesEveryPasswordValueUpToTheNextSemicolon)
{
    const QList<CasoTesto> casi = {
        {u"ODBC;DSN=Ditta;UID=sa;PWD=segreta"_s, u"ODBC;DSN=Ditta;UID=sa;PWD=****"_s},
        {u"ODBC;DSN=Ditta;pwd=segreta;UID=sa"_s, u"ODBC;DSN=Ditta;pwd=****;UID=sa"_s},
        {u"Password=abc;Server=db1"_s, u"Password=****;Server=db1"_s},
        {u"UID=sa; Pwd = x ;APP=y"_s, u"UID=sa; Pwd = ****;APP=y"_s},
        {u"DRIVER={PostgreSQL};PWD={a;b}}c};DATABASE=d"_s,
         u"DRIVER={PostgreSQL};PWD=****;DATABASE=d"_s},
        {u"PWD=uno;PASSWORD=due"_s, u"PWD=****;PASSWORD=****"_s},
        {u"PWD="_s, u"PWD=****"_s},
        // What follows a braced value up to ";" belongs to it: the whole value is hidden.
        {u"PWD = {a}x;UID=sa"_s, u"PWD = ****;UID=sa"_s},
        // A password inside another key's braced value is no key of the connection.
        {u"APP={x;PWD=y};PWD=z"_s, u"APP={x;PWD=y};PWD=****"_s},
        {u"UID=pwd;DSN=x"_s, u"UID=pwd;DSN=x"_s},
        {u"C:\\Dati\\ditta.mdb"_s, u"C:\\Dati\\ditta.mdb"_s},
        {QString(), QString()},
    };
    for (const CasoTesto &caso : casi) {
        SCOPED_TRACE(caso.ingresso.toStdString());
        EXPECT_EQ(caso.atteso, MascheraPassword(caso.ingresso));
    }
}

TEST(ChiaveDbValida, RefusesEmptyAndErrorKeys)
{
    EXPECT_TRUE(ChiaveDbValida(u"DB1"_s));
    EXPECT_FALSE(ChiaveDbValida(QString()));
    EXPECT_FALSE(ChiaveDbValida(u"  "_s));
    EXPECT_FALSE(ChiaveDbValida(u"Err: 3031"_s));
    EXPECT_FALSE(ChiaveDbValida(u"err:5"_s));
}

struct CasoElenco
{
    QString elenco;
    QString statoAtteso;
};

TEST(StatoFinestraDaElenco, MatchesTheWorkstationAsAWholeItem)
{
    // Terminal "PC1".
    const QList<CasoElenco> casi = {
        {QString(), QString()},      {u"PC1"_s, u"2"_s},       {u"PC1,"_s, u"2"_s},
        {u"pc1,PC2,"_s, u"2"_s},     {u"PC2, PC1"_s, u"2"_s},  {u"XPC1,"_s, QString()},
        {u"PC10,PC2"_s, QString()},  {u"tutti"_s, u"2"_s},     {u"TUTTI,"_s, u"2"_s},
        {u"tutti,PC2"_s, QString()}, {u"tutti,PC1"_s, u"2"_s},
    };
    for (const CasoElenco &caso : casi) {
        SCOPED_TRACE(caso.elenco.toStdString());
        EXPECT_EQ(caso.statoAtteso, StatoFinestraDaElenco(caso.elenco, u"PC1"_s));
    }
}

TEST(VoceInElenco, ComparesWholeItemsWithoutRegardToCase)
{
    EXPECT_TRUE(VoceInElenco(u"A, b ,C"_s, u"B"_s));
    EXPECT_FALSE(VoceInElenco(u"AB,C"_s, u"B"_s));
    EXPECT_FALSE(VoceInElenco(u"A,,C"_s, QString()));
}

TEST(ColoreDaTesto, ReadsTheNumberAtTheStart)
{
    EXPECT_EQ(0, ColoreDaTesto(QString()));
    EXPECT_EQ(0, ColoreDaTesto(u"abc"_s));
    EXPECT_EQ(255, ColoreDaTesto(u"255 rosso"_s));
    EXPECT_EQ(13, ColoreDaTesto(u"  12.6x"_s));
    EXPECT_EQ(0xFF8080, ColoreDaTesto(u"&HFF8080"_s));
}

} // namespace
