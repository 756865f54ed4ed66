/*
 * Tests the builders and readers of warehouse movement queries against the company database that
 * the fixture fills: SqlRigheMovimento's line queries, ApriTabellaVuota's empty tables,
 * LeggiTestataMovimento's header set and TotaliMovimento's sums. Each query test builds the SQL
 * and compares it with the expected text where one is given. It then runs the SQL through apri,
 * which returns the field's values sorted and joined by "|", so the order the database returns
 * rows in never matters. Shown messages are checked through messaggi, which a successful call
 * leaves empty.
 */
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "warehouse/MovimentiMagazzino.h"
#include "warehouse/interrogazioniMovimento.h"
#include "warehouse/tabelleMovimento.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

/// Movement 2024/5 of causal "VEN": detail lines 1 (article "A1", state "0", quantity 3, value
/// 30, price list "L1") and 2 ("B2", state "1", 2, 12); line 1 has the levels "S" and "M". Its
/// scratch copy holds line 1 alone, with quantity 4. Movement 2024/6 has a line of its own.
class InterrogazioniMovimentoTest : public AziendaArticoli
{
protected:
    // Runs after the base SetUp, whose db takes every insert below.
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        // RipartSpese "Q" is what the header test reads back through the header's join with
        // MagCausali.
        db.inserisci("MagCausali", {{"MagCausale", u"VEN"_s}, {"RipartSpese", u"Q"_s}});
        // Only 2024/5 gets a header, with ImportoSpese 7.5; the header test relies on 2024/6 and
        // 2023/5 having none.
        db.inserisci(
            "MovMagTes",
            {{"Anno", 2024}, {"NumReg", 5}, {"MagCausale", u"VEN"_s}, {"ImportoSpese", 7.5}});
        // Both articles exist, so the inner joins with Articoli drop no line; GruppoForAb "07" is
        // the value that the state "1" case reads.
        for (const char *articolo : {"A1", "B2"})
            db.inserisci("Articoli", {{"Articolo", QString::fromLatin1(articolo)},
                                      {"ArtMag", u"S"_s},
                                      {"GruppoForAb", u"07"_s}});
        // One line of a detail table: the table it goes into plus the fields that differ between
        // lines.
        struct RigaProva
        {
            QString tabella;
            int numReg, rigLiv;
            QString articolo, stato;
            double qta, valore;
        };
        // Movement 5's real lines sum to quantity 3 + 2 = 5 and value 30 + 12 = 42, and its
        // scratch line to 4 and 40, which are the totals the last test expects. The line of
        // movement 6 would turn "A1|B2" into "A1|B2|B2" if a query lost its NumReg filter.
        const QList<RigaProva> righe = {
            {TabelleMovimento::Dettaglio, 5, 1, u"A1"_s, u"0"_s, 3, 30},
            {TabelleMovimento::Dettaglio, 5, 2, u"B2"_s, u"1"_s, 2, 12},
            {TabelleMovimento::Dettaglio, 6, 1, u"B2"_s, u"0"_s, 9, 90},
            {TabelleMovimento::DettaglioApp, 5, 1, u"A1"_s, u"0"_s, 4, 40},
        };
        // Every line carries ListDaAgg "L1", which a level query returns once per level row:
        // "L1|L1".
        for (const RigaProva &r : righe)
            db.inserisci(r.tabella, {{"Anno", 2024},
                                     {"NumReg", r.numReg},
                                     {"RigLiv", r.rigLiv},
                                     {"Articolo", r.articolo},
                                     {"FlagStato", r.stato},
                                     {"Qta", r.qta},
                                     {"ValTotale", r.valore},
                                     {"ListDaAgg", u"L1"_s}});
        for (const QString &tabella : {TabelleMovimento::Livelli, TabelleMovimento::LivelliApp})
            for (const QString &livello : {u"S"_s, u"M"_s})
                db.inserisci(tabella, {{"Anno", 2024},
                                       {"NumReg", 5},
                                       {"RigLiv", 1},
                                       {"Livello1", livello},
                                       {"Livello2", u"~ç~"_s},
                                       {"Qta", 1}});
    }
    // Closes every set the test left open, such as the header keys and the set of the empty-table
    // test.
    void TearDown() override { rs.ChiudiTutti(); }

    /// Opens the text on the company database: its rows' values of the field, joined by "|".
    QString apri(const QString &sql, const QString &campo)
    {
        // k is the key of the opened set; every later call on it goes through rs with that key.
        const QString k =
            rs.Apri(gestore, QString(), QString(), sql, false, GestRecordset::TipoSnapshot);
        QStringList valori;
        // A query with no rows leaves the list empty, and its join is an empty string, which
        // compares equal to QString().
        for (; !rs.FineRecord(k); rs.Successivo(k))
            valori.append(rs.Valore(k, campo).toText());
        rs.Chiudi(k);
        // Sorting makes the result independent of the row order: the levels "S" and "M" give "M|S"
        // in any order.
        valori.sort();
        return valori.join(u'|');
    }

    // Shared by apri and the tests; TearDown closes whatever is still open on it.
    GestRecordset rs;
};

