// What the warehouse posting relies on in the keyed recordsets, on the texts it opens: deletes and
// writes through the joins of a movement's lines with their articles, qualified names on a
// scratch table, the empty values of a row just added and the sum over no rows.
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The lines of movement 2024/5 with their articles, as the posting opens them.
const QString RigheDettaglioMov =
    u"Select MovMagDett.*, Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, "
    "Articoli.GruppoForAb, Articoli.MastroForAb, Articoli.ContoForAb from MovMagDett Inner Join "
    "Articoli ON (MovMagDett.Articolo = Articoli.Articolo) Where MovMagDett.Anno = 2024 AND "
    "MovMagDett.NumReg = 5"_s;
// The level lines of movement 2024/5, each joined to its detail line on NumReg, Anno and RigLiv
// and then to its article. With the fixture's rows this gives two rows, one for level S and one
// for level M, sharing the single 2024 detail line and article A1.
const QString RigheLivelloMov =
    u"Select MovMagLiv.*, MovMagDett.Articolo, MovMagDett.ListDaAgg, MovMagDett.ListDaAggClie, "
    "Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, Articoli.GruppoForAb, "
    "Articoli.MastroForAb, Articoli.ContoForAb from (MovMagLiv Inner Join MovMagDett ON "
    "(MovMagDett.NumReg = MovMagLiv.NumReg) AND (MovMagDett.Anno = MovMagLiv.Anno) AND "
    "(MovMagDett.RigLiv = MovMagLiv.RigLiv)) Inner Join Articoli ON (MovMagDett.Articolo = "
    "Articoli.Articolo) Where MovMagDett.Anno = 2024 AND MovMagDett.NumReg = 5"_s;

/// One contract: what it does on the movement's records, and what it leaves, as text.
struct ContrattoPosting
{
    // Used as the test's name by the instantiation below and by PrintTo, so each entry needs its
    // own name made only of letters, digits or underscores.
    const char *nome;
    // Runs the contract on the fixture's recordset, the company database and the test database,
    // and returns the text compared with atteso.
    std::function<QString(GestRecordset &, GestDatabase &, sc_test::TestDb &)> prova;
    QString atteso;
};

// Lets gtest print a failing parameter by its name alone, instead of the bytes of the
// std::function inside it.
void PrintTo(const ContrattoPosting &c, std::ostream *os)
{
    *os << c.nome;
}

/// Opens a text updatable on the company database.
QString apriMov(GestRecordset &rs, GestDatabase &db, const QString &sql,
                int tipo = GestRecordset::TipoDynaset)
{
    // Returns the key that every later call on rs uses to name this recordset; the default type
    // opens it for writing.
    return rs.Apri(db, QString(), QString(), sql, false, tipo);
}

QString testoDi(sc_test::TestDb &tdb, const QString &sql)
{
    // Reads through the test database rather than the recordset, so the result shows what actually
    // reached the tables.
    return tdb.valore(sql).toString();
}

/// A number of the database as text, 0 for Null.
QString numeroDi(sc_test::TestDb &tdb, const QString &sql)
{
    // For example, 2.5 prints as "2.5" and 3000.0 as "3000", with no trailing zeros.
    return QString::number(tdb.valore(sql).toDouble());
}

