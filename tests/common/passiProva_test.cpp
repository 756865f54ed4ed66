// The test crash points, on a short fixed run in a process of its own (passiProcesso.cpp), on
// SQLite and on PostgreSQL (when its test server runs, else skipped with the reason): its
// step log numbers every statement, commit and file step, and a run killed right after its
// n-th step leaves exactly the effects of its first n steps: a stop inside the test's own
// process would run the destructors and rollbacks that a killed process never runs.
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PassoLetto
{
    qint64 numero = 0;
    QString tipo;
    QString cosa;
};

/// The numbered lines of a step log, in order.
QList<PassoLetto> passiDelRegistro(const QString &file)
{
    QList<PassoLetto> passi;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return passi;
    for (const QByteArray &riga : f.readAll().split('\n')) {
        const QStringList parti = QString::fromUtf8(riga).split(u' ');
        bool numero = false;
        const qint64 n = parti.value(0).toLongLong(&numero);
        if (numero)
            passi.append({n, parti.value(1), parti.mid(2).join(u' ')});
    }
    return passi;
}

/// The fixture's database on each engine (PostgreSQL when its test server runs), with the table
/// it writes.
class PassiProvaProcesso : public testing::TestWithParam<sc_test::TestDb::Motore>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartella.isValid());
        if (db.percorso().isEmpty())
            GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
        db.esegui(u"CREATE TABLE Righe (N INTEGER PRIMARY KEY)"_s);
    }

    QString registro() const { return cartella.filePath(u"passi.log"_s); }

    /// Runs the fixture, with SC_TEST_KILL_AT when fermaDopo is above 0 and SC_TEST_DISK_FULL_AT
    /// when pienoDa is; its error output in errori when given.
    QProcess::ExitStatus esegui(qint64 fermaDopo, int *codice = nullptr, qint64 pienoDa = 0,
                                QString *errori = nullptr)
    {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_TEST_STEP_LOG"_s, registro());
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false"_s);
        if (fermaDopo > 0)
            ambiente.insert(u"SC_TEST_KILL_AT"_s, QString::number(fermaDopo));
        if (pienoDa > 0)
            ambiente.insert(u"SC_TEST_DISK_FULL_AT"_s, QString::number(pienoDa));
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(errori ? QProcess::SeparateChannels
                                              : QProcess::ForwardedChannels);
        processo.start(QStringLiteral(SC_PASSI_PROCESSO), {cartella.path(), db.percorso()});
        EXPECT_TRUE(processo.waitForFinished(60000));
        if (codice)
            *codice = processo.exitCode();
        if (errori)
            *errori = QString::fromLocal8Bit(processo.readAllStandardError());
        return processo.exitStatus();
    }

    /// The rows of the fixture's table, as the database holds them.
    QList<int> righe() const
    {
        QList<int> trovate;
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(u"SELECT N FROM Righe ORDER BY N"_s));
        while (q.next())
            trovate << q.value(0).toInt();
        return trovate;
    }

    QStringList fileHub() const
    {
        QStringList presenti;
        for (const QString &nome : {u"a.hub"_s, u"b.hub"_s})
            if (QFile::exists(cartella.filePath(nome)))
                presenti << nome;
        return presenti;
    }

    sc_test::TestDb db{sc_test::TestDb::Tipo::Azienda, GetParam()};
    QTemporaryDir cartella;
};

/// The position (from 1) of the first step of a kind whose subject ends with a text, after a
/// position; 0 when none.
qint64 passoDopo(const QList<PassoLetto> &passi, qint64 dopo, const QString &tipo,
                 const QString &fine = QString())
{
    for (const PassoLetto &p : passi)
        if (p.numero > dopo && p.tipo == tipo && p.cosa.endsWith(fine))
            return p.numero;
    return 0;
}

