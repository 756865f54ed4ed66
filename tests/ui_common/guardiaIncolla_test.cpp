// The paste guard of the multi-line boxes: real key and mouse events on boxes of each kind.
#include "ui_common/CaselleContate.h"
#include "ui_common/guardiaIncolla.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

/// What the clipboard holds before the paste.
struct Appunti
{
    const char *nome;
    std::function<void()> imposta;
};

QList<Appunti> senzaTesto()
{
    return {
        {"empty", [] { QGuiApplication::clipboard()->clear(); }},
        {"data with no formats", [] { QGuiApplication::clipboard()->setMimeData(new QMimeData); }},
        {"data that is no text",
         [] {
             auto *dati = new QMimeData;
             dati->setData(u"application/x-altro"_s, "x");
             QGuiApplication::clipboard()->setMimeData(dati);
         }},
    };
}

class GuardiaIncollaTest : public testing::Test
{
protected:
    void SetUp() override { InstallaGuardiaIncolla(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    static std::unique_ptr<QWidget> mostra(const CasellaContata &c, const QString &testo)
    {
        std::unique_ptr<QWidget> w(c.crea(testo));
        w->resize(200, 100);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->setFocus();
        return w;
    }

    static QWidget *viewport(QWidget *w)
    {
        return static_cast<QAbstractScrollArea *>(w)->viewport();
    }
};

} // namespace

// Every key of the platform's paste: without a selection (this platform has none) each reads the
// clipboard.
TEST_F(GuardiaIncollaTest, APasteWithNoTextKeepsTheBoxAndNeverReachesQtsPaste)
{
    ASSERT_GE(tastiIncolla().size(), 2);
    for (const CasellaContata &c : caselleContate()) {
        for (const Appunti &a : senzaTesto()) {
            for (const TastoIncolla &t : tastiIncolla()) {
                SCOPED_TRACE(std::string(c.nome) + ", " + a.nome + ", " + t.nome);
                auto w = mostra(c, u"Gentile cliente"_s);
                a.imposta();
                QTest::keyClick(w.get(), t.tasto, t.mod);
                // A middle click pastes the selection where the platform has one.
                QTest::mouseClick(viewport(w.get()), Qt::MiddleButton, {}, QPoint(5, 5));
                EXPECT_EQ(u"Gentile cliente"_s, c.testo(w.get()));
                EXPECT_EQ(0, c.incollati(w.get()));
            }
        }
    }
}

// The text arrives, from the program's copy: the box's paste is never handed the clipboard's own
// data, which Qt's paste would read again.
TEST_F(GuardiaIncollaTest, APasteOfTextArrivesFromTheProgramsCopyOfTheClipboard)
{
    for (const CasellaContata &c : caselleContate()) {
        for (const TastoIncolla &t : tastiIncolla()) {
            SCOPED_TRACE(std::string(c.nome) + ", " + t.nome);
            auto w = mostra(c, u"cliente"_s);
            QGuiApplication::clipboard()->setText(u"Gentile "_s);
            QTest::keyClick(w.get(), t.tasto, t.mod);
            EXPECT_EQ(u"Gentile cliente"_s, c.testo(w.get()));
            EXPECT_EQ(1, c.incollati(w.get()));
            EXPECT_EQ(0, c.dallaFonte(w.get()));
        }
    }
}

// The menu opens while the clipboard holds text, so its paste is enabled; what the clipboard holds
// when the paste is chosen is what arrives: nothing once it was emptied (as a password manager
// does after a few seconds), never the clipboard's own data.
TEST_F(GuardiaIncollaTest, TheContextMenusPasteReadsTheClipboardOnceWhenChosen)
{
    QList<Appunti> cambi = senzaTesto();
    cambi.append({"other text", [] { QGuiApplication::clipboard()->setText(u"Caro "_s); }});
    for (const CasellaContata &c : caselleContate()) {
        for (const SceltaMenu &scelta : scelteMenu()) {
            for (const Appunti &cambio : cambi) {
                SCOPED_TRACE(std::string(c.nome) + ", " + scelta.nome + ", " + cambio.nome);
                auto w = mostra(c, u"cliente"_s);
                QGuiApplication::clipboard()->setText(u"Gentile "_s);
                QMenu *menu = apriMenuContestuale(w.get());
                ASSERT_NE(nullptr, menu);
                QAction *incolla = azioneIncolla(menu);
                ASSERT_NE(nullptr, incolla);
                EXPECT_TRUE(incolla->isEnabled());
                // The menu still tells its choice, as for any other action.
                int scelte = 0;
                QObject::connect(menu, &QMenu::triggered,
                                 [&](QAction *a) { scelte += a == incolla; });

                cambio.imposta();
                scelta.scegli(menu, incolla);
                EXPECT_EQ(1, scelte);

                const bool testo = std::string_view(cambio.nome) == "other text";
                EXPECT_EQ(testo ? u"Caro cliente"_s : u"cliente"_s, c.testo(w.get()));
                EXPECT_EQ(testo ? 1 : 0, c.incollati(w.get()));
                EXPECT_EQ(0, c.dallaFonte(w.get()));
                EXPECT_EQ(nullptr, QApplication::activePopupWidget());
                chiudiMenu();
            }
        }
    }
}

TEST_F(GuardiaIncollaTest, HtmlAloneReachesOnlyABoxThatTakesRichText)
{
    auto html = [] {
        auto *dati = new QMimeData;
        dati->setHtml(u"<b>Gentile</b> "_s);
        QGuiApplication::clipboard()->setMimeData(dati);
    };
    RiccoContato ricco;
    ricco.show();
    ricco.setFocus();
    html();
    QTest::keyClick(&ricco, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(u"Gentile "_s, ricco.toPlainText());
    // Pasted as rich text: the first word bold.
    QTextCursor primaParola(ricco.document());
    primaParola.setPosition(1);
    EXPECT_EQ(QFont::Bold, primaParola.charFormat().fontWeight());
    EXPECT_EQ(0, ricco.dallaFonte);

    RiccoContato semplice;
    semplice.setAcceptRichText(false);
    semplice.setPlainText(u"cliente"_s);
    semplice.show();
    semplice.setFocus();
    html();
    QTest::keyClick(&semplice, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(u"cliente"_s, semplice.toPlainText());
    EXPECT_EQ(0, semplice.incollati);
}

TEST_F(GuardiaIncollaTest, OtherKeysAndOneLineBoxesAreLeftAlone)
{
    PianoContato piano;
    piano.show();
    piano.setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClicks(&piano, u"abc"_s);
    EXPECT_EQ(u"abc"_s, piano.toPlainText());

    QLineEdit riga;
    riga.show();
    riga.setFocus();
    QGuiApplication::clipboard()->setText(u"uno"_s);
    QTest::keyClick(&riga, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(u"uno"_s, riga.text());
}
