/*
 * These tests drive the print preview window with a job whose pages reach it one at a time. The
 * fixture binds a job to preview options, a temporary work folder and kept pages. mostra hands
 * over one page while a queued callback plays the user during the job's wait. The tests walk pages
 * with the arrow buttons and check the page files, named from the job's root with the page number
 * as suffix. They also cover the page range start, the end-of-job message, the scroll bars and
 * wheel, the window's geometry on the screen's free area, and closing during and after a run.
 */
#include "core/StatoProgramma.h"
#include "print_output/FrmVStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/PaginaStampa.h"
#include "ui_common/FakeVisualizzatoreGuida.h"
#include "ui_common/FinestreFixture.h"
#include "ui_common/controlli.h"
#include "ui_common/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Page n of the job: an A5 page whose text names it, so that each page draws differently.
PaginaStampa paginaProva(int n)
{
    PaginaStampa p;
    p.numero = n;
    p.dimensione = QSize(8391, 11906);
    p.area = QRect(QPoint(0, 0), p.dimensione);
    ElementoPagina e;
    // The text row moves down 300 twips per page and repeats every 20 pages; for example, page 3
    // sits at y 1500. Consecutive pages therefore give different images.
    e.rett = QRect(600, 600 + 300 * (n % 20), 5000, 400);
    e.testo = u"Pagina numero %1"_s.arg(n);
    e.font = StileFont{u"Liberation Sans"_s, 14};
    p.elementi = {e};
    return p;
}

QImage rgb(const QImage &immagine)
{
    // Both sides of a comparison are converted to RGB32, so equality depends on pixels rather than
    // on the format each image came in.
    return immagine.convertToFormat(QImage::Format_RGB32);
}

/// A screen print in progress on the program's preview: a job with preview options, a
/// temporary work folder and pages kept as files; the run flag is on.
class FrmVStampaTest : public FinestreTest
{
protected:
    void SetUp() override
    {
        // StaAtt 1 marks the run and StaVid 1 the screen destination. The job gets its options,
        // folder and kept pages before the window is loaded and bound with ogStampa. FormAnteprima
        // points the job back at the window.
        FinestreTest::SetUp();
        Programma().FattoreGenerale = -1; // the windows keep their design size
        Programma().StaAtt = 1;
        opzioni.StaVid(1);
        lavoro.Opzioni(&opzioni);
        lavoro.DirLavoro(cartella.path());
        lavoro.MemorizzaPagine(true);
        frm = &FormVStampa();
        frm->Carica();
        frm->ogStampa(&lavoro);
        lavoro.FormAnteprima(frm);
    }

    void TearDown() override
    {
        // The run flag is cleared, and timChiudi is stopped because closing the preview starts it.
        Programma().StaAtt = 0;
        FormPrincipale().timChiudi()->stop();
        FinestreTest::TearDown();
    }

    /// The job draws page n and waits; the user's action runs during the wait and must end it
    /// (next page, Esci). Past the time limit the test fails and Esci ends the wait.
    void mostra(int n, const std::function<void()> &utente)
    {
        bool eseguita = false;
        // A zero-delay timer fires only once an event loop runs. Here that loop is the job's wait
        // inside AggiungiPagina, so utente acts on the page just drawn.
        QTimer::singleShot(0, frm, [&] {
            eseguita = true;
            utente();
        });
        // limite is local, so it is destroyed when mostra returns and cannot fire into a later
        // test.
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, frm, [this] {
            ADD_FAILURE() << "the wait did not end";
            frm->ComEsci_Click();
        });
        limite.start(5000);
        lavoro.AggiungiPagina(paginaProva(n));
        // eseguita stays false if AggiungiPagina returned without waiting.
        EXPECT_TRUE(eseguita);
    }

    // Arrow 3 is next; the tests below show 1 as first, 2 as previous and 4 as last.
    void avanti() { frm->imaMuovi_Click(3); }

    QString pagina() const
    {
        return qobject_cast<QLabel *>(controlli::membro(frm, u"labPage"_s, -1))->text();
    }
    QScrollBar *barra(const char *nome) const
    {
        return qobject_cast<QScrollBar *>(controlli::membro(frm, QString::fromLatin1(nome), -1));
    }
    // Only regular files are listed, which here means the page files in the work folder.
    QStringList filePagine() const { return QDir(cartella.path()).entryList(QDir::Files); }

    QTemporaryDir cartella;
    OpzioniStampa opzioni;
    LavoroStampa lavoro;
    FrmVStampa *frm = nullptr;
};

