// Reading a three-table join through the keyed recordsets against a plain QSqlQuery loop.

#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Righe = 100000;

const QStringList Campi = {
    u"Righe.Id"_s,          u"Righe.Testo"_s,          u"Righe.Qta"_s,
    u"Righe.Prezzo"_s,      u"Righe.Data"_s,           u"Righe.IdArticolo"_s,
    u"Articoli.Codice"_s,   u"Articoli.Descrizione"_s, u"Aliquote.Descrizione"_s,
    u"Aliquote.Aliquota"_s,
};

const QString Join = u" FROM (Righe INNER JOIN Articoli ON Righe.IdArticolo = Articoli.IdArticolo)"
                     u" INNER JOIN Aliquote ON Righe.IdAliquota = Aliquote.IdAliquota"_s;

// A database file with the three tables, built once for every benchmark of the run.
class Dati
{
public:
    Dati()
    {
        percorso = cartella.filePath(u"bench.sqlite"_s);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench_crea"_s);
        db.setDatabaseName(percorso);
        db.open();
        QSqlQuery q(db);
        q.exec(u"CREATE TABLE Articoli (IdArticolo INTEGER PRIMARY KEY, Codice VARCHAR(20) "
               u"COLLATE NOCASE, Descrizione VARCHAR(100) COLLATE NOCASE)"_s);
        q.exec(u"CREATE TABLE Aliquote (IdAliquota INTEGER PRIMARY KEY, Descrizione VARCHAR(100) "
               u"COLLATE NOCASE, Aliquota NUMERIC(19,4))"_s);
        q.exec(u"CREATE TABLE Righe (Id INTEGER PRIMARY KEY, IdArticolo INTEGER, IdAliquota "
               u"INTEGER, Testo VARCHAR(100) COLLATE NOCASE, Qta DOUBLE, Prezzo NUMERIC(19,4), "
               u"Data DATETIME)"_s);
        db.transaction();
        for (int i = 1; i <= 1000; ++i)
            q.exec(u"INSERT INTO Articoli VALUES (%1, 'ART%1', 'Articolo numero %1')"_s.arg(i));
        for (int i = 1; i <= 10; ++i)
            q.exec(u"INSERT INTO Aliquote VALUES (%1, 'Aliquota %1', %2)"_s.arg(i).arg(i * 2.5));
        q.prepare(u"INSERT INTO Righe VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        for (int i = 1; i <= Righe; ++i) {
            q.addBindValue(i);
            q.addBindValue(i % 1000 + 1);
            q.addBindValue(i % 10 + 1);
            q.addBindValue(u"Riga di dettaglio %1"_s.arg(i));
            q.addBindValue(i % 7 * 1.5);
            q.addBindValue(i % 100 + 0.25);
            q.addBindValue(u"2024-03-%1T00:00:00.000"_s.arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            q.exec();
        }
        db.commit();
        q.finish();
        db.close();
    }

    QTemporaryDir cartella;
    QString percorso;
};

Dati &dati()
{
    static Dati d;
    return d;
}

void BM_QSqlQuery(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench_piano"_s);
    db.setDatabaseName(dati().percorso);
    db.open();
    const QString sql = u"SELECT "_s + Campi.join(u", "_s) + Join;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(sql);
        long n = 0;
        while (q.next()) {
            for (int i = 0; i < Campi.size(); ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++n;
        }
        if (n != Righe)
            state.SkipWithError("rows missing");
    }
    db.close();
}

void leggi(benchmark::State &state, const QString &sql)
{
    GestDatabase db;
    const QString k = db.ApriDatabase(dati().percorso);
    for (auto _ : state) {
        GestRecordset rs;
        const QString r = rs.Apri(db, k, QString(), sql, false, GestRecordset::TipoSnapshot);
        long n = 0;
        while (!rs.FineRecord(r)) {
            for (const QString &campo : Campi)
                benchmark::DoNotOptimize(rs.Valore(r, campo));
            rs.Successivo(r);
            ++n;
        }
        if (n != Righe)
            state.SkipWithError("rows missing");
    }
}

// The same ten columns, read by "Table.Field" through the recordset.
void BM_GestRecordset(benchmark::State &state)
{
    leggi(state, u"SELECT "_s + Campi.join(u", "_s) + Join);
}

// Every column of the three tables (T.* expanded), ten of them read.
void BM_GestRecordsetStelle(benchmark::State &state)
{
    leggi(state, u"SELECT Righe.*, Articoli.*, Aliquote.*"_s + Join);
}

BENCHMARK(BM_QSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GestRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GestRecordsetStelle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
