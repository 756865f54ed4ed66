#include "runtime/VbText.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using vbtest::dt;
using vbtest::errorOf;

TEST(VbText, ParseNumberAcceptsItalianNumbers)
{
    struct Case
    {
        QString text;
        double expected;
    };
    const std::vector<Case> cases = {
        {u"1234"_s, 1234},
        {u"1.234,56"_s, 1234.56},
        {u"1.234.567"_s, 1234567},
        {u"1.5"_s, 15}, // "." only groups thousands
        {u"1."_s, 1},
        {u"-1,5"_s, -1.5},
        {u"1,5-"_s, -1.5},
        {u"  +3 "_s, 3},
        {u"- 3"_s, -3},
        {u"(5)"_s, -5},
        {u"1,5E3"_s, 1500},
        {u"1,5e-2"_s, 0.015},
        {u",5"_s, 0.5},
        {u"5,"_s, 5},
        {u"007"_s, 7},
        {u"&H1F"_s, 31},
        {u"&O17"_s, 15},
        {u"\t42\t"_s, 42},
        {u"1E-400"_s, 0},
    };
    for (const Case &c : cases) {
        const std::optional<double> n = vb::parseNumber(c.text);
        ASSERT_TRUE(n.has_value()) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(c.expected, *n) << c.text.toStdString();
    }
}

TEST(VbText, ParseNumberRejectsText)
{
    for (const QString &text : {u""_s, u"   "_s, u"abc"_s, u"."_s, u".5"_s, u"1,2,3"_s, u"1,5.3"_s,
                                u"--1"_s, u"1e"_s, u"€ 5"_s, u"5 €"_s, u"1E400"_s, u"+"_s, u"&H"_s,
                                u"&HG"_s, u"1 2"_s, u"-1-"_s, u"12abc"_s, u"(5"_s})
        EXPECT_FALSE(vb::parseNumber(text).has_value()) << text.toStdString();
}

TEST(VbText, ParseDateAcceptsTheItalianForms)
{
    struct Case
    {
        QString text;
        vb::Date expected;
    };
    const std::vector<Case> cases = {
        {u"25/12/2024"_s, dt(2024, 12, 25)},
        {u"5/3/24"_s, dt(2024, 3, 5)},
        {u"5/3/29"_s, dt(2029, 3, 5)},
        {u"5/3/30"_s, dt(1930, 3, 5)},
        {u"25-12-2024"_s, dt(2024, 12, 25)},
        {u"25.12.2024"_s, dt(2024, 12, 25)},
        {u"2024-12-25"_s, dt(2024, 12, 25)},
        {u" 29/02/2024 "_s, dt(2024, 2, 29)},
        {u"25/12/2024 10:30"_s, dt(2024, 12, 25, 10, 30)},
        {u"25/12/2024 10:30:15"_s, dt(2024, 12, 25, 10, 30, 15)},
        {u"2024-12-25T08:00:00"_s, dt(2024, 12, 25, 8)},
        {u"10:30"_s, vb::Date(0.4375)},
        {u"01/01/100"_s, vb::DataVuota()},
        {u"31/12/9999"_s, dt(9999, 12, 31)},
    };
    for (const Case &c : cases) {
        const std::optional<vb::Date> d = vb::parseDate(c.text);
        ASSERT_TRUE(d.has_value()) << c.text.toStdString();
        EXPECT_EQ(c.expected, *d) << c.text.toStdString();
    }
    const std::optional<vb::Date> noYear = vb::parseDate(u"15/3"_s);
    ASSERT_TRUE(noYear.has_value());
    EXPECT_EQ(QDate(QDate::currentDate().year(), 3, 15), noYear->date());
}

TEST(VbText, ParseDateDoesNotRollOver)
{
    for (const QString &text :
         {u"31/04/2024"_s, u"29/02/2023"_s, u"13/13/2024"_s, u"00/01/2024"_s, u"25/00/2024"_s,
          u"25/12/2024 24:00"_s, u"25/12/2024 10:60"_s, u"10:30:60"_s, u"abc"_s, u""_s,
          u"25/12-2024"_s, u"01/01/0099"_s, u"1.5"_s, u"2024-02-30"_s, u"25/12/2024 x"_s})
        EXPECT_FALSE(vb::parseDate(text).has_value()) << text.toStdString();
    EXPECT_EQ(13, errorOf([] { vb::CDate(u"31/04/2024"_s); }));
    EXPECT_EQ(dt(2024, 4, 30), vb::CDate(u"30/04/2024"_s));
}

