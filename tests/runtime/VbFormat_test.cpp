#include "runtime/VbFormat.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using vbtest::dt;
using vbtest::errorOf;

namespace {

struct NumberCase
{
    double value;
    QString mask;
    QString expected;
};

void expectFormats(const std::vector<NumberCase> &cases)
{
    for (const NumberCase &c : cases)
        EXPECT_EQ(c.expected, vb::Format(c.value, c.mask))
            << c.value << " with " << c.mask.toStdString();
}

} // namespace

TEST(VbFormat, ZeroPaddedMasks)
{
    expectFormats({
        {5, u"0"_s, u"5"_s},
        {-5, u"0"_s, u"-5"_s},
        {0, u"0"_s, u"0"_s},
        {2.5, u"0"_s, u"3"_s},
        {-2.5, u"0"_s, u"-3"_s},
        {-0.4, u"0"_s, u"0"_s}, // never "-0"
        {5, u"00"_s, u"05"_s},
        {-5, u"00"_s, u"-05"_s},
        {0, u"00"_s, u"00"_s},
        {1.5, u"00"_s, u"02"_s},
        {123, u"00"_s, u"123"_s},
        {7, u"000"_s, u"007"_s},
        {-7, u"000"_s, u"-007"_s},
        {0.5, u"000"_s, u"001"_s},
        {1234, u"000"_s, u"1234"_s},
        {42, u"0000"_s, u"0042"_s},
        {-42, u"0000"_s, u"-0042"_s},
        {0, u"0000"_s, u"0000"_s},
        {41.5, u"0000"_s, u"0042"_s},
        {42, u"00000"_s, u"00042"_s},
        {-42, u"00000"_s, u"-00042"_s},
        {0, u"00000"_s, u"00000"_s},
        {12344.5, u"00000"_s, u"12345"_s},
        {123, u"000000"_s, u"000123"_s},
        {-123, u"000000"_s, u"-000123"_s},
        {0, u"000000"_s, u"000000"_s},
        {122.5, u"000000"_s, u"000123"_s},
        {12, u"0000000"_s, u"0000012"_s},
        {-12, u"0000000"_s, u"-0000012"_s},
        {0, u"0000000"_s, u"0000000"_s},
        {1234567, u"0000000"_s, u"1234567"_s},
        {20240131, u"00000000"_s, u"20240131"_s},
        {-1, u"00000000"_s, u"-00000001"_s},
        {0, u"00000000"_s, u"00000000"_s},
        {0.5, u"00000000"_s, u"00000001"_s},
    });
}

TEST(VbFormat, OptionalDigitMasks)
{
    expectFormats({
        {5, u"#"_s, u"5"_s},
        {-5, u"#"_s, u"-5"_s},
        {0, u"#"_s, u""_s},
        {0.5, u"#"_s, u"1"_s},
        {0.4, u"#"_s, u""_s},
        {12, u"####"_s, u"12"_s},
        {12345, u"####"_s, u"12345"_s},
        {-12, u"####"_s, u"-12"_s},
        {0, u"####"_s, u""_s},
        {2.5, u"####"_s, u"3"_s},
        {1, u"#.##"_s, u"1,"_s}, // the decimal point stays, as the legacy Format prints it
        {0.5, u"#.##"_s, u",5"_s},
    });
}

