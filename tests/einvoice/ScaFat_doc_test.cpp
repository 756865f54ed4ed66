/*
 * Tests for the writer object motore, which builds FatturaPA XML: recipient code, issuer, fiscal
 * representative, document number and date, withholding, pension fund, stamp duty, discounts,
 * totals, reason texts and co-owners. Each test seeds tables through tdb and options through menu.
 * It then either calls apri() and one motore method, or calls scrivi() for the whole text. Results
 * are compared through tratto and righeDocumento, together with the lists msCampiMancanti and
 * msSegnalazioni. After changing a Personal option, the tests call LeggiOpzioniIniziali before
 * writing again.
 */
#include "ScaFatDocFixture.h"
#include "core/ValoriMenu.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "support/AnagraficheFattura.h"
#include "support/SchemaFatturaPA.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Checks how CodiceDestinatarioXml picks the recipient code. For an Italian customer the invoice's
// FECodIPA is used first, then the contract's FEUfficioIPA, then the account's FECodIPA. A foreign
// customer gets XXXXXXX. A San Marino customer gets a fixed code, even when the ISO code is in
// lower case. Self-billing ignores all three sources and takes the personal option instead.
TEST_F(ScaFatDocTest, RecipientCode)
{
    // One row per scenario. fatTest, contratto and conto fill the three code sources. personale is
    // the CodiceDestinatario option. codice and segnalazioni are the expected code and the
    // expected warning text.
    struct Caso
    {
        const char *nome;
        QString iso;
        QString fatTest, contratto, conto;
        bool autofattura = false;
        // A null personale means the option is marked as not found. An empty string means the
        // option exists but is blank. "self-billing default" (null) expects the fixed code, while
        // "self-billing empty" ("") expects an empty code.
        QString personale = {};
        bool codDestZero = false;
        QString codice;
        QString segnalazioni = {};
    };
    // Worked cases for zero codes. "000000" (six characters) is padded to "0000000" and a warning
    // is added. " 000000" is also seven characters, so it stays as it is. With no code,
    // codDestZero decides the result: "0000000" when set, "" when not. Under self-billing the
    // option's "000000" is returned unpadded, even with codDestZero set.
    const Caso casi[] = {
        {"foreign", u"FR"_s, u"UFABCD"_s, {}, {}, false, {}, false, u"XXXXXXX"_s},
        {"San Marino in lower case", u"sm"_s, u"UFABCD"_s, {}, {}, false, {}, false, u"2R4GTO8"_s},
        {"invoice's office first",
         u"IT"_s,
         u"UFABCD"_s,
         u"UFCONT"_s,
         u"ABC1234"_s,
         false,
         {},
         false,
         u"UFABCD"_s},
        {"then the contract's",
         u"IT"_s,
         {},
         u"UFCONT"_s,
         u"ABC1234"_s,
         false,
         {},
         false,
         u"UFCONT"_s},
        {"then the account's", u"IT"_s, {}, {}, u"ABC1234"_s, false, {}, false, u"ABC1234"_s},
        {"six zeros completed",
         u"IT"_s,
         u"000000"_s,
         {},
         {},
         false,
         {},
         false,
         u"0000000"_s,
         u"\r\nAggiunto uno 0 al codice destinatario"_s},
        {"six zeros after a blank kept",
         u"IT"_s,
         u" 000000"_s,
         {},
         {},
         false,
         {},
         false,
         u" 000000"_s},
        {"seven zeros kept", u"IT"_s, u"0000000"_s, {}, {}, false, {}, false, u"0000000"_s},
        {"none, zeros asked", u"IT"_s, {}, {}, {}, false, {}, true, u"0000000"_s},
        {"none", u"IT"_s, {}, {}, {}, false, {}, false, u""_s},
        {"self-billing default", u"FR"_s, u"UFABCD"_s, {}, {}, true, {}, true, u"BRMWL7T"_s},
        {"self-billing never corrected", u"IT"_s, {}, {}, {}, true, u"000000"_s, true, u"000000"_s},
        {"self-billing empty", u"IT"_s, {}, {}, {}, true, u""_s, true, u""_s},
    };
    // Links the invoice to contract K1, and the next line creates that contract, so the contract's
    // FEUfficioIPA can be reached.
    fattura({{"Contratto", u"K1"_s}});
    tdb.inserisci("Contratti", {{"Contratto", u"K1"_s}});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The three UPDATEs have no WHERE clause, so they overwrite every row. Each case rewrites
        // all three sources, empty ones included, so a value from an earlier case cannot carry
        // over.
        tdb.esegui(u"UPDATE FatTest SET FECodIPA = '%1'"_s.arg(c.fatTest));
        tdb.esegui(u"UPDATE Contratti SET FEUfficioIPA = '%1'"_s.arg(c.contratto));
        tdb.esegui(u"UPDATE PianoConti SET FECodIPA = '%1'"_s.arg(c.conto));
        // Null and empty are told apart here. MarcaNonTrovato stands for an absent option, while
        // an empty QString sets a blank value.
        if (c.personale.isNull())
            menu.impostaValore(u"Personal.XML.§CodiceDestinatario"_s, MarcaNonTrovato());
        else
            menu.impostaValore(u"Personal.XML.§CodiceDestinatario"_s, c.personale);
        // The motore fields are assigned after apri() and just before the call being tested.
        apri();
        motore.msIsoCliente = c.iso;
        motore.mbAutofattura = c.autofattura;
        motore.mbCodDestZero = c.codDestZero;
        // Cleared so the test compares only the warnings from this single call. Warnings are
        // appended, each starting with "\r\n".
        motore.msSegnalazioni.clear();
        EXPECT_EQ(c.codice, motore.CodiceDestinatarioXml());
        EXPECT_EQ(c.segnalazioni, motore.msSegnalazioni);
    }
}

