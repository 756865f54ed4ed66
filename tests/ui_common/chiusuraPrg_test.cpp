/*
 * Tests closing the program through three routes: the main window's deferred close timer, an
 * immediate close through TerminaPrg or TerminaProgramma, and ScaricaTutteLeForm, which unloads
 * the windows. The fixture gives the program two shared objects whose deleters append a name to
 * rilasciati. Test windows append their name to scaricate when asked to unload. Together with the
 * count of terminated processes and the recorded menu calls, these lists show how far a close got
 * and in what order, whether it stopped or finished.
 */
#include "suite/db/GestDatabase.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/chiusuraPrg.h"
#include "ui_common/formAperte.h"

#include <QDialog>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Adds to FinestreTest the two logs and helpers that open either a test window or a real program
// window by name.
class ChiusuraTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        FinestreTest::SetUp();
        // Shared objects owned by the program, noting their release.
        Programma().possessoGestDatabase = std::shared_ptr<int>(new int(0), [this](int *p) {
            rilasciati << u"GestDatabase"_s;
            delete p;
        });
        Programma().possessoMenuComandi = std::shared_ptr<int>(new int(0), [this](int *p) {
            rilasciati << u"scMenuComandiClie"_s;
            delete p;
        });
    }

    void TearDown() override
    {
        FinestreTest::TearDown();
        // A test that ends before the program released them: released now, while the list the
        // deleters write to still exists.
        Programma().possessoGestDatabase.reset();
        Programma().possessoMenuComandi.reset();
    }

    // The window logs its name into scaricate when asked to unload. The caption lets a test give
    // one window the caption that ScaricaTutteLeForm is told to spare.
    FinestraProva *finestra(const QString &nome, const QString &caption = QString())
    {
        return (new FinestraProva(nome, &scaricate, caption))->apri();
    }

    void apri(const QString &nome)
    {
        // Opens a real program window with secondary key SEC and the three launch values empty.
        ApriFormRichiesta(nome, true, u"SEC"_s, QString(), QString(), QString());
    }

    // Names of test windows, in the order they were asked to unload.
    QStringList scaricate;
    // Names of the shared objects, in the order their deleters ran.
    QStringList rilasciati;
};

} // namespace

TEST_F(ChiusuraTest, TheDeferredCloseWaitsWhileAWindowIsOpen)
{
    apri(u"FrmQuibelDir"_s);
    apri(u"frmScaFat"_s);
    frmPrincipale &principale = FormPrincipale();

    // Closing one window while another is still open does not end the program. It counts one close
    // request and arms the main window's timer at 1 ms.
    ASSERT_TRUE(Forms().perNome(u"FrmQuibelDir"_s)->close());

    EXPECT_EQ(1, principale.oiChiudi);
    EXPECT_EQ(100, principale.oiTmpAttesa);
    EXPECT_EQ(1, principale.timChiudi()->interval());
    // The first tick finds frmScaFat still open. It re-arms the timer with the 100 ms wait and
    // leaves the request count at 1.
    ASSERT_TRUE(attendi([&] { return principale.timChiudi()->interval() == 100; }));
    EXPECT_TRUE(principale.timChiudi()->isActive());
    EXPECT_EQ(1, principale.oiChiudi);
    EXPECT_EQ(0, processiTerminati);
    EXPECT_TRUE(CercaFormAperta(u"frmScaFat"_s));

    // Once the last window has closed, a later tick ends the program.
    ASSERT_TRUE(Forms().perNome(u"frmScaFat"_s)->close());

    ASSERT_TRUE(attendi([this] { return processiTerminati == 1; }));
    EXPECT_EQ(0, Forms().Count());
    // GestDatabase is released before scMenuComandiClie.
    EXPECT_EQ((QStringList{u"GestDatabase"_s, u"scMenuComandiClie"_s}), rilasciati);
    EXPECT_EQ(QStringList{u"Disconnetti()"_s}, chiamateMenu({u"Disconnetti"_s}));
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
}

