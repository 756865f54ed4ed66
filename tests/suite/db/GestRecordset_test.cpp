/*
 * Tests for GestRecordset running over a GestDatabase connection to a sc_test::TestDb. The fixture
 * seeds a chart-of-accounts row, two fixed notes and three FatTest rows. Each test opens
 * recordsets from SQL and gets back a key, which it then passes to every later call: reading by
 * name, alias or position, moving, finding, editing, adding, deleting, transferring rows. Several
 * tests write through tdb or db.Esegui while a recordset holds its rows, to check which values an
 * edit starts from and when Aggiorna reports a conflict. VB-style failures are checked by error
 * number through vbtest::errorOf, or by catching VbError directly.
 */
#include "StampaVariant.h"
#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/TipiCampo.h"
#include "support/TestDb.h"
#include "support/vbtest.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a new fixture for every TEST_F, so the seeded rows below are what each test starts from.
// Members are built in declaration order: tdb, then db, then the connection key k, then rs.
class GestRecordsetTest : public testing::Test
{
protected:
    // Seeds the rows through tdb, not through db, once the connection k is already open. Three
    // FatTest rows NumRif 1..3 are inserted. Row 3's ContoCli 9999 matches no PianoConti row. Only
    // row 1's NumNota2 ("n2", lowercase) can meet a note, and the tests expect it to join N2.
    // DataDoc runs 2024-03-11, -12, -13. Every row has Cambio 1.5 and an empty, non-Null Stato.
    GestRecordsetTest()
    {
        tdb.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                     {"Mastro", u"10"_s},
                                     {"Conto", u"0001"_s},
                                     {"Descrizione", u"Rossi Spa"_s}});
        tdb.inserisci("NoteFisse", {{"NotaFissa", u"N1"_s}, {"TestoNota", u"Prima nota"_s}});
        tdb.inserisci("NoteFisse", {{"NotaFissa", u"N2"_s}, {"TestoNota", u"Seconda nota"_s}});
        for (int n = 1; n <= 3; ++n)
            tdb.inserisci("FatTest", {{"Anno", 2024},
                                      {"NumRif", n},
                                      {"GruppoCli", u"01"_s},
                                      {"MastroCli", u"10"_s},
                                      {"ContoCli", n == 3 ? u"9999"_s : u"0001"_s},
                                      {"NumNota1", u"N1"_s},
                                      {"NumNota2", n == 1 ? u"n2"_s : u"N9"_s},
                                      {"DataDoc", QDate(2024, 3, 10 + n)},
                                      {"Cambio", 1.5},
                                      {"Stato", u""_s}});
    }

    // Opens a recordset on the fixture connection with an empty key and returns the key Apri hands
    // back. Every call on rs then uses that key as the handle. The default tipo gives an updatable
    // dynaset; tests pass TipoSnapshot for a read-only one.
    QString apri(const QString &sql, int tipo = GestRecordset::TipoDynaset)
    {
        return rs.Apri(db, k, QString(), sql, false, tipo);
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    // Initialised from db and tdb, which both precede it in the class, so the connection is open
    // before the constructor body inserts any row. Reversed destruction closes rs before db and db
    // before tdb.
    QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
};

// Joins NoteFisse twice under the aliases NoteF1 and NoteF2, plus PianoConti on a three-column
// key. Ordered by NumRif, row 1 finds both notes and "Rossi Spa". Rows 2 and 3 get Null for the
// whole NoteF2 side. Row 3 also gets Null for PianoConti.Descrizione.
const QString TestataConNote =
    u"SELECT FatTest.*, NoteF1.TestoNota, NoteF2.*, PianoConti.Descrizione FROM ((FatTest "
    u"LEFT JOIN NoteFisse AS NoteF1 ON FatTest.NumNota1 = NoteF1.NotaFissa) LEFT JOIN "
    u"NoteFisse AS NoteF2 ON FatTest.NumNota2 = NoteF2.NotaFissa) LEFT JOIN PianoConti ON "
    u"(FatTest.GruppoCli = PianoConti.Gruppo) AND (FatTest.MastroCli = PianoConti.Mastro) AND "
    u"(FatTest.ContoCli = PianoConti.Conto) WHERE FatTest.Anno = 2024 ORDER BY FatTest.NumRif"_s;

} // namespace

// Covers name lookup on the first row of the triple join. It accepts an alias prefix, a table
// prefix, any letter case, or no prefix at all.
TEST_F(GestRecordsetTest, ReadsFieldsByTableAliasAndPlainNameWithoutRegardToCase)
{
    const QString r = apri(TestataConNote, GestRecordset::TipoSnapshot);

    // NoteF1 is NumNota1 = N1 joined, so its text is the first note. NoteF2 is N2, reached through
    // row 1's lowercase "n2".
    EXPECT_EQ(Variant(u"Prima nota"_s), rs.Valore(r, u"NoteF1.TestoNota"_s));
    EXPECT_EQ(Variant(u"Seconda nota"_s), rs.Valore(r, u"notef2.testonota"_s));
    EXPECT_EQ(Variant(u"N2"_s), rs.Valore(r, u"NoteF2.NotaFissa"_s));
    EXPECT_EQ(Variant(u"Rossi Spa"_s), rs.Valore(r, u"pianoconti.DESCRIZIONE"_s));
    EXPECT_EQ(Variant(1), rs.Valore(r, u"FatTest.NumRif"_s));
    EXPECT_EQ(Variant(1), rs.Valore(r, u"numrif"_s));
    // A plain name held by two tables of the row answers for the first of them.
    EXPECT_EQ(Variant(u"Prima nota"_s), rs.Valore(r, u"TestoNota"_s));
    // A field the table lacks raises 3265, and so does a prefix naming a table that is not in the
    // query.
    EXPECT_EQ(3265, vbtest::errorOf([&] { rs.Valore(r, u"FatTest.Nessuno"_s); }));
    EXPECT_EQ(3265, vbtest::errorOf([&] { rs.Valore(r, u"PagTipi.AFeTipPag"_s); }));
    // The fields of a star are named as the schema writes them, on every engine.
    const QStringList campi = rs.Campi(r);
    EXPECT_TRUE(campi.contains(u"FatTest.NumRif"_s)) << campi.join(u' ').toStdString();
    EXPECT_TRUE(campi.contains(u"NoteF2.NotaFissa"_s)) << campi.join(u' ').toStdString();
}

