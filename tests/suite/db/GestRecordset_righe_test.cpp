// Recordsets larger than their window: rows fetched as the caller moves, read again by key when
// the caller moves back, and a selection that stays whole while its rows are written.
#include "StampaVariant.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "support/TestDb.h"
#include "support/vbtest.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// More rows than a recordset keeps whole.
constexpr int Molte = 1300;

class RigheRecordsetTest : public testing::Test
{
protected:
    RigheRecordsetTest()
    {
        for (int c = 1; c <= 4; ++c)
            tdb.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                         {"Mastro", u"10"_s},
                                         {"Conto", u"000%1"_s.arg(c)},
                                         {"Descrizione", u"Cliente %1"_s.arg(c)}});
        // Accounts 0000 have no row in PianoConti: the outer join gives Null there.
        tdb.esegui(u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                   u"INSERT INTO FatTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, RagSoc, "
                   u"Cambio, Stato) SELECT 2025, x, '01', '10', '000' || (x % 5), 'Ditta ' || x, "
                   u"x / 4.0, '' FROM n"_s.arg(Molte));
        // A commit per row: without waiting for the disk, as nothing here survives the test.
        if (!tdb.postgres())
            db.Esegui(k, u"PRAGMA synchronous = OFF"_s, GestDatabase::OpzPassThrough);
    }

    QString apri(const QString &sql, int tipo = GestRecordset::TipoDynaset)
    {
        return rs.Apri(db, k, QString(), sql, false, tipo);
    }

    // What a fully read recordset shows on the row of NumRif n.
    static void controllaRiga(GestRecordset &rs, const QString &r, int n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(Variant(n), rs.Valore(r, u"FatTest.NumRif"_s));
        EXPECT_EQ(Variant(u"Ditta %1"_s.arg(n)), rs.Valore(r, u"RagSoc"_s));
        EXPECT_EQ(Variant(n / 4.0), rs.Valore(r, u"FatTest.Cambio"_s));
        EXPECT_EQ(n % 5 ? Variant(u"Cliente %1"_s.arg(n % 5)) : Variant::null(),
                  rs.ValoreGrezzo(r, u"PianoConti.Descrizione"_s));
        EXPECT_EQ(Variant(u"Ditta %1-%2"_s.arg(n).arg(n % 5)), rs.Valore(r, u"Etichetta"_s));
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
};

const QString Testate =
    u"SELECT FatTest.*, PianoConti.*, FatTest.RagSoc & '-' & (FatTest.NumRif Mod 5) AS Etichetta "
    u"FROM FatTest LEFT JOIN PianoConti ON FatTest.GruppoCli = PianoConti.Gruppo AND "
    u"FatTest.MastroCli = PianoConti.Mastro AND FatTest.ContoCli = PianoConti.Conto "
    u"WHERE FatTest.Anno = 2025 ORDER BY FatTest.NumRif"_s;

} // namespace

TEST_F(RigheRecordsetTest, MovingBackPastTheWindowShowsTheRowsAsAFullReadDoes)
{
    for (int tipo : {GestRecordset::TipoDynaset, GestRecordset::TipoSnapshot}) {
        SCOPED_TRACE(tipo);
        const QString r = apri(Testate, tipo);
        int n = 0;
        for (; !rs.FineRecord(r); rs.Successivo(r)) {
            ++n;
            EXPECT_EQ(Variant(n), rs.Valore(r, u"NumRif"_s));
        }
        EXPECT_EQ(Molte, n);
        EXPECT_EQ(Molte, rs.NumRecord(r));

        rs.Precedente(r);
        controllaRiga(rs, r, Molte);
        for (int i = 0; i < Molte - 3; ++i)
            rs.Precedente(r);
        controllaRiga(rs, r, 3);
        rs.PrimoRecord(r);
        controllaRiga(rs, r, 1);
        rs.CercaUltimo(r, u"RagSoc = 'Ditta 7'"_s);
        EXPECT_FALSE(rs.NonTrovato(r));
        controllaRiga(rs, r, 7);
        const long segno = rs.Posizione(r);
        rs.UltimoRecord(r);
        controllaRiga(rs, r, Molte);
        rs.VaiAPosizione(r, segno);
        controllaRiga(rs, r, 7);
        rs.Chiudi(r);
    }
}

