#include "core/StatoProgramma.h"
#include "footer/ScadUtil.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"
#include "support/TestDb.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Payment terms and customer exceptions of one case, the call's arguments and what it must give.
struct CasoScad
{
    const char *nome = nullptr;
    // Terms.
    QString decorrenza{};
    QString periodicita{};
    int numScad = 1;
    QString trattamIva{};
    int giornoFisso = 0;
    int numGGMM = 1;
    QList<int> periodi{};
    QList<double> percentuali{};
    // Customer.
    int meseNoEf1 = 0;
    int gioMesSucc1 = 0;
    int meseNoEf2 = 0;
    int gioMesSucc2 = 0;
    // Call.
    QDate data = QDate(2024, 1, 15);
    double netto = 1000;
    double iva = 200;
    qint16 tipoSpese = SpeseScadNessuna;
    double percSpese = 0;
    QList<double> speseFornite{};
    double arrotSpese = 0.01;
    QString modoArrot = u"A"_s;
    double minSpese = 0;
    double maxSpese = 0;
    // Expected.
    QDate inizio{};
    QList<QDate> scadenze{};
    QList<double> importi{};
    QList<double> spese{}; // charges 1 to n in mode 1
};

void PrintTo(const CasoScad &c, std::ostream *os)
{
    *os << c.nome;
}

QDate d(int giorno, int mese, int anno = 2024)
{
    return QDate(anno, mese, giorno);
}

/// A company database with the customer 04-10-0001 and the program pointed at it.
class Scadenze : public sc_test::ConProgramma
{
protected:
    using Campo = sc_test::TestDb::Campo;

    Scadenze()
    {
        Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso());
        GestDatabase::installa(&db);
    }

    void cliente(int meseNoEf1 = 0, int gioMesSucc1 = 0, int meseNoEf2 = 0, int gioMesSucc2 = 0)
    {
        tdb.inserisci("PianoConti", {{"Gruppo", u"04"_s},
                                     {"Mastro", u"10"_s},
                                     {"Conto", u"0001"_s},
                                     {"Descrizione", u"Cliente di prova"_s},
                                     {"MeseNoEf1", meseNoEf1},
                                     {"GioMesSucc1", gioMesSucc1},
                                     {"MeseNoEf2", meseNoEf2},
                                     {"GioMesSucc2", gioMesSucc2}});
    }

    void pagamento(const CasoScad &c, const QString &codice = u"PAG"_s)
    {
        QList<Campo> campi{{"Pagamento", codice},          {"Descrizione", u"Prova"_s},
                           {"NumScad", c.numScad},         {"Decorrenza", c.decorrenza},
                           {"Periodicita", c.periodicita}, {"TrattamIva", c.trattamIva},
                           {"GiornoFisso", c.giornoFisso}, {"NumGGMM", c.numGGMM}};
        for (int i = 0; i < c.periodi.size(); ++i)
            campi.append({u"Periodo"_s + QString::number(i + 1), c.periodi.at(i)});
        for (int i = 0; i < c.percentuali.size(); ++i)
            campi.append({u"Percentuale"_s + QString::number(i + 1), c.percentuali.at(i)});
        tdb.inserisci("Pagamenti", campi);
    }

    /// Runs CalcolaScadenze as the callers do, with error outputs 0 and "".
    void calcola(const QString &codice, const CasoScad &c, QList<double> *spese,
                 TerminiConservati *termini = nullptr)
    {
        CalcolaScadenze(vb::Date::fromQDate(c.data), c.netto, c.iva, codice, u"04"_s, u"10"_s,
                        u"0001"_s, 2, scadenze, importi, numScad, numErrori, errori, c.tipoSpese,
                        Currency::fromDouble(c.percSpese), spese,
                        Currency::fromDouble(c.arrotSpese), c.modoArrot, c.minSpese, c.maxSpese,
                        inizio, &dettaglio, termini);
    }

    QList<QDate> date() const
    {
        QList<QDate> r;
        for (qsizetype i = 1; i < scadenze.size(); ++i)
            r.append(scadenze.at(i).date());
        return r;
    }

    sc_test::TestDb tdb;
    GestDatabase db;

    QList<vb::Date> scadenze;
    QList<double> importi;
    qint16 numScad = -99;
    qint16 numErrori = 0;
    QString errori;
    vb::Date inizio;
    QList<ErroreScad> dettaglio;
};

