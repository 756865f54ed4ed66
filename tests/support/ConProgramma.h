#pragma once

#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"

#include <gtest/gtest.h>

class FinestraRicerca;
class GestDatabase;
class PuntatoreMouse;

namespace sc_test {
class TestDb;
}

namespace sc_test {

/// A fresh program for each test: before the test the program state and the INI paths are
/// fresh, the fake menu client (menu) is the program's menu and the scripted message service
/// (messaggi) is installed; afterwards the program state is fresh again and every program-wide
/// service the test installed (database manager, look-up window, mouse pointer, messages) is
/// replaced by the one installed before. A test fixture derives from it instead of
/// testing::Test; a test that needs no fixture of its own uses it directly (TEST_F).
class ConProgramma : public testing::Test
{
protected:
    ConProgramma();
    ~ConProgramma() override;

    /// Opens the test's database through db as the program's company (its key and name) and
    /// installs db as the program's database manager; a failure to open fails the test.
    static void apriAzienda(GestDatabase &db, const TestDb &tdb);

    FakeMenuClient menu;
    FakeMessageService messaggi;

private:
    GestDatabase *m_database;
    FinestraRicerca *m_finestraRicerca;
    PuntatoreMouse *m_puntatore;
};

} // namespace sc_test
