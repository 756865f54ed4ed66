/*
 * Tests how the print engine fills the header for the VAT-for-cash legend and for copy numbering.
 * The ZornaIvaPerCassa fixture writes the invoice's data into the test database and sets the
 * engine's state. liquidazione replaces the settlement row. elabora closes every recordset,
 * reopens selection and header, then runs ElabTestaIvaPerCassa. Table-driven cases compare
 * StaIvaPerCassaCorpo, TestoIvaPerCassa and the header field T_IvaPerCassa; the copy tests call
 * ElabTestaCopie directly with no database step.
 */
#include "MotoreFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/util/CollVett.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

// Expected legend whenever the decision is "S"; otherwise both the engine text and the header
// field must be empty.
const QString TestoIvaCassa = u"Operazione effettuata in regime di IVA per cassa, ai sensi "
                              "dell'art.32-bis del D.L. 83/2012"_s;

/// The fixture invoice of 10 March 2024 with prefix "a", 22.00 of VAT and a customer with a VAT
/// number; its document type has its own reason V0; register "a" of 2024 is of activity 1.
class ZornaIvaPerCassa : public MotoreTest
{
protected:
    // With oiStaIvaPerCassa at 1, this setup makes the "forced" case below answer "S": a customer
    // VAT number, a positive document type of reason V0, a 2024 register "a" of activity 1, an
    // empty company switch, 22.00 of VAT and a print date equal to the document date.
    ZornaIvaPerCassa()
    {
        tdb.esegui(u"UPDATE PianoConti SET PartIva = '01234567890'"_s);
        tdb.esegui(u"UPDATE FattDocumenti SET Segno = '+', Causale = 'V0'"_s);
        tdb.inserisci("Causali", {{"Causale", u"V0"_s}});
        tdb.esegui(u"UPDATE FatTest SET DataDoc = '2024-03-10T00:00:00.000', PreDoc = 'a'"_s);
        tdb.inserisci(
            "LibriIva",
            {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"a"_s}, {"Attivita", u"1"_s}});
        // The empty value does not switch VAT for cash off; the gates case shows that "n" does.
        menu.impostaValore(u"CoGe.IvaCassaAttiva"_s, u""_s);
        motore.mgCalcPiede().odTotIva = Currency::fromDouble(22);
        motore.otDataStampa = vb::DateSerial(2024, 3, 10);
    }

    /// The settlement of activity 1 in 2024: its type and the start of VAT for cash.
    void liquidazione(const QString &tipo, const QDate &da)
    {
        // Deleting first leaves exactly one settlement row, so each call in a loop replaces the
        // previous start date instead of adding another.
        tdb.esegui(u"DELETE FROM IvaRiep"_s);
        tdb.inserisci(
            "IvaRiep",
            {{"Anno", 2024}, {"DitAttivita", u"1"_s}, {"TipoLiq", tipo}, {"IvaPerCassaDa", da}});
    }

    // Recordsets are closed before selection and header reopen, so the VAT-for-cash step reads the
    // header the test has just updated.
    void elabora()
    {
        motore.mgRecordset().ChiudiTutti();
        apriSelezione();
        apriTestata();
        motore.ElabTestaIvaPerCassa();
    }

    QString legenda() { return motore.CampiTesta().LeggiVar(u"T_IvaPerCassa"_s).toText(); }
};

TEST_F(ZornaIvaPerCassa, TheGatesComeBeforeTheForcedChoice)
{
    struct Caso
    {
        const char *nome;
        qint16 modo;
        bool autofattura;
        double iva;
        QString ivaSosp, cassaAttiva, atteso;
    };
    // Only "forced" expects "S". Four cases change one input from it: self-billing, zero VAT,
    // switch "n", suspended VAT "S". "never" uses mode 2 with the switch "S". All five expect "N"
    // and an empty legend.
    const QList<Caso> casi = {
        {"forced", 1, false, 22, u""_s, u""_s, u"S"_s},
        {"self-billing", 1, true, 22, u""_s, u""_s, u"N"_s},
        {"no VAT", 1, false, 0, u""_s, u""_s, u"N"_s},
        {"company switch off", 1, false, 22, u""_s, u"n"_s, u"N"_s},
        {"suspended VAT", 1, false, 22, u"S"_s, u""_s, u"N"_s},
        {"never", 2, false, 22, u""_s, u"S"_s, u"N"_s},
    };
    for (const Caso &c : casi) {
        // The flag is concatenated into the SQL; the cases only use "" and "S".
        tdb.esegui(u"UPDATE FatTest SET IvaSosp = '"_s + c.ivaSosp + u"'"_s);
        menu.impostaValore(u"CoGe.IvaCassaAttiva"_s, c.cassaAttiva);
        motore.oiStaIvaPerCassa = c.modo;
        motore.mbAutofattura = c.autofattura;
        motore.mgCalcPiede().odTotIva = Currency::fromDouble(c.iva);
        elabora();
        EXPECT_EQ(c.atteso, motore.StaIvaPerCassaCorpo) << c.nome;
        EXPECT_EQ(c.atteso == u"S"_s ? TestoIvaCassa : QString(), motore.TestoIvaPerCassa)
            << c.nome;
        EXPECT_EQ(motore.TestoIvaPerCassa, legenda()) << c.nome;
    }
}

