/*
 * Tests CostoPrezzoArticolo, which gives article A1's cost or list price as text with a decimal
 * comma, or an empty string when there is none. The fixture stores cost rows, supplier rows, price
 * lists, list prices and promotions. valuta turns a ChiamataCosto into the call, and verifica
 * parses the text back to a number with TestoInDoppio. The Programma() settings, the currency
 * cache and the recorded messages (messaggi) are shared by every call in a test. The cases show
 * that modes, units, list codes and flags are matched without regard to case.
 */
#include "common/valute.h"
#include "suite/util/UtilGenerali.h"
#include "support/AziendaArticoli.h"
#include "warehouse/CostoPrezzoArticolo.h"

#include <QDate>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Level value the fixture stores on every row not tied to a level; the last test's call with 0
// reads these rows.
const QString MarcaCosti = u"~ç~"_s;

/// One call, with the arguments the bill-of-materials explosion passes unless a case says
/// otherwise.
struct ChiamataCosto
{
    // Modes seen below: "P" is the list price, "U" the last cost, "M" or "m" the weighted average
    // and "S" the standard cost.
    QString modo = u"P"_s;
    QString tipoDest = u"C"_s;
    QString tipoProv = u"M"_s;
    QString codProv = u"MAG1"_s;
    QString codDest = QString();
    qint16 anno = 2024;
    QString listino = u"L1"_s;
    QString ivato = u"N"_s;
    QDate data = QDate(2024, 3, 15);
    QString moneta = u"Euro"_s;
    qint16 decimali = 2;
    // Multiplies a cost taken from the cost record, e.g. 2.5 × 12 = 30; it does not multiply a
    // supplier cost that is already in the unit asked for.
    double fatCon = 1;
    QString um = u"PZ"_s;
    QString sconto = QString();
    // When false, the price row's own discount chain is skipped, so L1 gives 100 instead of 85.5.
    bool applica = true;
};

struct CasoCosto
{
    const char *nome;
    ChiamataCosto chiamata;
    std::optional<double> atteso; // nullopt: no value, ""
};

} // namespace

