/*
 * Tests the SQL that ZornaProva builds to choose the invoices to print. sql() applies finale's
 * final-print settings and a test's changes, then returns PrepSql's full text. dove() returns only
 * the WHERE clause from Selezioni, with print type 5 so that no print-type condition is added.
 * numeri() runs the SQL on the test database through motore and returns the selected registration
 * numbers in order. Some tests compare exact text; others insert invoices with fattura and check
 * which come back and in what order. The constructor empties FatTest and adds one
 * chart-of-accounts row, 01/02/0004, which the customer-name order and the category and
 * class-attribute ranges match.
 */
#include "MotoreFixture.h"
#include "support/AnagraficheFattura.h"

#include <QDate>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared head of every selection except the work list, which joins FatTest to DocDaElab before
// PianoConti.
const QString Da = u"SELECT FatTest.* FROM FatTest left join PianoConti on PianoConti.Gruppo = "
                   "FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli and "
                   "PianoConti.Conto = FatTest.ContoCli"_s;
// WHERE clause of a final print dated 31 March 2024; dates are written as #MM/DD/YYYY# literals.
const QString Finale = u" Where  FatTest.DataRif <= #03/31/2024# and FatTest.Stato = '' and "
                       "FatTest.FattAccomp = 'N'"_s;

using Imposta = std::function<void(ZornaProva &)>;

} // namespace

/// A final print of direct invoices up to 31 March 2024, no range set; the company database
/// holds the invoices each test writes.
class SelezioneTest : public MotoreTest
{
protected:
    SelezioneTest()
    {
        // Starting with no invoices means numeri sees only the ones each test inserts.
        tdb.esegui(u"DELETE FROM FatTest"_s);
        // Only account 0004 of 01/02 has a chart row, so only invoices with ContoCli 0004 have a
        // customer description, category B and class attribute 2 K.
        tdb.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                     {"Mastro", u"02"_s},
                                     {"Conto", u"0004"_s},
                                     {"Descrizione", u"Bianchi Srl"_s},
                                     {"Categoria", u"B"_s},
                                     {"PdcClasseAttr2", u"K"_s}});
    }
    static void finale(ZornaProva &m)
    {
        // Print type 1, date 31 March 2024 and FattAccomp N together give the Finale clause.
        m.otDataStampa = vb::Date::fromQDate(QDate(2024, 3, 31));
        m.oiTipoSta = 1;
        m.osFattAcc = u"N"_s;
    }
    void fattura(int numRif, const QList<Campo> &altri = {})
    {
        // FattAccomp N puts a default invoice inside Finale; the tests pass another FattAccomp in
        // altri to take it out, as invoice 4 of SelectedInvoicesOnTheDatabase does with S.
        QList<Campo> campi = {{"FattAccomp", u"N"_s}};
        campi += altri;
        sc_test::inserisciFattura(tdb, numRif, campi);
    }
    /// The selection of a final print with the settings of cosa.
    static QString sql(const Imposta &cosa = {})
    {
        // A fresh object for each call keeps one case's settings from reaching the next.
        ZornaProva m;
        finale(m);
        if (cosa)
            cosa(m);
        QString s;
        m.PrepSql(s);
        return s;
    }
    /// The WHERE clause alone, with no print-type or variant condition.
    static QString dove(const Imposta &cosa, const QString &altro = QString())
    {
        ZornaProva m;
        // Type 5 lies outside 0 to 2 and adds no condition of its own, so only the fields that
        // cosa sets appear.
        m.oiTipoSta = 5;
        cosa(m);
        return m.Selezioni(altro).toText();
    }
    /// The registration numbers that the selection of cosa gives on the database.
    QList<int> numeri(const Imposta &cosa) { return motore.numeriSelezionati(sql(cosa)); }
};

TEST_F(SelezioneTest, DefaultFinalPrint)
{
    // Every order ends with Anno and NumRif, so invoices with equal keys still come in a fixed
    // order.
    EXPECT_EQ(Da + Finale + u" ORDER BY FatTest.NumRif,FatTest.Anno, FatTest.NumRif"_s, sql());
}