TEST_F(Scadenze, TerminiConservatiCodicePerCodice)
{
    // Terms kept for a run: codes in turn, one without a row and one of a periodicity that is
    // not valid, give what each gives read on its own.
    cliente();
    pagamento({.nome = "M3", .decorrenza = u"F"_s, .periodicita = u"M"_s, .numScad = 3}, u"M3"_s);
    pagamento({.nome = "T2",
               .periodicita = u"T"_s,
               .numScad = 2,
               .periodi = {1, 2},
               .percentuali = {40, 60}},
              u"T2"_s);
    pagamento({.nome = "X1", .periodicita = u"X"_s}, u"X1"_s);
    struct Esito
    {
        qint16 numScad;
        qint16 numErrori;
        QString errori;
        QList<QDate> date;
        QList<double> importi;
        bool operator==(const Esito &) const = default;
    };
    const auto esito = [this](const QString &codice, TerminiConservati *termini) {
        scadenze.clear();
        importi.clear();
        numScad = -99;
        numErrori = 0;
        errori.clear();
        calcola(codice, CasoScad{}, nullptr, termini);
        return Esito{numScad, numErrori, errori, date(), importi};
    };
    TerminiConservati termini;
    for (const QString &codice : {u"M3"_s, u"T2"_s, u"NO"_s, u"X1"_s, u"M3"_s, u"NO"_s, u"T2"_s})
        EXPECT_TRUE(esito(codice, nullptr) == esito(codice, &termini)) << codice.toStdString();
    EXPECT_EQ(3, esito(u"M3"_s, &termini).numScad);
    EXPECT_EQ((QList<double>{0, 480, 720}), esito(u"T2"_s, &termini).importi);
    EXPECT_EQ(u"Errore n°0 : Manca il pagamento con codice :NO in Calcolo scadenze\r\n"_s,
              esito(u"NO"_s, &termini).errori);
    EXPECT_EQ(1, esito(u"X1"_s, &termini).numErrori);
}

class TabellaScadenze : public Scadenze, public testing::WithParamInterface<CasoScad>
{
};

TEST_P(TabellaScadenze, DateImportiESpese)
{
    const CasoScad &c = GetParam();
    cliente(c.meseNoEf1, c.gioMesSucc1, c.meseNoEf2, c.gioMesSucc2);
    pagamento(c);
    QList<double> spese{0.0};
    spese.append(c.speseFornite);

    calcola(u"PAG"_s, c, &spese);

    EXPECT_EQ(0, numErrori) << errori.toStdString();
    EXPECT_EQ(c.scadenze.size(), numScad);
    EXPECT_EQ(c.inizio, inizio.date());
    EXPECT_EQ(c.scadenze, date());
    ASSERT_EQ(c.importi.size() + 1, importi.size());
    for (qsizetype i = 0; i < c.importi.size(); ++i)
        EXPECT_DOUBLE_EQ(c.importi.at(i), importi.at(i + 1)) << "scadenza " << i + 1;
    if (c.tipoSpese == SpeseScadCalcolate) {
        ASSERT_EQ(c.spese.size() + 1, spese.size());
        for (qsizetype i = 0; i < c.spese.size(); ++i)
            EXPECT_DOUBLE_EQ(c.spese.at(i), spese.at(i + 1)) << "spesa " << i + 1;
    } else if (c.tipoSpese == SpeseScadFornite) {
        // Supplied charges are read, never changed.
        EXPECT_EQ(c.speseFornite, spese.mid(1));
    }
}

