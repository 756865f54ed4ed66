#include "ZornaStampaFixture.h"
#include "suite/print/MenuDemo.h"
#include "suite/print/motore/MotoreModuli.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "support/AnagraficheFattura.h"

#include <algorithm>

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
    /// The end-of-body sections the demo's settings name ("FineCorpo"), handed to the engine as
    /// the run hands them.
    void fineCorpoDemo()
    {
        QList<Variant> sezioni{Variant(u"RIEPIVA"_s)};
        motoreModuli->ImpostaValoreModulo(u"SotAgg"_s, 12, sezioni);
        motoreModuli->LeggiValoreModulo(u"SotAgg"_s, 12, sezioni);
        m.mvSotAgg = sezioni;
        m.mbFineCorpo = true;
    }
    /// Prints the copy and gives the labels of the footer's totals column (below "Totale
    /// merce") top to bottom, checking that each follows the one above at one line's distance.
    QStringList totaliSenzaBuchi()
    {
        apri();
        EXPECT_TRUE(stampa());
        if (lavoro->pagine.size() != 1) {
            ADD_FAILURE() << lavoro->pagine.size() << " pages";
            return {};
        }
        const QList<ElementoPagina> &elementi = lavoro->pagine[0].elementi;
        const auto colonna = std::find_if(elementi.cbegin(), elementi.cend(), [](const auto &e) {
            return e.sezione == 10 && e.testo == u"Totale merce"_s;
        });
        if (colonna == elementi.cend()) {
            ADD_FAILURE() << "no \"Totale merce\"";
            return {};
        }
        QList<std::pair<int, QString>> etichette;
        for (const ElementoPagina &e : elementi)
            if (e.sezione == 10 && e.genere == GenereElemento::Etichetta
                && e.rett.x() == colonna->rett.x())
                etichette.append({e.rett.y(), e.testo});
        std::sort(etichette.begin(), etichette.end());
        QStringList testi;
        for (qsizetype i = 0; i < etichette.size(); ++i) {
            testi.append(etichette[i].second);
            if (i > 0) {
                EXPECT_EQ(220, etichette[i].first - etichette[i - 1].first) << qPrintable(testi[i]);
            }
        }
        return testi;
    }
    /// Adds ten lines, each of a VAT code of its own (A01 to A10, rate n %, 100 n of taxable
    /// amount), all taxed at their rate: with the invoice's own 22 % a summary of eleven rates.
    void dieciAliquote()
    {
        tdb.esegui(u"UPDATE TabIva SET TipoIva = '0' WHERE Iva = '22'"_s);
        for (int n = 1; n <= 10; ++n) {
            const QString codice = u"A%1"_s.arg(n, 2, 10, QChar(u'0'));
            tdb.inserisci("TabIva", {{"Iva", codice},
                                     {"Descrizione", QString(u"Aliquota "_s + codice)},
                                     {"DescrizioneBreve", QString(u"Aliquota "_s + codice)},
                                     {"TipoIva", u"0"_s},
                                     {"Aliquota", n}});
            sc_test::inserisciRigaFattura(
                tdb, 57, 2 + n,
                {{"Articolo", u"ART01"_s}, {"Qta", 1}, {"ValTotale", 100 * n}, {"Iva", codice}});
        }
    }
    /// Prints the invoice without its date yet, as a pre-print does, with the working date
    /// 31/03/2024 and the option "DataDoc" of section "Zornature", and gives the date its header
    /// shows beside "Data".
    QString dataPrestampa(const QString &opzioneDataDoc)
    {
        Programma().gtDataLavoro = vb::DateSerial(2024, 3, 31);
        menu.impostaValore(u"Personal.Zornature.§DataDoc"_s, Variant(opzioneDataDoc));
        tdb.esegui(u"UPDATE FatTest SET DataDoc = NULL"_s);
        apri();
        EXPECT_TRUE(stampa());
        if (lavoro->pagine.isEmpty())
            return QString();
        QStringList date;
        for (const ElementoPagina &e : lavoro->pagine[0].elementi)
            if (e.sezione == 0 && e.testo.contains(u'/') && e.testo.size() == 10)
                date.append(e.testo);
        EXPECT_EQ(1, date.size()) << qPrintable(date.join(u'|'));
        return date.value(0);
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

// The footer's totals: a line that does not print leaves no hole, each line follows the one
// above at one line's distance (220 twips).
TEST_F(ZornaStampaModelloTest, TheFooterTotalsFollowOneAnotherWithoutGaps)
{
    EXPECT_EQ((QStringList{u"Totale merce"_s, u"Spese"_s, u"Cassa previdenziale"_s, u"Imponibile"_s,
                           u"IVA"_s, u"Totale documento"_s}),
              totaliSenzaBuchi());
}

TEST_F(ZornaStampaModelloTest, TheFooterTotalsCloseUpWithoutTheExpenses)
{
    tdb.esegui(u"DELETE FROM FatSpese WHERE CassaPrev = 'N'"_s);
    EXPECT_EQ((QStringList{u"Totale merce"_s, u"Cassa previdenziale"_s, u"Imponibile"_s, u"IVA"_s,
                           u"Totale documento"_s}),
              totaliSenzaBuchi());
}

TEST_F(ZornaStampaModelloTest, TheFooterTotalsCloseUpWithoutExpensesOrPensionFund)
{
    tdb.esegui(u"DELETE FROM FatSpese"_s);
    EXPECT_EQ((QStringList{u"Totale merce"_s, u"Imponibile"_s, u"IVA"_s, u"Totale documento"_s}),
              totaliSenzaBuchi());
}

// Up to eight rates the VAT summary is the footer's; an invoice of more rates (the field names
// number up to 99) prints its whole summary, one rate a line, at the end of the body, and the
// footer says where it is.
TEST_F(ZornaStampaModelloTest, AnInvoiceOfMoreThanEightRatesPrintsItsWholeVatSummaryInTheBody)
{
    fineCorpoDemo();
    EXPECT_TRUE(stampa());
    ASSERT_EQ(1, lavoro->pagine.size());
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro->pagine[0], 40).isEmpty());
    EXPECT_TRUE(LavoroStampaRegistra::Testi(lavoro->pagine[0], 10).contains(u"22"_s));

    dieciAliquote();
    apri();
    lavoro->pagine.clear();

    EXPECT_TRUE(stampa());

    ASSERT_EQ(1, lavoro->pagine.size());
    const PaginaStampa &pagina = lavoro->pagine[0];
    const QStringList piede = LavoroStampaRegistra::Testi(pagina, 10);
    EXPECT_TRUE(piede.contains(u"Riepilogo IVA nel corpo del documento"_s));
    EXPECT_FALSE(piede.contains(u"22"_s)) << qPrintable(piede.join(u'|'));
    // The rows in the summary's order, one a line: the code, its description, the taxable
    // amount and the tax.
    QList<std::pair<int, QString>> codici;
    for (const ElementoPagina &e : pagina.elementi)
        if (e.sezione == 40 && e.genere == GenereElemento::Campo && e.rett.width() == 600)
            codici.append({e.rett.y(), e.testo});
    std::sort(codici.begin(), codici.end());
    QStringList testi;
    for (const auto &[y, testo] : codici)
        testi.append(testo);
    ASSERT_EQ(11, testi.size()) << qPrintable(testi.join(u'|'));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(testi.contains(u"A%1"_s.arg(n, 2, 10, QChar(u'0'))));
    EXPECT_TRUE(testi.contains(u"22"_s));
    for (qsizetype i = 1; i < codici.size(); ++i)
        EXPECT_EQ(240, codici[i].first - codici[i - 1].first);
    const QStringList corpo = LavoroStampaRegistra::Testi(pagina, 40);
    EXPECT_TRUE(corpo.contains(u"Riepilogo IVA"_s));
    EXPECT_TRUE(corpo.contains(u"Aliquota A10"_s)) << qPrintable(corpo.join(u'|'));
    EXPECT_TRUE(corpo.contains(u"1.000,00"_s)) << qPrintable(corpo.join(u'|'));
    EXPECT_TRUE(corpo.contains(u"100,00"_s)) << qPrintable(corpo.join(u'|'));
}