TEST_F(SelezioneTest, LimitComesRightAfterSelect)
{
    EXPECT_TRUE(sql([](ZornaProva &m) {
                    // TOP n goes right after SELECT; a limit of 0 or less adds nothing.
                    m.oiMaxFatture = 20;
                }).startsWith(u"SELECT  TOP 20 FatTest.* FROM FatTest left join"_s));
    for (qint16 nessuno : {0, -3})
        EXPECT_TRUE(sql([nessuno](ZornaProva &m) {
                        m.oiMaxFatture = nessuno;
                    }).startsWith(Da + u" Where "_s));
}

TEST_F(SelezioneTest, PrintTypeAndOrder)
{
    struct Caso
    {
        qint16 tipoSta, ordine;
        QString dataDoc;
        QString dove, ordina;
    };
    const QString ristampa =
        u" Where  ( FatTest.Stato = 'S' or FatTest.Stato = 'C') and FatTest.FattAccomp = 'N'"_s;
    // Type 2 selects states S or C with no date limit. Order 0 sorts by NumDoc for type 2 and by
    // NumRif otherwise, order 1 by customer account, order 2 by customer description. msDataDoc S,
    // in either case, puts DataDoc (type 2) or DataRif (types 0 and 1) before orders 0 and 1, but
    // not before order 2.
    const QList<Caso> casi = {
        {2, 0, QString(), ristampa, u" ORDER BY FatTest.NumDoc,FatTest.Anno, FatTest.NumRif"_s},
        {2, 0, u"S"_s, ristampa,
         u" ORDER BY FatTest.DataDoc,FatTest.NumDoc,FatTest.Anno, FatTest.NumRif"_s},
        {0, 0, u"s"_s, Finale,
         u" ORDER BY FatTest.DataRif,FatTest.NumRif,FatTest.Anno, FatTest.NumRif"_s},
        {1, 1, u"S"_s, Finale,
         u" ORDER BY FatTest.DataRif,FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli,FatTest.Anno, FatTest.NumRif"_s},
        {2, 2, u"S"_s, ristampa,
         u" ORDER BY PianoConti.Descrizione,FatTest.Anno, FatTest.NumRif"_s},
        // A print type outside 0 to 2 adds no condition of its own.
        {3, 2, QString(), u" Where  FatTest.FattAccomp = 'N'"_s,
         u" ORDER BY PianoConti.Descrizione,FatTest.Anno, FatTest.NumRif"_s},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(Da + c.dove + c.ordina, sql([&c](ZornaProva &m) {
                      m.oiTipoSta = c.tipoSta;
                      m.oiOrdine = c.ordine;
                      m.msDataDoc = c.dataDoc;
                  }))
            << c.tipoSta << " " << c.ordine;
    }
}

