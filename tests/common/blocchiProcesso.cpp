// A program process that takes the lock of invoice 2024/15 and moves it through its states, for
// the tests of lock owners and of the lock-state kill hook (blocchi_test.cpp starts it). The
// company database comes from SC_BLOCCHI_DB. The lock is taken in state "5" and rewritten to
// "1"; then "E" is written in one transaction with a counter row (Numeratori, year 2024, code
// "BLOCCHI"), and "F" after it. With SC_BLOCCHI_ATTENDI the process writes "preso" on its
// output once the lock is taken and waits for its input to close before going on. It never
// releases the lock: the row stays, owned by a process that has ended.
#include "common/blocchi.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/Transazioni.h"
#include "support/ConProgramma.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

class BlocchiProcesso : public sc_test::ConProgramma
{
protected:
    GestDatabase db;
};

namespace {

int statoProcesso(const QString &stato, QString &chiave, int nuovo)
{
    QString utente, gestione = u"F"_s, varie, trovato;
    return BloccaRecord(stato, u"F"_s, 2024, 15, nuovo, 0, chiave, u"La fattura"_s, utente,
                        gestione, varie, 0, QString(), 0, 0, 0, trovato);
}

} // namespace

TEST_F(BlocchiProcesso, TakesAndMovesTheInvoiceLock)
{
    const QString percorso = qEnvironmentVariable("SC_BLOCCHI_DB");
    ASSERT_FALSE(percorso.isEmpty()) << "started without SC_BLOCCHI_DB";
    const QString chiaveDb = db.ApriDatabase(percorso);
    db.impostaChiaveAzienda(chiaveDb);
    GestDatabase::installa(&db);

    QString chiave;
    ASSERT_EQ(BloccoPreso, statoProcesso(u"5"_s, chiave, -1));
    if (qEnvironmentVariableIsSet("SC_BLOCCHI_ATTENDI")) {
        std::puts("preso");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    ASSERT_EQ(BloccoPreso, statoProcesso(u"1"_s, chiave, 0));
    {
        Transazione transazione;
        statoProcesso(u"E"_s, chiave, 0);
        db.Esegui(chiaveDb, u"INSERT INTO Numeratori (Anno, Codice, Numero) VALUES (2024, "
                            "'BLOCCHI', 1)"_s);
        transazione.conferma();
    }
    ASSERT_EQ(BloccoPreso, statoProcesso(u"F"_s, chiave, 0));
}
