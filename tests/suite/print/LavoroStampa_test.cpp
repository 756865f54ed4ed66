// The print job: its outputs (PDF, printer through a fake printing system, preview, fixed-pitch
// text), the rendering of pages, the page range, the interruption and the custom fonts.

#include "CopiaDemo.h"
#include "MenuDemo.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "startup/dbMenu.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/sistema/SistemaStampanti.h"
#include "suite/print/uscite/DisegnaPagina.h"
#include "suite/print/uscite/Uscite.h"
#include "support/FakeFinestreStampa.h"
#include "support/FakeMessageService.h"
#include "support/FakeSistemaStampanti.h"
#include "support/StrumentiPdf.h"
#include "support/golden.h"
#include "support/goldenImmagine.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A queue of the printing system that makes copies itself.
VoceStampante coda(const QString &nome, bool predefinita = false)
{
    VoceStampante voce;
    voce.nome = nome;
    voce.predefinita = predefinita;
    return voce;
}

// A fixed-pitch page of two lines.
PaginaStampa paginaFissa(int numero)
{
    PaginaStampa p;
    p.numero = numero;
    p.fissa = true;
    p.dimensione = QSize(80, 66);
    ElementoPagina a;
    a.rett = QRect(2, 0, 20, 1);
    a.testo = u"Pagina %1 è qui"_s.arg(numero);
    ElementoPagina b;
    b.rett = QRect(40, 2, 10, 1);
    b.testo = u"Totale"_s;
    p.elementi = {a, b};
    return p;
}

class LavoroStampaTest : public testing::Test
{
protected:
    LavoroStampaTest()
    {
        lavoro.Opzioni(&opzioni);
        lavoro.DirLavoro(cartella.path());
        lavoro.FormAnteprima(&anteprima);
    }

    // Files left in the work folder.
    QStringList fileLavoro() const { return QDir(cartella.path()).entryList(QDir::Files); }

    void pdfAutomatico(const QString &percorso)
    {
        opzioni.StaVid(0);
        opzioni.NomeStampante(u"PDFCreator"_s);
        opzioni.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(true));
        opzioni.ValoreOpzione(u"PdfNomeFile"_s, 12, Variant(percorso));
    }

    Variant valore(const QString &nome)
    {
        Variant v;
        lavoro.LeggiValoreLavoro(nome, 12, v);
        return v;
    }

    QTemporaryDir cartella;
    OpzioniStampa opzioni;
    FakeAnteprimaStampa anteprima;
    FakeSistemaStampanti sistema;
    LavoroStampa lavoro;
};

TEST_F(LavoroStampaTest, IdentityAndNamedValues)
{
    EXPECT_TRUE(lavoro.IdLavoro().startsWith(u"L"_s));
    EXPECT_TRUE(lavoro.IdLavoro().contains(u'_'));
    LavoroStampa altro;
    EXPECT_NE(lavoro.IdLavoro(), altro.IdLavoro());
    lavoro.DirLavoro(u"/tmp/lavori"_s);
    EXPECT_EQ(u"/tmp/lavori/"_s, lavoro.DirLavoro());

    lavoro.ImpostaValoreLavoro(u"UltRigaGrigia"_s, 12, Variant(qint16(3)));
    EXPECT_EQ(Variant(qint16(3)), valore(u"ULTRIGAGRIGIA"_s));
    EXPECT_TRUE(valore(u"EmailErr"_s).isEmpty());
}

TEST_F(LavoroStampaTest, AutomaticPdfIsActiveOnlyWithEveryCondition)
{
    EXPECT_FALSE(valore(u"AttivaPdfAutom"_s).toBool());
    pdfAutomatico(cartella.filePath(u"f.pdf"_s));
    EXPECT_EQ(Variant(true), valore(u"AttivaPdfAutom"_s));
    opzioni.NomeStampante(u"Laser"_s);
    EXPECT_FALSE(valore(u"AttivaPdfAutom"_s).toBool());
    opzioni.NomeStampante(u"PDF995"_s);
    opzioni.StaVid(1);
    EXPECT_FALSE(valore(u"AttivaPdfAutom"_s).toBool());
    opzioni.StaVid(0);
    opzioni.ValoreOpzione(u"PdfNomeFile"_s, 12, Variant(QString()));
    EXPECT_FALSE(valore(u"AttivaPdfAutom"_s).toBool());
}

