// The run of the footer calculator: error list, reset between documents, header reading.

#include "footer/PiedeFixture.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every result that a run starts from; a run that ends early leaves them so.
void expectAzzerato(const scCalcPiedeFat &p)
{
    EXPECT_EQ(0, p.ogIve.ocCollIva.Conteggio());
    for (const Currency c :
         {p.odTotMerce, p.odTotEsente, p.odTotEsenteAppBol, p.odTotSpese, p.odTotFattura,
          p.odTotPagare, p.odTotImponibile, p.odTotIva, p.odTotBolli, p.odTotImpOmaggi,
          p.odTotOmaggiNoIva, p.odTotOmaggi, p.odTotImpRitAcc, p.odTotImpRitAccEff, p.odRitAcc,
          p.ouPercCassaPrev, p.ouTotCassaPrev})
        EXPECT_EQ(Currency(), c);
    EXPECT_FALSE(p.obFattEsente);
    EXPECT_FALSE(p.obApplScontoPag);
    EXPECT_FALSE(p.obOmaSIvaPres);
    EXPECT_FALSE(p.obOmaTotPres);
    EXPECT_FALSE(p.obBolliEsenti);
    EXPECT_TRUE(p.osGruppoBol.isEmpty() && p.osMastroBol.isEmpty() && p.osContoBol.isEmpty());
    EXPECT_TRUE(p.osCassaPrevGruppo.isEmpty() && p.osCassaPrevMastro.isEmpty()
                && p.osCassaPrevConto.isEmpty());
    EXPECT_EQ(0, p.oiNumSconti);
    EXPECT_EQ(0.0, p.odTotBolliScad);
    EXPECT_EQ(0, p.oiSpeseScadNum());
    EXPECT_EQ(0, p.ogSpese.Conteggio());
    EXPECT_EQ(0, p.ogSpesePerc.Conteggio());
    EXPECT_TRUE(AccessoPiedeProva::fase(p).isEmpty());
    EXPECT_FALSE(AccessoPiedeProva::recordsetAperto(p));
}

} // namespace

TEST_F(PiedeTest, AMissingHeaderIsTheRunsOnlyError)
{
    piede.CalcPiedeFat(2024, 123, false, -1);

    EXPECT_EQ(u"Errore n°0 : Non è stata trovata la testata del doc. 123 2024 in  CalcPiedeFat "
              u"(Lettura testata) \r\n"_s,
              piede.osErrori);
    EXPECT_EQ(1, piede.oiNumErrori);
    expectAzzerato(piede);
}

TEST_F(PiedeTest, ADocumentWithoutLinesIsAnErrorOnlyWhenAsked)
{
    testata(
        123,
        {{"Abbuono", 0.5}, {"Acconto", 100}, {"ScontoPag", u"2"_s}, {"FattDocumento", u"FT"_s}});

    piede.CalcPiedeFat(2024, 123, false, -1);

    EXPECT_EQ(u"Errore n°0 : Documento senza dettagli: 123 2024 in  CalcPiedeFat (Lettura "
              u"Dettagli Normali) \r\n"_s,
              piede.osErrori);
    EXPECT_EQ(1, piede.oiNumErrori);
    EXPECT_EQ(Currency::fromRaw(5000), piede.odAbbuono);
    EXPECT_EQ(Currency(100), piede.odAcconto);
    EXPECT_EQ(u"2"_s, piede.osScontoPag);
    EXPECT_EQ(Currency(2), piede.odScontoPag);
    EXPECT_EQ(Currency(), piede.odTotFattura);
    EXPECT_EQ(Currency(), piede.odTotPagare);

    piede.obErrNoDett = false;
    piede.CalcPiedeFat(2024, 123, false, -1);

    EXPECT_EQ(QString(), piede.osErrori);
    EXPECT_EQ(0, piede.oiNumErrori);
    EXPECT_EQ(Currency(100), piede.odAcconto);
}

TEST_F(PiedeTest, ADatabaseErrorEndsTheRunWithItsNumberAndPhase)
{
    testata(1);
    riga(1, 1, u"22"_s, 1, 100, 100);
    piede.osTabDett = u"FatDettMancante"_s;

    piede.CalcPiedeFat(2024, 1, false, -1);

    EXPECT_EQ(1, piede.oiNumErrori);
    EXPECT_TRUE(piede.osErrori.startsWith(u"Errore n°3"_s)) << piede.osErrori.toStdString();
    EXPECT_FALSE(piede.osErrori.startsWith(u"Errore n°0 "_s));
    EXPECT_TRUE(piede.osErrori.endsWith(u" in  CalcPiedeFat (Lettura Dettagli Normali) \r\n"_s))
        << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odTotFattura);
    EXPECT_EQ(Currency(), piede.odTotPagare);
    EXPECT_TRUE(AccessoPiedeProva::fase(piede).isEmpty());
    EXPECT_FALSE(AccessoPiedeProva::recordsetAperto(piede));
}

