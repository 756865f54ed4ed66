#include "runtime/VbText.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vbtest::errorOf;

TEST(VbStrings, LeftRightMidClampLengths)
{
    const QString s = u"Fattura"_s;
    EXPECT_EQ(u"Fat"_s, vb::Left(s, 3));
    EXPECT_EQ(s, vb::Left(s, 100));
    EXPECT_EQ(u""_s, vb::Left(s, 0));
    EXPECT_EQ(u"ura"_s, vb::Right(s, 3));
    EXPECT_EQ(s, vb::Right(s, 100));
    EXPECT_EQ(u"ttu"_s, vb::Mid(s, 3, 3));
    EXPECT_EQ(u"ttura"_s, vb::Mid(s, 3));
    EXPECT_EQ(u"ttura"_s, vb::Mid(s, 3, 100));
    EXPECT_EQ(u""_s, vb::Mid(s, 8));
    EXPECT_EQ(u""_s, vb::Mid(s, 50, 2));
    EXPECT_EQ(7, vb::Len(s));
}

TEST(VbStrings, NegativeLengthsAndStartsBelowOneRaiseError5)
{
    const QString s = u"abc"_s;
    EXPECT_EQ(5, errorOf([&] { vb::Left(s, -1); }));
    EXPECT_EQ(5, errorOf([&] { vb::Right(s, -1); }));
    EXPECT_EQ(5, errorOf([&] { vb::Mid(s, 0); }));
    EXPECT_EQ(5, errorOf([&] { vb::Mid(s, 1, -1); }));
    EXPECT_EQ(5, errorOf([&] { vb::InStr(0, s, u"a"_s); }));
    EXPECT_EQ(5, errorOf([&] { vb::InStrRev(s, u"a"_s, 0); }));
    EXPECT_EQ(5, errorOf([] { vb::Space(-1); }));
    EXPECT_EQ(5, errorOf([] { vb::StringOf(-1, u'x'); }));
    EXPECT_EQ(5, errorOf([] { vb::StringOf(2, QString()); }));
    EXPECT_EQ(5, errorOf([&] { vb::Replace(s, u"a"_s, u"b"_s, 0); }));
}

TEST(VbStrings, InStrFindsOneBasedPositions)
{
    const QString s = u"Nota di credito N. 12"_s;
    EXPECT_EQ(6, vb::InStr(s, u"di"_s));
    EXPECT_EQ(0, vb::InStr(s, u"DI"_s));
    EXPECT_EQ(6, vb::InStr(s, u"DI"_s, vb::vbTextCompare));
    EXPECT_EQ(17, vb::InStr(7, s, u"N"_s, vb::vbTextCompare));
    EXPECT_EQ(0, vb::InStr(s, u"x"_s));
    EXPECT_EQ(4, vb::InStr(4, s, u""_s));
    EXPECT_EQ(0, vb::InStr(u""_s, u"a"_s));
    EXPECT_EQ(0, vb::InStr(100, s, u"N"_s));
}

TEST(VbStrings, InStrRevSearchesBackFromStart)
{
    const QString s = u"a\\b\\c.txt"_s;
    EXPECT_EQ(4, vb::InStrRev(s, u"\\"_s));
    EXPECT_EQ(2, vb::InStrRev(s, u"\\"_s, 3));
    EXPECT_EQ(0, vb::InStrRev(s, u"\\"_s, 1));
    EXPECT_EQ(6, vb::InStrRev(s, u".TXT"_s, -1, vb::vbTextCompare));
    EXPECT_EQ(0, vb::InStrRev(s, u".txt"_s, 8)); // must end by position 8
    EXPECT_EQ(9, vb::InStrRev(s, u""_s));
    EXPECT_EQ(0, vb::InStrRev(s, u"a"_s, 20));
}

TEST(VbStrings, TrimsBlanksOnly)
{
    const QString s = u"  \tabc\t  "_s;
    EXPECT_EQ(u"\tabc\t  "_s, vb::LTrim(s));
    EXPECT_EQ(u"  \tabc\t"_s, vb::RTrim(s));
    EXPECT_EQ(u"\tabc\t"_s, vb::Trim(s));
    EXPECT_EQ(u""_s, vb::Trim(u"   "_s));
}

TEST(VbStrings, CaseAndRepetition)
{
    EXPECT_EQ(u"PERCHÉ"_s, vb::UCase(u"perché"_s));
    EXPECT_EQ(u"città"_s, vb::LCase(u"CITTÀ"_s));
    EXPECT_EQ(u"   "_s, vb::Space(3));
    EXPECT_EQ(u"---"_s, vb::StringOf(3, u'-'));
    EXPECT_EQ(u"**"_s, vb::StringOf(2, u"*x"_s));
    EXPECT_EQ(u""_s, vb::StringOf(0, u'-'));
    EXPECT_EQ(u"cba"_s, vb::StrReverse(u"abc"_s));
}

