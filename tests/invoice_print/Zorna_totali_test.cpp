/*
 * Checks the header values the print engine derives from the invoice footer. Each test writes
 * footer results straight into the calculator returned by mgCalcPiede, runs ElabTestaTotali or
 * ElabTestaRitenuta, and reads the header store by name. It checks both the value and the type
 * code stored beside it. The fixture converts the engine to euro and opens the selection recordset
 * before each test body, and fattura rewrites the test invoice and reopens that selection so the
 * next elaboration reads it; loops over cases rerun the elaboration for each case.
 */
#include "MotoreFixture.h"
#include "core/StatoProgramma.h"
#include "footer/PiedeFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a Currency from a double so expectations compare against the footer's currency fields in
// the same type.
Currency cur(double valore)
{
    return Currency::fromDouble(valore);
}

/// The footer-derived header values of the fixture invoice, from footer results set by hand.
class ZornaTotali : public MotoreTest
{
protected:
    // The euro conversion runs before the selection opens, and both run before each test body.
    ZornaTotali()
    {
        motore.copiaInEuro();
        apriSelezione();
    }

    scCalcPiedeFat &piede() { return motore.mgCalcPiede(); }
    // Reads a header value by name from the store the elaborations fill; tipo reads the type code
    // stored beside it, which the tests check apart from the value.
    Variant valore(const QString &nome) { return motore.CampiTesta().LeggiVar(nome); }
    QString testo(const QString &nome) { return valore(nome).toText(); }
    int tipo(const QString &nome) { return motore.CampiTesta().TipoValore(nome); }
    double numero(const QString &nome) { return valore(nome).toDouble(); }

    /// The fixture invoice with its withholding code and currency; the selection reopened.
    void fattura(double percRitAcc, const QString &moneta = u"EUR"_s)
    {
        // The UPDATE has no WHERE clause, so it rewrites every row of FatTest; the currency code
        // is placed between quotes as given.
        tdb.esegui(u"UPDATE FatTest SET PercRitAcc = "_s + QString::number(percRitAcc)
                   + u", Moneta = '"_s + moneta + u"'"_s);
        // The selection recordset is closed before apriSelezione opens it again on the updated
        // row.
        motore.mgRecordset().Chiudi(motore.msRsSelezione);
        apriSelezione();
    }
};

// With no footer discount steps the step index is zero, yet each of the ten step slots is still
// written, with a zero amount and an empty text.
TEST_F(ZornaTotali, WithoutDiscountStepsEveryStepIsZeroAndEmpty)
{
    motore.ElabTestaTotali();

    EXPECT_EQ(0, valore(u"T_TotMerce_Ind"_s).toLong());
    EXPECT_EQ(2, tipo(u"T_TotMerce_Ind"_s));
    // Slots run from 1 to 10; the numeric slot and the text slot of a step carry different type
    // codes.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        EXPECT_EQ(0.0, numero(u"T_TotMerceSc_"_s + n)) << i;
        EXPECT_EQ(6, tipo(u"T_TotMerceSc_"_s + n));
        EXPECT_EQ(QString(), testo(u"T_TotMerceStrSc_"_s + n)) << i;
        EXPECT_EQ(8, tipo(u"T_TotMerceStrSc_"_s + n));
    }
}

TEST_F(ZornaTotali, ThreeDiscountStepsFillTheFirstThreeOnly)
{
    // Three step totals set by hand: the index becomes their count, 3, and the texts use a dot for
    // thousands and a comma for decimals, so 1234.5 becomes 1.234,50.
    AccessoPiedeProva::impostaTotMerceSco(piede(), {1000, 900, 1234.5});

    motore.ElabTestaTotali();

    EXPECT_EQ(3, valore(u"T_TotMerce_Ind"_s).toLong());
    EXPECT_EQ(1000.0, numero(u"T_TotMerceSc_1"_s));
    EXPECT_EQ(1234.5, numero(u"T_TotMerceSc_3"_s));
    EXPECT_EQ(u"1.000,00"_s, testo(u"T_TotMerceStrSc_1"_s));
    EXPECT_EQ(u"900,00"_s, testo(u"T_TotMerceStrSc_2"_s));
    EXPECT_EQ(u"1.234,50"_s, testo(u"T_TotMerceStrSc_3"_s));
    // Slots past the filled count are cleared to zero and empty text.
    for (int i = 4; i <= 10; ++i) {
        EXPECT_EQ(0.0, numero(u"T_TotMerceSc_"_s + QString::number(i))) << i;
        EXPECT_EQ(QString(), testo(u"T_TotMerceStrSc_"_s + QString::number(i))) << i;
    }
}

