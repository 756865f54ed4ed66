#include "footer/scIve.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList chiavi(const scIve &ive)
{
    QStringList risultato;
    for (const scIva &iva : ive.ocCollIva)
        risultato.append(iva.osIva);
    return risultato;
}

} // namespace

TEST(scIve, KeysIgnoreCaseAlsoBeyondAscii)
{
    scIve ive;
    ive.AddIva(u"a1"_s);
    ive.AddIva(u"~§~Ç"_s);

    EXPECT_TRUE(ive.obEsiste(u"A1"_s));
    EXPECT_EQ(&ive.ogIva(u"a1"_s), &ive.ogIva(u"A1"_s));
    EXPECT_TRUE(ive.obEsiste(u"~§~ç"_s));
    EXPECT_FALSE(ive.obEsiste(u"22"_s));
}

TEST(scIve, AbsentKeysFailAndDuplicatesLeaveTheEntry)
{
    scIve ive;
    ive.AddIva(u"22"_s);
    ive.odSVal(u"22"_s, Currency(5));

    EXPECT_EQ(5, vbtest::errorOf([&] { ive.ogIva(u"10"_s); }));
    EXPECT_EQ(5, vbtest::errorOf([&] { ive.odImpon(u"10"_s); }));
    EXPECT_EQ(457, vbtest::errorOf([&] { ive.AddIva(u"22"_s); }));
    EXPECT_EQ(Currency(5), ive.odSVal(u"22"_s));
    EXPECT_EQ(1, ive.ocCollIva.Conteggio());
}

TEST(scIve, TheOrderOfFirstAdditionSurvivesARemoval)
{
    scIve ive;
    for (const QString &k : {u"22"_s, u"10"_s, u"~§~Ç"_s, u"4"_s})
        ive.AddIva(k);

    ive.ocCollIva.Rimuovi(u"~§~Ç"_s);

    EXPECT_EQ((QStringList{u"22"_s, u"10"_s, u"4"_s}), chiavi(ive));
}

TEST(scIve, ClearGivesFreshEntriesToKeysUsedBefore)
{
    scIve ive;
    ive.Clear();
    ive.AddIva(u"22"_s);
    ive.odImpon(u"22"_s, Currency(100));
    ive.ogIva(u"22"_s).AddControP(u"60100001"_s, QString(), QString());

    ive.Clear();
    ive.AddIva(u"22"_s);

    EXPECT_EQ(Currency(), ive.odImpon(u"22"_s));
    EXPECT_EQ(0, ive.ogIva(u"22"_s).ocCollControPte.Conteggio());
}

TEST(scIva, AnAccountIsBornWithItsSliceAndAbsentAccountsFail)
{
    scIva iva;
    EXPECT_FALSE(iva.obCPEsiste(u"A"_s));
    EXPECT_EQ(5, vbtest::errorOf([&] { iva.obCdcCompEsiste(u"A"_s, QString(), QString()); }));

    iva.AddControP(u"A"_s, u"CC1"_s, u"M"_s);

    EXPECT_TRUE(iva.obCdcCompEsiste(u"a"_s, u"CC1"_s, u"M"_s));
    EXPECT_EQ(1, iva.ogControp(u"A"_s).ocCdcCompetenza.Conteggio());
    EXPECT_EQ(u"CCC1DM"_s, iva.ogCdcComp(u"A"_s, u"CC1"_s, u"M"_s).osKey);
    EXPECT_EQ(457, vbtest::errorOf([&] { iva.AddControP(u"A"_s, QString(), QString()); }));
    EXPECT_EQ(1, iva.ocCollControPte.Conteggio());
}

TEST(scIva, SlicesWhoseKeysCollideShareOneSlice)
{
    scIva iva;
    iva.AddControP(u"A"_s, u"AD"_s, QString());

    EXPECT_TRUE(iva.obCdcCompEsiste(u"A"_s, u"A"_s, u"D"_s));
    EXPECT_EQ(u"AD"_s, iva.ogCdcComp(u"A"_s, u"A"_s, u"D"_s).osCentroDiCosto);
}

TEST(scIva, EachLevelOfAnAccountAmountIsSetAlone)
{
    scIva iva;
    iva.AddControP(u"A"_s, QString(), QString());
    iva.AddCdcComp(u"A"_s, u"CC"_s, QString());

    iva.odCPSVal(u"A"_s, true, QString(), QString(), Currency(7));
    iva.odCPSVal(u"A"_s, false, u"CC"_s, QString(), Currency(3));

    EXPECT_EQ(Currency(7), iva.odCPSVal(u"A"_s, true, u"CC"_s, QString()));
    EXPECT_EQ(Currency(3), iva.ogCdcComp(u"A"_s, u"CC"_s, QString()).odSVal);
    EXPECT_EQ(Currency(), iva.ogCdcComp(u"A"_s, QString(), QString()).odSVal);
    EXPECT_EQ(Currency(), iva.odSVal);
    EXPECT_EQ(Currency(3), iva.odCPSIvaOmaggioT(u"A"_s, true, QString(), QString()) + Currency(3));
    EXPECT_EQ(5, vbtest::errorOf([&] { iva.odCPImpon(u"A"_s, false, u"X"_s, QString()); }));
}

TEST(scIva, DiscountStepsGrowByCopyingTheLastStep)
{
    scIva iva;
    EXPECT_EQ(9, vbtest::errorOf([&] { iva.odMerceSco(1, 1.0); }));

    iva.PrepMerceSco(2);
    EXPECT_EQ(2, iva.oiNumSconti);
    EXPECT_EQ(0.0, iva.odMerceSco(2));
    iva.odMerceSco(2, 90.5);
    iva.PrepMerceSco(4);
    iva.PrepMerceSco(3);

    EXPECT_EQ(4, iva.oiNumSconti);
    EXPECT_EQ(90.5, iva.odMerceSco(3));
    EXPECT_EQ(90.5, iva.odMerceSco(4));
    EXPECT_EQ(0.0, iva.odMerceSco(1));
}

TEST(scIva, WithoutThatStepTheGoodsAreRead)
{
    scIva iva;
    iva.odMerce = Currency(120);
    EXPECT_EQ(120.0, iva.odMerceSco(1));

    iva.PrepMerceSco(4);
    EXPECT_EQ(120.0, iva.odMerceSco(5));
    EXPECT_EQ(0.0, iva.odMerceSco(0));
    EXPECT_EQ(9, vbtest::errorOf([&] { iva.odMerceSco(-1); }));
}
