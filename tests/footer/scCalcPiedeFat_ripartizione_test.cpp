// The split of the expenses whose VAT follows the goods: incidences, shares at every level,
// the exempt document, VAT-inclusive prices.

#include "footer/SpeseFixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how an expense whose type has AddebitoIva "r" is split over the document's lines by VAT
// code. Each line gets an incidence in percent, and the expense is divided by those incidences.
// The shares are added to each line's expenses and taxable base, and then the line's VAT is worked
// out again. Each test builds a header, lines and expense rows with the SpeseTest helpers, runs
// calcola once and reads the footer piede. The constant is the account key under which the tests
// look for the booked shares.
const QString ContoSpese = u"60200001"_s;

} // namespace

/// VAT codes that the lines query returns in the order A22, B00, C10, C04.
class RipartizioneTest : public SpeseTest
{
protected:
    // Every test starts with these four VAT codes and the split type TRR. The expense rows name
    // A22, yet their amount reaches other lines through the split.
    RipartizioneTest()
    {
        codiceIva(u"A22"_s, 22, u"0"_s);
        codiceIva(u"B00"_s, 0, u"3"_s);
        codiceIva(u"C10"_s, 10, u"0"_s);
        codiceIva(u"C04"_s, 4, u"0"_s);
        tipoSpesa(u"TRR"_s, u"I"_s, {{"AddebitoIva", u"r"_s}});
    }
};

