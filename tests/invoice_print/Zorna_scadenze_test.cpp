/*
 * Tests how the engine fills an invoice's due-date header fields. Each test sets payment terms in
 * Pagamenti, and sometimes stored rows in FatScadenze, then calls elabora. It then reads back the
 * header variables, the per-due-date arrays on motore and the look-up answers of
 * mgStaMod_GetValore. The constructor sets a footer total of 1000 and dates the invoice 10
 * December 2023 under terms BB with two instalments, so the computed due dates are 31/01/2024 and
 * 29/02/2024 at 500,00 each. Readable stored rows take the place of the computed ones.
 */
#include "MotoreFixture.h"
#include "footer/PiedeFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The due dates of the fixture invoice of 10 December 2023 under payment terms "BB" (monthly
/// from the end of the month), with 1000.00 to pay and no VAT.
class ZornaScadenze : public MotoreTest
{
protected:
    ZornaScadenze()
    {
        motore.copiaInEuro();
        // The amount the due dates divide: two instalments give 500,00 each, as
        // TheComputedDueDatesOnOneLine expects.
        motore.mgCalcPiede().odTotPagare = Currency::fromDouble(1000);
        tdb.esegui(u"UPDATE FatTest SET DataDoc = '2023-12-10T00:00:00.000', Pagamento = 'BB'"_s);
        pagamento(2);
    }

    void pagamento(int numScad)
    {
        // Emptying the table first leaves exactly one BB row, so a later call with another count
        // replaces the constructor's row rather than adding a second one.
        tdb.esegui(u"DELETE FROM Pagamenti"_s);
        // These settings, from a document date of 10 December, yield month-end dates one month
        // apart starting in January: 31/01/2024, then 29/02/2024.
        tdb.inserisci("Pagamenti", {{"Pagamento", u"BB"_s},
                                    {"NumScad", numScad},
                                    {"Decorrenza", u"F"_s},
                                    {"Periodicita", u"M"_s},
                                    {"NumGGMM", 1}});
    }

    void memorizzata(int rata, const QDate &data, double importo, const QString &codPag = {})
    {
        // ImportoEuro is the amount plus 0.5 (600 gives 600.5), so a test can tell the stored euro
        // column from a copy of the amount; StDatRifPag N also differs from the S of computed
        // rows.
        tdb.inserisci("FatScadenze", {{"Anno", 2024},
                                      {"NumRif", 57},
                                      {"Rata", rata},
                                      {"DataScad", data},
                                      {"Importo", importo},
                                      {"ImportoEuro", importo + 0.5},
                                      {"CodPag", codPag},
                                      {"StDatRifPag", u"N"_s}});
    }

    void elabora()
    {
        // The selection is opened before the due dates are computed; every test goes through this
        // order.
        apriSelezione();
        motore.ElabTestaScadenze();
    }

    QString testo(const QString &nome) { return motore.CampiTesta().LeggiVar(nome).toText(); }
    int tipo(const QString &nome) { return motore.CampiTesta().TipoValore(nome); }
    QList<QDate> date() const
    {
        QList<QDate> r;
        // Indexes run from 1 to miScadNum; a negative count gives an empty list.
        for (qint16 i = 1; i <= motore.miScadNum; ++i)
            r.append(motore.mtScadData.value(i).date());
        return r;
    }
    /// What the look-up answers for a name: its text and type code.
    std::pair<QString, int> chiedi(const QString &nome)
    {
        QString ritorno, campoVer, descrizione;
        int tipoVb = 0;
        // Starting at -1 makes the check fail unless the look-up sets errore to 0.
        qint32 errore = -1;
        motore.mgStaMod_GetValore(nome, ritorno, tipoVb, campoVer, errore, descrizione);
        EXPECT_EQ(0, errore) << nome.toStdString();
        return {ritorno, tipoVb};
    }
};

