/*
 * Tests posting and reversing a whole warehouse movement, AggiornaMovimento and
 * DisaggiornaMovimento, against a database holding movement 2024/1 with three scratch detail
 * lines. A walk reads the header and the lines, opens the progress window, hands each line to the
 * dispatch in smista, and then moves the line or leaves it where it is, depending on the outcome.
 * The fixture wraps the real line dispatch. After a line's updates have run, the wrapper can throw
 * scripted errors for that article, and it records which lines were dispatched and what expenses
 * base each one got. Tests check the line tables, the loads in ArticoliProg, the progress calls,
 * the questions asked and the error text.
 */
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "support/FakeFinestreMagazzino.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaMovimento.h"
#include "warehouse/ContestoAggMagazzino.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::MovimentiProva;

namespace {

// Line text the progress window shows for each detail line while posting; the next constant is the
// one for reversing. Attempt messages must begin with one of them.
const QString testoPostaDett = u"Aggiornamento movimenti in corso: Righe di dettaglio"_s;
const QString testoStornoDett = u"Disaggiornamento movimenti in corso: Righe di dettaglio"_s;

// Question shown when a line still fails on data in use after its silent retries;
// domandaModificati is the one for data changed by others.
const QString domandaBloccati =
    u"Dati in uso da altri: RIPROVARE\r\n(In caso contrario i dati delle sintesi movimenti "
    "potrebbero non essere giusti)"_s;
const QString domandaModificati =
    u"Dati modificati da altri: RIPROVARE\r\n(In caso contrario i dati delle sintesi movimenti "
    "potrebbero non essere giusti)"_s;

/// The attempt numbers shown on the progress window, in order, with the line text checked.
QList<int> tentativiMostrati(const QStringList &messaggi, const QString &testoRiga)
{
    QList<int> numeri;
    for (const QString &m : messaggi) {
        // Only retry messages carry "tentativo n. "; plain line messages are skipped, so the list
        // holds attempt numbers alone.
        const qsizetype n = m.indexOf(u"tentativo n. "_s);
        if (n < 0)
            continue;
        // A retry message must be the line text, a line break and then the "Dati ..." reason, or
        // the check fails.
        EXPECT_TRUE(m.startsWith(testoRiga + u"\r\nDati "_s)) << m.toStdString();
        // 13 is the length of "tentativo n. ", so mid reads the number that follows: "...
        // tentativo n. 4" gives 4.
        numeri << m.mid(n + 13).toInt();
    }
    return numeri;
}

// The integers from da to a inclusive; daA(2, 10) gives the nine numbers 2 to 10, and the list is
// empty when da > a.
QList<int> daA(int da, int a)
{
    QList<int> numeri;
    for (int i = da; i <= a; ++i)
        numeri << i;
    return numeri;
}

} // namespace