TEST_F(RipartizioneTest, SplitExpensesFollowTheIncidenceOfEachTaxableLine)
{
    testata(1);
    riga(1, 1, u"A22"_s, 1, 300, 300);
    riga(1, 2, u"B00"_s, 1, 100, 100);
    riga(1, 3, u"C10"_s, 1, 100, 100);
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 50}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_FALSE(piede.obFattEsente);
    EXPECT_FALSE(piede.ogIve.obEsiste(u"~§~Ç"_s));
    // The incidences are taken on a base of 500, all three lines. A22 gets 300/500 = 60. C10, the
    // last line, takes what brings the sum to 100, so 40 rather than 20. B00 stays at zero, so the
    // 50 becomes shares of 30 and 20.
    EXPECT_EQ(Currency(60), piede.ogIve.odIncid(u"A22"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odIncid(u"B00"_s));
    EXPECT_EQ(Currency(40), piede.ogIve.odIncid(u"C10"_s));
    EXPECT_EQ(ovunque(Currency(30)), livelli(u"A22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(ovunque(Currency(20)), livelli(u"C10"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(Currency(30), piede.ogIve.odSpeseRipart(u"A22"_s));
    EXPECT_EQ(Currency(20), piede.ogIve.odSpeseRipart(u"C10"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odSpeseRipart(u"B00"_s));
    // B00 takes no share, so it does not even get an entry under the expense account.
    EXPECT_FALSE(piede.ogIve.ogIva(u"B00"_s).obCPEsiste(ContoSpese));
    // The VAT is computed again on the lines that took the shares.
    EXPECT_EQ(Currency(330), piede.ogIve.odImpon(u"A22"_s));
    // 330 × 22% = 72.60, while C10's tax is (100 + 20) × 10% = 12.
    EXPECT_EQ(euro("72.60"), piede.ogIve.odImpos(u"A22"_s));
    EXPECT_EQ(Currency(30), piede.ogIve.ogIva(u"A22"_s).odCPImpon(ContoSpese, true, {}, {}));
    EXPECT_EQ(Currency(12), piede.ogIve.odImpos(u"C10"_s));
    EXPECT_EQ(Currency(50), piede.odTotSpese);
    // The taxable 450 is 330 + 120 without the exempt 100. The invoice is 450 + 72.60 + 12 + 100 =
    // 634.60.
    EXPECT_EQ(Currency(450), piede.odTotImponibile);
    EXPECT_EQ(Currency(100), piede.odTotEsente);
    EXPECT_EQ(euro("634.60"), piede.odTotFattura);
}

TEST_F(RipartizioneTest, SharesAreRoundedOneByOneAndTheirDifferenceStays)
{
    testata(1);
    riga(1, 1, u"A22"_s, 1, 100, 100);
    riga(1, 2, u"C04"_s, 1, 100, 100);
    riga(1, 3, u"C10"_s, 1, 100, 100);
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 10}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // A base of 300 gives 33.333 to each line. C10, the last, takes 33.334 so the incidences still
    // add up to 100.
    EXPECT_EQ(euro("33.333"), piede.ogIve.odIncid(u"A22"_s));
    EXPECT_EQ(euro("33.333"), piede.ogIve.odIncid(u"C04"_s));
    EXPECT_EQ(euro("33.334"), piede.ogIve.odIncid(u"C10"_s));
    Currency ripartite;
    for (const scIva &iva : piede.ogIve.ocCollIva) {
        // Each share is 10 × 33.333% = 3.333, rounded on its own to 3.33. The 0.01 left over goes
        // to no line.
        EXPECT_EQ(euro("3.33"), iva.odSValSpese) << iva.osIva.toStdString();
        ripartite += iva.odSpeseRipart;
    }
    EXPECT_EQ(euro("9.99"), ripartite);
    // The expense total stays 10 while the taxable base only gets the 9.99 actually split: 300 +
    // 9.99.
    EXPECT_EQ(Currency(10), piede.odTotSpese);
    EXPECT_EQ(euro("309.99"), piede.odTotImponibile);
}

TEST_F(RipartizioneTest, LinesWithoutAPositiveIncidenceTakeNoShare)
{
    testata(1);
    riga(1, 1, u"A22"_s, 1, 300, 300);
    riga(1, 2, u"C04"_s, 1, 0, 0);
    riga(1, 3, u"C10"_s, 1, -100, -100);
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 20}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // 300 of a base of 200 gives 150, the last line -50: they add up to 100, nothing to correct.
    EXPECT_EQ(Currency(150), piede.ogIve.odIncid(u"A22"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odIncid(u"C04"_s));
    EXPECT_EQ(Currency(-50), piede.ogIve.odIncid(u"C10"_s));
    // 20 × 150% = 30 goes entirely to A22, more than the expense itself. The zero and the negative
    // incidence take nothing.
    EXPECT_EQ(Currency(30), piede.ogIve.odSValSpese(u"A22"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odSValSpese(u"C04"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odSValSpese(u"C10"_s));
}

// Runs the exempt-document test once with VAT-exclusive and once with VAT-inclusive prices; the
// bool sets the header's PrezziIvati.
class RipartizioneEsente : public RipartizioneTest, public testing::WithParamInterface<bool>
{
};

TEST_P(RipartizioneEsente, AnExemptDocumentGivesEverythingToItsFirstLine)
{
    const bool ivati = GetParam();
    testata(1, {{"PrezziIvati", ivati ? u"S"_s : u"N"_s}});
    riga(1, 1, u"B00"_s, 1, 100, 100);
    riga(1, 2, u"ES10"_s, 1, 50, 50);
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 20}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // Neither line is taxable, so the document is exempt and the incidences stay zero.
    EXPECT_TRUE(piede.obFattEsente);
    EXPECT_FALSE(piede.ogIve.obEsiste(u"~§~Ç"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odIncid(u"B00"_s));
    // The whole 20 lands on B00, the first line, and none of it on ES10.
    EXPECT_EQ(ovunque(Currency(20)), livelli(u"B00"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    // With VAT-inclusive prices the gross share equals the net 20, since B00 adds no VAT.
    // Otherwise the gross field stays empty.
    EXPECT_EQ(ovunque(ivati ? Currency(20) : Currency()),
              livelli(u"B00"_s, ContoSpese, &ImportiRiepIva::odSValIvSpese));
    EXPECT_EQ(Currency(20), piede.ogIve.odSpeseRipart(u"B00"_s));
    EXPECT_EQ(Currency(), piede.ogIve.odSpeseRipart(u"ES10"_s));
    // B00's base becomes 100 + 20. The exempt total 170 is 100 + 50 + 20 and makes up the whole
    // invoice.
    EXPECT_EQ(Currency(120), piede.ogIve.odImpon(u"B00"_s));
    EXPECT_EQ(Currency(20), piede.ogIve.ogIva(u"B00"_s).odCPImpon(ContoSpese, true, {}, {}));
    EXPECT_EQ(Currency(20), piede.ogIve.ogIva(u"B00"_s).odCPImpon(ContoSpese, false, {}, {}));
    EXPECT_EQ(Currency(170), piede.odTotEsente);
    EXPECT_EQ(Currency(170), piede.odTotFattura);
}

INSTANTIATE_TEST_SUITE_P(Prezzi, RipartizioneEsente, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             // Names the two instances after the price mode, so the test names
                             // show which mode ran.
                             return info.param ? "Ivati" : "NonIvati";
                         });

TEST_F(RipartizioneTest, NothingButSplitExpensesIsAnError)
{
    testata(1);
    riga(1, 1, u"A22"_s, 1, 100, 100, {{"TipoRiga", u"D"_s}});
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 20}});

    calcola(1);

    // With its only line of TipoRiga "D", the split fails. It reports one error numbered 5 from
    // the split step, and the invoice total stays zero.
    EXPECT_EQ(1, piede.oiNumErrori);
    EXPECT_TRUE(piede.osErrori.startsWith(u"Errore n°5 : "_s)) << piede.osErrori.toStdString();
    EXPECT_TRUE(piede.osErrori.endsWith(u" in  CalcPiedeFat (Ripartizione IVA spese) \r\n"_s))
        << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odTotFattura);
}

TEST_F(RipartizioneTest, VatInclusiveSharesGetTheVatOfTheirLine)
{
    testata(1, {{"PrezziIvati", u"S"_s}});
    riga(1, 1, u"A22"_s, 1, 122, 122);
    riga(1, 2, u"C10"_s, 1, 110, 110);
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 20}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // Net of VAT both lines are 100 (122 at 22%, 110 at 10%), so each has an incidence of 50 and a
    // share of 10.
    EXPECT_EQ(Currency(50), piede.ogIve.odIncid(u"A22"_s));
    EXPECT_EQ(Currency(10), piede.ogIve.odSpeseRipart(u"A22"_s));
    // A22's gross share is 10 × 1.22 = 12.20; C10's below is 10 × 1.10 = 11.
    EXPECT_EQ(ovunque(euro("12.20")),
              livelli(u"A22"_s, ContoSpese, &ImportiRiepIva::odSValIvSpese));
    // Without a pension fund nothing rebuilds the VAT-inclusive amounts: the net ones stay
    // those of the expense rows.
    EXPECT_EQ(ovunque(Currency()), livelli(u"A22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(ovunque(Currency()), livelli(u"C10"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    EXPECT_EQ(ovunque(Currency(11)), livelli(u"C10"_s, ContoSpese, &ImportiRiepIva::odSValIvSpese));
    // Each line's base is 100 + 10 = 110, and A22's tax is 110 × 22% = 24.20.
    EXPECT_EQ(Currency(110), piede.ogIve.odImpon(u"A22"_s));
    EXPECT_EQ(euro("24.20"), piede.ogIve.odImpos(u"A22"_s));
    EXPECT_EQ(Currency(110), piede.ogIve.odImpon(u"C10"_s));
    EXPECT_EQ(Currency(220), piede.odTotImponibile);
}

TEST_F(RipartizioneTest, VatInclusiveSplitExpensesSurviveThePensionFund)
{
    testata(1, {{"PrezziIvati", u"S"_s}, {"PercRitAcc", 0}});
    // The A22 line is subject to withholding at a rate of 0, so only the pension fund row acts on
    // it.
    riga(1, 1, u"A22"_s, 1, 122, 122, {{"SoggRitAcc", u"S"_s}});
    riga(1, 2, u"C10"_s, 1, 110, 110);
    spesa(1, 1, u"TRR"_s, u"A22"_s, {{"Importo", 20}});
    tipoSpesa(u"CASSA"_s, u"P"_s, {{"RifStampa", u"C"_s}});
    // A 4% fund on code A22, taken on the 100 net of the subject line.
    spesa(1, 2, u"CASSA"_s, u"A22"_s,
          {{"Percentuale", 4}, {"CassaPrev", u"S"_s}, {"SoggRitAcc", u"S"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(100), piede.odTotImpRitAcc);
    // 4% of the net 100 gives a fund of 4.
    EXPECT_EQ(Currency(4), piede.ouTotCassaPrev);
    // The VAT-inclusive expenses are built again from the net ones: share 10 and fund 4.
    EXPECT_EQ(ovunque(Currency(14)), livelli(u"A22"_s, ContoSpese, &ImportiRiepIva::odSValSpese));
    // 14 × 1.22 = 17.08 for A22, while C10 keeps its gross 11 because it gets no fund.
    EXPECT_EQ(ovunque(euro("17.08")),
              livelli(u"A22"_s, ContoSpese, &ImportiRiepIva::odSValIvSpese));
    EXPECT_EQ(ovunque(Currency(11)), livelli(u"C10"_s, ContoSpese, &ImportiRiepIva::odSValIvSpese));
    EXPECT_EQ(Currency(10), piede.ogIve.odSpeseRipart(u"A22"_s));
    // A22's base is 100 + 10 + 4 = 114, with tax 114 × 22% = 25.08.
    EXPECT_EQ(Currency(114), piede.ogIve.odImpon(u"A22"_s));
    EXPECT_EQ(euro("25.08"), piede.ogIve.odImpos(u"A22"_s));
    EXPECT_EQ(Currency(110), piede.ogIve.odImpon(u"C10"_s));
    EXPECT_EQ(Currency(224), piede.odTotImponibile);
    // The invoice is 224 + 25.08 + 11 = 260.08, and the expenses are the split 20 plus the fund 4.
    EXPECT_EQ(euro("260.08"), piede.odTotFattura);
    EXPECT_EQ(Currency(24), piede.odTotSpese);
}
