#include "startup/datiMoneta.h"

#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

qint32 LeggiDatiMoneta(const QString &psMoneta, qint32 *plNumDecGest, qint32 *plNumDec,
                       QString *psOperatore, QString *psCee)
{
    qint32 numDec = 2;
    qint32 numDecGest = 2;
    QString operatore = u"/"_s;
    QString cee = u"N"_s;

    GestRecordset rs;
    const QString chiave =
        rs.Apri(GestDatabase::globale(), Programma().sIdDbAzienda, QString(),
                u"Select * from Monete"_s + u" where moneta = "_s
                    + UtilGenerali::istanza().ValoreSql(Variant(psMoneta), TipoValore::Testo),
                false, GestRecordset::TipoSnapshot);
    if (!rs.Vuoto(chiave)) {
        numDec = rs.Valore(chiave, u"NumDec"_s, TipoValore::Lungo).toLong();
        numDecGest = rs.Valore(chiave, u"NumDecGest"_s, TipoValore::Lungo).toLong();
        operatore = rs.Valore(chiave, u"Operatore"_s, TipoValore::Testo).toText();
        cee = rs.Valore(chiave, u"Cee"_s, TipoValore::Testo).toText();
    }
    rs.Chiudi(chiave);

    if (psOperatore)
        *psOperatore = operatore;
    if (psCee)
        *psCee = cee;
    if (plNumDec) {
        *plNumDec = numDec;
        if (plNumDecGest)
            *plNumDecGest = numDecGest;
        return numDec;
    }
    if (plNumDecGest) {
        *plNumDecGest = numDecGest;
        return numDecGest;
    }
    return numDec;
}
