/*
 * Supports the print benchmarks. It copies a demo company folder into a temporary directory and
 * points the copy's INI at the copy. For as long as a CorsaAzienda lives, that copy is the
 * program's company, and prepara fills a print engine and its options for one run. Memory is read
 * from /proc/self/status: call azzeraPicco before the work and piccoMemoriaKb after it.
 * eseguiBench runs the registered benchmarks inside a GUI application.
 */
#include "AziendaBench.h"

#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "invoice_print/Zorna.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AziendaDemoFixture.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace bench {

namespace {

// Returns the first number after the field's name, e.g. "VmRSS:   1234 kB" gives 1234; 0 when the
// file cannot be opened or no line starts with the field.
long campoStatus(const char *campo)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : f.readAll().split('\n')) {
        if (riga.startsWith(campo))
            return riga.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

bool copiaAzienda(const QString &da, const QString &a)
{
    // Walks folders and files recursively, rebuilding each path relative to da under a, so empty
    // folders are copied too.
    QDirIterator it(da, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sorgente = it.next();
        const QString destinazione = QDir(a).filePath(QDir(da).relativeFilePath(sorgente));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(destinazione);
        } else {
            // The parent folder is made as well, in case the walk reaches a file before its
            // folder.
            QDir().mkpath(QFileInfo(destinazione).path());
            if (!QFile::copy(sorgente, destinazione))
                return false;
        }
    }
    // False when the copy has no teldox.ini. Otherwise every line that starts with DriveDB= is
    // rewritten to name the copy, and all other lines are kept as they were.
    QFile ini(QDir(a).filePath(u"teldox.ini"_s));
    if (!ini.open(QIODevice::ReadOnly))
        return false;
    QStringList righe = QString::fromUtf8(ini.readAll()).split(u'\n');
    ini.close();
    for (QString &riga : righe) {
        if (riga.startsWith(u"DriveDB="_s))
            riga = u"DriveDB="_s + a;
    }
    // Truncate is needed because the new text can be shorter than the old.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(righe.join(u'\n').toUtf8());
    return true;
}

long piccoMemoriaKb()
{
    // VmHWM follows clear_refs; getrusage's figure is the fall-back where it is missing.
    if (const long hwm = campoStatus("VmHWM:"); hwm > 0)
        return hwm;
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // On Linux ru_maxrss is in kB, but it counts from the process start and is not reset by
    // azzeraPicco.
    return uso.ru_maxrss;
}

long memoriaKb()
{
    return campoStatus("VmRSS:");
}

void azzeraPicco()
{
    // Memory freed before goes back to the system first, so that what follows is measured from
    // what the process really holds.
    malloc_trim(0);
    if (QFile f(u"/proc/self/clear_refs"_s); f.open(QIODevice::WriteOnly))
        f.write("5");
}

CorsaAzienda::CorsaAzienda(const QString &base)
{
    // radice is declared before cartella, so the temporary folder exists here and is removed with
    // the object. A failed copy only sets ok to false; construction goes on.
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

CorsaAzienda::~CorsaAzienda()
{
    // Uninstalls the database and resets the program state, so nothing of this run reaches the
    // next CorsaAzienda.
    GestDatabase::installa(nullptr);
    Programma() = StatoProgramma{};
}

void CorsaAzienda::prepara(Zorna &motore, OpzioniStampa &opzioni, int tipoSta, bool pdfAutom)
{
    opzioni.Sezione(u"StampaFattureFrmQuibelDir"_s);
    opzioni.StaVid(0);
    opzioni.NomeStampante(u"PDFCreator"_s);
    opzioni.DoveStampo(u"L"_s);
    opzioni.Modello(u"FATTURA"_s);
    opzioni.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(pdfAutom));
    motore.ogOpzSta = &opzioni;
    motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
    motore.oiTipoSta = tipoSta;
    motore.oiNumCopie = 1;
    motore.oiQualeEmailPec = 1;
    motore.obPdfAutom = pdfAutom;
    motore.osPdfNomeIni = u"Fattura_"_s;
    motore.osPdfNomeData = u"S"_s;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
}

QString aziendaBench(QString &motivo)
{
    const QString base = qEnvironmentVariable("SC_BENCH_AZIENDA");
    // Empty when the variable is unset or its folder has no azienda.db.
    if (base.isEmpty() || !QFileInfo::exists(QDir(base).filePath(u"azienda.db"_s))) {
        motivo = u"SC_BENCH_AZIENDA must name a folder written by "
                 u"sc-demo --crea <folder> --fatture N"_s;
        return QString();
    }
    return base;
}

int eseguiBench(int argc, char **argv, const std::function<void()> &prima,
                const std::function<void()> &dopo)
{
    // Set before QGuiApplication is built, because the platform is chosen when the application is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program's debug log (every statement, every warning) is not part of the measure.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(u"sc.*.debug=false"_s);
    benchmark::Initialize(&argc, argv);
    if (prima)
        prima();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (dopo)
        dopo();
    return 0;
}

} // namespace bench
