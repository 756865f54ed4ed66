/*
 * Tests the writers of an electronic invoice's opening parts on invoice 15. These are the version
 * strings chosen by recipient code, the transmission header with its certified address, and the
 * company's own block as seller or, on a self-billed invoice, as buyer. Each fixture sets the
 * engine's run values and opens a document. A test then calls the writer and compares the text
 * read back, either line by line or by fragment. Missing fields gather in msCampiMancanti and
 * warnings in msSegnalazioni, and both are checked after each write; several results are also
 * validated against the schema.
 */
#include "ScaFatFixture.h"
#include "suite/db/GestRecordset.h"
#include "support/SchemaFatturaPA.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The writers of the header on invoice 15 of customer 01-02-0003.
class ScaFatTestataTest : public ScaFatTest
{
protected:
    // Every header test starts from invoice 15 with the transmission progressive and the three
    // country codes set, and with a document open to write into. Tests that need another version
    // or progressive change motore before calling apriFattura.
    ScaFatTestataTest()
    {
        fattura(15);
        motore.ProgressivoInvio = u"A0015"_s;
        motore.msPaeseTrasmittente = u"IT"_s;
        motore.msIsoCliente = u"IT"_s;
        motore.msIsoDitta = u"IT"_s;
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
    }
    ~ScaFatTestataTest() override { motore.testoDocumento(); }

    /// The header of a document for the recipient code, as the document writer calls it.
    QString intestazione(const QString &codice)
    {
        // VersioneXml must run first, because it fills the length, version, SDI format and schema
        // strings that Intestazione takes as input, in the order the document writer chains them.
        qint16 lunghezza = 0;
        QString vers, sdi, xsd, trasmittente, ragSoc;
        motore.VersioneXml(lunghezza, vers, sdi, xsd, codice);
        motore.Intestazione(vers, xsd, trasmittente, ragSoc, sdi, codice, lunghezza);
        EXPECT_EQ(u"01234567897"_s, trasmittente);
        EXPECT_EQ(u"Bramwelts s.p.a."_s, ragSoc);
        // After the header the root element and FatturaElettronicaHeader stay open, so the level
        // is 2 and the next block is indented by two tabs inside the header.
        EXPECT_EQ(2, motore.miLivelloXml);
        return motore.testoDocumento();
    }
    /// The lines of DatiTrasmissione after CodiceDestinatario.
    static QString dopoCodice(const QString &testo)
    {
        // "</CodiceDestinatario>" has 21 characters and each line ends with CR LF, so pos + 23 is
        // the start of the next line. The length runs up to the closing DatiTrasmissione line,
        // which gives "" when nothing follows the code or the whole PECDestinatario line when one
        // is written.
        const qsizetype pos = testo.indexOf(u"</CodiceDestinatario>"_s);
        return testo.mid(pos + 23, testo.indexOf(u"\t\t</DatiTrasmissione>"_s) - pos - 23);
    }
};

} // namespace

TEST_F(ScaFatTestataTest, VersionStrings)
{
    // Each row holds the run's version, the recipient code, and the code length and three strings
    // VersioneXml must give back.
    struct Caso
    {
        qint16 versione;
        QString codice;
        qint16 lunghezza;
        QString vers, sdi, xsd;
    };
    // Versions 0 and 1 give length 6 and their own strings whatever the code. With version 2, a
    // six-character or empty code picks FPA12 with length 6, and a seven-character code picks
    // FPR12 with length 7; version 5 with 0000000 gives the same as the latter.
    const Caso casi[] = {
        {0, u"ABCDEFG"_s, 6, u"1.0"_s, u"SDI10"_s, u"1.0"_s},
        {1, u"ABCDEFG"_s, 6, u"1.1"_s, u"SDI11"_s, u"1.1"_s},
        {2, u"UFABCD"_s, 6, u"FPA12"_s, u"FPA12"_s, u"1.2"_s},
        {2, u"ABC1234"_s, 7, u"FPR12"_s, u"FPR12"_s, u"1.2"_s},
        {5, u"0000000"_s, 7, u"FPR12"_s, u"FPR12"_s, u"1.2"_s},
        {2, u""_s, 6, u"FPA12"_s, u"FPA12"_s, u"1.2"_s},
    };
    for (const Caso &c : casi) {
        // The trace names the expected version and the code, so a failing row can be told apart
        // from the others.
        SCOPED_TRACE(c.vers.toStdString() + " " + c.codice.toStdString());
        motore.oiVersione = c.versione;
        qint16 lunghezza = 0;
        QString vers, sdi, xsd;
        motore.VersioneXml(lunghezza, vers, sdi, xsd, c.codice);
        EXPECT_EQ(c.lunghezza, lunghezza);
        EXPECT_EQ(c.vers, vers);
        EXPECT_EQ(c.sdi, sdi);
        EXPECT_EQ(c.xsd, xsd);
    }
}

