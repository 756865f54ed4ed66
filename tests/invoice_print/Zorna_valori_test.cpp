/*
 * Checks how the engine's name look-up, mgStaMod_GetValore, answers each form of field name a
 * print model can use, and what the existence test mgSimb_EDefinito returns for the same forms.
 * The fixture plugs a fake module into the engine. chiedi seeds every output with a recognisable
 * value, so a test can tell which outputs a look-up writes and which it leaves alone. riepilogoIva
 * and dueScadenze fill the engine's VAT and due date arrays directly, and the last tests call the
 * due date template helpers on their own.
 */
#include "MotoreFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/testiScadenze.h"
#include "runtime/VbDate.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"

#include <QDate>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

/// What the look-up gives for one name.
struct Esito
{
    // Holds the outputs in the order mgStaMod_GetValore takes them.
    QString testo;
    int tipo = 0;
    QString campoVer;
    qint32 errore = 0;
    QString descrizione;
};

class ZornaValori : public MotoreTest
{
protected:
    // The fake module becomes the engine's model module before any test body runs, so names of no
    // other form reach its variables.
    ZornaValori() { motore.mgStaMod = modulo; }

    Esito chiedi(const QString &nome, const QString &prima = u"prima"_s, int tipoPrima = 99)
    {
        // Seeds are the text prima, type 99, verification name x and description invariata; a test
        // that still sees one knows the look-up did not write that output.
        Esito e{prima, tipoPrima, u"x"_s, 0, u"invariata"_s};
        motore.mgStaMod_GetValore(nome, e.testo, e.tipo, e.campoVer, e.errore, e.descrizione);
        return e;
    }

    qint32 definito(const QString &nome)
    {
        // 55 is only a seed, so any other result shows that mgSimb_EDefinito wrote the code.
        qint32 errore = 55;
        motore.mgSimb_EDefinito(nome, errore);
        return errore;
    }

    /// The footer's VAT summary with these codes, the first ones listed behind "T_Iva" and the
    /// codes of scoPag behind "T_ScPa".
    void riepilogoIva(const QStringList &codici, const QStringList &scoPag = {})
    {
        scIve &ive = motore.mgCalcPiede().ogIve;
        // Clearing first drops the codes of any earlier call; each code then gets the description
        // Descr plus the code, rate 22 and taxable amount 100.5.
        ive.Clear();
        motore.CodiciIvaPiede = {QString()};
        for (const QString &c : codici) {
            ive.AddIva(c);
            ive.osDescrizione(c, u"Descr "_s + c);
            ive.osTipoIva(c, u"0"_s);
            ive.odAliquota(c, Currency::fromDouble(22));
            ive.odImpon(c, Currency::fromDouble(100.5));
            motore.CodiciIvaPiede.append(c);
        }
        motore.NumCodiciIvaPiede = qint16(codici.size());
        // Both lists keep an empty entry at index 0, and the counts leave it out.
        motore.CodiciIvaScoPag = QStringList{QString()} + scoPag;
        motore.NumCodiciIvaScoPag = qint16(scoPag.size());
    }

    /// Due dates of 500 at the end of January and February 2024, with the charges given.
    void dueScadenze(const QList<double> &spese = {})
    {
        // Due date arrays are indexed from 1 with an empty slot 0; miNumBolliScad counts the
        // charges given, so an empty list means no charges.
        motore.miScadNum = 2;
        motore.mtScadData = {vb::DataVuota(), vb::DateSerial(2024, 1, 31),
                             vb::DateSerial(2024, 2, 29)};
        motore.mdScadImporto = {0, 500, 500};
        motore.miNumBolliScad = qint16(spese.size());
        motore.mdBolliScad = QList<double>{0} + spese;
        motore.FormatoMoneta = u"#,##0.00"_s;
    }

    // Created when the fixture is built, before the constructor body hands it to the engine.
    std::shared_ptr<FakeMotoreModuli> modulo = std::make_shared<FakeMotoreModuli>();
};

