#include "ScaFatFixture.h"
#include "suite/db/GestRecordset.h"
#include "support/AnagraficheFattura.h"
#include "support/SchemaFatturaPA.h"

#include <QDate>
#include <QStringList>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the engine's vb::Date so the result compares directly with otFEData in the assertions.
vb::Date data(int a, int m, int g)
{
    return vb::Date::fromQDate(QDate(a, m, g));
}

/// References and transport documents of invoice 15 and its lines.
class ScaFatRifTest : public ScaFatTest
{
protected:
    ScaFatRifTest()
    {
        fattura(15);
        // Detail records come ordered by RigDet, so the gathered line numbers follow the invoice
        // line order.
        motore.osOrdStaDettBy(u" §dett§.RigDet"_s);
    }
    ~ScaFatRifTest() override { motore.testoDocumento(); }

    /// A line of the invoice with its e-invoice data.
    /// A line of the invoice (kind "A" unless dett says otherwise) with its e-invoice data.
    void riga(int numero, const QList<Campo> &dett, const QList<Campo> &fe = {})
    {
        sc_test::inserisciRigaFattura(tdb, 15, numero, dett, fe);
    }
    // Inserts a 2024 delivery note keyed by numRif. numDoc and preDoc make up its written number,
    // and tipo is the document type that msDdtDocNoXml can exclude.
    void ddt(int numRif, int numDoc, const QString &preDoc, QDate dataDoc,
             const QString &tipo = u"FT"_s)
    {
        tdb.inserisci("DdtTest", {{"Anno", 2024},
                                  {"NumRif", numRif},
                                  {"NumDoc", numDoc},
                                  {"PreDoc", preDoc},
                                  {"DataDoc", dataDoc},
                                  {"FattDocumento", tipo}});
    }
    /// Opens the selection, the header and the lines.
    void apri()
    {
        motore.apriFattura(15);
        QString sql;
        // The detail query from PrepSqlDettaglio is opened as a snapshot, so raccogli and
        // raccogliDdt can walk it from its first record.
        motore.PrepSqlDettaglio(sql);
        motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoSnapshot);
    }
    /// The references of one kind, header then lines numbered from 1.
    CollDatiRif raccogli(const QString &quale)
    {
        CollDatiRif coll;
        motore.AggDatiRif(motore.msRsSelezione, u"FatTestFe"_s, quale, coll, 0);
        GestRecordset &rs = motore.mgRecordset();
        qint32 linea = 0;
        // Lines are numbered by position in the recordset, starting at 1.
        for (rs.PrimoRecord(motore.msRsDettaglio); !rs.FineRecord(motore.msRsDettaglio);
             rs.Successivo(motore.msRsDettaglio))
            motore.AggDatiRif(motore.msRsDettaglio, u"FatDetFE"_s, quale, coll, ++linea);
        return coll;
    }
    /// The transport documents, header then lines numbered from firstLine.
    CollDatiRif raccogliDdt(bool &noOrig, qint32 primaLinea = 1)
    {
        CollDatiRif coll;
        noOrig = false;
        // The header is read with the final flag true only; noOrig is then reset, so its value
        // after gathering reflects the lines alone.
        motore.AggDatiDdt(motore.msRsSelezione, coll, 0, noOrig, true);
        noOrig = false;
        GestRecordset &rs = motore.mgRecordset();
        // Starting at primaLinea - 1 lets a test begin numbering at any value; 12345 checks the
        // four-digit limit.
        qint32 linea = primaLinea - 1;
        for (rs.PrimoRecord(motore.msRsDettaglio); !rs.FineRecord(motore.msRsDettaglio);
             rs.Successivo(motore.msRsDettaglio)) {
            ++linea;
            // Each line is passed twice, with the final flag false and then true, and both calls
            // share the same line number and noOrig.
            motore.AggDatiDdt(motore.msRsDettaglio, coll, linea, noOrig, false);
            motore.AggDatiDdt(motore.msRsDettaglio, coll, linea, noOrig, true);
        }
        return coll;
    }
    QString scrivi(const CollDatiRif &coll, const QString &elemento)
    {
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
        // Level 2 puts the blocks two tabs deep, as DatiGeneraliDocumento children appear in the
        // expected texts.
        motore.miLivelloXml = 2;
        motore.ScriviDatiRif(coll, QString(), elemento);
        return motore.testoDocumento();
    }
    QString scriviDdt(const CollDatiRif &coll, bool noOrig)
    {
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
        motore.miLivelloXml = 2;
        motore.ScriviDatiDdt(coll, noOrig);
        return motore.testoDocumento();
    }
};

} // namespace

