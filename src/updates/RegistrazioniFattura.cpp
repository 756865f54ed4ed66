#include "common/blocchi.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/MessageService.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/logging.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString TestoAvviso = u"Movimento di magazzino e provvigioni da registrare"_s;

} // namespace

QString AggiornamentiFattura::AvvisoRegistrazione() const
{
    return TestoAvviso;
}

void AggiornamentiFattura::AggiornaFattura(GestRecordset &pgRecordset, QString &,
                                           QString &psChiaveLockMov, QString &psChiaveMovMag,
                                           const QString &, const QString &, qint32 &piNumErrori,
                                           QString &psErrori, bool pbRiepilogativa, bool, bool,
                                           const QString &psChiaveSelez, const QString &,
                                           const QString &, const QString &, const QString &,
                                           const QString &, bool, const QString &)
{
    // Stand-in: nothing is posted, so the reservation goes back and no empty movement or
    // movement lock stays behind.
    qCWarning(lcUpdates) << TestoAvviso;
    piNumErrori = 0;
    psErrori.clear();
    bool riepilogativa = pbRiepilogativa;
    RilasciaMovFattura(pgRecordset, psChiaveMovMag, psChiaveLockMov, psChiaveSelez, riepilogativa,
                       u"NumMovim"_s, u"AnnoMovim"_s, piNumErrori, psErrori);
}

void AggiornamentiFattura::CreaProvvigioni(GestRecordset &, QString &, const QString &,
                                           const QString &, const QString &, qint32 &plNumErrori,
                                           QString &psErrori)
{
    // An implementation that posts nothing writes no commission either.
    plNumErrori = 0;
    psErrori.clear();
}

void AggiornamentiFattura::RilasciaMovFattura(GestRecordset &pgRecordset, QString &psChiaveMovMag,
                                              QString &psChiaveLockMov,
                                              const QString &psChiaveSelez, bool &pbRiepilogativa,
                                              const QString &psCampoNumMov,
                                              const QString &psCampoAnnoMov, qint32 &plNumErrori,
                                              QString &psErrori)
{
    GestRecordset &rs = pgRecordset;
    plNumErrori = 0;
    psErrori.clear();
    try {
        Transazione transazione;
        if (!pbRiepilogativa) {
            if (rs.Aperto(psChiaveMovMag) && !rs.Vuoto(psChiaveMovMag)) {
                rs.VaiUltimoModificato(psChiaveMovMag);
                rs.Elimina(psChiaveMovMag);
            }
            if (!psChiaveLockMov.isEmpty())
                SbloccaRecord(psChiaveLockMov, -1);
            rs.Modifica(psChiaveSelez);
            rs.ImpostaValore(psChiaveSelez, psCampoNumMov, Variant(qint32(0)));
            rs.ImpostaValore(psChiaveSelez, psCampoAnnoMov, Variant(qint16(0)));
            rs.Aggiorna(psChiaveSelez);
        } else if (rs.Aperto(psChiaveMovMag)) {
            for (rs.PrimoRecord(psChiaveMovMag); !rs.FineRecord(psChiaveMovMag);
                 rs.Successivo(psChiaveMovMag)) {
                if (!SbloccaMovimentoBolla(rs, psChiaveMovMag, u"F"_s, true))
                    vb::raise(3260, u"RilasciaMovFattura"_s);
            }
        }
        transazione.conferma();
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "RilasciaMovFattura:" << e.number() << e.description();
        const QString testo = u"Errore durante la cancellazione dei loc test. movim. (Prob. "
                              "durante lo sblocco dopo un' errore in stampa)"_s;
        plNumErrori = 1;
        psErrori = testo + u"\r\n"_s;
        msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
    }
}