TEST_F(ScaFatTestataTest, HeaderOfAPrivateRecipient)
{
    motore.oiVersione = 2;
    motore.apriFattura(15);
    // The code is passed in lower case and comes out upper case in CodiceDestinatario. FPR12
    // selects the ordinary-invoice stylesheet and schema location, and nothing is reported missing
    // or warned.
    const QString testo = intestazione(u"abc1234"_s);
    EXPECT_EQ(righeDocumento({
                  u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s,
                  u"<?xml-stylesheet type=\"text/xsl\" href=\"fatturapa_vFPR12.xsl\"?>"_s,
                  u"<p:FatturaElettronica versione=\"FPR12\""_s,
                  u"xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""_s,
                  u"xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\""_s,
                  u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_s,
                  u"xsi:schemaLocation=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/"
                  "fatture/v1.2 fatturaordinaria_v1.2.xsd \">"_s,
                  u"\t<FatturaElettronicaHeader>"_s,
                  u"\t\t<DatiTrasmissione>"_s,
                  u"\t\t\t<IdTrasmittente>"_s,
                  u"\t\t\t\t<IdPaese>IT</IdPaese>"_s,
                  u"\t\t\t\t<IdCodice>01234567897</IdCodice>"_s,
                  u"\t\t\t</IdTrasmittente>"_s,
                  u"\t\t\t<ProgressivoInvio>A0015</ProgressivoInvio>"_s,
                  u"\t\t\t<FormatoTrasmissione>FPR12</FormatoTrasmissione>"_s,
                  u"\t\t\t<CodiceDestinatario>ABC1234</CodiceDestinatario>"_s,
                  u"\t\t</DatiTrasmissione>"_s,
              }),
              testo);
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    EXPECT_EQ(u""_s, motore.msSegnalazioni);
    // The header alone is not a whole document, so it is validated as the start of one that ends
    // after DatiTrasmissione.
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoDaInizio(testo, u"DatiTrasmissione"_s));
}

TEST_F(ScaFatTestataTest, HeaderOfAPublicOffice)
{
    motore.oiVersione = 2;
    motore.apriFattura(15);
    // A six-character code puts FPA12 in the stylesheet name, in the root's versione attribute and
    // in FormatoTrasmissione.
    const QString testo = intestazione(u"UFABCD"_s);
    EXPECT_TRUE(testo.contains(u"\"fatturapa_vFPA12.xsl\"?>\r\n<p:FatturaElettronica "
                               "versione=\"FPA12\"\r\n"_s));
    EXPECT_TRUE(testo.contains(u"\t\t\t<FormatoTrasmissione>FPA12</FormatoTrasmissione>\r\n"
                               "\t\t\t<CodiceDestinatario>UFABCD</CodiceDestinatario>\r\n"_s));
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoDaInizio(testo, u"DatiTrasmissione"_s));
}

