// The print-model loader on a menu database built from the schema plus a few rows.

#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/modello/CaricaModello.h"
#include "suite/print/modello/ErroriModello.h"
#include "suite/print/valuta/Espressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using sc_test::TestDb;

namespace {

const QString Stampa = u"StampaProva"_s;

class CaricaModelloTest : public testing::Test
{
protected:
    CaricaModelloTest()
    {
        menu.esegui(u"INSERT INTO StaLasTes (Programma, Modello, Descrizione, CorpoDa, CorpoA, "
                    "AltRigaNorm) VALUES ('StampaProva', 'PROVA', 'Pagina', 4000, 12000, 260)"_s);
        menu.esegui(u"INSERT INTO StaModTes (Programma, Modello, Descrizione) "
                    "VALUES ('StampaProva', 'PROVA', 'Modulo continuo')"_s);
        chiave = db.ApriDatabase(menu.percorso());
    }

    void sezione(int numero, const QString &formato = u""_s, const QString &nome = u""_s)
    {
        menu.inserisci("StaModSez", {{"Tipo", u"L"_s},
                                     {"Programma", Stampa},
                                     {"Modello", u"PROVA"_s},
                                     {"Sezione", numero},
                                     {"FormatoRiga", formato},
                                     {"Nome", nome}});
    }
    void campo(int numero, int riga, const QString &genere, const QString &espressione,
               const QString &condizione = QString())
    {
        menu.inserisci("StaModCampi", {{"Tipo", u"L"_s},
                                       {"Programma", Stampa},
                                       {"Modello", u"PROVA"_s},
                                       {"Sezione", numero},
                                       {"Riga", riga},
                                       {"Genere", genere},
                                       {"X", 100 * riga},
                                       {"Y", 0},
                                       {"Espressione", espressione},
                                       {"Condizione", condizione}});
    }
    ModelloStampa carica(const QString &dove = u"L"_s, const QString &modello = u"PROVA"_s)
    {
        return CaricaModello(db, chiave, Stampa, dove, modello, valutatore, errori);
    }

