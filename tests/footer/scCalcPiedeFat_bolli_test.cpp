// Stamp duty in the footer: the exempt-invoice stamp, the stamps on bills and bank receipts, the
// per-bill expense through the due dates and the booking of the stamps into the VAT summary.

#include "footer/PiedeFixture.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps Currency::fromDouble so that expected amounts can be written as plain literals and
// compared exactly with the footer's Currency fields.
Currency cu(double v)
{
    return Currency::fromDouble(v);
}

// Key of the stamp account: group 60, mastro 30 and conto 0001 from the TaBolli row below, joined
// without separators, as odCPImpon and the other per-account getters take it.
const QString ContoBolli = u"60300001"_s;

} // namespace

/// The stamp table of the company: 2.00 on exempt invoices above 77.47 under the excluded code
/// E15, bills at 12 per thousand rounded up to the unit, the receipt ladder (100, 0), (200, 2),
/// (99999999999999, 3); in lire 4000 above 150000. Payments "RBB" by bank receipts and "TR" by
/// two bills, both with stamps.
class BolliPiede : public PiedeTest
{
protected:
    // Every test in this fixture and in SpesaPerTratta starts from these rows: the stamps' VAT
    // code, the stamp table and the RBB and TR payments.
    BolliPiede()
    {
        // The attributes given here (descriptions, type 4, rate 0, ApplBolloEse N) are those the
        // first test expects to find on the E15 line the stamps add.
        tdb.inserisci("TabIva", {{"Iva", u"E15"_s},
                                 {"Descrizione", u"Escluso art. 15"_s},
                                 {"DescrizioneBreve", u"Escl. 15"_s},
                                 {"DescrMemo", u"Memo E15"_s},
                                 {"TipoIva", u"4"_s},
                                 {"Aliquota", 0},
                                 {"ApplBolloEse", u"N"_s}});
        // Worked on the receipt ladder, as RicevuteBancarieAScaglioni shows: 150 plus the 2.00 of
        // step 2 is 152, within 200, so the stamp is 2; 198.01 plus 2 is 200.01, past 200, so it
        // is 3. The lire columns only count for invoices in the currency L.
        tdb.inserisci("TaBolli", {{"CodEseBollo", u"E15"_s},
                                  {"GruppoBol", u"60"_s},
                                  {"MastroBol", u"30"_s},
                                  {"ContoBol", u"0001"_s},
                                  {"PercBolloTratte", 12},
                                  {"MaxNoBollo", 77.47},
                                  {"MaxNoBolloLire", 150000},
                                  {"BolloEsente", 2},
                                  {"BolloEsenteLire", 4000},
                                  {"Arrotond", 1},
                                  {"ArrotondLire", 1000},
                                  {"Sca1BolRB", 100},
                                  {"Sca2BolRB", 200},
                                  {"Sca3BolRB", 99999999999999.0},
                                  {"Bollo1RB", 0},
                                  {"Bollo2RB", 2},
                                  {"Bollo3RB", 3}});
        // One receipt; the per-bill stamps come from TR below.
        pagamento(u"RBB"_s, u"1"_s, 1);
        // Two due dates, so 1000.00 to pay makes two bills of 500.00.
        pagamento(u"TR"_s, u"3"_s, 2);
    }

    // The payment type shares the payment's code and has AddBolli set to S; the due dates are
    // monthly and counted from the invoice date.
    void pagamento(const QString &codice, const QString &tipoEffetto, int numScad)
    {
        tdb.inserisci("PagTipi",
                      {{"PagTipo", codice}, {"TipoEffetto", tipoEffetto}, {"AddBolli", u"S"_s}});
        tdb.inserisci("Pagamenti", {{"Pagamento", codice},
                                    {"PagTipo", codice},
                                    {"NumScad", numScad},
                                    {"Decorrenza", u"F"_s},
                                    {"Periodicita", u"M"_s},
                                    {"NumGGMM", 1}});
    }

    /// No exempt-invoice stamp, so that only the stamps on bills and receipts count.
    void senzaBolloEsente() { tdb.esegui(u"UPDATE TaBolli SET MaxNoBollo = 1000000"_s); }

