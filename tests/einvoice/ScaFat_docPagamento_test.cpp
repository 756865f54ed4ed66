#include "ScaFatDocFixture.h"
#include "runtime/VbDate.h"

#include <QDate>
#include <QRegularExpression>

#include <functional>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Invoice 15 of one line of 1000 at 22 %, its payment data written over a due-date table set
/// by the test.
class ScaFatPagamentoTest : public ScaFatDocTest
{
protected:
    ScaFatPagamentoTest()
    {
        tdb.esegui(u"UPDATE FatTest SET Pagamento = 'RB30'"_s);
        fattura({{"Pagamento", u"RB30"_s}, {"FEBeneficiario", u"Alfa srl"_s}});
        fe({});
        riga(1, {{"ValUnitario", 1000}, {"ValTotale", 1000}});
    }
    struct Scadenza
    {
        double importo;
        QString modo = u"MP05"_s;
        QString stDatRif = u"S"_s;
        QDate rifPag = {}; ///< the due date's own reference date, none when null
    };
    /// The DatiPagamento block, element lines without indentation joined by "|".
    QString pagamento(const QList<Scadenza> &scadenze, double acconto = 0)
    {
        scriviFinoAlleRighe();
        motore.RiepilogoDocXml(u"I"_s);
        motore.mgCalcPiede().odAcconto = Currency::fromDouble(acconto);
        motore.miScadNum = qint16(scadenze.size());
        const vb::Date vuota = vb::DataVuota();
        const vb::Date inizio = vb::Date::fromQDate(QDate(2024, 3, 5));
        motore.mtScadDataIniz = inizio;
        const auto dimensiona = [&](auto &lista, auto valore) {
            lista.clear();
            lista.resize(scadenze.size() + 1, valore);
        };
        dimensiona(motore.mdScadImportoEuro, 0.0);
        dimensiona(motore.mtScadData, vuota);
        dimensiona(motore.mtScadDataRifPag, vuota);
        dimensiona(motore.msScadPagTipo, QString());
        dimensiona(motore.msScadFETipPag, QString());
        dimensiona(motore.msScadStDatRifPag, QString());
        for (qsizetype i = 0; i < scadenze.size(); ++i) {
            motore.mdScadImportoEuro[i + 1] = scadenze[i].importo;
            motore.mtScadData[i + 1] = vb::Date::fromQDate(QDate(2024, 4, 4).addMonths(int(i)));
            motore.msScadPagTipo[i + 1] = u"X"_s;
            motore.msScadFETipPag[i + 1] = scadenze[i].modo;
            motore.msScadStDatRifPag[i + 1] = scadenze[i].stDatRif;
            if (scadenze[i].rifPag.isValid())
                motore.mtScadDataRifPag[i + 1] = vb::Date::fromQDate(scadenze[i].rifPag);
        }
        motore.msSegnalazioni.clear();
        motore.PagamentoDocXml();
        testo = motore.testoDocumento();
        const qsizetype da = testo.indexOf(u"<DatiPagamento>"_s);
        if (da < 0)
            return QString();
        QStringList righe =
            testo.mid(da, testo.indexOf(u"</DatiPagamento>"_s) - da).split(u"\r\n"_s);
        for (QString &r : righe)
            r = r.trimmed();
        return righe.mid(1).join(u'|');
    }
    QString testo;
};

} // namespace

