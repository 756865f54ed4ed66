// The e-invoice window's handlers, its already-transferred rule and its print-date check.
#include "ui_common/FakeVisualizzatoreGuida.h"
#include "ui_common/StatoFinestre.h"
#include "ui_common/coloriVb.h"
#include "ui_common/formAperte.h"
#include "ui_common/tastiera.h"
#include "windows/frmScaFatFixture.h"
#include "windows/frmSelClaAttrCF.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Fixture shared by the handler tests and the print-date tests: each test gets one loaded window
// in frm and two document-type codes the fake library can decode, and the helpers only bind the
// base-class helpers to that window.
class frmScaFatGestoriTest : public ScaFatFinestraTest
{
protected:
    void SetUp() override
    {
        ScaFatFinestraTest::SetUp();
        // FT and NC are the only codes the library can decode here, so a label reading "Fattura"
        // proves a decode ran for FT.
        libreria.codici = {{u"FT"_s, u"Fattura"_s}, {u"NC"_s, u"Nota di credito"_s}};
        // Loaded after the codes are set, because loading can already decode field values.
        frm = carica();
    }

    void scrive(int Index, const QString &valore)
    {
        ScaFatFinestraTest::scrive(frm, Index, valore);
    }
    void tasto(int Index, int KeyCode, int Shift)
    {
        // Forwards to the base-class key helper bound to frm; Shift uses the 1 Shift, 2 Ctrl, 4
        // Alt bit mask seen below.
        ScaFatFinestraTest::tasto(frm, Index, KeyCode, Shift);
    }

    // Null until SetUp runs; every test reaches the window through it.
    frmScaFat *frm = nullptr;
};

} // namespace

// Each case starts from print type 1 and option 0, installs the rule, optionally applies the
// user's pick, then switches print type. With rule "X" the start value survives: the user's option
// 1 in the first case, option 0 in the second. Otherwise the rule alone decides: {"S", -1, 2, 1}
// ends on option 1, and {"R", 1, 0, 0} replaces the user's option 1 with 0.
TEST_F(frmScaFatGestoriTest, TheAlreadyTransferredOptionFollowsTheRule)
{
    const struct
    {
        const char16_t *regola;
        int sceltaUtente; // the user's choice before the print type changes, -1 none
        int tipoStampa;
        int atteso;
    } casi[] = {
        {u"X", 1, 0, 1},  {u"X", -1, 2, 0}, // no rule: the design and the user's choice stay
        {u"s", -1, 1, 0}, {u"S", -1, 0, 1}, {u"S", -1, 2, 1}, {u"I", -1, 2, 0}, {u"i", -1, 1, 1},
        {u"I", -1, 0, 1}, {u"R", 1, 0, 0},  {u"L", 0, 2, 1}, // the rule replaces the user's choice
    };
    for (const auto &c : casi) {
        // OptTipoSta is reset before OptTrasfHub because checking it can run the handler under the
        // previous case's rule; setting OptTrasfHub afterwards gives every case the same start.
        opt(frm, u"OptTipoSta"_s, 1)->setChecked(true);
        opt(frm, u"OptTrasfHub"_s, 0)->setChecked(true);
        // The rule is installed only after the reset, so the reset itself is not judged by it.
        frmScaFatProva::msOperGiaTrasf(*frm) = QString::fromUtf16(c.regola);
        if (c.sceltaUtente >= 0)
            opt(frm, u"OptTrasfHub"_s, c.sceltaUtente)->setChecked(true);

        // Checking an option fires its handler only on a change; the explicit call also covers
        // rows whose print type is already 1, such as {"s", -1, 1, 0}.
        opt(frm, u"OptTipoSta"_s, c.tipoStampa)->setChecked(true);
        frm->OptTipoSta_Click(c.tipoStampa);

        // The message names the rule and print type so a failing row can be found in the table.
        EXPECT_TRUE(opt(frm, u"OptTrasfHub"_s, c.atteso)->isChecked())
            << QString::fromUtf16(c.regola).toStdString() << " " << c.tipoStampa;
    }

    // "S": back from "Prestampa" to "Stampa / Invio" re-marks.
    frmScaFatProva::msOperGiaTrasf(*frm) = u"S"_s;
    // No explicit call here: checking the option alone runs the rule, moving the hub option to 1
    // for print type 0 and back to 0 for print type 1.
    opt(frm, u"OptTipoSta"_s, 0)->setChecked(true);
    EXPECT_TRUE(opt(frm, u"OptTrasfHub"_s, 1)->isChecked());
    opt(frm, u"OptTipoSta"_s, 1)->setChecked(true);
    EXPECT_TRUE(opt(frm, u"OptTrasfHub"_s, 0)->isChecked());
}

