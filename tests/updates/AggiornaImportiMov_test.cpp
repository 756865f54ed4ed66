/*
 * Tests the two UtilAggFatt steps that re-value the scratch movement lines of a summary invoice's
 * delivery notes from the invoice lines. AggiornaImportiMovSenzaAccum pairs each scratch line with
 * the invoice line naming the same delivery-note line. AggiornaImportiMovConAccum links them
 * through FatAccum, where one invoice line can sum several delivery-note lines. Each test inserts
 * scratch and invoice lines, calls apri to open the recordsets the step reads, runs the step and
 * reads each line back through valori. A re-valued line keeps its former unit value and total in
 * ValUnitDocOrig and ValTotDocOrig. A line whose ValUnitDocOrig is non-zero or null is left as it
 * is.
 */
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "updates/UtilAggFatt.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

/// Summary invoice 2024/57 over delivery notes 2024/5 and 2024/6, whose posted movements 2024/101
/// and 2024/102 are in the scratch lines, each line at unit value 7. Lire without decimals.
class AggiornaImportiMovTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        // Lire computed from euro are written without decimals: 15 x 1936.27 = 29044.05 becomes
        // 29044 in the accumulation test.
        Programma().DecimaliLira = 0;
        // Both currencies divide (Operatore "/"), so at rate 2 a total of 30 becomes 15 euro.
        db.inserisci(
            "Monete",
            {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", u"/"_s}});
        db.inserisci(
            "Monete",
            {{"Moneta", u"USD"_s}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", u"/"_s}});
        // VAT code 22 at 22 percent lets prices with VAT be divided by 1.22: 122 gives 100 and
        // 12.2 gives 10.
        db.inserisci("TabIva", {{"Iva", u"22"_s}, {"TipoIva", u"0"_s}, {"Aliquota", 22}});
        // Tests change Moneta, Cambio and PrezziIvati with an UPDATE before calling apri, because
        // the header snapshot is read then.
        db.inserisci("FatTest", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"Riepilogativa", u"S"_s},
                                 {"Moneta", u"Euro"_s},
                                 {"Cambio", 1},
                                 {"PrezziIvati", u"N"_s}});
        // Delivery notes 5 and 6 point at movements 101 and 102, and apri walks the list to the
        // note of the movement asked.
        db.inserisci("DdtTest",
                     {{"Anno", 2024}, {"NumRif", 5}, {"AnnoMovim", 2024}, {"NumMovim", 101}});
        db.inserisci("DdtTest",
                     {{"Anno", 2024}, {"NumRif", 6}, {"AnnoMovim", 2024}, {"NumMovim", 102}});
        // Movement 101 gets two lines on delivery note 5, so a step run on movement 102 can be
        // shown to leave them alone.
        for (int riga : {1, 2})
            rigaMovimento(101, riga, 5, riga, 4);
    }
    // Closes every recordset apri opened, including the keys set into modulo.
    void TearDown() override { rs.ChiudiTutti(); }

    // The scratch line has unit value 7, total 7 x qta and marker values 1 lire and 2 euro, so at
    // quantity 4 an untouched line reads 7|28|1|2|0|0. unitDocOrig is the mark of an earlier
    // re-valuation, and 0 means none. A null rigaDdt gives a line without a provenance line.
    void rigaMovimento(int numReg, int rigLiv, int ddt, const QVariant &rigaDdt, double qta,
                       const QVariant &unitDocOrig = 0)
    {
        db.inserisci("MovMagDettApp", {{"Anno", 2024},
                                       {"NumReg", numReg},
                                       {"RigLiv", rigLiv},
                                       {"RigReg", rigLiv},
                                       {"Qta", qta},
                                       {"ValUnitario", 7},
                                       {"ValTotale", 7 * qta},
                                       {"ValLire", 1},
                                       {"ValEuro", 2},
                                       {"ValUnitDocOrig", unitDocOrig},
                                       {"ValTotDocOrig", 0},
                                       {"TipoProv", u"D"_s},
                                       {"AnnoRifProv", 2024},
                                       {"NumRifProv", ddt},
                                       {"RigaRifProv", rigaDdt}});
    }
    /// An invoice line of delivery-note line 2024/ddt/rigaDdt.
    void rigaFattura(int rigLiv, int ddt, int rigaDdt, double qta, double unitario, double totale,
                     const QString &omaggio = QString())
    {
        // ValLire is the total at 1936.27 lire a euro. The step without accumulation copies it, so
        // a total of 60 gives 116176.2.
        db.inserisci("FatDett", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", rigLiv},
                                 {"RigDet", rigLiv},
                                 {"TipoRiga", u"A"_s},
                                 {"Qta", qta},
                                 {"ValUnitario", unitario},
                                 {"ValTotale", totale},
                                 {"ValLire", totale * 1936.27},
                                 {"ValEuro", totale},
                                 {"Iva", u"22"_s},
                                 {"Omaggio", omaggio},
                                 {"TipoProv", u"D"_s},
                                 {"AnnoRifProv", 2024},
                                 {"NumRifProv", ddt},
                                 {"RigaRifProv", rigaDdt}});
    }

    /// Opens the run's rows with the list on the delivery note of movement numMov, and the
    /// scratch lines of that movement as the re-posting opens them.
    void apri(int numMov)
    {
        // The steps read these two member keys. A test can overwrite msRsTestata with a key that
        // was never opened to force an error.
        modulo.msRsSelezione =
            rs.Apri(gestore, QString(), QString(),
                    u"Select * from FatTest Where Anno = 2024 And NumRif = 57"_s);
        modulo.msRsTestata =
            rs.Apri(gestore, QString(), QString(),
                    u"Select FatTest.*, Monete.* from FatTest LEFT JOIN Monete ON FatTest.Moneta "
                    "= Monete.Moneta Where FatTest.Anno = 2024 And FatTest.NumRif = 57"_s,
                    false, GestRecordset::TipoSnapshot);
        bolle = rs.Apri(gestore, QString(), QString(), u"Select * from DdtTest Order By NumMovim"_s,
                        false, GestRecordset::TipoSnapshot);
        // The steps take the delivery note from the current row of bolle, so the list must stand
        // on the movement's note.
        while (rs.Valore(bolle, u"NumMovim"_s).toLong() != numMov)
            rs.Successivo(bolle);
        // The scratch lines are opened in provenance order, as the re-posting opens them.
        app = rs.Apri(gestore, QString(), QString(),
                      u"Select * from MovMagDettApp Where Anno = 2024 And NumReg = "_s
                          + QString::number(numMov)
                          + u" Order By AnnoRifProv, NumRifProv, RigaRifProv"_s);
    }

    /// "unit|total|lire|euro|unit before|total before" of a scratch line.
    QString valori(int numReg, int rigLiv)
    {
        // Each field is read with its own query. Twelve significant digits print 116176.2 exactly,
        // and "Null" marks a null field, as on the unmarked line.
        QStringList v;
        for (const char *campo : {"ValUnitario", "ValTotale", "ValLire", "ValEuro",
                                  "ValUnitDocOrig", "ValTotDocOrig"}) {
            const QVariant x = db.valore(u"SELECT "_s + QLatin1String(campo)
                                         + u" FROM MovMagDettApp WHERE Anno = 2024 AND NumReg = "_s
                                         + QString::number(numReg) + u" AND RigLiv = "_s
                                         + QString::number(rigLiv));
            v << (x.isNull() ? u"Null"_s : QString::number(x.toDouble(), 'g', 12));
        }
        return v.join(u'|');
    }

    GestRecordset rs;
    // The steps under test. Its msErrori, miNumErrori and msFase are checked after each run.
    UtilAggFatt modulo;
    QString bolle, app;
};