// Article A1 with its 2024 costs (euro and lire), suppliers 02-05-017 (euro), 02-05-018 (USD),
// 02-05-019 (lire), each last bought in boxes (CF); lists L1 (no discount of its own), L2
// ("10", rule "M"), L3 ("10", no rule).
class CostoPrezzo : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        // Called here and in TearDown, so each test runs between two cache clears.
        SvuotaCacheValute();
        Programma().DecimaliLira = 0;
        Programma().DecimaliEuro = 2;
        // Enables supplier costs; "N" makes mode U fall back to the cost record.
        Programma().MagGesArtFor = u"S"_s;
        db.inserisci("ArticoliCosti", {{"Anno", 2024},
                                       {"Articolo", u"A1"_s},
                                       {"Livello1", MarcaCosti},
                                       {"Livello2", MarcaCosti},
                                       {"CostoUltimo", 2.5},
                                       {"CostoUltimoLire", 4840.0},
                                       {"MedioPonderale", 2.2},
                                       {"MedioPonderaleLire", 4260.0},
                                       {"Standard", 2.1},
                                       {"StandardLire", 4066.0}});
        // A 2025 row with no costs stored, so that a cost of 0 is returned as "0" and not as no
        // value.
        db.inserisci("ArticoliCosti", {{"Anno", 2025},
                                       {"Articolo", u"A1"_s},
                                       {"Livello1", MarcaCosti},
                                       {"Livello2", MarcaCosti}});
        fornitore(u"017"_s, u"Euro"_s, 28);
        fornitore(u"018"_s, u"USD"_s, 30);
        fornitore(u"019"_s, u"L."_s, 50000);
        db.inserisci("Listini", {{"Listino", u"L1"_s}});
        db.inserisci("Listini",
                     {{"Listino", u"L2"_s}, {"Sconto", u"10"_s}, {"ScoSomSost", u"M"_s}});
        db.inserisci("Listini", {{"Listino", u"L3"_s}, {"Sconto", u"10"_s}});
        // Lire prices are stored as euro × 2000 rather than converted at the official rate, so any
        // lire result shows that the stored lire column was read.
        prezzo(u"L1"_s, QDate(2023, 1, 1), 90, u"20"_s);
        prezzo(u"L1"_s, QDate(2024, 1, 1), 100, u"10+5"_s);
        // L2's own rule is "M"; L3's row has rule "L" while the list itself has none.
        prezzo(u"L2"_s, QDate(2024, 1, 1), 100, QString(), u"M"_s);
        prezzo(u"L3"_s, QDate(2024, 1, 1), 100, QString(), u"L"_s);
    }
    void TearDown() override { SvuotaCacheValute(); }

    void fornitore(const QString &conto, const QString &moneta, double costo)
    {
        db.inserisci("ArticoliFor", {{"Articolo", u"A1"_s},
                                     {"Livello1", MarcaCosti},
                                     {"Livello2", MarcaCosti},
                                     {"GruppoFor", u"02"_s},
                                     {"MastroFor", u"05"_s},
                                     {"ContoFor", conto},
                                     {"UltUM", u"CF"_s},
                                     {"Moneta", moneta},
                                     {"CostoUltimo", costo}});
    }

    void prezzo(const QString &listino, QDate inizio, double euro, const QString &sconto,
                const QString &regola = QString())
    {
        db.inserisci("ArtListini", {{"Articolo", u"A1"_s},
                                    {"Livello1", MarcaCosti},
                                    {"Livello2", MarcaCosti},
                                    {"Listino", listino},
                                    {"DataInizio", inizio},
                                    {"DataFine", QDate(9999, 12, 31)},
                                    {"Prezzo", euro},
                                    {"PrezzoLire", euro * 2000},
                                    {"Sconto", sconto},
                                    {"ScoSomSost", regola}});
    }

    void promozione(QDate inizio, QDate fine, double euro, const QString &messaggio)
    {
        db.inserisci("ArtLisPromozioni", {{"Articolo", u"A1"_s},
                                          {"Listino", u"L1"_s},
                                          {"Livello1", MarcaCosti},
                                          {"Livello2", MarcaCosti},
                                          {"DataInizioProm", inizio},
                                          {"DataFineProm", fine},
                                          {"PrezzoProm", euro},
                                          {"PrezzoLireProm", euro * 2000},
                                          {"MessProm", messaggio},
                                          {"Descrizione", u"Primavera"_s}});
    }

    static QString valuta(const ChiamataCosto &c, bool &ivaInclusa)
    {
        // Set to true first, so a case expecting false proves that the call cleared it.
        ivaInclusa = true; // to see it cleared
        return CostoPrezzoArticolo(c.modo, c.tipoDest, c.tipoProv, c.codProv, c.codDest, c.anno,
                                   u"A1"_s, c.listino, c.ivato, ivaInclusa,
                                   Variant(vb::Date::fromQDate(c.data)), c.moneta, c.decimali,
                                   c.fatCon, c.um, c.sconto, c.applica);
    }

    static void verifica(const std::vector<CasoCosto> &casi)
    {
        // A case with no expected value must give exactly an empty string; otherwise the text must
        // be non-empty and parse to the expected number.
        for (const CasoCosto &c : casi) {
            bool ivaInclusa = false;
            const QString testo = valuta(c.chiamata, ivaInclusa);
            if (!c.atteso) {
                EXPECT_EQ(QString(), testo) << c.nome;
                continue;
            }
            EXPECT_FALSE(testo.isEmpty()) << c.nome;
            EXPECT_EQ(*c.atteso, UtilGenerali::istanza().TestoInDoppio(Variant(testo)))
                << c.nome << ": " << testo.toStdString();
        }
    }
};

TEST_F(CostoPrezzo, CostsOfTheCostRecordTimesTheFactor)
{
    // Worked values: 2.2 × 2 = 4.4, and 4840 × 1000 = 4840000. The lire results are the stored
    // lire columns, not euro values converted. USD has no cost column, so it gives no value.
    verifica({
        {"last cost of 12 stock units", {.modo = u"U"_s, .fatCon = 12}, 30},
        {"weighted average in lire", {.modo = u"m"_s, .moneta = u"l."_s, .decimali = 0}, 4260},
        {"weighted average in euro", {.modo = u"M"_s, .fatCon = 2}, 4.4},
        {"standard in lire", {.modo = u"S"_s, .moneta = u"L."_s, .decimali = 0}, 4066},
        {"standard in euro", {.modo = u"S"_s}, 2.1},
        {"a third currency", {.modo = u"M"_s, .moneta = u"USD"_s}, std::nullopt},
        {"no cost record for the year", {.modo = u"U"_s, .anno = 2023}, std::nullopt},
        {"a cost of 0 is a value", {.modo = u"S"_s, .anno = 2025, .decimali = 0}, 0},
        {"thousands without decimals",
         {.modo = u"U"_s, .moneta = u"L."_s, .decimali = 0, .fatCon = 1000},
         4840000},
    });

    // These exact strings show the formatting: a decimal comma with two decimals for euro, and no
    // separator when the decimals are 0.
    bool ivaInclusa = false;
    EXPECT_EQ(u"30,00"_s, valuta({.modo = u"U"_s, .fatCon = 12}, ivaInclusa));
    EXPECT_EQ(u"0"_s, valuta({.modo = u"S"_s, .anno = 2025, .decimali = 0}, ivaInclusa));
}

