/*
 * Keeps document locks as rows of table LockGest, held open in the program's shared lock recordset
 * (StatoProgramma::ogRsLock) under keys that callers pass back on each call. BloccaRecord does the
 * work of taking, checking and rewriting a lock, and PrendiLock, RiprendiLock and
 * RiscriviStatoLock call it with fixed arguments. A new row can name its owner, a token of the
 * process's VitaProcesso. LockProprio reads that owner, checks whether it is gone, and takes the
 * row over through ProcessoLock, ProcessoScaduto and SubentraLock. RiconnettiAziendaSePersa drops
 * the shared recordset and VitaProcesso, so both are built again on next use. The file also holds
 * a test kill hook on lock-state writes, the next-number query, and retry helpers that wait in the
 * event loop or repeat a write under a savepoint.
 */
#include "common/blocchi.h"

#include "common/gestoreProgramma_p.h"
#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "core/logging.h"
#include "runtime/VbError.h"
#include "suite/PassiProva.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/menu/MenuClient.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

// The user name that is written into a new lock row and compared with a found row's Utente. Raises
// ErrOggettoNonImpostato when the program has no menu client, so a lock is never written without a
// user.
QString utenteMenu()
{
    MenuClient *menu = Programma().ogMenuClient;
    if (!menu)
        vb::raise(vb::ErrOggettoNonImpostato, u"BloccaRecord"_s);
    return UtenteMenu();
}

// The recovery utility that the in-use message names for the kind of work holding a lock.
QString utilitaSblocco(const QString &gestione)
{
    // Looked up one entry after another. "E" and "0" give the same utility.
    static const std::pair<const char16_t *, const char16_t *> Utilita[] = {
        {u"M", u"Movimenti Interrotti"},
        {u"D", u"DDT Interrotti"},
        {u"F", u"Fatture Interrotte"},
        {u"O", u"Ordini Vendita Interrotti"},
        {u"A", u"Ordini Acquisto Interrotti"},
        {u"P", u"Preventivi Interrotti"},
        {u"E", u"Evasione Ddt in fattura: Interrotta"},
        {u"0", u"Evasione Ddt in fattura: Interrotta"},
        {u"1", u"Ripristino Ddt da stampa: Interrotto"},
        {u"C", u"Prima Nota Interrotti"},
    };
    for (const auto &[codice, utilita] : Utilita) {
        if (gestione == QStringView(codice))
            return QString::fromUtf16(utilita);
    }
    // An unknown or empty code gives an empty name, so the in-use message ends at "Gestione ".
    return QString();
}

/// Whether the company database's LockGest has the owner column: a database made before it
/// keeps working without owners (its rows are never stale, as those of other programs).
bool conProcesso()
{
    GestDatabase &db = gestoreDbProgramma();
    // The check is made on every call. A database without the column never gets owners written,
    // and ProcessoLock and SubentraLock treat it as having none.
    return db.EsisteCampo(db.chiaveAzienda(), u"LockGest"_s, u"Processo"_s);
}

// Created on first use and kept in the program state. RiconnettiAziendaSePersa resets it, so the
// next call builds a new one with a new token.
VitaProcesso &vitaProcesso()
{
    StatoProgramma &stato = Programma();
    if (!stato.ogVitaProcesso)
        stato.ogVitaProcesso = std::make_shared<VitaProcesso>();
    return *stato.ogVitaProcesso;
}

// Tests only: SC_TEST_KILL_STATE=s:k ends the process with SIGKILL right after the k-th write
// of lock state s, once the transaction holding it (if any) has committed; SC_TEST_STEP_LOG
// lists each state written at the same point (passiProva).
struct UccisioneStato
{
    // The state whose writes are counted. It is empty when the variable is unset or malformed.
    QString stato;
    // The write number that kills. 0 disables the kill.
    int volta = 0;
    // How many writes of stato were seen so far.
    int viste = 0;
    // Set once a kill is due inside a transaction. It stays set until the commit callback kills.
    bool dopoConferma = false;
    QStringList daRegistrare; // written inside the open transaction
};

