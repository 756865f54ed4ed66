// The e-invoice extraction at engine level on the scaled demo company (SQLite): a pre-print and a
// final run over every unprinted invoice, against the floors of what they must do anyway.
//
// One size per process: SC_BENCH_FATTURE invoices of 10 lines are added to the demo company
// (default 10,000). SC_BENCH_AZIENDA may name a company made beforehand for the same size
// (sc-demo --crea <folder> --fatture N), which is then copied and never made again.
// SC_BENCH_PRIME=K limits the pre-print and final runs to the first K invoices of their selection
// (the run's own "at most" bound, at most 32,767), so that the same invoices can be measured in
// companies of different sizes. With SC_TEST_PG_DSN naming a PostgreSQL server started by
// scripts/pgtest.sh ("sc_pg_start durevole" for the benchmarks' durable one), BM_PrestampaPostgres
// and BM_FinalePostgres run the same pre-print and final run on a copy of the company in a schema
// of that server. Run it from an optimised build, see bench/README.md.
#include "AziendaBench.h"
#include "AziendaDemo.h"
#include "ScalaDemo.h"
#include "aziendaPostgres.h"
#include "common/fileIntero.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "support/AziendaDemoFixture.h"
#include "support/ControlloGiacenze.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

// The floor of the run's statements needs the exact values the run bound: SQLite's expanded
// text of a statement gives reals to 15 digits only. While `realiAttivi` is set, each real bound
// is kept by statement and place before it goes to SQLite's own function.
namespace {
bool realiAttivi = false;
QHash<QPair<sqlite3_stmt *, int>, double> &realiLegati()
{
    static QHash<QPair<sqlite3_stmt *, int>, double> r;
    return r;
}
} // namespace

extern "C" int sqlite3_bind_double(sqlite3_stmt *s, int i, double v)
{
    using Funzione = int (*)(sqlite3_stmt *, int, double);
    static const auto originale =
        reinterpret_cast<Funzione>(dlsym(RTLD_NEXT, "sqlite3_bind_double"));
    if (realiAttivi) [[unlikely]]
        realiLegati().insert({s, i}, v);
    return originale(s, i, v);
}

namespace {

class Motore final : public ScaFat
{
public:
    using ScaFat::ChiudiEstrazione;
};

/// What the process held when the benchmark's peak started, in kB.
long memoriaIniziale = 0;

/// Starts a new peak of resident memory from what the process holds once freed memory is given
/// back, so that each benchmark reports its own (Linux).
void azzeraPicco()
{
    bench::azzeraPicco();
    memoriaIniziale = bench::memoriaKb();
}

int fatture()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SC_BENCH_FATTURE", &ok);
    return ok && n > 0 ? n : 10000;
}

/// The bound of SC_BENCH_PRIME, or 0 for every invoice.
qint16 prime()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SC_BENCH_PRIME", &ok);
    if (!ok || n <= 0)
        return 0;
    if (n > std::numeric_limits<qint16>::max())
        qFatal("SC_BENCH_PRIME: at most %d", int(std::numeric_limits<qint16>::max()));
    return qint16(n);
}

/// The documents a run must write: every added invoice, or the first ones when bounded.
int attesi()
{
    return prime() > 0 ? std::min(int(prime()), fatture()) : fatture();
}

/// The scaled demo company, built once, and what the final run leaves for the floors.
struct Dati
{
    QTemporaryDir radice;
    QString base;            ///< the scaled company, never run on
    qint64 commitFinale = 0; ///< commits the final run made
    QString uscitaFinale;    ///< the final run's output folder
    QList<int> numeriFinale; ///< the invoices the final run wrote
    QString dbFinale;        ///< the final run's company file, after the run
    /// The final run's row changes in the posting's tables, in their order, and its commits
    /// between them (see Registro).
    std::vector<quint64> mosse;
    QList<QByteArray> tabelle; ///< the tables that mosse name by index

    Dati()
    {
        base = qEnvironmentVariable("SC_BENCH_AZIENDA");
        if (!base.isEmpty()) {
            if (!QFileInfo::exists(QDir(base).filePath(u"azienda.db"_s)))
                qFatal("SC_BENCH_AZIENDA must name a folder written by sc-demo --crea <folder> "
                       "--fatture N");
            return;
        }
        base = radice.filePath(u"base"_s);
        AziendaDemo::crea(base, false);
        ScalaDemo scala;
        scala.fatture = fatture();
        scala.scala(base);
    }
};

Dati &dati()
{
    static Dati d;
    return d;
}

/// A fresh copy of the scaled company, made the program's, with its own output folder.
class Corsa
{
public:
    /// nomeDb, when given, is the company database (an ODBC name) instead of the folder's file.
    explicit Corsa(const QString &nome, const QString &nomeDb = QString())
    {
        cartella = dati().radice.filePath(nome);
        QDir().mkpath(cartella);
        for (const QString &f : QDir(dati().base).entryList(QDir::Files))
            QFile::copy(QDir(dati().base).filePath(f), QDir(cartella).filePath(f));
        uscita = QDir(cartella).filePath(u"uscita"_s);
        QDir().mkpath(uscita);
        qputenv("SC_OUTPUT_DIR", uscita.toUtf8());
        Programma() = StatoProgramma{};
        // The stand-in's record of every call would grow with the run; the program keeps none.
        menu.annotaChiamate = false;
        Programma().ogMenuClient = &menu;
        if (nomeDb.isEmpty())
            sc_test::ApriAziendaDemo(cartella, menu, db);
        else
            sc_test::UsaAziendaDemo(cartella, menu, db, nomeDb);
        menu.dataLavoro = vb::Date::fromQDate(QDate(2026, 3, 31));
    }
    ~Corsa()
    {
        GestDatabase::installa(nullptr);
        Programma() = StatoProgramma{};
    }

    /// The engine's own SQLite connection (to count its commits).
    sqlite3 *connessione() const
    {
        const QString percorso = QDir(cartella).filePath(u"azienda.db"_s);
        for (const QString &nome : QSqlDatabase::connectionNames()) {
            const QSqlDatabase c = QSqlDatabase::database(nome, false);
            if (c.databaseName() == percorso) {
                const QVariant h = c.driver()->handle();
                if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                    return *static_cast<sqlite3 *const *>(h.constData());
            }
        }
        return nullptr;
    }