// Resolves each name to a position once, then compares the value by name with the value by
// position on every row. The comparison is made three times: plain, with the conversion argument
// 8, and with a default "-". The list holds FatTest.NumDoc, which the fixture leaves Null, so the
// default and conversion paths are also taken.
TEST_F(GestRecordsetTest, AFieldReadByItsPositionGivesWhatItsNameGives)
{
    const QString r = apri(TestataConNote);
    const QStringList nomi = {u"FatTest.NumRif"_s,   u"NoteF1.TestoNota"_s,
                              u"notef2.testonota"_s, u"PianoConti.Descrizione"_s,
                              u"FatTest.DataDoc"_s,  u"FatTest.Cambio"_s,
                              u"FatTest.NumDoc"_s,   u"Stato"_s};
    QList<int> indici;
    for (const QString &n : nomi)
        indici.append(rs.IndiceCampo(r, n));

    // Walks from the first row until FineRecord. This leaves the recordset past the end, hence the
    // PrimoRecord before the edit below.
    for (long riga = 0; !rs.FineRecord(r); rs.Successivo(r), ++riga) {
        for (int i = 0; i < nomi.size(); ++i) {
            SCOPED_TRACE(nomi[i].toStdString() + " row " + std::to_string(riga));
            EXPECT_EQ(rs.Valore(r, nomi[i]), rs.ValoreIndice(r, indici[i]));
            EXPECT_EQ(rs.Valore(r, nomi[i], 8), rs.ValoreIndice(r, indici[i], 8));
            EXPECT_EQ(rs.Valore(r, nomi[i], 0, Variant(u"-"_s)),
                      rs.ValoreIndice(r, indici[i], 0, Variant(u"-"_s)));
        }
    }
    // The row being edited answers with its new values.
    rs.PrimoRecord(r);
    // The edit writes by name, but the read uses the position taken before the edit. This shows a
    // pending change is seen through either path.
    rs.Modifica(r);
    rs.ImpostaValore(r, u"FatTest.Stato"_s, Variant(u"S"_s));
    EXPECT_EQ(Variant(u"S"_s), rs.ValoreIndice(r, indici.back()));
    rs.AnnullaModifica(r);

    // An unknown name gives -1 from IndiceCampo without raising. A position outside the field list
    // does raise 3265, both below zero and 50 past the count.
    EXPECT_EQ(-1, rs.IndiceCampo(r, u"FatTest.Nessuno"_s));
    for (int fuori : {-1, int(rs.Campi(r).size()) + 50})
        EXPECT_EQ(3265, vbtest::errorOf([&] { rs.ValoreIndice(r, fuori); })) << fuori;
    rs.UltimoRecord(r);
    rs.Successivo(r);
    // After moving past the last row, any read raises 3021, even at a valid position.
    EXPECT_EQ(3021, vbtest::errorOf([&] { rs.ValoreIndice(r, indici[0]); }));
}

// In a query over one table, a prefix on the field name is not matched against the table.
// "Articoli.Descrizione" still reads PianoConti's Descrizione.
TEST_F(GestRecordsetTest, APrefixedNameFindsThePlainColumnOfASingleTableQuery)
{
    const QString r = apri(u"Select * from PianoConti"_s);
    const QString somma = apri(u"Select max(NumRif) as MaxNum from FatTest where anno = 2024"_s);

    EXPECT_EQ(Variant(u"Rossi Spa"_s), rs.Valore(r, u"PianoConti.Descrizione"_s));
    EXPECT_EQ(Variant(u"Rossi Spa"_s), rs.Valore(r, u"Articoli.Descrizione"_s));
    // The alias of an aggregate is readable as a field. The maximum over NumRif 1..3 is 3.
    EXPECT_EQ(Variant(3), rs.Valore(somma, u"MaxNum"_s));
}

// Checks that each value comes back typed by its column, not by how it was inserted. The double
// 2.0 reads as Currency 2, the int 3 as a 16-bit integer, and the date-time as a vb::Date.
TEST_F(GestRecordsetTest, ValuesComeBackWithTheTypesOfTheirColumns)
{
    tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                {"NumRif", 1},
                                {"FEImportoBollo", 2.0},
                                {"FEFaseRiferim", 3},
                                {"FEDdtData", QDateTime(QDate(2024, 2, 1), QTime(10, 30))}});
    tdb.inserisci("TabIva", {{"Iva", u"22"_s}, {"Aliquota", 22.5}});
    // The inner join keeps only NumRif 1, the one FatTestFE row just inserted.
    const QString r = apri(u"Select FatTestFE.*, FatTest.Cambio from FatTestFE inner join "
                           u"FatTest on FatTestFE.Anno = FatTest.Anno and FatTestFE.NumRif = "
                           u"FatTest.NumRif"_s);

    EXPECT_EQ(Variant::Tipo::Integer, rs.Valore(r, u"Anno"_s).tipo());
    EXPECT_EQ(Variant::Tipo::Long, rs.Valore(r, u"NumRif"_s).tipo());
    EXPECT_EQ(Variant(Currency(2)), rs.Valore(r, u"FEImportoBollo"_s));
    EXPECT_EQ(Variant(qint16(3)), rs.Valore(r, u"FEFaseRiferim"_s));
    EXPECT_EQ(Variant(vb::Date::fromQDate(QDate(2024, 2, 1), QTime(10, 30))),
              rs.Valore(r, u"FEDdtData"_s));
    EXPECT_EQ(Variant(1.5), rs.Valore(r, u"FatTest.Cambio"_s));
    // With 5 as the conversion argument, the 16-bit 3 comes back as the double 3.0.
    EXPECT_EQ(Variant(3.0), rs.Valore(r, u"FEFaseRiferim"_s, 5));
    EXPECT_EQ(6, TipoVbDaDao(rs.Campo(r, u"FEImportoBollo"_s).Type));
    EXPECT_EQ(7, TipoVbDaDao(rs.Campo(r, u"FEDdtData"_s).Type));
    // FEAllegati was never written, so its type comes from the column definition alone.
    EXPECT_EQ(8, TipoVbDaDao(rs.Campo(r, u"FEAllegati"_s).Type));
}

// Left-joins FatTest row 1 to FatTestFE. This test inserts no FatTestFE row, so every FatTestFE
// field is Null, next to FatTest columns the fixture never set.
TEST_F(GestRecordsetTest, NullReadsAsTheEmptyValueOfItsTypeAndRawAsNull)
{
    const QString r = apri(u"Select FatTest.*, FatTestFE.* from FatTest left join FatTestFE on "
                           u"FatTest.Anno = FatTestFE.Anno and FatTest.NumRif = "
                           u"FatTestFE.NumRif where FatTest.NumRif = 1"_s);
    // Pairs each Null field with the value Valore must give for it. Each value depends on the
    // column's type: 0, the empty date, an empty string, a zero Currency, a 16-bit zero.
    struct Caso
    {
        QString campo;
        Variant vuoto;
    } casi[] = {
        {u"FatTest.NumDoc"_s, Variant(0)},
        {u"FatTest.DataRif"_s, Variant(vb::DataVuota())},
        {u"FatTest.PreDoc"_s, Variant(QString())},
        {u"FatTest.TotMerce"_s, Variant(Currency())},
        {u"FatTestFE.NumRif"_s, Variant(0)},
        {u"FatTestFE.FEFaseRiferim"_s, Variant(qint16(0))},
        {u"FatTestFE.FEAllegati"_s, Variant(QString())},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(c.vuoto, rs.Valore(r, c.campo)) << c.campo.toStdString();
        EXPECT_TRUE(rs.ValoreGrezzo(r, c.campo).isNull()) << c.campo.toStdString();
    }
    // A default passed to Valore replaces the typed empty value for a Null field.
    EXPECT_EQ(Variant(u"-"_s), rs.Valore(r, u"FatTest.PreDoc"_s, 0, Variant(u"-"_s)));
    EXPECT_EQ(Variant(0.0), rs.Valore(r, u"FatTest.NumDoc"_s, 5));
    // The conversion follows the requested argument, not the column. A Null text column asked for
    // with 7 gives the empty date.
    EXPECT_EQ(Variant(vb::DataVuota()), rs.Valore(r, u"FatTest.PreDoc"_s, 7));
}

