/*
 * Checks the invoice header steps of the print engine other than the customer and co-holders: the
 * order of the steps and how errors collect, pre-print document numbers, declarations of intent,
 * VAT message, carrier, notes, e-invoice recipient code and certified mail, and pick-up and
 * transport dates. ZornaGruppi wraps every step to record its name and can raise a runtime error
 * in one of them. The ZornaTesta fixture gives the engine motore a print date and copy 1; prepara
 * opens the invoice selection, moves to one invoice and opens its header query, which must precede
 * any step call. Results are read back from the header fields or engine members.
 */
#include "MotoreFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbError.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"
#include "support/AnagraficheFattura.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A print engine that records the header groups as they run and can fail in one of them.
class ZornaGruppi : public ZornaProva
{
public:
    // Names of the steps in the order they started.
    QStringList gruppi;
    // Name of the step that raises; empty raises in none, as every step name is non-empty.
    QString guasto;

    // The name is recorded before raising, so the failing step is the last entry, and the base
    // step never runs, so its fields are not written.
    void passa(const QString &gruppo)
    {
        gruppi.append(gruppo);
        if (gruppo == guasto)
            vb::raise(3265, u"ElabCampiTesta"_s, u"Elemento non trovato"_s);
    }
    void ElabTestaDocumento() override
    {
        passa(u"Documento"_s);
        ZornaProva::ElabTestaDocumento();
    }
    void ElabTestaCliente() override
    {
        passa(u"Cliente"_s);
        ZornaProva::ElabTestaCliente();
    }
    void ElabTestaVettore() override
    {
        passa(u"Vettore"_s);
        ZornaProva::ElabTestaVettore();
    }
    void ElabTestaNoteFE() override
    {
        passa(u"NoteFE"_s);
        ZornaProva::ElabTestaNoteFE();
    }
    void CalcolaPiedeTesta() override
    {
        passa(u"Piede"_s);
        ZornaProva::CalcolaPiedeTesta();
    }
    void ElabTestaCointestatari() override
    {
        passa(u"Cointestatari"_s);
        ZornaProva::ElabTestaCointestatari();
    }
    void ElabTestaTotali() override
    {
        passa(u"Totali"_s);
        ZornaProva::ElabTestaTotali();
    }
    void ElabTestaRitenuta() override
    {
        passa(u"Ritenuta"_s);
        ZornaProva::ElabTestaRitenuta();
    }
    void ElabTestaScadenze() override
    {
        passa(u"Scadenze"_s);
        ZornaProva::ElabTestaScadenze();
    }
    void ElabTestaCopie() override
    {
        passa(u"Copie"_s);
        ZornaProva::ElabTestaCopie();
    }
    void ElabTestaIvaPerCassa() override
    {
        passa(u"IvaPerCassa"_s);
        ZornaProva::ElabTestaIvaPerCassa();
    }
};

class ZornaTesta : public MotoreTest
{
protected:
    ZornaTesta()
    {
        // A fixed print date so date-dependent results do not depend on the day the tests run.
        motore.otDataStampa = vb::DateSerial(2024, 3, 31);
        motore.miCopia = 1;
        motore.msTabNo = u"Z,"_s; // every look-up table joined
    }

    /// Opens the selection and the header query of the invoice numRif on the engine.
    void prepara(ZornaProva &m, int numRif = 57)
    {
        m.msTabNo = motore.msTabNo;
        m.msRsSelezione =
            m.apri(u"SELECT FatTest.* FROM FatTest left join PianoConti on PianoConti.Gruppo = "
                   "FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli and "
                   "PianoConti.Conto = FatTest.ContoCli ORDER BY FatTest.NumRif"_s);
        GestRecordset &rs = m.mgRecordset();
        // Steps forward until the invoice with NumRif numRif; rows are ordered by NumRif, so the
        // default 57 is the fixture's invoice.
        while (!rs.FineRecord(m.msRsSelezione)
               && rs.Valore(m.msRsSelezione, u"NumRif"_s).toLong() != numRif)
            rs.Successivo(m.msRsSelezione);
        riapriTestata(m);
    }
    // The previous header recordset is closed before its name is replaced by the new snapshot, and
    // the prefix is taken from the selection's current row.
    void riapriTestata(ZornaProva &m)
    {
        QString sql;
        m.PrepSqlTestata(sql);
        m.mgRecordset().Chiudi(m.msRsTestata);
        m.msRsTestata = m.apri(sql, GestRecordset::TipoSnapshot);
        m.msPreDoc = m.mgRecordset().Valore(m.msRsSelezione, u"PreDoc"_s).toText();
    }
    // Moves to the next selected invoice and reopens its header, as the printing loop does between
    // invoices.
    void prossimaFattura()
    {
        motore.mgRecordset().Successivo(motore.msRsSelezione);
        riapriTestata(motore);
    }