TEST_F(ZornaScadenze, TheComputedDueDatesOnOneLine)
{
    elabora();

    // Due dates are joined by "- " by default; the joined text has type 8 and the counts have type
    // 2.
    EXPECT_EQ(u"31/01/2024 500,00- 29/02/2024 500,00"_s, testo(u"T_ScadTutte"_s));
    EXPECT_EQ(8, tipo(u"T_ScadTutte"_s));
    EXPECT_EQ(u"2"_s, testo(u"T_ScadNumero"_s));
    EXPECT_EQ(2, tipo(u"T_ScadNumero"_s));
    EXPECT_EQ(u"0"_s, testo(u"T_NumSpeseScad"_s));
    EXPECT_EQ(2, tipo(u"T_NumSpeseScad"_s));
    // Computed rows: the euro amount is the amount, the other columns neutral.
    EXPECT_EQ(500.0, motore.mdScadImportoEuro.value(2));
    EXPECT_EQ(u"S"_s, motore.msScadStDatRifPag.value(1));
    EXPECT_EQ(vb::DataVuota(), motore.mtScadDataLimAnt.value(1));

    // The stamp amount answers "0" with type 6; a due date beyond the count (03 of 2) answers an
    // empty text of type 8 with no error.
    EXPECT_EQ((std::pair{u"0"_s, 6}), chiedi(u"T_Scad01ImpTrat"_s));
    EXPECT_EQ((std::pair{QString(), 8}), chiedi(u"T_Scad03Data"_s));
    EXPECT_EQ((std::pair{u"29/02/2024"_s, 8}), chiedi(u"T_Scad02Data"_s));
}

TEST_F(ZornaScadenze, APrefixAndAnotherTemplate)
{
    // The prefix comes once before the list; §DataRid§ gives a two-digit year, §Simb§ the euro
    // sign, and the separator replaces "- ".
    motore.msTestoScadTutteInt = u"Scadenze: "_s;
    motore.msTestoScadTutte = u"§DataRid§ §Simb§ §ImpScad§"_s;
    motore.msSeparScad = u" / "_s;
    elabora();
    EXPECT_EQ(u"Scadenze: 31/01/24 € 500,00 / 29/02/24 € 500,00"_s, testo(u"T_ScadTutte"_s));
}

TEST_F(ZornaScadenze, StoredDueDatesWinAndAZeroAmountIsCountedButNotListed)
{
    // The terms ask for five instalments, but three stored rows exist, so the count is 3.
    pagamento(5);
    // Inserted out of order: they come back by due date.
    memorizzata(3, QDate(2024, 2, 29), 400, u"R3"_s);
    memorizzata(1, QDate(2024, 1, 31), 600, u"R1"_s);
    // A zero amount is counted in T_ScadNumero and kept in the arrays, but left out of
    // T_ScadTutte.
    memorizzata(2, QDate(2024, 2, 15), 0, u"R2"_s);

    elabora();

    ASSERT_EQ(3, motore.miScadNum);
    EXPECT_EQ((QList<QDate>{{2024, 1, 31}, {2024, 2, 15}, {2024, 2, 29}}), date());
    EXPECT_EQ(600.0, motore.mdScadImporto.value(1));
    EXPECT_EQ(600.5, motore.mdScadImportoEuro.value(1));
    EXPECT_EQ(u"R3"_s, motore.msScadCodPag.value(3));
    EXPECT_EQ(u"N"_s, motore.msScadStDatRifPag.value(2));
    EXPECT_EQ(u"31/01/2024 600,00- 29/02/2024 400,00"_s, testo(u"T_ScadTutte"_s));
    EXPECT_EQ(u"3"_s, testo(u"T_ScadNumero"_s));
}

TEST_F(ZornaScadenze, NoDueDateGivesAnEmptyTextAndZero)
{
    tdb.esegui(u"UPDATE FatTest SET Pagamento = ''"_s);
    elabora();
    EXPECT_EQ(QString(), testo(u"T_ScadTutte"_s));
    EXPECT_EQ(u"0"_s, testo(u"T_ScadNumero"_s));
}