TEST_P(PassiProvaProcesso, ACleanRunNumbersEachStatementCommitAndFileStepInOrder)
{
    int codice = -1;
    ASSERT_EQ(QProcess::NormalExit, esegui(0, &codice));
    ASSERT_EQ(0, codice);
    const QList<PassoLetto> passi = passiDelRegistro(registro());
    ASSERT_FALSE(passi.isEmpty());
    for (qsizetype i = 0; i < passi.size(); ++i)
        EXPECT_EQ(i + 1, passi[i].numero);

    // The fixture's writes, in its order: two rows, a commit, the synced file written then
    // renamed, a rollback, the unsynced file (written aside, then renamed), the recordset's row.
    const qint64 riga1 = passoDopo(passi, 0, u"istruzione"_s, u"INSERT"_s);
    const qint64 riga2 = passoDopo(passi, riga1, u"istruzione"_s, u"INSERT"_s);
    const qint64 conferma = passoDopo(passi, riga2, u"conferma"_s, u"COMMIT"_s);
    const qint64 scrittaA = passoDopo(passi, conferma, u"scrittura"_s, u"/a.hub"_s);
    const qint64 rinominaA = passoDopo(passi, scrittaA, u"rinomina"_s, u"/a.hub"_s);
    const qint64 annulla = passoDopo(passi, rinominaA, u"annullamento"_s, u"ROLLBACK"_s);
    const qint64 scrittaB = passoDopo(passi, annulla, u"scrittura"_s, u".tmp"_s);
    const qint64 rinominaB = passoDopo(passi, scrittaB, u"rinomina"_s, u"/b.hub"_s);
    const qint64 riga6 = passoDopo(passi, rinominaB, u"istruzione"_s, u"INSERT"_s);
    EXPECT_GT(riga6, 0);
    EXPECT_EQ(riga2 + 4, conferma) << "the begin, two inserts and the commit";
    EXPECT_EQ(scrittaA + 1, rinominaA);
    EXPECT_EQ(scrittaB + 1, rinominaB);
    EXPECT_EQ((QList<int>{1, 2, 3, 4, 6}), righe());
    EXPECT_EQ((QStringList{u"a.hub"_s, u"b.hub"_s}), fileHub());

    // The lock states follow the last step, each with how many times it was written so far,
    // and count as no step.
    QFile registroFile(registro());
    ASSERT_TRUE(registroFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> righeRegistro = registroFile.readAll().trimmed().split('\n');
    ASSERT_GE(righeRegistro.size(), 4);
    EXPECT_EQ((QList<QByteArray>{"stato 5 1", "stato 1 1", "stato 5 2"}),
              righeRegistro.mid(righeRegistro.size() - 3));
    EXPECT_TRUE(righeRegistro[righeRegistro.size() - 4].startsWith(
        QByteArray(QByteArray::number(passi.last().numero) + ' ')));
}

TEST_P(PassiProvaProcesso, ARunKilledAfterItsNthStepLeavesTheEffectsOfItsFirstNSteps)
{
    ASSERT_EQ(QProcess::NormalExit, esegui(0));
    const QList<PassoLetto> pulita = passiDelRegistro(registro());
    ASSERT_FALSE(pulita.isEmpty());
    const qint64 riga1 = passoDopo(pulita, 0, u"istruzione"_s, u"INSERT"_s);
    const qint64 riga2 = passoDopo(pulita, riga1, u"istruzione"_s, u"INSERT"_s);
    const qint64 conferma = passoDopo(pulita, riga2, u"conferma"_s);
    const qint64 rinominaA = passoDopo(pulita, conferma, u"rinomina"_s, u"/a.hub"_s);
    const qint64 rinominaB = passoDopo(pulita, rinominaA, u"rinomina"_s, u"/b.hub"_s);
    const qint64 riga6 = passoDopo(pulita, rinominaB, u"istruzione"_s, u"INSERT"_s);
    const qint64 totale = pulita.size();

    for (qint64 n = 1; n <= totale; ++n) {
        SCOPED_TRACE(n);
        QFile::remove(registro());
        for (const QString &nome : {u"a.hub"_s, u"b.hub"_s})
            QFile::remove(cartella.filePath(nome));
        db.esegui(u"DELETE FROM Righe"_s);

        EXPECT_EQ(QProcess::CrashExit, esegui(n));

        const QList<PassoLetto> passi = passiDelRegistro(registro());
        ASSERT_FALSE(passi.isEmpty());
        EXPECT_EQ(n, passi.last().numero);
        QList<int> attese;
        if (n >= riga1)
            attese << 1;
        if (n >= riga2)
            attese << 2;
        if (n >= conferma)
            attese << 3 << 4;
        if (n >= riga6)
            attese << 6;
        EXPECT_EQ(attese, righe());
        QStringList file;
        if (n >= rinominaA)
            file << u"a.hub"_s;
        if (n >= rinominaB)
            file << u"b.hub"_s;
        EXPECT_EQ(file, fileHub());
    }
}

TEST_P(PassiProvaProcesso, AFullDiskFromTheNthStepFailsTheWritesFromThereAsTheSystemFailsThem)
{
    ASSERT_EQ(QProcess::NormalExit, esegui(0));
    const QList<PassoLetto> pulita = passiDelRegistro(registro());
    const qint64 riga1 = passoDopo(pulita, 0, u"istruzione"_s, u"INSERT"_s);
    const qint64 riga2 = passoDopo(pulita, riga1, u"istruzione"_s, u"INSERT"_s);
    const qint64 conferma = passoDopo(pulita, riga2, u"conferma"_s);
    const qint64 scrittaA = passoDopo(pulita, conferma, u"scrittura"_s, u"/a.hub"_s);
    ASSERT_GT(scrittaA, 0);

    // The disk full at a file's write: the rows before it stay, the file is not there.
    // SQLite's statements fail too when the disk is full at one of them.
    struct Caso
    {
        const char *nome;
        qint64 pienoDa;
        QList<int> righe;
        QString causa;
    };
    QList<Caso> casi = {
        {"file", scrittaA, {1, 2, 3, 4}, u"spazio su disco esaurito"_s},
    };
    if (GetParam() == sc_test::TestDb::Motore::Sqlite)
        casi.append(
            {"statement", riga2, {1}, u"spazio su disco esaurito (database or disk is full)"_s});
    for (const Caso &c : std::as_const(casi)) {
        SCOPED_TRACE(c.nome);
        QFile::remove(registro());
        for (const QString &nome : {u"a.hub"_s, u"b.hub"_s})
            QFile::remove(cartella.filePath(nome));
        db.esegui(u"DELETE FROM Righe"_s);

        int codice = -1;
        QString errori;
        ASSERT_EQ(QProcess::NormalExit, esegui(0, &codice, c.pienoDa, &errori));
        EXPECT_EQ(1, codice);
        EXPECT_TRUE(errori.contains(c.causa)) << errori.toStdString();
        EXPECT_EQ(c.righe, righe());
        EXPECT_EQ(QStringList(), fileHub());
        QStringList temporanei = QDir(cartella.path()).entryList({u"*.tmp"_s}, QDir::Files);
        EXPECT_EQ(QStringList(), temporanei);
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, PassiProvaProcesso,
                         testing::Values(sc_test::TestDb::Motore::Sqlite,
                                         sc_test::TestDb::Motore::Postgres),
                         sc_test::NomeMotore());

} // namespace
