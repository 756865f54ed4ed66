/*
 * Checks how the document writer collects and writes the references of DatiGenerali: purchase
 * orders and transport documents with the line numbers they name, linked invoices of a credit
 * note, the progress phase and the legal reference. It also checks the rate and nature kept for
 * descriptive lines, and whole documents of a demo company. ScaFatDocRifTest builds invoice 15 and
 * reads the engine's collections back as text. ScaFatDocDemoTest sets the run options once in its
 * constructor and writes each invoice by opening it, preparing the detail query, opening that
 * recordset and calling ScriviDocXml, in that order. Written documents are validated against the
 * schema.
 */
#include "ScaFatDocFixture.h"
#include "support/AziendaDemoFixture.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The references of invoice 15 as the document writer collects and writes them.
class ScaFatDocRifTest : public ScaFatDocTest
{
protected:
    /// A level row of the invoice's line riga.
    void livello(int riga, const QString &livello)
    {
        // Anno and NumRif tie the level row to invoice 15, RigLiv picks the line, and Livello2
        // stays empty.
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 15},
                                 {"RigLiv", riga},
                                 {"Livello1", livello},
                                 {"Livello2", u""_s}});
    }
    static QList<Campo> ordine(const QString &numero)
    {
        // Order number and date for a line's e-invoice row; lines given the same number share one
        // order.
        return {{"FEOrdAcqIdDoc", numero}, {"FEOrdAcqData", QDate(2024, 2, 1)}};
    }
    /// The line numbers of each item of a collection, "numbers|numbers".
    static QString linee(const CollDatiRif &coll)
    {
        // Each reference becomes "id:n1,n2", with olNumLinea read from 1 to oiTotLinee; a
        // reference for the whole document comes out as "id:0", as the descriptive row's cases
        // show.
        QStringList voci;
        for (const scFEDatiRif &rif : coll) {
            QStringList numeri;
            for (qint16 i = 1; i <= rif.oiTotLinee; ++i)
                numeri += QString::number(rif.olNumLinea(i));
            voci += rif.osFEIdDoc + u':' + numeri.join(u',');
        }
        return voci.join(u'|');
    }
    QString datiGenerali(const QString &testo)
    {
        // Cuts the text from the end of DatiGeneraliDocumento to the end of DatiGenerali, where
        // the order, transport and linked-invoice blocks are written.
        return tratto(testo, u"</DatiGeneraliDocumento>"_s, u"</DatiGenerali>"_s);
    }
};

} // namespace

TEST_F(ScaFatDocRifTest, LineNumbersFollowTheLevelSetting)
{
    fattura();
    fe({});
    // A descriptive row kept out of the document, then an article with three levels, then one
    // without levels.
    riga(1, {{"TipoRiga", u"D"_s}, {"NotaSopra", u"Nota"_s}, {"DescPers1", u"N"_s}},
         {{"FEOrdAcqIdDoc", u"DOC"_s}, {"FEDdtNumero", u"7"_s}, {"FEDdtData", QDate(2024, 1, 9)}});
    // Row 2 has three level rows and row 3 none; the descriptive row 1 writes no line, so its
    // references keep number 0.
    riga(2, {}, ordine(u"ORD-A"_s));
    for (const char16_t *l : {u"42", u"44", u"46"})
        livello(2, QString::fromUtf16(l));
    riga(3, {}, ordine(u"ORD-B"_s));
    struct Caso
    {
        QString livelli;
        QString linee;
    };
    const Caso casi[] = {
        {u"N"_s, u"DOC:0|ORD-A:1,2,3|ORD-B:4"_s},
        {u"s"_s, u"DOC:0|ORD-A:1|ORD-B:2"_s},
        {u"L"_s, u"DOC:0|ORD-A:2,3,4|ORD-B:5"_s},
        {u"F"_s, u"DOC:0|ORD-A:2,3,4|ORD-B:5"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.livelli.toStdString());
        // The setting is read from the e-invoice row on each write, so one invoice serves every
        // case.
        tdb.esegui(u"UPDATE FatTestFE SET FENoStampaLivelli = '%1'"_s.arg(c.livelli));
        const QString testo = scrivi();
        // The value is kept as stored, lower case included.
        EXPECT_EQ(c.livelli, motore.msFENoStampaLivelli);
        EXPECT_EQ(c.linee, linee(motore.mcOrdAcq));
        // The descriptive row's transport document is the whole document's.
        EXPECT_EQ(u"7:0"_s, linee(motore.mcDdt));
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
    }
}