/// Movement 2024/1, a purchase (causal "CAU": from a supplier into warehouse "M1") of three
/// articles in three scratch detail lines: ART1, ART2 and ART3, quantities 1, 2 and 3 at 10
/// each. The dispatch is the real one, wrapped so that a test can make the dispatch of an
/// article's line fail after its updates ran, with scripted errors.
class AggiornaMovimentoTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        MovimentiProva::impostaDecimali();
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        // The movement is in euro, so the walk needs this currency row for its decimals.
        db.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 3}});
        movimenti.causaleAcquisto(u"CAU"_s, {{"AggCostoUlt", u"S"_s}, {"RipartSpese", u"Q"_s}});
        movimenti.testataAcquisto(1);
        for (int i = 1; i <= 3; ++i) {
            const QString articolo = u"ART%1"_s.arg(i);
            movimenti.articoli({articolo});
            // Line i holds quantity i at 10, so its value is 10*i. The expenses test relies on
            // these totals: quantities 1+2+3 = 6 and values 10+20+30 = 60.
            movimenti.riga("MovMagDettApp", 1, i, articolo, i,
                           MovimentiProva::valori(10, i)
                               << MovimentiProva::Campi{{"UM", u"PZ"_s}, {"ValLire", 19363 * i}});
        }
        // The article and expenses base are recorded before the real dispatch. The throw comes
        // after it, so the line's updates have already run, and a later check that nothing moved
        // shows that the walk rolled them back.
        smista = [this](ContestoAggMagazzino &c, const QString &modo, bool reale, GestRecordset &g,
                        const QString &tes, const QString &righe, const QString &tipo, bool forn,
                        qint16 valScar, double &vsl, double &vs, bool prog, bool costi,
                        double &totale, QString &ripart) {
            // A level line is told by its first level too: "ARTL/XL".
            QString articolo = g.Valore(righe, u"Articolo"_s).toText();
            // Only level lines have a Livello1 column, so detail lines keep the bare article name.
            if (g.IndiceCampo(righe, u"Livello1"_s) >= 0)
                articolo += u'/' + g.Valore(righe, u"Livello1"_s).toText();
            smistate << articolo;
            speseViste << u"%1 %2"_s.arg(totale).arg(ripart);
            const Variant esito =
                ::AggiornaRigaMovimento(c, modo, reale, g, tes, righe, tipo, forn, valScar, vsl, vs,
                                        prog, costi, totale, ripart);
            // sempre fails every dispatch of the article. errori fails once per queued code, so a
            // list of n codes fails the first n dispatches and lets the next one through.
            if (sempre.contains(articolo))
                throw VbError(sempre.value(articolo), u"Errore provocato"_s);
            // operator[] inserts an empty list for an article with no script, and that article
            // then never fails.
            QList<long> &coda = errori[articolo];
            if (!coda.isEmpty())
                throw VbError(coda.takeFirst(), u"Errore provocato"_s);
            return esito;
        };
    }
    void TearDown() override { rs.ChiudiTutti(); }

    qint32 posta(const QString &tipo = u"D"_s)
    {
        QString chiaveRighe;
        qint16 modoErrore = 0;
        // Tests that post more than once must close the header recordset under chiaveTes and clear
        // the key first.
        const qint32 esito =
            AggiornaMovimento(2024, 1, rs, tipo, Variant(true), chiaveTes, chiaveRighe, -1, u"0"_s,
                              modoErrore, -1, &testoErrore, smista);
        // Posting closes its lines recordset itself; an open key here would mean the walk left a
        // recordset behind.
        EXPECT_FALSE(rs.Aperto(chiaveRighe));
        return esito;
    }

    qint32 storna(const QString &tipo = u"D"_s)
    {
        QString chiaveRighe;
        qint16 modoErrore = 0;
        const qint32 esito =
            DisaggiornaMovimento(2024, 1, rs, chiaveRighe, tipo, Variant(true), chiaveTes, -1,
                                 u"2"_s, modoErrore, &testoErrore, smista);
        // Reversing leaves its lines key open for the caller (see the first test), so the helper
        // closes it.
        rs.Chiudi(chiaveRighe);
        return esito;
    }

    /// The articles' loads in warehouse M1 ("-" without a progressives row).
    QString carichi()
    {
        QStringList parti;
        for (int i = 1; i <= 3; ++i) {
            const QVariant v = db.valore(u"SELECT QtaCarico FROM ArticoliProg WHERE Anno = 2024 "
                                         "AND Magazzino = 'M1' AND Articolo = 'ART%1'"_s.arg(i));
            // An invalid value means no progressives row, shown as "-", so a never-posted article
            // stays distinct from a reversed one at 0.
            parti << (v.isValid() ? QString::number(v.toDouble()) : u"-"_s);
        }
        return parti.join(u' ');
    }
    /// The line numbers of a line table of the movement.
    QString righe(const QString &tabella)
    {
        QStringList numeri;
        for (int i = 1; i <= 3; ++i) {
            if (db.valore(u"SELECT count(*) FROM %1 WHERE Anno = 2024 AND NumReg = 1 AND "
                          "RigLiv = %2"_s.arg(tabella)
                              .arg(i))
                    .toInt()
                > 0)
                numeri << QString::number(i);
        }
        return numeri.join(u' ');
    }
    QStringList domande() const
    {
        QStringList testi;
        // Every message the walk shows must be a MsgBox of style 36; anything else fails here.
        for (const FakeMessageService::Messaggio &m : messaggi.messaggi()) {
            EXPECT_EQ(u"MsgBox"_s, m.tipo);
            EXPECT_EQ(36, m.stile);
            testi << m.testo;
        }
        return testi;
    }

    GestRecordset rs;
    QString chiaveTes;
    QString testoErrore;
    FakeAvanzamentoElab avanzamento;
    FakeFinestraErroreAggMov finestraErrore;
    SmistamentoRiga smista;
    MovimentiProva movimenti{db};
    QStringList smistate;
    QStringList speseViste;
    /// Errors raised by the dispatch of an article's line, one per dispatch, after its updates.
    QMap<QString, QList<long>> errori;
    /// An error raised by every dispatch of the article's line.
    QMap<QString, long> sempre;
};

