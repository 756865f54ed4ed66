/*
 * Tests AggiornaArticoliCosti, which posts ("A") or reverses ("D") one warehouse movement line
 * against the article's cost row in ArticoliCosti. It covers the weighted average, the last and
 * highest costs, the purchase and sale totals, the load counters and the prices in ArtListini. The
 * fixture writes movement 2024/1 with one scratch detail line. aggiorna opens the header with its
 * causal, the line and the cost row as recordsets and calls the function, and costo and prezzi
 * read the results back as strings. Posting reads the App scratch tables and reversal reads the
 * posted ones, so reversal cases first move the lines with spostaRighe.
 */
#include "common/progressivi.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/util/confronti.h"
#include "support/AziendaArticoli.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaArticoliCosti.h"
#include "warehouse/ContestoAggMagazzino.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

// Header and causal come in one record, so the function reads the causal's flags beside the
// movement's own fields.
const QString sqlTestataCosti =
    u"Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali ON "
    "MovMagTes.MagCausale = MagCausali.MagCausale Where MovMagTes.anno = 2024 And "
    "MovMagTes.numreg = 1"_s;

// The article columns every line query adds, among them FlagLivLis, which decides the levels of
// the cost row.
const QString colonneArticoloCosti =
    u"Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, Articoli.GruppoForAb, "
    "Articoli.MastroForAb, Articoli.ContoForAb"_s;

/// A progressives row of ART1 in a warehouse and year, with its levels.
struct GiacenzaCosti
{
    int anno;
    QString magazzino;
    double iniziale, carico, scarico;
    // Both levels default to the same value costi uses, so a plain progressives row and a plain
    // cost row share their levels.
    QString livello1 = u"~ç~"_s;
    QString livello2 = u"~ç~"_s;
};

} // namespace

