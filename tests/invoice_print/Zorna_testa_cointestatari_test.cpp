/*
 * Checks ElabTestaCointestatari, which splits the invoice total among the customer and the
 * co-holders of its group and writes them to numbered header fields, index 0 for the customer and
 * 1 onward for co-holders. The fixture places customer 01-02-0003 in group "C1", sets the listing
 * template and a footer total of 1000; cointestatario adds a co-holder account and its share, and
 * elabora loads the invoice and runs the customer step and then the co-holder step. The tests
 * cover how shares and amounts are derived, the 20 co-holder limit, clearing of earlier slots,
 * names and codes, and the listing built from templates by Zorna::ElabStringa.
 */
#include "ZornaCliente.h"
#include "footer/scCalcPiedeFat.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Between §RigIni§ and §RigFin§ is the block repeated for each holder; the §M-UL§ section is kept
// for every holder but the last, so lines are separated by CRLF with none after the last.
const QString ModelloBase = u"Suddivisione percentuali:\r\n§RigIni§§RagSoc§ (§CodFisc§) - "
                            "§Perc§%§M-UL§\r\n§/M-UL§§RigFin§"_s;

/// Customer 01-02-0003 (tax code RSSMRA80A01H501U) in the co-holder group "C1"; the co-holders
/// are accounts 01-02-0101 and on, named "Cointestatario <n>".
class ZornaCointestatari_test : public ClienteTest
{
protected:
    // The customer's own tax code and VAT number are set so listings can show them beside the
    // co-holders'.
    ZornaCointestatari_test()
    {
        aggiornaCliente(u"Cointest = 'C1', CodFisc = 'RSSMRA80A01H501U', "
                        "PartIva = '01234567890'"_s);
        tdb.inserisci("PdcCointTest", {{"Cointest", u"C1"_s}, {"Descrizione", u"Eredi"_s}});
        m.msCointDetBase = ModelloBase;
        totale(1000);
    }

    // Account code "01" plus n padded to two digits: 3 gives "0103", 25 gives "0125".
    QString conto(int n) { return u"01"_s + QString::number(n).rightJustified(2, u'0'); }
    /// A co-holder account n with its share in the group (a null QVariant: none set).
    void cointestatario(int n, const QVariant &perc,
                        const QList<sc_test::TestDb::Campo> &altri = {},
                        const QString &gruppo = u"C1"_s)
    {
        // Default account fields; co-holder n is named "Cointestatario n" with codes "CF<n>" and
        // "PI<n>".
        QList<sc_test::TestDb::Campo> campi = {
            {"Gruppo", u"01"_s},           {"Mastro", u"02"_s},
            {"Conto", conto(n)},           {"RagSoc", u"Cointestatario %1"_s.arg(n)},
            {"CodFisc", u"CF%1"_s.arg(n)}, {"PartIva", u"PI%1"_s.arg(n)}};
        // Each field in altri replaces the default of the same name or is added, so a null
        // QVariant writes NULL in place of the default.
        for (const sc_test::TestDb::Campo &a : altri) {
            campi.removeIf([&](const sc_test::TestDb::Campo &c) { return c.nome == a.nome; });
            campi.append(a);
        }
        tdb.inserisci("PianoConti", campi);
        // The membership row carries the share; a null perc stores no share, which the engine
        // counts as 0 and reports.
        tdb.inserisci("PdcCointDett", {{"Cointest", gruppo},
                                       {"Gruppo", u"01"_s},
                                       {"Mastro", u"02"_s},
                                       {"Conto", conto(n)},
                                       {"Perc", perc}});
    }
    // Writes the document total straight into the footer calculation object, where it stays until
    // set again.
    void totale(double importo) { m.mgCalcPiede().odTotFattura = Currency::fromDouble(importo); }
    /// The customer's values, then the co-holders', as the header loader runs them.
    void elabora()
    {
        carica();
        m.ElabTestaCliente();
        m.ElabTestaCointestatari();
    }
    // Reads a header field as a number; a missing field reads as 0 in the tests that expect it.
    double numero(const QString &nome) { return m.CampiTesta().LeggiVar(nome).toDouble(); }
};

