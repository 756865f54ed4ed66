// A whole final print at engine level on the scaled demo company (SQLite): selection, numbering,
// locks, footer, layout of the demo's model "FATTURA" and one PDF per invoice, by
// Zorna::AvviaStampa as the print window starts it.
//
// The company is the folder the demo generator writes (sc-demo --crea <folder> --fatture N),
// named by SC_BENCH_AZIENDA; each run works on a fresh copy of it. One size per process: run
// it once on a folder of 1,000 invoices and once on one of 10,000, from an optimised build (see
// bench/README.md).
#include "AziendaBench.h"
#include "invoice_print/Zorna.h"
#include "suite/print/lavoro/OpzioniStampa.h"

#include <QDir>
#include <QDirIterator>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

qsizetype contaPdf(const QString &cartella)
{
    qsizetype n = 0;
    QDirIterator it(cartella, {u"*.pdf"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

/// The final print of every unprinted invoice at 31/03/2026 to the virtual PDF printer, one PDF
/// per invoice in the company's PDF folder; the run's unexpected errors.
QString stampa(bench::CorsaAzienda &corsa)
{
    OpzioniStampa opzioni;
    Zorna motore;
    corsa.prepara(motore, opzioni, 1, true);
    motore.AvviaStampa();
    return motore.msErrori;
}

void BM_StampaFinale(benchmark::State &state)
{
    QString motivo;
    const QString base = bench::aziendaBench(motivo);
    if (base.isEmpty()) {
        state.SkipWithError(motivo.toStdString().c_str());
        return;
    }
    qsizetype fatture = 0;
    QString errori;
    for (auto _ : state) {
        state.PauseTiming();
        auto corsa = std::make_unique<bench::CorsaAzienda>(base);
        if (!corsa->ok) {
            state.SkipWithError("cannot copy the company folder");
            return;
        }
        state.ResumeTiming();
        errori = stampa(*corsa);
        state.PauseTiming();
        fatture += contaPdf(QDir(corsa->cartella).filePath(u"pdf"_s));
        corsa.reset();
        state.ResumeTiming();
    }
    state.counters["fatture"] = double(fatture) / double(state.iterations());
    // Seconds per invoice: the inverse of a rate over the invoices printed.
    state.counters["s_per_fattura"] = benchmark::Counter(
        double(fatture), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["picco_MB"] = double(bench::piccoMemoriaKb()) / 1024.0;
    if (!errori.isEmpty())
        state.SkipWithError(("run errors: " + errori.left(500).toStdString()).c_str());
}
BENCHMARK(BM_StampaFinale)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::eseguiBench(argc, argv);
}
