/*
 * Exercises the posting of a warehouse movement from its scratch tables (the "App" tables) into
 * its line tables, and the helpers that copy, delete and value those rows. The fixture creates a
 * purchase movement, its articles and a held lock. Helper methods fill the scratch or real tables
 * through MovimentiProva and read counts, line numbers, lock state and loaded quantities back with
 * SQL. Each test calls the posting, a copy into scratch, a row copy, a row delete or the unload
 * valuation. It then checks rows, messages, the lock's Stato, the mouse pointer and the calls
 * recorded by the fake progress display and error window.
 */
#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/clessidra.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "support/AziendaArticoli.h"
#include "support/FakeFinestreMagazzino.h"
#include "support/MovimentiProva.h"
#include "warehouse/AggiornaMovMagazzino.h"
#include "warehouse/AggiornaValoriScarico.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::MovimentiProva;

namespace {

// The pointer value set before each test; tests check it is current again after a posting or copy,
// so any pointer those calls change must be put back.
constexpr int PuntatoreFreccia = 1;

} // namespace

/// Movement 2024/1, a purchase (causal "CAU": from a supplier into warehouse "M1"), held by its
/// lock (Tipo "M", state "0") under chiaveLock. Articles ART1 and ART2, and ARTL managed by
/// size levels. The scratch tables are filled by each test.
class AggiornaMovMagazzinoTest : public AziendaArticoli
{
protected:
    // Order matters: the base setup comes first, then the causal, header and articles the movement
    // refers to, and last the lock, whose key chiaveLock is then passed to every posting and copy.
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        MovimentiProva::impostaDecimali();
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        PuntatoreMouse::attivo().imposta(PuntatoreFreccia);
        movimenti.causaleAcquisto(u"CAU"_s);
        inserisciTestata(1);
        movimenti.articoli({u"ART1"_s, u"ART2"_s, u"ARTL"_s});
        QString utente;
        QString gestione = u"M"_s;
        QString varie;
        QString stato;
        // A non-zero result from BloccaRecord means the lock was not taken; ASSERT_EQ then stops
        // the test, because every posting below expects the lock row to exist in state "0".
        ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, 1, -1, 0, chiaveLock, u"Il movimento"_s,
                                  utente, gestione, varie, 0, QString(), 0, 0, 0, stato));
    }
    // Resets the pointer to 0 so a later test cannot see this test's value.
    void TearDown() override { PuntatoreMouse::attivo().imposta(0); }

    void inserisciTestata(qint32 numReg) { movimenti.testataAcquisto(numReg); }
    /// A line at 10 a piece (19,363 lire), to post.
    void rigaDettaglio(const char *tabella, qint32 rigLiv, const QString &articolo, double qta,
                       qint32 numReg = 1)
    {
        // ValLire scales with quantity: for qta 2 it is 19363 x 2 = 38726.
        movimenti.riga(tabella, numReg, rigLiv, articolo, qta,
                       MovimentiProva::valori(10, qta) << MovimentiProva::Campi{
                           {"UM", u"PZ"_s}, {"ValLire", 19363 * qta}, {"FlagStato", u"0"_s}});
    }
    /// A level line at 10 a piece, to post, with its unload value.
    void rigaLivello(const char *tabella, qint32 rigLiv, const QString &livello, double qta,
                     double valScaricoLire, double valScarico, qint32 numReg = 1)
    {
        // valScaricoLire and valScarico are the level's unit values, which the unload pass
        // averages into the detail line; for example level S carries 2 pieces at 10 lire and 5.17
        // euro.
        movimenti.rigaLivello(tabella, numReg, rigLiv, livello, qta,
                              MovimentiProva::valori(10, qta)
                                  << MovimentiProva::Campi{{"ValScarico", valScarico},
                                                           {"ValScaricoLire", valScaricoLire},
                                                           {"FlagStato", u"0"_s}});
    }
    void matricola(const char *tabella, qint32 rigLiv, const QString &codice)
    {
        // Serial rows always belong to movement 1; only the line number varies.
        movimenti.matricola(tabella, 1, rigLiv, codice);
    }
    void lotto(const char *tabella, qint32 rigLiv, const QString &codice)
    {
        // Lot rows always belong to movement 1 and article ART2.
        movimenti.lotto(tabella, 1, rigLiv, u"ART2"_s, codice);
    }
    /// Two detail lines (ART1, ART2), a size-level line (ARTL, line 3) with three level lines,
    /// two serial rows of line 1 and a lot row of line 2, in the scratch tables.
    void movimentoInAppoggio()
    {
        rigaDettaglio("MovMagDettApp", 1, u"ART1"_s, 1);
        rigaDettaglio("MovMagDettApp", 2, u"ART2"_s, 2);
        rigaDettaglio("MovMagDettApp", 3, u"ARTL"_s, 5);
        rigaLivello("MovMagLivApp", 3, u"S"_s, 2, 10, 5.17);
        rigaLivello("MovMagLivApp", 3, u"M"_s, 3, 20, 10.33);
        rigaLivello("MovMagLivApp", 3, u"L"_s, 0, 0, 0);
        matricola("MovMagMatrApp", 1, u"SN-001"_s);
        matricola("MovMagMatrApp", 1, u"SN-002"_s);
        lotto("MovMagRintracciaApp", 2, u"LOTTO-A"_s);
    }
    /// Rows the movement had posted before: they go when it is posted again.
    void righeVecchie()
    {
        rigaDettaglio("MovMagDett", 9, u"ART1"_s, 7);
        rigaLivello("MovMagLiv", 9, u"XL"_s, 7, 1, 1);
        matricola("MovMagMatr", 9, u"SN-VECCHIA"_s);
        lotto("MovMagRintraccia", 9, u"LOTTO-VECCHIO"_s);
    }

    // Counts the rows of movement 2024/numReg; the table name is put into the SQL as given, so
    // only fixed table names are passed.
    int righe(const QString &tabella, qint32 numReg = 1)
    {
        return db
            .valore(u"SELECT count(*) FROM %1 WHERE Anno = 2024 AND NumReg = %2"_s.arg(tabella).arg(
                numReg))
            .toInt();
    }
    /// The line numbers of the movement in a table, in order.
    QString numeriRiga(const QString &tabella)
    {
        QSqlQuery q(db.database());
        // EXPECT_TRUE rather than ASSERT, because this helper returns a value; a failed query
        // gives an empty string, which the caller's check then reports.
        EXPECT_TRUE(q.exec(u"SELECT RigLiv FROM %1 WHERE Anno = 2024 AND NumReg = 1 ORDER BY "
                           "RigLiv"_s.arg(tabella)));
        QStringList numeri;
        while (q.next())
            numeri << q.value(0).toString();
        return numeri.join(u' ');
    }
    /// The movement's rows in the eight line tables: "Dett Liv Matr Rint / DettApp ...".
    QString tutteLeRighe()
    {
        QStringList conti;
        // Real tables first, then scratch tables, each in the order Dett Liv Matr Rintraccia; for
        // example "3 3 2 1 / 0 0 0 0" means all rows posted and none left in scratch.
        for (const QString &suffisso : {QString(), u"App"_s}) {
            QStringList parte;
            for (const QString &t :
                 {u"MovMagDett"_s, u"MovMagLiv"_s, u"MovMagMatr"_s, u"MovMagRintraccia"_s})
                parte << QString::number(righe(t + suffisso));
            conti << parte.join(u' ');
        }
        return conti.join(u" / "_s);
    }
    QString statoLock()
    {
        // The lock starts in state "0"; tests expect "3" after a posting, "1" after a copy into
        // scratch and "9" after a failed copy.
        return db
            .valore(u"SELECT Stato FROM LockGest WHERE Tipo = 'M' AND Anno = 2024 AND "
                    "NumReg = 1"_s)
            .toString();
    }
    double valoreDettaglio(const QString &campo, qint32 rigLiv, qint32 numReg = 1)
    {
        return db
            .valore(u"SELECT %1 FROM MovMagDett WHERE Anno = 2024 AND NumReg = %2 AND RigLiv "
                    "= %3"_s.arg(campo)
                        .arg(numReg)
                        .arg(rigLiv))
            .toDouble();
    }
    double caricato(const QString &articolo)
    {
        // Sums every ArticoliProg row of the article in 2024; with no rows the sum is NULL and
        // reads as 0.
        return db
            .valore(u"SELECT sum(QtaCarico) FROM ArticoliProg WHERE Anno = 2024 AND "
                    "Articolo = '%1'"_s.arg(articolo))
            .toDouble();
    }
    qint32 posta()
    {
        // Preset to a non-empty text so a successful posting must clear it for the
        // EXPECT_EQ(QString()) checks to pass.
        testoErrore = u"non scritto"_s;
        return MovimentiMagazzino::attivo().AggiornaMovMagazzino(2024, 1, true, false, chiaveLock,
                                                                 false, &testoErrore);
    }

    QString chiaveLock;
    QString testoErrore;
    // Records each call of the progress display as text in chiamate and each opening in aperture.
    FakeAvanzamentoElab avanzamento;
    // Records each error window shown in mostrati.
    FakeFinestraErroreAggMov finestraErrore;
    MovimentiProva movimenti{db};
};

