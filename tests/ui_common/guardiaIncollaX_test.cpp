// The paste guard on a real X display (a private Xvfb), where the selection exists: Qt pastes the
// selection for Ctrl+Shift+Insert and the middle click, the clipboard for the other paste keys,
// and the guard must look at the same source, on bare boxes and in the e-mail texts window.
#include "suite/db/GestDatabase.h"
#include "support/DisplayXProva.h"
#include "support/ProprietarioXProva.h"
#include "support/TestDb.h"
#include "support/attesa.h"
#include "ui_common/CaselleContate.h"
#include "ui_common/FinestreFixture.h"
#include "windows/frmEmailTesti.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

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

std::unique_ptr<QWidget> mostra(const CasellaContata &c, const QString &testo = Inizio)
{
    std::unique_ptr<QWidget> w(c.crea(testo));
    w->resize(300, 120);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QApplication::setActiveWindow(w.get());
    w->setFocus();
    return w;
}

QWidget *viewport(QWidget *w)
{
    return static_cast<QAbstractScrollArea *>(w)->viewport();
}

} // namespace

TEST_F(GuardiaIncollaX, EachPasteReadsTheSourceQtPastesAndNothingEmptyReachesQtsPaste)
{
    for (const CasellaContata &c : caselleContate()) {
        for (const Caso &caso : casi()) {
            SCOPED_TRACE(std::string(c.nome) + ", " + caso.nome);
            auto w = mostra(c);
            prepara(caso);

            caso.incolla(w.get(), viewport(w.get()));

            const QString testo = c.testo(w.get());
            EXPECT_EQ(caso.arriva.isEmpty() ? 0 : 1, c.incollati(w.get()));
            EXPECT_EQ(0, c.dallaFonte(w.get()));
            EXPECT_EQ(Inizio.size() + caso.arriva.size(), testo.size()) << qPrintable(testo);
            if (!caso.arriva.isEmpty())
                EXPECT_TRUE(testo.contains(caso.arriva)) << qPrintable(testo);
        }
    }
}

namespace {

/// A way to paste that reads another program's source: the key or click, and the source it reads.
struct Via
{
    std::string nome;
    ProprietarioXProva::Fonte fonte;
    std::function<void(QWidget *casella, QWidget *viewport)> incolla;
};

QList<Via> vie()
{
    const auto tasto = [](Qt::Key k, Qt::KeyboardModifiers m) {
        return [k, m](QWidget *casella, QWidget *) { QTest::keyClick(casella, k, m); };
    };
    return {
        {"Ctrl+V", ProprietarioXProva::Fonte::Appunti, tasto(Qt::Key_V, Qt::ControlModifier)},
        {"Ctrl+Shift+Ins", ProprietarioXProva::Fonte::Selezione,
         tasto(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier)},
        {"middle click", ProprietarioXProva::Fonte::Selezione,
         [](QWidget *, QWidget *viewport) {
             QTest::mouseClick(viewport, Qt::MiddleButton, {}, QPoint(5, 5));
         }},
    };
}

QClipboard::Mode modo(ProprietarioXProva::Fonte fonte)
{
    return fonte == ProprietarioXProva::Fonte::Appunti ? QClipboard::Clipboard
                                                       : QClipboard::Selection;
}

/// Starts the other program on the source, offering its text in these formats, and waits until
/// this one has seen it take it.
std::unique_ptr<ProprietarioXProva>
prendeFonte(ProprietarioXProva::Fonte fonte, ProprietarioXProva::Risposta risposta,
            const QByteArray &testo = QByteArray(),
            const QList<QByteArray> &formatiTesto = ProprietarioXProva::FormatiTestoComuni())
{
    bool cambiata = false;
    const QMetaObject::Connection c =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                         [&](QClipboard::Mode m) { cambiata |= m == modo(fonte); });
    auto p = std::make_unique<ProprietarioXProva>(fonte, risposta, testo, formatiTesto);
    QString motivo;
    const bool avviato = p->Avvia(motivo);
    EXPECT_TRUE(avviato) << motivo.toStdString();
    EXPECT_TRUE(sc_test::attendi([&] { return cambiata; }));
    QObject::disconnect(c);
    return avviato ? std::move(p) : nullptr;
}

} // namespace

