#include "EstrazioniParallele.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first column of the first row of a query; invalid when there is none.
QVariant valoreEstrazioni(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

bool sc_test::DueEstrazioni(const QString &cartella, const QString &nomeDb, int da, int a,
                            int attesaMs)
{
    const QDir dir(cartella);
    QProcess processi[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_ESTRAZIONE_CARTELLA"_s, cartella);
        ambiente.insert(u"SC_ESTRAZIONE_DB"_s, nomeDb);
        ambiente.insert(u"SC_ESTRAZIONE_LOG"_s, dir.filePath(u"estrazione-%1.log"_s.arg(i)));
        ambiente.insert(u"SC_ESTRAZIONE_DA"_s, QString::number(da));
        ambiente.insert(u"SC_ESTRAZIONE_A"_s, QString::number(a));
        ambiente.insert(u"SC_OUTPUT_DIR"_s, dir.filePath(u"uscita"_s));
        // A run that meets the other's invoice waits for it, retry after retry: twenty retries
        // outlast the other's work on one invoice also on a loaded machine.
        ambiente.insert(u"SC_ATTESA_RIPROVA_MS"_s, u"50"_s);
        // Warnings only: the statements of hundreds of invoices would fill the output.
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false;*.info=false"_s);
        processi[i].setProcessEnvironment(ambiente);
        // The output goes to a file: a pipe that nobody reads while the other run is waited for
        // would fill and stop the run writing to it, with its invoice locked.
        processi[i].setProcessChannelMode(QProcess::MergedChannels);
        processi[i].setStandardOutputFile(dir.filePath(u"processo-%1.txt"_s.arg(i)));
        processi[i].start(QStringLiteral(SC_ESTRAZIONE_PROCESSO), QStringList());
    }
    bool finite = true;
    for (int i = 0; i < 2; ++i) {
        QProcess &p = processi[i];
        const bool finito = p.waitForFinished(attesaMs);
        if (!finito) {
            finite = false;
            p.kill();
            p.waitForFinished();
        }
        QFile uscita(dir.filePath(u"processo-%1.txt"_s.arg(i)));
        const QByteArray testo = uscita.open(QIODevice::ReadOnly) ? uscita.readAll() : QByteArray();
        EXPECT_TRUE(finito) << "an extraction did not end:\n" << testo.right(20000).toStdString();
        if (finito) {
            EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                << testo.right(20000).toStdString();
        }
    }
    return finite;
}

void sc_test::ControllaDueEstrazioni(const QSqlDatabase &db, const QString &cartella, int da, int a,
                                     int primo)
{
    // Every invoice of the range waited for its final run.
    const int fatture = valoreEstrazioni(db, u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND "
                                             "NumRif BETWEEN %1 AND %2"_s.arg(da)
                                                 .arg(a))
                            .toInt();
    {
        QSqlQuery blocchi(db);
        blocchi.exec(u"SELECT Tipo || ' ' || Anno || ' ' || NumReg || ' ' || Utente || ' ' || "
                     "coalesce(Stato, '') FROM LockGest"_s);
        while (blocchi.next())
            ADD_FAILURE() << "lock left: " << blocchi.value(0).toString().toStdString();
    }
    // Each invoice of prefix "A" numbered once, with contiguous numbers, and the counter at the
    // last one; a self-billing invoice takes a counter of its own.
    const int numerate =
        valoreEstrazioni(db, u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND NumRif BETWEEN "
                             "%1 AND %2 AND PreDoc = 'A'"_s.arg(da)
                                 .arg(a))
            .toInt();
    EXPECT_EQ(u"%1 %1 %2 %3"_s.arg(numerate).arg(primo).arg(primo + numerate - 1),
              valoreEstrazioni(
                  db, u"SELECT count(*) || ' ' || count(DISTINCT NumDoc) || ' ' || min(NumDoc) "
                      "|| ' ' || max(NumDoc) FROM FatTest WHERE Anno = 2026 AND NumRif BETWEEN "
                      "%1 AND %2 AND Stato = 'S' AND PreDoc = 'A'"_s.arg(da)
                          .arg(a))
                  .toString());
    EXPECT_EQ(primo + numerate - 1,
              valoreEstrazioni(db, u"SELECT NumDoc FROM LibriIva WHERE Anno = 2026 AND TipoReg = "
                                   "'V' AND Pref = 'A'"_s)
                  .toInt());
    EXPECT_EQ(0, valoreEstrazioni(db, u"SELECT count(*) FROM LockGest"_s).toInt());
    // One document for each, and one line in one of the logs, without errors. Which run extracts
    // which invoice is up to timing: a run that falls one invoice behind finds each one in use
    // and then printed, and may extract none.
    const QDir dir(cartella);
    EXPECT_EQ(fatture, QDir(dir.filePath(u"uscita"_s)).entryList({u"*.hub"_s}, QDir::Files).size());
    QSet<int> registrate;
    qsizetype righe = 0;
    for (int i = 0; i < 2; ++i) {
        QFile f(dir.filePath(u"estrazione-%1.log"_s.arg(i)));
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
    EXPECT_EQ(fatture, righe);
    EXPECT_EQ(fatture, registrate.size());
}