// An unknown prefix and an unknown field each set an error whose description names the whole name,
// and unlike failing store names they also clear the text and set the text type code.
TEST_F(ZornaValori, DottedNamesWithAWrongPrefixOrAnUnknownFieldFail)
{
    apriSelezione();
    apriTestata();

    const Esito prefisso = chiedi(u"Z.Campo"_s);
    EXPECT_EQ(2003, prefisso.errore);
    EXPECT_EQ(u"Variabile: Z.Campo scritta in modo errato."_s, prefisso.descrizione);
    EXPECT_EQ(QString(), prefisso.testo);
    EXPECT_EQ(8, prefisso.tipo);

    const Esito campo = chiedi(u"D.PianoConti.Nessuno"_s);
    EXPECT_EQ(3265, campo.errore);
    EXPECT_EQ(u"Variabile: D.PianoConti.Nessuno non trovato nel recordset."_s, campo.descrizione);
    EXPECT_EQ(QString(), campo.testo);
    EXPECT_EQ(8, campo.tipo);

    // A recordset that is not open fails with its own number and description.
    const Esito lotto = chiedi(u"L.Lotto"_s);
    EXPECT_NE(0, lotto.errore);
    EXPECT_NE(3265, lotto.errore);
    EXPECT_EQ(QString(), lotto.testo);
}

// Dotted names match regardless of case; a found field leaves the description untouched and
// reports a type code per column, with dates as day/month/year.
TEST_F(ZornaValori, DottedNamesReadTheInvoiceRecordsetsWithTheirTypes)
{
    apriSelezione();
    apriTestata();

    const Esito ragSoc = chiedi(u"d.pianoconti.ragsoc"_s);
    EXPECT_EQ(0, ragSoc.errore);
    EXPECT_EQ(u"Rossi Spa"_s, ragSoc.testo);
    EXPECT_EQ(8, ragSoc.tipo);
    EXPECT_EQ(u"invariata"_s, ragSoc.descrizione);

    const Esito numRif = chiedi(u"T.NumRif"_s);
    EXPECT_EQ(0, numRif.errore);
    EXPECT_EQ(u"57"_s, numRif.testo);
    EXPECT_EQ(3, numRif.tipo);

    const Esito data = chiedi(u"T.DataRif"_s);
    EXPECT_EQ(u"10/03/2024"_s, data.testo);
    EXPECT_EQ(7, data.tipo);
}

TEST_F(ZornaValori, TheHistoricalRegistryAnswersTheCustomerFieldsItHolds)
{
    // The historical registry row is inserted before the header opens, so the customer fields it
    // holds answer from it; a field it does not hold, such as Descrizione, comes back empty.
    tdb.inserisci("PdcStorico", {{"Gruppo", u"01"_s},
                                 {"Mastro", u"02"_s},
                                 {"Conto", u"0003"_s},
                                 {"Datavar", QDate(2024, 6, 1)},
                                 {"RagSoc", u"Rossi Snc"_s},
                                 {"Comune", u"Asti"_s}});
    apriSelezione();
    apriTestata();

    EXPECT_EQ(u"Rossi Snc"_s, chiedi(u"D.PianoConti.RagSoc"_s).testo);
    EXPECT_EQ(u"Asti"_s, chiedi(u"D.PianoConti.Comune"_s).testo);
    EXPECT_EQ(QString(), chiedi(u"D.PianoConti.Descrizione"_s).testo);
    EXPECT_EQ(8, chiedi(u"D.PianoConti.RagSoc"_s).tipo);
    // Fields outside the registry's list read the current row.
    EXPECT_EQ(u"Fattura"_s, chiedi(u"D.FattDocumenti.Descrizione"_s).testo);
}