TEST_F(CostoPrezzo, TheSuppliersLastCostInTheUnitAskedFor)
{
    const QString f = u"F"_s;
    const QString c = u"CF"_s;
    // A lower-case "s" still enables supplier costs.
    Programma().MagGesArtFor = u"s"_s;
    // When the unit asked for matches the supplier's last unit (CF), the supplier cost is used
    // without the factor. The conto matches with or without dashes. Lire to euro: 50000 / 1936.27
    // ≈ 25.82, and euro to lire: 28 × 1936.27 ≈ 54216. A USD supplier yields nothing rather than
    // falling back to the cost record.
    verifica({
        {"supplier at the destination, no factor",
         {.modo = u"U"_s, .tipoDest = f, .codDest = u"02-05-017"_s, .fatCon = 12, .um = c},
         28},
        {"supplier at the source, code without dashes",
         {.modo = u"U"_s,
          .tipoDest = u"M"_s,
          .tipoProv = f,
          .codProv = u"0205017"_s,
          .fatCon = 12,
          .um = u"cf"_s},
         28},
        {"another unit: the cost record times the factor",
         {.modo = u"U"_s, .tipoDest = f, .codDest = u"02-05-017"_s, .fatCon = 12, .um = u"PZ"_s},
         30},
        {"a supplier without a row: the cost record",
         {.modo = u"U"_s, .tipoDest = f, .codDest = u"02-05-099"_s, .fatCon = 12, .um = c},
         30},
        {"a third currency, no fall-back",
         {.modo = u"U"_s, .tipoDest = f, .codDest = u"02-05-018"_s, .um = c},
         std::nullopt},
        {"lire converted to euro",
         {.modo = u"U"_s, .tipoDest = f, .codDest = u"02-05-019"_s, .um = c},
         25.82},
        {"euro converted to lire",
         {.modo = u"U"_s,
          .tipoDest = f,
          .codDest = u"02-05-017"_s,
          .moneta = u"L."_s,
          .decimali = 0,
          .um = c},
         54216},
        {"mode M ignores the supplier",
         {.modo = u"M"_s, .tipoDest = f, .codDest = u"02-05-017"_s, .um = c},
         2.2},
    });

    Programma().MagGesArtFor = u"N"_s;
    verifica({{"supplier data not kept",
               {.modo = u"U"_s, .tipoDest = f, .codDest = u"02-05-017"_s, .um = c},
               2.5}});
}

TEST_F(CostoPrezzo, PricesLessTheirDiscountChain)
{
    // On 2024-03-15 the 2024 row applies: 100 × 0.90 × 0.95 = 85.5. On 2023-06-30 the 2023 row
    // applies: 90 × 0.80 = 72. Under rule M the list's 10 is followed by the call's discount, and
    // "-3" is a surcharge: 100 × 0.90 × 1.03 = 92.7. Under rule L the call's 5 is ignored, giving
    // 100 × 0.90 = 90.
    verifica({
        {"100 less 10+5", {}, 85.5},
        {"discounts not applied", {.applica = false}, 100},
        {"in lire", {.moneta = u"L."_s, .decimali = 0}, 171000},
        {"an earlier date: the earlier row", {.data = QDate(2023, 6, 30)}, 72},
        {"rule M: the list's 10 and the extra 5", {.listino = u"L2"_s, .sconto = u"5"_s}, 85.5},
        {"rule M with a surcharge step: 10-3", {.listino = u"L2"_s, .sconto = u"-3"_s}, 92.7},
        {"rule M without an extra discount", {.listino = u"L2"_s, .sconto = u"0"_s}, 90},
        {"rule L: the list's own rule", {.listino = u"l3"_s, .sconto = u"5"_s}, 90},
        {"no row started by the date", {.data = QDate(2022, 12, 31)}, std::nullopt},
        {"a list code of blanks", {.listino = u"   "_s}, std::nullopt},
        {"a list without rows", {.listino = u"L9"_s}, std::nullopt},
    });
}