TEST(scFEDatiRif, SameReferenceWithTextsOfAnyCaseAndTheExactDate)
{
    scFEDatiRif r;
    r.osFEIdDoc = u"Ord-1"_s;
    r.otFEData = data(2024, 3, 1);
    r.osFECIG = u"zx"_s;
    // Texts are compared without regard to case and dates exactly: a day later fails. A value
    // where the reference holds an empty text also fails.
    EXPECT_TRUE(r.Uguale(u"ORD-1"_s, data(2024, 3, 1), u""_s, u""_s, u""_s, u"ZX"_s));
    EXPECT_FALSE(r.Uguale(u"ORD-1"_s, data(2024, 3, 2), u""_s, u""_s, u""_s, u"ZX"_s));
    EXPECT_FALSE(r.Uguale(u"ORD-1"_s, data(2024, 3, 1), u"1"_s, u""_s, u""_s, u"ZX"_s));
    r.AddLinea(0);
    r.AddLinea(7);
    EXPECT_EQ(2, r.oiTotLinee);
    EXPECT_EQ(7, r.olNumLinea(2));
}

TEST_F(ScaFatRifTest, OneOrderOnTwoLinesIsOneBlockWithBothLines)
{
    riga(1, {}, {{"FEOrdAcqIdDoc", u"ord-7"_s}, {"FEOrdAcqData", QDate(2024, 2, 1)}});
    riga(2, {});
    riga(3, {}, {{"FEOrdAcqIdDoc", u"ORD-7"_s}, {"FEOrdAcqData", QDate(2024, 2, 1)}});
    apri();
    const CollDatiRif coll = raccogli(u"OrdAcq"_s);
    ASSERT_EQ(1, coll.size());
    const QString testo = scrivi(coll, u"DatiOrdineAcquisto"_s);
    EXPECT_EQ(righeDocumento({u"\t\t<DatiOrdineAcquisto>"_s,
                              u"\t\t\t<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s,
                              u"\t\t\t<RiferimentoNumeroLinea>3</RiferimentoNumeroLinea>"_s,
                              u"\t\t\t<IdDocumento>ORD-7</IdDocumento>"_s,
                              u"\t\t\t<Data>2024-02-01</Data>"_s, u"\t\t</DatiOrdineAcquisto>"_s}),
              testo);
    SC_EXPECT_FATTURAPA_VALIDA(
        sc_test::DocumentoConBlocco(testo, u"DatiGeneraliDocumento"_s, sc_test::PostoBlocco::Dopo));
}