TEST_F(ScaFatPagamentoTest, ConditionAdvanceAndDueDates)
{
    // One due date: TP02, its days from the start of the terms, the beneficiary upper-cased.
    QString p = pagamento({{1220}});
    EXPECT_TRUE(p.startsWith(
        u"<CondizioniPagamento>TP02</CondizioniPagamento>|<DettaglioPagamento>|"
        "<Beneficiario>ALFA SRL</Beneficiario>|<ModalitaPagamento>MP05</ModalitaPagamento>|"
        "<DataRiferimentoTerminiPagamento>2024-03-05</DataRiferimentoTerminiPagamento>|"
        "<GiorniTerminiPagamento>30</GiorniTerminiPagamento>|"
        "<DataScadenzaPagamento>2024-04-04</DataScadenzaPagamento>|"
        "<ImportoPagamento>1220.00</ImportoPagamento>|"_s))
        << p.toStdString();
    if (sc_test::schemaDisponibile()) {
        EXPECT_TRUE(sc_test::FatturaPAValida(documentoCompleto(testo)));
    }

    // An advance: TP01, its own block first.
    p = pagamento({{1020}}, 200);
    EXPECT_TRUE(p.startsWith(u"<CondizioniPagamento>TP01</CondizioniPagamento>|"
                             "<DettaglioPagamento>|<DataScadenzaPagamento>2024-03-05</"
                             "DataScadenzaPagamento>|<ImportoPagamento>200.00</"
                             "ImportoPagamento>|</DettaglioPagamento>|<DettaglioPagamento>|"_s))
        << p.toStdString();
    EXPECT_TRUE(motore.msCampiMancanti.contains(u"ModalitaPagamento Anticipo"_s));

    // A zero due date is skipped but counts; StDatRifPag "N" keeps the terms out.
    p = pagamento({{610}, {0}, {610, u"MP12"_s, u"N"_s}});
    EXPECT_EQ(2, p.count(u"<DettaglioPagamento>"_s));
    EXPECT_TRUE(p.startsWith(u"<CondizioniPagamento>TP01</CondizioniPagamento>"_s));
    EXPECT_EQ(1, p.count(u"GiorniTerminiPagamento"_s) / 2);
    EXPECT_EQ(u"\r\nDettaglioPagamento - Scadenza 1 Manca Ufficio postale o Iban"
              "\r\nDettaglioPagamento - Scadenza 3 senza ABI o CAB"_s,
              motore.msSegnalazioni);

    // TD02: TP03.
    tdb.esegui(u"UPDATE FattDocumenti SET FETipoDoc = 'TD02'"_s);
    EXPECT_TRUE(pagamento({{610}}).startsWith(u"<CondizioniPagamento>TP03"_s));
}

TEST_F(ScaFatPagamentoTest, DaysOfTheTermsOnlyWithinWhatTheFormatAdmits)
{
    // The due date is 4 April 2024; the days run from the due date's own reference date.
    const QDate scadenza(2024, 4, 4);
    struct CasoGiorni
    {
        const char *nome;
        QDate riferimento;
        QString giorni; ///< the element's value, empty when it is left out
    };
    const CasoGiorni casiGiorni[] = {
        {"thirty days after the reference", QDate(2024, 3, 5), u"30"_s},
        {"due on the reference date", scadenza, u"0"_s},
        {"due the day before the reference", scadenza.addDays(1), QString()},
        {"due a year before the reference", scadenza.addYears(1), QString()},
        {"the longest term", scadenza.addDays(-999), u"999"_s},
        {"a term longer than the format admits", scadenza.addDays(-1000), QString()},
    };
    for (const CasoGiorni &c : casiGiorni) {
        SCOPED_TRACE(c.nome);
        Scadenza rata{1220};
        rata.rifPag = c.riferimento;

        const QString p = pagamento({rata});

        const QString rif = u"<DataRiferimentoTerminiPagamento>"_s
                            + c.riferimento.toString(u"yyyy-MM-dd"_s)
                            + u"</DataRiferimentoTerminiPagamento>|"_s;
        const QString giorni = c.giorni.isEmpty() ? QString()
                                                  : u"<GiorniTerminiPagamento>"_s + c.giorni
                                                        + u"</GiorniTerminiPagamento>|"_s;
        EXPECT_TRUE(p.contains(rif + giorni + u"<DataScadenzaPagamento>2024-04-04<"_s))
            << p.toStdString();
        SC_EXPECT_FATTURAPA_VALIDA(documentoCompleto(testo));
    }
}

TEST_F(ScaFatPagamentoTest, NoPaymentData)
{
    EXPECT_EQ(QString(), pagamento({{0}, {0}}));
    tdb.esegui(u"UPDATE FatTest SET Pagamento = ''"_s);
    EXPECT_EQ(QString(), pagamento({{1220}}, 200));
}

TEST_F(ScaFatPagamentoTest, BankWarnings)
{
    pagamento({{1220}});
    EXPECT_EQ(u"\r\nDettaglioPagamento - Scadenza 1 Manca Ufficio postale o Iban"_s,
              motore.msSegnalazioni);
}

TEST_F(ScaFatPagamentoTest, IbanOfTheCompanysBank)
{
    // The bank's five parts joined, the blank of the account number removed: 27 characters.
    bancaB1();
    tdb.esegui(u"UPDATE Banche SET Agenzia = 'Ag. 3'"_s);
    tdb.esegui(u"UPDATE FatTest SET FEBanca = 'B1'"_s);
    const QString p = pagamento({{1220}});
    EXPECT_TRUE(p.contains(u"|<IstitutoFinanziario>BANCA PROVA AG. 3</IstitutoFinanziario>|"
                           "<IBAN>IT60X0542811101000000123456</IBAN>|<ABI>05428</ABI>|"
                           "<CAB>11101</CAB>|"_s))
        << p.toStdString();
    EXPECT_EQ(u""_s, motore.msSegnalazioni);
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(documentoCompleto(testo));
}