TEST_F(frmScaFatGestoriTest, ADocumentTypeIsCopiedIntoAnEmptyUpperBoundOnlyWhenChanged)
{
    // Typed into an empty field: copied and both decoded.
    scrive(10, u"FT"_s);
    // Field 20 was empty, so the typed code is copied into it and both bounds are decoded.
    EXPECT_EQ(u"FT"_s, frm->testo(20));
    EXPECT_EQ(u"Fattura"_s, label(frm, u"lab"_s, 10));
    EXPECT_EQ(u"Fattura"_s, label(frm, u"lab"_s, 20));

    // The upper bound holds a value: nothing is copied.
    scrive(10, u"NC"_s);
    // A filled upper bound is never overwritten.
    EXPECT_EQ(u"FT"_s, frm->testo(20));

    // Unchanged since it was entered: nothing is copied.
    frm->impostaTesto(20, QString());
    // "nc" counts as the "NC" already in field 10, so the now-empty upper bound stays empty.
    scrive(10, u"nc"_s);
    EXPECT_EQ(QString(), frm->testo(20));

    // Cleared: nothing is copied, the upper bound stays.
    frm->impostaTesto(20, u"FT"_s);
    // Clearing the lower bound leaves the upper bound that was set directly.
    scrive(10, QString());
    EXPECT_EQ(u"FT"_s, frm->testo(20));
    // Every decode used the filter that limits the table to tipo='F', whichever code was typed.
    for (const auto &c : libreria.chiamate)
        EXPECT_EQ(u"tipo='F'"_s, c.filtro);
}

TEST_F(frmScaFatGestoriTest, TheCustomerFromIsAlwaysCopiedToTheCustomerTo)
{
    // The label is preset so a later check shows the copy does not re-decode field 150.
    qobject_cast<QLabel *>(frm->controllo(u"lab"_s, 150))->setText(u"prima"_s);
    // Option 2 ("Entrambi") empties the account-type field 130, and with it the decode of the
    // copied value is skipped.
    opt(frm, u"optTipoFattura"_s, 2)->setChecked(true);
    EXPECT_EQ(QString(), frm->testo(130));

    scrive(140, u"01020003"_s);

    EXPECT_EQ(u"01020003"_s, frm->testo(150));
    EXPECT_EQ(u"prima"_s, label(frm, u"lab"_s, 150));
    EXPECT_TRUE(libreria.chiamate.isEmpty()); // "Entrambi": no check

    // Options 1 and 0 write F and C into field 130.
    opt(frm, u"optTipoFattura"_s, 1)->setChecked(true);
    EXPECT_EQ(u"F"_s, frm->testo(130));
    opt(frm, u"optTipoFattura"_s, 0)->setChecked(true);
    EXPECT_EQ(u"C"_s, frm->testo(130));
}

// Key codes are the Windows ones: 112 F1, 113 F2, 114 F3, 116 F5, 117 F6; Shift 1 means Shift
// held. F6, Shift+F2 and a field with no look-up must open nothing.
TEST_F(frmScaFatGestoriTest, OnlyF2ToF5WithoutShiftOpenTheLookUpOfItsField)
{
    tasto(10, 117, 0); // F6
    tasto(10, 113, 1); // Shift+F2
    tasto(30, 113, 0); // a field without look-up
    EXPECT_TRUE(ricerche().isEmpty());

    tasto(20, 113, 0);
    tasto(140, 116, 0);
    opt(frm, u"optTipoFattura"_s, 1)->setChecked(true);
    tasto(150, 114, 0);
    opt(frm, u"optTipoFattura"_s, 2)->setChecked(true);
    tasto(140, 113, 0);

    EXPECT_EQ((QStringList{u"FattDocumento  tipo='F'"_s, u"Conto 3 "_s, u"Conto 2 "_s}),
              ricerche());
}