    /// One extraction over every unprinted invoice at 31/03/2026: 0 pre-print, 1 final.
    void estrai(qint16 tipo)
    {
        Motore motore;
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiTipoSta = tipo;
        motore.oiVersione = 2;
        motore.oiMaxFatture = prime();
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        motore.AvviaStampa();
        errori = motore.msErrori;
        motore.ChiudiEstrazione();
    }

    /// Counted as the folder is walked: a list of every file would weigh in the run's peak
    /// memory, about 1 KB a document.
    qsizetype documenti(const QString &filtro) const
    {
        qsizetype n = 0;
        for (QDirIterator it(uscita, {filtro}, QDir::Files); it.hasNext(); it.next())
            ++n;
        return n;
    }

    QString cartella;
    QString uscita;
    QString errori;
    FakeMenuClient menu;
    FakeMessageService messaggi;
    GestDatabase db;
};

void esito(benchmark::State &state, qsizetype documenti, const QString &errori)
{
    state.counters["documenti"] = double(documenti);
    state.counters["doc_al_s"] = benchmark::Counter(double(documenti), benchmark::Counter::kIsRate);
    const long picco = bench::piccoMemoriaKb();
    state.counters["picco_MB"] = double(picco) / 1024.0;
    state.counters["inizio_MB"] = double(memoriaIniziale) / 1024.0;
    state.counters["sopra_MB"] = double(picco - memoriaIniziale) / 1024.0;
    if (documenti < attesi())
        state.SkipWithError(("documents missing: " + errori.left(500).toStdString()).c_str());
}

void BM_Prestampa(benchmark::State &state)
{
    Corsa corsa(u"prestampa"_s);
    azzeraPicco();
    for (auto _ : state)
        corsa.estrai(0);
    esito(state, corsa.documenti(u"*.xml"_s) + corsa.documenti(u"*.hub"_s), corsa.errori);
}

/// Copies every row of the scaled company's SQLite file into the tables of a company database
/// made from the schema on PostgreSQL (copiaRigheAzienda, which vacuums and analyses them after).
void copiaSuPostgres(const QString &fileSqlite, sc_test::TestDb &pg)
{
    const QString nome = u"bench_copia"_s;
    {
        QSqlDatabase da = QSqlDatabase::addDatabase(u"QSQLITE"_s, nome);
        da.setDatabaseName(fileSqlite);
        if (!da.open())
            qFatal("cannot open %s", qPrintable(fileSqlite));
        const QString errore = copiaRigheAzienda(da, pg.database(), true);
        if (!errore.isEmpty())
            qFatal("%s", qPrintable(errore));
    }
    QSqlDatabase::removeDatabase(nome);
}

/// The scaled company copied into a schema of the PostgreSQL server that SC_TEST_PG_DSN names;
/// null, the benchmark skipped with the reason, when there is none.
std::unique_ptr<sc_test::TestDb> aziendaPostgres(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("SC_TEST_PG_DSN")) {
        state.SkipWithError("SC_TEST_PG_DSN is not set: no PostgreSQL server");
        return nullptr;
    }
    auto pg = std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda,
                                                sc_test::TestDb::Motore::Postgres);
    if (pg->percorso().isEmpty()) {
        state.SkipWithError("the PostgreSQL server does not answer");
        return nullptr;
    }
    copiaSuPostgres(QDir(dati().base).filePath(u"azienda.db"_s), *pg);
    // The copy's own statements stay out of the run's statistics.
    if (pg->prova(u"SELECT pg_stat_statements_reset()"_s).isValid())
        qInfo("pg_stat_statements not loaded: the plans are not counted");
    return pg;
}

/// The server's count of the run's statements (pg_stat_statements, when the server loads it):
/// the shapes run at least once a document, and the most plans any of them was given, which is
/// 1 when each is planned once per run; the server plans a prepared statement again when a
/// table under it is vacuumed or analysed (manutenzioni_auto: autovacuum's passes meanwhile).
void pianiPostgres(benchmark::State &state, sc_test::TestDb &pg, qsizetype documenti)
{
    if (documenti <= 0)
        return;
    QSqlQuery q(pg.database());
    if (!q.exec(u"SELECT count(*), max(plans), sum(calls) FROM pg_stat_statements WHERE calls >= "
                u"%1 AND query NOT LIKE 'SELECT pg_stat_statements%'"_s.arg(documenti))
        || !q.next())
        return;
    state.counters["forme_per_doc"] = q.value(0).toDouble();
    state.counters["piani_max"] = q.value(1).toDouble();
    state.counters["esecuzioni"] = q.value(2).toDouble();
    // The server's own time over the whole run: its executions and its planning, in seconds.
    if (q.exec(u"SELECT sum(total_exec_time), sum(total_plan_time), sum(calls) FROM "
               u"pg_stat_statements WHERE query NOT LIKE 'SELECT pg_stat_statements%'"_s)
        && q.next()) {
        state.counters["server_s"] = q.value(0).toDouble() / 1000.0;
        state.counters["piani_s"] = q.value(1).toDouble() / 1000.0;
        state.counters["istruzioni"] = q.value(2).toDouble();
    }
    // The shapes planned more than once, on the error stream.
    if (q.exec(u"SELECT calls, plans, left(regexp_replace(query, '\\s+', ' ', 'g'), 160) FROM "
               u"pg_stat_statements WHERE plans > 1 ORDER BY plans DESC LIMIT 10"_s)) {
        while (q.next())
            qInfo("planned %d times, run %d times: %s", q.value(1).toInt(), q.value(0).toInt(),
                  qPrintable(q.value(2).toString()));
    }
    if (q.exec(u"SELECT pg_stat_force_next_flush()"_s)
        && q.exec(u"SELECT sum(autovacuum_count + autoanalyze_count) FROM pg_stat_user_tables"_s)
        && q.next())
        state.counters["manutenzioni_auto"] = q.value(0).toDouble();
}

