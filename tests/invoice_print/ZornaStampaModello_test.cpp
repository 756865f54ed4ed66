#include "../suite/print/MenuDemo.h"
#include "ZornaStampaFixture.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "support/AnagraficheFattura.h"

using namespace Qt::Literals::StringLiterals;

/// The printing of a copy on the layout engine with the demo's invoice model "FATTURA".
class ZornaStampaModelloTest : public ZornaStampaTest
{
protected:
    ZornaStampaModelloTest()
    {
        motoreModuli->ImpostaGestore(&m.EventiMotore());
        motoreModuli->GestoreDb(&db);
        motoreModuli->IdDbModelli(db.ApriDatabase(percorsoMenuDemo()));
        motoreModuli->Lavoro(lavoro.get());
        motoreModuli->Valutatore(&valutatore);
        valutatore.ImpostaGestore(&m.EventiValutatore());
        motoreModuli->ApriModello(u"StampaFattureFrmQuibelDir"_s, u"L"_s, u"FATTURA"_s);
        m.mgStaMod = motoreModuli;
    }
    /// Adds article lines 3 to n to the invoice.
    void righe(int n)
    {
        for (int riga = 3; riga <= n; ++riga)
            sc_test::inserisciRigaFattura(tdb, 57, riga,
                                          {{"Articolo", u"ART01"_s}, {"Qta", 1}, {"ValTotale", 5}});
        apri();
    }
    bool stampa()
    {
        copia(1);
        bool risultato = false;
        m.StampaDoc(risultato);
        return risultato;
    }

    std::shared_ptr<MotoreModuli> motoreModuli = std::make_shared<MotoreModuli>();
    ValutaEspressione valutatore;
};

TEST_F(ZornaStampaModelloTest, ACopyOfTwoLinesFillsOnePage)
{
    EXPECT_TRUE(stampa());

    ASSERT_EQ(1, lavoro->pagine.size());
    EXPECT_EQ(QList<int>{1}, lavoro->finiDocumento);
    const PaginaStampa &pagina = lavoro->pagine[0];
    EXPECT_TRUE(LavoroStampaRegistra::Testi(pagina, 0).contains(u"FATTURA"_s));
    const QStringList righe = LavoroStampaRegistra::Testi(pagina, 20);
    EXPECT_TRUE(righe.contains(u"Vite"_s)) << qPrintable(righe.join(u'|'));
    EXPECT_TRUE(righe.contains(u"Dado"_s)) << qPrintable(righe.join(u'|'));
    EXPECT_TRUE(LavoroStampaRegistra::Testi(pagina, 10).contains(u"Pag. 1"_s));
    EXPECT_TRUE(LavoroStampaRegistra::Testi(pagina, 11).isEmpty());
    EXPECT_EQ(QStringList{u"LblPag=001"_s}, progresso.etichette);
}

TEST_F(ZornaStampaModelloTest, ALongCopyBreaksItsPageWithTheCarryForward)
{
    righe(45);

    EXPECT_TRUE(stampa());

    ASSERT_EQ(2, lavoro->pagine.size());
    EXPECT_EQ(QList<int>{2}, lavoro->finiDocumento);
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro->pagine[0], 11).contains(u"A riportare"_s));
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro->pagine[0], 10).isEmpty());
    EXPECT_FALSE(LavoroStampaRegistra::Testi(lavoro->pagine[1], 1).isEmpty());
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro->pagine[1], 10).contains(u"Pag. 2"_s));
    EXPECT_EQ((QStringList{u"LblPag=001"_s, u"LblPag=002"_s}), progresso.etichette);
    EXPECT_EQ(2, m.NumPag);
    int linee = 0;
    for (const PaginaStampa &p : lavoro->pagine)
        linee += int(LavoroStampaRegistra::Testi(p, 20).count(u"Vite"_s));
    EXPECT_EQ(44, linee);
}

TEST_F(ZornaStampaModelloTest, TheClosingGroupEndsAtTheBottomOfTheBody)
{
    // A declaration of intent: one measured line, pushed down to the last footer's top (11500).
    tdb.esegui(u"UPDATE FatTest SET ElePdcDicIntenti = 'Non imponibile art. 8'"_s);
    apri();

    EXPECT_TRUE(stampa());

    ASSERT_EQ(1, lavoro->pagine.size());
    const QString testo = u"Non imponibile art. 8"_s;
    const ElementoPagina *ultimo = nullptr;
    for (const ElementoPagina &e : lavoro->pagine[0].elementi)
        if (e.sezione == 27 && e.testo == testo)
            ultimo = &e;
    ASSERT_NE(nullptr, ultimo);
    EXPECT_LE(ultimo->rett.bottom(), 11500);
    EXPECT_GT(ultimo->rett.bottom(), 11500 - 2 * 240) << ultimo->rett.bottom();
}