// Another program's text arrives whole, read by the program and handed over as its own copy:
// offered in the text formats of X programs, UTF-8 each (UTF8_STRING, which Qt names text/plain,
// and text/plain;charset=utf-8), together or alone. The owner is asked the formats, then the data
// of one of them.
TEST_F(GuardiaIncollaX, AnotherProgramsTextArrivesWhole)
{
    const QByteArray testo = u"Spett.le ditta àèìòù € "_s.toUtf8();
    const QList<QList<QByteArray>> offerte = {
        ProprietarioXProva::FormatiTestoComuni(),
        {"UTF8_STRING"},
        {"text/plain;charset=utf-8"},
    };
    for (const QList<QByteArray> &formati : offerte) {
        for (const CasellaContata &c : caselleContate()) {
            for (const Via &via : vie()) {
                SCOPED_TRACE(formati.join(" and ").toStdString() + ", " + c.nome + ", " + via.nome);
                auto w = mostra(c);
                auto altro =
                    prendeFonte(via.fonte, ProprietarioXProva::Risposta::Testo, testo, formati);
                ASSERT_TRUE(altro);
                via.incolla(w.get(), viewport(w.get()));
                EXPECT_EQ(Inizio.size() + QString::fromUtf8(testo).size(), c.testo(w.get()).size());
                EXPECT_TRUE(c.testo(w.get()).contains(QString::fromUtf8(testo)));
                EXPECT_EQ(1, c.incollati(w.get()));
                EXPECT_EQ(0, c.dallaFonte(w.get()));
                EXPECT_EQ(2, altro->Richieste());
            }
        }
    }
}

namespace {

/// The caret's rectangle before the character at this position, in the viewport's coordinates.
QRect rettangoloCursore(QWidget *casella, int posizione)
{
    if (auto *piano = qobject_cast<QPlainTextEdit *>(casella)) {
        QTextCursor cursore(piano->document());
        cursore.setPosition(posizione);
        return piano->cursorRect(cursore);
    }
    auto *ricco = qobject_cast<QTextEdit *>(casella);
    QTextCursor cursore(ricco->document());
    cursore.setPosition(posizione);
    return ricco->cursorRect(cursore);
}

void cursoreAllaFine(QWidget *casella)
{
    if (auto *piano = qobject_cast<QPlainTextEdit *>(casella))
        piano->moveCursor(QTextCursor::End);
    else
        qobject_cast<QTextEdit *>(casella)->moveCursor(QTextCursor::End);
}

} // namespace

// The middle click pastes where it clicks, not at the caret: the caret at the end of the last
// line, the click before the second word of the first.
TEST_F(GuardiaIncollaX, TheMiddleClickPastesAtTheClickNotAtTheCaret)
{
    const QString righe = u"Gentile cliente,\nin allegato\nla fattura"_s;
    const int secondaParola = int(u"Gentile "_s.size());
    for (const CasellaContata &c : caselleContate()) {
        SCOPED_TRACE(c.nome);
        auto w = mostra(c, righe);
        cursoreAllaFine(w.get());
        QGuiApplication::clipboard()->setText(Selezione, QClipboard::Selection);
        const QPoint punto = rettangoloCursore(w.get(), secondaParola).center();

        QTest::mouseClick(viewport(w.get()), Qt::MiddleButton, {}, punto);

        EXPECT_EQ(u"Gentile [selezione]cliente,\nin allegato\nla fattura"_s, c.testo(w.get()));
        EXPECT_EQ(1, c.incollati(w.get()));
    }
}