TEST_F(ScaFatTestataTest, HeaderOfVersion11CutsTheCode)
{
    // Version 1 allows six characters for the code, so ABC1234 is written as ABC123 with a
    // "troncato" warning. The 1.1 root has its own namespace and no schemaLocation. With the
    // progressive cleared, ProgressivoInvio is left out and listed among the missing fields
    // instead.
    motore.oiVersione = 1;
    motore.ProgressivoInvio.clear();
    motore.apriFattura(15);
    const QString testo = intestazione(u"ABC1234"_s);
    EXPECT_TRUE(testo.startsWith(righeDocumento({
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s,
        u"<?xml-stylesheet type=\"text/xsl\" href=\"fatturapa_v1.1.xsl\"?>"_s,
        u"<p:FatturaElettronica versione=\"1.1\""_s,
        u"xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""_s,
        u"xmlns:p=\"http://www.fatturapa.gov.it/sdi/fatturapa/v1.1\""_s,
        u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"_s,
        u"\t<FatturaElettronicaHeader>"_s,
    })));
    EXPECT_TRUE(testo.contains(u"\t\t\t<FormatoTrasmissione>SDI11</FormatoTrasmissione>\r\n"
                               "\t\t\t<CodiceDestinatario>ABC123</CodiceDestinatario>\r\n"_s));
    EXPECT_FALSE(testo.contains(u"ProgressivoInvio"_s));
    EXPECT_EQ(
        u"\r\nProgressivo di invio (parametri della fattura elettronica): ProgressivoInvio "_s,
        motore.msCampiMancanti);
    EXPECT_EQ(u"\r\nCodice destinatario del cliente: CodiceDestinatario  troncato"_s,
              motore.msSegnalazioni);
}

TEST_F(ScaFatTestataTest, CertifiedAddressOfTheCustomer)
{
    // Each case sets the customer's EmailPEC column (a field number written as text), the run's
    // chosen field, whether only that field counts, the three addresses, and the text expected
    // after CodiceDestinatario.
    struct Caso
    {
        const char *nome;
        QString codice;
        QString emailPec;
        qint16 qualeEmail;
        bool pecNoAltre;
        QString email, email2, email3;
        QString atteso;
        QString segnalazione; ///< the warning on the customer, "" for none
    };
    const QString pec3 = u"\t\t\t<PECDestinatario>PEC@ROSSI.IT</PECDestinatario>\r\n"_s;
    const QString cliente = u"\r\nCliente 01-02-0003 Rossi Spa: codice destinatario 0000000 "_s;
    const QString cassetto =
        u": la fattura arriverà al cliente solo tramite il suo cassetto fiscale"_s;
    const QString senzaPec = cliente + u"senza PEC"_s + cassetto;
    const auto nonValida = [&](const QString &testo) -> QString {
        return cliente + u"e PEC non valida (\""_s + testo + u"\") non scritta"_s + cassetto;
    };
    // In these cases a PEC is written only for code 0000000, trimmed and upper-cased. A customer
    // number other than 0 overrides the run's choice, and a number naming no field writes nothing.
    // When pecNoAltre is false and the chosen field is empty or not an address, the first other
    // field holding an address is used. Otherwise the warning says the invoice reaches the
    // customer only through the fiscal drawer, quoting an invalid text when there is one.
    const Caso casi[] = {
        {"run's choice 3", u"0000000"_s, u"0"_s, 3, true, u"a@b.it"_s, u""_s, u"pec@rossi.it"_s,
         pec3, u""_s},
        {"customer's choice 3", u"0000000"_s, u"3"_s, 1, true, u"a@b.it"_s, u""_s,
         u"pec@rossi.it"_s, pec3, u""_s},
        {"choice 1", u"0000000"_s, u"1"_s, 3, true, u"pec@rossi.it"_s, u""_s, u""_s, pec3, u""_s},
        {"empty, no other address", u"0000000"_s, u"0"_s, 3, true, u"a@b.it"_s, u"c@d.it"_s, u""_s,
         u""_s, senzaPec},
        {"empty, the first other one", u"0000000"_s, u"0"_s, 3, false, u""_s, u"pec@rossi.it"_s,
         u""_s, pec3, u""_s},
        {"a number that names no field", u"0000000"_s, u"9"_s, 3, true, u"a@b.it"_s, u""_s,
         u"pec@rossi.it"_s, u""_s, senzaPec},
        {"another recipient code", u"ABC1234"_s, u"3"_s, 3, false, u"a@b.it"_s, u"c@d.it"_s,
         u"pec@rossi.it"_s, u""_s, u""_s},
        {"another recipient code, no address", u"ABC1234"_s, u"3"_s, 3, true, u""_s, u""_s, u""_s,
         u""_s, u""_s},
        {"not an address: no @", u"0000000"_s, u"3"_s, 3, true, u"a@b.it"_s, u""_s,
         u"pec.rossi.it"_s, u""_s, nonValida(u"pec.rossi.it"_s)},
        {"not an address: a blank", u"0000000"_s, u"3"_s, 3, true, u"a@b.it"_s, u""_s,
         u"pec rossi@rossi.it"_s, u""_s, nonValida(u"pec rossi@rossi.it"_s)},
        {"not an address, nor the others", u"0000000"_s, u"3"_s, 3, false, u"vedi sito"_s, u""_s,
         u"telefonare"_s, u""_s, nonValida(u"telefonare"_s)},
        {"not an address, the first other one", u"0000000"_s, u"3"_s, 3, false, u"pec@rossi.it"_s,
         u""_s, u"vedi sito"_s, pec3, u""_s},
        {"blanks around an address", u"0000000"_s, u"3"_s, 3, true, u"a@b.it"_s, u""_s,
         u"  pec@rossi.it "_s, pec3, u""_s},
    };
    motore.oiVersione = 2;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The UPDATE has no WHERE, so every account row gets the case's addresses. Closing all
        // recordsets and reopening invoice 15 makes the engine read them again, and the document
        // is opened again for each case.
        tdb.esegui(u"UPDATE PianoConti SET EmailPEC = '%1', EMail = '%2', EMail2 = '%3', "
                   "EMail3 = '%4'"_s.arg(c.emailPec, c.email, c.email2, c.email3));
        motore.mgRecordset().ChiudiTutti();
        motore.apriFattura(15);
        motore.oiQualeEmail = c.qualeEmail;
        motore.mbPecNoAltreEmail = c.pecNoAltre;
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));

        const QString testo = intestazione(c.codice);

        EXPECT_EQ(c.atteso, dopoCodice(testo));
        EXPECT_EQ(c.segnalazione, motore.msSegnalazioni);
        // No case reports a missing field: the certified address only ever adds a warning.
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoDaInizio(testo, u"DatiTrasmissione"_s));
    }
}

