/*
 * Tests StampaRigheCorpo, the pass over an invoice's detail lines. Each test writes FatDett rows
 * and any related article, level, lot or attribute rows. passa opens the invoice, clears the
 * scripted engine's call log, runs the pass and returns only its StampaCorpo calls. Each call
 * carries its section number and the note that the constructor's nota callback builds from the
 * current line kind, with the caption of a kind-18 line and TipoNotaSotto for kind 2. Other checks
 * read header variables the pass accumulates, such as deposit totals and litres, and the
 * per-attribute tables. ZornaTotAttrTest walks the detail recordset itself to get the position
 * CercaAttrPerTot gives each line.
 */
#include "ZornaStampaFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"
#include "support/AnagraficheFattura.h"

using namespace Qt::Literals::StringLiterals;

/// The body pass over the invoice's own lines, which each test writes: the sections asked of
/// the scripted engine, with the kind of each line (and the caption of a total line).
class ZornaCorpoPassTest : public ZornaStampaTest
{
protected:
    ZornaCorpoPassTest()
    {
        // Emptying the table means the pass reads only the lines each test writes.
        tdb.esegui(u"DELETE FROM FatDett"_s);
        // The callback runs at each StampaCorpo call, so it records the line kind current at that
        // moment.
        copione->nota = [this] {
            QString testo = u"tipo %1"_s.arg(m.TipoRigaCorpo);
            if (m.TipoRigaCorpo == 18)
                testo += u" "_s + m.TestoRigaCorpo;
            if (m.TipoRigaCorpo == 2)
                testo += u" nota %1"_s.arg(m.TipoNotaSotto);
            return testo;
        };
    }
    void riga(int rigLiv, const QList<sc_test::TestDb::Campo> &campi)
    {
        sc_test::inserisciRigaFattura(tdb, 57, rigLiv, campi);
    }
    void comando(const QString &codice, const QString &argomento)
    {
        // A command line carries its code in Comando and its argument in NotaSopra.
        riga(1, {{"TipoRiga", u"C"_s}, {"Comando", codice}, {"NotaSopra", argomento}});
    }
    /// Runs the pass from the first line; the sections asked, in order.
    QStringList passa()
    {
        apri();
        // Clearing the log after apri keeps calls made while opening out of the result.
        copione->chiamate.clear();
        bool piena = false;
        QString formato;
        m.StampaRigheCorpo(piena, formato);
        return copione->Solo({u"StampaCorpo"_s});
    }
    double testa(const QString &nome) { return m.CampiTesta().LeggiVar(nome).toDoubleOr0(); }
};