/// Movement 2024/1 of 10 March 2024 from supplier 04-01-0007, causal "CAU" (each test writes
/// it), one scratch detail line of article "ART1" (Qta 10, ValTotale 200); two decimals
/// everywhere. Article ART1 has a mark-up of 20; price lists LE and LC in euro without VAT.
class AggiornaArticoliCostiTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        SvuotaCacheValute();
        StatoProgramma &prg = Programma();
        // Two decimals for quantities, lire and euro, so the expected averages below are rounded
        // to 2 places.
        prg.DecimaliQta = 2;
        prg.DecimaliLira = 2;
        prg.DecimaliGestLira = 2;
        prg.DecimaliEuro = 2;
        prg.DecimaliGestEuro = 2;
        // Levels are managed; WithoutLevelsManagedPostingsMeetInTheRowWithoutLevels turns this
        // off.
        menu.impostaValore(u"Mag.GesTaglie"_s, u"S"_s);
        db.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 2}});
        db.inserisci("Listini", {{"Listino", u"LE"_s}, {"Moneta", u"Euro"_s}, {"Ivato", u"N"_s}});
        db.inserisci("Listini", {{"Listino", u"LC"_s}, {"Moneta", u"Euro"_s}, {"Ivato", u"N"_s}});
        db.inserisci("TabIva", {{"Iva", u"22"_s}, {"Aliquota", 22}});
        // A mark-up of 20 turns a unit value of 20 into 20 x 1.2 = 24 for a list that is marked
        // up.
        db.inserisci("Articoli", {{"Articolo", u"ART1"_s},
                                  {"ArtMag", u"S"_s},
                                  {"FlagLivLis", 0},
                                  {"Maggior", 20.0},
                                  {"IvaVendite", u"22"_s}});
        sc_test::MovimentiProva(db).testata(
            1, u"CAU"_s,
            {{"GruppoCliFor", u"04"_s}, {"MastroCliFor", u"01"_s}, {"ContoCliFor", u"0007"_s}});
        // RigLiv 1 ties this detail line to the level line that AggiornaArticoliCostiLivelli adds.
        db.inserisci("MovMagDettApp", {{"Anno", 2024},
                                       {"NumReg", 1},
                                       {"RigLiv", 1},
                                       {"RigReg", 1},
                                       {"Articolo", u"ART1"_s},
                                       {"Qta", 10},
                                       {"ValTotale", 200}});
    }
    void TearDown() override
    {
        rs.ChiudiTutti();
        SvuotaCacheValute();
    }

    void causale(QList<TestDb::Campo> campi)
    {
        // Every causal takes the header's code CAU, so the join in sqlTestataCosti finds it.
        campi.append({"MagCausale", u"CAU"_s});
        db.inserisci("MagCausali", campi);
    }
    void costi(QList<TestDb::Campo> campi, const QString &livello1 = u"~ç~"_s,
               const QString &livello2 = u"~ç~"_s)
    {
        // Year, article and levels complete the key, so the row is the one the cost query of
        // aggiorna selects.
        campi += {{"Anno", 2024},
                  {"Articolo", u"ART1"_s},
                  {"Livello1", livello1},
                  {"Livello2", livello2}};
        db.inserisci("ArticoliCosti", campi);
    }
    void giacenza(const GiacenzaCosti &g)
    {
        db.inserisci("ArticoliProg", {{"Anno", g.anno},
                                      {"Magazzino", g.magazzino},
                                      {"Articolo", u"ART1"_s},
                                      {"Livello1", g.livello1},
                                      {"Livello2", g.livello2},
                                      {"QtaIniziale", g.iniziale},
                                      {"QtaCarico", g.carico},
                                      {"QtaScarico", g.scarico}});
    }
    /// Moves the posted scratch lines into the movement's own tables, as the posting walk does.
    void spostaRighe()
    {
        // Both scratch tables are copied whole before they are emptied, so a reversal finds the
        // line where its query looks.
        db.esegui(u"INSERT INTO MovMagDett SELECT * FROM MovMagDettApp"_s);
        db.esegui(u"INSERT INTO MovMagLiv SELECT * FROM MovMagLivApp"_s);
        db.esegui(u"DELETE FROM MovMagDettApp"_s);
        db.esegui(u"DELETE FROM MovMagLivApp"_s);
    }

    /// Opens the header, the line of the kind and the article's cost row as the line dispatch
    /// does (the levels by the article's FlagLivLis), then posts or reverses the line.
    Variant aggiorna(const QString &modo, const ValoriRigaMovimento &valori, double varGiacenza,
                     qint16 aggMedioCar = 0, double totaleSpese = 0,
                     const QString &ripartSpese = QString(), const QString &tipo = u"D"_s)
    {
        // Reversal reads the posted tables, any other mode the App scratch tables.
        const bool storno = uguale(modo, u"D");
        const QString suffisso = storno ? QString() : u"App"_s;
        const QString dett = u"MovMagDett"_s + suffisso;
        const QString liv = u"MovMagLiv"_s + suffisso;
        // The table passed to the function is the detail table for kind D and the level table
        // otherwise.
        const QString tabRighe = tipo == u"D"_s ? dett : liv;
        const QString dove = u" Where "_s + dett + u".Anno = 2024 AND "_s + dett + u".NumReg = 1"_s;
        QString sqlRighe;
        // Kind D selects the detail line with its article's columns. The level query joins each
        // level line to its detail line on Anno, NumReg and RigLiv. It adds the article and, when
        // conListini holds, the detail line's two price lists; otherwise it adds RigLiv in their
        // place.
        if (tipo == u"D"_s)
            sqlRighe = u"Select "_s + dett + u".*, "_s + colonneArticoloCosti + u" from "_s + dett
                       + u" Inner Join Articoli ON ("_s + dett + u".Articolo = Articoli.Articolo)"_s
                       + dove;
        else
            sqlRighe =
                u"Select "_s + liv + u".*, "_s + dett + u".Articolo, "_s + dett
                + (conListini ? u".ListDaAgg, "_s + dett + u".ListDaAggClie, "_s : u".RigLiv, "_s)
                + colonneArticoloCosti + u" from ("_s + liv + u" Inner Join "_s + dett + u" ON ("_s
                + dett + u".NumReg = "_s + liv + u".NumReg) AND ("_s + dett + u".Anno = "_s + liv
                + u".Anno) AND ("_s + dett + u".RigLiv = "_s + liv
                + u".RigLiv)) Inner Join Articoli ON ("_s + dett
                + u".Articolo = Articoli.Articolo)"_s + dove;
        const QString chiaveDb = gestore.chiaveAzienda();
        const QString chiaveTes = rs.Apri(gestore, chiaveDb, QString(), sqlTestataCosti);
        const QString chiaveRighe = rs.Apri(gestore, chiaveDb, QString(), sqlRighe);
        // FlagLivLis of the line's article, from 0 to 2 in these tests, sets how many levels the
        // cost row keeps.
        const qint16 livelli = qint16(rs.Valore(chiaveRighe, u"Articoli.FlagLivLis"_s).toInt());
        // A detail line passes empty levels and a level line passes its own. So a level line of 42
        // ROSSO gives the cost row 42 ROSSO with FlagLivLis 2, and 42 alone with 1.
        const QString condLivelli =
            tipo == u"D"_s
                ? CondLivelliTaglie(livelli, Variant(QString()), Variant(QString()), true, false)
                : CondLivelliTaglie(livelli, rs.Valore(chiaveRighe, liv + u".Livello1"_s),
                                    rs.Valore(chiaveRighe, liv + u".Livello2"_s), false, false);
        // The cost row is opened even when it does not exist; the first load of the year creates
        // it, while a reversal does not.
        const QString chiaveCosti = rs.Apri(
            gestore, chiaveDb, QString(),
            u"Select * from ArticoliCosti Where Anno = 2024 And Articolo = 'ART1'"_s + condLivelli);
        // The line's quantity and values reach the function through the context, not through the
        // recordset.
        contesto.ValoriRiga = valori;
        const Variant esito =
            AggiornaArticoliCosti(contesto, modo, rs, chiaveTes, chiaveRighe, tipo, tabRighe,
                                  chiaveCosti, varGiacenza, aggMedioCar, totaleSpese, ripartSpese);
        // Closing the three recordsets lets a test call aggiorna again on fresh data.
        for (const QString &chiave : {chiaveTes, chiaveRighe, chiaveCosti})
            rs.Chiudi(chiave);
        return esito;
    }

    QString costo(const QString &colonne)
    {
        // valori joins the columns with "|" and writes null for empty ones, as the expected
        // strings show.
        return valori(u"SELECT "_s + colonne + u" FROM ArticoliCosti"_s);
    }
    /// Every price-list row as "list levels price", ordered by list.
    QStringList prezzi()
    {
        QSqlQuery query(db.database());
        EXPECT_TRUE(query.exec(u"SELECT Listino, Livello1, Livello2, Prezzo FROM ArtListini"
                               " ORDER BY Listino"_s));
        QStringList righe;
        while (query.next())
            righe << query.value(0).toString() + u' ' + query.value(1).toString() + u' '
                         + query.value(2).toString() + u' '
                         + QString::number(query.value(3).toDouble());
        return righe;
    }

    GestRecordset rs;
    ContestoAggMagazzino contesto;
    bool conListini = true; // the level lines' query names the detail line's price lists
};