// Password menu values, and a connect text that holds a password, are refused: the text stays
// empty, an error is set and the description names the field without its value.
TEST_F(ZornaValori, MenuValuesAnswerAsTextButNeverACredential)
{
    menu.impostaValore(u"DescAzie"_s, u"Alfa Srl"_s);
    menu.impostaValore(u"FEHubPwd"_s, u"segreta"_s);
    menu.impostaValore(u"EmailPwd2"_s, u"segreta2"_s);

    const Esito desc = chiedi(u"M.DescAzie"_s);
    EXPECT_EQ(0, desc.errore);
    EXPECT_EQ(u"Alfa Srl"_s, desc.testo);
    EXPECT_EQ(8, desc.tipo);

    // A connect text with its password, under a name that says nothing of it.
    menu.impostaValore(u"ConnectDBAzie"_s, u"Driver={PostgreSQL};UID=rossi;PWD=segreta3"_s);
    for (const QString &nome : {u"M.FEHubPwd"_s, u"m.emailpwd2"_s, u"M.ConnectDBAzie"_s}) {
        const Esito segreto = chiedi(nome);
        EXPECT_EQ(QString(), segreto.testo) << qPrintable(nome);
        EXPECT_NE(0, segreto.errore) << qPrintable(nome);
        EXPECT_TRUE(segreto.descrizione.contains(nome)) << qPrintable(segreto.descrizione);
        EXPECT_FALSE(segreto.descrizione.contains(u"segreta"_s));
    }
    // The fake menu counted no read of the password, so the refusal comes before any fetch of the
    // value.
    EXPECT_EQ(0, menu.letture(u"FEHubPwd"_s));
}

// T_ names read the header store and C_ and L_ names the body store, regardless of case, each with
// its stored type; numbers print with a decimal comma and no padding, so 12.5 gives 12,5.
TEST_F(ZornaValori, StoreNamesAnswerWithTheirStoredTypeOrFail)
{
    motore.ScriviTesta(u"T_NumDoc"_s, 8, u"11/A"_s);
    motore.ScriviTesta(u"T_TotPagare"_s, 6, Currency::fromDouble(12.5));
    motore.ScriviCorpo(u"C_RigQta"_s, 5, 2.25);
    motore.ScriviCorpo(u"L_Lotto"_s, 8, u"L1"_s);

    const Esito numDoc = chiedi(u"t_numdoc"_s);
    EXPECT_EQ(0, numDoc.errore);
    EXPECT_EQ(u"11/A"_s, numDoc.testo);
    EXPECT_EQ(8, numDoc.tipo);
    EXPECT_EQ(u"12,5"_s, chiedi(u"T_TotPagare"_s).testo);
    EXPECT_EQ(6, chiedi(u"T_TotPagare"_s).tipo);
    EXPECT_EQ(u"2,25"_s, chiedi(u"C_RigQta"_s).testo);
    EXPECT_EQ(5, chiedi(u"C_RigQta"_s).tipo);
    EXPECT_EQ(u"L1"_s, chiedi(u"L_Lotto"_s).testo);

    // Once the body store is emptied, its names fail like unknown prefixes and unknown header
    // names; T_SpesaZ lacks the underscore of the expense form. Each failure leaves the text seed
    // untouched.
    motore.CampiCorpo().Svuota();
    for (const QString &nome :
         {u"X_Foo"_s, u"P_Totale"_s, u"L_Lotto"_s, u"C_RigQta"_s, u"T_Nessuno"_s, u"T_SpesaZ"_s}) {
        const Esito e = chiedi(nome);
        EXPECT_EQ(-2001, e.errore) << qPrintable(nome);
        EXPECT_EQ(u"Nome campo \""_s + nome + u"\" errato"_s, e.descrizione);
        EXPECT_EQ(u"prima"_s, e.testo) << qPrintable(nome);
    }
}