// Document date 15/01/2024, net 1000, VAT 200, 2 decimals unless a case says otherwise.
const std::vector<CasoScad> casi{
    {.nome = "MensileFineMese",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {400, 400, 400}},
    {.nome = "CodiciSenzaMaiuscole",
     .decorrenza = u"f"_s,
     .periodicita = u"m"_s,
     .numScad = 2,
     .trattamIva = u"p"_s,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3)},
     .importi = {700, 500}},
    {.nome = "FineMeseGiornoFisso",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .giornoFisso = 10,
     .inizio = d(10, 2),
     .scadenze = {d(10, 3), d(10, 4), d(10, 5)},
     .importi = {400, 400, 400}},
    {.nome = "MeseSuccessivo",
     .decorrenza = u"S"_s,
     .periodicita = u"M"_s,
     .inizio = d(29, 2),
     .scadenze = {d(31, 3)},
     .importi = {1200}},
    {.nome = "MeseSuccessivoGiornoFisso",
     .decorrenza = u"S"_s,
     .periodicita = u"M"_s,
     .giornoFisso = 5,
     .inizio = d(5, 3),
     .scadenze = {d(5, 4)},
     .importi = {1200}},
    {.nome = "GiornoFissoDopoLaData",
     .decorrenza = u"D"_s,
     .periodicita = u"M"_s,
     .giornoFisso = 10,
     .data = d(5, 3),
     .inizio = d(10, 3),
     .scadenze = {d(10, 4)},
     .importi = {1200}},
    {.nome = "GiornoFissoPrimaDellaData",
     .decorrenza = u"D"_s,
     .periodicita = u"M"_s,
     .giornoFisso = 10,
     .data = d(20, 3),
     .inizio = d(10, 4),
     .scadenze = {d(10, 5)},
     .importi = {1200}},
    {.nome = "GiornoFissoUgualeAllaData",
     .decorrenza = u"D"_s,
     .periodicita = u"M"_s,
     .giornoFisso = 10,
     .data = d(10, 3),
     .inizio = d(10, 3),
     .scadenze = {d(10, 4)},
     .importi = {1200}},
    {.nome = "DataDocumentoSenzaGiornoFisso",
     .decorrenza = u"D"_s,
     .periodicita = u"G"_s,
     .numGGMM = 30,
     .inizio = d(15, 1),
     .scadenze = {d(14, 2)},
     .importi = {1200}},
    {.nome = "MeseEsclusoAlGiornoDelCliente",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .meseNoEf1 = 8,
     .gioMesSucc1 = 10,
     .data = d(15, 7),
     .inizio = d(31, 7),
     .scadenze = {d(10, 9), d(30, 9), d(31, 10)},
     .importi = {400, 400, 400}},
    {.nome = "MeseEsclusoSenzaGiorno",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .meseNoEf1 = 8,
     .data = d(15, 7),
     .inizio = d(31, 7),
     .scadenze = {d(30, 9), d(31, 10), d(30, 11)},
     .importi = {400, 400, 400}},
    {.nome = "MeseEsclusoGiornoFisso",
     .decorrenza = u"D"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .giornoFisso = 15,
     .meseNoEf1 = 8,
     .data = d(10, 7),
     .inizio = d(15, 7),
     .scadenze = {d(15, 9), d(15, 10), d(15, 11)},
     .importi = {400, 400, 400}},
    {.nome = "SecondoMeseEscluso",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 2,
     .meseNoEf1 = 3,
     .gioMesSucc1 = 5,
     .meseNoEf2 = 8,
     .gioMesSucc2 = 20,
     .data = d(15, 6),
     .inizio = d(30, 6),
     .scadenze = {d(31, 7), d(20, 9)},
     .importi = {600, 600}},
    {.nome = "GiornoDelClienteOltreIlMese",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .meseNoEf1 = 8,
     .gioMesSucc1 = 31,
     .data = d(15, 7),
     .inizio = d(31, 7),
     .scadenze = {d(1, 10)},
     .importi = {1200}},
    {.nome = "PagamentoAllaData",
     .numScad = 0,
     .netto = 999.996,
     .inizio = d(15, 1),
     .scadenze = {d(15, 1)},
     .importi = {1200}},
    {.nome = "IvaAParte",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .trattamIva = u"U"_s,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {200, 500, 500}},
    {.nome = "IvaAParteConUnaScadenza",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .trattamIva = u"U"_s,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2)},
     .importi = {1200}},
    {.nome = "IvaSullaPrima",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 2,
     .trattamIva = u"P"_s,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3)},
     .importi = {700, 500}},
    {.nome = "PercentualiConQuotaUguale",
     .decorrenza = u"F"_s,
     .periodicita = u"T"_s,
     .numScad = 2,
     .periodi = {1, 1},
     .percentuali = {30, 0},
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3)},
     .importi = {360, 840}},
    {.nome = "PercentualiIvaAParte",
     .decorrenza = u"F"_s,
     .periodicita = u"T"_s,
     .numScad = 3,
     .trattamIva = u"U"_s,
     .periodi = {0, 1, 2},
     .percentuali = {0, 40, 60},
     .inizio = d(31, 1),
     .scadenze = {d(31, 1), d(29, 2), d(30, 4)},
     .importi = {200, 400, 600}},
    {.nome = "PeriodoZero",
     .decorrenza = u"F"_s,
     .periodicita = u"T"_s,
     .numScad = 2,
     .periodi = {0, 2},
     .percentuali = {50, 50},
     .inizio = d(31, 1),
     .scadenze = {d(31, 1), d(31, 3)},
     .importi = {600, 600}},
    {.nome = "PercentualiCheNonFannoCento",
     .decorrenza = u"F"_s,
     .periodicita = u"T"_s,
     .numScad = 3,
     .periodi = {1, 1, 1},
     .percentuali = {20, 20, 20},
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {240, 240, 720}},
    {.nome = "GiorniPerPeriodo",
     .periodicita = u"A"_s,
     .numScad = 2,
     .periodi = {30, 30},
     .percentuali = {0, 0},
     .inizio = d(15, 1),
     .scadenze = {d(14, 2), d(15, 3)},
     .importi = {600, 600}},
    {.nome = "GiorniUguali",
     .periodicita = u"G"_s,
     .numScad = 2,
     .numGGMM = 30,
     .inizio = d(15, 1),
     .scadenze = {d(14, 2), d(15, 3)},
     .importi = {600, 600}},
    {.nome = "RestoSullUltima",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .netto = 100,
     .iva = 0,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {33.33, 33.33, 33.34}},
    {.nome = "SpesaAlMinimo",
     .numScad = 0,
     .netto = 100,
     .iva = 0,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 1.5,
     .minSpese = 2,
     .inizio = d(15, 1),
     .scadenze = {d(15, 1)},
     .importi = {102},
     .spese = {2}},
    {.nome = "SpesaAlMassimo",
     .numScad = 0,
     .netto = 100,
     .iva = 0,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 1.5,
     .maxSpese = 1,
     .inizio = d(15, 1),
     .scadenze = {d(15, 1)},
     .importi = {101},
     .spese = {1}},
    {.nome = "SpesaMinimoSopraIlMassimo",
     .numScad = 0,
     .netto = 100,
     .iva = 0,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 1.5,
     .minSpese = 2,
     .maxSpese = 1,
     .inizio = d(15, 1),
     .scadenze = {d(15, 1)},
     .importi = {102},
     .spese = {2}},
    {.nome = "SpeseCalcolateArrotondate",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 1.234,
     .arrotSpese = 0.5,
     .modoArrot = u"S"_s,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {405, 405, 405},
     .spese = {5, 5, 5}},
    {.nome = "SpeseCalcolateIvaAParte",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .trattamIva = u"U"_s,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 1,
     .arrotSpese = 0.01,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {202, 505, 505},
     .spese = {2, 5, 5}},
    {.nome = "SpeseCalcolateIvaSullaPrima",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 2,
     .trattamIva = u"P"_s,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 1,
     .arrotSpese = 0.01,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3)},
     .importi = {707, 505},
     .spese = {7, 5}},
    {.nome = "SpeseCalcolateSulResto",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 3,
     .netto = 100,
     .iva = 0,
     .tipoSpese = SpeseScadCalcolate,
     .percSpese = 10,
     .arrotSpese = 0.01,
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3), d(30, 4)},
     .importi = {36.66, 36.66, 36.67},
     .spese = {3.33, 3.33, 3.33}},
    {.nome = "SpeseFornite",
     .decorrenza = u"F"_s,
     .periodicita = u"M"_s,
     .numScad = 2,
     .tipoSpese = SpeseScadFornite,
     .speseFornite = {2, 3},
     .inizio = d(31, 1),
     .scadenze = {d(29, 2), d(31, 3)},
     .importi = {599.5, 600.5}},
    {.nome = "SpeseFornitePagamentoAllaData",
     .numScad = 0,
     .tipoSpese = SpeseScadFornite,
     .speseFornite = {2},
     .inizio = d(15, 1),
     .scadenze = {d(15, 1)},
     .importi = {1200}},
};

