#include "ui_common/LayoutMsgCom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Riga = 195; // one line of the label, twips

/// A 1024 x 768 screen at 15 twips a pixel, and a label whose lines wrap at a fixed width.
IngressoLayoutMsgCom schermo(QSizeF etichetta, int pulsanti, double cornice = 0,
                             double corniceAltezza = 0)
{
    IngressoLayoutMsgCom in;
    in.larghezzaSchermo = 1024 * 15;
    in.altezzaSchermo = 768 * 15;
    in.altezzaUtile = 738 * 15;
    in.larghezzaCornice = cornice;
    in.altezzaCornice = corniceAltezza;
    in.numeroPulsanti = pulsanti;
    in.etichetta = etichetta;
    in.altezzaACapo = [etichetta](double larghezza) {
        return etichetta.height() * std::ceil(etichetta.width() / larghezza);
    };
    return in;
}

QList<double> lefts(const LayoutMsgCom &l)
{
    QList<double> out;
    for (const QRectF &r : l.pulsanti)
        out << r.left();
    return out;
}

} // namespace

TEST(LayoutMsgCom, ShortTextTakesTheButtonsWidth)
{
    struct Caso
    {
        int pulsanti;
        double larghezza;
        QList<double> lefts;
        double etichettaLeft;
    };
    // Each button takes its width plus 400: 200 at either end, 400 between buttons.
    const QList<Caso> casi{
        {1, 1915, {200}, 507},
        {2, 3830, {200, 2115}, 1465},
        {3, 5745, {200, 2115, 4030}, 2422},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.pulsanti);
        const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({900, Riga}, c.pulsanti));
        EXPECT_TRUE(l.dimensionataSuPulsanti);
        EXPECT_FALSE(l.usaTesto);
        EXPECT_EQ(QSizeF(c.larghezza, 1250), l.finestra);
        EXPECT_EQ(400, l.spazioPulsanti);
        EXPECT_EQ(c.lefts, lefts(l));
        EXPECT_EQ(665, l.pulsanti.first().top());
        EXPECT_EQ(QSizeF(1515, 435), l.pulsanti.last().size());
        EXPECT_EQ(QRectF(c.etichettaLeft, 180, 900, 195), l.etichetta);
    }
}

TEST(LayoutMsgCom, TheFrameIsAddedOutsideTheClientArea)
{
    const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({900, Riga}, 1, 120, 480));
    EXPECT_EQ(QSizeF(2035, 1730), l.finestra);
    EXPECT_EQ(QSizeF(1915, 1250), l.client);
    EXPECT_EQ(200, l.pulsanti.first().left());
}

TEST(LayoutMsgCom, TextWiderThanTheButtonsSetsTheWidthAndCentresTheLabel)
{
    const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({5000, Riga}, 2, 120, 480));
    EXPECT_FALSE(l.dimensionataSuPulsanti);
    EXPECT_FALSE(l.etichettaACapo);
    EXPECT_EQ(5720, l.finestra.width());
    EXPECT_EQ(QRectF(300, 180, 5000, 195), l.etichetta);
    // Gap Int((5600 - 2 x 1515) / 2) = 1285, half a gap at either end.
    EXPECT_EQ(1285, l.spazioPulsanti);
    EXPECT_EQ((QList<double>{642, 3442}), lefts(l));
}

TEST(LayoutMsgCom, MarginAndButtonsDecideTogether)
{
    // Label 1300 + margin 600 = 1900 < 1915: still sized to the button.
    EXPECT_TRUE(calcolaLayoutMsgCom(schermo({1300, Riga}, 1)).dimensionataSuPulsanti);
    // Exactly the buttons' total: sized to the text, the button centred.
    const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({1315, Riga}, 1));
    EXPECT_FALSE(l.dimensionataSuPulsanti);
    EXPECT_EQ(1915, l.finestra.width());
    EXPECT_EQ(200, l.pulsanti.first().left());
}

TEST(LayoutMsgCom, LongTextWrapsAtTheFullClientWidth)
{
    const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({20000, Riga}, 1));
    // 80% of the 15360 twips of the screen.
    EXPECT_TRUE(l.etichettaACapo);
    EXPECT_FALSE(l.usaTesto);
    EXPECT_EQ(12288, l.finestra.width());
    EXPECT_EQ(QRectF(0, 180, 12288, 390), l.etichetta);
    EXPECT_EQ(10773, l.spazioPulsanti);
    EXPECT_EQ(5386, l.pulsanti.first().left());
    EXPECT_EQ(1445, l.finestra.height());
}

TEST(LayoutMsgCom, NarrowerWindowPercentageWrapsEarlier)
{
    IngressoLayoutMsgCom in = schermo({7000, Riga}, 1);
    in.piLargForm = 40; // 6144 twips
    const LayoutMsgCom l = calcolaLayoutMsgCom(in);
    EXPECT_TRUE(l.etichettaACapo);
    EXPECT_EQ(6144, l.finestra.width());
    EXPECT_EQ(390, l.etichetta.height());
}

TEST(LayoutMsgCom, MultiLineTextKeepsItsLines)
{
    const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({3000, 5 * Riga}, 3));
    EXPECT_TRUE(l.dimensionataSuPulsanti);
    EXPECT_EQ(QRectF(1372, 180, 3000, 975), l.etichetta);
    EXPECT_EQ(1445, l.pulsanti.first().top());
    EXPECT_EQ(2030, l.finestra.height());
}

TEST(LayoutMsgCom, TextTallerThanTheScreenGoesIntoTheTextBoxAtTheUsableHeight)
{
    const LayoutMsgCom l = calcolaLayoutMsgCom(schermo({4000, 12000}, 1, 120, 480));
    EXPECT_TRUE(l.usaTesto);
    EXPECT_EQ(QSizeF(4720, 11070), l.finestra);
    EXPECT_EQ(9865, l.pulsanti.first().top());
    EXPECT_EQ(QRectF(0, 120, 4600, 9455), l.testo);
    EXPECT_EQ(1542, l.pulsanti.first().left());
}

TEST(LayoutMsgCom, ATextThatJustFitsTheScreenStaysInTheLabel)
{
    // Needed height equal to the screen height (11520 twips): the window gets all of it.
    const double altezza = 10465;
    EXPECT_FALSE(calcolaLayoutMsgCom(schermo({4000, altezza}, 1)).usaTesto);
    EXPECT_TRUE(calcolaLayoutMsgCom(schermo({4000, altezza + 1}, 1)).usaTesto);
}

TEST(LayoutMsgCom, AlwaysInTheTextBoxWhenAsked)
{
    IngressoLayoutMsgCom in = schermo({900, Riga}, 2);
    in.pbSempreTxt = true;
    const LayoutMsgCom l = calcolaLayoutMsgCom(in);
    EXPECT_TRUE(l.usaTesto);
    EXPECT_EQ(QSizeF(3830, 11070), l.finestra);
    EXPECT_EQ((QList<double>{200, 2115}), lefts(l));
}

TEST(LayoutMsgCom, ButtonWidthGivenByTheCaller)
{
    IngressoLayoutMsgCom in = schermo({900, Riga}, 2);
    in.larghezzaPulsante = 2000;
    const LayoutMsgCom l = calcolaLayoutMsgCom(in);
    EXPECT_EQ(4800, l.finestra.width());
    EXPECT_EQ((QList<double>{200, 2600}), lefts(l));
    EXPECT_EQ(2000, l.pulsanti.last().width());
}
