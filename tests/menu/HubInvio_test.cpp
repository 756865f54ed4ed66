#include "HubInvio.h"
#include "suite/db/GestDatabase.h"
#include "support/TestDb.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HubInvioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        QDir().mkpath(hub);
        chiaveDb = db.ApriDatabase(tdb.percorso());
    }
    QString in(const QString &dove, const char *nome) const
    {
        return QDir(dove).filePath(QString::fromUtf8(nome));
    }
    /// The record of invoice numRif marks the file with that hub state.
    void segna(int numRif, const char *nome, const char *stato = "A")
    {
        tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                    {"NumRif", numRif},
                                    {"FEHubInvio", QString::fromUtf8(stato)},
                                    {"FEFileXML", QString::fromUtf8(nome)}});
    }
    EsitoHub sposta(const QString &cartellaUscita)
    {
        return spostaFileHub(hub, cartellaUscita, db, chiaveDb);
    }
    QString stati()
    {
        return tdb
            .valore(QStringLiteral("SELECT group_concat(FEHubInvio, ',') FROM (SELECT "
                                   "FEHubInvio FROM FatTestFE ORDER BY NumRif)"))
            .toString();
    }

    QTemporaryDir cartella;
    QString hub = cartella.filePath(QStringLiteral("hub"));
    QString uscita = cartella.filePath(QStringLiteral("uscita/nuova"));
    sc_test::TestDb tdb;
    GestDatabase db;
    QString chiaveDb;
};

TEST_F(HubInvioTest, NameTakenInTheOutboxGetsASuffixAndNothingIsOverwritten)
{
    QDir().mkpath(uscita);
    sc_test::writeBytes(in(uscita, "IT01.hub"), "vecchio");
    sc_test::writeBytes(in(uscita, "IT01_1.hub"), "vecchio 1");
    sc_test::writeBytes(in(hub, "IT01.hub"), "nuovo");
    segna(1, "it01.HUB");

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(1, esito.inviati);
    EXPECT_EQ(QByteArray("vecchio"), sc_test::readBytes(in(uscita, "IT01.hub")));
    EXPECT_EQ(QByteArray("nuovo"), sc_test::readBytes(in(uscita, "IT01_2.hub")));
    EXPECT_EQ(QStringLiteral("I"), stati());
}

TEST_F(HubInvioTest, OnlyRegularHubFilesAreMovedAndTheOutboxIsCreated)
{
    sc_test::writeBytes(in(hub, "A.hub"), "a");
    sc_test::writeBytes(cartella.filePath(QStringLiteral("fuori.hub")), "fuori");
    QFile::link(cartella.filePath(QStringLiteral("fuori.hub")), in(hub, "collegamento.hub"));
    QDir().mkpath(in(hub, "cartella.hub"));
    sc_test::writeBytes(in(hub, "B.hub.bak"), "b");
    segna(1, "A.hub");
    segna(2, "collegamento.hub");
    segna(3, "cartella.hub");

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(1, esito.inviati);
    EXPECT_EQ(QStringList{QStringLiteral("A.hub")}, QDir(uscita).entryList(QDir::Files));
    EXPECT_TRUE(QFile::exists(cartella.filePath(QStringLiteral("fuori.hub"))));
    EXPECT_EQ(QStringLiteral("I,A,A"), stati());
}

TEST_F(HubInvioTest, FilesNoRecordMarksStayWhereTheyAre)
{
    // A pre-print's copy, a document of an interrupted run, a document already transferred.
    sc_test::writeBytes(in(hub, "PRESTAMPA.hub"), "p");
    sc_test::writeBytes(in(hub, "INTERROTTO.hub"), "i");
    sc_test::writeBytes(in(hub, "GIA.hub"), "g");
    sc_test::writeBytes(in(hub, "BUONO.hub"), "b");
    segna(1, "GIA.hub", "I");
    segna(2, "BUONO.hub", "a");
    segna(3, "MANCA.hub");

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(1, esito.inviati);
    EXPECT_EQ(QStringList{QStringLiteral("BUONO.hub")}, QDir(uscita).entryList(QDir::Files));
    EXPECT_EQ((QStringList{QStringLiteral("GIA.hub"), QStringLiteral("INTERROTTO.hub"),
                           QStringLiteral("PRESTAMPA.hub")}),
              esito.nonSegnati);
    EXPECT_EQ(3, QDir(hub).entryList(QDir::Files).size());
    EXPECT_EQ(QStringLiteral("I,I,A"), stati());
}

// A hand-over stopped between its two records: a record left being sent whose file was moved is
// finished and its file not sent again; one whose file is still here is sent.
TEST_F(HubInvioTest, AHandOverStoppedHalfwayIsFinishedNeverSentTwice)
{
    QDir().mkpath(uscita);
    sc_test::writeBytes(in(uscita, "MOSSO.hub"), "mosso");
    sc_test::writeBytes(in(hub, "RIMASTO.hub"), "rimasto");
    segna(1, "MOSSO.hub", "T");
    segna(2, "RIMASTO.hub", "T");

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(1, esito.inviati);
    EXPECT_EQ((QStringList{QStringLiteral("MOSSO.hub"), QStringLiteral("RIMASTO.hub")}),
              QDir(uscita).entryList(QDir::Files));
    EXPECT_EQ(QStringLiteral("I,I"), stati());
}

TEST_F(HubInvioTest, MissingFoldersAndAnUnreadableDatabaseAreReported)
{
    const EsitoHub senzaHub =
        spostaFileHub(cartella.filePath(QStringLiteral("manca")), uscita, db, chiaveDb);
    const EsitoHub senzaUscita = sposta(QString());
    sc_test::writeBytes(in(hub, "A.hub"), "a");
    tdb.esegui(QStringLiteral("DROP TABLE FatTestFE"));
    const EsitoHub senzaTabella = sposta(uscita);

    EXPECT_EQ(2, senzaHub.codice);
    EXPECT_EQ(3, senzaUscita.codice);
    EXPECT_EQ(4, senzaTabella.codice);
    EXPECT_EQ(0, senzaHub.inviati);
    EXPECT_TRUE(QFile::exists(in(hub, "A.hub")));
}

} // namespace