TEST_F(ScaFatDocRifTest, LevelSettingOfTheAccountThenOfTheOption)
{
    fattura();
    riga(1);
    // The account's setting is taken first; once it is blank, the value falls back to N.
    tdb.esegui(u"UPDATE PianoConti SET FENoStampaLivelli = 'L'"_s);
    scrivi();
    EXPECT_EQ(u"L"_s, motore.msFENoStampaLivelli);
    tdb.esegui(u"UPDATE PianoConti SET FENoStampaLivelli = ''"_s);
    scrivi();
    EXPECT_EQ(u"N"_s, motore.msFENoStampaLivelli);
}

TEST_F(ScaFatDocRifTest, OneOrderOnTwoLinesAndOneTransportDocument)
{
    fattura();
    // Transport document 3 carries number 12 and type FT; both lines below come from it.
    tdb.inserisci("DdtTest", {{"Anno", 2024},
                              {"NumRif", 3},
                              {"NumDoc", 12},
                              {"PreDoc", u"."_s},
                              {"DataDoc", QDate(2024, 2, 20)},
                              {"FattDocumento", u"FT"_s}});
    const QList<Campo> daDdt = {{"TipoProv", u"D"_s}, {"AnnoRifProv", 2024}, {"NumRifProv", 3}};
    riga(1, daDdt, ordine(u"ord-7"_s));
    riga(2, daDdt, ordine(u"ORD-7"_s));
    const QString testo = scrivi();
    // The transport document covers every line, so DatiDDT carries no RiferimentoNumeroLinea.
    EXPECT_EQ(righeDocumento({
                  u"\t\t\t</DatiGeneraliDocumento>"_s,
                  u"\t\t\t<DatiOrdineAcquisto>"_s,
                  u"\t\t\t\t<RiferimentoNumeroLinea>1</RiferimentoNumeroLinea>"_s,
                  u"\t\t\t\t<RiferimentoNumeroLinea>2</RiferimentoNumeroLinea>"_s,
                  u"\t\t\t\t<IdDocumento>ORD-7</IdDocumento>"_s,
                  u"\t\t\t\t<Data>2024-02-01</Data>"_s,
                  u"\t\t\t</DatiOrdineAcquisto>"_s,
                  u"\t\t\t<DatiDDT>"_s,
                  u"\t\t\t\t<NumeroDDT>12</NumeroDDT>"_s,
                  u"\t\t\t\t<DataDDT>2024-02-20</DataDDT>"_s,
                  u"\t\t\t</DatiDDT>"_s,
                  u"\t\t</DatiGenerali>"_s,
              }),
              datiGenerali(testo));
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
}

TEST_F(ScaFatDocRifTest, CorrectedInvoiceOfACreditNote)
{
    // NotaVar set on every causal marks the document as a variation, so the original number and
    // date are written as DatiFattureCollegate.
    tdb.esegui(u"UPDATE Causali SET NotaVar = 's'"_s);
    // PreDocOrig '.' adds nothing to the number, so IdDocumento is just 15.
    fattura({{"NumDocOrig", 15}, {"PreDocOrig", u"."_s}, {"DataDocOrig", QDate(2024, 1, 10)}});
    riga(1);
    fe({});
    const QString blocco = u"\t\t\t<DatiFattureCollegate>\r\n\t\t\t\t<IdDocumento>%1</IdDocumento>"
                           "\r\n\t\t\t\t<Data>2024-01-10</Data>\r\n"
                           "\t\t\t</DatiFattureCollegate>\r\n"_s;
    QString testo = scrivi();
    EXPECT_TRUE(datiGenerali(testo).contains(blocco.arg(u"15"_s))) << testo.toStdString();
    SC_EXPECT_FATTURAPA_VALIDA(completo(testo));

    // Any other prefix is appended after a slash, giving 15/A.
    tdb.esegui(u"UPDATE FatTest SET PreDocOrig = 'A'"_s);
    EXPECT_TRUE(datiGenerali(scrivi()).contains(blocco.arg(u"15/A"_s)));

    // A linked invoice named in the e-invoice data takes its place.
    tdb.esegui(u"UPDATE FatTestFE SET FEFatColIdDoc = 'F-9'"_s);
    // The e-invoice field replaces the original number entirely.
    testo = scrivi();
    EXPECT_TRUE(testo.contains(u"<IdDocumento>F-9</IdDocumento>"_s));
    EXPECT_FALSE(testo.contains(u"15/A"_s));
}