TEST_F(FrmVStampaTest, NextOnTheNewestPageKeepsItBeforeTheNextIsAsked)
{
    QImage prima;
    mostra(1, [&] {
        prima = frm->ImmaginePagina();
        EXPECT_EQ(u"Pag.001"_s, pagina());
        avanti();
    });

    // The wait is over: page 2 is being asked, and page 1 is on disk already.
    EXPECT_TRUE(QFileInfo::exists(frm->FilePagina(1)));
    // The page file name is the folder, the job's IdLavoro and the page number in three digits as
    // suffix.
    EXPECT_TRUE(frm->FilePagina(1).endsWith(u".001"_s));
    EXPECT_TRUE(frm->FilePagina(1).startsWith(cartella.path() + u'/' + lavoro.IdLavoro()));
    EXPECT_EQ(1, lavoro.UltimaPaginaSalvata());
    EXPECT_EQ(2, lavoro.PaginaRichiesta());
    EXPECT_EQ(u"Pag.002"_s, pagina());
    // There is no image until the job draws page 2, although the label already reads Pag.002.
    EXPECT_TRUE(frm->ImmaginePagina().isNull());
    EXPECT_EQ(rgb(prima), rgb(QImage(frm->FilePagina(1))));
}

TEST_F(FrmVStampaTest, FirstPreviousAndLastShowTheKeptPages)
{
    QList<QImage> disegnate;
    mostra(1, [&] {
        disegnate << rgb(frm->ImmaginePagina());
        avanti();
    });
    mostra(2, [&] {
        disegnate << rgb(frm->ImmaginePagina());
        avanti();
    });
    QStringList viste;
    QList<int> correnti;
    // guarda clicks an arrow and records the label and the current page. The image shown must be
    // the one drawn for that page, found by its position in disegnate.
    const auto guarda = [&](int freccia) {
        frm->imaMuovi_Click(freccia);
        viste << pagina();
        correnti << lavoro.PaginaCorrente();
        EXPECT_EQ(lavoro.PaginaCorrente(), disegnate.indexOf(rgb(frm->ImmaginePagina())) + 1)
            << "arrow " << freccia;
    };
    // Starting on page 3, the clicks go to first, next and last, then previous three times, the
    // third staying on page 1, and finally last.
    mostra(3, [&] {
        disegnate << rgb(frm->ImmaginePagina());
        guarda(1);
        guarda(3);
        guarda(4);
        guarda(2);
        guarda(2);
        guarda(2); // stops at page 1
        guarda(4);
        avanti();
    });

    EXPECT_EQ((QStringList{u"Pag.001"_s, u"Pag.002"_s, u"Pag.003"_s, u"Pag.002"_s, u"Pag.001"_s,
                           u"Pag.001"_s, u"Pag.003"_s}),
              viste);
    EXPECT_EQ((QList<int>{1, 2, 3, 2, 1, 1, 3}), correnti);
    EXPECT_EQ(3, lavoro.UltimaPaginaSalvata());
    EXPECT_EQ(4, lavoro.PaginaRichiesta());

    // The job ends after page 3: the next page asked is not there, page 3 is the one shown.
    lavoro.ChiudiLavoro();
    EXPECT_EQ(u"Stampa Terminata"_s,
              qobject_cast<QLabel *>(controlli::membro(frm, u"LabMsg"_s, -1))->text());
    EXPECT_EQ(u"Pag.003"_s, pagina());
    EXPECT_EQ(3, lavoro.PaginaCorrente());
}

// The test runs once for each case of the end message; both spellings must be recognised.
class FrmVStampaFineTest : public FrmVStampaTest, public testing::WithParamInterface<QString>
{
};

