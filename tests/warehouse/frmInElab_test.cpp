/*
 * Tests frmInElab, the progress window behind AvanzamentoElab, with AvanzamentoElabSchermo
 * installed for each test and the previous implementation restored after. Apri loads and shows the
 * window with a message, a caption and a total, and hands the window back through finestra. Avanza
 * moves the count and the bar, Messaggio replaces the text, Chiudi hides and unloads the window,
 * and Riavvia reuses the same window with new values. The checks cover layout in twips, centring
 * on the screen, counts beyond the total, hiding the count and bar, and having no window
 * installed.
 */
#include "core/StatoProgramma.h"
#include "support/ConFinestre.h"
#include "ui_common/RegistroForm.h"
#include "ui_common/twips.h"
#include "warehouse/FinestreMagazzinoSchermo.h"
#include "warehouse/frmInElab.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FrmInElabTest : public sc_test::ConFinestre
{
protected:
    // installa returns the previous implementation, which the destructor puts back.
    FrmInElabTest()
        : m_prima(AvanzamentoElab::installa(&schermo))
    {
        Programma().FattoreGenerale = -1;
    }
    ~FrmInElabTest() override
    {
        AvanzamentoElab::installa(m_prima);
        // A window still loaded is force-unloaded and deleted, so the next test starts without
        // one.
        if (frmInElab *f = IstanzaInElab()) {
            f->ScaricaForzata();
            delete f;
        }
    }

    /// The posting's opening of its detail lines.
    void apriDettaglio(qint32 righe)
    {
        // The two true flags show the count and the bar, as TheCountAndTheBarShowOnlyWhenAsked
        // shows by passing false.
        AvanzamentoElab::attivo().Apri(finestra, righe,
                                       u"Aggiornamento movimenti in corso: Righe di dettaglio"_s, 0,
                                       true, true, 16, u" Aggiornamento Movimenti"_s, 2, true);
    }

    AvanzamentoElabSchermo schermo;
    // A QPointer, so it reads null when no window was made or the window was deleted.
    QPointer<QObject> finestra;

private:
    AvanzamentoElab *m_prima;
};

TEST_F(FrmInElabTest, TheControlsStandWhereTheLayoutPutsThem)
{
    frmInElab f;
    struct PostoInElab
    {
        QWidget *controllo;
        QRectF twips;
    };
    // Each rectangle is in twips and is converted to pixels before comparing.
    const QList<PostoInElab> posti = {
        {f.PicMsgElab(), {0, 0, 8715, 2895}},     {f.LabMsgElab(), {360, 180, 7980, 1035}},
        {f.LabFatti(), {2400, 1500, 1320, 375}},  {f.LabDi(), {4200, 1560, 180, 255}},
        {f.labDaFare(), {4800, 1500, 1320, 375}}, {f.proDaFare(), {360, 2160, 8055, 435}},
    };
    for (const PostoInElab &p : posti)
        EXPECT_EQ(twipsToPixels(p.twips), p.controllo->geometry())
            << qPrintable(p.controllo->objectName());
    EXPECT_EQ(u"In Elaborazione"_s, f.windowTitle());
    EXPECT_EQ(QSize(twipsToPixelsX(8715), twipsToPixelsY(2910)), f.size());
    EXPECT_EQ(18.0, f.LabMsgElab()->font().pointSizeF());
    EXPECT_TRUE(f.LabFatti()->font().bold());
    EXPECT_EQ(u"di"_s, f.LabDi()->text());
}

TEST_F(FrmInElabTest, APostingShowsItsCaptionMessageCountAndBar)
{
    apriDettaglio(7);

    frmInElab *f = IstanzaInElab();
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(f, finestra.data());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(u" Aggiornamento Movimenti"_s, f->windowTitle());
    EXPECT_EQ(u"Aggiornamento movimenti in corso: Righe di dettaglio"_s, f->LabMsgElab()->text());
    EXPECT_EQ(u"7"_s, f->labDaFare()->text());
    EXPECT_EQ(u"0"_s, f->LabFatti()->text());
    EXPECT_EQ(0, f->proDaFare()->minimum());
    EXPECT_EQ(7, f->proDaFare()->maximum());

    // Centred in the available area: with 1000 pixels spare in width, the window starts 500 pixels
    // from the left edge of that area.
    const QRect schermo = f->screen()->availableGeometry();
    EXPECT_EQ(
        schermo.topLeft()
            + QPoint((schermo.width() - f->width()) / 2, (schermo.height() - f->height()) / 2),
        f->pos());

    // Avanza(3) sets the done count to 3 and moves the bar with it.
    AvanzamentoElab::attivo().Avanza(3, std::nullopt, true);
    EXPECT_EQ(u"3"_s, f->LabFatti()->text());
    EXPECT_EQ(3, f->proDaFare()->value());

    AvanzamentoElab::attivo().Messaggio(
        u"Aggiornamento movimenti in corso: Righe di dettaglio\r\nDati bloccati tentativo n. 2"_s);
    // The "\r\n" of the message becomes "\n" in the label.
    EXPECT_EQ(
        u"Aggiornamento movimenti in corso: Righe di dettaglio\nDati bloccati tentativo n. 2"_s,
        f->LabMsgElab()->text());

    AvanzamentoElab::attivo().Chiudi(true);
    EXPECT_FALSE(f->isVisible());
    // Gone from the program's windows, which it would otherwise keep from closing.
    EXPECT_FALSE(f->Caricata());
    EXPECT_FALSE(Forms().finestre().contains(f));
}

