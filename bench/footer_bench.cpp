// The footer of a 50-line invoice against its three document queries read as it reads them.

#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/SchemaDdl.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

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

// The footer's reading of its document queries, through the data-layer calls the footer makes
// and on the rows it makes them: the header's fields by name, the lines' by the positions resolved
// once per query, the expense rows' by name. Values only: what the footer computes from them is
// left out. The fixture's settings decide a few reads once: no size levels (the menu sets none),
// a payment discount on the header, one plain expense row.
struct LetturaPiede
{
    static void testata(const GestRecordset &rs, const QString &k)
    {
        for (const auto &[campo, tipo] :
             {std::pair{u"FatTest.ScoPagSuDett"_s, 0},
              std::pair{u"FattDocumenti.RegimeMargine"_s, 0}, std::pair{u"PrezziIvati"_s, 0},
              std::pair{u"Monete.NumDec"_s, 0}, std::pair{u"FatTest.Moneta"_s, 0},
              std::pair{u"PagTipi.TipoEffetto"_s, 0}, std::pair{u"FatTest.Abbuono"_s, 5},
              std::pair{u"FatTest.Acconto"_s, 5}, std::pair{u"FatTest.ScontoPag"_s, 0},
              std::pair{u"FatTest.PercRitAcc"_s, 0}})
            benchmark::DoNotOptimize(rs.Valore(k, campo, tipo));
    }

