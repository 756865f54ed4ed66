#pragma once

#include "suite/ServizioInstallabile.h"

#include <QString>

class GestRecordset;

/// The post-print updates of an invoice as the numbering of both invoice engines reaches them.
/// The program's own implementation serves unless another is installed (a test installs a
/// recording or failing one). Each operation keeps the argument order of the legacy procedure.
class AggiornamentiFattura : public ServizioInstallabile<AggiornamentiFattura>
{
public:
    AggiornamentiFattura() = default;
    virtual ~AggiornamentiFattura();
    AggiornamentiFattura(const AggiornamentiFattura &) = delete;
    AggiornamentiFattura &operator=(const AggiornamentiFattura &) = delete;

    /// Before a summary invoice (piAnno, plNumRif) is numbered, locks (Tipo "M", Stato "0",
    /// psGestione, the invoice as parent) the warehouse movements of the delivery notes it
    /// gathers: through FatAccum when pbRaggruppaDdt, else through its lines of TipoProv "D".
    /// The list of delivery notes stays open in pgRecordset under psChiave. A movement held by
    /// another user is asked about ("Movimento in uso da ..."). Result 0 every movement locked,
    /// 1 skip the invoice, 2 stop the run; on 1 and 2 the locks taken are released again, and
    /// plErrore/psErrore carry the reason when there is one. pbSoloElenco only opens the list.
    virtual int BloccaMovBolleFattura(qint16 piAnno, qint32 plNumRif, QString &psUtente,
                                      bool pbRaggruppaDdt, GestRecordset &pgRecordset,
                                      QString &psChiave, qint32 &plErrore, QString &psErrore,
                                      bool pbSoloElenco, const QString &psGestione) = 0;

    /// The update of an invoice whose output is done and which has a stock line: posts the
    /// invoice's own warehouse movement (a summary invoice: re-posts its delivery notes'), then,
    /// without errors, its commissions (CreaProvvigioni). piNumErrori and psErrori give back the
    /// problems met. psTabTesta is "" for a document type of sign "-".
    virtual void AggiornaFattura(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                                 QString &psChiaveLockMov, QString &psChiaveMovMag,
                                 const QString &psTabDett, const QString &psTabLiv,
                                 qint32 &piNumErrori, QString &psErrori, bool pbRiepilogativa,
                                 bool pbMovMagazzino, bool pbRagDdt, const QString &psChiaveSelez,
                                 const QString &psChiaveTestata, const QString &psChiaveDettaglio,
                                 const QString &psTipoOpCausale, const QString &psTabMatr,
                                 const QString &psTabRintraccia, bool pbFlag,
                                 const QString &psTabTesta) = 0;
    /// Writes the commissions of the invoice's agents (FattProvTes, FattProvDett) in a
    /// transaction of its own.
    virtual void CreaProvvigioni(GestRecordset &pgRecordset, QString &psChiaveLockFat,
                                 const QString &psChiaveSelez, const QString &psChiaveTestata,
                                 const QString &psChiaveDettaglio, qint32 &plNumErrori,
                                 QString &psErrori) = 0;
    /// Gives back what the numbering reserved, in a transaction: the reserved MovMagTes row is
    /// deleted, its lock released and the invoice's movement fields (psCampoNumMov,
    /// psCampoAnnoMov of the selection row) set to 0; for a summary invoice the locks of its
    /// delivery notes' movements are released. plNumErrori and psErrori give back the entries
    /// the release listed.
    virtual void RilasciaMovFattura(GestRecordset &pgRecordset, QString &psChiaveMovMag,
                                    QString &psChiaveLockMov, const QString &psChiaveSelez,
                                    bool &pbRiepilogativa, const QString &psCampoNumMov,
                                    const QString &psCampoAnnoMov, qint32 &plNumErrori,
                                    QString &psErrori) = 0;
    /// The production movements of a document's stock movement piAnnoMov/plNumMov, before it is
    /// posted: each of its scratch lines of an assembled article (DistBase "1", "2") exploded
    /// into a load movement of the assembled articles (causal psCausaleDiBa, into psMagazzino)
    /// and an unload movement of their components, both posted. psModo "S", the system's. True
    /// with the years and numbers of the movements created (number 0 for one not needed); False
    /// with the four outputs 0 when the causal is empty (nothing shown) or after the message
    /// "Impossibile creare i movimenti di Distinta Base".
    virtual bool CreaMovDistintaBase(const QString &psCausaleDiBa, const QString &psMagazzino,
                                     qint16 piAnnoMov, qint32 plNumMov, const QString &psDataReg,
                                     qint16 &piAnnoProd, qint32 &plNumProd, qint16 &piAnnoDiBa,
                                     qint32 &plNumDiBa, const QString &psMagazzinoAlt,
                                     const QString &psModo) = 0;

    /// The installed implementation, else the program's own.
    static AggiornamentiFattura &attivo();
    /// The program's own implementation, to which a test's implementation forwards what it
    /// does not script.
    static AggiornamentiFattura &programma();
};
