// The paste guard on a real X display (a private Xvfb), where the selection exists: Qt pastes the
// selection for Ctrl+Shift+Insert and the middle click, the clipboard for the other paste keys,
// and the guard must look at the same source, on bare boxes and in the e-mail texts window.
#include "suite/db/GestDatabase.h"
#include "support/DisplayXProva.h"
#include "support/TestDb.h"
#include "ui_common/CaselleContate.h"
#include "ui_common/FinestreFixture.h"
#include "windows/frmEmailTesti.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Appunti = u"[appunti]"_s;
const QString Selezione = u"[selezione]"_s;
const QString Inizio = u"Gentile cliente"_s;

/// A paste by a key or a middle click, with what the clipboard and the selection hold (their
/// text, or no owner at all when empty, as after a log-in), and the text that must arrive (none
/// when neither source Qt reads for it holds text).
struct Caso
{
    std::string nome;
    std::function<void(QWidget *casella, QWidget *viewport)> incolla;
    bool appunti;
    bool selezione;
    QString arriva;
};

/// Each paste key with each source empty in turn: Ctrl+Shift+Insert and the middle click read the
/// selection, every other paste key the clipboard.
QList<Caso> casi()
{
    QList<Caso> c;
    const auto clic = [](QWidget *, QWidget *viewport) {
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, QPoint(5, 5));
    };
    c.append({"middle click, selection empty", clic, true, false, QString()});
    c.append({"middle click, clipboard empty", clic, false, true, Selezione});
    for (const TastoIncolla &t : tastiIncolla()) {
        const bool selezione =
            t.tasto == Qt::Key_Insert && t.mod == (Qt::ControlModifier | Qt::ShiftModifier);
        const auto tasto = [t](QWidget *casella, QWidget *) {
            QTest::keyClick(casella, t.tasto, t.mod);
        };
        c.append(
            {t.nome + ", selection empty", tasto, true, false, selezione ? QString() : Appunti});
        c.append(
            {t.nome + ", clipboard empty", tasto, false, true, selezione ? Selezione : QString()});
    }
    return c;
}

/// Puts the text in a source, or leaves it without owner.
void imposta(QClipboard::Mode modo, bool conTesto, const QString &testo)
{
    if (conTesto)
        QGuiApplication::clipboard()->setText(testo, modo);
    else
        QGuiApplication::clipboard()->clear(modo);
}

void prepara(const Caso &caso)
{
    imposta(QClipboard::Clipboard, caso.appunti, Appunti);
    imposta(QClipboard::Selection, caso.selezione, Selezione);
}

void svuota()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

bool suDisplayX()
{
    return QGuiApplication::platformName() == u"xcb"
           && QGuiApplication::clipboard()->supportsSelection();
}

class GuardiaIncollaX : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!suDisplayX())
            GTEST_SKIP() << DisplayXProva::MotivoAssenza().toStdString();
    }
    void TearDown() override { svuota(); }
};

class GuardiaIncollaXEmail : public FinestreTest
{
protected:
    void SetUp() override
    {
        if (!suDisplayX())
            GTEST_SKIP() << DisplayXProva::MotivoAssenza().toStdString();
        FinestreTest::SetUp();
        GestDatabase::installa(&db);
        Programma().sIdDbMenu = db.ApriDatabase(menuDb.percorso());
    }

    void TearDown() override
    {
        svuota();
        if (!suDisplayX())
            return;
        FinestreTest::TearDown();
        GestDatabase::installa(nullptr);
    }

    sc_test::TestDb menuDb{sc_test::TestDb::Tipo::Menu};
    GestDatabase db;
};

} // namespace

TEST_F(GuardiaIncollaX, EachPasteReadsTheSourceQtPastesAndNothingEmptyReachesQtsPaste)
{
    for (const CasellaContata &c : caselleContate()) {
        for (const Caso &caso : casi()) {
            SCOPED_TRACE(std::string(c.nome) + ", " + caso.nome);
            std::unique_ptr<QWidget> w(c.crea(Inizio));
            w->resize(300, 120);
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            w->setFocus();
            prepara(caso);

            caso.incolla(w.get(), static_cast<QAbstractScrollArea *>(w.get())->viewport());

            const QString testo = c.testo(w.get());
            EXPECT_EQ(caso.arriva.isEmpty() ? 0 : 1, c.incollati(w.get()));
            EXPECT_EQ(Inizio.size() + caso.arriva.size(), testo.size()) << qPrintable(testo);
            if (!caso.arriva.isEmpty())
                EXPECT_TRUE(testo.contains(caso.arriva)) << qPrintable(testo);
        }
    }
}

// The window where the program ended: its body, with the window's key preview before the guard.
TEST_F(GuardiaIncollaXEmail, TheBodyOfTheEmailTextsKeepsItsTextOrTakesThePasteOfTheRightSource)
{
    QStringList errori;
    const vb::ErrorReporter prima =
        vb::installErrorReporter([&](const VbError &e, const char *dove) {
            errori << QString::fromLatin1(dove) + u": "_s + e.description();
        });
    const auto ripristina = qScopeGuard([&] { vb::installErrorReporter(prima); });
    auto *frm = new frmEmailTesti;
    frm->setOsKeySec(u"SEC"_s);
    frm->osOggetto = u"Fattura"_s;
    frm->osMemoTesto = Inizio;
    frm->oiEmailNumTesto = 1;
    frm->Carica();
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    QApplication::setActiveWindow(frm);
    QPlainTextEdit *corpo = frm->corpo();
    corpo->setFocus();

    for (const Caso &caso : casi()) {
        SCOPED_TRACE(caso.nome);
        corpo->setPlainText(Inizio);
        corpo->moveCursor(QTextCursor::End);
        prepara(caso);

        caso.incolla(corpo, corpo->viewport());

        // A middle click pastes where it clicks, a key at the caret.
        const QString testo = corpo->toPlainText();
        EXPECT_EQ(Inizio.size() + caso.arriva.size(), testo.size()) << qPrintable(testo);
        EXPECT_TRUE(testo.contains(Inizio)) << qPrintable(testo);
        if (!caso.arriva.isEmpty())
            EXPECT_TRUE(testo.contains(caso.arriva)) << qPrintable(testo);
    }
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(QStringList(), errori);
    EXPECT_EQ(QStringList(), messaggi.testi());
}
