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
    int da = 4;                              ///< the registration numbers the runs print, from
    int a = 14;                              ///< to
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

    /// The extraction of the case's invoices in a process of its own, killed by the hook.
    void estrazioneUccisa(const QString &uccisione, const QString &nomeDb = QString())
    {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_ESTRAZIONE_CARTELLA"_s, cartella.path());
        ambiente.insert(u"SC_ESTRAZIONE_DB"_s, nomeDb);
        ambiente.insert(u"SC_ESTRAZIONE_LOG"_s, cartella.filePath(u"ucciso.log"_s));
        ambiente.insert(u"SC_ESTRAZIONE_DA"_s, QString::number(GetParam().da));
        ambiente.insert(u"SC_ESTRAZIONE_A"_s, QString::number(GetParam().a));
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
/// with its number (the demo's printed invoices end at 3), commissions once, no movement left
/// behind (orfaniPrima as before), no lock.
void estraeEControlla(GestDatabase &gestore, const QDir &uscita, const QStringList &orfaniPrima)
{
    const CasoInterrotto &caso = testing::WithParamInterface<CasoInterrotto>::GetParam();
    ScaFatProva motore;
    motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
    motore.oiTipoSta = 1;
    motore.oiVersione = 2;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    motore.olNumRifDa = caso.da;
    motore.olNumRifA = caso.a;
    motore.AvviaStampa();
    motore.ChiudiEstrazione();

    EXPECT_EQ(1, motore.msErrori.count(u"Errore n°"_s)) << motore.msErrori.toStdString();
    EXPECT_TRUE(motore.msErrori.contains(QString::fromLatin1(caso.esito)))
        << motore.msErrori.toStdString();
    // Numbers from 4 on, each invoice printed with its document marked for the hub once.
    QStringList attese;
    for (int n = caso.da; n <= caso.a; ++n)
        attese << QString::number(n) + u" A"_s + QString::number(4 + n - caso.da) + u" SA"_s;
    EXPECT_EQ(attese,
              righeDemo(gestore, u"SELECT FatTest.NumRif || ' ' || FatTest.PreDoc || "
                                 "FatTest.NumDoc || ' ' || FatTest.Stato || FatTestFE.FEHubInvio "
                                 "AS Riga FROM FatTest LEFT JOIN FatTestFE ON FatTestFE.Anno = "
                                 "FatTest.Anno AND FatTestFE.NumRif = FatTest.NumRif WHERE "
                                 "FatTest.NumRif BETWEEN "_s
                                     + QString::number(caso.da) + u" AND "_s
                                     + QString::number(caso.a) + u" ORDER BY FatTest.NumRif"_s));
    EXPECT_EQ(QStringList(),
              righeDemo(gestore,
                        u"SELECT Agente || ' ' || PreDoc || NumDoc AS Riga FROM FattProvTes "
                        "GROUP BY Agente, PreDoc, NumDoc HAVING count(*) > 1"_s));
    EXPECT_EQ(orfaniPrima, righeDemo(gestore, SqlMovimentiOrfani));
    EXPECT_EQ(QStringList(), righeDemo(gestore, u"SELECT Tipo || NumReg AS Riga FROM LockGest"_s));
    EXPECT_EQ(caso.a - caso.da + 1, uscita.entryList({u"*.hub"_s}, QDir::Files).size());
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
    // The delivery notes' movements re-posted once, at the invoices' amounts and rates: 18 in
    // dollars at 1.0820, 19 summing equal articles over both its delivery notes.
    if (GetParam().da == 18) {
        EXPECT_EQ(
            (QStringList{u"101 1.082 RAD-AL600 10.0 520.0 480.59"_s,
                         u"102 1.082 VAS-EXP8 5.0 190.0 175.6"_s,
                         u"103 1.0 MIX-TERM 4.0 232.0 232.0"_s, u"103 1.0 VAS-EXP8 3.0 93.0 93.0"_s,
                         u"104 1.0 MIX-TERM 6.0 348.0 348.0"_s}),
            righe(u"SELECT d.NumReg || ' ' || t.Cambio || ' ' || d.Articolo || ' ' || "
                  "d.QtaAggMag || ' ' || round(d.ValTotale, 2) || ' ' || round(d.ValEuro, "
                  "2) AS Riga FROM MovMagDett d JOIN MovMagTes t ON t.Anno = d.Anno AND "
                  "t.NumReg = d.NumReg WHERE d.NumReg BETWEEN 101 AND 104 ORDER BY "
                  "d.NumReg, d.RigLiv"_s));
    }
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

// The summary invoices 18 and 19, over delivery notes whose movements are posted: killed while
// their movements are re-posted, at the invoice's state and at each movement lock's.
INSTANTIATE_TEST_SUITE_P(RiepilogativeDiBolle, ScaFatInterrottaTest,
                         testing::Values(CasoInterrotto{"C:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"C:2", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"9:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"1:2", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"2:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"4:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"B:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"3:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"F:1", "completata", nullptr, 18, 19},
                                         // The settling itself killed, then run again.
                                         CasoInterrotto{"C:1", "completata", "2:1", 18, 19},
                                         CasoInterrotto{"4:1", "completata", "3:1", 18, 19}),
                         [](const testing::TestParamInfo<CasoInterrotto> &info) {
                             return std::to_string(info.index);
                         });

INSTANTIATE_TEST_SUITE_P(PuntiDiUccisione, ScaFatInterrottaPostgresTest,
                         testing::Values(CasoInterrotto{"1:1", "riportata da emettere"},
                                         CasoInterrotto{"3:1", "completata"},
                                         CasoInterrotto{"F:1", "completata"},
                                         CasoInterrotto{"3:1", "completata", "B:1"},
                                         CasoInterrotto{"C:1", "completata", nullptr, 18, 19},
                                         CasoInterrotto{"4:1", "completata", nullptr, 18, 19}),
                         [](const testing::TestParamInfo<CasoInterrotto> &info) {
                             return std::to_string(info.index);
                         });