TEST_F(ScaFatRifTest, HeaderAndLinesNumbersAndDates)
{
    struct Caso
    {
        const char *nome;
        QString testa; // the header's order number
        QDate dataTesta;
        QString riga1;
        QDate dataRiga1;
        QStringList atteso;
    };
    const QDate d1(2024, 2, 1), d2(2024, 2, 2);
    const Caso casi[] = {
        {"header and line: only the line's number",
         u"A1"_s,
         d1,
         u"a1"_s,
         d1,
         {u"<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s,
          u"<IdDocumento>A1</IdDocumento>"_s, u"<Data>2024-02-01</Data>"_s}},
        {"header only: no line number",
         u"A1"_s,
         d1,
         QString(),
         QDate(),
         {u"<IdDocumento>A1</IdDocumento>"_s, u"<Data>2024-02-01</Data>"_s}},
        {"different dates: two blocks",
         u"A1"_s,
         d1,
         u"A1"_s,
         d2,
         {u"<IdDocumento>A1</IdDocumento>"_s, u"<Data>2024-02-01</Data>"_s,
          u"<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s,
          u"<IdDocumento>A1</IdDocumento>"_s, u"<Data>2024-02-02</Data>"_s}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // All three tables are emptied so each case gathers only its own header and line.
        tdb.esegui(u"DELETE FROM FatTestFE"_s);
        tdb.esegui(u"DELETE FROM FatDetFE"_s);
        tdb.esegui(u"DELETE FROM FatDett"_s);
        tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                    {"NumRif", 15},
                                    {"FEContrIdDoc", c.testa},
                                    {"FEContrData", c.dataTesta}});
        if (c.riga1.isEmpty())
            riga(1, {});
        else
            riga(1, {}, {{"FEContrIdDoc", c.riga1}, {"FEContrData", c.dataRiga1}});
        // Recordsets from the previous case are closed so apri reads the rows just written.
        motore.mgRecordset().ChiudiTutti();
        apri();
        const QString testo = scrivi(raccogli(u"Contr"_s), u"DatiContratto"_s);
        QStringList elementi;
        // Only child elements are kept, so the block tags and indentation do not affect the
        // comparison.
        for (const QString &r : testo.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
            const QString e = r.trimmed();
            if (!e.startsWith(u"<DatiContratto"_s) && !e.startsWith(u"</DatiContratto"_s))
                elementi.append(e);
        }
        EXPECT_EQ(c.atteso, elementi);
    }
}

TEST_F(ScaFatRifTest, ContractFillsTheEmptyValues)
{
    tdb.inserisci("Contratti", {{"Contratto", u"C1"_s},
                                {"FEIdDoc", u"CONTR-9"_s},
                                {"FEData", QDate(2023, 1, 10)},
                                {"FENumItem", u"IT5"_s},
                                {"CUP", u"CUP1"_s},
                                {"CIG", u"CIG1"_s}});
    riga(1, {}, {{"FEContrCod", u"C1"_s}});
    riga(2, {}, {{"FEContrCod", u"C1"_s}, {"FEContrIdDoc", u"MIO-1"_s}});
    apri();
    const CollDatiRif coll = raccogli(u"Contr"_s);
    ASSERT_EQ(2, coll.size());
    EXPECT_EQ(u"CONTR-9"_s, coll[0].osFEIdDoc);
    EXPECT_EQ(data(2023, 1, 10), coll[0].otFEData);
    EXPECT_EQ(u"IT5"_s, coll[0].osFENumItem);
    EXPECT_EQ(u"CIG1"_s, coll[0].osFECIG);
    EXPECT_EQ(u"MIO-1"_s, coll[1].osFEIdDoc);
    EXPECT_EQ(data(2023, 1, 10), coll[1].otFEData);
    const QString testo = scrivi(coll, u"DatiContratto"_s);
    // The contract's extra fields are written in the order NumItem, CodiceCUP, CodiceCIG.
    EXPECT_TRUE(
        testo.contains(u"\t\t\t<NumItem>IT5</NumItem>\r\n\t\t\t<CodiceCUP>CUP1</CodiceCUP>\r\n"
                       "\t\t\t<CodiceCIG>CIG1</CodiceCIG>\r\n"_s));
    SC_EXPECT_FATTURAPA_VALIDA(
        sc_test::DocumentoConBlocco(testo, u"DatiGeneraliDocumento"_s, sc_test::PostoBlocco::Dopo));
}

TEST_F(ScaFatRifTest, AFailedContractLookUpIsShownAndLeavesTheDocumentIncomplete)
{
    riga(1, {}, {{"FEContrCod", u"C1"_s}});
    apri();
    tdb.esegui(u"DROP TABLE Contratti"_s);
    const CollDatiRif coll = raccogli(u"Contr"_s);
    EXPECT_TRUE(coll.isEmpty());
    EXPECT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(
        motore.msCampiMancanti.startsWith(u"\r\nDatiContratto Linea 1 non letto (errore "_s))
        << motore.msCampiMancanti.toStdString();
}

