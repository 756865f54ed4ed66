/*
 * Tests of PrendeNumeroFattura, which moves the 2024 sales-register counter in LibriIva or, for
 * some prefixes, in Numeratori, and of the log written while the counter is held elsewhere. The
 * numera helper turns the engine's answer into one integer: the number on success, the negated
 * result on failure. In pre-print mode it gives the number only when the result equals it.
 * NumeratoreOccupatoTest holds the register from the test's own connection before each test, so
 * the engine's tries fail until libera lets it go. The engine's dopoLog hook runs after each log
 * record, which is where tests release it.
 */
#include "MotoreFixture.h"
#include "runtime/VbDate.h"
#include "suite/db/Transazioni.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

vb::Date data(int anno, int mese, int giorno)
{
    return vb::Date::fromQDate(QDate(anno, mese, giorno));
}

} // namespace

class NumerazioneTest : public MotoreTest
{
protected:
    explicit NumerazioneTest(
        sc_test::TestDb::Motore motoreDb = sc_test::TestDb::motorePredefinito())
        : MotoreTest(motoreDb)
    {
        motore.otDataStampa = data(2024, 3, 12);
        motore.msPreDoc = u""_s;
    }

    // Reads one column of the 2024 sales-register row of a prefix.
    QVariant libro(const QString &colonna, const QString &pref = QString())
    {
        return tdb.valore(u"SELECT "_s + colonna
                          + u" FROM LibriIva WHERE Anno = 2024 AND TipoReg = 'V' AND Pref = '"_s
                          + pref + u"'"_s);
    }
    int numera(bool notaCred = false, bool preStampa = false)
    {
        qint32 numero = 0;
        // Works on year 2024, the engine's prefix and register "V".
        const int esito =
            motore.PrendeNumeroFattura(2024, motore.msPreDoc, numero, u"V"_s, notaCred, preStampa);
        // In pre-print the result is the number itself, so a mismatch returns -1000.
        if (preStampa)
            return esito == numero ? numero : -1000;
        // Example: a result of 0 with number 11 gives 11; a result of 2 gives -2.
        return esito == 0 ? numero : -esito;
    }
};

TEST_F(NumerazioneTest, FirstInvoiceOfAYearAddsTheRegister)
{
    // The first number creates the register row: NumDoc 1, NumDocNC 0, last date the print date.
    EXPECT_EQ(1, numera());
    EXPECT_EQ(1, libro(u"NumDoc"_s).toInt());
    EXPECT_EQ(0, libro(u"NumDocNC"_s).toInt());
    EXPECT_EQ(QDate(2024, 3, 12), libro(u"DataUltDoc"_s).toDate());
    EXPECT_EQ(2, numera());
    EXPECT_EQ(u"AvviaStampa"_s, motore.NomeProcCorrente) << "the counters' name ends with them";
}

TEST_F(NumerazioneTest, CreditNotesNumberedApartMoveOnlyTheirCounter)
{
    tdb.inserisci(
        "LibriIva",
        {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}, {"NumDoc", 10}, {"NumDocNC", 3}});
    // Separate numbering on ("s"): the credit note moves NumDocNC from 3 to 4 and leaves NumDoc at
    // 10.
    menu.impostaValore(u"Ditta.NumNCSepar"_s, u"s"_s);
    EXPECT_EQ(4, numera(true));
    EXPECT_EQ(10, libro(u"NumDoc"_s).toInt());
    EXPECT_EQ(QDate(2024, 3, 12), libro(u"DataUltDocNC"_s).toDate());

    menu.impostaValore(u"Ditta.NumNCSepar"_s, u"N"_s);
    // Separate numbering off: the credit note takes NumDoc 11, and NumDocNC stays 4.
    EXPECT_EQ(11, numera(true));
    EXPECT_EQ(4, libro(u"NumDocNC"_s).toInt());
}

