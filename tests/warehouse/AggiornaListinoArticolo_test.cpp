/*
 * Tests how AggiornaListinoArticolo writes a price for article A1 into ArtListini. They cover
 * which row of a list it overwrites or adds at a date, how it chains periods, how the order
 * letters apply mark-ups and VAT and convert between euro and lire, and how a failure is shown
 * without spoiling the surrounding transaction. The fixture builds the company in SetUp, writes
 * starting rows with rigaListino, calls the update through aggiorna and reads the list back with
 * righe, earliest start first. The two failure scenarios live in fixture methods so the derived
 * PostgreSQL fixture can run them again after pointing azienda and the company key at its own
 * database.
 */
#include "common/valute.h"
#include "suite/db/Transazioni.h"
#include "support/AziendaArticoli.h"
#include "warehouse/AggiornaListinoArticolo.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Used for both level columns in the rows written by rigaListino and in every update call, so the
// update matches those rows.
const QString MarcaListini = u"~ç~"_s;
// End date of an open-ended row; a lone new row is expected to end here.
const QDate SenzaFine(9999, 12, 31);
// Default date passed to the update; every scenario's "current row" and new-row start are judged
// against it.
const QDate DataMovimento(2024, 3, 15);

/// One ArtListini row of article A1 as read back.
struct RigaPrezzo
{
    QDate inizio;
    QDate fine;
    double prezzo = 0;
    double lire = 0;
    QString sconto = QString();
    QString scoSomSost = QString();
};

// A null column becomes an invalid QDate; otherwise the value is read as a date-time and only its
// date part is kept, so comparisons with QDate ignore any time stored.
QDate dataLetta(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

} // namespace

