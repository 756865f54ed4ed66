// The footer's figures: lines into the VAT summary, goods steps, VAT with reconciliation,
// payment discount, totals and amount to pay.

#include "footer/PiedeFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a decimal string into Currency, so that parameters stored as const char * can hold exact
// amounts.
Currency euro(const char *testo)
{
    return Currency::fromDouble(QString::fromLatin1(testo).toDouble());
}

} // namespace

class GradiniMerce : public PiedeTest, public testing::WithParamInterface<bool>
{
};

TEST_P(GradiniMerce, EachStepAddsEveryLineAtThatDiscount)
{
    // True puts the discounted line before the plain one; the steps must not depend on the order.
    const bool scontataPrima = GetParam();
    testata(1);
    // 2 × 100 = 200, less 10 % is 180, less 5 % is 171.
    riga(1, scontataPrima ? 1 : 2, u"22"_s, 2, 100, 171, {{"ScontoTot", u"10+5"_s}});
    riga(1, scontataPrima ? 2 : 1, u"22"_s, 1, 50, 50);

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // Three steps: the gross amount and one for each of the two discounts.
    EXPECT_EQ(3, piede.ogIve.oiNumSconti(u"22"_s));
    EXPECT_EQ(3, piede.oiNumSconti);
    // 200 + 50 = 250, then 180 + 50 = 230, then 171 + 50 = 221; the plain line adds its 50 at
    // every step.
    EXPECT_EQ(250.0, piede.odTotMerceSco(1));
    EXPECT_EQ(230.0, piede.odTotMerceSco(2));
    EXPECT_EQ(221.0, piede.odTotMerceSco(3));
    // Indexes outside 1 to the number of steps give 0.
    EXPECT_EQ(0.0, piede.odTotMerceSco(0));
    EXPECT_EQ(0.0, piede.odTotMerceSco(4));
    EXPECT_EQ(Currency(221), piede.odTotMerce);
}

INSTANTIATE_TEST_SUITE_P(OrdineRighe, GradiniMerce, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "ScontataPrima" : "ScontataDopo";
                         });

TEST_F(PiedeTest, KeysWithFewerStepsGiveTheirLastStepToTheLaterOnes)
{
    testata(1);
    // 100, then 90, then 81 over the three steps.
    riga(1, 1, u"22"_s, 1, 100, 100, {{"ScontoTot", u"10+10"_s}});
    riga(1, 2, u"10"_s, 1, 40, 40);
    // A gift line: its 7 is in no step.
    riga(1, 3, u"10"_s, 1, 7, 7, {{"Omaggio", u"I"_s}});

    calcola(1);

    EXPECT_EQ(3, piede.oiNumSconti);
    // The 10 % key has one step, so its 40 is carried into steps 2 and 3: 140, 130 and 121.
    EXPECT_EQ(140.0, piede.odTotMerceSco(1));
    EXPECT_EQ(130.0, piede.odTotMerceSco(2));
    EXPECT_EQ(121.0, piede.odTotMerceSco(3));
}

TEST_F(PiedeTest, TheAccountsOfAVatLineAddUpToItsVat)
{
    testata(1);
    riga(1, 1, u"22"_s, 1, 10.03, 10.03);
    riga(1, 2, u"22"_s, 1, 10.03, 10.03, {{"ContoVen", u"0002"_s}});

    calcola(1);

    const scIva &iva = piede.ogIve.ogIva(u"22"_s);
    // 20.06 at 22 % is 4.4132, so 4.41, while each account's 10.03 gives 2.2066, so 2.21; the two
    // make 4.42, one cent too many, so the last account takes 2.20.
    EXPECT_EQ(euro("20.06"), iva.odImpon);
    EXPECT_EQ(euro("4.41"), iva.odImpos);
    EXPECT_EQ(euro("2.21"), iva.ogControp(u"60100001"_s).odImpos);
    EXPECT_EQ(euro("2.20"), iva.ogControp(u"60100002"_s).odImpos);
    EXPECT_EQ(euro("2.20"), iva.ogCdcComp(u"60100002"_s, QString(), QString()).odImpos);
    EXPECT_EQ(euro("10.03"), iva.ogControp(u"60100002"_s).odImpon);
    EXPECT_EQ(euro("4.41"), piede.odTotIva);
}