// Rows 01 to 03 exist, and the property after the row number matches regardless of case.
TEST_F(ZornaValori, VatRowsAnswerInRangeAndEmptyOutside)
{
    riepilogoIva({u"22"_s, u"10"_s, u"N1"_s});

    const Esito impon = chiedi(u"T_Iva02Impon"_s);
    EXPECT_EQ(0, impon.errore);
    EXPECT_EQ(u"100,5"_s, impon.testo);
    EXPECT_EQ(6, impon.tipo);
    EXPECT_EQ(u"Descr N1"_s, chiedi(u"T_Iva03Descrizione"_s).testo);
    EXPECT_EQ(u"22"_s, chiedi(u"T_Iva01AliqODesc"_s).testo);
    EXPECT_EQ(u"10"_s, chiedi(u"t_iva02iva"_s).testo);

    // Rows outside 1 to the count, and a row that is not a number, answer an empty text without
    // error, while an unknown property on a real row is an error.
    for (const QString &nome : {u"T_Iva05Xyz"_s, u"T_Iva00Iva"_s, u"T_IvaXXIva"_s}) {
        const Esito e = chiedi(nome);
        EXPECT_EQ(0, e.errore) << qPrintable(nome);
        EXPECT_EQ(QString(), e.testo) << qPrintable(nome);
        EXPECT_EQ(8, e.tipo) << qPrintable(nome);
    }
    const Esito sconosciuta = chiedi(u"T_Iva01Xyz"_s);
    EXPECT_EQ(-2002, sconosciuta.errore);
    EXPECT_EQ(u"Nome campo \"T_Iva01Xyz\" errato"_s, sconosciuta.descrizione);
}

TEST_F(ZornaValori, AVatRowKeptApartShowsItsCodeWithADashAndRawAsPaymentDiscountRow)
{
    // A code that contains the ~§ separator prints with a dash in its place in the VAT rows but
    // stays raw in the payment discount rows.
    riepilogoIva({u"22~§S"_s}, {u"22~§S"_s});
    motore.mgCalcPiede().ogIve.odBaseScoPagam(u"22~§S"_s, Currency::fromDouble(1000));

    EXPECT_EQ(u"22-S"_s, chiedi(u"T_Iva01Iva"_s).testo);
    EXPECT_EQ(u"22~§S"_s, chiedi(u"T_ScPa01Iva"_s).testo);
    EXPECT_EQ(u"1000"_s, chiedi(u"T_ScPa01ImponSco"_s).testo);
    EXPECT_EQ(6, chiedi(u"T_ScPa01ImponSco"_s).tipo);

    // Unlike the VAT rows, an unknown payment discount property gives an empty text without error;
    // row 02 lies past the single code.
    const Esito altra = chiedi(u"T_ScPa01Xyz"_s);
    EXPECT_EQ(0, altra.errore);
    EXPECT_EQ(QString(), altra.testo);
    EXPECT_EQ(QString(), chiedi(u"T_ScPa02Iva"_s).testo);
}

// The letter after T_Spesa_ picks the footer expense and only its first character counts, so AB
// reads A, while an empty, unknown or blank letter answers 0 with type 6.
TEST_F(ZornaValori, ExpenseTotalsAnswerZeroUnlessTheFooterHoldsTheReference)
{
    motore.mgCalcPiede().ogSpese.ScriviValuta(u"A"_s, true, Currency::fromDouble(7.5));

    for (const QString &nome : {u"T_Spesa_"_s, u"T_Spesa_Z"_s, u"T_Spesa_ "_s}) {
        const Esito e = chiedi(nome);
        EXPECT_EQ(0, e.errore) << qPrintable(nome);
        EXPECT_EQ(u"0"_s, e.testo) << qPrintable(nome);
        EXPECT_EQ(6, e.tipo) << qPrintable(nome);
    }
    EXPECT_EQ(u"7,5"_s, chiedi(u"T_Spesa_A"_s).testo);
    EXPECT_EQ(u"7,5"_s, chiedi(u"T_Spesa_AB"_s).testo);
}

