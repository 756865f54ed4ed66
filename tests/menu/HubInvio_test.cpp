#include "HubInvio.h"
#include "suite/db/GestDatabase.h"
#include "support/DiscoPiccolo.h"
#include "support/TestDb.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>

using namespace Qt::StringLiterals;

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
// finished and its file not sent again; one whose file is still here is sent. A copy to another
// file system stopped once renamed into place, before its document went, is sent too, not sent
// again under another name, whether it took the document's name or, that name being taken, the
// next free one; the name aside of a copy stopped before its rename goes.
TEST_F(HubInvioTest, AHandOverStoppedHalfwayIsFinishedNeverSentTwice)
{
    QDir().mkpath(uscita);
    sc_test::writeBytes(in(uscita, "MOSSO.hub"), "mosso");
    sc_test::writeBytes(in(hub, "RIMASTO.hub"), "rimasto");
    sc_test::writeBytes(in(uscita, "COPIATO.hub"), "copiato");
    sc_test::writeBytes(in(hub, "COPIATO.hub"), "copiato");
    sc_test::writeBytes(in(uscita, "ALTRO.hub"), "altro");
    sc_test::writeBytes(in(hub, "ALTRO.hub"), "altro, nuovo");
    sc_test::writeBytes(in(uscita, "RIMASTO.hub.k3f9.tmp"), "rima");
    // Copied beside another document of its name, then stopped before its removal.
    sc_test::writeBytes(in(uscita, "ACCANTO.hub"), "un altro documento");
    sc_test::writeBytes(in(uscita, "ACCANTO_1.hub"), "accanto");
    sc_test::writeBytes(in(hub, "ACCANTO.hub"), "accanto");
    segna(1, "MOSSO.hub", "T");
    segna(2, "RIMASTO.hub", "T");
    segna(3, "COPIATO.hub", "T");
    segna(4, "ALTRO.hub", "T");
    segna(5, "ACCANTO.hub", "T");

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(4, esito.inviati);
    EXPECT_TRUE(esito.completo());
    // Another document under the name already in the outbox is sent beside it.
    EXPECT_EQ((QStringList{QStringLiteral("ACCANTO.hub"), QStringLiteral("ACCANTO_1.hub"),
                           QStringLiteral("ALTRO.hub"), QStringLiteral("ALTRO_1.hub"),
                           QStringLiteral("COPIATO.hub"), QStringLiteral("MOSSO.hub"),
                           QStringLiteral("RIMASTO.hub")}),
              QDir(uscita).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QByteArray("altro, nuovo"), sc_test::readBytes(in(uscita, "ALTRO_1.hub")));
    EXPECT_EQ(QByteArray("un altro documento"), sc_test::readBytes(in(uscita, "ACCANTO.hub")));
    EXPECT_EQ(QStringList(), QDir(hub).entryList(QDir::Files));
    EXPECT_EQ(QStringLiteral("I,I,I,I,I"), stati());
}

