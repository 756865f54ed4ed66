#include "ui_common/FinestreFixture.h"
#include "ui_common/FormContratto.h"
#include "ui_common/controlli.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

TEST_F(FinestreTest, LoadAndUnloadKeepTheListOfLoadedWindows)
{
    QStringList scaricate;
    auto *a = new FinestraProva(u"A"_s, &scaricate);
    auto *b = new FinestraProva(u"B"_s, &scaricate);
    EXPECT_EQ(1, Forms().Count());

    a->Carica();
    b->Carica();
    a->Carica();
    EXPECT_EQ((QList<QWidget *>{&FormPrincipale(), a, b}), Forms().finestre());
    EXPECT_EQ(1, a->oiLoadOk());

    b->allaChiusura = [](qint16 &Cancel) { Cancel = 1; };
    EXPECT_FALSE(b->Scarica());
    EXPECT_TRUE(b->Caricata());
    EXPECT_TRUE(a->Scarica());
    EXPECT_EQ((QList<QWidget *>{&FormPrincipale(), b}), Forms().finestre());

    delete b;
    EXPECT_EQ(1, Forms().Count());
    EXPECT_EQ((QStringList{u"B"_s, u"A"_s}), scaricate);
    delete a;
}

TEST_F(FinestreTest, ATitleBarCloseWhoseHandlerFailsKeepsTheWindow)
{
    auto *finestra = (new FinestraProva(u"A"_s))->apri();
    finestra->allaChiusura = [](qint16 &) { vb::raise(vb::ErrChiamataNonValida, u"A"_s); };

    EXPECT_FALSE(finestra->close());

    EXPECT_TRUE(finestra->Caricata());
    EXPECT_FALSE(finestra->Distrutta());
    EXPECT_TRUE(Forms().contiene(finestra));
}

TEST_F(FinestreTest, TextBoxArraysAreReachedByIndex)
{
    auto *finestra = new FinestraProva(u"A"_s);
    auto *casella = new QLineEdit(finestra);
    controlli::impostaIndice(casella, u"txt"_s, 30);

    EXPECT_EQ(casella, finestra->txt(30));
    EXPECT_EQ(30, controlli::indice(casella));
    try {
        finestra->txt(40);
        ADD_FAILURE() << "txt(40) does not exist";
    } catch (const VbError &e) {
        EXPECT_EQ(340, e.number());
    }
    try {
        qint16 indice = 30;
        qint16 tasto = 113;
        qint16 shift = 0;
        finestra->txt_KeyUp(indice, tasto, shift);
        ADD_FAILURE() << "a window without look-ups has no txt_KeyUp";
    } catch (const VbError &e) {
        EXPECT_EQ(438, e.number());
    }
    delete finestra;
}
