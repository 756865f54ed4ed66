// The e-mail texts dialog: stored texts in the menu database, image tags, confirmation.
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "support/TestDb.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/coloriVb.h"
#include "windows/frmEmailTesti.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class EmailTestiTest : public FinestreTest
{
protected:
    // The database manager is installed and the test menu database opened before any dialog loads,
    // so stored texts are read from and written to that database.
    void SetUp() override
    {
        FinestreTest::SetUp();
        GestDatabase::installa(&db);
        Programma().sIdDbMenu = db.ApriDatabase(menuDb.percorso());
    }

    void TearDown() override
    {
        // The manager is removed only after the base teardown has run.
        FinestreTest::TearDown();
        GestDatabase::installa(nullptr);
    }

    /// A loaded dialog with the caller's members.
    frmEmailTesti *carica(const QString &oggetto = u"Oggetto"_s, const QString &corpo = u"Corpo"_s,
                          qint16 numero = 1)
    {
        // The caller's members are set before Carica, which shows them in the boxes and colours
        // the button of oiEmailNumTesto.
        auto *frm = new frmEmailTesti;
        frm->setOsKeySec(u"SEC"_s);
        frm->osOggetto = oggetto;
        frm->osMemoTesto = corpo;
        frm->oiEmailNumTesto = numero;
        frm->Carica();
        return frm;
    }

    /// The read buttons coloured as the current text (1 to 5).
    static QList<int> colorati(const frmEmailTesti *frm)
    {
        // Buttons are indexed 0 to 4 and reported as 1 to 5, so a single current text yields one
        // number.
        QList<int> n;
        for (int i = 0; i < 5; ++i) {
            if (coloriVb::sfondo(frm->ComSelTesto(i)) == frmEmailTesti::ColoreAttuale)
                n << i + 1;
        }
        return n;
    }

    // The first value of a query on the menu database, as text.
    QString campo(const QString &sql) { return menuDb.valore(sql).toString(); }

    sc_test::TestDb menuDb{sc_test::TestDb::Tipo::Menu};
    GestDatabase db;
};

} // namespace

TEST_F(EmailTestiTest, LoadShowsTheCallersTextsAndColoursTheCurrentNumber)
{
    // The caller's CRLF line break shows as a plain newline in the body box.
    frmEmailTesti *frm = carica(u"Fattura n. 5"_s, u"Gentile cliente,\r\nin allegato."_s, 4);

    EXPECT_TRUE(frm->windowTitle().startsWith(u"Gestione testi per invio Email"_s));
    EXPECT_EQ(41660, frm->HelpContextID);
    EXPECT_EQ(u"Fattura n. 5"_s, frm->oggetto()->text());
    EXPECT_EQ(u"Gentile cliente,\nin allegato."_s, frm->corpo()->toPlainText());
    EXPECT_EQ(QList<int>{4}, colorati(frm));
    EXPECT_FALSE(frm->obOk);
}

TEST_F(EmailTestiTest, SavingText3WithoutARowCreatesItAndMakesText3Current)
{
    frmEmailTesti *frm = carica(u"Oggetto tre"_s, u"Riga 1\r\nRiga 2"_s, 1);

    // ComSelTestoScri is indexed from 0, so index 2 writes text 3.
    frm->ComSelTestoScri(2)->click();

    // With no FatEmail row, writing inserts one without asking; only Descr3 and Memo3 are filled,
    // and the CRLF is stored as given.
    EXPECT_EQ(1,
              menuDb.valore(u"SELECT count(*) FROM Appoggio WHERE Codice = 'FatEmail'"_s).toInt());
    EXPECT_EQ(u"Oggetto tre|Riga 1\r\nRiga 2"_s,
              campo(u"SELECT Descr3 || '|' || Memo3 FROM Appoggio WHERE Codice = 'FatEmail'"_s));
    for (int n : {1, 2, 4, 5}) {
        const QString numero = QString::number(n);
        // IFNULL turns missing columns into empty strings, so the check covers null and empty
        // alike.
        EXPECT_EQ(u""_s, campo(u"SELECT IFNULL(Descr"_s + numero + u", '') || IFNULL(Memo"_s
                               + numero + u", '') FROM Appoggio"_s))
            << n;
    }
    EXPECT_EQ(3, frm->oiEmailNumTesto);
    EXPECT_EQ(QList<int>{3}, colorati(frm));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    // The caller's members change only with Ok.
    EXPECT_EQ(u"Oggetto tre"_s, frm->osOggetto);
}

