#pragma once

#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

/// A fresh company database opened as the program's company database, a scripted menu client
/// and a recording message service.
class AziendaArticoli : public sc_test::ConProgramma
{
protected:
    void SetUp() override
    {
        gestore.impostaChiaveAzienda(gestore.ApriDatabase(db.percorso()));
        GestDatabase::installa(&gestore);
    }

    sc_test::TestDb db;
    GestDatabase gestore;
};