TEST_F(AggiornaMovimentoTest, PostsEveryScratchLineAndReversesThemBack)
{
    // Each article's load in M1 equals its line quantity, 1, 2 and 3.
    EXPECT_EQ(0, posta());

    EXPECT_EQ(u"1 2 3"_s, righe(u"MovMagDett"_s));
    EXPECT_EQ(QString(), righe(u"MovMagDettApp"_s));
    EXPECT_EQ(u"1 2 3"_s, carichi());
    EXPECT_EQ(QString(), testoErrore);
    ASSERT_EQ(1, avanzamento.aperture.size());
    const AperturaAvanzamento &a = avanzamento.aperture.first();
    EXPECT_EQ(u" Aggiornamento Movimenti"_s, a.caption);
    EXPECT_EQ(testoPostaDett, a.messaggio);
    EXPECT_EQ(0, a.fatti);
    EXPECT_TRUE(a.conteggio && a.barra && a.primoPiano);
    EXPECT_EQ(16, a.dimensione.value_or(0));
    EXPECT_EQ(2, a.posizione);
    // Opened with the line count 3, then the line text and one advance per line, then closed.
    EXPECT_EQ(QStringList({u"Apri 3"_s, u"Messaggio "_s + testoPostaDett, u"Avanza 1 True"_s,
                           u"Messaggio "_s + testoPostaDett, u"Avanza 2 True"_s,
                           u"Messaggio "_s + testoPostaDett, u"Avanza 3 True"_s, u"Chiudi True"_s}),
              avanzamento.chiamate);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());

    avanzamento.chiamate.clear();
    QString chiaveRighe;
    qint16 modoErrore = 0;
    // Called through the active MovimentiMagazzino rather than storna, so the lines key is not
    // closed for it.
    EXPECT_EQ(0, MovimentiMagazzino::attivo().DisaggiornaMovimento(2024, 1, rs, chiaveRighe, u"D"_s,
                                                                   Variant(true), chiaveTes, -1,
                                                                   u"2"_s, modoErrore));

    // The lines key stays open for the caller.
    EXPECT_TRUE(rs.Aperto(chiaveRighe));
    EXPECT_EQ(QString(), righe(u"MovMagDett"_s));
    // Reversal brings the loads back to 0 but keeps the progressives rows, so "-" does not appear.
    EXPECT_EQ(u"0 0 0"_s, carichi());
    EXPECT_EQ(u" Disaggiornamento Movimenti"_s, avanzamento.aperture.last().caption);
    EXPECT_EQ(
        QStringList({u"Apri 3"_s, u"Messaggio "_s + testoStornoDett, u"Avanza 1 True"_s,
                     u"Messaggio "_s + testoStornoDett, u"Avanza 2 True"_s,
                     u"Messaggio "_s + testoStornoDett, u"Avanza 3 True"_s, u"Chiudi True"_s}),
        avanzamento.chiamate);
}

