/*
 * Tests of the step that takes an invoice's lock, gives the invoice its number and date, applies
 * the currency rate and reserves its warehouse movement or locks its delivery notes. Each test
 * prepares rows through tdb and settings through menu. It then calls numera, which opens the
 * selection and the header and runs PrendeNumeroELock, and checks the result the cases show: 0
 * numbered, 1 invoice skipped ("Continua con le altre fatture"), 2 run stopped ("Esci dalla
 * stampa"). FinAggFat is called afterwards to give the invoice's lock back, and the tests count
 * which LockGest rows survive it. BolleRegistrate and MovimentoFallito stand in for the
 * delivery-note locks and for the movement posting.
 */
#include "MotoreFixture.h"
#include "common/blocchi.h"
#include "runtime/VbError.h"
#include "support/AggiornamentiInoltrati.h"
#include "support/AnagraficheFattura.h"
#include "support/ContaCommit.h"
#include "updates/AggiornamentiFattura.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QDate>
#include <QScopeGuard>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

vb::Date data(int anno, int mese, int giorno)
{
    return vb::Date::fromQDate(QDate(anno, mese, giorno));
}

/// Records the calls of the delivery-note movement locks and answers as scripted.
class BolleRegistrate final : public sc_test::AggiornamentiInoltrati
{
public:
    // Records each call as "year/number accum|righe [elenco] gestione", so year 2024, number 57,
    // grouped, gestione "F" gives "2024/57 accum F". It then copies the scripted error number and
    // text into the outputs, runs durante and returns esito.
    int BloccaMovBolleFattura(qint16 piAnno, qint32 plNumRif, QString &, bool pbRaggruppaDdt,
                              GestRecordset &, QString &, qint32 &plErrore, QString &psErrore,
                              bool pbSoloElenco, const QString &psGestione) override
    {
        chiamate.append(QString::number(piAnno) + u"/"_s + QString::number(plNumRif) + u" "_s
                        + (pbRaggruppaDdt ? u"accum"_s : u"righe"_s)
                        + (pbSoloElenco ? u" elenco "_s : u" "_s) + psGestione);
        plErrore = errore;
        psErrore = testo;
        // Runs after the outputs are set and before the return, so a test can act at the very
        // moment the delivery notes are locked, as the second-writer test does.
        if (durante)
            durante();
        return esito;
    }
    QStringList chiamate;
    // Returned as the call's result; errore and testo go out through plErrore and psErrore.
    int esito = 0;
    qint32 errore = 0;
    QString testo;
    std::function<void()> durante;
};

/// A warehouse posting whose movement header cannot be written.
class MovimentoFallito final : public MovimentiMagazzino
{
public:
    // The replacement holds only while this object lives: the destructor puts the previous posting
    // back, so a test declares it as a local.
    MovimentoFallito() { MovimentiMagazzino::installa(this); }
    ~MovimentoFallito() override { MovimentiMagazzino::ripristina(); }
    void CreaMovimentoDaDocumento(const QString &, qint16, const QString &, qint32, vb::Date,
                                  qint32, GestRecordset &, const QString &, const QString &,
                                  qint32 &, qint16 &, QString &, QString &, QString &,
                                  const QString &, const QString &, QString &,
                                  const QString &) override
    {
        // Every movement created through this double raises 3146, which the rollback test finds at
        // the start of msErrori.
        vb::raise(3146, u"CreaMovimentoDaDocumento"_s, u"MovMagTes non scrivibile"_s);
    }
    qint32 LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                                 QString &psChiaveTestata, ErroreCorrente *pErrore) override
    {
        // Reading a movement header goes to the program's own implementation, so only the writing
        // fails.
        return programma().LeggiTestataMovimento(piAnno, plNumReg, pgRecordset, psChiaveTestata,
                                                 pErrore);
    }
};

} // namespace

// Fixture for one unnumbered invoice, 2024/57: print type 1, print date 12 March 2024, no prefix,
// and a 2024 warehouse year running from 1 January to 31 December with sizes not managed.
class NumeroLockTest : public MotoreTest
{
protected:
    NumeroLockTest()
    {
        motore.oiTipoSta = 1;
        motore.otDataStampa = data(2024, 3, 12);
        motore.msPreDoc = u""_s;
        menu.impostaValore(u"Mag.AnnoCorr"_s, u"2024"_s);
        menu.impostaValore(u"Mag.DataInizio"_s, u"01/01/2024"_s);
        menu.impostaValore(u"Mag.DataFine"_s, u"31/12/2024"_s);
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
    }

