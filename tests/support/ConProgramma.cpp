#include "support/ConProgramma.h"

#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "core/clessidra.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/decode/FinestraRicerca.h"
#include "support/TestDb.h"

namespace sc_test {

ConProgramma::ConProgramma()
    : m_database(GestDatabase::installato())
    , m_finestraRicerca(FinestraRicerca::installato())
    , m_puntatore(PuntatoreMouse::installato())
{
    Programma() = StatoProgramma{};
    percorsiIni() = PercorsiIni{};
    Programma().ogMenuClient = &menu;
}

ConProgramma::~ConProgramma()
{
    Programma() = StatoProgramma{};
    percorsiIni() = PercorsiIni{};
    GestDatabase::installa(m_database);
    FinestraRicerca::installa(m_finestraRicerca);
    PuntatoreMouse::installa(m_puntatore);
}

void ConProgramma::apriAzienda(GestDatabase &db, const TestDb &tdb)
{
    try {
        Programma().sIdDbAzienda = db.ApriDatabase(tdb.percorso());
        Programma().NomeDbAzienda = tdb.percorso();
    } catch (const VbError &e) {
        ADD_FAILURE() << e.what();
    }
    GestDatabase::installa(&db);
}

} // namespace sc_test
