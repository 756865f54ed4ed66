/*
 * Tests ControlloGiacenze, which compares the stored stock progressives with the movement lines
 * behind them, on the demo company that CartellaDemo builds. The demo as created must give no
 * discrepancy. Each listed fault is applied with raw SQL on the company's SQLite file, and the
 * check must then give exactly one line containing the fault's text, a text it did not give
 * before. A last case stops a posting between its level and detail lines and expects only the
 * left-over scratch line. Every case works on its own demo folder, so no change carries over to
 * the next.
 */
#include "demoTest.h"
#include "support/ControlloGiacenze.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using demo_test::CartellaDemo;

/// Runs statements on a company database file, each of which must change a row.
void alteraAziendaGiacenze(const QString &file, const QStringList &istruzioni)
{
    // A named connection keeps the default connection untouched. Each call adds this name and
    // removes it again.
    const QString connessione = u"controllo-giacenze-test"_s;
    {
        // The handle lives only inside this block. It must be gone before removeDatabase, because
        // Qt expects no QSqlDatabase for the connection to remain at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connessione);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString &sql : istruzioni) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql))
                << sql.toStdString() << ": " << q.lastError().text().toStdString();
            // A statement that matches no row would leave the fault unapplied. That is reported
            // here, rather than showing up later only as a missing line.
            EXPECT_LT(0, q.numRowsAffected()) << sql.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
}

// One fault: the SQL that makes it, and a text the check must then give.
struct GuastoGiacenze
{
    const char *nome;
    QStringList istruzioni;
    QString attesa; // a text of the discrepancy the change makes
};

// The baseline for every other test: the demo as created holds, so any later line comes from the
// change that was made.
TEST(ControlloGiacenze, HoldsOnTheDemoAsCreated)
{
    CartellaDemo demo;

    EXPECT_EQ(QStringList(), sc_test::ControlloGiacenze(demo.file(u"azienda.db"_s), true));
}

TEST(ControlloGiacenze, FindsEachFaultOfTheProgressives)
{
    // Worked example: adding 1 to VAL-SF12's QtaScarico leaves its lines at 170 while the row
    // reads 171. Setting one line's QtaAggMag to 41 raises the lines' total to 171 while the row
    // keeps 170, so that line had one unit less before. In the transfer cases, a line of 5 units
    // worth 390 must reach a DEP row. With the row present, the check expects its ValScaUC at -390
    // and finds 390; without the row, it names the missing row and the 5 units it should load.
    const QList<GuastoGiacenze> guasti = {
        {"unload quantity off by one",
         {u"UPDATE ArticoliProg SET QtaScarico = QtaScarico + 1 WHERE Articolo = 'VAL-SF12'"_s},
         u"2026/SEDE/VAL-SF12/~ç~/~ç~ QtaScarico: atteso 170.000000, trovato 171.000000"_s},
        {"a posted line the row does not show",
         {u"UPDATE MovMagDett SET QtaAggMag = 41 WHERE Anno = 2026 AND NumReg = 4 AND RigLiv = 1"_s},
         u"2026/SEDE/VAL-SF12/~ç~/~ç~ QtaScarico: atteso 171.000000, trovato 170.000000"_s},
        {"a value no line moved",
         {u"UPDATE ArticoliProg SET ValCarico = 0.01 WHERE Articolo = 'TUB-MS20'"_s},
         u"2026/SEDE/TUB-MS20/~ç~/~ç~ ValCarico: atteso 0.000000, trovato 0.010000"_s},
        {"load value beyond the rounding of one line",
         {u"UPDATE ArticoliProg SET ValCarico = ValCarico + 0.01 WHERE Articolo = 'SIL-300'"_s},
         u"2026/SEDE/SIL-300/~ç~/~ç~ ValCarico: atteso 310.000000, trovato 310.010000"_s},
        {"initial stock other than its line's",
         {u"UPDATE ArticoliProg SET QtaIniziale = 16 WHERE Articolo = 'CAL-24K'"_s},
         u"2026/SEDE/CAL-24K/~ç~/~ç~ QtaIniziale: atteso 15.000000, trovato 16.000000"_s},
        {"a row the lines need is missing",
         {u"DELETE FROM ArticoliProg WHERE Articolo = 'TUB-MS20'"_s},
         u"2026/SEDE/TUB-MS20/~ç~/~ç~ mancante"_s},
        {"a transfer's load valued at cost with the unload's sign",
         {u"INSERT INTO MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, "
          "MagazzinoDest, Moneta, Cambio) VALUES (2026, 11, '2026-03-20T00:00:00.000', 'TRF', "
          "'SEDE', 'DEP', 'Euro', 1)"_s,
          u"INSERT INTO MovMagDett (Anno, NumReg, RigLiv, RigReg, Articolo, Qta, QtaAggMag, "
          "ValLire, ValEuro, ValScarico, ValScaricoLire) VALUES (2026, 11, 1, 1, 'TER-SMART', 5, "
          "5, 755145, 390, 78, 151029)"_s,
          u"UPDATE ArticoliProg SET QtaScarico = 5, ValScaricoLire = 755145, ValScarico = 390, "
          "ValScaUCLire = 755145, ValScaUC = 390 WHERE Articolo = 'TER-SMART'"_s,
          u"INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaCarico, "
          "ValCaricoLire, ValCarico, ValScaUCLire, ValScaUC) VALUES (2026, 'DEP', 'TER-SMART', "
          "'~ç~', '~ç~', 5, 755145, 390, 755145, 390)"_s},
         u"2026/DEP/TER-SMART/~ç~/~ç~ ValScaUC: atteso -390.000000, trovato 390.000000"_s},
        {"a transfer's destination row missing",
         {u"INSERT INTO MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, "
          "MagazzinoDest, Moneta, Cambio) VALUES (2026, 11, '2026-03-20T00:00:00.000', 'TRF', "
          "'SEDE', 'DEP', 'Euro', 1)"_s,
          u"INSERT INTO MovMagDett (Anno, NumReg, RigLiv, RigReg, Articolo, Qta, QtaAggMag, "
          "ValLire, ValEuro, ValScarico, ValScaricoLire) VALUES (2026, 11, 1, 1, 'TER-SMART', 5, "
          "5, 755145, 390, 78, 151029)"_s},
         u"2026/DEP/TER-SMART/~ç~/~ç~ mancante: QtaCarico atteso 5.000000"_s},
        {"a scratch line left",
         {u"INSERT INTO MovMagDettApp SELECT * FROM MovMagDett WHERE NumReg = 4"_s},
         u"MovMagDettApp: 3 righe rimaste"_s},
        {"a lock left",
         {u"INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('M', 2026, 4)"_s},
         u"LockGest: 1 righe rimaste"_s},
    };
    // Each fault starts from a new demo folder.
    for (const GuastoGiacenze &guasto : guasti) {
        SCOPED_TRACE(guasto.nome);
        CartellaDemo demo;
        const QString file = demo.file(u"azienda.db"_s);
        // The demo manages sizes: its progressives are checked by level.
        const QStringList prima = sc_test::ControlloGiacenze(file, true);
        alteraAziendaGiacenze(file, guasto.istruzioni);

        const QStringList dopo = sc_test::ControlloGiacenze(file, true);

        // Substring match: a line such as "ArticoliProg 2026/SEDE/… (righe: …)" matches an
        // expected text that holds only the key and the values.
        const auto contiene = [&](const QString &riga) { return riga.contains(guasto.attesa); };
        // The text must be new, so a discrepancy the demo already had cannot pass as the fault
        // being found.
        EXPECT_FALSE(std::any_of(prima.cbegin(), prima.cend(), contiene))
            << prima.join(u'\n').toStdString();
        // Exactly one line: the change must not show up twice or spill into other rows.
        EXPECT_EQ(1, std::count_if(dopo.cbegin(), dopo.cend(), contiene))
            << dopo.join(u'\n').toStdString();
    }
}

// A posting stopped between its level lines and its detail lines: a level line posted, its
// detail line still a scratch line. The line moved its progressives; only the scratch line is
// left over.
TEST(ControlloGiacenze, ALevelLinePostedBeforeItsDetailLineTakesItsArticleFromTheScratchLine)
{
    // The posted level line has already loaded 2 units on SCA-S3's 42/NER row, so the progressives
    // agree. Only the detail line still in MovMagDettApp is reported.
    CartellaDemo demo;
    const QString file = demo.file(u"azienda.db"_s);
    // A purchase of two shoes of size 42, black: the level line posted and its load on the
    // row, the detail line still waiting.
    alteraAziendaGiacenze(
        file,
        {u"INSERT INTO MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoDest, Moneta, "
         "Cambio) VALUES (2026, 11, '2026-03-20T00:00:00.000', 'ACQ', 'SEDE', 'Euro', 1)"_s,
         u"INSERT INTO MovMagDettApp (Anno, NumReg, RigLiv, RigReg, Articolo, Qta, QtaAggMag, "
         "ValLire, ValEuro, ValScarico, ValScaricoLire) VALUES (2026, 11, 1, 1, 'SCA-S3', 2, 2, "
         "0, 0, 0, 0)"_s,
         u"INSERT INTO MovMagLiv (Anno, NumReg, RigLiv, Livello1, Livello2, Qta, QtaAggMag, "
         "ValLire, ValEuro, ValScarico, ValScaricoLire) VALUES (2026, 11, 1, '42', 'NER', 2, 2, "
         "0, 0, 0, 0)"_s,
         u"UPDATE ArticoliProg SET QtaCarico = QtaCarico + 2 WHERE Anno = 2026 AND Magazzino = "
         "'SEDE' AND Articolo = 'SCA-S3' AND Livello1 = '42' AND Livello2 = 'NER'"_s});

    EXPECT_EQ(QStringList{u"MovMagDettApp: 1 righe rimaste"_s},
              sc_test::ControlloGiacenze(file, true));
}

} // namespace
