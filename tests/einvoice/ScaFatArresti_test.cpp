// Final extractions of the generator's company killed at seeded points, each in a process of its
// own (estrazioneProcesso.cpp): a clean run on a copy gives the step count T; then K runs,
// alternately killed after a step drawn from 1..2T/K (SC_TEST_KILL_AT) and after an occurrence
// of a lock state of the invoice's or the movement's lock (SC_TEST_KILL_STATE), drawn from what a
// clean run from where the company stands writes (on a copy), each state not hit yet first;
// every fifth run is not killed but meets a full disk from a step drawn as a kill's
// (SC_TEST_DISK_FULL_AT: its writes of files and of SQLite fail from there). Each run first
// settles what the one before left; the reliability check runs after each; a last run without
// kill point ends the work and the end state holds. A failure names the seed and the
// points: SC_TEST_SEED replays them. SC_TEST_AFFIDABILITA=lungo: K = 100 over 1,000 invoices, on
// PostgreSQL too.
#include "ScalaDemo.h"
#include "aziendaPostgres.h"
#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "support/AziendaDemoFixture.h"
#include "support/ControlloAffidabilita.h"
#include "support/SchemaFatturaPA.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A kill point: the variable and its value.
struct PuntoArresto
{
    QString variabile;
    QString valore;
};

QString testoPunti(const QList<PuntoArresto> &punti)
{
    QStringList testi;
    for (const PuntoArresto &p : punti)
        testi << (p.variabile == u"SC_TEST_KILL_AT"_s        ? u"passo "_s
                  : p.variabile == u"SC_TEST_DISK_FULL_AT"_s ? u"disco pieno dal passo "_s
                                                             : u"stato "_s)
                     + p.valore;
    return testi.join(u", "_s);
}

/// What a clean run's step log says: its steps, and how many times each lock state was written.
struct RegistroArresti
{
    qint64 passi = 0;
    QMap<QString, int> stati;
};

RegistroArresti leggiRegistroArresti(const QString &file)
{
    RegistroArresti letto;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return letto;
    for (const QByteArray &riga : f.readAll().split('\n')) {
        const QList<QByteArray> parti = riga.split(' ');
        if (parti.size() == 3 && parti[0] == "stato")
            letto.stati[QString::fromUtf8(parti[1])] =
                std::max(letto.stati.value(QString::fromUtf8(parti[1])), parti[2].toInt());
        else if (parti[0].toLongLong() > 0)
            letto.passi = parti[0].toLongLong();
    }
    return letto;
}

/// The states of the invoice lock, then those of the movement lock not among them.
const char16_t *const StatiArresto[] = {u"5", u"1", u"2", u"3", u"C", u"F", u"0", u"9", u"4", u"B"};

/// The kill points of a run: a step count from 1..2T/K for even runs; for odd ones a lock state
/// that a clean run from where the company stands (prova) writes, with an occurrence from 1..2c/r
/// of its c writes there (r the runs left): first each state not hit yet, the rarest first
/// (ties in the order of the seed), then the states in turn.
class PuntiArresto
{
public:
    PuntiArresto(quint32 seme, int uccisioni, qint64 passi)
        : m_generatore(seme)
        , m_uccisioni(uccisioni)
        , m_passi(passi)
    {
        for (const char16_t *s : StatiArresto)
            m_ordine << QString::fromUtf16(s);
        std::shuffle(m_ordine.begin(), m_ordine.end(), m_generatore);
    }