/// Three lines at 22%: one on the first account, two on the last account's slices (cost centres
/// A and B). The rounded accounts miss the line's VAT by a cent, which the last account takes and
/// one of its slices with it.
struct CasoFettaDifferenza
{
    const char *nome;
    double primoConto;
    double fettaA;
    double fettaB;
    const char *ivaRiga;
    const char *ivaUltimoConto;
    const char *ivaFettaA;
    const char *ivaFettaB;
};

void PrintTo(const CasoFettaDifferenza &caso, std::ostream *os)
{
    *os << caso.nome;
}

class FettaDifferenza : public PiedeTest, public testing::WithParamInterface<CasoFettaDifferenza>
{
};

TEST_P(FettaDifferenza, TheFirstSliceThatStaysAtZeroOrMoreTakesTheDifference)
{
    const CasoFettaDifferenza &caso = GetParam();
    testata(1);
    riga(1, 1, u"22"_s, 1, caso.primoConto, caso.primoConto);
    riga(1, 2, u"22"_s, 1, caso.fettaA, caso.fettaA,
         {{"ContoVen", u"0002"_s}, {"CentroDiCosto", u"A"_s}});
    riga(1, 3, u"22"_s, 1, caso.fettaB, caso.fettaB,
         {{"ContoVen", u"0002"_s}, {"CentroDiCosto", u"B"_s}});

    calcola(1);

    const scIva &iva = piede.ogIve.ogIva(u"22"_s);
    // Slices are looked up by account, cost centre and an empty competence.
    const scControPCDCComp &a = iva.ogCdcComp(u"60100002"_s, u"A"_s, QString());
    const scControPCDCComp &b = iva.ogCdcComp(u"60100002"_s, u"B"_s, QString());
    EXPECT_EQ(euro(caso.ivaRiga), iva.odImpos);
    EXPECT_EQ(euro(caso.ivaUltimoConto), iva.ogControp(u"60100002"_s).odImpos);
    EXPECT_EQ(euro(caso.ivaFettaA), a.odImpos);
    EXPECT_EQ(euro(caso.ivaFettaB), b.odImpos);
    EXPECT_EQ(Currency::fromDouble(caso.fettaA), a.odImpon);
    EXPECT_EQ(Currency::fromDouble(caso.fettaB), b.odImpon);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FettaDifferenza,
    testing::Values(
        // Every VAT rounded up (2.2066 to 2.21), the line's 6.62 not: the first slice gives a cent.
        CasoFettaDifferenza{"LaPrima", 10.03, 10.03, 10.03, "6.62", "4.41", "2.20", "2.21"},
        // The first slice's taxable 0.01 stays above 0 but its VAT 0.00 would go to -0.01: the
        // second slice gives the cent.
        CasoFettaDifferenza{"NonQuellaConIvaSottoZero", 10.07, 0.01, 10.07, "4.43", "2.21", "0.00",
                            "2.21"},
        // With negative lines no slice stays at 0 or more: the first takes the difference.
        CasoFettaDifferenza{"NessunaSopraZeroLaPrima", -10.03, -10.03, -10.03, "-6.62", "-4.41",
                            "-2.20", "-2.21"}),
    [](const testing::TestParamInfo<CasoFettaDifferenza> &info) { return info.param.nome; });

struct CasoScontoPagamento
{
    const char *nome;
    double base;
    QString scontoPag;
    QString scoPagSuDett;
    const char *sconto;
    bool applicato;
};

class ScontoPagamento : public PiedeTest, public testing::WithParamInterface<CasoScontoPagamento>
{
};

