/*
 * Checks UtilGenerali::Arrotonda, which rounds a value to a multiple of a unit equal to the step
 * times ten to the exponent, or the step alone when no exponent is given. The letter picks the
 * direction, in any case, and an unknown or empty letter rounds as "A". A Double stays Double and
 * a Currency stays Currency; null gives 0, Italian texts are read as numbers and other texts fail
 * with error 13. Exponents beyond a double's range fail with error 6.
 */
#include "suite/util/UtilGenerali.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CasoArrotonda
{
    const char *nome;
    double valore;
    const char16_t *modo;
    double passo;
    // Without an exponent the unit is the step itself, so step 0.1 rounds 12.35 to 12.3 in mode
    // "5".
    std::optional<int> esponente;
    double atteso;
};

class ArrotondaTabella : public ::testing::TestWithParam<CasoArrotonda>
{
};

TEST_P(ArrotondaTabella, RoundsToAMultipleOfTheUnit)
{
    const CasoArrotonda &c = GetParam();

    const Variant r = UtilGenerali::istanza().Arrotonda(
        Variant(c.valore), QString::fromUtf16(c.modo), c.passo, c.esponente);

    EXPECT_EQ(Variant::Tipo::Double, r.tipo());
    EXPECT_DOUBLE_EQ(c.atteso, r.toDouble());
}

// The "A" cases hold even though the double nearest 1.005 lies just below it, so the rounding
// works on decimal digits; with step 5 and exponent -2 the unit is 0.05, so 1.023 is 20.46 units
// and rounds to 1.0 with "A" but 1.05 with "S".
const CasoArrotonda casi[] = {
    // "A": nearest, halves away from zero, on the decimal digits.
    {"A_1_005", 1.005, u"A", 1, -2, 1.01},
    {"A_2_675", 2.675, u"A", 1, -2, 2.68},
    {"A_0_285", 0.285, u"A", 1, -2, 0.29},
    {"A_meno_1_005", -1.005, u"A", 1, -2, -1.01},
    {"A_meta_positiva", 2.5, u"A", 1, 0, 3},
    {"A_meta_negativa", -2.5, u"A", 1, 0, -3},
    {"A_sotto_meta", 1.0049999, u"A", 1, -2, 1.0},
    {"A_incidenza_3_decimali", 33.3335, u"A", 1, -3, 33.334},
    {"A_lire_in_euro", 1936270.0 / 1936.27, u"A", 1, -2, 1000.0},
    {"A_minuscola", 1.005, u"a", 1, -2, 1.01},
    // "5": nearest, halves toward zero.
    {"5_meta_positiva", 2.5, u"5", 1, 0, 2},
    {"5_meta_negativa", -2.5, u"5", 1, 0, -2},
    {"5_oltre_meta", 2.51, u"5", 1, 0, 3},
    {"5_passo_decimo_meta", 12.35, u"5", 0.1, std::nullopt, 12.3},
    {"5_passo_decimo_oltre", 12.36, u"5", 0.1, std::nullopt, 12.4},
    // "S": toward plus infinity; "I": toward minus infinity; "T": toward zero.
    {"S_positivo", 1.001, u"S", 1, -2, 1.01},
    {"S_negativo", -1.009, u"S", 1, -2, -1.0},
    {"S_esatto", 1.01, u"S", 1, -2, 1.01},
    {"S_minuscola", 1.001, u"s", 1, -2, 1.01},
    {"I_positivo", 1.009, u"I", 1, -2, 1.0},
    {"I_negativo", -1.001, u"I", 1, -2, -1.01},
    {"T_positivo", 1.009, u"T", 1, -2, 1.0},
    {"T_negativo", -1.009, u"T", 1, -2, -1.0},
    {"T_meta", 2.5, u"T", 1, 0, 2},
    // Steps other than 1: multiples of step x 10^exponent.
    {"S_passo5_cent", 1.023, u"S", 5, -2, 1.05},
    {"A_passo5_cent_sotto", 1.023, u"A", 5, -2, 1.0},
    {"A_passo5_cent_meta", 1.025, u"A", 5, -2, 1.05},
    {"5_passo5_cent_meta", 1.025, u"5", 5, -2, 1.0},
    {"I_passo5_cent", 1.049, u"I", 5, -2, 1.0},
    {"I_passo5_negativo", -1.023, u"I", 5, -2, -1.05},
    {"S_passo5_negativo", -1.023, u"S", 5, -2, -1.0},
    {"T_passo5_cent", 1.049, u"T", 5, -2, 1.0},
    {"A_passo50_meta", 1525, u"A", 50, std::nullopt, 1550},
    {"A_passo50_sotto", 1524, u"A", 50, std::nullopt, 1500},
    {"S_passo50", 1501, u"S", 50, std::nullopt, 1550},
    {"I_passo50", 1549, u"I", 50, std::nullopt, 1500},
    {"S_passo_bollo", 1.2, u"S", 0.5, std::nullopt, 1.5},
    // Letters that are not modes round as "A"; a step of 0 leaves the value as it is.
    {"lettera_sconosciuta", 1.005, u"X", 1, -2, 1.01},
    {"modo_vuoto", 1.005, u"", 1, -2, 1.01},
    {"passo_zero", 1.2345, u"Nessuno", 0, std::nullopt, 1.2345},
    // A unit much larger than the value: only the direction counts.
    {"minuscolo_S", 1e-10, u"S", 1, -2, 0.01},
    {"minuscolo_A", 1e-10, u"A", 1, -2, 0.0},
    {"minuscolo_I", -1e-10, u"I", 1, -2, -0.01},
    {"infinitesimo_S", 1e-30, u"S", 1, -2, 0.01},
    {"enorme", 1e25, u"A", 1, -2, 1e25},
    {"otto_decimali", 1.234567891234, u"A", 1, -8, 1.23456789},
};