namespace {

/// Invoice 15 in US dollars at 1.0873 dollars a euro (one line of 1000 at 22 %: 1220 dollars),
/// paid by bank transfer in two due dates, written whole.
class ScaFatPagamentoValutaTest : public ScaFatPagamentoTest
{
protected:
    ScaFatPagamentoValutaTest()
    {
        tdb.inserisci(
            "Monete",
            {{"Moneta", u"USD"_s}, {"NumDec", 2}, {"Operatore", u"/"_s}, {"Iso", u"USD"_s}});
        bancaB1();
        tdb.inserisci("PagTipi", {{"PagTipo", u"BB"_s}, {"FETipPag", u"MP05"_s}});
        tdb.inserisci("Pagamenti", {{"Pagamento", u"RB30"_s},
                                    {"PagTipo", u"BB"_s},
                                    {"NumScad", 2},
                                    {"Decorrenza", u"F"_s},
                                    {"Periodicita", u"M"_s},
                                    {"NumGGMM", 1}});
        tdb.esegui(u"UPDATE FatTest SET Moneta = 'USD', FEBanca = 'B1', FEModPagAnt = 'MP05'"_s);
    }
    /// The values of the elements named tag in the document, in order.
    static QList<double> valoriElemento(const QString &documento, const QString &tag)
    {
        QList<double> valori;
        const QRegularExpression re(u'<' + tag + u">([^<]*)</"_s + tag + u'>');
        for (const QRegularExpressionMatch &m : re.globalMatch(documento))
            valori.append(m.captured(1).toDouble());
        return valori;
    }
};

} // namespace

TEST_F(ScaFatPagamentoValutaTest, EveryPaymentInTheDocumentsCurrency)
{
    struct Rata
    {
        double importo, euro; ///< the stored due date's Importo and ImportoEuro
    };
    struct CasoValuta
    {
        const char *nome;
        double cambio;        ///< the invoice's rate, 0 for none
        double cambioRun;     ///< the run's rate of the dollar, 0 for none
        double acconto;       ///< the advance, in dollars
        QList<Rata> rate;     ///< the stored due dates, none: computed from the terms
        QList<double> attesi; ///< the ImportoPagamento of the document, the advance first
        bool interi = true;   ///< the payments make the whole document
    };
    const double cambio = 1.0873;
    const CasoValuta casiValuta[] = {
        {"due dates computed from the terms", cambio, cambio, 0, {}, {610, 610}},
        {"stored due dates with their dollar amounts",
         cambio,
         cambio,
         0,
         {{600, 551.83}, {620, 570.22}},
         {600, 620}},
        // 561.02 and 561.03 euro make 610.00 and 610.01 dollars: the cent goes.
        {"stored due dates in euro only", cambio, 0, 0, {{0, 561.02}, {0, 561.03}}, {610, 610}},
        {"stored due dates in euro only and an advance",
         cambio,
         0,
         200,
         {{0, 469.05}, {0, 469.06}},
         {200, 510, 510}},
        // Due dates short of the total are converted, not made up to it.
        {"stored due dates in euro short of the total",
         cambio,
         0,
         0,
         {{0, 100}, {0, 200}},
         {108.73, 217.46},
         false},
        {"stored due dates in euro, the invoice without a rate: the run's",
         0,
         cambio,
         0,
         {{0, 100}, {0, 200}},
         {108.73, 217.46},
         false},
        {"stored due dates in euro and no rate at all: shares of the total",
         0,
         0,
         0,
         {{0, 100}, {0, 200}},
         {406.67, 813.33}},
    };
    for (const CasoValuta &c : casiValuta) {
        SCOPED_TRACE(c.nome);
        tdb.esegui(u"DELETE FROM FatScadenze"_s);
        motore.ogCambi().ScriviDouble(u"USD"_s, true, c.cambioRun);
        tdb.esegui(u"UPDATE FatTest SET Cambio = %1, Acconto = %2"_s.arg(c.cambio).arg(c.acconto));
        for (qsizetype i = 0; i < c.rate.size(); ++i)
            tdb.inserisci("FatScadenze", {{"Anno", 2024},
                                          {"NumRif", 15},
                                          {"Rata", int(i + 1)},
                                          {"DataScad", QDate(2024, 4 + int(i), 30)},
                                          {"Importo", c.rate[i].importo},
                                          {"ImportoEuro", c.rate[i].euro},
                                          {"PagTipo", u"BB"_s},
                                          {"StDatRifPag", u"N"_s}});

        const QString documento = scrivi();

        EXPECT_TRUE(documento.contains(u"<Divisa>USD</Divisa>"_s));
        const QList<double> importi = valoriElemento(documento, u"ImportoPagamento"_s);
        EXPECT_EQ(c.attesi, importi);
        // Nothing is left out of the total to pay here: the payments make the whole document.
        const QList<double> totale = valoriElemento(documento, u"ImportoTotaleDocumento"_s);
        ASSERT_EQ(1, totale.size());
        EXPECT_DOUBLE_EQ(1220.0, totale[0]);
        if (c.interi) {
            EXPECT_NEAR(totale[0], std::accumulate(importi.begin(), importi.end(), 0.0), 1e-9);
        }
        SC_EXPECT_FATTURAPA_VALIDA(documento);
    }
}