// scrivi() derives msIsoCliente from the account's Stato. An empty Stato gives IT with the
// account's code. RSM gives "sm" and the San Marino code. An unknown ZZ gives an empty ISO code
// and the foreign code XXXXXXX.
TEST_F(ScaFatDocTest, CountryOfTheCustomer)
{
    fattura();
    riga(1);
    for (const auto &[stato, iso, codice] : {std::tuple{u"", u"IT", u"ABC1234"},
                                             {u"RSM", u"sm", u"2R4GTO8"},
                                             {u"ZZ", u"", u"XXXXXXX"}}) {
        SCOPED_TRACE(QString::fromUtf16(stato).toStdString());
        tdb.esegui(u"UPDATE PianoConti SET Stato = '%1'"_s.arg(QString::fromUtf16(stato)));
        const QString testo = scrivi();
        EXPECT_EQ(QString::fromUtf16(iso), motore.msIsoCliente);
        EXPECT_TRUE(testo.contains(u"<CodiceDestinatario>"_s + QString::fromUtf16(codice)));
    }
}

// The transmission format follows the length of the recipient code. With CodDestZero on, the empty
// code becomes "0000000", giving FPR12 and a valid document. With it off, the code stays empty:
// FPA12 is written, no CodiceDestinatario element appears, and the field is reported as missing.
TEST_F(ScaFatDocTest, EmptyRecipientCodeGivesTheFormatOfItsLength)
{
    tdb.esegui(u"UPDATE PianoConti SET FECodIPA = ''"_s);
    fattura();
    riga(1);
    menu.impostaValore(u"Personal.XML.§CodDestZero"_s, u"S"_s);
    // Needed so the changed CodDestZero option reaches motore before writing.
    motore.LeggiOpzioniIniziali();
    QString testo = scrivi();
    EXPECT_TRUE(testo.contains(u"<FormatoTrasmissione>FPR12</FormatoTrasmissione>\r\n"
                               "\t\t\t<CodiceDestinatario>0000000</CodiceDestinatario>"_s));
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(completo(testo));

    menu.impostaValore(u"Personal.XML.§CodDestZero"_s, u"N"_s);
    motore.LeggiOpzioniIniziali();
    testo = scrivi();
    EXPECT_TRUE(testo.contains(u"<FormatoTrasmissione>FPA12</FormatoTrasmissione>\r\n"
                               "\t\t</DatiTrasmissione>"_s));
    // Trimming and then prepending one "\r\n" normalises the surrounding whitespace, so the check
    // is that the list holds exactly this single entry.
    EXPECT_EQ(u"\r\nCodice destinatario del cliente: CodiceDestinatario"_s,
              motore.msCampiMancanti.trimmed().prepend(u"\r\n"_s));
}

