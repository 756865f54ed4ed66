#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/RiparaDatabase.h"
#include "suite/db/TipiCampo.h"
#include "suite/util/UtilGenerali.h"

namespace {

GestDatabase &gestore(const char *procedura)
{
    GestDatabase *db = GestDatabase::globale();
    if (!db)
        vb::raise(vb::ErrOggettoNonImpostato, QString::fromLatin1(procedura));
    return *db;
}

} // namespace

void UtilGenerali::IniziaTrans(const QString &chiaveDb) const
{
    gestore("UtilGenerali.IniziaTrans").IniziaTrans(chiaveDb);
}

void UtilGenerali::ConfermaTrans(const QString &chiaveDb) const
{
    gestore("UtilGenerali.ConfermaTrans").ConfermaTrans(chiaveDb);
}

void UtilGenerali::AnnullaTrans(const QString &chiaveDb) const
{
    gestore("UtilGenerali.AnnullaTrans").AnnullaTrans(chiaveDb);
}

long UtilGenerali::RiparaDatabase(const QString &nome) const
{
    return ::RiparaDatabase(nome);
}

int UtilGenerali::TipoVbDaDao(int tipoDao) const
{
    return ::TipoVbDaDao(tipoDao);
}
