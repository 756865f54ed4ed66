// A final print and its destination: the destination is checked before the first invoice is
// numbered; a job the printer refuses after invoices were marked printed ends the run with one
// message naming them and the file that keeps their pages; the run's notice is a notice, and
// its entries name the procedure that raised them.
#include "ZornaRunFixture.h"
#include "invoice_base/ProceduraCorrente.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/PaginaStampa.h"
#include "support/FakeSistemaStampanti.h"
#include "support/StrumentiPdf.h"
#include "updates/FattureDaRistampare.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

/// The run on real print jobs to the printer "Laser" of a fake printing system: each copy
/// hands the job one page.
class ZornaSuStampante final : public ZornaRun
{
public:
    OpzioniStampa opzioniLavoro;
    QString cartellaLavoro;

    std::shared_ptr<LavoroStampa> NuovoLavoro() override
    {
        return std::make_shared<LavoroStampa>();
    }
    void InizializzaLavoro() override
    {
        ZornaRun::InizializzaLavoro();
        mgStampa->Opzioni(&opzioniLavoro);
        mgStampa->DirLavoro(cartellaLavoro);
    }
    void StampaCopia(bool &pbOk) override
    {
        registro << u"Copia "_s + valoreSelezione(u"NumRif"_s).toText();
        PaginaStampa pagina;
        pagina.numero = 1;
        pagina.dimensione = QSize(11906, 16838);
        pagina.area = QRect(QPoint(), pagina.dimensione);
        mgStampa->AggiungiPagina(pagina);
        mbStampato = true;
        pbOk = true;
    }
};

class ZornaConsegna : public ZornaAvvio
{
protected:
    ZornaConsegna()
    {
        stampante.ogOpzSta = &opzioni;
        stampante.otDataStampa = vb::DateSerial(2024, 6, 30);
        stampante.oiTipoSta = 1;
        stampante.risposte.insert(u"sotagg"_s, Variant(qint16(20)));
        stampante.osOrdStaDettBy(u"§dett§.RigDet"_s);
        stampante.opzioniLavoro.NomeStampante(u"Laser"_s);
        stampante.cartellaLavoro = lavori.path();
        VoceStampante laser;
        laser.nome = u"Laser"_s;
        sistema.code = {laser};
        fattura(1);
        fattura(2);
        tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    }

    /// NumRif|NumDoc|Stato of each invoice, and the register's last number.
    QStringList stato()
    {
        QStringList righe;
        for (int n : {1, 2}) {
            righe << u"%1|%2|%3"_s.arg(n)
                         .arg(tdb.valore(u"SELECT NumDoc FROM FatTest WHERE NumRif = %1"_s.arg(n))
                                  .toInt())
                         .arg(tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = %1"_s.arg(n))
                                  .toString());
        }
        righe << u"LibriIva %1"_s.arg(
            tdb.valore(u"SELECT NumDoc FROM LibriIva WHERE Anno = 2024"_s).toInt());
        return righe;
    }

    QTemporaryDir lavori;
    FakeSistemaStampanti sistema;
    ZornaSuStampante stampante;
};

// A printer that is not there: one message naming it, and no invoice numbered or marked.
TEST_F(ZornaConsegna, AMissingPrinterStopsTheRunBeforeAnyNumber)
{
    sistema.code.clear();

    stampante.AvviaStampa();

    EXPECT_EQ((QStringList{u"1|0|"_s, u"2|0|"_s, u"LibriIva 0"_s}), stato());
    EXPECT_TRUE(stampante.copie().isEmpty());
    EXPECT_EQ(QStringList{u"Stampa definitiva non avviata, nessuna fattura è stata numerata: "
                          "Stampante Laser inesistente"_s},
              testi());
    EXPECT_TRUE(sistema.invii.isEmpty());
}

// The printer refuses the first invoice's job once it was marked printed: the run stops there,
// the second invoice keeps no number, and one message names the invoice and the file with its
// pages.
TEST_F(ZornaConsegna, ARefusedJobNamesTheInvoicesMarkedAndKeepsTheirPages)
{
    sistema.rifiuta = {u"Laser"_s};

    stampante.AvviaStampa();

    EXPECT_EQ((QStringList{u"1|1|S"_s, u"2|0|"_s, u"LibriIva 1"_s}), stato());
    EXPECT_EQ(QStringList{u"Copia 1"_s}, stampante.copie());
    ASSERT_EQ(1, messaggi.messaggi().size()) << testi().join(u'\n').toStdString();
    const QString testo = messaggi.messaggi()[0].testo;
    EXPECT_EQ(u"msgCom"_s, messaggi.messaggi()[0].tipo);
    EXPECT_TRUE(testo.startsWith(u"Stampa non consegnata: Stampante Laser\r\nFatture numerate e "
                                 "segnate come stampate ma non stampate: n° 1 del 30/06/2024.\r\n"
                                 "Per stamparle usare la ristampa di questi numeri.\r\nLe pagine "
                                 "non stampate sono conservate nel file "_s))
        << testo.toStdString();
    const QString file = testo.section(u"conservate nel file "_s, 1);
    EXPECT_EQ(lavori.path(), QFileInfo(file).absolutePath());
    EXPECT_EQ(1, PaginePdf(file));
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
}

