#include "core/StatoProgramma.h"
#include "print_output/frmVStaPar.h"
#include "support/ConFinestre.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FrmVStaParTest : public sc_test::ConFinestre
{
protected:
    FrmVStaParTest()
    {
        Programma().FattoreGenerale = -1;
        frm = &FormVStaPar();
        frm->Carica();
    }
    ~FrmVStaParTest() override
    {
        if (frm) {
            frm->ScaricaForzata();
            delete frm.data();
        }
    }

    double puntiProva() const { return frm->PicProva->font().pointSizeF(); }

    QPointer<frmVStaPar> frm;
};

TEST_F(FrmVStaParTest, TheSampleFollowsThePercentage)
{
    EXPECT_EQ(50, frm->VsbProp->minimum());
    EXPECT_EQ(180, frm->VsbProp->maximum());
    const struct
    {
        int valore;
        double punti;
    } casi[] = {{100, 10}, {50, 5}, {180, 18}, {67, 6.7}};
    for (const auto &c : casi) {
        frm->VsbProp->setValue(c.valore);
        EXPECT_EQ(QString::number(c.valore), frm->LabProp->text());
        EXPECT_DOUBLE_EQ(c.punti, puntiProva()) << c.valore;
        EXPECT_EQ(u"Arial"_s, frm->PicProva->font().family());
    }
}

TEST_F(FrmVStaParTest, DoubleClickPutsBackTheDefaults)
{
    frm->VsbProp->setValue(150);
    frm->CheMemVid->setChecked(false);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);

    QCoreApplication::sendEvent(frm->LabProp, &doppio);

    EXPECT_EQ(67, frm->VsbProp->value());
    EXPECT_TRUE(frm->CheMemVid->isChecked());
    EXPECT_EQ(u"67"_s, frm->LabProp->text());
    EXPECT_DOUBLE_EQ(6.7, puntiProva());
}

TEST_F(FrmVStaParTest, OkHidesWithoutUnloading)
{
    frm->show();
    frm->VsbProp->setValue(120);

    frm->CmdOk->click();

    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(frm->Caricata());
    EXPECT_TRUE(frm->Confermata());
    EXPECT_EQ(120, frm->VsbProp->value());
}

TEST_F(FrmVStaParTest, TheCallerGetsTheConfirmedChoice)
{
    QTimer::singleShot(0, [] {
        frmVStaPar *dialogo = IstanzaVStaPar();
        ASSERT_NE(nullptr, dialogo);
        EXPECT_EQ(125, dialogo->VsbProp->value());
        EXPECT_FALSE(dialogo->CheMemVid->isChecked());
        dialogo->VsbProp->setValue(80);
        dialogo->CheMemVid->click();
        dialogo->CmdOk->click();
    });
    int percentuale = 125;
    bool memorizza = false;

    EXPECT_TRUE(ChiediGrandezzaVideo(percentuale, memorizza));

    EXPECT_EQ(80, percentuale);
    EXPECT_TRUE(memorizza);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, IstanzaVStaPar());
}

TEST_F(FrmVStaParTest, ClosedWithoutOkTheChoiceStays)
{
    QTimer::singleShot(0, [] {
        frmVStaPar *dialogo = IstanzaVStaPar();
        ASSERT_NE(nullptr, dialogo);
        dialogo->VsbProp->setValue(170);
        dialogo->close();
    });
    int percentuale = 90;
    bool memorizza = true;

    EXPECT_FALSE(ChiediGrandezzaVideo(percentuale, memorizza));

    EXPECT_EQ(90, percentuale);
    EXPECT_TRUE(memorizza);
}

} // namespace
