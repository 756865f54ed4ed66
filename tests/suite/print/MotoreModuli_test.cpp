// The layout engine on small models of its own and on the demo models, with a recording job and
// a scripted program; pages are compared with golden display-list dumps in tests/data/print.

#include "CopiaDemo.h"
#include "MenuDemo.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/motore/PaginaStampa.h"
#include "suite/print/uscite/DisegnaPagina.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/util/CollVett.h"
#include "support/EventiMotoreScript.h"
#include "support/LavoroStampaRegistra.h"
#include "support/TestDb.h"
#include "support/golden.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;
using sc_test::TestDb;

namespace {

// The program name the PROVA and PROVA2 rows below are stored under; every ApriModello call on the
// small models passes it, and the demo tests pass the demo program names instead.
const QString Stampa = u"StampaProva"_s;

// Page model PROVA: body from 1000 to 5800 twips, 20 lines of 240; footers at 6000.
// PROVA2 has no section 51, its withholding field is not marked SostCorpo, and its header holds
// an image and an expression that fails.
const char *const ModelloProva = R"(
INSERT INTO StaLasTes (Programma, Modello, Descrizione, CorpoDa, CorpoA, AltRigaNorm, AltRigaAltri)
 VALUES ('StampaProva', 'PROVA', 'Prova', 1000, 5800, 240, 240),
        ('StampaProva', 'PROVA2', 'Prova senza SostCorpo', 1000, 5800, 240, 240);
INSERT INTO StaModSez (Tipo, Programma, Modello, Sezione, FormatoRiga, Nome, Altezza, PosY, Cresce, Divisibile) VALUES
 ('L','StampaProva','PROVA', 0,'','TESTA',900,0,'N','N'), ('L','StampaProva','PROVA', 1,'','TESTA2',900,0,'N','N'),
 ('L','StampaProva','PROVA',10,'','PIEDE',600,6000,'N','N'), ('L','StampaProva','PROVA',11,'','RIPORTO',600,6000,'N','N'),
 ('L','StampaProva','PROVA',20,'','RIGA',0,-1,'S','S'), ('L','StampaProva','PROVA',23,'','NOTA',0,-1,'S','N'),
 ('L','StampaProva','PROVA',27,'','TESTO',0,-1,'S','S'), ('L','StampaProva','PROVA',50,'','RITACC',0,-1,'N','N'),
 ('L','StampaProva','PROVA',60,'','AD',0,-1,'N','N'),
 ('L','StampaProva','PROVA2', 0,'','TESTA',900,0,'N','N'), ('L','StampaProva','PROVA2',10,'','PIEDE',600,6000,'N','N'),
 ('L','StampaProva','PROVA2',50,'','RITACC',0,-1,'N','N');
INSERT INTO StaModCampi (Tipo, Programma, Modello, Sezione, FormatoRiga, Riga, Genere, X, Y, Larghezza, Altezza, Espressione, Testo, Formato, Allinea, Dimensione, Stile, Cresce, Condizione, SostCorpo) VALUES
 ('L','StampaProva','PROVA', 0,'',1,'E',0,0,2000,300,'','FATTURA','','S',12,'G','N','','N'),
 ('L','StampaProva','PROVA', 0,'',2,'C',2100,0,1500,300,'T_NumDoc','','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA', 0,'',3,'L',0,850,9000,0,'','','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA', 1,'',1,'E',0,0,2000,300,'','FATTURA','','S',12,'G','N','','N'),
 ('L','StampaProva','PROVA', 1,'',2,'C',2100,0,1500,300,'T_NumDoc','','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA', 1,'',3,'E',4500,400,1400,240,'','Riporto','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA', 1,'',4,'C',6000,400,1500,240,'RiportoPagina','','@FMon','D',0,'','N','','N'),
 ('L','StampaProva','PROVA',10,'',1,'E',4500,0,1400,240,'','Totale','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA',10,'',2,'C',6000,0,1500,240,'T_TotFattura','','@FMon','D',0,'','N','','N'),
 ('L','StampaProva','PROVA',10,'',3,'E',4500,240,1400,240,'','Ritenuta','','S',0,'','N','=T_RitAcc <> 0','N'),
 ('L','StampaProva','PROVA',10,'',4,'C',6000,240,1500,240,'T_RitAcc','','@FMon','D',0,'','N','=T_RitAcc <> 0','S'),
 ('L','StampaProva','PROVA',10,'',5,'C',0,0,2000,240,'="Pagine " & PaginaLavoro','','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA',11,'',1,'E',4500,0,1400,240,'','A riportare','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA',11,'',2,'C',6000,0,1500,240,'RiportoPagina','','@FMon','D',0,'','N','','N'),
 ('L','StampaProva','PROVA',20,'',1,'C',0,0,4000,240,'C_RigDesArt','','','S',0,'','S','','N'),
 ('L','StampaProva','PROVA',20,'',2,'C',6000,0,1500,240,'C_PrzTot','','@FMon','D',0,'','N','','N'),
 ('L','StampaProva','PROVA',23,'',1,'C',0,0,3000,240,'C_RigDesArt','','','S',0,'C','S','','N'),
 ('L','StampaProva','PROVA',27,'',1,'C',0,0,6000,240,'C_RigDesArt','','','S',0,'','S','','N'),
 ('L','StampaProva','PROVA',50,'',1,'C',0,0,4000,240,'C_RigDesArt','','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA',50,'',2,'C',6000,0,1500,240,'C_PrzTot','','@FMon','D',0,'','N','','N'),
 ('L','StampaProva','PROVA2', 0,'',1,'E',0,0,2000,300,'','FATTURA','','S',12,'G','N','','N'),
 ('L','StampaProva','PROVA2', 0,'',2,'I',8000,0,1000,800,'','logo.png','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA2', 0,'',3,'C',2100,0,1500,300,'=1 / 0','','','S',0,'','N','','N'),
 ('L','StampaProva','PROVA2',10,'',1,'C',6000,240,1500,240,'T_RitAcc','','@FMon','D',0,'','N','','N'),
 ('L','StampaProva','PROVA2',50,'',1,'C',0,0,4000,240,'C_RigDesArt','','','S',0,'','N','','N');
INSERT INTO StaModVar (Tipo, Programma, Modello, Nome, Espressione, Calcolo, Sezioni, Azzera) VALUES
 ('L','StampaProva','PROVA','RiportoPagina','C_PrzTot','S','20','D'),
 ('L','StampaProva','PROVA','TotalePagina','C_PrzTot','S','20','P');
)";