TEST_F(ScaFatDocRifTest, ProgressPhaseAndLegalReference)
{
    fattura();
    riga(1);
    fe({{"FENormaDiRiferimento", u"Art. 1"_s}});
    struct Caso
    {
        int fase;
        QString sal;
        QString segnalazioni;
    };
    // Phase 0 writes no DatiSAL and 2 writes it; 1234 keeps its first three digits, 123, and adds
    // a truncation notice to msSegnalazioni.
    const Caso casi[] = {
        {0, QString(), QString()},
        {2,
         u"\t\t\t<DatiSAL>\r\n\t\t\t\t<RiferimentoFase>2</RiferimentoFase>\r\n\t\t\t</DatiSAL>"
         "\r\n"_s,
         QString()},
        {1234, u"\t\t\t\t<RiferimentoFase>123</RiferimentoFase>\r\n"_s,
         u"\r\nRiferimentoFase  troncato"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.fase);
        tdb.esegui(u"UPDATE FatTestFE SET FEFaseRiferim = %1"_s.arg(c.fase));
        const QString testo = scrivi();
        EXPECT_EQ(!c.sal.isEmpty(), testo.contains(u"DatiSAL"_s));
        if (!c.sal.isEmpty()) {
            EXPECT_TRUE(testo.contains(c.sal));
        }
        EXPECT_EQ(c.segnalazioni, motore.msSegnalazioni);
        // With the fixture's version the legal reference is left out even though
        // FENormaDiRiferimento is set.
        EXPECT_FALSE(testo.contains(u"NormaDiRiferimento"_s));
        SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
    }
    // With version 0 it is written, upper-cased, as the last element of DatiGenerali.
    motore.oiVersione = 0;
    EXPECT_TRUE(scrivi().contains(
        u"\t\t\t<NormaDiRiferimento>ART. 1</NormaDiRiferimento>\r\n\t\t</DatiGenerali>"_s));
}

TEST_F(ScaFatDocRifTest, RateAndNatureOfDescriptiveLines)
{
    fattura();
    struct Caso
    {
        QString ivaPrimaRiga;
        Currency aliquota;
        QString natura;
    };
    const Caso casi[] = {
        {u"N4"_s, Currency(0), u"N4"_s},
        {u"22"_s, Currency(22), u""_s},
    };
    // Row 1 is descriptive and row 2 an article; only row 1's VAT code changes per case.
    riga(1, {{"TipoRiga", u"D"_s}});
    riga(2);
    for (const Caso &c : casi) {
        // The first row decides, whatever its kind; each document anew.
        tdb.esegui(u"UPDATE FatDett SET Iva = '%1' WHERE RigLiv = 1"_s.arg(c.ivaPrimaRiga));
        scrivi();
        // Rate 0 with nature N4 for the exempt code, rate 22 with no nature for code 22.
        EXPECT_EQ(c.aliquota, motore.muAliquotaDescr);
        EXPECT_EQ(c.natura, motore.msNaturaDescr);
    }

    // Without line rows: the first code of the VAT summary.
    for (const Caso &c : casi) {
        // Every row gets the code, so the first code of the VAT summary is that same one.
        tdb.esegui(u"UPDATE FatDett SET Iva = '%1'"_s.arg(c.ivaPrimaRiga));
        apri();
        // NumRif = 0 matches no row, so the walk sees no lines and the values must come from the
        // VAT summary.
        motore.msRsDettaglio =
            motore.apri(u"SELECT * FROM FatDett WHERE NumRif = 0"_s, GestRecordset::TipoSnapshot);
        bool ok = true;
        motore.ScriviDocXml(ok);
        // ok stays true even with an empty detail.
        EXPECT_TRUE(ok);
        EXPECT_EQ(c.aliquota, motore.muAliquotaDescr);
        EXPECT_EQ(c.natura, motore.msNaturaDescr);
    }
}

namespace {

class ScaFatDocDemoTest : public AziendaDemoTest
{
protected:
    ScaFatDocDemoTest()
    {
        // The output folder is placed in the environment before the options are read.
        qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8());
        motore.LeggiOpzioniIniziali();
        motore.LeggiOpzioniRun();
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiTipoSta = 0;
        motore.oiVersione = 2;
        motore.ProgressivoInvio = u"00010"_s;
        motore.msIsoDitta = u"IT"_s;
        motore.osNomeFileXml = cartella.filePath(u"doc.xht"_s);
        // Detail rows are ordered by RigDet, then RigLiv.
        motore.osOrdStaDettBy(u" §dett§.RigDet, §dett§.RigLiv"_s);
    }
    ~ScaFatDocDemoTest() override
    {
        // Closing the extraction and clearing the variable keep the next test from seeing this
        // one's open extraction or output folder.
        motore.ChiudiEstrazione();
        qunsetenv("SC_OUTPUT_DIR");
    }
    /// The document of a demo invoice as ScriviDocXml writes it.
    QString scriviFattura(int numRif)
    {
        // apriFattura comes first, PrepSqlDettaglio then fills sql, and the recordset opened from
        // that query is the one ScriviDocXml walks.
        motore.apriFattura(numRif);
        QString sql;
        motore.PrepSqlDettaglio(sql);
        motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoDynaset);
        bool ok = true;
        motore.ScriviDocXml(ok);
        // On failure the collected messages are printed.
        EXPECT_TRUE(ok) << messaggi.testi().join(u'\n').toStdString();
        return documentoScritto(motore);
    }
    ScaFatProva motore;
};

} // namespace

