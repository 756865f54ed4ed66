// The printer output on a private CUPS server: the job arrives as one PDF with its copies and
// options, fixed-pitch text arrives raw, and a server that is gone raises 30201.

#include "CopiaDemo.h"
#include "runtime/VbError.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/sistema/SistemaStampanti.h"
#include "support/ServerCupsProva.h"
#include "support/StrumentiPdf.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class StampaCupsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString motivo;
        if (!server.Avvia(motivo))
            GTEST_SKIP() << "private CUPS server not available: " << motivo.toStdString();
        lavoro.Opzioni(&opzioni);
        lavoro.DirLavoro(cartella.path());
    }

    QStringList fileLavoro() const { return QDir(cartella.path()).entryList(QDir::Files); }

    ServerCupsProva server;
    QTemporaryDir cartella;
    OpzioniStampa opzioni;
    LavoroStampa lavoro;
};

TEST_F(StampaCupsTest, TheQueueIsListedByThePrintingSystem)
{
    bool trovata = false;
    for (const VoceStampante &v : CreaSistemaCups()->Elenco())
        trovata = trovata || v.nome == ServerCupsProva::Coda();
    EXPECT_TRUE(trovata);
}

TEST_F(StampaCupsTest, TwoPageInvoiceArrivesAsOnePdfWithItsOptions)
{
    opzioni.NomeStampante(ServerCupsProva::Coda());
    opzioni.ValoreOpzione(u"StampaCaption"_s, 12, Variant(u"Fatture di vendita"_s));
    lavoro.StampanteLavoro(Stampante(ServerCupsProva::Coda(), true));
    lavoro.StampanteLavoro()->ImpostaProprieta(u"copyes"_s, Variant(qint16(2)));
    CopiaDemo copia(lavoro);
    copia.Stampa();
    lavoro.FineStampa();
    EXPECT_TRUE(fileLavoro().isEmpty());

    const auto arrivato = server.AttendiLavoro(1);
    ASSERT_TRUE(arrivato) << server.Registro().toStdString();
    EXPECT_EQ(u"Fatture di vendita"_s, arrivato->titolo);
    EXPECT_EQ(2, arrivato->copie);
    EXPECT_TRUE(arrivato->opzioni.contains(u"print-scaling=none"_s))
        << arrivato->opzioni.toStdString();
    // CUPS hands a false Boolean option to the backend as "no" & name.
    EXPECT_TRUE(arrivato->opzioni.contains(u"nofit-to-page"_s)) << arrivato->opzioni.toStdString();
    EXPECT_EQ(2, PaginePdf(arrivato->documento));

    // The same pages written as a PDF give the same text.
    const QString pdf = cartella.filePath(u"fattura.pdf"_s);
    OpzioniStampa comePdf;
    comePdf.NomeStampante(u"PDFCreator"_s);
    comePdf.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(true));
    comePdf.ValoreOpzione(u"PdfNomeFile"_s, 12, Variant(pdf));
    LavoroStampa altro;
    altro.Opzioni(&comePdf);
    CopiaDemo copiaPdf(altro);
    copiaPdf.Stampa();
    altro.ChiudiLavoro();
    EXPECT_EQ(TestoPdf(pdf), TestoPdf(arrivato->documento));
}

TEST_F(StampaCupsTest, FixedPitchTextArrivesRaw)
{
    opzioni.StaVid(3);
    opzioni.FisStampante(true);
    opzioni.FisFileName(ServerCupsProva::Coda());
    PaginaStampa p;
    p.numero = 1;
    p.fissa = true;
    p.dimensione = QSize(80, 66);
    ElementoPagina e;
    e.rett = QRect(0, 0, 20, 1);
    e.testo = u"Perché sì"_s;
    p.elementi = {e};
    lavoro.AggiungiPagina(p);
    lavoro.ChiudiLavoro();
    const auto arrivato = server.AttendiLavoro(1);
    ASSERT_TRUE(arrivato) << server.Registro().toStdString();
    EXPECT_EQ(QByteArray("Perch\x82 s\x8d\r\n\f"), arrivato->documento);
    EXPECT_TRUE(fileLavoro().isEmpty());
}

TEST_F(StampaCupsTest, AStoppedServerRaises30201AndLeavesNoSpool)
{
    opzioni.NomeStampante(ServerCupsProva::Coda());
    CopiaDemo copia(lavoro);
    copia.Stampa(3);
    server.Ferma();
    try {
        lavoro.FineStampa();
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(30201, e.number());
    }
    EXPECT_TRUE(lavoro.Annullata());
    EXPECT_TRUE(fileLavoro().isEmpty());
}

} // namespace
