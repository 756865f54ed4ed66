#include "common/blocchi.h"
#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/ConProgramma.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

/// Invoice 2024/57 summarising delivery notes 1 to 3 (movements 2024/10, 2023/20, 2024/30) through
/// its lines, the current user "MROSSI".
class BloccaMovBolleTest : public sc_test::ConProgramma
{
protected:
    BloccaMovBolleTest()
    {
        menu.utente = u"MROSSI"_s;
        tdb.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 57}});
        const QList<std::array<int, 3>> bolle = {{2024, 1, 10}, {2023, 2, 20}, {2024, 3, 30}};
        int riga = 0;
        for (const auto &[anno, numRif, numMov] : bolle) {
            tdb.inserisci(
                "DdtTest",
                {{"Anno", 2024}, {"NumRif", numRif}, {"AnnoMovim", anno}, {"NumMovim", numMov}});
            tdb.inserisci("FatDett", {{"Anno", 2024},
                                      {"NumRif", 57},
                                      {"RigLiv", ++riga},
                                      {"TipoProv", u"D"_s},
                                      {"AnnoRifProv", 2024},
                                      {"NumRifProv", numRif}});
        }
        try {
            Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso());
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
        GestDatabase::installa(&db);
    }
    ~BloccaMovBolleTest() override { rs.ChiudiTutti(); }

    int blocca(bool fatAccum = false)
    {
        // Each call is an invoice's: its list opens under a key of its own, as the run's does.
        rs.Chiudi(chiave);
        chiave.clear();
        QString utente;
        return AggiornamentiFattura::attivo().BloccaMovBolleFattura(
            2024, 57, utente, fatAccum, rs, chiave, errore, testo, false, u"F"_s);
    }
    /// Movement 20 of 2023 locked by another user under a delivery note.
    void movimentoAltrui()
    {
        tdb.inserisci("LockGest", {{"Tipo", u"M"_s},
                                   {"Anno", 2023},
                                   {"NumReg", 20},
                                   {"Utente", u"ABIANCHI"_s},
                                   {"Varie", u"x"_s},
                                   {"PadreTipo", u"D"_s},
                                   {"PadreAnno", 2023},
                                   {"PadreNumReg", 2}});
    }
    /// The movement locks as "year/number user", in number order.
    QStringList locks()
    {
        QStringList righe;
        for (int numero : {10, 20, 30}) {
            const QVariant utente = tdb.valore(
                u"SELECT Utente || ' ' || PadreTipo || PadreAnno || '/' || PadreNumReg FROM "
                "LockGest WHERE Tipo = 'M' AND NumReg = "_s
                + QString::number(numero));
            if (utente.isValid())
                righe.append(QString::number(numero) + u" "_s + utente.toString());
        }
        return righe;
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    GestRecordset rs;
    QString chiave;
    qint32 errore = 0;
    QString testo;
};

TEST_F(BloccaMovBolleTest, EveryMovementIsLockedUnderTheInvoice)
{
    EXPECT_EQ(0, blocca());
    EXPECT_EQ(
        (QStringList{u"10 MROSSI F2024/57"_s, u"20 MROSSI F2024/57"_s, u"30 MROSSI F2024/57"_s}),
        locks());
    EXPECT_EQ(u"F"_s, tdb.valore(u"SELECT DISTINCT Gestione FROM LockGest"_s).toString());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_TRUE(rs.Aperto(chiave));
}

TEST_F(BloccaMovBolleTest, TheSameDeliveryNoteTwiceThroughTheAccumulationGivesOneLock)
{
    tdb.esegui(u"DELETE FROM DdtTest WHERE NumRif <> 1"_s);
    for (int rigDdt : {1, 2})
        tdb.inserisci("FatAccum", {{"FatAnno", 2024},
                                   {"FatNumRif", 57},
                                   {"FatRigDet", rigDdt},
                                   {"DdtAnno", 2024},
                                   {"DdtNumRif", 1},
                                   {"DdtRigDet", rigDdt}});
    EXPECT_EQ(0, blocca(true));
    EXPECT_EQ(QStringList{u"10 MROSSI F2024/57"_s}, locks());
}