    PuntoArresto punto(int i, const std::function<RegistroArresti()> &prova)
    {
        if (i % 5 == 4)
            return {u"SC_TEST_DISK_FULL_AT"_s, QString::number(passoCasuale())};
        if (i % 2 == 1) {
            const RegistroArresti resto = prova();
            QString scelto;
            for (const QString &stato : std::as_const(m_ordine)) {
                const int c = resto.stati.value(stato);
                if (c > 0 && !m_colpiti.contains(stato)
                    && (scelto.isEmpty() || c < resto.stati.value(scelto)))
                    scelto = stato;
            }
            for (qsizetype n = 0; scelto.isEmpty() && n < m_ordine.size(); ++n) {
                const QString &stato = m_ordine[(m_turno + n) % m_ordine.size()];
                if (resto.stati.value(stato) > 0) {
                    scelto = stato;
                    m_turno = (m_turno + n + 1) % m_ordine.size();
                }
            }
            if (!scelto.isEmpty()) {
                m_colpiti.insert(scelto);
                const int c = resto.stati.value(scelto);
                const int massimo = std::clamp(2 * c / (m_uccisioni - i), 1, c);
                std::uniform_int_distribution<int> volta(1, massimo);
                return {u"SC_TEST_KILL_STATE"_s,
                        scelto + u':' + QString::number(volta(m_generatore))};
            }
        }
        return {u"SC_TEST_KILL_AT"_s, QString::number(passoCasuale())};
    }

private:
    qint64 passoCasuale()
    {
        std::uniform_int_distribution<qint64> passo(1,
                                                    std::max<qint64>(1, 2 * m_passi / m_uccisioni));
        return passo(m_generatore);
    }

    std::mt19937 m_generatore;
    int m_uccisioni;
    qint64 m_passi;
    QStringList m_ordine;
    QSet<QString> m_colpiti;
    qsizetype m_turno = 0;
};

/// The generator's company of N invoices in a temporary folder, open as the program's.
class ScaFatArrestiTest : public AziendaDemoTest
{
protected:
    /// Adds fatture copies of the demo's invoices (three stock lines each); gives the last
    /// reference number, 0 on failure.
    int scala(int fatture)
    {
        ScalaDemo scala;
        scala.fatture = fatture;
        scala.righe = 3;
        try {
            scala.scala(cartella.path());
        } catch (const VbError &e) {
            ADD_FAILURE() << "scaled demo: " << e.description().toStdString();
            return 0;
        }
        return valoreSql(fileAzienda(), u"SELECT max(NumRif) FROM FatTest WHERE Anno = 2026"_s)
            .toInt();
    }

    QString fileAzienda() const { return cartella.filePath(u"azienda.db"_s); }