TEST_F(ZornaCorpoPassTest, CommandLinesPrintTheirSections)
{
    struct Caso
    {
        QString comando, argomento;
        QStringList sezioni;
        int salti;
        double totale; ///< the running total after the line, from 7
    };
    // With no argument, a total line prints section 38 of kind 18 with the caption TOTALE.
    const QString tot = u"StampaCorpo(38) tipo 18 TOTALE"_s;
    const QString vuota = u"StampaCorpo(27) tipo 8"_s;
    // SR n prints n blank lines in section 27, and nothing for 0, empty or negative. PA only
    // breaks the page; PT and PZ print a total then break. TZ and PZ print then zero the running
    // total, while AZ zeroes without printing. Lowercase codes work. SS prints its section, with
    // kinds 12, 20 and 16 for 32, 30 and 36 and 99 for others; a leading space or 0 prints
    // nothing. An unknown code prints nothing.
    const QList<Caso> casi = {
        {u"SR"_s, u"3"_s, {vuota, vuota, vuota}, 0, 7},
        {u"SR"_s, u"0"_s, {}, 0, 7},
        {u"SR"_s, u""_s, {}, 0, 7},
        {u"SR"_s, u"-2"_s, {}, 0, 7},
        {u"TD"_s, u""_s, {u"StampaCorpo(37) tipo 17"_s}, 0, 7},
        {u"PA"_s, u""_s, {}, 1, 7},
        {u"TT"_s, u""_s, {tot}, 0, 7},
        {u"tt"_s, u"Subtotale"_s, {u"StampaCorpo(38) tipo 18 Subtotale"_s}, 0, 7},
        {u"PT"_s, u""_s, {tot}, 1, 7},
        {u"TZ"_s, u""_s, {tot}, 0, 0},
        {u"PZ"_s, u""_s, {tot}, 1, 0},
        {u"AZ"_s, u""_s, {}, 0, 0},
        {u"SS"_s, u"32"_s, {u"StampaCorpo(32) tipo 12"_s}, 0, 7},
        {u"ss"_s, u"30"_s, {u"StampaCorpo(30) tipo 20"_s}, 0, 7},
        {u"SS"_s, u"36"_s, {u"StampaCorpo(36) tipo 16"_s}, 0, 7},
        {u"SS"_s, u" 30"_s, {}, 0, 7},
        {u"SS"_s, u"45"_s, {u"StampaCorpo(45) tipo 99"_s}, 0, 7},
        {u"SS"_s, u"400"_s, {u"StampaCorpo(400) tipo 99"_s}, 0, 7},
        {u"SS"_s, u"0"_s, {}, 0, 7},
        {u"XX"_s, u"3"_s, {}, 0, 7},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(qPrintable(c.comando + u" "_s + c.argomento));
        tdb.esegui(u"DELETE FROM FatDett"_s);
        comando(c.comando, c.argomento);
        // Starting every case at 7 shows a zeroing command as 0.
        m.mdTotParziale = 7;

        EXPECT_EQ(c.sezioni, passa());
        EXPECT_EQ(c.salti, copione->Solo({u"NuovaPagina"_s}).size());
        EXPECT_EQ(c.totale, m.mdTotParziale);
    }
}

TEST_F(ZornaCorpoPassTest, NsBlanksTheDocumentTotals)
{
    // Both totals start as numbers of type 6, so the check that they become empty text of type 8
    // is meaningful.
    m.CampiTesta().ScriviVar(u"T_TotDoc"_s, 6, true, Variant(122.0));
    m.CampiTesta().ScriviVar(u"T_TotMerce"_s, 6, true, Variant(100.0));
    comando(u"NS"_s, QString());

    EXPECT_TRUE(passa().isEmpty());

    EXPECT_EQ(u""_s, m.CampiTesta().LeggiVar(u"T_TotDoc"_s).toText());
    EXPECT_EQ(8, m.CampiTesta().TipoValore(u"T_TotDoc"_s));
    EXPECT_EQ(u""_s, m.CampiTesta().LeggiVar(u"T_TotMerce"_s).toText());
}

TEST_F(ZornaCorpoPassTest, DepositsAreSummedAndNotPrinted)
{
    // A deposit article holding 0.5 litres per bottle.
    tdb.inserisci("Articoli", {{"Articolo", u"CASSA"_s},
                               {"Descrizione", u"Cassa vuoto"_s},
                               {"Cauzione", u"S"_s},
                               {"LitrixBott", 0.5}});
    // The article code matches in either case, so rows 1 and 2 sum: quantity 5, value 3 + 4.5 =
    // 7.5, unit 1.5. Row 3 goes to the negative slot as quantity 1, unit 4, value 4. Litres are
    // 0.5 × (2 + 3 − 1) = 2.
    riga(1, {{"Articolo", u"CASSA"_s}, {"Qta", 2}, {"ValUnitario", 1.5}, {"ValTotale", 3}});
    riga(2, {{"Articolo", u"cassa"_s}, {"Qta", 3}, {"ValUnitario", 1.5}, {"ValTotale", 4.5}});
    riga(3, {{"Articolo", u"CASSA"_s}, {"Qta", -1}, {"ValUnitario", 4}, {"ValTotale", -4}});
    m.mbGestVuotiCauz = true;
    // The accumulators are zeroed after the option is set and before the pass.
    m.AzzeraAccumuliCopia();

    EXPECT_TRUE(passa().isEmpty());

    EXPECT_EQ(u"Cassa vuoto"_s, m.CampiTesta().LeggiVar(u"T_CauzDescr1"_s).toText());
    EXPECT_EQ(5, testa(u"T_CauzQta1"_s));
    EXPECT_EQ(1.5, testa(u"T_CauzUni1"_s));
    EXPECT_EQ(7.5, testa(u"T_CauzRig1"_s));
    EXPECT_EQ(7.5, testa(u"T_CauzTot"_s));
    EXPECT_EQ(1, testa(u"T_CauzQtaNeg1"_s));
    EXPECT_EQ(4, testa(u"T_CauzUniNeg1"_s));
    EXPECT_EQ(4, testa(u"T_CauzRigNeg1"_s));
    EXPECT_EQ(4, testa(u"T_CauzTotNeg"_s));
    // The litres of the deposit rows count although they do not print.
    EXPECT_EQ(2, testa(u"T_TotLitri"_s));
    // One deposit article fills only slot 1.
    EXPECT_FALSE(m.CampiTesta().Esiste(u"T_CauzDescr2"_s));
}

