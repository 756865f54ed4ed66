/*
 * Checks NomiUsati as a set of exact strings: an empty string and non-ASCII names count as names,
 * an insert of a name already there adds nothing, and case, prefixes, longer names and near
 * spellings never match.
 */
#include "einvoice/NomiUsati.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(NomiUsati, ANameIsTakenOnceGivenAndOnlyAsGiven)
{
    NomiUsati nomi;
    EXPECT_FALSE(nomi.contains(u"IT01234567890_A0125"_s));
    const QStringList dati = {u"IT01234567890_A0125"_s, u"IT01234567890_A0125_1"_s,
                              u"FATTURA§Ü€_2024"_s, u""_s};
    for (const QString &nome : dati)
        nomi.insert(nome);
    // A second insert of a name already present leaves the size at the four given names.
    nomi.insert(u"IT01234567890_A0125"_s);
    EXPECT_EQ(dati.size(), nomi.size());
    for (const QString &nome : dati)
        EXPECT_TRUE(nomi.contains(nome)) << nome.toStdString();
    // Exact comparison: case, a prefix, a longer name and a near one are other names.
    for (const QString &altro : {u"it01234567890_a0125"_s, u"IT01234567890_A012"_s,
                                 u"IT01234567890_A0125_10"_s, u"FATTURA§U€_2024"_s})
        EXPECT_FALSE(nomi.contains(altro)) << altro.toStdString();

    nomi.clear();
    EXPECT_EQ(0, nomi.size());
    EXPECT_FALSE(nomi.contains(u"IT01234567890_A0125"_s));
}

TEST(NomiUsati, EveryNameStaysFoundAsTheTableGrows)
{
    NomiUsati nomi;
    // Five thousand names check that earlier entries are still found after many inserts.
    for (int i = 0; i < 5000; ++i)
        nomi.insert(u"IT01234567890_"_s + QString::number(i));
    EXPECT_EQ(5000, nomi.size());
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(nomi.contains(u"IT01234567890_"_s + QString::number(i))) << i;
    EXPECT_FALSE(nomi.contains(u"IT01234567890_5000"_s));
}
