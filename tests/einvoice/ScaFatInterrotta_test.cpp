// The demo company's final extraction killed in a process of its own right after a lock state
// (the test hook SC_TEST_KILL_STATE), then a final extraction here: it settles the interrupted
// invoice first, lists it, and leaves every invoice extracted once, the stock consistent and no
// lock.
#include "ScaFatFixture.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaDemoFixture.h"
#include "support/ControlloGiacenze.h"
#include "support/TestDb.h"

#include <QDate>
#include <QDir>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The warehouse movements that no invoice or delivery note names (the demo's own, and any a
/// run would leave behind).
const QString SqlMovimentiOrfani =
    u"SELECT m.Anno || '/' || m.NumReg AS Riga FROM MovMagTes m WHERE NOT EXISTS (SELECT 1 "
    "FROM FatTest t WHERE t.AnnoMovim = m.Anno AND t.NumMovim = m.NumReg) AND NOT EXISTS "
    "(SELECT 1 FROM DdtTest d WHERE d.AnnoMovim = m.Anno AND d.NumMovim = m.NumReg) ORDER BY "
    "m.Anno, m.NumReg"_s;

/// A kill point (s:k) and the run's entry for the invoice it leaves.
struct CasoInterrotto
{
    const char *uccisione;
    const char *esito;
    const char *uccisioneFinitura = nullptr; ///< a second run, killed while it settles
};

/// Names a case by its kill points, so that its test's name stays the same from run to run.
[[maybe_unused]] void PrintTo(const CasoInterrotto &caso, std::ostream *os)
{
    *os << caso.uccisione;
    if (caso.uccisioneFinitura)
        *os << "+" << caso.uccisioneFinitura;
}

/// The column Riga of every row of a query.
QStringList righeDemo(GestDatabase &gestore, const QString &sql)
{
    GestRecordset rs;
    const QString k =
        rs.Apri(gestore, QString(), QString(), sql, false, GestRecordset::TipoSnapshot);
    QStringList tutte;
    for (rs.PrimoRecord(k); !rs.FineRecord(k); rs.Successivo(k))
        tutte << rs.Valore(k, u"Riga"_s).toText();
    rs.Chiudi(k);
    return tutte;
}

class ScaFatInterrottaTest : public AziendaDemoTest,
                             public testing::WithParamInterface<CasoInterrotto>
{
protected:
    ScaFatInterrottaTest() { qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8()); }
    ~ScaFatInterrottaTest() override { qunsetenv("SC_OUTPUT_DIR"); }

    /// The extraction of invoices 4 to 14 in a process of its own, killed by the hook.
    void estrazioneUccisa(const QString &uccisione, const QString &nomeDb = QString())
    {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_ESTRAZIONE_CARTELLA"_s, cartella.path());
        ambiente.insert(u"SC_ESTRAZIONE_DB"_s, nomeDb);
        ambiente.insert(u"SC_ESTRAZIONE_LOG"_s, cartella.filePath(u"ucciso.log"_s));
        ambiente.insert(u"SC_ESTRAZIONE_DA"_s, u"4"_s);
        ambiente.insert(u"SC_ESTRAZIONE_A"_s, u"14"_s);
        ambiente.insert(u"SC_OUTPUT_DIR"_s, cartella.filePath(u"uscita"_s));
        ambiente.insert(u"SC_TEST_KILL_STATE"_s, uccisione);
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false;*.info=false"_s);
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.setStandardOutputFile(cartella.filePath(u"ucciso.txt"_s));
        processo.start(QStringLiteral(SC_ESTRAZIONE_PROCESSO), QStringList());
        ASSERT_TRUE(processo.waitForFinished(300000));
        ASSERT_EQ(QProcess::CrashExit, processo.exitStatus()) << "the hook did not kill";
    }

    QStringList righe(const QString &sql) { return righeDemo(db, sql); }
    static QStringList righe(GestDatabase &gestore, const QString &sql)
    {
        return righeDemo(gestore, sql);
    }
};

} // namespace

