/*
 * Tests PrendeDescLotti, which reads the lot rows of one document line and joins one piece per lot
 * with a separator. A piece is either the lot code or a template with §lt§ replaced by the code
 * and §qta§ by the quantity, formatted with the program's quantity decimals. The unico flag is set
 * to whether exactly one lot was found, and soloSeUnico returns nothing unless there is one. Most
 * tests run on a database from TestDb and are skipped when none is available; the demo fixture
 * reads invoice 2026/7.
 */
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "support/AziendaDemoFixture.h"
#include "support/ConProgramma.h"
#include "support/MovimentiProva.h"
#include "support/TestDb.h"
#include "updates/UtilLotto.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Modello = u"Lotto: §lt§ quantità: §qta§"_s;
const QString Separatore = u"\r\n"_s;

} // namespace

/// Line 2024/57/1 with the lot rows a test inserts, the company database the program's own,
/// three quantity decimals.
class PrendeDescLottiTest : public sc_test::ConProgramma
{
protected:
    PrendeDescLottiTest()
    {
        // Without a database path nothing is opened, and SetUp skips the test.
        if (tdb.percorso().isEmpty())
            return;
        try {
            Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso());
        } catch (const VbError &e) {
            ADD_FAILURE() << e.what();
        }
        // Makes db the installed GestDatabase that the function under test reads through.
        GestDatabase::installa(&db);
        // Three decimals give quantities such as 3,000 and 1,500.
        Programma().DecimaliQta = 3;
    }
    void SetUp() override
    {
        if (tdb.percorso().isEmpty())
            GTEST_SKIP() << qPrintable(sc_test::TestDb::postgresAssente());
    }

    void lotto(const QString &codice, double qta, int riga = 1)
    {
        // Adds a lot of ART01 on invoice 57 at the given RigLiv, with TipOpe left null.
        movimenti.lottoVenduto("FattRintraccia", 57, riga, u"ART01"_s, codice, qta,
                               {{"TipOpe", QVariant()}});
    }
    QString prendi(const QString &modello, bool soloSeUnico, bool soloCodici,
                   const QString &tabella = u"FattRintraccia"_s)
    {
        unico = !unico; // the function must set it either way
        return PrendeDescLotti(tabella, 2024, 57, 1, modello, Separatore, soloSeUnico, unico,
                               soloCodici);
    }

    sc_test::TestDb tdb;
    sc_test::MovimentiProva movimenti{tdb};
    GestDatabase db;
    bool unico = false;
};

TEST_F(PrendeDescLottiTest, ALineWithoutLotsGivesNothing)
{
    lotto(u"ALTRA"_s, 1, 2);
    for (const QString &modello : {QString(), Modello}) {
        EXPECT_EQ(u""_s, prendi(modello, false, true));
        EXPECT_FALSE(unico);
        EXPECT_EQ(u""_s, prendi(modello, false, false));
        EXPECT_FALSE(unico);
    }
}

TEST_F(PrendeDescLottiTest, OnlyWhenSingleGivesTheCodeOfTheOneLot)
{
    lotto(u"L1"_s, 3);
    EXPECT_EQ(u"L1"_s, prendi(QString(), true, true));
    EXPECT_TRUE(unico);
}

TEST_F(PrendeDescLottiTest, OnlyWhenSingleGivesNothingForTwoLotsAndClosesTheRows)
{
    lotto(u"L1"_s, 3);
    lotto(u"L2"_s, 1.5);
    EXPECT_EQ(u""_s, prendi(QString(), true, true));
    EXPECT_FALSE(unico);
    // The rows were released: the table can be emptied at once.
    tdb.esegui(u"DELETE FROM FattRintraccia"_s);
    EXPECT_EQ(0, tdb.valore(u"SELECT count(*) FROM FattRintraccia"_s).toInt());
    // Without the flag both codes come, in the order of the key.
    lotto(u"L2"_s, 1.5);
    lotto(u"L1"_s, 3);
    // The codes come in key order even though L2 was inserted first.
    EXPECT_EQ(u"L1\r\nL2"_s, prendi(QString(), false, true));
    EXPECT_FALSE(unico);
}

TEST_F(PrendeDescLottiTest, AnEmptyTemplateWithoutCodesOnlyReadsNothing)
{
    // The table does not exist: a query would fail.
    EXPECT_EQ(u""_s, prendi(QString(), false, false, u"TabellaCheNonEsiste"_s));
    EXPECT_FALSE(unico);
    EXPECT_THROW(prendi(QString(), false, true, u"TabellaCheNonEsiste"_s), VbError);
}

TEST_F(PrendeDescLottiTest, EachLotFillsTheTemplateWithItsCodeAndQuantity)
{
    lotto(u"L1"_s, 3);
    lotto(u"L2"_s, 1.5);
    EXPECT_EQ(u"Lotto: L1 quantità: 3,000\r\nLotto: L2 quantità: 1,500"_s,
              prendi(Modello, false, false));
    EXPECT_FALSE(unico);
    // A template without placeholders is repeated unchanged once per lot.
    EXPECT_EQ(u"-\r\n-"_s, prendi(u"-"_s, false, false));
}

TEST_F(PrendeDescLottiTest, OneLotSetsTheFlagAlsoWithTheTemplate)
{
    lotto(u"L1"_s, 1234.5);
    // The placeholders are matched exactly, and the quantity has no thousands separator.
    EXPECT_EQ(u"§LT§ 1234,500"_s, prendi(u"§LT§ §qta§"_s, false, false));
    EXPECT_TRUE(unico);
}

class PrendeDescLottiDemoTest : public AziendaDemoTest
{
};

TEST_F(PrendeDescLottiDemoTest, DemoInvoiceSevenHasTwoLotsOnItsFirstLine)
{
    Programma().DecimaliQta = 2;
    bool unico = true;
    // Two decimals give 20,00 and 16,00; two lots leave unico false.
    EXPECT_EQ(u"L2601A / 20,00; L2602B / 16,00"_s,
              PrendeDescLotti(u"FattRintraccia"_s, 2026, 7, 1, u"§lt§ / §qta§"_s, u"; "_s, false,
                              unico, false));
    EXPECT_FALSE(unico);
    // Only-when-single with two lots gives nothing.
    EXPECT_EQ(u""_s, PrendeDescLotti(u"FattRintraccia"_s, 2026, 7, 1, QString(), u"; "_s, true,
                                     unico, true));
}