TEST_F(NumerazioneTest, PrintDateBeforeTheLastDocumentIsRefused)
{
    tdb.inserisci("LibriIva", {{"Anno", 2024},
                               {"TipoReg", u"V"_s},
                               {"Pref", u""_s},
                               {"NumDoc", 10},
                               {"DataUltDoc", QDate(2024, 3, 12)},
                               {"NumDocNC", 3},
                               {"DataUltDocNC", QDate(2024, 3, 12)}});
    menu.impostaValore(u"Ditta.NumNCSepar"_s, u"S"_s);
    // A print date of 10 March before the last documents of 12 March is refused for both counters,
    // with one entry each and no number taken.
    motore.otDataStampa = data(2024, 3, 10);
    EXPECT_EQ(-2, numera());
    EXPECT_EQ(-2, numera(true));
    EXPECT_EQ(u"Errore n°0 : Data di stampa antecedente alla data dell'ultima Fattura stampata in "
              "Prende Numero Fattura di Zorna\r\n"
              "Errore n°0 : Data di stampa antecedente alla data dell'ultima Nota di Credito  "
              "stampata in Prende Numero Fattura di Zorna\r\n"_s,
              motore.msErrori);
    EXPECT_EQ(10, libro(u"NumDoc"_s).toInt());

    // With msDataDoc "S" the numbering goes on and the print date moves up to the last document's
    // date.
    motore.msDataDoc = u"S"_s;
    EXPECT_EQ(11, numera());
    EXPECT_EQ(data(2024, 3, 12), motore.otDataStampa);

    motore.msDataDoc.clear();
    EXPECT_EQ(12, numera()); // equal dates pass
}

// Both engines number a self-billing invoice on the counter of its prefix, so the number it
// prints is the one its document carries and no two invoices of one prefix share a number.
TEST_F(NumerazioneTest, SelfBillingIsNumberedOnTheCounterOfItsPrefix)
{
    motore.mbAutofattura = true;
    motore.msPreDoc = u"AF"_s;
    // Numeratori rows that the self-billing invoice must leave untouched: both stay 41.
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC0003"_s}, {"Numero", 41}});
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFCAF"_s}, {"Numero", 41}});
    EXPECT_EQ(1, numera());
    EXPECT_EQ(2, numera());
    // The numbers come from the register row of prefix "AF".
    EXPECT_EQ(2, libro(u"NumDoc"_s, u"AF"_s).toInt());
    EXPECT_EQ(41, tdb.valore(u"SELECT MAX(Numero) FROM Numeratori"_s).toInt());

    // The prefix "§" is numbered on Numeratori, self-billing or not.
    motore.msPreDoc = u"§"_s;
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC§"_s}, {"Numero", 6}});
    // The § counter in Numeratori goes 6 → 7: pre-print reads 7 without writing, and the real
    // numbering then takes 7 and 8.
    EXPECT_EQ(7, numera(false, true)); // pre-print: read only
    EXPECT_EQ(7, numera());
    motore.mbAutofattura = false;
    EXPECT_EQ(8, numera());
    EXPECT_EQ(8, tdb.valore(u"SELECT Numero FROM Numeratori WHERE Codice = 'AFC§'"_s).toInt());
    // No register row is created for "§".
    EXPECT_FALSE(libro(u"NumDoc"_s, u"§"_s).isValid());
}