// ImpStr fills the single due date template; without charges the §TrI§ to §TrF§ stretch is dropped
// and §TrN§ to §TrO§ is kept, so only net follows the amount.
TEST_F(ZornaValori, DueDatesAnswerTheirPropertiesAndTheTemplate)
{
    dueScadenze();
    motore.msTestoScadSing = u"§Data§ §ImpScad§§TrI§ (incl. §ScTrat§)§TrF§§TrN§ net§TrO§"_s;

    EXPECT_EQ(u"31/01/2024"_s, chiedi(u"T_Scad01Data"_s).testo);
    EXPECT_EQ(u"500"_s, chiedi(u"T_Scad02Importo"_s).testo);
    EXPECT_EQ(6, chiedi(u"T_Scad02Importo"_s).tipo);
    const Esito trat = chiedi(u"T_Scad01ImpTrat"_s);
    EXPECT_EQ(u"0"_s, trat.testo);
    EXPECT_EQ(6, trat.tipo);
    EXPECT_EQ(u"31/01/2024 500,00 net"_s, chiedi(u"T_Scad01ImpStr"_s).testo);
    // Row 03 lies past miScadNum and answers an empty text without error.
    const Esito terza = chiedi(u"T_Scad03Data"_s);
    EXPECT_EQ(0, terza.errore);
    EXPECT_EQ(QString(), terza.testo);
    EXPECT_EQ(8, terza.tipo);
    EXPECT_EQ(QString(), chiedi(u"T_Scad01Altro"_s).testo);

    // With a charge of 2 on each due date, ImpNoTrat is 500 - 2 = 498, and the template keeps the
    // charged stretch instead of the net one.
    dueScadenze({2, 2});
    EXPECT_EQ(u"2"_s, chiedi(u"T_Scad01ImpTrat"_s).testo);
    EXPECT_EQ(u"498"_s, chiedi(u"T_Scad01ImpNoTrat"_s).testo);
    EXPECT_EQ(u"29/02/2024 500,00 (incl. 2,00)"_s, chiedi(u"T_Scad02ImpStr"_s).testo);
}

// Fixed names answer from program settings and the engine's page number; FEuro and FEuroG are
// compared with formats CreaFormato builds, and they match each other once DecimaliGestEuro equals
// DecimaliEuro.
TEST_F(ZornaValori, FixedNamesAnswerTheCompanyValuesAndTheCopy)
{
    Programma().gtDataLavoro = vb::DateSerial(2024, 5, 6);
    Programma().DecimaliEuro = 2;
    Programma().DecimaliGestEuro = 4;
    motore.NumPag = 2;
    const UtilGenerali &u = UtilGenerali::istanza();

    EXPECT_EQ(u"L."_s, chiedi(u"CodLire"_s).testo);
    EXPECT_EQ(u"06/05/2024"_s, chiedi(u"Oggi"_s).testo);
    EXPECT_EQ(7, chiedi(u"oggi"_s).tipo);
    const Esito pag = chiedi(u"NumPag"_s);
    EXPECT_EQ(u"2"_s, pag.testo);
    EXPECT_EQ(2, pag.tipo);
    EXPECT_EQ(0, pag.errore);
    EXPECT_EQ(u"\r\n"_s, chiedi(u"CrLf"_s).testo);
    EXPECT_EQ(
        u.CreaFormato(Variant(qint16(0)), 22, u"0"_s, true, u"#,##0"_s, false, QString(), u"^"_s),
        chiedi(u"FEuroG"_s).testo);
    EXPECT_EQ(
        u.CreaFormato(Variant(qint16(0)), 2, u"0"_s, true, u"#,##0"_s, false, QString(), u"^"_s),
        chiedi(u"FEuro"_s).testo);
    Programma().DecimaliGestEuro = 2;
    EXPECT_EQ(chiedi(u"FEuro"_s).testo, chiedi(u"FEuroG"_s).testo);
}