TEST_F(AggiornaMovMagazzinoTest, PostsTheScratchLinesAndMovesSerialAndLotRows)
{
    movimentoInAppoggio();
    righeVecchie();
    QList<int> puntatoriMostrati;
    // Captures the pointer current whenever a message is shown.
    messaggi.mostrato = [&](const FakeMessageService::Messaggio &) {
        puntatoriMostrati << PuntatoreMouse::attivo().attuale();
    };

    EXPECT_EQ(0, posta());

    EXPECT_EQ(QString(), testoErrore);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_TRUE(finestraErrore.mostrati.isEmpty());
    // The old rows are gone; the scratch rows are the movement's now.
    EXPECT_EQ(u"3 3 2 1 / 0 0 0 0"_s, tutteLeRighe());
    EXPECT_EQ(u"1 2 3"_s, numeriRiga(u"MovMagDett"_s));
    EXPECT_EQ(u"3 3 3"_s, numeriRiga(u"MovMagLiv"_s));
    EXPECT_EQ(
        2, db.valore(u"SELECT count(*) FROM MovMagMatr WHERE Matricola LIKE 'SN-00%'"_s).toInt());
    EXPECT_EQ(u"LOTTO-A"_s, db.valore(u"SELECT Lotto FROM MovMagRintraccia"_s).toString());
    // The loaded quantity of each article equals its line's quantity: 1, 2 and 5 pieces.
    EXPECT_EQ(1, caricato(u"ART1"_s));
    EXPECT_EQ(2, caricato(u"ART2"_s));
    EXPECT_EQ(5, caricato(u"ARTL"_s));
    // The size-level line: (2 x 10 + 3 x 20 + 0) / 5 in lire, (2 x 5.17 + 3 x 10.33) / 5 =
    // 8.266 in euro, each rounded to its currency's decimals.
    EXPECT_DOUBLE_EQ(16, valoreDettaglio(u"ValScaricoLire"_s, 3));
    EXPECT_DOUBLE_EQ(8.27, valoreDettaglio(u"ValScarico"_s, 3));
    EXPECT_DOUBLE_EQ(0, valoreDettaglio(u"ValScaricoLire"_s, 1));
    // The lock is still held, in the posting's last state; the pointer is back.
    EXPECT_EQ(u"3"_s, statoLock());
    EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
    // The level lines, the detail lines, then the unload values.
    const QStringList fasi =
        avanzamento.chiamate.filter(QRegularExpression(u"^(Apri|Riavvia|Chiudi)"_s));
    // Each Apri 3 opens a walk over three rows, the level lines first and then the detail lines;
    // Riavvia 1 restarts the display for the single size-level line to value.
    EXPECT_EQ(QStringList({u"Apri 3"_s, u"Chiudi True"_s, u"Apri 3"_s, u"Chiudi True"_s,
                           u"Riavvia 1"_s, u"Chiudi True"_s}),
              fasi);
    // The last Avanza, just before the final Chiudi, is the unload pass's single step.
    EXPECT_EQ(u"Avanza 1 False"_s, avanzamento.chiamate.at(avanzamento.chiamate.size() - 2));
    ASSERT_FALSE(avanzamento.aperture.isEmpty());
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, avanzamento.aperture.last().caption);
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, avanzamento.aperture.last().messaggio);
}