UccisioneStato &uccisioneStato()
{
    // Read once per process. The last ':' splits the value, so a state may itself contain ':'. For
    // example, "F:2" gives stato "F" and volta 2. Without a colon, or with nothing before it,
    // nothing is set. A non-numeric count gives volta 0, so there is no kill.
    static UccisioneStato u = [] {
        UccisioneStato letta;
        const QString valore = qEnvironmentVariable("SC_TEST_KILL_STATE");
        const qsizetype sep = valore.lastIndexOf(u':');
        if (sep > 0) {
            letta.stato = valore.left(sep);
            letta.volta = valore.mid(sep + 1).toInt();
        }
        return letta;
    }();
    return u;
}

void uccidiOra()
{
    std::raise(SIGKILL);
}

void registraStatiInAttesa()
{
    // The list is emptied before logging, so a state is never logged twice even if this runs
    // again.
    const QStringList stati = std::exchange(uccisioneStato().daRegistrare, {});
    for (const QString &stato : stati)
        passiProva::passoStatoLock(stato);
}

// Run by the database after the commit of the transaction that wrote the pending states.
void statiConfermati()
{
    registraStatiInAttesa();
    if (uccisioneStato().dopoConferma)
        uccidiOra();
}

void statoScritto(const QString &stato)
{
    UccisioneStato &u = uccisioneStato();
    // viste is only incremented when the state matches, because && stops early. With "A:2", the
    // first write of "A" makes viste 1 and does not kill; the second makes viste 2 and kills.
    const bool uccidere = u.volta > 0 && stato == u.stato && ++u.viste == u.volta;
    // With neither a kill due nor the step log on, the database is not touched at all.
    if (!uccidere && !passiProva::attivi())
        return;
    GestDatabase &db = gestoreDbProgramma();
    // Outside a transaction the write is already final, so it is logged and the process is killed
    // at once.
    if (db.LivelloTrans(db.chiaveAzienda()) == 0) {
        // Those of a transaction rolled back first: the log numbers each state's writes in the
        // order the kill hook counts them.
        registraStatiInAttesa();
        passiProva::passoStatoLock(stato);
        if (uccidere)
            uccidiOra();
        return;
    }
    // Inside a transaction, the log and the kill wait for the commit; a rollback leaves them
    // pending until the next call.
    u.daRegistrare.append(stato);
    u.dopoConferma = u.dopoConferma || uccidere;
    GestDatabase::ImpostaDopoConferma(&statiConfermati);
}

} // namespace

