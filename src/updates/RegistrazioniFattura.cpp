#include "suite/db/GestRecordset.h"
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
    programma().RilasciaMovFattura(pgRecordset, psChiaveMovMag, psChiaveLockMov, psChiaveSelez,
                                   pbRiepilogativa, psCampoNumMov, psCampoAnnoMov, plNumErrori,
                                   psErrori);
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
    plNumErrori = m_utilAggDdt.miNumErrori - primaNumero;
    psErrori = m_utilAggDdt.msErrori.mid(primaTesto);
}