TEST_F(PiedeTest, NothingOfThePreviousDocumentStaysAfterAShortRun)
{
    testata(1, {{"ScontoPag", u"3"_s}, {"Acconto", 10}});
    riga(1, 1, u"22"_s, 2, 100, 200, {{"ScontoTot", u"10+5"_s}});
    riga(1, 2, u"22"_s, 1, 20, 20, {{"Omaggio", u"I"_s}});
    riga(1, 3, u"10"_s, 1, 30, 30, {{"Omaggio", u"S"_s}});
    calcola(1);
    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    ASSERT_NE(Currency(), piede.odTotFattura);
    ASSERT_TRUE(piede.obApplScontoPag && piede.obOmaSIvaPres && piede.obOmaTotPres);
    // What the pension-fund and stamp phases leave after a document of theirs.
    piede.ouPercCassaPrev = Currency(4);
    piede.ouTotCassaPrev = Currency(8);
    piede.osCassaPrevGruppo = u"40"_s;
    piede.osCassaPrevMastro = u"20"_s;
    piede.osCassaPrevConto = u"0005"_s;
    piede.odTotBolliScad = 4;
    AccessoPiedeProva::impostaSpeseScad(piede, {0.0, 2.0, 2.0});
    ASSERT_EQ(2, piede.oiSpeseScadNum());

    piede.CalcPiedeFat(2024, 99, false, -1);

    EXPECT_EQ(1, piede.oiNumErrori);
    expectAzzerato(piede);
}

TEST_F(PiedeTest, ASecondDocumentKeepsOnlyItsOwnResults)
{
    testata(1);
    riga(1, 1, u"22"_s, 1, 100, 100);
    riga(1, 2, u"10"_s, 1, 50, 50, {{"ScontoTot", u"10"_s}});
    testata(2, {{"Acconto", 5}});
    riga(2, 1, u"22"_s, 1, 10, 10);
    calcola(1);
    ASSERT_EQ(2, piede.ogIve.ocCollIva.Conteggio());

    calcola(2);

    EXPECT_EQ(0, piede.oiNumErrori);
    EXPECT_EQ(1, piede.ogIve.ocCollIva.Conteggio());
    EXPECT_EQ(Currency::fromRaw(122000), piede.odTotFattura);
    EXPECT_EQ(Currency::fromRaw(72000), piede.odTotPagare);
    EXPECT_EQ(1, piede.oiNumSconti);
    EXPECT_EQ(0.0, piede.odTotMerceSco(2));
}

TEST_F(PiedeTest, TheErrorListHoldsThirtyEntriesThenOneLineOfPoints)
{
    for (int i = 1; i <= 32; ++i)
        AccessoPiedeProva::accodaErrore(piede, i, u"errore "_s + QString::number(i));

    EXPECT_EQ(32, piede.oiNumErrori);
    EXPECT_EQ(30, piede.osErrori.count(u"\r\n"_s));
    EXPECT_TRUE(piede.osErrori.startsWith(u"Errore n°1 : errore 1 in  CalcPiedeFat () \r\n"_s));
    EXPECT_TRUE(piede.osErrori.endsWith(u"errore 30 in  CalcPiedeFat () \r\n.............."_s));
}

TEST_F(PiedeTest, StampsPerDueDateCountOnlyWhenThereAreSome)
{
    EXPECT_EQ(0, piede.oiSpeseScadNum());

    AccessoPiedeProva::impostaSpeseScad(piede, {0.0, 1.5});
    EXPECT_EQ(1, piede.oiSpeseScadNum());
    AccessoPiedeProva::impostaSpeseScad(piede, {0.0, 0.0, 0.0});
    EXPECT_EQ(2, piede.oiSpeseScadNum());
    piede.odSpeseScad(2, 1.81);
    EXPECT_EQ(1.81, piede.odSpeseScad(2));
    EXPECT_EQ(9, vbtest::errorOf([&] { piede.odSpeseScad(3); }));
}

struct CasoScontoPag
{
    const char *nome;
    QString scontoPag;
    QString osScontoPag;
    qint64 odScontoPag; // ten-thousandths
};

class ScontoPagTestata : public PiedeTest, public testing::WithParamInterface<CasoScontoPag>
{
};

TEST_P(ScontoPagTestata, TheChainIsTrimmedAndTotalled)
{
    testata(1, {{"ScontoPag", GetParam().scontoPag}});
    riga(1, 1, u"22"_s, 1, 100, 100);

    calcola(1);

    EXPECT_EQ(GetParam().osScontoPag, piede.osScontoPag);
    EXPECT_EQ(Currency::fromRaw(GetParam().odScontoPag), piede.odScontoPag);
}

INSTANTIATE_TEST_SUITE_P(
    Catene, ScontoPagTestata,
    testing::Values(CasoScontoPag{"DueGradini", u"  10+5 "_s, u"10+5"_s, 145000},
                    CasoScontoPag{"SoloSpazi", u"   "_s, QString(), 0},
                    CasoScontoPag{"NonValida", u"10+-5"_s, u"10+-5"_s, 0}),
    [](const testing::TestParamInfo<CasoScontoPag> &info) { return info.param.nome; });

TEST_F(PiedeTest, TheWithholdingRunCountsOnlyItsLinesAndNoStamps)
{
    testata(1);
    riga(1, 1, u"22"_s, 1, 100, 100, {{"SoggRitAcc", u"S"_s}});
    riga(1, 2, u"22"_s, 1, 50, 50);

    piede.CalcPiedeFat(2024, 1, true, -1);

    EXPECT_EQ(0, piede.oiNumErrori);
    EXPECT_EQ(Currency(100), piede.odTotImponibile);
    EXPECT_EQ(Currency(), piede.odRitAcc);
    EXPECT_EQ(Currency(), piede.odTotBolli);
    EXPECT_TRUE(piede.obBolliEsenti);
    EXPECT_EQ(0, piede.oiSpeseScadNum());
}