int BloccaRecord(const QString &psStato, const QString &psTipo, qint16 piAnno, qint32 plNumReg,
                 int piNuovo, int piMessaggi, QString &psChiave, const QString &psDescrizione,
                 QString &psUtente, QString &psGestione, QString &psVarie, int piControllo,
                 const QString &psPadreTipo, qint16 piPadreAnno, qint32 plPadreNumReg, int piPropri,
                 QString &psStatoTrovato, ErroreCorrente *pErrore)
{
    // Any check mode (piControllo not 0) forces the look-up, never the rewrite of a held row.
    if (piControllo != 0)
        piNuovo = -1;
    // The extra text the caller gives goes into a new row; the argument then gives back the
    // text of a row found (empty when none).
    const QString varie = psVarie;
    // Cleared first, so a lock taken, or an error, gives these back empty.
    psUtente.clear();
    psVarie.clear();
    psStatoTrovato.clear();
    StatoProgramma &stato = Programma();
    // The shared recordset is created on first use.
    if (!stato.ogRsLock)
        stato.ogRsLock = std::make_shared<GestRecordset>();
    // Held here too: the state may be replaced while a message is shown.
    const std::shared_ptr<GestRecordset> rsLock = stato.ogRsLock;
    GestRecordset &rs = *rsLock;

    // A local copy of the key is written back at the end (to the default key or to psChiave), on
    // success and on error alike.
    const bool standard = psChiave.compare(u"Standard"_s, Qt::CaseInsensitive) == 0;
    QString chiave = standard ? stato.gsChiaveLockStandard : psChiave;
    int risultato = BloccoInUso;
    try {
        // Refresh form: only the Stato of the row under the key is written, with no look-up.
        if (piNuovo != -1) {
            rs.Modifica(chiave);
            rs.ImpostaValore(chiave, u"Stato"_s, psStato);
            rs.Aggiorna(chiave);
            risultato = BloccoPreso;
            // Reported only after Aggiorna succeeded, so the test hook counts only states that
            // were written.
            statoScritto(psStato);
        } else {
            const UtilGenerali &util = UtilGenerali::istanza();
            // Values pass through ValoreSql by type, for text, integer and long columns.
            const QString sql =
                u"Select * from LockGest"_s + u" Where Tipo = "_s
                + util.ValoreSql(Variant(psTipo), TipoValore::Testo) + u" AND Anno = "_s
                + util.ValoreSql(Variant(piAnno), TipoValore::Intero) + u" AND NumReg = "_s
                + util.ValoreSql(Variant(plNumReg), TipoValore::Lungo);
            // The look-up replaces what the working key stood on: the caller looks the document
            // up again under its key, or takes up again the lock it holds under it.
            if (!chiave.isEmpty())
                rs.Chiudi(chiave);
            chiave = rs.Apri(gestoreDbProgramma(), QString(), chiave, sql, false,
                             GestRecordset::TipoDynaset);
            if (rs.Vuoto(chiave)) {
                // Check mode with no row: nothing is written.
                if (piControllo == -1) {
                    risultato = BloccoAssente;
                } else {
                    // The process's liveness lock before any row names it as owner.
                    const bool proprietario = conProcesso();
                    VitaProcesso &vita = vitaProcesso();
                    if (proprietario)
                        vita.garantisci(gestoreDbProgramma(), QString());
                    rs.Aggiungi(chiave);
                    rs.ImpostaValore(chiave, u"Tipo"_s, psTipo);
                    rs.ImpostaValore(chiave, u"Anno"_s, piAnno);
                    rs.ImpostaValore(chiave, u"NumReg"_s, plNumReg);
                    rs.ImpostaValore(chiave, u"Utente"_s, utenteMenu());
                    rs.ImpostaValore(chiave, u"Stato"_s, psStato);
                    rs.ImpostaValore(chiave, u"Ora"_s, vb::Now());
                    rs.ImpostaValore(chiave, u"Gestione"_s, psGestione);
                    rs.ImpostaValore(chiave, u"Varie"_s, varie);
                    rs.ImpostaValore(chiave, u"PadreTipo"_s, psPadreTipo);
                    rs.ImpostaValore(chiave, u"PadreAnno"_s, piPadreAnno);
                    rs.ImpostaValore(chiave, u"PadreNumReg"_s, plPadreNumReg);
                    if (proprietario)
                        rs.ImpostaValore(chiave, u"Processo"_s, vita.token());
                    // The table's key refuses a second row for the document (3022): the
                    // user who wrote first holds the lock.
                    rs.Aggiorna(chiave);
                    // Leaves the key on the row just written, so later Modifica, Valore or Elimina
                    // calls under the key act on it.
                    rs.VaiUltimoModificato(chiave);
                    risultato = BloccoPreso;
                    statoScritto(psStato);
                }
            } else {
                psUtente = rs.Valore(chiave, u"Utente"_s).toText();
                psVarie = rs.Valore(chiave, u"Varie"_s).toText();
                psStatoTrovato = rs.Valore(chiave, u"Stato"_s).toText();
                psGestione = rs.Valore(chiave, u"Gestione"_s).toText();
                // Own-lock test. In check mode (-1) any found row gives BloccoPreso. With
                // piControllo 0 and piMessaggi 0 the result is BloccoInUso without a message. Only
                // piControllo 0 with piMessaggi set reaches the message.
                if (piPropri > 0 && psUtente.compare(utenteMenu(), Qt::CaseInsensitive) == 0) {
                    risultato = piControllo == -1 ? BloccoPreso : BloccoProprio;
                } else if (piControllo != 0 || piMessaggi == 0) {
                    risultato = piControllo == -1 ? BloccoPreso : BloccoInUso;
                } else {
                    msgCom(psDescrizione + u" (anno: "_s + QString::number(piAnno) + u" - Num.: "_s
                               + QString::number(plNumReg) + u") è in uso da:"_s + CrLf + psUtente
                               + CrLf + u"Impossibile effettuare variazioni"_s + CrLf
                               + u"Se nessuno lo sta usando sbloccare con l'utility: "_s + CrLf
                               + u"Gestione "_s + utilitaSblocco(psGestione),
                           u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600,
                           std::nullopt, 1);
                    risultato = BloccoInUso;
                }
            }
        }
    } catch (const VbError &errore) {
        // A refused row must not stay pending in the lock recordset.
        try {
            // Nested try, because the key may stand on no recordset, and an error here must not
            // replace the original one.
            rs.AnnullaModifica(chiave);
        } catch (const VbError &) {
            // No recordset under the key: nothing is pending.
        }
        // Only what the database reports as another user's work at this moment is: the same
        // row written first (3022), data locked (3260: busy, a lock wait, a deadlock), a
        // serialization conflict (3197). A failed call (3146: a full disk, a lost connection to
        // the server) is an error of its own, which the caller stops on.
        const bool concorrente = errore.number() == vb::ErrValoreDuplicato
                                 || errore.number() == vb::ErrBloccato
                                 || errore.number() == vb::ErrModificatoDaAltri;
        if (pErrore)
            *pErrore = ErroreCorrente::da(errore);
        risultato = concorrente ? BloccoConcorrente : BloccoErrore;
        qCWarning(lcCore) << "BloccaRecord" << psTipo << piAnno << plNumReg << "error"
                          << errore.number() << errore.description();
        // Concurrent errors get a short in-use box; other errors get the standard error box.
        if (piMessaggi != 0) {
            if (concorrente)
                vb::MsgBox(psDescrizione + u" è in uso"_s + CrLf
                               + u"Impossibile effettuare variazioni"_s,
                           vb::vbCritical);
            else
                MsgErrore(errore);
        }
    }

    // Written back even after an error, so the caller keeps a key it can close or release.
    if (standard)
        Programma().gsChiaveLockStandard = chiave;
    else
        psChiave = chiave;
    return risultato;
}