namespace {

/// One line posted or reversed against a weighted average: the stock of the year after the
/// progressives took the line, and the average that results.
struct CasoMedio
{
    const char *nome;
    QList<TestDb::Campo> causale;
    QList<TestDb::Campo> costi; // the cost row before; none when empty
    QList<GiacenzaCosti> giacenze;
    ValoriRigaMovimento riga; // q, L, E, uL, uE
    // The change of stock the line made, negative for an unload. The stock before the line is the
    // year's stock minus this change.
    double varGiacenza;
    QString modo;
    QString atteso; // MedioPonderale|MedioPonderaleLire|CMPValido, or the columns below
    // Quantity, euro value and lire value of an initial stock that the line replaces.
    ValoriInizialiSostituiti precedenti = {};
    QString colonne = u"MedioPonderale, MedioPonderaleLire, CMPValido"_s;
};

// Lets gtest print a failing case by its name.
void PrintTo(const CasoMedio &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Causals of a load, an unload and an initial stock, each updating the weighted average.
const QList<TestDb::Campo> caricoMedio = {
    {"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"AggMedioPon", u"S"_s}};
const QList<TestDb::Campo> scaricoMedio = {
    {"TipoMov", u"N"_s}, {"CarScar", u"S"_s}, {"AggMedioPon", u"S"_s}};
const QList<TestDb::Campo> inizialeMedio = {
    {"TipoMov", u"V"_s}, {"CarScar", u"C"_s}, {"AggMedioPon", u"S"_s}};

// LoadOntoAStock has 20 in stock after the line and 10 before at 4: (10 x 4 + 60) / 20 = 5, and
// (10 x 8 + 120) / 20 = 10 in lire. An unload of 5 from 20 at 5 removes its own 35: (100 - 35) /
// 15 = 4.33. With sign "-", 5 is added to 10 at 4: (40 + 30) / 15 = 4.67. A load leaving stock at
// -6 takes its unit values as they are. The first load rounds 61.25 / 10 = 6.125 to 6.13.
const QList<CasoMedio> casiMedio = {
    // Over every warehouse of the year: 10 in M1 and 10 in M2 (the line's), none of 2023.
    {"LoadOntoAStock",
     caricoMedio,
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 0, 0}, {2024, u"M2"_s, 0, 10, 0}, {2023, u"M1"_s, 100, 0, 0}},
     {10, 120, 60, 12, 6},
     10,
     u"A"_s,
     u"5|10|null"_s},
    {"UnloadMovesTheAverageByItsOwnUnitValue",
     {{"TipoMov", u"n"_s}, {"CarScar", u"s"_s}, {"AggMedioPon", u"s"_s}},
     {{"MedioPonderale", 5}, {"MedioPonderaleLire", 10}},
     {{2024, u"M1"_s, 20, 0, 5}},
     {5, 70, 35, 14, 7},
     -5,
     u"a"_s,
     u"4.33|8.67|null"_s},
    {"UnloadSignedPlus",
     scaricoMedio + QList<TestDb::Campo>{{"Segno", u"+"_s}},
     {{"MedioPonderale", 5}, {"MedioPonderaleLire", 10}},
     {{2024, u"M1"_s, 20, 0, 5}},
     {5, 70, 35, 14, 7},
     -5,
     u"A"_s,
     u"4.33|8.67|null"_s},
    // A negative unload raises the stock: 15 after it, 10 before.
    {"UnloadSignedMinusRaisesTheStock",
     scaricoMedio + QList<TestDb::Campo>{{"Segno", u"-"_s}},
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 0, -5}},
     {5, 60, 30, 12, 6},
     5,
     u"A"_s,
     u"4.67|9.33|null"_s},
    {"ValueWithoutQuantity",
     caricoMedio,
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 0, 0}},
     {0, 60, 30, 0, 0},
     0,
     u"A"_s,
     u"7|14|null"_s},
    {"UnloadEmptyingTheStock",
     scaricoMedio,
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 5, 0, 5}},
     {5, 70, 35, 14, 7},
     -5,
     u"A"_s,
     u"0|0|null"_s},
    {"LoadLeavingNoStockTakesItsUnitValuesUnrounded",
     caricoMedio,
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 0, 4, 10}},
     {4, 49.02, 24.5, 12.255, 6.125},
     4,
     u"A"_s,
     u"6.125|12.255|null"_s},
    {"FirstLoadOfTheYearCreatesTheRow",
     caricoMedio,
     {},
     {{2024, u"M1"_s, 0, 10, 0}},
     {10, 122.55, 61.25, 12.255, 6.125},
     10,
     u"A"_s,
     u"2024|ART1|~ç~|~ç~|6.13|12.26|null"_s,
     {},
     u"Anno, Articolo, Livello1, Livello2, MedioPonderale, MedioPonderaleLire, CMPValido"_s},
    {"ReversalOnlyMarksTheAverage",
     caricoMedio,
     {{"MedioPonderale", 5}, {"MedioPonderaleLire", 10}},
     {{2024, u"M1"_s, 10, 0, 0}},
     {10, 120, 60, 12, 6},
     -10,
     u"D"_s,
     u"5|10|N"_s},
    {"NegativeQuantityMovesOnlyTheTotals",
     {{"TipoMov", u"N"_s},
      {"CarScar", u"C"_s},
      {"AggMedioPon", u"S"_s},
      {"AggCostoUlt", u"S"_s},
      {"AcqVen", u"A"_s}},
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}, {"CostoUltimo", 3}, {"CostoPiu", 3}},
     {{2024, u"M1"_s, 10, 0, 3}},
     {-3, -36, -18, 12, 6},
     -3,
     u"A"_s,
     u"4|8|null|3|3|-3|-18"_s,
     {},
     u"MedioPonderale, MedioPonderaleLire, CMPValido, CostoUltimo, CostoPiu, QtaAcquisti, "
     "ValAcquisti"_s},
    // 7 at 35 replaced by 10: the stock before the line is 7.
    {"InitialStockOverADifferentAverage",
     inizialeMedio,
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 0, 0}},
     {10, 120, 60, 12, 6},
     3,
     u"A"_s,
     u"8.8|17.6|N"_s,
     {7, 35, 70}},
    {"InitialStockOverTheLireAverageEqualToTheReplacedEuroValue",
     inizialeMedio,
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 0, 0}},
     {10, 120, 60, 12, 6},
     3,
     u"A"_s,
     u"8.8|17.6|null"_s,
     {7, 8, 70}},
    {"InitialStockWithoutAnAverage",
     inizialeMedio,
     {{"MedioPonderale", 0}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 0, 0}},
     {10, 120, 60, 12, 6},
     3,
     u"A"_s,
     u"6|17.6|null"_s,
     {7, 35, 70}},
    {"CausalNotUpdatingTheAverage",
     {{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"AggMedioPon", u"N"_s}},
     {{"MedioPonderale", 4}, {"MedioPonderaleLire", 8}},
     {{2024, u"M1"_s, 10, 10, 0}},
     {10, 120, 60, 12, 6},
     10,
     u"A"_s,
     u"4|8|null"_s},
};

} // namespace