// Each test gets a fresh menu database holding the two models below, an engine linked to it, a job
// that records pages instead of printing, and a scripted program that answers the engine's field
// questions with the values set through Imposta.
class MotoreModuliTest : public testing::Test
{
protected:
    // The model rows must be inserted before collega opens the database, or the engine would read
    // a database without them. The defaults make a header and footer printable: T_TotFattura
    // "1234,5" with format FMon "#,##0.00" prints as "1.234,50", and T_RitAcc "0" makes the footer
    // condition "=T_RitAcc <> 0" false, so neither the Ritenuta label nor its value prints.
    MotoreModuliTest()
    {
        // The script is cut at each semicolon, which works because no quoted value in the rows
        // holds one; the piece after the last semicolon is only whitespace and is skipped.
        for (const QString &sql : QString::fromUtf8(ModelloProva).split(u';')) {
            if (!sql.trimmed().isEmpty())
                menu.esegui(sql);
        }
        collega(menu.percorso());
        eventi.Imposta(u"FMon"_s, u"#,##0.00"_s);
        eventi.Imposta(u"T_NumDoc"_s, u"7/2024"_s);
        eventi.Imposta(u"T_TotFattura"_s, u"1234,5"_s, 6);
        eventi.Imposta(u"T_RitAcc"_s, u"0"_s, 6);
    }

    // Opens the database at percorso, keeps its key and ties the engine to that key, the recording
    // job, the valuator and the scripted program. The demo fixture calls it again, so the engine
    // then reads the demo database instead of the test one.
    void collega(const QString &percorso)
    {
        chiave = db.ApriDatabase(percorso);
        CollegaMotore(motore, db, chiave, &lavoro, valutatore, eventi);
    }

    // Sets the two values every body section of the small models reads; importo may stay empty for
    // the note sections, which print only the description.
    void riga(const QString &descrizione, const QString &importo = QString())
    {
        eventi.Imposta(u"C_RigDesArt"_s, descrizione);
        eventi.Imposta(u"C_PrzTot"_s, importo, 5);
    }

    // Reads one of the engine's module values by name, passing 12 as every call in these tests
    // does. An unknown name, or a question asked before any model is open, raises a VbError
    // instead of returning.
    Variant domanda(const QString &nome)
    {
        Variant v;
        motore.LeggiValoreModulo(nome, 12, v);
        return v;
    }

    // The body section as the program prints it: the page break when the page is full (unless
    // the model answers that the line needs none), then the engine until it has no more. Every
    // engine call produces a line, stops, or asks for a break on a page that already holds body
    // lines.
    int dettaglio(int sezione, const QString &campoVerTP = QString())
    {
        // conta counts the engine calls that printed something; altro, stop and prodotto are
        // overwritten by each StampaCorpo call.
        int conta = 0;
        int altro = 0;
        int stop = 0;
        int prodotto = 0;
        bool dopoSalto = false;
        // The cap of 1000 calls turns a section that never ends into a reported failure instead of
        // a hang.
        for (int giro = 0; giro < 1000; ++giro) {
            // Negative section numbers ask only for a count, so they never lead to a page break
            // here.
            if (piena && sezione >= 0) {
                // The CampoVerTP question is asked only when the caller names a footer field; a
                // section the model lacks (SezManca) needs no break either.
                bool senzaSalto =
                    !campoVerTP.isEmpty() && domanda(u"CampoVerTP:"_s + campoVerTP).toBool();
                senzaSalto =
                    senzaSalto || domanda(u"SezManca:"_s + QString::number(sezione)).toBool();
                if (!senzaSalto) {
                    // The page-break order: the carry-forward footer 11 still lands on the full
                    // page, then the new page opens with header 1, which prints the carried total.
                    // On PROVA that is "A riportare" on one page and "Riporto" on the next.
                    motore.StampaPiede(11, false);
                    motore.NuovaPagina();
                    motore.StampaTestata(1);
                    piena = false;
                    dopoSalto = true;
                    ++salti;
                }
            }
            // Reports whether more of the section is left (altro stays -1 while it is), a stop,
            // what was produced, and whether the page is now full.
            motore.StampaCorpo(sezione, altro, stop, prodotto, piena, QString());
            if (prodotto != 0)
                ++conta;
            // A call may produce nothing only when it reports a full page and no break has just
            // been made, because after a break the fresh page must take at least part of the
            // section.
            EXPECT_TRUE(prodotto != 0 || stop != 0 || altro != -1 || (piena && !dopoSalto))
                << "section " << sezione << " made no progress";
            // The section is over when the job is interrupted, the engine reports no more of it,
            // or it stops.
            if (lavoro.interrotta || altro != -1 || stop != 0)
                return conta;
            dopoSalto = false;
        }
        ADD_FAILURE() << "section " << sezione << " never ended";
        return conta;
    }

    // Each copy opens its model, prints header 0 and asks FinitoCorpo, so piena starts as the
    // engine sees the body. Setting CambiaAltDettaglioDaAltri to 0 before the first body call is
    // part of every copy.
    void inizioCopia(const QString &modello = u"PROVA"_s)
    {
        motore.ApriModello(Stampa, u"L"_s, modello);
        motore.StampaTestata(0);
        motore.ImpostaValoreModulo(u"CambiaAltDettaglioDaAltri"_s, 12, Variant(qint16(0)));
        piena = domanda(u"FinitoCorpo"_s).toBool();
    }

    // Members are destroyed in reverse order, so the engine goes before the job, valuator, program
    // and database it was linked to.
    TestDb menu{TestDb::Tipo::Menu};
    GestDatabase db;
    QString chiave;
    ValutaEspressione valutatore;
    EventiMotoreScript eventi;
    LavoroStampaRegistra lavoro;
    MotoreModuli motore;
    // Carried from one dettaglio call to the next; StampaCorpo writes it and the page-break code
    // clears it.
    bool piena = false;
    // Counts the page breaks made by dettaglio, so a test can check that a section fitted where it
    // was expected to.
    int salti = 0;
};

// Gives the number of the VbError f raises, or 0 if f returns normally; any other exception still
// propagates.
int vbErrore(const std::function<void()> &f)
{
    try {
        f();
    } catch (const VbError &e) {
        return int(e.number());
    }
    return 0;
}

