/*
 * Tests frmErrAggMov, the window MostraErroreAggMov shows for a posting error, with
 * FinestraErroreAggMovSchermo installed for each test and the previous window restored after. The
 * layout test builds the form directly and checks geometry in twips, fonts and the fifteen pairs
 * of caption and value label. The other tests call MostraErroreAggMov on the MovimentoErroreAggMov
 * movement. Because the call waits while the window shows, mostra first queues a zero-delay timer;
 * the timer reads the window into a VistaErrAggMov and clicks Prosegui, which ends the wait.
 * Further tests check the arrow pointer inside an hourglass and the message log replacing the
 * window.
 */
#include "MovimentoErroreAggMov.h"
#include "core/clessidra.h"
#include "runtime/Variant.h"
#include "support/ConFinestre.h"
#include "ui_common/PuntatoreSchermo.h"
#include "ui_common/controlli.h"
#include "ui_common/twips.h"
#include "warehouse/FinestreMagazzinoSchermo.h"
#include "warehouse/frmErrAggMov.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// The message log of whole runs, named for the life of the object.
class RegistroMessaggiFinestra final
{
public:
    explicit RegistroMessaggiFinestra(const QString &file)
    {
        // While the object lives, SC_MESSAGES_LOG names the file that messages are written to; the
        // destructor unsets it.
        qputenv("SC_MESSAGES_LOG", file.toLocal8Bit());
    }
    ~RegistroMessaggiFinestra() { qunsetenv("SC_MESSAGES_LOG"); }
    RegistroMessaggiFinestra(const RegistroMessaggiFinestra &) = delete;
    RegistroMessaggiFinestra &operator=(const RegistroMessaggiFinestra &) = delete;
};

/// What the error window showed while it waited.
struct VistaErrAggMov
{
    bool visibile = false;
    bool modale = false;
    QString caption;
    QString labErrore;
    QString LabMsgErr;
    QStringList valori;
    // BlankCursor stays when no override cursor was set while the window showed.
    Qt::CursorShape puntatore = Qt::BlankCursor;
};

class FrmErrAggMovTest : public sc_test::ConFinestre
{
protected:
    // installa returns the previous window implementation, which the destructor puts back.
    FrmErrAggMovTest()
        : m_prima(FinestraErroreAggMov::installa(&schermo))
    {
        Programma().FattoreGenerale = -1;
        // Makes the program's pointer show as the application's override cursor, which the cursor
        // test reads.
        InstallaPuntatoreSchermo();
    }
    ~FrmErrAggMovTest() override
    {
        FinestraErroreAggMov::installa(m_prima);
        PuntatoreMouse::attivo().imposta(0);
        PuntatoreMouse::attivo().PuntatoreSalvato = 0;
        // A window still loaded is force-unloaded and deleted, so the next test starts without
        // one.
        if (frmErrAggMov *f = IstanzaErrAggMov()) {
            f->ScaricaForzata();
            delete f;
        }
    }

    /// Shows the error of the detail line with that title; while the window waits, looks at it
    /// and presses "Prosegui".
    VistaErrAggMov mostra(const QString &titolo)
    {
        VistaErrAggMov vista;
        // The look ends with this call also when no window came.
        QObject chiamata;
        // The timer fires only once an event loop runs, which is during the window's wait. If no
        // window is loaded then, vista keeps its defaults.
        QTimer::singleShot(0, &chiamata, [&vista] {
            frmErrAggMov *f = IstanzaErrAggMov();
            if (!f)
                return;
            vista.visibile = f->isVisible();
            vista.modale = f->windowModality() == Qt::ApplicationModal;
            vista.caption = f->windowTitle();
            vista.labErrore = f->labErrore()->text();
            vista.LabMsgErr = f->LabMsgErr()->text();
            // Value labels are numbered lab10 to lab150 in steps of 10, fifteen in all.
            for (int indice = 10; indice <= 150; indice += 10)
                vista.valori << f->lab(indice)->text();
            if (const QCursor *c = QGuiApplication::overrideCursor())
                vista.puntatore = c->shape();
            // Ends the wait; the tests find the window unloaded afterwards.
            f->comPresegui()->click();
        });
        MostraErroreAggMov(Variant(u"Errore (3022) Chiave duplicata"_s), Variant(titolo),
                           movimento.rs, movimento.chiaveTes, movimento.righe(u"MovMagDett"_s),
                           u"MovMagDett"_s);
        return vista;
    }

    FinestraErroreAggMovSchermo schermo;
    MovimentoErroreAggMov movimento;

private:
    // The window implementation installed before this test.
    FinestraErroreAggMov *m_prima;
};