// Pins the exact text from the third-party issuer block to the end of DatiGenerali for a plain
// one-row invoice. The default issuer option from the fixture yields TZ, type TD01, EUR and the
// fixture's number and date. tratto returns the lines from the one holding the first marker
// through the one holding the second.
TEST_F(ScaFatDocTest, WholeBeginningOfAnOrdinaryInvoice)
{
    fattura();
    riga(1);
    const QString testo = scrivi();
    // The output opens with the XML declaration. Lines end in CRLF and are indented with tabs,
    // which is why every expected fragment carries "\r\n" and "\t".
    EXPECT_TRUE(testo.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"_s));
    EXPECT_EQ(righeDocumento({
                  u"\t\t<TerzoIntermediarioOSoggettoEmittente>"_s,
                  u"\t\t\t<DatiAnagrafici>"_s,
                  u"\t\t\t\t<IdFiscaleIVA>"_s,
                  u"\t\t\t\t\t<IdPaese>IT</IdPaese>"_s,
                  u"\t\t\t\t\t<IdCodice>01234567897</IdCodice>"_s,
                  u"\t\t\t\t</IdFiscaleIVA>"_s,
                  u"\t\t\t\t<CodiceFiscale>01234567897</CodiceFiscale>"_s,
                  u"\t\t\t\t<Anagrafica>"_s,
                  u"\t\t\t\t\t<Denominazione>Bramwelts s.p.a.</Denominazione>"_s,
                  u"\t\t\t\t</Anagrafica>"_s,
                  u"\t\t\t</DatiAnagrafici>"_s,
                  u"\t\t</TerzoIntermediarioOSoggettoEmittente>"_s,
                  u"\t\t<SoggettoEmittente>TZ</SoggettoEmittente>"_s,
                  u"\t</FatturaElettronicaHeader>"_s,
                  u"\t<FatturaElettronicaBody>"_s,
                  u"\t\t<DatiGenerali>"_s,
                  u"\t\t\t<DatiGeneraliDocumento>"_s,
                  u"\t\t\t\t<TipoDocumento>TD01</TipoDocumento>"_s,
                  u"\t\t\t\t<Divisa>EUR</Divisa>"_s,
                  u"\t\t\t\t<Data>2024-03-05</Data>"_s,
                  u"\t\t\t\t<Numero>125</Numero>"_s,
                  u"\t\t\t\t<ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>"_s,
                  u"\t\t\t</DatiGeneraliDocumento>"_s,
                  u"\t\t</DatiGenerali>"_s,
              }),
              tratto(testo, u"<TerzoIntermediarioOSoggettoEmittente>"_s, u"</DatiGenerali>"_s));
    EXPECT_TRUE(testo.contains(u"\t\t</DatiGenerali>\r\n\t\t<DatiBeniServizi>\r\n"_s));
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    EXPECT_EQ(u""_s, motore.msSegnalazioni);
    // Amounts are formatted with thousands separators and two decimals.
    EXPECT_EQ(u"#,##0.00"_s, motore.msFormatoValuta);
    SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
}

// The target path lies inside the missing folder "manca", so the file cannot be created.
// ScriviDocXml must then set ok to false and raise exactly one message, which starts with the
// prefix checked below.
TEST_F(ScaFatDocTest, FileThatCannotBeWrittenEndsTheDocumentInError)
{
    fattura();
    riga(1);
    motore.osNomeFileXml = cartella.filePath(u"manca/doc.xht"_s);
    apri();
    bool ok = true;
    motore.ScriviDocXml(ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(1, messaggi.testi().size());
    EXPECT_TRUE(messaggi.testi()[0].startsWith(u"Errore(75): "_s))
        << messaggi.testi()[0].toStdString();
}

// Fiscal representative data comes from the Ditta options and is read by scrivi() with no
// LeggiOpzioniIniziali call. A name joined by a hyphen is split: the part before it goes to
// Cognome and the part after it to Nome. A name with a blank is written whole as Denominazione.
TEST_F(ScaFatDocTest, FiscalRepresentative)
{
    fattura();
    riga(1);
    menu.impostaValore(u"Ditta.PIvaRappFisc"_s, u"09876543217"_s);
    // An empty state for the representative still produces IdPaese IT.
    menu.impostaValore(u"Ditta.StatoRappFisc"_s, u""_s);
    menu.impostaValore(u"Ditta.RagSocRappFisc"_s, u"Rossi-Mario"_s);
    QString testo = scrivi();
    EXPECT_EQ(righeDocumento({
                  u"\t\t<RappresentanteFiscale>"_s,
                  u"\t\t\t<DatiAnagrafici>"_s,
                  u"\t\t\t\t<IdFiscaleIVA>"_s,
                  u"\t\t\t\t\t<IdPaese>IT</IdPaese>"_s,
                  u"\t\t\t\t\t<IdCodice>09876543217</IdCodice>"_s,
                  u"\t\t\t\t</IdFiscaleIVA>"_s,
                  u"\t\t\t\t<Anagrafica>"_s,
                  u"\t\t\t\t\t<Nome>Mario</Nome>"_s,
                  u"\t\t\t\t\t<Cognome>Rossi</Cognome>"_s,
                  u"\t\t\t\t</Anagrafica>"_s,
                  u"\t\t\t</DatiAnagrafici>"_s,
                  u"\t\t</RappresentanteFiscale>"_s,
                  u"\t\t<CessionarioCommittente>"_s,
              }),
              tratto(testo, u"<RappresentanteFiscale>"_s, u"<CessionarioCommittente>"_s));
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(completo(testo));

    menu.impostaValore(u"Ditta.RagSocRappFisc"_s, u"Rossi Mario"_s);
    testo = scrivi();
    EXPECT_TRUE(testo.contains(u"\t\t\t\t<Anagrafica>\r\n\t\t\t\t\t<Denominazione>Rossi "
                               "Mario</Denominazione>\r\n\t\t\t\t</Anagrafica>"_s));
}

// Truth table for FESoggEmit, self-billing and document type. DI, in either case, suppresses
// SoggettoEmittente. Self-billing forces CC with no intermediary block, except under TD20, which
// falls back to TZ with the block. CC without self-billing gives CC and no block. Empty or any
// other value gives TZ plus the TerzoIntermediarioOSoggettoEmittente block.
TEST_F(ScaFatDocTest, IssuerOfTheDocument)
{
    struct Caso
    {
        const char *nome;
        QString emittente;
        bool autofattura;
        QString tipoDoc;
        bool intermediario;
        QString soggetto;
    };
    const Caso casi[] = {
        {"DI, self-billing", u"DI"_s, true, u"TD16"_s, false, u"CC"_s},
        {"DI", u"di"_s, false, u"TD01"_s, false, QString()},
        // The buyer issues: no third party issues for the seller.
        {"empty, self-billing", u""_s, true, u"TD16"_s, false, u"CC"_s},
        {"other, self-billing", u"TZ"_s, true, u"TD01"_s, false, u"CC"_s},
        {"empty", u""_s, false, u"TD01"_s, true, u"TZ"_s},
        {"other", u"tz"_s, false, u"TD01"_s, true, u"TZ"_s},
        {"CC", u"CC"_s, false, u"TD01"_s, false, u"CC"_s},
        {"empty, regularisation", u""_s, true, u"TD20"_s, true, u"TZ"_s},
    };
    fattura();
    riga(1);
    tdb.esegui(u"UPDATE PianoConti SET Ricl4 = 'RF01'"_s);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        menu.impostaValore(u"Ditta.FESoggEmit"_s, c.emittente);
        // The UPDATE has no WHERE, so every document type row takes this case's FETipoDoc.
        tdb.esegui(u"UPDATE FattDocumenti SET FETipoDoc = '%1'"_s.arg(c.tipoDoc));
        motore.mbAutofattura = c.autofattura;
        const QString testo = scrivi();
        EXPECT_EQ(c.intermediario, testo.contains(u"<TerzoIntermediarioOSoggettoEmittente>"_s));
        if (c.soggetto.isEmpty())
            EXPECT_FALSE(testo.contains(u"SoggettoEmittente>"_s));
        else
            EXPECT_TRUE(testo.contains(u"\t\t<SoggettoEmittente>"_s + c.soggetto
                                       + u"</SoggettoEmittente>\r\n"
                                         "\t</FatturaElettronicaHeader>"_s));
        // Self-billing: the supplier first, under the seller's tag.
        EXPECT_EQ(c.autofattura, testo.indexOf(u"<CessionarioCommittente>"_s)
                                         > testo.indexOf(u"<CedentePrestatore>"_s)
                                     && testo.contains(u"<Denominazione>Rossi Spa</Denominazione>"
                                                       "\r\n\t\t\t\t</Anagrafica>\r\n\t\t\t\t<"
                                                       "RegimeFiscale>"_s));
        // Every case must also give a complete, valid document with no missing fields.
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
    }
}

// mvIveDoppie groups VAT codes by rate. oiNumero is 0 when a code's rate is not shared with
// another code of the same nature. Codes 22, 22A and 22B share rate 22 and are numbered 1, 2 and
// 3. N2A and N2B both have rate 0 but different natures, so both stay 0. mbIveDoppie records that
// a shared rate exists.
TEST_F(ScaFatDocTest, VatCodesSharingARate)
{
    for (const auto &[iva, aliquota, natura] : {std::tuple{u"22A", 22, u""},
                                                {u"22B", 22, u""},
                                                {u"10", 10, u""},
                                                {u"N2A", 0, u"N2.1"},
                                                {u"N2B", 0, u"N2.2"}})
        tdb.inserisci("TabIva", {{"Iva", QString::fromUtf16(iva)},
                                 {"Aliquota", aliquota},
                                 {"FENatura", QString::fromUtf16(natura)}});
    fattura();
    int n = 0;
    // Six rows, one per code, so each code in the summary is actually used.
    for (const char16_t *iva : {u"22", u"22A", u"22B", u"10", u"N2A", u"N2B"})
        riga(++n, {{"Iva", QString::fromUtf16(iva)}});
    scrivi();
    QStringList righe;
    for (const IvaDoppia &r : std::as_const(motore.mvIveDoppie))
        righe += u"%1 %2 %3 %4"_s.arg(r.osIva).arg(r.odAliquota).arg(r.oiNumero).arg(r.osNatura);
    // The summary holds the codes in the order of the code.
    EXPECT_EQ((QStringList{u"10 10 0 "_s, u"22 22 1 "_s, u"22A 22 2 "_s, u"22B 22 3 "_s,
                           u"N2A 0 0 N2.1"_s, u"N2B 0 0 N2.2"_s}),
              righe);
    EXPECT_TRUE(motore.mbIveDoppie);

    // Moves every row past the first to code 10. Only 22 and 10 remain, with different rates, so
    // the summary has two entries and no shared rate.
    tdb.esegui(u"UPDATE FatDett SET Iva = '10' WHERE RigLiv > 1"_s);
    scrivi();
    EXPECT_EQ(2, motore.mvIveDoppie.size());
    EXPECT_FALSE(motore.mbIveDoppie);
}

// Builds the document number from NumDoc 125, the PreDoc prefix and the msStaAnnoDoc date mask. A
// "." prefix is dropped, except under self-billing, where it gives "125/.". The mask is appended
// after the prefix as written: "/yyyy" gives "125/B/2024", while "yyyy" with no slash gives
// "1252024".
TEST_F(ScaFatDocTest, DocumentNumber)
{
    struct Caso
    {
        QString prefisso;
        bool autofattura;
        QString maschera;
        QString numero;
    };
    const Caso casi[] = {
        {u"."_s, false, {}, u"125"_s},
        {u"B"_s, false, {}, u"125/B"_s},
        {u"."_s, true, {}, u"125/."_s},
        {u"B"_s, false, u"/yyyy"_s, u"125/B/2024"_s},
        {u"."_s, false, u"yyyy"_s, u"1252024"_s},
    };
    fattura();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.numero.toStdString());
        tdb.esegui(u"UPDATE FatTest SET PreDoc = '%1'"_s.arg(c.prefisso));
        apri();
        motore.mbAutofattura = c.autofattura;
        motore.msStaAnnoDoc = c.maschera;
        EXPECT_EQ(c.numero, motore.NumeroDocXml());
    }
}