TEST_F(EmailTestiTest, KeysTypedInTheSubjectAndTheBodyAreKeptWithoutErrors)
{
    QStringList errori;
    // Errors reported while typing are collected here; the previous reporter is put back once
    // typing ends, before the checks.
    const vb::ErrorReporter prima =
        vb::installErrorReporter([&](const VbError &e, const char *dove) {
            errori << QString::fromLatin1(dove) + u": "_s + e.description();
        });
    frmEmailTesti *frm = carica(u"Fattura"_s, u"Gentile"_s);
    frm->show();
    QApplication::setActiveWindow(frm);

    frm->oggetto()->setFocus();
    // end(false) puts the caret after the text without selecting it, so the keys append.
    frm->oggetto()->end(false);
    QTest::keyClicks(frm->oggetto(), u" n. 7"_s);
    QTest::keyClick(frm->oggetto(), Qt::Key_Backspace);
    // " n. 7", then Backspace removing the 7, then 8 gives "Fattura n. 8".
    QTest::keyClick(frm->oggetto(), Qt::Key_8);
    frm->corpo()->setFocus();
    frm->corpo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(frm->corpo(), u" cliente,"_s);
    // Return adds a newline in the box; Ok turns it into CRLF in osMemoTesto.
    QTest::keyClick(frm->corpo(), Qt::Key_Return);
    QTest::keyClicks(frm->corpo(), u"saluti"_s);

    vb::installErrorReporter(prima);
    EXPECT_EQ(QStringList(), errori);
    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ(u"Fattura n. 8"_s, frm->oggetto()->text());
    EXPECT_EQ(u"Gentile cliente,\nsaluti"_s, frm->corpo()->toPlainText());
    frm->findChild<QPushButton *>(u"ComOk"_s)->click();
    EXPECT_EQ(u"Fattura n. 8"_s, frm->osOggetto);
    EXPECT_EQ(u"Gentile cliente,\r\nsaluti"_s, frm->osMemoTesto);
}