TEST_F(frmScaFatGestoriTest, AKeyReleasedInAFieldReachesTheWindowThenTheField)
{
    // A release event sent straight to a field must also reach the window's key handler: F2 in
    // field 10 opens its look-up, and Ctrl+Alt+Shift+X in field 310 toggles the XML-message flag.
    QKeyEvent f2(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(frm->txtCampo(10), &f2);
    QKeyEvent x(QEvent::KeyRelease, Qt::Key_X,
                Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, u"x"_s);
    QCoreApplication::sendEvent(frm->txtCampo(310), &x);

    EXPECT_EQ(QStringList{u"FattDocumento  tipo='F'"_s}, ricerche());
    EXPECT_TRUE(frmScaFatProva::mbMsgXml(*frm));
}

TEST_F(frmScaFatGestoriTest, AnInvalidDateTurnsRedWithoutAMessage)
{
    // 32/13/2024 has both day and month out of range.
    scrive(170, u"32/13/2024"_s);

    // The field gets the error colour, keeps the typed text, and no message box appears.
    EXPECT_EQ(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(170)));
    EXPECT_EQ(u"32/13/2024"_s, frm->testo(170));
    EXPECT_TRUE(messaggi.testi().isEmpty());

    scrive(170, u"15/05/2024"_s);
    // A valid date takes the error colour off again.
    EXPECT_NE(Finestre().glColoreErrore, coloriVb::sfondo(frm->txtCampo(170)));
}

TEST_F(frmScaFatGestoriTest, ReprintOffersTheSortByCustomerName)
{
    // Print type 2 is the reprint.
    opt(frm, u"OptTipoSta"_s, 2)->setChecked(true);
    EXPECT_FALSE(opt(frm, u"OptOrdine"_s, 2)->isHidden());
    EXPECT_EQ(u"N.ro Docum."_s, opt(frm, u"OptOrdine"_s, 0)->text());
    // Selects the option that other print types hide, to see where the selection goes.
    opt(frm, u"OptOrdine"_s, 2)->setChecked(true);

    opt(frm, u"OptTipoSta"_s, 1)->setChecked(true);

    // Leaving reprint hides option 2; since it was selected, selection falls back to option 0,
    // whose caption changes with the print type.
    EXPECT_TRUE(opt(frm, u"OptOrdine"_s, 2)->isHidden());
    EXPECT_TRUE(opt(frm, u"OptOrdine"_s, 0)->isChecked());
    EXPECT_EQ(u"N.ro Riferim."_s, opt(frm, u"OptOrdine"_s, 0)->text());
}

TEST_F(frmScaFatGestoriTest, BrowsedFilesBecomeOnePathPerLine)
{
    // Queued answers for three file dialogs: one file, three files, and an empty answer for the
    // cancelled one.
    messaggi.rispondiFile({{u"/doc/uno.pdf"_s}, 1});
    messaggi.rispondiFile({{u"/doc/a.pdf"_s, u"/doc/b.pdf"_s, u"/doc/c.pdf"_s}, 1});
    messaggi.rispondiFile({});

    frm->comSfoglia_Click();
    EXPECT_EQ(u"/doc/uno.pdf"_s, frm->allegati());
    frm->comSfoglia_Click();
    // Each browse appends its files to the earlier ones, one path per line with CRLF separators.
    EXPECT_EQ(u"/doc/uno.pdf\r\n/doc/a.pdf\r\n/doc/b.pdf\r\n/doc/c.pdf"_s, frm->allegati());
    frm->comSfoglia_Click(); // cancelled

    EXPECT_EQ(u"/doc/uno.pdf\r\n/doc/a.pdf\r\n/doc/b.pdf\r\n/doc/c.pdf"_s, frm->allegati());
    // The cancelled dialog is still recorded, so three requests in all.
    ASSERT_EQ(3, messaggi.messaggi().size());
    EXPECT_EQ(u"File da Caricare"_s, messaggi.messaggi()[0].richiesta.titolo);
    EXPECT_TRUE(messaggi.messaggi()[0].richiesta.multiSelezione);
}

TEST_F(frmScaFatGestoriTest, CtrlAltShiftXTwiceRestoresCaptionAndFlag)
{
    const QString caption = frm->windowTitle();
    // 88 is the key code of X; with the 1 Shift, 2 Ctrl, 4 Alt bits, 7 is all three held and 2 is
    // Ctrl alone.
    int x = 88, tutti = 7, soloCtrl = 2;

    // Ctrl+X alone must not toggle anything.
    frm->Form_KeyUp(x, soloCtrl);
    EXPECT_FALSE(frmScaFatProva::mbMsgXml(*frm));
    frm->Form_KeyUp(x, tutti);
    EXPECT_TRUE(frmScaFatProva::mbMsgXml(*frm));
    // The flag is shown by a "_" appended to the caption; the second press clears both.
    EXPECT_EQ(caption + u"_"_s, frm->windowTitle());
    frm->Form_KeyUp(x, tutti);

    EXPECT_FALSE(frmScaFatProva::mbMsgXml(*frm));
    EXPECT_EQ(caption, frm->windowTitle());
}

