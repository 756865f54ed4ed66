#include "startup/PrepDecodifica.h"

Variant PrepDecodifica(const QString &psKeyBase, const QString &psCampo, const Variant &pvValore,
                       const std::optional<Variant> &pvSoloDecod,
                       std::optional<Variant> &pvSqlNoFiltro, std::optional<Variant> &pvOpzione,
                       const std::optional<Variant> &pvFlag)
{
    Q_UNUSED(psKeyBase);
    Q_UNUSED(psCampo);
    Q_UNUSED(pvValore);
    Q_UNUSED(pvSoloDecod);
    Q_UNUSED(pvFlag);
    if (!pvSqlNoFiltro.has_value())
        pvSqlNoFiltro = Variant(qint32(113));
    if (!pvOpzione.has_value())
        pvOpzione = Variant(qint16(1));
    return Variant(qint16(-1));
}
