#pragma once

#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class FakeMenuClient;

namespace sc_test {

class TestDb;

/// Writes the demo company into the folder and makes it the program's: the menu answers every
/// value of the [Valori] section of the demo's menu settings, its user is the demo's, and the
/// company database is opened in db as the program's own (db is installed as the manager).
/// A failure fails the test.
void ApriAziendaDemo(const QString &cartella, FakeMenuClient &menu, GestDatabase &db);

/// Makes the demo company already written in the folder the program's, as ApriAziendaDemo does,
/// with nomeDb as its company database: an ODBC name, or the folder's own file when empty.
void UsaAziendaDemo(const QString &cartella, FakeMenuClient &menu, GestDatabase &db,
                    const QString &nomeDb = QString());

/// Fills a company database made from the schema (on PostgreSQL too) with the demo company's
/// rows. A failure fails the test.
void CaricaDatiDemo(TestDb &tdb);
} // namespace sc_test

/// The demo company written into a temporary folder, its company database open as the
/// program's own while the test runs, and a menu that answers every value of the [Valori]
/// section of the demo's menu settings (company values, session values and personal
/// parameters), as the menu stand-in does on the demo company.
class AziendaDemoTest : public sc_test::ConProgramma
{
protected:
    AziendaDemoTest();
    ~AziendaDemoTest() override;

    QTemporaryDir cartella;
    GestDatabase db;
};