// The mask quotes literal characters in date-format style, so "<", the two-digit year and ">"
// become "<24>". The prefix "A&B" and the angle brackets are then escaped:
// "125/A&amp;B&lt;24&gt;".
TEST_F(ScaFatDocTest, NumberWithMarkupCharactersIsEscaped)
{
    fattura({{"PreDoc", u"A&B"_s}});
    riga(1);
    motore.msStaAnnoDoc = u"\"<\"yy\">\""_s;
    const QString testo = scrivi();
    EXPECT_TRUE(testo.contains(u"\t\t\t\t<Numero>125/A&amp;B&lt;24&gt;</Numero>\r\n"_s));
    SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
}

// A document not yet numbered (NumDoc 0, null DataDoc, empty Stato) printed with oiTipoSta 0 takes
// the print date supplied by the fixture. Its number then becomes "0" plus the "/yy" mask, i.e.
// "0/24".
TEST_F(ScaFatDocTest, PrePrintTakesThePrintDate)
{
    fattura({{"NumDoc", 0}, {"DataDoc", QVariant()}, {"Stato", u""_s}});
    riga(1);
    motore.oiTipoSta = 0;
    motore.msStaAnnoDoc = u"/yy"_s;
    const QString testo = scrivi();
    EXPECT_TRUE(testo.contains(u"\t\t\t\t<Data>2024-03-31</Data>\r\n"
                               "\t\t\t\t<Numero>0/24</Numero>\r\n"_s));
}

