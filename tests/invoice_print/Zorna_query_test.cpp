/*
 * Checks the SQL the print engine builds for an invoice's header, lines, expenses and lots, both
 * as text and by opening it on the test database. QueryFatturaTest sets the sort template, print
 * date and run mode, and stores one article line for invoice 2024/57. It opens the selection
 * before any query is prepared. The lot query is built while the line query is open.
 * OrdineRigheTest runs the line query on both database engines to check the order the rows arrive
 * in.
 */
#include "MotoreFixture.h"
#include "runtime/VbDate.h"

#include <QDate>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

class QueryFatturaTest : public MotoreTest
{
protected:
    QueryFatturaTest()
    {
        // §dett§ and §liv§ are placeholders in the sort template. The line query expands them to
        // FatDett and FatLiv and appends its own keys after them.
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        motore.otDataStampa = vb::Date::fromQDate(QDate(2024, 3, 15));
        motore.oiTipoSta = 1;
        // The article's class-2 attribute RO, described as Rosso, feeds the line query's
        // DescAttr2.
        tdb.inserisci(
            "Articoli",
            {{"Articolo", u"ART1"_s}, {"Descrizione", u"Vite"_s}, {"ArtClasseAttr2", u"RO"_s}});
        tdb.inserisci("ArtClasseAttr",
                      {{"ArtClasse", 2}, {"ArtClasseAttr", u"RO"_s}, {"Descrizione", u"Rosso"_s}});
        tdb.inserisci("FatDett", {{"Anno", 2024},
                                  {"NumRif", 57},
                                  {"RigDet", 1},
                                  {"RigLiv", 1},
                                  {"TipoRiga", u"A"_s},
                                  {"Articolo", u"ART1"_s},
                                  {"Iva", u"22"_s}});
        apriSelezione();
    }
    // Each call rebuilds the header SQL from the current settings.
    QString testata()
    {
        QString sql;
        motore.PrepSqlTestata(sql);
        return sql;
    }
    QString dettaglio()
    {
        QString sql;
        motore.PrepSqlDettaglio(sql);
        return sql;
    }
};

TEST_F(QueryFatturaTest, HeaderQueryText)
{
    const QString sql = testata();
    EXPECT_TRUE(sql.startsWith(u"SELECT FattDocumenti.*,Causali.*, MagCausali.*, "
                               "PianoConti.Descrizione, PianoConti.RagSoc, PianoConti.RagSoc2"_s));
    EXPECT_TRUE(sql.contains(u", Listini.Descrizione, Pagamenti.Descrizione,PianoConti.Comune, "
                             "Banche.*, TabIva.*, Magazzini.*, Monete.*, Agenti1.RagSoc"_s));
    EXPECT_TRUE(sql.contains(u" FROM  ((((((((((((((((((((((((FatTest LEFT JOIN FattDocumenti "
                             "ON FatTest.FattDocumento = FattDocumenti.FattDocumento)"_s));
    EXPECT_TRUE(sql.endsWith(u" LEFT JOIN Contratti ON FatTest.Contratto = Contratti.Contratto)"
                             " Where FatTest.Anno =  2024 And FatTest.NumRif =  57"_s));
    // 24 opening brackets come before FatTest, and the total counts of opening and closing
    // brackets have to match for the nested joins to parse.
    const QString from = sql.mid(sql.indexOf(u" FROM  "_s) + 7);
    EXPECT_EQ(24, from.indexOf(u"FatTest"_s));
    EXPECT_EQ(QString(24, u'('), from.left(24));
    EXPECT_EQ(sql.count(u'('), sql.count(u')'));
    // With msTabNo empty, none of the optional tables unless the default list names them.
    EXPECT_FALSE(sql.contains(u"Vettori.*"_s));
    // The Vettori join is still made; only its columns are left out.
    EXPECT_TRUE(sql.contains(u" LEFT JOIN Vettori ON FatTest.Vettore = Vettori.Vettore)"_s));
}