    /// Opens the selection and the header query on invoice 2024/57, then numbers it.
    int numera()
    {
        // The header query must follow the selection, since PrendeNumeroELock reads the invoice
        // through both.
        apriSelezione();
        apriTestata();
        // The error-code count so far becomes the starting point of this numbering, so each call
        // of numera starts from the current count.
        motore.miNumErrCodiceIniz = motore.miNumErrCodice;
        // Starts at -1 so a call that never sets the result cannot pass for 0, 1 or 2.
        int risultato = -1;
        motore.PrendeNumeroELock(risultato);
        return risultato;
    }
    QVariant fattura(const QString &colonna)
    {
        return tdb.valore(u"SELECT "_s + colonna
                          + u" FROM FatTest WHERE Anno = 2024 AND "
                            "NumRif = 57"_s);
    }
    // Counts lock rows of one type: "F" for invoices, "M" for warehouse movements.
    int righeLock(const QString &tipo = u"F"_s)
    {
        return tdb.valore(u"SELECT count(*) FROM LockGest WHERE Tipo = '"_s + tipo + u"'"_s)
            .toInt();
    }
    /// A number of the database, an invalid QVariant for Null.
    QVariant numero(const QString &sql)
    {
        const QVariant v = tdb.valore(sql);
        // Converting to double makes integer and real column values compare equal to the double
        // QVariants the tests expect.
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    }
    void bloccataDa(const QString &utente)
    {
        // A state-"1" invoice lock on 2024/57 written in the user's name, as if that user held the
        // invoice.
        tdb.inserisci("LockGest", {{"Tipo", u"F"_s},
                                   {"Anno", 2024},
                                   {"NumReg", 57},
                                   {"Utente", utente},
                                   {"Stato", u"1"_s},
                                   {"Gestione", u"F"_s}});
    }
    // Puts the invoice in USD (2 decimals, operator "/") with detail rows A, M and D of totals
    // 100, 40 and 10 and one level row of 100. With a rate of 2.0 the rate test expects ValEuro 50
    // and 20 on the A and M rows, while the D row stays Null.
    void righe()
    {
        tdb.esegui(u"UPDATE FatTest SET Moneta = 'USD' WHERE NumRif = 57"_s);
        tdb.inserisci("Monete", {{"Moneta", u"USD"_s}, {"NumDec", 2}, {"Operatore", u"/"_s}});
        const QList<std::pair<QString, int>> dettagli = {{u"A"_s, 100}, {u"M"_s, 40}, {u"D"_s, 10}};
        int riga = 0;
        // The pre-increment numbers RigLiv 1, 2, 3, and RigDet reads the same value after it.
        for (const auto &[tipo, totale] : dettagli)
            tdb.inserisci("FatDett", {{"Anno", 2024},
                                      {"NumRif", 57},
                                      {"RigLiv", ++riga},
                                      {"RigDet", riga},
                                      {"TipoRiga", tipo},
                                      {"ValTotale", totale}});
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", 1},
                                 {"Livello1", u"S"_s},
                                 {"Livello2", u""_s},
                                 {"ValTotale", 100}});
    }
};

