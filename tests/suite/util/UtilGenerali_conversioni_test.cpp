#include "suite/util/UtilGenerali.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

namespace {

using vbtest::dt;

UtilGenerali &u()
{
    return UtilGenerali::istanza();
}

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

struct CasoNumero
{
    const char *nome;
    Variant testo;
    double atteso;
    bool valido;
};

class TestoInDoppioTabella : public ::testing::TestWithParam<CasoNumero>
{
};

TEST_P(TestoInDoppioTabella, ReadsTheNumber)
{
    const CasoNumero &c = GetParam();
    bool valido = !c.valido;

    EXPECT_DOUBLE_EQ(c.atteso, u().TestoInDoppio(c.testo, true, &valido));
    EXPECT_EQ(c.valido, valido);
}

const CasoNumero numeri[] = {
    {"virgola", Variant(u"1,5"), 1.5, true},
    {"punto", Variant(u"1.07"), 1.07, true},
    {"migliaia_e_virgola", Variant(u"1.234,56"), 1234.56, true},
    {"piu_punti", Variant(u"1.234.567"), 1234567, true},
    {"segno_e_spazi", Variant(u" -3,25 "), -3.25, true},
    {"segno_piu", Variant(u"+5"), 5, true},
    {"vuoto", Variant(u""), 0, true},
    {"spazi", Variant(u"   "), 0, true},
    {"null", Variant::null(), 0, true},
    {"numero", Variant(2.5), 2.5, true},
    {"valuta", Variant(Currency::fromRaw(12345)), 1.2345, true},
    {"non_numero", Variant(u"abc"), 0, false},
    {"numero_e_testo", Variant(u"12abc"), 0, false},
};

INSTANTIATE_TEST_SUITE_P(TestoInDoppio, TestoInDoppioTabella, ::testing::ValuesIn(numeri),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(TestoIn, WithoutTheSilentFlagAnUnreadableTextRaises)
{
    EXPECT_EQ(13, vbtest::errorOf([] { u().TestoInDoppio(Variant(u"abc"), false); }));
    EXPECT_EQ(13, vbtest::errorOf([] { u().TestoInSingolo(Variant(u"x"), false); }));
    EXPECT_EQ(13, vbtest::errorOf([] { u().TestoInLong(Variant(u"1 2"), false); }));
    EXPECT_EQ(6, vbtest::errorOf([] { u().TestoInIntero(Variant(u"40000"), false); }));
    EXPECT_EQ(13, vbtest::errorOf([] { u().TestoInData(Variant(u"31/02/2024"), false); }));
    EXPECT_EQ(0, vbtest::errorOf([] { u().TestoInDoppio(Variant(u""), false); }));
}

TEST(TestoIn, WholeNumbers)
{
    bool valido = true;

    EXPECT_EQ(12, u().TestoInIntero(Variant(u"12")));
    EXPECT_EQ(-1, u().TestoInIntero(Variant(u"-1")));
    EXPECT_EQ(2, u().TestoInIntero(Variant(u"2,5")));
    EXPECT_EQ(4, u().TestoInIntero(Variant(u"3,5")));
    EXPECT_EQ(3, u().TestoInIntero(Variant(u"3,9"), true, false));
    EXPECT_EQ(0, u().TestoInIntero(Variant(u"40000"), true, true, &valido));
    EXPECT_FALSE(valido);
    EXPECT_EQ(0, u().TestoInIntero(Variant(u"TD"), true, true, &valido));
    EXPECT_FALSE(valido);
    EXPECT_EQ(40000, u().TestoInLong(Variant(u"40000")));
    EXPECT_EQ(2000, u().TestoInLong(Variant(u"2000")));
    EXPECT_FLOAT_EQ(1.25f, u().TestoInSingolo(Variant(u"1,25")));
}

TEST(TestoIn, Dates)
{
    bool valido = false;

    EXPECT_EQ(dt(2024, 3, 15), u().TestoInData(Variant(u"15/03/2024")));
    EXPECT_EQ(dt(2024, 3, 15), u().TestoInData(Variant(u"15-03-2024")));
    EXPECT_EQ(vb::DataVuota(), u().TestoInData(Variant(u"01/01/100"), true, &valido));
    EXPECT_TRUE(valido);
    EXPECT_EQ(vb::DataVuota(), u().TestoInData(Variant(u""), true, &valido));
    EXPECT_TRUE(valido);
    EXPECT_EQ(vb::DataVuota(), u().TestoInData(Variant(u"31/02/2024"), true, &valido));
    EXPECT_FALSE(valido);
    EXPECT_EQ(vb::Date(-3), u().TestoInData(Variant(-3)));
    EXPECT_EQ(dt(2024, 1, 2), u().TestoInData(Variant(dt(2024, 1, 2))));
}

struct CasoVuoto
{
    const char *nome;
    Variant valore;
    int tipo;
    bool atteso;
};

class VuotoTabella : public ::testing::TestWithParam<CasoVuoto>
{
};

TEST_P(VuotoTabella, TellsAnEmptyValue)
{
    const CasoVuoto &c = GetParam();

    EXPECT_EQ(c.atteso, u().Vuoto(c.valore, c.tipo));
}

const CasoVuoto vuoti[] = {
    {"null_testo", Variant::null(), 8, true},
    {"empty_testo", Variant(), 8, true},
    {"testo_vuoto", Variant(u""), 8, true},
    {"testo_spazi", Variant(u"   "), 8, true},
    {"testo", Variant(u"a"), 8, false},
    {"zero_come_testo", Variant(0), 8, false},
    {"data_vuota", Variant(vb::DataVuota()), 7, true},
    {"data_vuota_testo", Variant(u"01/01/100"), 7, true},
    {"data_testo_vuoto", Variant(u""), 7, true},
    {"data", Variant(dt(2024, 3, 15)), 7, false},
    {"data_testo", Variant(u"15/03/2024"), 7, false},
    {"numero_zero", Variant(0.0), 5, true},
    {"numero_zero_testo", Variant(u"0"), 5, true},
    {"numero", Variant(1.5), 5, false},
    {"intero_vuoto", Variant(), 2, true},
    {"long", Variant(7), 3, false},
};

INSTANTIATE_TEST_SUITE_P(Vuoto, VuotoTabella, ::testing::ValuesIn(vuoti),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(NumeroInTesto, PlainTextWithoutLeadingBlank)
{
    EXPECT_EQ(s(u"5"), u().NumeroInTesto(Variant(5)));
    EXPECT_EQ(s(u"-12"), u().NumeroInTesto(Variant(qint16(-12))));
    EXPECT_EQ(s(u"3022"), u().NumeroInTesto(Variant(3022)));
    EXPECT_EQ(s(u"12,5"), u().NumeroInTesto(Variant(12.5)));
    EXPECT_EQ(QString(), u().NumeroInTesto(Variant::null()));
}

TEST(ConvertiTipo, ConvertsToTheType)
{
    EXPECT_EQ(Variant(dt(2024, 3, 15)), u().ConvertiTipo(Variant(u"15/03/2024"), 7));
    EXPECT_TRUE(u().ConvertiTipo(Variant::null(), 7).isNull());
    EXPECT_EQ(Variant(qint16(12)), u().ConvertiTipo(Variant(u"12"), 2));
    EXPECT_EQ(Variant(Currency::fromRaw(15000)), u().ConvertiTipo(Variant(1.5), 6));
    EXPECT_EQ(Variant(u"12,5"), u().ConvertiTipo(Variant(12.5), 8));
    EXPECT_DOUBLE_EQ(12.5, u().ConvertiNumero(Variant(Currency::fromRaw(125000))));
}

TEST(FormattaValore, MasksAndNames)
{
    EXPECT_EQ(s(u"01-02-9"), u().FormattaValore(Variant(u"01029"), s(u"conto")));
    EXPECT_EQ(s(u"01-02-9"), u().FormattaValore(Variant(u"01-02-9"), s(u"Conto")));
    EXPECT_EQ(s(u"01"), u().FormattaValore(Variant(u"01"), s(u"conto")));
    EXPECT_EQ(s(u"01029"), u().TestoInModifica(Variant(u"01-02-9"), s(u"conto")));
    EXPECT_EQ(s(u"01029"), u().TestoInModifica(Variant(u"01029"), s(u"conto")));
    EXPECT_EQ(s(u"15/03/2024"), u().FormattaValore(Variant(dt(2024, 3, 15)), s(u"dd/mm/yyyy")));
    EXPECT_EQ(QString(), u().FormattaValore(Variant(vb::DataVuota()), s(u"dd/mm/yyyy")));
    EXPECT_EQ(QString(), u().FormattaValore(Variant(u"01/01/100"), s(u"dd/mm/yyyy")));
    EXPECT_EQ(QString(), u().FormattaValore(Variant::null(), s(u"0.00")));
    EXPECT_EQ(s(u"1.234,50"), u().FormattaValore(Variant(1234.5), s(u"#,##0.00")));
    EXPECT_EQ(s(u"1,2346"), u().FormattaValore(Variant(1.23456), s(u"0.00##")));
    EXPECT_EQ(s(u"1,50"), u().FormattaValore(Variant(1.5), s(u"0.00##")));
}

TEST(FormattaValore, CaretDigitsDropTrailingZeros)
{
    EXPECT_EQ(s(u"1,5"), u().FormattaValore(Variant(1.5), s(u"0.^^")));
    EXPECT_EQ(s(u"2"), u().FormattaValore(Variant(2.0), s(u"0.^^")));
    EXPECT_EQ(s(u"1.234,567"), u().FormattaValore(Variant(1234.567), s(u"#,###.^^^^^^")));
    EXPECT_EQ(s(u"1,23"), u().FormattaValore(Variant(u"1,23"), s(u"0.^^")));
}

struct CasoMaschera
{
    const char *nome;
    int decimali;
    const char16_t *cifra;
    const char16_t *interi;
    const char16_t *atteso;
};

class CreaFormatoMaschere : public ::testing::TestWithParam<CasoMaschera>
{
};

TEST_P(CreaFormatoMaschere, BuildsTheMask)
{
    const CasoMaschera &c = GetParam();

    EXPECT_EQ(s(c.atteso), u().CreaFormato(Variant(0), c.decimali, s(c.cifra), true, s(c.interi),
                                           false, QString(), s(u"^")));
}

const CasoMaschera maschere[] = {
    {"euro", 2, u"0", u"#,##0", u"#,##0.00"},
    {"lire", 0, u"#", u"#,###", u"#,###"},
    {"lire_decimali_facoltativi", 2, u"#", u"#,###", u"#,###.^^"},
    {"quantita", 3, u"#", u"#,##0", u"#,##0.^^^"},
    {"gestionale_22", 22, u"0", u"#,##0", u"#,##0.00^^"},
    {"gestionale_con_cancelletto", 22, u"#", u"#,##0", u"#,##0.^^^^"},
    {"cifra_omessa", 2, u"", u"#,##0", u"#,##0.00"},
};

INSTANTIATE_TEST_SUITE_P(CreaFormato, CreaFormatoMaschere, ::testing::ValuesIn(maschere),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(CreaFormato, FormatsTheValue)
{
    EXPECT_EQ(s(u"1.234,50"), u().CreaFormato(Variant(1234.5), 2, QString(), false, s(u"#,##0"),
                                              false, {}, s(u"^")));
    EXPECT_EQ(s(u"2,5"), u().CreaFormato(Variant(2.5), 3, s(u"#"), false, s(u"#,##0")));
    EXPECT_EQ(s(u"3"), u().CreaFormato(Variant(3.0), 3, s(u"#"), false, s(u"#,##0")));
    EXPECT_EQ(s(u"12,346"), u().CreaFormato(Variant(12.3456), 3, s(u"#"), false, s(u"#,##0")));
    EXPECT_EQ(s(u"0,500"), u().CreaFormato(Variant(0.5), 3, s(u"0"), false, s(u"0")));
    EXPECT_EQ(QString(), u().CreaFormato(Variant(0.0), 2, s(u"0"), false, s(u"#,##0"), true));
}

TEST(CreaFormato, TextReadsBackToTheSameNumber)
{
    const double valori[] = {1234.56, -98765.4321, 0.5, 12.0};

    for (double v : valori) {
        const QString t = u().CreaFormato(Variant(v), 4, QString(), false, s(u"#,###"));
        EXPECT_DOUBLE_EQ(v, u().TestoInDoppio(Variant(t))) << t.toStdString();
    }
}

TEST(FormattaNumero, DecimalDigitsOrZero)
{
    EXPECT_EQ(s(u"25"), u().FormattaNumero(Variant(1.25)));
    EXPECT_EQ(s(u"0"), u().FormattaNumero(Variant(5.0)));
    EXPECT_EQ(s(u"1"), u().FormattaNumero(Variant(0.1)));
    EXPECT_EQ(s(u"125"), u().FormattaNumero(Variant(-3.125)));
    EXPECT_EQ(s(u"5"), u().FormattaNumero(Variant(Currency::fromRaw(25000))));
    EXPECT_EQ(s(u"0"), u().FormattaNumero(Variant(Currency(3))));
}

TEST(NormalizzaCampo, RewritesTheFieldText)
{
    QString porta = s(u"  25 ");
    QString vuota;
    QString lettere = s(u"abc");
    QString data = s(u"5/3/2024");

    EXPECT_EQ(s(u"25"), u().NormalizzaCampo(porta, 3, s(u"0")));
    EXPECT_EQ(s(u"25"), porta);
    EXPECT_EQ(s(u"0"), u().NormalizzaCampo(vuota, 3, s(u"0")));
    EXPECT_EQ(s(u"0"), u().NormalizzaCampo(lettere, 3, s(u"0")));
    EXPECT_EQ(s(u"05/03/2024"), u().NormalizzaCampo(data, 7));
}

TEST(MassimoMinimo, ComparesAsTheLegacyOperators)
{
    EXPECT_EQ(Variant(5), u().Massimo({Variant(1), Variant(5), Variant(3)}));
    EXPECT_EQ(Variant(4), u().Minimo({Variant(4), Variant(7)}));
    EXPECT_EQ(Variant(0), u().Massimo({Variant(0), Variant(-2)}));
    EXPECT_EQ(Variant(3), u().Minimo({Variant::null(), Variant(3)}));
    EXPECT_EQ(Variant(99999999999999.0), u().Minimo({Variant(1e20), Variant(99999999999999.0)}));
    EXPECT_TRUE(u().Massimo({}).isNull());
    EXPECT_EQ(Variant(u"b"), u().Massimo({Variant(u"b"), Variant(u"a")}));
}

TEST(Quoziente, ZeroDivisorGivesZero)
{
    EXPECT_DOUBLE_EQ(0.25, u().Quoziente(Currency(100), Currency(400)));
    EXPECT_DOUBLE_EQ(0.0, u().Quoziente(Currency(100), Currency()));
}

TEST(FineMese, LastDayOfTheMonth)
{
    EXPECT_EQ(dt(2024, 2, 29), u().FineMese(dt(2024, 2, 15)));
    EXPECT_EQ(dt(2023, 12, 31), u().FineMese(dt(2023, 12, 31)));
    EXPECT_EQ(dt(2025, 4, 30), u().FineMese(dt(2025, 4, 1)));
}

TEST(VerificaIntervalli, OneWhenTheBoundsAreNotAscending)
{
    EXPECT_EQ(1, u().VerificaIntervalli(Variant(u"B"), Variant(u"A"), 8));
    EXPECT_EQ(0, u().VerificaIntervalli(Variant(u"a"), Variant(u"B"), 8));
    EXPECT_EQ(0, u().VerificaIntervalli(Variant(u""), Variant(u"A"), 8));
    EXPECT_EQ(0, u().VerificaIntervalli(Variant(u"B"), Variant(u" "), 8));
    EXPECT_EQ(1, u().VerificaIntervalli(Variant(u"15/03/2024"), Variant(u"01/03/2024"), 7));
    EXPECT_EQ(0, u().VerificaIntervalli(Variant(u"01/03/2024"), Variant(u"15/03/2024"), 7));
    EXPECT_EQ(1, u().VerificaIntervalli(Variant(u"10"), Variant(u"9"), 3));
    EXPECT_EQ(0, u().VerificaIntervalli(Variant(u"9"), Variant(u"10"), 3));
    EXPECT_EQ(0, u().VerificaIntervalli(Variant(u"abc"), Variant(u"1"), 3));
}

} // namespace