TEST_F(frmScaFatGestoriTest, F1OpensTheWindowsHelpPage)
{
    FakeVisualizzatoreGuida viewer;
    // The help folder and an empty index.html are created so FileHelp below points at an existing
    // page.
    QDir(cartella.path()).mkpath(u"help"_s);
    QFile indice(cartella.filePath(u"help/index.html"_s));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.close();
    Programma().FileHelp = cartella.filePath(u"help"_s);
    int KeyCode = 112, Shift = 0;

    // GestisciKeyDown returns 1 for the F1 press it handled.
    EXPECT_EQ(1, GestisciKeyDown(KeyCode, Shift, frm));

    ASSERT_EQ(1, viewer.richieste.size());
    // 31398 is the window's HelpContextID, also checked by the load tests, so the request carries
    // the window's own context.
    EXPECT_EQ(31398, viewer.richieste[0].contesto);
}

TEST_F(frmScaFatGestoriTest, TheRangeDialogKeepsTheConfirmedRangesAndMarksTheButton)
{
    menu.impostaValore(u"PdcCla.1"_s, u"Settore"_s);
    // A zero timer fires inside the modal loop that ComSelCliFor_Click opens, so the lambda acts
    // as the user on the shown dialog.
    QTimer::singleShot(0, [] {
        auto *dialogo = qobject_cast<frmSelClaAttrCF *>(Forms().perNome(u"frmSelClaAttrCF"_s));
        ASSERT_NE(nullptr, dialogo);
        // The dialog receives the window's security key.
        EXPECT_EQ(u"SEC"_s, dialogo->osKeySec());
        // Box 100 is the category lower bound and box 210 the upper bound of class 1.
        qobject_cast<QLineEdit *>(dialogo->txt(100))->setText(u"IND"_s);
        qobject_cast<QLineEdit *>(dialogo->txt(210))->setText(u"RIV"_s);
        dialogo->ComOk_Click();
    });

    frm->ComSelCliFor_Click();

    EXPECT_EQ(u"IND"_s, frmScaFatProva::msCatDa(*frm));
    // Class 1's upper bound lands at index 1 of msClasseAttrA.
    EXPECT_EQ(u"RIV"_s, frmScaFatProva::msClasseAttrA(*frm).value(1));
    // A set range appends " (MOD)" to the button caption.
    EXPECT_EQ(u"Seleziona Classi/Attrib. CF (MOD)"_s,
              qobject_cast<QPushButton *>(frm->controllo(u"ComSelCliFor"_s))->text());
}

namespace {

using ControllaDataStampaTest = frmScaFatGestoriTest;

} // namespace

TEST_F(ControllaDataStampaTest, DatesAfterTodayOrOutsideTheYearsAreRefused)
{
    // Every refusal text starts with this heading and a blank line.
    const QString a = u"Attenzione!\r\n\r\n"_s;
    const struct
    {
        const char16_t *data;
        QString messaggio;
    } casi[] = {
        {u"01/06/2024", a + u"Non è possibile stampare fatture in date successive ad oggi."_s},
        {u"31/12/2023", a
                            + u"E' stata inserita una data fattura di un' esercizio(anno) non "_s
                              u"aperto.E' possibile fare solo la Ristampa"_s},
        {u"31/12/2022", a
                            + u"E' stata inserita una data fattura di un esercizio(anno) "_s
                              u"precedente all'esercizio"_s},
    };
    // Three refusals: a date after today, a date in an earlier year that is not open, and a date
    // two years back; each shows one message with only an Ok button.
    for (const auto &c : casi) {
        // Cleared per case so the one-message check sees only this case.
        messaggi.azzera();
        EXPECT_FALSE(frm->ControllaDataStampaOk(QString::fromUtf16(c.data)));
        ASSERT_EQ(1, messaggi.messaggi().size());
        EXPECT_EQ(c.messaggio, messaggi.messaggi()[0].testo);
        EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi()[0].pulsanti);
    }

    // A date after the accounting year (working date moved on).
    Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2025, 2, 1));
    messaggi.azzera();
    EXPECT_FALSE(frm->ControllaDataStampaOk(u"15/01/2025"_s));
    EXPECT_EQ(QStringList{a
                          + u"E' stata inserita una data fattura di un esercizio(anno) "_s
                            u"successivo all'esercizio"_s},
              messaggi.testi());
}

