// Whole documents of four fixture invoices, compared byte for byte with their golden files
// (tests/data/einvoice) and checked against the schema.

#include "ScaFatDocFixture.h"
#include "support/golden.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// Invoice 15 written whole, with a company bank, a payment of one due date at 30 days and a
/// second VAT code (10 %).
class ScaFatInteroTest : public ScaFatDocTest
{
protected:
    // Data shared by all four documents: VAT code 10, bank B1, payment type BB mapped to MP05, and
    // payment BB30 on that type.
    ScaFatInteroTest()
    {
        tdb.inserisci("TabIva", {{"Iva", u"10"_s}, {"Aliquota", 10}});
        bancaB1();
        tdb.inserisci("PagTipi", {{"PagTipo", u"BB"_s}, {"FETipPag", u"MP05"_s}});
        tdb.inserisci("Pagamenti", {{"Pagamento", u"BB30"_s},
                                    {"PagTipo", u"BB"_s},
                                    {"NumScad", 1},
                                    {"Decorrenza", u"F"_s},
                                    {"Periodicita", u"M"_s},
                                    {"NumGGMM", 1}});
    }
    /// Writes the document and compares it with its golden file; an empty list of missing
    /// fields goes with a valid document.
    void confronta(const QString &nome)
    {
        const QString testo = scrivi();
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        // A written document must leave no file at osNomeFileXml.
        EXPECT_FALSE(QFile::exists(motore.osNomeFileXml));
        sc_test::confrontaGolden(u"einvoice/"_s + nome, testo);
        SC_EXPECT_FATTURAPA_VALIDA(testo);
    }
};

} // namespace

TEST_F(ScaFatInteroTest, ItalianInvoiceWithTwoVatCodesAndADiscountChain)
{
    fattura({{"Pagamento", u"BB30"_s}, {"FEBanca", u"B1"_s}, {"FEBeneficiario", u"Ditta Prova"_s}});
    fe({});
    // 2 × 50 = 100, less 10 % gives 90, less 5 % of that gives 85.5, the stored ValTotale.
    riga(1, {{"Articolo", u"VT-6"_s},
             {"UM", u"PZ"_s},
             {"Qta", 2},
             {"ValUnitario", 50},
             {"ValTotale", 85.5},
             {"ScontoTot", u"10+5"_s}});
    // 3 × 20 = 60 at the second VAT code, so the summary gets two rates.
    riga(2, {{"Descrizione", u"Bulloni"_s},
             {"Iva", u"10"_s},
             {"Qta", 3},
             {"ValUnitario", 20},
             {"ValTotale", 60}});
    spesa(1, u"TRA"_s, u"22"_s, 10, {{"Descrizione", u"Trasporto"_s}, {"TipoAddebito", u"I"_s}});
    confronta(u"fattura_italiana.xml"_s);
}

TEST_F(ScaFatInteroTest, LevelledArticleUnderL)
{
    fattura();
    fe({{"FENoStampaLivelli", u"L"_s}});
    riga(1, {{"Descrizione", u"Maglia"_s}, {"Qta", 2}, {"ValUnitario", 12.5}, {"ValTotale", 25}});
    for (const auto &[taglia, riga] : {std::pair{u"42", 1}, {u"44", 1}})
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 15},
                                 {"RigLiv", riga},
                                 {"Livello1", QString::fromUtf16(taglia)},
                                 {"Livello2", u""_s},
                                 {"Qta", 1},
                                 {"ValUnitario", 12.5},
                                 {"ValTotale", 12.5}});
    confronta(u"articolo_livelli.xml"_s);
}

TEST_F(ScaFatInteroTest, SelfBillingWithWithholdingAndAPensionFund)
{
    // TD17: the supplier is a French company, the company the buyer.
    tdb.esegui(u"UPDATE FattDocumenti SET FETipoDoc = 'TD17', AFornitore = '2'"_s);
    // A foreign buyer: country F, a VAT number, and empty CodFisc and Pr.
    tdb.esegui(u"UPDATE PianoConti SET Stato = 'F', PartIva = '12345678901', CodFisc = '', "
               "Indirizzo = 'Rue de la Paix 3', CAP = '75002', Comune = 'Paris', Pr = ''"_s);
    motore.mbAutofattura = true;
    // Self-billing numbers carry their register's prefix.
    fattura({{"Tipo", u"2"_s}, {"PercRitAcc", 20}, {"PreDoc", u"AF"_s}});
    fe({});
    riga(1, {{"Descrizione", u"Consulenza"_s},
             {"ValUnitario", 1000},
             {"ValTotale", 1000},
             {"SoggRitAcc", u"S"_s}});
    // A pension-fund expense of amount 0 at 4 %, the percentage set in both the expense table and
    // the invoice row, and marked as subject to withholding.
    spesa(1, u"CP"_s, u"22"_s, 0,
          {{"Descrizione", u"Cassa previdenza"_s}, {"TipoAddebito", u"P"_s}, {"Percentuale", 4}},
          {{"Percentuale", 4}, {"CassaPrev", u"S"_s}, {"SoggRitAcc", u"S"_s}});
    confronta(u"autofattura_td17.xml"_s);
}

TEST_F(ScaFatInteroTest, CreditNoteWithTransportDocuments)
{
    // NotaVar with TD04 and sign "-" make the document a credit note, referring to document 98 of
    // 28 February.
    tdb.esegui(u"UPDATE Causali SET NotaVar = 's'"_s);
    tdb.esegui(u"UPDATE FattDocumenti SET FETipoDoc = 'TD04', Segno = '-'"_s);
    fattura({{"NumDocOrig", 98}, {"PreDocOrig", u"."_s}, {"DataDocOrig", QDate(2024, 2, 28)}});
    fe({});
    // Two transport documents, reference 3 as number 12 of 20 February and reference 4 as number
    // 13 of 22 February.
    for (const auto &[numRif, numDoc, giorno] : {std::tuple{3, 12, 20}, {4, 13, 22}})
        tdb.inserisci("DdtTest", {{"Anno", 2024},
                                  {"NumRif", numRif},
                                  {"NumDoc", numDoc},
                                  {"PreDoc", u"."_s},
                                  {"DataDoc", QDate(2024, 2, giorno)},
                                  {"FattDocumento", u"FT"_s}});
    const auto daDdt = [](int numRif) {
        return QList<Campo>{{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", numRif}};
    };
    riga(1, daDdt(3) + QList<Campo>{{"Descrizione", u"Vite difettose"_s}});
    riga(2, daDdt(4)
                + QList<Campo>{{"Descrizione", u"Dadi resi"_s},
                               {"Qta", 4},
                               {"ValUnitario", 2.5},
                               {"ValTotale", 10}});
    // 10 × 0.3 = 3, the stored ValTotale.
    riga(3, daDdt(4)
                + QList<Campo>{{"Descrizione", u"Rondelle rese"_s},
                               {"Qta", 10},
                               {"ValUnitario", 0.3},
                               {"ValTotale", 3}});
    confronta(u"nota_credito_ddt.xml"_s);
}