TEST_F(ChiusuraTest, AModalWindowStopsTheCloseWithTheReasonMascheraModal)
{
    finestra(u"A"_s);
    QDialog modale;
    bool esito = true;
    // TerminaPrg runs inside the dialog's own event loop, so a modal window is active when it
    // checks.
    QTimer::singleShot(0, &modale, [&] {
        esito = TerminaPrg();
        modale.reject();
    });
    modale.exec();

    // The refusal records the reason and changes nothing else: no window is unloaded, no object is
    // released, and the fixture's menu client stays in place.
    EXPECT_FALSE(esito);
    EXPECT_EQ(u"Maschera Modal"_s, Programma().MotivoChiusura);
    EXPECT_TRUE(CercaFormAperta(u"A"_s));
    EXPECT_TRUE(scaricate.isEmpty());
    EXPECT_TRUE(rilasciati.isEmpty());
    EXPECT_EQ(&menu, Programma().ogMenuClient);
    EXPECT_EQ(0, processiTerminati);
}

TEST_F(ChiusuraTest, WindowsCloseFromTheLastAndHelpWindowsLast)
{
    QStringList aiuto;
    finestra(u"A"_s);
    (new AiutoProva(&aiuto))->apri();
    finestra(u"B"_s);
    // This caption differs from the one passed below only in case, and C is still spared, so the
    // match ignores case.
    finestra(u"C"_s, u"form principale DEL programma"_s);
    finestra(u"D"_s);

    EXPECT_TRUE(ScaricaTutteLeForm(u"Form Principale del programma"_s));

    // The windows with the spared caption stay; the help window goes through ChiudiAiuto.
    EXPECT_EQ((QStringList{u"D"_s, u"B"_s, u"A"_s}), scaricate);
    EXPECT_EQ(QStringList{u"ChiudiAiuto"_s}, aiuto);
    // What is left open, in Forms() order: the main window and the spared C.
    EXPECT_EQ((QStringList{u"frmPrincipale"_s, u"C"_s}), [] {
        QStringList nomi;
        for (const QWidget *f : Forms().finestre())
            nomi << f->objectName();
        return nomi;
    }());
}

TEST_F(ChiusuraTest, AWindowThatRefusesStopsTheCloseAndKeepsTheSharedObjects)
{
    finestra(u"A"_s);
    // Setting Cancel to 1 in the unload handler refuses the close.
    finestra(u"B"_s)->allaChiusura = [](qint16 &Cancel) { Cancel = 1; };
    finestra(u"C"_s);

    EXPECT_FALSE(TerminaPrg());

    // B is logged even though it stays open, so the log holds every window asked to unload. A is
    // never asked, because the close walks back from C and stops at B.
    EXPECT_EQ((QStringList{u"C"_s, u"B"_s}), scaricate);
    EXPECT_TRUE(CercaFormAperta(u"A"_s));
    EXPECT_TRUE(CercaFormAperta(u"B"_s));
    EXPECT_TRUE(Forms().perNome(u"B"_s)->isVisible());
    EXPECT_TRUE(FormPrincipale().isVisible());
    // A window's refusal leaves MotivoChiusura empty, unlike the modal case.
    EXPECT_EQ(QString(), Programma().MotivoChiusura);
    EXPECT_TRUE(rilasciati.isEmpty());
    EXPECT_TRUE(chiamateMenu({u"Disconnetti"_s}).isEmpty());
    EXPECT_EQ(0, processiTerminati);
}