// With nothing in scratch, the posting still deletes the movement's posted rows and succeeds.
TEST_F(AggiornaMovMagazzinoTest, EmptyScratchTablesDeleteTheOldRowsAndPostNothing)
{
    righeVecchie();

    EXPECT_EQ(0, posta());

    EXPECT_EQ(u"0 0 0 0 / 0 0 0 0"_s, tutteLeRighe());
    // No progressive row is created when no line is posted.
    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM ArticoliProg"_s).toInt());
    EXPECT_EQ(u"3"_s, statoLock());
    EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
}

TEST_F(AggiornaMovMagazzinoTest, ALockRowRemovedMeanwhileStopsItBeforeAnyDelete)
{
    movimentoInAppoggio();
    righeVecchie();
    // Deleting the lock row makes the posting's first write of the lock state fail.
    db.esegui(u"DELETE FROM LockGest"_s);

    const qint32 esito = posta();

    EXPECT_NE(0, esito);
    EXPECT_TRUE(testoErrore.startsWith(u"Movimento di magazzino 2024/1: stato B del blocco non "
                                       "scritto: Errore ("_s
                                       + QString::number(esito) + u")"_s))
        << testoErrore.toStdString();
    // The lock's own error message; nothing deleted or posted.
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.messaggi().first().testo.contains(u"Errore("_s));
    // The posted rows and the scratch rows are both still there, so the failure comes before any
    // delete.
    EXPECT_EQ(u"1 1 1 1 / 3 3 2 1"_s, tutteLeRighe());
    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM ArticoliProg"_s).toInt());
    // No walk was opened.
    EXPECT_TRUE(avanzamento.chiamate.isEmpty());
    EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
}