TEST_F(ZornaIvaPerCassa, ACarrierInvoiceWithoutPeriodTakesTheNextSettlement)
{
    struct Caso
    {
        const char *nome;
        QDate dataDoc;
        QString tipo;
        QDate riferimento;
    };
    // Worked references: quarterly, 15 November 2024 gives 1 January 2025; monthly gives 1
    // December 2024, or 1 January 2025 for 20 December.
    const QList<Caso> casi = {
        {"quarterly, November", QDate(2024, 11, 15), u"T"_s, QDate(2025, 1, 1)},
        {"monthly, November", QDate(2024, 11, 15), u"M"_s, QDate(2024, 12, 1)},
        {"monthly, December", QDate(2024, 12, 20), u"M"_s, QDate(2025, 1, 1)},
    };
    // With PeriodoIva and AnnoIva set to 0 below, the document has no VAT period of its own.
    tdb.esegui(u"UPDATE Causali SET Trasportatori = 'S'"_s);
    for (const Caso &c : casi) {
        tdb.esegui(u"UPDATE FatTest SET DataDoc = '"_s + c.dataDoc.toString(Qt::ISODate)
                   + u"T00:00:00.000', PeriodoIva = 0, AnnoIva = 0"_s);
        // Under VAT for cash from the reference date on, not from the day after.
        for (int giorni : {0, 1}) {
            // Example, quarterly November: a start of 2025-01-01 gives "S", a start of 2025-01-02
            // gives "N".
            liquidazione(c.tipo, c.riferimento.addDays(giorni));
            elabora();
            EXPECT_EQ(giorni == 0 ? u"S"_s : u"N"_s, motore.StaIvaPerCassaCorpo)
                << c.nome << " " << giorni;
        }
    }
}

TEST_F(ZornaIvaPerCassa, TheLegendIsTheHeaderValue)
{
    motore.oiStaIvaPerCassa = 1;
    elabora();
    EXPECT_EQ(TestoIvaCassa, legenda());

    // A parameter set to "" prints no legend.
    menu.impostaValore(u"Personal.Zornature.§DescrIvaPerCassa"_s, u""_s);
    // After the parameter is emptied the decision stays "S"; only the text and the header field
    // become empty.
    elabora();
    EXPECT_EQ(u"S"_s, motore.StaIvaPerCassaCorpo);
    EXPECT_EQ(QString(), motore.TestoIvaPerCassa);
    EXPECT_EQ(QString(), legenda());
}

TEST_F(ZornaIvaPerCassa, AnUnnumberedPrePrintAnswersAsItsFinalPrint)
{
    // A monthly settlement from 1 January 2024, before the document date of 10 March 2024.
    liquidazione(u"M"_s, QDate(2024, 1, 1));
    elabora();
    EXPECT_EQ(u"S"_s, motore.StaIvaPerCassaCorpo);

    // The pre-print: no document date yet, the print date in its place.
    tdb.esegui(u"UPDATE FatTest SET DataDoc = NULL"_s);
    // With DataDoc null and oiTipoSta 0, the decision and the legend must match the dated print
    // above.
    motore.oiTipoSta = 0;
    elabora();
    EXPECT_EQ(u"S"_s, motore.StaIvaPerCassaCorpo);
    EXPECT_EQ(TestoIvaCassa, legenda());
}

TEST_F(ZornaIvaPerCassa, EveryCopyShowsItsNumber)
{
    // Both counts are 3, so on each pass the total reads "3" and the current field reads the value
    // of miCopia.
    motore.oiNumCopie = 3;
    motore.miCopieFattura = 3;
    for (qint16 copia = 1; copia <= 3; ++copia) {
        motore.miCopia = copia;
        motore.ElabTestaCopie();
        const CollVett &campi = motore.CampiTesta();
        EXPECT_EQ(u"3"_s, campi.LeggiVar(u"T_NumCopieTot"_s).toText());
        EXPECT_EQ(QString::number(copia), campi.LeggiVar(u"T_NumCopieCor"_s).toText());
        EXPECT_EQ(8, campi.TipoValore(u"T_NumCopieTot"_s));
        EXPECT_EQ(8, campi.TipoValore(u"T_NumCopieCor"_s));
    }
}

// When the printer makes the copies the run prints one, and that one counts as the only copy.
TEST_F(ZornaIvaPerCassa, CopiesMadeByThePrinterAreNotNumbered)
{
    // oiNumCopie is 3 but miCopieFattura is 1, and both fields read "1": the total shown follows
    // miCopieFattura.
    motore.oiNumCopie = 3;
    motore.miCopieFattura = 1;
    motore.miCopia = 1;
    motore.ElabTestaCopie();
    EXPECT_EQ(u"1"_s, motore.CampiTesta().LeggiVar(u"T_NumCopieTot"_s).toText());
    EXPECT_EQ(u"1"_s, motore.CampiTesta().LeggiVar(u"T_NumCopieCor"_s).toText());
}

} // namespace
