// A whole final print at engine level on the scaled demo company (SQLite): selection, numbering,
// locks, footer, layout of the demo's model "FATTURA" and one PDF per invoice, by
// Zorna::AvviaStampa as the print window starts it.
//
// The company is the folder the demo generator writes (sc-demo --crea <folder> --fatture N),
// named by SC_BENCH_AZIENDA; each run works on a fresh copy of it. One size per process: run
// it once on a folder of 1,000 invoices and once on one of 10,000, from an optimised build (see
// bench/README.md).
#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AziendaDemoFixture.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

long piccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

/// Copies the company folder (files and subfolders) and points its INI file's DriveDB at the
/// copy.
bool copiaAzienda(const QString &da, const QString &a)
{
    QDirIterator it(da, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sorgente = it.next();
        const QString destinazione = QDir(a).filePath(QDir(da).relativeFilePath(sorgente));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(destinazione);
        } else {
            QDir().mkpath(QFileInfo(destinazione).path());
            if (!QFile::copy(sorgente, destinazione))
                return false;
        }
    }
    QFile ini(QDir(a).filePath(u"teldox.ini"_s));
    if (!ini.open(QIODevice::ReadOnly))
        return false;
    QStringList righe = QString::fromUtf8(ini.readAll()).split(u'\n');
    ini.close();
    for (QString &riga : righe) {
        if (riga.startsWith(u"DriveDB="_s))
            riga = u"DriveDB="_s + a;
    }
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(righe.join(u'\n').toUtf8());
    return true;
}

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

/// A fresh copy of the company, made the program's.
class Corsa
{
public:
    explicit Corsa(const QString &base)
    {
        cartella = radice.filePath(u"azienda"_s);
        ok = copiaAzienda(base, cartella);
        Programma() = StatoProgramma{};
        // The stand-in's record of every call would grow with the run; the program keeps none.
        menu.annotaChiamate = false;
        Programma().ogMenuClient = &menu;
        sc_test::UsaAziendaDemo(cartella, menu, db);
        Programma().sIdDbMenu = db.ApriDatabase(QDir(cartella).filePath(u"menu.db"_s));
        Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2026, 3, 31));
        menu.dataLavoro = Programma().gtDataLavoro;
        percorsiIni().principale = QDir(cartella).filePath(u"teldox.ini"_s);
    }
    ~Corsa()
    {
        GestDatabase::installa(nullptr);
        Programma() = StatoProgramma{};
    }

    /// The final print of every unprinted invoice at 31/03/2026 to the virtual PDF printer, one
    /// PDF per invoice in the company's PDF folder.
    void stampa()
    {
        OpzioniStampa opzioni;
        opzioni.Sezione(u"StampaFattureFrmQuibelDir"_s);
        opzioni.StaVid(0);
        opzioni.NomeStampante(u"PDFCreator"_s);
        opzioni.DoveStampo(u"L"_s);
        opzioni.Modello(u"FATTURA"_s);
        opzioni.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(true));
        Zorna motore;
        motore.ogOpzSta = &opzioni;
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiTipoSta = 1;
        motore.oiNumCopie = 1;
        motore.oiQualeEmailPec = 1;
        motore.obPdfAutom = true;
        motore.osPdfNomeIni = u"Fattura_"_s;
        motore.osPdfNomeData = u"S"_s;
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        motore.AvviaStampa();
        // The posting seam's warning is expected on every invoice; anything else is a fault.
        for (const QString &riga : motore.msErrori.split(u'\n', Qt::SkipEmptyParts)) {
            if (!riga.contains(u"da registrare"_s))
                errori += riga + u'\n';
        }
    }

    QTemporaryDir radice;
    QString cartella;
    QString errori;
    bool ok = false;
    FakeMenuClient menu;
    FakeMessageService messaggi;
    GestDatabase db;
};

void BM_StampaFinale(benchmark::State &state)
{
    const QString base = qEnvironmentVariable("SC_BENCH_AZIENDA");
    if (base.isEmpty() || !QFileInfo::exists(QDir(base).filePath(u"azienda.db"_s))) {
        state.SkipWithError("SC_BENCH_AZIENDA must name a folder written by "
                            "sc-demo --crea <folder> --fatture N");
        return;
    }
    qsizetype fatture = 0;
    QString errori;
    for (auto _ : state) {
        state.PauseTiming();
        auto corsa = std::make_unique<Corsa>(base);
        if (!corsa->ok) {
            state.SkipWithError("cannot copy the company folder");
            return;
        }
        state.ResumeTiming();
        corsa->stampa();
        state.PauseTiming();
        fatture += contaPdf(QDir(corsa->cartella).filePath(u"pdf"_s));
        errori = corsa->errori;
        corsa.reset();
        state.ResumeTiming();
    }
    state.counters["fatture"] = double(fatture) / double(state.iterations());
    // Seconds per invoice: the inverse of a rate over the invoices printed.
    state.counters["s_per_fattura"] = benchmark::Counter(
        double(fatture), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["picco_MB"] = double(piccoMemoriaKb()) / 1024.0;
    if (!errori.isEmpty())
        state.SkipWithError(("run errors: " + errori.left(500).toStdString()).c_str());
}
BENCHMARK(BM_StampaFinale)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The layout engine measures text: a GUI application, on the offscreen platform by default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program's debug log (every statement, every warning) is not part of the measure.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(u"sc.*.debug=false"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