// A marked document whose file was deleted from the hub folder, or emptied, cannot go: it is not
// sent, its record stays "A" (one left being sent with an empty file is marked "A" again), the
// empty file stays in place, and each is named with its reason and what brings it back; such
// documents do not make the hand-over incomplete, since no retry brings their file back. The
// other documents go, each once; once a reprint writes a file again, it goes too.
TEST_F(HubInvioTest, ADocumentWhoseFileIsMissingOrEmptyIsNamedAndStaysMarked)
{
    sc_test::writeBytes(in(hub, "BUONO1.hub"), "uno");
    sc_test::writeBytes(in(hub, "VUOTO.hub"), "");
    sc_test::writeBytes(in(hub, "BUONO2.hub"), "due");
    sc_test::writeBytes(in(hub, "VUOTOT.hub"), "");
    segna(1, "BUONO1.hub");
    segna(2, "MANCA.hub");
    segna(3, "VUOTO.hub");
    segna(4, "BUONO2.hub");
    segna(5, "VUOTOT.hub", "T");
    segna(6, "MOSSO.hub", "T");
    const QString testoGuasti =
        u": MANCA.hub (fattura n.rif 2 anno 2024) - file mancante nella cartella dell'Hub: "
        "ristampare la fattura dalla finestra Fattura Elettronica (Ristampa) per scriverlo di "
        "nuovo; VUOTO.hub (fattura n.rif 3 anno 2024), VUOTOT.hub (fattura n.rif 5 anno 2024) - "
        "file vuoti nella cartella dell'Hub: ristampare le fatture dalla finestra Fattura "
        "Elettronica (Ristampa) per scriverli di nuovo"_s;
    const auto guasti = [](const EsitoHub &e) {
        QStringList nomi;
        for (const DocumentoHubGuasto &g : e.guasti)
            nomi << g.file + u' ' + g.numRif.toText()
                        + (g.guasto == GuastoDocumentoHub::FileVuoto ? u" vuoto"_s
                                                                     : u" mancante"_s);
        return nomi;
    };
    const QStringList attesi{u"MANCA.hub 2 mancante"_s, u"VUOTO.hub 3 vuoto"_s,
                             u"VUOTOT.hub 5 vuoto"_s};

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(2, esito.inviati);
    EXPECT_EQ(attesi, guasti(esito));
    EXPECT_TRUE(esito.nonInviati.isEmpty());
    EXPECT_TRUE(esito.completo());
    EXPECT_EQ(testoGuasti, esito.testo);
    EXPECT_EQ((QStringList{u"BUONO1.hub"_s, u"BUONO2.hub"_s}),
              QDir(uscita).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ((QStringList{u"VUOTO.hub"_s, u"VUOTOT.hub"_s}),
              QDir(hub).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(u"I,A,A,I,A,I"_s, stati());

    // Another hand-over sends nothing twice and names them again.
    const EsitoHub ancora = sposta(uscita);
    EXPECT_EQ(0, ancora.inviati);
    EXPECT_EQ(attesi, guasti(ancora));
    EXPECT_EQ(testoGuasti, ancora.testo);
    EXPECT_EQ(2, QDir(uscita).entryList(QDir::Files).size());

    // A reprint writes the missing file and the empty one again: they go.
    sc_test::writeBytes(in(hub, "MANCA.hub"), "ristampato");
    sc_test::writeBytes(in(hub, "VUOTO.hub"), "ristampato");
    const EsitoHub dopo = sposta(uscita);
    EXPECT_EQ(2, dopo.inviati);
    EXPECT_EQ(QStringList{u"VUOTOT.hub 5 vuoto"_s}, guasti(dopo));
    EXPECT_EQ(QByteArray("ristampato"), sc_test::readBytes(in(uscita, "MANCA.hub")));
    EXPECT_EQ(u"I,I,I,I,A,I"_s, stati());
}

/// An outbox on a small file system of its own: every document is copied there, none renamed.
struct UscitaPiccola
{
    const char *nome;
    qint64 dimensione;    ///< of the file system, in bytes
    bool pienoPrima;      ///< filled up before the hand-over
    int attesiInviatiMin; ///< documents that fit, at least
    int attesiInviatiMax; ///< and at most
};

/// Fills a file system up: writes a file there until the disk refuses more.
void riempi(const QString &cartella)
{
    QFile f(QDir(cartella).filePath(QStringLiteral("riempitivo")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray blocco(4096, 'x');
    while (f.write(blocco) == blocco.size() && f.flush()) {
    }
    f.close();
}

// Each document goes whole or stays: on a file system that fills up mid-way (the documents under
// 16 KB too), a document the outbox refuses stays in the hub folder with its record "A", is named
// with the cause among those not sent, and leaves nothing in the outbox; those sent are there
// byte for byte.
TEST_F(HubInvioTest, AnOutboxOnAnotherFileSystemTakesEachDocumentWholeOrLeavesItMarked)
{
    const QList<UscitaPiccola> casi = {
        {"room for every document", 1024 * 1024, false, 6, 6},
        {"a file system that fills up mid-way", 64 * 1024, false, 1, 5},
        {"a full file system", 64 * 1024, true, 0, 0},
    };
    for (const UscitaPiccola &caso : casi) {
        SCOPED_TRACE(caso.nome);
        sc_test::DiscoPiccolo disco(caso.dimensione);
        SC_ESCI_SENZA_DISCO_PICCOLO(disco);
        const QString uscitaPiccola = disco.percorso() + QStringLiteral("/uscita");
        ASSERT_TRUE(QDir().mkpath(uscitaPiccola));
        if (caso.pienoPrima) {
            ASSERT_NO_FATAL_FAILURE(riempi(disco.percorso()));
        }
        tdb.esegui(QStringLiteral("DELETE FROM FatTestFE"));
        QHash<QString, QByteArray> contenuti;
        for (int n = 1; n <= 6; ++n) {
            const QByteArray nome = "IT01_0000" + QByteArray::number(n) + ".hub";
            // 14 KB each, the last 3 KB: four fill 64 KB.
            const QByteArray contenuto(n < 6 ? 14000 : 3000, char('a' + n));
            ASSERT_TRUE(sc_test::writeBytes(in(hub, nome.constData()), contenuto));
            contenuti.insert(QString::fromUtf8(nome), contenuto);
            segna(n, nome.constData());
        }

        const EsitoHub esito = sposta(uscitaPiccola);

        EXPECT_EQ(0, esito.codice);
        EXPECT_GE(esito.inviati, caso.attesiInviatiMin);
        EXPECT_LE(esito.inviati, caso.attesiInviatiMax);
        EXPECT_EQ(6, esito.inviati + esito.nonInviati.size());
        EXPECT_EQ(esito.nonInviati.isEmpty(), esito.completo());
        const QStringList inUscita = QDir(uscitaPiccola).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(esito.inviati, inUscita.size()) << inUscita.join(u' ').toStdString();
        QStringList attesi;
        for (int n = 1; n <= 6; ++n) {
            const QString nome = QStringLiteral("IT01_0000%1.hub").arg(n);
            const bool nonInviato = esito.nonInviati.contains(nome);
            attesi << (nonInviato ? QStringLiteral("A") : QStringLiteral("I"));
            const QString dove = nonInviato ? hub : uscitaPiccola;
            EXPECT_EQ(contenuti.value(nome), sc_test::readBytes(QDir(dove).filePath(nome)))
                << nome.toStdString();
            EXPECT_EQ(nonInviato, !inUscita.contains(nome)) << nome.toStdString();
        }
        EXPECT_EQ(attesi.join(u','), stati());
        for (const QString &causa : esito.causeNonInviati)
            EXPECT_TRUE(causa.startsWith(QStringLiteral("spazio su disco esaurito")))
                << causa.toStdString();
        if (!esito.nonInviati.isEmpty()) {
            EXPECT_TRUE(esito.testo.startsWith(QStringLiteral(": ") + esito.nonInviati.first()))
                << esito.testo.toStdString();
            EXPECT_TRUE(esito.testo.contains(QStringLiteral(" - spazio su disco esaurito")))
                << esito.testo.toStdString();
        }
        // With room again, the documents left are sent, each once.
        if (!disco.ridimensiona(1024 * 1024))
            ADD_FAILURE() << "tmpfs non ridimensionato";
        const EsitoHub dopo = sposta(uscitaPiccola);
        EXPECT_TRUE(dopo.completo()) << dopo.testo.toStdString();
        EXPECT_EQ(6, QDir(uscitaPiccola).entryList(QDir::Files).size());
        EXPECT_EQ(QStringLiteral("I,I,I,I,I,I"), stati());
        EXPECT_TRUE(QDir(hub).entryList(QDir::Files).isEmpty());
    }
}

/// A file system that says it wrote a block whole while it kept it short of its last bytes.
qint64 scritturaCorta(QFile &copia, const QByteArray &blocco)
{
    copia.write(blocco.left(blocco.size() - 3));
    return blocco.size();
}

// A copy that comes out shorter than its document, every write reported whole, never takes the
// document's place: the document stays marked in the hub folder, the outbox keeps nothing of it,
// and the cause says how much was copied.
TEST_F(HubInvioTest, ACopyThatComesOutShortLeavesTheDocumentInPlaceAndMarked)
{
    sc_test::DiscoPiccolo disco(1024 * 1024);
    SC_ESCI_SENZA_DISCO_PICCOLO(disco);
    const QString uscitaAltrove = disco.percorso() + QStringLiteral("/uscita");
    sc_test::writeBytes(in(hub, "CORTO.hub"), QByteArray(5000, 'c'));
    segna(1, "CORTO.hub");
    struct Ripristino
    {
        ~Ripristino() { ImpostaScritturaCopiaHub(nullptr); }
    } ripristino;
    ImpostaScritturaCopiaHub(&scritturaCorta);

    const EsitoHub esito = sposta(uscitaAltrove);

    EXPECT_EQ(0, esito.codice);
    EXPECT_EQ(0, esito.inviati);
    EXPECT_EQ(QStringList{QStringLiteral("CORTO.hub")}, esito.nonInviati);
    EXPECT_EQ(QStringList{QStringLiteral("copia incompleta (4997 byte di 5000)")},
              esito.causeNonInviati);
    EXPECT_EQ(QByteArray(5000, 'c'), sc_test::readBytes(in(hub, "CORTO.hub")));
    EXPECT_EQ(QStringList(), QDir(uscitaAltrove).entryList(QDir::Files | QDir::Hidden));
    EXPECT_EQ(QStringLiteral("A"), stati());
}

// A document that another hand-over holds past the wait is not waited for without end: it stays
// marked, named with the cause, and the other documents go.
TEST_F(HubInvioTest, ADocumentHeldByAnotherHandOverPastTheWaitStaysMarked)
{
    sc_test::writeBytes(in(hub, "TENUTO.hub"), "tenuto");
    sc_test::writeBytes(in(hub, "LIBERO.hub"), "libero");
    segna(1, "TENUTO.hub");
    segna(2, "LIBERO.hub");
    // The other hand-over's hold: a lock on its own open file.
    QFile altro(in(hub, "TENUTO.hub"));
    ASSERT_TRUE(altro.open(QIODevice::ReadOnly));
    ASSERT_EQ(0, ::flock(altro.handle(), LOCK_EX));
    struct Ripristino
    {
        ~Ripristino() { ImpostaAttesaDocumentoHub(AttesaDocumentoHubMs); }
    } ripristino;
    ImpostaAttesaDocumentoHub(200);

    const EsitoHub esito = sposta(uscita);

    EXPECT_EQ(1, esito.inviati);
    EXPECT_EQ(QStringList{QStringLiteral("TENUTO.hub")}, esito.nonInviati);
    EXPECT_EQ(QStringList{QStringLiteral("file in uso da un altro invio all'HUB")},
              esito.causeNonInviati);
    EXPECT_FALSE(esito.completo());
    EXPECT_TRUE(QFile::exists(in(hub, "TENUTO.hub")));
    EXPECT_EQ(QStringList{QStringLiteral("LIBERO.hub")}, QDir(uscita).entryList(QDir::Files));
    EXPECT_EQ(QStringLiteral("A,I"), stati());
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
