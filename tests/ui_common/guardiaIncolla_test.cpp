// The paste guard of the multi-line boxes: real key and mouse events on boxes of each kind.
#include "ui_common/CaselleContate.h"
#include "ui_common/guardiaIncolla.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

TEST_F(GuardiaIncollaTest, APasteOfTextStillPastesIt)
{
    for (const CasellaContata &c : caselleContate()) {
        for (const TastoIncolla &t : tastiIncolla()) {
            SCOPED_TRACE(std::string(c.nome) + ", " + t.nome);
            auto w = mostra(c, u"cliente"_s);
            QGuiApplication::clipboard()->setText(u"Gentile "_s);
            QTest::keyClick(w.get(), t.tasto, t.mod);
            EXPECT_EQ(u"Gentile cliente"_s, c.testo(w.get()));
            EXPECT_EQ(1, c.incollati(w.get()));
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