namespace {

/// The company's block from its named values.
class ScaFatCedenteTest : public ScaFatTestataTest
{
protected:
    // The company's values are stored under "Ditta." names through the menu before apriFattura. As
    // PersonWithoutASecondName shows, values set after this constructor still reach the block.
    ScaFatCedenteTest()
    {
        for (const auto &[nome, valore] : {std::pair{u"PartIva", u"01234567897"},
                                           {u"CodFisc", u"01234567897"},
                                           {u"StatoGiurid", u"S"},
                                           {u"Nome", u"ROSSI MARIO"},
                                           {u"RagSoc", u"Ditta Prova Srl"},
                                           {u"RegimeFiscale", u"rf01"},
                                           {u"IndirLegale", u"Via Roma 1"},
                                           {u"CapLegale", u"20100"},
                                           {u"Comune", u"Milano"},
                                           {u"PrLegale", u"mi"},
                                           {u"StatoLegale", u""},
                                           {u"RegImprese", u"MI"},
                                           {u"NumRegImp", u"123456"},
                                           {u"CapSoc", u"500"},
                                           {u"ConSocioUnico", u""},
                                           {u"Liquidazione", u""}})
            menu.impostaValore(u"Ditta."_s + QString::fromUtf16(nome), QString::fromUtf16(valore));
        motore.apriFattura(15);
    }
    QString blocco()
    {
        // CedentePrestatore writes its block from level 0 and closes every group it opens, so the
        // level ends back at 0.
        motore.CedentePrestatore();
        EXPECT_EQ(0, motore.miLivelloXml);
        return motore.testoDocumento();
    }
};

} // namespace