TEST(VbFormat, GroupedMasks)
{
    expectFormats({
        {1234567, u"#,##0"_s, u"1.234.567"_s},
        {-1234, u"#,##0"_s, u"-1.234"_s},
        {0, u"#,##0"_s, u"0"_s},
        {999.5, u"#,##0"_s, u"1.000"_s},
        {12, u"#,##0"_s, u"12"_s},
        {1234, u"#,###"_s, u"1.234"_s},
        {-1234567, u"#,###"_s, u"-1.234.567"_s},
        {0, u"#,###"_s, u""_s},
        {0.5, u"#,###"_s, u"1"_s},
        {1234.5, u"#,##0.00"_s, u"1.234,50"_s},
        {-1234.567, u"#,##0.00"_s, u"-1.234,57"_s},
        {0, u"#,##0.00"_s, u"0,00"_s},
        {1.005, u"#,##0.00"_s, u"1,01"_s},
        {2.675, u"#,##0.00"_s, u"2,68"_s},
        {-0.125, u"#,##0.00"_s, u"-0,13"_s},
        {-0.001, u"#,##0.00"_s, u"0,00"_s},
        {1234567.891, u"#,##0.00"_s, u"1.234.567,89"_s},
        {999999.995, u"#,##0.00"_s, u"1.000.000,00"_s},
        {1234.5675, u"#,##0.000"_s, u"1.234,568"_s},
        {-1, u"#,##0.000"_s, u"-1,000"_s},
        {0, u"#,##0.000"_s, u"0,000"_s},
        {0.0005, u"#,##0.000"_s, u"0,001"_s},
        {1234567, u"#,##0,"_s, u"1.235"_s}, // a comma before the point divides by 1000
    });
}

TEST(VbFormat, DecimalMasks)
{
    expectFormats({
        {1.005, u"0.00"_s, u"1,01"_s},
        {2.675, u"0.00"_s, u"2,68"_s},
        {-1.5, u"0.00"_s, u"-1,50"_s},
        {0, u"0.00"_s, u"0,00"_s},
        {0.005, u"0.00"_s, u"0,01"_s},
        {-0.005, u"0.00"_s, u"-0,01"_s},
        {1234567.5, u"0.00"_s, u"1234567,50"_s},
        {1e15, u"0.00"_s, u"1000000000000000,00"_s},
        {1.23456, u"0.0000"_s, u"1,2346"_s},
        {-0.00005, u"0.0000"_s, u"-0,0001"_s},
        {0, u"0.0000"_s, u"0,0000"_s},
        {3, u"0.0000"_s, u"3,0000"_s},
        {5, u"0."_s, u"5,"_s},
        {-5, u"0."_s, u"-5,"_s},
        {0, u"0."_s, u"0,"_s},
        {2.5, u"0."_s, u"3,"_s},
        {1.5, u""_s, u"1,5"_s},
    });
}

TEST(VbFormat, LiteralsAndSigns)
{
    expectFormats({
        {5, u"0.00 €"_s, u"5,00 €"_s},
        {-5, u"0.00 €"_s, u"-5,00 €"_s},
        {1234.5, u"\"Tot. \"#,##0.00"_s, u"Tot. 1.234,50"_s},
        {-1234.5, u"\"Tot. \"#,##0.00"_s, u"-Tot. 1.234,50"_s},
        {3, u"\\N\\r\\. 000"_s, u"Nr. 003"_s},
        {5, u"-0"_s, u"-5"_s},
        {12345, u"00-000"_s, u"12-345"_s},
        {5, u"(0)"_s, u"(5)"_s},
    });
}

TEST(VbFormat, SectionsForPositiveNegativeAndZero)
{
    const QString mask = u"#,##0.00;(#,##0.00);\"zero\""_s;
    expectFormats({
        {1234.5, mask, u"1.234,50"_s},
        {-1234.5, mask, u"(1.234,50)"_s},
        {0, mask, u"zero"_s},
        {-0.001, mask, u"zero"_s},
        {0.005, mask, u"0,01"_s},
        {-1.5, u"#,##0.00;-#,##0.00"_s, u"-1,50"_s},
        {0, u"#,##0.00;-#,##0.00"_s, u"0,00"_s},
        {-1.5, u"0.00;;\"-\""_s, u"-1,50"_s}, // empty negative section: the first, with a minus
        {0, u"0.00;;\"-\""_s, u"-"_s},
        {0, u"0;-0;"_s, u"0"_s}, // empty zero section: the first
        {-2, u"0;\\m\\e\\n\\o 0"_s, u"meno 2"_s},
    });
}