// Each entry runs as its own test, with SetUp rebuilding the rows, so one contract's writes never
// reach another.
const QList<ContrattoPosting> ContrattiPosting = {
    {"DeletingALevelLineThroughItsJoinsRemovesThatLevelLineAlone",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &tdb) -> QString {
         // After deleting level S, the expected "1 2 1 M" reads as: one level line left, both
         // detail lines and the article still there, and the line left is level M.
         const QString k = apriMov(rs, db, RigheLivelloMov);
         rs.CercaPrimo(k, u"Livello1 = 'S'"_s);
         rs.Elimina(k);
         return numeroDi(tdb, u"SELECT count(*) FROM MovMagLiv"_s) + u" "_s
                + numeroDi(tdb, u"SELECT count(*) FROM MovMagDett"_s) + u" "_s
                + numeroDi(tdb, u"SELECT count(*) FROM Articoli"_s) + u" "_s
                + testoDi(tdb, u"SELECT Livello1 FROM MovMagLiv"_s);
     },
     u"1 2 1 M"_s},
    {"TheUsualSupplierAndTheUnloadValueAreWrittenThroughTheDetailJoin",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &tdb) -> QString {
         // Without CercaPrimo the recordset stays on its only row: the Where clause keeps the 2024
         // line alone, leaving the 2023 line out.
         const QString k = apriMov(rs, db, RigheDettaglioMov);
         rs.Modifica(k);
         rs.ImpostaValore(k, u"MovMagDett.ValScarico"_s, Variant(2.5));
         rs.ImpostaValore(k, u"Articoli.GruppoForAb"_s, Variant(u"05"_s));
         rs.ImpostaValore(k, u"Articoli.MastroForAb"_s, Variant(u"06"_s));
         rs.ImpostaValore(k, u"Articoli.ContoForAb"_s, Variant(u"0007"_s));
         rs.Aggiorna(k);
         // The three article columns are joined into one text, so "05060007" shows each of them
         // written in its place.
         return testoDi(tdb, u"SELECT GruppoForAb || MastroForAb || ContoForAb FROM Articoli"_s)
                + u" "_s + numeroDi(tdb, u"SELECT ValScarico FROM MovMagDett WHERE Anno = 2024"_s);
     },
     u"05060007 2.5"_s},
    {"TheUsualSupplierAndTheUnloadValueAreWrittenThroughTheLevelJoin",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &tdb) -> QString {
         // Positions on level M, so the expected trailing "0" proves that level S kept no unload
         // value.
         const QString k = apriMov(rs, db, RigheLivelloMov);
         rs.CercaPrimo(k, u"Livello1 = 'M'"_s);
         rs.Modifica(k);
         rs.ImpostaValore(k, u"MovMagLiv.ValScarico"_s, Variant(1.25));
         rs.ImpostaValore(k, u"Articoli.GruppoForAb"_s, Variant(u"08"_s));
         rs.Aggiorna(k);
         return testoDi(tdb, u"SELECT GruppoForAb FROM Articoli"_s) + u" "_s
                + numeroDi(tdb, u"SELECT ValScarico FROM MovMagLiv WHERE Livello1 = 'M'"_s) + u" "_s
                + numeroDi(tdb, u"SELECT ValScarico FROM MovMagLiv WHERE Livello1 = 'S'"_s);
     },
     u"08 1.25 0"_s},
    {"ADetailLineIsEditedThroughAJoinThatLeavesItsYearOut",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &tdb) -> QString {
         // Anno is not among the selected columns, yet the write must still reach the 2024 line
         // alone, even though both lines share NumReg 5 and RigLiv 1.
         const QString k = apriMov(
             rs, db,
             u"Select MovMagDett.Articolo, MovMagDett.NumReg, "
             "MovMagDett.RigLiv,MovMagDett.ValScaricoLire,MovMagDett.ValScarico FROM (MovMagDett "
             "INNER JOIN Articoli ON MovMagDett.Articolo = Articoli.Articolo) INNER JOIN "
             "MovMagTes ON MovMagDett.NumReg = MovMagTes.NumReg AND MovMagDett.Anno = "
             "MovMagTes.Anno Where MovMagDett.Anno = 2024 AND Articoli.LivGruppo1 Is Not Null "
             "and MovMagDett.NumReg = 5"_s);
         rs.Modifica(k);
         rs.ImpostaValore(k, u"ValScaricoLire"_s, Variant(3000.0));
         rs.ImpostaValore(k, u"ValScarico"_s, Variant(1.5));
         rs.Aggiorna(k);
         // Only the line of 2024: the line of 2023 with the same number and key stays.
         return numeroDi(tdb, u"SELECT ValScarico FROM MovMagDett WHERE Anno = 2023"_s) + u" "_s
                + numeroDi(tdb, u"SELECT ValScarico FROM MovMagDett WHERE Anno = 2024"_s);
     },
     u"0 1.5"_s},
    {"AQualifiedNameReadsTheSameColumnOfTheScratchTable",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &) -> QString {
         // MovMagDettApp holds the same columns, so the names qualified with MovMagDett must find
         // Qta 4 and Articolo A1 in it.
         const QString k = apriMov(rs, db, u"Select * from MovMagDettApp Where Anno = 2024"_s,
                                   GestRecordset::TipoSnapshot);
         return rs.Valore(k, u"MovMagDett.Qta"_s).toText() + u" "_s
                + rs.Valore(k, u"MovMagDett.Articolo"_s).toText();
     },
     u"4 A1"_s},
    {"ARowJustAddedReadsZeroAndADateBeforeAnyOther",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &) -> QString {
         // Anno = -1 matches no row: the recordset opens empty, only so that a row can be added to
         // it.
         const QString k =
             apriMov(rs, db, u"Select ArticoliProg.* from ArticoliProg Where Anno = -1"_s);
         rs.Aggiungi(k);
         // Compared with 1 January 1900, because the value only has to fall before any real date.
         const bool prima =
             rs.Valore(k, u"DataUltCarico"_s).toDate() < vb::Date::fromQDate(QDate(1900, 1, 1));
         return rs.Valore(k, u"QtaCarico"_s).toText() + u" "_s
                + QString::number(rs.Valore(k, u"ArticoliProg.ValCarico"_s).toDouble()) + u" "_s
                + (prima ? u"prima"_s : u"dopo"_s);
     },
     u"0 0 prima"_s},
    {"TheSumOverNoRowsIsZero",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &) -> QString {
         // With NumReg 99 no row matches, but the aggregate still returns one row, whose two sums
         // must read as 0.
         const QString k = apriMov(rs, db,
                                   u"Select sum(Qta) as TotQta, Sum(ValTotale) as TotVal From "
                                   "MovMagDettApp Where Anno = 2024 And NumReg = 99"_s,
                                   GestRecordset::TipoSnapshot);
         return QString::number(rs.Valore(k, u"TotQta"_s).toDouble()) + u" "_s
                + QString::number(rs.Valore(k, u"TotVal"_s).toDouble());
     },
     u"0 0"_s},
    {"ABlankTextCopiedFromANullFieldIsWrittenBlankNotNull",
     [](GestRecordset &rs, GestDatabase &db, sc_test::TestDb &tdb) -> QString {
         // DescPers2 is never set by the fixture; copying it must write a blank text into
         // DescPers1, as the expected "[]" shows.
         const QString k = apriMov(rs, db, RigheDettaglioMov);
         rs.Modifica(k);
         rs.ImpostaValore(k, u"MovMagDett.DescPers1"_s, rs.Valore(k, u"MovMagDett.DescPers2"_s));
         rs.Aggiorna(k);
         // A second key on the same recordset object, left open until TearDown.
         const QString app =
             apriMov(rs, db, u"Select MovMagDettApp.* from MovMagDettApp Where Anno = -1"_s);
         rs.Aggiungi(app);
         rs.ImpostaValore(app, u"Anno"_s, Variant(2024));
         rs.ImpostaValore(app, u"NumReg"_s, Variant(6));
         rs.ImpostaValore(app, u"RigLiv"_s, Variant(1));
         // An empty QString must be written blank, while the default Variant on the next line must
         // be written as Null.
         rs.ImpostaValore(app, u"DescPers1"_s, Variant(QString()));
         rs.ImpostaValore(app, u"DescPers3"_s, Variant());
         rs.Aggiorna(app);
         // Wraps the value in brackets so a blank text reads "[]" and stays apart from a Null,
         // which reads "Null".
         const auto comeScritto = [&tdb](const QString &campo, const QString &dove) {
             return testoDi(tdb, u"SELECT CASE WHEN "_s + campo + u" IS NULL THEN 'Null' ELSE '['"_s
                                     + u" || "_s + campo + u" || ']' END FROM "_s + dove);
         };
         return comeScritto(u"DescPers1"_s, u"MovMagDett WHERE Anno = 2024"_s) + u" "_s
                + comeScritto(u"DescPers1"_s, u"MovMagDettApp WHERE NumReg = 6"_s) + u" "_s
                + comeScritto(u"DescPers3"_s, u"MovMagDettApp WHERE NumReg = 6"_s);
     },
     // A Null value (VB's Null or Empty) still writes Null.
     u"[] [] Null"_s},
};

} // namespace