TEST_F(MotoreModuliTest, OneCopyHeaderBodyMeasuredGroupAndFooter)
{
    // PROVA's body runs from 1000 to 5800 twips in rows of 240, so it holds (5800 - 1000) / 240 =
    // 20 lines; ten articles fill half of it.
    inizioCopia();
    EXPECT_FALSE(piena);
    for (int i = 1; i <= 10; ++i) {
        riga(u"Articolo %1"_s.arg(i), u"%1,50"_s.arg(i * 10));
        EXPECT_EQ(1, dettaglio(20));
    }

    const qsizetype elementi = lavoro.pagine.size();
    int altro = 0, stop = 0, prodotto = 0;
    riga(u"Nota finale"_s);
    // A negative section number only counts: prodotto is set and altro is 0, but no page is added.
    motore.StampaCorpo(-27, altro, stop, prodotto, piena, QString());
    EXPECT_NE(0, prodotto);
    EXPECT_EQ(0, altro);
    EXPECT_EQ(elementi, lavoro.pagine.size());

    int liberi = -1;
    // 20 rows less the 10 article lines leaves 10.
    motore.ChiudiSezione(liberi);
    EXPECT_EQ(10, liberi);
    // Nine blank lines of section 27 fill all the free rows but one, so the final note lands on
    // the last row and FinitoCorpo then answers true.
    riga(u" "_s);
    for (int i = 0; i < liberi - 1; ++i)
        dettaglio(27);
    riga(u"Nota finale"_s);
    EXPECT_EQ(1, dettaglio(27));
    EXPECT_TRUE(domanda(u"FinitoCorpo"_s).toBool());

    // The closing footer, which prints the total and the "Pagine " expression over the job's page
    // number.
    motore.StampaPiede(10, true);
    motore.FineDocumento();
    motore.NuovaPagina();

    // Everything fitted on one page without a break; the dump of that page is compared with its
    // stored golden file.
    ASSERT_EQ(1, lavoro.pagine.size());
    EXPECT_EQ(QList<int>{1}, lavoro.finiDocumento);
    EXPECT_EQ(0, salti);
    EXPECT_EQ(0, motore.NumErrori()) << motore.TestoErrori().toStdString();
    EXPECT_EQ((QStringList{u"Totale"_s, u"1.234,50"_s, u"Pagine 1"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[0], 10));
    sc_test::confrontaGolden(u"print/motore_una_copia.txt"_s, lavoro.Dump());
}

// Counting a closing section tells the lines it will take as laid out: a note of three lines
// counts three, without printing anything; the room left then takes it whole.
TEST_F(MotoreModuliTest, ACountedSectionTellsItsLaidOutLines)
{
    inizioCopia();
    riga(u"Articolo"_s, u"1"_s);
    dettaglio(20);
    const qsizetype elementi = lavoro.pagine.size();
    int altro = 0, stop = 0, prodotto = 0;
    // The count is taken with the note's real line breaks: one line counts 1, three count 3, and
    // prodotto keeps 3 after the loop.
    for (const auto &[testo, righe] :
         {std::pair{u"una riga"_s, 1}, std::pair{u"nota 1\nnota 2\nnota 3"_s, 3}}) {
        riga(testo);
        motore.StampaCorpo(-27, altro, stop, prodotto, piena, QString());
        EXPECT_EQ(righe, prodotto) << testo.toStdString();
        EXPECT_EQ(0, altro);
    }
    EXPECT_EQ(elementi, lavoro.pagine.size());

    int liberi = -1;
    motore.ChiudiSezione(liberi);
    riga(u" "_s);
    // After one article 19 rows are free; 19 - 3 = 16 blank lines leave exactly the three rows the
    // note was counted at.
    for (int i = 0; i < liberi - prodotto; ++i)
        dettaglio(27);
    riga(u"nota 1\nnota 2\nnota 3"_s);
    EXPECT_EQ(1, dettaglio(27));
    EXPECT_EQ(0, salti) << "the counted note fits the room left";
    motore.StampaPiede(10, true);
    motore.FineDocumento();
    motore.NuovaPagina();
    ASSERT_EQ(1, lavoro.pagine.size());
    // The blank lines, then the note at the bottom of the body.
    const QStringList testi = LavoroStampaRegistra::Testi(lavoro.pagine[0], 27);
    // 16 blank lines and the 3 note lines make the 19 free rows.
    EXPECT_EQ(liberi, testi.size());
    EXPECT_EQ((QStringList{u"nota 1"_s, u"nota 2"_s, u"nota 3"_s}), testi.mid(testi.size() - 3));
}

TEST_F(MotoreModuliTest, FullPageCarriesTheTotalToTheNextPage)
{
    inizioCopia();
    // Twenty lines fill the 20 rows exactly, so the page reports full only after the last one.
    for (int i = 1; i <= 20; ++i) {
        riga(u"Articolo %1"_s.arg(i), u"10"_s);
        dettaglio(20);
    }
    EXPECT_TRUE(piena);
    // The question works in both orders, name before or after the section number; section 51 is
    // missing from PROVA.
    EXPECT_EQ(Variant(false), domanda(u"SezManca:20"_s));
    EXPECT_EQ(Variant(false), domanda(u"20:SezManca"_s));
    EXPECT_EQ(Variant(true), domanda(u"SezManca:51"_s));
    EXPECT_EQ(Variant(true), domanda(u"51:SezManca"_s));

    // The 21st line makes dettaglio break the page first: 20 lines of 10 carry 200,00 into footer
    // 11 and header 1.
    riga(u"Articolo 21"_s, u"10"_s);
    EXPECT_EQ(1, dettaglio(20));
    EXPECT_EQ(1, salti);
    motore.StampaPiede(10, true);
    motore.FineDocumento();

    ASSERT_EQ(2, lavoro.pagine.size());
    EXPECT_EQ((QStringList{u"A riportare"_s, u"200,00"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[0], 11));
    EXPECT_EQ((QStringList{u"FATTURA"_s, u"7/2024"_s, u"Riporto"_s, u"200,00"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[1], 1));
    EXPECT_EQ((QStringList{u"Articolo 21"_s, u"10,00"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[1], 20));
    // 'D' variables start again with the next document, 'P' ones with every page.
    EXPECT_EQ(0.0, motore.Variabili().LeggiVar(u"RiportoPagina"_s).toDoubleOr0());
    EXPECT_EQ(10.0, motore.Variabili().LeggiVar(u"TotalePagina"_s).toDoubleOr0());
    EXPECT_EQ(2, motore.Variabili().LeggiVar(u"NumDoc"_s).toLong());
    EXPECT_EQ(2, motore.Variabili().LeggiVar(u"PaginaLavoro"_s).toLong());
    sc_test::confrontaGolden(u"print/motore_riporto.txt"_s, lavoro.Dump());
}

// In PROVA the withholding field of footer 10 is marked SostCorpo 'S', so CampoVerTP answers true
// for it and false for T_TotFattura.
TEST_F(MotoreModuliTest, FooterFieldMarkedSostCorpoStandsForTheBodyLine)
{
    inizioCopia(u"PROVA"_s);
    EXPECT_EQ(Variant(true), domanda(u"CampoVerTP:T_RitAcc"_s));
    EXPECT_EQ(Variant(true), domanda(u"T_RitAcc:CampoVerTP"_s));
    EXPECT_EQ(Variant(false), domanda(u"CampoVerTP:T_TotFattura"_s));
    eventi.campoVer = u"T_RitAcc"_s;
    riga(u"Ritenuta d'acconto"_s, u"20"_s);
    // With the program's campoVer set to that field, section 50 prints nothing on the page.
    EXPECT_EQ(0, dettaglio(50, u"T_RitAcc"_s));
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro.pagine.value(0), 50).isEmpty());
    motore.FineDocumento();
    ASSERT_EQ(1, lavoro.pagine.size());
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro.pagine[0], 50).isEmpty());

    // Pages accumulate in the job across copies, so PROVA2's copy is page 1; without SostCorpo the
    // same line prints in section 50.
    inizioCopia(u"PROVA2"_s);
    EXPECT_EQ(Variant(false), domanda(u"CampoVerTP:T_RitAcc"_s));
    EXPECT_EQ(Variant(false), domanda(u"T_RitAcc:CampoVerTP"_s));
    EXPECT_EQ(1, dettaglio(50, u"T_RitAcc"_s));
    motore.FineDocumento();
    ASSERT_EQ(2, lavoro.pagine.size());
    EXPECT_EQ(QStringList{u"Ritenuta d'acconto"_s},
              LavoroStampaRegistra::Testi(lavoro.pagine[1], 50));
}

