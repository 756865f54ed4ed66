/*
 * Carries out the warehouse part of an invoice's updates through the shared module m_utilAggFatt,
 * whose error list gathers every step. A non-summary invoice posts its own movement through
 * m_utilAggDdt, whose separate list is merged in. A summary invoice instead re-posts its linked
 * delivery-note movements. Commissions follow only when no error has been counted, and the
 * module's list is copied back to the caller in every case. RilasciaMovFattura returns only the
 * entries its own release added to the posting's list.
 */
#include "common/blocchi.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/util/UtilGenerali.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

void AggiornamentiFatturaProgramma::AggiornaFattura(
    GestRecordset &pgRecordset, QString &psChiaveLockFat, QString &psChiaveLockMov,
    QString &psChiaveMovMag, const QString &psTabDett, const QString &psTabLiv, qint32 &piNumErrori,
    QString &psErrori, bool pbRiepilogativa, bool, bool pbRagDdt, const QString &psChiaveSelez,
    const QString &psChiaveTestata, const QString &psChiaveDettaglio,
    const QString &psTipoOpCausale, const QString &psTabMatr, const QString &psTabRintraccia, bool,
    const QString &psTabTesta)
{
    UtilAggFatt &modulo = m_utilAggFatt;
    // The list starts empty, so the count and text handed back cover this call only.
    modulo.AzzeraErrori();
    modulo.msTabDett = psTabDett;
    modulo.msTabLiv = psTabLiv;
    modulo.msRsSelezione = psChiaveSelez;
    modulo.msRsTestata = psChiaveTestata;
    modulo.msRsDettaglio = psChiaveDettaglio;
    modulo.msFase = u"Aggiornamento della Fattura"_s;
    try {
        if (!pbRiepilogativa) {
            // The posting keeps its own list and hands it back; it joins this one as it stands.
            qint32 numErrori = 0;
            QString errori;
            // "NumMovim" and "AnnoMovim" are the selection fields the posting sets to 0 if it
            // gives the reservation back; 0 fills the argument the posting does not read.
            m_utilAggDdt.AggMagDaBolla(pgRecordset, psChiaveLockFat, psChiaveLockMov,
                                       psChiaveMovMag, psTabDett, psTabLiv, numErrori, errori,
                                       psChiaveSelez, psChiaveTestata, psChiaveDettaglio,
                                       psTipoOpCausale, psTabMatr, psTabRintraccia, u"NumMovim"_s,
                                       u"AnnoMovim"_s, 0, psTabTesta);
            modulo.miNumErrori += numErrori;
            modulo.msErrori += errori;
        } else {
            const int esito = modulo.AggiornaMovBolleCollegate(pgRecordset, psChiaveLockFat,
                                                               psChiaveMovMag, pbRagDdt);
            // A lost connection stops the run, whose window tells it once with the run's list,
            // these entries included.
            if (esito != 0 && !ConnessioneAziendaPersa()) {
                const UtilGenerali &u = UtilGenerali::istanza();
                // The message shows the result code, a dash and the error count on one line, then
                // the module's list.
                msgCom(u.NumeroInTesto(Variant(qint32(esito))) + u" - "_s
                           + u.NumeroInTesto(Variant(modulo.miNumErrori)) + u"\r\n"_s
                           + modulo.msErrori,
                       u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600,
                       std::nullopt, 1);
            }
        }
        // The count here includes the entries merged from the posting, so any posting error skips
        // the commissions. The local count and text are not read afterwards.
        if (modulo.miNumErrori == 0) {
            // The commissions empty the module's list and leave their own entries in it.
            qint32 numErrori = 0;
            QString errori;
            CreaProvvigioni(pgRecordset, psChiaveLockFat, psChiaveSelez, psChiaveTestata,
                            psChiaveDettaglio, numErrori, errori);
        }
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "AggiornaFattura:" << e.number() << e.description();
        // An exception becomes one more entry, so the caller still receives the result through
        // piNumErrori and psErrori.
        modulo.AccodaErroreAggFatt(qint32(e.number()), e.description());
    }
    piNumErrori = modulo.miNumErrori;
    psErrori = modulo.msErrori;
}

void AggiornamentiFatturaProgramma::RilasciaMovFattura(
    GestRecordset &pgRecordset, QString &psChiaveMovMag, QString &psChiaveLockMov,
    const QString &psChiaveSelez, bool &pbRiepilogativa, const QString &psCampoNumMov,
    const QString &psCampoAnnoMov, qint32 &plNumErrori, QString &psErrori)
{
    // The release appends to the posting's list, which it does not empty; the caller gets the
    // entries of this release only.
    const qint32 primaNumero = m_utilAggDdt.miNumErrori;
    const qsizetype primaTesto = m_utilAggDdt.msErrori.size();
    m_utilAggDdt.RilasciaMovFattura(pgRecordset, psChiaveMovMag, psChiaveLockMov, psChiaveSelez,
                                    pbRiepilogativa, psCampoNumMov, psCampoAnnoMov);
    // Differences against the snapshot: with 3 entries and 200 characters before, and one added,
    // the caller gets 1 and the text from position 200. Past 30 entries the text stops growing
    // while the count does not, so the count can be positive with an empty text.
    plNumErrori = m_utilAggDdt.miNumErrori - primaNumero;
    psErrori = m_utilAggDdt.msErrori.mid(primaTesto);
}