TEST_F(AggiornaMovimentoTest, AMovementWithoutLinesOpensAndClosesTheProgress)
{
    // With no scratch lines, each walk still opens the progress with 0 and closes it, and
    // dispatches nothing.
    db.esegui(u"DELETE FROM MovMagDettApp"_s);

    EXPECT_EQ(0, posta());
    EXPECT_EQ(0, storna(u"L"_s));

    EXPECT_EQ(QStringList({u"Apri 0"_s, u"Chiudi True"_s, u"Apri 0"_s, u"Chiudi True"_s}),
              avanzamento.chiamate);
    EXPECT_TRUE(smistate.isEmpty());
}

TEST_F(AggiornaMovimentoTest, AnErrorBeforeTheFirstLineIsShownAndEndsTheWalk)
{
    // Without the scratch level table, the level walk fails while reading its lines.
    db.esegui(u"DROP TABLE MovMagLivApp"_s);

    EXPECT_NE(0, posta(u"L"_s));

    // The error is shown; the progress is closed though never opened.
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.messaggi().first().testo.startsWith(u"Errore("_s));
    EXPECT_EQ(QStringList({u"Chiudi True"_s}), avanzamento.chiamate);
    EXPECT_EQ(u"1 2 3"_s, righe(u"MovMagDettApp"_s));
}

// A header or lines that cannot be read (their table gone) stop the walk before its first line:
// the result is the error's number, and the text names the movement, what was not done and the
// data layer's description, so that the caller's entry tells the cause.
TEST_F(AggiornaMovimentoTest, AWalkStoppedBeforeItsLinesTellsWhatAndWhy)
{
    struct Caso
    {
        const char *nome;
        bool storno;
        QString tabella;
        QString testo;
    };
    const QList<Caso> casiLettura = {
        {"posting, header", false, u"MagCausali"_s,
         u"Movimento di magazzino 2024/1: testata non letta: Errore (3078) "_s},
        {"posting, lines", false, u"Articoli"_s,
         u"Movimento di magazzino 2024/1: righe non aggiornate: Errore (3078) "_s},
        {"reversal, header", true, u"MagCausali"_s,
         u"Movimento di magazzino 2024/1: testata non letta: Errore (3078) "_s},
        {"reversal, lines", true, u"Articoli"_s,
         u"Movimento di magazzino 2024/1: righe non disaggiornate: Errore (3078) "_s},
    };
    for (const Caso &caso : casiLettura) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from no open header and an empty error text, so it checks only its own
        // result.
        if (rs.Aperto(chiaveTes))
            rs.Chiudi(chiaveTes);
        chiaveTes.clear();
        testoErrore.clear();
        // MagCausali is joined by the header query and Articoli by the lines query, so renaming
        // one breaks one read; the rename is undone at the end of the case.
        db.esegui(u"ALTER TABLE %1 RENAME TO Altrove"_s.arg(caso.tabella));

        // The number the data layer raises for the missing table becomes the walk's result.
        EXPECT_EQ(3078, caso.storno ? storna() : posta());

        EXPECT_TRUE(testoErrore.startsWith(caso.testo)) << testoErrore.toStdString();
        // After the fixed part, the text must go on with the data layer's own description.
        EXPECT_GT(testoErrore.size(), caso.testo.size()) << testoErrore.toStdString();
        EXPECT_TRUE(smistate.isEmpty());
        db.esegui(u"ALTER TABLE Altrove RENAME TO %1"_s.arg(caso.tabella));
    }
    EXPECT_EQ(u"1 2 3"_s, righe(u"MovMagDettApp"_s));
}

