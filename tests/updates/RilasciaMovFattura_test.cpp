#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString TestoRilascioBolle =
    u"Errore durante la cancellazione dei loc test. movim. (Prob. durante lo sblocco dopo un' "
    "errore in stampa)"_s;

/// The program's own update modules, whose release and list the tests read.
AggiornamentiFatturaProgramma &aggiornamentiRilascio()
{
    return static_cast<AggiornamentiFatturaProgramma &>(AggiornamentiFattura::programma());
}

} // namespace

/// Invoice 2024/57 printed by "MROSSI": as an invoice of its own it reserved movement 2024/1
/// (its lock held under chiaveLock); as a summary invoice it gathers delivery notes 1 to 4, whose
/// movements are 2024/10, 2024/20 and 2024/30 (delivery note 4 has none).
class RilasciaMovFatturaTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        menu.utente = u"MROSSI"_s;
        aggiornamentiRilascio().utilAggDdt().AzzeraErrori();
        db.inserisci("FatTest",
                     {{"Anno", 2024}, {"NumRif", 57}, {"AnnoMovim", 2024}, {"NumMovim", 1}});
        db.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 1}, {"DataReg", QDate(2024, 3, 10)}});
        const QList<std::pair<int, int>> bolle = {{1, 10}, {2, 20}, {3, 30}, {4, 0}};
        for (const auto &[numRif, numMov] : bolle) {
            db.inserisci(
                "DdtTest",
                {{"Anno", 2024}, {"NumRif", numRif}, {"AnnoMovim", 2024}, {"NumMovim", numMov}});
            db.inserisci("FatDett", {{"Anno", 2024},
                                     {"NumRif", 57},
                                     {"RigLiv", numRif},
                                     {"TipoProv", u"D"_s},
                                     {"AnnoRifProv", 2024},
                                     {"NumRifProv", numRif}});
        }
        chiaveSelez = rs.Apri(gestore, QString(), QString(),
                              u"Select * from FatTest Where Anno = 2024 And NumRif = 57"_s);
    }
    void TearDown() override { rs.ChiudiTutti(); }

    /// The reserved movement's row and lock, as the numbering leaves them.
    void riservaMovimento()
    {
        chiaveMov = rs.Apri(gestore, QString(), QString(),
                            u"Select * from MovMagTes Where Anno = 2024 And NumReg = 1"_s);
        QString utente, stato, varie;
        QString gestione = u"F"_s;
        ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, 1, -1, 0, chiaveLock, u"Il movimento"_s,
                                  utente, gestione, varie, 0, u"F"_s, 2024, 57, 0, stato));
    }
    /// The delivery notes' movements locked before numbering, their list open under chiaveMov.
    void bloccaBolle()
    {
        QString utente;
        qint32 errore = 0;
        QString testo;
        ASSERT_EQ(0, AggiornamentiFattura::programma().BloccaMovBolleFattura(
                         2024, 57, utente, false, rs, chiaveMov, errore, testo, false, u"F"_s));
    }
    void rilascia(bool riepilogativa, const QString &campoNum = u"NumMovim"_s)
    {
        AggiornamentiFattura::programma().RilasciaMovFattura(rs, chiaveMov, chiaveLock, chiaveSelez,
                                                             riepilogativa, campoNum,
                                                             u"AnnoMovim"_s, numErrori, errori);
    }
    /// The movement locks as "number user", in number order.
    QStringList locks()
    {
        QStringList righe;
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(u"SELECT NumReg, Utente FROM LockGest WHERE Tipo = 'M' ORDER BY "
                           "NumReg"_s));
        while (q.next())
            righe.append(q.value(0).toString() + u" "_s + q.value(1).toString());
        return righe;
    }
    QString movimentoFattura()
    {
        return db.valore(u"SELECT AnnoMovim || '/' || NumMovim FROM FatTest"_s).toString();
    }
    int testate() { return db.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt(); }

    GestRecordset rs;
    QString chiaveSelez;
    QString chiaveMov;
    QString chiaveLock;
    qint32 numErrori = -1;
    QString errori = u"non scritto"_s;
};