TEST_F(BloccaMovBolleTest, AMovementInUseIsAskedAboutAndTheLocksTakenAreReleased)
{
    struct Caso
    {
        int risposta;
        int risultato;
    };
    const QList<Caso> casi = {{2, 1}, {3, 2}, {0, 1}};
    for (const Caso &c : casi) {
        tdb.esegui(u"DELETE FROM LockGest"_s);
        movimentoAltrui();
        messaggi.azzera();
        messaggi.rispondi(c.risposta);
        EXPECT_EQ(c.risultato, blocca()) << c.risposta;
        EXPECT_EQ(1, errore);
        EXPECT_EQ(QStringList{u"20 ABIANCHI D2023/2"_s}, locks());
        ASSERT_EQ(1, messaggi.messaggi().size());
        EXPECT_EQ(u"Movimento in uso da ABIANCHI"_s, messaggi.messaggi()[0].testo);
        EXPECT_EQ(u"Errore nella stampa Fattura"_s, messaggi.messaggi()[0].titolo);
    }
}

// The database refuses a movement's lock row as when another user writes it at the very
// moment: no holder to name yet, the question says the movement is being taken.
TEST_F(BloccaMovBolleTest, AMovementLockTakenAtTheSameMomentIsSaidToBeBeingTaken)
{
    tdb.occupaRighe(u"LockGest_concorrente"_s, u"INSERT"_s, u"LockGest"_s);
    messaggi.rispondi(2);

    EXPECT_EQ(1, blocca());

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Movimento in uso da un altro utente, che lo sta prendendo in questo momento"_s,
              messaggi.messaggi()[0].testo);
    EXPECT_EQ(QStringList(), locks());
}

// "Riprova" for ever, the answer of a run without a user, waits between two tries and gives
// the invoice up after twenty retries, naming the movement and its holder.
TEST_F(BloccaMovBolleTest, RetryingForEverGivesTheInvoiceUpAfterTwentyRetries)
{
    messaggi.impostaUtentePresente(false);
    RitentativiBlocco::ImpostaAttesaMs(1);
    const auto ripristina = qScopeGuard([] { RitentativiBlocco::ImpostaAttesaMs(-1); });
    movimentoAltrui();
    EXPECT_EQ(1, blocca());
    EXPECT_EQ(RitentativiBlocco::MassimoRitentativi + 1, messaggi.messaggi().size());
    // Left out as with "Continua con le altre fatture": the lock state is the entry's number.
    EXPECT_EQ(1, errore);
    EXPECT_TRUE(testo.contains(u"movimento n.rif 20 anno 2023 in uso da ABIANCHI: saltata "
                               "dopo 21 tentativi"_s))
        << testo.toStdString();
    EXPECT_EQ(QStringList{u"20 ABIANCHI D2023/2"_s}, locks());
}