// Uses a query that can never match to check the empty case, then covers moves, positions and
// finds on the three ordered rows.
TEST_F(GestRecordsetTest, MovesCountsAndFinds)
{
    const QString r = apri(u"Select * from FatTest order by NumRif"_s);
    const QString vuoto = apri(u"Select * from FatTest where 1 = 2"_s);

    // An empty recordset is at once empty, past its end and before its start, so reading any field
    // raises 3021.
    EXPECT_TRUE(rs.Vuoto(vuoto));
    EXPECT_TRUE(rs.FineRecord(vuoto));
    EXPECT_TRUE(rs.InizioRecord(vuoto));
    EXPECT_EQ(3021, vbtest::errorOf([&] { rs.Valore(vuoto, u"NumRif"_s); }));

    EXPECT_EQ(3, rs.NumRecord(r));
    // Positions count from 0 on the first row. Past the end, Posizione answers -1.
    EXPECT_EQ(0, rs.Posizione(r));
    rs.Successivo(r);
    rs.Successivo(r);
    EXPECT_EQ(Variant(3), rs.Valore(r, u"NumRif"_s));
    rs.Successivo(r);
    EXPECT_TRUE(rs.FineRecord(r));
    EXPECT_EQ(-1, rs.Posizione(r));
    rs.UltimoRecord(r);
    rs.Precedente(r);
    // UltimoRecord is position 2, and one step back is 1. Two more steps back pass the first row,
    // which InizioRecord reports.
    EXPECT_EQ(1, rs.Posizione(r));
    rs.Precedente(r);
    rs.Precedente(r);
    EXPECT_TRUE(rs.InizioRecord(r));
    rs.VaiAPosizione(r, 2);
    EXPECT_EQ(Variant(3), rs.Valore(r, u"NumRif"_s));
    // With three rows, valid positions are 0..2, so 3 raises 3021.
    EXPECT_EQ(3021, vbtest::errorOf([&] { rs.VaiAPosizione(r, 3); }));

    // The date literal is month/day/year. 03/12/2024 is DataDoc of NumRif 2 (day 10 + 2).
    rs.CercaPrimo(r, u"datadoc = #03/12/2024#"_s);
    EXPECT_FALSE(rs.NonTrovato(r));
    EXPECT_EQ(Variant(2), rs.Valore(r, u"NumRif"_s));
    // And binds tighter than Or. The empty Stato is not Null, so only ContoCli '0001' with NumRif
    // > 1 matches, and the first such row is 2.
    rs.CercaPrimo(r, u"ContoCli = '0001' And NumRif > 1 Or Stato Is Null"_s);
    EXPECT_EQ(Variant(2), rs.Valore(r, u"NumRif"_s));
    // CercaSuccessivo starts after the current row 2. Row 3's "N9" matches the lowercase 'n*'
    // pattern, with * as the wildcard.
    rs.CercaSuccessivo(r, u"NumNota2 like 'n*'"_s);
    EXPECT_EQ(Variant(3), rs.Valore(r, u"NumRif"_s));
    // No row has DataDoc 2024-03-20. NonTrovato is set, and the current row stays on NumRif 3 from
    // the previous find.
    rs.CercaPrimo(r, u"datadoc = #03/20/2024#"_s);
    EXPECT_TRUE(rs.NonTrovato(r));
    EXPECT_EQ(Variant(3), rs.Valore(r, u"NumRif"_s));
    // A filter naming an unknown field raises 3265, the same error as reading that field.
    EXPECT_EQ(3265, vbtest::errorOf([&] { rs.CercaPrimo(r, u"Nessuno = 1"_s); }));
}