TEST_F(SelezioneTest, ConditionsOfTheRanges)
{
    struct Caso
    {
        Imposta imposta;
        QString dove;
    };
    // FattAccomp filters only on S here (X adds nothing), NumRifDa 0 adds nothing, an agent bound
    // matches either agent field with quotes doubled, email state 1 also takes Null, and state 5
    // adds nothing.
    const QList<Caso> casi = {
        {[](ZornaProva &) {}, QString()},
        {[](ZornaProva &m) { m.osFattAcc = u"S"_s; }, u" Where  FatTest.FattAccomp = 'S'"_s},
        {[](ZornaProva &m) { m.osFattAcc = u"X"_s; }, QString()},
        {[](ZornaProva &m) { m.olNumRifDa = 0; }, QString()},
        {[](ZornaProva &m) { m.olNumRifDa = 1; }, u" Where  FatTest.NumRif >=1"_s},
        {[](ZornaProva &m) {
             m.osAgenteDA = u"A1"_s;
             m.osAgenteA = u"D'Amico"_s;
         },
         u" Where  ((FatTest.Agente1 >= 'A1' AND FatTest.Agente1 <= 'D''Amico') OR "
         "(FatTest.Agente2 >= 'A1' AND FatTest.Agente2 <= 'D''Amico'))"_s},
        {[](ZornaProva &m) { m.osAgenteDA = u"A1"_s; },
         u" Where  (FatTest.Agente1 >= 'A1' OR FatTest.Agente2 >= 'A1')"_s},
        {[](ZornaProva &m) { m.osAgenteA = u"D'Amico"_s; },
         u" Where  (FatTest.Agente1 <= 'D''Amico' OR FatTest.Agente2 <= 'D''Amico')"_s},
        {[](ZornaProva &m) { m.oiInvEmail = 1; },
         u" Where  (FatTest.StatoInvEmail='N' or isnull(FatTest.StatoInvEmail))"_s},
        {[](ZornaProva &m) { m.oiInvEmail = 2; }, u" Where  FatTest.StatoInvEmail='F'"_s},
        {[](ZornaProva &m) { m.oiInvEmail = 3; }, u" Where  FatTest.StatoInvEmail='R'"_s},
        {[](ZornaProva &m) { m.oiInvEmail = 4; }, u" Where  FatTest.StatoInvEmail <> 'X'"_s},
        {[](ZornaProva &m) { m.oiInvEmail = 5; }, QString()},
        // Index 0 of the class-attribute bounds is never read.
        {[](ZornaProva &m) { m.osPdcClasseAttrDa(0, u"A"_s); }, QString()},
    };
    for (qsizetype i = 0; i < casi.size(); ++i)
        EXPECT_EQ(casi[i].dove, dove(casi[i].imposta)) << i;

    // The extra condition passed to Selezioni is added even when nothing else is set.
    EXPECT_EQ(u" Where  (Monete.Cee<>'S')"_s, dove([](ZornaProva &) {}, u"(Monete.Cee<>'S')"_s));
    ZornaProva vuoto;
    vuoto.oiTipoSta = 5;
    // With every field at its default and no extra condition, the result is empty rather than a
    // bare " Where ".
    EXPECT_TRUE(vuoto.Selezioni(QString()).isEmpty());
}

TEST_F(SelezioneTest, EveryGroupInItsPlace)
{
    // The groups always come in this fixed order. A single PrefDa bound gives an equality.
    // Lowercase f gives Tipo='2'. The customer bounds compare the concatenated group, mastro and
    // conto, so an upper bound without mastro becomes '019'. The class-attribute index picks the
    // column, 2 or 5. The extra condition goes before the email state.
    const QString w = dove(
        [](ZornaProva &m) {
            m.oiTipoSta = 2;
            m.osFattAcc = u"D"_s;
            m.osTipoDocDa = u"FA"_s;
            m.osTipoDocA = u"FZ"_s;
            m.otDataRifDa = vb::Date::fromQDate(QDate(2024, 1, 1));
            m.otDataRifA = vb::Date::fromQDate(QDate(2024, 1, 31));
            m.olNumRifDa = 2;
            m.olNumRifA = 9;
            m.otDataDocDa = vb::Date::fromQDate(QDate(2024, 2, 1));
            m.otDataDocA = vb::Date::fromQDate(QDate(2024, 2, 29));
            m.osPrefDa = u"A"_s;
            m.olNumDocDa = 3;
            m.olNumDocA = 8;
            m.osTipoCliFor = u"f"_s;
            m.osGruppoCliForDa = u"01"_s;
            m.osMastroCliForDa = u"02"_s;
            m.osContoCliForDa = u"0001"_s;
            m.osGruppoCliForA = u"01"_s;
            m.osContoCliForA = u"9"_s;
            m.osAgenteA = u"Z"_s;
            m.osPdcClasseAttrDa(2, u"K"_s);
            m.osPdcClasseAttrA(5, u"Q"_s);
            m.osCatDa = u"B"_s;
            m.osCatA = u"C"_s;
            m.osZonDa = u"N"_s;
            m.osZonA = u"S"_s;
            m.oiInvEmail = 3;
        },
        u"(Monete.Cee<>'S')"_s);
    EXPECT_EQ(u" Where  ( FatTest.Stato = 'S' or FatTest.Stato = 'C') and FatTest.FattAccomp = "
              "'D' and FatTest.FattDocumento >='FA' and FatTest.FattDocumento <='FZ' and "
              "FatTest.DataRif >=#01/01/2024# and FatTest.DataRif <=#01/31/2024# and "
              "FatTest.NumRif >=2 and FatTest.NumRif <=9 and FatTest.DataDoc >=#02/01/2024# and "
              "FatTest.DataDoc <=#02/29/2024# and FatTest.PreDoc ='A' and FatTest.NumDoc >=3 and "
              "FatTest.NumDoc <=8 and FatTest.Tipo='2' and FatTest.GruppoCli & FatTest.MastroCli "
              "& FatTest.ContoCli >='01020001' and FatTest.GruppoCli & FatTest.MastroCli & "
              "FatTest.ContoCli <='019' AND (FatTest.Agente1 <= 'Z' OR FatTest.Agente2 <= 'Z') "
              "AND PianoConti.PdcClasseAttr2>='K' AND PianoConti.PdcClasseAttr5<='Q' AND "
              "PianoConti.Categoria >= 'B' AND PianoConti.Categoria <= 'C' AND PianoConti.Zona "
              ">= 'N' AND PianoConti.Zona <= 'S' and (Monete.Cee<>'S') and "
              "FatTest.StatoInvEmail='R'"_s,
              w);
}