TEST_F(MotoreModuliTest, DivisibleNoteSplitsAndIndivisibleSectionMovesWhole)
{
    inizioCopia();
    // Eighteen lines leave two rows for the five-line note of section 27, which is divisible.
    for (int i = 1; i <= 18; ++i) {
        riga(u"Articolo %1"_s.arg(i), u"1"_s);
        dettaglio(20);
    }
    riga(u"nota 1\nnota 2\nnota 3\nnota 4\nnota 5"_s);
    eventi.chiesti.clear();
    int altro = 0, stop = 0, prodotto = 0;
    // Two lines print, the page is full and altro -1 says the rest is still to come.
    motore.StampaCorpo(27, altro, stop, prodotto, piena, QString());
    EXPECT_EQ(-1, altro);
    EXPECT_EQ(0, stop);
    EXPECT_NE(0, prodotto);
    EXPECT_TRUE(piena);
    // The description changed before the rest is printed; the remaining three lines still come
    // from the first value, and the program is asked for C_RigDesArt only once.
    riga(u"cambiato"_s); // the rest keeps the values it was laid out with
    motore.StampaPiede(11, false);
    motore.NuovaPagina();
    motore.StampaTestata(1);
    piena = false;
    motore.StampaCorpo(27, altro, stop, prodotto, piena, QString());
    EXPECT_EQ(0, altro);
    EXPECT_NE(0, prodotto);
    EXPECT_EQ(1, eventi.chiesti.count(u"C_RigDesArt"_s));

    // The second page holds the note's three lines; 16 more make 19, leaving a single row.
    for (int i = 0; i < 16; ++i) {
        riga(u"Articolo"_s, u"1"_s);
        dettaglio(20);
    }
    riga(u"nota lunga a\nnota lunga b\nnota lunga c"_s);
    // Section 23 does not divide, so its three lines print nothing on the one free row and wait
    // for the next page.
    motore.StampaCorpo(23, altro, stop, prodotto, piena, QString());
    EXPECT_EQ(-1, altro);
    EXPECT_EQ(0, prodotto);
    EXPECT_TRUE(piena);
    salti = 0;
    // dettaglio makes one break and the whole note prints on the third page.
    EXPECT_EQ(1, dettaglio(23));
    EXPECT_EQ(1, salti);
    motore.FineDocumento();

    ASSERT_EQ(3, lavoro.pagine.size());
    EXPECT_EQ((QStringList{u"nota 1"_s, u"nota 2"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[0], 27));
    EXPECT_EQ((QStringList{u"nota 3"_s, u"nota 4"_s, u"nota 5"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[1], 27));
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro.pagine[1], 23).isEmpty());
    EXPECT_EQ((QStringList{u"nota lunga a"_s, u"nota lunga b"_s, u"nota lunga c"_s}),
              LavoroStampaRegistra::Testi(lavoro.pagine[2], 23));
    EXPECT_EQ(0, motore.NumErrori()) << motore.TestoErrori().toStdString();
    sc_test::confrontaGolden(u"print/motore_divisione.txt"_s, lavoro.Dump());
}

// Forty lines of section 23 cannot fit the 20-row body even on an empty page.
TEST_F(MotoreModuliTest, SectionHigherThanTheBodyIsClippedAndStops)
{
    inizioCopia();
    QStringList righe;
    for (int i = 1; i <= 40; ++i)
        righe.append(u"riga %1"_s.arg(i));
    riga(righe.join(u'\n'));
    int altro = 0, stop = 0, prodotto = 0;
    // The engine prints what fits, stops with -1 and records one error naming the model and
    // section.
    motore.StampaCorpo(23, altro, stop, prodotto, piena, QString());
    EXPECT_NE(0, prodotto);
    EXPECT_EQ(-1, stop);
    EXPECT_TRUE(piena);
    EXPECT_EQ(1, motore.NumErrori());
    EXPECT_TRUE(motore.TestoErrori().startsWith(u"Modello PROVA, sezione 23: "_s))
        << motore.TestoErrori().toStdString();
    motore.FineDocumento();
    ASSERT_EQ(1, lavoro.pagine.size());
    for (const ElementoPagina &e : lavoro.pagine[0].elementi) {
        if (e.sezione == 23) {
            // No element of the section passes the body's bottom edge at 5800 twips.
            EXPECT_LE(e.rett.y() + e.rett.height(), 5800);
        }
    }
}

// Every question for T_NumDoc fails with -2002, in both copies.
TEST_F(MotoreModuliTest, FieldTheProgramCannotAnswerPrintsEmptyAndIsRecordedOnce)
{
    eventi.Errore(u"T_NumDoc"_s, -2002, u"Nome campo \"T_NumDoc\" errato"_s);
    inizioCopia();
    motore.FineDocumento();
    inizioCopia();
    motore.FineDocumento();
    ASSERT_EQ(2, lavoro.pagine.size());
    // The field prints as an empty text next to the label, and the message is kept once although
    // it failed in two copies.
    EXPECT_EQ((QStringList{u"FATTURA"_s, QString()}),
              LavoroStampaRegistra::Testi(lavoro.pagine[0], 0));
    EXPECT_EQ(1, motore.NumErrori());
    EXPECT_EQ(u"Modello PROVA, sezione 0, riga 2: Nome campo \"T_NumDoc\" errato\r\n"_s,
              motore.TestoErrori());
}