// Shares 40, 0 and 0 with total 1000: the 60 left over is shared equally by the customer and the
// two co-holders with share 0, 20 each, giving amounts 200, 400, 200, 200.
TEST_F(ZornaCointestatari_test, SharesAndAmountsSplitTheDocumentTotal)
{
    cointestatario(1, 40);
    cointestatario(2, 0);
    cointestatario(3, 0);
    elabora();

    EXPECT_EQ(u"Eredi"_s, testa(u"T_CointDescr"_s));
    // The count includes the customer: three co-holders give 4.
    EXPECT_EQ(4, numero(u"T_CointNum"_s));
    EXPECT_EQ(2, numero(u"T_CointTipo"_s));
    EXPECT_EQ(2, m.CampiTesta().TipoValore(u"T_CointNum"_s));
    const double perc[] = {20, 40, 20, 20};
    const double importi[] = {200, 400, 200, 200};
    for (int k = 0; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(perc[k], numero(u"T_CointPerc%1"_s.arg(k))) << k;
        EXPECT_DOUBLE_EQ(importi[k], numero(u"T_CointImporto%1"_s.arg(k))) << k;
        EXPECT_EQ(5, m.CampiTesta().TipoValore(u"T_CointImporto%1"_s.arg(k))) << k;
    }
    EXPECT_EQ(u"Cointestatario 2"_s, testa(u"T_CointRagSoc2"_s));
    EXPECT_EQ(u"CF3"_s, testa(u"T_CointCodFisc3"_s));
    // Slots past the last co-holder read empty.
    EXPECT_EQ(QString(), testa(u"T_CointRagSoc4"_s));
    EXPECT_EQ(0, m.miNumErrori);
}

// Type 1 when no share is set, 2 otherwise; the customer always takes what the co-holders' shares
// leave of 100.
TEST_F(ZornaCointestatari_test, SharesCases)
{
    const struct
    {
        QList<QVariant> quote;
        double totale;
        int tipo;
        QList<double> perc, importi; // the customer first
        int voci;                    // entries in the run's list
    } casi[] = {
        // No share set: the customer and each co-holder a third.
        {{0, 0}, 1000, 1, {100.0 / 3, 100.0 / 3, 100.0 / 3}, {333.34, 333.33, 333.33}, 0},
        {{30, 20}, 1000, 2, {50, 30, 20}, {500, 300, 200}, 0},
        {{60, 40}, 1000, 2, {0, 60, 40}, {0, 600, 400}, 0},
        // The customer takes the rounding rest.
        {{0, 0}, 100, 1, {100.0 / 3, 100.0 / 3, 100.0 / 3}, {33.34, 33.33, 33.33}, 0},
        // Above 100: printed as it comes, and reported.
        {{60, 50}, 1000, 2, {-10, 60, 50}, {-100, 600, 500}, 1},
        // A share not set counts as 0, and is reported.
        {{40, QVariant()}, 1000, 2, {30, 40, 30}, {300, 400, 300}, 1},
    };
    for (const auto &c : casi) {
        // Removes every co-holder row and account except the customer's, so each case starts with
        // only its own co-holders.
        tdb.esegui(u"DELETE FROM PdcCointDett"_s);
        tdb.esegui(u"DELETE FROM PianoConti WHERE Conto <> '0003'"_s);
        for (int i = 0; i < c.quote.size(); ++i)
            cointestatario(i + 1, c.quote[i]);
        totale(c.totale);
        // Counters are reset so miNumErrori counts only this case's reports.
        m.AzzeraErrori();
        elabora();

        EXPECT_EQ(c.tipo, numero(u"T_CointTipo"_s));
        EXPECT_EQ(c.quote.size() + 1, numero(u"T_CointNum"_s));
        for (int k = 0; k < c.perc.size(); ++k) {
            EXPECT_NEAR(c.perc[k], numero(u"T_CointPerc%1"_s.arg(k)), 1e-9) << k;
            EXPECT_NEAR(c.importi[k], numero(u"T_CointImporto%1"_s.arg(k)), 1e-9) << k;
        }
        EXPECT_EQ(c.voci, m.miNumErrori);
        // Share reports add to miNumErrori only, never to the code counter.
        EXPECT_EQ(0, m.miNumErrCodice);
    }
}

// 25 co-holders of 4% each: only the first 20 get slots, and the customer takes 100 − 20 × 4 = 20,
// as the shares of co-holders past the limit are not counted.
TEST_F(ZornaCointestatari_test, MoreThanTwentyCoHoldersAreReportedAndTheRestGoesToTheCustomer)
{
    for (int n = 1; n <= 25; ++n)
        cointestatario(n, 4);
    elabora();

    EXPECT_EQ(21, numero(u"T_CointNum"_s));
    EXPECT_EQ(u"Cointestatario 20"_s, testa(u"T_CointRagSoc20"_s));
    EXPECT_FALSE(m.CampiTesta().Esiste(u"T_CointRagSoc21"_s));
    EXPECT_DOUBLE_EQ(20, numero(u"T_CointPerc0"_s));
    EXPECT_EQ(1, m.miNumErrori);
    // The message names the invoice by its reference number, 57.
    EXPECT_TRUE(m.msErrori.contains(u"Fattura rif. n° 57: ha più di 20 cointestatari"_s))
        << qPrintable(m.msErrori);

    // A second copy does not report the invoice again.
    m.miCopia = 2;
    elabora();
    EXPECT_EQ(1, m.miNumErrori);
}