INSTANTIATE_TEST_SUITE_P(Scadenze, TabellaScadenze, testing::ValuesIn(casi),
                         [](const testing::TestParamInfo<CasoScad> &info) {
                             return std::string(info.param.nome);
                         });

TEST_F(Scadenze, CodiceVuotoNonDaScadenzeNeErrori)
{
    scadenze = {vb::Date(), vb::Date(45000)};
    importi = {0.0, 5.0};
    const vb::Date passata(45001);
    inizio = passata;

    calcola(u"  "_s, CasoScad{.nome = "vuoto"}, nullptr);

    EXPECT_EQ(0, numScad);
    EXPECT_EQ(1, scadenze.size());
    EXPECT_EQ(1, importi.size());
    EXPECT_EQ(passata, inizio);
    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(u""_s, errori);
}

TEST_F(Scadenze, PagamentoSconosciutoEUnErrore)
{
    cliente();
    scadenze = {vb::Date(), vb::Date(45000)};
    importi = {0.0, 5.0};

    calcola(u"XYZ"_s, CasoScad{.nome = "sconosciuto"}, nullptr);

    EXPECT_EQ(0, numScad);
    EXPECT_EQ(1, scadenze.size());
    EXPECT_EQ(1, importi.size());
    EXPECT_EQ(1, numErrori);
    EXPECT_EQ(u"Errore n°0 : Manca il pagamento con codice :XYZ in Calcolo scadenze\r\n"_s, errori);
    ASSERT_EQ(1, dettaglio.size());
    EXPECT_EQ(0, dettaglio.at(0).numero);
    EXPECT_EQ(u"Manca il pagamento con codice :XYZ"_s, dettaglio.at(0).testo);
}