/// The pre-print on the same company copied into a PostgreSQL server.
void BM_PrestampaPostgres(benchmark::State &state)
{
    const auto pg = aziendaPostgres(state);
    if (!pg)
        return;
    qsizetype documenti = 0;
    {
        Corsa corsa(u"prestampa-postgres"_s, pg->percorso());
        azzeraPicco();
        for (auto _ : state)
            corsa.estrai(0);
        documenti = corsa.documenti(u"*.xml"_s) + corsa.documenti(u"*.hub"_s);
        esito(state, documenti, corsa.errori);
    }
    pianiPostgres(state, *pg, documenti);
}

/// The final run on the same company copied into a PostgreSQL server.
void BM_FinalePostgres(benchmark::State &state)
{
    const auto pg = aziendaPostgres(state);
    if (!pg)
        return;
    qsizetype documenti = 0;
    {
        Corsa corsa(u"finale-postgres"_s, pg->percorso());
        azzeraPicco();
        for (auto _ : state)
            corsa.estrai(1);
        documenti = corsa.documenti(u"*.hub"_s);
        esito(state, documenti, corsa.errori);
    }
    pianiPostgres(state, *pg, documenti);
}

/// The tables whose rows the posting changes for good: movements, the articles' progressives,
/// costs, supplier data and prices, the commissions. Its scratch tables (MovMag...App) and the
/// numbering, lock and hub tables (FatTest, LibriIva, LockGest, FatTestFE) are left out: the
/// durable floor holds the latter's synced commits.
bool tabellaRegistrazione(const char *nome)
{
    const QByteArray t(nome);
    if (t.endsWith("App"))
        return false;
    return t.startsWith("MovMag") || t.startsWith("Articoli") || t.startsWith("ArtListini")
           || t.startsWith("FattProv");
}

/// What the final run's hooks record: its commits, and each change of a posting table's row as
/// one word (the row's rowid, the table's index, the kind: 0 insert, 1 delete, 2 update) with a
/// word of kind 3 where a commit follows a change.
struct Registro
{
    enum Tipo : quint64
    {
        Inserimento = 0,
        Cancellazione = 1,
        Modifica = 2,
        Commit = 3
    };
    qint64 commit = 0;
    std::vector<quint64> mosse;
    QList<QByteArray> tabelle;

    static quint64 parola(qint64 rowid, qsizetype tabella, Tipo tipo)
    {
        return (quint64(rowid) << 10) | (quint64(tabella) << 2) | tipo;
    }
};

int contaCommit(void *registro)
{
    auto *r = static_cast<Registro *>(registro);
    ++r->commit;
    if (!r->mosse.empty() && (r->mosse.back() & 3) != Registro::Commit)
        r->mosse.push_back(Registro::Commit);
    return 0;
}

/// SC_BENCH_ISTRUZIONI=1: every statement the final run steps, by its prepared text: runs, the
/// virtual machine's steps, full-scan steps and time, listed after the run by steps.
struct ProfiloIstruzioni
{
    struct Voce
    {
        qint64 volte = 0, passi = 0, scansioni = 0, ns = 0;
    };
    QHash<QByteArray, Voce> voci;

    static int traccia(unsigned tipo, void *profilo, void *p, void *x)
    {
        if (tipo != SQLITE_TRACE_PROFILE)
            return 0;
        auto *stmt = static_cast<sqlite3_stmt *>(p);
        Voce &v = static_cast<ProfiloIstruzioni *>(profilo)->voci[QByteArray(sqlite3_sql(stmt))];
        ++v.volte;
        v.ns += *static_cast<const sqlite3_int64 *>(x);
        v.passi += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        v.scansioni += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        return 0;
    }

    void elenca() const
    {
        QList<QPair<qint64, QByteArray>> ordine;
        for (auto it = voci.cbegin(); it != voci.cend(); ++it)
            ordine.append({it.value().passi, it.key()});
        std::sort(ordine.begin(), ordine.end(), std::greater<>());
        for (const auto &[passi, testo] : std::as_const(ordine)) {
            const Voce &v = voci.value(testo);
            qInfo("istruzione: %lld volte, %lld passi, %lld in scansione, %.1f ms: %s", v.volte,
                  v.passi, v.scansioni, double(v.ns) / 1e6, testo.left(400).constData());
        }
    }
};

void annotaModifica(void *registro, int tipo, const char *, const char *tabella,
                    sqlite3_int64 rowid)
{
    if (!tabellaRegistrazione(tabella))
        return;
    auto *r = static_cast<Registro *>(registro);
    qsizetype i = 0;
    while (i < r->tabelle.size() && qstrcmp(r->tabelle.at(i), tabella) != 0)
        ++i;
    if (i == r->tabelle.size()) {
        Q_ASSERT(i < 256);
        r->tabelle.append(QByteArray(tabella));
    }
    const Registro::Tipo t = tipo == SQLITE_INSERT   ? Registro::Inserimento
                             : tipo == SQLITE_DELETE ? Registro::Cancellazione
                                                     : Registro::Modifica;
    r->mosse.push_back(Registro::parola(rowid, i, t));
}

/// The stock check's discrepancies of a company file, once each, on the error stream.
qsizetype scartiGiacenze(const QString &file, const char *cosa)
{
    const QStringList scarti = sc_test::ControlloGiacenze(file);
    for (const QString &riga : scarti.mid(0, 10))
        qInfo("%s: %s", cosa, qPrintable(riga.left(200)));
    return scarti.size();
}