// Without an open model even the known questions raise 5.
TEST_F(MotoreModuliTest, QuestionsTheEngineCannotAnswerRaise5)
{
    for (const QString &q : {u"SezManca:53"_s, u"53:SezManca"_s, u"CampoVerTP:T_RitAcc"_s,
                             u"FinitoCorpo"_s, u"SotAgg"_s})
        EXPECT_EQ(5, vbErrore([&] { domanda(q); })) << "no model: " << q.toStdString();
    inizioCopia();
    // Unknown names, a section number that is not a number, and SotAgg without a value set raise 5
    // too.
    for (const QString &q :
         {u"Pippo:53"_s, u"53:Pippo"_s, u"Qualcosa"_s, u"SezManca:xx"_s, u"SotAgg"_s})
        EXPECT_EQ(5, vbErrore([&] { domanda(q); })) << q.toStdString();
    // A value the engine does not know can still be set, and is read back by its name in any case.
    motore.ImpostaValoreModulo(u"Qualcosa"_s, 12, Variant(u"scritto"_s));
    EXPECT_EQ(Variant(u"scritto"_s), domanda(u"qualcosa"_s));
}

TEST_F(MotoreModuliTest, AModelOpenedAgainIsReusedUntilItsSourceIsSetAgain)
{
    inizioCopia();
    motore.FineDocumento();
    // The first row of header 0 changes to NOTA in the database.
    menu.esegui(u"UPDATE StaModCampi SET Testo = 'NOTA' WHERE Modello = 'PROVA' AND Sezione = 0 "
                u"AND Riga = 1"_s);
    // The run opens the model again for each invoice: what was read serves.
    inizioCopia();
    motore.FineDocumento();
    // The database's key set again: the model is read afresh.
    motore.IdDbModelli(chiave);
    inizioCopia();
    motore.FineDocumento();
    menu.esegui(u"UPDATE StaModCampi SET Testo = 'FATTURA' WHERE Modello = 'PROVA'"_s);
    // Another model in between: the first one is read again.
    inizioCopia(u"PROVA2"_s);
    motore.FineDocumento();
    inizioCopia();
    motore.FineDocumento();
    ASSERT_EQ(5, lavoro.pagine.size());
    const auto titolo = [&](int i) {
        return LavoroStampaRegistra::Testi(lavoro.pagine[i], 0).value(0);
    };
    EXPECT_EQ(u"FATTURA"_s, titolo(0));
    EXPECT_EQ(u"FATTURA"_s, titolo(1));
    EXPECT_EQ(u"NOTA"_s, titolo(2));
    EXPECT_EQ(u"FATTURA"_s, titolo(4));
}

namespace {

/// Aborts the test program when it is still running after the limit: a hang is the fault the
/// test looks for, never the time it takes.
class GuardiaBlocco
{
public:
    // The watcher thread waits up to limite for the destructor's flag; the predicate covers both
    // spurious wakeups and a flag set before the wait began. Only a timeout prints the message and
    // aborts.
    GuardiaBlocco(std::chrono::seconds limite, const char *cosa)
        : m_filo([this, limite, cosa] {
            std::unique_lock<std::mutex> attesa(m_mutex);
            if (!m_fine.wait_for(attesa, limite, [this] { return m_fatto; })) {
                std::fprintf(stderr, "%s: still running after %lld s\n", cosa,
                             static_cast<long long>(limite.count()));
                std::abort();
            }
        })
    {}
    // The flag is set under the mutex before notifying, so the watcher cannot miss it between
    // checking and waiting; join then waits for the thread to return.
    ~GuardiaBlocco()
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_fatto = true;
        }
        m_fine.notify_all();
        m_filo.join();
    }
    // Copies are deleted because the thread holds this.
    GuardiaBlocco(const GuardiaBlocco &) = delete;
    GuardiaBlocco &operator=(const GuardiaBlocco &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_fine;
    bool m_fatto = false;
    // Declared last so the mutex, condition variable and flag are built before the thread starts
    // using them and still exist when the destructor joins it.
    std::thread m_filo;
};

/// The measure of the layout engine for a font: the 1440-dpi reference device, without hinting.
QFontMetricsF metricheRiferimento(const StileFont &font)
{
    // One 1-pixel image at 1440 dots per inch: 1440 / 0.0254 gives about 56692.9 dots per metre,
    // rounded to 56693, so one pixel stands for one twip. It is built once and shared by every
    // call.
    static const QImage riferimento = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(1440 / 0.0254));
        img.setDotsPerMeterY(qRound(1440 / 0.0254));
        return img;
    }();
    return QFontMetricsF(FontTwips(font), &riferimento);
}

/// A word wider than its line broken as it always was: while what is left is wider than the
/// line, every prefix tried from the longest down, the first that fits (at least a character)
/// making a line.
QStringList spezzaOgniPrefisso(QString parola, double larghezza, const QFontMetricsF &fm)
{
    // Cuts while the rest is wider than the line and longer than one character. With room for
    // three equal letters, "abcdefg" gives "abc", "def", "g".
    QStringList righe;
    while (parola.size() > 1 && fm.horizontalAdvance(parola) > larghezza) {
        qsizetype n = parola.size() - 1;
        // Shortens the prefix one character at a time down to a single character, which is taken
        // even when it does not fit.
        while (n > 1 && fm.horizontalAdvance(parola.left(n)) > larghezza)
            --n;
        righe.append(parola.left(n));
        parola = parola.mid(n);
    }
    righe.append(parola);
    return righe;
}

} // namespace