    QString testa(const QString &nome) { return motore.CampiTesta().LeggiVar(nome).toText(); }
    int tipo(const QString &nome) { return motore.CampiTesta().TipoValore(nome); }
    void aggiornaCliente(const QString &assegnazioni)
    {
        // No WHERE clause: every PianoConti row is updated, the customer's included.
        tdb.esegui(u"UPDATE PianoConti SET "_s + assegnazioni);
    }
    void aggiornaFattura(const QString &assegnazioni)
    {
        tdb.esegui(u"UPDATE FatTest SET "_s + assegnazioni + u" WHERE NumRif = 57"_s);
    }
};

// A window choice of 2 is set so the certified-mail step has an address to pick; the errors then
// come from the footer alone.
TEST_F(ZornaTesta, GroupsRunInTheirOrderAndTheFooterErrorsJoinTheRunsList)
{
    ZornaGruppi m;
    m.oiQualeEmailPec = 2;
    prepara(m);
    m.NomeProcCorrente = u"AvviaStampa"_s;

    m.ElabCampiTesta();

    // All eleven steps run in this order; the footer calculation runs between the notes and the
    // co-holders.
    EXPECT_EQ((QStringList{u"Documento"_s, u"Cliente"_s, u"Vettore"_s, u"NoteFE"_s, u"Piede"_s,
                           u"Cointestatari"_s, u"Totali"_s, u"Ritenuta"_s, u"Scadenze"_s,
                           u"Copie"_s, u"IvaPerCassa"_s}),
              m.gruppi);
    // The invoice has no lines: the footer calculation reports it, the copy goes on.
    const qint16 errori = m.mgCalcPiede().oiNumErrori;
    ASSERT_GT(errori, 0);
    // The footer's reports are added to both counters and its text to the end of the run's list.
    EXPECT_EQ(errori, m.miNumErrori);
    EXPECT_EQ(errori, m.miNumErrCodice);
    EXPECT_TRUE(m.msErrori.endsWith(m.mgCalcPiede().osErrori));
    // Once it returns, later entries name its caller again.
    EXPECT_EQ(u"AvviaStampa"_s, m.NomeProcCorrente);
    EXPECT_TRUE(m.CampiTesta().Esiste(u"T_FEIdent"_s));
}

// The error from NoteFE ends ElabCampiTesta: later steps never run, fields already written stay,
// and nothing is added to the error counters or final lines.
TEST_F(ZornaTesta, AFailingGroupEndsTheCopyWithTheEarlierValuesKept)
{
    ZornaGruppi m;
    prepara(m);
    m.RigheFinali[2] = u"info"_s;
    m.guasto = u"NoteFE"_s;

    try {
        m.ElabCampiTesta();
        ADD_FAILURE() << "the error did not rise";
    } catch (const VbError &e) {
        EXPECT_EQ(3265, e.number());
    }

    EXPECT_EQ((QStringList{u"Documento"_s, u"Cliente"_s, u"Vettore"_s, u"NoteFE"_s}), m.gruppi);
    EXPECT_TRUE(m.CampiTesta().Esiste(u"T_NumDoc"_s));
    EXPECT_TRUE(m.CampiTesta().Esiste(u"T_RagSocVett"_s));
    EXPECT_FALSE(m.CampiTesta().Esiste(u"T_Nota"_s));
    EXPECT_EQ(0, m.miNumErrori);
    EXPECT_EQ(u"info"_s, m.RigheFinali[2]);
}

