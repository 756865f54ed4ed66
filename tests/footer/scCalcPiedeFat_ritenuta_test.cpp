// Withholding tax from the rows subject to it, composite codes, the pension fund and a failed
// withholding run.

#include "footer/SpeseFixture.h"
#include "support/FakeMessageService.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the withholding base and amount worked out by CalcPiedeFat. It also covers the pension
// fund row, which is either booked as an expense or, under a personal setting, taken off the
// amount to pay, and what a failing withholding step leaves in the footer and shows to the user.
// Parameterized suites vary the source of the rate and the limits of the fund. The other tests
// each build one document with the SpeseTest helpers and read piede after one run. The constant is
// the account key for booked expenses.
const QString ContoSpese = u"60200001"_s;

} // namespace

// One withholding case: the header's PercRitAcc, the rate passed straight to CalcPiedeFat, and the
// expected base, effective base and withholding as decimal strings.
struct CasoRitenuta
{
    const char *nome;
    double percTestata;
    // A value of -1 leaves the header rate in force, as DallaTestata and Nessuna show; a positive
    // value wins over the header.
    double percArgomento;
    const char *base;
    const char *baseEffettiva;
    const char *ritenuta;
};

class Ritenuta : public SpeseTest, public testing::WithParamInterface<CasoRitenuta>
{
};

TEST_P(Ritenuta, TheBaseIsWhatIsSubjectToWithholding)
{
    const CasoRitenuta &caso = GetParam();
    testata(1, {{"PercRitAcc", caso.percTestata}});
    // Only the 900 line and the 100 expense are subject to withholding, so every case with a rate
    // has a base of 1000. The 500 line and the 50 expense stay out.
    riga(1, 1, u"22"_s, 1, 900, 900, {{"SoggRitAcc", u"S"_s}});
    riga(1, 2, u"22"_s, 1, 500, 500);
    tipoSpesa(u"TRA"_s, u"I"_s);
    spesa(1, 1, u"TRA"_s, u"22"_s, {{"Importo", 100}, {"SoggRitAcc", u"S"_s}});
    spesa(1, 2, u"TRA"_s, u"22"_s, {{"Importo", 50}});

    // Called directly, not through calcola, so that the case's rate can be passed as the last
    // argument.
    piede.CalcPiedeFat(2024, 1, false, caso.percArgomento);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(euro(caso.base), piede.odTotImpRitAcc);
    EXPECT_EQ(euro(caso.baseEffettiva), piede.odTotImpRitAccEff);
    EXPECT_EQ(euro(caso.ritenuta), piede.odRitAcc);
    // The invoice is (900 + 500 + 100 + 50) × 1.22 = 1891 whatever the withholding; the
    // withholding only lowers the amount to pay.
    EXPECT_EQ(euro("1891"), piede.odTotFattura);
    EXPECT_EQ(euro("1891") - euro(caso.ritenuta), piede.odTotPagare);
    EXPECT_EQ(Currency(), piede.ouTotCassaPrev);
}

// DallArgomento takes 20% of 1000 = 200 despite the header's 10. CodiceComposto turns 2000.5 into
// an effective base of 500 with 100 withheld, which is 20% of it. Arrotondata takes 12.3456% of
// 1000 = 123.456 and rounds it to 123.46. Nessuna has no rate anywhere, so even the base stays 0.
INSTANTIATE_TEST_SUITE_P(
    Casi, Ritenuta,
    testing::Values(CasoRitenuta{"DallArgomento", 10, 20, "1000", "1000", "200"},
                    CasoRitenuta{"DallaTestata", 20, -1, "1000", "1000", "200"},
                    CasoRitenuta{"CodiceComposto", 0, 2000.5, "1000", "500", "100"},
                    CasoRitenuta{"Arrotondata", 0, 12.3456, "1000", "1000", "123.46"},
                    CasoRitenuta{"Nessuna", 0, -1, "0", "0", "0"}),
    [](const testing::TestParamInfo<CasoRitenuta> &info) { return info.param.nome; });

// One pension fund case: the type's charging kind, the row's fixed amount and limits, the expected
// fund, the rate reported, and whether the fund lands in the percentage store.
struct CasoCassa
{
    const char *nome;
    QString tipoAddebito; // of the expense type: "I" fixed, anything else a percentage
    double importo;
    double minimo;
    double massimo;
    const char *atteso;
    const char *percentuale;
    bool inPercentuale; // written to the computed expenses
};