TEST_F(ScaFatCedenteTest, CompanyAsSeller)
{
    // With StatoGiurid S the name comes from RagSoc as Denominazione. Provincia and RegimeFiscale
    // come out upper case, and an empty StatoLegale gives IT. The capital of 500 gets two
    // decimals, an empty Liquidazione gives LN, and an empty ConSocioUnico writes no SocioUnico.
    const QString testo = blocco();
    EXPECT_EQ(righeDocumento({
                  u"<CedentePrestatore>"_s,
                  u"\t<DatiAnagrafici>"_s,
                  u"\t\t<IdFiscaleIVA>"_s,
                  u"\t\t\t<IdPaese>IT</IdPaese>"_s,
                  u"\t\t\t<IdCodice>01234567897</IdCodice>"_s,
                  u"\t\t</IdFiscaleIVA>"_s,
                  u"\t\t<CodiceFiscale>01234567897</CodiceFiscale>"_s,
                  u"\t\t<Anagrafica>"_s,
                  u"\t\t\t<Denominazione>Ditta Prova Srl</Denominazione>"_s,
                  u"\t\t</Anagrafica>"_s,
                  u"\t\t<RegimeFiscale>RF01</RegimeFiscale>"_s,
                  u"\t</DatiAnagrafici>"_s,
                  u"\t<Sede>"_s,
                  u"\t\t<Indirizzo>Via Roma 1</Indirizzo>"_s,
                  u"\t\t<CAP>20100</CAP>"_s,
                  u"\t\t<Comune>Milano</Comune>"_s,
                  u"\t\t<Provincia>MI</Provincia>"_s,
                  u"\t\t<Nazione>IT</Nazione>"_s,
                  u"\t</Sede>"_s,
                  u"\t<IscrizioneREA>"_s,
                  u"\t\t<Ufficio>MI</Ufficio>"_s,
                  u"\t\t<NumeroREA>123456</NumeroREA>"_s,
                  u"\t\t<CapitaleSociale>500.00</CapitaleSociale>"_s,
                  u"\t\t<StatoLiquidazione>LN</StatoLiquidazione>"_s,
                  u"\t</IscrizioneREA>"_s,
                  u"</CedentePrestatore>"_s,
              }),
              testo);
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(testo, u"CedentePrestatore"_s));
}

TEST_F(ScaFatCedenteTest, PersonWithContactsAndEstablishment)
{
    // With mbCedRagSociale false and StatoGiurid f, "ROSSI MARIO" splits into Cognome ROSSI and
    // Nome MARIO, and 15/03/2010 becomes 2010-03-15. A zero capital drops CapitaleSociale, S and s
    // map to SU and LS, and the e-mail is upper-cased.
    motore.mbCedRagSociale = false;
    for (const auto &[nome, valore] : {std::pair{u"StatoGiurid", u"f"},
                                       {u"CapSoc", u"0"},
                                       {u"ConSocioUnico", u"S"},
                                       {u"Liquidazione", u"s"},
                                       {u"Telefono", u"02 123456"},
                                       {u"Email", u"info@prova.it"},
                                       {u"StaOrgIndir", u"Via Po 3"},
                                       {u"StaOrgCap", u"1010"},
                                       {u"StaOrgComune", u"Torino"},
                                       {u"DataIscrAlbo", u"15/03/2010"},
                                       {u"AlboProfess", u"Ingegneri"}})
        menu.impostaValore(u"Ditta."_s + QString::fromUtf16(nome), QString::fromUtf16(valore));
    // The FatTestFE row of invoice 15 holds the administration reference, so recordsets are closed
    // and the invoice reopened to read it; it is written last in the block.
    tdb.inserisci("FatTestFE", {{"Anno", 2024}, {"NumRif", 15}, {"FERifAmmin", u"uff 12"_s}});
    motore.mgRecordset().ChiudiTutti();
    motore.apriFattura(15);
    const QString testo = blocco();
    EXPECT_TRUE(testo.contains(
        u"\t<RiferimentoAmministrazione>uff 12</RiferimentoAmministrazione>\r\n</CedentePrestatore>"_s));
    EXPECT_TRUE(testo.contains(u"\t\t<Anagrafica>\r\n\t\t\t<Nome>MARIO</Nome>\r\n"
                               "\t\t\t<Cognome>ROSSI</Cognome>\r\n\t\t</Anagrafica>\r\n"
                               "\t\t<AlboProfessionale>Ingegneri</AlboProfessionale>\r\n"
                               "\t\t<DataIscrizioneAlbo>2010-03-15</DataIscrizioneAlbo>\r\n"
                               "\t\t<RegimeFiscale>"_s));
    EXPECT_TRUE(testo.contains(u"\t<StabileOrganizzazione>\r\n\t\t<Indirizzo>Via Po 3</Indirizzo>"
                               "\r\n\t\t<CAP>1010</CAP>\r\n\t\t<Comune>Torino</Comune>\r\n"
                               "\t\t<Nazione>IT</Nazione>\r\n\t</StabileOrganizzazione>\r\n"_s));
    EXPECT_FALSE(testo.contains(u"CapitaleSociale"_s));
    EXPECT_TRUE(
        testo.contains(u"\t\t<NumeroREA>123456</NumeroREA>\r\n\t\t<SocioUnico>SU</SocioUnico>"
                       "\r\n\t\t<StatoLiquidazione>LS</StatoLiquidazione>\r\n"_s));
    EXPECT_TRUE(testo.contains(u"\t<Contatti>\r\n\t\t<Telefono>02 123456</Telefono>\r\n"
                               "\t\t<Email>INFO@PROVA.IT</Email>\r\n\t</Contatti>\r\n"_s));
    // The four-digit establishment CAP is still written, as the fragment above shows, but it is
    // reported as too short among the missing fields.
    EXPECT_EQ(
        u"\r\nCAP della stabile organizzazione della ditta: CAP (CedentePrestatore - Organiz) troppo corto"_s,
        motore.msCampiMancanti);
}

