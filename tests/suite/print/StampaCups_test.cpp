// The printer output on a private CUPS server: the job arrives as one PDF with its copies and
// options, fixed-pitch text arrives raw; a queue missing, stopped or refusing jobs and a server
// that is gone are told apart in the user's words, before a job and when one is refused.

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

#include <functional>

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

// A server that is gone: the job is refused in the user's words, and its pages stay on disk to
// be printed once the server is back.
TEST_F(StampaCupsTest, AServerThatIsGoneRaises30201AndKeepsThePages)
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
        EXPECT_TRUE(e.description().startsWith(u"Servizio di stampa (CUPS) non raggiungibile ("_s))
            << e.description().toStdString();
    }
    EXPECT_TRUE(lavoro.Annullata());
    EXPECT_EQ(cartella.filePath(lavoro.IdLavoro() + u".spool.pdf"_s), lavoro.FileConservato());
    EXPECT_EQ(1, PaginePdf(lavoro.FileConservato()));
}

/// A queue made not ready by the test, what the printing system says of it, and what a job
/// sent to it meets: the cause in the user's words, or none when the job is taken.
struct CasoCodaCups
{
    const char *nome;
    std::function<bool(ServerCupsProva &, QString &)> prepara;
    QString coda;
    StatoCoda stato;
    QString testo;     ///< the check's words, up to the server's own in parentheses
    bool invioRifiuta; ///< the submission fails too (a stopped queue still takes jobs)
};

void PrintTo(const CasoCodaCups &c, std::ostream *os)
{
    *os << c.nome;
}

class StatoCodaCupsTest : public StampaCupsTest, public testing::WithParamInterface<CasoCodaCups>
{
};

TEST_P(StatoCodaCupsTest, TheCheckAndTheSubmissionNameTheCause)
{
    const CasoCodaCups &c = GetParam();
    QString motivo;
    ASSERT_TRUE(c.prepara(server, motivo)) << motivo.toStdString();
    opzioni.NomeStampante(c.coda);

    const EsitoCoda esito = CreaSistemaCups()->StatoDellaCoda(c.coda);
    const QString controllo = lavoro.ControllaDestinazione();

    EXPECT_EQ(int(c.stato), int(esito.stato)) << esito.dettaglio.toStdString();
    if (c.testo.isEmpty()) {
        EXPECT_EQ(QString(), controllo);
    } else {
        EXPECT_TRUE(controllo.startsWith(c.testo + u" ("_s)) << controllo.toStdString();
        EXPECT_TRUE(controllo.endsWith(u")"_s)) << controllo.toStdString();
    }
    CopiaDemo copia(lavoro);
    copia.Stampa(3);
    QString errore;
    long numero = 0;
    try {
        lavoro.FineStampa();
    } catch (const VbError &e) {
        numero = e.number();
        errore = e.description();
    }
    if (c.invioRifiuta) {
        EXPECT_EQ(30201, numero);
        EXPECT_TRUE(errore.startsWith(c.testo + u" ("_s)) << errore.toStdString();
        EXPECT_FALSE(lavoro.FileConservato().isEmpty());
    } else {
        EXPECT_EQ(0, numero) << errore.toStdString();
        EXPECT_TRUE(fileLavoro().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Code, StatoCodaCupsTest,
    testing::Values(CasoCodaCups{"Pronta", [](ServerCupsProva &, QString &) { return true; },
                                 ServerCupsProva::Coda(), StatoCoda::Pronta, QString(), false},
                    CasoCodaCups{"Inesistente", [](ServerCupsProva &, QString &) { return true; },
                                 u"assente"_s, StatoCoda::Inesistente,
                                 u"Stampante assente inesistente"_s, true},
                    CasoCodaCups{"Ferma",
                                 [](ServerCupsProva &s, QString &m) { return s.FermaCoda(m); },
                                 ServerCupsProva::Coda(), StatoCoda::Ferma,
                                 u"Stampante prova ferma o non accetta lavori"_s, false},
                    CasoCodaCups{"NonAccetta",
                                 [](ServerCupsProva &s, QString &m) { return s.RifiutaLavori(m); },
                                 ServerCupsProva::Coda(), StatoCoda::Ferma,
                                 u"Stampante prova ferma o non accetta lavori"_s, true},
                    CasoCodaCups{"ServerFermo",
                                 [](ServerCupsProva &s, QString &) {
                                     s.Ferma();
                                     return true;
                                 },
                                 ServerCupsProva::Coda(), StatoCoda::ServizioAssente,
                                 u"Servizio di stampa (CUPS) non raggiungibile"_s, true}),
    [](const testing::TestParamInfo<CasoCodaCups> &i) { return std::string(i.param.nome); });

} // namespace