TEST_F(AggiornaMovMagazzinoTest, ALineGivenUpByAWalkMakesTheStatus)
{
    movimentoInAppoggio();
    db.rifiutaRighe(u"rifiuta_dett"_s, u"INSERT"_s, u"MovMagDett"_s, u"NEW.RigLiv = 2"_s);

    const qint32 esito = posta();

    EXPECT_NE(0, esito);
    EXPECT_TRUE(testoErrore.startsWith(u"Movimento di magazzino 2024/1, riga 2 non aggiornata: "
                                       "Errore ("_s
                                       + QString::number(esito) + u")"_s))
        << testoErrore.toStdString();
    // The line's failure is shown in the error window once.
    ASSERT_EQ(1, finestraErrore.mostrati.size());
    // The line stays in the scratch table, rolled back whole; the others go on.
    EXPECT_EQ(2, db.valore(u"SELECT RigLiv FROM MovMagDettApp"_s).toInt());
    // ART2's load was undone together with its refused line.
    EXPECT_EQ(0, caricato(u"ART2"_s));
    EXPECT_EQ(1, caricato(u"ART1"_s));
    EXPECT_DOUBLE_EQ(16, valoreDettaglio(u"ValScaricoLire"_s, 3));
    EXPECT_EQ(u"3"_s, statoLock());
}

// The movement's header cannot be read (its causal's table gone): the status names the movement,
// the header and the data layer's cause, never a bare error number; no line is posted.
TEST_F(AggiornaMovMagazzinoTest, AnUnreadableHeaderMakesTheStatusWithItsCause)
{
    movimentoInAppoggio();
    // Renaming the causal table makes reading the header fail.
    db.esegui(u"ALTER TABLE MagCausali RENAME TO Altrove"_s);

    EXPECT_EQ(3078, posta());

    const QString inizio = u"Movimento di magazzino 2024/1: testata non letta: Errore (3078) "_s;
    EXPECT_TRUE(testoErrore.startsWith(inizio)) << testoErrore.toStdString();
    // After the error number the status must carry a non-empty cause.
    EXPECT_FALSE(testoErrore.mid(inizio.size()).trimmed().isEmpty()) << testoErrore.toStdString();
    // All three scratch lines remain, since no line was posted.
    EXPECT_EQ(3, righe(u"MovMagDettApp"_s));
    EXPECT_EQ(0, caricato(u"ART1"_s));
    EXPECT_EQ(u"3"_s, statoLock());
}

TEST_F(AggiornaMovMagazzinoTest, AScratchLineWhoseArticleIsMissingIsNamedAndKept)
{
    movimentoInAppoggio();
    // ARTX is not among the fixture's articles, which are ART1, ART2 and ARTL.
    rigaDettaglio("MovMagDettApp", 4, u"ARTX"_s, 4);

    EXPECT_EQ(3201, posta());

    EXPECT_EQ(u"Movimento di magazzino 2024/1, righe non aggiornate: riga 4 (articolo ARTX "
              "inesistente)"_s,
              testoErrore);
    // ARTX's line is the only row left in the detail scratch table.
    EXPECT_EQ(u"ARTX"_s, db.valore(u"SELECT Articolo FROM MovMagDettApp"_s).toString());
    // The three lines with existing articles are posted.
    EXPECT_EQ(3, righe(u"MovMagDett"_s));
    EXPECT_EQ(u"3"_s, statoLock());
}

TEST_F(AggiornaMovMagazzinoTest, ARefusedDeleteOfTheSerialScratchRowsRollsTheirCopiesBack)
{
    movimentoInAppoggio();
    // The trigger refuses every delete from the serial scratch table.
    db.rifiutaRighe(u"rifiuta_matr"_s, u"DELETE"_s, u"MovMagMatrApp"_s);

    EXPECT_NE(0, posta());

    EXPECT_TRUE(testoErrore.startsWith(u"Movimento di magazzino 2024/1: righe di matricole e "
                                       "rintracciabilità non spostate: Errore ("_s))
        << testoErrore.toStdString();
    // Neither the serial nor the lot rows are in both tables: all stay in the scratch ones.
    EXPECT_EQ(u"3 3 0 0 / 0 0 2 1"_s, tutteLeRighe());
    // The unload values are computed all the same.
    EXPECT_DOUBLE_EQ(16, valoreDettaglio(u"ValScaricoLire"_s, 3));
    EXPECT_EQ(u"3"_s, statoLock());

    // With the refusal gone, posting again finds the detail and level scratch tables empty. It
    // deletes the rows posted by the first attempt, as with an empty scratch, and moves the two
    // serial rows and one lot row.
    db.togliRifiuto(u"rifiuta_matr"_s, u"MovMagMatrApp"_s);
    EXPECT_EQ(0, posta());

    EXPECT_EQ(u"0 0 2 1 / 0 0 0 0"_s, tutteLeRighe());
}