// A company in euro with lire at 1936,27 (no lira decimals): the euro's management decimals 3,
// the lira's 0. Article A1 has a mark-up of 20 and sales VAT at 22; account 04-01-001 marks list
// prices up by 10, account 04-01-002 has no mark-up of its own. Lists: LE euro, LI euro with VAT,
// LL lire.
class AggiornaListino : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        preparaAzienda();
    }
    // Clears the currency cache again so the decimals set up here do not leak into the next test.
    void TearDown() override { SvuotaCacheValute(); }

    void preparaAzienda()
    {
        // Cleared before the decimals below are set, so currency values cached by an earlier setup
        // are not reused.
        SvuotaCacheValute();
        // Lira with no decimals and euro with 3 management decimals: these drive the rounding
        // checked in MarkUpsByTheOrderLetters, e.g. 12 € at 1936,27 gives 23235,24 lire, written
        // as 23235.
        Programma().DecimaliLira = 0;
        Programma().DecimaliEuro = 2;
        Programma().DecimaliGestLira = 0;
        Programma().DecimaliGestEuro = 3;
        sc_test::TestDb &a = *azienda;
        a.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 3}});
        a.inserisci("Monete", {{"Moneta", u"L."_s}, {"NumDec", 0}, {"NumDecGest", 0}});
        a.inserisci("Listini", {{"Listino", u"LE"_s}, {"Moneta", u"Euro"_s}, {"Ivato", u"N"_s}});
        a.inserisci("Listini", {{"Listino", u"LI"_s}, {"Moneta", u"Euro"_s}, {"Ivato", u"S"_s}});
        a.inserisci("Listini", {{"Listino", u"LL"_s}, {"Moneta", u"L."_s}, {"Ivato", u"N"_s}});
        a.inserisci("TabIva", {{"Iva", u"22"_s}, {"Aliquota", 22}});
        // Mark-up 20 means order letter A multiplies by 1.2.
        a.inserisci("Articoli",
                    {{"Articolo", u"A1"_s}, {"Maggior", 20.0}, {"IvaVendite", u"22"_s}});
        // Account 001 carries its own list mark-up of 10, used by letters C and F.
        a.inserisci("PianoConti", {{"Gruppo", u"04"_s},
                                   {"Mastro", u"01"_s},
                                   {"Conto", u"001"_s},
                                   {"PercRicListClie", 10.0}});
        // Account 002 has no mark-up, so letter C falls back to the company's Mag.PercRicListClie
        // value.
        a.inserisci("PianoConti", {{"Gruppo", u"04"_s}, {"Mastro", u"01"_s}, {"Conto", u"002"_s}});
    }

    // Each row gets a lire price of 1000 times the euro price and non-empty Sconto and ScoSomSost,
    // so a test can see whether an overwrite cleared them.
    void rigaListino(const QString &listino, QDate inizio, QDate fine, double prezzo = 5)
    {
        azienda->inserisci("ArtListini", {{"Articolo", u"A1"_s},
                                          {"Livello1", MarcaListini},
                                          {"Livello2", MarcaListini},
                                          {"Listino", listino},
                                          {"DataInizio", inizio},
                                          {"DataFine", fine},
                                          {"Prezzo", prezzo},
                                          {"PrezzoLire", prezzo * 1000},
                                          {"Sconto", u"10+5"_s},
                                          {"ScoSomSost", u"M"_s}});
    }

    void aggiorna(const QString &listino, double euro, double lire, const QString &ordine,
                  const QString &conto = u"001"_s, QDate data = DataMovimento)
    {
        // Both string arguments after the lire value are left empty; group 04 and mastro 01 are
        // fixed, so only the account changes between cases.
        AggiornaListinoArticolo(u"A1"_s, MarcaListini, MarcaListini, listino,
                                vb::Date::fromQDate(data), euro, lire, QString(), QString(), ordine,
                                u"04"_s, u"01"_s, conto);
    }

    std::vector<RigaPrezzo> righe(const QString &listino)
    {
        QSqlQuery q(azienda->database());
        // Ordered by start date, so index 0 is always the earliest row of the list.
        q.prepare(u"SELECT DataInizio, DataFine, Prezzo, PrezzoLire, Sconto, ScoSomSost"
                  " FROM ArtListini WHERE Articolo = 'A1' AND Listino = ? ORDER BY DataInizio"_s);
        q.addBindValue(listino);
        EXPECT_TRUE(q.exec());
        std::vector<RigaPrezzo> lette;
        while (q.next())
            lette.push_back({dataLetta(q.value(0)), dataLetta(q.value(1)), q.value(2).toDouble(),
                             q.value(3).toDouble(), q.value(4).toString(), q.value(5).toString()});
        return lette;
    }

    /// Runs the update inside a line's transaction that writes before and after it and
    /// commits; checks that both writes of the line committed and returns the one message shown.
    QString inUnaRiga(const std::function<void()> &aggiornamento)
    {
        {
            // Opens the line's own transaction; only conferma below commits it, and the checks
            // after the block rely on that commit.
            Transazione riga;
            gestore.Esegui(gestore.chiaveAzienda(),
                           u"UPDATE Articoli SET Maggior = 30 WHERE Articolo = 'A1'"_s);
            // The update runs between two writes of the same transaction, so a failure inside it
            // must not roll back the first write or block the second.
            aggiornamento();
            gestore.Esegui(gestore.chiaveAzienda(),
                           u"UPDATE TabIva SET Aliquota = 10 WHERE Iva = '22'"_s);
            riga.conferma();
        }
        EXPECT_EQ(30, azienda->valore(u"SELECT Maggior FROM Articoli"_s).toDouble());
        EXPECT_EQ(10, azienda->valore(u"SELECT Aliquota FROM TabIva"_s).toDouble());
        // The transaction level must be back to zero, meaning the update left no open nesting or
        // savepoint behind.
        EXPECT_EQ(0, gestore.LivelloTrans(gestore.chiaveAzienda()));
        // Exactly one message is expected: the failure is reported once, as a single dialog with
        // only an Ok button.
        EXPECT_EQ(1, messaggi.testi().size());
        const QString testo = messaggi.testi().value(0);
        EXPECT_TRUE(testo.endsWith(u"\r\nListino non aggiornato"_s)) << testo.toStdString();
        EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi().value(0).pulsanti);
        return testo;
    }

    /// A statement that the database refuses (the new row's start is taken: the company's list
    /// date is that of a later row) is undone alone.
    void rifiutoNellaRiga()
    {
        // Letter D makes the new row start at the company's list date, 1 June 2024.
        menu.impostaValore(u"Mag.QualeDataLis"_s, Variant(u"D"_s));
        menu.impostaValore(u"Mag.DataListino"_s, Variant(u"01/06/2024"_s));
        // The existing row already starts on 1 June. No row has started by 15 March, so the update
        // tries to add a row with that same start, and the database refuses it.
        rigaListino(u"LE"_s, QDate(2024, 6, 1), SenzaFine, 4);

        const QString testo = inUnaRiga([&] { aggiorna(u"LE"_s, 10, 19362.7, QString()); });

        // The text must begin with the error number passed on from the database layer; the
        // existing row keeps its price of 4, so only the refused statement was undone.
        EXPECT_TRUE(testo.startsWith(u"Errore(3022): "_s)) << testo.toStdString();
        const std::vector<RigaPrezzo> r = righe(u"LE"_s);
        ASSERT_EQ(1u, r.size());
        EXPECT_EQ(4, r[0].prezzo);
    }

    /// A failure after the new row was written (the database refuses to close its period): the
    /// row goes with it, the rest of the line stays.
    void rigaScrittaAnnullata()
    {
        // PostgreSQL needs a trigger function, while the other engine raises the abort directly in
        // the trigger body; either way any update of DataFine in ArtListini fails.
        if (azienda->postgres()) {
            azienda->esegui(
                u"CREATE FUNCTION rifiuta_chiusura() RETURNS trigger AS $$"
                " BEGIN RAISE EXCEPTION 'chiusura rifiutata'; END $$ LANGUAGE plpgsql"_s);
            azienda->esegui(u"CREATE TRIGGER rifiuta_chiusura BEFORE UPDATE OF DataFine ON"
                            " ArtListini FOR EACH ROW EXECUTE FUNCTION rifiuta_chiusura()"_s);
        } else {
            azienda->esegui(u"CREATE TRIGGER rifiuta_chiusura BEFORE UPDATE OF DataFine ON"
                            " ArtListini BEGIN SELECT RAISE(ABORT, 'chiusura rifiutata'); END"_s);
        }

        // With letter A and no existing row, the insert succeeds and the following update of
        // DataFine is refused. The list must end up empty, so the inserted row is rolled back with
        // the failed step.
        inUnaRiga([&] { aggiorna(u"LE"_s, 10, 19362.7, u"A"_s); });

        EXPECT_TRUE(righe(u"LE"_s).empty());
    }

    // Points at the default test database; the PostgreSQL fixture repoints it before
    // preparaAzienda runs.
    sc_test::TestDb *azienda = &db;
};

