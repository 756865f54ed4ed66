// Expense, payment-discount, free-goods, text, command and lot lines of the print engine.

#include "ZornaCorpoFixture.h"
#include "footer/scIva.h"
#include "runtime/VbError.h"

using namespace Qt::Literals::StringLiterals;

// Unparameterised tests use CorpoTest's setup unchanged.
class ZornaCorpoAltreTest : public CorpoTest
{
};

// One expense case. It holds the inputs (payment discount, charge type, whether key "7" holds a
// stored percentage amount, pension-fund flag) and the texts the line must show.
struct CasoSpesa
{
    const char *nome;
    bool scontata;
    QString tipoAddebito;
    bool chiave, cassaPrev;
    QString rigPrz;     // as text
    QString przTot;     // as text
    QString rigSco;     // C_RigSco and C_RigScoOma
    QString cassaPrevS; // C_TotCassaPrevS
};

class SpeseCorpo : public CorpoTest, public testing::WithParamInterface<CasoSpesa>
{
};

TEST_P(SpeseCorpo, ResultByCase)
{
    const CasoSpesa &c = GetParam();
    // A 3 payment discount, 40 of pension fund and 1000 of base. Worked: "ScontataAltra" with an
    // amount of 20 gives "19,40", which is 20 less 3 %. "ScontataMemorizzata" takes the 50 stored
    // under key "7" and gives "48,50".
    piede().odScontoPag = c.scontata ? Currency(3) : Currency();
    piede().ouTotCassaPrev = Currency(40);
    piede().odTotImpRitAccEff = Currency(1000);
    // Key "7" matches FatSpese.Riga 7 of the line below; without it a percentage charge has no
    // stored amount.
    if (c.chiave)
        piede().ogSpesePerc.ScriviValuta(u"7"_s, true, Currency(50));
    m.FlagScoPagSuDett = true;
    m.riga(u"SP"_s, {{u"Spese.Descrizione"_s, Variant(u"Trasporto"_s)},
                     {u"Spese.SoggScontoPagam"_s, Variant(u"s"_s)},
                     {u"Spese.TipoAddebito"_s, Variant(c.tipoAddebito)},
                     {u"Spese.AddebitoIva"_s, Variant(u"N"_s)},
                     {u"FatSpese.Riga"_s, Variant(qint16(7))},
                     {u"FatSpese.CassaPrev"_s, Variant(c.cassaPrev ? u"S"_s : u"N"_s)},
                     {u"FatSpese.Percentuale"_s, Variant(2.5)},
                     {u"FatSpese.Importo"_s, Variant(Currency(20))},
                     {u"FatSpese.Iva"_s, Variant(u"22"_s)}});

    // Pension-fund lines are composed as kind 23, all other expense lines as kind 4.
    componi(c.cassaPrev ? 23 : 4);

    EXPECT_EQ(u"Trasporto"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Trasporto"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(c.rigPrz, txt(u"C_RigPrz"_s));
    EXPECT_EQ(c.przTot, txt(u"C_PrzTot"_s));
    EXPECT_EQ(8, tipo(u"C_PrzTot"_s));
    EXPECT_EQ(c.rigSco, txt(u"C_RigSco"_s));
    EXPECT_EQ(c.rigSco, txt(u"C_RigScoOma"_s));
    EXPECT_EQ(c.cassaPrevS, txt(u"C_TotCassaPrevS"_s));
    // C_TotCassaPrev switches type with the case: 6 when the pension text is filled, 8 when it is
    // empty.
    EXPECT_EQ(c.cassaPrevS.isEmpty() ? 8 : 6, tipo(u"C_TotCassaPrev"_s));
    EXPECT_EQ(u"22"_s, txt(u"C_IVA"_s));
    // The 1000 base set above appears only on the pension-fund line.
    EXPECT_EQ(c.cassaPrev ? u"1.000,00"_s : QString(), txt(u"C_ImpCassaPrevS"_s));
    // "P" exposes the 2.5 percentage, "s" the 20 amount, and any other type leaves the text empty.
    if (c.tipoAddebito == u"P"_s) {
        EXPECT_EQ(2.5, val(u"C_SpesePerc"_s).toDouble());
        EXPECT_EQ(6, tipo(u"C_SpesePerc"_s));
        EXPECT_EQ(u"2,5"_s, txt(u"C_SpesePercS"_s));
    } else if (c.tipoAddebito == u"s"_s) {
        EXPECT_EQ(Currency(20), val(u"C_SpesePerc"_s).toCurrency());
        EXPECT_EQ(8, tipo(u"C_SpesePerc"_s));
        EXPECT_EQ(u"20"_s, txt(u"C_SpesePercS"_s));
    } else {
        EXPECT_EQ(u""_s, txt(u"C_SpesePercS"_s));
    }
}

// With no stored key, the discounted percentage case shows "0,00" and no unit price. The
// undiscounted "SenzaChiave" case leaves every price text empty.
INSTANTIATE_TEST_SUITE_P(Casi, SpeseCorpo,
                         testing::Values(CasoSpesa{"ScontataMemorizzata", true, u"P"_s, true, false,
                                                   u"50"_s, u"48,50"_s, u"3"_s, QString()},
                                         CasoSpesa{"ScontataSenzaChiave", true, u"P"_s, false,
                                                   false, QString(), u"0,00"_s, u"3"_s, QString()},
                                         CasoSpesa{"ScontataAltra", true, u"F"_s, true, false,
                                                   u"20"_s, u"19,40"_s, u"3"_s, QString()},
                                         CasoSpesa{"CassaPrevidenza", true, u"s"_s, true, true,
                                                   QString(), u"40"_s, QString(), u"40,00"_s},
                                         CasoSpesa{"Memorizzata", false, u"P"_s, true, false,
                                                   QString(), u"50"_s, QString(), QString()},
                                         CasoSpesa{"SenzaChiave", false, u"s"_s, false, false,
                                                   QString(), QString(), QString(), QString()},
                                         CasoSpesa{"Altra", false, u"F"_s, true, false, QString(),
                                                   u"20"_s, QString(), QString()}),
                         [](const testing::TestParamInfo<CasoSpesa> &info) {
                             // Each name becomes the test's suffix, so names must be unique
                             // identifiers.
                             return info.param.nome;
                         });

// AddebitoIva "r" drops the code "15" from C_IVA and leaves the pension base empty.
TEST_F(ZornaCorpoAltreTest, ExpenseChargedBackWithoutVatHasNoVatCode)
{
    m.riga(u"SP"_s, {{u"Spese.Descrizione"_s, Variant(u"Bolli"_s)},
                     {u"Spese.SoggScontoPagam"_s, Variant(u"N"_s)},
                     {u"Spese.TipoAddebito"_s, Variant(u"F"_s)},
                     {u"Spese.AddebitoIva"_s, Variant(u"r"_s)},
                     {u"FatSpese.Riga"_s, Variant(qint16(1))},
                     {u"FatSpese.CassaPrev"_s, Variant(u"N"_s)},
                     {u"FatSpese.Importo"_s, Variant(Currency(2))},
                     {u"FatSpese.Iva"_s, Variant(u"15"_s)}});
    componi(4);
    EXPECT_EQ(u""_s, txt(u"C_IVA"_s));
    EXPECT_EQ(u""_s, txt(u"C_ImpCassaPrev"_s));
}

TEST_F(ZornaCorpoAltreTest, PaymentDiscountSummaryAndVatLines)
{
    // With the title flag set, kind 5 prints the discount string verbatim after its label, with no
    // amounts.
    piede().osScontoPag = u"3+2"_s;
    m.mbTitoloScoPag = true;
    componi(5);
    EXPECT_EQ(u"Sconto pagamento %: 3+2"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Sconto pagamento %: 3+2"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(u""_s, txt(u"C_ScPaImponibile"_s));
    EXPECT_EQ(u""_s, txt(u"C_PrzTot"_s));

    // With a current VAT entry and the flag off, kind 5 describes one rate: code 22, base 1000,00
    // and discount 30,00.
    scIva iva;
    iva.osIva = u"22"_s;
    iva.odBaseScoPagam = Currency(1000);
    iva.odTotScoPagam = Currency(30);
    m.mbTitoloScoPag = false;
    m.IvaCorrente = &iva;
    componi(5);
    EXPECT_EQ(u"C.I.:22 Imp.: 1.000,00 sc.: 30,00"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"22"_s, txt(u"C_ScPaAliquota"_s));
    EXPECT_EQ(Currency(1000), val(u"C_ScPaImponibile"_s).toCurrency());
    EXPECT_EQ(6, tipo(u"C_ScPaImponibile"_s));
    EXPECT_EQ(Currency(30), val(u"C_ScPaSconto"_s).toCurrency());
    EXPECT_EQ(6, tipo(u"C_ScPaSconto"_s));

    // With neither the title flag nor a current entry, kind 5 throws VbError.
    m.IvaCorrente = nullptr;
    EXPECT_THROW(componi(5), VbError);
}

TEST_F(ZornaCorpoAltreTest, FreeGoodsTotalAndTextLines)
{
    // Kind 10 is the free-goods total, taking 15 from the footer.
    piede().odTotOmaggi = Currency(15);
    componi(10);
    EXPECT_EQ(u"Totale omaggio:"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(Currency(15), val(u"C_PrzTot"_s).toCurrency());
    EXPECT_EQ(u""_s, txt(u"C_ScPaSconto"_s));

    // Kinds 8, 11, 40 and 41 only copy TestoRigaCorpo into C_RigDesArtLiv; an empty text leaves
    // all three fields empty.
    for (const qint16 kind : {8, 11, 40, 41}) {
        m.TestoRigaCorpo = QString();
        componi(kind);
        EXPECT_EQ(u""_s, txt(u"C_RigDesArt"_s)) << kind;
        EXPECT_EQ(u""_s, txt(u"C_RigDesArtLiv"_s)) << kind;
        EXPECT_EQ(u""_s, txt(u"C_PrzTot"_s)) << kind;
        m.TestoRigaCorpo = u"* = Merce omaggio"_s;
        componi(kind);
        EXPECT_EQ(u"* = Merce omaggio"_s, txt(u"C_RigDesArtLiv"_s)) << kind;
    }
}

TEST_F(ZornaCorpoAltreTest, InfoLinesCarryTheirLabels)
{
    // A command line "SS". Kind 20 labels the bank and kind 21 the payment terms. Kind 15 prefixes
    // slot 5 with its label. Kind 16 prints slot 6 bare.
    rigaArticolo(
        {{u"FatDett.TipoRiga"_s, Variant(u"C"_s)}, {u"FatDett.Comando"_s, Variant(u"SS"_s)}});
    componi(20);
    EXPECT_EQ(u"Banca d'appoggio: "_s, txt(u"C_SSDescr"_s));
    EXPECT_EQ(u""_s, txt(u"C_SSValore"_s));
    EXPECT_EQ(u"Banca d'appoggio: "_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"Banca d'appoggio: "_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(u"SS"_s, txt(u"C_Comando"_s));
    componi(21);
    EXPECT_EQ(u"Modalita' di pagamento: "_s, txt(u"C_RigDesArt"_s));
    m.RigheFinali[5] = u"furgone"_s;
    componi(15);
    EXPECT_EQ(u"Consegna mezzo: furgone"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"furgone"_s, txt(u"C_SSValore"_s));
    m.RigheFinali[6] = u"libero"_s;
    componi(16);
    EXPECT_EQ(u""_s, txt(u"C_SSDescr"_s));
    EXPECT_EQ(u"libero"_s, txt(u"C_RigDesArt"_s));
}

TEST_F(ZornaCorpoAltreTest, TotalsLineShowsTheRunningTotal)
{
    // The running total starts at 0 and adds 10, 20 and 30 over three kind-1 lines, so the "TT"
    // line (kind 18) shows 60 as a number of type 5.
    m.mdTotParziale = 0;
    for (const int importo : {10, 20, 30}) {
        rigaArticolo({{u"FatDett.ValTotale"_s, Variant(Currency(importo))}});
        componi(1);
    }
    rigaArticolo(
        {{u"FatDett.TipoRiga"_s, Variant(u"C"_s)}, {u"FatDett.Comando"_s, Variant(u"TT"_s)}});
    m.TestoRigaCorpo = u"TOTALE"_s;
    componi(18);
    EXPECT_EQ(60.0, val(u"C_PrzTot"_s).toDouble());
    EXPECT_EQ(5, tipo(u"C_PrzTot"_s));
    EXPECT_EQ(60.0, val(u"C_TotParz"_s).toDouble());
    EXPECT_EQ(5, tipo(u"C_TotParz"_s));
    EXPECT_EQ(u"TOTALE"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"TOTALE"_s, txt(u"C_DescTot"_s));
    EXPECT_EQ(u"TT"_s, txt(u"C_Comando"_s));

    // Kind 17 for "TD" keeps the command but clears the description and the price.
    rigaArticolo(
        {{u"FatDett.TipoRiga"_s, Variant(u"C"_s)}, {u"FatDett.Comando"_s, Variant(u"TD"_s)}});
    componi(17);
    EXPECT_EQ(u"TD"_s, txt(u"C_Comando"_s));
    EXPECT_EQ(u""_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u""_s, txt(u"C_PrzTot"_s));
}

TEST_F(ZornaCorpoAltreTest, FinalLinesPrintOnlyFilledSlots)
{
    // With every slot empty, nothing is recorded as printed.
    bool piena = false;
    m.StampaRigheFinali(piena);
    EXPECT_TRUE(m.stampate.isEmpty());

    // Slot 3 has no section of its own here.
    m.RigheFinali[2] = u"10/04/2024"_s;
    // Two slots are filled but only one pair is recorded, (12, 32), from the delivery-date slot.
    m.RigheFinali[3] = u"30 giorni"_s;
    m.StampaRigheFinali(piena);
    EXPECT_EQ((QList<std::pair<int, int>>{{12, 32}}), m.stampate);
    EXPECT_EQ(u"Data consegna: 10/04/2024"_s, txt(u"C_RigDesArt"_s));

    // Emptying the slots makes the next call print nothing again; stampate is cleared by hand.
    m.SvuotaRigheFinali();
    m.stampate.clear();
    m.StampaRigheFinali(piena);
    EXPECT_TRUE(m.stampate.isEmpty());
}

// A procedure names itself while it runs, and gives the caller's name back when it returns: an
// entry added after it names the caller, never the procedure that ran last.
TEST_F(ZornaCorpoAltreTest, TheEndOfBodyLineLeavesTheCallersNameForLaterEntries)
{
    // Kind 8 runs under the caller's name; afterwards the name is restored, so the queued error
    // below reads "in AvviaStampa".
    m.NomeProcCorrente = u"AvviaStampa"_s;
    m.TestoRigaCorpo = u"Fine"_s;
    componi(8);
    EXPECT_EQ(u"Fine"_s, txt(u"C_RigDesArt"_s));
    EXPECT_EQ(u"AvviaStampa"_s, m.NomeProcCorrente);
    m.AzzeraErrori();
    m.AccodaErrore(0, u"avviso"_s);
    EXPECT_EQ(u"Errore n°0 : avviso in AvviaStampa di Zorna\r\n"_s, m.msErrori);
}

class LottoCorpo : public CorpoTest
{
protected:
    LottoCorpo()
    {
        // With two quantity decimals, 1234.5 becomes "1.234,50" in L_RigQtaStrG, while L_RigQtaStr
        // shows "1.234,5".
        Programma().DecimaliQta = 2;
        rigaArticolo();
        m.riga(u"L"_s, {{u"FattRintraccia.Lotto"_s, Variant(u"L2601A"_s)},
                        {u"FattRintraccia.Qta"_s, Variant(1234.5)},
                        {u"FattRintraccia.GruppoCliFor"_s, Variant(u"12"_s)},
                        {u"FattRintraccia.MastroCliFor"_s, Variant(u"20"_s)},
                        {u"FattRintraccia.ContoCliFor"_s, Variant(u"0001"_s)},
                        {u"FattRintraccia.NrProgLotto"_s, Variant(qint16(3))},
                        {u"FattRintraccia.Articolo"_s, Variant(u"SIL-300"_s)},
                        {u"Lotti.Descrizione"_s, Variant(u"Lotto di marzo"_s)},
                        {u"Lotti.DataScadenza"_s, Variant(vb::DateSerial(2027, 3, 31))},
                        {u"Lotti.Categoria"_s, Variant(u"A"_s)},
                        {u"Lotti.Trattamento"_s, Variant(u"B"_s)},
                        {u"Lotti.Confezione"_s, Variant(u"C"_s)},
                        {u"Lotti.Specie"_s, Variant(u"D"_s)},
                        {u"Pianoconti.Descrizione"_s, Variant(u"Fornitore"_s)},
                        {u"Articoli.Descrizione"_s, Variant(u"Silicone"_s)}});
    }
};

TEST_F(LottoCorpo, QuantityTextsOnlyForSeveralLots)
{
    // With one lot the quantity texts stay empty; with TotLotti at 2 both are filled.
    m.riga(u"D"_s, {{u"TotLotti"_s, Variant(1)}});
    componi(30);
    EXPECT_EQ(u"L2601A"_s, txt(u"C_RigCodArt"_s));
    EXPECT_EQ(u"Lotto di marzo"_s, txt(u"C_RigDesArtLiv"_s));
    EXPECT_EQ(1234.5, val(u"C_RigQta"_s).toDouble());
    EXPECT_EQ(u""_s, txt(u"L_RigQtaStr"_s));
    EXPECT_EQ(u""_s, txt(u"L_RigQtaStrG"_s));
    // The supplier code joins group, master and account with dashes: "12", "20", "0001" give
    // "12-20-0001".
    EXPECT_EQ(u"12-20-0001"_s, txt(u"L_CodForn"_s));
    EXPECT_EQ(u"Fornitore"_s, txt(u"L_DescForn"_s));
    EXPECT_EQ(3, val(u"L_NrProgLotto"_s).toInt());
    EXPECT_EQ(2, tipo(u"L_NrProgLotto"_s));
    EXPECT_EQ(vb::DateSerial(2027, 3, 31), val(u"L_DataScad"_s).toDate());
    EXPECT_EQ(7, tipo(u"L_DataScad"_s));
    EXPECT_EQ(u"D"_s, txt(u"L_Specie"_s));
    EXPECT_EQ(u""_s, txt(u"C_PrzTot"_s));

    m.riga(u"D"_s, {{u"TotLotti"_s, Variant(2)}});
    componi(30);
    EXPECT_EQ(u"1.234,5"_s, txt(u"L_RigQtaStr"_s));
    EXPECT_EQ(u"1.234,50"_s, txt(u"L_RigQtaStrG"_s));
}

TEST_F(LottoCorpo, AnEmptySupplierLeavesTheDashes)
{
    // With all three parts empty the joined code still keeps both dashes, "--".
    m.riga(u"L"_s, {{u"FattRintraccia.GruppoCliFor"_s, Variant(QString())},
                    {u"FattRintraccia.MastroCliFor"_s, Variant(QString())},
                    {u"FattRintraccia.ContoCliFor"_s, Variant(QString())}});
    componi(30);
    EXPECT_EQ(u"--"_s, txt(u"L_CodForn"_s));
}