TEST_F(AggiornaMovMagazzinoTest, AFailedLotCopyTakesTheSerialCopyBackToo)
{
    movimentoInAppoggio();
    // Refusing the lot insert makes the serial rows, already copied, be taken back as well.
    db.rifiutaRighe(u"rifiuta_lotti"_s, u"INSERT"_s, u"MovMagRintraccia"_s);

    EXPECT_NE(0, posta());

    EXPECT_TRUE(testoErrore.startsWith(
        u"Movimento di magazzino 2024/1: righe di MovMagRintracciaApp non copiate: Errore ("_s))
        << testoErrore.toStdString();
    EXPECT_EQ(u"3 3 0 0 / 0 0 2 1"_s, tutteLeRighe());
    EXPECT_EQ(u"3"_s, statoLock());
}

TEST_F(AggiornaMovMagazzinoTest, ALockRowRemovedMeanwhileStopsTheCopyIntoScratch)
{
    rigaDettaglio("MovMagDett", 1, u"ART1"_s, 1);
    rigaDettaglio("MovMagDettApp", 8, u"ART2"_s, 8);
    db.esegui(u"DELETE FROM LockGest"_s);
    ErroreCorrente errore;

    // This form fills errore instead of returning a status text; 0 is passed as its eleventh
    // argument.
    EXPECT_FALSE(CopiaMovInAppoggio(2024, 1, u"MovMagDett"_s, u"MovMagDettApp"_s, u"MovMagLiv"_s,
                                    u"MovMagLivApp"_s, u"MovMagMatr"_s, u"MovMagMatrApp"_s,
                                    u"MovMagRintraccia"_s, u"MovMagRintracciaApp"_s, 0, true,
                                    chiaveLock, &errore));

    // The failure for the caller's entry: the lock's state not written, with its cause.
    EXPECT_NE(0, errore.numero);
    EXPECT_TRUE(errore.descrizione.startsWith(u"stato 9 del blocco non scritto: "_s))
        << errore.descrizione.toStdString();
    // The real row stays, and the leftover scratch row 8 is not replaced, so the lock write fails
    // before the scratch rows are deleted.
    EXPECT_EQ(u"1 0 0 0 / 1 0 0 0"_s, tutteLeRighe());
    EXPECT_EQ(8, db.valore(u"SELECT RigLiv FROM MovMagDettApp"_s).toInt());
    EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
}

// A failure of the unload values after the lines were posted: the status tells it and the
// progress display it opened goes away.
TEST_F(AggiornaMovMagazzinoTest, AFailureOfTheUnloadValuesIsReportedAndItsProgressClosed)
{
    movimentoInAppoggio();
    // The trigger refuses every update of MovMagDett; inserting lines still works, but writing
    // unload values fails.
    db.rifiutaRighe(u"rifiuta_valori"_s, u"UPDATE"_s, u"MovMagDett"_s);

    EXPECT_NE(0, posta());

    EXPECT_TRUE(testoErrore.startsWith(
        u"Movimento di magazzino 2024/1: valori di scarico non aggiornati: Errore ("_s))
        << testoErrore.toStdString();
    // Even on failure the progress display's last call closes it.
    EXPECT_EQ(u"Chiudi True"_s, avanzamento.chiamate.last());
    // The lines were posted before the unload pass failed.
    EXPECT_EQ(u"3 3 2 1 / 0 0 0 0"_s, tutteLeRighe());
}

TEST_F(AggiornaMovMagazzinoTest, CopyIntoScratchReplacesEveryScratchRowOfTheMovement)
{
    rigaDettaglio("MovMagDett", 1, u"ART1"_s, 1);
    rigaDettaglio("MovMagDett", 3, u"ARTL"_s, 5);
    rigaLivello("MovMagLiv", 3, u"S"_s, 5, 10, 5);
    lotto("MovMagRintraccia", 1, u"LOTTO-A"_s);
    // Leftovers of an earlier attempt, serial rows among them, of a movement without serial
    // numbers: nothing to copy would replace them.
    rigaDettaglio("MovMagDettApp", 8, u"ART2"_s, 8);
    matricola("MovMagMatrApp", 8, u"SN-AVANZATA"_s);

    EXPECT_TRUE(MovimentiMagazzino::attivo().CopiaMovInAppoggio(
        2024, 1, u"MovMagDett"_s, u"MovMagDettApp"_s, u"MovMagLiv"_s, u"MovMagLivApp"_s,
        u"MovMagMatr"_s, u"MovMagMatrApp"_s, u"MovMagRintraccia"_s, u"MovMagRintracciaApp"_s, 0,
        true, chiaveLock));

    // Each scratch table now mirrors its real table: 2 detail, 1 level, 0 serial and 1 lot row.
    EXPECT_EQ(u"2 1 0 1 / 2 1 0 1"_s, tutteLeRighe());
    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM MovMagDettApp WHERE RigLiv = 8"_s).toInt());
    // A successful copy leaves the lock in state "1".
    EXPECT_EQ(u"1"_s, statoLock());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
}