// Another user holds the register: on SQLite the whole database (BEGIN IMMEDIATE), on a server
// database the register's row (SELECT ... FOR UPDATE), whose log goes to the folder setting.
class NumeratoreOccupatoTest : public NumerazioneTest
{
protected:
    explicit NumeratoreOccupatoTest(
        sc_test::TestDb::Motore motoreDb = sc_test::TestDb::motorePredefinito())
        : NumerazioneTest(motoreDb)
    {
        // No database file means no server to run on; occupato false keeps the destructor from
        // rolling back.
        if (tdb.percorso().isEmpty()) {
            occupato = false; // skipped: no database server
            return;
        }
        // The engine's connection waits 20 for the held register before a try fails.
        db.ImpostaAttesaBlocco(Programma().sIdDbAzienda, 20);
        motore.mbLogCancNumDoc = true;
        if (!tdb.postgres()) {
            // On SQLite the test's connection takes the write lock on the whole database.
            tdb.esegui(u"BEGIN IMMEDIATE"_s);
            return;
        }
        // On PostgreSQL the log goes to the temporary folder, and the register row with NumDoc 10
        // is held by a row lock inside an open transaction.
        menu.impostaPersonale(u"Fatture"_s, u"DirLogCancNumDoc"_s, log.path());
        tdb.inserisci("LibriIva", {{"Anno", 2024},
                                   {"TipoReg", u"V"_s},
                                   {"Pref", u""_s},
                                   {"NumDoc", 10},
                                   {"NumDocNC", 0}});
        tdb.esegui(u"BEGIN"_s);
        tdb.valore(u"SELECT NumDoc FROM LibriIva WHERE Anno = 2024 FOR UPDATE"_s);
    }
    ~NumeratoreOccupatoTest() override
    {
        // prova is used for the rollback, and only while the register is still held.
        if (occupato)
            tdb.prova(u"ROLLBACK"_s);
    }
    void libera()
    {
        tdb.esegui(u"ROLLBACK"_s);
        occupato = false;
    }
    // Records end with CRLF; empty pieces are dropped, and a missing log gives an empty list.
    QStringList righeLog()
    {
        QFile f(MotoreFattureBase::FileLogCancNumDoc());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    }
    QTemporaryDir log;
    bool occupato = true;
};

TEST_F(NumeratoreOccupatoTest, SixFailuresGiveFiveLogRecordsAndTheEntry)
{
    EXPECT_EQ(-2, numera());
    const QStringList righe = righeLog();
    // Ten lines are five records of two lines each, one record per failed try that is retried.
    ASSERT_EQ(10, righe.size());
    // The first line carries the try, the document number and the print date, and the second the
    // retry text followed by the user.
    EXPECT_TRUE(righe[0].contains(u"Tentativi 1Num. Doc.:0data: 12/03/2024"_s))
        << righe[0].toStdString();
    EXPECT_EQ(u"Ritenta scrittura numeratoreMROSSI"_s, righe[1]);
    EXPECT_TRUE(righe[8].contains(u"Tentativi 5Num. Doc.:"_s));
    EXPECT_TRUE(motore.msErrori.startsWith(u"Errore n°3260 : Numeratore Fatture in uso ("_s))
        << motore.msErrori.toStdString();
    // The held register counts as one error code.
    EXPECT_EQ(1, motore.miNumErrCodice);
    EXPECT_EQ(u"logCancNumDoc_7.txt"_s,
              QFileInfo(MotoreFattureBase::FileLogCancNumDoc()).fileName());
    // On SQLite the log lies next to the database file.
    EXPECT_EQ(QFileInfo(tdb.percorso()).absolutePath(),
              QFileInfo(MotoreFattureBase::FileLogCancNumDoc()).absolutePath());
}

TEST_F(NumeratoreOccupatoTest, ACounterFreedAfterTheThirdTryIsNumbered)
{
    // Releasing after the third record lets the fourth try succeed: three records, six lines.
    motore.dopoLog = [&](qint16 tentativo) {
        if (tentativo == 3)
            libera();
    };
    EXPECT_EQ(1, numera());
    EXPECT_EQ(6, righeLog().size());
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(1, libro(u"NumDoc"_s).toInt());
}

TEST_F(NumeratoreOccupatoTest, NoLogWhenTheOptionIsOff)
{
    motore.mbLogCancNumDoc = false;
    EXPECT_EQ(-2, numera());
    EXPECT_FALSE(QFile::exists(MotoreFattureBase::FileLogCancNumDoc()));
}

TEST_F(NumerazioneTest, AnUnwritableLogIsShownAndTheNumberingGoesOn)
{
    motore.mbLogCancNumDoc = true;
    // A database path under a folder that does not exist makes the log file unwritable.
    Programma().NomeDbAzienda = u"/cartella/che/non/esiste/azienda.db"_s;
    motore.ScriviLogCancNumDoc(1, 0, motore.otDataStampa);
    ASSERT_EQ(1, messaggi.messaggi().size());
    // The failure is shown as a message to the user and does not raise.
    EXPECT_TRUE(messaggi.messaggi()[0].testo.startsWith(u"Errore(75): "_s))
        << messaggi.messaggi()[0].testo.toStdString();
}

