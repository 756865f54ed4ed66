/*
 * Checks how ElabTestaCliente fills the customer part of the invoice header for customer
 * 01-02-0003. The fixture writes a registry, an administrative address and a shipping address to
 * the test database. Each test then adjusts rows or engine options, and elabora writes the
 * invoice's address codes and accompanying flag, loads the invoice and computes. Results are read
 * back by field name through testa: the customer block, the destination block (T_Sped…), and the
 * fixed blocks T_CliCli…, T_AmmCli… and T_FSpedCli…, which the tests expect to stay the same
 * whatever the options. Option flags set on m persist between elabora calls within a test.
 */
#include "ZornaCliente.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Customer 01-02-0003 with a full registry, an administrative address "AMM" and a shipping
/// address "SP1".
class ZornaCliente_test : public ClienteTest
{
protected:
    // Every test starts from this state: the registry's second name and full address, "AMM" with
    // only a name, street and municipality, and "SP1" with every field, so tests can tell which
    // source filled a header field.
    ZornaCliente_test()
    {
        aggiornaCliente(u"RagSoc2 = 'Divisione Nord', Indirizzo = 'Via Roma 1', CAP = '20100', "
                        "Localita = 'Milano', Pr = 'MI', Stato = 'IT', Comune = 'Milano'"_s);
        indirizzo(u"AMM"_s, {{"RagSoc", u"Rossi Amministrazione"_s},
                             {"Indirizzo", u"Via Conti 2"_s},
                             {"Comune", u"Monza"_s}});
        indirizzo(u"SP1"_s, {{"RagSoc", u"Magazzino Rossi"_s},
                             {"RagSoc2", u"Reparto 3"_s},
                             {"Indirizzo", u"Via Porto 9"_s},
                             {"CAP", u"16100"_s},
                             {"Localita", u"Genova"_s},
                             {"Pr", u"GE"_s},
                             {"Stato", u"IT"_s},
                             {"Comune", u"Genova"_s}});
    }

    // campi is taken by value, so appending the account key and the code never changes the
    // caller's list; each row is tied to account 01-02-0003 under IndSped = codice.
    void indirizzo(const QString &codice, QList<sc_test::TestDb::Campo> campi)
    {
        campi += {{"Gruppo", u"01"_s}, {"Mastro", u"02"_s}, {"Conto", u"0003"_s}};
        campi += {"IndSped", codice};
        tdb.inserisci("IndSped", campi);
    }

    /// The invoice with these codes and accompanying flag, its values computed.
    void elabora(const QString &indAmm, const QString &indSped, bool accompagnatoria)
    {
        // An empty indAmm or indSped writes '' into the column, which the tests use as "no address
        // chosen"; the accompanying flag becomes 'S' or 'N' in FattAccomp.
        aggiornaFattura(u"IndAmm = '"_s + indAmm + u"', IndSped = '"_s + indSped
                        + u"', FattAccomp = '"_s + (accompagnatoria ? u"S"_s : u"N"_s) + u"'"_s);
        // The invoice row is updated first, then loaded, then computed; each call overwrites the
        // header fields of the previous call on the same engine.
        carica();
        m.ElabTestaCliente();
    }
};