TEST_F(AggiornaListino, TheRowCurrentAtTheDateIsOverwritten)
{
    struct Caso
    {
        const char *nome;
        QDate inizio, fine;
    };
    // A row that already ended before the date is still the latest one started by then.
    const Caso casi[] = {{"open row", QDate(2024, 1, 1), QDate(2024, 12, 31)},
                         {"ended row", QDate(2023, 1, 1), QDate(2023, 12, 31)}};
    // Each case empties ArtListini first, so rows never carry over between cases.
    for (const Caso &c : casi) {
        azienda->esegui(u"DELETE FROM ArtListini"_s);
        // Three consecutive rows: one ending the day before the tested row, the tested row, and
        // one starting in 2025, after the movement date.
        rigaListino(u"LE"_s, QDate(2022, 1, 1), c.inizio.addDays(-1), 3);
        rigaListino(u"LE"_s, c.inizio, c.fine);
        rigaListino(u"LE"_s, QDate(2025, 1, 1), SenzaFine, 7);

        // An empty order writes the unit values unchanged: 12.3456789 € and 23904.5 lire.
        aggiorna(u"LE"_s, 12.3456789, 23904.5, QString());

        const std::vector<RigaPrezzo> r = righe(u"LE"_s);
        ASSERT_EQ(3u, r.size()) << c.nome;
        EXPECT_EQ(3, r[0].prezzo) << c.nome;
        EXPECT_EQ(c.inizio, r[1].inizio) << c.nome;
        EXPECT_EQ(c.fine, r[1].fine) << c.nome;
        // The dates of the row current at 15 March are kept, and only its prices change; for the
        // ended 2023 row this still holds, because it is the latest row started by then.
        EXPECT_EQ(12.3456789, r[1].prezzo) << c.nome;
        EXPECT_EQ(23904.5, r[1].lire) << c.nome;
        // The overwrite clears the discount and its ScoSomSost flag that rigaListino had set.
        EXPECT_EQ(QString(), r[1].sconto) << c.nome;
        EXPECT_EQ(QString(), r[1].scoSomSost) << c.nome;
        EXPECT_EQ(7, r[2].prezzo) << c.nome;
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(AggiornaListino, WithoutAnEarlierRowOneIsAddedAndThePeriodsChained)
{
    struct Caso
    {
        const char *nome;
        QString qualeData, dataListino;
        std::vector<QDate> esistenti;   // rows already there, each open
        std::vector<RigaPrezzo> attese; // inizio, fine, prezzo
    };
    const std::vector<Caso> casi = {
        {"lone row from the movement date",
         u"R"_s,
         u"01/01/2024"_s,
         {},
         {{DataMovimento, SenzaFine, 9.5}}},
        {"ends the day before a later row",
         u""_s,
         QString(),
         {QDate(2024, 6, 1)},
         {{DataMovimento, QDate(2024, 5, 31), 9.5}, {QDate(2024, 6, 1), SenzaFine, 5}}},
        {"from the company's list date, closing the row before it",
         u"d"_s,
         u"01/04/2024"_s,
         {QDate(2024, 3, 20)},
         {{QDate(2024, 3, 20), QDate(2024, 3, 31), 5}, {QDate(2024, 4, 1), SenzaFine, 9.5}}},
    };
    for (const Caso &c : casi) {
        azienda->esegui(u"DELETE FROM ArtListini"_s);
        // An empty mode or R leaves the new row starting at the movement date. Lowercase d behaves
        // like D and starts the row at the company's list date.
        menu.impostaValore(u"Mag.QualeDataLis"_s, Variant(c.qualeData));
        menu.impostaValore(u"Mag.DataListino"_s, Variant(c.dataListino));
        for (QDate inizio : c.esistenti)
            rigaListino(u"LE"_s, inizio, SenzaFine);

        // No row has started by 15 March in any case, so the update adds a row instead of
        // overwriting. An open row starting later bounds the new row to the day before it (31
        // May), while with a list date of 1 April the row from 20 March is closed on 31 March.
        aggiorna(u"LE"_s, 9.5, 18394.57, QString());

        const std::vector<RigaPrezzo> r = righe(u"LE"_s);
        ASSERT_EQ(c.attese.size(), r.size()) << c.nome;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(c.attese[i].inizio, r[i].inizio) << c.nome << " row " << i;
            EXPECT_EQ(c.attese[i].fine, r[i].fine) << c.nome << " row " << i;
            EXPECT_EQ(c.attese[i].prezzo, r[i].prezzo) << c.nome << " row " << i;
        }
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(AggiornaListino, MarkUpsByTheOrderLetters)
{
    struct Caso
    {
        const char *nome;
        QString listino, ordine, conto, percAzienda;
        double euro, lire;         // unit values
        double prezzo, prezzoLire; // written
    };
    const std::vector<Caso> casi = {
        {"article's mark-up, lire converted", u"LE"_s, u"A"_s, u"001"_s, u"0"_s, 10, 19362.7, 12,
         23235},
        {"kept at 8 decimals", u"LE"_s, u"a"_s, u"001"_s, u"0"_s, 0.123456789, 239, 0.14814815,
         287},
        {"article's then account's, compounded", u"LE"_s, u"AC"_s, u"001"_s, u"0"_s, 10, 19362.7,
         13.2, 25559},
        {"account without one: the company's", u"LE"_s, u"C"_s, u"002"_s, u"5"_s, 10, 19362.7, 10.5,
         20331},
        {"F with the account's mark-up", u"LE"_s, u"F"_s, u"001"_s, u"0"_s, 10, 19362.7, 11, 21299},
        {"VAT list: rounded to its decimals, plus VAT", u"LI"_s, u"A"_s, u"001"_s, u"0"_s, 10.1234,
         19601, 14.821, 28697},
        {"VAT list, account's mark-up: plus VAT", u"LI"_s, u"C"_s, u"001"_s, u"0"_s, 10, 19362.7,
         13.42, 25985},
        {"VAT list, F: plus VAT", u"LI"_s, u"F"_s, u"001"_s, u"0"_s, 20, 38725.4, 26.84, 51969},
        {"lire list: from the lire, euro converted", u"LL"_s, u"A"_s, u"001"_s, u"0"_s, 10, 20000,
         12.39, 24000},
        {"unknown list: the unit values as they are", u"XX"_s, u"AC"_s, u"001"_s, u"0"_s,
         10.123456789, 19601.5, 10.123456789, 19601.5},
        {"empty order: the unit values", u"LI"_s, QString(), u"001"_s, u"0"_s, 10.123456789,
         19601.5, 10.123456789, 19601.5},
    };
    for (const Caso &c : casi) {
        azienda->esegui(u"DELETE FROM ArtListini"_s);
        // The company's own mark-up, used only when the account has none, as in the case with
        // account 002 and 5: 10 × 1.05 = 10.5 €, and 10.5 × 1936,27 = 20330,8, written as 20331
        // lire.
        menu.impostaValore(u"Mag.PercRicListClie"_s, Variant(c.percAzienda));

        aggiorna(c.listino, c.euro, c.lire, c.ordine, c.conto);

        const std::vector<RigaPrezzo> r = righe(c.listino);
        ASSERT_EQ(1u, r.size()) << c.nome;
        // Worked cases: AC gives 10 × 1.2 × 1.1 = 13.2. On list LI with A, 12.14808 rounds to
        // 12.148, then × 1.22 = 14.82056, kept as 14.821. On list LL the lire lead, 20000 × 1.2 =
        // 24000, and 24000 / 1936,27 ≈ 12.395 is written as 12.39.
        EXPECT_DOUBLE_EQ(c.prezzo, r[0].prezzo) << c.nome;
        EXPECT_DOUBLE_EQ(c.prezzoLire, r[0].lire) << c.nome;
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(AggiornaListino, OrderFWithoutAnyMarkUpWritesNothing)
{
    // With the company mark-up at 0 and account 002 having none, letter F has no mark-up to apply.
    menu.impostaValore(u"Mag.PercRicListClie"_s, Variant(u"0"_s));
    aggiorna(u"LE"_s, 10, 19362.7, u"F"_s, u"002"_s);
    // Nothing is added when the list is empty.
    EXPECT_TRUE(righe(u"LE"_s).empty());

    rigaListino(u"LE"_s, QDate(2024, 1, 1), SenzaFine, 4);
    // The existing row is left as it was: price 4 and discount 10+5 are untouched, so F without a
    // mark-up neither overwrites nor clears.
    aggiorna(u"LE"_s, 10, 19362.7, u"F"_s, u"002"_s);
    const std::vector<RigaPrezzo> r = righe(u"LE"_s);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(4, r[0].prezzo);
    EXPECT_EQ(u"10+5"_s, r[0].sconto);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// A list date that is no date: one message, nothing written, and the line's transaction goes on
// and commits what it wrote besides.
TEST_F(AggiornaListino, AFailureIsShownAndTheLineGoesOn)
{
    menu.impostaValore(u"Mag.QualeDataLis"_s, Variant(u"D"_s));
    // Month 13 makes the list date unreadable, so the update fails before writing any row.
    menu.impostaValore(u"Mag.DataListino"_s, Variant(u"31/13/2024"_s));

    const QString testo = inUnaRiga([&] { aggiorna(u"LE"_s, 10, 19362.7, u"A"_s); });

    // The text must begin with the error number for the unreadable date, followed by the fixed
    // closing line checked in inUnaRiga.
    EXPECT_TRUE(testo.startsWith(u"Errore(13): "_s)) << testo.toStdString();
    EXPECT_TRUE(righe(u"LE"_s).empty());
}

TEST_F(AggiornaListino, ARefusedStatementIsRolledBackToTheSavepoint)
{
    rifiutoNellaRiga();
}

TEST_F(AggiornaListino, AFailureAfterTheRowWasWrittenTakesTheRowAway)
{
    rigaScrittaAnnullata();
}

// The same on the PostgreSQL test server, where a refused statement aborts the whole
// transaction unless it is rolled back to a savepoint.
class AggiornaListinoPostgres : public AggiornaListino
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp is skipped on purpose, so preparaAzienda does not fill the
        // default database here.
        AziendaArticoli::SetUp();
        // Without a configured PostgreSQL server the test is skipped rather than failed.
        if (pg.percorso().isEmpty())
            GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
        // The handler's company key must point at the PostgreSQL database, or Esegui and
        // LivelloTrans in inUnaRiga would act on another connection.
        gestore.impostaChiaveAzienda(gestore.ApriDatabase(pg.percorso()));
        azienda = &pg;
        preparaAzienda();
    }

    // A separate company database on the PostgreSQL engine, alive as long as the fixture.
    sc_test::TestDb pg{sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Postgres};
};

TEST_F(AggiornaListinoPostgres, ARefusedStatementIsRolledBackToTheSavepoint)
{
    rifiutoNellaRiga();
}

TEST_F(AggiornaListinoPostgres, AFailureAfterTheRowWasWrittenTakesTheRowAway)
{
    rigaScrittaAnnullata();
}
