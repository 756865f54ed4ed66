#include "ScalaDemo.h"
#include "demoTest.h"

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
    const int prima = Db(azienda(demo)).valore(u"SELECT Count(*) FROM FatTest"_s).toInt();
    const QString copie =
        u" WHERE NumRif > "_s
        + Db(azienda(demo)).valore(u"SELECT Max(NumRif) FROM FatTest"_s).toString();
    ScalaDemo scala;
    scala.fatture = 40;
    scala.righe = 10;
    scala.scala(demo.percorso());

    // The copies follow the demo's own invoices.
    const Db db(azienda(demo));
    EXPECT_EQ(prima + 40, db.valore(u"SELECT Count(*) FROM FatTest"_s).toInt());
    EXPECT_EQ(QStringList{u"10"_s},
              db.righe(u"SELECT DISTINCT n FROM (SELECT Count(*) AS n FROM FatDett"_s + copie
                       + u" GROUP BY NumRif)"_s));
    EXPECT_EQ(QStringList{u"|0"_s},
              db.righe(u"SELECT DISTINCT Coalesce(Stato, ''), Coalesce(NumDoc, '') FROM FatTest"_s
                       + copie));
    // Line keys stay unique and each copy takes its model's document type.
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM (SELECT NumRif, RigLiv FROM FatDett GROUP BY "
                           "NumRif, RigLiv HAVING Count(*) > 1)"_s)
                     .toInt());
    EXPECT_GE(db.valore(u"SELECT Count(DISTINCT FattDocumento) FROM FatTest"_s + copie).toInt(), 5);
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM FatScadenze"_s + copie).toInt());
}

TEST(ScalaDemo, TheSameSeedGivesTheSameCompany)
{
    CartellaDemo uno, due, altro;
    ScalaDemo scala;
    scala.fatture = 25;
    scala.scala(uno.percorso());
    scala.scala(due.percorso());
    scala.seme = 7;
    scala.scala(altro.percorso());

    EXPECT_EQ(Db(azienda(uno)).dump(), Db(azienda(due)).dump());
    EXPECT_NE(Db(azienda(uno)).dump(), Db(azienda(altro)).dump());
}