// Edits row 1 of the triple join. Each assignment must go to the table behind its alias: FatTest
// row 1, the NoteFisse row N2 (reached through NoteF2), and the single PianoConti row.
TEST_F(GestRecordsetTest, AnEditThroughAJoinGoesToTheBaseTableOfEachField)
{
    const QString r = apri(TestataConNote);

    rs.Modifica(r);
    rs.ImpostaValore(r, u"FatTest.Stato"_s, Variant(u"S"_s));
    rs.ImpostaValore(r, u"FatTest.DataRif"_s, Variant(vb::DateSerial(2024, 4, 1)));
    rs.ImpostaValore(r, u"NoteF2.TestoNota"_s, Variant(u"Nota cambiata"_s));
    rs.ImpostaValore(r, u"pianoconti.descrizione"_s, Variant(u"Rossi Srl"_s));
    rs.Aggiorna(r);

    // Only row 1 of FatTest is touched, and row 2 keeps its empty Stato.
    EXPECT_EQ(u"S"_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 1"_s).toString());
    EXPECT_EQ(u""_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 2"_s).toString());
    EXPECT_EQ(u"2024-04-01T00:00:00.000"_s,
              tdb.valore(u"SELECT DataRif FROM FatTest WHERE NumRif = 1"_s).toString());
    EXPECT_EQ(u"Nota cambiata"_s,
              tdb.valore(u"SELECT TestoNota FROM NoteFisse WHERE NotaFissa = 'N2'"_s).toString());
    // Note N1 sits behind the NoteF1 alias of the same row and was not assigned, so it keeps its
    // text.
    EXPECT_EQ(u"Prima nota"_s,
              tdb.valore(u"SELECT TestoNota FROM NoteFisse WHERE NotaFissa = 'N1'"_s).toString());
    EXPECT_EQ(u"Rossi Srl"_s, tdb.valore(u"SELECT Descrizione FROM PianoConti"_s).toString());
    // The row stays in the selection with its new values, though it no longer meets the query.
    EXPECT_EQ(Variant(u"S"_s), rs.Valore(r, u"Stato"_s));
    EXPECT_EQ(Variant(u"Nota cambiata"_s), rs.Valore(r, u"NoteF2.TestoNota"_s));
    // The write neither drops nor adds rows in the open recordset.
    EXPECT_EQ(3, rs.NumRecord(r));
}

// A recordset keeps the connection it found by its key only while that connection lives: once
// closed, its edits are refused, and a connection opened again on the same file is not taken.
TEST_F(GestRecordsetTest, AnEditAfterItsDatabaseClosedIsRefused)
{
    // The first write goes through while the connection is open, leaving "A" stored.
    const QString r = apri(u"SELECT * FROM FatTest WHERE Anno = 2024 ORDER BY NumRif"_s);
    rs.Modifica(r);
    rs.ImpostaValore(r, u"Stato"_s, Variant(u"A"_s));
    rs.Aggiorna(r);
    db.ChiudiDatabase(k);
    const QString altra = db.ApriDatabase(tdb.percorso());
    // Keys are compared without case, as the check upper-cases both. The new connection must have
    // a key different from k.
    ASSERT_NE(k.toUpper(), altra.toUpper());

    // Starts at 0, so if no VbError is thrown the expectation on ErrOggettoNonValido fails.
    long errore = 0;
    try {
        rs.Modifica(r);
        rs.ImpostaValore(r, u"Stato"_s, Variant(u"B"_s));
        rs.Aggiorna(r);
    } catch (const VbError &e) {
        errore = e.number();
    }

    EXPECT_EQ(vb::ErrOggettoNonValido, errore);
    // The refused edit left the stored "A" from before the close.
    EXPECT_EQ(u"A"_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 1"_s).toString());
}

// Sets up an edit across two tables, then changes N1 underneath before Aggiorna. The conflict on
// NoteFisse must keep FatTest from being written as well.
TEST_F(GestRecordsetTest, ARowOfSeveralTablesIsWrittenWholeOrNotAtAll)
{
    const QString r = apri(TestataConNote);
    rs.Modifica(r);
    rs.ImpostaValore(r, u"FatTest.Stato"_s, Variant(u"S"_s));
    rs.ImpostaValore(r, u"NoteF1.TestoNota"_s, Variant(u"Nota cambiata"_s));
    tdb.esegui(u"UPDATE NoteFisse SET TestoNota = 'Altro' WHERE NotaFissa = 'N1'"_s);

    // The note was changed after the row was read, so Aggiorna raises 3197.
    EXPECT_EQ(3197, vbtest::errorOf([&] { rs.Aggiorna(r); }));

    EXPECT_EQ(u""_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 1"_s).toString());
    EXPECT_EQ(Variant(u"S"_s), rs.Valore(r, u"FatTest.Stato"_s)); // the edit is still pending
    rs.AnnullaModifica(r);
    // Once the pending edit is dropped, Stato reads back as the empty value it had.
    EXPECT_EQ(Variant(QString()), rs.Valore(r, u"FatTest.Stato"_s));
    // No transaction is left open by the failed write of the several tables.
    EXPECT_EQ(0, db.LivelloTrans(k));
}

// Row 2 has no FatTestFE row, so the FatTestFE side of the left join is all Null. Setting its key
// columns and one field makes Aggiorna insert that row.
TEST_F(GestRecordsetTest, AFieldOfAMissingOuterJoinedRowIsInserted)
{
    const QString r = apri(u"Select FatTest.*, FatTestFE.* from FatTest left join FatTestFE on "
                           u"FatTest.Anno = FatTestFE.Anno and FatTest.NumRif = "
                           u"FatTestFE.NumRif where FatTest.NumRif = 2"_s);

    rs.Modifica(r);
    rs.ImpostaValore(r, u"FatTestFE.Anno"_s, Variant(2024));
    rs.ImpostaValore(r, u"FatTestFE.NumRif"_s, Variant(2));
    rs.ImpostaValore(r, u"FatTestFE.FEAllegati"_s, Variant(u"a.pdf"_s));
    rs.Aggiorna(r);

    EXPECT_EQ(u"a.pdf"_s, tdb.valore(u"SELECT FEAllegati FROM FatTestFE WHERE NumRif = 2"_s));
    // The raw value is no longer Null, so the row now holds the inserted key.
    EXPECT_EQ(Variant(2), rs.ValoreGrezzo(r, u"FatTestFE.NumRif"_s));
}

// Opens an empty query on LockGest, so the added row is the recordset's only one.
TEST_F(GestRecordsetTest, AnAddedRowJoinsTheEndAndIsReachedAsTheLastModified)
{
    const QString r = apri(u"Select * from LockGest where 1=2"_s);

    rs.Aggiungi(r);
    // A fresh added row reads NumReg as 0 before anything is set.
    EXPECT_EQ(Variant(0), rs.Valore(r, u"NumReg"_s));
    rs.ImpostaValore(r, u"Tipo"_s, Variant(u"F"_s));
    // Anno is given as text, and the check below reads it as the 16-bit integer 2024. The value
    // takes the column's type.
    rs.ImpostaValore(r, u"Anno"_s, Variant(u"2024"_s));
    rs.ImpostaValore(r, u"NumReg"_s, Variant(15));
    rs.ImpostaValore(r, u"Ora"_s, Variant(vb::DateSerial(2024, 3, 15)));
    rs.Aggiorna(r);

    EXPECT_EQ(1, rs.NumRecord(r));
    // The count rises to 1, but the current position stays past the end. VaiUltimoModificato is
    // what reaches the new row.
    EXPECT_TRUE(rs.FineRecord(r));
    rs.VaiUltimoModificato(r);
    EXPECT_EQ(Variant(qint16(2024)), rs.Valore(r, u"Anno"_s));
    EXPECT_TRUE(rs.ValoreGrezzo(r, u"Utente"_s).isNull());
    // The count query asks for Tipo 'f' and still finds the row written with 'F'.
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM LockGest WHERE Tipo = 'f' AND NumReg = 15 "
                            u"AND Ora = '2024-03-15T00:00:00.000'"_s)
                     .toInt());

    // Repeats Anno 2024 and NumReg 15, with Tipo differing from the first row only by case.
    rs.Aggiungi(r);
    rs.ImpostaValore(r, u"Tipo"_s, Variant(u"f"_s));
    rs.ImpostaValore(r, u"Anno"_s, Variant(2024));
    rs.ImpostaValore(r, u"NumReg"_s, Variant(15));
    // Aggiorna raises 3022, and the recordset does not gain the row.
    EXPECT_EQ(3022, vbtest::errorOf([&] { rs.Aggiorna(r); }));
    EXPECT_EQ(1, rs.NumRecord(r));
    // The add is still pending after the refused write. Text that is not a number into NumReg
    // raises 3421.
    EXPECT_EQ(3421, vbtest::errorOf([&] { rs.ImpostaValore(r, u"NumReg"_s, Variant(u"abc"_s)); }));
}

// Deletes NumRif 2, the current row after one Successivo, and checks where the next move lands.
TEST_F(GestRecordsetTest, ADeletedRowLeavesTheNextMoveOnTheRowThatFollowedIt)
{
    const QString r = apri(u"Select * from FatTest order by NumRif"_s);
    rs.Successivo(r);

    rs.Elimina(r);

    // The current row is gone, so reading it raises 3167 until the recordset moves.
    EXPECT_EQ(3167, vbtest::errorOf([&] { rs.Valore(r, u"NumRif"_s); }));
    EXPECT_EQ(2, rs.NumRecord(r));
    rs.Successivo(r);
    // Successivo from the deleted row reaches the row that followed it, NumRif 3.
    EXPECT_EQ(Variant(3), rs.Valore(r, u"NumRif"_s));
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM FatTest WHERE NumRif = 2"_s).toInt());
    // Deleting the last row and moving on leaves the recordset past the end.
    rs.Elimina(r);
    rs.Successivo(r);
    EXPECT_TRUE(rs.FineRecord(r));
}

// Opens a snapshot and a dynaset with a computed column. A snapshot refuses Modifica and Elimina
// outright.
TEST_F(GestRecordsetTest, ReadOnlyQueriesAndFieldsRefuseChanges)
{
    const QString instantanea = apri(u"Select * from FatTest"_s, GestRecordset::TipoSnapshot);
    const QString calcolata = apri(u"Select NumRif, 'N' as ArtCauzione from FatTest"_s);

    EXPECT_EQ(3027, vbtest::errorOf([&] { rs.Modifica(instantanea); }));
    EXPECT_EQ(3027, vbtest::errorOf([&] { rs.Elimina(instantanea); }));
    // The dynaset itself accepts Modifica. Only the assignment to the computed column raises 3027.
    rs.Modifica(calcolata);
    EXPECT_EQ(3027, vbtest::errorOf(
                        [&] { rs.ImpostaValore(calcolata, u"ArtCauzione"_s, Variant(u"S"_s)); }));
    // Aggiorna on a recordset that was never put in edit raises 3020.
    EXPECT_EQ(3020, vbtest::errorOf([&] { rs.Aggiorna(instantanea); }));
    // A grouped query accepts Modifica and the assignment. The refusal comes only from Aggiorna.
    const QString raggruppata = apri(u"Select Stato, count(*) as n from FatTest group by Stato"_s);
    rs.Modifica(raggruppata);
    rs.ImpostaValore(raggruppata, u"Stato"_s, Variant(u"S"_s));
    EXPECT_EQ(3027, vbtest::errorOf([&] { rs.Aggiorna(raggruppata); }));
    // An unknown key raises 3420 on a read. Chiudi of an unknown or empty key raises nothing.
    EXPECT_EQ(3420, vbtest::errorOf([&] { rs.Valore(u"RS999"_s, u"NumRif"_s); }));
    rs.Chiudi(u"RS999"_s);
    rs.Chiudi(QString());

    // A recordset that outlives its database manager refuses every change, never crashes.
    GestRecordset sopravvive;
    // The recordset opened here outlives the GestDatabase that opened it.
    QString r;
    {
        GestDatabase breve;
        r = sopravvive.Apri(breve, breve.ApriDatabase(tdb.percorso()), QString(),
                            u"Select * from FatTest"_s);
    }
    // The rows read before the manager went away stay readable. Any edit then raises 3420.
    EXPECT_EQ(Variant(1), sopravvive.Valore(r, u"NumRif"_s));
    EXPECT_EQ(3420, vbtest::errorOf([&] { sopravvive.Modifica(r); }));
}

// Checks that an edit starts from the row as stored at Modifica time, and that Aggiorna detects a
// change made after that.
TEST_F(GestRecordsetTest, AnEditStartsFromTheStoredRowAndConflictsWithLaterChanges)
{
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC"_s}, {"Numero", 7}});
    // The filter's 'afc' finds the row inserted as 'AFC'.
    const QString r = apri(u"Select * from Numeratori Where anno = 2024 And Codice = 'afc'"_s);

    tdb.esegui(u"UPDATE Numeratori SET Numero = 8"_s);
    // AggiornaResta with true reads the row again, picking up the 8 written through tdb.
    rs.AggiornaResta(r, true);
    EXPECT_EQ(Variant(8), rs.Valore(r, u"Numero"_s));
    tdb.esegui(u"UPDATE Numeratori SET Numero = 9"_s);
    rs.Modifica(r);
    // Modifica rereads the row, so the 9 stored since AggiornaResta is what the edit starts from.
    EXPECT_EQ(Variant(9), rs.Valore(r, u"Numero"_s));
    tdb.esegui(u"UPDATE Numeratori SET Numero = 20"_s); // another user, during the edit
    // Computes 9 + 1 from the value the edit started with. The row now holds 20, so Aggiorna
    // raises 3197 and the 20 stays.
    rs.ImpostaValore(r, u"Numero"_s, Variant(rs.Valore(r, u"Numero"_s).toLong() + 1));
    EXPECT_EQ(3197, vbtest::errorOf([&] { rs.Aggiorna(r); }));
    EXPECT_EQ(20, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());

    // A new edit rereads 20, and 20 + 1 = 21 is written without conflict.
    rs.Modifica(r);
    rs.ImpostaValore(r, u"Numero"_s, Variant(rs.Valore(r, u"Numero"_s).toLong() + 1));
    rs.Aggiorna(r);
    EXPECT_EQ(21, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());

    rs.Modifica(r);
    tdb.esegui(u"DELETE FROM Numeratori"_s);
    rs.ImpostaValore(r, u"Numero"_s, Variant(10));
    // The row was deleted during the edit. Both Aggiorna and a later Modifica raise 3167.
    EXPECT_EQ(3167, vbtest::errorOf([&] { rs.Aggiorna(r); }));
    EXPECT_EQ(3167, vbtest::errorOf([&] { rs.Modifica(r); }));
}

// Covers edits inside transactions: a statement of the same connection, a nested savepoint rolled
// back, and a change made outside between two transactions.
TEST_F(GestRecordsetTest, AnEditInsideATransactionSeesEveryChangeMadeSinceItsRowWasRead)
{
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC"_s}, {"Numero", 7}});
    const QString sql = u"Select * from Numeratori Where anno = 2024 And Codice = 'AFC'"_s;

    db.IniziaTrans(k);
    const QString r = apri(sql);
    // Runs through db on k, the same connection as the recordset, inside its open transaction.
    db.Esegui(k, u"UPDATE Numeratori SET Numero = 8"_s); // our own statement
    rs.Modifica(r);
    EXPECT_EQ(Variant(8), rs.Valore(r, u"Numero"_s));
    rs.AnnullaModifica(r);

    // A row read inside a savepoint that is then rolled back.
    db.IniziaTrans(k);
    db.Esegui(k, u"UPDATE Numeratori SET Numero = 9"_s);
    rs.AggiornaResta(r, true);
    EXPECT_EQ(Variant(9), rs.Valore(r, u"Numero"_s));
    // Rolls back only the savepoint. The next Modifica must start from 8, not from the 9 that
    // AggiornaResta had read.
    db.AnnullaTrans(k);
    rs.Modifica(r);
    EXPECT_EQ(Variant(8), rs.Valore(r, u"Numero"_s));
    rs.ImpostaValore(r, u"Numero"_s, Variant(10));
    // The 10 is committed with the outer transaction.
    rs.Aggiorna(r);
    db.ConfermaTrans(k);

    // Another user between two transactions.
    rs.AggiornaResta(r, true);
    // Written through tdb between the two transactions. The Modifica in the next transaction sees
    // 30, and 31 is stored.
    tdb.esegui(u"UPDATE Numeratori SET Numero = 30"_s);
    db.IniziaTrans(k);
    rs.Modifica(r);
    EXPECT_EQ(Variant(30), rs.Valore(r, u"Numero"_s));
    rs.ImpostaValore(r, u"Numero"_s, Variant(31));
    rs.Aggiorna(r);
    db.ConfermaTrans(k);
    EXPECT_EQ(31, tdb.valore(u"SELECT Numero FROM Numeratori"_s).toInt());
}

TEST_F(GestRecordsetTest, AnEditInsideATransactionSeesWhatOtherRecordsetsWroteIntoItsTables)
{
    // A join of two tables, and recordsets of each table and of an unrelated one, open together
    // in one transaction, as a posting keeps its line, progressives and costs.
    db.IniziaTrans(k);
    // Four recordsets open in one transaction. The join of FatTest row 1 with PianoConti, one of
    // PianoConti, one of note N1, and one more on FatTest row 1.
    const QString testata = apri(
        u"SELECT FatTest.*, PianoConti.* FROM FatTest LEFT JOIN PianoConti ON "
        u"(FatTest.GruppoCli = PianoConti.Gruppo) AND (FatTest.MastroCli = PianoConti.Mastro) AND "
        u"(FatTest.ContoCli = PianoConti.Conto) WHERE FatTest.Anno = 2024 AND FatTest.NumRif = 1"_s);
    const QString conto = apri(u"Select * from PianoConti Where Conto = '0001'"_s);
    const QString nota = apri(u"Select * from NoteFisse Where NotaFissa = 'N1'"_s);
    const QString altraTestata = apri(u"Select * from FatTest Where Anno = 2024 And NumRif = 1"_s);
    // Edits one field and writes it at once.
    const auto scrivi = [&](const QString &r, const QString &campo, const Variant &valore) {
        rs.Modifica(r);
        rs.ImpostaValore(r, campo, valore);
        rs.Aggiorna(r);
    };

    // A row of an unrelated table written: the join's row is as it was read.
    scrivi(nota, u"TestoNota"_s, Variant(u"Nota nuova"_s));
    // Only NoteFisse was written, so starting the edit leaves the join's PianoConti side as first
    // read.
    rs.Modifica(testata);
    EXPECT_EQ(Variant(u"Rossi Spa"_s), rs.Valore(testata, u"PianoConti.Descrizione"_s));
    rs.AnnullaModifica(testata);

    // A row of each of the join's tables written by another recordset.
    scrivi(conto, u"Descrizione"_s, Variant(u"Bianchi Srl"_s));
    scrivi(altraTestata, u"Stato"_s, Variant(u"S"_s));
    // The other recordsets wrote the PianoConti row and FatTest row 1, so this Modifica starts
    // from both new values. Aggiorna then goes through without a conflict.
    rs.Modifica(testata);
    EXPECT_EQ(Variant(u"Bianchi Srl"_s), rs.Valore(testata, u"PianoConti.Descrizione"_s));
    EXPECT_EQ(Variant(u"S"_s), rs.Valore(testata, u"FatTest.Stato"_s));
    rs.ImpostaValore(testata, u"FatTest.Cambio"_s, Variant(2.5));
    rs.Aggiorna(testata);

    // A statement of our own after a keyed write of an unrelated table.
    scrivi(nota, u"TestoNota"_s, Variant(u"Nota ancora"_s));
    // A statement of the connection itself, after a keyed write to the note. The next Modifica
    // sees it, and also keeps the Cambio 2.5 this recordset wrote.
    db.Esegui(k, u"UPDATE PianoConti SET Descrizione = 'Verdi Snc'"_s);
    rs.Modifica(testata);
    EXPECT_EQ(Variant(u"Verdi Snc"_s), rs.Valore(testata, u"PianoConti.Descrizione"_s));
    EXPECT_EQ(Variant(2.5), rs.Valore(testata, u"FatTest.Cambio"_s));
    rs.AnnullaModifica(testata);

    // A row that another recordset deleted.
    const QString stessaNota = apri(u"Select * from NoteFisse Where NotaFissa = 'N1'"_s);
    rs.Elimina(nota);
    // Starting an edit on the deleted row raises 3167, even within the same transaction.
    EXPECT_EQ(3167, vbtest::errorOf([&] { rs.Modifica(stessaNota); }));
    db.ConfermaTrans(k);

    EXPECT_EQ(u"S"_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 1"_s).toString());
    EXPECT_EQ(2.5, tdb.valore(u"SELECT Cambio FROM FatTest WHERE NumRif = 1"_s).toDouble());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM NoteFisse WHERE NotaFissa = 'N1'"_s).toInt());
}

// Opens on a row that does not exist yet, then inserts it and shows that Riapri reads the rows
// again.
TEST_F(GestRecordsetTest, ReopeningReadsTheRowsAgain)
{
    const QString r = apri(u"select * from MovMagTes where anno = 2024 and NumReg = 1"_s);
    EXPECT_TRUE(rs.Vuoto(r));
    tdb.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 1}});

    rs.Riapri(r);
    EXPECT_FALSE(rs.Vuoto(r));
    // Riapri with a new statement replaces the query kept under the same key.
    rs.Riapri(r, u"select * from MovMagTes where anno = 2024 and NumReg = 2"_s, 2);
    EXPECT_TRUE(rs.Vuoto(r));
    rs.Chiudi(r);
    EXPECT_FALSE(rs.Aperto(r));
}

