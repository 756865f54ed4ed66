/*
 * Checks the frmCreaDiba window: its title, its size and the layout of its title label and article
 * line, then the walk through the FinestraCreaDiba service that shows the window, fills in an
 * article's code and description and unloads it. Each test runs with a FinestraCreaDibaSchermo
 * installed as the service. The fixture's destructor puts back the service that was installed
 * before, then force-unloads and deletes any window still reachable through IstanzaCreaDiba.
 */
#include "core/StatoProgramma.h"
#include "support/ConFinestre.h"
#include "ui_common/controlli.h"
#include "ui_common/twips.h"
#include "updates/FinestreAggiornamentiSchermo.h"
#include "updates/frmCreaDiba.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FrmCreaDibaTest : public sc_test::ConFinestre
{
protected:
    FrmCreaDibaTest()
        : m_prima(FinestraCreaDiba::installa(&schermo))
    {
        Programma().FattoreGenerale = -1;
    }
    ~FrmCreaDibaTest() override
    {
        FinestraCreaDiba::installa(m_prima);
        if (frmCreaDiba *f = IstanzaCreaDiba()) {
            f->ScaricaForzata();
            delete f;
        }
    }

    // Declared before m_prima, so it is constructed before the constructor's initializer installs
    // its address.
    FinestraCreaDibaSchermo schermo;

private:
    FinestraCreaDiba *m_prima;
};

} // namespace

TEST_F(FrmCreaDibaTest, HoldsTheTitleAndTheArticleLine)
{
    frmCreaDiba f;

    EXPECT_EQ(u"Creazione Movimenti di Produzione"_s, f.windowTitle());
    EXPECT_EQ(QSize(twipsToPixelsX(6540), twipsToPixelsY(1965)), f.size());
    EXPECT_EQ(u"Creazione Movimenti di Produzione"_s, f.label2()->text());
    EXPECT_TRUE(f.label2()->font().bold());
    EXPECT_EQ(9.75, f.label2()->font().pointSizeF());
    EXPECT_EQ(u"Articolo:"_s, f.Label1()->text());
    // The edit and the description label are also found by object name through controlli::membro,
    // and both ways must reach the same widgets.
    EXPECT_EQ(f.txt(), controlli::membro(&f, u"txt"_s, 10));
    EXPECT_EQ(f.lab(), controlli::membro(&f, u"lab"_s, 10));
    // The three on one line, each inside the window, from left to right.
    const QRect finestra(QPoint(0, 0), f.size());
    for (QWidget *c : {static_cast<QWidget *>(f.label2()), static_cast<QWidget *>(f.Label1()),
                       static_cast<QWidget *>(f.txt()), static_cast<QWidget *>(f.lab())})
        EXPECT_TRUE(finestra.contains(c->geometry())) << qPrintable(c->objectName());
    EXPECT_LT(f.Label1()->geometry().right(), f.txt()->geometry().left());
    EXPECT_LT(f.txt()->geometry().right(), f.lab()->geometry().left());
    EXPECT_EQ(f.Label1()->geometry().center().y(), f.txt()->geometry().center().y());
}

TEST_F(FrmCreaDibaTest, TheWalkShowsEachArticleAndUnloadsTheWindow)
{
    FinestraCreaDiba &servizio = *FinestraCreaDiba::installato();

    servizio.Mostra();
    frmCreaDiba *f = IstanzaCreaDiba();
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->Caricata());
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());

    servizio.Articolo(u"ARMADIO-2A"_s, u"Armadio a due ante"_s);
    EXPECT_EQ(u"ARMADIO-2A"_s, f->txt()->text());
    EXPECT_EQ(u"Armadio a due ante"_s, f->lab()->text());
    // Grabbing the painted window checks that it renders at its full size times the device pixel
    // ratio.
    const QImage immagine = f->grab().toImage();
    EXPECT_EQ(f->size() * f->devicePixelRatio(), immagine.size());

    servizio.Scarica();
    EXPECT_FALSE(f->Caricata());
    EXPECT_FALSE(f->isVisible());
}
