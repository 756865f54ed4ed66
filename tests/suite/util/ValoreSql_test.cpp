#include "suite/util/UtilGenerali.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

namespace {

struct CasoSql
{
    const char *nome;
    Variant valore;
    int tipo;
    const char16_t *atteso;
};

class ValoreSqlTabella : public ::testing::TestWithParam<CasoSql>
{
};

TEST_P(ValoreSqlTabella, WritesTheLiteral)
{
    const CasoSql &c = GetParam();

    EXPECT_EQ(QString::fromUtf16(c.atteso), UtilGenerali::istanza().ValoreSql(c.valore, c.tipo));
}

const CasoSql casi[] = {
    // Texts: single quotes, embedded quotes doubled, everything else as it is.
    {"testo", Variant(u"30GG"), 8, u"'30GG'"},
    {"apostrofo", Variant(u"D'Angelo"), 8, u"'D''Angelo'"},
    {"iniezione", Variant(u"x' OR '1'='1"), 8, u"'x'' OR ''1''=''1'"},
    {"fine_istruzione", Variant(u"'; DELETE FROM FatTest; --"), 8,
     u"'''; DELETE FROM FatTest; --'"},
    {"virgolette_doppie", Variant(u"a\"b"), 8, u"'a\"b'"},
    {"c_cediglia", Variant(u"ç§^#"), 8, u"'ç§^#'"},
    {"barra_rovescia", Variant(u"a\\'b"), 8, u"'a\\''b'"},
    {"testo_vuoto", Variant(u""), 8, u"''"},
    {"numero_come_testo", Variant(2024), 8, u"'2024'"},
    {"null_testo", Variant::null(), 8, u"Null"},
    {"empty_testo", Variant(), 8, u"Null"},
    // Whole numbers: no 16-bit limit, halves to even, blanks give Null.
    {"intero", Variant(2024), 2, u"2024"},
    {"intero_oltre_16_bit", Variant(40000), 2, u"40000"},
    {"long_da_testo", Variant(u" 123 "), 3, u"123"},
    {"long_negativo", Variant(-15), 3, u"-15"},
    {"intero_meta_pari", Variant(2.5), 2, u"2"},
    {"intero_vuoto", Variant(u"  "), 3, u"Null"},
    {"null_long", Variant::null(), 3, u"Null"},
    // Floating point and currency: "." as decimal point, no exponent, no grouping.
    {"doppio", Variant(1234.5), 5, u"1234.5"},
    {"doppio_negativo", Variant(-0.1), 5, u"-0.1"},
    {"doppio_grande", Variant(1e20), 5, u"100000000000000000000"},
    {"doppio_piccolo", Variant(1e-7), 5, u"0.0000001"},
    {"doppio_da_testo_italiano", Variant(u"1.234,5"), 5, u"1234.5"},
    {"doppio_zero", Variant(0.0), 5, u"0"},
    {"singolo", Variant(0.1f), 4, u"0.1"},
    {"valuta", Variant(Currency::fromRaw(123456)), 6, u"12.3456"},
    {"valuta_negativa", Variant(Currency::fromRaw(-5000)), 6, u"-0.5"},
    {"valuta_intera", Variant(Currency(7)), 6, u"7"},
    // Dates: the desktop-database form #mm/dd/yyyy#; texts are read day first.
    {"data", Variant(vbtest::dt(2024, 3, 15)), 7, u"#03/15/2024#"},
    {"data_con_ora", Variant(vbtest::dt(2024, 3, 15, 10, 30)), 7, u"#03/15/2024 10:30:00#"},
    {"data_da_testo", Variant(u"05/03/2024"), 7, u"#03/05/2024#"},
    {"data_vuota_suite", Variant(vb::DataVuota()), 7, u"#01/01/0100#"},
    {"data_testo_vuoto", Variant(u""), 7, u"Null"},
    {"booleano", Variant(true), 11, u"True"},
    {"booleano_falso", Variant(false), 11, u"False"},
    // Without a type the value's own type decides.
    {"senza_tipo_long", Variant(7), 0, u"7"},
    {"senza_tipo_testo", Variant(u"V"), 0, u"'V'"},
    {"senza_tipo_data", Variant(vbtest::dt(2025, 1, 2)), 0, u"#01/02/2025#"},
    {"senza_tipo_doppio", Variant(0.25), 12, u"0.25"},
};

INSTANTIATE_TEST_SUITE_P(ValoreSql, ValoreSqlTabella, ::testing::ValuesIn(casi),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(ValoreSql, RefusesValuesThatAreNotOfTheType)
{
    UtilGenerali &u = UtilGenerali::istanza();

    EXPECT_EQ(13, vbtest::errorOf([&] { u.ValoreSql(Variant(u"1 OR 1=1"), 3); }));
    EXPECT_EQ(13, vbtest::errorOf([&] { u.ValoreSql(Variant(u"12; DROP TABLE x"), 5); }));
    EXPECT_EQ(13, vbtest::errorOf([&] { u.ValoreSql(Variant(u"31/02/2024"), 7); }));
    EXPECT_EQ(13, vbtest::errorOf([&] { u.ValoreSql(Variant(u"#01/01/2024# OR 1=1"), 7); }));
}

TEST(ValoreSql, RefusesTheNulCharacter)
{
    const QString conNul = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("' OR 1=1 --");

    EXPECT_EQ(5, vbtest::errorOf([&] { UtilGenerali::istanza().ValoreSql(Variant(conNul), 8); }));
}

} // namespace
