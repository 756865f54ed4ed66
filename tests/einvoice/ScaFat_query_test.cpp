#include "ScaFatFixture.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

class ScaFatQueryTest : public ScaFatTest
{
protected:
    ScaFatQueryTest()
    {
        fattura(15, {{"Banca", u"BPM"_s}, {"FEBanca", u"UBI"_s}, {"IndAmm", u"AM"_s}});
        tdb.inserisci("Banche", {{"Banca", u"BPM"_s}, {"ABI", u"05034"_s}});
        tdb.inserisci("Banche", {{"Banca", u"UBI"_s}, {"ABI", u"03111"_s}});
        tdb.inserisci("Stati", {{"Stato", u"SM"_s}, {"Iso", u"SM"_s}});
        tdb.inserisci("IndSped", {{"IndSped", u"AM"_s},
                                  {"Gruppo", u"01"_s},
                                  {"Mastro", u"02"_s},
                                  {"Conto", u"0003"_s},
                                  {"Stato", u"SM"_s}});
        tdb.inserisci("FatDett", {{"Anno", 2024},
                                  {"NumRif", 15},
                                  {"RigDet", 1},
                                  {"RigLiv", 1},
                                  {"TipoRiga", u"A"_s},
                                  {"Iva", u"22"_s}});
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 15},
                                 {"RigLiv", 1},
                                 {"Livello1", u"XL"_s},
                                 {"Livello2", u"RO"_s}});
        tdb.inserisci("Livelli", {{"Livello", u"XL"_s}, {"Descrizione", u"Taglia XL"_s}});
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        QString sql;
        motore.PrepSql(sql);
        motore.msRsSelezione = motore.apri(sql, GestRecordset::TipoDynaset);
    }
    QString testata()
    {
        QString sql;
        motore.PrepSqlTestata(sql);
        return sql;
    }
    QString dettaglio()
    {
        QString sql;
        motore.PrepSqlDettaglio(sql);
        return sql;
    }
};

TEST_F(ScaFatQueryTest, HeaderQueryText)
{
    const QString sql = testata();
    EXPECT_TRUE(sql.contains(u", PianoConti.Ricl4, PianoConti.FENoStampaLivelli, "
                             "PianoConti.FECodIPA"_s));
    EXPECT_TRUE(sql.contains(u" FROM  (((((((((((((((((((((FatTest LEFT JOIN FattDocumenti ON "_s));
    EXPECT_TRUE(sql.contains(u" LEFT JOIN Stati as AmmStati ON Ammistr.Stato = AmmStati.Stato) "
                             "Where FatTest.Anno =  2024 And FatTest.NumRif =  15"_s));
    EXPECT_TRUE(sql.contains(u" and Datavar > iif (isnull(FatTest.DataDoc),#03/31/2024#,"
                             "FatTest.DataDoc) order by datavar) as AnagStorico"_s));
    EXPECT_EQ(sql.count(u'('), sql.count(u')'));
}

TEST_F(ScaFatQueryTest, HeaderQueryWithoutLevelsFieldAndHistoryTable)
{
    motore.mgRecordset().ChiudiTutti();
    tdb.esegui(u"ALTER TABLE PianoConti DROP COLUMN FENoStampaLivelli"_s);
    tdb.esegui(u"DROP TABLE PdcStorico"_s);
    GestDatabase altro;
    Programma().sIdDbAzienda = altro.ApriDatabase(tdb.percorso());
    GestDatabase::installa(&altro);
    QString sql;
    motore.PrepSql(sql);
    motore.msRsSelezione = motore.apri(sql, GestRecordset::TipoDynaset);
    sql = testata();
    EXPECT_TRUE(sql.contains(u", PianoConti.Ricl4, PianoConti.FECodIPA"_s));
    EXPECT_TRUE(sql.contains(u", Contratti.FEUfficioIPA,'' as AnagStorico FROM "_s));
    motore.msRsTestata = motore.apri(sql, GestRecordset::TipoSnapshot);
    EXPECT_EQ(QString(),
              motore.mgRecordset().Valore(motore.msRsTestata, u"AnagStorico"_s).toText());
    motore.mgRecordset().ChiudiTutti();
    GestDatabase::installa(&db);
}