// PercRitAcc may hold a plain or a coded percentage. Plain 20 gives rate 20.00 and amount 20.00.
// The coded 2000.5 keeps rate 20.00 but gives amount 10.00, half of the plain case. StatoGiurid
// "f" selects RT01, and an empty value selects RT02.
TEST_F(ScaFatDocTest, WithholdingTax)
{
    struct Caso
    {
        double perc;
        QString statoGiurid;
        QString blocco;
    };
    const Caso casi[] = {
        {20, u"f"_s,
         righeDocumento({u"\t\t\t\t<DatiRitenuta>"_s,
                         u"\t\t\t\t\t<TipoRitenuta>RT01</TipoRitenuta>"_s,
                         u"\t\t\t\t\t<ImportoRitenuta>20.00</ImportoRitenuta>"_s,
                         u"\t\t\t\t\t<AliquotaRitenuta>20.00</AliquotaRitenuta>"_s,
                         u"\t\t\t\t\t<CausalePagamento>A</CausalePagamento>"_s,
                         u"\t\t\t\t</DatiRitenuta>"_s})},
        {2000.5, u""_s,
         righeDocumento({u"\t\t\t\t<DatiRitenuta>"_s,
                         u"\t\t\t\t\t<TipoRitenuta>RT02</TipoRitenuta>"_s,
                         u"\t\t\t\t\t<ImportoRitenuta>10.00</ImportoRitenuta>"_s,
                         u"\t\t\t\t\t<AliquotaRitenuta>20.00</AliquotaRitenuta>"_s,
                         u"\t\t\t\t\t<CausalePagamento>A</CausalePagamento>"_s,
                         u"\t\t\t\t</DatiRitenuta>"_s})},
        // 100 is read as a coded percentage: rate 1, the whole base.
        {100, u""_s,
         righeDocumento({u"\t\t\t\t<DatiRitenuta>"_s,
                         u"\t\t\t\t\t<TipoRitenuta>RT02</TipoRitenuta>"_s,
                         u"\t\t\t\t\t<ImportoRitenuta>1.00</ImportoRitenuta>"_s,
                         u"\t\t\t\t\t<AliquotaRitenuta>1.00</AliquotaRitenuta>"_s,
                         u"\t\t\t\t\t<CausalePagamento>A</CausalePagamento>"_s,
                         u"\t\t\t\t</DatiRitenuta>"_s})},
    };
    fattura();
    // Marks the only row as subject to withholding, so the withholding is computed on its amount.
    riga(1, {{"SoggRitAcc", u"S"_s}});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.perc);
        tdb.esegui(u"UPDATE FatTest SET PercRitAcc = %1"_s.arg(c.perc));
        tdb.esegui(u"UPDATE PianoConti SET StatoGiurid = '%1'"_s.arg(c.statoGiurid));
        const QString testo = scrivi();
        EXPECT_EQ(c.blocco, tratto(testo, u"<DatiRitenuta>"_s, u"</DatiRitenuta>"_s));
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
    }
}

