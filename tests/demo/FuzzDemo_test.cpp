/*
 * Tests FuzzDemo, which adds fuzzed invoices to a demo company. With 300 invoices, the copies must
 * follow the demo's 22 invoices and stay unprinted and unnumbered. Between them they must carry
 * every fault that FuzzDemo::guasti() lists, each found by its own query, in the list's order. The
 * written menu.ini must switch on sizes, bills of materials and serial numbers. The same seed must
 * rebuild an identical database, and another seed must not.
 */
#include "FuzzDemo.h"
#include "demoTest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using demo_test::CartellaDemo;
using demo_test::Db;

// The company database inside a demo folder, used by both tests.
QString aziendaFuzz(const CartellaDemo &demo)
{
    return demo.file(u"azienda.db"_s);
}

/// The demo's last invoice: the fuzzed copies follow it.
constexpr int UltimaDemoFuzz = 22;

} // namespace

// Each fault reaches some of 300 invoices: a query per fault that finds the invoices having it.
TEST(FuzzDemo, ThreeHundredInvoicesCarryEveryFault)
{
    CartellaDemo demo;
    FuzzDemo{300, 20260331}.genera(demo.percorso());

    const Db db(aziendaFuzz(demo));
    // The 300 copies come on top of the demo's own 22 invoices.
    EXPECT_EQ(UltimaDemoFuzz + 300, db.valore(u"SELECT Count(*) FROM FatTest"_s).toInt());
    // All copies give one distinct row: empty Stato and number 0. The query counts prefix Z as 0
    // whatever its number, so copies of prefix Z may carry one.
    EXPECT_EQ(QStringList{u"|0"_s},
              db.righe(u"SELECT DISTINCT Coalesce(Stato, ''), CASE WHEN PreDoc = 'Z' THEN 0 ELSE "
                       "NumDoc END FROM FatTest WHERE NumRif > "_s
                       + QString::number(UltimaDemoFuzz)));
    // Query prefixes for line faults and header faults. Each case appends its condition, and the
    // count must find at least one copy.
    const QString dettaglio =
        u"SELECT Count(*) FROM FatDett WHERE NumRif > %1 AND "_s.arg(UltimaDemoFuzz);
    const QString testata =
        u"SELECT Count(*) FROM FatTest WHERE NumRif > %1 AND "_s.arg(UltimaDemoFuzz);
    // One query per fault name, in the order guasti() gives them. Livelli, LottiDoppi and
    // MatricoleDoppie count over whole tables rather than over the copies only.
    const QList<std::pair<const char *, QString>> casi = {
        {"QtaZero", dettaglio + u"TipoRiga = 'A' AND Qta = 0"_s},
        {"QtaNegativa", dettaglio + u"Qta < 0"_s},
        {"QtaEnorme", dettaglio + u"Qta = 1e9"_s},
        {"QtaDecimali", dettaglio + u"Qta = 1.123456789012345"_s},
        {"PrezzoZero", dettaglio + u"TipoRiga = 'A' AND ValUnitario = 0"_s},
        {"PrezzoVuoto", dettaglio + u"TipoRiga = 'A' AND ValUnitario IS NULL"_s},
        {"PrezzoEnorme", dettaglio + u"ValUnitario = 1e12"_s},
        {"CambioZero", testata + u"Cambio = 0 AND Moneta <> 'SEK'"_s},
        {"CambioVuoto", testata + u"Cambio IS NULL"_s},
        {"CambioEnorme", testata + u"Cambio = 1e12"_s},
        {"ArticoloIgnoto", dettaglio + u"Articolo = 'FZ-IGNOTO'"_s},
        {"ArticoloInattivo", dettaglio + u"Articolo = 'FZ-INATTIVO'"_s},
        {"ArtMagNull", dettaglio + u"Articolo = 'FZ-MAGNULL'"_s},
        {"ArtMagMinuscolo", dettaglio + u"Articolo = 'FZ-MAGS'"_s},
        {"ArtMagN", dettaglio + u"Articolo = 'FZ-MAGN'"_s},
        {"CausaleIgnota", testata + u"FattDocumento = 'FZIGN'"_s},
        {"Livelli", u"SELECT Count(*) FROM FatLiv WHERE Livello1 = 'ABCDEFGHIJ' OR Livello1 = "
                    "'L''1\"'"_s},
        {"LottiDoppi", u"SELECT Count(*) FROM FattRintraccia WHERE Lotto = 'L2601A' AND "
                       "NrProgLotto = 2"_s},
        {"MatricoleDoppie", u"SELECT Count(*) FROM (SELECT Matricola FROM FatMatr GROUP BY "
                            "Matricola HAVING Count(*) > 1)"_s},
        {"ValutaSenzaCambi", testata + u"Moneta = 'SEK'"_s},
        {"BollaSenzaMovimento", dettaglio + u"TipoProv = 'D' AND NumRifProv IN (7, 9)"_s},
        {"DistintaCiclica", dettaglio + u"Articolo = 'FZ-KIT'"_s},
        {"DistintaMancante", dettaglio + u"Articolo = 'FZ-KIT2'"_s},
        {"DataAnniPassati", testata + u"PreDoc = 'Z' AND DataDoc LIKE '2019%'"_s},
        {"DataAnnoPrima", testata + u"DataDoc LIKE '2025%'"_s},
        {"QtaAssurda", dettaglio + u"Qta = 1e15"_s},
        {"QtaVuota", dettaglio + u"TipoRiga = 'A' AND Qta IS NULL"_s},
    };
    // A fault added to FuzzDemo without a query here fails this count first.
    ASSERT_EQ(FuzzDemo::guasti().size(), casi.size());
    for (qsizetype i = 0; i < casi.size(); ++i) {
        // The names are compared position by position, so the list's order must match guasti().
        EXPECT_EQ(FuzzDemo::guasti().at(i), QString::fromLatin1(casi[i].first));
        // Any count above zero passes, since the seed decides how many invoices get each fault.
        EXPECT_GT(db.valore(casi[i].second).toInt(), 0) << casi[i].first;
    }
    // Line keys stay unique; the company manages size levels, bills of materials and serial
    // numbers.
    EXPECT_EQ(0, db.valore(u"SELECT Count(*) FROM (SELECT NumRif, RigLiv FROM FatDett GROUP BY "
                           "NumRif, RigLiv HAVING Count(*) > 1)"_s)
                     .toInt());
    // The settings the fuzzed company needs must be in menu.ini in the demo folder; they are
    // matched as raw bytes.
    QFile menu(demo.file(u"menu.ini"_s));
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QByteArray impostazioni = menu.readAll();
    EXPECT_TRUE(impostazioni.contains("Mag.GesTaglie=S"));
    EXPECT_TRUE(impostazioni.contains("Ditta.InstDiBa=S"));
    EXPECT_TRUE(impostazioni.contains("Personal.Fatture.\xC2\xA7MatrGest=S"));
}

TEST(FuzzDemo, TheSameSeedGivesTheSameCompany)
{
    // Three folders: two built with the same size and seed, and one with only the seed changed.
    CartellaDemo uno, due, altro;
    FuzzDemo{60, 11}.genera(uno.percorso());
    FuzzDemo{60, 11}.genera(due.percorso());
    FuzzDemo{60, 12}.genera(altro.percorso());

    // dump covers the whole database, so a single differing value breaks the equality.
    EXPECT_EQ(Db(aziendaFuzz(uno)).dump(), Db(aziendaFuzz(due)).dump());
    EXPECT_NE(Db(aziendaFuzz(uno)).dump(), Db(aziendaFuzz(altro)).dump());
}
