#include "suite/util/UtilGenerali.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

namespace {

UtilGenerali &u()
{
    return UtilGenerali::istanza();
}

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

TEST(SostituisciTesti, ShortFormReplacesEveryOccurrenceExactly)
{
    EXPECT_EQ(s(u"a_b_c"), u().SostituisciTesti({Variant(u"a/b/c"), Variant(u"/"), Variant(u"_")}));
    EXPECT_EQ(s(u"Ax"), u().SostituisciTesti({Variant(u"Aa"), Variant(u"a"), Variant(u"x")}));
    EXPECT_EQ(s(u"1210"), u().SostituisciTesti({Variant(u"12 1 0"), Variant(u" "), Variant(u"")}));
}

TEST(SostituisciTesti, PairsApplyInTheirOrder)
{
    const QString r = u().SostituisciTesti(
        {Variant(u"x&<y"), Variant(u"&"), Variant(u"&amp;"), Variant(u"<"), Variant(u"&lt;")});

    EXPECT_EQ(s(u"x&amp;&lt;y"), r);
}

TEST(SostituisciTesti, LongFormWithLeadingAndTrailingOne)
{
    const QString r = u().SostituisciTesti({Variant(1), Variant(u"Gentile §Cliente§, §cliente§"),
                                            Variant(u"§Cliente§"), Variant(u"Rossi"), Variant(1)});

    EXPECT_EQ(s(u"Gentile Rossi, Rossi"), r);
}

TEST(SostituisciTesti, TrailingOneAloneClosesTheList)
{
    const QString r = u().SostituisciTesti({Variant(u" §dett§.RigDet, §liv§.RigLiv"),
                                            Variant(u"§dett§"), Variant(u"FatDett"), Variant(1)});

    EXPECT_EQ(s(u" FatDett.RigDet, §liv§.RigLiv"), r);
}

TEST(SostituisciTesti, ValuesBecomeText)
{
    EXPECT_EQ(s(u"ab"), u().SostituisciTesti({Variant(1), Variant(u"a§X§b"), Variant(u"§X§"),
                                              Variant::null(), Variant(1)}));
    EXPECT_EQ(s(u"n=5"), u().SostituisciTesti({Variant(u"n=§n§"), Variant(u"§n§"), Variant(5)}));
    EXPECT_EQ(s(u"§TrN§§TrF§"),
              u().SostituisciTesti({Variant(1), Variant(u"§TrI§§TrN§§TrF§"), Variant(u"§TrI§"),
                                    Variant(u""), Variant(1)}));
}

TEST(CercaTesto, FindsTheLastOccurrence)
{
    EXPECT_EQ(4, u().CercaTesto({Variant(u"a.b.c"), Variant(u".")}));
    EXPECT_EQ(0, u().CercaTesto({Variant(u"abc"), Variant(u"x")}));
    EXPECT_EQ(4, u().CercaTesto({Variant(5), Variant(u"a.b.c"), Variant(u"."), Variant(0)}));
    EXPECT_EQ(2, u().CercaTesto({Variant(3), Variant(u"a.b.c"), Variant(u".")}));
    EXPECT_EQ(2, u().CercaTesto({Variant(3), Variant(u"ABC"), Variant(u"b"), Variant(1)}));
    EXPECT_EQ(0, u().CercaTesto({Variant(3), Variant(u"ABC"), Variant(u"b"), Variant(0)}));
    EXPECT_EQ(0, u().CercaTesto({Variant(u"abc"), Variant(u"")}));
}

TEST(DividiTesto, PartsNumberedAsTheLegacyArray)
{
    QStringList parti;

    EXPECT_EQ(2, u().DividiTesto(s(u"10+5"), s(u"+"), parti));
    EXPECT_EQ((QStringList{s(u"10"), s(u"5")}), parti);
    EXPECT_EQ(0, u().DividiTesto(QString(), s(u"+"), parti));
    EXPECT_EQ((QStringList{s(u"a")}), u().DividiTesto(s(u"a"), s(u"+")));
    EXPECT_EQ((QStringList{s(u"Rossi"), s(u""), s(u"Via Roma")}),
              u().DividiTesto(s(u"Rossiç§^#ç§^#Via Roma"), s(u"ç§^#")));
}

TEST(SpezzaTesto, CutsOrPadsToTheLength)
{
    EXPECT_EQ(s(u"NS "), u().SpezzaTesto(s(u"NS"), 3, s(u" "), s(u"D")));
    EXPECT_EQ(s(u"SNS"), u().SpezzaTesto(s(u"SNSXYZ"), 3, s(u" "), s(u"D")));
    EXPECT_EQ(s(u"   "), u().SpezzaTesto(QString(), 3, s(u" "), s(u"D")));
    EXPECT_EQ(s(u"007"), u().SpezzaTesto(s(u"7"), 3, s(u"0"), s(u"S")));
    EXPECT_EQ(s(u"XYZ"), u().SpezzaTesto(s(u"SNSXYZ"), 3, s(u" "), s(u"s")));
}

struct CasoOpzione
{
    const char *nome;
    const char16_t *riga;
    const char16_t *opzione;
    const char16_t *atteso;
};

class ValoreOpzioneTabella : public ::testing::TestWithParam<CasoOpzione>
{
};

TEST_P(ValoreOpzioneTabella, ReadsTheSwitch)
{
    const CasoOpzione &c = GetParam();

    EXPECT_EQ(s(c.atteso), u().ValoreOpzione(s(c.riga), s(c.opzione)));
}

const CasoOpzione opzioni[] = {
    {"programma_e_secondaria", u"/M MENU1 /P PRG SEC /F frmScaFat", u"P", u"PRG SEC"},
    {"solo_programma", u"/P PRG", u"P", u"PRG"},
    {"menu", u"/M MENU1 /P PRG SEC /F frmScaFat", u"M", u"MENU1"},
    {"finestra", u"/M MENU1 /P PRG SEC /F frmScaFat", u"F", u"frmScaFat"},
    {"minuscola", u"/m MENU1 /p PRG SEC", u"P", u"PRG SEC"},
    {"assente", u"/M MENU1 /P PRG SEC", u"I", u""},
    {"spazi", u"  /P   PRG SEC   /F x", u"P", u"PRG SEC"},
    {"percorso_linux", u"/I /home/u/teldox.ini /F x", u"I", u"/home/u/teldox.ini"},
    {"percorso_virgolette", u"/I \"/home/u/my dir /x/teldox.ini\" /F x", u"I",
     u"/home/u/my dir /x/teldox.ini"},
    {"percorso_windows", u"/I C:\\Teldox\\teldox.ini", u"I", u"C:\\Teldox\\teldox.ini"},
    {"due_lettere_senza_testo", u"/RO", u"RO", u"/RO"},
    {"due_lettere_minuscole", u"/ro /H aiuto.chm", u"RO", u"/ro"},
    {"una_lettera_non_e_due", u"/RO", u"R", u""},
    {"aiuto_dopo", u"/ro /H aiuto.chm", u"H", u"aiuto.chm"},
    {"non_dopo_spazio", u"abc/P x", u"P", u""},
    {"con_barra", u"/M MENU1 /P PRG", u"/P", u"PRG"},
    {"riga_vuota", u"", u"P", u""},
};

INSTANTIATE_TEST_SUITE_P(ValoreOpzione, ValoreOpzioneTabella, ::testing::ValuesIn(opzioni),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(ValoreOpzione, InOutTextReceivesTheValue)
{
    QString valore = s(u"prima");

    const QString r = u().ValoreOpzione(s(u"/F FrmQuibelDir"), s(u"F"), valore);

    EXPECT_EQ(s(u"FrmQuibelDir"), r);
    EXPECT_EQ(s(u"FrmQuibelDir"), valore);
}

} // namespace