TEST_F(RilasciaMovFatturaTest, AnInvoiceOfItsOwnGivesItsMovementBack)
{
    riservaMovimento();

    rilascia(false);

    EXPECT_EQ(0, testate());
    EXPECT_EQ(u"0/0"_s, movimentoFattura());
    EXPECT_EQ(QStringList(), locks());
    EXPECT_EQ(QString(), chiaveLock);
    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(QString(), errori);
    EXPECT_EQ(0, gestore.LivelloTrans());
}

// A failure after the movement row and its lock were deleted takes both deletes back; the entry
// names it, the lock key comes back empty.
TEST_F(RilasciaMovFatturaTest, AnErrorAfterTheDeleteRollsEverythingBack)
{
    riservaMovimento();

    rilascia(false, u"CampoInesistente"_s);

    EXPECT_EQ(1, testate());
    EXPECT_EQ(u"2024/1"_s, movimentoFattura());
    EXPECT_EQ(QStringList{u"1 MROSSI"_s}, locks());
    EXPECT_EQ(QString(), chiaveLock);
    EXPECT_EQ(0, gestore.LivelloTrans());
    EXPECT_EQ(1, numErrori);
    EXPECT_TRUE(errori.startsWith(u"Errore n°"_s)) << errori.toStdString();
    EXPECT_TRUE(errori.endsWith(u" in Aggiornamento della bolla di AggDdt\r\n"_s))
        << errori.toStdString();
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(RilasciaMovFatturaTest, ASummaryInvoiceReleasesEveryDeliveryNoteMovement)
{
    bloccaBolle();
    EXPECT_EQ((QStringList{u"10 MROSSI"_s, u"20 MROSSI"_s, u"30 MROSSI"_s}), locks());

    rilascia(true);

    EXPECT_EQ(QStringList(), locks());
    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(QString(), errori);
    EXPECT_EQ(0, aggiornamentiRilascio().utilAggDdt().miNumErrori);
    // The invoice's own fields and movements are not the summary release's.
    EXPECT_EQ(u"2024/1"_s, movimentoFattura());
    EXPECT_EQ(1, testate());
    EXPECT_EQ(0, gestore.LivelloTrans());
}

// A movement whose lock is gone, or held by another user, stops the walk with -7500 minus the
// check's answer: the locks released before it stay released, those after it stay held. The
// caller gets this release's entry only, the list keeps the earlier ones too.
TEST_F(RilasciaMovFatturaTest, ALockMissingOrHeldByAnotherStopsTheWalk)
{
    struct CasoSblocco
    {
        const char *nome;
        QString sul20;
        qint32 numero;
        QStringList restano;
    };
    const QList<CasoSblocco> casiSblocco = {
        {"removed", u"DELETE FROM LockGest WHERE NumReg = 20"_s, -7504, {u"30 MROSSI"_s}},
        {"another user",
         u"UPDATE LockGest SET Utente = 'ABIANCHI' WHERE NumReg = 20"_s,
         -7500,
         {u"20 ABIANCHI"_s, u"30 MROSSI"_s}},
    };
    for (const CasoSblocco &c : casiSblocco) {
        SCOPED_TRACE(c.nome);
        db.esegui(u"DELETE FROM LockGest"_s);
        UtilAggDdt &modulo = aggiornamentiRilascio().utilAggDdt();
        modulo.AzzeraErrori();
        modulo.AccodaErroreAggDdt(5, u"prima"_s);
        bloccaBolle();
        db.esegui(c.sul20);

        rilascia(true);

        EXPECT_EQ(c.restano, locks());
        const QString voce = u"Errore n°"_s + QString::number(c.numero) + u" : "_s
                             + TestoRilascioBolle
                             + u" in Aggiornamento della bolla di AggDdt\r\n"_s;
        EXPECT_EQ(1, numErrori);
        EXPECT_EQ(voce, errori);
        EXPECT_EQ(2, modulo.miNumErrori);
        EXPECT_TRUE(modulo.msErrori.endsWith(voce));
        EXPECT_EQ(QString(), chiaveLock);
        EXPECT_EQ(0, gestore.LivelloTrans());
        EXPECT_TRUE(messaggi.messaggi().isEmpty());
        rs.Chiudi(chiaveMov);
        chiaveMov.clear();
    }
}