TEST_F(QueryFatturaTest, TablesLeftOutOfTheHeaderColumns)
{
    // The comma-separated letters in msTabNo narrow the selected columns. Here Banche.* and
    // TabIva.* give way to a few named columns, and Vettori.* stays out.
    motore.msTabNo = u"b,I,V,"_s;
    const QString sql = testata();
    EXPECT_TRUE(sql.contains(u", Banche.Descrizione, TabIva.TipoIva, TabIva.Aliquota, "
                             "Tabiva.Iva, Magazzini.*, Monete.*"_s));
    EXPECT_TRUE(sql.contains(u", Contratti.FEUfficioIPA, CauTrasporti.*, AspettoBeni.*, Rese.*, "
                             "Trasporti.*,(Select top 1"_s));
    EXPECT_FALSE(sql.contains(u"Vettori.*"_s));
}

TEST_F(QueryFatturaTest, HistoricalRegistryDateByRunMode)
{
    struct Caso
    {
        qint16 modo;
        QString condizione;
    };
    // The history subquery takes the first registry row changed after a reference. Mode 1 uses
    // DataDoc, or the print date written as #month/day/year# when DataDoc is null. Mode 0 uses
    // DataRif, and mode 2 uses DataDoc.
    const QList<Caso> casi = {
        {1, u" and Datavar > iif (isnull(FatTest.DataDoc),#03/15/2024#,FatTest.DataDoc) order by "
            "datavar) as AnagStorico"_s},
        {0, u" and Datavar > FatTest.DataRif order by datavar) as AnagStorico"_s},
        {2, u" and Datavar > FatTest.DataDoc order by datavar) as AnagStorico"_s},
    };
    for (const Caso &c : casi) {
        motore.oiTipoSta = c.modo;
        const QString sql = testata();
        // The registry fields are concatenated with a fixed separator into the single column
        // AnagStorico.
        EXPECT_TRUE(sql.contains(u",(Select top 1 RagSoc & 'ç§^#' & Descrizione & 'ç§^#' & "
                                 "RagSoc2 & 'ç§^#' & Indirizzo & 'ç§^#'& CAP & 'ç§^#' & Localita "
                                 "& 'ç§^#' & Pr & 'ç§^#' & Stato & 'ç§^#' & Comune from "
                                 "PDCStorico where PDCStorico.Conto = FatTest.ContoCli AND "
                                 "PDCStorico.Mastro = FatTest.MastroCli AND PDCStorico.Gruppo = "
                                 "FatTest.GruppoCli"_s
                                 + c.condizione + u" FROM "_s))
            << c.modo;
    }
}

TEST_F(QueryFatturaTest, HeaderQueryOpensWithItsAliases)
{
    tdb.inserisci("PdcStorico", {{"Gruppo", u"01"_s},
                                 {"Mastro", u"02"_s},
                                 {"Conto", u"0003"_s},
                                 {"Datavar", QDate(2024, 6, 1)},
                                 {"RagSoc", u"Rossi Srl"_s},
                                 {"Comune", u"Roma"_s}});
    tdb.inserisci("NoteFisse", {{"NotaFissa", 1}, {"TestoNota", u"Nota uno"_s}});
    // DataDoc is set to null, so mode 1 compares Datavar with the print date. The history row is
    // later, so it is picked, while PianoConti.Descrizione keeps the fixture's name.
    tdb.esegui(u"UPDATE FatTest SET NumNota1 = 1, DataDoc = NULL"_s);
    motore.msCampiStAggDec = u",PianoConti.Fax"_s;
    apriTestata();
    GestRecordset &rs = motore.mgRecordset();
    EXPECT_EQ(u"Rossi Spa"_s, rs.Valore(motore.msRsTestata, u"PianoConti.Descrizione"_s).toText());
    // NumNota1 is joined to NoteFisse under the alias NoteF1.
    EXPECT_EQ(u"Nota uno"_s, rs.Valore(motore.msRsTestata, u"NoteF1.TestoNota"_s).toText());
    EXPECT_EQ(QString(), rs.Valore(motore.msRsTestata, u"Agenti1.RagSoc"_s).toText());
    // Nine fields with eight separators between them: only RagSoc and Comune are set in the
    // history row, so the others are empty.
    EXPECT_EQ(u"Rossi Srlç§^#ç§^#ç§^#ç§^#ç§^#ç§^#ç§^#ç§^#Roma"_s,
              rs.Valore(motore.msRsTestata, u"AnagStorico"_s).toText());
    EXPECT_EQ(u"22"_s, rs.Valore(motore.msRsTestata, u"TabIva.Iva"_s).toText());
}