    /// Moves the company to a schema of the PostgreSQL test server, which the runs then use;
    /// false when no server runs.
    bool suPostgres()
    {
        m_postgres = std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda,
                                                       sc_test::TestDb::Motore::Postgres);
        if (m_postgres->percorso().isEmpty())
            return false;
        {
            QSqlDatabase sqlite = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"arresti-sqlite"_s);
            sqlite.setDatabaseName(fileAzienda());
            EXPECT_TRUE(sqlite.open());
            EXPECT_EQ(QString(), copiaRigheAzienda(sqlite, m_postgres->database(), true));
            sqlite.close();
        }
        QSqlDatabase::removeDatabase(u"arresti-sqlite"_s);
        m_copiaPostgres = std::make_unique<sc_test::TestDb>(sc_test::TestDb::Tipo::Azienda,
                                                            sc_test::TestDb::Motore::Sqlite);
        m_chiavePostgres = m_gestorePostgres.ApriDatabase(m_postgres->percorso());
        return true;
    }

    /// The company as the runs left it, as a SQLite file: on PostgreSQL a copy made now.
    QString aziendaAttuale()
    {
        if (!m_postgres)
            return fileAzienda();
        EXPECT_EQ(QString(),
                  copiaRigheAzienda(m_postgres->database(), m_copiaPostgres->database(), false));
        return m_copiaPostgres->percorso();
    }

    /// The first value of a statement's first row (Null for a statement without rows).
    static QVariant valoreSql(const QString &file, const QString &sql)
    {
        const QString nome = u"arresti-lettura"_s;
        QVariant valore;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, nome);
            c.setDatabaseName(file);
            QSqlQuery q(c);
            if (c.open() && q.exec(sql)) {
                if (q.next())
                    valore = q.value(0);
            } else {
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(nome);
        return valore;
    }

    /// A copy of the company's folder in copia: its settings, its database as committed and its
    /// documents, the interrupted invoice's lock naming the copy's document.
    void copiaCartella(const QString &copia)
    {
        const QString azienda = aziendaAttuale();
        const QDir da(cartella.path());
        for (const QString &nome : da.entryList(QDir::Files)) {
            if (!nome.startsWith(u"azienda.db"_s)) {
                ASSERT_TRUE(QFile::copy(da.filePath(nome), copia + u'/' + nome));
            }
        }
        const QDir uscita(cartella.filePath(u"uscita"_s));
        ASSERT_TRUE(QDir().mkpath(copia + u"/uscita"_s));
        for (const QString &nome : uscita.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(uscita.filePath(nome), copia + u"/uscita/"_s + nome));
        valoreSql(azienda, u"VACUUM INTO '"_s + copia + u"/azienda.db'"_s);
        valoreSql(copia + u"/azienda.db"_s, u"UPDATE LockGest SET Varie = replace(Varie, '"_s
                                                + uscita.path() + u"/', '"_s + copia
                                                + u"/uscita/')"_s);
    }

    /// A clean run from where the company stands, on a copy: what its step log says.
    RegistroArresti corsaDiProva(int ultima)
    {
        QTemporaryDir copia;
        EXPECT_TRUE(copia.isValid());
        copiaCartella(copia.path());
        int codice = -1;
        QByteArray uscita;
        EXPECT_EQ(QProcess::NormalExit,
                  estrazione(copia.path(), ultima, nullptr, copia.filePath(u"passi.log"_s), &codice,
                             &uscita));
        EXPECT_EQ(0, codice) << uscita.toStdString();
        return leggiRegistroArresti(copia.filePath(u"passi.log"_s));
    }

    /// One final extraction of the invoices from 4 to the last, on the company of the folder, in
    /// a process of its own; the documents go to the folder's "uscita".
    QProcess::ExitStatus estrazione(const QString &dir, int ultima, const PuntoArresto *punto,
                                    const QString &registroPassi, int *codice, QByteArray *uscita)
    {
        static int corsa = 0;
        ++corsa;
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char *v :
             {"SC_TEST_KILL_AT", "SC_TEST_KILL_STATE", "SC_TEST_STEP_LOG", "SC_TEST_DISK_FULL_AT"})
            ambiente.remove(QString::fromLatin1(v));
        ambiente.insert(u"SC_ESTRAZIONE_CARTELLA"_s, dir);
        if (m_postgres && dir == cartella.path())
            ambiente.insert(u"SC_ESTRAZIONE_DB"_s, m_postgres->percorso());
        ambiente.insert(u"SC_ESTRAZIONE_LOG"_s, dir + u"/estrazione-%1.log"_s.arg(corsa));
        ambiente.insert(u"SC_ESTRAZIONE_DA"_s, u"4"_s);
        ambiente.insert(u"SC_ESTRAZIONE_A"_s, QString::number(ultima));
        ambiente.insert(u"SC_ESTRAZIONE_FINITURE"_s, u"1"_s);
        ambiente.insert(u"SC_OUTPUT_DIR"_s, dir + u"/uscita"_s);
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false;*.info=false"_s);
        if (punto)
            ambiente.insert(punto->variabile, punto->valore);
        if (!registroPassi.isEmpty())
            ambiente.insert(u"SC_TEST_STEP_LOG"_s, registroPassi);
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QStringLiteral(SC_ESTRAZIONE_PROCESSO), QStringList());
        const bool finito =
            processo.waitForFinished(sc_test::AffidabilitaLunga() ? 3600000 : 600000);
        if (!finito) {
            processo.kill();
            processo.waitForFinished();
        }
        *uscita = processo.readAll();
        *codice = processo.exitCode();
        EXPECT_TRUE(finito) << uscita->toStdString();
        return finito ? processo.exitStatus() : QProcess::CrashExit;
    }

    /// The reliability check; owners are alive when their lock on the company cannot be taken.
    QStringList controllo(sc_test::FaseAffidabilita fase)
    {
        sc_test::AziendaAffidabilita azienda{
            aziendaAttuale(), cartella.filePath(u"uscita"_s), [this](const QString &processo) {
                return m_postgres
                           ? !VitaProcesso::scaduto(m_gestorePostgres, m_chiavePostgres, processo)
                           : !VitaProcesso::scaduto(db, Programma().sIdDbAzienda, processo);
            }};
        return sc_test::ControlloAffidabilita(azienda, fase);
    }

    void arrestiSeminati();

    std::unique_ptr<sc_test::TestDb> m_postgres;
    std::unique_ptr<sc_test::TestDb> m_copiaPostgres;
    GestDatabase m_gestorePostgres;
    QString m_chiavePostgres;
};

} // namespace

