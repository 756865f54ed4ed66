#include "ScaFatFixture.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestRecordset.h"
#include "support/SchemaFatturaPA.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The customer's block on invoice 15 of customer 01-02-0003 (Turin, a VAT number).
class ScaFatClienteTest : public ScaFatTest
{
protected:
    ScaFatClienteTest()
    {
        fattura(15, {{"IndAmm", u"AM"_s}});
        tdb.inserisci("Stati", {{"Stato", u"D"_s}, {"Iso", u"DE"_s}});
        tdb.inserisci("Stati", {{"Stato", u"I"_s}, {"Iso", u"IT"_s}});
        motore.mbIndAmmSede = false;
        motore.msUnireIndELoc = u"N"_s;
        motore.msIsoCliente = u"IT"_s;
    }
    ~ScaFatClienteTest() override { motore.testoDocumento(); }

    /// Sets the customer's fields anew (the base row, then the changes given).
    void cliente(const QString &cambi)
    {
        tdb.esegui(u"UPDATE PianoConti SET PartIva = '01234567897', CodFisc = '', "
                   "Indirizzo = 'Via Verdi 2', CAP = '10100', Localita = 'Borgo', Pr = 'TO', "
                   "Comune = 'Torino (TO)', RagSoc = 'Rossi Spa', RagSoc2 = '', "
                   "Descrizione = 'Rossi Spa', StatoGiurid = '', FETitolo = '', Cognome = '', "
                   "Nome = '', FECodEori = '', Ricl4 = ''"_s);
        if (!cambi.isEmpty())
            tdb.esegui(u"UPDATE PianoConti SET "_s + cambi);
    }
    /// The block written for the document's recipient-code length.
    QString blocco(qint16 lunghezza = 7)
    {
        if (motore.haRecordsetProva())
            motore.mgRecordset().ChiudiTutti();
        motore.apriFattura(15);
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
        motore.CessionarioCommittente(lunghezza);
        EXPECT_EQ(0, motore.miLivelloXml);
        return motore.testoDocumento();
    }
};

} // namespace

TEST_F(ScaFatClienteTest, CompanyWithVatNumber)
{
    cliente(u"CodFisc = '01234567897'"_s);
    const QString testo = blocco();
    EXPECT_EQ(righeDocumento({
                  u"<CessionarioCommittente>"_s,
                  u"\t<DatiAnagrafici>"_s,
                  u"\t\t<IdFiscaleIVA>"_s,
                  u"\t\t\t<IdPaese>IT</IdPaese>"_s,
                  u"\t\t\t<IdCodice>01234567897</IdCodice>"_s,
                  u"\t\t</IdFiscaleIVA>"_s,
                  u"\t\t<CodiceFiscale>01234567897</CodiceFiscale>"_s,
                  u"\t\t<Anagrafica>"_s,
                  u"\t\t\t<Denominazione>Rossi Spa</Denominazione>"_s,
                  u"\t\t</Anagrafica>"_s,
                  u"\t</DatiAnagrafici>"_s,
                  u"\t<Sede>"_s,
                  u"\t\t<Indirizzo>Via Verdi 2</Indirizzo>"_s,
                  u"\t\t<CAP>10100</CAP>"_s,
                  u"\t\t<Comune>Torino</Comune>"_s,
                  u"\t\t<Provincia>TO</Provincia>"_s,
                  u"\t\t<Nazione>IT</Nazione>"_s,
                  u"\t</Sede>"_s,
                  u"</CessionarioCommittente>"_s,
              }),
              testo);
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(testo, u"CessionarioCommittente"_s));
}