// The continuous form does the same, in its columns.
TEST_F(ZornaStampaModelloTest, AContinuousFormOfMoreThanEightRatesPrintsItsWholeVatSummaryInTheBody)
{
    opzioni.doveStampo = u"M"_s;
    motoreModuli->ApriModello(u"StampaFattureFrmQuibelDir"_s, u"M"_s, u"FATTMOD"_s);
    fineCorpoDemo();
    dieciAliquote();
    apri();

    EXPECT_TRUE(stampa());

    ASSERT_EQ(1, lavoro->pagine.size());
    const PaginaStampa &pagina = lavoro->pagine[0];
    EXPECT_TRUE(pagina.fissa);
    EXPECT_TRUE(LavoroStampaRegistra::Testi(pagina, 10)
                    .contains(u"Riepilogo IVA nel corpo del documento"_s));
    QList<std::pair<int, QString>> aliquote;
    for (const ElementoPagina &e : pagina.elementi)
        if (e.sezione == 40 && e.genere == GenereElemento::Campo && e.rett.width() == 34)
            aliquote.append({e.rett.y(), e.testo});
    std::sort(aliquote.begin(), aliquote.end());
    QStringList testi;
    for (const auto &[y, testo] : aliquote)
        testi.append(testo);
    EXPECT_EQ((QStringList{u"22"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s,
                           u"9"_s, u"10"_s}),
              testi);
    for (qsizetype i = 1; i < aliquote.size(); ++i)
        EXPECT_EQ(1, aliquote[i].first - aliquote[i - 1].first);
}

