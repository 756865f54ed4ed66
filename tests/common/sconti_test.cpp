#include "common/sconti.h"
#include "runtime/VbError.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

// Every way a chain is read: steps compose as 100 - (100 - t)(100 - d) / 100 from the start.
TEST(CalcolaScontoTotale, ComposesTheStepsOfAChain)
{
    struct Case
    {
        QString catena;
        double inizio;
        qint16 decimali;
        double atteso;
        bool errore;
    };
    const std::vector<Case> cases = {
        {u"10+5"_s, 0, 6, 14.5, false},
        {u"10+5+2"_s, 0, 6, 16.21, false},
        {u"10-5"_s, 0, 6, 5.5, false},
        {u"-10"_s, 0, 6, -10, false},
        {u"10,5+5"_s, 0, 6, 14.975, false},
        {u"10 + 5"_s, 0, 6, 14.5, false}, // blanks between steps
        {u"20+"_s, 0, 6, 20, false},      // a sign at the end is never applied
        {u"+10"_s, 0, 6, 10, false},      // the empty first step reads as 0
        {u"5"_s, 10, 6, 14.5, false},     // from a starting percentage
        {u"10+5+2"_s, 0, 1, 16.2, false},
        {u"33,333333+33,333333"_s, 0, 2, 55.56, false},
        {u""_s, 7.123456789, 2, 7.123456789, false}, // empty: the start, not rounded
        {u"   "_s, 3, 2, 3, false},
        {u"10+-5"_s, 3, 6, 3, true},
        {u"10+ +5"_s, 3, 6, 3, true},
        {u"10.5"_s, 3, 6, 3, true},
        {u"10%"_s, 3, 6, 3, true},
        {u"--5"_s, 3, 6, 3, true},
    };
    for (const Case &c : cases) {
        bool errore = !c.errore;
        EXPECT_EQ(c.atteso, CalcolaScontoTotale(c.catena, &errore, c.inizio, c.decimali))
            << c.catena.toStdString();
        EXPECT_EQ(c.errore, errore) << c.catena.toStdString();
    }
}

TEST(CalcolaScontoTotale, DecimalsMinus999LeaveTheTotalUnrounded)
{
    double atteso = 0;
    for (const double sconto : {10.0, 5.0, 2.5})
        atteso = 100 - (100 - atteso) * (100 - sconto) / 100;
    EXPECT_EQ(atteso, CalcolaScontoTotale(u"10+5+2,5"_s, nullptr, 0, -999));
    EXPECT_EQ(16.6375, CalcolaScontoTotale(u"10+5+2,5"_s));
}

TEST(ControllaStringaSconti, AcceptsDigitsSignsCommasAndBlanksOnly)
{
    for (const QString &valida : {u""_s, u"10 + 5"_s, u"10,5-3"_s, u" - 10 "_s, u"20+"_s})
        EXPECT_TRUE(ControllaStringaSconti(valida)) << valida.toStdString();
    for (const QString &errata :
         {u"10+-5"_s, u"10-+5"_s, u"10 - - 5"_s, u"++10"_s, u"10.5"_s, u"10%"_s, u"a"_s})
        EXPECT_FALSE(ControllaStringaSconti(errata)) << errata.toStdString();
}

TEST(ScomponiSconti, SplitsTheChainIntoSignedStepsFromIndexOne)
{
    struct Case
    {
        QString catena;
        qint16 passi;
        QList<Variant> valori;
    };
    const QList<Variant> intatto = {Variant(u"x"_s)};
    const std::vector<Case> cases = {
        {u"10+5,5-3"_s, 3, {Variant(), Variant(10.0), Variant(5.5), Variant(-3.0)}},
        {u" 10-2 "_s, 2, {Variant(), Variant(10.0), Variant(-2.0)}},
        {u"20+"_s, 1, {Variant(), Variant(20.0)}},
        {u"+10"_s, 2, {Variant(), Variant(0.0), Variant(10.0)}},
        {u"7"_s, 1, {Variant(), Variant(7.0)}},
        {u""_s, 0, intatto},
        {u"  "_s, 0, intatto},
        {u"10+-5"_s, -1, intatto},
        {u"10.5"_s, -1, intatto},
    };
    for (const Case &c : cases) {
        QList<Variant> valori = intatto;
        EXPECT_EQ(c.passi, ScomponiSconti(c.catena, valori)) << c.catena.toStdString();
        EXPECT_EQ(c.valori, valori) << c.catena.toStdString();
    }
}