TEST_F(ZornaCorpoPassTest, LevelRowsPrintByTheLevelsOption)
{
    // Three rows of ART01 share RigDet 1 and each has a level row; ART02 follows with RigDet 2.
    for (int i = 1; i <= 3; ++i) {
        riga(i, {{"RigDet", 1}, {"Articolo", u"ART01"_s}, {"Qta", i}});
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", i},
                                 {"Livello1", u"T%1"_s.arg(i)},
                                 {"Livello2", u"~ç~"_s},
                                 {"Qta", i}});
    }
    riga(4, {{"RigDet", 2}, {"Articolo", u"ART02"_s}});
    m.msGesTaglie = u"S"_s;
    m.msDescLivNotaSot = u"Taglia §Liv1§"_s;
    const QString articolo = u"StampaCorpo(20) tipo 1"_s;
    const QString nota = u"StampaCorpo(23) tipo 2 nota 2"_s;

    // With levels not printing, the three ART01 rows print as one article line, followed by ART02.
    m.msNoStampaLivelli = u"S"_s;
    EXPECT_EQ((QStringList{articolo, articolo}), passa());

    // With levels printing, each level row prints as an article line followed by a kind-2 note
    // with TipoNotaSotto 2, built from msDescLivNotaSot.
    m.msNoStampaLivelli = u"N"_s;
    EXPECT_EQ((QStringList{articolo, nota, articolo, nota, articolo, nota, articolo}), passa());
}

TEST_F(ZornaCorpoPassTest, TheLongDescriptionGoesWhereTheLineSays)
{
    const QString articolo = u"StampaCorpo(20) tipo 1"_s;
    const QString lunga = u"StampaCorpo(22) tipo 3"_s;
    const QString sopra = u"StampaCorpo(23) tipo 0"_s;
    const QString sotto = u"StampaCorpo(23) tipo 2 nota 0"_s;
    // DoveStampoDesLung 1 puts the long description before the article line, 2 after it, and 3
    // leaves it out. The note above always comes first and the note below last, printed even with
    // a lowercase flag.
    for (const auto &[dove, attese] :
         QList<std::pair<QString, QStringList>>{{u"1"_s, {sopra, lunga, articolo, sotto}},
                                                {u"2"_s, {sopra, articolo, lunga, sotto}},
                                                {u"3"_s, {sopra, articolo, sotto}}}) {
        SCOPED_TRACE(qPrintable(dove));
        tdb.esegui(u"DELETE FROM FatDett"_s);
        riga(1, {{"Articolo", u"ART01"_s},
                 {"DoveStampoDesLung", dove},
                 {"NotaSopra", u"sopra"_s},
                 {"NotaSopraStamp", u"S"_s},
                 {"NotaSotto", u"sotto"_s},
                 {"NotaSottoStamp", u"a"_s}});
        EXPECT_EQ(attese, passa());
    }
}