TEST_F(NumeroLockTest, AnUnnumberedInvoiceIsLockedNumberedAndDated)
{
    // A December 2023 date on an unnumbered invoice shows which year's counter the numbering
    // moves.
    tdb.esegui(u"UPDATE FatTest SET DataDoc = '2023-12-20T00:00:00.000' WHERE NumRif = 57"_s);
    {
        // The lock row alone, seen by other users at once; then the number with the lock's
        // state, which tells that the invoice has it.
        sc_test::ContaCommit commit(tdb.percorso());
        EXPECT_EQ(0, numera());
        EXPECT_EQ(2, commit.commit());
    }
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(1, fattura(u"NumDoc"_s).toInt());
    EXPECT_EQ(QDate(2024, 3, 12), fattura(u"DataDoc"_s).toDate());
    // The counter of the year of the date the invoice had.
    EXPECT_EQ(1, tdb.valore(u"SELECT NumDoc FROM LibriIva WHERE Anno = 2023"_s).toInt());
    // The lock ends in state "1" under the fixture's current user and gestione "F".
    EXPECT_EQ(u"1"_s, tdb.valore(u"SELECT Stato FROM LockGest WHERE Tipo = 'F' AND Anno = 2024 "
                                 "AND NumReg = 57 AND Utente = 'MROSSI' AND Gestione = 'F'"_s)
                          .toString());
    // The counters and the numbering name themselves while they run only.
    EXPECT_EQ(u"AvviaStampa"_s, motore.NomeProcCorrente);
    EXPECT_FALSE(motore.mbCambioApplicato);

    // Giving the lock back deletes the invoice's row and clears msLockFattura.
    motore.FinAggFat();
    EXPECT_EQ(0, righeLock());
    EXPECT_EQ(QString(), motore.msLockFattura);
}

TEST_F(NumeroLockTest, ANumberedInvoiceKeepsItsNumberAndDate)
{
    tdb.esegui(u"UPDATE FatTest SET NumDoc = 15, DataDoc = '2024-03-01T00:00:00.000' WHERE "
               "NumRif = 57"_s);
    EXPECT_EQ(0, numera());
    EXPECT_EQ(15, fattura(u"NumDoc"_s).toInt());
    EXPECT_EQ(QDate(2024, 3, 1), fattura(u"DataDoc"_s).toDate());
    // No LibriIva row at all: a number already on the invoice moves no counter.
    EXPECT_FALSE(tdb.valore(u"SELECT NumDoc FROM LibriIva"_s).isValid());
}

TEST_F(NumeroLockTest, AnotherUsersLockIsAskedAbout)
{
    struct Caso
    {
        // Answers queued one per question, the expected result of numera, and the expected number
        // of error entries.
        QList<int> risposte;
        int risultato;
        int voci;
    };
    // Answer 1 retries, 2 goes on with the other invoices, 3 leaves the print, and 0 is what a
    // message already showing returns.
    const QList<Caso> casi = {
        {{2}, 1, 0},    // "Continua con le altre fatture"
        {{3}, 2, 0},    // "Esci dalla stampa"
        {{1, 2}, 1, 0}, // "Riprova", then go on
        {{0}, 1, 1},    // a message already showing: skipped, with an entry
        // A user behind the run retries as often as asked.
        {QList<int>(RitentativiBlocco::MassimoRitentativi + 5, 1) << 2, 1, 0},
    };
    // The lock's holder differs from the current user, so the invoice is in use by someone else.
    bloccataDa(u"MROSSI"_s);
    menu.utente = u"ABIANCHI"_s;
    // Messages and errors are reset for each case; the other user's lock row stays for all of
    // them.
    for (const Caso &c : casi) {
        messaggi.azzera();
        motore.AzzeraErrori();
        for (int r : c.risposte)
            messaggi.rispondi(r);
        EXPECT_EQ(c.risultato, numera()) << c.risposte.first();
        // One question per queued answer: each retry asks again.
        ASSERT_EQ(c.risposte.size(), messaggi.messaggi().size());
        const FakeMessageService::Messaggio &m = messaggi.messaggi().first();
        EXPECT_EQ(u"Fattura in uso da MROSSI"_s, m.testo);
        EXPECT_EQ(
            (QStringList{u"Riprova"_s, u"Continua con le altre fatture"_s, u"Esci dalla stampa"_s}),
            m.pulsanti);
        EXPECT_EQ(u"Errore nella stampa Fattura"_s, m.titolo);
        // "Continua con le altre fatture", the second button, is the one preselected.
        EXPECT_EQ(1, m.pulsanteIniziale);
        EXPECT_EQ(c.voci, motore.miNumErrori);
        // An invoice held by another user adds no error code, even when an entry is written.
        EXPECT_EQ(0, motore.miNumErrCodice);
        // Releasing the skipped invoice leaves the other user's lock alone.
        motore.FinAggFat();
        EXPECT_EQ(1, righeLock());
        EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
    }
}