// Section 27's growing field, 6000 twips wide, given one word.
TEST_F(MotoreModuliTest, AWordWiderThanItsLineBreaksWhereEveryPrefixTriedWouldBreakIt)
{
    // A fixed seed makes the random words the same on every run.
    std::mt19937 generatore(20261214);
    // Letters mixing wide, narrow, punctuation and accented characters.
    const QString lettere = u"WMmiIl.,0ùÈ@_-"_s;
    std::uniform_int_distribution<qsizetype> lettera(0, lettere.size() - 1);
    const auto parolaCasuale = [&](qsizetype lunghezza) {
        QString parola;
        for (qsizetype i = 0; i < lunghezza; ++i)
            parola += lettere.at(lettera(generatore));
        return parola;
    };
    const auto righeStampate = [&] {
        QStringList righe;
        for (const PaginaStampa &pagina : std::as_const(lavoro.pagine))
            righe += LavoroStampaRegistra::Testi(pagina, 27);
        return righe;
    };
    const auto fontStampato = [&] {
        for (const ElementoPagina &e : std::as_const(lavoro.pagine.first().elementi))
            if (e.sezione == 27)
                return e.font;
        return StileFont();
    };

    // Widths of every kind, each word as the character-by-character search broke it. Kerned
    // pairs of wide and narrow letters ("AV", "Ta") take less in a word than their own widths
    // add up to: the guess falls characters short and the search must still end on the last
    // prefix that fits.
    const QStringList parole{parolaCasuale(2),      parolaCasuale(70),
                             parolaCasuale(400),    QString(300, u'W'),
                             QString(500, u'i'),    u"W"_s + QString(90, u'.'),
                             u"AV"_s.repeated(150), u"WAVATaYoLTy."_s.repeated(40)};
    for (const QString &parola : parole) {
        SCOPED_TRACE(parola.toStdString());
        // Pages are cleared for each word, so righeStampate reads only that word's lines.
        lavoro.pagine.clear();
        inizioCopia();
        riga(parola);
        dettaglio(27);
        motore.FineDocumento();
        ASSERT_FALSE(lavoro.pagine.isEmpty());
        // The prefix search is measured with the font the engine actually printed section 27 with,
        // taken from the first page.
        EXPECT_EQ(spezzaOgniPrefisso(parola, 6000, metricheRiferimento(fontStampato())),
                  righeStampate());
    }

    // A note of one word of 100,000 characters: each line the longest part that fits.
    const QString lunga = parolaCasuale(100000);
    lavoro.pagine.clear();
    inizioCopia();
    riga(lunga);
    {
        // The guard lives only around the layout of the long word; leaving the block stops its
        // thread before FineDocumento.
        const GuardiaBlocco guardia(std::chrono::seconds(120), "100,000-character word");
        dettaglio(27);
    }
    motore.FineDocumento();
    const QStringList righe = righeStampate();
    ASSERT_GT(righe.size(), 100);
    // Joining the lines must give the word back, so no character is lost or repeated.
    EXPECT_EQ(lunga, righe.join(QString()));
    const QFontMetricsF fm = metricheRiferimento(fontStampato());
    // Every line but the last fits the 6000 twips, and adding the next line's first character
    // would overflow it: each is the longest part that fits.
    for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
        ASSERT_LE(fm.horizontalAdvance(righe[i]), 6000) << i;
        ASSERT_GT(fm.horizontalAdvance(righe[i] + righe[i + 1].front()), 6000) << i;
    }
}

TEST_F(MotoreModuliTest, ErrorThrownByTheProgramRises)
{
    // The scripted program throws when asked for T_NumDoc; the engine lets that VbError reach the
    // caller with its number 3265.
    eventi.lancia = u"T_NumDoc"_s;
    motore.ApriModello(Stampa, u"L"_s, u"PROVA"_s);
    EXPECT_EQ(3265, vbErrore([&] { motore.StampaTestata(0); }));
}

TEST_F(MotoreModuliTest, NoJobRaises91AtTheFirstDrawing)
{
    // Without a job, opening the model still works; only the first drawing of header 0 raises 91.
    motore.Lavoro(nullptr);
    motore.ApriModello(Stampa, u"L"_s, u"PROVA"_s);
    EXPECT_EQ(91, vbErrore([&] { motore.StampaTestata(0); }));
}

TEST_F(MotoreModuliTest, EveryBodyCallOfRandomHeightsProgresses)
{
    // Random notes of 1 to 30 lines in sections 20, 23 and 27; notes over 20 lines in section 23
    // are clipped and stop, and still count as printed.
    std::mt19937 generatore(20241212);
    std::uniform_int_distribution<int> righe(1, 30);
    std::uniform_int_distribution<int> sezione(0, 2);
    inizioCopia();
    for (int n = 0; n < 150; ++n) {
        QStringList testo;
        const int quante = righe(generatore);
        for (int i = 0; i < quante; ++i)
            testo.append(u"riga %1.%2"_s.arg(n).arg(i));
        riga(testo.join(u'\n'), u"1"_s);
        const int s = QList<int>{20, 23, 27}[sezione(generatore)];
        EXPECT_GT(dettaglio(s), 0)
            << "section " << s << " of " << quante << " lines printed nothing";
    }
    motore.StampaPiede(10, true);
    motore.FineDocumento();
    // 150 sections in all take more than ten pages.
    EXPECT_GT(lavoro.pagine.size(), 10);
}

TEST_F(MotoreModuliTest, PreprintedPaperLeavesOutTheStaticItemsOfHeaderAndFooter)
{
    // Both false: static items of header and footer, such as labels and lines, are left out; only
    // fields remain, so header 0 shows just the document number.
    motore.ImpostaValoreModulo(u"KSMFincPrecDatiTest"_s, 12, Variant(false));
    motore.ImpostaValoreModulo(u"KSMFincPrecDatiPie"_s, 12, Variant(false));
    inizioCopia();
    riga(u"Articolo"_s, u"1"_s);
    dettaglio(20);
    motore.StampaPiede(10, true);
    motore.FineDocumento();
    ASSERT_EQ(1, lavoro.pagine.size());
    for (const ElementoPagina &e : lavoro.pagine[0].elementi)
        EXPECT_EQ(GenereElemento::Campo, e.genere) << "section " << e.sezione << " row " << e.riga;
    EXPECT_EQ(QStringList{u"7/2024"_s}, LavoroStampaRegistra::Testi(lavoro.pagine[0], 0));
    EXPECT_EQ(Variant(false), domanda(u"KSMFincPrecDatiTest"_s));
}

TEST_F(MotoreModuliTest, PageGeometryFollowsTheJobAndTheModelOffsets)
{
    lavoro.geometria.MrSin = 10;
    lavoro.geometria.MrAlt = 5;
    lavoro.geometria.MrDes = 10;
    lavoro.geometria.MrBas = 10;
    // The model offsets of 2 and 1 are added to the job margins of 10 and 5.
    motore.ImpostaValoreModulo(u"MargineSinistro"_s, 12, Variant(2.0f));
    motore.ImpostaValoreModulo(u"MargineAlto"_s, 12, Variant(1.0f));
    inizioCopia();
    motore.FineDocumento();
    // The model turned to orientation 'O' and read again gives a page 16838 wide and 11906 high.
    menu.esegui(u"UPDATE StaLasTes SET Orientamento = 'O' WHERE Modello = 'PROVA'"_s);
    motore.IdDbModelli(chiave); // the model is read again
    inizioCopia();
    motore.FineDocumento();
    // ForzaVert keeps the third copy upright although the model is still 'O'.
    lavoro.geometria.ForzaVert = 1;
    inizioCopia();
    motore.FineDocumento();

    ASSERT_EQ(3, lavoro.pagine.size());
    const PaginaStampa &p = lavoro.pagine[0];
    // Margins 10 and 5 give 567 and 283 twips at the left and top; 10 + 10 and 5 + 10 shrink the
    // area by 1134 and 850. The first element stands at 10 + 2 = 12 and 5 + 1 = 6 from the edges,
    // 680 and 340 twips.
    EXPECT_EQ(QSize(11906, 16838), p.dimensione);
    EXPECT_EQ(QRect(567, 283, 11906 - 1134, 16838 - 850), p.area);
    EXPECT_EQ(QRect(680, 340, 2000, 300), p.elementi.first().rett); // 12 mm, 6 mm
    EXPECT_EQ(QSize(16838, 11906), lavoro.pagine[1].dimensione);
    EXPECT_EQ(QSize(11906, 16838), lavoro.pagine[2].dimensione);
}