    /// An invoice with one exempt line (ES10) of the amount, stamps asked.
    void fatturaEsente(int numRif, double importo, const QList<Campo> &testa = {})
    {
        // The caller's header fields are appended after Bolli, so every invoice built here asks
        // for stamps.
        QList<Campo> campi{{"Bolli", u"S"_s}};
        campi.append(testa);
        testata(numRif, campi);
        // One line of quantity 1 whose price and total are both the amount.
        riga(numRif, 1, u"ES10"_s, 1, importo, importo);
    }
};

TEST_F(BolliPiede, BolloSullaFatturaEsenteOltreLaSoglia)
{
    // Exactly the threshold 77.47: no stamp.
    fatturaEsente(1, 77.47);
    // One cent above the threshold: 2.00 of stamp.
    fatturaEsente(2, 77.48);

    calcola(1);
    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odTotBolli);
    EXPECT_EQ(cu(77.47), piede.odTotFattura);
    // Without a stamp no E15 line is added to the summary.
    EXPECT_FALSE(piede.ogIve.obEsiste(u"E15"_s));

    calcola(2);
    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(cu(2), piede.odTotBolli);
    EXPECT_TRUE(piede.obBolliEsenti);
    // The stamp goes to the exempt total: 77.48 + 2.00 = 79.48, and no taxable amount or VAT
    // appears.
    EXPECT_EQ(cu(79.48), piede.odTotEsente);
    EXPECT_EQ(cu(79.48), piede.odTotFattura);
    EXPECT_EQ(cu(79.48), piede.odTotPagare);
    EXPECT_EQ(Currency(), piede.odTotImponibile);
    EXPECT_EQ(Currency(), piede.odTotIva);
    // The exempt-invoice stamp is not split by due date, so there are no per-bill entries.
    EXPECT_EQ(0, piede.oiSpeseScadNum());
    // The stamp account comes from the TaBolli row.
    EXPECT_EQ(u"60"_s, piede.osGruppoBol);
    EXPECT_EQ(u"30"_s, piede.osMastroBol);
    EXPECT_EQ(u"0001"_s, piede.osContoBol);

    // A new VAT line after the document's own, with the attributes of the stamps' VAT code.
    ASSERT_EQ(2, piede.ogIve.ocCollIva.Conteggio());
    // Element 2: the ES10 line of the document stays at position 1.
    EXPECT_EQ(u"E15"_s, piede.ogIve.ocCollIva.ElementoA(2).osIva);
    const scIva &iva = piede.ogIve.ogIva(u"E15"_s);
    EXPECT_EQ(u"Escl. 15"_s, iva.osDescrizione);
    EXPECT_EQ(u"Escluso art. 15"_s, iva.osDescrLunga);
    EXPECT_EQ(u"Memo E15"_s, iva.osDescrMemo);
    EXPECT_EQ(u"4"_s, iva.osTipoIva);
    EXPECT_EQ(u"N"_s, iva.osApplBolloEse);
    EXPECT_EQ(Currency(), iva.odAliquota);
    EXPECT_TRUE(iva.obIvaEsente);
    EXPECT_TRUE(iva.obIvaBolli);
    EXPECT_EQ(cu(2), iva.odImpon);
    EXPECT_EQ(cu(2), iva.odSVal);
    EXPECT_EQ(Currency(), iva.odImpos);
    // Both values of the second argument give the same figures for the stamp account.
    for (bool conto : {true, false}) {
        EXPECT_EQ(cu(2), iva.odCPImpon(ContoBolli, conto, QString(), QString())) << conto;
        EXPECT_EQ(cu(2), iva.odCPSVal(ContoBolli, conto, QString(), QString())) << conto;
        EXPECT_EQ(Currency(), iva.odCPImpos(ContoBolli, conto, QString(), QString())) << conto;
    }
    // The flag marks only the line the stamps were booked into.
    EXPECT_FALSE(piede.ogIve.ogIva(u"ES10"_s).obIvaBolli);
}