TEST_F(EmailTestiTest, APasteFromAnEmptyClipboardInTheBodyKeepsTheTextAndATextPasteArrives)
{
    QStringList errori;
    const vb::ErrorReporter prima =
        vb::installErrorReporter([&](const VbError &e, const char *dove) {
            errori << QString::fromLatin1(dove) + u": "_s + e.description();
        });
    frmEmailTesti *frm = carica(u"Fattura"_s, u"Gentile cliente"_s);
    frm->show();
    QApplication::setActiveWindow(frm);
    QPlainTextEdit *corpo = frm->corpo();
    corpo->setFocus();
    corpo->moveCursor(QTextCursor::End);

    // Empty, as after a log-in; then data that holds no text.
    QClipboard *appunti = QGuiApplication::clipboard();
    // Two rounds, an empty clipboard and then one whose only data has a non-text type; in each,
    // Ctrl+V, Shift+Insert and a middle click must leave the body as it was and report no error.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        if (giro == 0) {
            appunti->clear();
        } else {
            auto *dati = new QMimeData;
            dati->setData(u"application/x-altro"_s, "x");
            // The clipboard takes ownership of the mime data it is given.
            appunti->setMimeData(dati);
        }
        QTest::keyClick(corpo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(corpo, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::mouseClick(corpo->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
        EXPECT_EQ(u"Gentile cliente"_s, corpo->toPlainText());
    }
    // The dialog is still open after the failed pastes.
    EXPECT_TRUE(frm->isVisible());

    corpo->moveCursor(QTextCursor::End);
    appunti->setText(u", in allegato"_s);
    // Ctrl+V and Shift+Insert each paste once, so the text appears twice.
    QTest::keyClick(corpo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(corpo, Qt::Key_Insert, Qt::ShiftModifier);
    // The clipboard is emptied again so the pasted text does not linger after the test.
    appunti->clear();

    vb::installErrorReporter(prima);
    EXPECT_EQ(QStringList(), errori);
    EXPECT_EQ(QStringList(), messaggi.testi());
    EXPECT_EQ(u"Gentile cliente, in allegato, in allegato"_s, corpo->toPlainText());
    frm->findChild<QPushButton *>(u"ComOk"_s)->click();
    EXPECT_EQ(u"Gentile cliente, in allegato, in allegato"_s, frm->osMemoTesto);
}

TEST_F(EmailTestiTest, AnsweringNoToTheOverwriteQuestionLeavesRowAndDialog)
{
    // An existing row holding text 2 makes writing text 2 ask before overwriting.
    menuDb.inserisci("Appoggio", {{"Codice", u"FatEmail"_s},
                                  {"Descr2", u"Vecchio oggetto"_s},
                                  {"Memo2", u"Vecchio testo"_s}});
    frmEmailTesti *frm = carica(u"Nuovo oggetto"_s, u"Nuovo testo"_s, 1);
    // Answer 2 is No.
    messaggi.rispondi(2);

    // With true, MostraTesto writes the boxes as text 2; refusing returns false and leaves the
    // row, the boxes, the current number and the colouring as they were.
    EXPECT_FALSE(frm->MostraTesto(2, true));

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Dati già esistenti: confermi sovrascrittura"_s, messaggi.messaggi()[0].testo);
    EXPECT_EQ(u"Vecchio oggetto|Vecchio testo"_s,
              campo(u"SELECT Descr2 || '|' || Memo2 FROM Appoggio WHERE Codice = 'FatEmail'"_s));
    EXPECT_EQ(u"Nuovo oggetto"_s, frm->oggetto()->text());
    EXPECT_EQ(u"Nuovo testo"_s, frm->corpo()->toPlainText());
    EXPECT_EQ(1, frm->oiEmailNumTesto);
    EXPECT_EQ(QList<int>{1}, colorati(frm));
}

TEST_F(EmailTestiTest, ReadingPutsTheStoredTextsIntoTheBoxes)
{
    menuDb.inserisci(
        "Appoggio",
        {{"Codice", u"FatEmail"_s}, {"Descr5", u"Oggetto 5"_s}, {"Memo5", u"A\r\nB"_s}});
    // A row under another code holds its own text 5, read only when osCodTesti names it.
    menuDb.inserisci("Appoggio", {{"Codice", u"Altri"_s}, {"Descr5", u"Di altri"_s}});
    frmEmailTesti *frm = carica();

    // Read button index 4 is text 5; reading makes it current and turns CRLF into newlines.
    frm->ComSelTesto(4)->click();
    EXPECT_EQ(u"Oggetto 5"_s, frm->oggetto()->text());
    EXPECT_EQ(u"A\nB"_s, frm->corpo()->toPlainText());
    EXPECT_EQ(5, frm->oiEmailNumTesto);
    EXPECT_EQ(QList<int>{5}, colorati(frm));

    // Another row through osCodTesti.
    frm->osCodTesti = u"Altri"_s;
    // That row has no Memo5, so the body becomes empty.
    EXPECT_TRUE(frm->MostraTesto(5, false));
    EXPECT_EQ(u"Di altri"_s, frm->oggetto()->text());
    EXPECT_EQ(u""_s, frm->corpo()->toPlainText());
}

TEST_F(EmailTestiTest, ReadingAMissingTextEmptiesTheBoxesAndKeepsTheNumber)
{
    frmEmailTesti *frm = carica(u"Oggetto"_s, u"Corpo"_s, 2);

    // Text 6 has no button of its own; reading it returns false and empties both boxes, while the
    // current number stays 2.
    EXPECT_FALSE(frm->MostraTesto(6, false));
    EXPECT_EQ(u""_s, frm->oggetto()->text());
    EXPECT_EQ(u""_s, frm->corpo()->toPlainText());
    EXPECT_EQ(2, frm->oiEmailNumTesto);

    // No row at all: the same, with no message.
    frm->oggetto()->setText(u"x"_s);
    EXPECT_FALSE(frm->MostraTesto(1, false));
    EXPECT_EQ(u""_s, frm->oggetto()->text());
    EXPECT_EQ(QList<int>{2}, colorati(frm));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// One case of the placeholder test: a label for failure output, the image folder, the chosen file
// and the expected path.
struct CasoImmagine
{
    const char *nome;
    QString cartella;
    QString file;
    QString atteso;
};

TEST(PercorsoImmagineEmail, TheFolderBecomesThePlaceholder)
{
    // Folder matching ignores case and a trailing separator, keeps the file's own separators after
    // it, and needs a separator right after the folder, so img2 is not inside img; folder
    // /home/u/Img with file /home/u/img/sub/a.gif gives the placeholder followed by /sub/a.gif,
    // while outside the folder, or with no folder, the path stays as chosen.
    const QList<CasoImmagine> casi{
        {"Cartella", u"/home/u/img"_s, u"/home/u/img/logo.jpg"_s, u"çDirImgEmailç/logo.jpg"_s},
        {"CartellaConBarra", u"/home/u/img/"_s, u"/home/u/img/logo.jpg"_s,
         u"çDirImgEmailç/logo.jpg"_s},
        {"SenzaMaiuscole", u"/home/u/Img"_s, u"/home/u/img/sub/a.gif"_s,
         u"çDirImgEmailç/sub/a.gif"_s},
        {"StileWindows", u"C:\\Img"_s, u"c:\\img\\logo.jpg"_s, u"çDirImgEmailç\\logo.jpg"_s},
        {"StileWindowsConBarra", u"C:\\Img\\"_s, u"c:\\img\\logo.jpg"_s,
         u"çDirImgEmailç\\logo.jpg"_s},
        {"FuoriCartella", u"/home/u/img"_s, u"/tmp/logo.jpg"_s, u"/tmp/logo.jpg"_s},
        {"CartellaSimile", u"/home/u/img"_s, u"/home/u/img2/logo.jpg"_s,
         u"/home/u/img2/logo.jpg"_s},
        {"SenzaCartella", u""_s, u"/home/u/img/logo.jpg"_s, u"/home/u/img/logo.jpg"_s},
    };
    for (const CasoImmagine &c : casi)
        EXPECT_EQ(c.atteso, PercorsoImmagineEmail(c.file, c.cartella)) << c.nome;
}

TEST_F(EmailTestiTest, TheImageTagGoesAtTheCaretOrReplacesTheSelection)
{
    // DirImgEmail is the folder that the placeholder replaces in the tag.
    Programma().DirImgEmail = u"/home/u/img"_s;
    frmEmailTesti *frm = carica(u"Oggetto"_s, u"abcdefghij"_s);
    QTextCursor c = frm->corpo()->textCursor();
    c.setPosition(5);
    frm->corpo()->setTextCursor(c);
    // The next file dialog is answered with this path.
    messaggi.rispondiFile({{u"/home/u/img/logo.jpg"_s}, 1});

    // The tag goes in at the caret, position 5, between e and f.
    frm->ComCerca_Click();

    EXPECT_EQ(u"abcde<img src=\"çDirImgEmailç/logo.jpg\">fghij"_s, frm->corpo()->toPlainText());
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"ApriFile"_s, messaggi.messaggi()[0].tipo);
    EXPECT_EQ(u"Nome del file da allegare"_s, messaggi.messaggi()[0].richiesta.titolo);
    EXPECT_EQ(u"jpg|*.jpg|bmp|*.bmp|gif|*.gif|generico|*.*|"_s,
              messaggi.messaggi()[0].richiesta.filtro);

    // Three characters selected after the fifth are replaced.
    frm->corpo()->setPlainText(u"abcdefghij"_s);
    c = frm->corpo()->textCursor();
    c.setPosition(5);
    // Anchor 5 and position 8 select fgh, which the tag replaces; a file outside DirImgEmail keeps
    // its full path.
    c.setPosition(8, QTextCursor::KeepAnchor);
    frm->corpo()->setTextCursor(c);
    messaggi.rispondiFile({{u"/altrove/foto.gif"_s}, 3});
    frm->ComCerca_Click();
    EXPECT_EQ(u"abcde<img src=\"/altrove/foto.gif\">ij"_s, frm->corpo()->toPlainText());

    // A cancelled dialog changes nothing.
    frm->ComCerca_Click();
    EXPECT_EQ(u"abcde<img src=\"/altrove/foto.gif\">ij"_s, frm->corpo()->toPlainText());
}

TEST_F(EmailTestiTest, ConfirmingWithAnEmptySubjectAsksFirst)
{
    frmEmailTesti *frm = carica(u""_s, u"Corpo"_s);
    frm->show();
    // The first answer, 2, is No: the dialog stays visible and obOk stays false.
    messaggi.rispondi(2);

    frm->ComOk_Click();

    ASSERT_EQ(1, messaggi.messaggi().size());
    const auto &m = messaggi.messaggi()[0];
    EXPECT_EQ(u"Ci sono dei campi non compilati: Confermi l'invio con questi dati"_s, m.testo);
    EXPECT_EQ((QStringList{u"&Sì"_s, u"No"_s}), m.pulsanti);
    EXPECT_EQ(80, m.args.piLargForm);
    EXPECT_EQ(600, m.args.piLatiForm);
    EXPECT_EQ(1, m.args.piComDefault);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(frm->obOk);

    // Answering 1, Yes, confirms: the dialog hides, obOk is set and the members take the empty
    // subject and the body with CRLF.
    messaggi.rispondi(1);
    frm->corpo()->setPlainText(u"Nuovo\ncorpo"_s);
    frm->ComOk_Click();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(frm->obOk);
    EXPECT_EQ(u""_s, frm->osOggetto);
    EXPECT_EQ(u"Nuovo\r\ncorpo"_s, frm->osMemoTesto);
}

TEST_F(EmailTestiTest, TheCallerTakesTheTextsBackOnlyOnOk)
{
    menuDb.inserisci(
        "Appoggio",
        {{"Codice", u"FatEmail"_s}, {"Descr3", u"Oggetto 3"_s}, {"Memo3", u"Testo 3"_s}});
    QString oggetto = u"Oggetto"_s;
    QString testo = u"Testo"_s;
    qint16 numero = 1;

    // The user reads text 3, then cancels.
    QTimer::singleShot(0, [] {
        auto *frm = qobject_cast<frmEmailTesti *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, frm);
        frm->ComSelTesto(2)->click();
        frm->findChild<QPushButton *>(u"ComAnnulla"_s)->click();
    });
    // Cancel returns false and leaves the caller's subject and number as they were, though text 3
    // was read.
    EXPECT_FALSE(ApriTestiEmail(nullptr, u"SEC"_s, oggetto, testo, numero));
    EXPECT_EQ(u"Oggetto"_s, oggetto);
    EXPECT_EQ(1, numero);

    // The same, then Ok.
    QTimer::singleShot(0, [] {
        auto *frm = qobject_cast<frmEmailTesti *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, frm);
        EXPECT_EQ(u"SEC"_s, frm->osKeySec());
        frm->ComSelTesto(2)->click();
        frm->findChild<QPushButton *>(u"ComOk"_s)->click();
    });
    // Ok returns true and copies the subject, body and number of the text read into the caller's
    // variables.
    EXPECT_TRUE(ApriTestiEmail(nullptr, u"SEC"_s, oggetto, testo, numero));
    EXPECT_EQ(u"Oggetto 3"_s, oggetto);
    EXPECT_EQ(u"Testo 3"_s, testo);
    EXPECT_EQ(3, numero);
    // The dialog is unloaded each time.
    for (const QWidget *finestra : Forms().finestre())
        EXPECT_NE(u"frmEmailTesti"_s, finestra->objectName());
}