// The demo invoice of two pages as a PDF in a folder that does not exist yet: written under a
// working name, put in place by FineStampa, and "FinePdfAutom" set.
TEST_F(LavoroStampaTest, PdfOfATwoPageInvoice)
{
    const QString pdf = cartella.filePath(u"nuova/cartella/fattura.pdf"_s);
    pdfAutomatico(pdf);
    CopiaDemo copia(lavoro);
    copia.Stampa();

    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(QFileInfo::exists(pdf + u".tmp"_s));
    EXPECT_TRUE(valore(u"FinePdfAutom"_s).isEmpty());
    lavoro.FineStampa();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + u".tmp"_s));
    EXPECT_EQ(Variant(true), valore(u"FinePdfAutom"_s));
    EXPECT_FALSE(lavoro.Annullata());
    EXPECT_TRUE(sistema.invii.isEmpty());

    EXPECT_EQ(2, PaginePdf(pdf));
    const QString testo = TestoPdf(pdf);
    EXPECT_TRUE(testo.contains(u"Articolo 1 "_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Articolo 40"_s)) << testo.toStdString();
    sc_test::confrontaGolden(u"print/lavoro_pdf.txt"_s, testo);
}

// A document already under the name (a final print's) is replaced in one rename, never removed
// first: when the job cannot put its own in place (its working file gone), the old one stays.
// A second job of the same name refuses the working file the first is writing.
TEST(UscitaPdf, ReplacesTheFileOfItsNameInOneRenameAndNeverRemovesItFirst)
{
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(u"Fattura_35_A.pdf"_s);
    ASSERT_TRUE(sc_test::writeBytes(pdf, "finale"));
    {
        UscitaPdf uscita(pdf);
        uscita.Pagina(paginaFissa(1));
        EXPECT_EQ(75, vbtest::errorOf([&] { UscitaPdf(pdf).Pagina(paginaFissa(1)); }));
        // Another writer of the name took the working file away.
        ASSERT_TRUE(QFile::rename(pdf + u".tmp"_s, cartella.filePath(u"altro.pdf"_s)));
        EXPECT_EQ(75, vbtest::errorOf([&] { uscita.Chiudi(); }));
    }
    EXPECT_EQ(QByteArray("finale"), sc_test::readBytes(pdf));

    {
        UscitaPdf uscita(pdf);
        uscita.Pagina(paginaFissa(1));
        uscita.Pagina(paginaFissa(2));
        uscita.Chiudi();
    }
    EXPECT_EQ(2, PaginePdf(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + u".tmp"_s));
}

// What a killed run leaves (an empty or whole working file, in the folder or a subfolder) goes;
// the working file of a job still writing, and every other file, stay.
TEST(UscitaPdf, WorkingFilesThatNoJobHoldsAreRemoved)
{
    QTemporaryDir cartella;
    const QDir d(cartella.path());
    ASSERT_TRUE(d.mkpath(u"clienti"_s));
    const QStringList abbandonati{u"a.pdf.tmp"_s, u"clienti/b.pdf.tmp"_s};
    const QStringList altri{u"a.pdf"_s, u"c.tmp"_s, u"d.hub.x1.tmp"_s};
    for (const QString &nome : abbandonati + altri)
        ASSERT_TRUE(sc_test::writeBytes(d.filePath(nome), nome == u"a.pdf.tmp" ? "" : "%PDF"));
    UscitaPdf inCorso(d.filePath(u"e.pdf"_s));
    inCorso.Pagina(paginaFissa(1));

    RimuoviPdfAbbandonati(cartella.path());

    for (const QString &nome : abbandonati)
        EXPECT_FALSE(QFileInfo::exists(d.filePath(nome))) << nome.toStdString();
    for (const QString &nome : altri + QStringList{u"e.pdf.tmp"_s})
        EXPECT_TRUE(QFileInfo::exists(d.filePath(nome))) << nome.toStdString();
    inCorso.Chiudi();
    EXPECT_EQ(1, PaginePdf(d.filePath(u"e.pdf"_s)));
}

// Another run's clean-up holds the lock of a working file for a moment, then removes it: a job
// that opens the name meanwhile waits for it and writes its document, never stopped as if
// another job wrote it.
TEST(UscitaPdf, AJobWaitsForTheMomentAnotherRunsCleanUpHoldsItsWorkingFile)
{
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(u"Fattura_36_A.pdf"_s);
    const QString lavoro = pdf + u".tmp"_s;
    ASSERT_TRUE(sc_test::writeBytes(lavoro, ""));
    std::promise<void> preso;
    std::thread pulizia([&lavoro, &preso] {
        const int fd = ::open(QFile::encodeName(lavoro).constData(), O_RDONLY | O_CLOEXEC);
        const bool bloccato = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        preso.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (bloccato)
            ::unlink(QFile::encodeName(lavoro).constData());
        if (fd >= 0)
            ::close(fd);
    });
    preso.get_future().wait();

    const int errore = vbtest::errorOf([&] {
        UscitaPdf uscita(pdf);
        uscita.Pagina(paginaFissa(1));
        uscita.Chiudi();
    });
    pulizia.join();

    EXPECT_EQ(0, errore);
    EXPECT_EQ(1, PaginePdf(pdf));
    EXPECT_FALSE(QFileInfo::exists(lavoro));
}

TEST_F(LavoroStampaTest, PageRangeDropsTheFirstPage)
{
    const QString pdf = cartella.filePath(u"fattura.pdf"_s);
    pdfAutomatico(pdf);
    opzioni.ValoreOpzione(u"PaginaDa"_s, 12, Variant(u"2"_s));
    CopiaDemo copia(lavoro);
    copia.Stampa();
    lavoro.ChiudiLavoro();
    EXPECT_EQ(1, PaginePdf(pdf));
    const QString testo = TestoPdf(pdf);
    EXPECT_FALSE(testo.contains(u"Articolo 1 "_s));
    EXPECT_TRUE(testo.contains(u"Articolo 40"_s));
}

TEST_F(LavoroStampaTest, UnwritablePdfFolderRaises75AndCancels)
{
    const QString file = cartella.filePath(u"un_file"_s);
    ASSERT_TRUE(sc_test::writeBytes(file, "x"));
    pdfAutomatico(file + u"/fattura.pdf"_s);
    CopiaDemo copia(lavoro);
    EXPECT_EQ(75, vbtest::errorOf([&] { copia.Stampa(); }));
    EXPECT_TRUE(lavoro.Annullata());
}

TEST_F(LavoroStampaTest, RenderingAt72DpiMatchesTheGoldenImage)
{
    struct Registra final : LavoroStampa
    {
        QList<PaginaStampa> pagine;
        void AggiungiPagina(const PaginaStampa &p) override { pagine.append(p); }
    } registra;
    CopiaDemo copia(registra);
    copia.Stampa(3);
    ASSERT_EQ(1, registra.pagine.size());
    const QSize twips = DimensioneTwips(registra.pagine[0]);
    QImage img(twips.width() * 72 / 1440, twips.height() * 72 / 1440, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(72 / 0.0254));
    img.setDotsPerMeterY(qRound(72 / 0.0254));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DisegnaPagina(p, registra.pagine[0]);
    }
    sc_test::confrontaGoldenImmagine(u"print/pagina_fattura_72dpi.png"_s, img);

    QImage fissa(80 * 144 * 72 / 1440, 10 * 240 * 72 / 1440, QImage::Format_RGB32);
    fissa.setDotsPerMeterX(qRound(72 / 0.0254));
    fissa.setDotsPerMeterY(qRound(72 / 0.0254));
    fissa.fill(Qt::white);
    {
        QPainter p(&fissa);
        DisegnaPagina(p, paginaFissa(1));
    }
    sc_test::confrontaGoldenImmagine(u"print/pagina_fissa_72dpi.png"_s, fissa);
}