TEST_F(ZornaCorpoPassTest, SummarisedRowsKeepTheirLitresOnly)
{
    // ART01 holds one litre per bottle, so 2 bottles give the expected 2 litres.
    tdb.esegui(u"UPDATE Articoli SET LitrixBott = 1 WHERE Articolo = 'ART01'"_s);
    riga(1, {{"Articolo", u"ART01"_s}, {"Qta", 2}, {"AnnoRifProv", 2023}, {"NumRifProv", 8}});
    riga(2, {{"TipoRiga", u"M"_s}, {"Articolo", u"ART02"_s}});
    // Under the summary option, only the first line prints, as one article line; its litres still
    // count.
    m.mbRiepilogativa = true;
    m.mbRigaDescrTotale = true;
    m.AzzeraAccumuliCopia();

    EXPECT_EQ(QStringList{u"StampaCorpo(20) tipo 1"_s}, passa());
    EXPECT_EQ(2, testa(u"T_TotLitri"_s));
}

TEST_F(ZornaCorpoPassTest, DescriptionLinesPrintByTheirFlag)
{
    // The second character of the flag column decides; "N" never prints.
    for (const auto &[flag, inStampa, stampa] :
         QList<std::tuple<QString, bool, bool>>{{u" S"_s, false, true},
                                                {u" N"_s, true, false},
                                                {u" X"_s, true, true},
                                                {u" X"_s, false, false}}) {
        SCOPED_TRACE(qPrintable(flag));
        tdb.esegui(u"DELETE FROM FatDett"_s);
        // Only the flag's second character matters: S always prints, N never prints, and any other
        // value follows mbRigaDescInStampa.
        riga(1, {{"TipoRiga", u"D"_s},
                 {"DescPers1", flag},
                 {"NotaSopra", u"Descrizione"_s},
                 {"NotaSopraStamp", u"S"_s}});
        m.mbRigaDescInStampa = inStampa;
        EXPECT_EQ(stampa ? QStringList{u"StampaCorpo(21) tipo 0"_s} : QStringList(), passa());
    }
}

/// Per-attribute totals: the attribute of class 1 of each article line.
class ZornaTotAttrTest : public ZornaCorpoPassTest
{
protected:
    ZornaTotAttrTest()
    {
        // ART01 and ART03 share attribute A3, ART08 has A8, and ART02 has none.
        tdb.esegui(u"INSERT INTO ArtClasseAttr (ArtClasse, ArtClasseAttr, Descrizione) VALUES "
                   "(1, 'A3', 'ADR 3'), (1, 'A8', 'ADR 8')"_s);
        tdb.esegui(u"UPDATE Articoli SET ArtClasseAttr1 = 'A3' WHERE Articolo = 'ART01'"_s);
        tdb.inserisci("Articoli", {{"Articolo", u"ART03"_s}, {"ArtClasseAttr1", u"A3"_s}});
        tdb.inserisci("Articoli", {{"Articolo", u"ART08"_s}, {"ArtClasseAttr1", u"A8"_s}});
        m.miStTotAttr = 1;
        m.AzzeraAccumuliCopia();
    }
    /// The position of each line in order, the pass's way: row by row.
    QList<int> posizioni()
    {
        apri();
        QList<int> p;
        GestRecordset &rs = m.mgRecordset();
        // Calls CercaAttrPerTot once per row, as the pass does, and records the position it
        // returns; the tables fill as a side effect.
        for (; !rs.FineRecord(m.msRsDettaglio); rs.Successivo(m.msRsDettaglio))
            p.append(m.CercaAttrPerTot());
        return p;
    }
};

TEST_F(ZornaTotAttrTest, PairsOfValueAndUnitShareAPosition)
{
    riga(1, {{"Articolo", u"ART01"_s}, {"UM", u"KG"_s}});
    riga(2, {{"Articolo", u"ART03"_s}, {"UM", u"kg"_s}});
    riga(3, {{"Articolo", u"ART01"_s}, {"UM", u"LT"_s}});
    riga(4, {{"Articolo", u"ART02"_s}, {"UM", u"KG"_s}});

    // The slot key is the attribute description plus the unit, with case ignored: KG and kg share
    // 0, LT opens slot 1, and ART02 without an attribute gets -1. Totals stay 0 because only the
    // pass adds quantities.
    EXPECT_EQ((QList<int>{0, 0, 1, -1}), posizioni());
    EXPECT_EQ((QStringList{u"ADR 3"_s, u"ADR 3"_s}), m.msTotAttrCod);
    EXPECT_EQ((QStringList{u"KG"_s, u"LT"_s}), m.msTotAttrDes);
    EXPECT_EQ((QList<double>{0, 0}), m.mdTotAttr);
}