TEST_F(AggiornaImportiMovTest, WithoutAccumulationPairedLinesTakeTheInvoiceLineValues)
{
    rigaMovimento(102, 1, 6, 1, 4);
    rigaMovimento(102, 2, 6, 2, 4);
    rigaMovimento(102, 3, 6, 3, 4, 9);          // already re-valued once
    rigaMovimento(102, 4, 6, 4, 4, QVariant()); // no mark at all
    rigaFattura(1, 5, 1, 4, 20, 80);
    rigaFattura(2, 6, 1, 4, 30, 100);
    rigaFattura(3, 6, 2, 4, 30, 100, u"S"_s);
    rigaFattura(4, 6, 3, 4, 30, 100);
    rigaFattura(5, 6, 4, 4, 30, 100);
    apri(102);

    modulo.AggiornaImportiMovSenzaAccum(app, QString(), rs, bolle);

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    EXPECT_EQ(u"25|100|193627|100|7|28"_s, valori(102, 1));
    EXPECT_EQ(u"0|0|0|0|7|28"_s, valori(102, 2));
    EXPECT_EQ(u"7|28|1|2|9|0"_s, valori(102, 3));
    EXPECT_EQ(u"7|28|1|2|Null|0"_s, valori(102, 4));
    // The other delivery note's movement is not this step's.
    EXPECT_EQ(u"7|28|1|2|0|0"_s, valori(101, 1));
    EXPECT_EQ(u"Aggiornamento degli importi nei movimenti generati da evasione senza accumulo di "
              "articoli uguali"_s,
              modulo.msFase);
}