// The printer: a spool submitted once at FineStampa with the copies, tray, paper, scaling and
// job name, then deleted.
TEST_F(LavoroStampaTest, PrinterOptionsReachThePrintingSystem)
{
    sistema.code = {coda(u"Altra"_s, true), coda(u"Laser"_s)};
    sistema.cassetti[u"Laser"_s] = {{"auto", u"Automatico"_s}, {"tray-2", u"Vassoio 2"_s}};
    sistema.carte[u"Laser"_s] = {{"iso_a4_210x297mm", u"A4"_s}};
    opzioni.NomeStampante(u"Laser"_s);
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint16(2)));
    opzioni.ValoreOpzione(u"NumTipoCarta"_s, 12, Variant(qint16(1)));
    opzioni.ValoreOpzione(u"StampaCaption"_s, 12, Variant(u"Fatture di vendita"_s));
    lavoro.StampanteLavoro(Stampante(u"Laser"_s, true));
    lavoro.StampanteLavoro()->ImpostaProprieta(u"copyes"_s, Variant(qint16(3)));

    CopiaDemo copia(lavoro);
    copia.Stampa();
    EXPECT_TRUE(sistema.invii.isEmpty());
    EXPECT_EQ(1, fileLavoro().size());
    lavoro.FineStampa();

    ASSERT_EQ(1, sistema.invii.size());
    const FakeSistemaStampanti::Invio &invio = sistema.invii[0];
    EXPECT_EQ(u"Laser"_s, invio.stampante);
    EXPECT_EQ(u"Fatture di vendita"_s, invio.titolo);
    EXPECT_FALSE(invio.grezzo);
    EXPECT_EQ(lavoro.DirLavoro() + lavoro.IdLavoro() + u".spool.pdf"_s, invio.file);
    EXPECT_EQ("3", invio.opzione("copies"));
    EXPECT_EQ("tray-2", invio.opzione("media-source"));
    EXPECT_EQ("iso_a4_210x297mm", invio.opzione("media"));
    EXPECT_EQ("none", invio.opzione("print-scaling"));
    EXPECT_EQ("false", invio.opzione("fit-to-page"));
    EXPECT_EQ(2, PaginePdf(invio.documento));
    EXPECT_TRUE(TestoPdf(invio.documento).contains(u"Articolo 40"_s));
    EXPECT_TRUE(fileLavoro().isEmpty());

    // A job without pages submits nothing.
    lavoro.FineStampa();
    lavoro.ChiudiLavoro();
    EXPECT_EQ(1, sistema.invii.size());
}

