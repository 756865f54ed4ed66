#include "suite/db/Transazioni.h"

#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/logging.h"

namespace {

enum class Operazione
{
    Inizia,
    Conferma,
    Annulla,
};

void transazione(Operazione op, GestDatabase *db, int usaGlobale, const QString &chiaveDb)
{
    GestDatabase *gestore = usaGlobale == -1 ? &GestDatabase::globale() : db;
    if (!gestore)
        vb::raise(vb::ErrOggettoNonImpostato, QStringLiteral("Transazioni"));
    const QString chiave = chiaveDb.trimmed().isEmpty() ? gestore->chiaveAzienda() : chiaveDb;
    switch (op) {
    case Operazione::Inizia:
        gestore->IniziaTrans(chiave);
        break;
    case Operazione::Conferma:
        gestore->ConfermaTrans(chiave);
        break;
    case Operazione::Annulla:
        gestore->AnnullaTrans(chiave);
        break;
    }

    // The isolation switch is a refinement: its failure leaves the transaction as it is. A
    // PostgreSQL transaction gets its level from its begin (GestDatabase::IniziaTrans).
    try {
        if (gestore->LeggiValore(chiave + QStringLiteral(":DbTipoSql")).toBool())
            gestore->Esegui(chiave,
                            op == Operazione::Inizia
                                ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")
                                : QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"),
                            GestDatabase::OpzPassThrough);
    } catch (const VbError &e) {
        qCWarning(lcSuiteDb).noquote() << "Livello di isolamento non impostato:" << e.what();
    }
}

} // namespace

void IniziaTransazione(const Variant &, const Variant &, GestDatabase *db, int usaGlobale,
                       const QString &chiaveDb)
{
    transazione(Operazione::Inizia, db, usaGlobale, chiaveDb);
}

void ConfermaTransazione(const Variant &, const Variant &, GestDatabase *db, int usaGlobale,
                         const QString &chiaveDb)
{
    transazione(Operazione::Conferma, db, usaGlobale, chiaveDb);
}

void AnnullaTransazione(const Variant &, const Variant &, GestDatabase *db, int usaGlobale,
                        const QString &chiaveDb)
{
    transazione(Operazione::Annulla, db, usaGlobale, chiaveDb);
}

Transazione::Transazione()
    : m_db(&GestDatabase::globale())
{
    IniziaTransazione(Variant(0), Variant(true), m_db, 0, m_chiave);
    m_attiva = true;
}

Transazione::Transazione(GestDatabase &db, const QString &chiaveDb)
    : m_db(&db)
    , m_chiave(chiaveDb)
{
    IniziaTransazione(Variant(0), Variant(true), m_db, 0, m_chiave);
    m_attiva = true;
}

Transazione::~Transazione()
{
    if (!m_attiva)
        return;
    try {
        AnnullaTransazione(Variant(0), Variant(true), m_db, 0, m_chiave);
    } catch (const std::exception &e) {
        qCWarning(lcSuiteDb) << "Annullamento della transazione non riuscito:" << e.what();
    } catch (...) {
        qCWarning(lcSuiteDb) << "Annullamento della transazione non riuscito";
    }
}

void Transazione::conferma()
{
    if (!m_attiva)
        return;
    ConfermaTransazione(Variant(0), Variant(true), m_db, 0, m_chiave);
    m_attiva = false;
}

void Transazione::annulla()
{
    if (!m_attiva)
        return;
    m_attiva = false;
    AnnullaTransazione(Variant(0), Variant(true), m_db, 0, m_chiave);
}

SincroniaRimandata::SincroniaRimandata(GestDatabase &db, const QString &chiaveDb)
    : m_db(&db)
    , m_chiave(chiaveDb)
{
    try {
        m_db->RimandaSincronia(m_chiave, true);
        m_rimandata = true;
    } catch (const std::exception &e) {
        qCWarning(lcSuiteDb) << "Sincronia del database non rimandata:" << e.what();
    }
}

SincroniaRimandata::~SincroniaRimandata()
{
    if (!m_rimandata)
        return;
    try {
        // A database closed meanwhile took its level with it.
        if (m_db->Aperto(m_chiave.isEmpty() ? m_db->chiaveAzienda() : m_chiave))
            m_db->RimandaSincronia(m_chiave, false);
    } catch (const std::exception &e) {
        qCWarning(lcSuiteDb) << "Sincronia del database non ripristinata:" << e.what();
    } catch (...) {
        qCWarning(lcSuiteDb) << "Sincronia del database non ripristinata";
    }
}
