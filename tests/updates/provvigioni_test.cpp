// The commission header and lines of one agent: the kinds of calculation, the payment
// discount, VAT-inclusive prices, the document's sign, the currencies and the header's fields.

#include "ProvvigioniFixture.h"
#include "footer/scCalcPiedeFat.h"

#include <QStringList>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

/// One commission of agent AG1 on invoice 2024/15 and the single row it writes (IdTest 1,
/// RigDet 1).
struct CasoProvvigione
{
    // SCOPED_TRACE prints this name, so a failure inside the loop says which case it came from.
    const char *nome;
    QString tipoCalcolo;                   // AG1's Agenti.TipoCalcolo
    QString valuta;                        // AG1's Agenti.Valuta
    QList<sc_test::TestDb::Campo> testata; // fields of the invoice header
    QList<sc_test::TestDb::Campo> riga;    // fields of its one line
    bool detraeSconPag;                    // personal "Provvigioni", "DetraeSconPag" "S"
    QString descrizione;                   // expected Descrizione
    // Expected values of the written row. The commission is 5% and the sub-agent's share 2 against
    // the same measure, so TotaleMerce gives a base of 1000, 1000 x 5% = 50 and 1000 x 2% = 20.
    double qta, imponProvv, provvigione, provvSub, valUnitario;
    std::optional<double> scontoTot; // Null when empty
    // The euro columns equal the amounts above when the agent is paid in euro. When the agent
    // keeps the document's currency they are the converted values, as 1000 dollars at 1.25 give
    // 800.
    double imponProvvEuro, provvigioneEuro;
};