TEST_F(RigheRecordsetTest, CountsAndFindsBeforeWalkingAndEditsAnEarlyRow)
{
    const QString r = apri(Testate);
    EXPECT_FALSE(rs.Vuoto(r));
    EXPECT_EQ(Molte, rs.NumRecord(r));
    rs.UltimoRecord(r);
    EXPECT_EQ(Variant(Molte), rs.Valore(r, u"NumRif"_s));
    rs.CercaPrecedente(r, u"NumRif = 2"_s);
    controllaRiga(rs, r, 2);

    rs.Modifica(r);
    rs.ImpostaValore(r, u"RagSoc"_s, Variant(u"Cambiata"_s));
    rs.Aggiorna(r);
    rs.UltimoRecord(r);
    rs.VaiAPosizione(r, 1);

    EXPECT_EQ(Variant(u"Cambiata"_s), rs.Valore(r, u"RagSoc"_s));
    EXPECT_EQ(u"Cambiata"_s, tdb.valore(u"SELECT RagSoc FROM FatTest WHERE NumRif = 2"_s));
    rs.VaiAPosizione(r, Molte - 1);
    controllaRiga(rs, r, Molte);
    EXPECT_EQ(3021, vbtest::errorOf([&] { rs.VaiAPosizione(r, Molte); }));

    // A row added joins the end; a row deleted leaves its place to the next.
    rs.Aggiungi(r);
    rs.ImpostaValore(r, u"FatTest.Anno"_s, Variant(2025));
    rs.ImpostaValore(r, u"FatTest.NumRif"_s, Variant(Molte + 1));
    rs.Aggiorna(r);
    EXPECT_EQ(Molte + 1, rs.NumRecord(r));
    rs.VaiAPosizione(r, 9);
    rs.Elimina(r);
    rs.Successivo(r);
    controllaRiga(rs, r, 11);
    rs.VaiUltimoModificato(r);
    EXPECT_EQ(Variant(Molte + 1), rs.Valore(r, u"NumRif"_s));
    EXPECT_EQ(Molte, rs.NumRecord(r));
    rs.VaiAPosizione(r, 600);
    controllaRiga(rs, r, 602);
}

TEST_F(RigheRecordsetTest, TwoRecordsetsOfTheSameShapeKeepTheirOwnPlace)
{
    const QString esterno =
        apri(u"Select * from FatTest Where Anno = 2025 And NumRif > 0 Order By NumRif"_s);
    const QString interno =
        apri(u"Select * from FatTest Where Anno = 2025 And NumRif > 600 Order By NumRif"_s);
    for (int n = 1; n <= Molte; ++n) {
        ASSERT_FALSE(rs.FineRecord(esterno));
        ASSERT_EQ(Variant(n), rs.Valore(esterno, u"NumRif"_s));
        if (n <= Molte - 600) {
            ASSERT_EQ(Variant(600 + n), rs.Valore(interno, u"NumRif"_s));
            rs.Successivo(interno);
        }
        rs.Successivo(esterno);
    }
    EXPECT_TRUE(rs.FineRecord(esterno));
    EXPECT_TRUE(rs.FineRecord(interno));
}

TEST_F(RigheRecordsetTest, ASelectionWalkedWhileEachRowIsWrittenInItsOwnTransaction)
{
    // With an index on the filter, a statement left open would meet each written row again
    // under its new value, or lose its place.
    tdb.esegui(u"CREATE INDEX FatTest_Stato ON FatTest (Stato, NumRif)"_s);
    const int annullata = 700;
    const QString r =
        apri(u"Select * from FatTest Where FatTest.Stato = '' Order By FatTest.NumRif"_s);
    QList<int> visitate;
    for (int numero = 1; !rs.FineRecord(r); rs.Successivo(r), ++numero) {
        const int n = rs.Valore(r, u"NumRif"_s).toInt();
        visitate.append(n);
        Transazione t(db, k);
        rs.Modifica(r);
        rs.ImpostaValore(r, u"Stato"_s, Variant(u"S"_s));
        rs.ImpostaValore(r, u"NumDoc"_s, Variant(numero));
        rs.Aggiorna(r);
        EXPECT_EQ(Variant(u"S"_s), rs.Valore(r, u"Stato"_s));
        EXPECT_EQ(Variant(numero), rs.Valore(r, u"NumDoc"_s));
        if (n != annullata)
            t.conferma();
    }

    ASSERT_EQ(Molte, visitate.size());
    for (int i = 0; i < Molte; ++i)
        ASSERT_EQ(i + 1, visitate[i]);
    EXPECT_EQ(Molte - 1, tdb.valore(u"SELECT count(*) FROM FatTest WHERE Stato = 'S' AND "
                                    u"NumDoc = NumRif"_s)
                             .toInt());
    EXPECT_EQ(u""_s, tdb.valore(u"SELECT Stato FROM FatTest WHERE NumRif = %1"_s.arg(annullata)));
    rs.VaiAPosizione(r, 5);
    EXPECT_EQ(Variant(u"S"_s), rs.Valore(r, u"Stato"_s));
    EXPECT_EQ(Variant(6), rs.Valore(r, u"NumDoc"_s));
}