TEST_F(SelezioneTest, WorkListIgnoresTheRangesButKeepsLimitAndOrder)
{
    // A work list takes its invoices from DocDaElab for the user and program; the number range,
    // agent and email settings are ignored, while the order and limit still apply.
    const Imposta listaLavoro = [](ZornaProva &m) {
        m.obSelDaFile = true;
        m.osProgramma = u"Stampa D'Ufficio"_s;
        m.olNumRifDa = 3;
        m.osAgenteDA = u"A1"_s;
        m.oiInvEmail = 2;
        m.oiOrdine = 1;
    };
    // The program name's apostrophe is doubled in the SQL text.
    EXPECT_EQ(u"SELECT FatTest.* FROM ( DocDaElab inner join FatTest on DocDaElab.Anno = "
              "FatTest.Anno and DocDaElab.NumReg = FatTest.NumRif) left join PianoConti on "
              "PianoConti.Gruppo = FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli "
              "and PianoConti.Conto = FatTest.ContoCli Where DocDaElab.Utente = 'MROSSI' And "
              "DocDaElab.Programma = 'Stampa D''Ufficio' ORDER BY FatTest.GruppoCli, "
              "FatTest.MastroCli, FatTest.ContoCli,FatTest.Anno, FatTest.NumRif"_s,
              sql(listaLavoro));

    fattura(1);
    // Invoice 2 has a reprint state and FattAccomp S, yet it is still listed, because the work
    // list does not apply the state or FattAccomp conditions.
    fattura(2, {{"Stato", u"S"_s}, {"FattAccomp", u"S"_s}});
    fattura(3, {{"ContoCli", u"0004"_s}});
    for (int n : {3, 2})
        tdb.inserisci("DocDaElab", {{"Utente", u"MROSSI"_s},
                                    {"Programma", u"Stampa D'Ufficio"_s},
                                    {"Anno", 2024},
                                    {"NumReg", n}});
    // Invoice 1 is listed only under another user and program, so it is not selected.
    tdb.inserisci(
        "DocDaElab",
        {{"Utente", u"ALTRI"_s}, {"Programma", u"Stampa"_s}, {"Anno", 2024}, {"NumReg", 1}});
    // Order 1 puts 2 before 3, and the limit of 1 then keeps only 2.
    EXPECT_EQ((QList<int>{2, 3}), numeri(listaLavoro));
    EXPECT_EQ((QList<int>{2}), numeri([&](ZornaProva &m) {
                  listaLavoro(m);
                  m.oiMaxFatture = 1;
              }));
}