TEST_F(InterrogazioniMovimentoTest, TheLineQueriesSelectAMovementsLinesWithTheirArticles)
{
    // The Articoli columns that every line query, of details or of levels, adds after its own
    // table's columns.
    const QString articoli = u", Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, "
                             "Articoli.GruppoForAb, Articoli.MastroForAb, Articoli.ContoForAb"_s;
    // One case: the kind and the two table names, the optional state filter, the expected SQL
    // (empty means it is not compared), the field to read and the expected joined values.
    struct CasoRighe
    {
        QString tipo, dett, liv;
        std::optional<QString> stato;
        QString testo;
        QString campo, righe;
    };
    const QList<CasoRighe> casi = {
        {u"D"_s, u"MovMagDett"_s, u"MovMagLiv"_s, std::nullopt,
         u"Select MovMagDett.*"_s + articoli
             + u" from MovMagDett Inner Join Articoli ON (MovMagDett.Articolo = "
               "Articoli.Articolo) Where MovMagDett.Anno = 2024 AND MovMagDett.NumReg = 5"_s,
         u"MovMagDett.Articolo"_s, u"A1|B2"_s},
        {u"d"_s, u"MovMagDettApp"_s, u"MovMagLivApp"_s, std::nullopt,
         u"Select MovMagDettApp.*"_s + articoli
             + u" from MovMagDettApp Inner Join Articoli ON (MovMagDettApp.Articolo = "
               "Articoli.Articolo) Where MovMagDettApp.Anno = 2024 AND MovMagDettApp.NumReg = 5"_s,
         u"Qta"_s, u"4"_s},
        {u"D"_s, u"MovMagDett"_s, u"MovMagLiv"_s, u"1"_s,
         u"Select MovMagDett.*"_s + articoli
             + u" from MovMagDett Inner Join Articoli ON (MovMagDett.Articolo = "
               "Articoli.Articolo) Where MovMagDett.Anno = 2024 AND MovMagDett.NumReg = 5 AND "
               "MovMagDett.FlagStato = '1'"_s,
         u"Articoli.GruppoForAb"_s, u"07"_s},
        {u"L"_s, u"MovMagDett"_s, u"MovMagLiv"_s, std::nullopt,
         u"Select MovMagLiv.*, MovMagDett.Articolo, MovMagDett.ListDaAgg, "
         "MovMagDett.ListDaAggClie"_s
             + articoli
             + u" from (MovMagLiv Inner Join MovMagDett ON (MovMagDett.NumReg = "
               "MovMagLiv.NumReg) AND (MovMagDett.Anno = MovMagLiv.Anno) AND (MovMagDett.RigLiv "
               "= MovMagLiv.RigLiv)) Inner Join Articoli ON (MovMagDett.Articolo = "
               "Articoli.Articolo) Where MovMagDett.Anno = 2024 AND MovMagDett.NumReg = 5"_s,
         u"Livello1"_s, u"M|S"_s},
        {u"X"_s, u"MovMagDettApp"_s, u"MovMagLivApp"_s, u"1"_s,
         u"Select MovMagLivApp.*, MovMagDettApp.Articolo, MovMagDettApp.ListDaAgg, "
         "MovMagDettApp.ListDaAggClie"_s
             + articoli
             + u" from (MovMagLivApp Inner Join MovMagDettApp ON (MovMagDettApp.NumReg = "
               "MovMagLivApp.NumReg) AND (MovMagDettApp.Anno = MovMagLivApp.Anno) AND "
               "(MovMagDettApp.RigLiv = MovMagLivApp.RigLiv)) Inner Join Articoli ON "
               "(MovMagDettApp.Articolo = Articoli.Articolo) Where MovMagDettApp.Anno = 2024 AND "
               "MovMagDettApp.NumReg = 5 AND MovMagDettApp.FlagStato = '1'"_s,
         u"Livello1"_s, QString()},
        {u"L"_s, u"MovMagDett"_s, u"MovMagLiv"_s, u"0"_s, QString(), u"MovMagDett.ListDaAgg"_s,
         u"L1|L1"_s},
    };
    for (const CasoRighe &c : casi) {
        // std::nullopt passes no state, and the query then has no FlagStato condition at all.
        const QString sql = SqlRigheMovimento(2024, 5, c.tipo, c.dett, c.liv, c.stato);
        // The text is compared only where the case gives one; the rows are always checked.
        if (!c.testo.isEmpty()) {
            EXPECT_EQ(c.testo, sql);
        }
        // The SQL is printed on failure, so a wrong row count shows the query that produced it.
        EXPECT_EQ(c.righe, apri(sql, c.campo)) << sql.toStdString();
    }
}