// "Riprova" for ever (the answer a run without a user gets) gives the invoice up after twenty
// retries, with an entry naming the holder; the other user's lock stays.
TEST_F(NumeroLockTest, RetryingForEverGivesTheInvoiceUpAfterTwentyRetries)
{
    // With no user present the question's answer is "Riprova", and the retry limit applies.
    messaggi.impostaUtentePresente(false);
    // Retries wait 1 ms instead of the default; the guard puts the default (-1) back when the test
    // ends, even on a failed assertion.
    RitentativiBlocco::ImpostaAttesaMs(1);
    const auto ripristina = qScopeGuard([] { RitentativiBlocco::ImpostaAttesaMs(-1); });
    bloccataDa(u"MROSSI"_s);
    menu.utente = u"ABIANCHI"_s;
    EXPECT_EQ(1, numera());
    // One question for the first try and one for each retry.
    EXPECT_EQ(RitentativiBlocco::MassimoRitentativi + 1, messaggi.messaggi().size());
    EXPECT_TRUE(motore.msErrori.contains(u"in uso da MROSSI: saltata dopo 21 tentativi"_s))
        << motore.msErrori.toStdString();
    motore.FinAggFat();
    EXPECT_EQ(1, righeLock());
    EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
}

TEST_F(NumeroLockTest, TheSameUsersOldLockCountsAsHeld)
{
    // The row carries the fixture's own user, the one the first test finds on the lock it writes,
    // yet the question is still asked; answer 3 stops the run.
    bloccataDa(u"MROSSI"_s);
    messaggi.rispondi(3);
    EXPECT_EQ(2, numera());
    EXPECT_EQ(u"Fattura in uso da MROSSI"_s, messaggi.testi().value(0));
}

// The database refuses the invoice's lock row as it does when another user writes it at the
// very moment of this one: there is no holder to name yet, the question says the invoice is
// being taken.
TEST_F(NumeroLockTest, ALockTakenAtTheSameMomentIsSaidToBeBeingTaken)
{
    // Every INSERT into LockGest is refused, so the invoice's lock row can never be written.
    tdb.occupaRighe(u"LockGest_concorrente"_s, u"INSERT"_s, u"LockGest"_s);
    // The wording the engine uses instead of a holder's name.
    const QString inPresa = u"un altro utente, che la sta prendendo in questo momento"_s;
    struct Caso
    {
        int risposta;
        int risultato;
        QString voce;
    };
    const QList<Caso> casi = {
        {2, 1, QString()}, // "Continua con le altre fatture"
        {3, 2, QString()}, // "Esci dalla stampa"
        // A message already showing: skipped, with an entry that says the same.
        {0, 1, u"Fattura n.rif 57 anno 2024 in uso da "_s + inPresa + u": saltata"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.risposta);
        messaggi.azzera();
        motore.AzzeraErrori();
        messaggi.rispondi(c.risposta);

        EXPECT_EQ(c.risultato, numera());

        EXPECT_EQ(QStringList{u"Fattura in uso da "_s + inPresa}, messaggi.testi());
        EXPECT_EQ(c.voce.isEmpty() ? 0 : 1, motore.miNumErrori);
        if (!c.voce.isEmpty()) {
            EXPECT_TRUE(motore.msErrori.contains(c.voce)) << motore.msErrori.toStdString();
        }
        motore.FinAggFat();
        // Nothing was written, so there is no lock row to release.
        EXPECT_EQ(0, righeLock());
        EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
    }
}

TEST_F(NumeroLockTest, AnInvoicePrintedMeanwhileIsSkippedAndReleased)
{
    apriSelezione();
    // The invoice is marked printed after the selection is opened but before the header is read,
    // as if another run had printed it meanwhile.
    tdb.esegui(u"UPDATE FatTest SET Stato = 'S' WHERE NumRif = 57"_s);
    apriTestata();
    int risultato = -1;
    motore.PrendeNumeroELock(risultato);
    EXPECT_EQ(1, risultato);
    // Error number 0, with the invoice's reference, in the "Già stampata" entry.
    EXPECT_EQ(u"Errore n°0 : Fattura n.rif 57 anno 2024 Già stampata.  in Prende Numero Fattura "
              "E lock testata di Zorna\r\n"_s,
              motore.msErrori);
    // The invoice is skipped before any lock row stays behind.
    EXPECT_EQ(0, righeLock());
    EXPECT_EQ(QString(), motore.msLockFattura);
    motore.FinAggFat();
    EXPECT_EQ(0, righeLock());
}