// Names of no other form go to the model's variables; the type output keeps its seed 99 here.
TEST_F(ZornaValori, OtherNamesAreTheModelsVariables)
{
    modulo->variabili.ScriviVar(u"NumDoc"_s, 8, true, u"42"_s);

    const Esito numDoc = chiedi(u"NumDoc"_s);
    EXPECT_EQ(0, numDoc.errore);
    EXPECT_EQ(u"42"_s, numDoc.testo);
    EXPECT_EQ(99, numDoc.tipo);

    const Esito ignoto = chiedi(u"Sconosciuto"_s);
    EXPECT_EQ(-2002, ignoto.errore);
    EXPECT_EQ(u"Nome campo \"Sconosciuto\" errato"_s, ignoto.descrizione);
    EXPECT_EQ(u"prima"_s, ignoto.testo);
}

// The verification name comes from TipoRigaCorpo alone, so any name, here CrLf, reveals it; line
// types with no header value give an empty name.
TEST_F(ZornaValori, TheBodyLineNamesItsHeaderValue)
{
    const QList<std::pair<int, QString>> casi = {
        {5, u"T_PercScoPag"_s}, {10, u"T_Omaggio"_s},     {11, u"T_DesOmaggio"_s},
        {22, u"T_RitAcc"_s},    {24, u"T_CointPerc1"_s},  {25, u"T_TotMerceSc_"_s},
        {40, u"T_Iva01Memo"_s}, {41, u"T_IvaPerCassa"_s}, {1, QString()},
        {99, QString()},
    };
    for (const auto &[tipo, nome] : casi) {
        motore.TipoRigaCorpo = qint16(tipo);
        EXPECT_EQ(nome, chiedi(u"CrLf"_s).campoVer) << tipo;
    }
}

// Expense lines join FatSpese with Spese to get each expense's print reference; rows are ordered
// by Riga, so the first is IN with an empty reference and the second is TR with B.
TEST_F(ZornaValori, AnExpenseLineNamesItsPrintReference)
{
    tdb.inserisci("Spese", {{"Spesa", u"TR"_s}, {"RifStampa", u"B"_s}});
    tdb.inserisci("Spese", {{"Spesa", u"IN"_s}, {"RifStampa", u""_s}});
    tdb.inserisci(
        "FatSpese",
        {{"Anno", 2024}, {"NumRif", 57}, {"Riga", 1}, {"Spesa", u"IN"_s}, {"Importo", 3}});
    tdb.inserisci(
        "FatSpese",
        {{"Anno", 2024}, {"NumRif", 57}, {"Riga", 2}, {"Spesa", u"TR"_s}, {"Importo", 5}});
    motore.msRsSpese =
        motore.apri(u"SELECT FatSpese.*, Spese.RifStampa FROM FatSpese LEFT JOIN "
                    "Spese ON FatSpese.Spesa = Spese.Spesa ORDER BY FatSpese.Riga"_s);

    // With line type 4, CrLf gets no verification name, but an S. field gets T_Spesa_ plus the
    // current row's reference, which is empty here.
    motore.TipoRigaCorpo = 4;
    EXPECT_EQ(QString(), chiedi(u"CrLf"_s).campoVer);
    const Esito importo = chiedi(u"S.Importo"_s);
    EXPECT_EQ(0, importo.errore);
    EXPECT_EQ(u"3"_s, importo.testo);
    EXPECT_EQ(u"T_Spesa_"_s, importo.campoVer);

    // After the move to the TR row, line type 23 names T_Spesa_B.
    motore.mgRecordset().Successivo(motore.msRsSpese);
    motore.TipoRigaCorpo = 23;
    EXPECT_EQ(u"T_Spesa_B"_s, chiedi(u"CrLf"_s).campoVer);
}