TEST_F(InterrogazioniMovimentoTest, LevelLinesOfADetailTableWithoutPriceListsStillRun)
{
    // Each column is looked for by itself: the scratch table keeps ListDaAgg alone.
    db.esegui(u"ALTER TABLE MovMagDett DROP COLUMN ListDaAgg"_s);
    // MovMagDett loses both price-list columns, MovMagDettApp only ListDaAggClie.
    db.esegui(u"ALTER TABLE MovMagDett DROP COLUMN ListDaAggClie"_s);
    db.esegui(u"ALTER TABLE MovMagDettApp DROP COLUMN ListDaAggClie"_s);

    // With neither column present, the lower-case level query goes straight from Articolo to the
    // Articoli columns.
    const QString senza = SqlRigheMovimento(2024, 5, u"l"_s, u"MovMagDett"_s, u"MovMagLiv"_s);
    EXPECT_TRUE(
        senza.startsWith(u"Select MovMagLiv.*, MovMagDett.Articolo, Articoli.LivGruppo1,"_s))
        << senza.toStdString();
    EXPECT_EQ(u"A1|A1"_s, apri(senza, u"MovMagDett.Articolo"_s));

    // The scratch table still has ListDaAgg, so that column alone stays in the select list.
    const QString una = SqlRigheMovimento(2024, 5, u"L"_s, u"MovMagDettApp"_s, u"MovMagLivApp"_s);
    EXPECT_TRUE(una.startsWith(u"Select MovMagLivApp.*, MovMagDettApp.Articolo, "
                               "MovMagDettApp.ListDaAgg, Articoli.LivGruppo1,"_s))
        << una.toStdString();
    EXPECT_EQ(u"L1|L1"_s, apri(una, u"MovMagDettApp.ListDaAgg"_s));
}

// ApriTabellaVuota selects the table's columns under Anno = -1, which matches no row, so a set
// opened on it starts empty but still has every column to fill.
TEST_F(InterrogazioniMovimentoTest, AnEmptyLineTableAcceptsNewRows)
{
    const QString dettaglio = ApriTabellaVuota(u"d"_s, u"MovMagDett"_s, u"MovMagLiv"_s);
    EXPECT_EQ(u"Select MovMagDett.* from MovMagDett Where MovMagDett.Anno = -1"_s, dettaglio);
    // The kind "L" picks the level table, here the scratch one passed in.
    const QString livelli = ApriTabellaVuota(u"L"_s, u"MovMagDettApp"_s, u"MovMagLivApp"_s);
    EXPECT_EQ(u"Select MovMagLivApp.* from MovMagLivApp Where MovMagLivApp.Anno = -1"_s, livelli);
    EXPECT_EQ(QString(), apri(livelli, u"Livello1"_s));

    // Opened without the snapshot arguments that apri passes; the row added below has to reach the
    // table.
    const QString k = rs.Apri(gestore, QString(), QString(), dettaglio);
    EXPECT_TRUE(rs.Vuoto(k));
    rs.Aggiungi(k);
    // Anno is given as a 16-bit integer, NumReg and RigLiv as plain ints.
    rs.ImpostaValore(k, u"Anno"_s, Variant(qint16(2024)));
    rs.ImpostaValore(k, u"NumReg"_s, Variant(7));
    rs.ImpostaValore(k, u"RigLiv"_s, Variant(1));
    rs.Aggiorna(k);
    // NumReg 7 is in no fixture row, so a count of 1 proves that Aggiorna wrote the new row.
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM MovMagDett WHERE NumReg = 7"_s).toInt());
}