TEST_F(RigheRecordsetTest, ASelectionWalkedWhileStatementsUpdateItsRows)
{
    tdb.esegui(u"CREATE INDEX FatTest_Stato ON FatTest (Stato, NumRif)"_s);
    const QString r =
        apri(u"Select * from FatTest Where FatTest.Stato = '' Order By FatTest.NumRif"_s,
             GestRecordset::TipoSnapshot);
    int visitate = 0;
    for (; !rs.FineRecord(r); rs.Successivo(r)) {
        ++visitate;
        const int n = rs.Valore(r, u"NumRif"_s).toInt();
        ASSERT_EQ(visitate, n);
        db.IniziaTrans(k);
        db.Esegui(k, u"UPDATE FatTest SET Stato = 'S', NumDoc = %1 WHERE Anno = 2025 And NumRif "
                     u"= %1"_s.arg(n));
        db.ConfermaTrans(k);
    }

    EXPECT_EQ(Molte, visitate);
    // A row read again (it left the window) shows what the statement wrote into it.
    rs.VaiAPosizione(r, 3);
    EXPECT_EQ(Variant(u"S"_s), rs.Valore(r, u"Stato"_s));
    EXPECT_EQ(Variant(4), rs.Valore(r, u"NumDoc"_s));
}

TEST_F(RigheRecordsetTest, RowsMovedAheadByTheirOwnUpdateAreNotMetAgain)
{
    // Renumbering in the order of the number: each written row moves past the end of the order
    // that the walk follows.
    tdb.esegui(u"UPDATE FatTest SET NumDoc = NumRif"_s);
    tdb.esegui(u"CREATE INDEX FatTest_AnnoDoc ON FatTest (Anno, NumDoc)"_s);
    const QString r = apri(u"Select * from FatTest Where Anno = 2025 Order By NumDoc"_s,
                           GestRecordset::TipoSnapshot);
    int visitate = 0;
    for (; !rs.FineRecord(r) && visitate <= Molte; rs.Successivo(r)) {
        ++visitate;
        ASSERT_EQ(Variant(visitate), rs.Valore(r, u"NumRif"_s));
        Transazione t(db, k);
        db.Esegui(k, u"UPDATE FatTest SET NumDoc = NumDoc + %1 WHERE Anno = 2025 And NumRif = "
                     u"%2"_s.arg(Molte)
                         .arg(visitate));
        t.conferma();
    }

    EXPECT_EQ(Molte, visitate);
    EXPECT_EQ(Molte + 1, tdb.valore(u"SELECT min(NumDoc) FROM FatTest"_s).toInt());
}

TEST_F(RigheRecordsetTest, AnotherUsersCommitDoesNotWaitForAWalkInProgress)
{
    const QString r = apri(Testate, GestRecordset::TipoSnapshot);
    for (int i = 0; i < 600; ++i)
        rs.Successivo(r);
    ASSERT_FALSE(rs.FineRecord(r));

    // A second user's connection to the same company writes while the walk still reads.
    GestDatabase altro;
    const QString k2 = altro.ApriDatabase(tdb.percorso());
    altro.ImpostaAttesaBlocco(k2, 100);
    altro.Esegui(k2, u"UPDATE FatTest SET Stato = 'S' WHERE NumRif = 1300"_s);
    EXPECT_EQ(1, altro.RecordsAffected(k2));

    int n = 601;
    for (; !rs.FineRecord(r); rs.Successivo(r))
        EXPECT_EQ(Variant(n++), rs.Valore(r, u"NumRif"_s));
    EXPECT_EQ(Molte + 1, n);
}

