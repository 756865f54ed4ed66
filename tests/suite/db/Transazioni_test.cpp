/*
 * Exercises transaction control on GestDatabase: the Transazione guard, which rolls back unless
 * conferma is called before it ends; nested IniziaTrans calls, where an inner level can be undone
 * alone; the free procedures, which act on an installed manager or on one passed in; the
 * SincroniaRimandata guard, which lowers SQLite's sync level while it lives; and RiparaDatabase's
 * answers for sound, damaged and unreadable files. Each fixture test gets a fresh TestDb, a second
 * connection to it through db, and counts rows through the TestDb's own connection.
 */
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/RiparaDatabase.h"
#include "suite/db/Transazioni.h"
#include "support/TestDb.h"
#include "support/vbtest.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TransazioniTest : public testing::Test
{
protected:
    // Calls GestDatabase::ripristina after every test, so the manager installed through installa
    // in the procedures test does not reach later tests.
    ~TransazioniTest() override { GestDatabase::ripristina(); }

    int righe() { return tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt(); }
    QString blocco(int numero)
    {
        // Repeating a number repeats the key: a second blocco(1) fails, which the tests use to
        // force an error partway through a transaction.
        return u"INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('F', 2024, %1)"_s.arg(numero);
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    // Relies on declaration order: tdb and db are built before k, so the file exists and the
    // manager is ready when it is opened.
    QString k = db.ApriDatabase(tdb.percorso());
};

} // namespace

TEST_F(TransazioniTest, TheGuardRollsBackWhenAStatementFailsHalfWay)
{
    // The third insert throws before conferma, so t's destructor runs during unwinding and rolls
    // back both earlier rows; errorOf then yields the thrown code.
    const long errore = vbtest::errorOf([&] {
        Transazione t(db);
        db.Esegui(k, blocco(1));
        db.Esegui(k, blocco(2));
        db.Esegui(k, blocco(1)); // duplicate key
        t.conferma();
    });

    EXPECT_EQ(3022, errore);
    EXPECT_EQ(0, righe());
    EXPECT_EQ(0, db.LivelloTrans(k));
}

TEST_F(TransazioniTest, TheGuardRollsBackRecordsetWritesAndKeepsCommittedWork)
{
    GestRecordset rs;
    {
        // No conferma in this scope: the guard's end discards the row the recordset added.
        Transazione t(db);
        const QString r = rs.Apri(db, k, QString(), u"Select * from LockGest where 1=2"_s);
        rs.Aggiungi(r);
        rs.ImpostaValore(r, u"Tipo"_s, Variant(u"M"_s));
        rs.ImpostaValore(r, u"Anno"_s, Variant(2024));
        rs.ImpostaValore(r, u"NumReg"_s, Variant(3));
        rs.Aggiorna(r);
    }
    EXPECT_EQ(0, righe());

    {
        Transazione t(db, k);
        db.Esegui(k, blocco(4));
        t.conferma();
        EXPECT_FALSE(t.attiva());
    }
    EXPECT_EQ(1, righe());
}

TEST_F(TransazioniTest, NestedBeginsRollBackOnlyTheInnerWork)
{
    db.IniziaTrans(k);
    db.Esegui(k, blocco(1));
    db.IniziaTrans(k);
    db.Esegui(k, blocco(2));
    EXPECT_EQ(2, db.LivelloTrans(k));
    // AnnullaTrans at level 2 undoes only blocco(2); the outer ConfermaTrans then keeps blocco(1).
    db.AnnullaTrans(k);
    db.ConfermaTrans(k);

    EXPECT_EQ(1, righe());
    // At level 0 both ending calls raise an error instead of doing nothing.
    EXPECT_EQ(3034, vbtest::errorOf([&] { db.ConfermaTrans(k); }));
    EXPECT_EQ(3034, vbtest::errorOf([&] { db.AnnullaTrans(k); }));
}

TEST_F(TransazioniTest, TheProceduresWorkOnTheProgramsManagerAndCompanyDatabase)
{
    EXPECT_EQ(91, vbtest::errorOf([] { IniziaTransazione(); }));

    GestDatabase::installa(&db);
    // With a null manager pointer the call falls to the installed db; the level check below shows
    // it began on k.
    IniziaTransazione(Variant(0), Variant(true), nullptr, -1, QString());
    EXPECT_EQ(1, db.LivelloTrans(k));
    db.Esegui(k, blocco(1));
    AnnullaTransazione();
    EXPECT_EQ(0, db.LivelloTrans(k));
    EXPECT_EQ(0, righe());

    GestDatabase altro;
    const QString k2 = altro.ApriDatabase(tdb.percorso());
    IniziaTransazione(Variant(), Variant(true), &altro, 0, k2);
    altro.Esegui(k2, blocco(2));
    ConfermaTransazione(Variant(), Variant(true), &altro, 0, k2);
    EXPECT_EQ(1, righe());
}

