/*
 * Locks, for an invoice being printed, the stock movements of the delivery notes it gathers, and
 * releases them again when the invoice is given up. SqlBolleFattura builds the list of those
 * movements. BloccaMovBolleFattura opens that list as a snapshot and walks it, taking each
 * movement's lock with the invoice as parent and asking the user what to do when another holder
 * keeps one. SbloccaMovimentoBolla undoes the lock of a single row. When the walk stops, it calls
 * SbloccaMovimentoBolla backwards over the rows already locked, so the list's cursor position is
 * the state the two share.
 */
#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/StatiLock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Description passed with every movement lock taken or looked up here, by both PrendiLock and
// RiprendiLock.
const QString DescrizioneLock = u"Movimenti di magazzino"_s;

/// A lock found under the key that counts as taken: the current user's, held by this process or
/// by one that is gone; another live process of the same user keeps its movement.
bool utenteCorrente(const QString &utente, const QString &chiaveLock)
{
    // The ownership test needs the menu client: without one the call raises instead of answering
    // false.
    if (!Programma().ogMenuClient)
        vb::raise(vb::ErrOggettoNonImpostato, u"BloccaMovBolleFattura"_s);
    return LockProprio(utente, chiaveLock);
}

// The key is cleared even when no lock recordset exists, so the caller never keeps a key after
// this call.
void chiudiLock(QString &chiave)
{
    if (Programma().ogRsLock)
        Programma().ogRsLock->Chiudi(chiave);
    chiave.clear();
}

} // namespace

QString SqlBolleFattura(qint16 piAnno, qint32 plNumRif, bool pbFatAccum)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Both numbers go through ValoreSql as SQL literals of their own type before being spliced
    // into the text.
    const QString lAnno = u.ValoreSql(Variant(piAnno), TipoValore::Intero);
    const QString lNum = u.ValoreSql(Variant(plNumRif), TipoValore::Lungo);
    // With FatAccum, the delivery notes are reached through the accumulation rows that tie each
    // invoice line to its notes. GROUP BY collapses the many rows a note yields to one per
    // movement, and HAVING keeps only the requested invoice.
    if (pbFatAccum)
        return u"SELECT DdtTest.Anno, DdtTest.AnnoMovim ,DdtTest.NumMovim"_s
               u" FROM ((FatTest"_s
               u" INNER JOIN FatDett"_s
               u" ON (FatTest.Anno = FatDett.Anno)"_s
               u" AND (FatTest.NumRif = FatDett.NumRif))"_s
               u" INNER JOIN FatAccum"_s
               u" ON (FatDett.RigLiv = FatAccum.FatRigDet)"_s
               u" AND (FatDett.NumRif = FatAccum.FatNumRif)"_s
               u" AND (FatDett.Anno = FatAccum.FatAnno))"_s
               u" INNER JOIN DdtTest"_s
               u" ON (FatAccum.DdtNumRif = DdtTest.NumRif)"_s
               u" AND (FatAccum.DdtAnno = DdtTest.Anno)"_s
               u" GROUP BY  DdtTest.Anno, DdtTest.AnnoMovim ,FatTest.Anno, FatTest.NumRif, "_s
               u"DdtTest.NumMovim"_s
               u" Having FatTest.Anno = "_s
               + lAnno + u" And FatTest.NumRif = "_s + lNum + u" ORDER BY DdtTest.NumMovim"_s;
    // Otherwise each invoice line names its source document in AnnoRifProv and NumRifProv, and
    // only lines whose TipoProv is the text literal D lead to a delivery note.
    return u"SELECT DdtTest.Anno,DdtTest.AnnoMovim ,DdtTest.NumMovim"_s
           u" FROM (FatTest"_s
           u" INNER JOIN FatDett"_s
           u" ON (FatTest.Anno = FatDett.Anno)"_s
           u" AND (FatTest.NumRif = FatDett.NumRif))"_s
           u" INNER JOIN DdtTest"_s
           u" ON (FatDett.AnnoRifProv = DdtTest.Anno)"_s
           u" AND (FatDett.NumRifProv = DdtTest.NumRif)"_s
           u" GROUP BY FatTest.NumRif,DdtTest.Anno, DdtTest.AnnoMovim ,DdtTest.NumMovim, "_s
           u"FatTest.Anno"_s
           u" ,FatDett.TipoProv"_s
           u" Having FatTest.NumRif = "_s
           + lNum + u" And FatTest.Anno = "_s + lAnno + u" And FatDett.TipoProv = "_s
           + u.ValoreSql(Variant(u"D"_s), TipoValore::Testo) + u" ORDER BY DdtTest.NumMovim"_s;
}