TEST_F(CostoPrezzo, APromotionWinsOverANewerListRowUndiscounted)
{
    // The default date, 2024-03-15, falls in the second promotion, and the new L1 row starts on
    // 03-10, before that date.
    promozione(QDate(2024, 1, 1), QDate(2024, 2, 29), 50, u"S"_s);
    promozione(QDate(2024, 3, 1), QDate(2024, 3, 31), 70, u"s"_s);
    prezzo(u"L1"_s, QDate(2024, 3, 10), 110, u"10"_s);

    bool ivaInclusa = false;
    // The promotion price, 70, is returned with neither the row's nor the list's discounts
    // applied, even though a newer list row exists.
    EXPECT_EQ(u"70,00"_s, valuta({}, ivaInclusa));
    ASSERT_EQ(1, messaggi.testi().size());
    EXPECT_EQ(u"Articolo con prezzo in promozione: \r\nPrimavera"_s, messaggi.testi().constFirst());
    EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi().constFirst().pulsanti);

    messaggi.azzera();
    // A second promoted call shows the notice again (the single message after azzera). The April
    // call is outside any promotion, uses the 03-10 row, and shows no notice.
    EXPECT_EQ(u"140000"_s, valuta({.moneta = u"L."_s, .decimali = 0}, ivaInclusa));
    EXPECT_EQ(u"99,00"_s, valuta({.data = QDate(2024, 4, 1)}, ivaInclusa)); // 110 less 10
    EXPECT_EQ(1, messaggi.testi().size());
}

TEST_F(CostoPrezzo, ThePromotionNoticeOnlyWhenAsked)
{
    // With a message flag of "N", the promotion price still applies but no notice is shown.
    promozione(QDate(2024, 3, 1), QDate(2024, 3, 31), 70, u"N"_s);
    bool ivaInclusa = false;
    EXPECT_EQ(u"70,00"_s, valuta({}, ivaInclusa));
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(CostoPrezzo, TheVatFlagOnlyWithAPrice)
{
    struct Caso
    {
        const char *nome;
        ChiamataCosto chiamata;
        bool atteso;
    };
    // The flag is set only when a price is found and the call's ivato is "S" in either case; a
    // cost mode or a missing price leaves it false.
    const std::vector<Caso> casi = {
        {"a price of a VAT list", {.ivato = u"s"_s}, true},
        {"a price of a list without VAT", {.ivato = u"N"_s}, false},
        {"a cost", {.modo = u"U"_s, .ivato = u"S"_s}, false},
        {"no price", {.listino = u"L9"_s, .ivato = u"S"_s}, false},
    };
    for (const Caso &c : casi) {
        bool ivaInclusa = false;
        valuta(c.chiamata, ivaInclusa);
        EXPECT_EQ(c.atteso, ivaInclusa) << c.nome;
    }
}

TEST_F(CostoPrezzo, AnErrorIsShownAndGivesNoValue)
{
    bool ivaInclusa = true;
    // Month 13 makes the date invalid. The call then returns an empty string, clears the flag and
    // shows a single MsgBox.
    const QString testo = CostoPrezzoArticolo(
        u"P"_s, u"C"_s, u"M"_s, u"MAG1"_s, QString(), 2024, u"A1"_s, u"L1"_s, u"S"_s, ivaInclusa,
        Variant(u"31/13/2024"_s), u"Euro"_s, 2, 1, u"PZ"_s, QString(), true);

    EXPECT_EQ(QString(), testo);
    EXPECT_FALSE(ivaInclusa);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().constFirst().tipo);
    EXPECT_TRUE(messaggi.testi().constFirst().startsWith(u"Errore(13): "_s))
        << messaggi.testi().constFirst().toStdString();
}

// Levels given: the rows of those levels, as the company's size management selects them.
TEST_F(CostoPrezzo, LevelsGivenSelectTheLevelRows)
{
    // Turns on size management, which makes the level arguments select rows.
    menu.impostaValore(u"Mag.GesTaglie"_s, Variant(u"S"_s));
    db.inserisci("ArticoliCosti", {{"Anno", 2024},
                                   {"Articolo", u"A1"_s},
                                   {"Livello1", u"XL"_s},
                                   {"Livello2", MarcaCosti},
                                   {"CostoUltimo", 3.5}});
    bool ivaInclusa = false;
    // With 1 and level "XL", the XL row's 3.5 is returned even though its Livello2 is still the
    // marker. With 0, the marker row's 2.5 is returned. An empty date Variant is accepted for a
    // cost.
    EXPECT_EQ(u"3,50"_s,
              CostoPrezzoArticolo(u"U"_s, u"C"_s, u"M"_s, u"MAG1"_s, QString(), 2024, u"A1"_s,
                                  u"L1"_s, u"N"_s, ivaInclusa, Variant(), u"Euro"_s, 2, 1, u"PZ"_s,
                                  QString(), true, 1, Variant(u"XL"_s), Variant(u"M"_s)));
    EXPECT_EQ(u"2,50"_s,
              CostoPrezzoArticolo(u"U"_s, u"C"_s, u"M"_s, u"MAG1"_s, QString(), 2024, u"A1"_s,
                                  u"L1"_s, u"N"_s, ivaInclusa, Variant(), u"Euro"_s, 2, 1, u"PZ"_s,
                                  QString(), true, 0, Variant(u"XL"_s), Variant(u"M"_s)));
}