TEST_F(AggiornaMovMagazzinoTest, AFailedCopyIntoScratchIsToldAndLeavesTheLockAtNine)
{
    struct CasoCopia
    {
        const char *nome;
        const char *tabella;
        QString messaggio;
    };
    // The levels case expects no operation message, only the copy's own error.
    const QList<CasoCopia> casiCopia = {
        {"detail", "MovMagDettApp",
         u"Impossibile copiare dati dettaglio nella tabella d'appoggio"_s},
        {"serial", "MovMagMatrApp",
         u"Impossibile copiare dati matricole nella tabella d'appoggio"_s},
        {"lots", "MovMagRintracciaApp",
         u"Impossibile copiare dati rintracciabilità nella tabella d'appoggio"_s},
        {"levels", "MovMagLivApp", QString()},
    };
    rigaDettaglio("MovMagDett", 1, u"ART1"_s, 1);
    rigaLivello("MovMagLiv", 1, u"S"_s, 1, 10, 5);
    matricola("MovMagMatr", 1, u"SN-001"_s);
    lotto("MovMagRintraccia", 1, u"LOTTO-A"_s);
    for (const CasoCopia &caso : casiCopia) {
        SCOPED_TRACE(caso.nome);
        const QString tabella = QString::fromLatin1(caso.tabella);
        // Each case starts from lock state "0" and no messages, so its own effects are the only
        // ones checked.
        db.esegui(u"UPDATE LockGest SET Stato = '0'"_s);
        messaggi.azzera();
        db.rifiutaRighe(u"rifiuta_copia"_s, u"INSERT"_s, tabella);
        ErroreCorrente errore;

        EXPECT_FALSE(CopiaMovInAppoggio(2024, 1, u"MovMagDett"_s, u"MovMagDettApp"_s,
                                        u"MovMagLiv"_s, u"MovMagLivApp"_s, u"MovMagMatr"_s,
                                        u"MovMagMatrApp"_s, u"MovMagRintraccia"_s,
                                        u"MovMagRintracciaApp"_s, 0, true, chiaveLock, &errore));

        // The failure for the caller's entry names the copy and carries the refusal's text.
        EXPECT_NE(0, errore.numero);
        // chopped(3) drops the "App" suffix: for MovMagDettApp the text starts "righe di
        // MovMagDett non copiate in MovMagDettApp: ".
        EXPECT_TRUE(errore.descrizione.startsWith(u"righe di "_s + tabella.chopped(3)
                                                  + u" non copiate in "_s + tabella + u": "_s))
            << errore.descrizione.toStdString();
        EXPECT_TRUE(errore.descrizione.contains(u"riga rifiutata"_s))
            << errore.descrizione.toStdString();

        // The copy's error, then the operation's own message.
        QStringList testi;
        for (const FakeMessageService::Messaggio &m : messaggi.messaggi())
            testi << m.tipo;
        // An error box first; for detail, serial and lot copies a second message of type msgCom
        // follows.
        EXPECT_EQ(caso.messaggio.isEmpty() ? QStringList({u"MsgBox"_s})
                                           : QStringList({u"MsgBox"_s, u"msgCom"_s}),
                  testi);
        if (!caso.messaggio.isEmpty() && messaggi.messaggi().size() == 2) {
            EXPECT_EQ(caso.messaggio, messaggi.messaggi().last().testo);
        }
        // The refused scratch table ends empty even though the posted rows exist.
        EXPECT_EQ(0, righe(tabella));
        EXPECT_EQ(u"9"_s, statoLock());
        EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
        db.togliRifiuto(u"rifiuta_copia"_s, tabella);
        // On PostgreSQL the refusal's function is dropped too, so the next case can create it
        // again under the same name.
        if (db.postgres())
            db.esegui(u"DROP FUNCTION rifiuta_copia_f()"_s);
    }
}

