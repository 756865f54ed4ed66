#include "common/inserimenti.h"

#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/Transazioni.h"

long InserisciSalvoDuplicato(GestDatabase &db, const QString &sql)
{
    Transazione transazione(db);
    long righe = 0;
    try {
        righe = db.Esegui(QString(), sql);
    } catch (const VbError &errore) {
        if (errore.number() != vb::ErrValoreDuplicato)
            throw;
        return 0;
    }
    transazione.conferma();
    return righe;
}