// A key kept from another query (a caller's stale key) never replaces the recordset open under it:
// the opening is refused, naming the key, and the open rows stay where they were. A key closed
// first, or a recordset read again under its own key, is what a caller that means to replace does.
TEST_F(GestRecordsetTest, OpeningUnderAKeyStillOpenIsRefusedAndLeavesItsRecordset)
{
    const QString righe = apri(u"select * from FatTest where Anno = 2024 order by NumRif"_s);
    rs.Successivo(righe);
    const QString altra = u"select * from NoteFisse order by NotaFissa"_s;

    try {
        rs.Apri(db, k, righe, altra);
        ADD_FAILURE() << "opened under an open key";
    } catch (const VbError &e) {
        EXPECT_EQ(457, e.number());
        // The error's description names the key, as "chiave " followed by it.
        EXPECT_TRUE(e.description().contains(u"chiave "_s + righe))
            << e.description().toStdString();
    }
    // Still on the second row after the refused opening, with its three rows.
    EXPECT_EQ(2, rs.Valore(righe, u"NumRif"_s).toLong());
    EXPECT_EQ(3, rs.NumRecord(righe));

    rs.Chiudi(righe);
    // After Chiudi, the same key is accepted and returned. It now holds the NoteFisse rows,
    // ordered so that N1 is first.
    EXPECT_EQ(righe, rs.Apri(db, k, righe, altra));
    EXPECT_EQ(u"N1"_s, rs.Valore(righe, u"NotaFissa"_s).toText());
    rs.Riapri(righe, u"select * from NoteFisse where NotaFissa = 'N2'"_s);
    EXPECT_EQ(u"N2"_s, rs.Valore(righe, u"NotaFissa"_s).toText());
}