TEST_P(ScontoPagamento, TheDiscountIsWhatRoundingLeavesOfTheBase)
{
    const CasoScontoPagamento &caso = GetParam();
    testata(1, {{"ScontoPag", caso.scontoPag}, {"ScoPagSuDett", caso.scoPagSuDett}});
    // Only this line takes the payment discount; the 5.00 line has FlScontoPag N.
    riga(1, 1, u"22"_s, 1, caso.base, caso.base, {{"CentroDiCosto", u"CC1"_s}});
    riga(1, 2, u"22"_s, 1, 5, 5, {{"FlScontoPag", u"N"_s}});

    calcola(1);

    const scIva &iva = piede.ogIve.ogIva(u"22"_s);
    // Arrotondato: 33.33 less 3 % is 32.3301, which rounds to 32.33, so the discount is 33.33 -
    // 32.33 = 1.00 rather than 3 % of the base (0.9999).
    const Currency sconto = euro(caso.sconto);
    EXPECT_EQ(caso.applicato, piede.obApplScontoPag);
    EXPECT_EQ(sconto, iva.odScoPagam);
    EXPECT_EQ(sconto, iva.odTotScoPagam);
    EXPECT_EQ(sconto, iva.ogControp(u"60100001"_s).odScoPagam);
    EXPECT_EQ(sconto, iva.ogCdcComp(u"60100001"_s, u"CC1"_s, QString()).odScoPagam);
    // For Cento: 100 + 5 - 2 = 103.
    EXPECT_EQ(Currency::fromDouble(caso.base) + Currency(5) - sconto, iva.odImpon);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ScontoPagamento,
    testing::Values(CasoScontoPagamento{"Cento", 100, u"2"_s, u"N"_s, "2.00", true},
                    CasoScontoPagamento{"Arrotondato", 33.33, u"3"_s, u"N"_s, "1.00", true},
                    CasoScontoPagamento{"GiaSulleRighe", 33.33, u"3"_s, u"S"_s, "0", false},
                    CasoScontoPagamento{"SenzaSconto", 33.33, QString(), u"N"_s, "0", false}),
    [](const testing::TestParamInfo<CasoScontoPagamento> &info) { return info.param.nome; });