namespace {

/// Invoice 15 with an advance of 200 paid in cash and one due date 30 days after the date the
/// terms run from, written whole.
class ScaFatPagamentoDataTest : public ScaFatPagamentoTest
{
protected:
    ScaFatPagamentoDataTest()
    {
        tdb.inserisci("PagTipi", {{"PagTipo", u"CO"_s}, {"FETipPag", u"MP01"_s}});
        tdb.inserisci("Pagamenti", {{"Pagamento", u"RB30"_s},
                                    {"PagTipo", u"CO"_s},
                                    {"NumScad", 1},
                                    {"Decorrenza", u"D"_s},
                                    {"Periodicita", u"G"_s},
                                    {"NumGGMM", 30}});
        tdb.esegui(u"UPDATE FatTest SET Acconto = 200, FEModPagAnt = 'MP01'"_s);
    }
    /// The first value of the element tag in the text, "" without one.
    static QString primoValore(const QString &testo, const QString &tag)
    {
        const QRegularExpression re(u'<' + tag + u">([^<]*)</"_s + tag + u'>');
        return re.match(testo).captured(1);
    }
};

} // namespace

TEST_F(ScaFatPagamentoDataTest, AnInvoiceWithoutADateIsPaidFromThePrintDateOnlyInAPrePrint)
{
    // The print date is 31 March 2024.
    struct CasoData
    {
        const char *nome;
        int tipoSta;
        int numDoc;
        QDate dataDoc;         ///< none when null
        QString anticipo;      ///< the advance's DataScadenzaPagamento, "" when left out
        QString riferimento;   ///< the due date's DataRiferimentoTerminiPagamento
        bool anticipoMancante; ///< the advance's date is logged as missing
    };
    const QDate marzo5(2024, 3, 5);
    const CasoData casiData[] = {
        {"pre-print of an unnumbered invoice: the print date, as the final run will give it", 0, 0,
         QDate(), u"2024-03-31"_s, u"2024-03-31"_s, false},
        {"pre-print of an invoice numbered earlier: its own date", 0, 125, marzo5, u"2024-03-05"_s,
         u"2024-03-05"_s, false},
        {"final run of a numbered invoice", 1, 125, marzo5, u"2024-03-05"_s, u"2024-03-05"_s,
         false},
        {"reprint", 2, 125, marzo5, u"2024-03-05"_s, u"2024-03-05"_s, false},
        {"reprint of an invoice without a date: the advance's date missing", 2, 125, QDate(),
         QString(), u"2024-03-31"_s, true},
    };
    for (const CasoData &c : casiData) {
        SCOPED_TRACE(c.nome);
        motore.oiTipoSta = qint16(c.tipoSta);
        tdb.esegui(u"UPDATE FatTest SET NumDoc = %1, DataDoc = %2"_s.arg(c.numDoc).arg(
            c.dataDoc.isNull() ? u"NULL"_s : u"'"_s + c.dataDoc.toString(Qt::ISODate) + u"'"_s));

        const QString documento = scrivi();

        const qsizetype anticipo = documento.indexOf(u"<DettaglioPagamento>"_s);
        const QString bloccoAnticipo =
            documento.mid(anticipo, documento.indexOf(u"</DettaglioPagamento>"_s) - anticipo);
        EXPECT_TRUE(bloccoAnticipo.contains(u"<ImportoPagamento>200.00<"_s))
            << bloccoAnticipo.toStdString();
        EXPECT_EQ(c.anticipo, primoValore(bloccoAnticipo, u"DataScadenzaPagamento"_s));
        EXPECT_EQ(c.riferimento, primoValore(documento, u"DataRiferimentoTerminiPagamento"_s));
        EXPECT_EQ(c.anticipoMancante,
                  motore.msCampiMancanti.contains(u"DataScadenzaPagamento Anticipo"_s))
            << motore.msCampiMancanti.toStdString();
        if (!c.anticipoMancante)
            SC_EXPECT_FATTURAPA_VALIDA(documento);
    }
}