namespace {

// The connection's own sync level ("PRAGMA synchronous": 1 NORMAL, 2 FULL).
int sincronia(GestDatabase &db, const QString &chiave)
{
    sqlite3_stmt *st = nullptr;
    int livello = -1;
    if (sqlite3_prepare_v2(db.connessione(chiave).sqlite, "PRAGMA synchronous", -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        livello = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return livello;
}

} // namespace

TEST_F(TransazioniTest, DeferredSyncLowersTheLevelForItsLifeAndNestsAndOutlivesErrors)
{
    if (db.Tipo(k) != TipoDb::SQLite)
        GTEST_SKIP() << "the sync level is SQLite's";
    const int pieno = sincronia(db, k);
    // Only a starting level above NORMAL lets the drop to 1 show.
    ASSERT_GT(pieno, 1);
    {
        const SincroniaRimandata esterna(db, k);
        EXPECT_EQ(1, sincronia(db, k));
        {
            const SincroniaRimandata interna(db);
            db.Esegui(k, blocco(1));
        }
        // The inner guard's end does not sync the outer guard's commits.
        EXPECT_EQ(1, sincronia(db, k));
        const long errore = vbtest::errorOf([&] {
            Transazione t(db, k);
            db.Esegui(k, blocco(2));
            db.Esegui(k, blocco(1)); // duplicate key
            t.conferma();
        });
        // The error unwinds the Transazione and rolls back blocco(2), but esterna stays in force
        // until its scope ends.
        EXPECT_EQ(3022, errore);
    }
    // Leaving esterna restores the full level; the one row left is blocco(1), run under the inner
    // guard.
    EXPECT_EQ(pieno, sincronia(db, k));
    // Commits made under the guard are commits like any other, for this user and another.
    EXPECT_EQ(1, righe());

    // An unbalanced end, and a guard whose database closes before it ends, change nothing.
    db.RimandaSincronia(k, false);
    EXPECT_EQ(pieno, sincronia(db, k));
    {
        const SincroniaRimandata guardia(db, k);
        db.ChiudiDatabase(k);
    }
    // ChiudiDatabase made the old key useless, so k is replaced by a fresh opening of the same
    // file, whose level is full again.
    k = db.ApriDatabase(tdb.percorso());
    EXPECT_EQ(pieno, sincronia(db, k));
}

TEST_F(TransazioniTest, DeferredSyncLeavesAReadOnlyOpeningAsItIs)
{
    if (db.Tipo(k) != TipoDb::SQLite)
        GTEST_SKIP() << "the sync level is SQLite's";
    // A read-only opening does not put the file in write-ahead-log mode: its level stays.
    const QString sola = db.ApriDatabase(tdb.percorso(), 0, false, true);
    const int pieno = sincronia(db, sola);
    {
        const SincroniaRimandata guardia(db, sola);
        EXPECT_EQ(pieno, sincronia(db, sola));
    }
    EXPECT_EQ(pieno, sincronia(db, sola));
}

TEST(RiparaDatabase, AnswersZeroForASoundOrRepairedDatabase)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(u"ditta.sqlite"_s);
    int paginaIndice = 0;
    {
        GestDatabase db;
        const QString k = db.CreaDatabase(percorso);
        db.Esegui(k, u"CREATE TABLE Righe (Numero INTEGER PRIMARY KEY, Testo TEXT)"_s);
        db.Esegui(k, u"CREATE INDEX RigheTesto ON Righe (Testo)"_s);
        db.IniziaTrans(k);
        for (int i = 1; i <= 2000; ++i)
            db.Esegui(k, u"INSERT INTO Righe VALUES (%1, 'riga numero %1')"_s.arg(i));
        db.ConfermaTrans(k);
        GestRecordset rs;
        const QString r = rs.Apri(
            db, k, QString(), u"SELECT rootpage FROM sqlite_master WHERE name = 'RigheTesto'"_s);
        // sqlite_master's rootpage is the number of the index's first page, counted from 1.
        paginaIndice = rs.Valore(r, u"rootpage"_s).toLong();
    }
    // The scope above has already destroyed rs and db, so their connection is gone before the file
    // is checked and overwritten.
    EXPECT_EQ(0, RiparaDatabase(percorso));

    // The index's first page is wiped: the check fails, the rows can still be read.
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1 and taken as 4096 bytes, so page 3 would begin at byte 8192.
    f.seek(qint64(paginaIndice - 1) * 4096);
    f.write(QByteArray(4096, '\0'));
    f.close();

    // 0 here means the file was repaired: the count below reads every row, and a file with the
    // .danneggiato suffix is left beside it.
    EXPECT_EQ(0, RiparaDatabase(percorso));
    GestDatabase db;
    const QString k = db.ApriDatabase(percorso);
    GestRecordset rs;
    const QString r =
        rs.Apri(db, k, QString(), u"SELECT count(*) AS n FROM Righe WHERE Testo >= 'riga'"_s);
    EXPECT_EQ(Variant(2000), rs.Valore(r, u"n"_s));
    EXPECT_TRUE(QFile::exists(percorso + u".danneggiato"_s));
}

TEST(RiparaDatabase, ReportsFilesItCannotRepair)
{
    QTemporaryDir cartella;
    const QString estraneo = cartella.filePath(u"nota.sqlite"_s);
    QFile f(estraneo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();

    // A file of 8192 'x' bytes is no database and gets a different code from a path where no file
    // exists.
    EXPECT_EQ(3343, RiparaDatabase(estraneo));
    EXPECT_EQ(3024, RiparaDatabase(cartella.filePath(u"manca.sqlite"_s)));
}