TEST_F(ScaFatCedenteTest, PersonWithoutASecondName)
{
    // A single word is taken as the surname, so Nome is left out and reported missing for the
    // company.
    motore.mbCedRagSociale = false;
    menu.impostaValore(u"Ditta.StatoGiurid"_s, u"F"_s);
    menu.impostaValore(u"Ditta.Nome"_s, u"ROSSI"_s);
    const QString testo = blocco();
    EXPECT_TRUE(testo.contains(u"\t\t\t<Cognome>ROSSI</Cognome>\r\n"_s));
    EXPECT_FALSE(testo.contains(u"<Nome>"_s));
    EXPECT_EQ(u"\r\nNome della ditta: Nome (CedentePrestatore)"_s, motore.msCampiMancanti);
}

TEST_F(ScaFatCedenteTest, CompanyAsBuyerOfASelfBilledInvoice)
{
    // On a self-billed invoice the company is the buyer. The block becomes CessionarioCommittente
    // without RegimeFiscale, IscrizioneREA or Contatti, even though a telephone is set. The empty
    // VAT number leaves IdFiscaleIVA with IdPaese alone and is reported missing.
    motore.mbAutofattura = true;
    menu.impostaValore(u"Ditta.Telefono"_s, u"02 123456"_s);
    menu.impostaValore(u"Ditta.PartIva"_s, QString());
    const QString testo = blocco();
    EXPECT_EQ(righeDocumento({
                  u"<CessionarioCommittente>"_s,
                  u"\t<DatiAnagrafici>"_s,
                  u"\t\t<IdFiscaleIVA>"_s,
                  u"\t\t\t<IdPaese>IT</IdPaese>"_s,
                  u"\t\t</IdFiscaleIVA>"_s,
                  u"\t\t<CodiceFiscale>01234567897</CodiceFiscale>"_s,
                  u"\t\t<Anagrafica>"_s,
                  u"\t\t\t<Denominazione>Ditta Prova Srl</Denominazione>"_s,
                  u"\t\t</Anagrafica>"_s,
                  u"\t</DatiAnagrafici>"_s,
                  u"\t<Sede>"_s,
                  u"\t\t<Indirizzo>Via Roma 1</Indirizzo>"_s,
                  u"\t\t<CAP>20100</CAP>"_s,
                  u"\t\t<Comune>Milano</Comune>"_s,
                  u"\t\t<Provincia>MI</Provincia>"_s,
                  u"\t\t<Nazione>IT</Nazione>"_s,
                  u"\t</Sede>"_s,
                  u"</CessionarioCommittente>"_s,
              }),
              testo);
    EXPECT_EQ(u"\r\nPartita IVA della ditta: IdCodice (CessionarioCommittente)"_s,
              motore.msCampiMancanti);
}

TEST_F(ScaFatCedenteTest, SelfBilledBlockValidates)
{
    // With the fixture's full values the buyer-role block reports nothing missing and passes the
    // schema.
    motore.mbAutofattura = true;
    const QString testo = blocco();
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(testo, u"CessionarioCommittente"_s));
}