/// The final run, which numbers, locks, posts each invoice's movement (a summary invoice's
/// delivery-note movements re-valued and posted again), writes the commissions and marks the
/// invoice for the hub. Counted: its commits (SQLite's commit hook), the menu's calls an invoice
/// (each a round trip to the menu program in the real program) and among them the reads of
/// "Mag.GesTaglie", the stock lines an invoice posted; untimed after the run, the stock check's
/// discrepancies against the company's own before it.
void BM_Finale(benchmark::State &state)
{
    Corsa corsa(u"finale"_s);
    Registro registro;
    sqlite3 *h = corsa.connessione();
    if (h) {
        sqlite3_commit_hook(h, contaCommit, &registro);
        sqlite3_update_hook(h, annotaModifica, &registro);
    }
    ProfiloIstruzioni profilo;
    const bool profila = h && qEnvironmentVariableIntValue("SC_BENCH_ISTRUZIONI") > 0;
    if (profila)
        sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, ProfiloIstruzioni::traccia, &profilo);
    const qint64 chiamate = corsa.menu.numeroChiamate;
    const int taglie = corsa.menu.letture(u"Mag.GesTaglie"_s);
    // Each call as text, to list them by kind after the run (memory grows with the run).
    const bool elencaChiamate = qEnvironmentVariableIntValue("SC_BENCH_CHIAMATE") > 0;
    corsa.menu.annotaChiamate = elencaChiamate;
    corsa.menu.chiamate.clear();
    azzeraPicco();
    for (auto _ : state)
        corsa.estrai(1);
    if (h) {
        sqlite3_commit_hook(h, nullptr, nullptr);
        sqlite3_update_hook(h, nullptr, nullptr);
    }
    if (profila) {
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        profilo.elenca();
    }
    const qint64 commit = registro.commit;
    dati().commitFinale = commit;
    dati().mosse = std::move(registro.mosse);
    dati().tabelle = registro.tabelle;
    dati().uscitaFinale = corsa.uscita;
    const qsizetype documenti = corsa.documenti(u"*.hub"_s);
    state.counters["commit"] = double(commit);
    const double perDocumento = 1.0 / double(std::max<qsizetype>(1, documenti));
    state.counters["menu_doc"] = double(corsa.menu.numeroChiamate - chiamate) * perDocumento;
    state.counters["gestaglie_doc"] =
        double(corsa.menu.letture(u"Mag.GesTaglie"_s) - taglie) * perDocumento;
    if (elencaChiamate) {
        QMap<QString, qint64> perTipo;
        for (const QString &c : std::as_const(corsa.menu.chiamate))
            ++perTipo[c];
        for (auto it = perTipo.cbegin(); it != perTipo.cend(); ++it)
            qInfo("menu: %lld %s", it.value(), qPrintable(it.key()));
    }
    esito(state, documenti, corsa.errori);
    if (!corsa.errori.isEmpty())
        qInfo("final run's errors: %s", qPrintable(corsa.errori.left(2000)));
    // The numbers the floors read.
    dati().numeriFinale.clear();
    const QString file = QDir(corsa.cartella).filePath(u"azienda.db"_s);
    dati().dbFinale = file;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench_numeri"_s);
        c.setDatabaseName(file);
        c.open();
        QSqlQuery n(c);
        n.exec(u"SELECT NumRif FROM FatTest WHERE Anno = 2026 AND Stato = 'S' AND NumRif > 3 "
               "ORDER BY NumRif"_s);
        while (n.next())
            dati().numeriFinale.append(n.value(0).toInt());
        n.exec(u"SELECT Count(*) FROM FatDett d JOIN FatTest t ON t.Anno = d.Anno AND t.NumRif = "
               "d.NumRif JOIN Articoli a ON a.Articolo = d.Articolo WHERE t.Anno = 2026 AND "
               "t.Stato = 'S' AND t.NumRif > 3 AND d.TipoRiga = 'A' AND a.ArtMag = 'S'"_s);
        if (n.next())
            state.counters["righe_mag_doc"] = n.value(0).toDouble() * perDocumento;
    }
    QSqlDatabase::removeDatabase(u"bench_numeri"_s);
    if (qEnvironmentVariableIntValue("SC_BENCH_GIACENZE") > 0) {
        state.counters["scarti_prima"] =
            double(scartiGiacenze(QDir(dati().base).filePath(u"azienda.db"_s), "before the run"));
        state.counters["scarti_dopo"] = double(scartiGiacenze(file, "after the run"));
    }
}

/// The final run's documents held in memory, written again as as many files beside them.
void scriviCopie(const QList<std::pair<QString, QByteArray>> &file, const QString &cartella)
{
    for (const auto &[nome, testo] : file) {
        QFile f(QDir(cartella).filePath(u"copia_"_s + nome));
        if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
    }
}

QList<std::pair<QString, QByteArray>> documentiFinale()
{
    QList<std::pair<QString, QByteArray>> file;
    const QDir uscita(dati().uscitaFinale);
    for (const QString &nome : uscita.entryList({u"*.hub"_s}, QDir::Files)) {
        if (nome.startsWith(u"copia_"_s))
            continue;
        QFile f(uscita.filePath(nome));
        f.open(QIODevice::ReadOnly);
        file.append({nome, f.readAll()});
    }
    return file;
}

void BM_PavimentoScrittura(benchmark::State &state)
{
    azzeraPicco();
    const auto file = documentiFinale();
    for (auto _ : state)
        scriviCopie(file, dati().uscitaFinale);
    esito(state, file.size(), QString());
}

/// The write floor as the final run writes its hub files: each document through the run's own
/// writer, whole in a file aside, synced, linked under its name, and its folder synced.
void BM_PavimentoDurevole(benchmark::State &state)
{
    azzeraPicco();
    const auto file = documentiFinale();
    const QDir uscita(dati().uscitaFinale);
    for (auto _ : state) {
        for (const auto &[nome, testo] : file) {
            QString errore;
            if (!ScriviFileIntero(uscita.filePath(u"copia_sincrona_"_s + nome), testo, true,
                                  errore))
                qFatal("cannot write %s: %s", qPrintable(nome), qPrintable(errore));
        }
    }
    esito(state, file.size(), QString());
}