// Locked or changed data, then free: the attempts shown before the line goes through, with no
// question.
TEST_F(AggiornaMovimentoTest, LockedOrChangedDataIsRetriedCountedAsEachWalkCounts)
{
    struct Caso
    {
        const char *nome;
        bool storno;
        long errore;
        int volte;
        QList<int> attesi;
    };
    // Posting on data in use shows attempts from 2, so 9 failures show 2 to 10. Changed data shows
    // from 1, and reversing shows 1 to 10 for 10 failures of either kind. None of these reach the
    // question.
    const QList<Caso> casiRiprova = {
        {"posting, locked", false, 3260, 9, daA(2, 10)},
        {"posting, changed", false, 3197, 9, daA(1, 9)},
        {"reversing, locked", true, 3260, 10, daA(1, 10)},
        {"reversing, changed", true, 3197, 10, daA(1, 10)},
    };
    for (const Caso &caso : casiRiprova) {
        SCOPED_TRACE(caso.nome);
        // Progressives and costs are emptied so that carichi reflects this case alone.
        db.esegui(u"DELETE FROM ArticoliProg"_s);
        db.esegui(u"DELETE FROM ArticoliCosti"_s);
        if (caso.storno) {
            ASSERT_EQ(0, posta());
        }
        avanzamento.messaggi.clear();
        // ART2 fails caso.volte times and then goes through.
        errori[u"ART2"_s] = QList<long>(caso.volte, caso.errore);

        EXPECT_EQ(0, caso.storno ? storna() : posta());

        EXPECT_EQ(caso.attesi, tentativiMostrati(avanzamento.messaggi,
                                                 caso.storno ? testoStornoDett : testoPostaDett));
        EXPECT_TRUE(messaggi.messaggi().isEmpty());
        EXPECT_EQ(caso.storno ? u"0 0 0"_s : u"1 2 3"_s, carichi());
        EXPECT_EQ(caso.storno ? QString() : u"1 2 3"_s, righe(u"MovMagDett"_s));
        if (caso.storno) {
            // Back into the scratch table for the next case.
            for (int i = 1; i <= 3; ++i)
                movimenti.riga("MovMagDettApp", 1, i, u"ART%1"_s.arg(i), i,
                               MovimentiProva::valori(10, i));
        } else {
            // The posted lines go back into the scratch table and leave the movement, restoring
            // the starting state.
            db.esegui(u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett"_s);
            db.esegui(u"DELETE FROM MovMagDett"_s);
        }
    }
}

TEST_F(AggiornaMovimentoTest, OneFailureMoreAsksAndNoLeavesTheLineWhereItIs)
{
    // Ten failures on data in use while posting are one more than the silent retries (compare the
    // 9-failure case), so the question comes and No gives up the line.
    errori[u"ART2"_s] = QList<long>(10, 3260);
    messaggi.rispondi(vb::vbNo);

    EXPECT_EQ(3260, posta());

    EXPECT_EQ(QStringList({domandaBloccati}), domande());
    // The line is rolled back whole and stays in the scratch table; the others are posted.
    EXPECT_EQ(u"2"_s, righe(u"MovMagDettApp"_s));
    EXPECT_EQ(u"1 3"_s, righe(u"MovMagDett"_s));
    EXPECT_EQ(u"1 - 3"_s, carichi());
    // ART2 is dispatched once per attempt, ten times, each after its real updates ran.
    EXPECT_EQ(QStringList({u"ART1"_s}) + QStringList(10, u"ART2"_s) + QStringList({u"ART3"_s}),
              smistate);
    EXPECT_EQ(u"Movimento di magazzino 2024/1, riga 2 non aggiornata: Errore (3260) Errore "
              "provocato"_s,
              testoErrore);
    // The bar counts the lines handled, the line given up among them.
    EXPECT_EQ(QList<qint32>({1, 2, 3}), avanzamento.conteggi);
}

TEST_F(AggiornaMovimentoTest, ReversingAsksAfterTenAttemptsOnChangedData)
{
    ASSERT_EQ(0, posta());
    // Reversing retries ten failures without asking, so the eleventh asks.
    errori[u"ART1"_s] = QList<long>(11, 3197);
    messaggi.rispondi(vb::vbNo);

    EXPECT_EQ(3197, storna());

    EXPECT_EQ(QStringList({domandaModificati}), domande());
    EXPECT_EQ(daA(1, 10), tentativiMostrati(avanzamento.messaggi, testoStornoDett));
    EXPECT_EQ(u"1"_s, righe(u"MovMagDett"_s));
    // ART1's line stays in the movement and keeps its load of 1, while ART2 and ART3 reverse to 0.
    EXPECT_EQ(u"1 0 0"_s, carichi());
    EXPECT_EQ(u"Movimento di magazzino 2024/1, riga 1 non disaggiornata: Errore (3197) Errore "
              "provocato"_s,
              testoErrore);
}

TEST_F(AggiornaMovimentoTest, YesStartsTheCountAgainAtOne)
{
    // The first round shows 2 to 10 and then asks; after Yes the shown count restarts at 1,
    // reaching 4 before the line goes through.
    errori[u"ART2"_s] = QList<long>(13, 3260);
    messaggi.rispondi(vb::vbYes);

    EXPECT_EQ(0, posta());

    EXPECT_EQ(QStringList({domandaBloccati}), domande());
    EXPECT_EQ(daA(2, 10) + QList<int>({1, 2, 3, 4}),
              tentativiMostrati(avanzamento.messaggi, testoPostaDett));
    EXPECT_EQ(u"1 2 3"_s, carichi());
    EXPECT_EQ(QString(), righe(u"MovMagDettApp"_s));
}

TEST_F(AggiornaMovimentoTest, WithoutAUserThreeRoundsOfQuestionsThenTheLineIsGivenUp)
{
    // With no user present, three questions are recorded, each followed by a round starting at 1;
    // after the fourth round fails, the line is given up instead of asking again.
    messaggi.impostaUtentePresente(false);
    sempre[u"ART2"_s] = 3260;

    EXPECT_EQ(3260, posta());

    EXPECT_EQ(QStringList({domandaBloccati, domandaBloccati, domandaBloccati}), domande());
    EXPECT_EQ(daA(2, 10) + QList<int>{1} + daA(2, 10) + QList<int>{1} + daA(2, 10) + QList<int>{1}
                  + daA(2, 10),
              tentativiMostrati(avanzamento.messaggi, testoPostaDett));
    EXPECT_EQ(u"2"_s, righe(u"MovMagDettApp"_s));
    EXPECT_EQ(u"1 - 3"_s, carichi());
}

TEST_F(AggiornaMovimentoTest, AnotherErrorIsShownAndTheWalkGoesOn)
{
    // 3022 is neither data in use nor changed data. It is not retried: the error window shows it
    // once and the walk goes on to ART3.
    errori[u"ART2"_s] = {3022};

    EXPECT_EQ(3022, posta());

    ASSERT_EQ(1, finestraErrore.mostrati.size());
    EXPECT_EQ(u"Errore durante l'Aggiornamento"_s, finestraErrore.mostrati[0].titolo);
    EXPECT_EQ(u"Errore (3022) Errore provocato"_s, finestraErrore.mostrati[0].messaggio);
    // The window shows the line given up.
    EXPECT_TRUE(finestraErrore.mostrati[0].valori.contains(u"ART2"_s));
    EXPECT_EQ(u"2"_s, righe(u"MovMagDettApp"_s));
    EXPECT_EQ(u"1 3"_s, righe(u"MovMagDett"_s));
    EXPECT_EQ(u"1 - 3"_s, carichi());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());

    // Reversing: the line stays in the movement, with its stock.
    errori[u"ART1"_s] = {3022};
    EXPECT_EQ(3022, storna());
    ASSERT_EQ(2, finestraErrore.mostrati.size());
    EXPECT_EQ(u"Errore durante il Disaggiornamento"_s, finestraErrore.mostrati[1].titolo);
    EXPECT_EQ(u"1"_s, righe(u"MovMagDett"_s));
    // ART1 keeps 1, ART2 was never posted and ART3 is reversed to 0.
    EXPECT_EQ(u"1 - 0"_s, carichi());
}