// Test names come from the nome field, so each must be a valid test name.
INSTANTIATE_TEST_SUITE_P(Arrotonda, ArrotondaTabella, ::testing::ValuesIn(casi),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(Arrotonda, CurrencyComesBackUnchangedAtEightDecimals)
{
    const Currency c = Currency::fromRaw(12345); // 1,2345

    // A Currency already holds fewer decimals than eight, so nothing changes.
    const Variant r = UtilGenerali::istanza().Arrotonda(Variant(c), QStringLiteral("A"), 1, -8);

    ASSERT_EQ(Variant::Tipo::Currency, r.tipo());
    EXPECT_EQ(c, r.toCurrency());
}

TEST(Arrotonda, CurrencyRoundsExactly)
{
    UtilGenerali &u = UtilGenerali::istanza();

    // Raw 10050 is 1,005, an exact half, so "A" gives 1,01 and "T" cuts 1,0099 to 1,00.
    EXPECT_EQ(
        Currency::fromRaw(10100),
        u.Arrotonda(Variant(Currency::fromRaw(10050)), QStringLiteral("A"), 1, -2).toCurrency());
    EXPECT_EQ(
        Currency::fromRaw(-10100),
        u.Arrotonda(Variant(Currency::fromRaw(-10050)), QStringLiteral("A"), 1, -2).toCurrency());
    EXPECT_EQ(
        Currency::fromRaw(10000),
        u.Arrotonda(Variant(Currency::fromRaw(10099)), QStringLiteral("T"), 1, -2).toCurrency());
}

TEST(Arrotonda, NullAndTexts)
{
    UtilGenerali &u = UtilGenerali::istanza();

    EXPECT_DOUBLE_EQ(0.0, u.Arrotonda(Variant::null(), QStringLiteral("A"), 1, -2).toDouble());
    EXPECT_DOUBLE_EQ(1.01, u.Arrotonda(Variant(u"1,005"), QStringLiteral("A"), 1, -2).toDouble());
    // Only the mode is given; a text that is no number fails with error 13.
    EXPECT_EQ(13, vbtest::errorOf([&] { u.Arrotonda(Variant(u"abc"), QStringLiteral("A")); }));
}

TEST(Arrotonda, TruncationNeverExceedsNearest)
{
    UtilGenerali &u = UtilGenerali::istanza();
    // All values are positive, so cutting toward zero can never land above the nearest multiple.
    const double valori[] = {122.0 * 100 / 122, 99.995, 81.967213114754, 0.015, 7.999999};

    for (double v : valori) {
        const double a = u.Arrotonda(Variant(v), QStringLiteral("A"), 1, -2).toDouble();
        const double t = u.Arrotonda(Variant(v), QStringLiteral("T"), 1, -2).toDouble();
        EXPECT_LE(t, a) << v;
    }
}

// A power of ten past any double's digits is an overflow, never a wrapped sum; the far ends of a
// double's range still round.
TEST(Arrotonda, DigitsOutOfRangeAreAnOverflow)
{
    UtilGenerali &u = UtilGenerali::istanza();
    // Exponents up to 400 either way still round; 401 and beyond, and the int extremes, are error
    // 6.
    for (int esponente : {-2147483647, 2147483647, -401, 401})
        EXPECT_EQ(6, vbtest::errorOf(
                         [&] { u.Arrotonda(Variant(1.25), QStringLiteral("A"), 1, esponente); }))
            << esponente;
    EXPECT_DOUBLE_EQ(1.25, u.Arrotonda(Variant(1.25), QStringLiteral("A"), 1, -400).toDouble());
    EXPECT_DOUBLE_EQ(0.0, u.Arrotonda(Variant(1.25), QStringLiteral("A"), 1, 400).toDouble());
}

} // namespace
