#include "ScaFatFixture.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Da = u"SELECT FatTest.*, FatTestFE.* FROM ((FatTest left join PianoConti on "
                   "PianoConti.Gruppo = FatTest.GruppoCli and PianoConti.Mastro = "
                   "FatTest.MastroCli and PianoConti.Conto = FatTest.ContoCli) left join "
                   "FatTestFE on FatTestFE.Anno = FatTest.Anno and FatTestFE.NumRif = "
                   "FatTest.NumRif)"_s;

/// The run flag lives in the program state: a fresh one for each test.
using ScaFatStato = sc_test::ConProgramma;

} // namespace

TEST(ScaFat, NewEngineHoldsItsTableNames)
{
    ScaFatProva motore;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    EXPECT_EQ(u" FatDett.RigDet, FatLiv.RigLiv"_s, motore.msOrdStaDettBy);
    EXPECT_THROW(motore.osPdcClasseAttrDa(6, u"X"_s), VbError);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(QString(), motore.osPdcClasseAttrDa(i));
}

TEST_F(ScaFatStato, RunFlagPropertyIsTheProgramWideFlag)
{
    ScaFatProva motore;
    motore.oiStaAtt(1);
    EXPECT_EQ(1, Programma().StaAtt);
    EXPECT_EQ(1, motore.oiStaAtt());
    motore.oiStaAtt(0);
    EXPECT_EQ(0, Programma().StaAtt);
}

TEST_F(ScaFatTest, FinalRunWithoutRangesHasTheTwoRunModeConditions)
{
    QString sql;
    motore.PrepSql(sql);
    EXPECT_EQ(Da
                  + u" Where  FatTest.DataRif <= #03/31/2024# and FatTest.Stato = '' ORDER BY "
                    "FatTest.NumRif,FatTest.Anno, FatTest.NumRif"_s,
              sql);
}

TEST_F(ScaFatTest, ReprintWithoutTransferredInvoices)
{
    motore.oiTipoSta = 2;
    motore.obNoInvio = true;
    EXPECT_EQ(u" Where  ( FatTest.Stato = 'S' or FatTest.Stato = 'C') and (FatTestFE.FEHubInvio "
              "is null or FatTestFE.FEHubInvio <> 'I')"_s,
              motore.Selezioni(QString()));
    QString sql;
    motore.PrepSql(sql);
    EXPECT_TRUE(sql.endsWith(u" ORDER BY FatTest.NumDoc,FatTest.Anno, FatTest.NumRif"_s));
}

TEST_F(ScaFatTest, OrderAndLimit)
{
    struct Caso
    {
        qint16 ordine, tipoSta;
        QString dataDoc;
        QString fine;
    };
    const QList<Caso> casi = {
        {1, 1, u"S"_s,
         u" ORDER BY FatTest.DataRif,FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli,FatTest.Anno, FatTest.NumRif"_s},
        {0, 2, u"s"_s, u" ORDER BY FatTest.DataDoc,FatTest.NumDoc,FatTest.Anno, FatTest.NumRif"_s},
        {2, 1, u"S"_s, u" ORDER BY PianoConti.Descrizione,FatTest.Anno, FatTest.NumRif"_s},
        {0, 0, u""_s, u" ORDER BY FatTest.NumRif,FatTest.Anno, FatTest.NumRif"_s},
    };
    for (const Caso &c : casi) {
        motore.oiOrdine = c.ordine;
        motore.oiTipoSta = c.tipoSta;
        motore.msDataDoc = c.dataDoc;
        QString sql;
        motore.PrepSql(sql);
        EXPECT_TRUE(sql.endsWith(c.fine)) << sql.toStdString();
    }
    motore.oiMaxFatture = 1;
    QString sql;
    motore.PrepSql(sql);
    EXPECT_TRUE(sql.startsWith(u"SELECT  TOP 1 FatTest.*, FatTestFE.*"_s));
}