TEST_F(ZornaScadenze, StoredDueDatesWinAlsoWhenTheCalculationFailed)
{
    // XX has no row in Pagamenti, so the calculation fails with code errors only; the stored row
    // still fills the text.
    tdb.esegui(u"UPDATE FatTest SET Pagamento = 'XX'"_s);
    memorizzata(1, QDate(2024, 1, 31), 600);
    elabora();
    EXPECT_GE(motore.miNumErrori, 1);
    EXPECT_EQ(motore.miNumErrori, motore.miNumErrCodice);
    EXPECT_EQ(u"31/01/2024 600,00"_s, testo(u"T_ScadTutte"_s));

    // With neither stored nor computed dates, the text is empty and the count is 0.
    tdb.esegui(u"DELETE FROM FatScadenze"_s);
    elabora();
    EXPECT_EQ(QString(), testo(u"T_ScadTutte"_s));
    EXPECT_EQ(u"0"_s, testo(u"T_ScadNumero"_s));
}

TEST_F(ZornaScadenze, TheBillStampPartsOfTheTemplate)
{
    // The part between §TrI§ and §TrF§ shows when a due date has a stamp, and the part between
    // §TrN§ and §TrO§ shows when it has none.
    motore.msTestoScadTutte = u"§Data§ §ImpScad§§TrI§ (incl. §ScTrat§)§TrF§§TrN§ net§TrO§"_s;
    elabora();
    EXPECT_EQ(u"31/01/2024 500,00 net- 29/02/2024 500,00 net"_s, testo(u"T_ScadTutte"_s));

    // Element 0 is 0 and due dates 1 and 2 carry 2 each, so the stamp count is 2.
    AccessoPiedeProva::impostaSpeseScad(motore.mgCalcPiede(), {0, 2, 2});
    elabora();
    EXPECT_EQ(u"2"_s, testo(u"T_NumSpeseScad"_s));
    EXPECT_EQ((QList<double>{0, 2, 2}), motore.mdBolliScad);
    // The stamps stay in their due dates' amounts.
    EXPECT_EQ(u"31/01/2024 500,00 (incl. 2,00)- 29/02/2024 500,00 (incl. 2,00)"_s,
              testo(u"T_ScadTutte"_s));
    EXPECT_EQ((std::pair{u"2"_s, 6}), chiedi(u"T_Scad01ImpTrat"_s));
}

TEST_F(ZornaScadenze, ANegativeCountLoadsNothing)
{
    pagamento(-1);
    memorizzata(1, QDate(2024, 1, 31), 600);
    elabora();
    // The negative count stays in miScadNum, and the stored row is not loaded.
    EXPECT_GT(0, motore.miScadNum);
    EXPECT_EQ(QString(), testo(u"T_ScadTutte"_s));
    EXPECT_EQ(u"0"_s, testo(u"T_ScadNumero"_s));
}

TEST_F(ZornaScadenze, AFailedLoadKeepsTheComputedDueDatesAndGoesToTheList)
{
    // Only SQLite accepts text that is not a date in DataScad.
    if (tdb.motore() != sc_test::TestDb::Motore::Sqlite)
        GTEST_SKIP() << "only SQLite stores a due date that is not a date";
    memorizzata(1, QDate(2024, 1, 31), 600);
    tdb.esegui(u"INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo) "
               "VALUES (2024, 57, 2, 'non una data', 400)"_s);

    elabora();

    // The unreadable row fails the whole load, so even the readable stored row 1 (600) is dropped
    // and the computed 500,00 dates remain.
    EXPECT_EQ((QList<QDate>{{2024, 1, 31}, {2024, 2, 29}}), date());
    EXPECT_EQ(500.0, motore.mdScadImporto.value(1));
    EXPECT_EQ(500.0, motore.mdScadImportoEuro.value(1));
    EXPECT_EQ(u"S"_s, motore.msScadStDatRifPag.value(1));
    EXPECT_EQ(u"31/01/2024 500,00- 29/02/2024 500,00"_s, testo(u"T_ScadTutte"_s));
    EXPECT_EQ(1, motore.miNumErrori);
    // The failure is recorded once in the error list and is not shown as a message.
    EXPECT_TRUE(motore.msErrori.contains(u" in LeggiTabScadenze di Zorna"_s))
        << motore.msErrori.toStdString();
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

} // namespace