TEST(VbText, NumberToTextIsCStr)
{
    struct Case
    {
        double value;
        QString expected;
    };
    const std::vector<Case> cases = {
        {0.0, u"0"_s},
        {-0.0, u"0"_s},
        {1.5, u"1,5"_s},
        {-1.5, u"-1,5"_s},
        {1234567.891, u"1234567,891"_s},
        {0.1 + 0.2, u"0,3"_s},
        {1.0 / 3.0, u"0,333333333333333"_s},
        {2.0 / 3.0, u"0,666666666666667"_s},
        {123456789012345.0, u"123456789012345"_s},
        {1e15, u"1E+15"_s},
        {1e20, u"1E+20"_s},
        {-1.5e20, u"-1,5E+20"_s},
        {1e100, u"1E+100"_s},
        {0.0001, u"0,0001"_s},
        {0.00001, u"1E-05"_s},
        {-1.25e-7, u"-1,25E-07"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, vb::numberToText(c.value)) << c.value;
}

TEST(VbText, DateToTextIsCStr)
{
    EXPECT_EQ(u"25/12/2024"_s, vb::dateToText(dt(2024, 12, 25)));
    EXPECT_EQ(u"05/03/2024 10:05:03"_s, vb::dateToText(dt(2024, 3, 5, 10, 5, 3)));
    EXPECT_EQ(u"12:00:00"_s, vb::dateToText(vb::Date(0.5)));
    EXPECT_EQ(u"00:00:00"_s, vb::dateToText(vb::Date(0)));
    EXPECT_EQ(u"01/01/100"_s, vb::dateToText(vb::DataVuota()));
    EXPECT_EQ(u"29/12/1899 06:00:00"_s, vb::dateToText(vb::Date(-1.25)));
}

TEST(VbText, ValReadsTheLeadingNumber)
{
    struct Case
    {
        QString text;
        double expected;
    };
    const std::vector<Case> cases = {
        {u""_s, 0},        {u"123"_s, 123},       {u"  12.5abc"_s, 12.5}, {u"1 2 3"_s, 123},
        {u"1,5"_s, 1},     {u"-3.5"_s, -3.5},     {u"- 4"_s, -4},         {u"+7"_s, 7},
        {u"1e3"_s, 1000},  {u"1.5E-2"_s, 0.015},  {u"1e"_s, 1},           {u".5"_s, 0.5},
        {u"abc"_s, 0},     {u"1.2.3"_s, 1.2},     {u"12abc34"_s, 12},     {u"&H1F"_s, 31},
        {u"&hFFFF"_s, -1}, {u"&H10000"_s, 65536}, {u"&HFFFFFFFF"_s, -1},  {u"&O17"_s, 15},
        {u"&17"_s, 15},    {u"&H1Fzz"_s, 31},     {u"\t\n42"_s, 42},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.expected, vb::Val(c.text)) << c.text.toStdString();
    EXPECT_EQ(6, errorOf([] { vb::Val(u"1e400"_s); }));
    EXPECT_EQ(6, errorOf([] { vb::Val(u"&H100000000"_s); }));
}

TEST(VbText, StrUsesPointAndLeadingBlank)
{
    EXPECT_EQ(u" 5"_s, vb::Str(5));
    EXPECT_EQ(u"-5"_s, vb::Str(-5));
    EXPECT_EQ(u" 1.5"_s, vb::Str(1.5));
    EXPECT_EQ(u" 0"_s, vb::Str(0));
    EXPECT_EQ(u"-0.25"_s, vb::Str(-0.25));
    EXPECT_EQ(u" 1E+20"_s, vb::Str(1e20));
}

TEST(VbText, CIntAndCLngRoundHalvesToEven)
{
    struct Case
    {
        double value;
        int expected;
    };
    const std::vector<Case> cases = {
        {2.5, 2},    {3.5, 4},    {-2.5, -2}, {-3.5, -4},       {0.5, 0},           {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.expected, vb::CInt(c.value)) << c.value;
        EXPECT_EQ(c.expected, vb::CLng(c.value)) << c.value;
    }
    EXPECT_EQ(2147483647, vb::CLng(2147483647.4));
    EXPECT_EQ(-2147483648LL, vb::CLng(-2147483648.5));
}

TEST(VbText, CIntAndCLngOverflowRaiseError6)
{
    for (const double v : {32767.5, -32768.6, 1e10, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(6, errorOf([v] { vb::CInt(v); })) << v;
    for (const double v : {2147483647.5, -2147483648.6, 1e12})
        EXPECT_EQ(6, errorOf([v] { vb::CLng(v); })) << v;
}

TEST(VbText, FixTruncatesIntFloors)
{
    struct Case
    {
        double value;
        qint64 fix, floor;
    };
    const std::vector<Case> cases = {
        {2.7, 2, 2}, {-2.7, -2, -3}, {-2.0, -2, -2},
        {0.5, 0, 0}, {-0.5, 0, -1},  {1e15, 1000000000000000, 1000000000000000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.fix, vb::Fix(c.value)) << c.value;
        EXPECT_EQ(c.floor, vb::Int(c.value)) << c.value;
    }
    EXPECT_EQ(6, errorOf([] { vb::Fix(1e19); }));
    EXPECT_EQ(6, errorOf([] { vb::Int(-1e19); }));
}

TEST(VbText, RoundIsHalfEvenOnDecimalDigits)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    const std::vector<Case> cases = {
        {2.5, 0, 2},      {3.5, 0, 4},       {-2.5, 0, -2},           {2.675, 2, 2.68},
        {1.005, 2, 1.0},  {1.015, 2, 1.02},  {0.125, 2, 0.12},        {0.135, 2, 0.14},
        {2.345, 2, 2.34}, {-1.005, 2, -1.0}, {1234.5678, 2, 1234.57}, {0.1 + 0.2, 1, 0.3},
        {1e-20, 2, 0},    {123.456, 0, 123}, {9.995, 2, 10.0},        {0.5, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.expected, vb::Round(c.value, c.decimals))
            << c.value << " to " << c.decimals;
    EXPECT_EQ(5, errorOf([] { vb::Round(1.0, -1); }));
}