// Two pension-fund charges, one under VAT 22 and one under N4, each become a
// DatiCassaPrevidenziale block. FERifAmmin has 23 characters and is cut to 20, with one warning
// per block. Natura appears only on the zero-rate block.
TEST_F(ScaFatDocTest, PensionFund)
{
    tdb.inserisci("Spese", {{"Spesa", u"CP"_s}, {"TipoAddebito", u"I"_s}, {"Percentuale", 4}});
    fattura();
    riga(1);
    for (const auto &[nr, iva, importo] : {std::tuple{1, u"22", 4.004}, {2, u"N4", 2.5}})
        tdb.inserisci("FatSpese", {{"Anno", 2024},
                                   {"NumRif", 15},
                                   {"Riga", nr},
                                   {"Spesa", u"CP"_s},
                                   {"Iva", QString::fromUtf16(iva)},
                                   {"Importo", importo},
                                   {"Percentuale", 4},
                                   {"CassaPrev", u"S"_s},
                                   {"FERifAmmin", u"RIF-1234567890-ABCDEFGH"_s}});
    // Unused local.
    Currency valIvScorp;
    // scriviConPiede lets the test adjust the footer calculation before writing. Here the 22 entry
    // starts with odValIvScorp 1, and an N4 entry is created if absent.
    QString testo = scriviConPiede([&](scCalcPiedeFat &piede) {
        piede.ogIve.ogIva(u"22"_s).odValIvScorp = Currency(1);
        if (!piede.ogIve.obEsiste(u"N4"_s))
            piede.ogIve.AddIva(u"N4"_s);
    });
    EXPECT_EQ(righeDocumento({
                  u"\t\t\t\t<DatiCassaPrevidenziale>"_s,
                  u"\t\t\t\t\t<TipoCassa>TC22</TipoCassa>"_s,
                  u"\t\t\t\t\t<AlCassa>4.00</AlCassa>"_s,
                  u"\t\t\t\t\t<ImportoContributoCassa>4.00</ImportoContributoCassa>"_s,
                  u"\t\t\t\t\t<AliquotaIVA>22.00</AliquotaIVA>"_s,
                  u"\t\t\t\t\t<RiferimentoAmministrazione>RIF-1234567890-ABCDE</"
                  "RiferimentoAmministrazione>"_s,
                  u"\t\t\t\t</DatiCassaPrevidenziale>"_s,
                  u"\t\t\t\t<DatiCassaPrevidenziale>"_s,
                  u"\t\t\t\t\t<TipoCassa>TC22</TipoCassa>"_s,
                  u"\t\t\t\t\t<AlCassa>4.00</AlCassa>"_s,
                  u"\t\t\t\t\t<ImportoContributoCassa>2.50</ImportoContributoCassa>"_s,
                  u"\t\t\t\t\t<AliquotaIVA>0.00</AliquotaIVA>"_s,
                  u"\t\t\t\t\t<Natura>N4</Natura>"_s,
                  u"\t\t\t\t\t<RiferimentoAmministrazione>RIF-1234567890-ABCDE</"
                  "RiferimentoAmministrazione>"_s,
                  u"\t\t\t\t</DatiCassaPrevidenziale>"_s,
              }),
              tratto(testo, u"<DatiCassaPrevidenziale>"_s, u"<ImportoTotaleDocumento>"_s)
                  .section(u"\t\t\t\t<ImportoTotale"_s, 0, 0));
    // The fund amounts are added to the VAT entries: 22 goes from 1 to 5 (1 + 4), and N4 from 0 to
    // 2.5. The table value 4.004 comes back as Currency(4).
    EXPECT_EQ(Currency(5), motore.mgCalcPiede().ogIve.odValIvScorp(u"22"_s));
    EXPECT_EQ(Currency::fromDouble(2.5), motore.mgCalcPiede().ogIve.odValIvScorp(u"N4"_s));
    // Both per-fund lists start with an empty first entry, followed by one entry per fund row in
    // row order.
    EXPECT_EQ((QStringList{u""_s, u"22"_s, u"N4"_s}), motore.msIvaCassaPrev);
    EXPECT_EQ((QList<Currency>{Currency(), Currency(4), Currency::fromDouble(2.5)}),
              motore.muImpCassaPrev);
    EXPECT_EQ(u"\r\nRiferimentoAmministrazione (CassaPrevidenziale) troncato"
              "\r\nRiferimentoAmministrazione (CassaPrevidenziale) troncato"_s,
              motore.msSegnalazioni);
    SC_EXPECT_FATTURAPA_SCHEMA(completo(testo));

    // As withholding: one block per fund row, each with the whole fund total.
    menu.impostaValore(u"Personal.Tutti.§CassaPrevNoImpon"_s, u"S"_s);
    // Rereads the options so CassaPrevNoImpon takes effect. The fund is then written as RT04
    // withholding instead of DatiCassaPrevidenziale.
    motore.LeggiOpzioniIniziali();
    testo = scriviConPiede([](scCalcPiedeFat &piede) { piede.ouTotCassaPrev = Currency(7); });
    const QString blocco = righeDocumento({
        u"\t\t\t\t<DatiRitenuta>"_s,
        u"\t\t\t\t\t<TipoRitenuta>RT04</TipoRitenuta>"_s,
        u"\t\t\t\t\t<ImportoRitenuta>7.00</ImportoRitenuta>"_s,
        u"\t\t\t\t\t<AliquotaRitenuta>4.00</AliquotaRitenuta>"_s,
        u"\t\t\t\t\t<CausalePagamento>A</CausalePagamento>"_s,
        u"\t\t\t\t</DatiRitenuta>"_s,
    });
    // Two fund rows give two identical blocks. Each block carries the whole ouTotCassaPrev of 7.00
    // and the 4.00 rate, not its own row amount.
    EXPECT_EQ(QString(blocco + blocco),
              tratto(testo, u"<DatiRitenuta>"_s, u"<ImportoTotaleDocumento>"_s)
                  .section(u"\t\t\t\t<ImportoTotale"_s, 0, 0));
    EXPECT_FALSE(testo.contains(u"DatiCassaPrevidenziale"_s));
}