TEST_F(BolliPiede, NotaDiCreditoBolloNegativoESenzaBolliSugliEffetti)
{
    // The document type with sign "-" makes the stamp negative.
    tdb.inserisci("FattDocumenti", {{"FattDocumento", u"NC"_s}, {"Segno", u"-"_s}});
    // RBB on 500.00 would fall on step 3 of the ladder, yet only the exempt-invoice stamp is
    // expected.
    fatturaEsente(1, 500, {{"FattDocumento", u"NC"_s}, {"Pagamento", u"RBB"_s}});

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(cu(-2), piede.odTotBolli);
    // 500.00 plus the stamp of -2.00 gives 498.00.
    EXPECT_EQ(cu(498), piede.odTotEsente);
    EXPECT_EQ(cu(498), piede.odTotFattura);
    EXPECT_EQ(cu(-2), piede.ogIve.odImpon(u"E15"_s));
}

TEST_F(BolliPiede, OnlusSenzaBolloEsenteMaConBolliSulleRicevute)
{
    // Exempt stamp 2, then the receipt of 152 with its stamp: step 2, 2 more.
    fatturaEsente(1, 150, {{"Pagamento", u"RBB"_s}});
    calcola(1);
    EXPECT_EQ(cu(4), piede.odTotBolli);

    // With the Onlus flag the exempt-invoice stamp goes, while the receipt still takes 2.00 for
    // 150.00, so 152.00 remains to pay.
    menu.impostaValore(u"Fat.Onlus"_s, u"S"_s);
    calcola(1);
    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(cu(2), piede.odTotBolli);
    EXPECT_EQ(cu(152), piede.odTotPagare);
}

TEST_F(BolliPiede, RicevuteBancarieAScaglioni)
{
    struct Caso
    {
        double importo;
        double bollo;
    };
    // 100 stays on step 1 (stamp 0); 100.01 passes 100 and, with the 2.00 of step 2, makes 102.01,
    // within 200; 198 + 2 = 200 is still step 2, while 198.01 + 2 = 200.01 moves to step 3.
    const Caso casi[] = {{99, 0},  {100, 0},    {100.01, 2}, {150, 2},
                         {198, 2}, {198.01, 3}, {199, 3},    {5000, 3}};
    // Only the receipt stamp counts, so each case shows the ladder alone.
    senzaBolloEsente();
    int numRif = 0;
    for (const Caso &c : casi) {
        fatturaEsente(++numRif, c.importo, {{"Pagamento", u"RBB"_s}});

        calcola(numRif);

        ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
        EXPECT_EQ(cu(c.bollo), piede.odTotBolli) << c.importo;
        // The stamp is added to the amount to pay.
        EXPECT_EQ(cu(c.importo + c.bollo), piede.odTotPagare) << c.importo;
        // A stamp of 0 leaves the VAT summary alone.
        EXPECT_EQ(c.bollo != 0, piede.ogIve.obEsiste(u"E15"_s)) << c.importo;
    }
}

TEST_F(BolliPiede, TratteAlDodiciPerMille)
{
    struct Caso
    {
        const char *nome;
        int numScad;
        double bolloScaglione2;
        double bolli;
    };
    // Two bills of 500.00 at 12 per thousand give 6 each; with Bollo2RB at 7 the cases expect 7
    // each; with no due dates the 1000.00 counts as one bill, and 12 per thousand of it is 12.
    const Caso casi[] = {
        {"seiPerTratta", 2, 2, 12},
        {"scaglioneDueMaggiore", 2, 7, 14},
        {"pagamentoSenzaScadenze", 0, 2, 12},
    };
    senzaBolloEsente();
    int numRif = 0;
    for (const Caso &c : casi) {
        // The table is updated on each pass, so each case sees its own number of due dates and its
        // own step-2 stamp.
        tdb.esegui(u"UPDATE Pagamenti SET NumScad = "_s + QString::number(c.numScad)
                   + u" WHERE Pagamento = 'TR'"_s);
        tdb.esegui(u"UPDATE TaBolli SET Bollo2RB = "_s + QString::number(c.bolloScaglione2));
        // 819.67 and its VAT 180.33: 1000.00 to pay.
        testata(++numRif, {{"Bolli", u"S"_s}, {"Pagamento", u"TR"_s}});
        // 819.67 at 22 % gives 180.33 of VAT: 1000.00 to pay before the stamps.
        riga(numRif, 1, u"22"_s, 1, 819.67, 819.67);

        calcola(numRif);

        ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
        EXPECT_EQ(cu(c.bolli), piede.odTotBolli) << c.nome;
        EXPECT_EQ(cu(1000 + c.bolli), piede.odTotFattura) << c.nome;
        // The lines are taxable, so the exempt total is made of the stamps alone.
        EXPECT_EQ(cu(c.bolli), piede.odTotEsente) << c.nome;
        EXPECT_EQ(cu(c.bolli), piede.ogIve.odImpon(u"E15"_s)) << c.nome;
    }
}