TEST_F(ScaFatDocDemoTest, PublicAdministrationInvoiceNamesItsOrder)
{
    // Demo invoice 10 goes to a public administration: format FPA12 and an order carrying CUP and
    // CIG codes.
    const QString testo = scriviFattura(10);
    EXPECT_TRUE(testo.contains(u"<FormatoTrasmissione>FPA12</FormatoTrasmissione>\r\n"
                               "\t\t\t<CodiceDestinatario>UFB4RT</CodiceDestinatario>"_s));
    EXPECT_TRUE(testo.contains(u"\t\t\t<DatiOrdineAcquisto>\r\n"
                               "\t\t\t\t<IdDocumento>DET-45/2026</IdDocumento>\r\n"
                               "\t\t\t\t<Data>2026-02-20</Data>\r\n"
                               "\t\t\t\t<CodiceCUP>J21B26000010004</CodiceCUP>\r\n"
                               "\t\t\t\t<CodiceCIG>B3C4D5E6F7</CodiceCIG>\r\n"
                               "\t\t\t</DatiOrdineAcquisto>\r\n"_s))
        << testo.toStdString();
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(documentoCompleto(testo));
}

TEST_F(ScaFatDocDemoTest, EveryDemoInvoiceBeginsAValidDocument)
{
    // Demo invoices 1 to 14 in turn; ChiudiEstrazione ends the previous pass before the next
    // invoice is opened.
    for (int numRif = 1; numRif <= 14; ++numRif) {
        SCOPED_TRACE(numRif);
        motore.ChiudiEstrazione();
        motore.apriFattura(numRif);
        // mbAutofattura follows the header's AFornitore being "2" and is set before the write.
        motore.mbAutofattura =
            motore.mgRecordset().Valore(motore.msRsTestata, u"FattDocumenti.AFornitore"_s).toText()
            == u"2"_s;
        QString sql;
        motore.PrepSqlDettaglio(sql);
        motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoDynaset);
        bool ok = true;
        motore.ScriviDocXml(ok);
        // ASSERT stops at the first invoice that fails, since the checks below read its text.
        ASSERT_TRUE(ok) << messaggi.testi().join(u'\n').toStdString();
        const QString testo = documentoScritto(motore);
        ASSERT_FALSE(testo.isEmpty());
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        // Every line a reference names is a line the walk wrote.
        QList<int> linee;
        // Gathers every NumeroLinea written; each RiferimentoNumeroLinea must then be among them.
        static const QRegularExpression numero(u"<NumeroLinea>(\\d+)</NumeroLinea>"_s);
        for (const auto &m : numero.globalMatch(testo))
            linee.append(m.captured(1).toInt());
        EXPECT_FALSE(linee.isEmpty());
        static const QRegularExpression rif(
            u"<RiferimentoNumeroLinea>(\\d+)</RiferimentoNumeroLinea>"_s);
        for (const auto &m : rif.globalMatch(testo))
            EXPECT_TRUE(linee.contains(m.captured(1).toInt())) << m.captured(1).toStdString();
        SC_EXPECT_FATTURAPA_VALIDA(documentoCompleto(testo));
    }
}

TEST_F(ScaFatDocDemoTest, LotsOfTheAccompanyingInvoice)
{
    // Invoice 7's two lots become consecutive AltriDatiGestionali items, each with its text,
    // number and date.
    const QString testo = scriviFattura(7);
    const QString lotto = u"\t\t\t\t<AltriDatiGestionali>\r\n"
                          "\t\t\t\t\t<TipoDato>ZurLottSca</TipoDato>\r\n"
                          "\t\t\t\t\t<RiferimentoTesto>12200001/%1/1 Produzione %2 "
                          "2026</RiferimentoTesto>\r\n"
                          "\t\t\t\t\t<RiferimentoNumero>%3</RiferimentoNumero>\r\n"
                          "\t\t\t\t\t<RiferimentoData>%4</RiferimentoData>\r\n"
                          "\t\t\t\t</AltriDatiGestionali>\r\n"_s;
    // The two items must appear back to back, in this order.
    EXPECT_TRUE(
        testo.contains(lotto.arg(u"L2601A"_s, u"gennaio"_s, u"20.00"_s, u"2027-01-31"_s)
                       + lotto.arg(u"L2602B"_s, u"febbraio"_s, u"16.00"_s, u"2027-02-28"_s)))
        << testo.toStdString();
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(documentoCompleto(testo));
}