// Take form: no messages and no own-lock acceptance, so a row found always gives BloccoInUso. The
// gestione and varie are preloaded because BloccaRecord reads them as the new row's values. After
// a take, trovato.gestione keeps the request's value and trovato.varie is empty.
int PrendiLock(const RichiestaLock &richiesta, QString &chiave, LockTrovato &trovato,
               ErroreCorrente *errore)
{
    const DocumentoLock &d = richiesta.documento;
    trovato.gestione = richiesta.gestione;
    trovato.varie = richiesta.varie;
    return BloccaRecord(richiesta.stato, d.tipo, d.anno, d.numReg, -1, 0, chiave, d.descrizione,
                        trovato.utente, trovato.gestione, trovato.varie, 0, richiesta.padre.tipo,
                        richiesta.padre.anno, richiesta.padre.numReg, 0, trovato.stato, errore);
}

int RiprendiLock(const DocumentoLock &documento, QString &chiave, LockTrovato &trovato,
                 ErroreCorrente *errore)
{
    // Reset first, because BloccaRecord clears utente, varie and stato but not gestione.
    trovato = {};
    // piControllo -1 is check mode: a found row gives BloccoPreso whatever its user, and a missing
    // one gives BloccoAssente.
    return BloccaRecord(QString(), documento.tipo, documento.anno, documento.numReg, -1, 0, chiave,
                        documento.descrizione, trovato.utente, trovato.gestione, trovato.varie, -1,
                        QString(), 0, 0, 0, trovato.stato, errore);
}

int RiscriviStatoLock(const QString &stato, QString &chiave, const DocumentoLock &documento,
                      bool messaggi, ErroreCorrente *errore)
{
    LockTrovato nessuno;
    // piNuovo 0 selects the refresh form. messaggi becomes -1 for piMessaggi, and the found values
    // go into a throwaway LockTrovato.
    return BloccaRecord(stato, documento.tipo, documento.anno, documento.numReg, 0,
                        messaggi ? -1 : 0, chiave, documento.descrizione, nessuno.utente,
                        nessuno.gestione, nessuno.varie, 0, QString(), 0, 0, 0, nessuno.stato,
                        errore);
}

std::optional<QString> StatoLockDocumento(GestDatabase &db, const QString &chiaveDb,
                                          const DocumentoLock &documento)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // A recordset of its own on a fresh query, so the shared lock recordset and its keys are left
    // untouched. It is closed before returning.
    GestRecordset rs;
    const QString k =
        rs.Apri(db, chiaveDb, QString(),
                u"SELECT Stato FROM LockGest WHERE Tipo = "_s
                    + u.ValoreSql(Variant(documento.tipo), TipoValore::Testo) + u" AND Anno = "_s
                    + u.ValoreSql(Variant(documento.anno), TipoValore::Intero) + u" AND NumReg = "_s
                    + u.ValoreSql(Variant(documento.numReg), TipoValore::Lungo),
                false, GestRecordset::TipoSnapshot);
    std::optional<QString> stato;
    if (!rs.Vuoto(k))
        stato = rs.Valore(k, u"Stato"_s).toText();
    rs.Chiudi(k);
    return stato;
}

