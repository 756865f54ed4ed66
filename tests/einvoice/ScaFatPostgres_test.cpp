// The e-invoice run on a company database on PostgreSQL: the demo company's final extraction
// writes the same documents as on SQLite, and two processes extracting the same invoices at once
// number each of them once, with contiguous numbers and no lock left. Skipped, with the reason,
// when no test server answers (./test.sh starts one).
#include "AziendaDemo.h"
#include "core/StatoProgramma.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "support/AziendaDemoFixture.h"
#include "support/SchemaFatturaPA.h"
#include "support/TestDb.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using sc_test::TestDb;

namespace {

/// The files under a folder, sub-folders included, by their path in it.
QMap<QString, QByteArray> fileSotto(const QString &cartella)
{
    QMap<QString, QByteArray> file;
    const QDir radice(cartella);
    QDirIterator it(cartella, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        QFile f(percorso);
        file.insert(radice.relativeFilePath(percorso),
                    f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return file;
}

/// The document inside a file for the hub.
QString documentoHub(const QByteArray &contenuto)
{
    return QString::fromUtf8(QByteArray::fromBase64(contenuto));
}

} // namespace

/// The demo company written into a temporary folder; its company database is the folder's SQLite
/// file or a copy of its rows on the test server.
class ScaFatPostgresTest : public sc_test::ConProgramma
{
protected:
    ScaFatPostgresTest()
    {
        try {
            AziendaDemo::crea(cartella.path(), false);
        } catch (const VbError &e) {
            ADD_FAILURE() << "demo company: " << e.description().toStdString();
        }
    }
    ~ScaFatPostgresTest() override { qunsetenv("SC_OUTPUT_DIR"); }

    /// The demo's final extraction at the end of March on the company database nomeDb (the
    /// folder's own file when empty), its documents written into the folder's sub-folder
    /// uscita; gives them. The program is fresh again afterwards.
    QMap<QString, QByteArray> estraiDemo(const QString &nomeDb, const QString &uscita)
    {
        GestDatabase *const prima = GestDatabase::installato();
        qputenv("SC_OUTPUT_DIR", cartella.filePath(uscita).toUtf8());
        GestDatabase db;
        sc_test::UsaAziendaDemo(cartella.path(), menu, db, nomeDb);
        {
            ScaFat motore;
            motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
            motore.oiTipoSta = 1;
            motore.oiVersione = 2;
            motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
            motore.AvviaStampa();
            EXPECT_EQ(QString(), motore.msErrori) << nomeDb.toStdString();
        }
        Programma() = StatoProgramma{};
        Programma().ogMenuClient = &menu;
        GestDatabase::installa(prima);
        return fileSotto(cartella.filePath(uscita));
    }

    QTemporaryDir cartella;
};

TEST_F(ScaFatPostgresTest, TheDemosFinalRunWritesTheSameDocumentsAsOnSqlite)
{
    TestDb pg(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (pg.percorso().isEmpty())
        return;
    sc_test::CaricaDatiDemo(pg);

    const QMap<QString, QByteArray> sqlite = estraiDemo(QString(), u"uscita-sqlite"_s);
    const QMap<QString, QByteArray> postgres = estraiDemo(pg.percorso(), u"uscita-postgres"_s);
    const QStringList hub = sqlite.keys().filter(u".hub"_s);
    ASSERT_EQ(11, hub.size()) << sqlite.keys().join(u' ').toStdString();
    ASSERT_EQ(sqlite.keys(), postgres.keys());
    for (const QString &nome : sqlite.keys()) {
        if (nome.endsWith(u".hub"_s)) {
            EXPECT_EQ(documentoHub(sqlite[nome]), documentoHub(postgres[nome]))
                << nome.toStdString();
        }
        EXPECT_TRUE(sqlite[nome] == postgres[nome]) << nome.toStdString();
    }
    for (const QString &nome : hub)
        SC_EXPECT_FATTURAPA_VALIDA(documentoHub(postgres[nome]));
    EXPECT_EQ(0, pg.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
}

TEST_F(ScaFatPostgresTest, TwoProcessesExtractingTheSameInvoicesNumberEachOnce)
{
    TestDb pg(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (pg.percorso().isEmpty())
        return;
    sc_test::CaricaDatiDemo(pg);
    // 200 copies of invoice 4 (a direct invoice with three lines, an expense and three due
    // dates), registration numbers 101 to 300.
    for (const QString &tabella : {u"FatTest"_s, u"FatDett"_s, u"FatSpese"_s, u"FatScadenze"_s}) {
        QSqlQuery colonne(pg.database());
        ASSERT_TRUE(colonne.exec(u"SELECT column_name FROM information_schema.columns WHERE "
                                 "table_schema = current_schema() AND table_name = lower('"_s
                                 + tabella + u"') ORDER BY ordinal_position"_s));
        QStringList nomi, valori;
        while (colonne.next()) {
            const QString nome = colonne.value(0).toString();
            nomi.append(nome);
            valori.append(nome.compare(u"NumRif"_s, Qt::CaseInsensitive) == 0 ? u"g.n"_s : nome);
        }
        ASSERT_FALSE(nomi.isEmpty()) << tabella.toStdString();
        pg.esegui(u"INSERT INTO %1 (%2) SELECT %3 FROM %1, generate_series(101, 300) AS g(n) "
                  "WHERE Anno = 2026 AND NumRif = 4"_s.arg(tabella, nomi.join(u", "_s),
                                                           valori.join(u", "_s)));
    }

    QProcess processi[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_ESTRAZIONE_CARTELLA"_s, cartella.path());
        ambiente.insert(u"SC_ESTRAZIONE_DB"_s, pg.percorso());
        ambiente.insert(u"SC_ESTRAZIONE_LOG"_s, cartella.filePath(u"estrazione-%1.log"_s.arg(i)));
        ambiente.insert(u"SC_ESTRAZIONE_DA"_s, u"101"_s);
        ambiente.insert(u"SC_ESTRAZIONE_A"_s, u"300"_s);
        ambiente.insert(u"SC_OUTPUT_DIR"_s, cartella.filePath(u"uscita"_s));
        // Warnings only: the statements of 200 invoices would fill the output.
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false;*.info=false"_s);
        processi[i].setProcessEnvironment(ambiente);
        // The output goes to a file: a pipe that nobody reads while the other run is waited for
        // would fill and stop the run writing to it, with its invoice locked.
        processi[i].setProcessChannelMode(QProcess::MergedChannels);
        processi[i].setStandardOutputFile(cartella.filePath(u"processo-%1.txt"_s.arg(i)));
        processi[i].start(QStringLiteral(SC_ESTRAZIONE_PROCESSO), QStringList());
    }
    bool finite = true;
    for (int i = 0; i < 2; ++i) {
        QProcess &p = processi[i];
        const bool finito = p.waitForFinished(200000);
        if (!finito) {
            finite = false;
            p.kill();
            p.waitForFinished();
        }
        QFile uscita(cartella.filePath(u"processo-%1.txt"_s.arg(i)));
        const QByteArray testo = uscita.open(QIODevice::ReadOnly) ? uscita.readAll() : QByteArray();
        EXPECT_TRUE(finito) << "an extraction did not end:\n" << testo.right(20000).toStdString();
        if (finito) {
            EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                << testo.right(20000).toStdString();
        }
    }
    if (!finite) {
        QSqlQuery blocchi(pg.database());
        blocchi.exec(u"SELECT Tipo || ' ' || Anno || ' ' || NumReg || ' ' || Utente || ' ' || "
                     "coalesce(Stato, '') FROM LockGest"_s);
        while (blocchi.next())
            ADD_FAILURE() << "lock left: " << blocchi.value(0).toString().toStdString();
    }

    // Each invoice numbered once, numbers 4 to 203 on prefix "A" (the demo printed 1 to 3), the
    // counter at the last one, and no lock left.
    EXPECT_EQ(u"200 200 4 203"_s,
              pg.valore(u"SELECT count(*) || ' ' || count(DISTINCT NumDoc) || ' ' || min(NumDoc) "
                        "|| ' ' || max(NumDoc) FROM FatTest WHERE Anno = 2026 AND NumRif BETWEEN "
                        "101 AND 300 AND Stato = 'S' AND PreDoc = 'A'"_s)
                  .toString());
    EXPECT_EQ(203, pg.valore(u"SELECT NumDoc FROM LibriIva WHERE Anno = 2026 AND TipoReg = 'V' "
                             "AND Pref = 'A'"_s)
                       .toInt());
    EXPECT_EQ(0, pg.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
    // One document for each, and one line in one of the logs, without errors. Which run extracts
    // which invoice is up to timing: a run that falls one invoice behind finds each one in use
    // and then printed, and may extract none.
    EXPECT_EQ(200,
              QDir(cartella.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    QSet<int> registrate;
    qsizetype righe = 0;
    for (int i = 0; i < 2; ++i) {
        QFile f(cartella.filePath(u"estrazione-%1.log"_s.arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList log = QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (const QString &riga : log) {
            // The warnings all of a run's invoices share are on a line of their own.
            if (riga.startsWith(u"Tutte le fatture - "_s))
                continue;
            EXPECT_FALSE(riga.contains(u" - Errori: "_s)) << riga.toStdString();
            registrate.insert(riga.section(u"n. rif. "_s, 1).section(u' ', 0, 0).toInt());
            ++righe;
        }
    }
    EXPECT_EQ(200, righe);
    EXPECT_EQ(200, registrate.size());
}