TEST_F(ScaFatTest, RangeConditions)
{
    struct Caso
    {
        std::function<void(ScaFat &)> imposta;
        QString condizioni;
    };
    const QList<Caso> casi = {
        {[](ScaFat &m) { m.osPdcClasseAttrA(3, u"Z"_s); },
         u" Where  PianoConti.PdcClasseAttr3<='Z'"_s},
        {[](ScaFat &m) {
             m.osMastroCliForDa = u"02"_s;
             m.osContoCliForDa = u"0003"_s;
         },
         QString()},
        {[](ScaFat &m) {
             m.osGruppoCliForA = u"01"_s;
             m.osMastroCliForA = u"02"_s;
             m.osContoCliForA = u"0009"_s;
         },
         u" Where  FatTest.GruppoCli & FatTest.MastroCli & FatTest.ContoCli <='01020009'"_s},
        {[](ScaFat &m) { m.osTipoCliFor = u"c"_s; }, u" Where  FatTest.Tipo='3'"_s},
        {[](ScaFat &m) { m.osTipoCliFor = u"X"_s; }, QString()},
        {[](ScaFat &m) {
             m.olNumRifDa = 0;
             m.olNumRifA = 0;
             m.osPrefDa = u"D'A"_s;
         },
         u" Where  FatTest.PreDoc ='D''A'"_s},
        {[](ScaFat &m) {
             m.osCatDa = u"A"_s;
             m.osZonA = u"N"_s;
         },
         u" Where  PianoConti.Categoria >= 'A' AND PianoConti.Zona <= 'N'"_s},
    };
    for (const Caso &c : casi) {
        ScaFatProva m;
        m.oiTipoSta = 5; // no run-mode condition
        c.imposta(m);
        EXPECT_EQ(c.condizioni, m.Selezioni(QString()));
    }
    ScaFatProva altro;
    altro.oiTipoSta = 5;
    EXPECT_EQ(u" Where  (Monete.Cee<>'S')"_s, altro.Selezioni(u"(Monete.Cee<>'S')"_s));
}

TEST_F(ScaFatTest, SelectionsRunOnTheDatabase)
{
    fattura(1);
    fattura(2, {{"Stato", u"S"_s}, {"NumDoc", 7}});
    fattura(3, {{"DataRif", QDate(2024, 4, 10)}});
    fattura(4, {{"FattDocumento", u"NC"_s}});
    fattura(5, {{"Stato", u"C"_s}, {"NumDoc", 3}});
    tdb.inserisci("FatTestFE", {{"Anno", 2024}, {"NumRif", 5}, {"FEHubInvio", u"I"_s}});
    tdb.inserisci("FatTestFE", {{"Anno", 2024}, {"NumRif", 2}, {"FEHubInvio", u"A"_s}});
    struct Caso
    {
        std::function<void(ScaFat &)> imposta;
        QList<int> numeri;
    };
    const QList<Caso> casi = {
        {[](ScaFat &) {}, {1, 4}},
        {[](ScaFat &m) { m.osTipoDocA = u"FT"_s; }, {1}},
        {[](ScaFat &m) { m.osPdcClasseAttrDa(3, u"N"_s); }, {}},
        {[](ScaFat &m) { m.osPdcClasseAttrA(3, u"M"_s); }, {1, 4}},
        {[](ScaFat &m) { m.oiTipoSta = 2; }, {5, 2}},
        {[](ScaFat &m) {
             m.oiTipoSta = 2;
             m.obNoInvio = true;
         },
         {2}},
        {[](ScaFat &m) {
             m.oiTipoSta = 2;
             m.oiMaxFatture = 1;
         },
         {5}},
        {[](ScaFat &m) {
             m.osGruppoCliForDa = u"01"_s;
             m.osMastroCliForDa = u"02"_s;
             m.osContoCliForDa = u"0004"_s;
         },
         {}},
    };
    for (qsizetype i = 0; i < casi.size(); ++i) {
        ScaFatProva m;
        m.otDataStampa = motore.otDataStampa;
        m.oiTipoSta = 1;
        casi[i].imposta(m);
        QString sql;
        m.PrepSql(sql);
        m.msRsSelezione = m.apri(sql, GestRecordset::TipoSnapshot);
        EXPECT_EQ(casi[i].numeri, m.numeriSelezionati()) << i << " " << sql.toStdString();
        m.mgRecordset().ChiudiTutti();
    }
}