// Three earlier reports with code 0 count in miNumErrori only; the footer's 35 go to both, giving
// 38 and 35.
TEST_F(ZornaTesta, FooterProblemsAddTheirCountToBothCounters)
{
    for (int i = 0; i < 3; ++i)
        motore.AccodaErrore(0, u"prima"_s);
    scCalcPiedeFat &piede = motore.mgCalcPiede();
    piede.oiNumErrori = 35;
    piede.osErrori = u"Errore n°5 : righe in  CalcPiedeFat (Dettaglio) \r\n"_s;

    motore.AccodaErroriPiede();

    EXPECT_EQ(38, motore.miNumErrori);
    EXPECT_EQ(35, motore.miNumErrCodice);
    EXPECT_TRUE(motore.msErrori.endsWith(piede.osErrori));

    // A footer count of 0 adds nothing.
    piede.oiNumErrori = 0;
    motore.AccodaErroriPiede();
    EXPECT_EQ(38, motore.miNumErrori);
}

// Register "A" starts at 10; invoices 58, 59 and 60 take 11, 12 and 13, and both copies of an
// invoice print the same number, so the register ends at 13.
TEST_F(ZornaTesta, PrePrintNumbersFollowTheRegisterOnceForEveryCopy)
{
    for (int n : {58, 59, 60})
        sc_test::inserisciFattura(tdb, n, {{"PreDoc", u"A"_s}});
    // Sets prefix A's last pre-print number to 10.
    motore.UltNumPreStampa().ScriviLong(u"A"_s, true, 10);
    prepara(motore, 58);

    QStringList numeri;
    for (int fattura = 0; fattura < 3; ++fattura) {
        for (qint16 copia : {1, 2}) {
            motore.miCopia = copia;
            motore.ElabTestaDocumento();
            numeri.append(testa(u"T_NumDoc"_s));
        }
        if (fattura < 2)
            prossimaFattura();
    }

    EXPECT_EQ((QStringList{u"11/A"_s, u"11/A"_s, u"12/A"_s, u"12/A"_s, u"13/A"_s, u"13/A"_s}),
              numeri);
    EXPECT_EQ(13, motore.UltNumPreStampa().LeggiLong(u"A"_s));
    // The number is printed as text "n/prefix", value type 8.
    EXPECT_EQ(8, tipo(u"T_NumDoc"_s));
    EXPECT_EQ(u"A"_s, testa(u"T_preDoc"_s));
    EXPECT_EQ(u"N"_s, testa(u"T_AutoFatCess"_s));
}

// Prefix "C" has no register entry and prints nothing; an invoice already numbered prints its own
// number without moving the counter; "." and " " print the bare number; lowercase "b" finds
// register "B" and takes 11. T_preDoc keeps the prefix as stored.
TEST_F(ZornaTesta, PrePrintNumbersOfOtherPrefixes)
{
    motore.UltNumPreStampa().ScriviLong(u"B"_s, true, 10);
    struct Caso
    {
        QString preDoc;
        int numDoc;
        QString atteso;
    };
    const QList<Caso> casi = {
        {u"C"_s, 0, QString()},                         // not in the register
        {u"b"_s, 7, u"7/B"_s},                          // already numbered: the counter stays
        {u"."_s, 7, u"7"_s},                            // no prefix shown
        {u" "_s, 7, u"7"_s},    {u"b"_s, 0, u"11/B"_s}, // small letters find the register's prefix
    };
    for (const Caso &c : casi) {
        aggiornaFattura(u"PreDoc = '"_s + c.preDoc + u"', NumDoc = "_s + QString::number(c.numDoc));
        prepara(motore);
        motore.ElabTestaDocumento();
        EXPECT_EQ(c.atteso, testa(u"T_NumDoc"_s)) << qPrintable(c.preDoc) << c.numDoc;
        EXPECT_EQ(c.preDoc, testa(u"T_preDoc"_s));
    }
    EXPECT_EQ(11, motore.UltNumPreStampa().LeggiLong(u"B"_s));
}

