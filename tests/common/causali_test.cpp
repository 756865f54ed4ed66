#include "common/causali.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The rules in order, the first that applies deciding.
TEST(TipoOperazioneCausale, RuleTable)
{
    struct Caso
    {
        const char *nome;
        QString tipoMov, carScar, prov, segno, lista1, causale, lista2;
        QString atteso;
    };
    const QString l = u"03,05,"_s;
    const Caso casi[] = {
        {"inventory, any case", u"i"_s, u"C"_s, u""_s, u"+"_s, l, u"05"_s, l, u"I"_s},
        {"value-only movement", u"V"_s, u"C"_s, u"C"_s, u"+"_s, l, u"05"_s, l, u""_s},
        {"+ unloading", u""_s, u"s"_s, u"C"_s, u"+"_s, l, u"05"_s, l, u"S"_s},
        {"- loading", u""_s, u"C"_s, u"C"_s, u"-"_s, l, u"05"_s, l, u"F"_s},
        {"+ loading, code in list 1", u""_s, u"C"_s, u"C"_s, u"+"_s, l, u"05"_s, u""_s, u"G"_s},
        {"- unloading, code in list 1", u""_s, u"S"_s, u"F"_s, u"-"_s, l, u"03"_s, u""_s, u"G"_s},
        {"not in list 1, from a customer", u""_s, u"C"_s, u"c"_s, u"+"_s, u""_s, u"05"_s, l,
         u"R"_s},
        {"not in list 1, other provenance", u""_s, u"S"_s, u"F"_s, u"-"_s, l, u"07"_s, l, u"C"_s},
        {"no stock move, in list 2", u""_s, u"n"_s, u"C"_s, u""_s, u""_s, u"05"_s, l, u"C"_s},
        {"no stock move, not in list 2", u""_s, u"N"_s, u"C"_s, u""_s, l, u"07"_s, l, u""_s},
        {"no stock move, only in list 1", u""_s, u"N"_s, u"C"_s, u"+"_s, l, u"05"_s, u""_s, u""_s},
        {"no sign", u""_s, u"C"_s, u"C"_s, u""_s, l, u"05"_s, l, u""_s},
        {"1 is not in 11", u""_s, u"C"_s, u"F"_s, u"+"_s, u"11,"_s, u"1"_s, u""_s, u"C"_s},
        {"1 is not in 21 of list 2", u""_s, u"N"_s, u"F"_s, u""_s, u""_s, u"1"_s, u"21,"_s, u""_s},
        {"items trimmed, letters without case", u""_s, u"C"_s, u"F"_s, u"+"_s, u" ab , 05 ,"_s,
         u"AB"_s, u""_s, u"G"_s},
        {"list without a final comma", u""_s, u"C"_s, u"F"_s, u"+"_s, u"03,05"_s, u"05"_s, u""_s,
         u"G"_s},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(c.atteso, TipoOperazioneCausale(c.tipoMov, c.carScar, c.prov, c.segno, c.lista1,
                                                  c.causale, c.lista2))
            << c.nome;
}

TEST(TipoOperazioneCausale, WholeItemsOfTheList)
{
    EXPECT_TRUE(CausaleInLista(u"05"_s, u"03,05,"_s));
    EXPECT_FALSE(CausaleInLista(u"1"_s, u"11,"_s));
    EXPECT_FALSE(CausaleInLista(u"0"_s, u"03,05,"_s));
    EXPECT_FALSE(CausaleInLista(u""_s, u"03,05,"_s)); // the trailing empty item matches nothing
    EXPECT_FALSE(CausaleInLista(u"05"_s, u""_s));
    EXPECT_TRUE(CausaleInLista(u" 05 "_s, u"03, 05"_s));
}
