// The footer of a 50-line invoice against the time of its three document queries alone.

#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/SchemaDdl.h"
#include "suite/menu/MenuClient.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>

using namespace Qt::Literals::StringLiterals;

/// Reaches the calculator's query texts.
struct AccessoPiedeProva
{
    static QString sqlTesta(const scCalcPiedeFat &p)
    {
        QString sql;
        p.PrepSqlTestaPiede(sql);
        return sql;
    }
    static QString sqlDett(const scCalcPiedeFat &p)
    {
        QString sql;
        p.PrepSqlDettPiede(sql, false);
        return sql;
    }
    static QString sqlSpese(const scCalcPiedeFat &p)
    {
        QString sql;
        p.PrepSqlSpesePiede(sql);
        return sql;
    }
};

namespace {

constexpr int Righe = 50;

// A menu that has nothing configured: every named value reads as empty, every personal
// parameter as not set.
class MenuVuoto final : public MenuClient
{
public:
    void Connetti(const QString &, const QString &, const QString &) override {}
    Variant InviaComando(const QString &, const QString &, Variant &) override { return {}; }
    void InviaRichiesta(const QString &, const QString &) override {}
    Variant LeggiValore(const QString &nome, Variant &predefinito) override
    {
        return nome.startsWith(u"Personal."_s) ? Variant(u"§ç~$!^"_s) : predefinito;
    }
    Variant LeggiValoreTipo(const QString &, int, bool) override { return {}; }
    void ScriviValore(const QString &, Variant &) override {}
    QString FileIni() override { return {}; }
    vb::Date DataLavoro() override { return {}; }
    QString NomeTerminale() override { return {}; }
    QString Utente() override { return {}; }
    DatiLancioMenu DatiLancio() override { return {}; }
    void ConfermaAttivazione(const QString &) override {}
    void RegistraPassaA(const QString &, const QString &, const QString &) override {}
    void RestituisciControllo(const QString &, const QString &, const QString &) override {}
    void PortaInPrimoPiano(const QString &) override {}
    void FormChiusa(const QString &) override {}
    void Disconnetti() override {}
};

// A company database with one invoice of 50 lines over three VAT codes, four revenue accounts,
// two cost centres, discount chains, gifts and a payment discount; built once for the run.
class Dati
{
public:
    Dati()
    {
        percorso = cartella.filePath(u"azienda.sqlite"_s);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench_piede"_s);
            db.setDatabaseName(percorso);
            db.open();
            QSqlQuery q(db);
            const SchemaDdl::Schema schema =
                SchemaDdl::analizza(SchemaDdl::schemaNeutro(u"company"_s));
            db.transaction();
            for (const QString &sql : SchemaDdl::istruzioni(schema, SchemaDdl::Dialetto::Sqlite))
                q.exec(sql);
            for (const char *sql : {
                     "INSERT INTO Monete (Moneta, NumDec) VALUES ('Euro', 2)",
                     "INSERT INTO TabIva (Iva, Descrizione, DescrizioneBreve, TipoIva, Aliquota) "
                     "VALUES ('22', 'IVA 22%', 'IVA 22%', '0', 22), "
                     "('10', 'IVA 10%', 'IVA 10%', '0', 10), "
                     "('ES10', 'Esente art. 10', 'Esente', '3', 0)",
                     "INSERT INTO FattDocumenti (FattDocumento, Segno) VALUES ('FT', '+')",
                     "INSERT INTO PagTipi (PagTipo, TipoEffetto) VALUES ('RB', '1')",
                     "INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad) VALUES ('RB', 'RB', 3)",
                     "INSERT INTO FatTest (Anno, NumRif, FattDocumento, GruppoCli, MastroCli, "
                     "ContoCli, Pagamento, Moneta, PrezziIvati, ScontoPag, Acconto, Abbuono, "
                     "Bolli) VALUES (2026, 1, 'FT', '04', '10', '0001', 'RB', 'Euro', 'N', '2', "
                     "100, 0.5, 'N')",
                     "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, TipoAddebito, "
                     "Importo) VALUES (2026, 1, 1, 'TRA', '22', 'I', 25)",
                 })
                q.exec(QString::fromLatin1(sql));
            q.prepare(
                u"INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Qta, "
                u"ValUnitario, ValTotale, ScontoTot, FlScontoPag, Iva, Omaggio, "
                u"SoggRitAcc, GruppoVen, MastroVen, ContoVen, CentroDiCosto) "
                u"VALUES (2026, 1, ?, ?, 'A', ?, ?, ?, ?, 'S', ?, ?, 'N', '60', '10', ?, ?)"_s);
            const QStringList iva = {u"22"_s, u"10"_s, u"22"_s, u"ES10"_s};
            for (int i = 1; i <= Righe; ++i) {
                const double qta = i % 7 + 1;
                const double prezzo = 3.17 * i + 0.05;
                const QString sconto = i % 3 == 0 ? u"10+5"_s : i % 5 == 0 ? u"20"_s : QString();
                q.addBindValue(i);
                q.addBindValue(i);
                q.addBindValue(qta);
                q.addBindValue(prezzo);
                q.addBindValue(qta * prezzo * (sconto.isEmpty() ? 1.0 : 0.85));
                q.addBindValue(sconto);
                q.addBindValue(iva.at(i % iva.size()));
                q.addBindValue(i % 17 == 0 ? u"I"_s : u"N"_s);
                q.addBindValue(u"000%1"_s.arg(i % 4 + 1));
                q.addBindValue(i % 2 ? u"CC1"_s : u"CC2"_s);
                q.exec();
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(u"bench_piede"_s);
        Programma() = StatoProgramma{};
        Programma().ogMenuClient = &menu;
        Programma().sIdDbAzienda = gestore.ApriDatabase(percorso);
        GestDatabase::installa(&gestore);
    }

    QTemporaryDir cartella;
    QString percorso;
    MenuVuoto menu;
    GestDatabase gestore;
};

Dati &dati()
{
    static Dati d;
    return d;
}

void BM_CalcPiedeFat(benchmark::State &state)
{
    dati();
    scCalcPiedeFat piede;
    for (auto _ : state) {
        piede.CalcPiedeFat(2026, 1, false, -1);
        benchmark::DoNotOptimize(piede.odTotPagare);
    }
    if (piede.oiNumErrori != 0)
        state.SkipWithError(piede.osErrori.toStdString().c_str());
}

// The same within a run of documents, which keeps the tables a run never writes.
void BM_CalcPiedeFatRun(benchmark::State &state)
{
    dati();
    scCalcPiedeFat piede;
    piede.ConservaTabelle(true);
    for (auto _ : state) {
        piede.CalcPiedeFat(2026, 1, false, -1);
        benchmark::DoNotOptimize(piede.odTotPagare);
    }
    if (piede.oiNumErrori != 0)
        state.SkipWithError(piede.osErrori.toStdString().c_str());
}

// The queries the calculation opens, each read to its end, and nothing else.
void apriQuery(benchmark::State &state, const QStringList &testi)
{
    Dati &d = dati();
    for (auto _ : state) {
        GestRecordset rs;
        for (const QString &sql : testi) {
            const QString k = rs.Apri(d.gestore, Programma().sIdDbAzienda, QString(), sql, false,
                                      GestRecordset::TipoSnapshot);
            for (; !rs.FineRecord(k); rs.Successivo(k))
                benchmark::DoNotOptimize(k);
        }
    }
}

QStringList testiQuery(bool conSpese)
{
    dati();
    scCalcPiedeFat piede;
    piede.CalcPiedeFat(2026, 1, false, -1);
    QStringList testi = {AccessoPiedeProva::sqlTesta(piede), AccessoPiedeProva::sqlDett(piede)};
    if (conSpese)
        testi.append(AccessoPiedeProva::sqlSpese(piede));
    return testi;
}

void BM_TreQuery(benchmark::State &state)
{
    apriQuery(state, testiQuery(true));
}

void BM_QuerySenzaSpese(benchmark::State &state)
{
    apriQuery(state, testiQuery(false));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The data layer logs every statement at debug level: not part of what is measured.
    QLoggingCategory::setFilterRules(u"sc.*.debug=false"_s);
    // SC_BENCH_ITERAZIONI=n runs each case exactly n times, so that an instruction count
    // (valgrind's callgrind) divides by a known number of runs.
    const int iterazioni = qEnvironmentVariableIntValue("SC_BENCH_ITERAZIONI");
    for (const auto &[nome, caso] : {std::pair{"BM_CalcPiedeFat", &BM_CalcPiedeFat},
                                     std::pair{"BM_CalcPiedeFatRun", &BM_CalcPiedeFatRun},
                                     std::pair{"BM_TreQuery", &BM_TreQuery},
                                     std::pair{"BM_QuerySenzaSpese", &BM_QuerySenzaSpese}}) {
        auto *b = benchmark::RegisterBenchmark(nome, caso)->Unit(benchmark::kMicrosecond);
        if (iterazioni > 0)
            b->Iterations(iterazioni);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Programma() = StatoProgramma{};
    GestDatabase::ripristina();
    return EXIT_SUCCESS;
}