// A self-billing invoice prints the number of its own prefix, as its document writes it: a
// supplier's counter (Numeratori "AFC" and the account) numbers nothing.
TEST_F(ZornaTesta, SelfBillingPrintsTheNumberOfItsOwnPrefix)
{
    // A counter row that, as the expected 11/AF shows, plays no part in numbering prefix AF.
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFCC01"_s}, {"Numero", 4}});
    aggiornaFattura(u"PreDoc = 'AF'"_s);
    motore.UltNumPreStampa().ScriviLong(u"AF"_s, true, 10);
    motore.mbAutofattura = true;
    prepara(motore);

    motore.ElabTestaDocumento();
    EXPECT_EQ(u"11/AF"_s, testa(u"T_NumDoc"_s));
    EXPECT_EQ(u"AF"_s, testa(u"T_preDoc"_s));
    EXPECT_EQ(u"S"_s, testa(u"T_AutoFatCess"_s));

    // The prefix "§" is numbered on Numeratori: its pre-print reads the counter only.
    aggiornaFattura(u"PreDoc = '§'"_s);
    prepara(motore);
    motore.ElabTestaDocumento();
    EXPECT_EQ(u"1_§"_s, testa(u"T_NumDoc"_s));
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC§"_s}, {"Numero", 4}});
    motore.ElabTestaDocumento();
    EXPECT_EQ(u"5_§"_s, testa(u"T_NumDoc"_s));
    EXPECT_EQ(u"AvviaStampa"_s, motore.NomeProcCorrente) << "the counters' name ends with them";
    EXPECT_EQ(4, tdb.valore(u"SELECT Numero FROM Numeratori WHERE Codice = 'AFC§'"_s).toInt());

    // The same invoice once printed for good with its number.
    aggiornaFattura(u"PreDoc = 'AF', NumDoc = 5"_s);
    prepara(motore);
    // oiTipoSta 1 with NumDoc 5 prints the invoice's own number, "5/AF".
    motore.oiTipoSta = 1;
    motore.ElabTestaDocumento();
    EXPECT_EQ(u"5/AF"_s, testa(u"T_NumDoc"_s));
}

// The text comes from the invoice when set ("no" there cancels it), otherwise from the customer:
// plain text is padded with one space on each side, text in £…£ is printed as is, and text in §…§
// or none at all uses the template with the receipt number, dates as dd/MM/yyyy and the
// declaration number, empty when 0. With no customer text and receipt number 0 nothing prints.
TEST_F(ZornaTesta, DeclarationsOfIntentTakeTheInvoiceTheCustomerOrTheTemplate)
{
    menu.impostaPersonale(u"Fatture"_s, u"DichIntentiTesto"_s,
                          u"Ric. §NrRic§ del §DtRic§, dich. [§NrDich§] del §DtDich§"_s);
    aggiornaCliente(u"DataRicComIntenti = '2024-01-05 00:00:00', DataDichIntenti = "
                    "'2024-01-04 00:00:00'"_s);
    struct Caso
    {
        QString fattura, cliente;
        int nrPrg, nrDich;
        QString atteso;
    };
    const QList<Caso> casi = {
        {u"no"_s, u"X"_s, 12, 3, QString()},
        {u"Esente art. 8"_s, u"X"_s, 12, 3, u"Esente art. 8"_s},
        {QString(), u"X"_s, 12, 3, u" X "_s},
        {QString(), u"£Fisso£"_s, 0, 0, u"£Fisso£"_s},
        {QString(), u"§Fisso§"_s, 12, 0, u"Ric. 12 del 05/01/2024, dich. [] del 04/01/2024"_s},
        {QString(), QString(), 12, 7, u"Ric. 12 del 05/01/2024, dich. [7] del 04/01/2024"_s},
        {QString(), QString(), 0, 7, QString()},
        {QString(), u"NO"_s, 0, 0, u" NO "_s}, // only the invoice's own "no" cancels
    };
    for (const Caso &c : casi) {
        aggiornaFattura(u"ElePdcDicIntenti = '"_s + c.fattura + u"'"_s);
        aggiornaCliente(u"DicIntenti = '"_s + c.cliente + u"', NrPrgIntenti = "_s
                        + QString::number(c.nrPrg) + u", NrDichIntenti = "_s
                        + QString::number(c.nrDich));
        prepara(motore);
        motore.ElabTestaDocumento();
        EXPECT_EQ(c.atteso, motore.TestoDichIntenti) << qPrintable(c.fattura + u"|"_s + c.cliente);
    }

    // A message before and a text after are joined to the customer's text with single spaces.
    menu.impostaValore(u"Fat.MessDichIntenti"_s, u"Operazione non imponibile:"_s);
    menu.impostaPersonale(u"Fatture"_s, u"DichIntentiDopo"_s, u"(art. 8)"_s);
    aggiornaFattura(u"ElePdcDicIntenti = ''"_s);
    aggiornaCliente(u"DicIntenti = 'n. 5/2024'"_s);
    prepara(motore);
    motore.ElabTestaDocumento();
    EXPECT_EQ(u"Operazione non imponibile: n. 5/2024 (art. 8)"_s, motore.TestoDichIntenti);
}

