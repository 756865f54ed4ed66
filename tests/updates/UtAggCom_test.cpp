/*
 * Tests two groups of helpers. ConvValoriRigaDoc turns a document line's total, lire and euro into
 * the unit value and three amounts written to stock, stripping VAT when ScorporaDaPrezziIvati
 * allows it. RigaOmaggio recognises gift flags. The fixture fixes lire at 0 decimals and euro at
 * 2.
 */
#include "core/StatoProgramma.h"
#include "support/ConProgramma.h"
#include "updates/UtAggCom.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Inputs (quantity, VAT kind, rate, prices-with-VAT flag, amount decimals, unit decimals, total,
// lire, euro) followed by the four expected results.
struct CasoConvValori
{
    const char *nome;
    double qta;
    QString tipoIva;
    double aliquota;
    QString prezziIvati;
    qint16 decimali, decGest;
    double totale, lire, euro;
    double attUnit, attTot, attLire, attEuro;
};

} // namespace

/// Lire without decimals, euro with two.
class ConvValoriRigaDocTest : public sc_test::ConProgramma
{
protected:
    ConvValoriRigaDocTest()
    {
        Programma().DecimaliLira = 0;
        Programma().DecimaliEuro = 2;
    }
};

TEST_F(ConvValoriRigaDocTest, AmountsWithoutVatAndTheUnitValueFromTheTotal)
{
    // 122 at 22% gives 100 and 236225 lire gives 193627, with unit 100 / 4 = 25; 200 / 3 is cut to
    // 66.66, not rounded. 0.3 / 0.1 is 2.9999999999999996 in double arithmetic, yet 3 must come
    // out. In the last case 111 / 1.1 = 100.909… gives euro 100.91 at 2 decimals, while total and
    // lire stay at 0 decimals.
    const QList<CasoConvValori> casiConv = {
        {"plain prices", 4, u"0"_s, 22, u"N"_s, 2, 2, 100, 193627, 100, 25, 100, 193627, 100},
        {"prices with VAT, kind 0", 4, u"0"_s, 22, u"S"_s, 2, 2, 122, 236225, 122, 25, 100, 193627,
         100},
        {"prices with VAT, kind 1, flag in lower case", 4, u"1"_s, 22, u"s"_s, 2, 2, 122, 236225,
         122, 25, 100, 193627, 100},
        {"exempt kind keeps the amounts", 4, u"E"_s, 22, u"S"_s, 2, 2, 122, 236225, 122, 30.5, 122,
         236225, 122},
        {"quantity 0: the unit value is the total", 0, u"0"_s, 22, u"S"_s, 2, 2, 122, 236225, 122,
         100, 100, 193627, 100},
        {"100 over 3 truncated", 3, u""_s, 0, u"N"_s, 2, 2, 100, 0, 100, 33.33, 100, 0, 100},
        {"200 over 3 truncated, not rounded", 3, u""_s, 0, u"N"_s, 2, 2, 200, 0, 200, 66.66, 200, 0,
         200},
        {"a quotient just below a whole value", 0.1, u""_s, 0, u"N"_s, 2, 2, 0.3, 0, 0.3, 3, 0.3, 0,
         0.3},
        {"unit decimals of the currency", 3, u""_s, 0, u"N"_s, 2, 3, 100, 0, 100, 33.333, 100, 0,
         100},
        {"each amount to its own decimals", 1, u"0"_s, 10, u"S"_s, 0, 0, 111, 111, 111, 100, 100,
         100, 100.91},
    };
    for (const CasoConvValori &c : casiConv) {
        SCOPED_TRACE(c.nome);
        // Preset to -1 so each result must be written by the call.
        double unit = -1, tot = -1, lire = -1, euro = -1;
        ConvValoriRigaDoc(c.qta, c.tipoIva, c.aliquota, c.prezziIvati, c.decimali, c.decGest, 999,
                          c.totale, c.lire, c.euro, unit, tot, lire, euro);
        EXPECT_DOUBLE_EQ(c.attUnit, unit);
        EXPECT_DOUBLE_EQ(c.attTot, tot);
        EXPECT_DOUBLE_EQ(c.attLire, lire);
        EXPECT_DOUBLE_EQ(c.attEuro, euro);
    }
}

TEST_F(ConvValoriRigaDocTest, GiftLinesAndVatKinds)
{
    for (const QString &omaggio : {u"S"_s, u"I"_s, u"s"_s, u"i"_s})
        EXPECT_TRUE(RigaOmaggio(omaggio)) << omaggio.toStdString();
    for (const QString &omaggio : {u""_s, u"N"_s, u"X"_s})
        EXPECT_FALSE(RigaOmaggio(omaggio)) << omaggio.toStdString();
    // Stripping applies only to VAT kinds 0 and 1 with the flag S, in either case.
    EXPECT_TRUE(ScorporaDaPrezziIvati(u"0"_s, u"S"_s));
    EXPECT_TRUE(ScorporaDaPrezziIvati(u"1"_s, u"s"_s));
    EXPECT_FALSE(ScorporaDaPrezziIvati(u"2"_s, u"S"_s));
    EXPECT_FALSE(ScorporaDaPrezziIvati(u"0"_s, u"N"_s));
    EXPECT_FALSE(ScorporaDaPrezziIvati(u""_s, u"S"_s));
}