// Fills MovMagDettApp with two rows (RigLiv 1 and 2, Qta 2.5 and 5.0), then moves them into
// MovMagDett through an empty recordset on it.
TEST_F(GestRecordsetTest, TransfersAndCopiesRowsBetweenTables)
{
    for (int riga = 1; riga <= 2; ++riga)
        tdb.inserisci("MovMagDettApp", {{"Anno", 2024},
                                        {"NumReg", 5},
                                        {"RigLiv", riga},
                                        {"Articolo", u"A%1"_s.arg(riga)},
                                        {"Qta", 2.5 * riga}});
    const QString app = apri(u"Select * from MovMagDettApp Where Anno = 2024 AND NumReg = 5"_s);
    const QString dett = apri(u"Select MovMagDett.* from MovMagDett Where MovMagDett.Anno = -1"_s);

    // Transfers only the current row of app, the first, so MovMagDett holds one row.
    rs.TrasferisciRecord(app, dett, true, true, false);
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM MovMagDett"_s).toInt());
    tdb.esegui(u"DELETE FROM MovMagDett"_s);
    // CopiaRecord returns 0 and writes both rows. The source is left on its first row, as
    // Posizione 0 shows below.
    EXPECT_EQ(0, rs.CopiaRecord(app, dett, true, true, true));

    EXPECT_EQ(2, tdb.valore(u"SELECT count(*) FROM MovMagDett"_s).toInt());
    EXPECT_EQ(5.0, tdb.valore(u"SELECT Qta FROM MovMagDett WHERE RigLiv = 2"_s).toDouble());
    EXPECT_EQ(0, rs.Posizione(app));

    // A source of another shape (other columns, in another order) into the same target: each
    // field still goes by its name (a number into a text column as VB writes it).
    tdb.esegui(u"DELETE FROM MovMagDett"_s);
    // Swaps the columns by aliasing: Qta is read as Articolo and Articolo as UM. There is no Qta
    // column in this source.
    const QString altra = apri(u"Select Qta AS Articolo, Articolo AS UM, Anno, NumReg, RigLiv "
                               "From MovMagDettApp Where Anno = 2024 AND NumReg = 5"_s);
    // Transfers RigLiv 1 from the aliased source. The app row written next is RigLiv 2, reached
    // with Successivo.
    rs.TrasferisciRecord(altra, dett, true, true, false);
    rs.Successivo(app);
    rs.TrasferisciRecord(app, dett, true, true, false);
    EXPECT_EQ(2, tdb.valore(u"SELECT count(*) FROM MovMagDett"_s).toInt());
    // The number 2.5 lands in the text column Articolo as "2,5". Qta stays Null because this
    // source has no field of that name.
    EXPECT_EQ(u"2,5"_s,
              tdb.valore(u"SELECT Articolo FROM MovMagDett WHERE RigLiv = 1"_s).toString());
    EXPECT_EQ(u"A1"_s, tdb.valore(u"SELECT UM FROM MovMagDett WHERE RigLiv = 1"_s).toString());
    EXPECT_TRUE(tdb.valore(u"SELECT Qta FROM MovMagDett WHERE RigLiv = 1"_s).isNull());
    EXPECT_EQ(u"A2"_s,
              tdb.valore(u"SELECT Articolo FROM MovMagDett WHERE RigLiv = 2"_s).toString());
    // The RigLiv 2 row came from app, which has no UM field, so UM stays Null and Qta carries 5.0.
    EXPECT_TRUE(tdb.valore(u"SELECT UM FROM MovMagDett WHERE RigLiv = 2"_s).isNull());
    EXPECT_EQ(5.0, tdb.valore(u"SELECT Qta FROM MovMagDett WHERE RigLiv = 2"_s).toDouble());
}