TEST_F(PiedeTest, ALinesOnlyInvoiceGivesItsTotalAndAmountToPay)
{
    testata(1, {{"Acconto", 100}, {"Abbuono", 0.26}});
    riga(1, 1, u"22"_s, 40, 8.5, 340);
    // 200 × 2.35 = 470, less 10 % is 423.
    riga(1, 2, u"22"_s, 200, 2.35, 423, {{"ScontoTot", u"10"_s}});
    riga(1, 3, u"10"_s, 4, 25, 100);
    riga(1, 4, u"ES10"_s, 1, 50, 50);
    // A gift line at 22 %, included in the taxable amount and the VAT.
    riga(1, 5, u"22"_s, 1, 20, 20, {{"Omaggio", u"I"_s}});
    // A row of type D, with quantity and amounts at zero.
    riga(1, 6, u"22"_s, 0, 0, 0, {{"TipoRiga", u"D"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // 340 + 423 + 100 + 50 = 913; the gift is not goods.
    EXPECT_EQ(Currency(913), piede.odTotMerce);
    // 340 + 423 + 100 + 20 = 883; the exempt 50 is kept apart.
    EXPECT_EQ(Currency(883), piede.odTotImponibile);
    // 22 % of 783 (gift included) is 172.26, plus 10 % of 100, which is 10.00.
    EXPECT_EQ(euro("182.26"), piede.odTotIva);
    EXPECT_EQ(Currency(50), piede.odTotEsente);
    EXPECT_EQ(Currency(50), piede.odTotEsenteAppBol);
    EXPECT_EQ(Currency(20), piede.odTotOmaggi);
    EXPECT_EQ(Currency(20), piede.odTotImpOmaggi);
    EXPECT_EQ(euro("1115.26"), piede.odTotFattura);
    // 1115.26 less the 20 of the gift, the 100 paid on account and the 0.26 written off gives 995.
    EXPECT_EQ(Currency(995), piede.odTotPagare);
    EXPECT_TRUE(piede.obOmaSIvaPres);
    EXPECT_FALSE(piede.obOmaTotPres);
    QStringList chiavi;
    for (const scIva &iva : piede.ogIve.ocCollIva)
        chiavi.append(iva.osIva);
    // The keys come out in the order 10, 22, ES10.
    EXPECT_EQ((QStringList{u"10"_s, u"22"_s, u"ES10"_s}), chiavi);
    EXPECT_EQ(u"Breve ES10"_s, piede.ogIve.osDescrizione(u"ES10"_s));
    EXPECT_TRUE(piede.ogIve.obIvaEsente(u"ES10"_s));
}

struct CasoIvato
{
    const char *nome;
    const char *totale;
    const char *imponibile;
    const char *imposta;
    bool forzato;
};

class PrezziIvati : public PiedeTest, public testing::WithParamInterface<CasoIvato>
{
};

TEST_P(PrezziIvati, TheVatIsWhatRemainsOfTheTotal)
{
    const CasoIvato &caso = GetParam();
    const double totale = QString::fromLatin1(caso.totale).toDouble();
    // The header's flag makes the line amounts include VAT.
    testata(1, {{"PrezziIvati", u"s"_s}});
    riga(1, 1, u"22"_s, 1, totale, totale);

    calcola(1);

    const scIva &iva = piede.ogIve.ogIva(u"22"_s);
    EXPECT_EQ(euro(caso.imponibile), iva.odImpon);
    EXPECT_EQ(euro(caso.imposta), iva.odImpos);
    EXPECT_EQ(caso.forzato, iva.obForzato);
    // The goods total is the net amount, not the total including VAT.
    EXPECT_EQ(euro(caso.imponibile), piede.odTotMerce);
    EXPECT_EQ(euro(caso.totale), piede.odTotFattura);
}

INSTANTIATE_TEST_SUITE_P(Casi, PrezziIvati,
                         testing::Values(CasoIvato{"Pieno", "122", "100", "22", false},
                                         CasoIvato{"Forzato", "0.03", "0.02", "0.01", true}),
                         [](const testing::TestParamInfo<CasoIvato> &info) {
                             return info.param.nome;
                         });

TEST_F(PiedeTest, LinesAreKeyedByMarginGoodAccountCostCentreAndCompetence)
{
    tdb.inserisci("FattDocumenti", {{"FattDocumento", u"FM"_s}, {"RegimeMargine", u"S"_s}});
    // The menu supplies group 70 and conto 0009 for the lines with no sales account of their own.
    menu.impostaValore(u"CauCon.GruppoVen"_s, u"70"_s);
    menu.impostaValore(u"CauCon.ContoVen"_s, u"0009"_s);
    testata(1, {{"FattDocumento", u"FM"_s}});
    // The margin document's line with a used good is kept under its own key, apart from the plain
    // 22 line.
    riga(1, 1, u"22"_s, 1, 30, 30, {{"BeneUsato", u"X"_s}});
    riga(1, 2, u"22"_s, 1, 40, 40,
         {{"GruppoVen", QVariant()},
          {"MastroVen", QVariant()},
          {"ContoVen", QVariant()},
          {"CentroDiCosto", u"CC"_s},
          {"CompGiornMens", u"M"_s},
          {"DataCompDa", QDate(2024, 3, 1)},
          {"DataCompA", QDate(2024, 3, 31)}});
    riga(1, 3, u"22"_s, 1, 5, 5, {{"TipoRiga", u"m"_s}, {"CompGiornMens", u"M"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(30), piede.ogIve.odMerce(u"22~§X"_s));
    const scIva &iva = piede.ogIve.ogIva(u"22"_s);
    // 40 + 5: the 30 of the margin line is not in it.
    EXPECT_EQ(Currency(45), iva.odSVal);
    // The line without accounts lands on 700009, built from the menu values, and its competence
    // key joins the flag M and both dates.
    ASSERT_TRUE(iva.obCdcCompEsiste(u"700009"_s, u"CC"_s, u"M01/03/202431/03/2024"_s));
    EXPECT_EQ(Currency(40), iva.odCPSVal(u"700009"_s, false, u"CC"_s, u"M01/03/202431/03/2024"_s));
    // The type m line asks for monthly competence but has no dates, so it stays on the default
    // account with an empty competence.
    EXPECT_EQ(Currency(5), iva.odCPMerce(u"60100001"_s, false, QString(), QString()));
}

TEST_F(PiedeTest, SizeLevelRowsTakeTheirValuesAndTheLinesQuantity)
{
    menu.impostaValore(u"Mag.GesTaglie"_s, u"s"_s);
    testata(1);
    riga(1, 1, u"22"_s, 2, 10, 20);
    riga(1, 2, u"22"_s, 3, 1, 3);
    const auto livello = [&](const QString &taglia, double prezzo, double totale) {
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 1},
                                 {"RigLiv", 1},
                                 {"Livello1", taglia},
                                 {"Livello2", u"-"_s},
                                 {"Qta", 1},
                                 {"ValUnitario", prezzo},
                                 {"ValTotale", totale}});
    };
    livello(u"S"_s, 12, 24);
    livello(u"M"_s, 15, 30);

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(57), piede.odTotMerce);
    EXPECT_EQ(57.0, piede.odTotMerceSco(1));
}

TEST_F(PiedeTest, ARunReadsTheMenuValuesOnceAndOutsideARunEveryDocumentReadsThem)
{
    menu.impostaPersonale(u"Fatture"_s, u"GestVuotiCauz"_s, u"s"_s);
    tdb.inserisci("Articoli", {{"Articolo", u"CASSA"_s}, {"Cauzione", u"S"_s}});
    testata(1);
    riga(1, 1, u"22"_s, 1, 100, 100);
    riga(1, 2, u"22"_s, 4, 2.5, 10, {{"Articolo", u"CASSA"_s}});

    piede.ConservaTabelle(true);
    // The first calculation of the run reads the menu value s, so the 10 of containers stays out
    // of the goods.
    calcola(1);
    // This change is not seen by the run.
    menu.impostaPersonale(u"Fatture"_s, u"GestVuotiCauz"_s, u"n"_s);
    calcola(1);
    // The run keeps the values it read first.
    EXPECT_EQ(Currency(100), piede.odTotMerce);
    // One read of the menu value for two calculations.
    EXPECT_EQ(1, menu.letture(u"Mag.GesTaglie"_s));
    piede.ConservaTabelle(false);

    calcola(1);
    calcola(1);
    // Outside a run each calculation reads the menu again and now sees n, so the containers count:
    // 100 + 10.
    EXPECT_EQ(Currency(110), piede.odTotMerce);
    // One read from the run and one for each of the two later calculations.
    EXPECT_EQ(3, menu.letture(u"Mag.GesTaglie"_s));
}

TEST_F(PiedeTest, DepositContainersAreNoGoodsWhenHandledApart)
{
    menu.impostaPersonale(u"Fatture"_s, u"GestVuotiCauz"_s, u"s"_s);
    tdb.inserisci("Articoli", {{"Articolo", u"CASSA"_s}, {"Cauzione", u"S"_s}});
    testata(1);
    riga(1, 1, u"22"_s, 1, 100, 100);
    riga(1, 2, u"22"_s, 4, 2.5, 10, {{"Articolo", u"CASSA"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(100), piede.odTotMerce);
    // The containers stay in the taxable amount: 100 + 10.
    EXPECT_EQ(Currency(110), piede.odTotImponibile);
    EXPECT_EQ(100.0, piede.odTotMerceSco(1));
}

TEST_F(PiedeTest, ExpensesWithTheirVatAtEveryLevel)
{
    const auto spesa = [&](const QString &chiave, int aliquota, bool esente) {
        piede.ogIve.AddIva(chiave);
        scIva &iva = piede.ogIve.ogIva(chiave);
        iva.odAliquota = Currency(aliquota);
        iva.obIvaEsente = esente;
        iva.AddControP(u"60200001"_s, QString(), QString());
        iva.AddCdcComp(u"60200001"_s, u"CC"_s, QString());
        // The same amounts are set at the VAT line, the account and the account's slice with no
        // cost centre.
        for (ImportiRiepIva *l :
             {static_cast<ImportiRiepIva *>(&iva),
              static_cast<ImportiRiepIva *>(&iva.ogControp(u"60200001"_s)),
              static_cast<ImportiRiepIva *>(&iva.ogCdcComp(u"60200001"_s, QString(), QString()))}) {
            l->odSValSpese = Currency(100);
            l->odSValSpesePerSco = Currency(50);
        }
        // The CC slice gets only the expense amount, and the test expects it to come out with no
        // VAT added.
        iva.ogCdcComp(u"60200001"_s, u"CC"_s, QString()).odSValSpese = Currency(100);
        return &iva;
    };
    scIva *iva22 = spesa(u"22"_s, 22, false);
    scIva *esente = spesa(u"ES10"_s, 0, true);
    scIva *daRipartire = spesa(u"~§~Ç"_s, 0, false);

    piede.CalcIvSpese(2);

    // 100 at 22 % becomes 122, and the 50 subject to discount becomes 61.
    EXPECT_EQ(Currency(122), iva22->odSValIvSpese);
    EXPECT_EQ(Currency(61), iva22->odSValIvSpesePerSco);
    EXPECT_EQ(Currency(122), iva22->ogControp(u"60200001"_s).odSValIvSpese);
    EXPECT_EQ(Currency(122), iva22->ogCdcComp(u"60200001"_s, QString(), QString()).odSValIvSpese);
    EXPECT_EQ(Currency(), iva22->ogCdcComp(u"60200001"_s, u"CC"_s, QString()).odSValIvSpese);
    // An exempt key takes no VAT: 100 stays 100.
    EXPECT_EQ(Currency(100), esente->odSValIvSpese);
    EXPECT_EQ(Currency(50), esente->ogControp(u"60200001"_s).odSValIvSpesePerSco);
    // The third key, at rate 0 and not exempt, also keeps 100.
    EXPECT_EQ(Currency(100), daRipartire->odSValIvSpese);
}