/// The write floor plus each written invoice's rows read through plain prepared queries: its
/// header with the customer, its lines with article and VAT code, its expenses and e-invoice
/// record.
void BM_PavimentoIO(benchmark::State &state)
{
    azzeraPicco();
    const auto file = documentiFinale();
    QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench_io"_s);
    c.setDatabaseName(QDir(dati().base).filePath(u"azienda.db"_s));
    c.open();
    {
        const QStringList testi = {
            u"SELECT * FROM FatTest LEFT JOIN PianoConti ON FatTest.GruppoCli = "
            "PianoConti.Gruppo AND FatTest.MastroCli = PianoConti.Mastro AND FatTest.ContoCli = "
            "PianoConti.Conto LEFT JOIN FattDocumenti ON FatTest.FattDocumento = "
            "FattDocumenti.FattDocumento LEFT JOIN Pagamenti ON FatTest.Pagamento = "
            "Pagamenti.Pagamento WHERE FatTest.Anno = 2026 AND FatTest.NumRif = ?"_s,
            u"SELECT * FROM FatDett LEFT JOIN FatLiv ON FatDett.Anno = FatLiv.Anno AND "
            "FatDett.NumRif = FatLiv.NumRif AND FatDett.RigLiv = FatLiv.RigLiv LEFT JOIN Articoli "
            "ON FatDett.Articolo = Articoli.Articolo LEFT JOIN TabIva ON FatDett.Iva = "
            "TabIva.Iva WHERE FatDett.Anno = 2026 AND FatDett.NumRif = ? ORDER BY FatDett.RigDet"_s,
            u"SELECT * FROM FatSpese LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa WHERE "
            "FatSpese.Anno = 2026 AND FatSpese.NumRif = ?"_s,
            u"SELECT * FROM FatTestFE WHERE Anno = 2026 AND NumRif = ?"_s,
            u"SELECT * FROM FatScadenze WHERE Anno = 2026 AND NumRif = ?"_s};
        std::vector<std::unique_ptr<QSqlQuery>> query;
        for (const QString &t : testi) {
            query.push_back(std::make_unique<QSqlQuery>(c));
            query.back()->setForwardOnly(true);
            query.back()->prepare(t);
        }
        qint64 valori = 0;
        for (auto _ : state) {
            for (const int numero : std::as_const(dati().numeriFinale)) {
                for (auto &q : query) {
                    q->addBindValue(numero);
                    q->exec();
                    const int colonne = q->record().count();
                    while (q->next())
                        for (int i = 0; i < colonne; ++i)
                            valori += q->value(i).isValid();
                    q->finish();
                }
            }
            scriviCopie(file, dati().uscitaFinale);
        }
        benchmark::DoNotOptimize(valori);
    }
    c.close();
    c = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bench_io"_s);
    esito(state, file.size(), QString());
}

/// As many commits as the final run made, each of one small update, on a copy of the company
/// in the same journal mode as the program's connection.
void BM_CommitNudi(benchmark::State &state)
{
    Corsa corsa(u"commit"_s);
    sqlite3 *h = corsa.connessione();
    if (!h) {
        state.SkipWithError("no SQLite connection");
        return;
    }
    sqlite3_exec(h, "CREATE TABLE IF NOT EXISTS BenchCommit (n INTEGER)", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(h, "INSERT INTO BenchCommit VALUES (0)", nullptr, nullptr, nullptr);
    sqlite3_stmt *inizio = nullptr, *aggiorna = nullptr, *fine = nullptr;
    sqlite3_prepare_v2(h, "BEGIN", -1, &inizio, nullptr);
    sqlite3_prepare_v2(h, "UPDATE BenchCommit SET n = n + 1", -1, &aggiorna, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &fine, nullptr);
    for (auto _ : state) {
        for (qint64 i = 0; i < dati().commitFinale; ++i) {
            for (sqlite3_stmt *s : {inizio, aggiorna, fine}) {
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
    }
    for (sqlite3_stmt *s : {inizio, aggiorna, fine})
        sqlite3_finalize(s);
    state.counters["commit"] = double(dati().commitFinale);
}

/// One posting table's bare statements on the floor's connection, by rowid.
struct StatementiTabella
{
    sqlite3_stmt *leggi = nullptr;     ///< SELECT * FROM T WHERE rowid = ?
    sqlite3_stmt *modifica = nullptr;  ///< UPDATE T SET every column WHERE rowid = ?
    sqlite3_stmt *inserisci = nullptr; ///< INSERT INTO T (rowid, every column)
    sqlite3_stmt *cancella = nullptr;  ///< DELETE FROM T WHERE rowid = ?
    sqlite3_stmt *origine = nullptr;   ///< the final run's row: SELECT * FROM fin.T WHERE rowid = ?
    int colonne = 0;

    StatementiTabella(sqlite3 *h, const QByteArray &tabella)
    {
        QByteArrayList nomi;
        sqlite3_stmt *info = nullptr;
        const QByteArray pragma = "PRAGMA main.table_info(" + tabella + ")";
        sqlite3_prepare_v2(h, pragma.constData(), -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW)
            nomi.append('"'
                        + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)))
                        + '"');
        sqlite3_finalize(info);
        colonne = int(nomi.size());
        QByteArrayList assegna, segnaposto{"?"};
        for (int i = 0; i < colonne; ++i) {
            assegna.append(nomi.at(i) + " = ?" + QByteArray::number(i + 1));
            segnaposto.append("?");
        }
        const QByteArray t = '"' + tabella + '"';
        const auto prepara = [&](const QByteArray &sql, sqlite3_stmt **s) {
            if (sqlite3_prepare_v2(h, sql.constData(), -1, s, nullptr) != SQLITE_OK)
                qFatal("%s: %s", sql.constData(), sqlite3_errmsg(h));
        };
        prepara("SELECT * FROM main." + t + " WHERE rowid = ?", &leggi);
        prepara("UPDATE main." + t + " SET " + assegna.join(", ") + " WHERE rowid = ?"
                    + QByteArray::number(colonne + 1),
                &modifica);
        prepara("INSERT INTO main." + t + " (rowid, " + nomi.join(", ") + ") VALUES ("
                    + segnaposto.join(", ") + ")",
                &inserisci);
        prepara("DELETE FROM main." + t + " WHERE rowid = ?", &cancella);
        prepara("SELECT * FROM fin." + t + " WHERE rowid = ?", &origine);
    }
    ~StatementiTabella()
    {
        for (sqlite3_stmt *s : {leggi, modifica, inserisci, cancella, origine})
            sqlite3_finalize(s);
    }
    StatementiTabella(const StatementiTabella &) = delete;
    StatementiTabella &operator=(const StatementiTabella &) = delete;
};