bool SbloccaMovimentoBolla(GestRecordset &rs, const QString &psChiave, bool pbAssenteAmmesso,
                           int *piEsito)
{
    // A row whose note has no movement (number 0 or below) has nothing locked, so it counts as
    // released without any lookup.
    const qint32 numMov = rs.Valore(psChiave, u"DdtTest.NumMovim"_s).toLong();
    if (numMov <= 0)
        return true;
    const qint16 annoMov = qint16(rs.Valore(psChiave, u"DdtTest.AnnoMovim"_s).toLong());
    QString chiaveLock;
    LockTrovato trovato;
    // RiprendiLock looks up the existing lock instead of taking a new one; its code is handed back
    // through piEsito before any test on it.
    const int esito = RiprendiLock({u"M"_s, annoMov, numMov, DescrizioneLock}, chiaveLock, trovato);
    if (piEsito)
        *piEsito = esito;
    // Only a lock that was found and counts as the current user's is released through
    // SbloccaRecord; every other answer closes the looked-up key and falls to the test below.
    if (esito == BloccoPreso && utenteCorrente(trovato.utente, chiaveLock)) {
        SbloccaRecord(chiaveLock, -1);
        return true;
    }
    chiudiLock(chiaveLock);
    // A missing lock is success only when the caller allows it; a found lock of another holder and
    // a lookup error are always false.
    return esito == BloccoAssente && pbAssenteAmmesso;
}