TEST_F(QueryFatturaTest, WithoutTheHistoryTableTheRegistryIsEmpty)
{
    tdb.esegui(u"DROP TABLE PdcStorico"_s);
    const QString sql = testata();
    // Without PdcStorico, the subquery becomes an empty literal under the same alias, so reading
    // AnagStorico still works.
    EXPECT_TRUE(sql.contains(u", Contratti.FEUfficioIPA,'' as AnagStorico FROM "_s));
    apriTestata();
    EXPECT_EQ(QString(),
              motore.mgRecordset().Valore(motore.msRsTestata, u"AnagStorico"_s).toText());
}

TEST_F(QueryFatturaTest, RefusedColumnListIsLeftOutOfTheHeader)
{
    motore.msCampiStAggDec = u",a, b"_s;
    const QString sql = testata();
    // This list is kept out of the header, and one error is counted in miNumErrori.
    EXPECT_FALSE(sql.contains(u",a, b"_s));
    EXPECT_EQ(1, motore.miNumErrori);
}

TEST_F(QueryFatturaTest, LineQueryText)
{
    const QString sql = dettaglio();
    EXPECT_TRUE(sql.startsWith(
        u"SELECT FatDett.*,FatLiv.*, Articoli.*,TabIva.*  ,(select "
        "left$(ArtClasseAttr.Descrizione,100000) from ArtClasseAttr  where "
        "ArtClasseAttr.ArtClasse = 1  and ArtClasseAttr.ArtClasseAttr = Articoli.ArtClasseAttr1  "
        ") as DescAttr1  ,(select"_s));
    // Without serial management, TotMatricole is the constant 0, while TotLotti counts the line's
    // FattRintraccia rows.
    EXPECT_TRUE(sql.contains(u", 0 as TotMatricole, (SELECT Count(*) AS Espr1 From "
                             "FattRintraccia GROUP BY Anno, NumReg, RigLiv HAVING "
                             "Anno=FatDett.Anno AND NumReg=FatDett.NumRif AND "
                             "RigLiv=FatDett.RigLiv) as TotLotti FROM (((FatDett LEFT JOIN "
                             "FatLiv ON (FatDett.Anno = FatLiv.Anno)"_s));
    EXPECT_TRUE(sql.endsWith(
        u" LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva)  Where "
        "FatDett.Anno =  2024 And FatDett.NumRif =  57 Order By "
        " FatDett.RigDet, FatLiv.RigLiv, FatDett.RigLiv, FatLiv.Livello1, FatLiv.Livello2"_s));
    // No level descriptions are selected while sizes are not managed.
    EXPECT_FALSE(sql.contains(u"DescLiv1"_s));
}