// IvaSosp 'S' in any case gives the suspended-VAT message, but split payment takes precedence; the
// prices flag is 'S' only for PrezziIvati 'S' in any case, 'N' when empty.
TEST_F(ZornaTesta, VatMessageAndPricesFlag)
{
    menu.impostaPersonale(u"Fatture"_s, u"MessIvaSosp"_s, u"IVA sospesa"_s);
    menu.impostaPersonale(u"Fatture"_s, u"SplitPayment"_s, u"Scissione dei pagamenti"_s);
    struct Caso
    {
        QString ivaSosp, prezziIvati;
        bool split;
        QString messaggio, flag;
    };
    const QList<Caso> casi = {
        {u"s"_s, u"s"_s, false, u"IVA sospesa"_s, u"S"_s},
        {u"S"_s, u"N"_s, true, u"Scissione dei pagamenti"_s, u"N"_s},
        {u"N"_s, QString(), true, u"Scissione dei pagamenti"_s, u"N"_s},
        {u"N"_s, u"S"_s, false, QString(), u"S"_s},
    };
    for (const Caso &c : casi) {
        aggiornaFattura(u"IvaSosp = '"_s + c.ivaSosp + u"', PrezziIvati = '"_s + c.prezziIvati
                        + u"'"_s);
        prepara(motore);
        // Set after prepara and before the step, which reads it.
        motore.mbSplitPayment = c.split;
        motore.ElabTestaDocumento();
        EXPECT_EQ(c.messaggio, motore.MessaggioIva) << qPrintable(c.ivaSosp) << c.split;
        EXPECT_EQ(c.flag, motore.FlagPrezziIvati) << qPrintable(c.prezziIvati);
    }
}

// Carrier V1 in the registry, delivery term F, and typed carrier fields and descriptions on
// invoice 57, so each test can tell registry values from typed ones.
class ZornaVettore : public ZornaTesta
{
protected:
    ZornaVettore()
    {
        tdb.inserisci("Vettori", {{"Vettore", u"V1"_s},
                                  {"RagSoc", u"Trasporti Srl"_s},
                                  {"Indirizzo", u"Via Po 1"_s},
                                  {"CAP", u"10100"_s},
                                  {"Localita", u"Torino"_s},
                                  {"Pr", u"TO"_s},
                                  {"Targa", u"AB123CD"_s}});
        tdb.inserisci("Rese", {{"Resa", u"F"_s}, {"Descrizione", u"Franco destino"_s}});
        aggiornaFattura(u"RagSocVett = 'Digitato', IndirizzoVett = 'Via Digitata', TargaVett = "
                        "'', DescResa = 'Resa digitata', DescAspetto = 'Cartoni', "
                        "DescTrasporto = 'Mittente', DescCauTrasporto = 'Vendita'"_s);
    }