TEST_F(ScaFatTest, WorkListIgnoresRangesButKeepsLimitAndOrder)
{
    fattura(1);
    fattura(2, {{"Stato", u"S"_s}});
    fattura(3);
    tdb.inserisci("DocDaElab",
                  {{"Utente", u"MROSSI"_s}, {"Programma", u"FE"_s}, {"Anno", 2024}, {"NumReg", 2}});
    tdb.inserisci("DocDaElab",
                  {{"Utente", u"MROSSI"_s}, {"Programma", u"FE"_s}, {"Anno", 2024}, {"NumReg", 3}});
    tdb.inserisci("DocDaElab",
                  {{"Utente", u"ALTRI"_s}, {"Programma", u"FE"_s}, {"Anno", 2024}, {"NumReg", 1}});
    motore.obSelDaFile = true;
    motore.osProgramma = u"FE"_s;
    motore.olNumRifDa = 3;
    motore.obNoInvio = true;
    QString sql;
    motore.PrepSql(sql);
    EXPECT_EQ(u"SELECT FatTest.*, FatTestFE.* FROM (((DocDaElab inner join FatTest on "
              "DocDaElab.Anno = FatTest.Anno and DocDaElab.NumReg = FatTest.NumRif) left join "
              "PianoConti on PianoConti.Gruppo = FatTest.GruppoCli and PianoConti.Mastro = "
              "FatTest.MastroCli and PianoConti.Conto = FatTest.ContoCli) left join FatTestFE on "
              "FatTestFE.Anno = FatTest.Anno and FatTestFE.NumRif = FatTest.NumRif) Where "
              "DocDaElab.Utente = 'MROSSI' And DocDaElab.Programma = 'FE' ORDER BY "
              "FatTest.NumRif,FatTest.Anno, FatTest.NumRif"_s,
              sql);
    motore.msRsSelezione = motore.apri(sql, GestRecordset::TipoSnapshot);
    EXPECT_EQ((QList<int>{2, 3}), motore.numeriSelezionati());

    motore.oiMaxFatture = 1;
    motore.PrepSql(sql);
    motore.msRsSelezione = motore.apri(sql, GestRecordset::TipoSnapshot);
    EXPECT_EQ((QList<int>{2}), motore.numeriSelezionati());
}

TEST_F(ScaFatTest, NumbersThePrefixSectionSignOnNumeratori)
{
    qint32 numero = 0;
    motore.msPreDoc = u"§"_s;
    EXPECT_EQ(0, motore.PrendeNumeroFattura(2024, u"§"_s, numero, u"V"_s, false, false));
    EXPECT_EQ(1, numero);
    EXPECT_EQ(1, tdb.valore(u"SELECT Numero FROM Numeratori WHERE Codice = 'AFC§'"_s).toInt());

    // Self-billing plays no part in this engine's choice, and a credit note is numbered apart
    // on the register.
    menu.impostaValore(u"Ditta.NumNCSepar"_s, u"S"_s);
    motore.msPreDoc = u"A"_s;
    motore.mbAutofattura = true;
    EXPECT_EQ(0, motore.PrendeNumeroFattura(2024, u"A"_s, numero, u"V"_s, true, false));
    EXPECT_EQ(1, numero);
    EXPECT_EQ(1, tdb.valore(u"SELECT NumDocNC FROM LibriIva WHERE Pref = 'A'"_s).toInt());
    EXPECT_EQ(0, tdb.valore(u"SELECT NumDoc FROM LibriIva WHERE Pref = 'A'"_s).toInt());
}