TEST_F(Scadenze, ClienteSconosciutoEUnErrore)
{
    pagamento(CasoScad{.nome = "m", .decorrenza = u"F"_s, .periodicita = u"M"_s});

    CalcolaScadenze(vb::Date::fromQDate(d(15, 1)), 1000, 200, u"PAG"_s, u"04"_s, u"10"_s, u"9999"_s,
                    2, scadenze, importi, numScad, numErrori, errori, 0, Currency(), nullptr,
                    Currency(), u"A"_s, 0, 0, inizio);

    EXPECT_EQ(1, numErrori);
    EXPECT_EQ(u"Errore n°0 : Manca il cliente con codice :04-10-9999 in Calcolo scadenze\r\n"_s,
              errori);
}

TEST_F(Scadenze, PeriodicitaSconosciutaEUnErrore)
{
    cliente();
    const CasoScad c{.nome = "x", .decorrenza = u"F"_s, .periodicita = u"X"_s, .numScad = 2};
    pagamento(c);

    calcola(u"PAG"_s, c, nullptr);

    EXPECT_EQ(0, numScad);
    EXPECT_EQ(1, scadenze.size());
    EXPECT_EQ(1, importi.size());
    EXPECT_EQ(1, numErrori);
    EXPECT_EQ(u"Errore n°0 : Periodicità non valida (X) nel pagamento con codice :PAG in "
              u"Calcolo scadenze\r\n"_s,
              errori);
}