    QStringList vettore()
    {
        QStringList v;
        for (const char16_t *nome : {u"T_RagSocVett", u"T_IndirizzoVett", u"T_CAPVett",
                                     u"T_LocalitaVett", u"T_PrVett", u"T_TargaVett"})
            v.append(testa(QString::fromUtf16(nome)));
        return v;
    }
    QStringList descrizioni()
    {
        return {testa(u"T_DescResa"_s), testa(u"T_DescAspetto"_s), testa(u"T_DescTrasporto"_s),
                testa(u"T_DescCauTrasporto"_s)};
    }
    // msTraspVetSta is set before ElabTestaVettore, which reads it together with the invoice's
    // transport code.
    void elabora(const QString &lista, const QString &trasporto, const QString &vettore)
    {
        aggiornaFattura(u"Trasporto = '"_s + trasporto + u"', Vettore = '"_s + vettore + u"'"_s);
        prepara(motore);
        motore.msTraspVetSta = lista;
        motore.ElabTestaVettore();
    }

    // Expected registry values, in the order vettore() reads the fields.
    const QStringList anagrafica = {u"Trasporti Srl"_s, u"Via Po 1"_s, u"10100"_s,
                                    u"Torino"_s,        u"TO"_s,       u"AB123CD"_s};
    const QStringList digitato = {u"Digitato"_s, u"Via Digitata"_s, u""_s, u""_s, u""_s, u""_s};
};

// The carrier prints from the registry for an empty list, an empty transport code, or a code found
// in the list ("1,2," with "2"); "1,2," with "3" prints nothing, while "10," with "1" and "V,"
// with "v" both print.
TEST_F(ZornaVettore, TheTransportListDecidesWhetherTheCarrierPrints)
{
    const QStringList vuoto(6, QString());
    struct Caso
    {
        QString lista, trasporto;
        QStringList atteso;
    };
    const QList<Caso> casi = {
        {QString(), u"3"_s, anagrafica},    {u"1,2,"_s, u"3"_s, vuoto},
        {u"1,2,"_s, QString(), anagrafica}, {u"10,"_s, u"1"_s, anagrafica},
        {u"V,"_s, u"v"_s, anagrafica},      {u"1,2,"_s, u"2"_s, anagrafica},
    };
    for (const Caso &c : casi) {
        elabora(c.lista, c.trasporto, u"V1"_s);
        EXPECT_EQ(c.atteso, vettore()) << qPrintable(c.lista + u"|"_s + c.trasporto);
        // A transport code without its row in Trasporti gives no description.
        EXPECT_EQ((QStringList{u"Resa digitata"_s, u"Cartoni"_s,
                               c.trasporto.isEmpty() ? u"Mittente"_s : QString(), u"Vendita"_s}),
                  descrizioni());
    }
    // The plate is text, value type 8.
    EXPECT_EQ(8, tipo(u"T_TargaVett"_s));
}

// With no carrier the typed fields print, the plate typed as ''. With mbMemTargaVet the registry
// fills every field but the plate, which stays the invoice's typed one.
TEST_F(ZornaVettore, TypedCarrierPlateAndLookedUpDescriptions)
{
    elabora(QString(), QString(), QString());
    EXPECT_EQ(digitato, vettore());

    motore.mbMemTargaVet = true;
    elabora(QString(), QString(), u"V1"_s);
    QStringList targaDigitata = anagrafica;
    targaDigitata[5] = QString();
    EXPECT_EQ(targaDigitata, vettore());

    // With delivery term F the description comes from Rese, replacing the typed one.
    aggiornaFattura(u"Resa = 'F'"_s);
    elabora(QString(), QString(), u"V1"_s);
    EXPECT_EQ(u"Franco destino"_s, testa(u"T_DescResa"_s));
}

// The note prints only when StampoNota is 'S' in any case. The VAT number gets the customer
// state's ISO code and a space when the state is in Stati; with no VAT number the tax code is
// used.
TEST_F(ZornaTesta, NoteAndVatNumberWithItsCountry)
{
    tdb.inserisci("Stati", {{"Stato", u"IT"_s}, {"Iso", u"IT"_s}});
    struct Caso
    {
        QString stampoNota, partIva, statoCli;
        QString nota, isoPIva;
    };
    const QList<Caso> casi = {
        {u"s"_s, u"01234567890"_s, u"IT"_s, u"Consegna al piano"_s, u"IT 01234567890"_s},
        {u"N"_s, u"01234567890"_s, u"XX"_s, QString(), u"01234567890"_s},
        {QString(), QString(), u"IT"_s, QString(), u"RSSMRA80A01L219X"_s},
    };
    for (const Caso &c : casi) {
        aggiornaFattura(u"StampoNota = '"_s + c.stampoNota + u"', Nota = 'Consegna al piano'"_s);
        aggiornaCliente(u"PartIva = '"_s + c.partIva
                        + u"', CodFisc = 'RSSMRA80A01L219X', Stato = '"_s + c.statoCli + u"'"_s);
        prepara(motore);
        motore.ElabTestaNoteFE();
        EXPECT_EQ(c.nota, testa(u"T_Nota"_s)) << qPrintable(c.stampoNota);
        EXPECT_EQ(c.isoPIva, testa(u"T_IsoPIva"_s)) << qPrintable(c.partIva);
    }
}