TEST_F(LavoroStampaTest, QueueChoice)
{
    struct Caso
    {
        QString nomeStampante;
        QString stampanteLavoro;
        bool predefinita;
        QString coda; ///< empty: error 30202
    };
    const QList<Caso> casi = {
        {u"Ufficio"_s, u"Laser"_s, true, u"Ufficio"_s},
        {QString(), u"Laser"_s, true, u"Laser"_s},
        {QString(), QString(), true, u"Predefinita"_s},
        {QString(), QString(), false, QString()},
    };
    for (const Caso &c : casi) {
        FakeSistemaStampanti fake;
        fake.code = {coda(u"Predefinita"_s, c.predefinita), coda(u"Laser"_s)};
        OpzioniStampa o;
        o.NomeStampante(c.nomeStampante);
        LavoroStampa l;
        l.Opzioni(&o);
        l.DirLavoro(cartella.path());
        if (!c.stampanteLavoro.isEmpty())
            l.StampanteLavoro(Stampante(c.stampanteLavoro));
        CopiaDemo copia(l);
        const long errore = vbtest::errorOf([&] {
            copia.Stampa(3);
            l.ChiudiLavoro();
        });
        if (c.coda.isEmpty()) {
            EXPECT_EQ(30202, errore);
            EXPECT_TRUE(fake.invii.isEmpty());
            EXPECT_TRUE(l.Annullata());
        } else {
            EXPECT_EQ(0, errore);
            ASSERT_EQ(1, fake.invii.size());
            EXPECT_EQ(c.coda, fake.invii[0].stampante);
            EXPECT_EQ("1", fake.invii[0].opzione("copies"));
        }
    }
}

