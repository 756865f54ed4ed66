#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/ConProgramma.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"
#include "updates/AggiornamentiFattura.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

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

TEST_F(BloccaMovBolleTest, ALockErrorStopsTheRunWithItsText)
{
    tdb.esegui(u"DROP TABLE LockGest"_s);
    EXPECT_EQ(2, blocca());
    EXPECT_EQ(3078, errore);
    EXPECT_TRUE(testo.startsWith(u"Movimento n.rif 10 anno 2024 errore nel loccaggio della "
                                 "testata dei movimenti: "_s))
        << testo.toStdString();
}