TEST_F(ControllaDataStampaTest, TheWorkingDateWithoutLaterInvoicesGoesOn)
{
    // Both the last invoice and the last credit note of prefix A fall on the print date itself,
    // which is not later, so there is no list and no question.
    registro(2024, u"A"_s, QDate(2024, 5, 31), QDate(2024, 5, 31));

    EXPECT_TRUE(frm->ControllaDataStampaOk(u"31/05/2024"_s));
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(ControllaDataStampaTest, RegistersWithLaterInvoicesAreListedAndTheUserDecides)
{
    // B has a later invoice; A has an earlier invoice but a later credit note and is listed with
    // both dates; C's dates equal the print date; the 2023 register is another year.
    registro(2024, u"B"_s, QDate(2024, 5, 10));
    registro(2024, u"A"_s, QDate(2024, 4, 1), QDate(2024, 5, 20));
    registro(2024, u"C"_s, QDate(2024, 5, 1), QDate(2024, 5, 1)); // equal: not listed
    registro(2023, u"A"_s, QDate(2023, 12, 31));                  // another year
    // Answers are button numbers from 1, with 0 for no button: "Esco" (2) gives false, "Confermo
    // la stampa" (1) gives true, and 0 gives false.
    messaggi.rispondi(2).rispondi(1).rispondi(0);

    EXPECT_FALSE(frm->ControllaDataStampaOk(u"01/05/2024"_s));
    EXPECT_TRUE(frm->ControllaDataStampaOk(u"01/05/2024"_s));
    EXPECT_FALSE(frm->ControllaDataStampaOk(u"01/05/2024"_s));

    ASSERT_EQ(3, messaggi.messaggi().size());
    const auto &m = messaggi.messaggi()[0];
    // A is listed before B although B was registered first; each line names prefix and year.
    EXPECT_EQ(u"Attenzione!\r\n\r\nSono state stampate Fatture in date successive alla data "_s
              u"stampa.\r\nLe Fatture relative ai seguenti numeratori non verranno stampate:\r\n"_s
              u"Prefisso: A 2024 ultima fattura stampata il 01/04/2024 ultima nota di credito "_s
              u"stampata il 20/05/2024\r\n"_s
              u"Prefisso: B 2024 ultima fattura stampata il 10/05/2024\r\n"_s,
              m.testo);
    EXPECT_EQ((QStringList{u"Confermo la stampa"_s, u"Esco"_s}), m.pulsanti);
    EXPECT_EQ(u"Attenzione"_s, m.titolo);
}

TEST_F(ControllaDataStampaTest, ThePrefixIsTheSingleInvoicesThenTheTypedOne)
{
    registro(2024, u"A"_s, QDate(2024, 5, 10));
    registro(2024, u"B"_s, QDate(2024, 5, 10));
    registro(2024, u"O'K"_s, QDate(2024, 5, 10));
    // Each run clears the messages, answers "Esco" and counts the registers listed in the first
    // message.
    const auto prefissi = [this] {
        messaggi.azzera();
        messaggi.rispondi(2);
        frm->ControllaDataStampaOk(u"01/05/2024"_s);
        return messaggi.testi().value(0).count(u"Prefisso: "_s);
    };

    // With no prefix all three later registers are listed.
    EXPECT_EQ(3, prefissi());
    // A typed prefix, apostrophe included, limits the list to that register.
    frm->impostaTesto(90, u"O'K"_s);
    EXPECT_EQ(1, prefissi());
    EXPECT_TRUE(messaggi.testi().value(0).contains(u"Prefisso: O'K 2024"_s));
    // For a single invoice its own prefix msPreDoc replaces the typed one.
    frmScaFatProva::mbFatturaSingola(*frm) = true;
    frmScaFatProva::msPreDoc(*frm) = u"B"_s;
    EXPECT_EQ(1, prefissi());
    EXPECT_TRUE(messaggi.testi().value(0).contains(u"Prefisso: B 2024"_s));
}