TEST_F(ScaFatDocTest, StampDutyDiscountAndTotal)
{
    struct Caso
    {
        const char *nome;
        QString numeroBollo;
        double importoBollo;
        qint16 versione;
        double abbuono;
        QString presente;
        QString assente = {};
    };
    const Caso casi[] = {
        {"stamp with amount", u"X"_s, 2, 2, 0,
         u"\t\t\t\t<DatiBollo>\r\n\t\t\t\t\t<BolloVirtuale>SI</BolloVirtuale>\r\n"
         "\t\t\t\t\t<ImportoBollo>2.00</ImportoBollo>\r\n\t\t\t\t</DatiBollo>\r\n"_s},
        {"stamp without amount", u"X"_s, 0, 2, 0,
         u"\t\t\t\t<DatiBollo>\r\n\t\t\t\t\t<BolloVirtuale>SI</BolloVirtuale>\r\n"
         "\t\t\t\t</DatiBollo>\r\n"_s},
        {"amount without stamp number", u""_s, 2, 2, 0, u"<Numero>"_s, u"DatiBollo"_s},
        {"version 1.0 names the stamp", u"X-123"_s, 2, 0, 0,
         u"\t\t\t\t<DatiBollo>\r\n\t\t\t\t\t<NumeroBollo>X-123</NumeroBollo>\r\n"
         "\t\t\t\t\t<ImportoBollo>2.00</ImportoBollo>\r\n\t\t\t\t</DatiBollo>\r\n"_s},
        {"surcharge", u""_s, 0, 2, -1.5,
         u"\t\t\t\t<ScontoMaggiorazione>\r\n\t\t\t\t\t<Tipo>MG</Tipo>\r\n"
         "\t\t\t\t\t<Importo>1.50</Importo>\r\n\t\t\t\t</ScontoMaggiorazione>\r\n"
         "\t\t\t\t<ImportoTotaleDocumento>"_s},
        {"discount", u""_s, 0, 2, 0.1234,
         u"\t\t\t\t\t<Tipo>SC</Tipo>\r\n\t\t\t\t\t<Importo>0.1234</Importo>\r\n"_s},
    };
    fattura();
    riga(1);
    fe({});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        tdb.esegui(
            u"UPDATE FatTestFE SET FENumeroBollo = '%1', FEImportoBollo = %2"_s.arg(c.numeroBollo)
                .arg(c.importoBollo));
        tdb.esegui(u"UPDATE FatTest SET Abbuono = %1"_s.arg(c.abbuono));
        // Validity and missing fields are checked only for version 2 cases.
        motore.oiVersione = c.versione;
        const QString testo = scrivi();
        EXPECT_TRUE(testo.contains(c.presente)) << testo.toStdString();
        if (!c.assente.isEmpty()) {
            EXPECT_FALSE(testo.contains(c.assente));
        }
        if (c.versione == 2) {
            EXPECT_EQ(u""_s, motore.msCampiMancanti);
            SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
        }
    }

    // Gifts are left out of the total; without EstraiTotDoc no total.
    const QString testo = scriviConPiede([](scCalcPiedeFat &piede) {
        // A total of 110 minus 10 in gifts gives the expected ImportoTotaleDocumento of 100.00.
        piede.odTotFattura = Currency(110);
        piede.odTotOmaggi = Currency(10);
    });
    EXPECT_TRUE(
        testo.contains(u"\t\t\t\t<ImportoTotaleDocumento>100.00</ImportoTotaleDocumento>\r\n"_s));
    // Without the following LeggiOpzioniIniziali call, the changed option would not reach the next
    // write.
    menu.impostaValore(u"Personal.XML.§EstraiTotDoc"_s, u"N"_s);
    motore.LeggiOpzioniIniziali();
    EXPECT_FALSE(scrivi().contains(u"ImportoTotaleDocumento"_s));
}

// Tests CausaleDocXml. Each digit in opzioni feeds miNoteClie, miNoteFisse and miNoteFat, and an
// empty value means "222". Under "222" only the description appears. Under "131" the customer
// note, the fixed note N1 and the invoice note follow. N2 is excluded by FESuPA 'n', and N3 yields
// nothing without a shipping address. Version 0 joins all parts into one Causale with encoded
// CRLF.
TEST_F(ScaFatDocTest, ReasonTexts)
{
    struct Caso
    {
        const char *nome;
        qint16 versione = 2;
        QString opzioni = {}; // NoteClie, NoteFisse, NoteFat
        QString causaleDesc = u"Fornitura"_s;
        QStringList causali = {};
        QString segnalazioni = {};
    };
    const QString lunga = QString(250, u'x');
    const Caso casi[] = {
        {.nome = "defaults", .causali = {u"Fornitura"_s}},
        {.nome = "200 characters at most",
         .causaleDesc = lunga,
         .causali = {QString(200, u'x')},
         .segnalazioni = u"\r\nCausale  troncato"_s},
        {.nome = "every note",
         .opzioni = u"131"_s,
         .causali = {u"Fornitura"_s, u"Nota cliente"_s, u"Nota uno"_s, u"Nota fattura"_s}},
        {.nome = "version 1.0 with the fixed notes",
         .versione = 0,
         .opzioni = u"020"_s,
         // Joined as written: an address template is not expanded.
         .causali = {u"Fornitura&#xD;&#xA;Nota uno&#xD;&#xA;&#167;ind&#167;Consegna: "
                     "&#167;RS&#167;&#xD;&#xA;Nota fattura"_s}},
        {.nome = "version 1.0 without a description",
         .versione = 0,
         .opzioni = u"000"_s,
         .causaleDesc = u""_s,
         .causali = {u"&#xD;&#xA;Nota fattura"_s}},
    };
    fattura({{"NumNota1", u"N1"_s},
             {"NumNota2", u"N2"_s},
             {"NumNota3", u"N3"_s},
             {"Nota", u"Nota fattura"_s}});
    riga(1);
    fe({});
    tdb.esegui(u"UPDATE PianoConti SET NoteFattura = 'Nota cliente'"_s);
    tdb.inserisci("NoteFisse", {{"NotaFissa", u"N1"_s}, {"TestoNota", u"Nota uno"_s}});
    tdb.inserisci("NoteFisse",
                  {{"NotaFissa", u"N2"_s}, {"TestoNota", u"Nota due"_s}, {"FESuPA", u"n"_s}});
    // An address template: nothing without a shipping address.
    tdb.inserisci("NoteFisse", {{"NotaFissa", u"N3"_s}, {"TestoNota", u"§ind§Consegna: §RS§"_s}});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString opzioni = c.opzioni.isEmpty() ? u"222"_s : c.opzioni;
        // digitValue turns each character into its number, so "131" yields 1, 3 and 1.
        motore.miNoteClie = qint16(opzioni[0].digitValue());
        motore.miNoteFisse = qint16(opzioni[1].digitValue());
        motore.miNoteFat = qint16(opzioni[2].digitValue());
        motore.oiVersione = c.versione;
        tdb.esegui(u"UPDATE FatTestFE SET FECausaleDesc = '%1'"_s.arg(c.causaleDesc));
        apri();
        // Writing starts on a fresh document at depth 4, which is why the Causale lines carry four
        // tabs. The expected text ends with the three-tab closing DatiGeneraliDocumento, so
        // CausaleDocXml writes that tag too.
        motore.apriDocumento(motore.osNomeFileXml);
        motore.miLivelloXml = 4;
        motore.CausaleDocXml();
        QStringList attese;
        for (const QString &causale : c.causali)
            attese += u"\t\t\t\t<Causale>"_s + causale + u"</Causale>"_s;
        attese += u"\t\t\t</DatiGeneraliDocumento>"_s;
        EXPECT_EQ(righeDocumento(attese), motore.testoDocumento());
        EXPECT_EQ(c.segnalazioni, motore.msSegnalazioni);
    }
    // Adds shipping address S1 for account 01/02/0003 and points the invoice to it, so template N3
    // now expands, with RagSoc filling its placeholder.
    tdb.inserisci("IndSped", {{"Gruppo", u"01"_s},
                              {"Mastro", u"02"_s},
                              {"Conto", u"0003"_s},
                              {"IndSped", u"S1"_s},
                              {"RagSoc", u"Magazzino"_s}});
    tdb.esegui(u"UPDATE FatTest SET IndSped = 'S1'"_s);
    motore.oiVersione = 2;
    // miNoteClie keeps 0 from the last case, so the customer note is absent. The fixed notes N1
    // and expanded N3 are followed by the invoice note.
    motore.miNoteFisse = 1;
    motore.miNoteFat = 1;
    EXPECT_TRUE(scrivi().contains(u"\t\t\t\t<Causale>Nota uno</Causale>\r\n"
                                  "\t\t\t\t<Causale>Consegna: Magazzino</Causale>\r\n"
                                  "\t\t\t\t<Causale>Nota fattura</Causale>\r\n"_s));
}