// Without the automation a virtual PDF printer asks where to save; a cancel drops the pages
// and marks the job cancelled. Neither reaches the printing system.
TEST_F(LavoroStampaTest, VirtualPdfPrinterAsksWhereToSaveAndNeverReachesCups)
{
    sistema.code = {coda(u"PDFCreator"_s, true)};
    opzioni.NomeStampante(u"PDFCreator"_s);
    const QString pdf = cartella.filePath(u"scelto.pdf"_s);
    FakeMessageService messaggi;
    messaggi.rispondiFile(RispostaFile{{pdf}, 1});
    CopiaDemo copia(lavoro);
    copia.Stampa(3);
    lavoro.FineStampa();
    EXPECT_EQ(1, PaginePdf(pdf));
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"SalvaFile"_s, messaggi.messaggi()[0].tipo);
    EXPECT_FALSE(lavoro.Annullata());

    copia.Stampa(3);
    lavoro.ChiudiLavoro();
    EXPECT_TRUE(lavoro.Annullata());
    EXPECT_EQ(2, messaggi.messaggi().size());
    EXPECT_TRUE(sistema.invii.isEmpty());
    EXPECT_EQ(QStringList{u"scelto.pdf"_s}, fileLavoro());
}

// The pages the printer did not take stay on disk, named by the job, to be printed later; a
// job handed over keeps nothing.
TEST_F(LavoroStampaTest, RefusedSubmissionRaises30201AndKeepsTheSpool)
{
    sistema.code = {coda(u"Laser"_s, true)};
    sistema.rifiuta = {u"Laser"_s};
    CopiaDemo copia(lavoro);
    copia.Stampa(3);
    EXPECT_EQ(30201, vbtest::errorOf([&] { lavoro.FineStampa(); }));
    EXPECT_TRUE(lavoro.Annullata());
    const QString spool = lavoro.DirLavoro() + lavoro.IdLavoro() + u".spool.pdf"_s;
    EXPECT_EQ(spool, lavoro.FileConservato());
    EXPECT_EQ(QStringList{QFileInfo(spool).fileName()}, fileLavoro());
    EXPECT_EQ(1, PaginePdf(spool));

    sistema.rifiuta.clear();
    copia.Stampa(3);
    lavoro.ChiudiLavoro();
    EXPECT_EQ(QString(), lavoro.FileConservato());
    EXPECT_EQ(1, sistema.invii.size());
}