TEST_F(AggiornaMovMagazzinoTest, CopyingRowsIsAllOrNothing)
{
    // From a table without rows of the movement: nothing to do, the destination untouched.
    matricola("MovMagMatr", 1, u"SN-001"_s);
    // Returns 0 when the source has no rows of the movement, and leaves the destination's existing
    // row alone.
    EXPECT_EQ(0, CopiaRigheMovimento(2024, 1, u"MovMagMatrApp"_s, u"MovMagMatr"_s));
    EXPECT_EQ(u"SN-001"_s, db.valore(u"SELECT Matricola FROM MovMagMatr"_s).toString());

    // Failing at the second row: the first row copied is taken back.
    rigaDettaglio("MovMagDettApp", 1, u"ART1"_s, 1);
    rigaDettaglio("MovMagDettApp", 2, u"ART2"_s, 2);
    // Only the second line is refused, so the first line is copied before the failure.
    db.rifiutaRighe(u"rifiuta_seconda"_s, u"INSERT"_s, u"MovMagDett"_s, u"NEW.RigLiv = 2"_s);
    ErroreCorrente errore;
    // Returns 1 on failure, and the copied first row is removed, so the destination ends empty.
    EXPECT_EQ(1, CopiaRigheMovimento(2024, 1, u"MovMagDettApp"_s, u"MovMagDett"_s, &errore));
    EXPECT_EQ(0, righe(u"MovMagDett"_s));
    EXPECT_NE(0, errore.numero);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(48, messaggi.messaggi().first().stile);

    // Only the tables of a movement's lines.
    messaggi.azzera();
    // MovMagTes is not a line table, so the copy is refused with an error box.
    EXPECT_EQ(1, CopiaRigheMovimento(2024, 1, u"MovMagDettApp"_s, u"MovMagTes"_s));
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Nome File non valido"_s, messaggi.messaggi().first().testo);
}

TEST_F(AggiornaMovMagazzinoTest, OnlyScratchTablesAreEmptiedUnlessForced)
{
    struct CasoCancella
    {
        const char *nome;
        std::optional<QString> dett;
        std::optional<QString> liv;
        bool forza;
        bool riuscita;
        const char *righeAttese; ///< MovMagDett MovMagLiv / MovMagDettApp MovMagLivApp
    };
    // Matching of names ignores case, as "MOVMAGDETTAPP" and "movmagliv" show. The level table is
    // emptied before the detail name is checked: in the third case MovMagLivApp loses its row
    // while the refused MovMagDett keeps it.
    const QList<CasoCancella> casiCancella = {
        {"a real table", u"MovMagDett"_s, std::nullopt, false, false, "1 1 / 1 1"},
        {"a scratch table in capitals", u"MOVMAGDETTAPP"_s, std::nullopt, false, true, "1 1 / 0 1"},
        {"the level table first", u"MovMagDett"_s, u"MovMagLivApp"_s, false, false, "1 1 / 1 0"},
        {"a real table forced", u"MovMagDett"_s, u"movmagliv"_s, true, true, "0 0 / 1 1"},
        {"a name ending in app", u"FattApp"_s, std::nullopt, false, false, "1 1 / 1 1"},
        {"another table forced", u"MovMagTes"_s, std::nullopt, true, false, "1 1 / 1 1"},
        {"a name with SQL", u"MovMagDettApp; DELETE FROM Articoli; --App"_s, std::nullopt, true,
         false, "1 1 / 1 1"},
    };
    for (const CasoCancella &caso : casiCancella) {
        SCOPED_TRACE(caso.nome);
        // Each case starts with exactly one row in each of the four tables.
        for (const QString &t :
             {u"MovMagDett"_s, u"MovMagLiv"_s, u"MovMagDettApp"_s, u"MovMagLivApp"_s})
            db.esegui(u"DELETE FROM "_s + t);
        rigaDettaglio("MovMagDett", 1, u"ART1"_s, 1);
        rigaDettaglio("MovMagDettApp", 1, u"ART1"_s, 1);
        rigaLivello("MovMagLiv", 1, u"S"_s, 1, 1, 1);
        rigaLivello("MovMagLivApp", 1, u"S"_s, 1, 1, 1);
        messaggi.azzera();

        EXPECT_EQ(caso.riuscita, CancellaRigheMovimento(2024, 1, caso.dett, caso.liv, std::nullopt,
                                                        std::nullopt, caso.forza));

        EXPECT_EQ(QString::fromLatin1(caso.righeAttese),
                  u"%1 %2 / %3 %4"_s.arg(righe(u"MovMagDett"_s))
                      .arg(righe(u"MovMagLiv"_s))
                      .arg(righe(u"MovMagDettApp"_s))
                      .arg(righe(u"MovMagLivApp"_s)));
        if (caso.riuscita) {
            EXPECT_TRUE(messaggi.messaggi().isEmpty());
        } else {
            ASSERT_EQ(1, messaggi.messaggi().size());
            EXPECT_EQ(u"Nome File non valido"_s, messaggi.messaggi().first().testo);
            EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().first().tipo);
        }
    }
    // The three fixture articles are still there after all the cases.
    EXPECT_EQ(3, db.valore(u"SELECT count(*) FROM Articoli"_s).toInt());
}

