// The set-up of a print job: windows, printer, identity, styles, named values, the no-copies
// flag of the workstation and the custom fonts of the menu database.

#include "AziendaDemo.h"
#include "ConStampanti.h"
#include "core/StatoProgramma.h"
#include "print_output/InizializzaMotoreStampa.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/print/motore/PaginaStampa.h"
#include "support/FakeFinestreStampa.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class InizializzaMotoreStampaTest : public ConStampanti
{
protected:
    InizializzaMotoreStampaTest()
        : m_uscitaPrima(qgetenv("SC_OUTPUT_DIR"))
        , m_lavoroPrima(qgetenv("SC_WORK_DIR"))
    {
        qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toLocal8Bit());
        qputenv("SC_WORK_DIR", cartella.filePath(u"lavoro"_s).toLocal8Bit());
        aggiungiCoda(u"Laser"_s, u"HP LaserJet"_s, u"ipp://srv/printers/laser"_s, true);
        Programma().DirImgEmail = u"/dati/immagini"_s;
    }
    ~InizializzaMotoreStampaTest() override
    {
        for (const auto &[nome, prima] :
             {std::pair{"SC_OUTPUT_DIR", m_uscitaPrima}, {"SC_WORK_DIR", m_lavoroPrima}}) {
            if (prima.isEmpty())
                qunsetenv(nome);
            else
                qputenv(nome, prima);
        }
    }

    Variant valore(const QString &nome)
    {
        Variant v;
        lavoro.LeggiValoreLavoro(nome, 12, v);
        return v;
    }

    FakeFornitoreFinestreStampa finestre;
    LavoroStampa lavoro;

private:
    QByteArray m_uscitaPrima;
    QByteArray m_lavoroPrima;
};

TEST_F(InizializzaMotoreStampaTest, WiresWindowsPrinterIdentityStylesAndNamedValues)
{
    menu.nomeTerminale = u"PC7"_s;

    InizializzaMotoreStampa(lavoro);

    EXPECT_EQ(finestre.anteprima.get(), lavoro.FormAnteprima());
    EXPECT_EQ(finestre.progresso.get(), lavoro.FormProgresso());
    EXPECT_EQ(finestre.grandezza.get(), lavoro.FormGrandezza());
    ASSERT_NE(nullptr, lavoro.StampanteLavoro());
    EXPECT_EQ(u"Laser"_s, lavoro.StampanteLavoro()->NomeDispositivo());
    EXPECT_EQ(u"PC7"_s, lavoro.TerminaleLavoro());
    // The spool files and the pages a printer did not take stay out of the output folder, which
    // the hub hand-over reads.
    EXPECT_EQ(QDir::fromNativeSeparators(cartella.filePath(u"lavoro"_s)) + u'/',
              lavoro.DirLavoro());
    EXPECT_TRUE(lavoro.MostraMessaggi());
    EXPECT_EQ(u"CorpoLab"_s, lavoro.StileEtichette());
    EXPECT_EQ(u"CorpoCampo"_s, lavoro.StileCampi());
    EXPECT_EQ(Variant::Tipo::Boolean, valore(u"UltRigaGrigia"_s).tipo());
    EXPECT_TRUE(valore(u"UltRigaGrigia"_s).toBool());
    EXPECT_EQ(Variant::Tipo::Integer, valore(u"AttendiPdfNoStampa"_s).tipo());
    EXPECT_EQ(-1, valore(u"AttendiPdfNoStampa"_s).toLong());
    EXPECT_EQ(u"/dati/immagini"_s, valore(u"DirImgEmail"_s).toText());
    EXPECT_FALSE(Programma().NoCopieTerminale);
}

// A second job of the run gets the windows that exist then, created anew only when released.
TEST_F(InizializzaMotoreStampaTest, NextJobGetsTheExistingWindowsOrNewOnes)
{
    InizializzaMotoreStampa(lavoro);
    LavoroStampa secondo;
    InizializzaMotoreStampa(secondo);
    EXPECT_EQ(3, finestre.creazioni);
    EXPECT_EQ(lavoro.FormAnteprima(), secondo.FormAnteprima());

    finestre.distruggi();
    LavoroStampa terzo;
    InizializzaMotoreStampa(terzo);
    EXPECT_EQ(6, finestre.creazioni);
    EXPECT_EQ(finestre.progresso.get(), terzo.FormProgresso());
}