// One job for the whole run, refused at its end: both invoices are named, their pages kept.
TEST_F(ZornaConsegna, ARunInOneJobRefusedAtItsEndNamesEveryInvoiceMarked)
{
    sistema.rifiuta = {u"Laser"_s};
    stampante.obPdfUno = true;

    stampante.AvviaStampa();

    EXPECT_EQ((QStringList{u"1|1|S"_s, u"2|2|S"_s, u"LibriIva 2"_s}), stato());
    ASSERT_EQ(1, messaggi.messaggi().size()) << testi().join(u'\n').toStdString();
    const QString testo = messaggi.messaggi()[0].testo;
    EXPECT_TRUE(testo.contains(u"\r\nFatture numerate e segnate come stampate ma non stampate: "
                               "n° 1 del 30/06/2024, n° 2 del 30/06/2024.\r\n"_s))
        << testo.toStdString();
    EXPECT_EQ(2, PaginePdf(testo.section(u"conservate nel file "_s, 1)));
}

// A job taken by the printer: both invoices printed and numbered, and the posting left to do
// is a notice, not an error entry.
TEST_F(ZornaConsegna, AJobTakenLeavesNoMessage)
{
    stampante.AvviaStampa();

    EXPECT_EQ((QStringList{u"1|1|S"_s, u"2|2|S"_s, u"LibriIva 2"_s}), stato());
    EXPECT_EQ(2, sistema.invii.size());
    EXPECT_EQ(QString(), stampante.msErrori);
    EXPECT_TRUE(messaggi.messaggi().isEmpty()) << testi().join(u'\n').toStdString();
}