// The invoice's note takes the first free line below the payment block: with no payment terms
// and no bank, the line of the payment terms.
TEST_F(ZornaStampaModelloTest, TheFooterNoteClosesUpOnTheLinesThatDoNotPrint)
{
    tdb.esegui(u"UPDATE FatTest SET StampoNota = 'S', Nota = 'Merce consegnata al cantiere'"_s);
    apri();

    EXPECT_TRUE(stampa());

    ASSERT_EQ(1, lavoro->pagine.size());
    const QList<ElementoPagina> &elementi = lavoro->pagine[0].elementi;
    const auto trova = [&](const QString &testo) {
        return std::find_if(elementi.cbegin(), elementi.cend(), [&](const ElementoPagina &e) {
            return e.sezione == 10 && e.testo == testo;
        });
    };
    const auto nota = trova(u"Merce consegnata al cantiere"_s);
    const auto totale = trova(u"Totale merce"_s);
    ASSERT_NE(elementi.cend(), nota);
    ASSERT_NE(elementi.cend(), totale);
    EXPECT_EQ(1, std::count_if(elementi.cbegin(), elementi.cend(), [](const ElementoPagina &e) {
                  return e.testo == u"Merce consegnata al cantiere"_s;
              }));
    // "Totale merce" at 80 twips from the footer's top, the payment terms' line at 2100.
    EXPECT_EQ(2100 - 80, nota->rett.y() - totale->rett.y());
}

// A pre-print shows beside its number the date the final print will give the invoice: the
// working date the window proposes, or its registration date when the final print dates each
// invoice so ("DataDoc" of section "Zornature").
TEST_F(ZornaStampaModelloTest, APrePrintShowsTheWorkingDateAsTheDateToCome)
{
    EXPECT_EQ(u"31/03/2024"_s, dataPrestampa(u"N"_s));
}

TEST_F(ZornaStampaModelloTest, APrePrintShowsTheRegistrationDateWhenTheFinalPrintGivesIt)
{
    // The invoice 2024/57 is registered on 10/03/2024.
    EXPECT_EQ(u"10/03/2024"_s, dataPrestampa(u"S"_s));
}