// Stamp duty of 2 comes off one total only: when stamps are not exempt, the goods total without
// stamps is 100 - 2 = 98 and the exempt one stays 30; when they are exempt, the goods total stays
// 100 and the exempt one becomes 30 - 2 = 28. The plain totals do not change.
TEST_F(ZornaTotali, TheVariantsWithoutStampsDependOnExemptStamps)
{
    piede().odTotMerce = cur(100);
    piede().odTotEsente = cur(30);
    piede().odTotBolli = cur(2);
    struct Caso
    {
        bool esenti;
        double merceNoBolli, esenteNoBolli;
    };
    for (const Caso &c : {Caso{false, 98, 30}, Caso{true, 100, 28}}) {
        piede().obBolliEsenti = c.esenti;
        motore.ElabTestaTotali();
        EXPECT_EQ(cur(100), valore(u"T_TotMerce"_s).toCurrency());
        EXPECT_EQ(cur(c.merceNoBolli), valore(u"T_TotMerceNoBolli"_s).toCurrency()) << c.esenti;
        EXPECT_EQ(cur(30), valore(u"T_TotEsente"_s).toCurrency());
        EXPECT_EQ(cur(c.esenteNoBolli), valore(u"T_TotEsenteNoBolli"_s).toCurrency()) << c.esenti;
        EXPECT_EQ(cur(2), valore(u"T_TotBolli"_s).toCurrency());
        EXPECT_EQ(6, tipo(u"T_TotMerceNoBolli"_s));
    }
}

// The amount to pay drops the VAT, 122 - 22 = 100, only when the invoice is split payment and
// mbTotPagareSplit is on; the other three combinations keep the footer's 122.
TEST_F(ZornaTotali, TheAmountToPayOfASplitPaymentInvoice)
{
    piede().odTotPagare = cur(122);
    piede().odTotIva = cur(22);
    struct Caso
    {
        bool split, opzione;
        double atteso;
    };
    const QList<Caso> casi = {
        {true, true, 100}, {true, false, 122}, {false, true, 122}, {false, false, 122}};
    for (const Caso &c : casi) {
        motore.mbSplitPayment = c.split;
        motore.mbTotPagareSplit = c.opzione;
        motore.ElabTestaTotali();
        EXPECT_EQ(cur(c.atteso), valore(u"T_TotPagare"_s).toCurrency())
            << c.split << " " << c.opzione;
        EXPECT_EQ(cur(22), valore(u"T_TotIva"_s).toCurrency());
    }
}

// Both free goods legends are empty until the footer flags mark such goods as present, and then
// hold fixed texts.
TEST_F(ZornaTotali, TheFreeGoodsLegends)
{
    motore.ElabTestaTotali();
    EXPECT_EQ(QString(), testo(u"T_DesOmaggio1"_s));
    EXPECT_EQ(QString(), testo(u"T_DesOmaggio2"_s));

    piede().obOmaSIvaPres = true;
    piede().obOmaTotPres = true;
    motore.ElabTestaTotali();
    EXPECT_EQ(u"** = Merce omaggio con addebito di IVA"_s, testo(u"T_DesOmaggio1"_s));
    EXPECT_EQ(u"* = Merce omaggio"_s, testo(u"T_DesOmaggio2"_s));
}

// Deposit slots 1 to 22 and their totals are filled as if left by an earlier copy; the elaboration
// must empty every text, zero every number while keeping its type code, and create no slot 23.
TEST_F(ZornaTotali, EveryDepositSlotOfAnEarlierCopyIsReset)
{
    CollVett &campi = motore.CampiTesta();
    for (int n = 1; n <= 22; ++n) {
        const QString i = QString::number(n);
        // Each slot gets its own number, so a missed reset shows which slot it was.
        campi.ScriviVar(u"T_CauzDescr"_s + i, 8, true, Variant(u"Fusto "_s + i));
        for (const QString &f : {u"T_CauzQta"_s, u"T_CauzUni"_s, u"T_CauzRig"_s, u"T_CauzQtaNeg"_s,
                                 u"T_CauzUniNeg"_s, u"T_CauzRigNeg"_s})
            campi.ScriviVar(f + i, 5, true, Variant(double(n)));
    }
    campi.ScriviVar(u"T_CauzTot"_s, 5, true, Variant(50.0));
    campi.ScriviVar(u"T_CauzTotNeg"_s, 5, true, Variant(4.0));
    campi.ScriviVar(u"T_TotLitri"_s, 5, true, Variant(12.5));

    motore.ElabTestaTotali();

    for (int n = 1; n <= 22; ++n) {
        const QString i = QString::number(n);
        EXPECT_EQ(QString(), testo(u"T_CauzDescr"_s + i)) << n;
        for (const QString &f : {u"T_CauzQta"_s, u"T_CauzUni"_s, u"T_CauzRig"_s, u"T_CauzQtaNeg"_s,
                                 u"T_CauzUniNeg"_s, u"T_CauzRigNeg"_s}) {
            EXPECT_EQ(0.0, numero(f + i)) << f.toStdString() << n;
            EXPECT_EQ(5, tipo(f + i));
        }
    }
    EXPECT_FALSE(campi.Esiste(u"T_CauzDescr23"_s));
    EXPECT_EQ(0.0, numero(u"T_CauzTot"_s));
    EXPECT_EQ(0.0, numero(u"T_CauzTotNeg"_s));
    EXPECT_EQ(0.0, numero(u"T_TotLitri"_s));
}