TEST_F(BloccaMovBolleTest, ALockAlreadyHeldByTheSameUserCountsAsTaken)
{
    tdb.inserisci("LockGest", {{"Tipo", u"M"_s},
                               {"Anno", 2024},
                               {"NumReg", 10},
                               {"Utente", u"mrossi"_s},
                               {"Varie", u"vecchio"_s},
                               {"PadreTipo", u"F"_s},
                               {"PadreAnno", 2024},
                               {"PadreNumReg", 57}});
    EXPECT_EQ(0, blocca());
    EXPECT_EQ(u"10 mrossi F2024/57"_s, locks().value(0));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// Another program of the same user: while it lives, its lock on a movement is not shared; once
// it has ended the lock is taken over, its owner rewritten.
TEST_F(BloccaMovBolleTest, ALockOfAnotherLiveProgramOfTheSameUserIsNotShared)
{
    // Its own connection: on a server its liveness is a lock of its session.
    GestDatabase suoDb;
    suoDb.ApriDatabase(tdb.percorso());
    VitaProcesso altro;
    altro.garantisci(suoDb, QString());
    tdb.inserisci("LockGest", {{"Tipo", u"M"_s},
                               {"Anno", 2024},
                               {"NumReg", 10},
                               {"Utente", u"mrossi"_s},
                               {"Processo", altro.token()},
                               {"PadreTipo", u"F"_s},
                               {"PadreAnno", 2024},
                               {"PadreNumReg", 57}});
    const QString processo = u"SELECT Processo FROM LockGest WHERE NumReg = 10"_s;
    messaggi.rispondi(2);

    EXPECT_EQ(1, blocca());
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Movimento in uso da mrossi"_s, messaggi.messaggi()[0].testo);
    EXPECT_EQ(QStringList{u"10 mrossi F2024/57"_s}, locks());
    EXPECT_EQ(altro.token(), tdb.valore(processo).toString());

    altro.rilascia();
    messaggi.azzera();
    EXPECT_EQ(0, blocca());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(3, locks().size());
    EXPECT_EQ(ProcessoCorrente(), tdb.valore(processo).toString());
}

TEST_F(BloccaMovBolleTest, ALockErrorStopsTheRunWithItsText)
{
    tdb.esegui(u"DROP TABLE LockGest"_s);
    EXPECT_EQ(2, blocca());
    EXPECT_EQ(3078, errore);
    EXPECT_TRUE(testo.startsWith(u"Movimento n.rif 10 anno 2024 errore nel loccaggio della "
                                 "testata dei movimenti: "_s))
        << testo.toStdString();
}

/// Invoice 2024/1532 summarising delivery notes 7, 8 and 9 of 2024 (movements 2024/40, 41 and
/// 42) through its lines, printed by "anna"; "bob" works on the same company through a
/// connection of his own.
class BolleFattura1532Test : public sc_test::ConProgramma
{
protected:
    BolleFattura1532Test()
    {
        menu.utente = u"anna"_s;
        tdb.inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1532}});
        for (int i = 0; i < 3; ++i) {
            tdb.inserisci(
                "DdtTest",
                {{"Anno", 2024}, {"NumRif", 7 + i}, {"AnnoMovim", 2024}, {"NumMovim", 40 + i}});
            rigaBolla(i + 1, 2024, 7 + i, u"D"_s);
        }
        apriAzienda(db, tdb);
    }
    ~BolleFattura1532Test() override { rs.ChiudiTutti(); }

    void rigaBolla(int riga, int annoDdt, int numDdt, const QString &tipoProv)
    {
        tdb.inserisci("FatDett", {{"Anno", 2024},
                                  {"NumRif", 1532},
                                  {"RigLiv", riga},
                                  {"TipoProv", tipoProv},
                                  {"AnnoRifProv", annoDdt},
                                  {"NumRifProv", numDdt}});
    }
    int blocca(bool soloElenco = false)
    {
        // Each call is an invoice's: its list opens under a key of its own, as the run's does.
        rs.Chiudi(chiave);
        chiave.clear();
        QString utente;
        return AggiornamentiFattura::attivo().BloccaMovBolleFattura(
            2024, 1532, utente, false, rs, chiave, errore, testo, soloElenco, u"F"_s);
    }
    /// Bob's lock on movement 2024/41, written through his connection.
    void bobBlocca41()
    {
        tdb.esegui(u"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                   "('M', 2024, 41, 'bob', '2', 'D')"_s);
    }
    /// The movement locks as "number user", in number order.
    QStringList locksMov()
    {
        QStringList righe;
        QSqlQuery q(tdb.database());
        EXPECT_TRUE(q.exec(u"SELECT NumReg, Utente FROM LockGest WHERE Tipo = 'M' ORDER BY "
                           "NumReg"_s));
        while (q.next())
            righe.append(q.value(0).toString() + u" "_s + q.value(1).toString());
        return righe;
    }
    /// The rows of a delivery-note list as "year/movement".
    QStringList righeElenco(const QString &chiaveElenco)
    {
        QStringList righe;
        for (rs.PrimoRecord(chiaveElenco); !rs.FineRecord(chiaveElenco);
             rs.Successivo(chiaveElenco))
            righe.append(rs.Valore(chiaveElenco, u"DdtTest.AnnoMovim"_s).toText() + u"/"_s
                         + rs.Valore(chiaveElenco, u"DdtTest.NumMovim"_s).toText());
        return righe;
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    GestRecordset rs;
    QString chiave;
    qint32 errore = 0;
    QString testo;
};

TEST_F(BolleFattura1532Test, BothListsAreTheQueriesAsWrittenAndGiveOneRowPerMovement)
{
    EXPECT_EQ(u"SELECT DdtTest.Anno, DdtTest.AnnoMovim ,DdtTest.NumMovim FROM ((FatTest INNER JOIN "
              "FatDett ON (FatTest.Anno = FatDett.Anno) AND (FatTest.NumRif = FatDett.NumRif)) "
              "INNER JOIN FatAccum ON (FatDett.RigLiv = FatAccum.FatRigDet) AND (FatDett.NumRif = "
              "FatAccum.FatNumRif) AND (FatDett.Anno = FatAccum.FatAnno)) INNER JOIN DdtTest ON "
              "(FatAccum.DdtNumRif = DdtTest.NumRif) AND (FatAccum.DdtAnno = DdtTest.Anno) GROUP "
              "BY  DdtTest.Anno, DdtTest.AnnoMovim ,FatTest.Anno, FatTest.NumRif, "
              "DdtTest.NumMovim Having FatTest.Anno = 2024 And FatTest.NumRif = 1532 ORDER BY "
              "DdtTest.NumMovim"_s,
              SqlBolleFattura(2024, 1532, true));
    EXPECT_EQ(u"SELECT DdtTest.Anno,DdtTest.AnnoMovim ,DdtTest.NumMovim FROM (FatTest INNER JOIN "
              "FatDett ON (FatTest.Anno = FatDett.Anno) AND (FatTest.NumRif = FatDett.NumRif)) "
              "INNER JOIN DdtTest ON (FatDett.AnnoRifProv = DdtTest.Anno) AND (FatDett.NumRifProv "
              "= DdtTest.NumRif) GROUP BY FatTest.NumRif,DdtTest.Anno, DdtTest.AnnoMovim "
              ",DdtTest.NumMovim, FatTest.Anno ,FatDett.TipoProv Having FatTest.NumRif = 1532 And "
              "FatTest.Anno = 2024 And FatDett.TipoProv = 'D' ORDER BY DdtTest.NumMovim"_s,
              SqlBolleFattura(2024, 1532, false));

    // A second line of delivery note 8; delivery note 3 of 2023, whose movement 2023/5 comes
    // first; a line of another provenance naming delivery note 9 of 2023, not a delivery note.
    tdb.inserisci("DdtTest", {{"Anno", 2023}, {"NumRif", 3}, {"AnnoMovim", 2023}, {"NumMovim", 5}});
    tdb.inserisci("DdtTest", {{"Anno", 2023}, {"NumRif", 9}, {"AnnoMovim", 2023}, {"NumMovim", 1}});
    rigaBolla(4, 2024, 8, u"D"_s);
    rigaBolla(5, 2023, 3, u"D"_s);
    rigaBolla(6, 2023, 9, u"O"_s);
    // Through FatAccum: lines 1 and 4 both from delivery note 8, line 5 from 2023/3.
    for (const auto &[riga, anno, numDdt] :
         QList<std::array<int, 3>>{{1, 2024, 8}, {4, 2024, 8}, {5, 2023, 3}})
        tdb.inserisci("FatAccum", {{"FatAnno", 2024},
                                   {"FatNumRif", 1532},
                                   {"FatRigDet", riga},
                                   {"DdtAnno", anno},
                                   {"DdtNumRif", numDdt},
                                   {"DdtRigDet", riga}});

    const auto apri = [&](bool fatAccum) {
        return rs.Apri(db, db.chiaveAzienda(), QString(), SqlBolleFattura(2024, 1532, fatAccum),
                       false, GestRecordset::TipoSnapshot);
    };
    EXPECT_EQ((QStringList{u"2023/5"_s, u"2024/40"_s, u"2024/41"_s, u"2024/42"_s}),
              righeElenco(apri(false)));
    EXPECT_EQ((QStringList{u"2023/5"_s, u"2024/41"_s}), righeElenco(apri(true)));
}

TEST_F(BolleFattura1532Test, RetryingAfterTheOtherUserLetGoTakesTheLockUnderTheInvoice)
{
    bobBlocca41();
    messaggi.mostrato = [&](const FakeMessageService::Messaggio &) {
        tdb.esegui(u"DELETE FROM LockGest WHERE NumReg = 41 AND Utente = 'bob'"_s);
    };
    messaggi.rispondi(1);

    EXPECT_EQ(0, blocca());

    EXPECT_EQ(u"Movimento in uso da bob"_s, messaggi.testi().join(u"|"_s));
    EXPECT_EQ(0, errore);
    EXPECT_EQ((QStringList{u"40 anna"_s, u"41 anna"_s, u"42 anna"_s}), locksMov());
    EXPECT_EQ(u"0|F|2024-1532|F|2024|1532"_s,
              tdb.valore(u"SELECT Stato || '|' || Gestione || '|' || Varie || '|' || PadreTipo || "
                         "'|' || PadreAnno || '|' || PadreNumReg FROM LockGest WHERE NumReg = 41"_s)
                  .toString());
}

// With a user behind the run "Riprova" is the user's to give, as often as asked.
TEST_F(BolleFattura1532Test, AUserMayRetryWithoutBound)
{
    bobBlocca41();
    const int volte = RitentativiBlocco::MassimoRitentativi + 5;
    for (int i = 0; i < volte; ++i)
        messaggi.rispondi(1);
    messaggi.rispondi(2);

    EXPECT_EQ(1, blocca());

    EXPECT_EQ(volte + 1, messaggi.messaggi().size());
    EXPECT_EQ(1, errore);
    EXPECT_EQ(QString(), testo);
    EXPECT_EQ(QStringList{u"41 bob"_s}, locksMov());
}

TEST_F(BolleFattura1532Test, NoMovementOrOnlyTheListLocksNothing)
{
    // Only the list: open on every delivery note, nothing locked.
    EXPECT_EQ(0, blocca(true));
    EXPECT_TRUE(rs.Aperto(chiave));
    EXPECT_EQ((QStringList{u"2024/40"_s, u"2024/41"_s, u"2024/42"_s}), righeElenco(chiave));
    EXPECT_EQ(QStringList(), locksMov());

    // Delivery notes without a movement: 0 and empty.
    tdb.esegui(u"UPDATE DdtTest SET NumMovim = 0 WHERE NumRif = 7"_s);
    tdb.esegui(u"UPDATE DdtTest SET NumMovim = NULL WHERE NumRif <> 7"_s);
    bobBlocca41();
    EXPECT_EQ(0, blocca());
    EXPECT_EQ(QStringList{u"41 bob"_s}, locksMov());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// The run stops when an earlier movement's lock cannot be given back: −7000 minus the check's
// answer, −7004 for a row gone, −7000 for a row another user holds.
TEST_F(BolleFattura1532Test, AReleaseThatFailsStopsTheRunWithTheCheckAnswer)
{
    struct CasoRilascio
    {
        QString sulLock40;
        qint32 errore;
        QStringList locks;
    };
    const QList<CasoRilascio> casiRilascio = {
        {u"DELETE FROM LockGest WHERE NumReg = 40"_s, -7004, {u"41 bob"_s}},
        {u"UPDATE LockGest SET Utente = 'carla' WHERE NumReg = 40"_s,
         -7000,
         {u"40 carla"_s, u"41 bob"_s}},
    };
    for (const CasoRilascio &c : casiRilascio) {
        tdb.esegui(u"DELETE FROM LockGest"_s);
        bobBlocca41();
        messaggi.azzera();
        messaggi.mostrato = [&](const FakeMessageService::Messaggio &) { tdb.esegui(c.sulLock40); };
        messaggi.rispondi(2);

        EXPECT_EQ(2, blocca()) << c.errore;

        EXPECT_EQ(c.errore, errore);
        EXPECT_EQ(u"Errore durante la cancellazione dei loc test. movim. (Prob. durante il loc "
                  "iniz.)"_s,
                  testo);
        EXPECT_EQ(c.locks, locksMov()) << c.errore;
    }
}