    // Every name the footer resolves on the lines query, each line's reads in the footer's order.
    static void righe(GestRecordset &rs, const QString &k)
    {
        const auto indice = [&](const QString &nome) { return rs.IndiceCampo(k, nome); };
        const int tipoRiga = indice(u"TipoRiga"_s), conto = indice(u"Conto"_s),
                  centroDiCosto = indice(u"CentroDiCosto"_s),
                  compGiornMens = indice(u"CompGiornMens"_s), dataCompDa = indice(u"DataCompDa"_s),
                  dataCompA = indice(u"DataCompA"_s), beneUsato = indice(u"BeneUsato"_s),
                  aliquota = indice(u"TabIva.Aliquota"_s), tipoIva = indice(u"TabIva.TipoIva"_s),
                  descrizioneBreve = indice(u"TabIva.DescrizioneBreve"_s),
                  descrizione = indice(u"TabIva.Descrizione"_s),
                  descrMemo = indice(u"TabIva.DescrMemo"_s),
                  applBolloEse = indice(u"TabIva.ApplBolloEse"_s),
                  artCauzione = indice(u"ArtCauzione"_s), scontoTot = indice(u"Scontotot"_s),
                  soggRitAcc = indice(u"FatDett.SoggRitAcc"_s),
                  omaggio = indice(u"FatDett.Omaggio"_s), iva = indice(u"FatDett.Iva"_s),
                  flScontoPag = indice(u"FatDett.FlScontoPag"_s), qta = indice(u"FatDett.qta"_s),
                  valTotale = indice(u"FatDett.ValTotale"_s),
                  valUnitario = indice(u"FatDett.ValUnitario"_s);
        for (const QString &nome :
             {u"FatLiv.Livello1"_s, u"FatLiv.ValTotale"_s, u"FatLiv.ValUnitario"_s})
            benchmark::DoNotOptimize(indice(nome));
        const auto leggi = [&](int i, int tipo = 0) { return rs.ValoreIndice(k, i, tipo); };
        const auto testo = [&](int i) { return leggi(i).toText(); };
        const UtilGenerali &util = UtilGenerali::istanza();
        QString ivaPrecedente;
        bool prima = true;
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            const QString tipo = testo(tipoRiga);
            benchmark::DoNotOptimize(leggi(soggRitAcc));
            if (!uguale(tipo, u"A") && !uguale(tipo, u"M"))
                continue;
            const QString dono = testo(omaggio);
            benchmark::DoNotOptimize(leggi(conto));
            benchmark::DoNotOptimize(leggi(centroDiCosto));
            const Variant giornMens = leggi(compGiornMens);
            const Variant da = leggi(dataCompDa);
            // The end of the competence period only where the period is given.
            if (!util.Vuoto(giornMens, 8) && !util.Vuoto(da, 7))
                benchmark::DoNotOptimize(leggi(dataCompA));
            const QString codice = leggi(iva).toText();
            benchmark::DoNotOptimize(leggi(beneUsato));
            benchmark::DoNotOptimize(leggi(valTotale, 5));
            benchmark::DoNotOptimize(leggi(flScontoPag));
            // The VAT code's data on the first line of each code (the lines come by code).
            if (prima || codice != ivaPrecedente) {
                for (const int i :
                     {aliquota, tipoIva, descrizioneBreve, descrizione, descrMemo, applBolloEse})
                    benchmark::DoNotOptimize(leggi(i));
                ivaPrecedente = codice;
                prima = false;
            }
            // Only goods go on to the deposit flag, the unit price and the discount steps.
            if (!uguale(dono, u"N"))
                continue;
            benchmark::DoNotOptimize(leggi(artCauzione));
            benchmark::DoNotOptimize(leggi(valUnitario, 5));
            benchmark::DoNotOptimize(leggi(qta));
            benchmark::DoNotOptimize(leggi(scontoTot));
        }
    }

    // The fields the expense phase reads on a fixed expense row, in its order.
    static void spese(GestRecordset &rs, const QString &k)
    {
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            for (const QString &campo :
                 {u"FatSpese.CassaPrev"_s, u"FatSpese.SoggRitAcc"_s, u"FatSpese.TipoAddebito"_s,
                  u"spese.gruppo"_s, u"spese.Mastro"_s, u"spese.conto"_s, u"TabIva.ApplBolloEse"_s,
                  u"Spese.AddebitoIva"_s, u"FatSpese.Iva"_s})
                benchmark::DoNotOptimize(rs.Valore(k, campo));
            benchmark::DoNotOptimize(rs.Valore(k, u"TabIva.Aliquota"_s, 6));
            for (const QString &campo :
                 {u"TabIva.DescrizioneBreve"_s, u"TabIva.Descrizione"_s, u"TabIva.DescrMemo"_s,
                  u"TabIva.TipoIva"_s, u"Spese.TipoAddebito"_s, u"FatSpese.ImportoMax"_s,
                  u"FatSpese.ImportoMin"_s, u"FatSpese.Importo"_s, u"Spese.SoggScontoPagam"_s,
                  u"Spese.RifStampa"_s})
                benchmark::DoNotOptimize(rs.Valore(k, campo));
        }
    }
};

// The footer's document queries opened in its order and read as the footer reads them, and
// nothing else: the floor of its reading. The footer also reads the stamp table (once a run
// within one) and walks the expense rows again for the pension fund; those count as its own.
void leggiQuery(benchmark::State &state, bool conSpese)
{
    Dati &d = dati();
    scCalcPiedeFat piede;
    piede.CalcPiedeFat(2026, 1, false, -1);
    const QString testa = AccessoPiedeProva::sqlTesta(piede);
    const QString dett = AccessoPiedeProva::sqlDett(piede);
    const QString spese = AccessoPiedeProva::sqlSpese(piede);
    const auto apri = [&](GestRecordset &rs, const QString &sql) {
        return rs.Apri(d.gestore, Programma().sIdDbAzienda, QString(), sql, false,
                       GestRecordset::TipoSnapshot);
    };
    for (auto _ : state) {
        GestRecordset rs;
        LetturaPiede::testata(rs, apri(rs, testa));
        LetturaPiede::righe(rs, apri(rs, dett));
        if (conSpese)
            LetturaPiede::spese(rs, apri(rs, spese));
    }
}

void BM_TreQuery(benchmark::State &state)
{
    leggiQuery(state, true);
}

void BM_QuerySenzaSpese(benchmark::State &state)
{
    leggiQuery(state, false);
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