TEST_F(InterrogazioniMovimentoTest, TheHeaderIsOpenedOncePerKey)
{
    // A key of blanks only counts as unset: the call opens a set and replaces the key.
    QString chiave = u"  "_s;
    // Called through the active MovimentiMagazzino here and through the free function below; both
    // forms must return 0 on a readable header.
    EXPECT_EQ(0, MovimentiMagazzino::attivo().LeggiTestataMovimento(2024, 5, rs, chiave));
    ASSERT_FALSE(chiave.trimmed().isEmpty());
    // One set gives both the header's field and the joined causal's field.
    EXPECT_EQ(7.5, rs.Valore(chiave, u"MovMagTes.ImportoSpese"_s).toDouble());
    EXPECT_EQ(u"Q"_s, rs.Valore(chiave, u"MagCausali.RipartSpese"_s).toText());

    // The second call with the key set leaves the set where it was, even for another movement.
    const QString prima = chiave;
    // Changes the stored value, so a re-read would show 9 instead of 7.5.
    db.esegui(u"UPDATE MovMagTes SET ImportoSpese = 9"_s);
    // Movement 2024/6 has no header, yet the call returns 0 and keeps the key, because a set is
    // already open under it.
    EXPECT_EQ(0, LeggiTestataMovimento(2024, 6, rs, chiave));
    EXPECT_EQ(prima, chiave);
    EXPECT_EQ(7.5, rs.Valore(chiave, u"MovMagTes.ImportoSpese"_s).toDouble());

    // An empty key opens a new set; movement 2023/5 does not exist, so the set is empty, the
    // result is 0 and nothing is shown.
    QString mancante;
    EXPECT_EQ(0, LeggiTestataMovimento(2023, 5, rs, mancante));
    EXPECT_TRUE(rs.Vuoto(mancante));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(InterrogazioniMovimentoTest, AHeaderThatCannotBeReadIsShownAndGivesItsErrorNumber)
{
    // Without the causal table the header's join cannot run.
    db.esegui(u"DROP TABLE MagCausali"_s);
    QString chiave;
    const qint32 errore = LeggiTestataMovimento(2024, 5, rs, chiave);
    EXPECT_NE(0, errore);
    // Exactly one message, whose text starts with the same number the call returned: "Errore(n):
    // ".
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(
        messaggi.testi().first().startsWith(u"Errore("_s + QString::number(errore) + u"): "_s))
        << messaggi.testi().first().toStdString();
}

TEST_F(InterrogazioniMovimentoTest, TotalsSumTheQuantityOrTheValueOfTheDetailLines)
{
    // A mode, the movement number, the suffix appended to the table name, and the expected sum.
    struct CasoTotale
    {
        QString modo;
        qint32 numReg;
        QString suffisso;
        double totale;
    };
    // Lower-case modes sum as their upper-case ones. "App" reads the scratch lines (4 and 40).
    // Movement 8 has no lines and gives 0. Mode "X" sums nothing.
    const QList<CasoTotale> casi = {
        {u"Q"_s, 5, QString(), 5}, {u"q"_s, 5, QString(), 5}, {u"V"_s, 5, QString(), 42},
        {u"Q"_s, 5, u"App"_s, 4},  {u"v"_s, 5, u"App"_s, 40}, {u"Q"_s, 8, u"App"_s, 0},
        {u"V"_s, 8, QString(), 0}, {u"X"_s, 5, QString(), 0},
    };
    // The streamed case fields identify which row of the table failed.
    for (const CasoTotale &c : casi)
        EXPECT_EQ(c.totale, TotaliMovimento(c.modo, 2024, c.numReg, c.suffisso).toDouble())
            << c.modo.toStdString() << c.numReg << c.suffisso.toStdString();

    // The Null sum of a movement without lines comes back as the number 0.
    EXPECT_EQ(Variant(0), TotaliMovimento(u"Q"_s, 2024, 8, QString()));

    // Mode "X" reads nothing: not even a table that is not there.
    EXPECT_EQ(0.0, TotaliMovimento(u"X"_s, 2024, 5, u"Mancante"_s).toDouble());
    // Mode "X" shows no message even though the suffixed table is missing.
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    // Mode "Q" does query the missing table: it returns 0 and shows one message.
    EXPECT_EQ(0.0, TotaliMovimento(u"Q"_s, 2024, 5, u"Mancante"_s).toDouble());
    EXPECT_EQ(1, messaggi.messaggi().size());
}