class CassaPrevidenza : public SpeseTest, public testing::WithParamInterface<CasoCassa>
{
};

TEST_P(CassaPrevidenza, TheFundIsBookedAsAnExpense)
{
    const CasoCassa &caso = GetParam();
    testata(1, {{"PercRitAcc", 0}});
    riga(1, 1, u"22"_s, 1, 1000, 1000, {{"SoggRitAcc", u"S"_s}});
    // The type carries 3% and the row 4%. As the cases expect, the fund reports 4 when charged as
    // a percentage and 3 when fixed.
    tipoSpesa(u"CASSA"_s, caso.tipoAddebito, {{"RifStampa", u"C"_s}, {"Percentuale", 3}});
    spesa(1, 5, u"CASSA"_s, u"22"_s,
          {{"Percentuale", 4},
           {"Importo", caso.importo},
           {"ImportoMin", caso.minimo},
           {"ImportoMax", caso.massimo},
           {"CassaPrev", u"S"_s},
           {"Gruppo", u"61"_s},
           {"Mastro", u"30"_s},
           {"Conto", u"0009"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    const Currency atteso = euro(caso.atteso);
    EXPECT_EQ(Currency(1000), piede.odTotImpRitAcc);
    EXPECT_EQ(Currency(), piede.odRitAcc);
    EXPECT_EQ(atteso, piede.ouTotCassaPrev);
    EXPECT_EQ(euro(caso.percentuale), piede.ouPercCassaPrev);
    EXPECT_EQ(u"61"_s, piede.osCassaPrevGruppo);
    EXPECT_EQ(u"30"_s, piede.osCassaPrevMastro);
    EXPECT_EQ(u"0009"_s, piede.osCassaPrevConto);
    // The fund is booked on code 22 under the expense account, under print reference C and in the
    // expense total.
    EXPECT_EQ(ovunque(atteso), livelli(u"22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(atteso, piede.ogSpese.LeggiValuta(u"C"_s));
    EXPECT_EQ(atteso, piede.odTotSpese);
    EXPECT_EQ(caso.inPercentuale, piede.ogSpesePerc.Esiste(u"5"_s));
    EXPECT_EQ(caso.inPercentuale ? atteso : Currency(), piede.ogSpesePerc.LeggiValuta(u"5"_s));
    // The fund enters the taxable base. With a header rate of 0 nothing is withheld, so the amount
    // to pay is base plus VAT.
    EXPECT_EQ(Currency(1000) + atteso, piede.odTotImponibile);
    EXPECT_EQ(Currency(1000) + atteso + piede.odTotIva, piede.odTotPagare);
}

// As a percentage, 4% of 1000 = 40; a maximum of 30 caps it, and a minimum of 50 above a maximum
// of 30 wins. A fixed fund of 25 applies when the goods, 1000, do not exceed ImportoMin: 1500 lets
// it through, while 500 drops it to 0. Lowercase "i" is also taken as fixed.
INSTANTIATE_TEST_SUITE_P(
    Casi, CassaPrevidenza,
    testing::Values(CasoCassa{"Percentuale", u"P"_s, 0, 0, 0, "40", "4", true},
                    CasoCassa{"OltreMassimo", u"P"_s, 0, 0, 30, "30", "4", true},
                    CasoCassa{"MinimoSopraMassimo", u"P"_s, 0, 50, 30, "50", "4", true},
                    CasoCassa{"FissaSottoIlMinimo", u"i"_s, 25, 1500, 0, "25", "3", false},
                    CasoCassa{"FissaOltreIlMinimo", u"I"_s, 25, 500, 0, "0", "3", false}),
    [](const testing::TestParamInfo<CasoCassa> &info) { return info.param.nome; });

TEST_F(SpeseTest, APensionFundTakenOffTheAmountToPayIsNoExpense)
{
    // With CassaPrevNoImpon set, the fund is 4% of 1000 = 40 even though the type is fixed with
    // Importo 25. The percentage store keeps row 1 at zero, and no expense, account or print
    // reference is booked.
    menu.impostaPersonale(u"Tutti"_s, u"CassaPrevNoImpon"_s, u"s"_s);
    testata(1, {{"PercRitAcc", 0}});
    riga(1, 1, u"22"_s, 1, 1000, 1000, {{"SoggRitAcc", u"S"_s}});
    tipoSpesa(u"CASSA"_s, u"I"_s, {{"RifStampa", u"C"_s}});
    spesa(1, 1, u"CASSA"_s, u"22"_s, {{"Percentuale", 4}, {"Importo", 25}, {"CassaPrev", u"S"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_TRUE(piede.obCassaPrevNoImpon);
    EXPECT_EQ(Currency(40), piede.ouTotCassaPrev);
    EXPECT_EQ(Currency(4), piede.ouPercCassaPrev);
    EXPECT_TRUE(piede.ogSpesePerc.Esiste(u"1"_s));
    EXPECT_EQ(Currency(), piede.ogSpesePerc.LeggiValuta(u"1"_s));
    EXPECT_EQ(0, piede.ogSpese.Conteggio());
    EXPECT_EQ(Currency(), piede.odTotSpese);
    EXPECT_FALSE(piede.ogIve.ogIva(u"22"_s).obCPEsiste(ContoSpese));
    // The invoice is 1000 × 1.22 = 1220, and taking the 40 fund off leaves 1180 to pay.
    EXPECT_EQ(Currency(1220), piede.odTotFattura);
    EXPECT_EQ(Currency(1180), piede.odTotPagare);
}

TEST_F(SpeseTest, TwoPensionFundRowsAddUpAndTheLastOneNamesTheFund)
{
    testata(1, {{"PercRitAcc", 20}});
    riga(1, 1, u"22"_s, 1, 1000, 1000, {{"SoggRitAcc", u"S"_s}});
    tipoSpesa(u"CASSA"_s, u"P"_s, {{"RifStampa", u"C"_s}});
    // 2% of 1000 = 20 on code 22 and 4% = 40 on code 10. Neither row is subject to withholding, so
    // 20% is taken on the 1000 alone.
    spesa(1, 1, u"CASSA"_s, u"22"_s,
          {{"Percentuale", 2}, {"CassaPrev", u"S"_s}, {"Conto", u"0008"_s}});
    spesa(1, 2, u"CASSA"_s, u"10"_s,
          {{"Percentuale", 4}, {"CassaPrev", u"S"_s}, {"Conto", u"0007"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(200), piede.odRitAcc);
    EXPECT_EQ(Currency(60), piede.ouTotCassaPrev);
    // Rows come by VAT code: "10" before "22".
    EXPECT_EQ(Currency(2), piede.ouPercCassaPrev);
    // The fund's rate and account therefore come from the code-22 row, which is handled last.
    EXPECT_EQ(u"0008"_s, piede.osCassaPrevConto);
    EXPECT_EQ(Currency(40), piede.ogIve.odSValSpese(u"10"_s));
    EXPECT_EQ(Currency(20), piede.ogIve.odSValSpese(u"22"_s));
    EXPECT_EQ(Currency(60), piede.ogSpese.LeggiValuta(u"C"_s));
}

TEST_F(SpeseTest, WithoutAnExpensesTableThereIsNoExpenseNorPensionFund)
{
    testata(1, {{"PercRitAcc", 0}});
    riga(1, 1, u"22"_s, 1, 1000, 1000, {{"SoggRitAcc", u"S"_s}});
    tipoSpesa(u"CASSA"_s, u"P"_s);
    spesa(1, 1, u"CASSA"_s, u"22"_s, {{"Percentuale", 4}, {"CassaPrev", u"S"_s}});
    tipoSpesa(u"TRA"_s, u"I"_s);
    spesa(1, 2, u"TRA"_s, u"22"_s, {{"Importo", 10}});
    // Clearing osTabSpese after the setup makes the run drop both the fund row and the 10 expense,
    // leaving only the 1000 line taxable.
    piede.osTabSpese = QString();

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odTotSpese);
    EXPECT_EQ(Currency(), piede.ouTotCassaPrev);
    EXPECT_EQ(Currency(1000), piede.odTotImponibile);
}

TEST_F(SpeseTest, AConsultancyWithWithholdingAndPensionFund)
{
    testata(13, {{"PercRitAcc", 20}, {"ContoCli", u"0005"_s}});
    // 12 × 70 = 840 is subject to withholding, and the "D" line adds nothing.
    riga(13, 1, u"22"_s, 12, 70, 840, {{"SoggRitAcc", u"S"_s}, {"ContoVen", u"0002"_s}});
    riga(13, 2, QString(), 0, 0, 0, {{"TipoRiga", u"D"_s}});
    tipoSpesa(u"CASSA"_s, u"P"_s,
              {{"Conto", u"0002"_s}, {"RifStampa", u"C"_s}, {"Percentuale", 4}});
    spesa(13, 1, u"CASSA"_s, u"22"_s,
          {{"TipoAddebito", u"P"_s},
           {"Percentuale", 4},
           {"Importo", 33.6},
           {"SoggRitAcc", u"S"_s},
           {"CassaPrev", u"S"_s},
           {"Conto", u"0002"_s}});

    calcola(13);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(840), piede.odTotMerce);
    // The effective base stays 840 even though the fund row is marked SoggRitAcc, and 20% of it
    // gives 168.
    EXPECT_EQ(Currency(840), piede.odTotImpRitAccEff);
    EXPECT_EQ(Currency(168), piede.odRitAcc);
    // 4% of 840 = 33.60, the same figure as the row's Importo.
    EXPECT_EQ(euro("33.60"), piede.ouTotCassaPrev);
    EXPECT_EQ(euro("33.60"), piede.ogSpesePerc.LeggiValuta(u"1"_s));
    EXPECT_EQ(euro("873.60"), piede.odTotImponibile);
    // VAT is 873.60 × 22% = 192.192, rounded to 192.19. The invoice is 873.60 + 192.19 = 1065.79,
    // and the amount to pay is 1065.79 − 168 = 897.79.
    EXPECT_EQ(euro("192.19"), piede.odTotIva);
    EXPECT_EQ(euro("1065.79"), piede.odTotFattura);
    EXPECT_EQ(euro("897.79"), piede.odTotPagare);
}

TEST_F(SpeseTest, AFailedWithholdingRunIsReportedAndShown)
{
    // Created before the run; it records the messages shown during it so they can be checked at
    // the end.
    FakeMessageService messaggi;
    tipoSpesa(u"TRR"_s, u"I"_s, {{"AddebitoIva", u"R"_s}});
    testata(1, {{"PercRitAcc", 20}});
    riga(1, 1, u"22"_s, 1, 1000, 1000);
    // Only the split expense is subject to withholding: the withholding run has nothing to
    // split it over and fails.
    spesa(1, 1, u"TRR"_s, u"22"_s, {{"Importo", 10}, {"SoggRitAcc", u"S"_s}});

    calcola(1);

    // A single error is counted, from the withholding step, and both withholding totals stay zero.
    ASSERT_EQ(1, piede.oiNumErrori);
    EXPECT_TRUE(piede.osErrori.startsWith(u"Errore n°5 : "_s)) << piede.osErrori.toStdString();
    EXPECT_TRUE(piede.osErrori.endsWith(u" in  CalcPiedeFat (Calcola ritenuta d'acconto) \r\n"_s))
        << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odRitAcc);
    EXPECT_EQ(Currency(), piede.odTotImpRitAcc);
    // The run goes on to its totals.
    EXPECT_EQ(euro("1232.20"), piede.odTotFattura);
    // Nothing is withheld, so the amount to pay equals the invoice: (1000 + 10) × 1.22 = 1232.20.
    EXPECT_EQ(euro("1232.20"), piede.odTotPagare);

    // One common message is shown. Its text names the split step and adds that the withholding
    // totals were not updated. It has a single Ok button with default 1, form arguments 80 and
    // 600, no sound, no forced text and no title.
    ASSERT_EQ(1, messaggi.messaggi().size());
    const FakeMessageService::Messaggio &m = messaggi.messaggi().first();
    EXPECT_EQ(u"msgCom"_s, m.tipo);
    EXPECT_TRUE(m.testo.startsWith(u"Errore n°5 : "_s)) << m.testo.toStdString();
    EXPECT_TRUE(m.testo.endsWith(
        u" in  CalcPiedeFat (Ripartizione IVA spese) \r\nTotali ritenuta d'acconto non aggiornati"_s))
        << m.testo.toStdString();
    EXPECT_EQ((QStringList{u"&Ok"_s}), m.pulsanti);
    EXPECT_EQ(80, m.args.piLargForm);
    EXPECT_EQ(600, m.args.piLatiForm);
    EXPECT_EQ(1, m.args.piComDefault);
    EXPECT_FALSE(m.args.pbSuona);
    EXPECT_FALSE(m.args.pbSempreTxt);
    EXPECT_FALSE(m.args.pvTitolo.has_value());
}