namespace {

// Another run's invoice lock, as a look-up on the walking connection finds it.
bool bloccoAltroUtente(GestDatabase &db, const QString &k)
{
    GestRecordset guarda;
    const QString g = guarda.Apri(db, k, QString(),
                                  u"Select * from LockGest Where Tipo = 'F' AND Anno = 2025 AND "
                                  u"NumReg = 1300"_s,
                                  false, GestRecordset::TipoDynaset);
    const bool presente = !guarda.Vuoto(g);
    guarda.Chiudi(g);
    return presente;
}

} // namespace

TEST_F(RigheRecordsetTest, AReadBesideAWalkInProgressSeesAnotherUsersCommits)
{
    const QString r = apri(Testate, GestRecordset::TipoSnapshot);
    for (int i = 0; i < 600; ++i)
        rs.Successivo(r);
    ASSERT_EQ(Variant(601), rs.Valore(r, u"NumRif"_s));
    EXPECT_FALSE(bloccoAltroUtente(db, k));

    // Another user takes a lock and gives it back: each commit is seen by the next read of the
    // walking connection.
    GestDatabase altro;
    const QString k2 = altro.ApriDatabase(tdb.percorso());
    altro.Esegui(k2, u"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('F', 2025, 1300, "
                     u"'altro')"_s);
    const bool presoVisto = bloccoAltroUtente(db, k);
    altro.Esegui(k2, u"DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = 2025 AND NumReg = 1300"_s);
    const bool rilasciatoVisto = !bloccoAltroUtente(db, k);

    EXPECT_TRUE(presoVisto);
    EXPECT_TRUE(rilasciatoVisto);
    // The walk goes on over the rows it had, in their order.
    int n = 601;
    for (; !rs.FineRecord(r) && n <= Molte; rs.Successivo(r)) {
        ASSERT_EQ(Variant(n), rs.Valore(r, u"NumRif"_s));
        ++n;
    }
    EXPECT_EQ(Molte + 1, n);
    EXPECT_TRUE(rs.FineRecord(r));
    rs.UltimoRecord(r);
    controllaRiga(rs, r, Molte);
}

TEST_F(RigheRecordsetTest, AWalkInProgressLetsAnotherUsersCommitsBeCheckpointed)
{
    if (tdb.postgres())
        GTEST_SKIP() << "the write-ahead log is SQLite's";
    const QString r = apri(Testate, GestRecordset::TipoSnapshot);
    for (int i = 0; i < 600; ++i)
        rs.Successivo(r);
    EXPECT_FALSE(bloccoAltroUtente(db, k));

    // Another user rewrites every row while the walking connection goes on reading beside it.
    GestDatabase altro;
    const QString k2 = altro.ApriDatabase(tdb.percorso());
    altro.Esegui(k2, u"UPDATE FatTest SET RagSoc = RagSoc & ' '"_s);
    EXPECT_FALSE(bloccoAltroUtente(db, k));
    QSqlQuery punto(tdb.database());
    ASSERT_TRUE(punto.exec(u"PRAGMA wal_checkpoint(PASSIVE)"_s) && punto.next());

    // Every page of the log reaches the database: no reader holds an older state of it.
    const int pagine = punto.value(1).toInt();
    EXPECT_GT(pagine, 0);
    EXPECT_EQ(pagine, punto.value(2).toInt());
    EXPECT_EQ(Variant(601), rs.Valore(r, u"NumRif"_s));
}

TEST_F(RigheRecordsetTest, ATableAnotherUserCreatesDuringAWalkIsSeen)
{
    if (tdb.postgres())
        GTEST_SKIP() << "the schema version that tells a table's creation is SQLite's";
    EXPECT_FALSE(db.EsisteTabella(k, u"Altrui"_s));
    const QString r = apri(Testate, GestRecordset::TipoSnapshot);
    for (int i = 0; i < 600; ++i)
        rs.Successivo(r);

    tdb.esegui(u"CREATE TABLE Altrui (Codice VARCHAR(10))"_s);

    EXPECT_TRUE(db.EsisteTabella(k, u"Altrui"_s));
    EXPECT_EQ(Variant(601), rs.Valore(r, u"NumRif"_s));
}