TEST_F(NumerazioneTest, NumberingInsideTheCallersTransactionIsUndoneWithIt)
{
    {
        // The transaction is never confirmed, so leaving the block undoes the number with it.
        Transazione numerazione(db, Programma().sIdDbAzienda);
        EXPECT_EQ(1, numera());
        // Numbering neither commits nor closes the caller's transaction.
        EXPECT_EQ(1, db.LivelloTrans(Programma().sIdDbAzienda));
    }
    EXPECT_FALSE(libro(u"NumDoc"_s).isValid());
}

TEST_F(NumerazioneTest, ServerDatabaseLogsIntoTheFolderSetting)
{
    // A connection string instead of a file: the log goes to SC_OUTPUT_DIR until the folder
    // setting is given, which then wins.
    Programma().NomeDbAzienda = u"ODBC;DSN=azienda"_s;
    qputenv("SC_OUTPUT_DIR", tdb.percorso().toUtf8() + ".uscita");
    EXPECT_EQ(QString::fromUtf8(qgetenv("SC_OUTPUT_DIR")) + u"/logCancNumDoc_7.txt"_s,
              MotoreFattureBase::FileLogCancNumDoc());
    menu.impostaPersonale(u"Fatture"_s, u"DirLogCancNumDoc"_s, u"/var/log/fatture"_s);
    EXPECT_EQ(u"/var/log/fatture/logCancNumDoc_7.txt"_s, MotoreFattureBase::FileLogCancNumDoc());
    qunsetenv("SC_OUTPUT_DIR");
}

// On a server database each try waits for the row in its own savepoint, gets 3260 and is logged
// as on SQLite.
class RegistroOccupatoPostgresTest : public NumeratoreOccupatoTest
{
protected:
    RegistroOccupatoPostgresTest()
        : NumeratoreOccupatoTest(sc_test::TestDb::Motore::Postgres)
    {}
};

TEST_F(RegistroOccupatoPostgresTest, SixFailuresGiveFiveLogRecordsAndTheEntry)
{
    EXPECT_EQ(-2, numera());

    const QStringList righe = righeLog();
    ASSERT_EQ(10, righe.size());
    EXPECT_TRUE(righe[0].contains(u"Tentativi 1Num. Doc.:"_s)) << righe[0].toStdString();
    EXPECT_EQ(u"Ritenta scrittura numeratoreMROSSI"_s, righe[1]);
    EXPECT_TRUE(motore.msErrori.startsWith(u"Errore n°3260 : Numeratore Fatture in uso ("_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(log.filePath(u"logCancNumDoc_7.txt"_s), MotoreFattureBase::FileLogCancNumDoc());
    // No transaction is left open after the failed tries.
    EXPECT_EQ(0, db.LivelloTrans(Programma().sIdDbAzienda));
}

TEST_F(RegistroOccupatoPostgresTest, ARegisterFreedAfterTheThirdTryIsNumberedInsideTheCallers)
{
    motore.dopoLog = [&](qint16 tentativo) {
        if (tentativo == 3)
            libera();
    };
    {
        // The caller's transaction stays usable across the failed tries: each was its own
        // savepoint.
        Transazione stampa(db, Programma().sIdDbAzienda);
        db.Esegui(Programma().sIdDbAzienda, u"UPDATE FatTest SET Stato = 'S' WHERE NumRif = 57"_s);
        // 11 follows the NumDoc 10 that the fixture wrote before holding the row.
        EXPECT_EQ(11, numera());
        EXPECT_EQ(1, db.LivelloTrans(Programma().sIdDbAzienda));
        // Confirming commits the number together with the caller's own update.
        stampa.conferma();
    }
    EXPECT_EQ(6, righeLog().size());
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(11, libro(u"NumDoc"_s).toInt());
    // The failed tries took nothing of the caller's own work with them.
    EXPECT_EQ(u"S"_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 57"_s).toString());
}