int AggiornamentiFatturaProgramma::BloccaMovBolleFattura(qint16 piAnno, qint32 plNumRif, QString &,
                                                         bool pbRaggruppaDdt,
                                                         GestRecordset &pgRecordset,
                                                         QString &psChiave, qint32 &plErrore,
                                                         QString &psErrore, bool pbSoloElenco,
                                                         const QString &psGestione)
{
    GestRecordset &rs = pgRecordset;
    // The key passed in is reused and replaced by the one Apri returns, so the caller gets the
    // open list back in psChiave.
    psChiave = rs.Apri(GestDatabase::globale(), GestDatabase::globale().chiaveAzienda(), psChiave,
                       SqlBolleFattura(piAnno, plNumRif, pbRaggruppaDdt), false,
                       GestRecordset::TipoSnapshot);
    // In list-only mode the open recordset is returned at once with no lock taken, for the caller
    // to read.
    if (pbSoloElenco)
        return 0;

    // Extra text stored with each lock: year 23 and number 7 give "23-7".
    const QString varie = QString::number(piAnno) + u"-"_s + QString::number(plNumRif);
    int risultato = 0;
    bool fermo = false;
    // The cursor advances only after a movement's lock is settled. On a stop it stays on the row
    // that failed, and the release loop below relies on that.
    for (rs.PrimoRecord(psChiave); !rs.FineRecord(psChiave) && !fermo;) {
        const qint32 numMov = rs.Valore(psChiave, u"DdtTest.NumMovim"_s).toLong();
        const qint16 annoMov = qint16(rs.Valore(psChiave, u"DdtTest.AnnoMovim"_s).toLong());
        RitentativiBlocco ritentativi;
        // Attempts on one movement repeat until PrendiLock answers 0 or the run stops. A Riprova
        // answer that RitentativiBlocco still allows comes round here for a new PrendiLock.
        while (numMov > 0) {
            QString chiaveLock;
            LockTrovato trovato;
            ErroreCorrente errore;
            // The lock records the invoice (type F, same year and number) as its parent, together
            // with the state MovimentoPreso.
            plErrore = PrendiLock({.documento = {u"M"_s, annoMov, numMov, DescrizioneLock},
                                   .stato = StatiLock::MovimentoPreso,
                                   .gestione = psGestione,
                                   .varie = varie,
                                   .padre = {u"F"_s, piAnno, plNumRif}},
                                  chiaveLock, trovato, &errore);
            const QString &utente = trovato.utente;
            if (plErrore == BloccoInUso || plErrore == BloccoConcorrente) {
                // A lock the current user already owns counts as taken, so the walk moves on to
                // the next movement.
                if (utenteCorrente(utente, chiaveLock)) {
                    plErrore = 0;
                } else {
                    // A lock written at this same moment has no holder to read yet.
                    const QString detentore =
                        plErrore == BloccoConcorrente
                            ? u"un altro utente, che lo sta prendendo in questo momento"_s
                            : utente;
                    const int risposta =
                        msgCom(u"Movimento in uso da "_s + detentore, u"Riprova"_s,
                               u"Continua con le altre fatture"_s, u"Esci dalla stampa"_s,
                               u"Errore nella stampa Fattura"_s, 80, false, 600, std::nullopt, 1);
                    // No answer (a message already showing) would ask again for ever: the
                    // invoice is skipped instead.
                    if (risposta == 0 || risposta == 2 || risposta == 3) {
                        // Answer 3 ends the whole print with 2; answers 0 and 2 skip only this
                        // invoice with 1.
                        risultato = risposta == 3 ? 2 : 1;
                        fermo = true;
                    } else if (!ritentativi.RiprovaRisposta()) {
                        // Nobody to answer, and the holder keeps the movement: the invoice is
                        // left out as with "Continua con le altre fatture".
                        psErrore = u"Fattura n.rif "_s + QString::number(plNumRif) + u" anno "_s
                                   + QString::number(piAnno) + u": movimento n.rif "_s
                                   + QString::number(numMov) + u" anno "_s
                                   + QString::number(annoMov) + u" in uso da "_s
                                   + (utente.isEmpty() ? u"un altro utente"_s : utente)
                                   + u": saltata dopo %1 tentativi"_s.arg(ritentativi.Fatti() + 1);
                        risultato = 1;
                        fermo = true;
                    }
                }
            } else if (plErrore == BloccoErrore) {
                // On a lock error, the error's own number replaces BloccoErrore in plErrore, and
                // the print stops with 2.
                plErrore = qint32(errore.numero);
                psErrore = u"Movimento n.rif "_s + QString::number(numMov) + u" anno "_s
                           + QString::number(annoMov)
                           + u" errore nel loccaggio della testata dei movimenti: "_s
                           + errore.descrizione;
                risultato = 2;
                fermo = true;
            }
            // The key is closed after every attempt, taken or not, so none stays open between
            // retries or after a stop.
            chiudiLock(chiaveLock);
            if (plErrore == 0 || fermo)
                break;
        }
        if (!fermo)
            rs.Successivo(psChiave);
    }
    // Without a stop, risultato was never assigned, so a completed walk returns 0.
    if (!fermo)
        return risultato;

    // Leaving the invoice: the movements locked before this one are released again, from the
    // last; one that cannot be released stops the run, even when the user chose to go on.
    for (rs.Precedente(psChiave); !rs.InizioRecord(psChiave); rs.Precedente(psChiave)) {
        int esito = BloccoPreso;
        // pbAssenteAmmesso is false here: a lock that should have been taken but is missing counts
        // as a failure too.
        if (!SbloccaMovimentoBolla(rs, psChiave, false, &esito)) {
            // The error code carries the lookup answer. With the codes listed for
            // SbloccaMovimentoBolla, a missing lock gives -7004, an error -7003, and a lock held
            // by another user -7000.
            plErrore = -7000 - esito;
            psErrore = u"Errore durante la cancellazione dei loc test. movim. (Prob. durante il "
                       "loc iniz.)"_s;
            return 2;
        }
    }
    return risultato;
}