/// Movement 2024/5 of article "A1" (managed by levels): detail line 1 with the levels "S" and
/// "M", and its scratch copy with quantity 4; a line of movement 2023/5 with the same key.
class ContrattoPostingTest : public AziendaArticoli,
                             public testing::WithParamInterface<ContrattoPosting>
{
protected:
    void SetUp() override
    {
        // Runs first, so the inserts below go into a database the base fixture has already
        // prepared.
        AziendaArticoli::SetUp();
        // LivGruppo1 is set so that the join in the "leaves its year out" contract, which filters
        // on Is Not Null, keeps this article.
        db.inserisci("Articoli",
                     {{"Articolo", u"A1"_s}, {"ArtMag", u"S"_s}, {"LivGruppo1", u"T"_s}});
        // Both years share NumReg 5 and RigLiv 1, so only Anno tells their lines apart, and the
        // 2023 line shows any write that ignores the year.
        for (int anno : {2023, 2024}) {
            db.inserisci("MovMagTes", {{"Anno", anno}, {"NumReg", 5}});
            db.inserisci("MovMagDett",
                         {{"Anno", anno}, {"NumReg", 5}, {"RigLiv", 1}, {"Articolo", u"A1"_s}});
        }
        db.inserisci(
            "MovMagDettApp",
            {{"Anno", 2024}, {"NumReg", 5}, {"RigLiv", 1}, {"Articolo", u"A1"_s}, {"Qta", 4}});
        for (const QString &livello : {u"S"_s, u"M"_s})
            db.inserisci("MovMagLiv", {{"Anno", 2024},
                                       {"NumReg", 5},
                                       {"RigLiv", 1},
                                       {"Livello1", livello},
                                       {"Livello2", u"~ç~"_s}});
    }
    // Closes every recordset the contract left open, including the second one opened by the
    // blank-text contract.
    void TearDown() override { rs.ChiudiTutti(); }

    // A single recordset per test, passed to each contract, which names its open sets by the keys
    // Apri returns.
    GestRecordset rs;
};

TEST_P(ContrattoPostingTest, Holds)
{
    const ContrattoPosting &c = GetParam();
    // The whole text is compared at once, so a failure shows every part of the contract's result
    // together.
    EXPECT_EQ(c.atteso, c.prova(rs, gestore, db));
}

INSTANTIATE_TEST_SUITE_P(Posting, ContrattoPostingTest, testing::ValuesIn(ContrattiPosting),
                         [](const testing::TestParamInfo<ContrattoPosting> &info) {
                             // Names each test after the entry's nome instead of its index.
                             return std::string(info.param.nome);
                         });