TEST_F(NumeroLockTest, ALockThatKeepsFailingStopsTheRunAfterThreeRetries)
{
    // Without the LockGest table every lock write fails; the run stops with one 3078 entry and no
    // question to the user.
    tdb.esegui(u"DROP TABLE LockGest"_s);
    EXPECT_EQ(2, numera());
    EXPECT_EQ(1, motore.miNumErrori);
    EXPECT_TRUE(motore.msErrori.startsWith(u"Errore n°3078 : Fattura n.rif 57 anno 2024 errore "
                                           "nel loccaggio della testata fattura: "_s))
        << motore.msErrori.toStdString();
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(NumeroLockTest, TheRateIsRewrittenOnlyWhenItDiffers)
{
    struct Caso
    {
        // Sizes setting, rate already saved on the invoice, whether the rate is applied, and the
        // level row's expected ValEuro.
        QString gesTaglie;
        double cambioSalvato;
        bool applicato;
        QVariant euroLivello;
    };
    const QList<Caso> casi = {
        {u"N"_s, 0, true, QVariant()},
        {u"s"_s, 0, true, 50.0},
        {u"N"_s, 2.0, false, QVariant()},
    };
    righe();
    // The engine's USD rate is 2.0 for all cases.
    motore.ogCambi().ScriviDouble(u"USD"_s, true, 2.0);
    for (const Caso &c : casi) {
        // Values and the saved rate are reset each time so every case starts from the same
        // invoice.
        tdb.esegui(u"UPDATE FatDett SET ValEuro = NULL, ValLire = NULL"_s);
        tdb.esegui(u"UPDATE FatLiv SET ValEuro = NULL"_s);
        tdb.esegui(u"UPDATE FatTest SET NumDoc = 0, Cambio = "_s
                   + QString::number(c.cambioSalvato));
        menu.impostaValore(u"Mag.GesTaglie"_s, c.gesTaglie);
        EXPECT_EQ(0, numera());
        motore.FinAggFat();
        // With a saved rate of 0, which differs from 2.0, the rate is written and 100 / 2 = 50 and
        // 40 / 2 = 20 fill the A and M rows. A saved rate of 2.0 writes nothing, and the values
        // stay Null.
        EXPECT_EQ(c.applicato, motore.mbCambioApplicato);
        EXPECT_EQ(2.0, fattura(u"Cambio"_s).toDouble());
        const QVariant euro = c.applicato ? QVariant(50.0) : QVariant();
        EXPECT_EQ(euro, numero(u"SELECT ValEuro FROM FatDett WHERE RigLiv = 1"_s));
        EXPECT_EQ(c.applicato ? QVariant(20.0) : QVariant(),
                  numero(u"SELECT ValEuro FROM FatDett WHERE RigLiv = 2"_s));
        EXPECT_EQ(QVariant(), numero(u"SELECT ValEuro FROM FatDett WHERE RigLiv = 3"_s));
        // The level row gets 50 only with the sizes setting "s"; the lowercase value counts as on.
        EXPECT_EQ(c.euroLivello, numero(u"SELECT ValEuro FROM FatLiv"_s));
        if (c.applicato) {
            EXPECT_GT(tdb.valore(u"SELECT ValLire FROM FatDett WHERE RigLiv = 1"_s).toDouble(),
                      96000.0);
        }
    }
}

TEST_F(NumeroLockTest, PickUpAndTransportAreFilledOnlyWhenEmptyAndInPairs)
{
    // Pick-up date and time are already set on the invoice, transport is empty.
    tdb.esegui(u"UPDATE FatTest SET DataRitiroMerce = '2024-03-01T00:00:00.000', OraRitiroMerce "
               "= '1899-12-30T08:00:00.000' WHERE NumRif = 57"_s);
    motore.otDataRitiroMerce = data(2024, 3, 11);
    // A fraction of a day: 0.5 is 12:00, 0.75 is 18:00.
    motore.otOraRitiroMerce = vb::Date(0.5);
    motore.otDataInizioTrasp = data(2024, 3, 13);
    motore.otOraInizioTrasp = vb::Date(0.75);
    EXPECT_EQ(0, numera());
    // The filled pick-up pair is kept whole, 1 March 08:00, instead of the engine's 11 March
    // 12:00.
    EXPECT_EQ(QDate(2024, 3, 1), fattura(u"DataRitiroMerce"_s).toDate());
    EXPECT_EQ(QTime(8, 0), fattura(u"OraRitiroMerce"_s).toDateTime().time());
    // The empty transport pair takes both engine values: 13 March and 0.75, 18:00.
    EXPECT_EQ(QDate(2024, 3, 13), fattura(u"DataInizioTrasp"_s).toDate());
    EXPECT_EQ(QTime(18, 0), fattura(u"OraInizioTrasp"_s).toDateTime().time());
}

TEST_F(NumeroLockTest, AStockInvoiceReservesItsMovementUnderItsLock)
{
    sc_test::inserisciCausaleVendita(tdb);
    tdb.esegui(u"UPDATE FatTest SET MagazzProv = 'M1' WHERE NumRif = 57"_s);
    // An existing movement header 4 makes 5 the next movement number.
    tdb.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 4}});
    motore.mbMovMagazzino = true;
    EXPECT_EQ(0, numera());
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(5, fattura(u"NumMovim"_s).toInt());
    EXPECT_EQ(2024, fattura(u"AnnoMovim"_s).toInt());
    EXPECT_EQ(u"S"_s, motore.msTipoOpCausale);
    // The new movement header records the invoice's warehouse M1 as its source, its destination,
    // the cause, the document "FT" and the invoice's new number 1.
    EXPECT_EQ(u"M1|01020003|VEN|FT|1"_s,
              tdb.valore(u"SELECT MagazzinoProv || '|' || MagazzinoDest || '|' || MagCausale || "
                         "'|' || FattDocumento || '|' || NumDoc FROM MovMagTes WHERE NumReg = 5"_s)
                  .toString());
    // The movement's lock, type "M" on 2024/5, is written under the invoice's lock: gestione "F",
    // parent F 2024/57, state "0".
    EXPECT_EQ(u"0|F|F|2024|57"_s,
              tdb.valore(u"SELECT Stato || '|' || Gestione || '|' || PadreTipo || '|' || "
                         "PadreAnno || '|' || PadreNumReg FROM LockGest WHERE Tipo = 'M' AND Anno "
                         "= 2024 AND NumReg = 5"_s)
                  .toString());
}