TEST_F(EmailTestiTest, TheCloseBoxOnlyHidesTheDialog)
{
    frmEmailTesti *frm = carica(u"Oggetto"_s, u"Corpo"_s);
    frm->show();
    frm->oggetto()->setText(u"Cambiato"_s);

    // The close box neither confirms nor copies the edited subject; the dialog stays loaded and
    // only hides.
    frm->close();

    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(frm->Caricata());
    EXPECT_FALSE(frm->obOk);
    EXPECT_EQ(u"Oggetto"_s, frm->osOggetto);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(EmailTestiTest, ADatabaseErrorIsShownAndKeepsTheCurrentText)
{
    frmEmailTesti *frm = carica(u"Oggetto"_s, u"Corpo"_s, 2);
    // An id other than the one the menu database was opened with, set after loading, makes the
    // next database access fail.
    Programma().sIdDbMenu = u"DB99"_s;

    // The failure shows as one message beginning with Errore( and MostraTesto returns false; the
    // current number, the colouring and the subject are untouched.
    EXPECT_FALSE(frm->MostraTesto(4, true));

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.testi()[0].startsWith(u"Errore("_s)) << messaggi.testi()[0].toStdString();
    EXPECT_EQ(2, frm->oiEmailNumTesto);
    EXPECT_EQ(QList<int>{2}, colorati(frm));
    EXPECT_EQ(u"Oggetto"_s, frm->oggetto()->text());
}
