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
    ScalaDemo scala;
    scala.fatture = 40;
    scala.righe = 10;
    scala.scala(demo.percorso());

    const Db db(azienda(demo));
    EXPECT_EQ(54, db.valore(u"SELECT Count(*) FROM FatTest"_s).toInt());
    EXPECT_EQ(QStringList{u"10"_s},
              db.righe(u"SELECT DISTINCT n FROM (SELECT Count(*) AS n FROM FatDett WHERE NumRif "
                       "> 14 GROUP BY NumRif)"_s));
    EXPECT_EQ(QStringList{u"|0"_s}, db.righe(u"SELECT DISTINCT Coalesce(Stato, ''), "
                                             "Coalesce(NumDoc, '') FROM FatTest WHERE NumRif > "
                                             "14"_s));
    // Line keys stay unique and each copy takes its model's document type.
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM (SELECT NumRif, RigLiv FROM FatDett GROUP BY "
                           "NumRif, RigLiv HAVING Count(*) > 1)"_s)
                     .toInt());
    EXPECT_GE(
        db.valore(u"SELECT Count(DISTINCT FattDocumento) FROM FatTest WHERE NumRif > 14"_s).toInt(),
        5);
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM FatScadenze WHERE NumRif > 14"_s).toInt());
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