TEST_F(FrmErrAggMovTest, TheControlsStandWhereTheLayoutPutsThem)
{
    frmErrAggMov f;
    EXPECT_EQ(u"Errore"_s, f.windowTitle());
    // Sizes and rectangles are given in twips and converted to pixels.
    EXPECT_EQ(QSize(twipsToPixelsX(9225), twipsToPixelsY(6495)), f.size());
    EXPECT_EQ(twipsToPixels(QRectF(1980, 4260, 5955, 375)), f.labErrore()->geometry());
    EXPECT_EQ(twipsToPixels(QRectF(120, 4740, 8955, 945)), f.LabMsgErr()->geometry());
    EXPECT_EQ(twipsToPixels(QRectF(3840, 5880, 1455, 495)), f.comPresegui()->geometry());
    EXPECT_EQ(u"Prosegui"_s, f.comPresegui()->text());
    EXPECT_EQ(13.5, f.labErrore()->font().pointSizeF());
    EXPECT_EQ(12.0, f.LabMsgErr()->font().pointSizeF());

    // Each value label stands on the right of its caption, in reading order.
    const QStringList didascalie = {
        u"Movimento Numero:"_s, u"Del:"_s,           u"Causale:"_s,      u"Unità da: "_s,
        u"Unità a: "_s,         u"Listino:"_s,       u"Moneta:"_s,       u"Cambio:"_s,
        u"Articolo"_s,          u"Quantità"_s,       u"Prezzo"_s,        u"Importo"_s,
        u"Qta agg magaz."_s,    u"Prezzo In Lire"_s, u"Prezzo in Euro"_s};
    QPoint precedente(-1, -1);
    for (int i = 0; i < didascalie.size(); ++i) {
        // Caption Label1(i) pairs with value lab((i + 1) * 10): Label1(0) pairs with lab10, and
        // Label1(14) with lab150.
        QWidget *valore = controlli::membro(&f, u"lab"_s, (i + 1) * 10);
        ASSERT_EQ(f.lab((i + 1) * 10), valore);
        auto *didascalia = qobject_cast<QLabel *>(controlli::membro(&f, u"Label1"_s, i));
        ASSERT_NE(nullptr, didascalia);
        EXPECT_EQ(didascalie.at(i), didascalia->text());
        // Each value starts to the right of its caption and crosses the caption's row.
        EXPECT_LT(didascalia->geometry().right(), valore->x()) << i;
        EXPECT_TRUE(valore->geometry().intersects(
            QRect(valore->x(), didascalia->y(), 1, didascalia->height())))
            << i;
        const QPoint posto = valore->geometry().topLeft();
        // Each value sits below the previous one, or on the same row further right.
        EXPECT_TRUE(posto.y() > precedente.y()
                    || (posto.y() == precedente.y() && posto.x() > precedente.x()))
            << i;
        precedente = posto;
    }
    // There is no sixteenth value label, and the labels are empty before anything is shown.
    EXPECT_EQ(nullptr, f.lab(160));
    EXPECT_TRUE(f.lab(10)->text().isEmpty());
}

TEST_F(FrmErrAggMovTest, TheWindowShowsTheTitleTheLineAndTheError)
{
    for (const QString &titolo :
         {u"Errore durante l'Aggiornamento"_s, u"Errore durante il Disaggiornamento"_s}) {
        // Each title becomes both the window caption and the large error label.
        const VistaErrAggMov vista = mostra(titolo);

        EXPECT_TRUE(vista.visibile);
        EXPECT_TRUE(vista.modale);
        EXPECT_EQ(titolo, vista.caption);
        EXPECT_EQ(titolo, vista.labErrore);
        EXPECT_EQ(u"Errore (3022) Chiave duplicata"_s, vista.LabMsgErr);
        ASSERT_EQ(15, vista.valori.size());
        // Index 2 is the causal, here taken from the header's own column.
        EXPECT_EQ(u"VEN"_s, vista.valori.at(2));
        EXPECT_EQ(u"1.936,27"_s, vista.valori.at(7));
        EXPECT_EQ(u"1.234,500"_s, vista.valori.at(9));
        // "Prosegui" unloaded the window.
        EXPECT_EQ(nullptr, IstanzaErrAggMov());
    }
}

TEST_F(FrmErrAggMovTest, TheArrowShowsWhileTheWindowWaitsInsideAnHourglass)
{
    ImpostaClessidra(true);
    // The hourglass shows as WaitCursor before the window appears.
    ASSERT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());

    const VistaErrAggMov vista = mostra(u"Errore durante l'Aggiornamento"_s);

    // While the window waits, the pointer is the arrow.
    EXPECT_EQ(Qt::ArrowCursor, vista.puntatore);
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    // After the call the hourglass comes back, and switching it off removes the override cursor.
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    ImpostaClessidra(false);
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

TEST_F(FrmErrAggMovTest, WithTheMessageLogTheLineIsWrittenAndNoWindowShows)
{
    QTemporaryDir cartella;
    const QString registro = cartella.filePath(u"messaggi.jsonl"_s);
    VistaErrAggMov vista;
    {
        const RegistroMessaggiFinestra log(registro);
        vista = mostra(u"Errore durante l'Aggiornamento"_s);
    }

    // With the log active no window was loaded, so the timer left vista at its defaults.
    EXPECT_FALSE(vista.visibile);
    EXPECT_EQ(nullptr, IstanzaErrAggMov());
    QFile file(registro);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds one line, so the whole trimmed content parses as one object.
    const QJsonObject riga = QJsonDocument::fromJson(file.readAll().trimmed()).object();
    EXPECT_EQ(u"ErroreAggMov"_s, riga.value(u"kind"_s).toString());
    EXPECT_EQ(u"Errore durante l'Aggiornamento"_s, riga.value(u"title"_s).toString());
}

} // namespace