// The unload values of a size-level detail line from its level lines: quantity, unit value in
// lire and in euro of each.
TEST_F(AggiornaMovMagazzinoTest, UnloadValuesOfASizeLevelLineAverageItsLevelLines)
{
    struct Livello
    {
        double qta;
        double lire;
        double euro;
    };
    struct CasoValori
    {
        const char *nome;
        qint32 numReg;
        qint32 rigLiv;
        QList<Livello> livelli;
        double lireAttese;
        double euroAttesi;
    };
    // The divisor is the sum of the level quantities, not the detail's 5. In the negative case (2
    // x 10 + 3 x 20 + 5) / (2 + 3 - 1) = 85 / 4 = 21.25, which rounds to 21 lire. When the
    // quantities add to 0 no division is made: 10 + 20 = 30 and 1.5 + 2.25 = 3.75.
    const QList<CasoValori> casiValori = {
        {"weighted by quantity", 1, 3, {{2, 10, 5.17}, {3, 20, 10.33}}, 16, 8.27},
        {"quantities adding up to 0: the raw sums", 1, 3, {{0, 10, 1.5}, {0, 20, 2.25}}, 30, 3.75},
        {"a negative quantity adds its unit value once",
         1,
         3,
         {{2, 10, 1}, {3, 20, 2}, {-1, 5, 0.5}},
         21,    // (20 + 60 + 5) / 4 = 21.25
         2.13}, // (2 + 6 + 0.5) / 4 = 2.125
        {"numbers above 16 bits", 40000, 40001, {{2, 10, 5}, {3, 20, 10}}, 16, 8},
    };
    for (const CasoValori &caso : casiValori) {
        SCOPED_TRACE(caso.nome);
        for (const QString &t : {u"MovMagDett"_s, u"MovMagLiv"_s})
            db.esegui(u"DELETE FROM "_s + t);
        // The fixture's header is movement 1, so other movement numbers get their own header here.
        if (caso.numReg != 1 && righe(u"MovMagTes"_s, caso.numReg) == 0)
            inserisciTestata(caso.numReg);
        rigaDettaglio("MovMagDett", caso.rigLiv, u"ARTL"_s, 5, caso.numReg);
        // A line of another article, and the same line number in another movement.
        rigaDettaglio("MovMagDett", caso.rigLiv + 1, u"ART1"_s, 1, caso.numReg);
        rigaDettaglio("MovMagDett", caso.rigLiv, u"ARTL"_s, 5, caso.numReg + 1);
        for (qsizetype i = 0; i < caso.livelli.size(); ++i) {
            const Livello &l = caso.livelli[i];
            rigaLivello("MovMagLiv", caso.rigLiv, u"L%1"_s.arg(i), l.qta, l.lire, l.euro,
                        caso.numReg);
        }
        // Clears the calls left by earlier cases so only this pass's calls are compared.
        avanzamento.chiamate.clear();

        AggiornaValoriScarico(avanzamento, 2024, caso.numReg, QString(), QString());

        EXPECT_DOUBLE_EQ(caso.lireAttese,
                         valoreDettaglio(u"ValScaricoLire"_s, caso.rigLiv, caso.numReg));
        EXPECT_DOUBLE_EQ(caso.euroAttesi,
                         valoreDettaglio(u"ValScarico"_s, caso.rigLiv, caso.numReg));
        // Only that line is written.
        EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM MovMagDett WHERE ValScaricoLire IS NOT "
                               "NULL"_s)
                         .toInt());
        // One size-level line: the display restarts for 1, advances once and closes.
        EXPECT_EQ(QStringList({u"Riavvia 1"_s, u"Avanza 1 False"_s, u"Chiudi True"_s}),
                  avanzamento.chiamate);
    }
}

TEST_F(AggiornaMovMagazzinoTest, AMovementWithoutSizeLevelArticlesWritesNoUnloadValue)
{
    rigaDettaglio("MovMagDett", 1, u"ART1"_s, 1);

    AggiornaValoriScarico(avanzamento, 2024, 1, QString(), QString());

    // ART1 is not a size-level article, so ValScarico stays NULL.
    EXPECT_TRUE(db.valore(u"SELECT ValScarico FROM MovMagDett"_s).isNull());
    // With no line to value the display restarts for 0 and closes with no Avanza.
    EXPECT_EQ(QStringList({u"Riavvia 0"_s, u"Chiudi True"_s}), avanzamento.chiamate);
    ASSERT_EQ(1, avanzamento.aperture.size());
    const AperturaAvanzamento &a = avanzamento.aperture.first();
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, a.caption);
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, a.messaggio);
    // The display opens with nothing done yet and no size given.
    EXPECT_EQ(0, a.fatti);
    EXPECT_TRUE(a.conteggio && a.barra && a.primoPiano);
    EXPECT_FALSE(a.dimensione.has_value());
    EXPECT_EQ(2, a.posizione);
}