TEST(VbFormat, PercentAndExponent)
{
    expectFormats({
        {0.25, u"0%"_s, u"25%"_s},
        {-0.125, u"0%"_s, u"-13%"_s},
        {0, u"0%"_s, u"0%"_s},
        {0.005, u"0%"_s, u"1%"_s},
        {0.12345, u"0.00%"_s, u"12,35%"_s},
        {0.035, u"0.00%"_s, u"3,50%"_s},
        {12345, u"0.00E+00"_s, u"1,23E+04"_s},
        {-0.000123, u"0.00E+00"_s, u"-1,23E-04"_s},
        {9.999, u"0.00E+00"_s, u"1,00E+01"_s},
        {0, u"0.00E+00"_s, u"0,00E+00"_s},
        {12345, u"0.0E-0"_s, u"1,2E4"_s},
    });
}

TEST(VbFormat, NamedNumberFormats)
{
    expectFormats({
        {1234.5, u"General Number"_s, u"1234,5"_s},
        {1234.567, u"Fixed"_s, u"1234,57"_s},
        {-0.5, u"fixed"_s, u"-0,50"_s},
        {1234.567, u"Standard"_s, u"1.234,57"_s},
        {0, u"Standard"_s, u"0,00"_s},
        {0.5, u"Percent"_s, u"50,00%"_s},
        {1234.5, u"Currency"_s, u"€ 1.234,50"_s},
        {-1234.5, u"Currency"_s, u"-€ 1.234,50"_s},
        {12345, u"Scientific"_s, u"1,23E+04"_s},
    });
}

