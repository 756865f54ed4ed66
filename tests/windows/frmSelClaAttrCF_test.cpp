/*
 * Covers the dialog that edits class, category and zone ranges for customers and suppliers, and
 * ImpostaSelClassiCF, which opens it modally on the caller's arrays and bounds. The fixture sends
 * decodes and look-ups to a fake library that records them, and the menu names two classes so the
 * rest are hidden. seleziona() plays the user through a zero timer that runs once the modal loop
 * starts, cancels whatever is still open, then flushes deferred deletes so the test can see
 * whether the dialog was destroyed. Boxes 100/110 hold the category bounds, 120/130 the zone
 * bounds, and class i uses box 200+20(i-1) and the box 10 after it.
 */
#include "support/TeldoxAiutoFinto.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/controlli.h"
#include "ui_common/twips.h"
#include "windows/frmSelClaAttrCF.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class SelClaAttrTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        // The program's help library pointer goes to the fake, so every decode and look-up is
        // recorded.
        Programma().ogTeldoxAiuto = &libreria;
        libreria.codici = {{u"A"_s, u"Clienti strategici"_s},
                           {u"RIV"_s, u"Rivenditori"_s},
                           {u"IND"_s, u"Industria"_s},
                           {u"PRI"_s, u"Privati"_s},
                           {u"BG"_s, u"Bergamo"_s}};
        menu.impostaValore(u"PdcCla.1"_s, u"Settore"_s);
        menu.impostaValore(u"PdcCla.2"_s, u"Canale"_s);
        // An empty name hides class 3, like the classes the menu does not name at all.
        menu.impostaValore(u"PdcCla.3"_s, u""_s);
    }

    frmSelClaAttrCF *carica()
    {
        auto *frm = new frmSelClaAttrCF;
        frm->setOsKeySec(u"SEC"_s);
        // Carica loads the dialog without showing it; tests call show() where visibility matters.
        frm->Carica();
        return frm;
    }

    static QLineEdit *txt(frmSelClaAttrCF *frm, int i)
    {
        return qobject_cast<QLineEdit *>(frm->txt(i));
    }
    static QLabel *lab(frmSelClaAttrCF *frm, int i)
    {
        return qobject_cast<QLabel *>(controlli::membro(frm, u"lab"_s, i));
    }

    /// Runs ImpostaSelClassiCF on a new dialog; the user's actions run once it shows.
    void seleziona(bool soloClassi, const std::function<void(frmSelClaAttrCF *)> &utente)
    {
        frmSelClaAttrCF *frm = new frmSelClaAttrCF;
        frm->setOsKeySec(u"SEC"_s);
        // The guard turns null if the dialog is destroyed, which ImpostaSelClassiCF may do.
        QPointer<frmSelClaAttrCF> guardia(frm);
        QTimer::singleShot(0, [guardia, utente] {
            if (!guardia)
                return;
            utente(guardia);
            // Cancels only when the user's actions left the dialog open, so the modal call always
            // returns.
            if (guardia && guardia->isVisible())
                guardia->ComAnnulla_Click();
        });
        // Returns once the dialog is hidden; arrays, bound strings and button are updated through
        // references.
        ImpostaSelClassiCF(da, a, &pulsante, frm, soloClassi, catDa, catA, zonDa, zonA);
        // The call takes the pointer by reference; the tests expect it reset to nullptr
        // afterwards.
        riferimento = frm;
        // Deferred deletes are flushed before the guard is read, so a deletion scheduled by the
        // call counts as destruction.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        distrutta = guardia.isNull();
    }

    TeldoxAiutoFinto libreria;
    // Six slots, indices 0 to 5; ImpostaSelClassiCF refuses arrays of five.
    QStringList da = QStringList(6);
    QStringList a = QStringList(6);
    QString catDa, catA, zonDa, zonA;
    // The caption gains " (MOD)" when any range is set.
    QPushButton pulsante{u"Seleziona Classi/Attrib. CF"_s};
    frmSelClaAttrCF *riferimento = nullptr;
    bool distrutta = false;
};