TEST_F(AggiornaMovimentoTest, AScratchLineThatCannotBeDeletedStopsTheWalk)
{
    if (db.postgres()) {
        db.esegui(u"CREATE FUNCTION rifiuta_riga() RETURNS trigger AS $$ BEGIN IF OLD.RigLiv = 2 "
                  "THEN RAISE EXCEPTION 'riga bloccata'; END IF; RETURN OLD; END $$ "
                  "LANGUAGE plpgsql"_s);
        db.esegui(u"CREATE TRIGGER rifiuta BEFORE DELETE ON MovMagDettApp FOR EACH ROW EXECUTE "
                  "FUNCTION rifiuta_riga()"_s);
    } else {
        db.esegui(u"CREATE TRIGGER rifiuta BEFORE DELETE ON MovMagDettApp WHEN OLD.RigLiv = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'riga bloccata'); END"_s);
    }

    // ART2's updates run, and then deleting its scratch row fails.
    const qint32 esito = posta();

    EXPECT_NE(0, esito);
    ASSERT_EQ(1, finestraErrore.mostrati.size());
    EXPECT_TRUE(finestraErrore.mostrati[0].messaggio.startsWith(
        u"Errore ("_s + QString::number(esito) + u") "_s));
    // Dispatched once, rolled back: neither posted twice nor taken again.
    EXPECT_EQ(QStringList({u"ART1"_s, u"ART2"_s}), smistate);
    EXPECT_EQ(u"1"_s, righe(u"MovMagDett"_s));
    EXPECT_EQ(u"2 3"_s, righe(u"MovMagDettApp"_s));
    // ART2's updates were rolled back with the failed delete, and ART3 was never reached.
    EXPECT_EQ(u"1 - -"_s, carichi());
    EXPECT_TRUE(testoErrore.startsWith(u"Movimento di magazzino 2024/1, riga 2 non aggiornata"_s));
}

