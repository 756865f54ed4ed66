/*
 * Writes, posts, releases and cancels the MovMagTes headers of a run's load and unload movements
 * (mMovCarico, mMovScarico). CreaTestMovDiBa numbers and writes a header in a transaction with
 * retries. It then takes the header's lock under the parent movement mlNumReg and records the
 * number in m_create. AggiornaMovDiBa posts a created header through MovimentiMagazzino,
 * RilasciaLockDiBa deletes or only closes its lock, and ChiudiMovDiBa closes the header
 * recordsets. AnnullaMovDiBa deletes every header listed in m_create, with its scratch lines, and
 * resets both movements, so m_create is the shared record of what a cancel undoes.
 */
#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/Transazioni.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/MovimentiDiBa.h"
#include "updates/logging.h"
#include "warehouse/MovimentiMagazzino.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Attempts at writing a header when its number was taken meanwhile (3022) or the connection
// refused the statement (3146).
constexpr int MaxTentativiDiBa = 10;

// piTipo picks the fields: 1 writes the production causal and the destination warehouse
// msMagCarico, 2 the bill-of-materials causal and the source warehouse msMagScarico; any other
// value leaves causal and warehouses unset.
constexpr int TipoCarico = 1;
constexpr int TipoScarico = 2;

// The anno text is placed right after "where", so it must begin with a space and end with the
// equals sign, as " Anno = " does.
QString sqlTestataDiBa(const QString &anno, qint16 piAnno, qint32 plNumReg)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    return u"select * from MovMagTes where"_s + anno
           + u.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" and NumReg = "_s
           + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
}

// The clause begins with a space so it can be appended directly after "Delete from <table>".
QString condizioneMovDiBa(qint16 piAnno, qint32 plNumReg)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    return u" Where Anno = "_s + u.ValoreSql(Variant(piAnno), TipoValore::Intero)
           + u" And NumReg = "_s + u.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
}

} // namespace

// On any error the message is shown and false returned before conferma, so the header and its lock
// go back with the transaction and m_create is left untouched.
bool MovimentiDiBa::CreaTestMovDiBa(MovDiBa &pMov, int piTipo)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestDatabase &db = GestDatabase::globale();
    GestRecordset &rs = mgRecTestate;
    try {
        Transazione transazione(db);
        // Each attempt, its number taken under the savepoint too: a refused write leaves the
        // transaction usable.
        // The first attempt opens the header under the movement's key; a later one reads again
        // under the key it opened.
        bool aperto = false;
        // The loop walks upward from the proposed number while a header already exists: if
        // ProssimoNumero gives 12 and 12 and 13 are taken, the queries for 13 and 14 follow and
        // NumReg ends at 14.
        const auto prepara = [&](int) {
            pMov.NumReg = ProssimoNumero(miAnno, u"MovMagTes"_s, u"numreg"_s, 0, -1);
            const QString sql = sqlTestataDiBa(u" Anno = "_s, miAnno, pMov.NumReg);
            if (aperto) {
                rs.Riapri(pMov.ChiaveTes, sql, GestRecordset::TipoDynaset);
            } else {
                pMov.ChiaveTes = rs.Apri(db, db.chiaveAzienda(), pMov.ChiaveTes, sql, false,
                                         GestRecordset::TipoDynaset);
                aperto = true;
            }
            while (!rs.Vuoto(pMov.ChiaveTes)) {
                ++pMov.NumReg;
                rs.Riapri(pMov.ChiaveTes, sqlTestataDiBa(u" anno = "_s, miAnno, pMov.NumReg),
                          GestRecordset::TipoDynaset);
            }
        };
        // A failed Aggiorna cancels the pending new row before rethrowing, so the next attempt can
        // add a fresh one; the rethrow lets the retry loop judge errors 3022 and 3146.
        const auto scrivi = [&] {
            const QString &c = pMov.ChiaveTes;
            rs.Aggiungi(c);
            rs.ImpostaValore(c, u"Anno"_s, Variant(u.TestoInIntero(Variant(miAnno))));
            rs.ImpostaValore(c, u"NumReg"_s, Variant(pMov.NumReg));
            rs.ImpostaValore(c, u"DataReg"_s, Variant(u.TestoInData(Variant(msDataReg))));
            if (piTipo == TipoCarico) {
                rs.ImpostaValore(c, u"MagCausale"_s, Variant(msCausaleProd));
                rs.ImpostaValore(c, u"MagazzinoProv"_s, Variant(QString()));
                rs.ImpostaValore(c, u"MagazzinoDest"_s, Variant(msMagCarico));
            } else if (piTipo == TipoScarico) {
                rs.ImpostaValore(c, u"MagCausale"_s, Variant(msCausaleDiBa));
                rs.ImpostaValore(c, u"MagazzinoProv"_s, Variant(msMagScarico));
                rs.ImpostaValore(c, u"MagazzinoDest"_s, Variant(QString()));
            }
            for (const char16_t *campo :
                 {u"GruppoCliFor", u"MastroCliFor", u"ContoCliFor", u"Listino"})
                rs.ImpostaValore(c, QString::fromUtf16(campo), Variant(QString()));
            rs.ImpostaValore(c, u"Moneta"_s, Variant(Programma().MonetaAzienda));
            rs.ImpostaValore(c, u"Cambio"_s, Variant(1));
            rs.ImpostaValore(c, u"CambioDocOrig"_s, Variant(0));
            rs.ImpostaValore(c, u"AutMan"_s, Variant(u"A"_s));
            rs.ImpostaValore(c, u"Note"_s, Variant(QString()));
            try {
                rs.Aggiorna(c);
            } catch (const VbError &) {
                rs.AnnullaModifica(c);
                throw;
            }
        };
        // Only errors 3022 and 3146 are retried, up to MaxTentativiDiBa times; each failed attempt
        // is logged with its number.
        ScritturaRitentata(db, MaxTentativiDiBa, {3022, 3146})
            .preparaNelPunto(true)
            .dopoErrore([](const VbError &e, int tentativo, bool) {
                qCWarning(lcUpdates)
                    << "CreaTestMovDiBa: tentativo" << tentativo << e.number() << e.description();
            })
            .esegui(prepara, scrivi);
        rs.VaiUltimoModificato(pMov.ChiaveTes);

        LockTrovato trovato;
        ErroreCorrente errore;
        // Under the document's movement: whoever settles an interrupted posting finds it there.
        const int blocco = PrendiLock(
            {.documento = {u"M"_s, miAnno, pMov.NumReg, u"Caricamento Movimenti di magazzino"_s},
             .stato = u"0"_s,
             .gestione = u"M"_s,
             .padre = {u"M"_s, miAnno, mlNumReg}},
            pMov.ChiaveLock, trovato, &errore);
        // A header without its lock could never be posted: it goes back with the transaction.
        if (blocco != BloccoPreso)
            vb::raise(errore.numero != 0 ? errore.numero : 3260, u"CreaTestMovDiBa"_s,
                      errore.numero != 0
                          ? errore.descrizione
                          : u"Movimento "_s + QString::number(miAnno) + u"/"_s
                                + QString::number(pMov.NumReg) + u" in uso da "_s + trovato.utente);
        // The new header has no lines yet, so its line counter restarts from zero.
        pMov.UltimaRiga = 0;
        transazione.conferma();
        // The number is recorded only after the commit, so a cancel deletes only headers that
        // really exist.
        m_create << pMov.NumReg;
        return true;
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "CreaTestMovDiBa:" << e.number() << e.description();
        MsgErrfrm(e);
        return false;
    }
}