TEST_F(ScaFatClienteTest, EdgeCases)
{
    struct Caso
    {
        const char *nome;
        QString cambi = {};
        QString iso = u"IT"_s;
        bool autofattura = false;
        QString unire = u"N"_s;
        bool localComune = false;
        QStringList presenti = {};
        QStringList assenti = {};
        QString mancanti = {};
    };
    const QString idFiscale = u"<IdFiscaleIVA>"_s;
    const Caso casi[] = {
        {.nome = "Italian without VAT number, with a fiscal code",
         .cambi = u"PartIva = '', CodFisc = 'rssmra80a01f205x'"_s,
         .presenti =
             {u"\t<DatiAnagrafici>\r\n\t\t<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s},
         .assenti = {idFiscale}},
        {.nome = "Italian without VAT number nor fiscal code",
         .cambi = u"PartIva = ''"_s,
         .assenti = {idFiscale, u"CodiceFiscale"_s},
         .mancanti = u"\r\nCodice fiscale del cliente: CodiceFiscale (CessionarioCommittente)"_s},
        {.nome = "public body",
         .cambi = u"PartIva = '80012345678', CodFisc = '80012345678'"_s,
         .presenti = {u"<CodiceFiscale>80012345678</CodiceFiscale>"_s},
         .assenti = {idFiscale}},
        {.nome = "foreign without VAT number",
         .cambi = u"PartIva = '', CodFisc = 'x123', Pr = 'EE', CAP = '80331'"_s,
         .iso = u"DE"_s,
         .presenti = {u"\t\t\t<IdPaese>DE</IdPaese>\r\n\t\t\t<IdCodice>X123</IdCodice>"_s,
                      u"<CAP>00000</CAP>"_s, u"<Nazione>DE</Nazione>"_s},
         .assenti = {u"CodiceFiscale"_s, u"Provincia"_s}},
        {.nome = "Italian in province 99",
         .cambi = u"Pr = '99'"_s,
         .presenti = {u"<CAP>00000</CAP>"_s},
         .assenti = {u"Provincia"_s}},
        {.nome = "person split at the blank",
         .cambi = u"StatoGiurid = 'f', Descrizione = 'Rossi Mario'"_s,
         .presenti = {u"\t\t\t<Nome>Mario</Nome>\r\n\t\t\t<Cognome>Rossi</Cognome>"_s},
         .assenti = {u"Denominazione"_s}},
        {.nome = "person of one word",
         .cambi = u"StatoGiurid = 'F', Descrizione = 'Rossi'"_s,
         .presenti = {u"\t\t\t<Cognome>Rossi</Cognome>"_s},
         .assenti = {u"<Nome>"_s},
         .mancanti = u"\r\nNome del cliente: Nome (CessionarioCommittente)"_s},
        {.nome = "person with two underscores",
         .cambi = u"StatoGiurid = 'F', Descrizione = 'X_Rossi_Mario'"_s,
         .presenti = {u"<Nome>Mario</Nome>\r\n\t\t\t<Cognome>Rossi</Cognome>"_s}},
        {.nome = "person with own names and a title",
         .cambi = u"StatoGiurid = 'F', Cognome = 'Bianchi', Nome = 'Anna', FETitolo = 'Dott.'"_s,
         .presenti = {u"<Nome>Anna</Nome>\r\n\t\t\t<Cognome>Bianchi</Cognome>\r\n"
                      "\t\t\t<Titolo>Dott.</Titolo>"_s}},
        {.nome = "title no in lower case",
         .cambi = u"StatoGiurid = 'F', FETitolo = 'no'"_s,
         .presenti = {u"<Denominazione>Rossi Spa</Denominazione>"_s},
         .assenti = {u"Titolo"_s, u"<Nome>"_s}},
        {.nome = "company name in two parts",
         .cambi = u"RagSoc = 'Rossi', RagSoc2 = 'e Figli Spa  '"_s,
         .presenti = {u"<Denominazione>Rossi e Figli Spa</Denominazione>"_s}},
        {.nome = "empty company name",
         .cambi = u"RagSoc = '', Descrizione = 'Conto Rossi'"_s,
         .presenti = {u"<Denominazione>Conto Rossi</Denominazione>"_s}},
        {.nome = "street ending with the marker",
         .cambi = u"Indirizzo = 'Via Verdi 2,'"_s,
         .unire = u","_s,
         .presenti = {u"<Indirizzo>Via Verdi 2Borgo</Indirizzo>"_s}},
        {.nome = "street without the marker",
         .unire = u","_s,
         .presenti = {u"<Indirizzo>Via Verdi 2</Indirizzo>"_s}},
        {.nome = "locality always appended",
         .unire = u"s"_s,
         .presenti = {u"<Indirizzo>Via Verdi 2Borgo</Indirizzo>"_s}},
        {.nome = "empty municipality takes the locality",
         .cambi = u"Comune = ''"_s,
         .localComune = true,
         .presenti = {u"<Comune>Borgo</Comune>"_s}},
        {.nome = "empty municipality",
         .cambi = u"Comune = ''"_s,
         .assenti = {u"<Comune>"_s},
         .mancanti =
             u"\r\nComune dell'indirizzo del cliente: Comune (CessionarioCommittente - Sede)"_s},
        {.nome = "self-billing supplier with its tax regime",
         .cambi = u"Ricl4 = 'rf02'"_s,
         .autofattura = true,
         .presenti = {u"<CedentePrestatore>\r\n"_s,
                      u"\t\t</Anagrafica>\r\n\t\t<RegimeFiscale>RF02</RegimeFiscale>\r\n"
                      "\t</DatiAnagrafici>"_s}},
        {.nome = "self-billing supplier with a code that is no tax regime",
         .cambi = u"Ricl4 = 'RF1'"_s,
         .autofattura = true,
         .presenti = {u"<RegimeFiscale>RF18</RegimeFiscale>"_s}},
        {.nome = "self-billing supplier without VAT number",
         .cambi = u"PartIva = '', CodFisc = 'RSSMRA80A01F205X'"_s,
         .autofattura = true,
         .presenti = {u"<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s},
         .assenti = {idFiscale},
         .mancanti = u"\r\nPartita IVA del fornitore: IdFiscaleIVA (CedentePrestatore)"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        cliente(c.cambi);
        motore.msIsoCliente = c.iso;
        motore.mbAutofattura = c.autofattura;
        motore.msUnireIndELoc = c.unire;
        motore.mbLocalComune = c.localComune;
        const QString testo = blocco();
        for (const QString &p : c.presenti)
            EXPECT_TRUE(testo.contains(p)) << p.toStdString() << "\n" << testo.toStdString();
        for (const QString &a : c.assenti)
            EXPECT_FALSE(testo.contains(a)) << a.toStdString() << "\n" << testo.toStdString();
        EXPECT_EQ(c.mancanti, motore.msCampiMancanti);
        if (c.mancanti.isEmpty()) {
            SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(
                testo, c.autofattura ? u"CedentePrestatore"_s : u"CessionarioCommittente"_s));
        }
    }
}

TEST_F(ScaFatClienteTest, HistoricalRegistryText)
{
    cliente(QString());
    tdb.inserisci("PdcStorico", {{"Gruppo", u"01"_s},
                                 {"Mastro", u"02"_s},
                                 {"Conto", u"0003"_s},
                                 {"DataVar", QDate(2024, 12, 31)},
                                 {"RagSoc", u"Vecchia Spa"_s},
                                 {"Indirizzo", u"Via Vecchia 9"_s},
                                 {"CAP", u"20100"_s},
                                 {"Localita", u"Milano"_s},
                                 {"Pr", u"MI"_s},
                                 {"Comune", u"Milano (MI)"_s}});
    const QString testo = blocco();
    EXPECT_TRUE(testo.contains(u"<Denominazione>Vecchia Spa</Denominazione>"_s))
        << testo.toStdString();
    EXPECT_TRUE(
        testo.contains(u"\t\t<Indirizzo>Via Vecchia 9</Indirizzo>\r\n\t\t<CAP>20100</CAP>\r\n"
                       "\t\t<Comune>Milano (MI)</Comune>\r\n\t\t<Provincia>MI</Provincia>"_s))
        << testo.toStdString();
}

TEST_F(ScaFatClienteTest, AdministrativeAddressAsRegisteredOffice)
{
    cliente(QString());
    tdb.inserisci("IndSped", {{"Gruppo", u"01"_s},
                              {"Mastro", u"02"_s},
                              {"Conto", u"0003"_s},
                              {"IndSped", u"AM"_s},
                              {"Indirizzo", u"Via Uffici 5"_s},
                              {"CAP", u"80331"_s},
                              {"Localita", u"Monaco"_s},
                              {"Comune", u"Monaco (Baviera)"_s},
                              {"Pr", u"EE"_s},
                              {"Stato", u"D"_s}});
    motore.mbIndAmmSede = true;
    const QString testo = blocco();
    EXPECT_TRUE(testo.contains(u"\t<Sede>\r\n\t\t<Indirizzo>Via Uffici 5</Indirizzo>\r\n"
                               "\t\t<CAP>00000</CAP>\r\n\t\t<Comune>Monaco</Comune>\r\n"
                               "\t\t<Nazione>DE</Nazione>\r\n\t</Sede>\r\n"_s))
        << testo.toStdString();
}

namespace {

/// Rows of the customer's address table.
void indirizzo(sc_test::TestDb &tdb, const QString &codice, const QString &ragSoc,
               const QString &ragSoc2 = QString())
{
    tdb.inserisci("IndSped", {{"Gruppo", u"01"_s},
                              {"Mastro", u"02"_s},
                              {"Conto", u"0003"_s},
                              {"IndSped", codice},
                              {"RagSoc", ragSoc},
                              {"RagSoc2", ragSoc2},
                              {"Indirizzo", u"Via Milano 1"_s},
                              {"CAP", u"20100"_s},
                              {"Comune", u"Milano (MI)"_s},
                              {"Pr", u"MI"_s},
                              {"Stato", u"I"_s},
                              {"NoteSped", u"de123456789"_s}});
}

const QString Organizzazione = u"\t<StabileOrganizzazione>\r\n"
                               "\t\t<Indirizzo>Via Milano 1</Indirizzo>\r\n"
                               "\t\t<CAP>20100</CAP>\r\n"
                               "\t\t<Comune>Milano</Comune>\r\n"
                               "\t\t<Provincia>MI</Provincia>\r\n"
                               "\t\t<Nazione>IT</Nazione>\r\n"
                               "\t</StabileOrganizzazione>\r\n"_s;

} // namespace

TEST_F(ScaFatClienteTest, EstablishmentAndFiscalRepresentative)
{
    cliente(QString());
    indirizzo(tdb, u"fpr"_s, u"Bianchi"_s, u"Anna"_s);
    indirizzo(tdb, u"FPO"_s, u"Sede Italia"_s);
    const QString testo = blocco();
    EXPECT_TRUE(testo.contains(u"\t</Sede>\r\n"_s + Organizzazione
                               + u"\t<RappresentanteFiscale>\r\n"
                                 "\t\t<IdFiscaleIVA>\r\n"
                                 "\t\t\t<IdPaese>IT</IdPaese>\r\n"
                                 "\t\t\t<IdCodice>DE123456789</IdCodice>\r\n"
                                 "\t\t</IdFiscaleIVA>\r\n"
                                 "\t\t<Nome>Anna</Nome>\r\n"
                                 "\t\t<Cognome>Bianchi</Cognome>\r\n"
                                 "\t</RappresentanteFiscale>\r\n"
                                 "</CessionarioCommittente>\r\n"_s))
        << testo.toStdString();
    EXPECT_EQ(u""_s, motore.msSegnalazioni);
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(testo, u"CessionarioCommittente"_s));
}

TEST_F(ScaFatClienteTest, SpecialAddressesOnlyForPrivateRecipientsAndNoRepresentativeInSelfBilling)
{
    cliente(QString());
    indirizzo(tdb, u"FPR"_s, u"Rappresentante Srl"_s);
    indirizzo(tdb, u"FPO"_s, u"Sede Italia"_s);
    const QString pubblico = blocco(6);
    EXPECT_FALSE(pubblico.contains(u"StabileOrganizzazione"_s));
    EXPECT_FALSE(pubblico.contains(u"RappresentanteFiscale"_s));

    motore.mbAutofattura = true;
    const QString autofattura = blocco();
    EXPECT_TRUE(
        autofattura.contains(u"\t</Sede>\r\n"_s + Organizzazione + u"</CedentePrestatore>\r\n"_s));
    EXPECT_FALSE(autofattura.contains(u"RappresentanteFiscale"_s));
}

TEST_F(ScaFatClienteTest, OneEstablishmentFirstThenOneRepresentative)
{
    // A table without its key, as an old database may hold it: rows in the order written.
    cliente(QString());
    tdb.esegui(u"DROP TABLE IndSped"_s);
    tdb.esegui(u"CREATE TABLE IndSped (Gruppo TEXT COLLATE NOCASE, Mastro TEXT COLLATE NOCASE, "
               "Conto TEXT COLLATE NOCASE, IndSped TEXT COLLATE NOCASE, RagSoc TEXT, "
               "RagSoc2 TEXT, Indirizzo TEXT, CAP TEXT, Localita TEXT, Pr TEXT, Stato TEXT, "
               "Comune TEXT, IndPrincFatt TEXT, NoteSped TEXT)"_s);
    GestDatabase altro;
    Programma().sIdDbAzienda = altro.ApriDatabase(tdb.percorso());
    GestDatabase::installa(&altro);
    indirizzo(tdb, u"FPR"_s, u"Rappresentante Srl"_s);
    indirizzo(tdb, u"FPO"_s, u"Sede Italia"_s);
    indirizzo(tdb, u"FPO"_s, u"Sede Due"_s);
    const QString testo = blocco();
    GestDatabase::installa(&db);
    EXPECT_EQ(1, testo.count(u"<StabileOrganizzazione>"_s));
    const qsizetype organizzazione = testo.indexOf(u"<StabileOrganizzazione>"_s);
    const qsizetype rappresentante = testo.indexOf(u"<RappresentanteFiscale>"_s);
    EXPECT_TRUE(organizzazione >= 0 && organizzazione < rappresentante) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"\t\t<Denominazione>Rappresentante Srl</Denominazione>\r\n"
                               "\t</RappresentanteFiscale>"_s));
    EXPECT_EQ(u"\r\nStabileOrganizzazione (CessionarioCommittente - Organiz) indirizzo in più "
              "non scritto"_s,
              motore.msSegnalazioni);
    SC_EXPECT_FATTURAPA_VALIDA(sc_test::DocumentoConBlocco(testo, u"CessionarioCommittente"_s));
}

