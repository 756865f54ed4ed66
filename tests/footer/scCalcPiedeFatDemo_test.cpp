// Whole footers of invoices of the demo company, checked by hand, and the due dates the print run
// derives from them.

#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaDemoFixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

Currency cu(double v)
{
    return Currency::fromDouble(v);
}

struct RigaIva
{
    QString iva;
    double imponibile;
    double imposta;
    bool bolli;
};

struct FatturaDemo
{
    const char *nome = nullptr;
    qint32 numRif = 0;
    double merce = 0;
    double imponibile = 0;
    double iva = 0;
    double esente = 0;
    double bolli = 0;
    double totale = 0;
    double pagare = 0;
    QList<RigaIva> riepilogo{};
    QList<QDate> scadenze{};
    QList<double> rate{};
};

void PrintTo(const FatturaDemo &f, std::ostream *os)
{
    *os << f.nome;
}

class PiedeDemo : public AziendaDemoTest, public testing::WithParamInterface<FatturaDemo>
{
};

TEST_P(PiedeDemo, PiedeEScadenze)
{
    const FatturaDemo &f = GetParam();
    scCalcPiedeFat piede;

    piede.CalcPiedeFat(2026, f.numRif, false, -1);

    ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
    EXPECT_EQ(cu(f.merce), piede.odTotMerce);
    EXPECT_EQ(cu(f.imponibile), piede.odTotImponibile);
    EXPECT_EQ(cu(f.iva), piede.odTotIva);
    EXPECT_EQ(cu(f.esente), piede.odTotEsente);
    EXPECT_EQ(cu(f.bolli), piede.odTotBolli);
    EXPECT_EQ(cu(f.totale), piede.odTotFattura);
    EXPECT_EQ(cu(f.pagare), piede.odTotPagare);
    ASSERT_EQ(f.riepilogo.size(), piede.ogIve.ocCollIva.Conteggio());
    for (int i = 0; i < f.riepilogo.size(); ++i) {
        const RigaIva &attesa = f.riepilogo.at(i);
        const scIva &iva = piede.ogIve.ocCollIva.ElementoA(i + 1);
        EXPECT_EQ(attesa.iva, iva.osIva);
        EXPECT_EQ(cu(attesa.imponibile), iva.odImpon) << attesa.iva.toStdString();
        EXPECT_EQ(cu(attesa.imposta), iva.odImpos) << attesa.iva.toStdString();
        EXPECT_EQ(attesa.bolli, iva.obIvaBolli) << attesa.iva.toStdString();
    }

    // The due dates as the print run asks them: the amount to pay less VAT, and the VAT.
    QList<vb::Date> scadenze;
    QList<double> importi;
    qint16 numScad = 0;
    qint16 numErrori = 0;
    QString errori;
    vb::Date inizio;
    QList<double> bolliScad{0.0};
    for (qint16 i = 1; i <= piede.oiSpeseScadNum(); ++i)
        bolliScad.append(piede.odSpeseScad(i));
    const qint16 modo = piede.oiSpeseScadNum() > 0 ? SpeseScadFornite : SpeseScadNessuna;
    GestRecordset rs;
    const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                              u"Select * From FatTest Where FatTest.Anno = 2026 And "
                              u"FatTest.NumRif = "_s
                                  + QString::number(f.numRif),
                              false, GestRecordset::TipoSnapshot);
    CalcolaScadenze(rs.Valore(k, u"DataRif"_s).toDate(),
                    (piede.odTotPagare - piede.odTotIva).toDouble(), piede.odTotIva.toDouble(),
                    rs.Valore(k, u"Pagamento"_s).toText(), rs.Valore(k, u"GruppoCli"_s).toText(),
                    rs.Valore(k, u"MastroCli"_s).toText(), rs.Valore(k, u"ContoCli"_s).toText(), 2,
                    scadenze, importi, numScad, numErrori, errori, modo, Currency(), &bolliScad,
                    Currency::fromDouble(0.1), u"5"_s, 0, 0, inizio);
    EXPECT_EQ(0, numErrori) << errori.toStdString();
    ASSERT_EQ(f.scadenze.size(), numScad);
    for (int i = 0; i < numScad; ++i) {
        EXPECT_EQ(f.scadenze.at(i), scadenze.at(i + 1).date());
        EXPECT_DOUBLE_EQ(f.rate.at(i), importi.at(i + 1));
    }
}