TEST_F(SelClaAttrTest, ThePropertiesKeepTheBoundsAndDecodeThem)
{
    frmSelClaAttrCF *frm = carica();

    // The class index is passed to the decode as the account type, 2 here.
    frm->setPdcClasseAttrDa(2, u"RIV"_s);
    frm->setCategoriaDa(u"IND"_s);
    // XX is no known code, so its label reads "** INESISTENTE **".
    frm->setZonaA(u"XX"_s);
    // An empty value is stored but not decoded, hence only three calls.
    frm->setPdcClasseAttrA(4, QString());

    EXPECT_EQ(u"RIV"_s, txt(frm, 220)->text());
    EXPECT_EQ(u"Rivenditori"_s, lab(frm, 220)->text());
    EXPECT_EQ(u"Industria"_s, lab(frm, 100)->text());
    EXPECT_EQ(u"** INESISTENTE **"_s, lab(frm, 130)->text());
    ASSERT_EQ(3, libreria.chiamate.size()); // an empty value is not decoded
    EXPECT_EQ(u"PdcClasseAttr"_s, libreria.chiamate[0].tabella);
    EXPECT_EQ(Variant(qint16(2)), libreria.chiamate[0].tipoConto.value_or(Variant()));
    EXPECT_EQ(u"Categoria"_s, libreria.chiamate[1].tabella);
    EXPECT_FALSE(libreria.chiamate[1].tipoConto.has_value());
    EXPECT_EQ(u"Zona"_s, libreria.chiamate[2].tabella);

    // The class bound read is the one kept, the category the one in the box.
    txt(frm, 220)->setText(u"ALTRO"_s);
    txt(frm, 100)->setText(u"PRI"_s);
    EXPECT_EQ(u"RIV"_s, frm->PdcClasseAttrDa(2));
    EXPECT_EQ(u"PRI"_s, frm->CategoriaDa());
    EXPECT_EQ(u"XX"_s, frm->ZonaA());

    // Index 0 is accepted while 6 and -1 raise VbError, so valid indices run from 0 to 5.
    frm->setPdcClasseAttrDa(0, u"Z"_s);
    EXPECT_EQ(u"Z"_s, frm->PdcClasseAttrDa(0));
    EXPECT_THROW(frm->setPdcClasseAttrA(6, u"Z"_s), VbError);
    EXPECT_THROW(frm->PdcClasseAttrDa(-1), VbError);
}

TEST_F(SelClaAttrTest, OnlyTheClassesTheMenuNamesAreShown)
{
    frmSelClaAttrCF *frm = carica();

    const auto etichetta = [frm](int i) {
        return qobject_cast<QLabel *>(controlli::membro(frm, u"LabClasse"_s, i));
    };
    // The labels take their names from PdcCla.1 and PdcCla.2; class 3 is hidden with its box 240,
    // and so are class 5's help button and label.
    EXPECT_EQ(u"Settore"_s, etichetta(0)->text());
    EXPECT_EQ(u"Canale"_s, etichetta(1)->text());
    EXPECT_FALSE(etichetta(0)->isHidden());
    EXPECT_TRUE(etichetta(2)->isHidden());
    EXPECT_FALSE(txt(frm, 210)->isHidden());
    EXPECT_TRUE(txt(frm, 240)->isHidden());
    EXPECT_TRUE(controlli::membro(frm, u"ComHlp"_s, 290)->isHidden());
    EXPECT_TRUE(lab(frm, 280)->isHidden());
    EXPECT_FALSE(txt(frm, 100)->isHidden());
    EXPECT_FALSE(txt(frm, 130)->isHidden());
    EXPECT_FALSE(controlli::membro(frm, u"Label1"_s, 120)->isHidden());
}