TEST_F(MotoreModuliTest, DetailPitchAndFreeLines)
{
    inizioCopia();
    // An empty body of 20 rows of 240 has 20 free lines.
    int liberi = 0;
    motore.ChiudiSezione(liberi);
    EXPECT_EQ(20, liberi);
    // A pitch of 480 halves them: 4800 / 480 = 10.
    motore.ImpostaValoreModulo(u"CambiaAltDettaglioNorm"_s, 12, Variant(qint16(480)));
    motore.ChiudiSezione(liberi);
    EXPECT_EQ(10, liberi);
    riga(u"Articolo"_s, u"1"_s);
    dettaglio(20);
    // One line at 480 leaves 9.
    motore.ChiudiSezione(liberi);
    EXPECT_EQ(9, liberi);
    // Back at 0 the model's 240 applies again, and the 480 already used takes two rows: 20 - 2 =
    // 18.
    motore.ImpostaValoreModulo(u"CambiaAltDettaglioNorm"_s, 12, Variant(qint16(0)));
    motore.ChiudiSezione(liberi);
    EXPECT_EQ(18, liberi);
}

TEST_F(MotoreModuliTest, InterruptedJobStopsAfterTheSectionAndTheJobValueIsMirrored)
{
    inizioCopia();
    // Set on the job, the value shows up among the engine's variables.
    lavoro.ImpostaValoreLavoro(u"UltRigaGrigia"_s, 12, Variant(qint16(3)));
    lavoro.interrotta = true;
    riga(u"Articolo"_s, u"1"_s);
    int altro = 0, stop = 0, prodotto = 0;
    // The section still prints, then the interrupted job makes it stop with -1.
    motore.StampaCorpo(20, altro, stop, prodotto, piena, QString());
    EXPECT_NE(0, prodotto);
    EXPECT_EQ(-1, stop);
    EXPECT_EQ(Variant(qint16(3)), motore.Variabili().LeggiVar(u"UltRigaGrigia"_s));
}

TEST_F(MotoreModuliTest, ImagesComeFromTheModelFolderAndAMissingOneIsRecorded)
{
    // PROVA2's header has an image the default folder lacks and the expression "=1 / 0": both are
    // recorded with their row, and the copy still finishes.
    inizioCopia(u"PROVA2"_s);
    motore.FineDocumento();
    EXPECT_TRUE(motore.TestoErrori().contains(u"Modello PROVA2, sezione 0, riga 2: immagine"_s))
        << motore.TestoErrori().toStdString();
    EXPECT_TRUE(motore.TestoErrori().contains(u"Modello PROVA2, sezione 0, riga 3: "_s))
        << motore.TestoErrori().toStdString();

    QTemporaryDir immagini;
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(immagini.filePath(u"logo.png"_s)));
    // With the drive cleared and the folder set to the temporary directory, the image is found
    // there and its full path is what the page records.
    motore.DriveDbModulo(QString());
    motore.DirImmaginiModulo(immagini.path());
    inizioCopia(u"PROVA2"_s);
    motore.FineDocumento();
    ASSERT_EQ(2, lavoro.pagine.size());
    QStringList immaginiPagina;
    for (const ElementoPagina &e : lavoro.pagine[1].elementi) {
        if (e.genere == GenereElemento::Immagine)
            immaginiPagina.append(e.immagine);
    }
    EXPECT_EQ(QStringList{immagini.filePath(u"logo.png"_s)}, immaginiPagina);
}

// The demo models: the "name|part|default" form of "SotAgg", the list form, and a fixed-pitch
// copy.
class MotoreModuliDemoTest : public MotoreModuliTest
{
protected:
    // The base fixture has already built the test database; relinking makes the engine read the
    // demo one instead.
    MotoreModuliDemoTest() { collega(percorsoMenuDemo()); }
};

TEST_F(MotoreModuliDemoTest, SotAggNamesSections)
{
    // The "name|part|default" form needs an open model to look names up in.
    motore.ApriModello(u"StampaFattureFrmQuibelDir"_s, u"L"_s, u"FATTURA"_s);
    motore.ImpostaValoreModulo(u"SotAgg"_s, 12, Variant(u"AD|C|20"_s));
    // AD is section 60 of the demo model; an unknown name, or part T instead of C, falls back to
    // the default 20.
    EXPECT_EQ(Variant(qint16(60)), domanda(u"SotAgg"_s));
    motore.ImpostaValoreModulo(u"SotAgg"_s, 12, Variant(u"NESSUNA|C|20"_s));
    EXPECT_EQ(Variant(qint16(20)), domanda(u"SotAgg"_s));
    motore.ImpostaValoreModulo(u"SotAgg"_s, 12, Variant(u"AD|T|20"_s));
    EXPECT_EQ(Variant(qint16(20)), domanda(u"SotAgg"_s));

    // The list form: "ad" is found in any case and gives 60, "40" and 45 pass as numbers, and
    // NESSUNA is dropped from the result, so four entries give three.
    motore.ImpostaValoreModulo(u"SotAgg"_s, 12,
                               QList<Variant>{Variant(u"ad"_s), Variant(u"40"_s),
                                              Variant(u"NESSUNA"_s), Variant(qint16(45))});
    QList<Variant> lista;
    motore.LeggiValoreModulo(u"SotAgg"_s, 12, lista);
    EXPECT_EQ((QList<Variant>{Variant(qint16(60)), Variant(qint16(40)), Variant(qint16(45))}),
              lista);
    // Only the list entry NESSUNA leaves a message; the failed "name|part|default" lookup above
    // recorded none.
    EXPECT_EQ(u"Modello FATTURA: sezione \"NESSUNA\" di SotAgg non trovata\r\n"_s,
              motore.TestoErrori());
}