// A run fills slots 1–3; switching the customer to group C2 with one co-holder must empty slots 2
// and 3 in every field family, legal form included, and dropping the group must empty everything.
TEST_F(ZornaCointestatari_test, EverySlotOfAnEarlierInvoiceIsEmptiedLegalFormIncluded)
{
    for (int n = 1; n <= 3; ++n)
        cointestatario(n, 0, {{"StatoGiurid", u"F"_s}});
    tdb.inserisci("PdcCointTest", {{"Cointest", u"C2"_s}, {"Descrizione", u"Soci"_s}});
    // Account 0109 with share 50 in the second group.
    cointestatario(9, 50, {}, u"C2"_s);
    elabora();
    ASSERT_EQ(u"F"_s, testa(u"T_CointStatoGiurid3"_s));

    aggiornaCliente(u"Cointest = 'C2'"_s);
    elabora();
    EXPECT_EQ(2, numero(u"T_CointNum"_s));
    EXPECT_EQ(u"Cointestatario 9"_s, testa(u"T_CointRagSoc1"_s));
    for (int k : {2, 3}) {
        for (const QString &famiglia : {u"T_CointRagSoc"_s, u"T_CointStatoGiurid"_s,
                                        u"T_CointCognome"_s, u"T_CointCodFisc"_s})
            EXPECT_EQ(QString(), testa(famiglia + QString::number(k))) << qPrintable(famiglia);
        EXPECT_EQ(0, numero(u"T_CointPerc%1"_s.arg(k)));
    }

    // No group: nothing of the co-holders is left.
    aggiornaCliente(u"Cointest = NULL"_s);
    elabora();
    EXPECT_EQ(0, numero(u"T_CointNum"_s));
    EXPECT_EQ(0, numero(u"T_CointTipo"_s));
    EXPECT_EQ(QString(), testa(u"T_CointRagSoc1"_s));
    EXPECT_EQ(QString(), testa(u"T_CointDescr"_s));
    EXPECT_EQ(QString(), testa(u"T_CointDetStr"_s));
}

// Co-holders follow the customer's name rules: 'f' splits the name, a NULL name falls back to the
// description, and a NULL tax code is replaced by the VAT number.
TEST_F(ZornaCointestatari_test, CoHoldersNamesAndCodes)
{
    cointestatario(1, 0, {{"StatoGiurid", u"f"_s}, {"RagSoc", u"Bianchi Anna"_s}});
    cointestatario(2, 0,
                   {{"RagSoc", QVariant()},
                    {"Descrizione", u"Verdi Srl"_s},
                    {"CodFisc", QVariant()},
                    {"Cognome", u"Verdi"_s},
                    {"Nome", u"Luca"_s}});
    elabora();

    EXPECT_EQ(u"Bianchi"_s, testa(u"T_CointCognome1"_s));
    EXPECT_EQ(u"Anna"_s, testa(u"T_CointNome1"_s));
    EXPECT_EQ(u"Verdi Srl"_s, testa(u"T_CointRagSoc2"_s));
    EXPECT_EQ(u"PI2"_s, testa(u"T_CointCodFisc2"_s));
    EXPECT_EQ(u"PI2"_s, testa(u"T_CointPIva2"_s));
    EXPECT_EQ(u"Verdi"_s, testa(u"T_CointCognome2"_s));
    EXPECT_EQ(u"Luca"_s, testa(u"T_CointNome2"_s));
}

TEST_F(ZornaCointestatari_test, TheDefaultListingHasOneLinePerHolder)
{
    cointestatario(1, 40);
    elabora();
    // Percentages are printed with a comma and two decimals, the customer first with the remaining
    // 60%.
    EXPECT_EQ(u"Suddivisione percentuali:\r\nRossi Spa (RSSMRA80A01H501U) - 60,00%\r\n"
              "Cointestatario 1 (CF1) - 40,00%"_s,
              testa(u"T_CointDetStr"_s));
}