TEST_F(InizializzaMotoreStampaTest, NoCopiesListNamesWholeWorkstationsOrEveryone)
{
    struct Caso
    {
        QString elenco, terminale;
        bool atteso;
    };
    const QList<Caso> casi{
        {u"PC1,PC2"_s, u"pc2"_s, true},
        {u"PC1,PC2,"_s, u"PC1"_s, true},
        {u" PC1 , PC2"_s, u"PC2"_s, true},
        {u"TUTTI"_s, u"PC9"_s, true},
        {u"Tutti"_s, u"PC9"_s, true},
        {u"tutti,"_s, u"PC9"_s, true},
        {u""_s, u"PC1"_s, false},
        {u"XPC1,"_s, u"PC1"_s, false},
        {u"PC1,PC2"_s, u"PC3"_s, false},
        {u"tutti,PC2"_s, u"PC1"_s, false},
        {u","_s, u""_s, false},
        {u"PC1,,PC2"_s, u""_s, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(QString(c.elenco + u" / "_s + c.terminale).toStdString());
        menu.impostaPersonale(u"Tutti"_s, u"NoCopieSta"_s, c.elenco);
        menu.nomeTerminale = c.terminale;
        Programma().NoCopieTerminale = !c.atteso;
        LavoroStampa l;
        InizializzaMotoreStampa(l);
        EXPECT_EQ(c.atteso, Programma().NoCopieTerminale);
    }
}

TEST_F(InizializzaMotoreStampaTest, MissingNoCopiesParameterLetsThePrinterCopy)
{
    Programma().NoCopieTerminale = true;
    InizializzaMotoreStampa(lavoro);
    EXPECT_FALSE(Programma().NoCopieTerminale);
}

// The workstation name fails: windows and printer are set, nothing after them.
TEST_F(InizializzaMotoreStampaTest, MenuErrorAtTheWorkstationLeavesTheLaterStepsUndone)
{
    menu.operazioniGuaste = {u"NomeTerminale"_s};
    Programma().NoCopieTerminale = true;
    const QString dirPrima = lavoro.DirLavoro();

    EXPECT_THROW(InizializzaMotoreStampa(lavoro), VbError);

    EXPECT_NE(nullptr, lavoro.FormAnteprima());
    EXPECT_NE(nullptr, lavoro.FormProgresso());
    EXPECT_NE(nullptr, lavoro.FormGrandezza());
    ASSERT_NE(nullptr, lavoro.StampanteLavoro());
    EXPECT_EQ(u"Laser"_s, lavoro.StampanteLavoro()->NomeDispositivo());
    EXPECT_TRUE(lavoro.TerminaleLavoro().isEmpty());
    EXPECT_EQ(dirPrima, lavoro.DirLavoro());
    EXPECT_FALSE(lavoro.MostraMessaggi());
    EXPECT_TRUE(lavoro.StileEtichette().isEmpty());
    EXPECT_TRUE(valore(u"UltRigaGrigia"_s).isEmpty());
    EXPECT_TRUE(Programma().NoCopieTerminale);
}

TEST_F(InizializzaMotoreStampaTest, DemoCustomFontsReachTheJob)
{
    ASSERT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(cartella.filePath(u"demo"_s), false));
    GestDatabase db;
    GestDatabase::installa(&db);
    Programma().sIdDbMenu = db.ApriDatabase(cartella.filePath(u"demo/menu.db"_s));

    InizializzaMotoreStampa(lavoro);

    StileFont font;
    ASSERT_TRUE(lavoro.FontNominato(u"FFPers-§-01"_s, font));
    EXPECT_EQ(u"DejaVu Sans"_s, font.famiglia);
    ASSERT_TRUE(lavoro.FontNominato(u"FFPers-§-02"_s, font));
    EXPECT_TRUE(font.grassetto);
    ASSERT_TRUE(lavoro.FontNominato(u"FFPers-§-03"_s, font));
    EXPECT_EQ(u"DejaVu Sans Mono"_s, font.famiglia);
    EXPECT_FALSE(lavoro.FontNominato(u"FFPers-§-04"_s, font));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

} // namespace