TEST(VbStrings, ReplaceStartsAtStartAndCounts)
{
    const QString s = u"a-b-c-d"_s;
    EXPECT_EQ(u"a+b+c+d"_s, vb::Replace(s, u"-"_s, u"+"_s));
    EXPECT_EQ(u"a+b+c-d"_s, vb::Replace(s, u"-"_s, u"+"_s, 1, 2));
    EXPECT_EQ(u"b+c+d"_s, vb::Replace(s, u"-"_s, u"+"_s, 3)); // text before start is dropped
    EXPECT_EQ(u"xbxB"_s, vb::Replace(u"AbaB"_s, u"a"_s, u"x"_s, 1, -1, vb::vbTextCompare));
    EXPECT_EQ(u"aaa"_s, vb::Replace(u"a"_s, u"a"_s, u"aaa"_s)); // no re-scan of replacements
    EXPECT_EQ(s, vb::Replace(s, u""_s, u"+"_s));
    EXPECT_EQ(u""_s, vb::Replace(s, u"-"_s, u"+"_s, 20));
}

TEST(VbStrings, SplitAndJoin)
{
    EXPECT_EQ((QStringList{u"a"_s, u"b"_s, u""_s, u"c"_s}), vb::Split(u"a;b;;c"_s, u";"_s));
    EXPECT_EQ((QStringList{u"a"_s, u"b;;c"_s}), vb::Split(u"a;b;;c"_s, u";"_s, 2));
    EXPECT_EQ((QStringList{u"uno"_s, u"due"_s}), vb::Split(u"uno due"_s));
    EXPECT_EQ((QStringList{u"a"_s, u"b"_s}), vb::Split(u"aXb"_s, u"x"_s, -1, vb::vbTextCompare));
    EXPECT_TRUE(vb::Split(u""_s, u";"_s).isEmpty());
    EXPECT_EQ(QStringList{u"abc"_s}, vb::Split(u"abc"_s, u""_s));
    EXPECT_EQ(u"a;b;c"_s, vb::Join({u"a"_s, u"b"_s, u"c"_s}, u";"_s));
    EXPECT_EQ(u"a b"_s, vb::Join({u"a"_s, u"b"_s}));
}

TEST(VbStrings, AscAndChrUseWindows1252)
{
    struct Case
    {
        int code;
        QString ch;
    };
    const Case cases[] = {
        {65, u"A"_s},  {128, u"€"_s},      {150, u"–"_s},      {146, u"’"_s},
        {224, u"à"_s}, {160, u"\u00a0"_s}, {129, u"\u0081"_s}, {0, QString(QChar(0))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.code, vb::Asc(c.ch)) << c.code;
        EXPECT_EQ(c.ch, vb::Chr(c.code)) << c.code;
    }
    EXPECT_EQ(65, vb::Asc(u"Abc"_s));
    EXPECT_EQ(0x263A, vb::Asc(u"☺"_s)); // not in Windows-1252: the Unicode value
    EXPECT_EQ(0x20AC, vb::AscW(u"€"_s));
    EXPECT_EQ(u"€"_s, vb::ChrW(0x20AC));
    EXPECT_EQ(QString(QChar(0xFFFF)), vb::ChrW(-1));
    EXPECT_EQ(5, errorOf([] { vb::Asc(QString()); }));
    EXPECT_EQ(5, errorOf([] { vb::Chr(256); }));
    EXPECT_EQ(5, errorOf([] { vb::Chr(-1); }));
}

TEST(VbStrings, StrCompAndFixedWidths)
{
    EXPECT_EQ(-1, vb::StrComp(u"a"_s, u"b"_s));
    EXPECT_EQ(1, vb::StrComp(u"a"_s, u"B"_s)); // binary: lower case after upper case
    EXPECT_EQ(-1, vb::StrComp(u"a"_s, u"B"_s, vb::vbTextCompare));
    EXPECT_EQ(0, vb::StrComp(u"Abc"_s, u"aBC"_s, vb::vbTextCompare));
    EXPECT_EQ(u"ab   "_s, vb::LSet(u"ab"_s, 5));
    EXPECT_EQ(u"   ab"_s, vb::RSet(u"ab"_s, 5));
    EXPECT_EQ(u"abc"_s, vb::LSet(u"abcdef"_s, 3));
    EXPECT_EQ(u"abc"_s, vb::RSet(u"abcdef"_s, 3));
}