// Co-holder 1 has 40%, so the customer and co-holder 2 share 60: 30% and 300 each.
TEST_F(ZornaCointestatari_test, ListingTemplates)
{
    cointestatario(1, 40, {{"StatoGiurid", u"F"_s}, {"RagSoc", u"Bianchi Anna"_s}});
    cointestatario(2, 0);
    const struct
    {
        QString modello, atteso;
    } casi[] = {
        // No holder block: the whole template for every holder.
        {u"§RagSoc§;"_s, u"Rossi Spa;Bianchi Anna;Cointestatario 2;"_s},
        // A start marker without an end marker: the rest, marker included, for every holder.
        {u"A §rigini§§PartIva§;"_s, u"A §rigini§01234567890;A §rigini§PI1;A §rigini§PI2;"_s},
        // Two blocks with fixed text between them, sections and markers in any case.
        {u"[§rigini§§Cognome§/§Nome§ §Imp§§m-ul§, §/M-UL§§mul§.§/mul§§rigfin§] e "
         "[§RigIni§§Perc§§M-UL§+§/M-UL§§RigFin§] §Perc§"_s,
         u"[Rossi Spa/ 300,00, Bianchi/Anna 400,00, Cointestatario 2/ 300,00.] e "
         "[30,00+40,00+30,00] §Perc§"_s},
    };
    for (const auto &c : casi) {
        m.msCointDetBase = c.modello;
        elabora();
        EXPECT_EQ(c.atteso, testa(u"T_CointDetStr"_s)) << qPrintable(c.modello);
    }
}

// ElabCampiTesta runs the whole header, co-holders included, with no separate calls.
TEST_F(ZornaCointestatari_test, TheHeaderLoaderWritesTheCustomerAndTheCoHolders)
{
    cointestatario(1, 25);
    carica();

    m.ElabCampiTesta();

    EXPECT_EQ(u"01-02-0003"_s, testa(u"T_CodCli"_s));
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliRagSoc"_s));
    EXPECT_EQ(2, numero(u"T_CointNum"_s));
    EXPECT_DOUBLE_EQ(75, numero(u"T_CointPerc0"_s));
    // The invoice has no lines: its footer total, and so every part of it, is 0.
    EXPECT_EQ(0, numero(u"T_CointImporto1"_s));
    EXPECT_TRUE(testa(u"T_CointDetStr"_s).endsWith(u"Cointestatario 1 (CF1) - 25,00%"_s));
}

// ElabStringa keeps or drops each §K§…§/K§ section and always removes the matched markers; the key
// is matched regardless of case but only as the whole key, so "mul" leaves §M-UL§ alone. A start
// marker is paired with the next end marker: "a§K§b§K§c§/K§d§/K§e" dropped gives "ad§/K§e". A
// start without an end, or an end before the first start, is left as is.
TEST(ElabStringa, SectionsOfOneKeyAreKeptOrRemovedAndTheirMarkersGo)
{
    const struct
    {
        QString testo, chiave;
        bool tieni;
        QString atteso;
    } casi[] = {
        {u"A§MUL§, B§/MUL§ C"_s, u"MUL"_s, true, u"A, B C"_s},
        {u"A§MUL§, B§/MUL§ C"_s, u"MUL"_s, false, u"A C"_s},
        {u"§K§1§/K§-§K§2§/K§"_s, u"K"_s, true, u"1-2"_s},
        {u"§K§1§/K§-§K§2§/K§"_s, u"K"_s, false, u"-"_s},
        {u"§K§1§/K§ x §K§2"_s, u"K"_s, true, u"1 x §K§2"_s},
        {u"§K§a§/K§b§/K§"_s, u"K"_s, true, u"ab§/K§"_s},
        {u"a§K§b§K§c§/K§d§/K§e"_s, u"K"_s, true, u"abcde"_s},
        {u"a§K§b§K§c§/K§d§/K§e"_s, u"K"_s, false, u"ad§/K§e"_s},
        {u"x§Mul§y§/mul§z"_s, u"MUL"_s, false, u"xz"_s},
        {u"x§Mul§y§/mul§z§M-UL§w§/M-UL§"_s, u"mul"_s, true, u"xyz§M-UL§w§/M-UL§"_s},
        {u"nessun segno"_s, u"K"_s, true, u"nessun segno"_s},
        {u"a§K§b"_s, u"K"_s, false, u"a§K§b"_s},
        // An end marker before the first start marker ends the work.
        {u"§/K§a§K§b§/K§"_s, u"K"_s, true, u"§/K§a§K§b§/K§"_s},
    };
    for (const auto &c : casi)
        EXPECT_EQ(c.atteso, Zorna::ElabStringa(c.testo, c.chiave, c.tieni))
            << qPrintable(c.testo) << " " << c.tieni;
}

} // namespace