// clang-format off
const std::vector<FatturaDemo> fatture{
    // 340.00 + 423.00 + 378.00 of goods and 25.00 of transport, all at 22 %.
    {.nome = "ConSpesaDiTrasporto", .numRif = 1,
     .merce = 1141.00, .imponibile = 1166.00, .iva = 256.52, .totale = 1422.52, .pagare = 1422.52,
     .riepilogo = {{u"22"_s, 1166.00, 256.52, false}},
     .scadenze = {QDate(2026, 2, 28), QDate(2026, 3, 31), QDate(2026, 4, 30)},
     .rate = {474.17, 474.17, 474.18}},
    // Three 22 % lines: 390.00 + 352.50 + 1450.00; VAT 482.35.
    {.nome = "RiepilogativaAlVentidue", .numRif = 2,
     .merce = 2192.50, .imponibile = 2192.50, .iva = 482.35, .totale = 2674.85, .pagare = 2674.85,
     .riepilogo = {{u"22"_s, 2192.50, 482.35, false}},
     .scadenze = {QDate(2026, 2, 28), QDate(2026, 3, 31)},
     .rate = {1337.43, 1337.42}},
    // Prices with VAT, a boiler replaced in a home: the labour's 297.00 and the boiler's 297.00
    // at 10 % hold 540.00 + 54.00, the boiler's excess 1439.60 at 22 % holds 1180.00 + 259.60.
    {.nome = "PrezziIvati", .numRif = 8,
     .merce = 1720.00, .imponibile = 1720.00, .iva = 313.60, .totale = 2033.60, .pagare = 2033.60,
     .riepilogo = {{u"10"_s, 540.00, 54.00, false}, {u"22"_s, 1180.00, 259.60, false}},
     .scadenze = {QDate(2026, 3, 23)},
     .rate = {2033.60}},
    // A credit note: 42.50 at 22 %, no stamps asked.
    {.nome = "NotaDiCredito", .numRif = 9,
     .merce = 42.50, .imponibile = 42.50, .iva = 9.35, .totale = 51.85, .pagare = 51.85,
     .riepilogo = {{u"22"_s, 42.50, 9.35, false}},
     .scadenze = {QDate(2026, 3, 25)},
     .rate = {51.85}},
    // Declaration of intent: 4575.00 not taxable, above 77.47, so 2.00 of stamp under E15.
    {.nome = "DichiarazioneDIntentoConBollo", .numRif = 12,
     .merce = 4575.00, .esente = 4577.00, .bolli = 2, .totale = 4577.00, .pagare = 4577.00,
     .riepilogo = {{u"NI8C"_s, 4575.00, 0, false}, {u"E15"_s, 2, 0, true}},
     .scadenze = {QDate(2026, 4, 30), QDate(2026, 5, 31)},
     .rate = {2288.50, 2288.50}},
    // The consultancy sold to an engineer's studio: 840.00 at 22 %, nothing withheld.
    {.nome = "ConsulenzaSenzaRitenuta", .numRif = 13,
     .merce = 840.00, .imponibile = 840.00, .iva = 184.80, .totale = 1024.80, .pagare = 1024.80,
     .riepilogo = {{u"22"_s, 840.00, 184.80, false}},
     .scadenze = {QDate(2026, 4, 29)},
     .rate = {1024.80}},
    // The engineer's self-billing invoice: his fee of 840.00 subject to withholding and 4 % of it
    // to the pension fund (33.60), both at 22 %; 20 % of the fee alone withheld.
    {.nome = "RitenutaECassaPrevidenza", .numRif = 22,
     .merce = 840.00, .imponibile = 873.60, .iva = 192.19, .totale = 1065.79, .pagare = 897.79,
     .riepilogo = {{u"22"_s, 873.60, 192.19, false}},
     .scadenze = {QDate(2026, 4, 29)},
     .rate = {897.79}},
};

// clang-format on

INSTANTIATE_TEST_SUITE_P(FattureDemo, PiedeDemo, testing::ValuesIn(fatture),
                         [](const testing::TestParamInfo<FatturaDemo> &info) {
                             return std::string(info.param.nome);
                         });

} // namespace