// One row per option case. For example 'N' with AMM puts the administrative name in the customer
// block and SP1 in the destination; 'U' with AMM moves the administrative name to the destination;
// 'B' without AMM leaves the destination empty. The last rows show that lowercase 'u' acts as 'U',
// "UB" and "X" with AMM match the 'U' and 'N' rows, and an empty option without AMM matches 'B'.
TEST_F(ZornaCliente_test, OptionsPlaceTheAdministrativeAndShippingAddresses)
{
    const QString registro = u"Rossi Spa"_s;
    const QString amm = u"Rossi Amministrazione"_s;
    const QString sped = u"Magazzino Rossi"_s;
    const struct
    {
        QString indAmmSep;
        bool accompagnatoria;
        bool conAmm;
        QString cliente, destinazione;
    } casi[] = {
        {u"N"_s, false, true, amm, sped},        {u"N"_s, false, false, registro, sped},
        {u"U"_s, false, true, registro, amm},    {u"U"_s, false, false, registro, registro},
        {u"B"_s, false, true, registro, amm},    {u"B"_s, false, false, registro, QString()},
        {u"S"_s, false, true, registro, amm},    {u"S"_s, false, false, registro, sped},
        {u"B"_s, true, true, amm, sped},         {u"U"_s, true, false, registro, sped},
        {QString(), false, false, registro, {}}, {u"u"_s, false, false, registro, registro},
        {u"UB"_s, false, true, registro, amm},   {u"X"_s, false, true, amm, sped},
    };
    for (const auto &c : casi) {
        // The option is changed on the same engine before each case, so every case depends only on
        // its own row.
        m.msIndAmmSep = c.indAmmSep;
        elabora(c.conAmm ? u"AMM"_s : QString(), u"SP1"_s, c.accompagnatoria);
        // Label printed with every failed expectation so the failing case can be found in the
        // table.
        const QString caso = u"IndAmmSep '"_s + c.indAmmSep + u"' accompagnatoria "_s
                             + QString::number(c.accompagnatoria) + u" amm "_s
                             + QString::number(c.conAmm);
        EXPECT_EQ(c.cliente, testa(u"T_CliRagSoc"_s)) << qPrintable(caso);
        EXPECT_EQ(c.destinazione, testa(u"T_SpedRagSoc"_s)) << qPrintable(caso);
        // The missing-destination flag follows the destination name: 'S' only when the expected
        // destination is empty.
        EXPECT_EQ(c.destinazione.isEmpty() ? u"S"_s : u"N"_s, testa(u"T_MancaSped"_s))
            << qPrintable(caso);
        // The three fixed blocks whatever the options.
        EXPECT_EQ(registro, testa(u"T_CliCliRagSoc"_s)) << qPrintable(caso);
        // The administrative fixed block is filled only when the invoice names an administrative
        // address.
        EXPECT_EQ(c.conAmm ? amm : QString(), testa(u"T_AmmCliRagSoc"_s)) << qPrintable(caso);
        EXPECT_EQ(sped, testa(u"T_FSpedCliRagSoc"_s)) << qPrintable(caso);
    }
}

// With AMM and SP1 on a non-accompanying invoice and the engine's default option, the
// administrative address fills the plain customer fields (T_CliRagSoc, T_Indir, T_Comune) and SP1
// the T_Sped fields.
TEST_F(ZornaCliente_test, BlocksCarryEveryFieldInTheirOwnNames)
{
    elabora(u"AMM"_s, u"SP1"_s, false);

    // T_SpedCompleto joins the non-blank shipping fields with single spaces in this order: name,
    // second name, street, locality, CAP, province, state, municipality; so "Genova" comes before
    // "16100" and appears again at the end as municipality.
    const std::pair<QString, QString> attesi[] = {
        {u"T_CodCli"_s, u"01-02-0003"_s},
        {u"T_CliRagSoc"_s, u"Rossi Amministrazione"_s},
        {u"T_Indir"_s, u"Via Conti 2"_s},
        {u"T_Comune"_s, u"Monza"_s},
        {u"T_SpedRagSoc2"_s, u"Reparto 3"_s},
        {u"T_SpedIndir"_s, u"Via Porto 9"_s},
        {u"T_SpedCAP"_s, u"16100"_s},
        {u"T_SpedLocalita"_s, u"Genova"_s},
        {u"T_SpedPr"_s, u"GE"_s},
        {u"T_SpedStato"_s, u"IT"_s},
        {u"T_SpedComune"_s, u"Genova"_s},
        {u"T_CliRagSoc2"_s, u"Divisione Nord"_s},
        {u"T_CliIndir"_s, u"Via Roma 1"_s},
        {u"T_CliCAP"_s, u"20100"_s},
        {u"T_CliLocalita"_s, u"Milano"_s},
        {u"T_CliPr"_s, u"MI"_s},
        {u"T_CliStato"_s, u"IT"_s},
        {u"T_CliComune"_s, u"Milano"_s},
        {u"T_AmmIndir"_s, u"Via Conti 2"_s},
        {u"T_AmmComune"_s, u"Monza"_s},
        {u"T_FSpedRagSoc2"_s, u"Reparto 3"_s},
        {u"T_FSpedComune"_s, u"Genova"_s},
        {u"T_SpedCompleto"_s, u"Magazzino Rossi Reparto 3 Via Porto 9 Genova 16100 GE IT "
                              "Genova"_s},
    };
    for (const auto &[nome, valore] : attesi) {
        EXPECT_EQ(valore, testa(nome)) << qPrintable(nome);
        // Every field listed here is expected to carry value type 8 as read by TipoValore.
        EXPECT_EQ(8, m.CampiTesta().TipoValore(nome)) << qPrintable(nome);
    }
    // The total number of header fields after ElabTestaCliente; adding or dropping any field the
    // method writes changes this count.
    EXPECT_EQ(46, m.CampiTesta().Conteggio());
}