TEST_F(Scadenze, NumeroScadenzeNegativoTornaComEra)
{
    cliente();
    const CasoScad c{.nome = "neg", .periodicita = u"M"_s, .numScad = -1};
    pagamento(c);
    scadenze = {vb::Date(), vb::Date(45000)};
    const vb::Date passata(45001);
    inizio = passata;

    calcola(u"PAG"_s, c, nullptr);

    EXPECT_EQ(-1, numScad);
    EXPECT_EQ(2, scadenze.size());
    EXPECT_EQ(passata, inizio);
    EXPECT_EQ(0, numErrori);
}

TEST_F(Scadenze, CampoMancanteDiventaUnErrore)
{
    // Terms for 13 due dates: the table has no thirteenth period.
    cliente();
    const CasoScad c{.nome = "13", .decorrenza = u"F"_s, .periodicita = u"M"_s, .numScad = 13};
    pagamento(c);

    calcola(u"PAG"_s, c, nullptr);

    EXPECT_EQ(13, numScad);
    EXPECT_EQ(1, numErrori);
    ASSERT_EQ(1, dettaglio.size());
    EXPECT_EQ(3265, dettaglio.at(0).numero);
    EXPECT_TRUE(errori.startsWith(u"Errore n°3265 : "_s)) << errori.toStdString();
    EXPECT_TRUE(errori.endsWith(u" in Calcolo scadenze\r\n"_s)) << errori.toStdString();
}

TEST_F(Scadenze, SpeseForniteMancantiSonoUnErrore)
{
    cliente();
    const CasoScad c{.nome = "corte",
                     .decorrenza = u"F"_s,
                     .periodicita = u"M"_s,
                     .numScad = 2,
                     .tipoSpese = SpeseScadFornite};
    pagamento(c);
    QList<double> spese{0.0, 2.0};

    calcola(u"PAG"_s, c, &spese);

    EXPECT_EQ(1, numErrori);
    ASSERT_EQ(1, dettaglio.size());
    EXPECT_EQ(9, dettaglio.at(0).numero);
}

TEST(AccodaErroreScad, TrentaVociPoiPuntiPoiNiente)
{
    ListaErroriScad lista;
    for (int i = 0; i < 32; ++i)
        AccodaErroreScad(lista, i, u"x"_s);

    EXPECT_EQ(32, lista.iNumErrori);
    EXPECT_EQ(30, lista.sErrori.count(u"\r\n"_s));
    EXPECT_TRUE(lista.sErrori.startsWith(u"Errore n°0 : x in Calcolo scadenze\r\n"_s));
    EXPECT_TRUE(lista.sErrori.endsWith(u"Errore n°29 : x in Calcolo scadenze\r\n.............."_s));
    EXPECT_EQ(32, lista.voci.size());
}

TEST(ApplicaMinMax, LimitiSoloQuandoPositivi)
{
    struct Caso
    {
        double min, max, valore, atteso;
    };
    const Caso casi[] = {
        {2, 0, 1.5, 2},
        {0, 1, 1.5, 1},
        {2, 1, 1.5, 2},
        {0, 0, 1.5, 1.5},
        {2, 5, 3, 3},
        {2, 5, 5, 5},
        {-1, -1, -7, -7},
        // Compared at eight decimals: within them the value stays as it is.
        {2, 5, 5.000000001, 5.000000001},
        {2, 5, 1.999999999, 1.999999999},
        {2, 5, 5.00000001, 5},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(c.atteso, ApplicaMinMax(c.min, c.max, c.valore))
            << c.min << " " << c.max << " " << c.valore;
}

} // namespace