void RiscriviVarieLock(const QString &psChiave, const QString &psVarie)
{
    StatoProgramma &stato = Programma();
    if (!stato.ogRsLock)
        vb::raise(vb::ErrOggettoNonImpostato, u"RiscriviVarieLock"_s);
    GestRecordset &rs = *stato.ogRsLock;
    const QString &chiave = psChiave.compare(u"Standard"_s, Qt::CaseInsensitive) == 0
                                ? stato.gsChiaveLockStandard
                                : psChiave;
    // Same edit sequence as BloccaRecord's refresh form. On a failed Aggiorna the edit is
    // cancelled, so none stays pending, and the error goes on to the caller.
    rs.Modifica(chiave);
    rs.ImpostaValore(chiave, u"Varie"_s, psVarie);
    try {
        rs.Aggiorna(chiave);
    } catch (const VbError &) {
        rs.AnnullaModifica(chiave);
        throw;
    }
}

bool ConnessioneAziendaPersa()
{
    // Without an installed database manager the connection counts as not lost.
    GestDatabase *db = GestDatabase::installato();
    return db && db->ConnessionePersa(db->chiaveAzienda());
}

QString TestoRunConnessionePersa(const QString &psErroriRun)
{
    // A list that is only whitespace adds nothing after the two texts.
    const QString elenco = psErroriRun.trimmed();
    return u"La connessione al server del database si è interrotta: l'elaborazione è stata "
           "fermata."_s
           + CrLf
           + u"Può essere avviata di nuovo, con il server avviato e raggiungibile: il programma si "
             "ricollega al server e completa la fattura interrotta."_s
           + (elenco.isEmpty() ? QString() : CrLf + CrLf + elenco);
}

void RiconnettiAziendaSePersa()
{
    if (!ConnessioneAziendaPersa())
        return;
    GestDatabase &db = gestoreDbProgramma();
    db.Riconnetti(db.chiaveAzienda());
    StatoProgramma &stato = Programma();
    // The lock recordset stood on the lost connection; the process's liveness lock went with it.
    stato.ogRsLock.reset();
    // The next lock taken builds a new VitaProcesso, whose token differs from the one on rows
    // written before.
    stato.ogVitaProcesso.reset();
    qCInfo(lcCore) << "Database dell'azienda ricollegato al server";
}

QString ProcessoCorrente()
{
    // Only reads the token of the VitaProcesso, creating it when needed. The liveness lock is
    // taken by garantisci in BloccaRecord and SubentraLock.
    return vitaProcesso().token();
}

QString ProcessoLock(const QString &psChiave)
{
    StatoProgramma &stato = Programma();
    // Without a lock recordset, or without the owner column, every row counts as having no owner.
    if (!stato.ogRsLock || !conProcesso())
        return QString();
    const QString &chiave = psChiave.compare(u"Standard"_s, Qt::CaseInsensitive) == 0
                                ? stato.gsChiaveLockStandard
                                : psChiave;
    return stato.ogRsLock->Valore(chiave, u"Processo"_s).toText();
}

bool ProcessoScaduto(const QString &psProcesso)
{
    // An empty owner or this process's own token is never stale, so no database check is made for
    // them.
    if (psProcesso.isEmpty() || psProcesso == ProcessoCorrente())
        return false;
    return VitaProcesso::scaduto(gestoreDbProgramma(), QString(), psProcesso);
}