// The table is built once, on the first call, as a function-local static and returned by
// reference, so every use sees the same list.
const QList<CasoProvvigione> &casiProvvigione()
{
    // The lines of the cases per quantity, per line with a discount and at VAT-inclusive prices.
    static const QList<sc_test::TestDb::Campo> rigaQta = {
        {"Qta", 10}, {"ValUnitario", 20}, {"ValTotale", 200}, {"PercProvv1", 1.5}};
    // Three at 10 with a 10% line discount give a total of 27, not 30. The kind L cases still take
    // 3 x 10 = 30 as their base.
    static const QList<sc_test::TestDb::Campo> rigaScontata = {{"Qta", 3},
                                                               {"ValUnitario", 10},
                                                               {"ValTotale", 27},
                                                               {"ScontoTot", u"10"_s},
                                                               {"PercProvv1", 5}};
    // One unit at 122 with VAT included. With PrezziIvati set, the other-line kind strips the VAT
    // to a base of 122 / 1.22 = 100 and keeps 122 as the unit value.
    static const QList<sc_test::TestDb::Campo> rigaIvata = {
        {"Qta", 1}, {"ValUnitario", 122}, {"ValTotale", 122}, {"PercProvv1", 5}};
    // A 2% payment discount on 1000 leaves 980, with 49 and 19.6. The lowercase "t" with the
    // setting off acts as "T". Kind P pays 0.5, and the sub-agent 2, per unit of the weight 120:
    // 60 and 240 on a base of 777. Kind Q pays 1.5 x 10 = 15 on 200. Kind L chains the line's 10%
    // with a 2% payment discount into 1 - 0.90 x 0.98 = 11.8%. Kept yen give 5% of 100001 =
    // 5000.05, written as 5000.
    static const QList<CasoProvvigione> casi = {
        {"TotaleMerce",
         u"T"_s,
         u"N"_s,
         {},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         1000,
         50,
         20,
         1000,
         std::nullopt,
         1000,
         50},
        {"TotaleLessPaymentDiscount",
         u"T"_s,
         u"N"_s,
         {{"ScontoPag", u"2"_s}},
         {},
         true,
         u"Sul Totale merce"_s,
         1,
         980,
         49,
         19.6,
         1000,
         2,
         980,
         49},
        {"PaymentDiscountIgnoredWithoutTheSetting",
         u"t"_s,
         u"N"_s,
         {{"ScontoPag", u"2"_s}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         1000,
         50,
         20,
         1000,
         std::nullopt,
         1000,
         50},
        {"CreditNoteNegative",
         u"T"_s,
         u"N"_s,
         {{"FattDocumento", u"NC"_s}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         -1000,
         -50,
         -20,
         -1000,
         std::nullopt,
         -1000,
         -50},
        // A credit note gives every kind a negative commission; the quantities keep their sign.
        {"CreditNoteWeightPerUnit",
         u"P"_s,
         u"N"_s,
         {{"FattDocumento", u"NC"_s}, {"PercProvv1", 0.5}, {"TotMerce", 777}},
         {},
         false,
         u"Sul Peso totale"_s,
         120,
         -777,
         -60,
         -240,
         -777,
         std::nullopt,
         -777,
         -60},
        {"CreditNoteQuantityPerUnit",
         u"Q"_s,
         u"N"_s,
         {{"FattDocumento", u"NC"_s}},
         rigaQta,
         false,
         u"Articolo 1"_s,
         10,
         -200,
         -15,
         -20,
         -20,
         0,
         -200,
         -15},
        {"CreditNoteLineQuantityByUnitValue",
         u"L"_s,
         u"N"_s,
         {{"FattDocumento", u"NC"_s}},
         rigaScontata,
         true,
         u"Articolo 1"_s,
         3,
         -30,
         -1.5,
         -0.6,
         -10,
         10,
         -30,
         -1.5},
        {"CreditNoteOtherLineKind",
         u"N"_s,
         u"N"_s,
         {{"FattDocumento", u"NC"_s}, {"PrezziIvati", u"S"_s}},
         rigaIvata,
         false,
         u"Articolo 1"_s,
         1,
         -100,
         -5,
         -2,
         -122,
         0,
         -100,
         -5},
        {"WeightPerUnit",
         u"P"_s,
         u"N"_s,
         {{"PercProvv1", 0.5}, {"TotMerce", 777}},
         {},
         false,
         u"Sul Peso totale"_s,
         120,
         777,
         60,
         240,
         777,
         std::nullopt,
         777,
         60},
        {"QuantityPerUnit",
         u"Q"_s,
         u"N"_s,
         {},
         rigaQta,
         false,
         u"Articolo 1"_s,
         10,
         200,
         15,
         20,
         20,
         0,
         200,
         15},
        {"LineQuantityByUnitValueWithoutAnyDiscount",
         u"L"_s,
         u"N"_s,
         {},
         rigaScontata,
         true,
         u"Articolo 1"_s,
         3,
         30,
         1.5,
         0.6,
         10,
         10,
         30,
         1.5},
        {"LineChainJoinsThePaymentDiscount",
         u"L"_s,
         u"N"_s,
         {{"ScontoPag", u"2"_s}},
         rigaScontata,
         true,
         u"Articolo 1"_s,
         3,
         30,
         1.5,
         0.6,
         10,
         11.8,
         30,
         1.5},
        {"OtherLineKindNetOfVat",
         u"N"_s,
         u"N"_s,
         {{"PrezziIvati", u"S"_s}},
         rigaIvata,
         false,
         u"Articolo 1"_s,
         1,
         100,
         5,
         2,
         122,
         0,
         100,
         5},
        {"EmptyKindIsPerLineLessPaymentDiscount",
         u""_s,
         u"N"_s,
         {{"ScontoPag", u"10"_s}},
         {{"Qta", 1}, {"ValTotale", 200}, {"PercProvv1", 5}},
         true,
         u"Articolo 1"_s,
         1,
         180,
         9,
         3.6,
         100,
         10,
         180,
         9},
        {"TotalKeepsVatOfVatInclusivePrices",
         u"T"_s,
         u"N"_s,
         {{"PrezziIvati", u"S"_s}, {"TotMerce", 1220}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         1220,
         61,
         24.4,
         1220,
         std::nullopt,
         1220,
         61},
        // 1000 dollars at 1.25 are 800 euro.
        {"ForeignCurrencyPaidInEuro",
         u"T"_s,
         u"N"_s,
         {{"Moneta", u"USD"_s}, {"Cambio", 1.25}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         800,
         40,
         16,
         800,
         std::nullopt,
         800,
         40},
        {"ForeignCurrencyKeptForTheAgent",
         u"T"_s,
         u"S"_s,
         {{"Moneta", u"USD"_s}, {"Cambio", 1.25}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         1000,
         50,
         20,
         1000,
         std::nullopt,
         800,
         40},
        // 100001 yen at 160 are 625.01 euro: the euro commission keeps the euro's 2 decimals.
        {"YenPaidInEuroRoundedToEuroDecimals",
         u"T"_s,
         u"N"_s,
         {{"Moneta", u"JPY"_s}, {"Cambio", 160}, {"TotMerce", 100001}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         625.01,
         31.25,
         12.5,
         625.01,
         std::nullopt,
         625.01,
         31.25},
        {"YenKeptRoundedToYenDecimals",
         u"T"_s,
         u"S"_s,
         {{"Moneta", u"JPY"_s}, {"Cambio", 160}, {"TotMerce", 100001}},
         {},
         false,
         u"Sul Totale merce"_s,
         1,
         100001,
         5000,
         2000,
         100001,
         std::nullopt,
         625.01,
         31.25},
    };
    return casi;
}

void expectImportoProvv(double atteso, const QVariant &valore, const char *campo)
{
    EXPECT_TRUE(valore.isValid()) << campo;
    EXPECT_NEAR(atteso, valore.toDouble(), 1e-9) << campo;
}

} // namespace

TEST_F(ProvvigioniTest, EachKindWritesItsBaseAndCommission)
{
    for (const CasoProvvigione &c : casiProvvigione()) {
        SCOPED_TRACE(c.nome);
        // Emptying invoices and commissions before each case keeps the one header at IdTest 1 and
        // its row at RigDet 1, which every read below relies on.
        for (const char *tabella : {"FatTest", "FatDett", "FattProvTes", "FattProvDett"})
            tdb->esegui(u"DELETE FROM "_s + QString::fromLatin1(tabella));
        agente(u"AG1"_s, c.tipoCalcolo, c.valuta);
        // The true value is passed in lowercase, so each case that deducts the payment discount
        // also checks that the setting is read regardless of case.
        menu.impostaPersonale(u"Provvigioni"_s, u"DetraeSconPag"_s,
                              Variant(c.detraeSconPag ? u"s"_s : u"N"_s));
        testata(c.testata);
        riga(1, c.riga);

        creaProvvigioni();

        // An ASSERT returns from the whole test, so the cases after a failing one are not run.
        ASSERT_EQ(0, numErrori) << errori.toStdString();
        ASSERT_EQ(1, righe(u"FattProvDett"_s));
        EXPECT_EQ(u"D"_s, dett(1, 1, u"TipoProv"_s).toString());
        EXPECT_EQ(c.descrizione, dett(1, 1, u"Descrizione"_s).toString());
        expectImportoProvv(c.qta, dett(1, 1, u"Qta"_s), "Qta");
        expectImportoProvv(c.imponProvv, dett(1, 1, u"ImponProvv"_s), "ImponProvv");
        expectImportoProvv(c.provvigione, dett(1, 1, u"Provvigione"_s), "Provvigione");
        expectImportoProvv(c.valUnitario, dett(1, 1, u"ValUnitario"_s), "ValUnitario");
        // The sub-agent percentage is 2 in every case, whatever the kind.
        expectImportoProvv(2, dett(1, 1, u"PercProvvSub"_s), "PercProvvSub");
        expectImportoProvv(c.provvSub, dett(1, 1, u"ProvvigioneSub"_s), "ProvvigioneSub");
        expectImportoProvv(c.imponProvvEuro, dett(1, 1, u"ImponProvvEuro"_s), "ImponProvvEuro");
        expectImportoProvv(c.provvigioneEuro, dett(1, 1, u"ProvvigioneEuro"_s), "ProvvigioneEuro");
        // Whole-document kinds leave the discount null unless the payment discount is deducted, as
        // in TotaleLessPaymentDiscount with 2. The Q, L, N and empty kinds write a number in every
        // case here, 0 when no discount applies.
        const QVariant sconto = dett(1, 1, u"ScontoTot"_s);
        if (c.scontoTot)
            expectImportoProvv(*c.scontoTot, sconto, "ScontoTot");
        else
            EXPECT_TRUE(sconto.isNull()) << sconto.toString().toStdString();
    }
}

TEST_F(ProvvigioniTest, AWholeDocumentRowNamesNoArticleAndALineRowItsOwn)
{
    // First pass with the default header and line: the row covers the whole document, so it names
    // no article and takes the percentage 5.
    testata();
    riga(1);
    creaProvvigioni();
    EXPECT_EQ(QString(), dett(1, 1, u"Articolo"_s).toString());
    expectImportoProvv(5, dett(1, 1, u"PercProvv"_s), "PercProvv");

    // Removing the first run's header and row lets the second run land again at IdTest 1, RigDet
    // 1.
    tdb->esegui(u"DELETE FROM FattProvTes"_s);
    tdb->esegui(u"DELETE FROM FattProvDett"_s);
    agente(u"AG1"_s, u"L"_s);
    // Kind L applies the line's own 3% to the line's 1000, which gives the commission of 30 read
    // below.
    tdb->esegui(u"UPDATE FatDett SET PercProvv1 = 3"_s);
    creaProvvigioni();
    EXPECT_EQ(u"ART1"_s, dett(1, 1, u"Articolo"_s).toString());
    expectImportoProvv(3, dett(1, 1, u"PercProvv"_s), "PercProvv");
    expectImportoProvv(30, dett(1, 1, u"Provvigione"_s), "Provvigione");
}

TEST_F(ProvvigioniTest, LireAmountsAreConvertedAtTheCompanyRate)
{
    testata();
    riga(1);
    creaProvvigioni();
    // 1000 euro at 1936.27 lire, 2 lire decimals in this company.
    expectImportoProvv(1936270, dett(1, 1, u"ImponProvvLire"_s), "ImponProvvLire");
    // At the same rate, the commission of 50 euro is 96813.5 lire and the sub-agent's 20 euro is
    // 38725.4 lire. The euro sub-agent share stays 20.
    expectImportoProvv(96813.5, dett(1, 1, u"ProvvigioneLire"_s), "ProvvigioneLire");
    expectImportoProvv(38725.4, dett(1, 1, u"ProvvigioneLireSub"_s), "ProvvigioneLireSub");
    expectImportoProvv(20, dett(1, 1, u"ProvvigioneEuroSub"_s), "ProvvigioneEuroSub");
}

TEST_F(ProvvigioniTest, AnAgentWithoutSubAgentGivesHimNothing)
{
    // AG2 is set up with kind T alone and no sub-agent. The row still carries its own 50, while
    // every sub-agent column is 0 and the header's sub-agent kinds are empty.
    testata({{"Agente1", u"AG2"_s}});
    riga(1);
    agente(u"AG2"_s, u"T"_s);
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    expectImportoProvv(50, dett(1, 1, u"Provvigione"_s), "Provvigione");
    for (const QString &campo :
         {u"PercProvvSub"_s, u"ProvvigioneSub"_s, u"ProvvigioneLireSub"_s, u"ProvvigioneEuroSub"_s})
        expectImportoProvv(0, dett(1, 1, campo), campo.toLatin1().constData());
    EXPECT_EQ(QString(), testa(1, u"TipoCalcoloSub"_s).toString());
    EXPECT_EQ(QString(), testa(1, u"TipoLiquidSub"_s).toString());
}

TEST_F(ProvvigioniTest, TheHeaderNamesAgentCustomerAndDocument)
{
    testata();
    riga(1);
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(1, righe(u"FattProvTes"_s));
    // The header fields are collected in a fixed order and compared as one list, so a mismatch
    // shows every field at once.
    QStringList valori;
    for (const QString &campo :
         {u"Agente"_s, u"GruppoCli"_s, u"MastroCli"_s, u"ContoCli"_s, u"FattDocumento"_s,
          u"PreDoc"_s, u"NumDoc"_s, u"Moneta"_s, u"Listino"_s, u"SubAgente"_s, u"StatoSubAge"_s,
          u"Stato"_s, u"Sospeso"_s, u"TipoCalcoloAge"_s, u"TipoLiquidAge"_s, u"TipoCalcoloSub"_s,
          u"TipoLiquidSub"_s})
        valori.append(testa(1, campo).toString());
    EXPECT_EQ(
        (QStringList{u"AG1"_s, u"04"_s, u"10"_s, u"0001"_s, u"FT"_s, u"A"_s, u"7"_s, u"Euro"_s,
                     u"L1"_s, u"SUB"_s, u"N"_s, u"N"_s, u"N"_s, u"T"_s, u"F"_s, u"Q"_s, u"M"_s}),
        valori);
    expectImportoProvv(1, testa(1, u"Cambio"_s), "Cambio");
    expectImportoProvv(1000, testa(1, u"TotMerceFatt"_s), "TotMerceFatt");
    // ImportoFatt is the document total of 1220, beside the merchandise total of 1000.
    expectImportoProvv(1220, testa(1, u"ImportoFatt"_s), "ImportoFatt");
    EXPECT_TRUE(testa(1, u"DataDoc"_s).toString().startsWith(u"2024-03-15"_s))
        << testa(1, u"DataDoc"_s).toString().toStdString();
}

TEST_F(ProvvigioniTest, TheHeaderTakesTheNextIdTest)
{
    testata();
    riga(1);
    creaProvvigioni();
    EXPECT_EQ(1, testa(1, u"IdTest"_s).toInt());
    EXPECT_EQ(1, dett(1, 1, u"IdTest"_s).toInt());

    // A header of another agent at IdTest 41. The next header takes 41 + 1 = 42, and its row
    // numbering starts again at RigDet 1.
    tdb->inserisci("FattProvTes", {{"IdTest", 41}, {"Agente", u"ALTRO"_s}});
    creaProvvigioni();
    EXPECT_EQ(u"AG1"_s, testa(42, u"Agente"_s).toString());
    EXPECT_EQ(1, dett(42, 1, u"RigDet"_s).toInt());
    // Three headers: the first run's 1, the inserted 41 and the new 42. Running again adds a
    // header and does not replace the first.
    EXPECT_EQ(3, righe(u"FattProvTes"_s));
}

TEST_F(ProvvigioniTest, ACreditNoteNegatesTheHeaderAmountsButNotTheAdvance)
{
    testata({{"FattDocumento", u"NC"_s}});
    riga(1);
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    expectImportoProvv(-1000, testa(1, u"TotMerceFatt"_s), "TotMerceFatt");
    expectImportoProvv(-1220, testa(1, u"ImportoFatt"_s), "ImportoFatt");
    // The advance keeps its positive sign while the totals turn negative.
    EXPECT_GT(testa(1, u"Acconto"_s).toDouble(), 0);
}

TEST_F(ProvvigioniTest, AConvertedHeaderIsInTheCompanyCurrencyAtRateOne)
{
    struct Caso
    {
        QString valuta;
        QString moneta;
        double cambio, totMerce, importo;
    };
    // Valuta N converts the dollar header to euro at rate 1: 1000 / 1.25 = 800 and 1220 / 1.25 =
    // 976. S and the empty value keep dollars at 1.25.
    for (const Caso &c :
         {Caso{u"N"_s, u"Euro"_s, 1, 800, 976}, Caso{u"S"_s, u"USD"_s, 1.25, 1000, 1220},
          Caso{u""_s, u"USD"_s, 1.25, 1000, 1220}}) {
        SCOPED_TRACE(c.valuta.toStdString());
        for (const char *tabella : {"FatTest", "FatDett", "FattProvTes", "FattProvDett"})
            tdb->esegui(u"DELETE FROM "_s + QString::fromLatin1(tabella));
        agente(u"AG1"_s, u"T"_s, c.valuta);
        testata({{"Moneta", u"USD"_s}, {"Cambio", 1.25}});
        riga(1);
        creaProvvigioni();
        ASSERT_EQ(0, numErrori) << errori.toStdString();
        EXPECT_EQ(c.moneta, testa(1, u"Moneta"_s).toString());
        expectImportoProvv(c.cambio, testa(1, u"Cambio"_s), "Cambio");
        expectImportoProvv(c.totMerce, testa(1, u"TotMerceFatt"_s), "TotMerceFatt");
        expectImportoProvv(c.importo, testa(1, u"ImportoFatt"_s), "ImportoFatt");
    }
}

// The advance of the header is the invoice's plus its gifts and withholding, as a footer
// calculation of the invoice gives them; after errors of that calculation, the invoice's own.
TEST_F(ProvvigioniTest, TheAdvanceAddsGiftsAndWithholdingUnlessTheFooterFails)
{
    testata();
    riga(1, {{"ValTotale", 900}, {"Qta", 9}});
    riga(2, {{"Omaggio", u"S"_s}, {"Qta", 1}, {"ValTotale", 100}});
    scCalcPiedeFat piede;
    // The footer calculation of invoice 2024/15 gives the gifts and withholding that the header's
    // advance has to include.
    piede.CalcPiedeFat(2024, 15, false, -1);
    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    const double aggiunta = piede.odTotOmaggi.toDouble() + piede.odRitAcc.toDouble();
    // A zero addition would let the first check below pass whether or not it is added.
    ASSERT_NE(0, aggiunta);

    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    // The invoice's own advance of 30 plus the footer's gifts and withholding.
    expectImportoProvv(30 + aggiunta, testa(1, u"Acconto"_s), "Acconto");

    tdb->esegui(u"DELETE FROM FattProvTes"_s);
    tdb->esegui(u"DELETE FROM FattProvDett"_s);
    // Dropping FatSpese makes the footer calculation fail. Commission creation still reports no
    // errors and falls back to the invoice's 30.
    tdb->esegui(u"DROP TABLE FatSpese"_s);
    creaProvvigioni();
    ASSERT_EQ(0, numErrori) << errori.toStdString();
    expectImportoProvv(30, testa(1, u"Acconto"_s), "Acconto");
}