// Runs the weighted-average test once for each entry of casiMedio, named by its nome.
class AggiornaArticoliCostiMedio : public AggiornaArticoliCostiTest,
                                   public testing::WithParamInterface<CasoMedio>
{
};

TEST_P(AggiornaArticoliCostiMedio, WeightedAverage)
{
    const CasoMedio &caso = GetParam();
    causale(caso.causale);
    if (!caso.costi.isEmpty())
        costi(caso.costi);
    for (const GiacenzaCosti &g : caso.giacenze)
        giacenza(g);
    // An initial stock adds the kept stock to its own. InitialStockOverADifferentAverage gives (7
    // x 4 + 60) / 10 = 8.8 and (7 x 8 + 120) / 10 = 17.6. It is marked N because the replaced 35
    // differs from the lire average 8; with 8 the mark stays null. Without a euro average, the
    // euro part is 60 / 10 = 6.
    contesto.ValoriInizialiPrec = caso.precedenti;
    // A reversal reads the posted tables, so the line moves there first.
    if (uguale(caso.modo, u"D"))
        spostaRighe();

    EXPECT_TRUE(aggiorna(caso.modo, caso.riga, caso.varGiacenza).isEmpty());

    EXPECT_EQ(caso.atteso, costo(caso.colonne));
    // Exactly one cost row in every case: the first load creates it and the others update the row
    // already there.
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM ArticoliCosti"_s).toInt());
}

INSTANTIATE_TEST_SUITE_P(Righe, AggiornaArticoliCostiMedio, testing::ValuesIn(casiMedio),
                         [](const testing::TestParamInfo<CasoMedio> &info) {
                             return std::string(info.param.nome);
                         });

TEST_F(AggiornaArticoliCostiTest, AReversalWithoutARowCreatesNothing)
{
    // A reversal finding no cost row leaves the table empty instead of creating a row to take the
    // line off.
    causale(caricoMedio + QList<TestDb::Campo>{{"AcqVen", u"A"_s}});
    spostaRighe();

    EXPECT_TRUE(aggiorna(u"D"_s, {10, 120, 60, 12, 6}, -10, -1).isEmpty());

    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM ArticoliCosti"_s).toInt());
}