TEST_F(ZornaTotAttrTest, AnEmptyValueLeavesTheTablesAlone)
{
    riga(1, {{"Articolo", u"ART02"_s}, {"UM", u"KG"_s}});

    EXPECT_EQ(QList<int>{-1}, posizioni());
    // The tables stay at one empty entry with a zero total.
    EXPECT_EQ(QStringList{QString()}, m.msTotAttrCod);
    EXPECT_EQ(QList<double>{0}, m.mdTotAttr);
}

TEST_F(ZornaTotAttrTest, TheUnitComesFromTheLevelRowWhenLevelsPrint)
{
    riga(1, {{"Articolo", u"ART01"_s}, {"UM", u"PZ"_s}});
    tdb.inserisci("FatLiv", {{"Anno", 2024},
                             {"NumRif", 57},
                             {"RigLiv", 1},
                             {"Livello1", u"XL"_s},
                             {"Livello2", u"~ç~"_s},
                             {"UM", u"CF"_s}});
    // When levels print, the unit comes from the FatLiv row (CF); otherwise it comes from the
    // article line (PZ).
    m.msNoStampaLivelli = u"N"_s;
    posizioni();
    EXPECT_EQ(QStringList{u"CF"_s}, m.msTotAttrDes);

    // Resetting between the two runs keeps the second run's unit from being added after the first
    // run's.
    m.AzzeraAccumuliCopia();
    m.msNoStampaLivelli = u"S"_s;
    posizioni();
    EXPECT_EQ(QStringList{u"PZ"_s}, m.msTotAttrDes);
}

TEST_F(ZornaTotAttrTest, EachCopyStartsItsTotalsFromZero)
{
    riga(1, {{"Articolo", u"ART01"_s}, {"UM", u"KG"_s}, {"Qta", 4}});
    riga(2, {{"Articolo", u"ART08"_s}, {"UM", u"KG"_s}, {"Qta", 2}});

    for (int copia = 1; copia <= 2; ++copia) {
        SCOPED_TRACE(copia);
        // Both copies expect totals of 4 and 2, so nothing from copy 1 may remain when copy 2
        // starts; the reset at the start of each copy is what clears it.
        m.AzzeraAccumuliCopia();
        passa();
        EXPECT_EQ((QStringList{u"ADR 3"_s, u"ADR 8"_s}), m.msTotAttrCod);
        EXPECT_EQ((QList<double>{4, 2}), m.mdTotAttr);
    }
}

TEST_F(ZornaCorpoPassTest, LotRowsPrintAsLinesOrAsTheTextBelow)
{
    riga(1, {{"Articolo", u"ART01"_s}, {"Qta", 3}});
    for (const auto &[lotto, qta] : QList<std::pair<QString, int>>{{u"L1"_s, 1}, {u"L2"_s, 2}})
        tdb.inserisci("FattRintraccia", {{"Anno", 2024},
                                         {"NumReg", 57},
                                         {"RigLiv", 1},
                                         {"Articolo", u"ART01"_s},
                                         {"GruppoCliFor", u""_s},
                                         {"MastroCliFor", u""_s},
                                         {"ContoCliFor", u""_s},
                                         {"Lotto", lotto},
                                         {"NrProgLotto", 1},
                                         {"Qta", qta}});
    const QString articolo = u"StampaCorpo(20) tipo 1"_s;
    const QString lotto = u"StampaCorpo(12) tipo 30"_s;

    // Lot mode L with detail M prints each lot as its own line (section 12, kind 30) and leaves
    // the lot recordset closed afterwards.
    m.msStampaLotti = u"L"_s;
    m.msStLottoDet = u"M"_s;
    EXPECT_EQ((QStringList{articolo, lotto, lotto}), passa());
    EXPECT_FALSE(m.mgRecordset().Aperto(m.ChiaveLotti));

    // Lot mode S gathers the lots into the note below the article, with TipoNotaSotto 1.
    m.msStampaLotti = u"S"_s;
    EXPECT_EQ((QStringList{articolo, u"StampaCorpo(23) tipo 2 nota 1"_s}), passa());
}