// A run's selection: every column of the invoice header (and of its e-invoice record) with the
// customer's account joined. Walked to the end, it keeps a few values a row, not the whole rows.
TEST_F(RigheRecordsetTest, ALargeSelectionKeepsOnlyItsKeysForTheRowsBehindTheWindow)
{
    const QString stampa =
        u"SELECT FatTest.* FROM FatTest left join PianoConti on PianoConti.Gruppo = "
        u"FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli and PianoConti.Conto = "
        u"FatTest.ContoCli WHERE FatTest.Anno = 2025 ORDER BY FatTest.DataRif, FatTest.NumRif"_s;
    const QString fe =
        u"SELECT FatTest.*, FatTestFE.* FROM ((FatTest left join PianoConti on PianoConti.Gruppo "
        u"= FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli and PianoConti.Conto = "
        u"FatTest.ContoCli) left join FatTestFE on FatTestFE.Anno = FatTest.Anno and "
        u"FatTestFE.NumRif = FatTest.NumRif) WHERE FatTest.Anno = 2025 ORDER BY FatTest.NumRif"_s;
    tdb.esegui(u"INSERT INTO FatTestFE (Anno, NumRif, FEFileXML) SELECT Anno, NumRif, 'IT0' || "
               u"NumRif || '.xml' FROM FatTest WHERE NumRif % 2 = 0"_s);
    for (const QString &sql : {stampa, fe}) {
        SCOPED_TRACE(sql.toStdString());
        const QString r = apri(sql);
        const int colonne = int(rs.Campi(r).size());
        qsizetype aMeta = 0;
        for (int n = 1; n <= Molte; ++n, rs.Successivo(r)) {
            ASSERT_EQ(Variant(n), rs.Valore(r, u"FatTest.NumRif"_s));
            if (n == 700)
                aMeta = rs.MemoriaRighe(r);
        }
        const double perRiga = double(rs.MemoriaRighe(r) - aMeta) / (Molte - 700);
        // The whole row would be a value for each of its columns; its keys (two or four whole
        // numbers, the account's three texts) take less than three values would.
        EXPECT_GT(colonne, 90);
        EXPECT_LT(perRiga, 3.0 * sizeof(QVariant));
        for (int n : {3, 650, Molte - 1}) {
            rs.VaiAPosizione(r, n - 1);
            ASSERT_EQ(Variant(n), rs.Valore(r, u"NumRif"_s));
            EXPECT_EQ(Variant(u"Ditta %1"_s.arg(n)), rs.Valore(r, u"FatTest.RagSoc"_s));
            EXPECT_EQ(Variant(n / 4.0), rs.Valore(r, u"Cambio"_s));
            if (sql == fe) {
                EXPECT_EQ(n % 2 ? Variant::null() : Variant(u"IT0%1.xml"_s.arg(n)),
                          rs.ValoreGrezzo(r, u"FatTestFE.FEFileXML"_s));
            }
        }
    }
}

TEST_F(RigheRecordsetTest, ALargeSelectionWithNoKeyKeepsWhatItReadAcrossAWrite)
{
    // Computed columns only: no row can be read again by key, so every row stays whole.
    const QString r = apri(u"SELECT FatTest.NumRif + 0 AS N, FatTest.RagSoc & '' AS Nome, "
                           u"FatTest.Cambio * 2 AS Doppio FROM FatTest WHERE FatTest.Anno = 2025 "
                           u"ORDER BY FatTest.NumRif"_s,
                           GestRecordset::TipoSnapshot);
    for (int i = 0; i < 700; ++i)
        rs.Successivo(r);
    EXPECT_EQ(Variant(701), rs.Valore(r, u"N"_s));
    // The write first reads the rest of the rows: they hold what they held before it.
    db.Esegui(k, u"UPDATE FatTest SET RagSoc = 'Altra', Cambio = 0"_s);
    for (const int n : {1, 600, 701, Molte}) {
        SCOPED_TRACE(n);
        rs.VaiAPosizione(r, n - 1);
        EXPECT_EQ(Variant(n), rs.Valore(r, u"N"_s));
        EXPECT_EQ(Variant(u"Ditta %1"_s.arg(n)), rs.Valore(r, u"Nome"_s));
        EXPECT_EQ(Variant(n / 2.0), rs.Valore(r, u"Doppio"_s));
    }
    EXPECT_EQ(Molte, rs.NumRecord(r));
    // The connection closing keeps the rows.
    db.ChiudiDatabase(k);
    rs.VaiAPosizione(r, Molte - 2);
    EXPECT_EQ(Variant(u"Ditta %1"_s.arg(Molte - 1)), rs.Valore(r, u"Nome"_s));
}