TEST_F(MotoreModuliDemoTest, FixedPitchCopy)
{
    // Every field the demo continuous form asks for gets a value, so the copy prints with no
    // errors.
    for (const auto &[nome, valore] : QList<std::pair<QString, QString>>{
             {u"M.Ditta.RagSoc"_s, u"Demo Srl"_s},
             {u"T_CliRagSoc"_s, u"Cliente di prova con un nome molto lungo Spa"_s},
             {u"T_RagSoc2"_s, u"di Mario Rossi & C."_s},
             {u"T.DataDoc"_s, u"15/03/2024"_s},
             {u"FQua"_s, u"#,##0"_s},
             {u"M.Ditta.IndirLegale"_s, u"Via Roma 1"_s},
             {u"M.Ditta.CapLegale"_s, u"20100"_s},
             {u"M.Ditta.Comune"_s, u"Milano"_s},
             {u"M.Ditta.PartIva"_s, u"01234567890"_s},
             {u"T_Indir"_s, u"Via Verdi 2"_s},
             {u"T_CAP"_s, u"10100"_s},
             {u"T_Localita"_s, u"Torino"_s},
             {u"T_Pr"_s, u"TO"_s},
             {u"T_IsoPIva"_s, u"IT09876543210"_s},
             {u"C_RigUM"_s, u"PZ"_s},
             {u"T_Iva01AliqODesc"_s, u"22% Imponibile"_s},
             {u"T_Iva02Impon"_s, u"0"_s},
             {u"T_Iva03Impon"_s, u"0"_s},
             {u"FMonG"_s, u"#,##0.00"_s},
             {u"T_TotPagare"_s, u"122"_s},
             {u"M.Ditta.CodFisc"_s, u"01234567890"_s},
             {u"D.PianoConti.PartIva"_s, u"09876543210"_s},
             {u"D.PianoConti.CodFisc"_s, u"RSSMRA80A01L219X"_s},
             {u"D.FattDocumenti.FETipoDoc"_s, u"TD01"_s},
             {u"D.FattDocumenti.AFornitore"_s, u"1"_s},
             {u"D.FattDocumenti.FattAccomp"_s, u"N"_s},
             {u"T_Iva01Iva"_s, u"22"_s},
             {u"T_Scad01Data"_s, u"15/04/2024"_s},
             {u"T_Scad02Data"_s, u"15/05/2024"_s},
             {u"D.Monete.Iso"_s, u"USD"_s},
             {u"M.Ditta.NumRegImp"_s, u"398712"_s},
             {u"M.Ditta.RegImprese"_s, u"MI"_s},
             {u"M.Ditta.CapSoc"_s, u"10000.00"_s},
             {u"T_Stato"_s, u"IT"_s},
             {u"D.Stati.Descrizione"_s, u"Italia"_s},
             {u"T_FECodIPA"_s, u"ABC1234"_s},
             {u"T_FEEmailPec"_s, QString()},
             {u"T.NumDocOrig"_s, u"0"_s},
             {u"T.RifCli"_s, u"Ordine 5"_s},
             {u"T_TotCassaPrev"_s, QString()},
             {u"D.Pagamenti.Descrizione"_s, u"Rimessa diretta"_s},
             {u"D.BancaAccredito"_s, QString()},
             {u"D.Banche.Descrizione"_s, QString()},
             {u"T_Iva02Iva"_s, QString()},
             {u"T_Iva03Iva"_s, QString()},
             {u"T_Iva04Iva"_s, QString()},
             {u"T_Iva05Iva"_s, QString()},
             {u"T_Iva06Iva"_s, QString()},
             {u"T_Iva07Iva"_s, QString()},
             {u"T_Iva08Iva"_s, QString()},
             {u"T_Iva09Iva"_s, QString()},
             {u"D.Causali.SplitPay"_s, u"N"_s},
             {u"T_Scad03Data"_s, QString()},
             {u"T_Scad04Data"_s, QString()},
             {u"T_Scad05Data"_s, QString()},
             {u"T_Scad06Data"_s, QString()},
             {u"T.Cambio"_s, u"1,2345"_s},
             {u"NumPag"_s, u"1"_s}})
        eventi.Imposta(nome, valore);
    // The date again, now with the third argument 7, overriding the plain value set just above.
    eventi.Imposta(u"T.DataDoc"_s, u"15/03/2024"_s, 7);
    for (const QString &importo :
         {u"T_TotPagare"_s, u"T_Iva01Impon"_s, u"T_Iva01Impos"_s, u"T_TotImponibile"_s,
          u"T_TotIva"_s, u"T_TotFattura"_s, u"T_Scad01Importo"_s, u"T_Scad02Importo"_s})
        eventi.Imposta(importo, u"122"_s, 6);
    for (const QString &zero :
         {u"T_TotSpese"_s, u"T_TotEsenteNoBolli"_s, u"T_TotBolli"_s, u"T_RitAcc"_s})
        eventi.Imposta(zero, u"0"_s, 6);
    eventi.Imposta(u"T_TotMerce"_s, u"100"_s, 6);
    // Offsets of one row and one column set before the model is opened.
    motore.ImpostaValoreModulo(u"RigheAlto"_s, 12, Variant(qint16(1)));
    motore.ImpostaValoreModulo(u"ColSinistro"_s, 12, Variant(qint16(1)));
    // The 'M' variant of the demo invoice is a fixed-pitch form.
    motore.ApriModello(u"StampaFattureFrmQuibelDir"_s, u"M"_s, u"FATTMOD"_s);
    motore.StampaTestata(0);
    piena = domanda(u"FinitoCorpo"_s).toBool();
    eventi.Imposta(u"C_RigCodArt"_s, u"ART01"_s);
    eventi.Imposta(u"C_RigQta"_s, u"2"_s, 5);
    eventi.Imposta(u"C_RigPrz"_s, u"50"_s, 6);
    eventi.Imposta(u"C_RigSco"_s, u"10+5"_s);
    eventi.Imposta(u"C_IVA"_s, u"22"_s);
    riga(u"Articolo con una descrizione che va a capo su due righe"_s, u"100"_s);
    EXPECT_EQ(1, dettaglio(20));
    motore.StampaPiede(10, true);
    motore.FineDocumento();
    ASSERT_EQ(1, lavoro.pagine.size());
    // A fixed-pitch page measures 80 columns by 66 rows instead of twips.
    EXPECT_TRUE(lavoro.pagine[0].fissa);
    EXPECT_EQ(QSize(80, 66), lavoro.pagine[0].dimensione);
    EXPECT_EQ(0, motore.NumErrori()) << motore.TestoErrori().toStdString();
    sc_test::confrontaGolden(u"print/motore_modulo_continuo.txt"_s, lavoro.Dump());
}

} // namespace