    TestDb menu{TestDb::Tipo::Menu};
    GestDatabase db;
    QString chiave;
    ValutaEspressione valutatore;
    ErroriModello errori;
};

TEST_F(CaricaModelloTest, KindLReadsThePageModelsAnyOtherTheFixedPitchOnes)
{
    const ModelloStampa pagina = carica(u"l"_s);
    EXPECT_EQ(u'L', pagina.tipo);
    EXPECT_EQ(u"Pagina"_s, pagina.descrizione);
    EXPECT_EQ(4000, pagina.corpoDa);
    EXPECT_EQ(260, pagina.altRigaNorm);
    EXPECT_EQ(240, pagina.altRigaAltri);
    EXPECT_EQ(u"Liberation Sans"_s, pagina.fontBase);
    EXPECT_EQ(u"A4"_s, pagina.formato);

    for (const QString &dove : {u"M"_s, u"X"_s, QString()}) {
        const ModelloStampa modulo = carica(dove);
        EXPECT_EQ(u'M', modulo.tipo);
        EXPECT_EQ(u"Modulo continuo"_s, modulo.descrizione);
        EXPECT_EQ(1, modulo.altRigaNorm);
        EXPECT_EQ(u"Liberation Mono"_s, modulo.fontBase);
    }
    EXPECT_EQ(0, errori.Numero());
}

TEST_F(CaricaModelloTest, MissingModelRaises30101)
{
    try {
        carica(u"L"_s, u"NESSUNO"_s);
        FAIL() << "a missing model loaded";
    } catch (const VbError &e) {
        EXPECT_EQ(30101, e.number());
        EXPECT_TRUE(e.description().contains(u"NESSUNO"_s));
    }
}

TEST_F(CaricaModelloTest, SectionsItemsAndVariablesWithCompiledExpressions)
{
    sezione(20);
    sezione(20, u"B"_s);
    sezione(60, u""_s, u"AD"_s);
    campo(20, 1, u"C"_s, u"C_RigDesArt"_s);
    campo(20, 2, u"C"_s, u"=C_Qta * 2"_s, u"=C_Qta <> 0"_s);
    campo(20, 3, u"e"_s, QString());
    menu.esegui(u"INSERT INTO StaModVar (Tipo, Programma, Modello, Nome, Espressione, Calcolo, "
                "Sezioni) VALUES ('L', 'StampaProva', 'PROVA', 'Riporto', 'C_PrzTot', 'S', "
                "'20, 24')"_s);

    const ModelloStampa m = carica();

    EXPECT_EQ(0, errori.Numero()) << errori.Testo().toStdString();
    ASSERT_EQ(3, m.sezioni.size());
    const SezioneModello *s = m.sezione(20, u"X"_s);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(QString(), s->formatoRiga); // no variant X: the default one
    EXPECT_EQ(u"B"_s, m.sezione(20, u"b"_s)->formatoRiga);
    EXPECT_EQ(nullptr, m.sezione(21));
    ASSERT_EQ(3, s->campi.size());
    EXPECT_EQ(u"C_RigDesArt"_s, s->campi[0].nomeSemplice());
    EXPECT_EQ(nullptr, s->campi[0].condizione);
    ASSERT_NE(nullptr, s->campi[1].calcolo);
    EXPECT_EQ(QString(), s->campi[1].nomeSemplice());
    EXPECT_NE(nullptr, s->campi[1].condizione);
    EXPECT_EQ(GenereElemento::Etichetta, s->campi[2].genere);
    EXPECT_EQ(60, m.numeroSezione(u"ad"_s));
    ASSERT_EQ(1, m.variabili.size());
    EXPECT_TRUE(m.variabili[0].somma);
    EXPECT_EQ((QList<int>{20, 24}), m.variabili[0].sezioni);
    EXPECT_EQ(u"C_PrzTot"_s, m.variabili[0].espressione->nomeSemplice());
}

TEST_F(CaricaModelloTest, BrokenItemsAreReportedAndLeftOut)
{
    sezione(10);
    campo(10, 1, u"C"_s, u"T_TotPagare"_s);
    campo(10, 2, u"C"_s, u"=T_A & (T_B"_s);
    campo(10, 3, u"X"_s, u"T_Nota"_s);
    campo(10, 4, u"C"_s, u"T_RitAcc"_s, u"=T_RitAcc <>"_s);
    campo(10, 5, u"C"_s, u" = "_s);
    campo(11, 1, u"C"_s, u"T_TotPagare"_s);

    const ModelloStampa m = carica();

    EXPECT_EQ(u"Modello PROVA, sezione 10, riga 2: Errore di sintassi alla posizione 12: "
              "atteso \")\"\r\n"
              "Modello PROVA, sezione 10, riga 3: genere \"X\" sconosciuto\r\n"
              "Modello PROVA, sezione 10, riga 4: Errore di sintassi alla posizione 13: "
              "espressione incompleta\r\n"
              "Modello PROVA, sezione 10, riga 5: campo senza nome né espressione\r\n"
              "Modello PROVA, sezione 11, riga 1: la sezione non esiste\r\n"_s,
              errori.Testo());
    ASSERT_EQ(1, m.sezioni.size());
    ASSERT_EQ(1, m.sezioni[0].campi.size());
    EXPECT_EQ(1, m.sezioni[0].campi[0].riga);

    // The same model opened again adds no line twice.
    carica();
    EXPECT_EQ(5, errori.Numero());
}

// Positions and sizes past any sheet are the model's errors, never sums that overflow in the
// layout: the item or section is left out, the page size and the base font size fall back to
// their defaults.
TEST_F(CaricaModelloTest, SizesOutOfRangeAreReportedAndLeftOut)
{
    menu.esegui(u"UPDATE StaLasTes SET LarghezzaPag = 2147483647, SizeBase = 9e298"_s);
    sezione(10);
    menu.inserisci("StaModSez", {{"Tipo", u"L"_s},
                                 {"Programma", Stampa},
                                 {"Modello", u"PROVA"_s},
                                 {"Sezione", 20},
                                 {"FormatoRiga", u""_s},
                                 {"Altezza", -2147483647}});
    campo(10, 1, u"C"_s, u"T_TotPagare"_s);
    campo(10, 2, u"C"_s, u"T_TotPagare"_s);
    campo(10, 3, u"C"_s, u"T_TotPagare"_s);
    menu.esegui(u"UPDATE StaModCampi SET X = 2147483647 WHERE Riga = 2"_s);
    menu.esegui(u"UPDATE StaModCampi SET Dimensione = 1e300 WHERE Riga = 3"_s);

    const ModelloStampa m = carica();

    EXPECT_EQ(u"Modello PROVA: LarghezzaPag 2147483647 fuori dai limiti (da -1000000 a 1000000)\r\n"
              "Modello PROVA: dimensione del carattere di base 9e+298 fuori dai limiti (da 0 a "
              "1000)\r\n"
              "Modello PROVA, sezione 20: Altezza -2147483647 fuori dai limiti (da -1000000 a "
              "1000000)\r\n"
              "Modello PROVA, sezione 10, riga 2: X 2147483647 fuori dai limiti (da -1000000 a "
              "1000000)\r\n"
              "Modello PROVA, sezione 10, riga 3: dimensione del carattere 1e+300 fuori dai limiti "
              "(da 0 a 1000)\r\n"_s,
              errori.Testo());
    EXPECT_EQ(0, m.larghezzaPag);
    EXPECT_EQ(9, m.sizeBase);
    ASSERT_EQ(1, m.sezioni.size());
    ASSERT_EQ(1, m.sezioni[0].campi.size());
    EXPECT_EQ(1, m.sezioni[0].campi[0].riga);
}

TEST(ErroriModello, TextStopsAfterThirtyLinesButTheCountGoesOn)
{
    ErroriModello errori;
    for (int i = 1; i <= 32; ++i)
        errori.Aggiungi(u"riga %1"_s.arg(i));
    errori.Aggiungi(u"riga 1"_s);
    EXPECT_EQ(32, errori.Numero());
    EXPECT_TRUE(errori.Testo().startsWith(u"riga 1\r\nriga 2\r\n"_s));
    EXPECT_TRUE(errori.Testo().endsWith(u"riga 30\r\n.............."_s));
}

} // namespace