TEST_F(FrmInElabTest, TheUnloadValuesStartAgainOnTheSameWindow)
{
    apriDettaglio(7);
    AvanzamentoElab::attivo().Avanza(7, std::nullopt, true);
    AvanzamentoElab::attivo().Chiudi(true);
    // Kept after Chiudi to check that Riavvia reuses this same object.
    const QPointer<frmInElab> primo = IstanzaInElab();

    // Riavvia shows the window again with a new caption, message and total 4, and resets the done
    // count and the bar to 0.
    AvanzamentoElab::attivo().Riavvia(4, u"Aggiornamento valori scarico"_s, 0, true, true,
                                      std::nullopt, u"Aggiornamento valori scarico"_s, 2, true);

    ASSERT_FALSE(primo.isNull());
    EXPECT_EQ(primo.data(), IstanzaInElab());
    EXPECT_TRUE(primo->isVisible());
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, primo->windowTitle());
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, primo->LabMsgElab()->text());
    EXPECT_EQ(u"4"_s, primo->labDaFare()->text());
    EXPECT_EQ(u"0"_s, primo->LabFatti()->text());
    EXPECT_EQ(0, primo->proDaFare()->value());
    EXPECT_EQ(4, primo->proDaFare()->maximum());

    AvanzamentoElab::attivo().Avanza(1, std::nullopt, false);
    EXPECT_EQ(1, primo->proDaFare()->value());
}

TEST_F(FrmInElabTest, ACountBeyondTheTotalFillsTheBar)
{
    apriDettaglio(2);

    // A count of 3 against a total of 2 shows "3" in the label, while the bar stops at its maximum
    // of 2.
    AvanzamentoElab::attivo().Avanza(3, std::nullopt, true);

    EXPECT_EQ(u"3"_s, IstanzaInElab()->LabFatti()->text());
    EXPECT_EQ(2, IstanzaInElab()->proDaFare()->value());
}

TEST_F(FrmInElabTest, TheCountAndTheBarShowOnlyWhenAsked)
{
    // Both flags false: the count labels and the bar are hidden.
    AvanzamentoElab::attivo().Apri(finestra, 5, u"Aggiornamento"_s, 0, false, false, 16,
                                   u" Aggiornamento Movimenti"_s, 2, true);
    frmInElab *f = IstanzaInElab();
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->LabFatti()->isHidden());
    EXPECT_TRUE(f->LabDi()->isHidden());
    EXPECT_TRUE(f->labDaFare()->isHidden());
    EXPECT_TRUE(f->proDaFare()->isHidden());

    // Riavvia with both flags true shows them again on the same window.
    AvanzamentoElab::attivo().Riavvia(5, u"Aggiornamento valori scarico"_s, 0, true, true,
                                      std::nullopt, u"Aggiornamento valori scarico"_s, 2, true);
    EXPECT_FALSE(f->LabFatti()->isHidden());
    EXPECT_FALSE(f->LabDi()->isHidden());
    EXPECT_FALSE(f->labDaFare()->isHidden());
    EXPECT_FALSE(f->proDaFare()->isHidden());
}

TEST_F(FrmInElabTest, WithoutTheWindowInstalledNothingIsShown)
{
    // After ripristina, AvanzamentoElab no longer uses the screen implementation, so the calls
    // make no window and finestra stays null.
    AvanzamentoElab::ripristina();

    apriDettaglio(7);
    AvanzamentoElab::attivo().Avanza(3, std::nullopt, true);
    AvanzamentoElab::attivo().Chiudi(true);

    EXPECT_TRUE(finestra.isNull());
    EXPECT_EQ(nullptr, IstanzaInElab());
}

} // namespace