// The recipient code is the invoice's, else the contract's office code, else the customer's. The
// certified mail is EMail to EMail4 by the customer's EmailPEC, with the window's choice used only
// when that is 0. T_FEIdent is the code, or the certified mail when the code is empty or
// "0000000"; the customer's "000000" is printed as "0000000".
TEST_F(ZornaTesta, RecipientCodeAndCertifiedMail)
{
    tdb.inserisci("Contratti", {{"Contratto", u"K1"_s}, {"FEUfficioIPA", u"UFCONT"_s}});
    aggiornaCliente(u"EMail = 'a@x.it', EMail2 = 'b@pec.it', EMail3 = 'c@pec.it', EMail4 = "
                    "'d@pec.it'"_s);
    struct Caso
    {
        QString fattura, contratto, cliente;
        int emailPec, finestra;
        QString codice, pec, ident;
    };
    const QList<Caso> casi = {
        {u"UFFAT1"_s, u"K1"_s, u"CLI0001"_s, 3, 2, u"UFFAT1"_s, u"c@pec.it"_s, u"UFFAT1"_s},
        {QString(), u"K1"_s, u"CLI0001"_s, 1, 0, u"UFCONT"_s, u"a@x.it"_s, u"UFCONT"_s},
        {QString(), QString(), u"CLI0001"_s, 0, 2, u"CLI0001"_s, u"b@pec.it"_s, u"CLI0001"_s},
        {QString(), QString(), u"000000"_s, 4, 0, u"0000000"_s, u"d@pec.it"_s, u"d@pec.it"_s},
        {u"0000000"_s, QString(), QString(), 2, 0, u"0000000"_s, u"b@pec.it"_s, u"b@pec.it"_s},
        {QString(), QString(), QString(), 0, 4, QString(), u"d@pec.it"_s, u"d@pec.it"_s},
    };
    for (const Caso &c : casi) {
        aggiornaFattura(u"FECodIPA = '"_s + c.fattura + u"', Contratto = '"_s + c.contratto
                        + u"'"_s);
        aggiornaCliente(u"FECodIPA = '"_s + c.cliente + u"', EmailPEC = "_s
                        + QString::number(c.emailPec));
        prepara(motore);
        motore.oiQualeEmailPec = qint16(c.finestra);
        motore.ElabTestaNoteFE();
        EXPECT_EQ(c.codice, testa(u"T_FECodIPA"_s)) << qPrintable(c.fattura + c.cliente);
        EXPECT_EQ(c.pec, testa(u"T_FEEmailPec"_s)) << c.emailPec << "/" << c.finestra;
        EXPECT_EQ(c.ident, testa(u"T_FEIdent"_s)) << qPrintable(c.fattura + c.cliente);
    }
    EXPECT_EQ(0, motore.miNumErrori);
}

