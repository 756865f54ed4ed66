// The e-invoice run on a company database on PostgreSQL: the final extraction of the demo company,
// and of the generator's larger one, writes the same documents as on SQLite on a server whose
// statistics are gathered (its plans, and the order of rows a query leaves open, those of a
// company in use), and two processes extracting the same invoices at once number each of them
// once, with contiguous numbers and no lock left. Skipped, with the reason, when no test server
// answers (./test.sh starts one).
#include "AziendaDemo.h"
#include "EstrazioniParallele.h"
#include "ScalaDemo.h"
#include "aziendaPostgres.h"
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
#include <QSqlDatabase>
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

/// The invoices the generator adds to the demo for the comparison of the two engines.
constexpr int GeneratoConfrontate = 150;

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

    /// The final run on SQLite and on the server database pg (its rows already there): the same
    /// files, byte for byte, with documentiAttesi documents for the hub, each valid.
    void confrontaEstrazioni(const TestDb &pg, qsizetype documentiAttesi)
    {
        const QMap<QString, QByteArray> sqlite = estraiDemo(QString(), u"uscita-sqlite"_s);
        const QMap<QString, QByteArray> postgres = estraiDemo(pg.percorso(), u"uscita-postgres"_s);
        const QStringList hub = sqlite.keys().filter(u".hub"_s);
        ASSERT_EQ(documentiAttesi, hub.size()) << sqlite.keys().join(u' ').toStdString();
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
    }

    QTemporaryDir cartella;
};

TEST_F(ScaFatPostgresTest, TheDemosFinalRunWritesTheSameDocumentsAsOnSqlite)
{
    TestDb pg(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (pg.percorso().isEmpty())
        return;
    sc_test::CaricaDatiDemo(pg);
    pg.analizza();

    confrontaEstrazioni(pg, 19);
    EXPECT_EQ(0, pg.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
}

// The generator's larger company, copied to the server as it is in the SQLite file: among its
// kinds, summary invoices of two delivery notes, whose DatiDDT come in the notes' order.
TEST_F(ScaFatPostgresTest, TheGeneratedCompanysFinalRunWritesTheSameDocumentsAsOnSqlite)
{
    TestDb pg(TestDb::Tipo::Azienda, TestDb::Motore::Postgres);
    if (pg.percorso().isEmpty())
        return;
    ScalaDemo scala;
    scala.fatture = GeneratoConfrontate;
    scala.righe = 3;
    try {
        scala.scala(cartella.path());
    } catch (const VbError &e) {
        FAIL() << "scaled demo: " << e.description().toStdString();
    }
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"confronto-sqlite"_s);
        sqlite.setDatabaseName(cartella.filePath(u"azienda.db"_s));
        ASSERT_TRUE(sqlite.open());
        ASSERT_EQ(QString(), copiaRigheAzienda(sqlite, pg.database(), true));
        sqlite.close();
    }
    QSqlDatabase::removeDatabase(u"confronto-sqlite"_s);

    confrontaEstrazioni(pg, 19 + GeneratoConfrontate);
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

    sc_test::DueEstrazioni(cartella.path(), pg.percorso(), 101, 300, 200000);

    // Numbers 4 to 203 on prefix "A": the demo printed 1 to 3.
    sc_test::ControllaDueEstrazioni(pg.database(), cartella.path(), 101, 300, 4);
}