TEST_F(SelezioneTest, SelectedInvoicesOnTheDatabase)
{
    // Under Finale only 1, 6 and 7 qualify: 2 and 5 have reprint states, 3 is dated after 31
    // March, and 4 has FattAccomp S.
    fattura(1);
    fattura(2, {{"Stato", u"S"_s}, {"NumDoc", 7}, {"DataDoc", QDate(2024, 3, 20)}});
    fattura(3, {{"DataRif", QDate(2024, 4, 10)}});
    fattura(4, {{"FattAccomp", u"S"_s}});
    fattura(5, {{"Stato", u"C"_s}, {"NumDoc", 3}, {"DataDoc", QDate(2024, 3, 25)}});
    fattura(6, {{"Agente1", u"B"_s}, {"Agente2", u"D'Amico"_s}, {"StatoInvEmail", u"N"_s}});
    fattura(7, {{"Agente2", u"E"_s}, {"ContoCli", u"0004"_s}, {"StatoInvEmail", u"R"_s}});
    struct Caso
    {
        Imposta imposta;
        QList<int> numeri;
    };
    // As a reprint, 5 (NumDoc 3) comes before 2 (NumDoc 7), while by date 2 (20 March) comes
    // before 5 (25 March). Agent bounds match either field: lower bound C takes 6 through Agente2
    // and 7 through E, and the range A to C takes only 6 through Agente1 B. Only invoice 7 has
    // account 0004, so only it meets the category, class-attribute and customer ranges.
    const QList<Caso> casi = {
        {[](ZornaProva &) {}, {1, 6, 7}},
        {[](ZornaProva &m) { m.osFattAcc = u"S"_s; }, {4}},
        {[](ZornaProva &m) { m.oiTipoSta = 2; }, {5, 2}},
        {[](ZornaProva &m) {
             m.oiTipoSta = 2;
             m.msDataDoc = u"S"_s;
             m.oiOrdine = 0;
         },
         {2, 5}},
        {[](ZornaProva &m) { m.oiMaxFatture = 2; }, {1, 6}},
        {[](ZornaProva &m) { m.osAgenteA = u"D'Amico"_s; }, {6}},
        {[](ZornaProva &m) { m.osAgenteDA = u"C"_s; }, {6, 7}},
        {[](ZornaProva &m) {
             m.osAgenteDA = u"A"_s;
             m.osAgenteA = u"C"_s;
         },
         {6}},
        // Never sent: a state that is Null in the database too.
        {[](ZornaProva &m) { m.oiInvEmail = 1; }, {1, 6}},
        {[](ZornaProva &m) { m.oiInvEmail = 3; }, {7}},
        {[](ZornaProva &m) { m.olNumRifDa = 6; }, {6, 7}},
        {[](ZornaProva &m) {
             m.osCatDa = u"B"_s;
             m.osPdcClasseAttrA(2, u"K"_s);
         },
         {7}},
        {[](ZornaProva &m) {
             m.osGruppoCliForDa = u"01"_s;
             m.osMastroCliForDa = u"02"_s;
             m.osContoCliForDa = u"0004"_s;
         },
         {7}},
    };
    for (qsizetype i = 0; i < casi.size(); ++i)
        EXPECT_EQ(casi[i].numeri, numeri(casi[i].imposta)) << i;

    // By customer name: one customer's invoices by their key.
    EXPECT_EQ((QList<int>{7, 1, 6}), numeri([](ZornaProva &m) { m.oiOrdine = 2; }));
}

// Invoices of equal sort keys come, and are numbered, by the header's key on every database,
// whatever the order their rows were written in.
TEST_F(SelezioneTest, InvoicesOfEqualSortKeysComeByTheirKey)
{
    // Rows are written out of key order, and 2023/2 is added. Order 0 sorts by NumRif first, which
    // puts 2023/2 between 1 and 3. Orders 1 and 2 tie on customer, so the Anno, NumRif tail puts
    // 2023/2 first.
    for (int numRif : {9, 3, 8, 1})
        fattura(numRif);
    sc_test::inserisciFattura(tdb, 2, {{"Anno", 2023}, {"FattAccomp", u"N"_s}});
    for (qint16 ordine : {0, 1, 2}) {
        SCOPED_TRACE(ordine);
        const QList<int> attesi =
            ordine == 0 ? QList<int>{1, 2, 3, 8, 9} : QList<int>{2, 1, 3, 8, 9};
        EXPECT_EQ(attesi, numeri([ordine](ZornaProva &m) { m.oiOrdine = ordine; }));
    }
}