// Each name is paired with the code mgSimb_EDefinito returns: 0 for a defined name, -1234 for a
// missing field or an unopened recordset, and 100 for a name of no known form. T_ScadXX, T_Iva and
// an M. name count as defined, while L_ names do not, even with the body store holding them.
TEST_F(ZornaValori, TheExistenceTestKnowsEveryForm)
{
    apriSelezione();
    apriTestata();
    motore.CampiTesta().ScriviVar(u"T_NumDoc"_s, 8, true, u"1"_s);
    motore.CampiCorpo().ScriviVar(u"C_RigQta"_s, 5, true, 1.0);
    motore.CampiCorpo().ScriviVar(u"L_Lotto"_s, 8, true, u"L1"_s);
    modulo->variabili.ScriviVar(u"MiaVar"_s, 8, true, u"x"_s);

    const QList<std::pair<QString, qint32>> casi = {
        {u"NumDoc"_s, 0},        {u"numpag"_s, 0},
        {u"T_ScadXX"_s, 0},      {u"T_Iva"_s, 0},
        {u"T_NumDoc"_s, 0},      {u"T_Nessuno"_s, -1234},
        {u"C_RigQta"_s, 0},      {u"C_Nessuno"_s, -1234},
        {u"L_Lotto"_s, -1234},   {u"L.Lotto"_s, -1234},
        {u"M.Qualsiasi"_s, 0},   {u"D.PianoConti.RagSoc"_s, 0},
        {u"T.NumRif"_s, 0},      {u"D.PianoConti.Nessuno"_s, -1234},
        {u"S.Importo"_s, -1234}, {u"Z.Campo"_s, -1234},
        {u"MiaVar"_s, 0},        {u"Sconosciuto"_s, 100},
    };
    for (const auto &[nome, atteso] : casi)
        EXPECT_EQ(atteso, definito(nome)) << qPrintable(nome);
}

// The §TrI§ to §TrF§ stretch survives only with charges and §TrN§ to §TrO§ only without, giving
// ACDE against ABCE; §ScNoTr§ is the amount less the charge, 500 - 2 = 498, and without charges
// §ScTrat§ is empty, §ScTrat0§ is 0 and §ScNoTr§ is the whole amount.
TEST(TestiScadenze, ChargeSectionsFollowTheDueDatesCharges)
{
    // Fields in order: date, amount, charge, whether charges apply, currency symbol and format.
    DatiTestoScadenza dati{vb::DateSerial(2024, 1, 31), 500, 0, false, u"€"_s, u"#,##0.00"_s};
    const QString modello = u"A§TrI§B§TrF§C§TrN§D§TrO§E"_s;
    EXPECT_EQ(u"ACDE"_s, ComponiTestoScadenza(modello, dati));
    dati.conSpese = true;
    dati.spesa = 2;
    EXPECT_EQ(u"ABCE"_s, ComponiTestoScadenza(modello, dati));

    EXPECT_EQ(
        u"31/01/24 € 500,00 2,00 2,00 498,00"_s,
        ComponiTestoScadenza(u"§DataRid§ §simb§ §ImpScad§ §ScTrat§ §ScTrat0§ §ScNoTr§"_s, dati));
    dati.conSpese = false;
    EXPECT_EQ(u"[] 0 500,00"_s, ComponiTestoScadenza(u"[§ScTrat§] §ScTrat0§ §ScNoTr§"_s, dati));
}

// TogliTrattiMarcati removes each stretch from a start marker through the next end marker,
// matching markers regardless of case; an end marker before any start leaves the text alone, and
// in the last case the second start lies inside the first stretch, so one stretch goes and the
// unmatched end marker stays.
TEST(TestiScadenze, MarkedStretchesGoWhileBothMarkersStandInOrder)
{
    const struct
    {
        QString testo, atteso;
    } casi[] = {
        {u"a§X§b§Y§c§X§d§Y§e"_s, u"ace"_s},
        {u"a§Y§b§X§c"_s, u"a§Y§b§X§c"_s},
        {u"a§x§b"_s, u"a§x§b"_s},
        {u"a§x§b§y§c"_s, u"ac"_s},
        {u"a§X§b§X§c§Y§d§Y§"_s, u"ad§Y§"_s},
    };
    for (const auto &c : casi)
        EXPECT_EQ(c.atteso, TogliTrattiMarcati(c.testo, u"§X§"_s, u"§Y§"_s)) << qPrintable(c.testo);
}

} // namespace