TEST_F(SelClaAttrTest, ClassesOnlyMovesTheButtonsUp)
{
    frmSelClaAttrCF *frm = carica();
    // odRisVidVal scales twips when positive; otherwise a factor of 1 is assumed.
    const double f = frm->odRisVidVal > 0 ? frm->odRisVidVal : 1;

    frm->NascondiAltreSelez();

    // Classes only shrinks the dialog to 5370 twips and moves OK and Cancel to 4200; the category
    // boxes hide, class 1 stays, class 4's box 260 hides.
    EXPECT_EQ(twipsToPixelsY(f * 5370), frm->height());
    EXPECT_EQ(twipsToPixelsY(f * 4200), frm->findChild<QPushButton *>(u"ComOk"_s)->y());
    EXPECT_EQ(twipsToPixelsY(f * 4200), frm->findChild<QPushButton *>(u"ComAnnulla"_s)->y());
    EXPECT_TRUE(txt(frm, 100)->isHidden());
    EXPECT_TRUE(controlli::membro(frm, u"Label1"_s, 100)->isHidden());
    EXPECT_FALSE(txt(frm, 200)->isHidden());
    EXPECT_TRUE(txt(frm, 260)->isHidden());

    // The hidden category range is not checked any more.
    txt(frm, 100)->setText(u"Z"_s);
    txt(frm, 110)->setText(u"A"_s);
    frm->show();
    frm->ComOk_Click();
    EXPECT_TRUE(messaggi.testi().isEmpty());
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(SelClaAttrTest, OkRefusesARangeInDescendingOrder)
{
    frmSelClaAttrCF *frm = carica();
    // OLD shows whether a refused OK touches class 2's stored bound.
    frm->setPdcClasseAttrDa(2, u"OLD"_s);
    frm->show();
    txt(frm, 200)->setText(u"A"_s);
    txt(frm, 210)->setText(u"B"_s);
    txt(frm, 220)->setText(u"B"_s);
    // Class 1 is A..B, ascending; class 2 is B..A, descending.
    txt(frm, 230)->setText(u"A"_s);

    frm->ComOk_Click();

    EXPECT_EQ(QStringList{u"Si prega di inserire gli estremi in ordine crescente"_s},
              messaggi.testi());
    EXPECT_TRUE(frm->isVisible());
    // The refused OK already stored class 1, checked first, but not class 2.
    EXPECT_EQ(u"A"_s, frm->PdcClasseAttrDa(1));
    EXPECT_EQ(u"B"_s, frm->PdcClasseAttrA(1));
    EXPECT_EQ(u"OLD"_s, frm->PdcClasseAttrDa(2));

    // Second OK: class 2 fixed, categories PRI..IND descending. Third OK: the category upper bound
    // is cleared so it passes, and zones LOM..BG are descending.
    txt(frm, 230)->setText(u"C"_s);
    txt(frm, 100)->setText(u"PRI"_s);
    txt(frm, 110)->setText(u"IND"_s);
    frm->ComOk_Click();
    txt(frm, 110)->clear();
    txt(frm, 120)->setText(u"LOM"_s);
    txt(frm, 130)->setText(u"BG"_s);
    frm->ComOk_Click();
    EXPECT_EQ((QStringList{u"Si prega di inserire gli estremi in ordine crescente"_s,
                           u"Si prega di inserire le categorie in ordine crescente"_s,
                           u"Si prega di inserire le Zone in ordine crescente"_s}),
              messaggi.testi());
    // Class 2's B was stored by the later OKs even though they were refused over category or zone.
    EXPECT_EQ(u"B"_s, frm->PdcClasseAttrDa(2));
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(SelClaAttrTest, TheButtonCaptionTellsWhetherARangeIsSet)
{
    // No range set: plain caption, the pointer is reset and the dialog destroyed.
    seleziona(false, [](frmSelClaAttrCF *) {});
    EXPECT_EQ(u"Seleziona Classi/Attrib. CF"_s, pulsante.text());
    EXPECT_EQ(nullptr, riferimento);
    EXPECT_TRUE(distrutta);

    // A set upper bound of class 5 is enough for " (MOD)", and the value comes back unchanged.
    a[5] = u"Z"_s;
    seleziona(false, [](frmSelClaAttrCF *) {});
    EXPECT_EQ(u"Seleziona Classi/Attrib. CF (MOD)"_s, pulsante.text());
    EXPECT_EQ(u"Z"_s, a[5]);

    a[5].clear();
    // With classes only, a category bound neither shows in its box nor counts for the caption, and
    // comes back as the caller set it.
    catDa = u"IND"_s;
    QString categoriaMostrata = u"?"_s;
    seleziona(true, [&](frmSelClaAttrCF *frm) { categoriaMostrata = txt(frm, 100)->text(); });
    EXPECT_EQ(u"Seleziona Classi/Attrib. CF"_s, pulsante.text());
    EXPECT_EQ(u"IND"_s, catDa);
    EXPECT_EQ(u""_s, categoriaMostrata);
}

TEST_F(SelClaAttrTest, CancellingGivesBackEveryRangeTheCallerSet)
{
    da[1] = u"A"_s;
    catDa = u"IND"_s;
    zonA = u"BG"_s;

    seleziona(false, [](frmSelClaAttrCF *frm) {
        // The dialog is opened with oiNoHelp 1.
        EXPECT_EQ(1, frm->oiNoHelp);
        EXPECT_EQ(u"A"_s, txt(frm, 200)->text());
        txt(frm, 200)->setText(u"B"_s);
        txt(frm, 100)->setText(u"PRI"_s);
        txt(frm, 130)->clear();
        frm->ComAnnulla_Click();
    });

    // Every range comes back as before the dialog, and the caption still reports them.
    EXPECT_EQ(u"A"_s, da[1]);
    EXPECT_EQ(u"IND"_s, catDa);
    EXPECT_EQ(u"BG"_s, zonA);
    EXPECT_EQ(u"Seleziona Classi/Attrib. CF (MOD)"_s, pulsante.text());

    seleziona(false, [](frmSelClaAttrCF *frm) {
        txt(frm, 200)->setText(u"B"_s);
        txt(frm, 210)->setText(u"C"_s);
        // OK returns the edited class 1 bounds.
        frm->ComOk_Click();
    });
    EXPECT_EQ(u"B"_s, da[1]);
    EXPECT_EQ(u"C"_s, a[1]);
}

TEST_F(SelClaAttrTest, CancellingAfterARefusedOkGivesBackTheCallerRanges)
{
    da[1] = u"A"_s;
    catDa = u"IND"_s;

    // OK is refused on class 2's Z..A after storing class 1's B, yet Cancel still restores the
    // caller's A, the empty a[1] and da[2], and IND.
    seleziona(false, [this](frmSelClaAttrCF *frm) {
        txt(frm, 200)->setText(u"B"_s);
        txt(frm, 210)->setText(u"C"_s);
        txt(frm, 100)->setText(u"PRI"_s);
        txt(frm, 220)->setText(u"Z"_s);
        txt(frm, 230)->setText(u"A"_s);
        frm->ComOk_Click();
        EXPECT_EQ(u"B"_s, frm->PdcClasseAttrDa(1));
        EXPECT_EQ(1, messaggi.testi().size());
        frm->ComAnnulla_Click();
    });

    EXPECT_EQ(u"A"_s, da[1]);
    EXPECT_EQ(u""_s, a[1]);
    EXPECT_EQ(u""_s, da[2]);
    EXPECT_EQ(u"IND"_s, catDa);
}

TEST_F(SelClaAttrTest, ArraysThatDoNotCoverTheFiveClassesAreAnError)
{
    // Five slots cannot hold index 5, so the call throws.
    da = QStringList(5);
    auto *frm = new frmSelClaAttrCF;
    EXPECT_THROW(ImpostaSelClassiCF(da, a, &pulsante, frm, false, catDa, catA, zonDa, zonA),
                 VbError);
    delete frm;
}

TEST_F(SelClaAttrTest, FunctionKeysOpenTheLookUpOfTheField)
{
    frmSelClaAttrCF *frm = carica();
    frm->show();
    frm->activateWindow();
    QApplication::processEvents();
    // Releases are sent straight to a box, as the dialog reacts to key-up.
    const auto rilascia = [](QWidget *w, int tasto, Qt::KeyboardModifiers mod) {
        QKeyEvent su(QEvent::KeyRelease, tasto, mod);
        QCoreApplication::sendEvent(w, &su);
    };

    // Shift+F2 and F6 open nothing; F2 on class 2's lower bound, F5 on the zone lower bound and
    // the category help button each open a look-up.
    rilascia(txt(frm, 220), Qt::Key_F2, Qt::ShiftModifier);
    rilascia(txt(frm, 220), Qt::Key_F6, Qt::NoModifier);
    rilascia(txt(frm, 220), Qt::Key_F2, Qt::NoModifier);
    rilascia(txt(frm, 120), Qt::Key_F5, Qt::NoModifier);
    qobject_cast<QPushButton *>(controlli::membro(frm, u"ComHlp"_s, 110))->click();

    QStringList ricerche;
    for (const TeldoxAiutoFinto::Chiamata &c : libreria.chiamate) {
        if (c.operazione == u"ApriRicerca")
            ricerche << c.tabella + u' ' + QString::number(c.tasto) + u' '
                            + c.tipoConto.value_or(Variant()).toText();
    }
    // Each entry is table, key code, account type: the class look-up carries class number 2, and
    // the help button uses F2's code 113 and moves focus to box 110.
    EXPECT_EQ((QStringList{u"PdcClasseAttr 113 2"_s, u"Zona 116 "_s, u"Categoria 113 "_s}),
              ricerche);
    EXPECT_EQ(txt(frm, 110), QApplication::focusWidget());
}

TEST_F(SelClaAttrTest, LeavingABoxDecodesIt)
{
    frmSelClaAttrCF *frm = carica();
    frm->show();
    frm->activateWindow();
    QApplication::processEvents();
    // Focus must really enter and leave the box, so events are processed after activation and
    // after each focus change.
    txt(frm, 100)->setFocus();
    QApplication::processEvents();
    txt(frm, 100)->setText(u"PRI"_s);

    txt(frm, 110)->setFocus();
    QApplication::processEvents();

    // Leaving box 100 decodes PRI; box 110 was only entered, so its label stays empty.
    EXPECT_EQ(u"Privati"_s, lab(frm, 100)->text());
    EXPECT_EQ(u""_s, lab(frm, 110)->text());
}

TEST_F(SelClaAttrTest, TheTitleBarCloseCancels)
{
    frmSelClaAttrCF *frm = carica();
    frm->show();

    // The title-bar close is refused but acts as Cancel: the dialog hides and stays loaded.
    EXPECT_FALSE(frm->close());
    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(frm->Caricata());
}

} // namespace
