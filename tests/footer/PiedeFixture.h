#pragma once

#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"
#include "support/FakeMenuClient.h"
#include "support/TestDb.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

/// Reaches the private procedures and state of the footer calculator.
struct AccessoPiedeProva
{
    static void accodaErrore(scCalcPiedeFat &p, qint32 numero, const QString &testo)
    {
        p.AccodaErrorePiede(numero, testo);
    }
    static void impostaSpeseScad(scCalcPiedeFat &p, const QList<double> &spese)
    {
        p.mdSpeseScad = spese;
    }
    /// The goods totals after each line-discount step, from element 1.
    static void impostaTotMerceSco(scCalcPiedeFat &p, const QList<double> &totali)
    {
        p.mdTotMerceSco = QList<double>{0.0} + totali;
        p.oiNumSconti = qint16(totali.size());
    }
    static QString fase(const scCalcPiedeFat &p) { return p.msFase; }
    static bool recordsetAperto(const scCalcPiedeFat &p) { return p.mgRecordset != nullptr; }

    // Expenses: the stamp on bills that a "T" expense row set in the last run.
    static auto bolloSpesa(const scCalcPiedeFat &p) { return p.m_run.bolloSpesa; }
    static bool bolliAttivi(const scCalcPiedeFat &p) { return p.m_run.bBolliAttivi; }
};

/// A company database with the look-up rows every invoice needs: the euro (2 decimals), VAT codes
/// 22, 10 and the exempt ES10, document type "FT", payment "RB" by bank receipts. The program's
/// database manager, company key and menu client point to it while the test runs.
class PiedeTest : public sc_test::ConProgramma
{
protected:
    using Campo = sc_test::TestDb::Campo;

    PiedeTest();
    ~PiedeTest() override;

    /// An invoice header of 2024 in euro with no payment discount, allowance or advance.
    void testata(int numRif, const QList<Campo> &altri = {});
    /// An article line of 2024, VAT code iva, account 60-10-0001, gift kind "N".
    void riga(int numRif, int rigDet, const QString &iva, double qta, double prezzo, double totale,
              const QList<Campo> &altri = {});
    /// Runs the footer of invoice 2024/numRif as the print run does.
    void calcola(int numRif) { piede.CalcPiedeFat(2024, numRif, false, -1); }

    sc_test::TestDb tdb;
    GestDatabase db;
    scCalcPiedeFat piede;
};