TEST_F(ScaFatQueryTest, HeaderQueryOpensWithItsAliases)
{
    motore.msCampiStAggDec = u",PianoConti.Zona"_s;
    motore.msRsTestata = motore.apri(testata(), GestRecordset::TipoSnapshot);
    GestRecordset &rs = motore.mgRecordset();
    EXPECT_EQ(u"05034"_s, rs.Valore(motore.msRsTestata, u"BancheClie.ABI"_s).toText());
    EXPECT_EQ(u"03111"_s, rs.Valore(motore.msRsTestata, u"Banche.ABI"_s).toText());
    EXPECT_EQ(u"SM"_s, rs.Valore(motore.msRsTestata, u"AmmStati.Iso"_s).toText());
    EXPECT_EQ(QString(), rs.Valore(motore.msRsTestata, u"Stati.Iso"_s).toText());
    EXPECT_EQ(u"Rossi Spa"_s, rs.Valore(motore.msRsTestata, u"PianoConti.Descrizione"_s).toText());
}

TEST_F(ScaFatQueryTest, RefusedExtraColumnsStayOutOfTheHeaderQuery)
{
    motore.msCampiStAggDec = u",a, b"_s;
    const QString sql = testata();
    EXPECT_FALSE(sql.contains(u",a, b"_s));
    EXPECT_TRUE(motore.msErrori.contains(u"CampiStAggDec"_s));
    motore.msRsTestata = motore.apri(sql, GestRecordset::TipoSnapshot);
}

TEST_F(ScaFatQueryTest, LineQueryWithoutAndWithSizes)
{
    QString sql = dettaglio();
    EXPECT_TRUE(sql.contains(u" FROM (((((FatDett LEFT JOIN FatLiv ON (FatDett.Anno = "
                             "FatLiv.Anno)"_s));
    EXPECT_TRUE(sql.contains(u", 0 as TotMatricole"_s));
    EXPECT_TRUE(sql.endsWith(u" LEFT JOIN DDTTest ON FatDett.AnnoRifProv = DDTTest.Anno AND "
                             "FatDett.NumRifProv = DDTTest.NumRif) Where FatDett.Anno =  2024 And "
                             "FatDett.NumRif =  15 Order By  FatDett.RigDet, FatLiv.RigLiv"
                             ", FatDett.RigLiv, FatLiv.Livello1, FatLiv.Livello2"_s));
    EXPECT_FALSE(sql.contains(u"DescLiv1"_s));

    motore.msGesTaglie = u"s"_s;
    motore.msMatrGest = u"s"_s;
    sql = dettaglio();
    EXPECT_TRUE(sql.contains(u" FROM  (((((((FatDett LEFT JOIN FatLiv"_s));
    EXPECT_TRUE(sql.contains(u", (SELECT Count(*) AS Espr1 From FatMatr GROUP BY Anno, NumRif, "
                             "RigLiv HAVING Anno=FatDett.Anno AND NumRif=FatDett.NumRif AND "
                             "RigLiv=FatDett.RigLiv) as TotMatricole"_s));
    EXPECT_EQ(sql.count(u'('), sql.count(u')'));
    motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoDynaset);
    GestRecordset &rs = motore.mgRecordset();
    EXPECT_EQ(u"Taglia XL"_s, rs.Valore(motore.msRsDettaglio, u"DescLiv1"_s).toText());
    EXPECT_EQ(QString(), rs.Valore(motore.msRsDettaglio, u"DescLiv2"_s).toText());
    // No serial number: the count's subquery has no row.
    EXPECT_EQ(0, rs.Valore(motore.msRsDettaglio, u"TotMatricole"_s, 3).toLong());
    EXPECT_EQ(u"22"_s, rs.Valore(motore.msRsDettaglio, u"TabIva.Iva"_s).toText());
}

TEST_F(ScaFatQueryTest, HeaderCheckReadsTheSelectionByTableAndSkipsTheModel)
{
    tdb.esegui(u"UPDATE FatTest SET Moneta = 'USD', Iva = '99'"_s);
    tdb.esegui(u"UPDATE FattDocumenti SET Modello = 'ALTRO'"_s);
    QString sql;
    motore.PrepSql(sql);
    motore.msRsSelezione = motore.apri(sql, GestRecordset::TipoDynaset);
    motore.msRsTestata = motore.apri(testata(), GestRecordset::TipoSnapshot);
    motore.NomeProcCorrente = u"AvviaStampa"_s;
    EXPECT_FALSE(motore.ControllaTestata());
    EXPECT_EQ(u"Errore n°0 : Fattura rif. n° 15: manca nelle monete il codice USD in AvviaStampa "
              "di Zorna\r\n"
              "Errore n°0 : Fattura rif. n° 15: manca tabella IVA il codice 99 in AvviaStampa di "
              "Zorna\r\n"_s,
              motore.msErrori);
}