TEST_F(ScaFatClienteTest, WriterQueries)
{
    cliente(QString());
    indirizzo(tdb, u"fpo"_s, u"Sede Italia"_s);
    indirizzo(tdb, u"fpr"_s, u"Rappresentante Srl"_s);
    indirizzo(tdb, u"DEP"_s, u"Deposito"_s);
    tdb.inserisci("Spese", {{"Spesa", u"BO"_s}, {"TipoAddebito", u"t"_s}});
    tdb.inserisci("Spese", {{"Spesa", u"BA"_s}, {"TipoAddebito", u"T"_s}});
    for (const auto &[riga, spesa] : {std::pair{1, u"BO"_s}, {2, u"BA"_s}})
        tdb.inserisci(
            "FatSpese",
            {{"Anno", 2024}, {"NumRif", 15}, {"Riga", riga}, {"Spesa", spesa}, {"Iva", u"22"_s}});
    tdb.inserisci("FatDett", {{"Anno", 2024},
                              {"NumRif", 15},
                              {"RigDet", 1},
                              {"RigLiv", 1},
                              {"TipoRiga", u"A"_s},
                              {"Iva", u"22"_s},
                              {"Articolo", u"ART1"_s}});
    for (int lotto = 1; lotto <= 3; ++lotto)
        tdb.inserisci("FattRintraccia", {{"Anno", 2024},
                                         {"NumReg", 15},
                                         {"RigLiv", 1},
                                         {"Articolo", u"ART1"_s},
                                         {"NrProgLotto", lotto},
                                         {"Lotto", u"L%1"_s.arg(lotto)},
                                         {"GruppoCliFor", u"01"_s},
                                         {"MastroCliFor", u"02"_s},
                                         {"ContoCliFor", u"0003"_s}});
    motore.apriFattura(15);
    GestRecordset &rs = motore.mgRecordset();

    QString sql;
    motore.PrepSqlIndSpedFE(sql);
    EXPECT_EQ(u"SELECT IndSped.* From IndSped Where IndSped.Gruppo =  '01' And IndSped.Mastro =  "
              "'02' And IndSped.Conto =  '0003' And (IndSped.IndSped = 'FPO' OR IndSped.IndSped = "
              "'FPR')"_s,
              sql);
    QString k = motore.apri(sql, GestRecordset::TipoSnapshot);
    EXPECT_EQ(2, rs.NumRecord(k));

    motore.PrepSqlSpese(sql);
    k = motore.apri(sql, GestRecordset::TipoSnapshot);
    EXPECT_TRUE(rs.Vuoto(k));

    motore.osOrdStaDettBy(u" §dett§.RigDet"_s);
    motore.PrepSqlDettaglio(sql);
    motore.msRsDettaglio = motore.apri(sql, GestRecordset::TipoSnapshot);
    motore.PrepSqlLotti(sql);
    k = motore.apri(sql, GestRecordset::TipoSnapshot);
    EXPECT_EQ(3, rs.NumRecord(k));
}
