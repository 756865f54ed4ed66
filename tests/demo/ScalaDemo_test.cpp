/*
 * Tests ScalaDemo, which enlarges a demo company with copies of its invoices. fatture sets how
 * many copies to make, righe how many lines each copy has, and seme the seed. The copies follow
 * the demo's highest NumRif and stay unprinted. They keep unique line keys, their models' document
 * types and their stamp data. Every fifth copy is a summary invoice that gathers delivery notes of
 * its own; those notes' movements are posted, so the stock check still holds afterwards. The same
 * settings must give the same database.
 */
#include "ScalaDemo.h"
#include "demoTest.h"
#include "support/ControlloGiacenze.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using demo_test::CartellaDemo;
using demo_test::Db;

QString azienda(const CartellaDemo &demo)
{
    return demo.file(u"azienda.db"_s);
}

} // namespace

TEST(ScalaDemo, AddsUnprintedCopiesOfTheDemoKindsWithTheLinesAsked)
{
    CartellaDemo demo;
    // Taken before scaling, so the copies can be told apart by a NumRif above the demo's last.
    const int prima = Db(azienda(demo)).valore(u"SELECT Count(*) FROM FatTest"_s).toInt();
    const QString ultima =
        Db(azienda(demo)).valore(u"SELECT Max(NumRif) FROM FatTest"_s).toString();
    // Appended to queries to restrict them to the copies.
    const QString copie = u" WHERE NumRif > "_s + ultima;
    // Only fatture and righe are set; the seed keeps its default.
    ScalaDemo scala;
    scala.fatture = 40;
    scala.righe = 10;
    scala.scala(demo.percorso());

    // The copies follow the demo's own invoices.
    const Db db(azienda(demo));
    EXPECT_EQ(prima + 40, db.valore(u"SELECT Count(*) FROM FatTest"_s).toInt());
    // Ten stock lines, or ten lines of a kind without stock lines (services and descriptions).
    EXPECT_EQ(QStringList{u"10"_s},
              db.righe(u"SELECT DISTINCT CASE WHEN m > 0 THEN m ELSE n END FROM (SELECT "
                       "Count(*) AS n, Sum(d.TipoRiga = 'A' AND a.ArtMag = 'S') AS m FROM FatDett "
                       "d LEFT JOIN Articoli a ON a.Articolo = d.Articolo WHERE d.NumRif > "_s
                       + ultima + u" GROUP BY d.NumRif)"_s));
    // At least one copied line is of an article with ArtMag 'N', so lines outside stock are copied
    // too.
    EXPECT_LT(0, db.valore(u"SELECT Count(*) FROM FatDett d JOIN Articoli a ON a.Articolo = "
                           "d.Articolo WHERE a.ArtMag = 'N' AND d.NumRif > "_s
                           + ultima)
                     .toInt());
    // All copies share one row: empty Stato and empty NumDoc.
    EXPECT_EQ(QStringList{u"|0"_s},
              db.righe(u"SELECT DISTINCT Coalesce(Stato, ''), Coalesce(NumDoc, '') FROM FatTest"_s
                       + copie));
    // Line keys stay unique and each copy takes its model's document type.
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM (SELECT NumRif, RigLiv FROM FatDett GROUP BY "
                           "NumRif, RigLiv HAVING Count(*) > 1)"_s)
                     .toInt());
    // At least five document types among the copies, each taken from its model.
    EXPECT_GE(db.valore(u"SELECT Count(DISTINCT FattDocumento) FROM FatTest"_s + copie).toInt(), 5);
    // No due-date rows for any copy.
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM FatScadenze"_s + copie).toInt());
    // A copy that charges the stamp duty keeps the stamp of its e-invoice record.
    const QString bollo = u" FROM FatTest t LEFT JOIN FatTestFE e ON e.Anno = t.Anno AND e.NumRif "
                          "= t.NumRif WHERE t.Bolli = 'S' AND t.NumRif > "_s
                          + ultima;
    // At least one copy must charge the stamp; otherwise the next check would pass on no rows at
    // all.
    EXPECT_LT(0, db.valore(u"SELECT Count(*)"_s + bollo).toInt());
    // Every such copy carries FENumeroBollo 'SI' and FEImportoBollo 2 from its e-invoice record. A
    // copy without that record would not match this single row.
    EXPECT_EQ(
        QStringList{u"SI|2"_s},
        db.righe(u"SELECT DISTINCT Coalesce(e.FENumeroBollo, ''), e.FEImportoBollo"_s + bollo));
}

TEST(ScalaDemo, TheSameSeedGivesTheSameCompany)
{
    CartellaDemo uno, due, altro;
    // One ScalaDemo serves all three runs, so only seme differs for the third.
    ScalaDemo scala;
    scala.fatture = 25;
    scala.scala(uno.percorso());
    scala.scala(due.percorso());
    scala.seme = 7;
    scala.scala(altro.percorso());

    EXPECT_EQ(Db(azienda(uno)).dump(), Db(azienda(due)).dump());
    EXPECT_NE(Db(azienda(uno)).dump(), Db(azienda(altro)).dump());
}

