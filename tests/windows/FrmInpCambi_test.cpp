// The exchange-rate dialog.
#include "suite/util/CollVett.h"
#include "ui_common/FinestreFixture.h"
#include "windows/FrmInpCambi.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Fills a CollVett with USD (name, rate 1.08, date) and CHF (name, rate 0, no date) and opens the
// dialog on it.
class FrmInpCambiTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        cambi.ScriviStringa(u"USD"_s, true, u"Dollaro USA"_s);
        cambi.ScriviDouble(u"USD"_s, true, 1.08);
        cambi.ScriviData(u"USD"_s, true, vb::Date::fromQDate(QDate(2024, 5, 30)));
        cambi.ScriviStringa(u"CHF"_s, true, u"Franco svizzero"_s);
        cambi.ScriviDouble(u"CHF"_s, true, 0);
        frm = new FrmInpCambi;
        // The dialog reads and writes the fixture's collection through this pointer; it must be
        // set before Carica fills the grid.
        frm->ogCambi = &cambi;
        frm->Carica();
        frm->show();
    }
    void TearDown() override
    {
        // Unloads the dialog before it is deleted.
        frm->ScaricaForzata();
        delete frm;
        FinestreTest::TearDown();
    }
    // The item must exist: every tested cell is filled by Carica.
    QString cella(int riga, int colonna) const
    {
        return frm->dbgCambi()->item(riga, colonna)->text();
    }

    // The currencies the dialog edits; each test checks here what a close wrote.
    CollVett cambi;
    FrmInpCambi *frm = nullptr;
};

} // namespace

TEST_F(FrmInpCambiTest, OneRowPerCurrencyOnlyTheRateEditable)
{
    QTableWidget *g = frm->dbgCambi();
    ASSERT_EQ(2, g->rowCount());
    EXPECT_EQ(u"Cod. Moneta|Moneta|Data|Cambio"_s,
              QStringList({g->horizontalHeaderItem(0)->text(), g->horizontalHeaderItem(1)->text(),
                           g->horizontalHeaderItem(2)->text(), g->horizontalHeaderItem(3)->text()})
                  .join(u'|'));
    EXPECT_EQ(u"USD|Dollaro USA|30/05/2024|1,08"_s,
              QStringList({cella(0, 0), cella(0, 1), cella(0, 2), cella(0, 3)}).join(u'|'));
    // CHF has no date, so that cell is empty, and its rate shows 0; its name column is skipped.
    EXPECT_EQ(u"CHF||0"_s, QStringList({cella(1, 0), cella(1, 2), cella(1, 3)}).join(u'|'));
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(g->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    EXPECT_TRUE(g->item(0, 3)->flags() & Qt::ItemIsEditable);
}

TEST_F(FrmInpCambiTest, ARateLeftAtZeroKeepsTheDialogAndChangesNothing)
{
    frm->dbgCambi()->item(0, 3)->setText(u"1,1"_s);
    frm->ComChiudi_Click();
    // CHF still has rate 0, so closing is refused with one message and the dialog stays open.
    EXPECT_EQ(QStringList{u"Si prega di inserire tutti i cambi"_s}, messaggi.testi());
    EXPECT_TRUE(frm->isVisible());
    // The typed 1,1 is not written while the close is refused.
    EXPECT_EQ(1.08, cambi.LeggiDouble(u"USD"_s));

    frm->dbgCambi()->item(1, 3)->setText(u"0,95"_s);
    frm->CheAggTutti()->setChecked(true);
    frm->ComChiudi_Click();
    // Once every rate is non-zero, the close hides the dialog and writes both rates; the names
    // stay as they were.
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(1.1, cambi.LeggiDouble(u"USD"_s));
    EXPECT_EQ(0.95, cambi.LeggiDouble(u"CHF"_s));
    EXPECT_EQ(u"Dollaro USA"_s, cambi.LeggiStringa(u"USD"_s));
    // The check box keeps the state it had when the dialog closed.
    EXPECT_TRUE(frm->CheAggTutti()->isChecked());
}

TEST_F(FrmInpCambiTest, ARateStillBeingTypedCounts)
{
    QTableWidget *g = frm->dbgCambi();
    g->item(0, 3)->setText(u"1,2"_s);
    g->setCurrentCell(1, 3);
    g->editItem(g->item(1, 3));
    QWidget *editor = g->focusWidget();
    ASSERT_NE(nullptr, editor);
    ASSERT_NE(g, editor);
    // The editor is still open, its text not yet committed to the item.
    qobject_cast<QLineEdit *>(editor)->setText(u"0,9"_s);
    frm->ComChiudi_Click();
    EXPECT_TRUE(messaggi.testi().isEmpty());
    // The close takes the text in the open editor: CHF gets 0.9 and no message is shown.
    EXPECT_EQ(0.9, cambi.LeggiDouble(u"CHF"_s));
}

TEST_F(FrmInpCambiTest, TheGridShowsEveryColumnAboveTheCheckBox)
{
    QTableWidget *g = frm->dbgCambi();
    EXPECT_EQ(0, g->horizontalScrollBar()->value());
    EXPECT_EQ(0, g->columnViewportPosition(0));
    int larghezza = 0;
    for (int c = 0; c < g->columnCount(); ++c) {
        // No column is narrower than its header's size hint, and all of them together fit the
        // viewport, so nothing scrolls.
        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << c;
        larghezza += g->columnWidth(c);
    }
    EXPECT_LE(larghezza, g->viewport()->width());
    // The grid ends above the check box and does not overlap it.
    EXPECT_LT(g->geometry().bottom(), frm->CheAggTutti()->y());
}