/// The clean run, the K runs killed at their points with the check after each, and the last run.
void ScaFatArrestiTest::arrestiSeminati()
{
    const int uccisioni = sc_test::AffidabilitaLunga() ? 100 : 10;
    const int ultima =
        valoreSql(fileAzienda(), u"SELECT max(NumRif) FROM FatTest WHERE Anno = 2026"_s).toInt();

    // The clean run, on a copy: its step count.
    const RegistroArresti pulito = corsaDiProva(ultima);
    ASSERT_GT(pulito.passi, 0);
    ASSERT_FALSE(HasFailure());

    const quint32 seme = qEnvironmentVariableIsSet("SC_TEST_SEED")
                             ? qEnvironmentVariable("SC_TEST_SEED").toUInt()
                             : QRandomGenerator::system()->generate();
    PuntiArresto punti(seme, uccisioni, pulito.passi);
    QList<PuntoArresto> fatti;
    for (int i = 0; i < uccisioni; ++i) {
        fatti << punti.punto(i, [&] { return corsaDiProva(ultima); });
        SCOPED_TRACE("SC_TEST_SEED=" + std::to_string(seme) + " T=" + std::to_string(pulito.passi)
                     + " kill points of runs 1.." + std::to_string(i + 1) + ": "
                     + testoPunti(fatti).toStdString());
        int codice = -1;
        QByteArray uscita;
        const QProcess::ExitStatus esito =
            estrazione(cartella.path(), ultima, &fatti.last(), QString(), &codice, &uscita);
        // A lock state is drawn from those a clean run from here writes: it is reached. A step
        // count past the work left only lets the run end.
        if (fatti.last().variabile == u"SC_TEST_KILL_STATE"_s) {
            EXPECT_EQ(QProcess::CrashExit, esito) << uscita.toStdString();
        }
        // A run on a full disk ends by itself, its invoice from there on not printed.
        if (fatti.last().variabile == u"SC_TEST_DISK_FULL_AT"_s) {
            ASSERT_EQ(QProcess::NormalExit, esito) << uscita.toStdString();
        } else if (esito == QProcess::NormalExit) {
            ASSERT_EQ(0, codice) << uscita.toStdString();
        }
        ASSERT_EQ(QStringList(), controllo(sc_test::FaseAffidabilita::DopoArresto))
            << uscita.toStdString();
    }

    SCOPED_TRACE("SC_TEST_SEED=" + std::to_string(seme) + " T=" + std::to_string(pulito.passi)
                 + " kill points: " + testoPunti(fatti).toStdString());
    int codice = -1;
    QByteArray uscita;
    ASSERT_EQ(QProcess::NormalExit,
              estrazione(cartella.path(), ultima, nullptr, QString(), &codice, &uscita));
    ASSERT_EQ(0, codice) << uscita.toStdString();
    EXPECT_EQ(QStringList(), controllo(sc_test::FaseAffidabilita::Finale));
}

TEST_F(ScaFatArrestiTest, RunsKilledAtSeededPointsLeaveTheCompanySoundAndTheLastRunEndsTheWork)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    ASSERT_GT(scala(sc_test::AffidabilitaLunga() ? 1000 : 100), 14);
    arrestiSeminati();
}

/// The same on PostgreSQL, in the long run only (skipped without its test server).
TEST_F(ScaFatArrestiTest, OnPostgresqlTooInTheLongRun)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    if (!sc_test::AffidabilitaLunga())
        GTEST_SKIP() << "SQLite only in the test pass: SC_TEST_AFFIDABILITA=lungo runs it";
    ASSERT_GT(scala(1000), 14);
    if (!suPostgres())
        GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    arrestiSeminati();
}