TEST(ComponiSconti, JoinsStepsSkippingEmptyAndZero)
{
    EXPECT_EQ(u"10+5-2"_s, ComponiSconti({Variant(), Variant(10), Variant(5), Variant(-2)}));
    EXPECT_EQ(u"-3"_s, ComponiSconti({Variant(), Variant(-3.0)}));
    EXPECT_EQ(u"10+5"_s, ComponiSconti({Variant(u"10"_s), Variant(u""_s), Variant(u"0"_s),
                                        Variant(u" 5 "_s)}));
    EXPECT_EQ(u"10+5,5"_s, ComponiSconti({Variant(u"10"_s), Variant(5.5)}));
    EXPECT_EQ(u""_s, ComponiSconti({}));

    QList<Variant> passi;
    ScomponiSconti(u"10+5,5-3"_s, passi);
    EXPECT_EQ(u"10+5,5-3"_s, ComponiSconti(passi));
}

TEST(ImportoScontato, RoundsToTheDecimalsOrToEightWithoutTheFlag)
{
    struct Case
    {
        Variant importo;
        double perc;
        qint16 decimali;
        bool arrotonda;
        double atteso;
    };
    const std::vector<Case> cases = {
        {Variant(100), 12.5, 2, true, 87.5},
        {Variant(9.99), 10, 2, true, 8.99},
        {Variant(9.99), 10, 2, false, 8.991},
        {Variant(Currency::fromRaw(100500)), 33.333333, 2, true, 6.7},
        // The amount becomes floating point: 10.05 - 3.3499999665, kept to 8 decimals.
        {Variant(Currency::fromRaw(100500)), 33.333333, 2, false, 6.70000003},
        {Variant(100), -10, 2, true, 110},
        {Variant(u"100"_s), 10, 0, true, 90},
        {Variant(0.125), 0, 2, true, 0.13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.atteso, ImportoScontato(c.importo, c.perc, c.decimali, c.arrotonda))
            << c.importo.toText().toStdString() << " " << c.perc;
        EXPECT_EQ(c.atteso, ImportoScontatoArr(c.importo, c.perc, c.arrotonda, c.decimali));
    }
}

TEST(ImportoDaScontato, UndoesTheDiscount)
{
    struct Case
    {
        Variant importo;
        double perc;
        qint16 decimali;
        bool arrotonda;
        double atteso;
    };
    const std::vector<Case> cases = {
        {Variant(87.5), 12.5, 2, true, 100},      {Variant(90), 10, 2, false, 100},
        {Variant(10), 3, 2, true, 10.31},         {Variant(10), 3, 2, false, 10.30927835},
        {Variant(10.005), 100, 2, true, 10.01}, // 100 %: the amount itself, rounded
        {Variant(10.005), 100, 2, false, 10.005},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.atteso, ImportoDaScontato(c.importo, c.perc, c.decimali, c.arrotonda))
            << c.importo.toText().toStdString() << " " << c.perc;
        EXPECT_EQ(c.atteso, ImportoDaScontatoArr(c.importo, c.perc, c.arrotonda, c.decimali));
    }
}

// The unit price is discounted and rounded before the quantity multiplies it.
TEST(TotaleRigaScontato, RoundsTheUnitPriceThenMultiplies)
{
    EXPECT_DOUBLE_EQ(26.97, TotaleRigaScontato(Variant(9.99), Variant(3), 10, true, 2));
    EXPECT_DOUBLE_EQ(26.973, TotaleRigaScontato(Variant(9.99), Variant(3), 10, false, 2));
    EXPECT_DOUBLE_EQ(0.0, TotaleRigaScontato(Variant(9.99), Variant(0), 10, true, 2));
}

TEST(PrezzoDaTotaleScontato, DividesByTheQuantityThenUndoesTheDiscount)
{
    EXPECT_EQ(9.99, PrezzoDaTotaleScontato(Variant(26.97), Variant(3), 10, true, 2));
    EXPECT_EQ(10, PrezzoDaTotaleScontato(Variant(27), Variant(3), 10, false, 2));
    try {
        PrezzoDaTotaleScontato(Variant(26.97), Variant(0), 10, true, 2);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(vb::ErrDivisionePerZero, e.number());
    }
}