// The corrected invoice is named as its own document numbered it (NumeroDocXml): number, "/"
// and prefix, the year mask's date.
TEST_F(ScaFatRifTest, CorrectedInvoiceOfACreditNote)
{
    struct Caso
    {
        const char *nome;
        QString prefisso, annoDoc;
        bool autofattura;
        QString atteso;
    };
    // A "." prefix counts as no prefix except for self-billing, which keeps the dot. The mask
    // "/yyyy" appends the year, giving 15/A/2024.
    const Caso casi[] = {
        {"prefix", u"A"_s, {}, false, u"15/A"_s},
        {"no prefix", u"."_s, {}, false, u"15"_s},
        {"year mask", u"A"_s, u"/yyyy"_s, false, u"15/A/2024"_s},
        {"self-billing keeps the dot", u"."_s, {}, true, u"15/."_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString &atteso = c.atteso;
        // Each case rewrites the original-document fields and then reopens, so the selection
        // record carries them.
        tdb.esegui(u"UPDATE FatTest SET PreDocOrig = '%1', NumDocOrig = 15, "
                   "DataDocOrig = '2024-01-20'"_s.arg(c.prefisso));
        motore.mgRecordset().ChiudiTutti();
        apri();
        motore.msStaAnnoDoc = c.annoDoc;
        motore.mbAutofattura = c.autofattura;
        CollDatiRif coll;
        motore.AggDatiNotaVar(motore.msRsSelezione, u"FatTest"_s, coll);
        const QString testo = scrivi(coll, u"DatiFattureCollegate"_s);
        EXPECT_EQ(
            righeDocumento({u"\t\t<DatiFattureCollegate>"_s,
                            u"\t\t\t<IdDocumento>"_s + atteso + u"</IdDocumento>"_s,
                            u"\t\t\t<Data>2024-01-20</Data>"_s, u"\t\t</DatiFattureCollegate>"_s}),
            testo);
    }
}

TEST_F(ScaFatRifTest, MainInvoiceWithoutDate)
{
    // Only a number is set. It is written upper-case as FP/12, no date element is written, and
    // DataFatturaPrincipale is logged as missing.
    tdb.inserisci("FatTestFE", {{"Anno", 2024}, {"NumRif", 15}, {"FEFatPrincNr", u"fp/12"_s}});
    apri();
    motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
    motore.FatturaPrincipale();
    EXPECT_EQ(righeDocumento({u"<FatturaPrincipale>"_s,
                              u"\t<NumeroFatturaPrincipale>FP/12</NumeroFatturaPrincipale>"_s,
                              u"</FatturaPrincipale>"_s}),
              motore.testoDocumento());
    EXPECT_EQ(u"\r\nData della fattura principale: DataFatturaPrincipale "_s,
              motore.msCampiMancanti);
}

TEST_F(ScaFatRifTest, TransportDocuments)
{
    // Note 100 has prefix B, giving 15/B. The "." prefix of 101 and 102 and the null or blank
    // prefix of 103 and 104 all give a bare number. Note 102 has type BA, which is used by the
    // exclusion cases.
    ddt(100, 15, u"B"_s, QDate(2024, 3, 1));
    ddt(101, 16, u"."_s, QDate(2024, 3, 2));
    ddt(102, 17, u"."_s, QDate(2024, 3, 3), u"BA"_s);
    ddt(103, 103, QString(), QDate(2024, 3, 4));
    ddt(104, 104, u"  "_s, QDate(2024, 3, 5));
    // Detail fields that tie a line to a 2024 delivery note by its NumRif.
    const auto daDdt = [](int numRif) -> QList<sc_test::TestDb::Campo> {
        return {{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", numRif}};
    };
    struct Caso
    {
        const char *nome;
        QList<int> righe; // the delivery note of each line, 0 for a line typed by hand
        QString esclusi;
        qint32 primaLinea;
        QStringList atteso;
        QString mancanti = QString(); // the missing data reported; most cases have none
    };
    // A note that covers every counted line is written without line references; a hand-typed line
    // makes them appear. "FX, ba," drops note 102 in any case, and its line does not force
    // references on note 100. "A," matches only whole codes, so BA stays. A start of 12345 is over
    // 9999: the line references are left out and the overflow is logged.
    const Caso casi[] = {
        {"every line from one note",
         {100, 100},
         QString(),
         1,
         {u"<DatiDDT>"_s, u"<NumeroDDT>15/B</NumeroDDT>"_s, u"<DataDDT>2024-03-01</DataDDT>"_s,
          u"</DatiDDT>"_s}},
        {"a line typed by hand",
         {100, 0, 100},
         QString(),
         1,
         {u"<DatiDDT>"_s, u"<NumeroDDT>15/B</NumeroDDT>"_s, u"<DataDDT>2024-03-01</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s,
          u"<RiferimentoNumeroLinea>3</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s}},
        {"two notes",
         {101, 100, 101},
         QString(),
         1,
         {u"<DatiDDT>"_s, u"<NumeroDDT>16</NumeroDDT>"_s, u"<DataDDT>2024-03-02</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s,
          u"<RiferimentoNumeroLinea>3</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s, u"<DatiDDT>"_s,
          u"<NumeroDDT>15/B</NumeroDDT>"_s, u"<DataDDT>2024-03-01</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>2</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s}},
        {"a document type left out",
         {100, 102},
         u"FX, ba,"_s,
         1,
         {u"<DatiDDT>"_s, u"<NumeroDDT>15/B</NumeroDDT>"_s, u"<DataDDT>2024-03-01</DataDDT>"_s,
          u"</DatiDDT>"_s}},
        {"a code inside another is not listed",
         {100, 102},
         u"A,"_s,
         1,
         {u"<DatiDDT>"_s, u"<NumeroDDT>15/B</NumeroDDT>"_s, u"<DataDDT>2024-03-01</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s, u"<DatiDDT>"_s,
          u"<NumeroDDT>17</NumeroDDT>"_s, u"<DataDDT>2024-03-03</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>2</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s}},
        {"notes without prefix",
         {103, 104},
         QString(),
         1,
         {u"<DatiDDT>"_s, u"<NumeroDDT>103</NumeroDDT>"_s, u"<DataDDT>2024-03-04</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s, u"<DatiDDT>"_s,
          u"<NumeroDDT>104</NumeroDDT>"_s, u"<DataDDT>2024-03-05</DataDDT>"_s,
          u"<RiferimentoNumeroLinea>2</RiferimentoNumeroLinea>"_s, u"</DatiDDT>"_s}},
        {"a line number of five digits",
         {100, 0},
         QString(),
         12345,
         {u"<DatiDDT>"_s, u"<NumeroDDT>15/B</NumeroDDT>"_s, u"<DataDDT>2024-03-01</DataDDT>"_s,
          u"</DatiDDT>"_s},
         u"\r\nRiferimentoNumeroLinea DatiDdt 12345 oltre 9999"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        tdb.esegui(u"DELETE FROM FatDett"_s);
        int n = 0;
        for (int numRif : c.righe) {
            ++n;
            // A zero gives a line with no source fields, as if typed by hand.
            riga(n, numRif ? daDdt(numRif) : QList<sc_test::TestDb::Campo>{});
        }
        // Comma-separated document types whose notes are left out of the DDT data.
        motore.msDdtDocNoXml = c.esclusi;
        motore.mgRecordset().ChiudiTutti();
        apri();
        bool noOrig = false;
        const CollDatiRif coll = raccogliDdt(noOrig, c.primaLinea);
        const QString testo = scriviDdt(coll, noOrig);
        QStringList elementi;
        for (const QString &r : testo.split(u"\r\n"_s, Qt::SkipEmptyParts))
            elementi.append(r.trimmed());
        EXPECT_EQ(c.atteso, elementi);
        EXPECT_EQ(c.mancanti, motore.msCampiMancanti);
        // Schema validity is checked only for the cases that report nothing missing.
        if (c.mancanti.isEmpty()) {
            SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(
                testo, u"DatiGeneraliDocumento"_s, sc_test::PostoBlocco::Dopo));
        }
    }
}

TEST_F(ScaFatRifTest, SummaryInvoiceAndNoteTypedOnTheHeader)
{
    ddt(100, 15, u"."_s, QDate(2024, 3, 1));
    ddt(101, 16, u"."_s, QDate(2024, 3, 2));
    for (int numRif : {100, 101})
        tdb.inserisci("FatAccum", {{"FatAnno", 2024},
                                   {"FatNumRif", 15},
                                   {"FatRigDet", 1},
                                   {"DdtAnno", 2024},
                                   {"DdtNumRif", numRif},
                                   {"DdtRigDet", 1}});
    tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                {"NumRif", 15},
                                {"FEDdtNumero", u"m-3"_s},
                                {"FEDdtData", QDate(2024, 3, 5)}});
    riga(1, {{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", 101}});
    apri();
    bool noOrig = false;
    const CollDatiRif coll = raccogliDdt(noOrig);
    ASSERT_EQ(3, coll.size());
    EXPECT_EQ(u"15"_s, coll[0].osFEIdDoc);
    EXPECT_EQ(u"16"_s, coll[1].osFEIdDoc);
    EXPECT_EQ(2, coll[1].oiTotLinee); // the header's 0 and line 1
    EXPECT_EQ(u"m-3"_s, coll[2].osFEIdDoc);
    const QString testo = scriviDdt(coll, noOrig);
    EXPECT_TRUE(testo.contains(u"<NumeroDDT>M-3</NumeroDDT>"_s));
    EXPECT_EQ(1, testo.count(u"<RiferimentoNumeroLinea>"_s));
}

TEST_F(ScaFatRifTest, SummaryInvoiceNoteWithoutPrefixIsOneBlockWithItsLines)
{
    // Note 100 has an empty prefix and gives 103; note 101 has prefix A.
    ddt(100, 103, u""_s, QDate(2024, 3, 4));
    ddt(101, 104, u"A"_s, QDate(2024, 3, 5));
    for (int numRif : {100, 101})
        tdb.inserisci("FatAccum", {{"FatAnno", 2024},
                                   {"FatNumRif", 15},
                                   {"FatRigDet", 1},
                                   {"DdtAnno", 2024},
                                   {"DdtNumRif", numRif},
                                   {"DdtRigDet", 1}});
    riga(1, {{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", 100}});
    riga(2, {{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", 101}});
    apri();
    bool noOrig = false;
    const CollDatiRif coll = raccogliDdt(noOrig);
    QStringList numeri;
    for (const scFEDatiRif &d : coll)
        numeri.append(d.osFEIdDoc + u':' + QString::number(d.oiTotLinee));
    // The summary table names the note by its bare number, the line by number and prefix.
    EXPECT_EQ((QStringList{u"103:2"_s, u"104:1"_s, u"104/A:1"_s}), numeri);
    const QString testo = scriviDdt(coll, noOrig);
    // An empty prefix must not leave a trailing slash after the number.
    EXPECT_FALSE(testo.contains(u"103/"_s));
    SC_EXPECT_FATTURAPA_VALIDA(
        sc_test::DocumentoConBlocco(testo, u"DatiGeneraliDocumento"_s, sc_test::PostoBlocco::Dopo));
}

TEST_F(ScaFatRifTest, VatCodeData)
{
    tdb.inserisci("TabIva", {{"Iva", u"N2"_s},
                             {"Aliquota", 0},
                             {"FENatura", u"N2.2"_s},
                             {"DescrMemo", u"Art. 2"_s},
                             {"AFEIvaEse", u"E2"_s},
                             {"FEForzaSplit", u"s"_s}});
    QString natura = u"x"_s, norma = u"x"_s, asso = u"tenuto"_s;
    // An unknown code clears nature and norm but leaves the third output untouched; the lower-case
    // "n2" still finds N2.
    motore.DecTabiva(u"99"_s, natura, norma, asso);
    EXPECT_EQ(u""_s, natura);
    EXPECT_EQ(u""_s, norma);
    EXPECT_EQ(u"tenuto"_s, asso);
    motore.DecTabiva(u"n2"_s, natura, norma, asso);
    EXPECT_EQ(u"N2.2"_s, natura);
    EXPECT_EQ(u"Art. 2"_s, norma);
    EXPECT_EQ(u"E2"_s, asso);

    QString ivaBolli = u"prima"_s;
    double aliquota = 7;
    // With no TaBolli row, ivaBolli and the rate are left as they were and the nature, N2.2 until
    // now, is cleared. After the row is added, the rate 0 and nature N2.2 come from TabIva code
    // N2.
    motore.DecTabolli(ivaBolli, aliquota, natura, norma);
    EXPECT_EQ(u"prima"_s, ivaBolli);
    EXPECT_EQ(7, aliquota);
    EXPECT_EQ(u""_s, natura);
    tdb.inserisci("TaBolli", {{"CodEseBollo", u"N2"_s}});
    motore.DecTabolli(ivaBolli, aliquota, natura, norma);
    EXPECT_EQ(u"N2"_s, ivaBolli);
    EXPECT_EQ(0, aliquota);
    EXPECT_EQ(u"N2.2"_s, natura);

    // Only N2 has the forced-split flag, set as lower-case 's'; 22 has no flag and 99 has no row.
    EXPECT_TRUE(motore.IvaForzaSplit(u"N2"_s));
    EXPECT_FALSE(motore.IvaForzaSplit(u"22"_s));
    EXPECT_FALSE(motore.IvaForzaSplit(u"99"_s));

    QString da, a;
    // With no VAT register for the prefix, both dates come back as 01/01/100. The register with
    // prefix A has activity 1, and activity 1's summary then supplies the dd/MM/yyyy range.
    motore.LeggiDateIvaCassa(2024, u""_s, da, a);
    EXPECT_EQ(u"01/01/100"_s, da);
    EXPECT_EQ(u"01/01/100"_s, a);
    tdb.inserisci("LibriIva",
                  {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"A"_s}, {"Attivita", u"1"_s}});
    tdb.inserisci("IvaRiep", {{"Anno", 2024},
                              {"DitAttivita", u"1"_s},
                              {"IvaPerCassaDa", QDate(2024, 1, 1)},
                              {"IvaPerCassaA", QDate(2024, 6, 30)}});
    motore.LeggiDateIvaCassa(2024, u"A"_s, da, a);
    EXPECT_EQ(u"01/01/2024"_s, da);
    EXPECT_EQ(u"30/06/2024"_s, a);
}

TEST_F(ScaFatRifTest, ALookUpThatFailsIsShownAndNamesTheLostBlock)
{
    struct Caso
    {
        const char *nome;
        QString tabella;
        std::function<void(ScaFatProva &)> chiamata;
        QString voce;
    };
    const Caso casi[] = {
        {"summary delivery notes", u"FatAccum"_s,
         [](ScaFatProva &m) {
             CollDatiRif coll;
             bool noOrig = false;
             m.AggDatiDdt(m.msRsSelezione, coll, 0, noOrig, true);
         },
         u"\r\nDatiDDT non letto (errore "_s},
        {"VAT code", u"TabIva"_s,
         [](ScaFatProva &m) {
             QString natura, norma, asso;
             m.DecTabiva(u"22"_s, natura, norma, asso);
         },
         u"\r\nNatura IVA 22 non letta (errore "_s},
        {"stamp duty VAT code", u"TaBolli"_s,
         [](ScaFatProva &m) {
             QString iva, natura, norma;
             double aliquota = 0;
             m.DecTabolli(iva, aliquota, natura, norma);
         },
         u"\r\nIVA bolli non letta (errore "_s},
        {"declaration of intent", u"PdcDicIntenti"_s,
         [](ScaFatProva &m) { m.AltriDatiDicIntenti(4); },
         u"\r\nAltriDatiGestionali INTENTO Linea 4 non letto (errore "_s},
    };
    // The header gets a declaration before apri, so the last case has one to look up.
    tdb.esegui(u"UPDATE FatTest SET PdcDicIntenti = 1"_s);
    apri();
    int mostrati = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Dropped tables stay dropped; each case touches only its own table, so earlier drops do
        // not change later calls.
        tdb.esegui(u"DROP TABLE "_s + c.tabella);
        motore.msCampiMancanti.clear();
        c.chiamata(motore);
        // Messages accumulate across cases, so the count must equal the case's position.
        EXPECT_EQ(++mostrati, messaggi.messaggi().size());
        EXPECT_TRUE(motore.msCampiMancanti.startsWith(c.voce))
            << motore.msCampiMancanti.toStdString();
    }
}