namespace {

/// The final extraction here, after the killed ones, and what it must leave on the company
/// database of gestore: the interrupted invoice settled and listed, every invoice extracted once
/// with its number, commissions once, no movement left behind (orfaniPrima as before), no lock.
void estraeEControlla(GestDatabase &gestore, const QDir &uscita, const QStringList &orfaniPrima)
{
    ScaFatProva motore;
    motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
    motore.oiTipoSta = 1;
    motore.oiVersione = 2;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    motore.olNumRifDa = 4;
    motore.olNumRifA = 14;
    motore.AvviaStampa();
    motore.ChiudiEstrazione();

    EXPECT_EQ(1, motore.msErrori.count(u"Errore n°"_s)) << motore.msErrori.toStdString();
    EXPECT_TRUE(motore.msErrori.contains(
        QString::fromLatin1(testing::WithParamInterface<CasoInterrotto>::GetParam().esito)))
        << motore.msErrori.toStdString();
    // Numbers 4 to 14, each invoice printed with its document marked for the hub once.
    QStringList attese;
    for (int n = 4; n <= 14; ++n)
        attese << QString::number(n) + u" A"_s + QString::number(n) + u" SA"_s;
    EXPECT_EQ(attese,
              righeDemo(gestore, u"SELECT FatTest.NumRif || ' ' || FatTest.PreDoc || "
                                 "FatTest.NumDoc || ' ' || FatTest.Stato || FatTestFE.FEHubInvio "
                                 "AS Riga FROM FatTest LEFT JOIN FatTestFE ON FatTestFE.Anno = "
                                 "FatTest.Anno AND FatTestFE.NumRif = FatTest.NumRif WHERE "
                                 "FatTest.NumRif BETWEEN 4 AND 14 ORDER BY FatTest.NumRif"_s));
    EXPECT_EQ(QStringList(),
              righeDemo(gestore,
                        u"SELECT Agente || ' ' || PreDoc || NumDoc AS Riga FROM FattProvTes "
                        "GROUP BY Agente, PreDoc, NumDoc HAVING count(*) > 1"_s));
    EXPECT_EQ(orfaniPrima, righeDemo(gestore, SqlMovimentiOrfani));
    EXPECT_EQ(QStringList(), righeDemo(gestore, u"SELECT Tipo || NumReg AS Riga FROM LockGest"_s));
    EXPECT_EQ(11, uscita.entryList({u"*.hub"_s}, QDir::Files).size());
}

} // namespace

TEST_P(ScaFatInterrottaTest, TheNextFinalRunSettlesTheInterruptedInvoiceAndGoesOn)
{
    const QStringList orfaniPrima = righe(SqlMovimentiOrfani);
    const QString fileAzienda = QDir(cartella.path()).filePath(u"azienda.db"_s);
    ASSERT_EQ(QStringList(), sc_test::ControlloGiacenze(fileAzienda, true));
    estrazioneUccisa(QString::fromLatin1(GetParam().uccisione));
    if (GetParam().uccisioneFinitura)
        estrazioneUccisa(QString::fromLatin1(GetParam().uccisioneFinitura));

    estraeEControlla(db, QDir(cartella.filePath(u"uscita"_s)), orfaniPrima);
    EXPECT_EQ(QStringList(), sc_test::ControlloGiacenze(fileAzienda, true));
}

/// The same on a copy of the demo on the PostgreSQL test server (skipped without one).
using ScaFatInterrottaPostgresTest = ScaFatInterrottaTest;

TEST_P(ScaFatInterrottaPostgresTest, TheNextFinalRunSettlesTheInterruptedInvoiceAndGoesOn)
{
    sc_test::TestDb pg(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Postgres);
    if (pg.percorso().isEmpty())
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    sc_test::CaricaDatiDemo(pg);
    GestDatabase pgDb;
    sc_test::UsaAziendaDemo(cartella.path(), menu, pgDb, pg.percorso());
    const QStringList orfaniPrima = righe(pgDb, SqlMovimentiOrfani);
    estrazioneUccisa(QString::fromLatin1(GetParam().uccisione), pg.percorso());
    if (GetParam().uccisioneFinitura)
        estrazioneUccisa(QString::fromLatin1(GetParam().uccisioneFinitura), pg.percorso());

    estraeEControlla(pgDb, QDir(cartella.filePath(u"uscita"_s)), orfaniPrima);
    GestDatabase::installa(&db);
}

INSTANTIATE_TEST_SUITE_P(
    PuntiDiUccisione, ScaFatInterrottaTest,
    testing::Values(CasoInterrotto{"5:2", "riportata da emettere"},
                    CasoInterrotto{"1:1", "riportata da emettere"},
                    CasoInterrotto{"2:1", "completata"}, CasoInterrotto{"3:1", "completata"},
                    CasoInterrotto{"B:1", "completata"}, CasoInterrotto{"3:2", "completata"},
                    CasoInterrotto{"F:1", "completata"},
                    // The settling itself killed, then run again.
                    CasoInterrotto{"3:1", "completata", "B:1"},
                    CasoInterrotto{"2:1", "completata", "3:1"},
                    CasoInterrotto{"3:2", "completata", "F:1"},
                    CasoInterrotto{"1:1", "riportata da emettere", "5:1"}),
    [](const testing::TestParamInfo<CasoInterrotto> &info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(PuntiDiUccisione, ScaFatInterrottaPostgresTest,
                         testing::Values(CasoInterrotto{"1:1", "riportata da emettere"},
                                         CasoInterrotto{"3:1", "completata"},
                                         CasoInterrotto{"F:1", "completata"},
                                         CasoInterrotto{"3:1", "completata", "B:1"}),
                         [](const testing::TestParamInfo<CasoInterrotto> &info) {
                             return std::to_string(info.index);
                         });
