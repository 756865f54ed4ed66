#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/UtilAggDdt.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString TestoSbloccoBolla = u"Errore durante la cancellazione dei loc test. movim. (Prob. "
                                  "durante lo sblocco dopo un' errore in stampa)"_s;

/// Closes the lock recordset under the key, which may be empty or closed already, and empties
/// the key.
void chiudiChiaveLock(QString &chiave)
{
    if (Programma().ogRsLock) {
        try {
            Programma().ogRsLock->Chiudi(chiave);
        } catch (const VbError &) {
            // Nothing open under the key: nothing to close.
        }
    }
    chiave.clear();
}

} // namespace

void UtilAggDdt::RilasciaMovFattura(GestRecordset &pgRecordset, QString &psChiaveMovMag,
                                    QString &psChiaveLockMov, const QString &psChiaveSelez,
                                    bool pbRiepilogativa, const QString &psCampoNumMov,
                                    const QString &psCampoAnnoMov)
{
    GestRecordset &rs = pgRecordset;
    try {
        Transazione transazione;
        if (!pbRiepilogativa) {
            if (rs.Aperto(psChiaveMovMag) && !rs.Vuoto(psChiaveMovMag)) {
                // The numbering leaves the set on the row it wrote, or past it.
                if (rs.Posizione(psChiaveMovMag) < 0)
                    rs.VaiUltimoModificato(psChiaveMovMag);
                rs.Elimina(psChiaveMovMag);
            }
            if (!psChiaveLockMov.isEmpty())
                SbloccaRecord(psChiaveLockMov, 0);
            rs.Modifica(psChiaveSelez);
            rs.ImpostaValore(psChiaveSelez, psCampoNumMov, Variant(qint32(0)));
            rs.ImpostaValore(psChiaveSelez, psCampoAnnoMov, Variant(qint16(0)));
            rs.Aggiorna(psChiaveSelez);
        } else {
            const QString campoNum = u"DdtTest."_s + psCampoNumMov;
            for (rs.PrimoRecord(psChiaveMovMag); !rs.FineRecord(psChiaveMovMag);
                 rs.Successivo(psChiaveMovMag)) {
                if (rs.Valore(psChiaveMovMag, campoNum).toLong() <= 0)
                    continue;
                int esito = BloccoPreso;
                // Under a savepoint: a check that failed leaves the transaction usable for the
                // commit of the locks released before.
                Transazione sblocco;
                if (!SbloccaMovimentoBolla(rs, psChiaveMovMag, false, &esito)) {
                    // The locks released so far stay released; the later ones stay held.
                    sblocco.annulla();
                    chiudiChiaveLock(psChiaveLockMov);
                    AccodaErroreAggDdt(-7500 - esito, TestoSbloccoBolla);
                    break;
                }
                sblocco.conferma();
            }
        }
        transazione.conferma();
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "RilasciaMovFattura:" << e.number() << e.description();
        chiudiChiaveLock(psChiaveLockMov);
        AccodaErroreAggDdt(qint32(e.number()), e.description());
    }
    chiudiChiaveLock(psChiaveLockMov);
}