TEST_F(AggiornaImportiMovTest, WithoutAccumulationPricesWithVatLoseTheirVat)
{
    // With prices with VAT, the total 122 becomes 100 and the unit value becomes 100 / 4 = 25.
    db.esegui(u"UPDATE FatTest SET PrezziIvati = 'S'"_s);
    rigaMovimento(102, 1, 6, 1, 4);
    rigaFattura(1, 6, 1, 4, 30.5, 122);
    apri(102);

    modulo.AggiornaImportiMovSenzaAccum(app, QString(), rs, bolle);

    // 122 x 1936.27 = 236224.94 lire, 193627 without VAT at no decimals.
    EXPECT_EQ(u"25|100|193627|100|7|28"_s, valori(102, 1));
}

// Lines that cannot be paired are passed over: a movement line without a provenance line, one
// whose delivery-note line is not invoiced, and an invoice line without a movement line.
TEST_F(AggiornaImportiMovTest, UnpairedLinesAreLeftAsTheyAre)
{
    rigaMovimento(102, 1, 6, QVariant(), 4);
    rigaMovimento(102, 2, 6, 2, 4);
    rigaMovimento(102, 3, 6, 4, 4);
    rigaMovimento(102, 4, 6, 6, 4);
    rigaFattura(1, 6, 1, 4, 30, 100);
    rigaFattura(2, 6, 2, 4, 30, 100);
    rigaFattura(3, 6, 3, 4, 30, 100);
    // Invoice quantity 2 against the movement's 4: the unit value is the invoice total over the
    // invoice quantity, 60 / 2 = 30, and the total and lire are the invoice's, 60 and 116176.2.
    rigaFattura(4, 6, 6, 2, 30, 60);
    apri(102);

    modulo.AggiornaImportiMovSenzaAccum(app, QString(), rs, bolle);

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    EXPECT_EQ(u"7|28|1|2|0|0"_s, valori(102, 1));
    EXPECT_EQ(u"25|100|193627|100|7|28"_s, valori(102, 2));
    EXPECT_EQ(u"7|28|1|2|0|0"_s, valori(102, 3));
    EXPECT_EQ(u"30|60|116176.2|60|7|28"_s, valori(102, 4));
}

// With no invoice line, both steps write nothing on the line, not even the marks.
TEST_F(AggiornaImportiMovTest, WithoutInvoiceLinesTheMovementKeepsItsAmounts)
{
    rigaMovimento(102, 1, 6, 1, 4);
    apri(102);
    modulo.AggiornaImportiMovSenzaAccum(app, QString(), rs, bolle);
    modulo.AggiornaImportiMovConAccum(app, QString(), rs, bolle);
    EXPECT_EQ(0, modulo.miNumErrori);
    EXPECT_EQ(u"7|28|1|2|0|0"_s, valori(102, 1));
}

