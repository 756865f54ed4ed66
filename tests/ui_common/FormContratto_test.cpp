#include "common/PercorsiIni.h"
#include "support/testfiles.h"
#include "ui_common/BarraProva.h"
#include "ui_common/FakeVisualizzatoreGuida.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/FormContratto.h"
#include "ui_common/controlli.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/impostaForm.h"
#include "ui_common/ridimensiona.h"
#include "ui_common/tastiera.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>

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

namespace {

/// A contract window with look-up boxes txt(0) .. txt(2), one bar as its page and line bar, the
/// page bar's tool bar and a record counter; its look-up and command handlers note their calls.
class FinestraConBarra final : public FormContratto
{
public:
    FinestraConBarra()
        : FormContratto(u"frmConBarra"_s)
    {
        setWindowTitle(u"Fatture"_s);
        for (int i = 0; i < 3; ++i) {
            auto *casella = new QLineEdit(this);
            controlli::impostaIndice(casella, u"txt"_s, i);
            casella->move(0, 30 * i);
        }
        auto *riga = new QLineEdit(this);
        riga->setObjectName(u"txtRiga"_s);
        riga->move(0, 90);
        auto *strumenti = new QToolBar(this);
        strumenti->setObjectName(u"tolComPag"_s);
        strumenti->addAction(u"Nuovo"_s)->setObjectName(u"Nuovo"_s);
    }

    BarraComandi *ogComPag() const override { return &m_barra; }
    BarraComandi *ogLinPag() const override { return &m_barra; } // also the line bar
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override
    {
        chiamate << u"txt_KeyUp %1,%2,%3"_s.arg(Index).arg(KeyCode).arg(Shift);
        focusAllaChiamata = QApplication::focusWidget();
    }
    void ButtonComando(const QString &chiave) override { chiamate << u"ButtonComando "_s + chiave; }

    BarraProva &barra() { return m_barra; }
    QStringList chiamate;
    QWidget *focusAllaChiamata = nullptr;

private:
    mutable BarraProva m_barra;
};

/// The shared window behaviour on a contract window: an INI with the window's scale factors and
/// a help folder with the page of context 31395.
class ContrattoComportamentoTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        const QString ini = m_dir.filePath(u"prova.ini"_s);
        ASSERT_TRUE(sc_test::writeBytes(ini, "[Risoluzione Video]\nXY-EL=1.25\nStaVid=0,8\n"));
        percorsiIni() = PercorsiIni{ini, QString()};
        for (const QString &pagina : {u"index.html"_s, u"31395.html"_s})
            ASSERT_TRUE(sc_test::writeBytes(m_dir.filePath(pagina), "<html></html>\n"));
        Programma().FileHelp = m_dir.path();
        Programma().ChiaveProgramma = u"XY"_s;
        Programma().FattoreGenerale = -2;
    }
    void TearDown() override
    {
        percorsiIni() = PercorsiIni{};
        FinestreTest::TearDown();
    }

    FakeVisualizzatoreGuida guida;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ContrattoComportamentoTest, SetUpAndScalingReadAndWriteTheWindowsOwnMembers)
{
    FinestraConBarra w;
    w.osParam = u"/FfrmConBarra /RO"_s;
    w.setOsKeySec(u"EL"_s);

    ImpostaForm(&w, true, false, false, false, false, false, true, true, true);

    EXPECT_EQ(0, w.oiAbilRW);
    EXPECT_TRUE(w.KeyPreview);
    EXPECT_DOUBLE_EQ(1.25, w.odRisVidVal); // program key "XY" and the window's osKeySec
    EXPECT_EQ(Variant(1.25), w.barra().ovLeggiPar(u"RisVid"_s));

    CompletaImpostaForm(&w, true, false, true, false, false, false, true, false);
    EXPECT_EQ(0, w.barra().abilRW);
    EXPECT_EQ(u"3 / 9"_s, static_cast<QLineEdit *>(w.findChild<QWidget *>(u"txtRiga"_s))->text());

    w.osRisVidKey = u"StaVid"_s;
    double fattore = -2;
    RidimensionaForm(&w, true, fattore);
    EXPECT_DOUBLE_EQ(0.8, w.odRisVidVal);
}

TEST_F(ContrattoComportamentoTest, HelpLookUpAndBarKeysReachTheWindowsOwnMembers)
{
    FinestraConBarra w;
    w.HelpContextID = 31395;
    ImpostaForm(&w, false, false, false, false, false, false, false, true, false);
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    w.txt(0)->setFocus();

    // F1 in a box without a topic of its own, through the window's key preview: the window's.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(w.txt(0), &f1);
    ASSERT_EQ(1, guida.richieste.size());
    EXPECT_EQ(31395, guida.richieste[0].contesto);

    // The look-up button: the box takes the focus, then the window's own txt_KeyUp runs.
    LanciaRicercaCampo(&w, 2, 113);
    EXPECT_EQ(QStringList{u"txt_KeyUp 2,113,0"_s}, w.chiamate);
    EXPECT_EQ(w.txt(2), w.focusAllaChiamata);

    // Alt+N, the page bar's key: the window's own bar and ButtonComando.
    int KeyCode = 78, Shift = 4;
    QString tasto1, tasto2;
    GestisciTastiComandi(KeyCode, Shift, &w, true, false, false, tasto1, tasto2, true);
    EXPECT_EQ(u"Nuovo"_s, tasto2);
    EXPECT_EQ(u"ButtonComando Nuovo"_s, w.chiamate.value(1));
}