// Before anything is laid out: whether the destination of the options can take the job, and
// if not, the reason naming the printer, folder or setting.
TEST_F(LavoroStampaTest, TheDestinationIsCheckedBeforeTheJob)
{
    QFile file(cartella.filePath(u"unfile"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    sistema.code = {coda(u"Laser"_s)};
    struct Caso
    {
        const char *nome;
        int staVid;
        QString stampante; ///< NomeStampante, or the fixed-pitch queue
        QString file;      ///< FileName, or FisFileName
        bool fisStampante;
        QString atteso; ///< the start of the reason; "" when the destination can take the job
    };
    const QString c = cartella.path();
    const QList<Caso> casi = {
        {"coda pronta", 0, u"Laser"_s, {}, false, {}},
        {"coda assente", 0, u"Ufficio"_s, {}, false, u"Stampante Ufficio inesistente"_s},
        {"nessuna predefinita", 0, {}, {}, false, u"Nessuna stampante disponibile"_s},
        {"stampante pdf", 0, u"PDFCreator"_s, {}, false, {}},
        {"anteprima", 1, u"Ufficio"_s, {}, false, {}},
        {"file", 2, {}, c + u"/nuova/stampa.txt"_s, false, {}},
        {"file senza nome", 2, {}, {}, false, u"Stampa su file senza nome del file"_s},
        {"file cartella", 2, {}, c, false, u"Il nome del file di destinazione"_s},
        {"file sotto un file",
         2,
         {},
         c + u"/unfile/stampa.txt"_s,
         false,
         u"Impossibile scrivere nella cartella "_s + c + u"/unfile"_s},
        {"modulo su file", 3, {}, c + u"/modulo.txt"_s, false, {}},
        {"modulo senza nome", 3, {}, {}, false, u"Stampa a modulo continuo senza nome"_s},
        {"modulo su coda assente", 3, {}, u"Ufficio"_s, true, u"Stampante Ufficio inesistente"_s},
        {"modulo su coda", 3, {}, u"Laser"_s, true, {}},
    };
    for (const Caso &k : casi) {
        OpzioniStampa o;
        o.StaVid(k.staVid);
        o.NomeStampante(k.stampante);
        o.FileName(k.file);
        o.FisFileName(k.file);
        o.FisStampante(k.fisStampante);
        LavoroStampa l;
        l.Opzioni(&o);
        const QString motivo = l.ControllaDestinazione();
        if (k.atteso.isEmpty())
            EXPECT_EQ(QString(), motivo) << k.nome;
        else
            EXPECT_TRUE(motivo.startsWith(k.atteso)) << k.nome << ": " << motivo.toStdString();
    }
    // The name of a file destination is the setting the reason names.
    OpzioniStampa o;
    o.StaVid(2);
    LavoroStampa l;
    l.Opzioni(&o);
    EXPECT_TRUE(l.ControllaDestinazione().contains(u"FileName"_s));
    // A job without options has no destination to check.
    EXPECT_EQ(QString(), LavoroStampa().ControllaDestinazione());
}

// Pages laid out before the stop are still output, and the job reads as stopped and cancelled.
TEST_F(LavoroStampaTest, InterruptionKeepsThePagesAlreadyLaidOut)
{
    for (int richiesta : {1, 2}) {
        FakeSistemaStampanti fake;
        fake.code = {coda(u"Laser"_s, true)};
        LavoroStampa l;
        l.Opzioni(&opzioni);
        l.DirLavoro(cartella.path());
        EXPECT_FALSE(l.Interrotta() || l.Annullata());
        l.AggiungiPagina(paginaFissa(1));
        l.Interruzione(richiesta);
        EXPECT_TRUE(l.Interrotta());
        EXPECT_TRUE(l.Annullata());
        l.ChiudiLavoro();
        ASSERT_EQ(1, fake.invii.size()) << richiesta;
        EXPECT_EQ(1, PaginePdf(fake.invii[0].documento));
    }
}

TEST_F(LavoroStampaTest, PreviewShowsEachPageAndWaitsOnce)
{
    opzioni.StaVid(1);
    lavoro.Fatt(0.5);
    lavoro.MemorizzaPagine(true);
    lavoro.PaginaRichiesta(1);
    anteprima.onContinua = [&] { lavoro.PaginaRichiesta(lavoro.PagineStampate() + 1); };
    CopiaDemo copia(lavoro);
    copia.Stampa();
    lavoro.FineStampa();
    EXPECT_EQ((QStringList{u"MostraPagina 1"_s, u"Frecce 1 1 1 1"_s, u"Continua"_s,
                           u"MostraPagina 2"_s, u"Frecce 1 1 1 1"_s, u"Continua"_s}),
              anteprima.chiamate);
    EXPECT_EQ(2, lavoro.PagineStampate());
    EXPECT_EQ(2, lavoro.PaginaCorrente());
    EXPECT_EQ(&lavoro, anteprima.lavoro); // the job handed itself to its preview
    ASSERT_EQ(2, anteprima.immagini.size());
    EXPECT_EQ(QSize(11906 / 2, 16838 / 2), anteprima.twips[0]);
    EXPECT_NEAR(11906 * 48 / 1440, anteprima.immagini[0].width(), 1);

    // The end of the job never waits; a page beyond the last is answered with the last again.
    lavoro.ChiudiLavoro();
    EXPECT_EQ((QStringList{u"Messaggio Stampa Terminata"_s, u"MostraPagina 3"_s}),
              anteprima.chiamate.mid(6));
}

TEST_F(LavoroStampaTest, PreviewKeepsPagesAsTheOptionsAsk)
{
    opzioni.StaVid(1);
    opzioni.MemVid(1);
    lavoro.Opzioni(&opzioni);
    EXPECT_TRUE(lavoro.MemorizzaPagine());
    lavoro.AggiungiPagina(paginaFissa(1));
    EXPECT_TRUE(anteprima.chiamate.contains(u"Frecce 1 1 1 1"_s))
        << anteprima.chiamate.join(u'|').toStdString();

    LavoroStampa altro;
    opzioni.MemVid(0);
    altro.MemorizzaPagine(true);
    altro.Opzioni(&opzioni);
    EXPECT_FALSE(altro.MemorizzaPagine());
    altro.Opzioni(nullptr);
    EXPECT_FALSE(altro.MemorizzaPagine());
}

TEST_F(LavoroStampaTest, PreviewStopsShowingOnceTheUserLeft)
{
    opzioni.StaVid(1);
    anteprima.onContinua = [&] { lavoro.Uscita(true); };
    lavoro.AggiungiPagina(paginaFissa(1));
    lavoro.AggiungiPagina(paginaFissa(2));
    lavoro.ChiudiLavoro();
    EXPECT_EQ(1, anteprima.Conta(u"MostraPagina"_s));
    EXPECT_EQ(1, anteprima.Conta(u"Continua"_s));
    EXPECT_EQ(1, anteprima.Conta(u"Messaggio Stampa Terminata"_s));

    FakeAnteprimaStampa seconda;
    LavoroStampa l;
    OpzioniStampa o;
    o.StaVid(1);
    l.Opzioni(&o);
    l.FormAnteprima(&seconda);
    seconda.onContinua = [&] { l.Interruzione(2); };
    l.AggiungiPagina(paginaFissa(1));
    l.AggiungiPagina(paginaFissa(2));
    EXPECT_EQ(1, seconda.Conta(u"Continua"_s));
}

TEST_F(LavoroStampaTest, FixedPitchFileBytes)
{
    opzioni.StaVid(3);
    opzioni.FisFileName(cartella.filePath(u"aghi/stampa.txt"_s));
    opzioni.FisMrAlt(1);
    opzioni.FisUtilComp(-1);
    opzioni.FisCodIniComp(u"27,15"_s);
    opzioni.FisCodFinComp(u"18"_s);
    lavoro.AggiungiPagina(paginaFissa(1));
    lavoro.AggiungiPagina(paginaFissa(2));
    lavoro.FineStampa();
    const QByteArray atteso = "\x1b\x0f"
                              "\r\n  Pagina 1 \xc3\xa8 qui\r\n\r\n"
                              "                                        Totale\r\n\f"
                              "\r\n  Pagina 2 \xc3\xa8 qui\r\n\r\n"
                              "                                        Totale\r\n\f"
                              "\x12";
    EXPECT_EQ(atteso, sc_test::readBytes(opzioni.FisFileName()));
}

// A fixed-pitch field is aligned within its width: amounts to the right, centred texts in the
// middle; a text as wide as its field stays where the field starts.
TEST(UscitaTestoFissoTest, FieldsAlignWithinTheirWidth)
{
    PaginaStampa p;
    p.fissa = true;
    p.dimensione = QSize(30, 4);
    const auto campo = [](int riga, int larghezza, QChar allinea, const QString &testo) {
        ElementoPagina e;
        e.rett = QRect(5, riga, larghezza, 1);
        e.allinea = allinea;
        e.testo = testo;
        return e;
    };
    p.elementi = {campo(0, 10, u'S', u"12,50"_s), campo(1, 10, u'D', u"12,50"_s),
                  campo(2, 10, u'C', u"12,50"_s), campo(3, 5, u'D', u"12,50"_s)};

    EXPECT_EQ(
        (QStringList{u"     12,50"_s, u"          12,50"_s, u"       12,50"_s, u"     12,50"_s}),
        UscitaTestoFisso::Righe(p, 30));
}

// Labels and fields without a font of their own take the fonts the job's styles name.
TEST_F(LavoroStampaTest, StylesNameTheDefaultFontsOfLabelsAndFields)
{
    StileFont font;
    EXPECT_FALSE(lavoro.FontNominato(u"StileEtichette"_s, font));
    lavoro.FontAdd(u"CorpoLab"_s, FontPersonale{u"DejaVu Sans"_s, 8, true, false, false, false});
    lavoro.FontAdd(u"CorpoCampo"_s, FontPersonale{u"DejaVu Sans Mono"_s, 9});
    lavoro.StileEtichette(u"CorpoLab"_s);
    EXPECT_FALSE(lavoro.FontNominato(u"StileCampi"_s, font));
    lavoro.StileCampi(u"CorpoCampo"_s);
    ASSERT_TRUE(lavoro.FontNominato(u"StileEtichette"_s, font));
    EXPECT_EQ((StileFont{u"DejaVu Sans"_s, 8, true, false, false, false}), font);
    ASSERT_TRUE(lavoro.FontNominato(u"StileCampi"_s, font));
    EXPECT_EQ(u"DejaVu Sans Mono"_s, font.famiglia);
}

// A full disk is error 61, raised by the call that wrote, and cancels the job.
TEST_F(LavoroStampaTest, FullDiskRaises61)
{
    if (!QFileInfo(u"/dev/full"_s).isWritable())
        GTEST_SKIP() << "/dev/full is not available here";
    opzioni.StaVid(3);
    opzioni.FisFileName(u"/dev/full"_s);
    lavoro.AggiungiPagina(paginaFissa(1));
    EXPECT_EQ(61, vbtest::errorOf([&] { lavoro.FineStampa(); }));
    EXPECT_TRUE(lavoro.Annullata());
}

TEST_F(LavoroStampaTest, FixedPitchPrinterGetsRawBytesInItsCodePage)
{
    opzioni.StaVid(3);
    opzioni.FisStampante(true);
    opzioni.FisFileName(u"Aghi"_s);
    lavoro.AggiungiPagina(paginaFissa(1));
    lavoro.ChiudiLavoro();
    ASSERT_EQ(1, sistema.invii.size());
    EXPECT_EQ(u"Aghi"_s, sistema.invii[0].stampante);
    EXPECT_TRUE(sistema.invii[0].grezzo);
    EXPECT_EQ(QByteArray("  Pagina 1 \x8a qui\r\n\r\n"
                         "                                        Totale\r\n\f"),
              sistema.invii[0].documento);
    EXPECT_TRUE(fileLavoro().isEmpty());

    opzioni.ValoreOpzione(u"FisCodifica"_s, 12, Variant(u"ISO-8859-1"_s));
    lavoro.AggiungiPagina(paginaFissa(1));
    lavoro.ChiudiLavoro();
    ASSERT_EQ(2, sistema.invii.size());
    EXPECT_TRUE(sistema.invii[1].documento.contains("Pagina 1 \xe8 qui"));
}

// The custom fonts of the demo's menu database reach a real job, and a model field that names
// "FFPers-§-02" (the company name of the demo invoice) is laid out in that font.
TEST_F(LavoroStampaTest, CustomFontsFromTheMenuDatabase)
{
    GestDatabase db;
    GestDatabase::installa(&db);
    const QString menuPrima = Programma().sIdDbMenu;
    Programma().sIdDbMenu = db.ApriDatabase(percorsoMenuDemo());
    struct Registra final : LavoroStampa
    {
        QList<PaginaStampa> pagine;
        void AggiungiPagina(const PaginaStampa &p) override { pagine.append(p); }
    } registra;
    CaricaFontPersonali(registra);
    Programma().sIdDbMenu = menuPrima;
    GestDatabase::installa(nullptr);

    StileFont font;
    ASSERT_TRUE(registra.FontNominato(u"FFPers-§-01"_s, font));
    EXPECT_EQ((StileFont{u"DejaVu Sans"_s, 9, false, false, false, false}), font);
    ASSERT_TRUE(registra.FontNominato(u"ffpers-§-02"_s, font));
    EXPECT_EQ((StileFont{u"DejaVu Sans"_s, 9, true, false, false, false}), font);
    CopiaDemo copia(registra);
    copia.Stampa(3);
    ASSERT_FALSE(registra.pagine.isEmpty());
    bool usato = false;
    for (const ElementoPagina &e : registra.pagine[0].elementi)
        usato = usato || (e.testo == u"Demo Srl"_s && e.font == font);
    EXPECT_TRUE(usato);
}

} // namespace