TEST_F(ChiusuraTest, ACloseAskedWhileTheCloseRunsIsRefused)
{
    std::optional<bool> interna;
    // The optional makes only the first nested call run. Its value shows that the nested request
    // was refused while the outer close went on.
    finestra(u"A"_s)->allaChiusura = [&interna](qint16 &) {
        // As the close timer firing while the close waits for the menu's answer.
        if (!interna)
            interna = TerminaProgramma();
    };

    EXPECT_TRUE(TerminaProgramma());

    ASSERT_TRUE(interna.has_value());
    EXPECT_FALSE(*interna);
    EXPECT_EQ(QStringList{u"A"_s}, scaricate);
    EXPECT_EQ((QStringList{u"GestDatabase"_s, u"scMenuComandiClie"_s}), rilasciati);
    EXPECT_EQ(QStringList{u"Disconnetti()"_s}, chiamateMenu({u"Disconnetti"_s}));
    EXPECT_EQ(1, processiTerminati);
    // The in-progress flag is cleared once the outer close has finished.
    EXPECT_FALSE(Programma().ChiusuraInCorso);
}

TEST_F(ChiusuraTest, AHelpWindowThatRefusesIsShownAndStopsTheClose)
{
    QStringList aiuto;
    auto *finestraAiuto = new AiutoProva(&aiuto);
    finestraAiuto->rifiuta = true;
    finestraAiuto->Carica();
    finestra(u"A"_s);

    // A is unloaded first. The help window then refuses, and the whole call returns false.
    EXPECT_FALSE(ScaricaTutteLeForm(u"Form Principale del programma"_s));

    EXPECT_EQ(QStringList{u"A"_s}, scaricate);
    EXPECT_TRUE(Forms().contiene(finestraAiuto));
    // The refusing help window stays among the open forms and ends up visible.
    EXPECT_TRUE(finestraAiuto->isVisible());
}

TEST_F(ChiusuraTest, AFailingCloseHandlerIsReportedAndTheCloseGoesOn)
{
    finestra(u"A"_s);
    finestra(u"Guasta"_s)->allaChiusura = [](qint16 &) {
        // The raised error is reported as one message, built as Errore(number): description -
        // source. ErrChiamataNonValida shows as 5.
        vb::raise(vb::ErrChiamataNonValida, u"Guasta.Form_Unload"_s, u"Stampante assente"_s);
    };
    finestra(u"C"_s);

    EXPECT_TRUE(TerminaPrg());

    // Guasta is still logged and unloaded, and A after it, so a failing handler does not stop the
    // close.
    EXPECT_EQ((QStringList{u"C"_s, u"Guasta"_s, u"A"_s}), scaricate);
    EXPECT_EQ(QStringList{u"Errore(5): Stampante assente - Guasta.Form_Unload"_s},
              messaggi.testi());
    EXPECT_EQ(0, Forms().Count());
    EXPECT_EQ((QStringList{u"GestDatabase"_s, u"scMenuComandiClie"_s}), rilasciati);
    EXPECT_EQ(QStringList{u"Disconnetti()"_s}, chiamateMenu({u"Disconnetti"_s}));
    EXPECT_EQ(1, processiTerminati);
}

TEST_F(ChiusuraTest, AStartUpFailureClosesWithoutAskingTheOpenWindows)
{
    finestra(u"A"_s);

    EXPECT_TRUE(AvviaChiusura());

    // No close request is counted on the main window, yet the program still terminates
    // asynchronously and A is unloaded.
    EXPECT_EQ(0, FormPrincipale().oiChiudi);
    ASSERT_TRUE(attendi([this] { return processiTerminati == 1; }));
    EXPECT_EQ(QStringList{u"A"_s}, scaricate);
}

TEST_F(ChiusuraTest, TheReleaseGoesOnWhenTheMenuIsGone)
{
    menu.menuAssente = true;

    // With the menu absent, both objects are still released in the usual order, and the menu
    // client and the installed GestDatabase are cleared.
    FineProgramma(true);

    EXPECT_EQ((QStringList{u"GestDatabase"_s, u"scMenuComandiClie"_s}), rilasciati);
    EXPECT_EQ(nullptr, Programma().ogMenuClient);
    EXPECT_EQ(nullptr, GestDatabase::installato());
}
