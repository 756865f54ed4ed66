// The windows' font and the captions fitted to their controls.
#include "ui_common/stileFinestre.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString TestoLungo = u"Pref/Numero documento dal:"_s;

/// A window placed by hand, 400 x 100, with a label at (left, 10) 20 pixels wide and a box
/// at boxLeft on the same line.
struct FinestraDidascalie
{
    explicit FinestraDidascalie(int left, int boxLeft, Qt::Alignment allineamento = Qt::AlignLeft)
    {
        finestra.resize(400, 100);
        etichetta = new QLabel(TestoLungo, &finestra);
        etichetta->setAlignment(allineamento | Qt::AlignVCenter);
        etichetta->setGeometry(left, 10, 20, 17);
        auto *casella = new QLineEdit(&finestra);
        casella->setGeometry(boxLeft, 8, 60, 21);
    }
    int larghezzaTesto() const { return etichetta->fontMetrics().size(0, TestoLungo).width(); }

    QWidget finestra;
    QLabel *etichetta = nullptr;
};

} // namespace

TEST(AspettoFinestre, TheApplicationUsesTheWindowsFont)
{
    const QFont carattere = QApplication::font();
    EXPECT_EQ(CarattereFinestre().family(), carattere.family());
    EXPECT_EQ(11, QFontInfo(carattere).pixelSize());
}

TEST(AspettoFinestre, ALabelGrowsToItsTextWhenThereIsRoom)
{
    FinestraDidascalie f(10, 300);
    f.finestra.show();
    EXPECT_EQ(QRect(10, 10, f.larghezzaTesto(), 17), f.etichetta->geometry());
    EXPECT_TRUE(f.etichetta->toolTip().isEmpty());
}

TEST(AspettoFinestre, ALabelStopsAtTheNextControlAndShowsItsTextAsTooltip)
{
    FinestraDidascalie f(10, 80);
    f.finestra.show();
    EXPECT_EQ(QRect(10, 10, 70, 17), f.etichetta->geometry());
    EXPECT_EQ(TestoLungo, f.etichetta->toolTip());

    // A text that fits takes the tooltip away again.
    f.etichetta->setText(u"Dal:"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.etichetta->toolTip().isEmpty());
}

TEST(AspettoFinestre, ALabelAlignedRightGrowsToTheLeft)
{
    FinestraDidascalie f(250, 272, Qt::AlignRight);
    f.finestra.show();
    EXPECT_EQ(269, f.etichetta->geometry().right());
    EXPECT_EQ(f.larghezzaTesto(), f.etichetta->width());
}

TEST(AspettoFinestre, ALongerTextSetLaterGrowsTheLabel)
{
    FinestraDidascalie f(10, 300);
    f.etichetta->setText(u"Dal:"_s);
    f.finestra.show();
    const int prima = f.etichetta->width();
    f.etichetta->setText(TestoLungo);
    QCoreApplication::processEvents();
    EXPECT_GT(f.etichetta->width(), prima);
    EXPECT_EQ(f.larghezzaTesto(), f.etichetta->width());
}

TEST(AspettoFinestre, ACaptionTooWideForOneLineWrapsWhenTheControlIsHighEnough)
{
    QWidget finestra;
    finestra.resize(300, 100);
    auto *casella = new QCheckBox(
        u"Forza la stampa in verticale (solo per un foglio più grande dell'A4)"_s, &finestra);
    casella->setGeometry(10, 10, 200, 33);
    new QLineEdit(&finestra);
    finestra.findChild<QLineEdit *>()->setGeometry(212, 10, 60, 21);
    finestra.show();

    const MisuraTesto misura = MisuraDidascalia(casella);
    EXPECT_EQ(QRect(10, 10, 200, 33), casella->geometry());
    EXPECT_LE(misura.testo.width(), misura.area.width());
    EXPECT_EQ(2 * casella->fontMetrics().height(), misura.testo.height());
    EXPECT_TRUE(casella->toolTip().isEmpty());
}