/// Runs a statement to its end and resets it; false on an error.
bool eseguiNudo(sqlite3_stmt *s)
{
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

/// What the posting must do anyway: every row change the final run made in the posting's
/// tables (tabellaRegistrazione), as bare prepared statements by rowid on a copy of the company
/// before the run, in the run's order and grouped into the run's transactions. A changed row is
/// read whole and written whole (its progressives or costs read before they are written); an
/// added row is written with the values the run left in it; a removed row is deleted. The
/// commits do not sync (synchronous = NORMAL): the synced ones are the durable floor's
/// (BM_CommitNudi).
void BM_PavimentoRegistrazione(benchmark::State &state)
{
    if (dati().dbFinale.isEmpty()) {
        state.SkipWithError("run BM_Finale first");
        return;
    }
    Corsa corsa(u"registrazione"_s);
    sqlite3 *h = corsa.connessione();
    if (!h) {
        state.SkipWithError("no SQLite connection");
        return;
    }
    const QByteArray attacca = "ATTACH DATABASE '" + dati().dbFinale.toUtf8() + "' AS fin";
    sqlite3_exec(h, attacca.constData(), nullptr, nullptr, nullptr);
    std::vector<std::unique_ptr<StatementiTabella>> tab;
    for (const QByteArray &t : std::as_const(dati().tabelle))
        tab.push_back(std::make_unique<StatementiTabella>(h, t));
    // The added rows' values, read before the clock starts; a row that the run removed again
    // is not there and its addition is left out.
    const std::vector<quint64> &mosse = dati().mosse;
    std::vector<std::vector<sqlite3_value *>> righe;
    qint64 conteggio[3] = {0, 0, 0};
    qint64 transazioni = 0, senzaRiga = 0, errori = 0;
    for (const quint64 m : mosse) {
        const quint64 tipo = m & 3;
        if (tipo == Registro::Commit) {
            ++transazioni;
            continue;
        }
        ++conteggio[tipo];
        if (tipo != Registro::Inserimento)
            continue;
        StatementiTabella &t = *tab.at((m >> 2) & 255);
        std::vector<sqlite3_value *> valori;
        sqlite3_bind_int64(t.origine, 1, sqlite3_int64(m >> 10));
        if (sqlite3_step(t.origine) == SQLITE_ROW)
            for (int i = 0; i < t.colonne; ++i)
                valori.push_back(sqlite3_value_dup(sqlite3_column_value(t.origine, i)));
        else
            ++senzaRiga;
        sqlite3_reset(t.origine);
        righe.push_back(std::move(valori));
    }
    for (auto &t : tab) {
        sqlite3_finalize(t->origine);
        t->origine = nullptr;
    }
    sqlite3_exec(h, "DETACH DATABASE fin", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt *inizio = nullptr, *fine = nullptr;
    sqlite3_prepare_v2(h, "BEGIN", -1, &inizio, nullptr);
    sqlite3_prepare_v2(h, "COMMIT", -1, &fine, nullptr);
    azzeraPicco();
    for (auto _ : state) {
        bool aperta = false;
        size_t aggiunta = 0;
        for (const quint64 m : mosse) {
            const quint64 tipo = m & 3;
            if (tipo == Registro::Commit) {
                if (aperta)
                    eseguiNudo(fine);
                aperta = false;
                continue;
            }
            if (!aperta)
                eseguiNudo(inizio);
            aperta = true;
            StatementiTabella &t = *tab.at((m >> 2) & 255);
            const sqlite3_int64 rowid = sqlite3_int64(m >> 10);
            bool ok = true;
            if (tipo == Registro::Modifica) {
                sqlite3_bind_int64(t.leggi, 1, rowid);
                if (sqlite3_step(t.leggi) == SQLITE_ROW) {
                    for (int i = 0; i < t.colonne; ++i)
                        sqlite3_bind_value(t.modifica, i + 1, sqlite3_column_value(t.leggi, i));
                    sqlite3_bind_int64(t.modifica, t.colonne + 1, rowid);
                    ok = eseguiNudo(t.modifica);
                }
                sqlite3_reset(t.leggi);
            } else if (tipo == Registro::Cancellazione) {
                sqlite3_bind_int64(t.cancella, 1, rowid);
                ok = eseguiNudo(t.cancella);
            } else {
                const std::vector<sqlite3_value *> &valori = righe.at(aggiunta++);
                if (!valori.empty()) {
                    sqlite3_bind_int64(t.inserisci, 1, rowid);
                    for (int i = 0; i < t.colonne; ++i)
                        sqlite3_bind_value(t.inserisci, i + 2, valori.at(size_t(i)));
                    ok = eseguiNudo(t.inserisci);
                }
            }
            errori += ok ? 0 : 1;
        }
        if (aperta)
            eseguiNudo(fine);
    }
    for (auto &riga : righe)
        for (sqlite3_value *v : riga)
            sqlite3_value_free(v);
    for (sqlite3_stmt *s : {inizio, fine})
        sqlite3_finalize(s);
    tab.clear();
    const double perDocumento = 1.0 / double(std::max<qsizetype>(1, dati().numeriFinale.size()));
    state.counters["modifiche_doc"] = double(conteggio[Registro::Modifica]) * perDocumento;
    state.counters["aggiunte_doc"] = double(conteggio[Registro::Inserimento]) * perDocumento;
    state.counters["cancellazioni_doc"] = double(conteggio[Registro::Cancellazione]) * perDocumento;
    state.counters["transazioni_doc"] = double(transazioni) * perDocumento;
    state.counters["senza_riga"] = double(senzaRiga);
    state.counters["errori"] = double(errori);
    for (qsizetype i = 0; i < dati().tabelle.size(); ++i) {
        qint64 n = 0;
        for (const quint64 m : mosse)
            n += (m & 3) != Registro::Commit && qsizetype((m >> 2) & 255) == i;
        qInfo("posting floor: %s %lld changes", dati().tabelle.at(i).constData(), n);
    }
}

/// One value bound to a statement, as SQLite's expanded text of the statement gives it back.
struct ValoreLegato
{
    int tipo = SQLITE_NULL;
    sqlite3_int64 intero = 0;
    double reale = 0;
    QByteArray testo; ///< text or blob
};

/// Every statement a run stepped, in the order it began, with the values bound to it: the
/// statement's text (an index into testi) and, once it ended, the rows it changed.
struct RegistroIstruzioni
{
    struct Evento
    {
        int testo = 0;
        int modificate = -1; ///< the rows an INSERT, UPDATE or DELETE changed
        std::vector<ValoreLegato> valori;
    };
    QList<QByteArray> testi;
    QHash<QByteArray, int> indice;
    std::vector<Evento> eventi;
    QHash<sqlite3_stmt *, size_t> ultimo; ///< each statement's latest event
    qint64 illeggibili = 0;               ///< statements whose values could not be read back
    qsizetype documenti = 0;              ///< the documents the run wrote

    /// The values that the expanded text puts where the statement's text has its parameters.
    static bool leggiValori(const char *modello, const char *espansa,
                            std::vector<ValoreLegato> &valori)
    {
        const char *m = modello, *e = espansa;
        while (*m) {
            if (*m == '\'' || *m == '"') {
                // A quoted part is the same in both.
                const char q = *m;
                if (*e != q)
                    return false;
                ++m, ++e;
                while (*m) {
                    if (*m != *e)
                        return false;
                    ++m, ++e;
                    if (m[-1] == q) {
                        if (*m != q)
                            break; // the closing quote
                        if (*e != q)
                            return false;
                        ++m, ++e; // a doubled quote stands for one
                    }
                }
                continue;
            }
            if (*m != '?') {
                if (*m != *e)
                    return false;
                ++m, ++e;
                continue;
            }
            ++m;
            while (*m >= '0' && *m <= '9')
                ++m;
            ValoreLegato v;
            if (qstrncmp(e, "NULL", 4) == 0) {
                e += 4;
            } else if (*e == '\'') {
                v.tipo = SQLITE_TEXT;
                ++e;
                while (*e) {
                    if (*e == '\'') {
                        if (e[1] != '\'')
                            break;
                        ++e;
                    }
                    v.testo.append(*e++);
                }
                if (*e++ != '\'')
                    return false;
            } else if ((*e == 'x' || *e == 'X') && e[1] == '\'') {
                v.tipo = SQLITE_BLOB;
                e += 2;
                const char *inizio = e;
                while (*e && *e != '\'')
                    ++e;
                v.testo = QByteArray::fromHex(QByteArray(inizio, e - inizio));
                if (*e++ != '\'')
                    return false;
            } else {
                char *fine = nullptr;
                const char *inizio = e;
                bool reale = false;
                for (const char *c = (*e == '-' ? e + 1 : e);
                     (*c >= '0' && *c <= '9') || *c == '.' || *c == 'e' || *c == 'E'
                     || ((*c == '+' || *c == '-') && (c[-1] == 'e' || c[-1] == 'E'));
                     ++c)
                    reale = reale || *c == '.' || *c == 'e' || *c == 'E';
                if (reale) {
                    v.tipo = SQLITE_FLOAT;
                    v.reale = std::strtod(inizio, &fine);
                } else {
                    v.tipo = SQLITE_INTEGER;
                    v.intero = std::strtoll(inizio, &fine, 10);
                }
                if (fine == inizio)
                    return false;
                e = fine;
            }
            valori.push_back(std::move(v));
        }
        return *e == 0;
    }

    static int traccia(unsigned tipo, void *registro, void *p, void *x)
    {
        auto *r = static_cast<RegistroIstruzioni *>(registro);
        auto *stmt = static_cast<sqlite3_stmt *>(p);
        if (tipo == SQLITE_TRACE_PROFILE) {
            const auto it = r->ultimo.constFind(stmt);
            if (it != r->ultimo.constEnd() && !sqlite3_stmt_readonly(stmt))
                r->eventi[*it].modificate = sqlite3_changes(sqlite3_db_handle(stmt));
            return 0;
        }
        const char *testo = static_cast<const char *>(x);
        if (qstrncmp(testo, "--", 2) == 0)
            return 0; // a trigger's statements run with their statement
        const QByteArray modello(sqlite3_sql(stmt));
        auto it = r->indice.constFind(modello);
        if (it == r->indice.constEnd()) {
            it = r->indice.insert(modello, int(r->testi.size()));
            r->testi.append(modello);
        }
        Evento ev;
        ev.testo = *it;
        if (sqlite3_bind_parameter_count(stmt) > 0) {
            char *espansa = sqlite3_expanded_sql(stmt);
            if (!espansa || !leggiValori(modello.constData(), espansa, ev.valori))
                ++r->illeggibili;
            sqlite3_free(espansa);
            for (size_t i = 0; i < ev.valori.size(); ++i) {
                ValoreLegato &v = ev.valori[i];
                if (v.tipo == SQLITE_FLOAT) {
                    const auto esatto = realiLegati().constFind({stmt, int(i) + 1});
                    if (esatto != realiLegati().constEnd())
                        v.reale = *esatto;
                    else
                        ++r->illeggibili;
                }
            }
        }
        r->ultimo.insert(stmt, r->eventi.size());
        r->eventi.push_back(std::move(ev));
        return 0;
    }
};

/// A whole run's statements, recorded while the run goes untimed on its own copy.
RegistroIstruzioni registraCorsa(const QString &nome, qint16 tipo)
{
    RegistroIstruzioni r;
    Corsa corsa(nome);
    sqlite3 *h = corsa.connessione();
    if (!h)
        return r;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, RegistroIstruzioni::traccia, &r);
    realiAttivi = true;
    corsa.estrai(tipo);
    realiAttivi = false;
    realiLegati().clear();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    r.documenti = corsa.documenti(u"*.hub"_s) + corsa.documenti(u"*.xml"_s);
    return r;
}

/// Runs the recorded statements again as bare prepared statements on the connection: each text
/// prepared once before the clock, its values bound, stepped to its end with every column of
/// every row taken, reset. Counted: the statements that failed and the writes that changed
/// another number of rows than in the run.
struct RipetizioneIstruzioni
{
    sqlite3 *h = nullptr;
    const RegistroIstruzioni &r;
    std::vector<sqlite3_stmt *> preparate;
    qint64 errori = 0, diverse = 0;

    RipetizioneIstruzioni(sqlite3 *connessione, const RegistroIstruzioni &registro)
        : h(connessione)
        , r(registro)
    {
        preparate.assign(size_t(r.testi.size()), nullptr);
        for (qsizetype i = 0; i < r.testi.size(); ++i)
            sqlite3_prepare_v2(h, r.testi.at(i).constData(), -1, &preparate[size_t(i)], nullptr);
    }
    ~RipetizioneIstruzioni()
    {
        for (sqlite3_stmt *s : preparate)
            sqlite3_finalize(s);
    }

    /// The data layer's re-reads of a row before its edit ("SELECT a, b FROM T WHERE k = ?"):
    /// counted, and left out of a run again when SC_BENCH_SENZA_RILETTURE is set.
    static bool rilettura(const QByteArray &testo)
    {
        static const QRegularExpression forma(
            uR"(^SELECT \w+(, \w+)* FROM \w+ WHERE \w+ = \?( AND \w+ = \?)*$)"_s);
        return forma.match(QString::fromUtf8(testo)).hasMatch();
    }

    void esegui()
    {
        static const bool senzaRiletture = qEnvironmentVariableIsSet("SC_BENCH_SENZA_RILETTURE");
        std::vector<bool> riletture;
        if (senzaRiletture)
            for (const QByteArray &t : r.testi)
                riletture.push_back(rilettura(t));
        for (const RegistroIstruzioni::Evento &ev : r.eventi) {
            if (senzaRiletture && riletture[size_t(ev.testo)])
                continue;
            sqlite3_stmt *&s = preparate[size_t(ev.testo)];
            if (!s
                && sqlite3_prepare_v2(h, r.testi.at(ev.testo).constData(), -1, &s, nullptr)
                       != SQLITE_OK) {
                ++errori;
                continue;
            }
            for (size_t i = 0; i < ev.valori.size(); ++i) {
                const ValoreLegato &v = ev.valori[i];
                const int n = int(i) + 1;
                switch (v.tipo) {
                case SQLITE_INTEGER:
                    sqlite3_bind_int64(s, n, v.intero);
                    break;
                case SQLITE_FLOAT:
                    sqlite3_bind_double(s, n, v.reale);
                    break;
                case SQLITE_TEXT:
                    sqlite3_bind_text(s, n, v.testo.constData(), int(v.testo.size()),
                                      SQLITE_STATIC);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(s, n, v.testo.constData(), int(v.testo.size()),
                                      SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(s, n);
                }
            }
            int rc;
            const int colonne = sqlite3_column_count(s);
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                for (int c = 0; c < colonne; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_type(s, c));
            }
            if (rc != SQLITE_DONE)
                ++errori;
            else if (ev.modificate >= 0 && sqlite3_changes(h) != ev.modificate) {
                // SC_BENCH_DIVERSE: the first of them on the error stream.
                if (++diverse <= 5 && qEnvironmentVariableIsSet("SC_BENCH_DIVERSE")) {
                    char *testo = sqlite3_expanded_sql(s);
                    qInfo("written %d rows, the run %d: %s", sqlite3_changes(h), ev.modificate,
                          testo);
                    sqlite3_free(testo);
                }
            }
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

/// The pre-print's statements run again: a function of its own, so that a profile tells its
/// instructions from the final run's.
[[gnu::noinline]] void ripetiPrestampa(RipetizioneIstruzioni &ripetizione)
{
    ripetizione.esegui();
}

/// What the final run's statements cost by themselves: every statement that the pre-print and
/// the final run stepped (reads, writes, transactions, savepoints, the sync's settings),
/// recorded in a run of each on copies of their own and run again as bare prepared statements
/// on fresh copies, in the run's order. Timed: the final run's statements; `prestampa_s` the
/// pre-print's (untimed by the benchmark, measured apart), which the final run's floor takes off
/// the pre-print's work so that no statement counts twice.
void BM_PavimentoIstruzioni(benchmark::State &state)
{
    const RegistroIstruzioni pre = registraCorsa(u"istruzioni_p"_s, 0);
    const RegistroIstruzioni fin = registraCorsa(u"istruzioni_f"_s, 1);
    Corsa corsaPre(u"ripetizione_p"_s);
    Corsa corsaFin(u"ripetizione_f"_s);
    sqlite3 *hp = corsaPre.connessione();
    sqlite3 *hf = corsaFin.connessione();
    if (!hp || !hf || fin.eventi.empty()) {
        state.SkipWithError("no SQLite connection or no statement recorded");
        return;
    }
    RipetizioneIstruzioni ripPre(hp, pre);
    QElapsedTimer orologio;
    orologio.start();
    ripetiPrestampa(ripPre);
    const double prestampa = double(orologio.nsecsElapsed()) / 1e9;
    RipetizioneIstruzioni ripFin(hf, fin);
    for (auto _ : state)
        ripFin.esegui();
    const double perDocumento = 1.0 / double(std::max<qsizetype>(1, fin.documenti));
    state.counters["documenti"] = double(fin.documenti);
    state.counters["prestampa_s"] = prestampa;
    state.counters["istruzioni_doc"] = double(fin.eventi.size()) * perDocumento;
    state.counters["istruzioni_pre_doc"] = double(pre.eventi.size()) * perDocumento;
    state.counters["testi"] = double(fin.testi.size());
    std::vector<bool> rilette;
    for (const QByteArray &t : fin.testi)
        rilette.push_back(RipetizioneIstruzioni::rilettura(t));
    qint64 riletture = 0;
    for (const RegistroIstruzioni::Evento &ev : fin.eventi)
        riletture += rilette[size_t(ev.testo)] ? 1 : 0;
    state.counters["riletture_doc"] = double(riletture) * perDocumento;
    state.counters["illeggibili"] = double(fin.illeggibili + pre.illeggibili);
    state.counters["errori"] = double(ripFin.errori + ripPre.errori);
    state.counters["scritture_diverse"] = double(ripFin.diverse + ripPre.diverse);
}

} // namespace

BENCHMARK(BM_Prestampa)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrestampaPostgres)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Finale)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FinalePostgres)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PavimentoScrittura)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PavimentoIO)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PavimentoDurevole)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommitNudi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PavimentoRegistrazione)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PavimentoIstruzioni)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(u"sc.*.debug=false"_s);
    try {
        dati();
    } catch (const VbError &e) {
        qFatal("demo company: %s", qPrintable(e.description()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