bool SubentraLock(const QString &psChiave)
{
    StatoProgramma &stato = Programma();
    // Nothing to take over without a lock recordset.
    if (!stato.ogRsLock)
        return false;
    GestRecordset &rs = *stato.ogRsLock;
    const QString &chiave = psChiave.compare(u"Standard"_s, Qt::CaseInsensitive) == 0
                                ? stato.gsChiaveLockStandard
                                : psChiave;
    // Without the owner column there is nothing to own, so the row counts as this process's.
    if (!conProcesso())
        return true;
    const QString processo = rs.Valore(chiave, u"Processo"_s).toText();
    VitaProcesso &vita = vitaProcesso();
    if (processo == vita.token())
        return true;
    GestDatabase &db = gestoreDbProgramma();
    // The liveness lock is taken before the row names this token, so a stale check by another
    // process never finds this process's rows ownerless.
    vita.garantisci(db, QString());
    const UtilGenerali &util = UtilGenerali::istanza();
    // Only while the owner is still the one read: of two processes taking over, one wins.
    const QString sql =
        u"UPDATE LockGest SET Processo = "_s
        + util.ValoreSql(Variant(vita.token()), TipoValore::Testo) + u" WHERE Tipo = "_s
        + util.ValoreSql(rs.Valore(chiave, u"Tipo"_s), TipoValore::Testo) + u" AND Anno = "_s
        + util.ValoreSql(rs.Valore(chiave, u"Anno"_s), TipoValore::Intero) + u" AND NumReg = "_s
        + util.ValoreSql(rs.Valore(chiave, u"NumReg"_s), TipoValore::Lungo)
        + (processo.isEmpty()
               ? u" AND (Processo IS NULL OR Processo = '')"_s
               : u" AND Processo = "_s + util.ValoreSql(Variant(processo), TipoValore::Testo));
    // Esegui gives the number of rows changed. If another process changed Processo after it was
    // read, the WHERE matches nothing: 0 rows, so false.
    const bool preso = db.Esegui(db.chiaveAzienda(), sql) == 1;
    // Read again, so ProcessoLock under the key now shows the owner stored in the table.
    rs.Riapri(chiave);
    return preso;
}

bool LockProprio(const QString &psUtente, const QString &psChiave)
{
    // Checked first: a row of another user is never the current user's own, whatever its owner.
    if (psUtente.compare(utenteMenu(), Qt::CaseInsensitive) != 0)
        return false;
    const QString processo = ProcessoLock(psChiave);
    // A row of this process needs no takeover.
    if (processo == ProcessoCorrente())
        return true;
    // A row without owner was written by an older version or another program: the user decides.
    if (!processo.isEmpty() && !ProcessoScaduto(processo))
        return false;
    // Reached for a row without owner or with a gone owner. The result is whether the takeover
    // won.
    return SubentraLock(psChiave);
}

void SbloccaRecord(QString *psChiave, int piChiudi)
{
    StatoProgramma &stato = Programma();
    // A reference, so emptying it below clears the caller's key or the program's default key.
    QString &chiave = psChiave ? *psChiave : stato.gsChiaveLockStandard;
    if (stato.ogRsLock) {
        // Errors are ignored throughout: a key that holds no row, or is closed, changes nothing.
        try {
            stato.ogRsLock->Elimina(chiave);
        } catch (const VbError &) {
        }
        if (piChiudi == -1) {
            try {
                stato.ogRsLock->Chiudi(chiave);
            } catch (const VbError &) {
            }
        }
    }
    // The key is emptied even when there is no lock recordset.
    if (piChiudi == -1)
        chiave.clear();
}

qint32 ProssimoNumero(qint16 piAnno, const QString &psTabella, const QString &psCampo, int piAzzera,
                      int pbMassimo, GestDatabase *db)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    // With pbMassimo the query takes max() of the field; without it, the first row in descending
    // order of the field.
    QString sql = pbMassimo != 0 ? u"Select max("_s + psCampo + u") as MaxNum from "_s + psTabella
                                 : u"Select top 1 "_s + psCampo + u" from "_s + psTabella;
    if (piAzzera == 0) {
        sql += u" where anno = "_s + util.ValoreSql(Variant(piAnno), TipoValore::Intero);
    } else {
        // The numbering runs on across years, restarting once from the year given.
        const qint16 annoAzzera =
            util.TestoInIntero(LeggiValoreMenu(u"Coge.AnnoAzzera"_s), true, true);
        // The year splits the numbering into two runs. With AnnoAzzera 2020, year 2019 reads "anno
        // <2020" and year 2021 reads "anno >=2020". A value of 0 leaves the query without a year
        // condition.
        if (annoAzzera != 0)
            sql += u" where anno "_s + (piAnno < annoAzzera ? u"<"_s : u">="_s)
                   + util.ValoreSql(Variant(annoAzzera), TipoValore::Intero);
    }
    if (pbMassimo == 0)
        sql += u" order by "_s + psCampo + u" DESC"_s;

    GestRecordset rs;
    const QString chiave = rs.Apri(gestoreDbProgramma(db), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    qint32 numero = 1;
    if (pbMassimo != 0) {
        // max() over no rows gives null, so an empty table keeps the number 1.
        const Variant massimo =
            rs.Vuoto(chiave) ? Variant::null() : rs.ValoreGrezzo(chiave, u"MaxNum"_s);
        if (!massimo.isNull())
            numero = vb::Add(massimo, Variant(1)).toLong();
    } else if (!rs.Vuoto(chiave)) {
        numero = vb::Add(rs.Valore(chiave, psCampo), Variant(1)).toLong();
    }
    rs.Chiudi(chiave);
    return numero;
}