TEST_F(QueryFatturaTest, LineQueryWithSizesSerialsAndExtraJoins)
{
    motore.msGesTaglie = u"S"_s;
    // Lower-case "s" still turns on the serial count, as the TotMatricole subquery below shows.
    motore.msMatrGest = u"s"_s;
    // The extra FROM text goes after the last join and closes its own bracket. The count check
    // below shows the brackets stay balanced with it.
    motore.msTabFromCor =
        u"LEFT JOIN ArtClasseAttr AS Rosso ON Articoli.ArtClasseAttr2 = Rosso.ArtClasseAttr)"_s;
    motore.msCampiStAggCor = u", Rosso.Descrizione"_s;
    const QString sql = dettaglio();
    EXPECT_TRUE(sql.contains(u", (SELECT Count(*) AS Espr1 From FatMatr GROUP BY Anno, NumRif, "
                             "RigLiv HAVING Anno=FatDett.Anno AND NumRif=FatDett.NumRif AND "
                             "RigLiv=FatDett.RigLiv) as TotMatricole"_s));
    EXPECT_TRUE(sql.contains(u", Liv1.Descrizione as DescLiv1, Liv2.Descrizione as DescLiv2, "
                             "Rosso.Descrizione FROM  ((((((FatDett"_s));
    EXPECT_TRUE(sql.contains(u" LEFT JOIN Livelli as Liv2 ON FatLiv.Livello2 = Liv2.Livello) "
                             "LEFT JOIN ArtClasseAttr AS Rosso"_s));
    EXPECT_EQ(sql.count(u'('), sql.count(u')'));

    tdb.inserisci("FatMatr",
                  {{"Anno", 2024}, {"NumRif", 57}, {"RigLiv", 1}, {"Matricola", u"M1"_s}});
    tdb.inserisci("FatMatr",
                  {{"Anno", 2024}, {"NumRif", 57}, {"RigLiv", 1}, {"Matricola", u"M2"_s}});
    apriDettaglio();
    GestRecordset &rs = motore.mgRecordset();
    // TotMatricole counts the two FatMatr rows. DescLiv1 is empty because the line has no FatLiv
    // row.
    EXPECT_EQ(2, rs.Valore(motore.msRsDettaglio, u"TotMatricole"_s).toLong());
    EXPECT_EQ(u"Rosso"_s, rs.Valore(motore.msRsDettaglio, u"DescAttr2"_s).toText());
    EXPECT_EQ(QString(), rs.Valore(motore.msRsDettaglio, u"DescLiv1"_s).toText());
    EXPECT_EQ(u"Vite"_s, rs.Valore(motore.msRsDettaglio, u"Articoli.Descrizione"_s).toText());
    EXPECT_EQ(u"Rosso"_s, rs.Valore(motore.msRsDettaglio, u"Rosso.Descrizione"_s).toText());
}

TEST_F(QueryFatturaTest, ExpenseQueryLeavesOutStampExpensesAndUnknownOnes)
{
    // TR is kept. BO is dropped on this database even though its type is a lower-case 't'. XX has
    // no Spese row, so its TipoAddebito is NULL, NULL <> 'T' is not true, and it is dropped.
    tdb.inserisci("Spese", {{"Spesa", u"TR"_s}, {"TipoAddebito", u"P"_s}});
    tdb.inserisci("Spese", {{"Spesa", u"BO"_s}, {"TipoAddebito", u"t"_s}});
    for (const auto &[riga, spesa] : {std::pair{1, u"TR"_s}, {2, u"BO"_s}, {3, u"XX"_s}})
        tdb.inserisci(
            "FatSpese",
            {{"Anno", 2024}, {"NumRif", 57}, {"Riga", riga}, {"Spesa", spesa}, {"Iva", u"22"_s}});
    QString sql;
    motore.PrepSqlSpese(sql);
    EXPECT_EQ(
        u"SELECT FatSpese.*,Spese.*,TabIva.* From (FatSpese left join Spese ON "
        "FatSpese.Spesa = Spese.Spesa) LEFT JOIN TabIva ON FatSpese.Iva = TabIva.Iva Where "
        "FatSpese.Anno =  2024 And FatSpese.NumRif =  57 And Spese.TipoAddebito <> 'T' Order By "
        "FatSpese.Riga"_s,
        sql);
    const QString k = motore.apri(sql, GestRecordset::TipoSnapshot);
    GestRecordset &rs = motore.mgRecordset();
    EXPECT_EQ(1, rs.NumRecord(k));
    EXPECT_EQ(u"TR"_s, rs.Valore(k, u"FatSpese.Spesa"_s).toText());
}