TEST_F(NumeroLockTest, AFailingMovementRollsEverythingBackAndKeepsTheLock)
{
    righe();
    motore.ogCambi().ScriviDouble(u"USD"_s, true, 2.0);
    motore.mbMovMagazzino = true;
    MovimentoFallito fallito;
    EXPECT_EQ(2, numera());
    EXPECT_TRUE(motore.msErrori.startsWith(u"Errore n°3146 : "_s)) << motore.msErrori.toStdString();
    // One error code for the failed posting.
    EXPECT_EQ(1, motore.miNumErrCodice);
    EXPECT_FALSE(tdb.valore(u"SELECT NumDoc FROM LibriIva"_s).isValid());
    EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
    EXPECT_EQ(0.0, fattura(u"Cambio"_s).toDouble());
    EXPECT_EQ(QVariant(), numero(u"SELECT ValEuro FROM FatDett WHERE RigLiv = 1"_s));
    EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
    motore.FinAggFat();
    // The invoice's lock row stays after FinAggFat, in state "5".
    EXPECT_EQ(1, righeLock());
    EXPECT_EQ(u"5"_s, tdb.valore(u"SELECT Stato FROM LockGest"_s).toString());
}

/// A stock invoice whose movement header cannot be written stops the run with the error, which
/// names the invoice: nothing of its numbering stays, and its lock stays for the error.
class MovimentoNonScrittoTest : public NumeroLockTest
{
protected:
    // Checks the error at both ends of msErrori, the end naming the invoice. No movement header,
    // no movement lock, no register row, no invoice number and no open transaction may remain, and
    // the invoice's lock survives FinAggFat.
    void numeraEControlla(const QString &errore)
    {
        sc_test::inserisciCausaleVendita(tdb);
        motore.mbMovMagazzino = true;
        EXPECT_EQ(2, numera());
        EXPECT_TRUE(motore.msErrori.startsWith(errore)) << motore.msErrori.toStdString();
        EXPECT_TRUE(motore.msErrori.endsWith(
            u" (Fattura n.rif 57 anno 2024) in Prende Numero Fattura E lock testata di Zorna\r\n"_s))
            << motore.msErrori.toStdString();
        EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());
        EXPECT_EQ(0, righeLock(u"M"_s));
        EXPECT_FALSE(tdb.valore(u"SELECT NumDoc FROM LibriIva"_s).isValid());
        EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
        EXPECT_EQ(0, fattura(u"NumMovim"_s).toInt());
        EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
        motore.FinAggFat();
        EXPECT_EQ(1, righeLock());
    }
};