// EmailPEC 5 clears the certified mail and identifier, even a value left in the field, adds one
// report naming the account, and the step goes on to write later fields such as T_DataRitIni.
TEST_F(ZornaTesta, ACertifiedMailNumberOutsideOneToFourIsReportedAndTheCopyGoesOn)
{
    aggiornaCliente(u"EMail = 'a@x.it', EMail4 = 'd@pec.it', EmailPEC = 5"_s);
    motore.CampiTesta().ScriviVar(u"T_FEEmailPec"_s, 8, true, u"altra@pec.it"_s);
    prepara(motore);

    motore.ElabTestaNoteFE();

    EXPECT_EQ(QString(), testa(u"T_FEEmailPec"_s));
    EXPECT_EQ(QString(), testa(u"T_FEIdent"_s));
    EXPECT_EQ(1, motore.miNumErrori);
    EXPECT_TRUE(motore.msErrori.contains(u"01-02-0003"_s)) << qPrintable(motore.msErrori);
    EXPECT_TRUE(motore.CampiTesta().Esiste(u"T_DataRitIni"_s));

    // No choice on the customer and none in the window: the same.
    aggiornaCliente(u"EmailPEC = 0"_s);
    prepara(motore);
    motore.oiQualeEmailPec = 0;
    motore.ElabTestaNoteFE();
    EXPECT_EQ(QString(), testa(u"T_FEEmailPec"_s));
    // The counter is not reset between calls, so the second report brings it to 2.
    EXPECT_EQ(2, motore.miNumErrori);
}

// otDataInizioTrasp and otOraInizioTrasp on the engine give T_DataInizio and T_OraInizio here,
// where the invoice has no transport start.
TEST_F(ZornaTesta, PickUpAndTransportStartDatesAndTimes)
{
    const vb::Date giorno = vb::DateSerial(2024, 4, 2);
    const vb::Date altroGiorno = vb::DateSerial(2024, 4, 9);
    motore.otDataInizioTrasp = altroGiorno;
    motore.otOraInizioTrasp = vb::TimeSerial(14, 5, 0);

    // The invoice's pick-up date at midnight; no transport start on the invoice.
    aggiornaFattura(u"DataRitiroMerce = '2024-04-02 00:00:00', OraRitiroMerce = NULL"_s);
    prepara(motore);
    motore.ElabTestaNoteFE();
    EXPECT_EQ(Variant(giorno), motore.CampiTesta().LeggiVar(u"T_DataRitiro"_s));
    // The pick-up date is a date value, type 7; a NULL time prints empty.
    EXPECT_EQ(7, tipo(u"T_DataRitiro"_s));
    EXPECT_EQ(QString(), testa(u"T_OraRitiro"_s));
    EXPECT_EQ(Variant(altroGiorno), motore.CampiTesta().LeggiVar(u"T_DataInizio"_s));
    EXPECT_EQ(u"14:05"_s, testa(u"T_OraInizio"_s));
    EXPECT_EQ(Variant(giorno), motore.CampiTesta().LeggiVar(u"T_DataRitIni"_s));
    EXPECT_EQ(QString(), testa(u"T_OraRitIni"_s));

    // No pick-up anywhere: the transport start stands in, with its time.
    aggiornaFattura(u"DataRitiroMerce = NULL, OraRitiroMerce = '1899-12-30 17:00:00', "
                    "DataInizioTrasp = '2024-04-02 00:00:00', "
                    "OraInizioTrasp = '1899-12-30 08:30:00'"_s);
    prepara(motore);
    motore.ElabTestaNoteFE();
    // The invoice's pick-up time 17:00 is ignored without a pick-up date, and T_DataRitIni and
    // T_OraRitIni take the invoice's transport start date and time.
    EXPECT_TRUE(UtilGenerali::istanza().Vuoto(motore.CampiTesta().LeggiVar(u"T_DataRitiro"_s), 7));
    EXPECT_EQ(QString(), testa(u"T_OraRitiro"_s));
    EXPECT_EQ(Variant(giorno), motore.CampiTesta().LeggiVar(u"T_DataRitIni"_s));
    EXPECT_EQ(u"08:30"_s, testa(u"T_OraRitIni"_s));

    // The window's pick-up replaces the invoice's time as well.
    motore.otDataRitiroMerce = altroGiorno;
    motore.otOraRitiroMerce = vb::TimeSerial(9, 15, 0);
    motore.ElabTestaNoteFE();
    EXPECT_EQ(u"09:15"_s, testa(u"T_OraRitiro"_s));
    EXPECT_EQ(Variant(altroGiorno), motore.CampiTesta().LeggiVar(u"T_DataRitIni"_s));
    EXPECT_EQ(u"09:15"_s, testa(u"T_OraRitIni"_s));
}

} // namespace