TEST_F(QueryFatturaTest, LotQueryReadsTheCurrentLine)
{
    tdb.inserisci("Lotti", {{"NrProgLotto", 1},
                            {"Lotto", u"L1"_s},
                            {"ContoCliFor", u"0003"_s},
                            {"MastroCliFor", u"02"_s},
                            {"GruppoCliFor", u"01"_s},
                            {"Articolo", u"ART1"_s}});
    tdb.inserisci("FattRintraccia", {{"Anno", 2024},
                                     {"NumReg", 57},
                                     {"RigLiv", 1},
                                     {"Articolo", u"ART1"_s},
                                     {"NrProgLotto", 1},
                                     {"Lotto", u"L1"_s},
                                     {"ContoCliFor", u"0003"_s},
                                     {"MastroCliFor", u"02"_s},
                                     {"GruppoCliFor", u"01"_s}});
    // The line query is opened first, and the lot query's RigLiv condition matches its current
    // line, 1.
    apriDettaglio();
    QString sql;
    motore.PrepSqlLotti(sql);
    EXPECT_TRUE(sql.endsWith(u" Where FattRintraccia.Anno =  2024 And FattRintraccia.NumReg =  57 "
                             "And FattRintraccia.RigLiv =  1 Order By FattRintraccia.Articolo, "
                             "FattRintraccia.GruppoCliFor, FattRintraccia.MastroCliFor, "
                             "FattRintraccia.ContoCliFor, FattRintraccia.Lotto, "
                             "FattRintraccia.NrProgLotto"_s));
    const QString k = motore.apri(sql, GestRecordset::TipoSnapshot);
    GestRecordset &rs = motore.mgRecordset();
    EXPECT_EQ(1, rs.NumRecord(k));
    // The lot query also joins the customer account and the article, read here as Rossi Spa and
    // Vite.
    EXPECT_EQ(u"Rossi Spa"_s, rs.Valore(k, u"PianoConti.RagSoc"_s).toText());
    EXPECT_EQ(u"Vite"_s, rs.Valore(k, u"Articoli.Descrizione"_s).toText());
    EXPECT_EQ(1, rs.Valore(motore.msRsDettaglio, u"TotLotti"_s).toLong());
}

/// Invoice 57's line query on each engine: lines of one number and level rows of one line,
/// each written out of their key's order; on the server its statistics gathered first, as on a
/// server in use.
class OrdineRigheTest : public MotoreTest,
                        public testing::WithParamInterface<sc_test::TestDb::Motore>
{
protected:
    // Each instance runs on the engine given by the test parameter.
    OrdineRigheTest()
        : MotoreTest(GetParam())
    {
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    }
};

TEST_P(OrdineRigheTest, LinesOfOneNumberAndALinesLevelRowsComeByTheirKeys)
{
    // Lines 4 and 5 share the number 3; line 1's sizes and colours, and line 3's, are written
    // in no order of theirs.
    for (const auto &[rigLiv, rigDet] : {std::pair{5, 3}, {3, 2}, {1, 1}, {4, 3}})
        tdb.inserisci("FatDett", {{"Anno", 2024},
                                  {"NumRif", 57},
                                  {"RigDet", rigDet},
                                  {"RigLiv", rigLiv},
                                  {"TipoRiga", u"A"_s},
                                  {"Iva", u"22"_s}});
    const QList<std::tuple<int, QString, QString>> livelli = {{1, u"M"_s, u"BLU"_s},
                                                              {1, u"L"_s, u"BLU"_s},
                                                              {1, u"L"_s, u"GRI"_s},
                                                              {3, u"43"_s, u"NER"_s},
                                                              {3, u"42"_s, u"NER"_s}};
    for (const auto &[rigLiv, livello1, livello2] : livelli)
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", rigLiv},
                                 {"Livello1", livello1},
                                 {"Livello2", livello2},
                                 {"Qta", 1}});
    // Statistics are gathered once all rows are written, before the selection and line queries
    // open.
    tdb.analizza();
    apriSelezione();

    apriDettaglio();

    QStringList righe;
    GestRecordset &rs = motore.mgRecordset();
    // Walks the line query to its end. A row without level values trims to its line number alone.
    for (; !rs.FineRecord(motore.msRsDettaglio); rs.Successivo(motore.msRsDettaglio))
        righe << QString(rs.Valore(motore.msRsDettaglio, u"FatDett.RigLiv"_s).toText() + u' '
                         + rs.Valore(motore.msRsDettaglio, u"FatLiv.Livello1"_s).toText() + u' '
                         + rs.Valore(motore.msRsDettaglio, u"FatLiv.Livello2"_s).toText())
                     .trimmed();
    EXPECT_EQ((QStringList{u"1 L BLU"_s, u"1 L GRI"_s, u"1 M BLU"_s, u"3 42 NER"_s, u"3 43 NER"_s,
                           u"4"_s, u"5"_s}),
              righe);
}

// NomeMotore names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Motori, OrdineRigheTest,
                         testing::Values(sc_test::TestDb::Motore::Sqlite,
                                         sc_test::TestDb::Motore::Postgres),
                         sc_test::NomeMotore());