// An invoice with no shipping code but typed shipping columns: the destination comes from the
// invoice's own columns, which have no municipality.
TEST_F(ZornaCliente_test, ATypedShippingAddressHasNoMunicipality)
{
    // On FatTest, RagSoc is the typed shipping name read back as T_SpedRagSoc.
    aggiornaFattura(u"RagSoc = 'Cantiere', IndirizzoSped = 'Via Nuova', CAPSped = '10100', "
                    "LocalitaSped = 'Torino', PrSped = 'TO', StatoSped = 'IT'"_s);
    elabora(QString(), QString(), false);

    EXPECT_EQ(u"Cantiere"_s, testa(u"T_SpedRagSoc"_s));
    EXPECT_EQ(u"Torino"_s, testa(u"T_FSpedLocalita"_s));
    EXPECT_EQ(QString(), testa(u"T_SpedComune"_s));
    EXPECT_EQ(QString(), testa(u"T_FSpedComune"_s));
    // Without a municipality the joined line ends at the state, with no trailing space.
    EXPECT_EQ(u"Cantiere Via Nuova Torino 10100 TO IT"_s, testa(u"T_SpedCompleto"_s));
}

// An accompanying invoice with no destination prints the marker "STESSO" as destination name,
// while every other destination field and the joined line stay empty and the missing-destination
// flag is 'S'.
TEST_F(ZornaCliente_test, ABlankDestinationOfAnAccompanyingInvoiceShowsTheSameDestinationMarker)
{
    elabora(QString(), QString(), true);
    EXPECT_EQ(u"S"_s, testa(u"T_MancaSped"_s));
    EXPECT_EQ(u"STESSO"_s, testa(u"T_SpedRagSoc"_s));
    EXPECT_EQ(QString(), testa(u"T_SpedIndir"_s));
    EXPECT_EQ(QString(), testa(u"T_SpedCompleto"_s));
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliRagSoc"_s));

    // mbIndSpedNoStesso suppresses the marker; the flag stays set on m until the next lines clear
    // it.
    m.mbIndSpedNoStesso = true;
    elabora(QString(), QString(), true);
    EXPECT_EQ(QString(), testa(u"T_SpedRagSoc"_s));

    // Not accompanying: only with IndSpedInv.
    m.mbIndSpedNoStesso = false;
    elabora(QString(), QString(), false);
    EXPECT_EQ(QString(), testa(u"T_SpedRagSoc"_s));
    // With mbIndSpedInv a non-accompanying invoice also gets the marker, and msStessoDest replaces
    // its text.
    m.mbIndSpedInv = true;
    m.msStessoDest = u"Idem"_s;
    elabora(QString(), QString(), false);
    EXPECT_EQ(u"Idem"_s, testa(u"T_SpedRagSoc"_s));
}

