// Expenses of the footer: percentage, weight and fixed amounts with their limits, the payment
// discount, the expense stores and the "T" rows of the stamp on bills.

#include "footer/SpeseFixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how CalcPiedeFat turns expense rows into footer expenses. The cases cover percentage,
// weight and fixed amounts with their limits, and a payment discount taken either on the lines or
// in the footer. They also cover the two stores: ogSpese is keyed by print reference, and
// ogSpesePerc by row number for computed amounts. The remaining cases cover the VAT lines expenses
// join, VAT-inclusive prices, and the stamp rows that set a document's stamp data. Each test
// builds documents with the SpeseTest helpers and reads piede after calcola.
const QString ContoSpese = u"60200001"_s;

} // namespace

// One bounded expense case: the type's kind, its rate or its amount per unit of weight, the header
// weight, the limits and the expected amount.
struct CasoLimiti
{
    const char *nome;
    QString tipo; // "P" percentage, "S" by weight
    double percentuale;
    double importo; // per unit of weight
    double peso;
    double minimo;
    double massimo;
    const char *atteso;
};

class LimitiSpesa : public SpeseTest, public testing::WithParamInterface<CasoLimiti>
{
};

TEST_P(LimitiSpesa, TheAmountIsComputedRoundedAndBounded)
{
    const CasoLimiti &caso = GetParam();
    testata(1, {{"Peso", caso.peso}});
    riga(1, 1, u"22"_s, 1, 1000, 1000);
    tipoSpesa(u"IMB"_s, caso.tipo);
    // Row 3 on code 22, so the computed amount is stored under key 3 and printed under reference
    // T.
    spesa(1, 3, u"IMB"_s, u"22"_s,
          {{"Percentuale", caso.percentuale},
           {"Importo", caso.importo},
           {"ImportoMin", caso.minimo},
           {"ImportoMax", caso.massimo}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    const Currency atteso = euro(caso.atteso);
    EXPECT_EQ(ovunque(atteso), livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(atteso, piede.ogSpesePerc.LeggiValuta(u"3"_s));
    EXPECT_EQ(atteso, piede.ogSpese.LeggiValuta(u"T"_s));
    EXPECT_EQ(atteso, piede.odTotSpese);
    EXPECT_EQ(Currency(1000) + atteso, piede.odTotImponibile);
    // An expense on the line's own code adds no VAT line, so there is still only one.
    EXPECT_EQ(1, piede.ogIve.ocCollIva.Conteggio());
}

// 3% of 1000 = 30, and a maximum of 25 caps it; a minimum of 40 above a maximum of 25 wins.
// Lowercase "p" with 0.3335% gives 3.335, rounded to 3.34. 2.1 per unit × 12.5 = 26.25, raised to
// the minimum of 30 when one is set.
INSTANTIATE_TEST_SUITE_P(
    Casi, LimitiSpesa,
    testing::Values(CasoLimiti{"Percentuale", u"P"_s, 3, 0, 0, 0, 0, "30.00"},
                    CasoLimiti{"PercentualeOltreMassimo", u"P"_s, 3, 0, 0, 0, 25, "25.00"},
                    CasoLimiti{"MinimoSopraMassimo", u"P"_s, 3, 0, 0, 40, 25, "40.00"},
                    CasoLimiti{"PercentualeArrotondata", u"p"_s, 0.3335, 0, 0, 0, 0, "3.34"},
                    CasoLimiti{"Peso", u"S"_s, 0, 2.1, 12.5, 0, 0, "26.25"},
                    CasoLimiti{"PesoSottoMinimo", u"S"_s, 0, 2.1, 12.5, 30, 0, "30.00"}),
    [](const testing::TestParamInfo<CasoLimiti> &info) { return info.param.nome; });

// One case for a fixed expense of 15: the goods total, the row's limits and whether the expense
// applies.
struct CasoFissa
{
    const char *nome;
    double merce;
    double minimo;
    double massimo;
    bool applicata;
};

class SpesaFissa : public SpeseTest, public testing::WithParamInterface<CasoFissa>
{
};

TEST_P(SpesaFissa, AppliesWithinItsLimitsOfTheGoodsTotal)
{
    const CasoFissa &caso = GetParam();
    testata(1);
    riga(1, 1, u"22"_s, 1, caso.merce, caso.merce);
    tipoSpesa(u"TRA"_s, u"I"_s);
    // The expense goes on code 10 while the only line is on 22.
    spesa(1, 1, u"TRA"_s, u"10"_s,
          {{"Importo", 15}, {"ImportoMin", caso.minimo}, {"ImportoMax", caso.massimo}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    const Currency atteso = caso.applicata ? Currency(15) : Currency();
    // An expense that does not apply still makes its VAT line, account and print reference.
    ASSERT_TRUE(piede.ogIve.obEsiste(u"10"_s));
    EXPECT_EQ(ovunque(atteso), livelli(u"10"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(u"Breve 10"_s, piede.ogIve.osDescrizione(u"10"_s));
    EXPECT_EQ(u"Descrizione 10"_s, piede.ogIve.osDescrLunga(u"10"_s));
    EXPECT_EQ(Currency(10), piede.ogIve.odAliquota(u"10"_s));
    EXPECT_TRUE(piede.ogSpese.Esiste(u"T"_s));
    EXPECT_EQ(atteso, piede.ogSpese.LeggiValuta(u"T"_s));
    EXPECT_EQ(atteso, piede.odTotSpese);
    // The fixed expense is not kept in the percentage store.
    EXPECT_EQ(0, piede.ogSpesePerc.Conteggio());
}

// A fixed expense applies only when the goods are at most ImportoMin and at least ImportoMax, and
// a zero limit does not count. Against a minimum of 100, goods of 100 apply and 100.01 do not.
// Against a maximum of 100, goods of 100 apply and 99.99 do not. Between 100 and 500 both ends
// apply.
INSTANTIATE_TEST_SUITE_P(Casi, SpesaFissa,
                         testing::Values(CasoFissa{"SenzaLimiti", 5000, 0, 0, true},
                                         CasoFissa{"MinimoAlLimite", 100, 100, 0, true},
                                         CasoFissa{"MinimoSuperato", 100.01, 100, 0, false},
                                         CasoFissa{"MassimoAlLimite", 100, 0, 100, true},
                                         CasoFissa{"SottoIlMassimo", 99.99, 0, 100, false},
                                         CasoFissa{"TraIDueAlMinimo", 100, 100, 500, true},
                                         CasoFissa{"TraIDueAlMassimo", 500, 100, 500, true},
                                         CasoFissa{"SottoIDue", 99.99, 100, 500, false},
                                         CasoFissa{"SopraIDue", 500.01, 100, 500, false}),
                         [](const testing::TestParamInfo<CasoFissa> &info) {
                             return info.param.nome;
                         });

TEST_F(SpeseTest, ADiscountAlreadyOnTheLinesReducesThePercentageExpense)
{
    // ScoPagSuDett S puts the 10% payment discount on the lines, so the footer applies none and
    // the expense is discounted on its own.
    testata(1, {{"ScontoPag", u"10"_s}, {"ScoPagSuDett", u"S"_s}});
    riga(1, 1, u"22"_s, 1, 1000, 1000);
    tipoSpesa(u"IMB"_s, u"P"_s, {{"SoggScontoPagam", u"S"_s}});
    spesa(1, 1, u"IMB"_s, u"22"_s, {{"Percentuale", 5}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // 5% of 1000 = 50 is stored as 50 under row 1 but booked at 50 less 10% = 45. Nothing is left
    // to discount in the footer, so the taxable base is 1000 + 45.
    EXPECT_EQ(ovunque(Currency(45)), livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(ovunque(Currency()),
              livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpesePerSco));
    EXPECT_EQ(Currency(45), piede.ogSpese.LeggiValuta(u"T"_s));
    EXPECT_EQ(Currency(45), piede.odTotSpese);
    EXPECT_EQ(Currency(50), piede.ogSpesePerc.LeggiValuta(u"1"_s));
    EXPECT_FALSE(piede.obApplScontoPag);
    EXPECT_EQ(Currency(1045), piede.odTotImponibile);
}

TEST_F(SpeseTest, AnExpenseSubjectToTheFooterDiscountIsDiscountedThere)
{
    testata(1, {{"ScontoPag", u"10"_s}});
    riga(1, 1, u"22"_s, 1, 1000, 1000);
    // Lowercase "s" still marks the type as subject to the payment discount.
    tipoSpesa(u"IMB"_s, u"P"_s, {{"SoggScontoPagam", u"s"_s}});
    spesa(1, 1, u"IMB"_s, u"22"_s, {{"Percentuale", 5}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // Here the 50 is booked as still to be discounted, and the footer takes its 10%, 5, off. The
    // taxable base is (1000 + 50) × 0.9 = 945.
    EXPECT_EQ(ovunque(Currency(50)),
              livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpesePerSco));
    EXPECT_EQ(ovunque(Currency()), livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(ovunque(Currency(5)), livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odScoPagamSpese));
    EXPECT_EQ(Currency(50), piede.ogSpese.LeggiValuta(u"T"_s));
    EXPECT_EQ(Currency(50), piede.odTotSpese);
    EXPECT_TRUE(piede.obApplScontoPag);
    EXPECT_EQ(Currency(945), piede.odTotImponibile);
}

TEST_F(SpeseTest, ExpensesShareTheirReferenceAndJoinTheLinesOfTheirVatCode)
{
    testata(1);
    riga(1, 1, u"22"_s, 1, 200, 200);
    tipoSpesa(u"TRA"_s, u"I"_s);
    tipoSpesa(u"IMB"_s, u"I"_s, {{"Conto", u"0002"_s}});
    tipoSpesa(u"INC"_s, u"I"_s, {{"RifStampa", u"I"_s}});
    spesa(1, 1, u"TRA"_s, u"22"_s, {{"Importo", 10}});
    spesa(1, 2, u"IMB"_s, u"ES10"_s, {{"Importo", 5}});
    // TRA and IMB have no RifStampa and share T, while INC uses I. IMB goes on the exempt code
    // ES10.
    spesa(1, 3, u"INC"_s, u"22"_s, {{"Importo", 2.5}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(15), piede.ogSpese.LeggiValuta(u"T"_s));
    EXPECT_EQ(euro("2.5"), piede.ogSpese.LeggiValuta(u"I"_s));
    EXPECT_EQ(euro("17.5"), piede.odTotSpese);
    // Code 22 gets TRA's 10 plus INC's 2.5.
    EXPECT_EQ(euro("12.5"), piede.ogIve.odSValSpese(u"22"_s));
    EXPECT_EQ(u"Breve 22"_s, piede.ogIve.osDescrizione(u"22"_s));
    EXPECT_TRUE(piede.ogIve.obIvaEsente(u"ES10"_s));
    EXPECT_EQ(u"S"_s, piede.ogIve.osApplBolloEse(u"ES10"_s));
    // The IMB type's Conto 0002 shows in the account key, so it is not ContoSpese.
    EXPECT_EQ(Currency(5), piede.ogIve.ogIva(u"ES10"_s).odCPSValSpese(u"60200002"_s, true, {}, {}));
    EXPECT_EQ(Currency(5), piede.odTotEsente);
    // The 5 on ES10 counts as exempt, not taxable: 200 + 10 + 2.5 = 212.5.
    EXPECT_EQ(euro("212.5"), piede.odTotImponibile);
}

TEST_F(SpeseTest, WithVatInclusivePricesTheExpensesCarryTheirVat)
{
    testata(1, {{"PrezziIvati", u"S"_s}});
    riga(1, 1, u"22"_s, 1, 122, 122);
    tipoSpesa(u"TRA"_s, u"I"_s);
    tipoSpesa(u"IMB"_s, u"P"_s);
    spesa(1, 1, u"TRA"_s, u"22"_s, {{"Importo", 100}});
    spesa(1, 2, u"IMB"_s, u"22"_s, {{"Percentuale", 10}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // The percentage is taken on the goods without their VAT.
    EXPECT_EQ(Currency(10), piede.ogSpesePerc.LeggiValuta(u"2"_s));
    // The fixed 100 is taken as net: 100 + 10 = 110 net, and 110 × 1.22 = 134.20 gross.
    EXPECT_EQ(ovunque(Currency(110)), livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(ovunque(euro("134.20")),
              livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValIvSpese));
    // The taxable base is the line's net 100 plus 110 = 210, and its VAT is 210 × 22% = 46.20.
    EXPECT_EQ(Currency(210), piede.odTotImponibile);
    EXPECT_EQ(euro("46.20"), piede.odTotIva);
}

TEST_F(SpeseTest, TransportCostsOfADirectInvoice)
{
    codiceIva(u"4"_s, 4, u"0"_s);
    testata(4);
    // 2 × 1450 = 2900, less 10% and then 5%, gives 2479.50.
    riga(4, 1, u"22"_s, 2, 1450, 2479.5, {{"ScontoTot", u"10+5"_s}});
    riga(4, 2, u"22"_s, 2, 129, 258);
    riga(4, 3, u"4"_s, 1, 35, 35);
    riga(4, 4, QString(), 0, 0, 0, {{"TipoRiga", u"D"_s}});
    tipoSpesa(u"TRA"_s, u"I"_s);
    spesa(4, 1, u"TRA"_s, u"22"_s, {{"Importo", 40}});

    calcola(4);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(euro("2772.50"), piede.odTotMerce);
    EXPECT_EQ(euro("2812.50"), piede.odTotImponibile);
    // 22% on 2479.50 + 258 + 40 = 2777.50 gives 611.05, and 4% of 35 adds 1.40, for 612.45. The
    // invoice is 2812.50 + 612.45.
    EXPECT_EQ(euro("612.45"), piede.odTotIva);
    EXPECT_EQ(euro("3424.95"), piede.odTotFattura);
    EXPECT_EQ(euro("3424.95"), piede.odTotPagare);
}

TEST_F(SpeseTest, StampRowsSetTheStampOnBillsOnlyForBills)
{
    tdb.inserisci("PagTipi", {{"PagTipo", u"TR"_s}, {"TipoEffetto", u"3"_s}});
    tdb.inserisci("Pagamenti", {{"Pagamento", u"TR"_s}, {"PagTipo", u"TR"_s}, {"NumScad", 2}});
    // Only document 1 pays by TR, whose payment type has TipoEffetto 3 and two due dates; document
    // 2 names no payment.
    testata(1, {{"Pagamento", u"TR"_s}});
    testata(2);
    for (int numRif : {1, 2})
        riga(numRif, 1, u"22"_s, 1, 100, 100);
    tipoSpesa(u"BOL1"_s, u"I"_s, {{"Gruppo", u"70"_s}, {"SoggScontoPagam", u"S"_s}});
    tipoSpesa(u"BOL2"_s, u"I"_s,
              {{"Gruppo", u"71"_s},
               {"Mastro", u"30"_s},
               {"Conto", u"0005"_s},
               {"SoggScontoPagam", u"n"_s},
               {"ImportoLire", 0.5},
               {"ImportoMin", 1.5},
               {"ImportoMax", 10}});
    for (int numRif : {1, 2}) {
        // TipoAddebito T, in either case, makes both rows stamp rows, on codes 10 and 22.
        spesa(numRif, 1, u"BOL1"_s, u"10"_s, {{"TipoAddebito", u"T"_s}, {"Percentuale", 1}});
        spesa(numRif, 2, u"BOL2"_s, u"22"_s, {{"TipoAddebito", u"t"_s}, {"Percentuale", 2}});
    }

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // The stamp data come from BOL2: code 22, and its Gruppo, Mastro and Conto joined into
    // 71300005. It supplies rate 2, ImportoLire 0.5 as the rounding amount, and limits 1.5 and 10.
    const auto bollo = AccessoPiedeProva::bolloSpesa(piede);
    EXPECT_TRUE(AccessoPiedeProva::bolliAttivi(piede));
    EXPECT_TRUE(bollo.bBolliDaSpesa);
    EXPECT_EQ(u"22"_s, bollo.sIvaBollo);
    EXPECT_EQ(u"71300005"_s, bollo.sContoBollo);
    EXPECT_EQ(u"71"_s, piede.osGruppoBol);
    EXPECT_EQ(u"30"_s, piede.osMastroBol);
    EXPECT_EQ(u"0005"_s, piede.osContoBol);
    EXPECT_EQ(Currency(2), bollo.dPercBollo);
    EXPECT_EQ(euro("0.5"), bollo.dArrotBollo);
    EXPECT_EQ(u"5"_s, bollo.sModoArrotBollo);
    EXPECT_EQ(1.5, bollo.dMinBollo);
    EXPECT_EQ(10.0, bollo.dMaxBollo);
    // A stamp row is no expense.
    EXPECT_EQ(Currency(), piede.odTotSpese);
    EXPECT_EQ(0, piede.ogSpese.Conteggio());
    // The stamp row on code 10 does not create a VAT line either.
    EXPECT_FALSE(piede.ogIve.obEsiste(u"10"_s));

    // Document 2 runs on the same piede. Stamps go inactive, and the stamp fields that document 1
    // set are cleared.
    calcola(2);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_FALSE(AccessoPiedeProva::bolliAttivi(piede));
    EXPECT_FALSE(AccessoPiedeProva::bolloSpesa(piede).bBolliDaSpesa);
    EXPECT_EQ(QString(), AccessoPiedeProva::bolloSpesa(piede).sModoArrotBollo);
    EXPECT_EQ(QString(), piede.osGruppoBol);
    EXPECT_EQ(Currency(), piede.odTotSpese);
}