TEST_F(AggiornaArticoliCostiTest, ExpenseShareOfOneUnit)
{
    struct CasoQuota
    {
        const char *nome;
        QString ripart;
        double importo, totale;
        QString percVal;
        double qta, valTotale, unitario;
        double atteso;
    };
    // By value, 100 x 200 / 1000 = 20 over 10 units is 2. By quantity, 100 x 10 / 50 = 20, also 2.
    // A percentage takes 5% of the unit value 20, giving 1. A negative amount switches the kind
    // and uses its size. 100 x 100 / 3000 over 3 units is 1.111, rounded to 1.11. Any other or
    // empty spreading, a zero quantity or total, or an amount of 1e-9 gives 0.
    const CasoQuota casiQuota[] = {
        {"by value", u"V"_s, 100, 1000, u"V"_s, 10, 200, 20, 2},
        {"by quantity", u"Q"_s, 100, 50, u"V"_s, 10, 200, 20, 2},
        {"percentage", u"V"_s, 5, 1000, u"P"_s, 10, 200, 20, 1},
        {"negative money is a percentage", u"V"_s, -5, 1000, u"V"_s, 10, 200, 20, 1},
        {"negative percentage is money", u"V"_s, -100, 1000, u"P"_s, 10, 200, 20, 2},
        {"codes in lower case", u"q"_s, 5, 50, u"p"_s, 10, 200, 20, 1},
        {"rounded to the unit decimals", u"V"_s, 100, 3000, u"V"_s, 3, 100, 20, 1.11},
        {"other spreading", u"X"_s, 100, 1000, u"V"_s, 10, 200, 20, 0},
        {"no spreading", QString(), 100, 1000, u"V"_s, 10, 200, 20, 0},
        {"line quantity 0", u"V"_s, 100, 1000, u"V"_s, 0, 200, 20, 0},
        {"percentage over a total of 0", u"V"_s, 5, 0, u"P"_s, 10, 200, 20, 0},
        {"amount 0 at 8 decimals", u"V"_s, 0.000000001, 1000, u"V"_s, 10, 200, 20, 0},
    };
    for (const CasoQuota &c : casiQuota)
        EXPECT_EQ(c.atteso, CalcolaValoreUnitario(c.ripart, c.importo, c.totale, c.percVal, c.qta,
                                                  c.valTotale, c.unitario))
            << c.nome;
}

TEST_F(AggiornaArticoliCostiTest, TheLastCostBearsTheExpenseShare)
{
    causale({{"TipoMov", u"N"_s},
             {"CarScar", u"C"_s},
             {"AggCostoUlt", u"S"_s},
             {"RipartSpese", u"V"_s}});
    // The header's 100 of expenses is spread by value over a total of 1000. The line's 200 euro
    // carry 20, which is 2 per unit, so the last cost is 20 + 2 = 22 in euro while the lire stay
    // 40.
    db.esegui(u"UPDATE MovMagTes SET ImportoSpese = 100"_s);
    const QString colonne = u"CostoUltimo, CostoUltimoLire, DataCostoUltimo"_s;

    aggiorna(u"A"_s, {10, 400, 200, 40, 20}, 10, 0, 1000, u"V"_s);
    EXPECT_EQ(u"22|40|2024-03-10"_s, costo(colonne));

    // A movement without expenses to spread.
    aggiorna(u"A"_s, {10, 400, 200, 40.5, 20.25}, 10, 0, 0, QString());
    EXPECT_EQ(u"20.25|40.5|2024-03-10"_s, costo(colonne));
}