// When the chosen shipping address is marked as main invoicing address, an accompanying invoice
// swaps the two: SP1 fills the customer block and the registry the destination block, while the
// fixed shipping block still shows SP1.
TEST_F(ZornaCliente_test, TheMainInvoicingAddressChangesPlacesWithTheCustomer)
{
    // Changes the SP1 row written by the fixture; the swap is triggered by this column alone.
    tdb.esegui(u"UPDATE IndSped SET IndPrincFatt = 'S' WHERE IndSped = 'SP1'"_s);
    elabora(QString(), u"SP1"_s, true);

    EXPECT_EQ(u"Magazzino Rossi"_s, testa(u"T_CliRagSoc"_s));
    EXPECT_EQ(u"Genova"_s, testa(u"T_Comune"_s));
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_SpedRagSoc"_s));
    EXPECT_EQ(u"Via Roma 1"_s, testa(u"T_SpedIndir"_s));
    EXPECT_EQ(u"Magazzino Rossi"_s, testa(u"T_FSpedCliRagSoc"_s));
    EXPECT_EQ(u"N"_s, testa(u"T_MancaSped"_s));

    // Not accompanying and without IndSpedInv: no exchange.
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliRagSoc"_s));
}

// Blank or NULL shipping fields are left out of the joined destination line, and a name equal to
// the marker text empties the line.
TEST_F(ZornaCliente_test, OneLineDestinationSkipsBlankFieldsAndTheMarker)
{
    // A name of '' and a second name of only spaces count as blank; only the municipality keeps a
    // value.
    tdb.esegui(u"UPDATE IndSped SET RagSoc = '', RagSoc2 = '   ', Indirizzo = NULL, CAP = NULL, "
               "Localita = NULL, Pr = NULL, Stato = NULL, Comune = 'Genova' "
               "WHERE IndSped = 'SP1'"_s);
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"S"_s, testa(u"T_MancaSped"_s));
    // The name is blank, so the destination counts as missing; the expected line has a single
    // leading space before the municipality.
    EXPECT_EQ(u" Genova"_s, testa(u"T_SpedCompleto"_s));

    // A lowercase "stesso" name still counts as the marker for the joined line, yet is printed as
    // typed in T_SpedRagSoc.
    tdb.esegui(u"UPDATE IndSped SET RagSoc = 'stesso', Indirizzo = ' Via Porto ' "
               "WHERE IndSped = 'SP1'"_s);
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"stesso"_s, testa(u"T_SpedRagSoc"_s));
    EXPECT_EQ(QString(), testa(u"T_SpedCompleto"_s));

    tdb.esegui(u"UPDATE IndSped SET RagSoc = NULL WHERE IndSped = 'SP1'"_s);
    elabora(QString(), u"SP1"_s, false);
    // The street's own leading and trailing spaces are kept, so the expected line has double
    // spaces around "Via Porto".
    EXPECT_EQ(u"  Via Porto  Genova"_s, testa(u"T_SpedCompleto"_s));
}

// A PdcStorico row for the customer whose Datavar falls after the invoice replaces the plain
// customer block with the values it records, while the fixed registry block keeps the current
// name; the tests rely on the invoice date lying between the two dates used here.
TEST_F(ZornaCliente_test, AHistoricalRowAfterTheInvoiceGivesTheCustomerAsItWas)
{
    // Clears the whole history table first, so at most one history row exists for each elabora;
    // the row carries the account key, the change date and the given fields.
    const auto storico = [&](QDate data, const QList<sc_test::TestDb::Campo> &campi) {
        tdb.esegui(u"DELETE FROM PdcStorico"_s);
        QList<sc_test::TestDb::Campo> riga = {
            {"Gruppo", u"01"_s}, {"Mastro", u"02"_s}, {"Conto", u"0003"_s}, {"Datavar", data}};
        tdb.inserisci("PdcStorico", riga + campi);
    };
    const QList<sc_test::TestDb::Campo> vecchio = {{"RagSoc", u"Rossi Snc"_s},
                                                   {"Indirizzo", u"Via Vecchia 5"_s},
                                                   {"CAP", u"20121"_s},
                                                   {"Comune", u"Sesto"_s}};
    storico(QDate(2024, 6, 1), vecchio);
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"Rossi Snc"_s, testa(u"T_CliRagSoc"_s));
    // The history row has no second name, and the current "Divisione Nord" is not mixed in: the
    // whole block comes from the history row.
    EXPECT_EQ(QString(), testa(u"T_RagSoc2"_s));
    EXPECT_EQ(u"Via Vecchia 5"_s, testa(u"T_Indir"_s));
    EXPECT_EQ(u"20121"_s, testa(u"T_CAP"_s));
    EXPECT_EQ(u"Sesto"_s, testa(u"T_Comune"_s));
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliCliRagSoc"_s));

    // Without a name the description stands in.
    storico(QDate(2024, 6, 1), {{"Descrizione", u"Rossi e figli"_s}});
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"Rossi e figli"_s, testa(u"T_CliRagSoc"_s));

    // A change dated before the invoice does not count.
    storico(QDate(2024, 1, 1), vecchio);
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliRagSoc"_s));
}