TEST_P(FrmVStampaFineTest, WithoutKeptPagesOnlyNextActsAndNothingAfterTheEnd)
{
    // Without kept pages only the newest page exists, so first, previous and last leave page 1 and
    // its image untouched.
    lavoro.MemorizzaPagine(false);
    QImage prima;
    mostra(1, [&] {
        prima = frm->ImmaginePagina();
        frm->imaMuovi_Click(1);
        frm->imaMuovi_Click(2);
        frm->imaMuovi_Click(4);
        EXPECT_EQ(1, lavoro.PaginaCorrente());
        EXPECT_EQ(u"Pag.001"_s, pagina());
        EXPECT_EQ(prima, frm->ImmaginePagina());
        avanti();
    });
    EXPECT_EQ(2, lavoro.PaginaRichiesta());
    QImage seconda;
    mostra(2, [&] {
        seconda = frm->ImmaginePagina();
        avanti();
    });
    EXPECT_EQ(3, lavoro.PaginaRichiesta());

    // The job had no page 3: it writes that it has ended and shows its last page again.
    frm->ScriviMessaggio(GetParam());
    // MostraPagina shows page 2 again after the end message. Next then asks for nothing: the
    // requested page stays 3, the image stays, and no page file was ever written.
    frm->MostraPagina(seconda, QSize(8391, 11906));
    EXPECT_EQ(2, lavoro.PaginaCorrente());
    EXPECT_EQ(u"Pag.002"_s, pagina());
    avanti();

    EXPECT_EQ(2, lavoro.PaginaCorrente());
    EXPECT_EQ(3, lavoro.PaginaRichiesta());
    EXPECT_EQ(u"Pag.002"_s, pagina());
    EXPECT_EQ(seconda, frm->ImmaginePagina());
    EXPECT_TRUE(filePagine().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Maiuscole, FrmVStampaFineTest,
                         testing::Values(u"Stampa Terminata"_s, u"STAMPA terminata"_s));

TEST_F(FrmVStampaTest, APageRangeFromThreeBoundsFirstAndPrevious)
{
    // PaginaDa 3 is set before the job is bound again, so ogStampa takes the range start from it.
    opzioni.ValoreOpzione(u"PaginaDa"_s, 12, Variant(u"3"_s));
    frm->ogStampa(&lavoro);
    // The pages before the range are not shown.
    lavoro.AggiungiPagina(paginaProva(1));
    lavoro.AggiungiPagina(paginaProva(2));
    // Pages 1 and 2 return without a wait and are not counted as printed.
    EXPECT_EQ(0, lavoro.PagineStampate());
    mostra(3, [&] {
        EXPECT_EQ(u"Pag.003"_s, pagina());
        avanti();
    });
    mostra(4, [&] {
        // First and previous both stop at page 3, the range start.
        frm->imaMuovi_Click(1);
        EXPECT_EQ(3, lavoro.PaginaCorrente());
        frm->imaMuovi_Click(2);
        EXPECT_EQ(3, lavoro.PaginaCorrente());
        EXPECT_EQ(u"Pag.003"_s, pagina());
        frm->imaMuovi_Click(4);
        avanti();
    });
    // Only pages inside the range are kept on disk.
    EXPECT_TRUE(QFileInfo::exists(frm->FilePagina(3)));
    EXPECT_TRUE(QFileInfo::exists(frm->FilePagina(4)));
    EXPECT_FALSE(QFileInfo::exists(frm->FilePagina(1)));
}

TEST_F(FrmVStampaTest, AJobWithoutOptionsStartsAtPageOne)
{
    // The job is bound while it has no options, so the start of 3 does not apply. The options
    // return with MemVid 1 and PaginaDa cleared, and first and previous then reach page 1.
    opzioni.ValoreOpzione(u"PaginaDa"_s, 12, Variant(u"3"_s));
    lavoro.Opzioni(nullptr);
    frm->ogStampa(&lavoro);
    opzioni.MemVid(1);
    lavoro.Opzioni(&opzioni);
    opzioni.ValoreOpzione(u"PaginaDa"_s, 12, Variant());
    mostra(1, [&] { avanti(); });
    mostra(2, [&] {
        frm->imaMuovi_Click(1);
        EXPECT_EQ(1, lavoro.PaginaCorrente());
        frm->imaMuovi_Click(2);
        EXPECT_EQ(1, lavoro.PaginaCorrente());
        frm->imaMuovi_Click(4);
        avanti();
    });
}

TEST_F(FrmVStampaTest, APageHandedWithoutAJobChangesNothing)
{
    // Binding no job keeps the file root and the label, and ogStampa() reads back null. With no
    // job, next has nothing to ask for.
    const QString radice = frm->RadiceFile();
    frm->ogStampa(nullptr);
    EXPECT_EQ(radice, frm->RadiceFile());
    EXPECT_EQ(u"Pag.001"_s, pagina());
    EXPECT_EQ(nullptr, frm->ogStampa());
    frm->imaMuovi_Click(3); // no job: no page to ask for
    EXPECT_EQ(u"Pag.001"_s, pagina());
}

TEST_F(FrmVStampaTest, PageOneThousandKeepsFourDigits)
{
    // Numbers above 999 widen to four digits in both the label and the suffix. After next, the
    // label moves to Pag.1001 while the job waits for that page.
    mostra(1000, [&] {
        EXPECT_EQ(u"Pag.1000"_s, pagina());
        avanti();
    });
    EXPECT_TRUE(frm->FilePagina(1000).endsWith(u".1000"_s));
    EXPECT_TRUE(QFileInfo::exists(frm->FilePagina(1000)));
    EXPECT_EQ(u"Pag.1001"_s, pagina());
}

TEST_F(FrmVStampaTest, ASmallPageNeedsNoScrollBar)
{
    frm->show();
    // A 900 by 900 twip page fits the window, so neither bar appears. PicSec sits at the origin
    // with the page's size in pixels.
    frm->MostraPagina(QImage(60, 60, QImage::Format_RGB32), QSize(900, 900));

    EXPECT_FALSE(barra("hscPosOri")->isVisible());
    EXPECT_FALSE(barra("vscPosVert")->isVisible());
    const QWidget *picSec = controlli::membro(frm, u"PicSec"_s, -1);
    EXPECT_EQ(QPoint(0, 0), picSec->pos());
    EXPECT_EQ(twipsToPixels(QRectF(0, 0, 900, 900)).size(), picSec->size());
}

TEST_F(FrmVStampaTest, AWidePageGetsTheHorizontalBarOnly)
{
    frm->show();
    const QWidget *picPrinc = controlli::membro(frm, u"PicPrinc"_s, -1);
    const double larghezza = pixelsToTwipsX(frm->width());
    // The page is 3000 twips wider than the window, so only the horizontal bar shows, just below
    // PicPrinc and as wide as it. Its range runs from -100 to about 3000 + 100.
    frm->MostraPagina(QImage(10, 10, QImage::Format_RGB32), QSize(int(larghezza) + 3000, 1500));

    QScrollBar *h = barra("hscPosOri");
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(barra("vscPosVert")->isVisible());
    EXPECT_EQ(picPrinc->geometry().bottom() + 1, h->y());
    EXPECT_EQ(picPrinc->width(), h->width());
    EXPECT_EQ(-100, h->minimum());
    EXPECT_NEAR(3000 + 100, h->maximum(), 1);

    // Bar value 1200 moves PicSec left by 1200 twips, converted to pixels.
    h->setValue(1200);
    EXPECT_EQ(twipsToPixelsX(-1200), controlli::membro(frm, u"PicSec"_s, -1)->x());
}

TEST_F(FrmVStampaTest, APageOfAnyHeightScrollsWithoutAMessage)
{
    frm->show();
    // The vertical maximum is the page height minus the viewport plus 100, and pageStep is a tenth
    // of the overflow plus 1. With a 9000-twip viewport that gives 91100 and 9101, well above
    // 32767. Scrolling to the end puts PicSec at minus the maximum.
    frm->MostraPagina(QImage(10, 10, QImage::Format_RGB32), QSize(1000, 100000));

    QScrollBar *v = barra("vscPosVert");
    const double viewport = pixelsToTwipsY(controlli::membro(frm, u"PicPrinc"_s, -1)->height());
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(barra("hscPosOri")->isVisible());
    EXPECT_NEAR(100000 - viewport + 100, v->maximum(), 1);
    EXPECT_GT(v->maximum(), 32767);
    EXPECT_EQ(int(100000 - viewport) / 10 + 1, v->pageStep());
    v->setValue(v->maximum());
    EXPECT_EQ(twipsToPixelsY(-v->maximum()), controlli::membro(frm, u"PicSec"_s, -1)->y());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmVStampaTest, AMinimisedWindowKeepsItsLayout)
{
    frm->show();
    frm->MostraPagina(QImage(10, 10, QImage::Format_RGB32), QSize(1000, 100000));
    const QWidget *picPrinc = controlli::membro(frm, u"PicPrinc"_s, -1);
    const QRect prima = picPrinc->geometry();

    // While the window is minimised, a resize leaves PicPrinc where it was. After restoring,
    // DisponiAnteprima lays the window out again, so PicPrinc reaches its bottom edge.
    frm->setWindowState(Qt::WindowMinimized);
    frm->resize(frm->width() / 2, frm->height() / 2);
    EXPECT_EQ(prima, picPrinc->geometry());

    frm->setWindowState(Qt::WindowNoState);
    frm->DisponiAnteprima();
    EXPECT_EQ(frm->height() - picPrinc->y(), picPrinc->height());
    EXPECT_NE(prima, picPrinc->geometry());
}

TEST_F(FrmVStampaTest, WaitsForTheUserOnlyWhileAPageWaitsOrNoRunIsInProgress)
{
    // During a run, between two pages, the window is busy.
    EXPECT_FALSE(frm->InAttesaUtente());
    bool inAttesa = false;
    bool dopoAvanti = true;
    mostra(1, [&] {
        inAttesa = frm->InAttesaUtente();
        avanti();
        // Asked for the next page, the window is busy again before its wait has returned.
        dopoAvanti = frm->InAttesaUtente();
    });
    EXPECT_TRUE(inAttesa);
    EXPECT_FALSE(dopoAvanti);
    // After mostra returns, the window is busy until the job draws page 2. With no run in progress
    // it always reports waiting.
    EXPECT_FALSE(frm->InAttesaUtente());
    Programma().StaAtt = 0;
    EXPECT_TRUE(frm->InAttesaUtente());
}

TEST_F(FrmVStampaTest, EsciDuringARunEndsTheWaitAndTheWindowStays)
{
    // Esci during the wait sets Uscita and Interruzione 2, but the window stays loaded and
    // registered, and later pages are not drawn.
    mostra(1, [&] { frm->ComEsci_Click(); });

    EXPECT_TRUE(lavoro.Uscita());
    EXPECT_EQ(2, lavoro.Interruzione());
    EXPECT_EQ(frm, IstanzaVStampa());
    EXPECT_TRUE(frm->Caricata());
    // The job shows no further page.
    lavoro.AggiungiPagina(paginaProva(2));
    EXPECT_EQ(u"Pag.001"_s, pagina());
}

TEST_F(FrmVStampaTest, ClosingIsRefusedDuringARun)
{
    mostra(1, [&] { avanti(); });

    // The close is refused with a critical message box, and the window and its one kept page
    // remain.
    EXPECT_FALSE(frm->close());

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Non si puo' uscire\r\nStampa ancora attiva"_s, messaggi.messaggi()[0].testo);
    EXPECT_EQ(u"Visualizzazione Stampe"_s, messaggi.messaggi()[0].titolo);
    EXPECT_EQ(vb::vbCritical, messaggi.messaggi()[0].stile);
    EXPECT_TRUE(frm->Caricata());
    EXPECT_EQ(1, filePagine().size());
}

TEST_F(FrmVStampaTest, ClosingAfterTheRunDeletesThePagesAndReleasesTheJob)
{
    mostra(1, [&] { avanti(); });
    mostra(2, [&] { avanti(); });
    // The run is over and StaAtt is 0. A file of another name is placed in the folder to show that
    // closing deletes only this job's pages.
    lavoro.ChiudiLavoro();
    QFile altro(cartella.filePath(u"altro.001"_s));
    ASSERT_TRUE(altro.open(QIODevice::WriteOnly));
    altro.close();
    Programma().StaAtt = 0;
    QPointer<FrmVStampa> guardia(frm);

    EXPECT_TRUE(frm->close());
    // Processing the DeferredDelete events now lets guardia see the window deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(QStringList{u"altro.001"_s}, filePagine());
    EXPECT_TRUE(messaggi.testi().isEmpty());
    // Closing sets Interruzione 1 and Uscita, resets the saved page to 0 and the current page to
    // 1, clears IstanzaVStampa and starts timChiudi.
    EXPECT_EQ(1, lavoro.Interruzione());
    EXPECT_TRUE(lavoro.Uscita());
    EXPECT_EQ(0, lavoro.UltimaPaginaSalvata());
    EXPECT_EQ(1, lavoro.PaginaCorrente());
    EXPECT_TRUE(guardia.isNull());
    EXPECT_EQ(nullptr, IstanzaVStampa());
    EXPECT_TRUE(FormPrincipale().timChiudi()->isActive());
}

TEST_F(FrmVStampaTest, EsciAfterTheRunClosesTheWindow)
{
    // With no run, Esci closes and deletes the window. Page 1 was never followed by next, so no
    // file exists and none is missing.
    Programma().StaAtt = 0;
    QPointer<FrmVStampa> guardia(frm);
    mostra(1, [&] { frm->ComEsci_Click(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(guardia.isNull());
    EXPECT_TRUE(filePagine().isEmpty());
    EXPECT_TRUE(messaggi.testi().isEmpty()); // no page file to delete is no error
}

TEST_F(FrmVStampaTest, F1OpensTheHelp)
{
    FakeVisualizzatoreGuida guida;
    QFile indice(cartella.filePath(u"index.html"_s));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.write("<html></html>");
    indice.close();
    Programma().FileHelp = cartella.path();
    // The key code is passed by reference and must be zeroed once handled. Help is requested once
    // through the fake viewer, with FileHelp pointing at a folder that holds index.html.
    int tasto = 112;
    int shift = 0;

    frm->Form_KeyDown(tasto, shift);

    EXPECT_EQ(1, guida.richieste.size());
    EXPECT_EQ(0, tasto);
}

TEST_F(FrmVStampaTest, ANewJobDeletesThePreviousJobsPages)
{
    mostra(1, [&] { avanti(); });
    mostra(2, [&] { avanti(); });
    ASSERT_EQ(2, filePagine().size());
    const QString primaRadice = frm->RadiceFile();

    LavoroStampa seconda;
    seconda.Opzioni(&opzioni);
    seconda.DirLavoro(cartella.path());
    seconda.MemorizzaPagine(true);
    // Binding a second job deletes the first job's two page files, takes a new root, and starts
    // the label at Pag.001.
    frm->ogStampa(&seconda);

    EXPECT_TRUE(filePagine().isEmpty());
    EXPECT_NE(primaRadice, frm->RadiceFile());
    EXPECT_EQ(1, seconda.PaginaCorrente());
    EXPECT_EQ(u"Pag.001"_s, pagina());
}

TEST_F(FrmVStampaTest, APageFileThatCannotBeWrittenStopsKeepingPages)
{
    QImage prima;
    mostra(1, [&] {
        prima = frm->ImmaginePagina();
        // The work folder is gone: the page cannot be kept.
        cartella.remove();
        avanti();
        // The failed write turns off page keeping and stays on page 1 with its image. A single
        // error message is shown, and the second next asks for page 2.
        EXPECT_FALSE(lavoro.MemorizzaPagine());
        EXPECT_EQ(1, lavoro.PaginaCorrente());
        EXPECT_EQ(prima, frm->ImmaginePagina());
        avanti();
    });
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.messaggi()[0].testo.startsWith(u"Errore "_s));
    EXPECT_TRUE(messaggi.messaggi()[0].testo.endsWith(u" in gestione pagine a video ( 75)"_s));
    EXPECT_EQ(2, lavoro.PaginaRichiesta());
}

} // namespace

TEST_F(FrmVStampaTest, WithoutASizeOfItsOwnThePreviewTakesTheScreensFreeHeight)
{
    // SetUp's FattoreGenerale -1 gives the window the primary screen's full free height, starting
    // at its top.
    const QRect libero = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(libero.height(), frm->height());
    EXPECT_EQ(libero.top(), frm->y());

    // A factor for the window keeps the size it gives.
    Programma().FattoreGenerale = 0.5;
    // With factor 0.5 the window keeps a size of its own, 6000 by 4500 twips in pixels;
    // ScaricaForzata then unloads it.
    FrmVStampa ridotta;
    ridotta.Carica();
    EXPECT_EQ(twipsToPixelsY(4500), ridotta.height());
    EXPECT_EQ(twipsToPixelsX(6000), ridotta.width());
    ridotta.ScaricaForzata();
}

// The whole window, title bar and borders included, stays on a 1024x768 screen whose panel
// takes 28 pixels at the bottom.
TEST(FrmVStampaSchermo, TheWindowWithItsFrameFitsTheScreensFreeArea)
{
    struct Caso
    {
        const char *nome;
        QRect interno;
        bool tuttaAltezza;
        QRect atteso;
    };
    const QRect libero(0, 0, 1024, 740);
    const QMargins cornice(1, 20, 1, 1);
    // With a 1024x740 free area and a frame of 1, 20, 1, 1: full height puts the window at y 20
    // with height 740 - 20 - 1 = 719, and too large a window shrinks to width 1024 - 2 = 1022. A
    // window off the bottom right moves to x 1024 - 1 - 600 = 423 and y 740 - 1 - 450 = 289.
    const Caso casi[] = {
        {"all the free height, below the title bar", QRect(0, 0, 800, 600), true,
         QRect(1, 20, 800, 719)},
        {"a size of its own that fits stays", QRect(100, 60, 600, 450), false,
         QRect(100, 60, 600, 450)},
        {"a size of its own too high shrinks", QRect(100, 60, 1200, 900), false,
         QRect(1, 20, 1022, 719)},
        {"a window off the bottom right moves in", QRect(600, 500, 600, 450), false,
         QRect(423, 289, 600, 450)},
        {"without a frame, the whole area", QRect(0, 0, 800, 600), true, QRect(0, 0, 800, 740)},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Only the last case, picked by its name, has no frame.
        const QMargins m = QByteArray(c.nome).startsWith("without") ? QMargins() : cornice;
        const QRect r = FrmVStampa::GeometriaNelloSchermo(c.interno, m, libero, c.tuttaAltezza);
        EXPECT_EQ(c.atteso, r);
        // The result with its frame added must always lie inside the free area.
        EXPECT_TRUE(libero.contains(r.marginsAdded(m)));
    }
}

TEST_F(FrmVStampaTest, ATallPageStartsAtTheTopAndScrollsWithTheWheel)
{
    frm->show();
    frm->MostraPagina(QImage(10, 10, QImage::Format_RGB32), QSize(1000, 100000));
    QWidget *picSec = controlli::membro(frm, u"PicSec"_s, -1);
    EXPECT_EQ(QPoint(0, 0), picSec->pos());

    // ruota sends a wheel event whose angle is in eighths of a degree. The value -240 scrolls down
    // 1440 twips, so 120 is worth 720. With Shift the wheel turns across, and without a horizontal
    // bar nothing moves.
    const auto ruota = [&](QPoint gradi, Qt::KeyboardModifiers tasti) {
        QWheelEvent evento(QPointF(5, 5), picSec->mapToGlobal(QPointF(5, 5)), QPoint(), gradi,
                           Qt::NoButton, tasti, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picSec, &evento);
    };
    ruota(QPoint(0, -240), Qt::NoModifier);
    EXPECT_EQ(1440, barra("vscPosVert")->value());
    EXPECT_EQ(twipsToPixelsY(-1440), picSec->y());
    ruota(QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(720, barra("vscPosVert")->value());
    // Across, with no horizontal bar, nothing moves.
    ruota(QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(720, barra("vscPosVert")->value());
    EXPECT_EQ(0, picSec->x());
}
