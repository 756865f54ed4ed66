/*
 * Checks the TestDb helper: how it turns values into the form written to the database, that each
 * instance owns its own database file and named connection which both vanish when it is destroyed,
 * and that its prova calls report a refused statement as a returned value instead of failing the
 * test.
 */
#include "support/TestDb.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

TEST(TestDb, WritesValuesAsTheDataLayerStoresThem)
{
    const QList<std::pair<QVariant, QVariant>> casi = {
        {QDate(2024, 3, 15), u"2024-03-15T00:00:00.000"_s},
        {QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)), u"2024-03-15T09:05:07.000"_s},
        {true, -1},
        {false, 0},
        {u"testo"_s, u"testo"_s},
        {12.5, 12.5},
    };
    for (const auto &[dato, atteso] : casi) {
        SCOPED_TRACE(dato.toString().toStdString());
        // Dates become ISO text with milliseconds, true becomes -1 and false 0, while text and
        // numbers pass through unchanged.
        EXPECT_EQ(atteso, TestDb::valoreDaScrivere(dato));
    }
    EXPECT_TRUE(TestDb::valoreDaScrivere(QVariant(QMetaType::fromType<QDate>())).isNull());
}

TEST(TestDb, OwnsAFreshDatabaseFileAndItsConnection)
{
    QString percorso;
    QString connessione;
    {
        TestDb primo;
        TestDb secondo;
        percorso = primo.percorso();
        connessione = primo.connessione();
        EXPECT_TRUE(QFileInfo::exists(percorso));
        EXPECT_NE(percorso, secondo.percorso());
        EXPECT_NE(connessione, secondo.connessione());
        primo.inserisci("Monete", {{"Moneta", u"Euro"_s}, {"NumDec", 2}});
        // Each TestDb has its own file, so the row inserted through primo is not visible through
        // secondo.
        EXPECT_EQ(0, secondo.valore(u"SELECT count(*) FROM Monete"_s).toInt());
        EXPECT_EQ(1, primo.valore(u"SELECT count(*) FROM Monete"_s).toInt());
    }
    // Once the scope closes, primo's destructor has removed both its file and its connection name.
    EXPECT_FALSE(QFileInfo::exists(percorso));
    EXPECT_FALSE(QSqlDatabase::contains(connessione));
}

TEST(TestDb, ReportsRefusedStatementsToTheTestThatAsks)
{
    TestDb db;
    // prova answers a valid value when the statement is refused and an invalid one when it runs.
    EXPECT_TRUE(db.prova(u"SELECT * FROM TabellaCheNonEsiste"_s).isValid());
    EXPECT_TRUE(db.provaInserisci("FatTest", {{"Anno", 2024}}).isValid()); // NumRif is in the key
    EXPECT_FALSE(db.prova(u"UPDATE FatTest SET Stato = 'S'"_s).isValid());
    // The refused insert left FatTest empty, so there is no first row and no value to read.
    EXPECT_FALSE(db.valore(u"SELECT NumRif FROM FatTest"_s).isValid());
}