// The expenses' base and setting handed to the dispatch of each line.
TEST_F(AggiornaMovimentoTest, ExpensesAreSpreadOverTheScratchDetailLinesTotal)
{
    struct Caso
    {
        const char *nome;
        double spese;
        const char *ripart;
        const char *tipo;
        const char *attese;
        int lettureParametro;
    };
    // By quantity the base is the scratch detail total 1+2+3 = 6; by value it is 10+20+30 = 60,
    // even in a level walk whose one level line is worth 10. X hands 0. Expenses that round to 0
    // hand "0 " with no setting, which is then never read.
    const QList<Caso> casiSpese = {
        {"no expenses", 0, "Q", "D", "0 ", 0},
        {"expenses 0 once rounded", 0.000000001, "Q", "D", "0 ", 0},
        {"by quantity", 100, "Q", "D", "6 P", 1},
        {"by value, level lines", 100, "V", "L", "60 P", 1},
        {"another causal value", 100, "X", "D", "0 P", 1},
    };
    // The personal setting read when there are expenses; its value P is what the dispatch
    // receives.
    menu.impostaPersonale(u"Magazzino"_s, u"RipartSpesePercVal"_s, Variant(u"P"_s));
    movimenti.rigaLivello("MovMagLivApp", 1, 1, u"XL"_s, 1, {{"ValTotale", 10}, {"ValEuro", 10}});
    smista = [this](ContestoAggMagazzino &, const QString &, bool, GestRecordset &, const QString &,
                    const QString &, const QString &, bool, qint16, double &, double &, bool, bool,
                    double &totale, QString &ripart) {
        speseViste << u"%1 %2"_s.arg(totale).arg(ripart);
        // Nothing else: the line stays in the scratch table, moved on by its copy alone.
        return Variant(qint16(0));
    };
    const QString nomeParametro = u"Personal.Magazzino.§RipartSpesePercVal"_s;
    for (const Caso &caso : casiSpese) {
        SCOPED_TRACE(caso.nome);
        // 12 significant digits keep 0.000000001 from being written as 0, so that case tests the
        // walk's own rounding.
        db.esegui(u"UPDATE MovMagTes SET ImportoSpese = %1"_s.arg(caso.spese, 0, 'g', 12));
        db.esegui(
            u"UPDATE MagCausali SET RipartSpese = '%1'"_s.arg(QLatin1StringView(caso.ripart)));
        speseViste.clear();
        // Reads are counted before the walk, so the difference is this case's alone.
        const int lettePrima = menu.letture(nomeParametro);
        chiaveTes.clear();

        EXPECT_EQ(0, posta(QString::fromLatin1(caso.tipo)));

        // Only the base handed to the first dispatch is checked.
        EXPECT_EQ(QStringList({QString::fromLatin1(caso.attese)}), speseViste.mid(0, 1));
        EXPECT_EQ(caso.lettureParametro, menu.letture(nomeParametro) - lettePrima);
        // The scratch tables are refilled only if the walk emptied them.
        db.esegui(u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett WHERE NOT EXISTS (SELECT "
                  "1 FROM MovMagDettApp)"_s);
        db.esegui(u"DELETE FROM MovMagDett"_s);
        db.esegui(u"INSERT INTO MovMagLivApp SELECT * FROM MovMagLiv WHERE NOT EXISTS (SELECT "
                  "1 FROM MovMagLivApp)"_s);
        db.esegui(u"DELETE FROM MovMagLiv"_s);
    }
}

TEST_F(AggiornaMovimentoTest, AReversalSpreadsNoExpenses)
{
    // Posting with expenses reads the setting once; the later check shows reversing adds no read.
    db.esegui(u"UPDATE MovMagTes SET ImportoSpese = 100"_s);
    ASSERT_EQ(0, posta());
    speseViste.clear();
    double totaleVisto = -5;
    bool nonRipartire = false;
    smista = [&](ContestoAggMagazzino &c, const QString &, bool, GestRecordset &, const QString &,
                 const QString &, const QString &, bool, qint16, double &, double &, bool, bool,
                 double &totale, QString &ripart) {
        // The values captured from the context and totale are checked after the walk.
        totaleVisto = totale;
        nonRipartire = c.NonRipartireSpese;
        EXPECT_EQ(QString(), ripart);
        return Variant(qint16(0));
    };

    EXPECT_EQ(0, storna());

    EXPECT_TRUE(nonRipartire);
    EXPECT_EQ(0, totaleVisto);
    // Read once, by the posting.
    EXPECT_EQ(1, menu.letture(u"Personal.Magazzino.§RipartSpesePercVal"_s));
}

TEST_F(AggiornaMovimentoTest, LevelLinesOfOneDetailLineAreToldApartByTheirLevels)
{
    movimenti.articoli({u"ARTL"_s});
    movimenti.riga("MovMagDettApp", 1, 4, u"ARTL"_s, 5, {{"ValTotale", 50}, {"ValEuro", 50}});
    for (const auto &[livello, qta] : {std::pair{u"XL"_s, 3}, std::pair{u"L"_s, 2}})
        movimenti.rigaLivello("MovMagLivApp", 1, 4, livello, qta, MovimentiProva::valori(10, qta));
    sempre[u"ARTL/L"_s] = 3022;

    // 3022 from ARTL's L level line only.
    EXPECT_EQ(3022, posta(u"L"_s));

    // Sorted so that the check does not depend on the order in which the level lines are
    // dispatched.
    smistate.sort();
    EXPECT_EQ(QStringList({u"ARTL/L"_s, u"ARTL/XL"_s}), smistate);
    // The line given up comes first: the one of the same detail line after it is posted.
    EXPECT_EQ(u"L"_s, db.valore(u"SELECT Livello1 FROM MovMagLivApp"_s).toString());
    EXPECT_EQ(u"XL"_s, db.valore(u"SELECT Livello1 FROM MovMagLiv"_s).toString());
    // The load comes from the XL level line alone: 3 pieces.
    EXPECT_EQ(3,
              db.valore(u"SELECT QtaCarico FROM ArticoliProg WHERE Articolo = 'ARTL'"_s).toInt());
    // The error text names the detail line and, for a level line, its levels.
    EXPECT_EQ(u"Movimento di magazzino 2024/1, riga 4 (L ROSSO) non aggiornata: Errore (3022) "
              "Errore provocato"_s,
              testoErrore);
    ASSERT_EQ(1, finestraErrore.mostrati.size());
    EXPECT_EQ(u"Errore durante l'Aggiornamento"_s, finestraErrore.mostrati[0].titolo);
}