TEST_F(MovimentoNonScrittoTest, APrintDateWithoutAWarehouseYear)
{
    // The warehouse year 2021: 12 March 2024 is more than a year after its end.
    menu.impostaValore(u"Mag.AnnoCorr"_s, u"2021"_s);
    menu.impostaValore(u"Mag.DataInizio"_s, u"01/01/2021"_s);
    menu.impostaValore(u"Mag.DataFine"_s, u"31/12/2021"_s);
    // The engine refuses the print date with error 5 before any movement is written.
    numeraEControlla(u"Errore n°5 : La data di stampa è successiva all' esercizio"_s);
}

TEST_F(MovimentoNonScrittoTest, ANumberTakenAtEveryAttempt)
{
    // The trigger syntax below is SQLite's, so the PostgreSQL run is skipped.
    if (tdb.postgres())
        GTEST_SKIP() << "the refusing trigger is SQLite's";
    // Every insert into MovMagTes fails as a duplicate number, so each attempt finds its number
    // taken; the engine ends with 3022.
    tdb.esegui(u"CREATE TRIGGER MovMagTes_occupato BEFORE INSERT ON MovMagTes BEGIN SELECT "
               "RAISE(ABORT, 'UNIQUE constraint failed: MovMagTes.NumReg'); END"_s);
    numeraEControlla(u"Errore n°3022 : "_s);
}

TEST_F(NumeroLockTest, ASecondWriterMeetsTheLockedDatabaseAndStops)
{
    // The other connection begins writing once the invoice is locked, before its numbering.
    BolleRegistrate bolle;
    // The test's own connection starts a write transaction at the moment the delivery notes are
    // being locked.
    bolle.durante = [&] { tdb.esegui(u"BEGIN IMMEDIATE"_s); };
    motore.mbMovMagazzino = true;
    motore.mbRiepilogativa = true;
    // The engine's connection waits 20 for a busy database before failing.
    db.ImpostaAttesaBlocco(Programma().sIdDbAzienda, 20);
    const int risultato = numera();
    // The other writer is released before the checks so the database reads below are not blocked.
    tdb.esegui(u"ROLLBACK"_s);
    EXPECT_EQ(2, risultato);
    EXPECT_TRUE(motore.msErrori.startsWith(u"Errore n°3260 : "_s)) << motore.msErrori.toStdString();
    motore.FinAggFat();
    EXPECT_EQ(1, righeLock());
}