// The folder of the automatic PDFs must take a file before the first invoice is numbered.
// An invoice completed after an interrupted run leaves the list to reprint only with a reprint
// that reached its printer, file or PDF: one shown on screen alone printed nothing, and the next
// final run still asks for the reprint.
TEST_F(ZornaAvvio, OnlyAReprintThatLeftTheScreenTakesTheInvoiceOffTheListToReprint)
{
    fattura(1, {{"NumDoc", 7}, {"Stato", u"S"_s}});
    motore.oiTipoSta = 2;
    const struct
    {
        const char *nome;
        int staVid;
        qsizetype avvisi;
    } casi[] = {{"on screen", 1, 1}, {"to the printer", 0, 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        RicordaDaRistampare(db, Programma().sIdDbAzienda, DaRistampare::Stampa, 2024, 1);
        opzioni.staVid = c.staVid;
        motore.registro.clear();

        motore.AvviaStampa();

        EXPECT_EQ(QStringList{u"Copia 1"_s}, motore.copie()) << motore.msErrori.toStdString();
        EXPECT_EQ(c.avvisi, AvvisiDaRistampare(db, Programma().sIdDbAzienda).size());
    }
}

TEST_F(ZornaAvvio, AnUnwritablePdfFolderStopsAFinalPrintBeforeAnyNumber)
{
    QFile unFile(cartella.filePath(u"unfile"_s));
    ASSERT_TRUE(unFile.open(QIODevice::WriteOnly));
    unFile.close();
    const QString pdf = cartella.filePath(u"unfile/pdf"_s);
    ini(u"[Base]\r\nDirPdf="_s.toUtf8() + pdf.toUtf8() + "\r\n");
    fattura(1);
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    motore.oiTipoSta = 1;
    motore.obPdfAutom = true;

    motore.AvviaStampa();

    EXPECT_TRUE(motore.copie().isEmpty());
    EXPECT_EQ(0, tdb.valore(u"SELECT NumDoc FROM FatTest WHERE NumRif = 1"_s).toInt());
    EXPECT_EQ(QStringList{u"Stampa definitiva non avviata, nessuna fattura è stata numerata: "
                          "Impossibile scrivere nella cartella "_s
                          + pdf},
              testi());
}

// "Unico file pdf per tutte le fatture" names its file by its setting alone: without one the run
// does not start; with the print date in the name it does.
TEST_F(ZornaAvvio, OnePdfForTheRunWithoutANameDoesNotStart)
{
    fattura(1);
    motore.obPdfAutom = true;
    motore.obPdfUno = true;
    motore.msDirPdf = cartella.path();

    motore.AvviaStampa();

    EXPECT_TRUE(motore.copie().isEmpty());
    ASSERT_EQ(1, testi().size()) << testi().join(u'\n').toStdString();
    EXPECT_EQ(u"Stampa non avviata: manca il nome del file di \"Unico file pdf per tutte le "
              "fatture\" (parametro personale PdfNomeRiep della sezione Zornature)"_s,
              testi()[0]);

    messaggi.azzera();
    motore.osPdfRiepData = u"S"_s;
    motore.AvviaStampa();
    EXPECT_EQ(QStringList{u"Copia 1"_s}, motore.copie());
    EXPECT_FALSE(testi().join(u'\n').contains(u"PdfNomeRiep"_s))
        << testi().join(u'\n').toStdString();
}

// An error leaving a procedure is recorded under that procedure's name; the entries the run adds
// afterwards name the run again.
TEST_F(ZornaAvvio, AnErrorNamesItsProcedureAndLaterEntriesTheRun)
{
    fattura(1);
    motore.copia = [this](bool &) {
        const ProceduraCorrente procedura(motore.NomeProcCorrente, u"StampaDoc"_s);
        vb::raise(5, u"StampaDoc"_s, u"guasto"_s);
    };

    motore.AvviaStampa();

    EXPECT_EQ(u"Errore n°-5 : (Stampa Fattura) Errore durante la stampa: guasto (Fattura n.rif 1 "
              "anno 2024) in StampaDoc di Zorna\r\n"_s,
              motore.msErrori);
    EXPECT_EQ(u"AvviaStampa"_s, motore.NomeProcCorrente);
}

// The error that stops a run names the invoice it stopped at, which stays unprinted and is the
// first of the next run: the user must know which one to mend.
TEST_F(ZornaAvvio, TheErrorThatStopsTheRunNamesTheInvoiceItStoppedAt)
{
    struct CasoArresto
    {
        qint16 tipoSta;
        int guasta;
        QStringList copie;
    };
    const QList<CasoArresto> casiArresto = {
        {0, 1, {u"Copia 1"_s}},
        {0, 3, {u"Copia 1"_s, u"Copia 2"_s, u"Copia 3"_s}},
        {1, 2, {u"Copia 1"_s, u"Copia 2"_s}},
    };
    for (int n = 1; n <= 3; ++n)
        fattura(n);
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    for (const CasoArresto &c : casiArresto) {
        SCOPED_TRACE(c.guasta);
        motore.registro.clear();
        motore.oiTipoSta = c.tipoSta;
        motore.copia = [&](bool &ok) {
            if (motore.registro.last() == u"Copia %1"_s.arg(c.guasta))
                vb::raise(6, u"StampaDoc"_s, u"Overflow"_s);
            ok = true;
        };

        motore.AvviaStampa();

        EXPECT_EQ(c.copie, motore.copie());
        const QString arresto =
            u"Errore n°-6 : (Stampa Fattura) Errore durante la stampa: Overflow (Fattura n.rif "
            "%1 anno 2024) in AvviaStampa di Zorna\r\n"_s.arg(c.guasta);
        // A final print settles the invoice it numbered at once: its entry follows.
        const QString sistemata =
            c.tipoSta == 1 ? u"Errore n°0 : Fattura n.rif %1 anno 2024 (n° %1) non completata "
                             "dopo la numerazione per l'errore: "_s.arg(c.guasta)
                           : QString();
        EXPECT_TRUE(motore.msErrori.contains(arresto + sistemata)) << motore.msErrori.toStdString();
        if (c.tipoSta != 1) {
            EXPECT_TRUE(motore.msErrori.endsWith(arresto)) << motore.msErrori.toStdString();
        }
    }
}

TEST(ProceduraCorrente, NamesTheProcedureWhileItRunsAndKeepsTheNameOfAnError)
{
    QString nome = u"AvviaStampa"_s;
    {
        const ProceduraCorrente esterna(nome, u"StampaDoc"_s);
        {
            const ProceduraCorrente interna(nome, u"ElabCampiCorpoFineCorpo"_s);
            EXPECT_EQ(u"ElabCampiCorpoFineCorpo"_s, nome);
        }
        EXPECT_EQ(u"StampaDoc"_s, nome);
    }
    EXPECT_EQ(u"AvviaStampa"_s, nome);

    try {
        const ProceduraCorrente esterna(nome, u"StampaDoc"_s);
        const ProceduraCorrente interna(nome, u"ElabCampiTesta"_s);
        vb::raise(5, u"ElabCampiTesta"_s);
    } catch (const VbError &) {
        EXPECT_EQ(u"ElabCampiTesta"_s, nome);
    }
}

} // namespace
