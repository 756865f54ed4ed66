#pragma once

#include "suite/db/GestRecordset.h"

#include <QList>
#include <QString>
#include <QStringList>

/// A production movement of the bill-of-materials module: its header's recordset key (in the
/// module's mgRecTestate), its lock's key, its number (0 while it has no header) and the number
/// of its last row written.
struct MovDiBa
{
    QString ChiaveTes;
    QString ChiaveLock;
    qint32 NumReg = 0;
    qint32 UltimaRiga = 0;
};

/// The production movements of bills of materials: for a document's stock movement, the load
/// of its assembled articles (mMovCarico) and the unload of their components (mMovScarico),
/// both of the document movement's year and date, with their rows written into MovMagDettApp
/// and posted through the warehouse posting. One program-wide state, kept between calls.
class MovimentiDiBa final
{
public:
    MovimentiDiBa() = default;
    MovimentiDiBa(const MovimentiDiBa &) = delete;
    MovimentiDiBa &operator=(const MovimentiDiBa &) = delete;

    /// The entry (AggiornamentiFattura::CreaMovDistintaBase). A failure after headers were
    /// created takes back what this call wrote (AnnullaMovDiBa) before its message; a posting
    /// that fails keeps its lock, and what was posted stays, its lock released. After a success
    /// both locks stay held (LockGest rows whose parent is the document's movement, "M"), for
    /// the document to release them when it records their numbers.
    bool CreaMovDistintaBase(const QString &psCausaleDiBa, const QString &psMagazzino,
                             qint16 piAnnoMov, qint32 plNumMov, const QString &psDataReg,
                             qint16 &piAnnoProd, qint32 &plNumProd, qint16 &piAnnoDiBa,
                             qint32 &plNumDiBa, const QString &psMagazzinoAlt,
                             const QString &psModo);

    /// Checks the production causal (msCausaleProd) and the components' causal it names:
    /// missing, of kind "O", "D", "T" or "V", or without components' causal is told and false.
    bool VerCausaleDiBa();
    /// Explodes every scratch line of the document movement whose article has DistBase "1" or
    /// "2", in line order, with frmCreaDiba showing the article in hand.
    bool ElaboraRigheDiBa();

    /// Writes the header of a production movement (piTipo 1 load, 2 unload) with the next free
    /// number of miAnno, and takes its lock ("M"), in one transaction; a number taken meanwhile
    /// (3022) or a refused statement (3146) is tried again, each attempt under a savepoint, up
    /// to ten attempts. An error is shown and gives false.
    bool CreaTestMovDiBa(MovDiBa &pMov, int piTipo);
    /// Posts a movement that got a header: 0, or the posting's error (its text in psErrore when
    /// given). Its lock stays held either way. Nothing for number 0.
    qint32 AggiornaMovDiBa(MovDiBa &pMov, QString *psErrore = nullptr);
    /// Lets the movement's lock go: its row deleted (pbElimina) or only its recordset closed, the
    /// row left held for the document, which releases it by its parent. The key is cleared.
    void RilasciaLockDiBa(MovDiBa &pMov, bool pbElimina);
    /// Closes the header recordsets of both movements.
    void ChiudiMovDiBa();

    /// Explodes one article of piLivello (1 a movement line, 2 any sub-assembly): its links'
    /// components handled in turn, pdValore their summed value; at level 1 the load row.
    bool EsplodiDistinta(const QString &psArticolo, const QString &psUM, double pdQtaAggMag,
                         int piLivello, double &pdValore, double pdQta, double pdFatCon);
    /// Handles the link on which the links' recordset stands: the component's quantity, factor
    /// and value (pdValore), a sub-assembly exploded, a component of kind 3 given its row.
    bool AggRigaComponente(GestRecordset &pgLegami, const QString &psChiaveLegami,
                           double pdQtaPadre, double &pdValore, int piLivello);

    /// Takes back what this call wrote: the headers it created with their scratch rows, in one
    /// transaction, and their locks; the module's keys and numbers are cleared.
    void AnnullaMovDiBa();

    MovDiBa mMovCarico;
    MovDiBa mMovScarico;
    QString msCausaleProd;
    QString msCausaleDiBa;
    QString msMagScarico;
    QString msMagCarico;
    QString msModo;
    QString msDestDiBa;
    QString msProvDiBa;
    QString msModoEsplosione;
    qint16 miAnno = 0;
    qint32 mlNumReg = 0;
    QString msDataReg;
    GestRecordset mgRecTestate;

private:
    void scriviRiga(MovDiBa &pMov, const QString &psArticolo, const QString &psUM, double pdFatCon,
                    double pdQta, double pdQtaAggMag, double pdValUnitario, double pdValTotale);

    QList<qint32> m_create; ///< numbers of the headers this call created
    QStringList m_percorso; ///< the articles being exploded, from the movement line down
};