TEST_F(BolliPiede, CodiceIvaDeiBolliGiaNelRiepilogo)
{
    // The stamp code is now the same as the document's own exempt line.
    tdb.esegui(u"UPDATE TaBolli SET CodEseBollo = 'ES10'"_s);
    fatturaEsente(1, 100);

    calcola(1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // The stamps merge into the existing ES10 line instead of adding a second one: 100 + 2 = 102.
    ASSERT_EQ(1, piede.ogIve.ocCollIva.Conteggio());
    const scIva &iva = piede.ogIve.ogIva(u"ES10"_s);
    EXPECT_EQ(cu(102), iva.odImpon);
    EXPECT_TRUE(iva.obIvaBolli);
    // The line keeps the description it got from its own code.
    EXPECT_EQ(u"Breve ES10"_s, iva.osDescrizione);
    EXPECT_EQ(cu(2), iva.odCPImpon(ContoBolli, true, QString(), QString()));
    EXPECT_EQ(cu(102), piede.odTotEsente);
}

TEST_F(BolliPiede, CodiceIvaDeiBolliMancanteSoloQuandoServe)
{
    // The stamps' VAT code has no row in TabIva.
    tdb.esegui(u"UPDATE TaBolli SET CodEseBollo = 'XX'"_s);
    // Invoice 1 does not ask for stamps, so the missing code must not matter to it.
    testata(1);
    riga(1, 1, u"ES10"_s, 1, 100, 100);
    fatturaEsente(2, 100);

    calcola(1);
    EXPECT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_FALSE(piede.obBolliEsenti);
    EXPECT_EQ(cu(100), piede.odTotPagare);

    calcola(2);
    // Invoice 2 asks for them, so exactly one error is reported and its text is checked in full.
    EXPECT_EQ(1, piede.oiNumErrori);
    EXPECT_EQ(u"Errore n°0 : Manca il codice IVA dei bolli :XX in  CalcPiedeFat (Calcolo Bolli) "
              u"\r\n"_s,
              piede.osErrori);
}

/// Bills whose stamp is an expense charged per bill: 1 % of each due date, to the cent, on
/// account 60-30-0002 under E15.
class SpesaPerTratta : public BolliPiede
{
protected:
    // Account 04-10-0001 is the customer that CalcolaScadenze looks up; the BOL expense is charged
    // per bill on 60-30-0002.
    SpesaPerTratta()
    {
        tdb.inserisci("PianoConti",
                      {{"Gruppo", u"04"_s}, {"Mastro", u"10"_s}, {"Conto", u"0001"_s}});
        tdb.inserisci("Spese", {{"Spesa", u"BOL"_s},
                                {"Gruppo", u"60"_s},
                                {"Mastro", u"30"_s},
                                {"Conto", u"0002"_s},
                                {"TipoAddebito", u"T"_s},
                                {"SoggScontoPagam", u"A"_s},
                                {"ImportoLire", 0.01},
                                {"ImportoMin", 0},
                                {"ImportoMax", 0}});
    }

    /// 1000.00 at 22 % paid by two bills (or by the payment given), with the stamp expense.
    void fattura(int numRif, const QString &contoCli, const QString &pagamento = u"TR"_s)
    {
        testata(numRif, {{"Bolli", u"S"_s},
                         {"Pagamento", pagamento},
                         {"ContoCli", contoCli},
                         {"DataRif", QDate(2024, 1, 15)}});
        riga(numRif, 1, u"22"_s, 1, 1000, 1000);
        // A stamp expense of 1 % on the invoice, under E15.
        tdb.inserisci("FatSpese", {{"Anno", 2024},
                                   {"NumRif", numRif},
                                   {"Riga", 1},
                                   {"Spesa", u"BOL"_s},
                                   {"Iva", u"E15"_s},
                                   {"TipoAddebito", u"T"_s},
                                   {"Percentuale", 1},
                                   {"SoggRitAcc", u"N"_s},
                                   {"CassaPrev", u"N"_s}});
    }
};

TEST_F(SpesaPerTratta, UnBolloPerScadenza)
{
    senzaBolloEsente();
    fattura(1, u"0001"_s);

    calcola(1);

    // Two due dates of 610.00, 6.10 each.
    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    // 1000.00 + 220.00 of VAT = 1220.00 in two due dates of 610.00; 1 % of each is 6.10, 12.20 in
    // all.
    ASSERT_EQ(2, piede.oiSpeseScadNum());
    EXPECT_DOUBLE_EQ(6.1, piede.odSpeseScad(1));
    EXPECT_DOUBLE_EQ(6.1, piede.odSpeseScad(2));
    EXPECT_DOUBLE_EQ(12.2, piede.odTotBolliScad);
    EXPECT_EQ(cu(12.2), piede.odTotBolli);
    EXPECT_EQ(cu(12.2), piede.odTotEsente);
    EXPECT_EQ(cu(1232.2), piede.odTotFattura);
    EXPECT_EQ(cu(1232.2), piede.odTotPagare);
    // The stamp expense does not enter the expense total.
    EXPECT_EQ(Currency(), piede.odTotSpese);
    // The stamp account is the expense's account, not the one in TaBolli.
    EXPECT_EQ(u"0002"_s, piede.osContoBol);
    EXPECT_EQ(cu(12.2),
              piede.ogIve.ogIva(u"E15"_s).odCPImpon(u"60300002"_s, true, QString(), QString()));

    // The print run hands the stamps back to the due dates: each one carries its own.
    QList<vb::Date> scadenze;
    QList<double> importi;
    qint16 numScad = 0;
    qint16 numErrori = 0;
    QString errori;
    vb::Date inizio;
    // Index 0 holds a 0.0, so entry i matches due date i, as importi does below.
    QList<double> bolli{0.0, piede.odSpeseScad(1), piede.odSpeseScad(2)};
    CalcolaScadenze(vb::Date::fromQDate(QDate(2024, 1, 15)),
                    (piede.odTotPagare - piede.odTotIva).toDouble(), piede.odTotIva.toDouble(),
                    u"TR"_s, u"04"_s, u"10"_s, u"0001"_s, 2, scadenze, importi, numScad, numErrori,
                    errori, SpeseScadFornite, Currency(), &bolli, cu(0.1), u"5"_s, 0, 0, inizio);
    ASSERT_EQ(2, numScad);
    // (1232.20 - 220.00) / 2 = 506.10, plus half the VAT (110.00), gives 616.10, that is 610.00
    // and its own 6.10.
    EXPECT_DOUBLE_EQ(616.1, importi.at(1));
    EXPECT_DOUBLE_EQ(616.1, importi.at(2));
}

namespace {

/// What a footer run gives of its stamps, for comparing runs.
struct BolliRun
{
    qint16 numErrori;
    QString errori;
    Currency totBolli;
    Currency totPagare;
    QList<double> speseScad;
    QString contoBol;
    bool esenti;

    // The account is kept as one string, so runs with the same parts in other fields would still
    // compare equal.
    explicit BolliRun(const scCalcPiedeFat &p)
        : numErrori(p.oiNumErrori)
        , errori(p.osErrori)
        , totBolli(p.odTotBolli)
        , totPagare(p.odTotPagare)
        , contoBol(p.osGruppoBol + p.osMastroBol + p.osContoBol)
        , esenti(p.obBolliEsenti)
    {
        // The per-bill entries are numbered from 1.
        for (qint16 i = 1; i <= p.oiSpeseScadNum(); ++i)
            speseScad.append(p.odSpeseScad(i));
    }
    // Defaulted equality compares every field, so two runs match only if errors, totals, per-bill
    // stamps, account and flag all agree.
    bool operator==(const BolliRun &) const = default;
};

// Used by gtest in failure messages; it prints only the number of per-bill entries, not their
// values.
void PrintTo(const BolliRun &r, std::ostream *os)
{
    *os << r.numErrori << " " << r.errori.toStdString() << " " << r.totBolli.toDouble() << " "
        << r.totPagare.toDouble() << " " << r.speseScad.size() << " " << r.contoBol.toStdString();
}

} // namespace

TEST_F(SpesaPerTratta, UnRunConservaIPagamentiCodicePerCodice)
{
    // Within a run the payment terms are read once per code: documents with other terms in
    // turn give what each gives read on its own.
    senzaBolloEsente();
    // A third payment with three due dates, so invoice 2 gets three per-bill entries.
    pagamento(u"TR3"_s, u"3"_s, 3);
    fattura(1, u"0001"_s);
    fattura(2, u"0001"_s, u"TR3"_s);
    QList<BolliRun> attesi;
    // The expected results come from calculations made outside a run, each document read on its
    // own.
    for (int numRif = 1; numRif <= 2; ++numRif) {
        calcola(numRif);
        attesi.append(BolliRun(piede));
    }
    ASSERT_EQ((QList<double>{6.1, 6.1}), attesi.at(0).speseScad);
    ASSERT_EQ(3, attesi.at(1).speseScad.size());

    // Starts a run: until ConservaTabelle(false) the footer keeps the tables it has read.
    piede.ConservaTabelle(true);
    // Alternating the codes makes each document follow one with other payment terms.
    for (const int numRif : {1, 2, 1, 2}) {
        calcola(numRif);
        EXPECT_EQ(attesi.at(numRif - 1), BolliRun(piede)) << numRif;
    }
    // During the run the kept payment terms can be reached; outside it they cannot.
    ASSERT_NE(nullptr, piede.TerminiRun());
    piede.ConservaTabelle(false);
    EXPECT_EQ(nullptr, piede.TerminiRun());
}

TEST_F(BolliPiede, UnRunConservaLaTabellaBolliEIlCodiceIvaDeiBolli)
{
    tdb.inserisci("Monete", {{"Moneta", u"L."_s}, {"NumDec", 0}});
    tdb.inserisci("Monete", {{"Moneta", u"USD"_s}, {"NumDec", 2}});
    fatturaEsente(1, 150, {{"Pagamento", u"RBB"_s}});
    // In lire, 150001 exceeds the 150000 threshold: a stamp of 4000.
    fatturaEsente(2, 150001, {{"Moneta", u"L."_s}});
    // USD gets no stamp at all.
    fatturaEsente(3, 500, {{"Moneta", u"USD"_s}});
    fatturaEsente(4, 150, {{"Pagamento", u"TR"_s}});
    QList<BolliRun> attesi;
    for (int numRif = 1; numRif <= 4; ++numRif) {
        calcola(numRif);
        attesi.append(BolliRun(piede));
    }
    ASSERT_EQ(cu(4), attesi.at(0).totBolli);
    ASSERT_EQ(cu(4000), attesi.at(1).totBolli);
    ASSERT_EQ(Currency(), attesi.at(2).totBolli);

    // Currencies with and without stamps in turn give what each gives read on its own.
    piede.ConservaTabelle(true);
    // The order mixes lire, euro and USD documents and payments with and without bills.
    for (const int numRif : {1, 2, 3, 1, 4, 3, 2}) {
        calcola(numRif);
        EXPECT_EQ(attesi.at(numRif - 1), BolliRun(piede)) << numRif;
    }
    // What the run keeps it keeps to its end; the next run reads the table again.
    tdb.esegui(u"UPDATE TaBolli SET CodEseBollo = 'XX'"_s);
    calcola(1);
    EXPECT_EQ(attesi.at(0), BolliRun(piede));
    piede.ConservaTabelle(false);
    // Ending and starting again makes the new run read XX from the table.
    piede.ConservaTabelle(true);
    // A stamps' VAT code without a row is an error of every document that needs it.
    for (int volta = 0; volta < 2; ++volta) {
        calcola(1);
        EXPECT_EQ(1, piede.oiNumErrori) << volta;
        EXPECT_EQ(u"Errore n°0 : Manca il codice IVA dei bolli :XX in  CalcPiedeFat (Calcolo "
                  u"Bolli) \r\n"_s,
                  piede.osErrori)
            << volta;
    }
    piede.ConservaTabelle(false);
}

TEST_F(SpesaPerTratta, ScadenzeNonCalcolateSonoUnErrore)
{
    senzaBolloEsente();
    // Customer 04-10-9999 has no account, so the due dates cannot be calculated.
    fattura(1, u"9999"_s);

    calcola(1);

    EXPECT_EQ(1, piede.oiNumErrori);
    EXPECT_EQ(u"Errore n°0 : Manca il cliente con codice :04-10-9999 in  CalcPiedeFat (Calcolo "
              u"Bolli) \r\n"_s,
              piede.osErrori);
    EXPECT_EQ(Currency(), piede.odTotBolli);
    EXPECT_EQ(0, piede.oiSpeseScadNum());
    // The rest of the footer is there.
    EXPECT_EQ(cu(1220), piede.odTotPagare);
}

TEST_F(BolliPiede, CalcoloRitenutaSenzaBolli)
{
    testata(1, {{"Bolli", u"S"_s}, {"Pagamento", u"RBB"_s}});
    riga(1, 1, u"ES10"_s, 1, 500, 500, {{"SoggRitAcc", u"S"_s}});

    // With the third argument true, no stamps are calculated even though the header asks for them
    // and pays by receipt; the exempt flag is still set.
    piede.CalcPiedeFat(2024, 1, true, -1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odTotBolli);
    EXPECT_TRUE(piede.obBolliEsenti);
    EXPECT_EQ(0, piede.oiSpeseScadNum());
    EXPECT_FALSE(piede.ogIve.obEsiste(u"E15"_s));
}

TEST_F(BolliPiede, LireConLeColonneInLireAltreMoneteSenzaBolli)
{
    tdb.inserisci("Monete", {{"Moneta", u"L."_s}, {"NumDec", 0}});
    tdb.inserisci("Monete", {{"Moneta", u"USD"_s}, {"NumDec", 2}});
    // 150000 lire does not exceed the lire threshold: no stamp.
    fatturaEsente(1, 150000, {{"Moneta", u"L."_s}});
    fatturaEsente(2, 150001, {{"Moneta", u"L."_s}});
    fatturaEsente(3, 500, {{"Moneta", u"USD"_s}});

    calcola(1);
    EXPECT_EQ(Currency(), piede.odTotBolli);
    calcola(2);
    // 150001 + 4000 = 154001.
    EXPECT_EQ(cu(4000), piede.odTotBolli);
    EXPECT_EQ(cu(154001), piede.odTotFattura);
    calcola(3);
    EXPECT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(Currency(), piede.odTotBolli);
    // The stamp account stays empty when the currency has no stamps.
    EXPECT_EQ(u""_s, piede.osGruppoBol);
}

TEST_F(BolliPiede, BolliChiestiDalChiamante)
{
    testata(1);
    riga(1, 1, u"ES10"_s, 1, 100, 100);

    // The fifth argument asks for stamps although the header does not; 100 exceeds 77.47, so 2.00.
    piede.CalcPiedeFat(2024, 1, false, -1, u"s"_s);

    EXPECT_EQ(cu(2), piede.odTotBolli);
}