TEST_F(NumeroLockTest, ASummaryInvoiceLocksItsDeliveryNotesInsteadOfAMovement)
{
    BolleRegistrate bolle;
    motore.mbMovMagazzino = true;
    motore.mbRiepilogativa = true;
    motore.mbRaggruppaDdt = true;
    EXPECT_EQ(0, numera());
    // One call to lock the delivery notes of 2024/57, grouped, under gestione "F", and no movement
    // is reserved.
    EXPECT_EQ(QStringList{u"2024/57 accum F"_s}, bolle.chiamate);
    EXPECT_EQ(0, fattura(u"NumMovim"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());

    // A refusal is entered with its number and text and answered. The run stops, and the
    // invoice's lock, with nothing reserved under it, goes back; it stays only while some
    // delivery-note locks could not be released (-7000 and below), to be settled with them.
    tdb.esegui(u"UPDATE FatTest SET NumDoc = 0"_s);
    // The number is cleared and the lock given back so the invoice can be numbered again.
    motore.FinAggFat();
    // Scripted refusal: result 2 with error 3078 and its text, which the entry repeats.
    bolle.esito = 2;
    bolle.errore = 3078;
    bolle.testo = u"Movimento n.rif 3 anno 2024 errore"_s;
    EXPECT_EQ(2, numera());
    EXPECT_EQ(u"Errore n°3078 : Movimento n.rif 3 anno 2024 errore in Prende Numero Fattura E "
              "lock testata di Zorna\r\n"_s,
              motore.msErrori);
    EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
    EXPECT_EQ(0, righeLock());

    // Error -7004 is below -7000, so the invoice's lock stays after FinAggFat.
    bolle.errore = -7004;
    EXPECT_EQ(2, numera());
    motore.FinAggFat();
    EXPECT_EQ(1, righeLock());
}

// A summary invoice whose delivery-note movement another user holds is left out ("Continua con
// le altre fatture") with nothing written, its own lock given back; the next invoice is numbered.
TEST_F(NumeroLockTest, ASummaryInvoiceLeftOutGivesItsLockBackAndTheRunGoesOn)
{
    // Three delivery notes with movements 10, 11 and 12, each the source of one invoice detail
    // row.
    for (int ddt = 1; ddt <= 3; ++ddt) {
        tdb.inserisci(
            "DdtTest",
            {{"Anno", 2024}, {"NumRif", ddt}, {"AnnoMovim", 2024}, {"NumMovim", 9 + ddt}});
        tdb.inserisci("FatDett", {{"Anno", 2024},
                                  {"NumRif", 57},
                                  {"RigLiv", ddt},
                                  {"RigDet", ddt},
                                  {"TipoRiga", u"A"_s},
                                  {"TipoProv", u"D"_s},
                                  {"AnnoRifProv", 2024},
                                  {"NumRifProv", ddt}});
    }
    // The movement of the second delivery note is already locked by another user under gestione
    // "D".
    tdb.inserisci("LockGest", {{"Tipo", u"M"_s},
                               {"Anno", 2024},
                               {"NumReg", 11},
                               {"Utente", u"bob"_s},
                               {"Stato", u"0"_s},
                               {"Gestione", u"D"_s}});
    // A second unprinted invoice, 2024/58, for the run to move on to.
    tdb.inserisci("FatTest", {{"Anno", 2024},
                              {"NumRif", 58},
                              {"FattDocumento", u"FT"_s},
                              {"DataRif", QDate(2024, 3, 10)},
                              {"GruppoCli", u"01"_s},
                              {"MastroCli", u"02"_s},
                              {"ContoCli", u"0003"_s},
                              {"Moneta", u"EUR"_s},
                              {"Iva", u"22"_s},
                              {"Stato", u""_s}});
    motore.mbMovMagazzino = true;
    motore.mbRiepilogativa = true;
    // Answer 2 leaves this invoice out and goes on.
    messaggi.rispondi(2);
    apriSelezione();
    apriTestata();

    EXPECT_EQ(1, motore.NumeraEBloccaFattura());

    EXPECT_EQ(u"Movimento in uso da bob"_s, messaggi.testi().join(u"|"_s));
    EXPECT_EQ(u"Errore n°1 :  in Prende Numero Fattura E lock testata di Zorna\r\n"_s,
              motore.msErrori);
    EXPECT_EQ(0, fattura(u"NumDoc"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());
    EXPECT_EQ(0, righeLock());
    EXPECT_EQ(QString(), motore.msLockFattura);
    // Only the other user's movement lock remains: the invoice's own lock is gone.
    EXPECT_EQ(1, tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
    EXPECT_EQ(u"bob"_s, tdb.valore(u"SELECT Utente FROM LockGest"_s).toString());

    // Without warehouse movements the next invoice needs no delivery-note locks.
    motore.mbMovMagazzino = false;
    motore.mbRiepilogativa = false;
    // Moves the selection to invoice 58 before its header is opened.
    motore.mgRecordset().Successivo(motore.msRsSelezione);
    apriTestata();
    // The error-code count restarts from the current value, as numera does.
    motore.miNumErrCodiceIniz = motore.miNumErrCodice;
    EXPECT_EQ(0, motore.NumeraEBloccaFattura());
    EXPECT_EQ(1, tdb.valore(u"SELECT NumDoc FROM FatTest WHERE NumRif = 58"_s).toInt());
}