// The owner answers the formats (text among them) and exits before the data is asked: the
// program's one read finds no data, and nothing reaches the box. A paste that checked the source
// and then let Qt read it again handed Qt data with no formats, which ended the program. A race in
// the wild, so each way runs several times.
TEST_F(GuardiaIncollaX, AnOwnerThatExitsBetweenTheFormatsAndTheDataPastesNothing)
{
    for (const CasellaContata &c : caselleContate()) {
        for (const Via &via : vie()) {
            for (int giro = 0; giro < 8; ++giro) {
                SCOPED_TRACE(std::string(c.nome) + ", " + via.nome + ", run "
                             + std::to_string(giro));
                auto w = mostra(c);
                auto altro =
                    prendeFonte(via.fonte, ProprietarioXProva::Risposta::FormatiPoiEsce, "x");
                ASSERT_TRUE(altro);
                via.incolla(w.get(), viewport(w.get()));
                EXPECT_TRUE(altro->Uscito());
                EXPECT_EQ(Inizio, c.testo(w.get()));
                EXPECT_EQ(0, c.incollati(w.get()));
            }
        }
    }
}

// An owner that never answers: the formats are asked once, so the paste waits for one of Qt's
// clipboard waits, not one for each question about the source.
TEST_F(GuardiaIncollaX, AnOwnerThatNeverAnswersIsAskedOnce)
{
    const CasellaContata c = caselleContate().first();
    auto w = mostra(c);
    auto altro =
        prendeFonte(ProprietarioXProva::Fonte::Appunti, ProprietarioXProva::Risposta::MaiRisponde);
    ASSERT_TRUE(altro);
    QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(1, altro->Richieste());
    EXPECT_EQ(Inizio, c.testo(w.get()));
    EXPECT_EQ(0, c.incollati(w.get()));
}

// An owner that answers the formats, then never the data: one format's data is asked, so the paste
// waits for one of Qt's clipboard waits, not one for each text format the owner offers.
TEST_F(GuardiaIncollaX, AnOwnerThatAnswersTheFormatsButNeverTheDataIsAskedForOneFormat)
{
    const CasellaContata c = caselleContate().first();
    auto w = mostra(c);
    auto altro =
        prendeFonte(ProprietarioXProva::Fonte::Appunti, ProprietarioXProva::Risposta::SoloFormati);
    ASSERT_TRUE(altro);
    QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
    // The formats, then the text in one format.
    EXPECT_EQ(2, altro->Richieste());
    EXPECT_EQ(Inizio, c.testo(w.get()));
    EXPECT_EQ(0, c.incollati(w.get()));
}

// The context menu opens while the clipboard holds text, so its paste is enabled; the clipboard
// is then emptied, or its owner exits, with the menu open. Choosing the paste keeps the text and
// the program.
TEST_F(GuardiaIncollaX, TheContextMenusPasteAfterTheClipboardEmptiedUnderItPastesNothing)
{
    struct Svuota
    {
        const char *nome;
        std::function<std::unique_ptr<ProprietarioXProva>()> prima;
        std::function<void(std::unique_ptr<ProprietarioXProva> &)> svuota;
    };
    const QList<Svuota> modi = {
        {"this program's text, cleared",
         [] {
             QGuiApplication::clipboard()->setText(Appunti);
             return std::unique_ptr<ProprietarioXProva>();
         },
         [](std::unique_ptr<ProprietarioXProva> &) {
             QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
         }},
        {"another program's text, the program exits",
         [] {
             return prendeFonte(ProprietarioXProva::Fonte::Appunti,
                                ProprietarioXProva::Risposta::Testo, Appunti.toUtf8());
         },
         [](std::unique_ptr<ProprietarioXProva> &altro) {
             altro.reset();
             QTest::qWait(50);
         }},
    };
    for (const CasellaContata &c : caselleContate()) {
        for (const SceltaMenu &scelta : scelteMenu()) {
            for (const Svuota &m : modi) {
                SCOPED_TRACE(std::string(c.nome) + ", " + scelta.nome + ", " + m.nome);
                auto w = mostra(c);
                auto altro = m.prima();
                QMenu *menu = apriMenuContestuale(w.get());
                ASSERT_NE(nullptr, menu);
                QAction *incolla = azioneIncolla(menu);
                ASSERT_NE(nullptr, incolla);
                EXPECT_TRUE(incolla->isEnabled());

                m.svuota(altro);
                scelta.scegli(menu, incolla);

                EXPECT_EQ(Inizio, c.testo(w.get()));
                EXPECT_EQ(0, c.incollati(w.get()));
                chiudiMenu();
            }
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