TEST(VbFormat, DateMasks)
{
    const vb::Date d = dt(2024, 3, 5, 14, 7, 9); // a Tuesday
    struct Case
    {
        QString mask;
        QString expected;
    };
    const std::vector<Case> cases = {
        {u"dd/mm/yyyy"_s, u"05/03/2024"_s},
        {u"dd/mm/yy"_s, u"05/03/24"_s},
        {u"yyyymmdd"_s, u"20240305"_s},
        {u"yyyy-mm-dd"_s, u"2024-03-05"_s},
        {u"yyyy"_s, u"2024"_s},
        {u"mm"_s, u"03"_s},
        {u"dd"_s, u"05"_s},
        {u"d"_s, u"5"_s},
        {u"m"_s, u"3"_s},
        {u"hh:mm:ss"_s, u"14:07:09"_s}, // "mm" after an hour means minutes
        {u"hh:nn"_s, u"14:07"_s},
        {u"h:n:s"_s, u"14:7:9"_s},
        {u"mmmm"_s, u"marzo"_s},
        {u"mmm"_s, u"mar"_s},
        {u"dddd"_s, u"martedì"_s},
        {u"ddd"_s, u"mar"_s},
        {u"dddd d mmmm yyyy"_s, u"martedì 5 marzo 2024"_s},
        {u"DD/MM/YYYY"_s, u"05/03/2024"_s},
        {u"hh:nn AM/PM"_s, u"02:07 PM"_s},
        {u"h:nn a/p"_s, u"2:07 p"_s},
        {u"hh:nn ampm"_s, u"02:07 PM"_s},
        {u"h\"h\"mm"_s, u"14h07"_s}, // still minutes after a literal that follows the hour
        {u"dddddd"_s, u"martedì 5 marzo 2024"_s},
        {u"q"_s, u"1"_s},
        {u"y"_s, u"65"_s},
        {u"w"_s, u"3"_s},
        {u"ww"_s, u"10"_s},
        {u"\\d\\a\\t\\a: dd"_s, u"data: 05"_s},
        {u"\"il\" d"_s, u"il 5"_s},
        {u"ddddd"_s, u"05/03/2024"_s},
        {u"ttttt"_s, u"14:07:09"_s},
        {u"c"_s, u"05/03/2024 14:07:09"_s},
        {u""_s, u"05/03/2024 14:07:09"_s},
        {u"Short Date"_s, u"05/03/2024"_s},
        {u"Long Date"_s, u"martedì 5 marzo 2024"_s},
        {u"Medium Date"_s, u"05-mar-24"_s},
        {u"Short Time"_s, u"14:07"_s},
        {u"Long Time"_s, u"14:07:09"_s},
        {u"General Date"_s, u"05/03/2024 14:07:09"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, vb::Format(d, c.mask)) << c.mask.toStdString();
    EXPECT_EQ(u"01/01/100"_s, vb::Format(vb::DataVuota(), u"dd/mm/yyyy"_s));
    EXPECT_EQ(u"00"_s, vb::Format(vb::DataVuota(), u"yy"_s));
    EXPECT_EQ(u"12:00:00"_s, vb::Format(vb::Date(0.5), u"hh:mm:ss"_s));
    EXPECT_EQ(u"2"_s, vb::Format(d, u"w"_s, 2)); // Tuesday counted from Monday
    EXPECT_EQ(u"12:05 AM"_s, vb::Format(dt(2024, 3, 5, 0, 5), u"hh:nn AM/PM"_s));
}

TEST(VbFormat, AMaskGivesTheSameTextWhateverWasFormattedBefore)
{
    // Masks are parsed once and kept: values in turn under one mask, each kind of mask, and
    // more distinct masks than are kept must all give what a first use gives.
    const QString sections = u"#,##0.00;(#,##0.00);\"zero\""_s;
    const std::vector<NumberCase> cases = {
        {1234.5, sections, u"1.234,50"_s}, {-1234.5, sections, u"(1.234,50)"_s},
        {0, sections, u"zero"_s},          {45292.5, u"dd/mm/yyyy hh:nn"_s, u"01/01/2024 12:00"_s},
        {0.25, u"0%"_s, u"25%"_s},         {1234.5, u"Standard"_s, u"1.234,50"_s},
        {12.5, u"@@@@@@"_s, u"  12,5"_s},
    };
    expectFormats(cases);
    for (int i = 0; i < 200; ++i) {
        const QString mask = u"0\"-"_s + QString::number(i) + u'"';
        EXPECT_EQ(u"7-"_s + QString::number(i), vb::Format(7.0, mask)) << i;
    }
    expectFormats(cases);
}

TEST(VbFormat, ItalianNames)
{
    const QStringList months = {u"gennaio"_s,   u"febbraio"_s, u"marzo"_s,    u"aprile"_s,
                                u"maggio"_s,    u"giugno"_s,   u"luglio"_s,   u"agosto"_s,
                                u"settembre"_s, u"ottobre"_s,  u"novembre"_s, u"dicembre"_s};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(months[m - 1], vb::Format(dt(2024, m, 1), u"mmmm"_s));
        EXPECT_EQ(months[m - 1].left(3), vb::MonthName(m, true));
    }
    const QStringList days = {u"lunedì"_s,  u"martedì"_s, u"mercoledì"_s, u"giovedì"_s,
                              u"venerdì"_s, u"sabato"_s,  u"domenica"_s};
    for (int i = 0; i < 7; ++i) // 01/01/2024 was a Monday
        EXPECT_EQ(days[i], vb::Format(dt(2024, 1, 1 + i), u"dddd"_s));
    EXPECT_EQ(u"domenica"_s, vb::WeekdayName(1));
    EXPECT_EQ(u"lunedì"_s, vb::WeekdayName(1, false, 2));
    EXPECT_EQ(u"mar"_s, vb::WeekdayName(3, true));
    EXPECT_EQ(5, errorOf([] { vb::MonthName(13); }));
    EXPECT_EQ(5, errorOf([] { vb::WeekdayName(0); }));
}

TEST(VbFormat, NumbersWithDateMasksAndDatesWithNumberMasks)
{
    EXPECT_EQ(u"01/01/2024"_s, vb::Format(45292.0, u"dd/mm/yyyy"_s));
    EXPECT_EQ(u"12:00"_s, vb::Format(0.5, u"Short Time"_s));
    EXPECT_EQ(u"45292,50"_s, vb::Format(vb::Date(45292.5), u"0.00"_s));
    EXPECT_EQ(6, errorOf([] { vb::Format(1e10, u"dd/mm/yyyy"_s); }));
}