bool RigaArticoloMagazzino(GestRecordset &rs, const QString &psChiave)
{
    bool trovata = false;
    // Scans from the first row. The set is put back on its first row whether or not a line was
    // found.
    rs.PrimoRecord(psChiave);
    while (!rs.FineRecord(psChiave)) {
        if (rs.Valore(psChiave, u"TipoRiga"_s).toText().compare(u"A"_s, Qt::CaseInsensitive) == 0
            && rs.Valore(psChiave, u"Articoli.ArtMag"_s)
                       .toText()
                       .compare(u"S"_s, Qt::CaseInsensitive)
                   == 0) {
            trovata = true;
            break;
        }
        rs.Successivo(psChiave);
    }
    rs.PrimoRecord(psChiave);
    return trovata;
}

namespace {

int attesaPredefinita()
{
    bool ok = false;
    const int letta = qEnvironmentVariableIntValue("SC_ATTESA_RIPROVA_MS", &ok);
    // An unset, unparsable or negative value gives 500 ms; 0 is accepted and means no wait.
    return ok && letta >= 0 ? letta : 500;
}

std::atomic<int> &attesaRitentativo()
{
    // Initialised once per process and atomic, so ImpostaAttesaMs and AttesaMs can be called from
    // any thread.
    static std::atomic<int> attesa{attesaPredefinita()};
    return attesa;
}

} // namespace

int RitentativiBlocco::AttesaMs()
{
    return attesaRitentativo().load();
}

void RitentativiBlocco::ImpostaAttesaMs(int ms)
{
    // A negative value reads the variable again, going back to SC_ATTESA_RIPROVA_MS or 500.
    attesaRitentativo().store(ms < 0 ? attesaPredefinita() : ms);
}

bool RitentativiBlocco::RiprovaRisposta()
{
    // With a user present, every answer retries at once, and m_fatti is not counted.
    if (MessageService::attivo().utentePresente())
        return true;
    return Riprova();
}

bool RitentativiBlocco::Riprova()
{
    // The count belongs to this object. With MassimoRitentativi 20, the 21st call returns false
    // without waiting.
    if (m_fatti >= MassimoRitentativi)
        return false;
    ++m_fatti;
    // The wait lets the other user's run go on, and the windows repaint.
    QEventLoop attesa;
    QTimer::singleShot(AttesaMs(), &attesa, &QEventLoop::quit);
    // A local event loop: events, timers included, run during the wait.
    attesa.exec();
    return true;
}

ScritturaRitentata::ScritturaRitentata(GestDatabase &db, int piMassimo, QList<long> errori)
    : m_db(db)
    , m_massimo(piMassimo)
    , m_errori(std::move(errori))
{}

ScritturaRitentata &ScritturaRitentata::preparaNelPunto(bool pbNelPunto)
{
    m_preparaNelPunto = pbNelPunto;
    return *this;
}

ScritturaRitentata &
ScritturaRitentata::dopoErrore(std::function<void(const VbError &, int, bool)> f)
{
    m_dopoErrore = std::move(f);
    return *this;
}

int ScritturaRitentata::esegui(const std::function<void(int)> &prepara,
                               const std::function<void()> &scrivi)
{
    for (int tentativo = 1;; ++tentativo) {
        // Outside the savepoint, an error of prepara leaves esegui at once, without dopoErrore or
        // a retry.
        if (!m_preparaNelPunto)
            prepara(tentativo);
        try {
            // A savepoint per attempt. When an exception leaves the block, it goes back with the
            // unwinding.
            Transazione punto(m_db);
            if (m_preparaNelPunto)
                prepara(tentativo);
            scrivi();
            punto.conferma();
            return tentativo;
        } catch (const VbError &e) {
            // The savepoint went back with the unwinding: the transaction is usable again.
            const bool riprova = m_errori.contains(e.number()) && tentativo < m_massimo;
            if (m_dopoErrore)
                m_dopoErrore(e, tentativo, riprova);
            if (!riprova)
                throw;
        }
    }
}