// After Aggiorna the row holds what a fresh reading of the database gives: the values written in
// their stored form, the defaults and Nulls of the columns left out, the auto-number.
TEST_F(GestRecordsetTest, AfterAWriteTheRowHoldsWhatAFreshReadingGives)
{
    // Opens the given query fresh and compares every field of it with the same field of r. It
    // compares the raw type, the raw value and the converted value, then closes the fresh
    // recordset.
    auto comeLetta = [&](const QString &r, const QString &sql) {
        const QString f = apri(sql);
        for (const QString &campo : rs.Campi(f)) {
            SCOPED_TRACE(campo.toStdString());
            const Variant atteso = rs.ValoreGrezzo(f, campo);
            EXPECT_EQ(atteso.tipo(), rs.ValoreGrezzo(r, campo).tipo());
            EXPECT_EQ(atteso, rs.ValoreGrezzo(r, campo));
            EXPECT_EQ(rs.Valore(f, campo), rs.Valore(r, campo));
        }
        rs.Chiudi(f);
    };
    struct Campo
    {
        const char *nome;
        Variant valore;
    };
    // Values chosen to be stored in a form different from how they are given. A number as Cambio,
    // a number as text, text with leading zeros or in exponent form, and an empty string.
    const QList<Campo> campi = {
        {"Acconto", Variant(Currency::fromLongLong(12))},
        {"Abbuono", Variant(Currency::fromDouble(0.1235))},
        {"Cambio", Variant(3)},
        {"Peso", Variant(2.5)},
        {"NumDoc", Variant(u"42"_s)},
        {"DataDoc", Variant(vb::DateSerial(2024, 2, 29))},
        {"OraRitiroMerce", Variant(vb::Date(45000.5))},
        {"RagSoc", Variant(u"00123"_s)},
        {"Nota", Variant(u"1e5"_s)},
        {"PeriodoIva", Variant(qint16(3))},
        {"Riepilogativa", Variant(u""_s)},
    };

    // Adds a FatTest row keyed 2025/7, then compares it with a fresh reading of that row.
    const QString r = apri(u"Select FatTest.* from FatTest Order By NumRif"_s);
    rs.Aggiungi(r);
    rs.ImpostaValore(r, u"Anno"_s, Variant(2025));
    rs.ImpostaValore(r, u"NumRif"_s, Variant(7));
    for (const Campo &c : campi)
        rs.ImpostaValore(r, QString::fromLatin1(c.nome), c.valore);
    rs.Aggiorna(r);
    // The position does not move onto the added row after Aggiorna, so the comparison needs
    // VaiUltimoModificato.
    rs.VaiUltimoModificato(r);
    {
        SCOPED_TRACE("aggiunta");
        comeLetta(r, u"Select FatTest.* from FatTest Where Anno = 2025"_s);
        EXPECT_EQ(Variant(u""_s), rs.ValoreGrezzo(r, u"Stato"_s)) << "the column's default";
    }

    // Writes the same values over the existing row 1 through an edit, plus a negative TotDocum,
    // and compares again.
    rs.PrimoRecord(r);
    rs.Modifica(r);
    for (const Campo &c : campi)
        rs.ImpostaValore(r, QString::fromLatin1(c.nome), c.valore);
    rs.ImpostaValore(r, u"TotDocum"_s, Variant(Currency::fromDouble(-7.25)));
    rs.Aggiorna(r);
    {
        SCOPED_TRACE("modifica");
        comeLetta(r, u"Select FatTest.* from FatTest Where Anno = 2024 And NumRif = 1"_s);
    }

    // Builds a table with an auto-numbered Id, a column with a default and one without. The DDL is
    // in PostgreSQL's form or in the other engine's form.
    const QString ddl =
        tdb.postgres()
            ? u"CREATE TABLE Contatori (Id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
              u"Testo citext, Fisso citext DEFAULT 'x', Libero citext)"_s
            : u"CREATE TABLE Contatori (Id INTEGER PRIMARY KEY AUTOINCREMENT, Testo VARCHAR(10), "
              u"Fisso VARCHAR(5) DEFAULT 'x', Libero VARCHAR(5))"_s;
    // Passed through as written, since the DDL is engine-specific.
    db.Esegui(k, ddl, GestDatabase::OpzPassThrough);
    const QString c = apri(u"Select * from Contatori"_s);
    for (const QString &testo : {u"a"_s, u"b"_s}) {
        rs.Aggiungi(c);
        rs.ImpostaValore(c, u"Testo"_s, Variant(testo));
        rs.Aggiorna(c);
    }
    // The second of two added rows gets Id 2. It also holds the column default 'x' and a Null for
    // the column left out, without being read again.
    rs.VaiUltimoModificato(c);
    EXPECT_EQ(Variant(2), rs.Valore(c, u"Id"_s));
    EXPECT_EQ(Variant(u"x"_s), rs.Valore(c, u"Fisso"_s));
    EXPECT_TRUE(rs.ValoreGrezzo(c, u"Libero"_s).isNull());
    SCOPED_TRACE("contatore");
    comeLetta(c, u"Select * from Contatori Where Testo = 'b'"_s);
}

// Runs only on SQLite. Each value is written into columns of many declared types, by an add and
// then by an edit. Both written rows must match a fresh reading in type and value.
TEST_F(GestRecordsetTest, AWrittenRowHoldsWhatSqliteStoresForEachDeclaredType)
{
    if (tdb.postgres())
        GTEST_SKIP() << "SQLite's storage by declared type";
    // Declared types of every affinity, some that only SQLite's rules place ("STRING" and
    // "FLOATING POINT" hold "INT"; "NUMBER" and "VARIANT" are numeric; no type keeps values).
    const QStringList tipi = {u"INT"_s,    u"VARCHAR(10)"_s,     u"BLOB"_s,   u""_s,
                              u"REAL"_s,   u"FLOATING POINT"_s,  u"NUMBER"_s, u"VARIANT"_s,
                              u"STRING"_s, u"DOUBLE PRECISION"_s};
    // Builds columns c0..c9 after the Id, one per declared type in the list.
    QString ddl = u"CREATE TABLE Varie (Id INTEGER PRIMARY KEY"_s;
    for (int i = 0; i < tipi.size(); ++i)
        ddl += u", c%1 %2"_s.arg(i).arg(tipi[i]);
    db.Esegui(k, ddl + u')', GestDatabase::OpzPassThrough);
    const QList<Variant> valori = {Variant(7),          Variant(2.5),       Variant(3.0),
                                   Variant(u"42"_s),    Variant(u"1e5"_s),  Variant(u"00123"_s),
                                   Variant(u"abc"_s),   Variant(u" 12 "_s), Variant(u"-0.50"_s),
                                   Variant(qint16(-3)), Variant(u""_s)};

    // A value that does not convert to the kind of a column (a word into a number) leaves it out.
    const auto imposta = [&](const QString &r, const QString &campo, const Variant &v) {
        // Only success or 3421 is allowed. A 3421 leaves that column out of the write.
        const int errore = vbtest::errorOf([&] { rs.ImpostaValore(r, campo, v); });
        EXPECT_TRUE(errore == 0 || errore == 3421) << errore;
    };

    const QString r = apri(u"Select * from Varie"_s);
    QSet<QString> salvati;
    for (int v = 0; v < valori.size(); ++v) {
        rs.Aggiungi(r);
        // Ids 1..11, one row per value in the list.
        rs.ImpostaValore(r, u"Id"_s, Variant(v + 1));
        for (int i = 0; i < tipi.size(); ++i)
            imposta(r, u"c%1"_s.arg(i), valori[v]);
        rs.Aggiorna(r);
        // Written again by an edit: the row then takes the stored form as an update leaves it.
        rs.VaiUltimoModificato(r);
        // A second recordset on the same row, so the edit is checked apart from the add.
        const QString modificata = apri(u"Select * from Varie Where Id = %1"_s.arg(v + 1));
        rs.Modifica(modificata);
        for (int i = 0; i < tipi.size(); ++i)
            imposta(modificata, u"c%1"_s.arg(i), valori[v]);
        rs.Aggiorna(modificata);

        const QString f = apri(u"Select * from Varie Where Id = %1"_s.arg(v + 1));
        for (int i = 0; i < tipi.size(); ++i) {
            const QString campo = u"c%1"_s.arg(i);
            SCOPED_TRACE(tipi[i].toStdString() + " <- " + valori[v].toString().toStdString());
            const Variant atteso = rs.ValoreGrezzo(f, campo);
            // Both the added row in r and the edited row must equal the fresh reading, in type and
            // in value.
            for (const QString &scritta : {r, modificata}) {
                EXPECT_EQ(atteso.tipo(), rs.ValoreGrezzo(scritta, campo).tipo());
                EXPECT_EQ(atteso, rs.ValoreGrezzo(scritta, campo));
            }
            // Collects SQLite's storage class of each stored value for the check after the loop.
            salvati.insert(
                tdb.valore(u"SELECT typeof(%1) FROM Varie WHERE Id = %2"_s.arg(campo).arg(v + 1))
                    .toString());
        }
        rs.Chiudi(f);
        rs.Chiudi(modificata);
    }
    // The fixture meets every storage class SQLite may choose for a bound value (an empty text
    // into a number is Null).
    EXPECT_EQ((QSet<QString>{u"integer"_s, u"real"_s, u"text"_s, u"null"_s}), salvati);
}