// Each withholding code written to PercRitAcc is paired with the rate and the share of the taxable
// amount it yields, and with the description built from them; in these cases codes with a
// fractional part add the share phrase, while whole codes end in a bare space.
TEST_F(ZornaTotali, TheWithholdingCodeAndItsDescription)
{
    struct Caso
    {
        double codice, aliquota, quota;
        QString descrizione;
    };
    const QList<Caso> casi = {
        {20, 20, 100, u"Ritenuta d'acconto del 20% "_s},
        {2000.5, 20, 50, u"Ritenuta d'acconto del 20% sul 50% dell'imponibile"_s},
        {100, 1, 100, u"Ritenuta d'acconto del 1% "_s},
        {2040.2, 20.4, 20, u"Ritenuta d'acconto del 20,4% sul 20% dell'imponibile"_s},
        {0, 0, 100, u"Ritenuta d'acconto del 0% "_s},
    };
    // The taxable amount and the withholding stay fixed across cases, so their header values are
    // checked once, after the loop.
    piede().odTotImpRitAccEff = cur(1000);
    piede().odRitAcc = cur(200);
    for (const Caso &c : casi) {
        // Each case rewrites the invoice and reopens the selection before the withholding
        // elaboration reads the code.
        fattura(c.codice);
        motore.ElabTestaRitenuta();
        EXPECT_DOUBLE_EQ(c.aliquota, numero(u"T_PercRitAcc"_s)) << c.codice;
        EXPECT_DOUBLE_EQ(c.quota, numero(u"T_PercSuImpon"_s)) << c.codice;
        EXPECT_EQ(5, tipo(u"T_PercRitAcc"_s));
        EXPECT_EQ(5, tipo(u"T_PercSuImpon"_s));
        EXPECT_EQ(c.descrizione, testo(u"T_RitAccDescr"_s)) << c.codice;
    }
    EXPECT_EQ(cur(1000), valore(u"T_ImponRitAcc"_s).toCurrency());
    EXPECT_EQ(cur(200), valore(u"T_RitAcc"_s).toCurrency());
    EXPECT_EQ(6, tipo(u"T_RitAcc"_s));
    EXPECT_EQ(u"1.000,00"_s, testo(u"T_ImponRitAccS"_s));
    EXPECT_EQ(u"200,00"_s, testo(u"T_RitAccS"_s));
}

// CompRitAccDescr takes the template, the rate, the share, the withholding and the taxable total;
// a template without placeholders comes back unchanged.
TEST_F(ZornaTotali, TheDescriptionTemplateTakesEveryPlaceholder)
{
    EXPECT_EQ(u"Nessun segnaposto"_s,
              motore.CompRitAccDescr(u"Nessun segnaposto"_s, 20, 50, 200, 1000));
    // Placeholders match regardless of case, as §percrit§ shows, and §SuPercTesto§ expands to the
    // share phrase.
    EXPECT_EQ(u"20 su 50: 1.000,00 di 5.000,00 (sul 50% dell'imponibile)"_s,
              motore.CompRitAccDescr(
                  u"§percrit§ su §PercSuImpon§: §RitAcc§ di §TotImpon§ (§SuPercTesto§)"_s, 20, 50,
                  1000, 5000));
    // With no currency decimals the amount is rounded, so 1234.56 prints as 1.235.
    motore.NumDecMoneta = 0;
    EXPECT_EQ(u"1.235"_s, motore.CompRitAccDescr(u"§RitAcc§"_s, 20, 100, 1234.56, 0));
}