// A movement without a header (NumReg 0 or less) counts as posted and returns 0. The error text
// reaches the caller only for a non-zero result and a non-null pointer.
qint32 MovimentiDiBa::AggiornaMovDiBa(MovDiBa &pMov, QString *psErrore)
{
    if (pMov.NumReg <= 0)
        return 0;
    QString errore;
    const qint32 esito = MovimentiMagazzino::attivo().AggiornaMovMagazzino(
        UtilGenerali::istanza().TestoInIntero(Variant(miAnno)), pMov.NumReg, true, false,
        pMov.ChiaveLock, false, &errore);
    if (esito != 0 && psErrore)
        *psErrore = errore;
    return esito;
}

// With pbElimina the lock row is deleted and the key is left as it is. Otherwise the lock
// recordset is only closed, leaving the LockGest row in place, and the key is cleared.
void MovimentiDiBa::RilasciaLockDiBa(MovDiBa &pMov, bool pbElimina)
{
    if (pMov.ChiaveLock.isEmpty())
        return;
    if (pbElimina) {
        SbloccaRecord(pMov.ChiaveLock, -1);
        return;
    }
    try {
        if (Programma().ogRsLock)
            Programma().ogRsLock->Chiudi(pMov.ChiaveLock);
    } catch (const VbError &) {
        // Nothing open under the key: the row stays all the same.
    }
    pMov.ChiaveLock.clear();
}

// Empty keys are skipped, so a second call closes nothing.
void MovimentiDiBa::ChiudiMovDiBa()
{
    for (MovDiBa *mov : {&mMovCarico, &mMovScarico}) {
        if (UtilGenerali::istanza().Vuoto(Variant(mov->ChiaveTes)))
            continue;
        mgRecTestate.Chiudi(mov->ChiaveTes);
        mov->ChiaveTes.clear();
    }
}

// Both header recordsets are closed first, with errors ignored. The deletions and the lock
// releases then run in one transaction, and only for numbers listed in m_create.
void MovimentiDiBa::AnnullaMovDiBa()
{
    for (MovDiBa *mov : {&mMovCarico, &mMovScarico}) {
        try {
            mgRecTestate.Chiudi(mov->ChiaveTes);
        } catch (const VbError &) {
            // The header goes with the rows below; its recordset is only forgotten.
        }
        mov->ChiaveTes.clear();
    }
    GestDatabase &db = GestDatabase::globale();
    try {
        Transazione transazione(db);
        for (const qint32 numero : std::as_const(m_create)) {
            const QString condizione = condizioneMovDiBa(miAnno, numero);
            // Lines before their header, within the same transaction.
            db.Esegui(db.chiaveAzienda(), u"Delete from MovMagDettApp"_s + condizione);
            db.Esegui(db.chiaveAzienda(), u"Delete from MovMagTes"_s + condizione);
        }
        for (MovDiBa *mov : {&mMovCarico, &mMovScarico})
            if (m_create.contains(mov->NumReg))
                SbloccaRecord(mov->ChiaveLock, -1);
        transazione.conferma();
    } catch (const VbError &e) {
        qCWarning(lcUpdates) << "AnnullaMovDiBa:" << e.number() << e.description();
        MsgErrfrm(e);
    }
    // The reset runs even when the deletion failed and was rolled back, so m_create is emptied in
    // either case.
    for (MovDiBa *mov : {&mMovCarico, &mMovScarico}) {
        mov->ChiaveLock.clear();
        mov->NumReg = 0;
        mov->UltimaRiga = 0;
    }
    m_create.clear();
}
