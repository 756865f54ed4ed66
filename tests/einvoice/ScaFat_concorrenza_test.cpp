// Final extractions over more invoices than a recordset holds whole, on a SQLite company that
// another user works on: a run sees another user's lock given back at its next retry, two runs
// at once both end with each invoice numbered once and contiguous numbers, and the write-ahead
// log stays small.
#include "EstrazioniParallele.h"
#include "ScalaDemo.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "support/AziendaDemoFixture.h"
#include "support/ControlloAffidabilita.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The demo company in a temporary folder, open as the program's, with copies of its unprinted
/// invoices after its own, and a connection of another user to its company database.
class ScaFatConcorrenzaTest : public AziendaDemoTest
{
protected:
    ScaFatConcorrenzaTest()
    {
        altroUtente = QSqlDatabase::addDatabase(u"QSQLITE"_s, connessioneAltro);
        altroUtente.setDatabaseName(percorsoAzienda());
        EXPECT_TRUE(altroUtente.open()) << altroUtente.lastError().text().toStdString();
    }
    ~ScaFatConcorrenzaTest() override
    {
        qunsetenv("SC_OUTPUT_DIR");
        altroUtente.close();
        altroUtente = QSqlDatabase();
        QSqlDatabase::removeDatabase(connessioneAltro);
    }

    /// Adds copies of the demo's invoices 4 to 14, three lines each, after the demo's last
    /// invoice: with the demo's own, they wait for their final run. Returns the last reference
    /// number.
    int copie(int copie)
    {
        ScalaDemo scala;
        scala.fatture = copie;
        scala.righe = 3;
        try {
            scala.scala(cartella.path());
        } catch (const VbError &e) {
            ADD_FAILURE() << "scaled demo: " << e.description().toStdString();
        }
        QSqlQuery ultima(altroUtente);
        EXPECT_TRUE(ultima.exec(u"SELECT max(NumRif) FROM FatTest WHERE Anno = 2026"_s)
                    && ultima.next());
        return ultima.value(0).toInt();
    }

    QString percorsoAzienda() const { return cartella.filePath(u"azienda.db"_s); }
    void eseguiAltro(const QString &sql)
    {
        QSqlQuery q(altroUtente);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    qint64 registro() const { return QFileInfo(percorsoAzienda() + u"-wal"_s).size(); }

    /// Two runs at once, each in a process of its own, over the demo's invoices and copie copies.
    void dueEstrazioni(int copie)
    {
        const int ultima = this->copie(copie);
        ASSERT_TRUE(sc_test::DueEstrazioni(cartella.path(), QString(), 4, ultima, 600000));

        // Numbers from 4: the demo printed 1 to 3.
        sc_test::ControllaDueEstrazioni(altroUtente, cartella.path(), 4, ultima, 4);
        // The connections of this process keep the log as the runs left it: checkpointed as
        // they went on, it never held their work whole.
        EXPECT_LT(registro(), 8 * 1024 * 1024) << "write-ahead log of " << registro() << " bytes";
    }

    const QString connessioneAltro = u"concorrenza_altro_utente"_s;
    QSqlDatabase altroUtente;
};

} // namespace

// The run's selection is larger than a recordset holds whole, and the invoice that another user
// holds is its first.
TEST_F(ScaFatConcorrenzaTest, AnotherUsersLockGivenBackIsTakenAtTheNextRetry)
{
    copie(700);
    int fatture = 0;
    {
        // Read and let go at once: a query left open would hold its snapshot through the run.
        QSqlQuery daStampare(altroUtente);
        ASSERT_TRUE(
            daStampare.exec(u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND Stato = '' AND "
                            "PreDoc = 'A'"_s)
            && daStampare.next());
        fatture = daStampare.value(0).toInt();
    }
    eseguiAltro(u"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                "('F', 2026, 4, 'ALTRO', '5', 'F')"_s);
    // The other user gives the invoice back while the run asks what to do; the run's answer is
    // the focused button, "Riprova".
    int inUso = 0;
    messaggi.mostrato = [&](const FakeMessageService::Messaggio &m) {
        if (m.testo.startsWith(u"Fattura in uso da"_s) && ++inUso == 1)
            eseguiAltro(u"DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = 2026 AND NumReg = 4"_s);
    };
    qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8());
    ScaFat motore;
    motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
    motore.oiTipoSta = 1;
    motore.oiVersione = 2;
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);

    motore.AvviaStampa();

    EXPECT_EQ(1, inUso);
    EXPECT_EQ(QString(), motore.msErrori);
    // Every invoice numbered once, in the order of the run, the one given back first.
    QSqlQuery numeri(altroUtente);
    ASSERT_TRUE(numeri.exec(u"SELECT count(*), count(DISTINCT NumDoc), min(NumDoc), max(NumDoc), "
                            "(SELECT NumDoc FROM FatTest WHERE Anno = 2026 AND NumRif = 4) FROM "
                            "FatTest WHERE Anno = 2026 AND NumRif >= 4 AND Stato = 'S' AND "
                            "PreDoc = 'A'"_s)
                && numeri.next());
    EXPECT_EQ((QList<int>{fatture, fatture, 4, 3 + fatture, 4}),
              (QList<int>{numeri.value(0).toInt(), numeri.value(1).toInt(), numeri.value(2).toInt(),
                          numeri.value(3).toInt(), numeri.value(4).toInt()}));
    EXPECT_LT(registro(), 8 * 1024 * 1024) << "write-ahead log of " << registro() << " bytes";
}

TEST_F(ScaFatConcorrenzaTest, TwoRunsPastTheRecordsetsWindowNumberEachInvoiceOnce)
{
    dueEstrazioni(700);
}

// The same over a company of 2,018 invoices to print: a longer test, run at the reliability
// tests' long sizes (SC_TEST_AFFIDABILITA=lungo).
TEST_F(ScaFatConcorrenzaTest, TwoRunsOverTwoThousandInvoicesNumberEachInvoiceOnce)
{
    if (!sc_test::AffidabilitaLunga())
        GTEST_SKIP() << "two runs over 2,018 invoices: set SC_TEST_AFFIDABILITA=lungo to run them";
    dueEstrazioni(2000);
}