// When FEArt73 is set, Art73 SI is written. A customer account linked to co-ownership C1 gives one
// Causale per co-owner, with the tax code when present, else the VAT number. Owners with
// percentage 0 share whatever is left: with 50, 0 and 0, the remaining 50 divided by 3 gives
// 16,6666666666667 each. When all are 0, no percentage is written.
TEST_F(ScaFatDocTest, CoOwnersAndArt73)
{
    struct Caso
    {
        QList<double> perc;
        QStringList testi;
    };
    const Caso casi[] = {
        {{50, 0, 0},
         {u"Cointestato con RSSMRA80A01F205X Anna perc. 50"_s,
          u"Cointestato con 01234567897 Conto due perc. 16,6666666666667"_s,
          u"Cointestato con 01234567897 Conto due perc. 16,6666666666667"_s}},
        {{0, 0},
         {u"Cointestato con RSSMRA80A01F205X Anna"_s, u"Cointestato con 01234567897 Conto due"_s}},
        {{60, 40},
         {u"Cointestato con RSSMRA80A01F205X Anna perc. 60"_s,
          u"Cointestato con 01234567897 Conto due perc. 40"_s}},
    };
    fattura();
    riga(1);
    // The lower-case 's' is still accepted as set.
    fe({{"FEArt73", u"s"_s}});
    tdb.esegui(u"UPDATE PianoConti SET Cointest = 'C1'"_s);
    tdb.inserisci("PdcCointTest", {{"Cointest", u"C1"_s}, {"Descrizione", u"Eredi"_s}});
    const QString conti[] = {u"0010"_s, u"0020"_s, u"0030"_s};
    tdb.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                 {"Mastro", u"02"_s},
                                 {"Conto", conti[0]},
                                 {"RagSoc", u"Anna"_s},
                                 {"CodFisc", u"RSSMRA80A01F205X"_s},
                                 {"PartIva", u"09876543217"_s}});
    for (int i = 1; i < 3; ++i)
        tdb.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                     {"Mastro", u"02"_s},
                                     {"Conto", conti[i]},
                                     {"Descrizione", u"Conto due"_s},
                                     {"PartIva", u"01234567897"_s}});
    for (const Caso &c : casi) {
        // Clears the co-owner rows so each case sees only its own percentages. Row i uses account
        // conti[i].
        tdb.esegui(u"DELETE FROM PdcCointDett"_s);
        for (qsizetype i = 0; i < c.perc.size(); ++i)
            tdb.inserisci("PdcCointDett", {{"Cointest", u"C1"_s},
                                           {"Gruppo", u"01"_s},
                                           {"Mastro", u"02"_s},
                                           {"Conto", conti[i]},
                                           {"Perc", c.perc[i]}});
        const QString testo = scrivi();
        QStringList attese;
        for (const QString &t : c.testi)
            attese += u"\t\t\t\t<Causale>"_s + t + u"</Causale>"_s;
        attese += {u"\t\t\t\t<Art73>SI</Art73>"_s, u"\t\t\t</DatiGeneraliDocumento>"_s};
        EXPECT_EQ(righeDocumento(attese),
                  tratto(testo, u"<Causale>"_s, u"</DatiGeneraliDocumento>"_s));
        SC_EXPECT_FATTURAPA_VALIDA(completo(testo));
    }
}