TEST(ScalaDemo, SummaryCopiesGatherDeliveryNotesOfTheirOwnWhoseMovementsArePosted)
{
    CartellaDemo demo;
    // The demo's progressives must already hold, so the final check measures only what the copies
    // add.
    ASSERT_EQ(QStringList(), sc_test::ControlloGiacenze(azienda(demo), true));
    // The demo's own invoices and delivery notes: the copies and theirs follow them.
    const QString ultima =
        Db(azienda(demo)).valore(u"SELECT Max(NumRif) FROM FatTest"_s).toString();
    // The highest delivery-note NumRif before scaling; notes above it belong to the copies.
    const QString ultimaBolla =
        Db(azienda(demo)).valore(u"SELECT Max(NumRif) FROM DdtTest"_s).toString();
    ScalaDemo scala;
    // 40 copies of 10 lines: every fifth copy is a summary invoice, 8 in all, with RagDDT 'A' on 4
    // of them and empty on the other 4.
    scala.fatture = 40;
    scala.righe = 10;
    scala.scala(demo.percorso());

    const Db db(azienda(demo));
    // Every fifth copy, half of them summing equal articles.
    EXPECT_EQ(QStringList({u"|4"_s, u"A|4"_s}),
              db.righe(u"SELECT Coalesce(RagDDT, ''), Count(*) FROM FatTest WHERE NumRif > "_s
                       + ultima + u" AND Riepilogativa = 'S' GROUP BY 1 ORDER BY 1"_s));
    // Each line of a copy is its delivery-note lines' quantity, of notes that no other invoice
    // names.
    const QString bolleDiRiga =
        u"SELECT f.Anno AS fa, f.NumRif AS fn, f.RigLiv AS fr, d.Anno AS da, d.NumRif AS dn, "
        "d.RigLiv AS dr, d.Qta AS dq FROM FatDett f JOIN DdtDett d ON (d.Anno = f.AnnoRifProv "
        "AND d.NumRif = f.NumRifProv AND d.RigLiv = f.RigaRifProv) OR EXISTS (SELECT 1 FROM "
        "FatAccum a WHERE a.FatAnno = f.Anno AND a.FatNumRif = f.NumRif AND a.FatRigDet = "
        "f.RigLiv AND a.DdtAnno = d.Anno AND a.DdtNumRif = d.NumRif AND a.DdtRigDet = d.RigLiv)"_s;
    // A copy line's delivery-note lines are those its own reference fields name, plus those
    // FatAccum lists for it. The line's Qta must equal their total, and a line with none must have
    // Qta 0.
    EXPECT_EQ(
        QStringList(),
        db.righe(u"SELECT f.NumRif, f.RigLiv, f.Qta FROM FatDett f JOIN FatTest t ON "
                 "t.Anno = f.Anno AND t.NumRif = f.NumRif WHERE f.NumRif > "_s
                 + ultima
                 + u" AND t.Riepilogativa = 'S' AND f.Qta <> (SELECT Coalesce(Sum(dq), 0) FROM ("_s
                 + bolleDiRiga
                 + u") b WHERE b.fa = f.Anno AND b.fn = f.NumRif AND b.fr = "
                   "f.RigLiv)"_s));
    // Reports a note named by more than one invoice, or a demo note (NumRif up to ultimaBolla)
    // named only by copies. AND binds before OR, so the second test needs both of its conditions.
    EXPECT_EQ(QStringList(),
              db.righe(u"SELECT dn FROM ("_s + bolleDiRiga
                       + u") GROUP BY dn HAVING Count(DISTINCT fn) > 1 OR Min(fn) > "_s + ultima
                       + u" AND dn <= "_s + ultimaBolla));
    // 8 summary copies times 10 lines gives 80 copy lines that reach at least one note line, so no
    // other copy line names a note.
    EXPECT_EQ(80, db.valore(u"SELECT Count(DISTINCT fn || '|' || fr) FROM ("_s + bolleDiRiga
                            + u") WHERE fn > "_s + ultima)
                      .toInt());
    // Each copy names its delivery notes as the evasion writes a summary invoice.
    EXPECT_EQ(QStringList(), db.righe(demo_test::RiferimentiDdtMancanti(u"b.fn > "_s + ultima)));
    // Each summary copy has exactly two lines of TipoRiga 'D'. The LEFT JOIN keeps a copy with
    // none as a count of 0, which fails this check.
    EXPECT_EQ(QStringList{u"2"_s},
              db.righe(u"SELECT DISTINCT Count(d.RigLiv) FROM FatTest t LEFT JOIN FatDett d ON "
                       "d.Anno = t.Anno AND d.NumRif = t.NumRif AND d.TipoRiga = 'D' WHERE "
                       "t.NumRif > "_s
                       + ultima + u" AND t.Riepilogativa = 'S' GROUP BY t.NumRif"_s));
    // Each delivery-note line has its movement line, which names it.
    EXPECT_EQ(
        QStringList(),
        db.righe(u"SELECT d.NumRif, d.RigLiv FROM DdtDett d WHERE d.NumRif > "_s + ultimaBolla
                 + u" AND NOT "
                   "EXISTS (SELECT 1 FROM DdtTest t JOIN MovMagDett m ON m.Anno = t.AnnoMovim "
                   "AND m.NumReg = t.NumMovim WHERE t.Anno = d.Anno AND t.NumRif = d.NumRif "
                   "AND m.TipoProv = 'D' AND m.AnnoRifProv = d.Anno AND m.NumRifProv = "
                   "d.NumRif AND m.RigaRifProv = d.RigLiv AND m.Articolo = d.Articolo AND "
                   "m.QtaAggMag = d.Qta)"_s));
    // Posted: the progressives follow the movements.
    EXPECT_EQ(QStringList(), sc_test::ControlloGiacenze(azienda(demo), true));
}