// Adds a 2025 row, so the ordered join has four rows: 2024/1..3, then 2025/1. That row's account
// is never set, so its Descrizione is Null.
TEST_F(GestRecordsetTest, AFieldReadLateGivesWhatTheRowHeldWhenItWasRead)
{
    tdb.inserisci("FatTest", {{"Anno", 2025},
                              {"NumRif", 1},
                              {"RagSoc", u"00123"_s},
                              {"Nota", u"1e5"_s},
                              {"Stato", u""_s},
                              {"Acconto", 12.5},
                              {"Cambio", 3},
                              {"DataDoc", QDate(2025, 2, 28)},
                              {"PeriodoIva", 4}});
    const QString sql = u"Select FatTest.*, PianoConti.Descrizione From FatTest Left Join "
                        u"PianoConti On FatTest.GruppoCli = PianoConti.Gruppo And "
                        u"FatTest.MastroCli = PianoConti.Mastro And FatTest.ContoCli = "
                        u"PianoConti.Conto Order By FatTest.Anno, FatTest.NumRif"_s;
    // tardi reads its fields as they are asked for. subito is forced to read whole rows by the
    // edit just below.
    const QString tardi = apri(sql);
    // The same rows with every value made as soon as they were read: an edit started and
    // given up reads the whole row.
    const QString subito = apri(sql);
    rs.Modifica(subito);
    rs.AnnullaModifica(subito);
    EXPECT_EQ(Variant(u"Rossi Spa"_s), rs.Valore(tardi, u"Descrizione"_s));
    // The statement moves past the last row, then the rows change underneath.
    rs.UltimoRecord(tardi);
    // Goes to the end and back, so tardi's statement has passed every row before the tables
    // change.
    rs.PrimoRecord(tardi);
    // Changes FatTest through tdb and PianoConti through db. Neither change may show in rows tardi
    // has already passed.
    tdb.esegui(u"UPDATE FatTest SET RagSoc = 'cambiata', Nota = NULL, Cambio = 9"_s);
    db.Esegui(k, u"UPDATE PianoConti SET Descrizione = 'Altra'"_s);

    rs.PrimoRecord(subito);
    // Four rows, compared field by field with subito. The loop ends by moving both recordsets past
    // the end.
    for (int riga = 0; riga < 4; ++riga) {
        for (const QString &campo : rs.Campi(subito)) {
            SCOPED_TRACE(campo.toStdString() + " riga " + std::to_string(riga));
            const Variant atteso = rs.ValoreGrezzo(subito, campo);
            EXPECT_EQ(atteso.tipo(), rs.ValoreGrezzo(tardi, campo).tipo());
            EXPECT_EQ(atteso, rs.ValoreGrezzo(tardi, campo));
            EXPECT_EQ(rs.Valore(subito, campo), rs.Valore(tardi, campo));
        }
        rs.Successivo(subito);
        rs.Successivo(tardi);
    }
    EXPECT_TRUE(rs.FineRecord(tardi));

    // The 2025 row, checked against the values inserted before the changes.
    rs.UltimoRecord(tardi);
    struct Caso
    {
        QString campo;
        Variant valore;
        Variant grezzo;
    } casi[] = {
        {u"RagSoc"_s, Variant(u"00123"_s), Variant(u"00123"_s)},
        {u"Nota"_s, Variant(u"1e5"_s), Variant(u"1e5"_s)},
        {u"Stato"_s, Variant(u""_s), Variant(u""_s)},
        {u"NumDoc"_s, Variant(0), Variant::null()},
        {u"Acconto"_s, Variant(Currency::fromDouble(12.5)), Variant(Currency::fromDouble(12.5))},
        {u"Cambio"_s, Variant(3.0), Variant(3.0)},
        {u"DataDoc"_s, Variant(vb::DateSerial(2025, 2, 28)), Variant(vb::DateSerial(2025, 2, 28))},
        {u"PeriodoIva"_s, Variant(qint16(4)), Variant(qint16(4))},
        {u"Descrizione"_s, Variant(QString()), Variant::null()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.campo.toStdString());
        EXPECT_EQ(c.valore, rs.Valore(tardi, c.campo));
        EXPECT_EQ(c.valore.tipo(), rs.Valore(tardi, c.campo).tipo());
        EXPECT_EQ(c.grezzo, rs.ValoreGrezzo(tardi, c.campo));
        EXPECT_EQ(c.grezzo.tipo(), rs.ValoreGrezzo(tardi, c.campo).tipo());
    }

    // An edit of a row whose fields were read one by one starts from the row read again.
    rs.Modifica(tardi);
    // Modifica rereads the row, so the edit starts from "cambiata" and the Nota set to Null
    // underneath.
    EXPECT_EQ(Variant(u"cambiata"_s), rs.Valore(tardi, u"RagSoc"_s));
    rs.ImpostaValore(tardi, u"Stato"_s, Variant(u"S"_s));
    rs.Aggiorna(tardi);
    EXPECT_EQ(Variant(u"S"_s), rs.Valore(tardi, u"Stato"_s));
    EXPECT_TRUE(rs.ValoreGrezzo(tardi, u"Nota"_s).isNull());
    rs.PrimoRecord(tardi);
    // Only the edited last row was read again. The first row still shows the "Rossi Spa" read
    // earlier, not the later "Altra".
    EXPECT_EQ(Variant(u"Rossi Spa"_s), rs.Valore(tardi, u"Descrizione"_s));
}

// Edits NumRif 2 twelve times in a row on a three-column query. Each Modifica must start from what
// the previous round wrote.
TEST_F(GestRecordsetTest, ARowWrittenAgainAndAgainShowsItsLastValues)
{
    const QString r = apri(u"Select NumRif, Stato, Cambio From FatTest Order By NumRif"_s);
    rs.Successivo(r);
    for (int giro = 1; giro <= 12; ++giro) {
        SCOPED_TRACE(giro);
        rs.Modifica(r);
        // Round 1 starts from the seeded empty Stato. Round n starts from "S" followed by n - 1.
        EXPECT_EQ(Variant(giro == 1 ? u""_s : u"S%1"_s.arg(giro - 1)), rs.Valore(r, u"Stato"_s));
        rs.ImpostaValore(r, u"Stato"_s, Variant(u"S%1"_s.arg(giro)));
        rs.ImpostaValore(r, u"Cambio"_s, Variant(double(giro)));
        rs.Aggiorna(r);
        EXPECT_EQ(Variant(u"S%1"_s.arg(giro)), rs.Valore(r, u"Stato"_s));
        EXPECT_EQ(Variant(double(giro)), rs.Valore(r, u"Cambio"_s));
    }
    EXPECT_EQ(u"S12"_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 2"_s).toString());
    // The rows around it keep what they held.
    rs.PrimoRecord(r);
    EXPECT_EQ(Variant(u""_s), rs.Valore(r, u"Stato"_s));
    EXPECT_EQ(Variant(1.5), rs.Valore(r, u"Cambio"_s));
    rs.UltimoRecord(r);
    EXPECT_EQ(Variant(3), rs.Valore(r, u"NumRif"_s));
    EXPECT_EQ(Variant(1.5), rs.Valore(r, u"Cambio"_s));
}