/// Invoice line 1 sums delivery-note lines 2024/6/1 and 2024/6/2, invoice line 2 line 2024/6/3.
class AggiornaImportiConAccumTest : public AggiornaImportiMovTest
{
protected:
    void SetUp() override
    {
        AggiornaImportiMovTest::SetUp();
        for (int riga : {1, 2, 3})
            db.inserisci("DdtDett", {{"Anno", 2024}, {"NumRif", 6}, {"RigLiv", riga}});
        rigaMovimento(102, 1, 6, 1, 3);
        rigaMovimento(102, 2, 6, 2, 5);
        rigaMovimento(102, 3, 6, 3, 2);
        rigaFattura(1, 0, 0, 8, 12.2, 97.6);
        rigaFattura(2, 0, 0, 2, 8.54, 17.08);
        for (const auto &[fattura, ddt] : {std::pair{1, 1}, {1, 2}, {2, 3}})
            db.inserisci("FatAccum", {{"FatAnno", 2024},
                                      {"FatNumRif", 57},
                                      {"FatRigDet", fattura},
                                      {"DdtAnno", 2024},
                                      {"DdtNumRif", 6},
                                      {"DdtRigDet", ddt}});
    }
};

// Unit 12.20 with VAT is 10 without; each movement line's total is 10 x its own quantity, turned
// into euro at the invoice's rate (2 dollars a euro) and into lire from the euro. Unit 8.54 with
// VAT is 7 without.
TEST_F(AggiornaImportiConAccumTest, EachLineTakesTheUnitValueOnItsOwnQuantity)
{
    db.esegui(u"UPDATE FatTest SET PrezziIvati = 'S', Moneta = 'USD', Cambio = 2"_s);
    apri(102);

    modulo.AggiornaImportiMovConAccum(app, QString(), rs, bolle);

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    EXPECT_EQ(u"10|30|29044|15|7|21"_s, valori(102, 1));
    EXPECT_EQ(u"10|50|48407|25|7|35"_s, valori(102, 2));
    // Its unit value is already the invoice's: only the marks are written.
    EXPECT_EQ(u"7|14|1|2|7|14"_s, valori(102, 3));
    EXPECT_EQ(u"Aggiornamento degli importi nei movimenti generati da evasione con accumulo di "
              "articoli uguali"_s,
              modulo.msFase);
}

TEST_F(AggiornaImportiConAccumTest, AGiftLineGetsNoValueAndMarkedLinesAreLeft)
{
    db.esegui(u"UPDATE FatDett SET Omaggio = 'I' WHERE RigLiv = 1"_s);
    db.esegui(u"UPDATE MovMagDettApp SET ValUnitDocOrig = 5 WHERE RigLiv = 2"_s);
    apri(102);

    modulo.AggiornaImportiMovConAccum(app, QString(), rs, bolle);

    EXPECT_EQ(u"0|0|0|0|7|21"_s, valori(102, 1));
    EXPECT_EQ(u"7|35|1|2|5|0"_s, valori(102, 2));
}

TEST_F(AggiornaImportiMovTest, AnErrorEndsTheStepAndJoinsTheList)
{
    rigaMovimento(102, 1, 6, 1, 4);
    rigaFattura(1, 6, 1, 4, 30, 100);
    apri(102);
    // A header key that was never opened: the step records error 3420 with its phase in msErrori,
    // counts one error and leaves the line unwritten.
    modulo.msRsTestata = u"chiave chiusa"_s;

    modulo.AggiornaImportiMovSenzaAccum(app, QString(), rs, bolle);

    EXPECT_EQ(1, modulo.miNumErrori);
    EXPECT_TRUE(modulo.msErrori.startsWith(u"Errore n°3420 : "_s)) << modulo.msErrori.toStdString();
    EXPECT_TRUE(modulo.msErrori.endsWith(u" in Aggiornamento degli importi nei movimenti generati "
                                         "da evasione senza accumulo di articoli uguali di "
                                         "Zorna\r\n"_s))
        << modulo.msErrori.toStdString();
    EXPECT_EQ(u"7|28|1|2|0|0"_s, valori(102, 1));
}