// With a NULL registry name both the plain and the fixed customer blocks still show "Rossi Spa",
// which the test name says comes from the description.
TEST_F(ZornaCliente_test, ARegistryWithoutNameShowsItsDescription)
{
    aggiornaCliente(u"RagSoc = NULL"_s);
    elabora(QString(), u"SP1"_s, false);
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliRagSoc"_s));
    EXPECT_EQ(u"Rossi Spa"_s, testa(u"T_CliCliRagSoc"_s));
}

// For a natural person ('F' in any case) the registry name is split into surname and first name:
// at an underscore when there is one ("De Alfa_Beta Gamma" gives "De Alfa" and "Beta Gamma"),
// otherwise at the first space or hyphen, and a second name is appended to the first name
// ("Alfa-Beta" with "Gamma" gives "Beta Gamma"). For 'G' the Cognome and Nome columns are used,
// and both stay empty when Nome is missing; for 'F' those columns are ignored.
TEST_F(ZornaCliente_test, NaturalPersonsGetSurnameAndFirstName)
{
    const struct
    {
        QString statoGiurid, ragSoc, ragSoc2, cognome, nome;
        QString attesoCognome, attesoNome;
    } casi[] = {
        {u"F"_s, u"Alfa Beta"_s, {}, {}, {}, u"Alfa"_s, u"Beta"_s},
        {u"F"_s, u"Alfa"_s, u"Beta"_s, {}, {}, u"Alfa"_s, u"Beta"_s},
        {u"f"_s, u"Alfa_Beta"_s, {}, {}, {}, u"Alfa"_s, u"Beta"_s},
        {u"F"_s, u"De Alfa_Beta Gamma"_s, {}, {}, {}, u"De Alfa"_s, u"Beta Gamma"_s},
        {u"F"_s, u"Alfa-Beta"_s, u"Gamma"_s, {}, {}, u"Alfa"_s, u"Beta Gamma"_s},
        {u"G"_s, u"Alfa Spa"_s, {}, u"Rossi"_s, u"Mario"_s, u"Rossi"_s, u"Mario"_s},
        {u"G"_s, u"Alfa Spa"_s, {}, u"Rossi"_s, {}, {}, {}},
        {u"F"_s, u"Alfa"_s, u"Beta"_s, u"Rossi"_s, {}, u"Alfa"_s, u"Beta"_s},
    };
    for (const auto &c : casi) {
        // Each case rewrites all five registry columns, so no value from the previous case
        // remains.
        aggiornaCliente(u"StatoGiurid = '"_s + c.statoGiurid + u"', RagSoc = '"_s + c.ragSoc
                        + u"', RagSoc2 = '"_s + c.ragSoc2 + u"', Cognome = '"_s + c.cognome
                        + u"', Nome = '"_s + c.nome + u"'"_s);
        elabora(QString(), QString(), false);
        EXPECT_EQ(c.attesoCognome, testa(u"T_Cognome"_s)) << qPrintable(c.ragSoc);
        EXPECT_EQ(c.attesoNome, testa(u"T_Nome"_s)) << qPrintable(c.ragSoc);
        // The legal form is printed as stored, lowercase included.
        EXPECT_EQ(c.statoGiurid, testa(u"T_StatoGiurid"_s));
    }
}

} // namespace