// A euro invoice, whatever the case of its code, gets the lira figure with no decimals; a lira
// invoice gets the euro figure with two decimals; any other currency leaves both texts empty.
TEST_F(ZornaTotali, TheTotalInTheOtherCurrency)
{
    // Program-wide codes, formats and decimals are set here, so the expected strings depend only
    // on them.
    StatoProgramma &p = Programma();
    p.sCodEuro = u"EUR"_s;
    p.sCodLira = u"LIT"_s;
    p.FormatoLira = u"#,###"_s;
    p.FormatoEuro = u"#,##0.00"_s;
    p.DecimaliLira = 0;
    p.DecimaliEuro = 2;
    piede().odTotFattura = cur(100);
    struct Caso
    {
        QString moneta, descrizione, importo;
    };
    const QList<Caso> casi = {
        {u"EUR"_s, u"Pari Lire:"_s, u"193.627"_s},
        {u"eur"_s, u"Pari Lire:"_s, u"193.627"_s},
        {u"LIT"_s, u"Pari Euro:"_s, u"0,05"_s},
        {u"USD"_s, QString(), QString()},
    };
    for (const Caso &c : casi) {
        fattura(0, c.moneta);
        motore.ElabTestaRitenuta();
        EXPECT_EQ(c.descrizione, testo(u"T_PariEuroLireDes"_s)) << c.moneta.toStdString();
        EXPECT_EQ(c.importo, testo(u"T_PariEuroLire"_s)) << c.moneta.toStdString();
    }
}

// A zero percentage leaves both percentage texts empty and a zero amount leaves both total texts
// empty, each on its own; T_TotCassaPrev holds the bare number 40 while the S form is formatted as
// 40,00, and all four share one text type code.
TEST_F(ZornaTotali, ThePensionFundTexts)
{
    struct Caso
    {
        double perc, importo;
        QString percS, totS;
    };
    const QList<Caso> casi = {
        {4, 40, u"4"_s, u"40,00"_s},
        {0, 0, QString(), QString()},
        {0, 40, QString(), u"40,00"_s},
    };
    for (const Caso &c : casi) {
        piede().ouPercCassaPrev = cur(c.perc);
        piede().ouTotCassaPrev = cur(c.importo);
        motore.ElabTestaRitenuta();
        EXPECT_EQ(c.percS, testo(u"T_PercCassaPrev"_s)) << c.perc << " " << c.importo;
        EXPECT_EQ(c.percS, testo(u"T_PercCassaPrevS"_s)) << c.perc << " " << c.importo;
        EXPECT_EQ(c.importo != 0 ? u"40"_s : QString(), testo(u"T_TotCassaPrev"_s));
        EXPECT_EQ(c.totS, testo(u"T_TotCassaPrevS"_s));
        for (const QString &n : {u"T_PercCassaPrev"_s, u"T_PercCassaPrevS"_s, u"T_TotCassaPrev"_s,
                                 u"T_TotCassaPrevS"_s})
            EXPECT_EQ(8, tipo(n));
    }
}

// Three VAT codes go into the footer summary, and only code 10 gets a payment discount base.
TEST_F(ZornaTotali, TheVatCodeListsAndThePaymentDiscount)
{
    scIve &ive = piede().ogIve;
    for (const QString &codice : {u"22"_s, u"10"_s, u"ES"_s})
        ive.AddIva(codice);
    ive.odBaseScoPagam(u"10"_s, cur(50));
    piede().odScontoPag = cur(2);

    motore.ElabTestaRitenuta();

    // Both code lists keep an empty entry at index 0, so codes sit at positions 1 to N; the
    // payment discount list holds only codes with a nonzero discount base, here just 10.
    EXPECT_EQ(3, motore.NumCodiciIvaPiede);
    EXPECT_EQ((QStringList{QString(), u"22"_s, u"10"_s, u"ES"_s}), motore.CodiciIvaPiede);
    EXPECT_EQ(1, motore.NumCodiciIvaScoPag);
    EXPECT_EQ((QStringList{QString(), u"10"_s}), motore.CodiciIvaScoPag);
    EXPECT_EQ(cur(2), valore(u"T_PercScoPag"_s).toCurrency());
    // T_ApplScoPag is N while obApplScontoPag is false, and S once it is set.
    EXPECT_EQ(u"N"_s, testo(u"T_ApplScoPag"_s));

    // The "T_ScPa" family reads the list.
    QString ritorno, campoVer, descrizione;
    int tipoVb = 0;
    qint32 errore = 0;
    // Row 01 of the T_ScPa names reads position 1 of CodiciIvaScoPag.
    motore.mgStaMod_GetValore(u"T_ScPa01Iva"_s, ritorno, tipoVb, campoVer, errore, descrizione);
    EXPECT_EQ(0, errore);
    EXPECT_EQ(u"10"_s, ritorno);

    // An empty Currency clears the base, which takes the code out of the payment discount list on
    // the next elaboration.
    ive.odBaseScoPagam(u"10"_s, Currency());
    piede().obApplScontoPag = true;
    motore.ElabTestaRitenuta();
    EXPECT_EQ(0, motore.NumCodiciIvaScoPag);
    EXPECT_EQ(u"S"_s, testo(u"T_ApplScoPag"_s));
}

} // namespace