TEST_F(AggiornaArticoliCostiTest, AnOlderLineChangesNeitherTheLastCostNorThePriceLists)
{
    struct CasoData
    {
        QDate memorizzata;
        QString costo;
        QStringList prezzi;
    };
    // A stored date after the movement's 10 March keeps the old cost and writes no prices. The
    // same or an earlier date takes the unit values 20 and 40, writes LE at 20 and marks LC up to
    // 24.
    const QList<CasoData> casiData = {
        {QDate(2024, 3, 11), u"3|6|2024-03-11"_s, {}},
        {QDate(2024, 3, 10), u"20|40|2024-03-10"_s, {u"LC ~ç~ ~ç~ 24"_s, u"LE ~ç~ ~ç~ 20"_s}},
        {QDate(2024, 1, 2), u"20|40|2024-03-10"_s, {u"LC ~ç~ ~ç~ 24"_s, u"LE ~ç~ ~ç~ 20"_s}},
    };
    causale({{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"AggCostoUlt", u"S"_s}});
    db.esegui(u"UPDATE MovMagDettApp SET ListDaAgg = 'LE', ListDaAggClie = 'LC'"_s);
    // The customers' list is marked up by the article's mark-up: the order is read trimmed.
    menu.impostaPersonale(u"Magazzino"_s, u"ListVenDaAggOrd"_s, u" A "_s);
    for (const CasoData &c : casiData) {
        SCOPED_TRACE(c.memorizzata.toString(Qt::ISODate).toStdString());
        db.esegui(u"DELETE FROM ArticoliCosti"_s);
        db.esegui(u"DELETE FROM ArtListini"_s);
        costi({{"CostoUltimo", 3}, {"CostoUltimoLire", 6}, {"DataCostoUltimo", c.memorizzata}});

        aggiorna(u"A"_s, {10, 400, 200, 40, 20}, 10);

        EXPECT_EQ(c.costo, costo(u"CostoUltimo, CostoUltimoLire, DataCostoUltimo"_s));
        EXPECT_EQ(c.prezzi, prezzi());
    }
    // None of the three dates leaves a message.
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(AggiornaArticoliCostiTest, APriceListThatCannotBeUpdatedLetsTheLineGoOn)
{
    // A trigger rejects inserts for list LE: in PostgreSQL through a function, otherwise with the
    // condition in the trigger itself.
    if (db.postgres()) {
        db.esegui(u"CREATE FUNCTION rifiuta_listino() RETURNS trigger AS $$"
                  " BEGIN IF NEW.Listino = 'LE' THEN RAISE EXCEPTION 'rifiutato'; END IF;"
                  " RETURN NEW; END $$ LANGUAGE plpgsql"_s);
        db.esegui(u"CREATE TRIGGER rifiuta_listino BEFORE INSERT ON ArtListini"
                  " FOR EACH ROW EXECUTE FUNCTION rifiuta_listino()"_s);
    } else {
        db.esegui(u"CREATE TRIGGER rifiuta_listino BEFORE INSERT ON ArtListini"
                  " WHEN NEW.Listino = 'LE' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"_s);
    }
    causale({{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"AggCostoUlt", u"S"_s}});
    db.esegui(u"UPDATE MovMagDettApp SET ListDaAgg = 'LE', ListDaAggClie = 'LC'"_s);

    {
        // The line runs inside a transaction that is committed afterwards, and the cost update is
        // still there although the LE insert failed.
        Transazione riga;
        aggiorna(u"A"_s, {10, 400, 200, 40, 20}, 10);
        riga.conferma();
    }

    EXPECT_EQ(u"20|40"_s, costo(u"CostoUltimo, CostoUltimoLire"_s));
    // Only LC is written, and without ListVenDaAggOrd set here it takes the unit value 20 with no
    // mark-up.
    EXPECT_EQ(QStringList{u"LC ~ç~ ~ç~ 20"_s}, prezzi());
    ASSERT_EQ(1, messaggi.testi().size());
    // One message, ending in the price-list text, records that the line went on without that list.
    EXPECT_TRUE(messaggi.testi().value(0).endsWith(u"\r\nListino non aggiornato"_s));
}

TEST_F(AggiornaArticoliCostiTest, TheLastCostNeedsAPostedLoadOrUnloadWithAUnitValue)
{
    struct CasoUltimo
    {
        const char *nome;
        QString aggCostoUlt, carScar, modo;
        ValoriRigaMovimento riga;
    };
    const QList<CasoUltimo> casiUltimo = {
        {"causal not updating it", u"N"_s, u"C"_s, u"A"_s, {10, 400, 200, 40, 20}},
        {"neither load nor unload", u"S"_s, u"N"_s, u"A"_s, {10, 400, 200, 40, 20}},
        {"unit value 0", u"S"_s, u"C"_s, u"A"_s, {10, 0, 0, 40, 0}},
        {"quantity 0", u"S"_s, u"C"_s, u"A"_s, {0, 400, 200, 40, 20}},
        {"reversal", u"S"_s, u"C"_s, u"D"_s, {10, 400, 200, 40, 20}},
    };
    // With ListDaAgg set, an update of the last cost would also write LE, so the empty price list
    // checks that none happened.
    db.esegui(u"UPDATE MovMagDettApp SET ListDaAgg = 'LE'"_s);
    spostaRighe();
    // The line sits in both the posted and the scratch tables, so the posting cases and the
    // reversal case both find it.
    db.esegui(u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett"_s);
    for (const CasoUltimo &c : casiUltimo) {
        SCOPED_TRACE(c.nome);
        db.esegui(u"DELETE FROM MagCausali"_s);
        db.esegui(u"DELETE FROM ArticoliCosti"_s);
        causale({{"TipoMov", u"N"_s}, {"CarScar", c.carScar}, {"AggCostoUlt", c.aggCostoUlt}});
        costi({{"CostoUltimo", 3}, {"CostoUltimoLire", 6}, {"DataCostoUltimo", QDate(2024, 1, 2)}});

        aggiorna(c.modo, c.riga, 0);

        // Each of the five cases leaves the stored cost of 3 and 6 dated 2 January.
        EXPECT_EQ(u"3|6|2024-01-02"_s, costo(u"CostoUltimo, CostoUltimoLire, DataCostoUltimo"_s));
        EXPECT_EQ(QStringList(), prezzi());
    }
}

TEST_F(AggiornaArticoliCostiTest, AMovementWithoutADateSetsNoLastCost)
{
    causale({{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"AggCostoUlt", u"S"_s}});
    // With a null registration date, the row the line creates keeps all three last-cost columns
    // null.
    db.esegui(u"UPDATE MovMagTes SET DataReg = NULL"_s);
    db.esegui(u"UPDATE MovMagDettApp SET ListDaAgg = 'LE'"_s);

    aggiorna(u"A"_s, {10, 400, 200, 40, 20}, 10);

    EXPECT_EQ(u"null|null|null"_s, costo(u"CostoUltimo, CostoUltimoLire, DataCostoUltimo"_s));
    EXPECT_EQ(QStringList(), prezzi());
}

TEST_F(AggiornaArticoliCostiTest, TheHighestCostRisesOnlyAboveTheStoredOne)
{
    struct CasoPiu
    {
        const char *nome;
        QString aggMedioCar, modo;
        double uE;
        QString atteso;
    };
    // A unit euro value above the stored 9 replaces it with the line's values and date, even a
    // date earlier than the stored one. A value of 8 or 9 leaves it.
    const QList<CasoPiu> casiPiu = {
        {"lower", u"S"_s, u"A"_s, 8, u"9|18|2024-06-01"_s},
        {"equal", u"S"_s, u"A"_s, 9, u"9|18|2024-06-01"_s},
        {"higher, dated earlier", u"S"_s, u"A"_s, 9.5, u"9.5|19.5|2024-03-10"_s},
        {"causal updating no cost", u"N"_s, u"A"_s, 9.5, u"9|18|2024-06-01"_s},
        {"reversal", u"S"_s, u"D"_s, 9.5, u"9|18|2024-06-01"_s},
    };
    spostaRighe();
    db.esegui(u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett"_s);
    for (const CasoPiu &c : casiPiu) {
        SCOPED_TRACE(c.nome);
        db.esegui(u"DELETE FROM MagCausali"_s);
        db.esegui(u"DELETE FROM ArticoliCosti"_s);
        causale({{"TipoMov", u"N"_s}, {"CarScar", u"C"_s}, {"AggMedioCar", c.aggMedioCar}});
        costi({{"CostoPiu", 9}, {"CostoPiuLire", 18}, {"DataCostoPiu", QDate(2024, 6, 1)}});

        aggiorna(c.modo, {2, 39, 19, 19.5, c.uE}, 2, 1);

        EXPECT_EQ(c.atteso, costo(u"CostoPiu, CostoPiuLire, DataCostoPiu"_s));
    }
}

TEST_F(AggiornaArticoliCostiTest, PurchaseAndSaleTotalsFollowTheCausal)
{
    struct CasoTotali
    {
        QString acqVen, carScar, segno;
        QString dopoPost;
    };
    // Before: 20 bought for 200 lire and 100 euro, 20 sold. The line: 4 worth 40 lire, 20 euro.
    const QList<CasoTotali> casiTotali = {
        {u"A"_s, u"C"_s, QString(), u"24|240|120|20"_s},
        {u"A"_s, u"S"_s, u"+"_s, u"16|160|80|20"_s},
        {u"A"_s, u"C"_s, u"-"_s, u"16|160|80|20"_s},
        {u"a"_s, u"S"_s, QString(), u"24|240|120|20"_s},
        {u"V"_s, u"S"_s, QString(), u"20|200|100|24"_s},
        {u"V"_s, u"S"_s, u"+"_s, u"20|200|100|24"_s},
        {u"V"_s, u"S"_s, u"-"_s, u"20|200|100|16"_s},
        {u"V"_s, u"C"_s, u"+"_s, u"20|200|100|16"_s},
        {u"X"_s, u"C"_s, QString(), u"20|200|100|20"_s},
    };
    const QString colonne = u"QtaAcquisti, ValAcquistiLire, ValAcquisti, QtaVenduto"_s;
    // Purchase totals move only under A (either case) and the sold quantity only under V; X moves
    // neither. With no sign the line's 4 (40 lire, 20 euro) is added and with "-" it is taken off.
    // "+" adds on a sale unload but takes off on a purchase unload and on a sale load.
    for (const CasoTotali &c : casiTotali) {
        SCOPED_TRACE(QString(c.acqVen + c.carScar + c.segno).toStdString());
        db.esegui(u"DELETE FROM MagCausali"_s);
        db.esegui(u"DELETE FROM ArticoliCosti"_s);
        causale({{"TipoMov", u"N"_s},
                 {"CarScar", c.carScar},
                 {"Segno", c.segno},
                 {"AcqVen", c.acqVen}});
        costi({{"QtaAcquisti", 20},
               {"ValAcquistiLire", 200},
               {"ValAcquisti", 100},
               {"QtaVenduto", 20},
               {"ValVendutoLire", 200},
               {"ValVenduto", 100}});

        aggiorna(u"A"_s, {4, 40, 20, 10, 5}, 0);
        EXPECT_EQ(c.dopoPost, costo(colonne));

        // The reversal reads the posted tables and must restore the totals before the line goes
        // back to scratch for the next case.
        spostaRighe();
        aggiorna(u"D"_s, {4, 40, 20, 10, 5}, 0);
        EXPECT_EQ(u"20|200|100|20"_s, costo(colonne));
        db.esegui(u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett"_s);
        db.esegui(u"DELETE FROM MovMagDett"_s);
    }
}

TEST_F(AggiornaArticoliCostiTest, TheLoadCountersReplaceTheInitialStock)
{
    const QString colonne = u"QtaMedioC, ValMedioCLire, ValMedioC"_s;
    // Counters of 7 worth 35 (70 lire), which the initial stock line replaces.
    costi({{"QtaMedioC", 7}, {"ValMedioCLire", 70}, {"ValMedioC", 35}});
    causale({{"TipoMov", u"V"_s}, {"CarScar", u"C"_s}});

    // 7 worth 35 (70 lire) replaced by 10 worth 60 (120 lire).
    contesto.ValoriInizialiPrec = {7, 35, 70};
    // With a load direction, the counters drop the replaced 7, 35 and 70 and take the line's 10,
    // 60 and 120.
    aggiorna(u"A"_s, {10, 120, 60, 12, 6}, 3, 1);
    EXPECT_EQ(u"10|120|60"_s, costo(colonne));

    // Without a load direction the counters and the replaced stock stay.
    aggiorna(u"A"_s, {10, 120, 60, 12, 6}, 0, 0);
    EXPECT_EQ(u"10|120|60"_s, costo(colonne));
    EXPECT_EQ(7, contesto.ValoriInizialiPrec.QtaIniziale);

    // Any other line forgets it and counts its own quantity and values.
    db.esegui(u"UPDATE MagCausali SET TipoMov = 'N'"_s);
    // A normal load adds its 2, 20 and 10 to 10, 120 and 60.
    aggiorna(u"A"_s, {2, 20, 10, 10, 5}, 2, 1);
    EXPECT_EQ(u"12|140|70"_s, costo(colonne));
    EXPECT_EQ(0, contesto.ValoriInizialiPrec.QtaIniziale);
    EXPECT_EQ(0, contesto.ValoriInizialiPrec.ValIniziale);
    EXPECT_EQ(0, contesto.ValoriInizialiPrec.ValInizialeLire);

    // An unload takes its own off.
    aggiorna(u"A"_s, {2, 20, 10, 10, 5}, -2, -1);
    EXPECT_EQ(u"10|120|60"_s, costo(colonne));
}

/// Article ART1 in sizes: a scratch level line of size 42, colour ROSSO, naming price list LE.
class AggiornaArticoliCostiLivelli : public AggiornaArticoliCostiTest
{
protected:
    void SetUp() override
    {
        AggiornaArticoliCostiTest::SetUp();
        db.esegui(u"UPDATE Articoli SET LivGruppo1 = 'TG'"_s);
        db.esegui(u"UPDATE MovMagDettApp SET ListDaAgg = 'LE'"_s);
        db.inserisci("MovMagLivApp", {{"Anno", 2024},
                                      {"NumReg", 1},
                                      {"RigLiv", 1},
                                      {"Livello1", u"42"_s},
                                      {"Livello2", u"ROSSO"_s},
                                      {"Qta", 6},
                                      {"ValTotale", 36}});
        causale({{"TipoMov", u"N"_s},
                 {"CarScar", u"C"_s},
                 {"AggMedioPon", u"S"_s},
                 {"AggCostoUlt", u"S"_s}});
        // The stock after the line: 6 of 42 red (the line's), 4 of 42 blue, 90 of 44 red.
        giacenza({2024, u"M1"_s, 0, 6, 0, u"42"_s, u"ROSSO"_s});
        giacenza({2024, u"M1"_s, 0, 4, 0, u"42"_s, u"BLU"_s});
        giacenza({2024, u"M1"_s, 90, 0, 0, u"44"_s, u"ROSSO"_s});
    }
    Variant aggiornaLivello()
    {
        // Posts the level line: 6 at 6 euro each (12 in lire), raising the stock by 6.
        return aggiorna(u"A"_s, {6, 72, 36, 12, 6}, 6, 0, 0, QString(), u"L"_s);
    }
};

TEST_F(AggiornaArticoliCostiLivelli, PricesByTheFirstLevelKeepTheLinesFirstLevel)
{
    db.esegui(u"UPDATE Articoli SET FlagLivLis = 1"_s);

    aggiornaLivello();

    // The stock of size 42 in every colour: (4 x 0 + 6 x 6) / 10.
    EXPECT_EQ(u"42|~ç~|3.6|6"_s, costo(u"Livello1, Livello2, MedioPonderale, CostoUltimo"_s));
    // The list price is written for 42 alone, matching the cost row's levels.
    EXPECT_EQ(QStringList{u"LE 42 ~ç~ 6"_s}, prezzi());
}

TEST_F(AggiornaArticoliCostiLivelli, PricesByBothLevelsKeepTheLinesLevels)
{
    db.esegui(u"UPDATE Articoli SET FlagLivLis = 2"_s);

    aggiornaLivello();

    // Only 42 red counts: 0 before, so 36 / 6 = 6.
    EXPECT_EQ(u"42|ROSSO|6|6"_s, costo(u"Livello1, Livello2, MedioPonderale, CostoUltimo"_s));
    EXPECT_EQ(QStringList{u"LE 42 ROSSO 6"_s}, prezzi());
}

TEST_F(AggiornaArticoliCostiLivelli, PricesWithoutLevelsSeeTheWholeStock)
{
    // A cost row without levels at average 5. With FlagLivLis 0 the level line's levels are
    // dropped and this row is updated.
    costi({{"MedioPonderale", 5}});

    aggiornaLivello();

    // (94 x 5 + 36) / 100.
    EXPECT_EQ(u"~ç~|~ç~|5.06"_s, costo(u"Livello1, Livello2, MedioPonderale"_s));
    EXPECT_EQ(QStringList{u"LE ~ç~ ~ç~ 6"_s}, prezzi());
}

TEST_F(AggiornaArticoliCostiLivelli, LevelLinesOfADatabaseWithoutPriceListColumnsUpdateNoList)
{
    conListini = false;

    // Without the list columns, the line still sets the last cost on the row without levels.
    EXPECT_TRUE(aggiornaLivello().isEmpty());

    EXPECT_EQ(u"~ç~|~ç~|6"_s, costo(u"Livello1, Livello2, CostoUltimo"_s));
    EXPECT_EQ(QStringList(), prezzi());
}

TEST_F(AggiornaArticoliCostiLivelli, WithoutLevelsManagedPostingsMeetInTheRowWithoutLevels)
{
    menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
    db.esegui(u"UPDATE Articoli SET FlagLivLis = 2"_s);
    // With levels off, the line's progressives row becomes the row without levels and the other
    // sizes are removed, leaving only the 6 this line loaded.
    db.esegui(u"UPDATE ArticoliProg SET Livello1 = '~ç~', Livello2 = '~ç~' WHERE QtaCarico = 6"_s);
    db.esegui(u"DELETE FROM ArticoliProg WHERE Livello1 <> '~ç~'"_s);

    aggiornaLivello();
    // A second level line of 6 at 8 euro lands in the same row.
    aggiorna(u"A"_s, {6, 96, 48, 16, 8}, 6, 0, 0, QString(), u"L"_s);

    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM ArticoliCosti"_s).toInt());
    // The second line over a stock of 6 already averaged at 6: (0 x 6 + 6 x 8) / 6.
    EXPECT_EQ(u"~ç~|~ç~|8|8"_s, costo(u"Livello1, Livello2, MedioPonderale, CostoUltimo"_s));
}
