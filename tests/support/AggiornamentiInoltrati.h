#pragma once

#include "updates/AggiornamentiFattura.h"

namespace sc_test {

/// The updates of an invoice installed for the object's life, every operation handed to the
/// program's own: a test's implementation derives from it and overrides only what it scripts
/// or records.
class AggiornamentiInoltrati : public AggiornamentiFattura
{
public:
    AggiornamentiInoltrati() { AggiornamentiFattura::installa(this); }
    ~AggiornamentiInoltrati() override { AggiornamentiFattura::ripristina(); }

    int BloccaMovBolleFattura(qint16 piAnno, qint32 plNumRif, QString &psUtente,
                              bool pbRaggruppaDdt, GestRecordset &pgRecordset, QString &psChiave,
                              qint32 &plErrore, QString &psErrore, bool pbSoloElenco,
                              const QString &psGestione) override
    {
        return programma().BloccaMovBolleFattura(piAnno, plNumRif, psUtente, pbRaggruppaDdt,
                                                 pgRecordset, psChiave, plErrore, psErrore,
                                                 pbSoloElenco, psGestione);
    }
    void AggiornaFattura(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                         QString &psChiaveLockMov, QString &psChiaveMovMag,
                         const QString &psTabDett, const QString &psTabLiv, qint32 &piNumErrori,
                         QString &psErrori, bool pbRiepilogativa, bool pbMovMagazzino,
                         bool pbRagDdt, const QString &psChiaveSelez,
                         const QString &psChiaveTestata, const QString &psChiaveDettaglio,
                         const QString &psTipoOpCausale, const QString &psTabMatr,
                         const QString &psTabRintraccia, bool pbFlag,
                         const QString &psTabTesta) override
    {
        programma().AggiornaFattura(pgRecordset, psChiaveLockFat, psChiaveLockMov, psChiaveMovMag,
                                    psTabDett, psTabLiv, piNumErrori, psErrori, pbRiepilogativa,
                                    pbMovMagazzino, pbRagDdt, psChiaveSelez, psChiaveTestata,
                                    psChiaveDettaglio, psTipoOpCausale, psTabMatr, psTabRintraccia,
                                    pbFlag, psTabTesta);
    }
    void CreaProvvigioni(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                         const QString &psChiaveSelez, const QString &psChiaveTestata,
                         const QString &psChiaveDettaglio, qint32 &plNumErrori,
                         QString &psErrori) override
    {
        programma().CreaProvvigioni(pgRecordset, psChiaveLockFat, psChiaveSelez, psChiaveTestata,
                                    psChiaveDettaglio, plNumErrori, psErrori);
    }
    void RilasciaMovFattura(GestRecordset &pgRecordset, QString &psChiaveMovMag,
                            QString &psChiaveLockMov, const QString &psChiaveSelez,
                            bool &pbRiepilogativa, const QString &psCampoNumMov,
                            const QString &psCampoAnnoMov, qint32 &plNumErrori,
                            QString &psErrori) override
    {
        programma().RilasciaMovFattura(pgRecordset, psChiaveMovMag, psChiaveLockMov, psChiaveSelez,
                                       pbRiepilogativa, psCampoNumMov, psCampoAnnoMov, plNumErrori,
                                       psErrori);
    }
    bool CreaMovDistintaBase(const QString &psCausaleDiBa, const QString &psMagazzino,
                             qint16 piAnnoMov, qint32 plNumMov, const QString &psDataReg,
                             qint16 &piAnnoProd, qint32 &plNumProd, qint16 &piAnnoDiBa,
                             qint32 &plNumDiBa, const QString &psMagazzinoAlt,
                             const QString &psModo) override
    {
        return programma().CreaMovDistintaBase(psCausaleDiBa, psMagazzino, piAnnoMov, plNumMov,
                                               psDataReg, piAnnoProd, plNumProd, piAnnoDiBa,
                                               plNumDiBa, psMagazzinoAlt, psModo);
    }
};

} // namespace sc_test