TEST(VbFormat, TextMasks)
{
    struct Case
    {
        QString text;
        QString mask;
        QString expected;
    };
    const std::vector<Case> cases = {
        {u"abc"_s, u""_s, u"abc"_s},
        {u"Abc"_s, u">"_s, u"ABC"_s},
        {u"ABC"_s, u"<"_s, u"abc"_s},
        {u"ab"_s, u"@@@@"_s, u"  ab"_s},
        {u"ab"_s, u"!@@@@"_s, u"ab  "_s},
        {u"ab"_s, u"&&&&"_s, u"ab"_s},
        {u"abcdef"_s, u"@@@"_s, u"abcdef"_s},
        {u"abcdef"_s, u"!@@@-"_s, u"abcdef-"_s},
        {u"12345"_s, u"@@-@@@"_s, u"12-345"_s},
        {u"abc"_s, u">@@@@@"_s, u"  ABC"_s},
        {u""_s, u"@;\"vuoto\""_s, u"vuoto"_s},
        {u"1234,5"_s, u"#,##0.00"_s, u"1.234,50"_s}, // numeric text takes a number mask
        {u"25/12/2024"_s, u"yyyymmdd"_s, u"20241225"_s},
        {u"45292"_s, u"dd/mm/yyyy"_s, u"01/01/2024"_s},
        {u"abc"_s, u"0.00"_s, u"abc"_s}, // anything else comes back unchanged
        {u"abc"_s, u"dd/mm/yyyy"_s, u"abc"_s},
        {u"1,5"_s, u"Standard"_s, u"1,50"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, vb::Format(c.text, c.mask))
            << c.text.toStdString() << " with " << c.mask.toStdString();
}

TEST(VbFormat, FormatNumberAndPercent)
{
    EXPECT_EQ(u"1.234,57"_s, vb::FormatNumber(1234.567));
    EXPECT_EQ(u"-0,50"_s, vb::FormatNumber(-0.5));
    EXPECT_EQ(u"-,50"_s, vb::FormatNumber(-0.5, 2, vb::vbFalse));
    EXPECT_EQ(u"(5)"_s, vb::FormatNumber(-5, 0, vb::vbUseDefault, vb::vbTrue));
    EXPECT_EQ(u"1234,5"_s,
              vb::FormatNumber(1234.5, 1, vb::vbUseDefault, vb::vbUseDefault, vb::vbFalse));
    EXPECT_EQ(u"0,00"_s, vb::FormatNumber(-0.001));
    EXPECT_EQ(u"1,01"_s, vb::FormatNumber(1.005));
    EXPECT_EQ(u"12,35%"_s, vb::FormatPercent(0.12345));
    EXPECT_EQ(u"5%"_s, vb::FormatPercent(0.05, 0));
    EXPECT_EQ(5, errorOf([] { vb::FormatNumber(1, -2); }));
    EXPECT_EQ(u"martedì 5 marzo 2024"_s, vb::FormatDateTime(dt(2024, 3, 5), vb::vbLongDate));
    EXPECT_EQ(u"14:07"_s, vb::FormatDateTime(dt(2024, 3, 5, 14, 7), vb::vbShortTime));
}

TEST(VbFormat, DateMasksOfHugeNumbersRaiseOverflow)
{
    for (const double value : {-1.79e308, 1e19, 1.79e308}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(6, vbtest::errorOf([value] { vb::Format(value, u"w"_s); }));
        EXPECT_EQ(6, vbtest::errorOf([value] { vb::Format(vb::Date(value), u"w"_s); }));
        EXPECT_EQ(6, vbtest::errorOf([value] { vb::Format(vb::Date(value), u"dd/mm/yyyy"_s); }));
    }
}
