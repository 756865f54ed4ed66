/*
 * Finds invoice locks (LockGest rows of Tipo "F") whose owning process is gone, or this process's
 * own when asked, takes each over and settles it by the state it stopped in. The settling either
 * rolls the invoice back to be issued, ends it, redoes its stock update, or re-posts its delivery
 * notes' movements. Finitura carries one settling: subentra or tieni attaches the lock, risolvi
 * dispatches on its state, and the destructor closes the lock key and every recordset.
 * FinisceFattureInterrotte returns one message per settled invoice after the pending reprint
 * notices; FinisceFatturaFermata settles one lock this process already holds.
 */
#include "updates/FinituraFatture.h"

#include "common/blocchi.h"
#include "common/causali.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Transazioni.h"
#include "suite/menu/MenuClient.h"
#include "suite/menu/documentiHubGuasti.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/FattureDaRistampare.h"
#include "updates/StatiLock.h"
#include "updates/logging.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

/// An invoice lock whose owner may be gone.
struct LockInterrotto
{
    qint16 anno = 0;
    qint32 numRif = 0;
    // Owner process name taken from LockGest.Processo; a row with an empty one never becomes a
    // candidate.
    QString processo;
};

// Renders a value as an SQL literal of the given type; every query in this file is built by
// joining such literals into text.
QString lit(const Variant &v, int tipo)
{
    return UtilGenerali::istanza().ValoreSql(v, tipo);
}

// Prefix of every message; FinisceFatturaFermata strips exactly this text back off its result.
QString fatturaTesto(const LockInterrotto &l)
{
    return u"Fattura n.rif "_s + QString::number(l.numRif) + u" anno "_s + QString::number(l.anno);
}

/// The entry of an invoice whose settling an error stopped.
QString nonSistemata(const LockInterrotto &l, const VbError &e)
{
    return fatturaTesto(l) + u": elaborazione interrotta non sistemata: "_s + e.description();
}

// Qualified by table so the clause also works inside joins: for FatDett it gives " WHERE
// FatDett.Anno = <anno> AND FatDett.NumRif = <numRif>" with both values as literals.
QString doveFattura(const QString &tabella, const LockInterrotto &l)
{
    return u" WHERE "_s + tabella + u".Anno = "_s + lit(Variant(l.anno), TipoValore::Intero)
           + u" AND "_s + tabella + u".NumRif = "_s + lit(Variant(l.numRif), TipoValore::Lungo);
}

/// One settling: the invoice's lock taken over under chiave, its FatTest row read.
class Finitura
{
public:
    // m_k is the database's company key used by every query; estratte, when given, collects the
    // invoices that concludi sent to the hub; stampaConsegnata tells concludi that the run
    // delivered the print.
    Finitura(GestDatabase &db, const LockInterrotto &lock,
             QList<std::pair<qint16, qint32>> *estratte = nullptr, bool stampaConsegnata = false)
        : m_db(db)
        , m_k(db.chiaveAzienda())
        , m_lock(lock)
        , m_estratte(estratte)
        , m_stampaConsegnata(stampaConsegnata)
    {}
    // Closes the invoice lock key if still held, swallowing a VbError, then every recordset opened
    // in m_rs.
    ~Finitura()
    {
        chiudiLock();
        m_rs.ChiudiTutti();
    }
    // Not copyable: the destructor closes the key and the recordsets, so a copy would close them
    // twice.
    Finitura(const Finitura &) = delete;
    Finitura &operator=(const Finitura &) = delete;

    /// Takes the lock over; false when it went meanwhile or another process took it first.
    bool subentra()
    {
        // Success needs BloccoPreso from RiprendiLock and then a successful SubentraLock; on
        // failure m_chiave may already be set, and the destructor closes it.
        LockTrovato trovato;
        const int esito =
            RiprendiLock({u"F"_s, m_lock.anno, m_lock.numRif, u"La fattura"_s}, m_chiave, trovato);
        if (esito != BloccoPreso || !SubentraLock(m_chiave))
            return false;
        // Stato chooses the path in risolvi; Varie names the hub file and the initial hub state.
        GestRecordset &rs = *Programma().ogRsLock;
        m_stato = rs.Valore(m_chiave, u"Stato"_s).toText();
        m_varie = rs.Valore(m_chiave, u"Varie"_s).toText();
        return true;
    }

    /// Takes the lock that this process holds under chiave, its row read again.
    void tieni(const QString &chiave)
    {
        // No RiprendiLock here: the caller already holds the lock, and Riapri reads the row afresh
        // so that Stato and Varie are current.
        m_chiave = chiave;
        GestRecordset &rs = *Programma().ogRsLock;
        rs.Riapri(m_chiave);
        m_stato = rs.Valore(m_chiave, u"Stato"_s).toText();
        m_varie = rs.Valore(m_chiave, u"Varie"_s).toText();
    }

    // Before numbering or registration the invoice is rolled back, once finished it is only ended,
    // mid-update its lines are redone, and a summary invoice's delivery notes are re-posted. Any
    // other state gets a message and the lock row stays, so the caller lists the invoice as left.
    QString risolvi()
    {
        if (m_stato == StatiLock::FatturaPresa || m_stato == StatiLock::FatturaNumerata)
            return annulla();
        if (m_stato == StatiLock::FatturaFinita)
            return concludi();
        if (m_stato == StatiLock::FatturaRigheMov || m_stato == StatiLock::FatturaRigheScritte)
            return registra();
        if (m_stato == StatiLock::FatturaBolle)
            return ripostaBolle();
        return fatturaTesto(m_lock) + u": elaborazione interrotta nello stato "_s + m_stato
               + u", fattura lasciata bloccata da completare"_s;
    }

private:
    /// The hub file named in Varie, and whether its document goes to the hub.
    QString fileDocumento(bool *hub = nullptr) const
    {
        // A leading '!' marks a document not bound for the hub; text after the last
        // SeparatoreStatoHub is the initial state, not part of the file. E.g. "!d/x.xml<sep>S"
        // gives "d/x.xml" and hub false.
        const bool escluso = m_varie.startsWith(u'!');
        if (hub)
            *hub = !escluso;
        const QString file = escluso ? m_varie.mid(1) : m_varie;
        const qsizetype stato = file.lastIndexOf(SeparatoreStatoHub);
        return stato < 0 ? file : file.left(stato);
    }

    /// The initial hub state that the run chose for the document, when Varie names it.
    std::optional<QString> statoIniziale() const
    {
        // Searches the whole of Varie, '!' included; a separator followed by nothing gives an
        // empty state, not nullopt.
        const qsizetype stato = m_varie.lastIndexOf(SeparatoreStatoHub);
        if (stato < 0)
            return std::nullopt;
        return m_varie.mid(stato + 1);
    }

    /// Deletes the document's files: the hub file, the document of the same name (".xht",
    /// ".err") and the temporary files the writer leaves beside them.
    void eliminaFile() const
    {
        const QString hub = fileDocumento();
        // An empty file is a print run without a document: nothing to delete.
        if (hub.isEmpty())
            return;
        const QFileInfo info(hub);
        const QDir cartella = info.dir();
        const QString base = info.completeBaseName();
        QStringList nomi{info.fileName(), base + u".xht"_s, base + u".err"_s};
        // The loop runs over a copy so that appending the matched temporaries cannot disturb it.
        // For "x.xml" it adds the names matching x.xml.*.tmp, x.xht.*.tmp and x.err.*.tmp, hidden
        // ones included.
        for (const QString &nome : QStringList(nomi))
            nomi += cartella.entryList({nome + u".*.tmp"_s}, QDir::Files | QDir::Hidden);
        for (const QString &nome : std::as_const(nomi))
            QFile::remove(cartella.filePath(nome));
    }

    // Rolls the invoice back to be issued: files removed, its reserved movement deleted unless
    // already posted, the movement locks taken under it dropped, and the invoice lock released.
    // Everything but the file removal goes in one transaction.
    QString annulla()
    {
        GestRecordset rs;
        const QString k = rs.Apri(m_db, m_k, QString(),
                                  u"SELECT NumMovim, AnnoMovim, Riepilogativa FROM FatTest"_s
                                      + doveFattura(u"FatTest"_s, m_lock),
                                  false, GestRecordset::TipoSnapshot);
        // A missing FatTest row gives numMov 0, so no movement is touched.
        const bool esiste = !rs.Vuoto(k);
        const qint32 numMov = esiste ? rs.Valore(k, u"NumMovim"_s).toLong() : 0;
        const qint16 annoMov = esiste ? qint16(rs.Valore(k, u"AnnoMovim"_s).toLong()) : 0;
        const bool riepilogativa =
            esiste && uguale(rs.Valore(k, u"Riepilogativa"_s).toText(), u"S");
        rs.Chiudi(k);

        // The files first: a settling stopped after them finds the lock still in its state.
        eliminaFile();
        Transazione transazione(m_db, m_k);
        // Only a non-summary invoice's own movement is deleted; for a summary invoice NumMovim is
        // left as it is.
        if (numMov > 0 && !riepilogativa) {
            const QString movimento =
                u" WHERE Anno = "_s + lit(Variant(annoMov), TipoValore::Intero)
                + u" AND NumReg = "_s + lit(Variant(numMov), TipoValore::Lungo);
            // A movement with posted lines is not a reservation: it stays.
            GestRecordset righe;
            const QString kr = righe.Apri(m_db, m_k, QString(),
                                          u"SELECT count(*) AS Righe FROM MovMagDett"_s + movimento,
                                          false, GestRecordset::TipoSnapshot);
            const bool registrato = righe.Valore(kr, u"Righe"_s).toLong() > 0;
            righe.Chiudi(kr);
            // The raise leaves the transaction unconfirmed and reaches the caller's catch, which
            // reports the invoice as not settled.
            if (registrato)
                vb::raise(3197, u"FinisceFattureInterrotte"_s,
                          u"il movimento "_s + QString::number(numMov) + u" anno "_s
                              + QString::number(annoMov) + u" ha già righe registrate"_s);
            // The movement header, its own lock row and the invoice's reference to it go together.
            m_db.Esegui(m_k, u"DELETE FROM MovMagTes"_s + movimento);
            m_db.Esegui(m_k, u"DELETE FROM LockGest"_s + movimento + u" AND Tipo = "_s
                                 + lit(Variant(u"M"_s), TipoValore::Testo));
            m_db.Esegui(m_k, u"UPDATE FatTest SET NumMovim = 0, AnnoMovim = 0"_s
                                 + doveFattura(u"FatTest"_s, m_lock));
        }
        // The delivery notes' movements locked before the numbering, whoever holds them.
        m_db.Esegui(
            m_k, u"DELETE FROM LockGest WHERE Tipo = "_s + lit(Variant(u"M"_s), TipoValore::Testo)
                     + u" AND PadreTipo = "_s + lit(Variant(u"F"_s), TipoValore::Testo)
                     + u" AND PadreAnno = "_s + lit(Variant(m_lock.anno), TipoValore::Intero)
                     + u" AND PadreNumReg = "_s + lit(Variant(m_lock.numRif), TipoValore::Lungo));
        // Released inside the transaction so that the release commits together with the deletes.
        SbloccaRecord(m_chiave, -1);
        transazione.conferma();
        return fatturaTesto(m_lock)
               + u": elaborazione interrotta prima della registrazione (stato "_s + m_stato
               + u"), riportata da emettere"_s;
    }

    // Ends the invoice in one commit: FatTest.Stato set to "S", the e-invoice record written when
    // the document file exists, a reprint notice kept when needed, and the lock released.
    QString concludi()
    {
        bool hub = false;
        const QString file = fileDocumento(&hub);
        // A document that is not on disk is not recorded: the invoice, posted, is ended
        // without it, and its reprint writes it and marks it for the hub. Kept locked, it
        // would stop every later run.
        const bool senzaDocumento = !file.isEmpty() && !QFileInfo::exists(file);

        Transazione transazione(m_db, m_k);
        m_db.Esegui(m_k, u"UPDATE FatTest SET Stato = "_s + lit(Variant(u"S"_s), TipoValore::Testo)
                             + doveFattura(u"FatTest"_s, m_lock));
        if (!file.isEmpty() && !senzaDocumento)
            registraDocumento(QFileInfo(file).fileName(), hub);
        // Reported as extracted only when a document actually went to the hub.
        const bool estratta = !file.isEmpty() && !senzaDocumento && hub;
        // A print run's invoice may lack its print, unless its run delivered it.
        const bool stampaIncerta = file.isEmpty() && !m_stampaConsegnata;
        // The notice to reprint outlives this run: kept in the same commit.
        if (stampaIncerta || senzaDocumento)
            RicordaDaRistampare(m_db, m_k,
                                file.isEmpty() ? DaRistampare::Stampa : DaRistampare::Documento,
                                m_lock.anno, m_lock.numRif);
        SbloccaRecord(m_chiave, -1);
        transazione.conferma();
        // Appended after the commit, so an error raised before it leaves estratte untouched.
        if (estratta && m_estratte)
            m_estratte->append({m_lock.anno, m_lock.numRif});
        if (senzaDocumento)
            return fatturaTesto(m_lock)
                   + u": elaborazione interrotta dopo la registrazione, "
                     "completata senza il documento "_s
                   + file + u", non trovato; "_s + ristampaDocumentoFE(true)
                   + u" per scriverlo e inviarlo all'hub"_s;
        // A print run records no document: its copies reach the printer or the PDF file only
        // once the invoice is ended, so a run stopped before that printed nothing of it, unless
        // the run tells that it delivered them.
        return fatturaTesto(m_lock)
               + u": elaborazione interrotta dopo la registrazione, completata"_s
               + (stampaIncerta ? u"; la stampa potrebbe mancare: ristampare la fattura"_s
                                : QString());
    }

    /// The e-invoice record of the document and, when it goes to the hub, its hub marking.
    void registraDocumento(const QString &nome, bool hub)
    {
        GestRecordset rs;
        // Both values come out empty when the FatTest row is missing; FEAllegPdf comes from the
        // client's chart-of-accounts row.
        const QString k =
            rs.Apri(m_db, m_k, QString(),
                    u"SELECT FatTestFE.FEHubInvio, PianoConti.FEAllegPdf FROM (FatTest LEFT JOIN "
                    "FatTestFE ON (FatTest.Anno = FatTestFE.Anno) AND (FatTest.NumRif = "
                    "FatTestFE.NumRif)) LEFT JOIN PianoConti ON (FatTest.GruppoCli = "
                    "PianoConti.Gruppo) AND (FatTest.MastroCli = PianoConti.Mastro) AND "
                    "(FatTest.ContoCli = PianoConti.Conto)"_s
                        + doveFattura(u"FatTest"_s, m_lock),
                    false, GestRecordset::TipoSnapshot);
        const bool record = esisteRecord();
        const QString statoHub = rs.Vuoto(k) ? QString() : rs.Valore(k, u"FEHubInvio"_s).toText();
        const QString allegPdf = rs.Vuoto(k) ? QString() : rs.Valore(k, u"FEAllegPdf"_s).toText();
        rs.Chiudi(k);
        MenuClient *menu = Programma().ogMenuClient;
        const QString utente = menu ? menu->Utente() : QString();
        // The initial hub state the interrupted run chose, as its own marking writes it.
        const std::optional<QString> statoIniz = statoIniziale();
        // A new row gets an empty FEAllegati and the client's FEAllegPdf. The hub columns are
        // added only for a hub document, and FEHubStatoIniz only when Varie names a state.
        if (!record) {
            QString sql = u"INSERT INTO FatTestFE (Anno, NumRif, FEAllegati, FEAllegPdf"_s;
            if (hub)
                sql += u", FEHubInvio, FEHubTermInvio, FEFileXML"_s;
            if (hub && statoIniz)
                sql += u", FEHubStatoIniz"_s;
            sql += u") VALUES ("_s + lit(Variant(m_lock.anno), TipoValore::Intero) + u","_s
                   + lit(Variant(m_lock.numRif), TipoValore::Lungo) + u","_s
                   + lit(Variant(QString()), TipoValore::Testo) + u","_s
                   + lit(Variant(allegPdf), TipoValore::Testo);
            if (hub)
                sql += u","_s + lit(Variant(u"A"_s), TipoValore::Testo) + u","_s
                       + lit(Variant(utente), TipoValore::Testo) + u","_s
                       + lit(Variant(nome), TipoValore::Testo);
            if (hub && statoIniz)
                sql += u","_s + lit(Variant(*statoIniz), TipoValore::Testo);
            m_db.Esegui(m_k, sql + u")"_s);
        } else if (hub && !uguale(statoHub, u"I")) {
            m_db.Esegui(
                m_k,
                u"UPDATE FatTestFE SET FEHubInvio = "_s + lit(Variant(u"A"_s), TipoValore::Testo)
                    + u", FEHubTermInvio = "_s + lit(Variant(utente), TipoValore::Testo)
                    + u", FEFileXML = "_s + lit(Variant(nome), TipoValore::Testo)
                    + (statoIniz
                           ? u", FEHubStatoIniz = "_s + lit(Variant(*statoIniz), TipoValore::Testo)
                           : QString())
                    + doveFattura(u"FatTestFE"_s, m_lock));
        }
    }

    /// The run's rows of the invoice, as the updates read them (RigheRun).
    void apriRighe()
    {
        // Opens four recordsets in m_rs: the FatTest selection as a dynaset; the header joined to
        // document type, currency and stock causal; and the detail rows ordered by line and level,
        // with per-row counts of serials (TotMatricole) and lots (TotLotti).
        const QString dove = doveFattura(u"FatTest"_s, m_lock);
        m_selez = m_rs.Apri(m_db, m_k, QString(), u"SELECT * FROM FatTest"_s + dove, false,
                            GestRecordset::TipoDynaset);
        m_testata = m_rs.Apri(
            m_db, m_k, QString(),
            u"SELECT FatTest.*, FattDocumenti.*, Monete.*, MagCausali.* FROM ((FatTest LEFT JOIN "
            "FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento) LEFT JOIN "
            "Monete ON FatTest.Moneta = Monete.Moneta) LEFT JOIN MagCausali ON "
            "FattDocumenti.MagCausale = MagCausali.MagCausale"_s
                + dove,
            false, GestRecordset::TipoSnapshot);
        m_dett = m_rs.Apri(
            m_db, m_k, QString(),
            u"SELECT FatDett.*, FatLiv.*, TabIva.*, Articoli.ArtMag, (SELECT Count(*) FROM FatMatr "
            "WHERE FatMatr.Anno = FatDett.Anno AND FatMatr.NumRif = FatDett.NumRif AND "
            "FatMatr.RigLiv = FatDett.RigLiv) AS TotMatricole, (SELECT Count(*) FROM "
            "FattRintraccia WHERE FattRintraccia.Anno = FatDett.Anno AND FattRintraccia.NumReg = "
            "FatDett.NumRif AND FattRintraccia.RigLiv = FatDett.RigLiv) AS TotLotti FROM ((FatDett "
            "LEFT JOIN FatLiv ON (FatDett.Anno = FatLiv.Anno) AND (FatDett.NumRif = FatLiv.NumRif) "
            "AND (FatDett.RigLiv = FatLiv.RigLiv)) LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva) "
            "LEFT JOIN Articoli ON FatDett.Articolo = Articoli.Articolo"_s
                + doveFattura(u"FatDett"_s, m_lock)
                + u" ORDER BY FatDett.RigDet, FatDett.RigLiv, FatLiv.Livello1, FatLiv.Livello2"_s,
            false, GestRecordset::TipoSnapshot);
        // The movement comes from the invoice's own reference; with no movement the m_mov
        // recordset is empty, which registra checks.
        m_annoMov = qint16(m_rs.Valore(m_selez, u"AnnoMovim"_s).toLong());
        m_numMov = m_rs.Valore(m_selez, u"NumMovim"_s).toLong();
        m_mov = m_rs.Apri(m_db, m_k, QString(),
                          u"SELECT * FROM MovMagTes WHERE Anno = "_s
                              + lit(Variant(m_annoMov), TipoValore::Intero) + u" AND NumReg = "_s
                              + lit(Variant(m_numMov), TipoValore::Lungo),
                          false, GestRecordset::TipoDynaset);
        // A document type whose Segno is "-" leaves m_tabTesta empty: creaProduzione then does
        // nothing and registraProduzione skips the FatTest update.
        m_tabTesta = uguale(m_rs.Valore(m_testata, u"FattDocumenti.Segno"_s).toText(), u"-")
                         ? QString()
                         : u"FatTest"_s;
    }

    QString causale(const QString &campo) const
    {
        // Reads a field of the document's stock causal, taken from the header join.
        return m_rs.Valore(m_testata, u"MagCausali."_s + campo).toText();
    }

    static QString lista(const QString &chiave)
    {
        // A personal parameter of "Tutti", trimmed and made to end in a comma: "A,B" becomes
        // "A,B,", and an empty value stays empty.
        QString v = LeggiParPersonal(u"Tutti"_s, chiave, Variant(QString())).toText().trimmed();
        if (!v.isEmpty() && !v.endsWith(u','))
            v += u',';
        return v;
    }

    /// Takes over a movement's lock into chiave: false when there is none.
    bool lockMovimento(qint16 anno, qint32 numero, QString &chiave, QString &stato)
    {
        // BloccoPreso with a successful SubentraLock returns true and the lock's state. Any other
        // outcome closes the key (a VbError is swallowed) and clears it. Then BloccoAssente
        // returns false and every other outcome raises 3260 naming the holder.
        LockTrovato trovato;
        const int esito =
            RiprendiLock({u"M"_s, anno, numero, u"Movimenti di magazzino"_s}, chiave, trovato);
        if (esito == BloccoPreso && SubentraLock(chiave)) {
            stato = Programma().ogRsLock->Valore(chiave, u"Stato"_s).toText();
            return true;
        }
        if (Programma().ogRsLock) {
            try {
                Programma().ogRsLock->Chiudi(chiave);
            } catch (const VbError &) {
                // Nothing open under the key.
            }
        }
        chiave.clear();
        if (esito == BloccoAssente)
            return false;
        vb::raise(3260, u"FinisceFattureInterrotte"_s,
                  u"movimento "_s + QString::number(numero) + u" anno "_s + QString::number(anno)
                      + u" in uso da "_s + trovato.utente);
    }

    /// Posts a movement whose lock is held under chiave: from the start ("0"), or the scratch
    /// lines left once its posting began ("B", "3"); the lock stays held. Errors rise.
    static void posta(qint16 anno, qint32 numero, QString &chiave, const QString &stato)
    {
        // The two in-progress states resume from the scratch lines; any other state posts from
        // scratch.
        const bool riprende =
            stato == StatiLock::MovimentoInRegistrazione || stato == StatiLock::MovimentoRegistrato;
        QString testo;
        const qint32 esito = MovimentiMagazzino::attivo().AggiornaMovMagazzino(
            anno, numero, true, false, chiave, riprende, &testo);
        // A nonzero result becomes the error number of the raise, with AggiornaMovMagazzino's text
        // or a default message.
        if (esito != 0)
            vb::raise(esito, u"FinisceFattureInterrotte"_s,
                      testo.isEmpty() ? u"movimento "_s + QString::number(numero) + u" anno "_s
                                            + QString::number(anno) + u" non registrato"_s
                                      : testo);
    }

    // No lock is released on this path, so the invoice stays locked and the caller lists it as
    // left.
    QString conErrori(qint32 numero, const QString &testo)
    {
        return fatturaTesto(m_lock) + u": elaborazione interrotta non completata ("_s
               + QString::number(numero) + u" errori): "_s + testo;
    }

    /// "2": the movement's scratch rows emptied, then the invoice's update from its start.
    /// "3": the production movements and the document's movement finished, then the
    /// commissions. Then the end of the invoice.
    QString registra()
    {
        apriRighe();
        // A summary invoice, or one without movement number or movement header, cannot be redone
        // here; its lock stays.
        if (uguale(m_rs.Valore(m_selez, u"Riepilogativa"_s).toText(), u"S") || m_numMov <= 0
            || m_rs.Vuoto(m_mov))
            return fatturaTesto(m_lock) + u": elaborazione interrotta nello stato "_s + m_stato
                   + u", fattura lasciata bloccata da completare"_s;
        QString chiaveMov, statoMov;
        const bool conLock = lockMovimento(m_annoMov, m_numMov, chiaveMov, statoMov);
        qint32 numErrori = 0;
        QString errori;
        // Lines being written: the movement's scratch tables are emptied and AggiornaFattura
        // rebuilds the update from its start, which needs the movement lock.
        if (m_stato == StatiLock::FatturaRigheMov) {
            if (!conLock)
                vb::raise(3260, u"FinisceFattureInterrotte"_s, u"blocco del movimento assente"_s);
            for (const QString &tabella : {u"MovMagDettApp"_s, u"MovMagLivApp"_s,
                                           u"MovMagMatrApp"_s, u"MovMagRintracciaApp"_s})
                m_db.Esegui(m_k, u"DELETE FROM "_s + tabella + u" WHERE Anno = "_s
                                     + lit(Variant(m_annoMov), TipoValore::Intero)
                                     + u" AND NumReg = "_s
                                     + lit(Variant(m_numMov), TipoValore::Lungo));
            // The operation type comes from the causal's fields and two personal lists of causals.
            const QString tipoOp = TipoOperazioneCausale(
                causale(u"TipoMov"_s), causale(u"CarScar"_s), causale(u"Prov"_s),
                causale(u"Segno"_s), lista(u"MatrCausaliRientro"_s), causale(u"MagCausale"_s),
                lista(u"MatrCausaliNoMovCar"_s));
            AggiornamentiFattura::attivo().AggiornaFattura(
                m_rs, m_chiave, chiaveMov, m_mov, u"FatDett"_s, u"FatLiv"_s, numErrori, errori,
                false, true, false, m_selez, m_testata, m_dett, tipoOp, u"FatMatr"_s,
                u"FattRintraccia"_s, false, m_tabTesta);
            if (numErrori > 0)
                return conErrori(numErrori, errori);
        } else {
            // Lines already written: production movements first, then the document's movement is
            // posted and released; without its lock it is not posted again.
            produzione();
            if (conLock) {
                posta(m_annoMov, m_numMov, chiaveMov, statoMov);
                SbloccaRecord(chiaveMov, -1);
            }
            // Commissions come last on both paths; any error stops before concludi.
            AggiornamentiFattura::attivo().CreaProvvigioni(m_rs, m_chiave, m_selez, m_testata,
                                                           m_dett, numErrori, errori);
            if (numErrori > 0)
                return conErrori(numErrori, errori);
        }
        return concludi();
    }

    /// "C": the delivery notes' movements re-posted on from where each stopped (its lock's
    /// state; one without lock is done), then the commissions and the end of the invoice. The
    /// movements' locks the gone run took under the invoice become this process's and user's.
    QString ripostaBolle()
    {
        apriRighe();
        // Only a summary invoice has delivery notes to re-post; any other stays locked.
        if (!uguale(m_rs.Valore(m_selez, u"Riepilogativa"_s).toText(), u"S"))
            return fatturaTesto(m_lock) + u": elaborazione interrotta nello stato "_s + m_stato
                   + u", fattura lasciata bloccata da completare"_s;
        MenuClient *menu = Programma().ogMenuClient;
        if (!menu)
            vb::raise(vb::ErrOggettoNonImpostato, u"FinisceFattureInterrotte"_s);
        // Only the locks of the gone process move to this process and user, so locks held by other
        // live processes stay theirs.
        m_db.Esegui(m_k,
                    u"UPDATE LockGest SET Utente = "_s
                        + lit(Variant(menu->Utente()), TipoValore::Testo) + u", Processo = "_s
                        + lit(Variant(ProcessoCorrente()), TipoValore::Testo) + u" WHERE Tipo = "_s
                        + lit(Variant(u"M"_s), TipoValore::Testo) + u" AND PadreTipo = "_s
                        + lit(Variant(u"F"_s), TipoValore::Testo) + u" AND PadreAnno = "_s
                        + lit(Variant(m_lock.anno), TipoValore::Intero) + u" AND PadreNumReg = "_s
                        + lit(Variant(m_lock.numRif), TipoValore::Lungo) + u" AND Processo = "_s
                        + lit(Variant(m_lock.processo), TipoValore::Testo));
        const QString ragDdt = m_rs.Valore(m_selez, u"RagDDT"_s).toText();
        // RagDDT "A" or "E" selects the accumulating form of the delivery-note query.
        const bool accumulo = uguale(ragDdt, u"A") || uguale(ragDdt, u"E");
        QString bolle =
            m_rs.Apri(m_db, m_k, QString(), SqlBolleFattura(m_lock.anno, m_lock.numRif, accumulo),
                      false, GestRecordset::TipoSnapshot);
        auto &programma =
            static_cast<AggiornamentiFatturaProgramma &>(AggiornamentiFattura::programma());
        UtilAggFatt &modulo = programma.utilAggFatt();
        // The shared module is reset and given the invoice tables and recordsets before the
        // re-post, so its error count covers this invoice alone.
        modulo.AzzeraErrori();
        modulo.msTabDett = u"FatDett"_s;
        modulo.msTabLiv = u"FatLiv"_s;
        modulo.msRsSelezione = m_selez;
        modulo.msRsTestata = m_testata;
        modulo.msRsDettaglio = m_dett;
        const int esito = modulo.AggiornaMovBolleCollegate(m_rs, m_chiave, bolle, accumulo, true);
        // A nonzero result or any error keeps the lock and reports the module's errors.
        if (esito != 0 || modulo.miNumErrori > 0)
            return conErrori(modulo.miNumErrori, modulo.msErrori);
        qint32 numErrori = 0;
        QString errori;
        AggiornamentiFattura::attivo().CreaProvvigioni(m_rs, m_chiave, m_selez, m_testata, m_dett,
                                                       numErrori, errori);
        if (numErrori > 0)
            return conErrori(numErrori, errori);
        return concludi();
    }

    /// The production movements of the document's movement, found by their parent: none, or
    /// all still in "0" (an explosion that stopped): what they left goes and they are made
    /// again; otherwise each is posted or finished. Their numbers are recorded on the invoice
    /// and their locks released in one commit.
    void produzione()
    {
        // Selects the locks of movements whose parent is the document's movement.
        const QString padre = u" WHERE Tipo = "_s + lit(Variant(u"M"_s), TipoValore::Testo)
                              + u" AND PadreTipo = "_s + lit(Variant(u"M"_s), TipoValore::Testo)
                              + u" AND PadreAnno = "_s + lit(Variant(m_annoMov), TipoValore::Intero)
                              + u" AND PadreNumReg = "_s
                              + lit(Variant(m_numMov), TipoValore::Lungo);
        QList<std::pair<qint32, QString>> movimenti;
        {
            GestRecordset rs;
            const QString k =
                rs.Apri(m_db, m_k, QString(),
                        u"SELECT NumReg, Stato FROM LockGest"_s + padre + u" ORDER BY NumReg"_s,
                        false, GestRecordset::TipoSnapshot);
            for (; !rs.FineRecord(k); rs.Successivo(k))
                movimenti.append(
                    {rs.Valore(k, u"NumReg"_s).toLong(), rs.Valore(k, u"Stato"_s).toText()});
            rs.Chiudi(k);
        }
        // std::all_of is true on an empty list, so an invoice with no such locks also takes this
        // branch.
        const bool tuttiNuovi =
            std::all_of(movimenti.cbegin(), movimenti.cend(),
                        [](const auto &m) { return m.second == StatiLock::MovimentoPreso; });
        if (tuttiNuovi) {
            const bool registrati = m_rs.Valore(m_selez, u"NumMovProd"_s).toLong() > 0
                                    || m_rs.Valore(m_selez, u"NumMovDiBa"_s).toLong() > 0;
            // E.g. no locks and NumMovProd 12 on the invoice: production was recorded already,
            // nothing to do.
            if (movimenti.isEmpty() && registrati)
                return;
            // Leftovers of a stopped explosion: their scratch lines, headers and locks go in one
            // transaction before the movements are made again.
            if (!movimenti.isEmpty()) {
                Transazione transazione(m_db, m_k);
                for (const auto &m : std::as_const(movimenti)) {
                    const QString dove =
                        u" WHERE Anno = "_s + lit(Variant(m_annoMov), TipoValore::Intero)
                        + u" AND NumReg = "_s + lit(Variant(m.first), TipoValore::Lungo);
                    m_db.Esegui(m_k, u"DELETE FROM MovMagDettApp"_s + dove);
                    m_db.Esegui(m_k, u"DELETE FROM MovMagTes"_s + dove);
                }
                m_db.Esegui(m_k, u"DELETE FROM LockGest"_s + padre);
                transazione.conferma();
            }
            creaProduzione();
            return;
        }
        const QString causaleProd = causale(u"MagCausaleDiBa"_s);
        qint32 numProd = 0;
        qint32 numDiBa = 0;
        // Movements whose lock has vanished are skipped; each other is posted and its key closed.
        // Its lock row stays until registraProduzione deletes all rows under the parent.
        for (const auto &m : std::as_const(movimenti)) {
            QString chiave, stato;
            if (!lockMovimento(m_annoMov, m.first, chiave, stato))
                continue;
            posta(m_annoMov, m.first, chiave, stato);
            Programma().ogRsLock->Chiudi(chiave);
            GestRecordset rs;
            const QString k =
                rs.Apri(m_db, m_k, QString(),
                        u"SELECT MagCausale FROM MovMagTes WHERE Anno = "_s
                            + lit(Variant(m_annoMov), TipoValore::Intero) + u" AND NumReg = "_s
                            + lit(Variant(m.first), TipoValore::Lungo),
                        false, GestRecordset::TipoSnapshot);
            // A movement whose causal equals MagCausaleDiBa is recorded as the production one, any
            // other as the DiBa one; with several of a kind, the last in NumReg order wins.
            const bool carico = uguale(rs.Valore(k, u"MagCausale"_s).toText(), causaleProd);
            rs.Chiudi(k);
            (carico ? numProd : numDiBa) = m.first;
        }
        registraProduzione(numProd, numDiBa, padre);
    }

    void creaProduzione()
    {
        const QString causaleDiBa = causale(u"MagCausaleDiBa"_s);
        // Needs a header table, "S" in Ditta.InstDiBa and a non-empty MagCausaleDiBa; otherwise no
        // movement is made.
        if (m_tabTesta.isEmpty() || !uguale(LeggiValoreMenu(u"Ditta.InstDiBa"_s).toText(), u"S")
            || UtilGenerali::istanza().Vuoto(Variant(causaleDiBa), TipoValore::Testo))
            return;
        qint16 annoProd = 0, annoDiBa = 0;
        qint32 numProd = 0, numDiBa = 0;
        // A false result records nothing, and no lock is deleted.
        if (!AggiornamentiFattura::attivo().CreaMovDistintaBase(
                causaleDiBa, m_rs.Valore(m_selez, u"MagazzProv"_s).toText(), m_annoMov, m_numMov,
                m_rs.Valore(m_mov, u"DataReg"_s).toText(), annoProd, numProd, annoDiBa, numDiBa,
                QString(), u"S"_s))
            return;
        registraProduzione(
            numProd, numDiBa,
            u" WHERE Tipo = "_s + lit(Variant(u"M"_s), TipoValore::Testo) + u" AND PadreTipo = "_s
                + lit(Variant(u"M"_s), TipoValore::Testo) + u" AND PadreAnno = "_s
                + lit(Variant(m_annoMov), TipoValore::Intero) + u" AND PadreNumReg = "_s
                + lit(Variant(m_numMov), TipoValore::Lungo));
    }

    void registraProduzione(qint32 numProd, qint32 numDiBa, const QString &padre)
    {
        // With neither number positive it returns before deleting, so the parent's movement locks
        // stay.
        if (numProd <= 0 && numDiBa <= 0)
            return;
        QStringList campi;
        // E.g. numProd 7 and numDiBa 0 write only AnnoMovProd and NumMovProd, both under the
        // document movement's year.
        if (numProd > 0)
            campi << u"AnnoMovProd = "_s + lit(Variant(m_annoMov), TipoValore::Intero)
                  << u"NumMovProd = "_s + lit(Variant(numProd), TipoValore::Lungo);
        if (numDiBa > 0)
            campi << u"AnnoMovDiBa = "_s + lit(Variant(m_annoMov), TipoValore::Intero)
                  << u"NumMovDiBa = "_s + lit(Variant(numDiBa), TipoValore::Lungo);
        Transazione transazione(m_db, m_k);
        // The invoice's numbers and the deletion of the movement locks commit together.
        if (!m_tabTesta.isEmpty())
            m_db.Esegui(m_k, u"UPDATE FatTest SET "_s + campi.join(u", "_s)
                                 + doveFattura(u"FatTest"_s, m_lock));
        m_db.Esegui(m_k, u"DELETE FROM LockGest"_s + padre);
        transazione.conferma();
    }

    bool esisteRecord()
    {
        GestRecordset rs;
        const QString k = rs.Apri(m_db, m_k, QString(),
                                  u"SELECT count(*) AS Righe FROM FatTestFE"_s
                                      + doveFattura(u"FatTestFE"_s, m_lock),
                                  false, GestRecordset::TipoSnapshot);
        // Any FatTestFE row of the invoice counts; registraDocumento then updates instead of
        // inserting.
        const bool esiste = rs.Valore(k, u"Righe"_s).toLong() > 0;
        rs.Chiudi(k);
        return esiste;
    }

    void chiudiLock()
    {
        if (m_chiave.isEmpty() || !Programma().ogRsLock)
            return;
        try {
            Programma().ogRsLock->Chiudi(m_chiave);
        } catch (const VbError &) {
            // Released already: nothing open under the key.
        }
        // Cleared so that a second call, as from the destructor, does nothing.
        m_chiave.clear();
    }

    GestDatabase &m_db;
    // Company key passed to every query and transaction.
    QString m_k;
    // Owns the recordsets named by m_selez, m_testata, m_dett and m_mov; the destructor closes
    // them all.
    GestRecordset m_rs;
    QString m_selez;
    QString m_testata;
    QString m_dett;
    QString m_mov;
    QString m_tabTesta;
    qint16 m_annoMov = 0;
    qint32 m_numMov = 0;
    LockInterrotto m_lock;
    // Key of the invoice lock in Programma().ogRsLock; empty once closed.
    QString m_chiave;
    QString m_stato;
    // Lock row's Varie: hub file, optional '!' prefix and optional initial state.
    QString m_varie;
    QList<std::pair<qint16, qint32>> *m_estratte = nullptr;
    bool m_stampaConsegnata = false;
};

/// Whether the invoice's lock row is still there (true too when it cannot be read).
bool lockPresente(GestDatabase &db, const LockInterrotto &l)
{
    // A read error counts as present, so the invoice stays listed as left and its delivered print
    // stays remembered.
    try {
        return StatoLockDocumento(db, db.chiaveAzienda(), {u"F"_s, l.anno, l.numRif}).has_value();
    } catch (const VbError &) {
        return true;
    }
}

} // namespace

QString VarieDocumento(const QString &fileHub, const QString &statoIniziale)
{
    // Inverse of fileDocumento and statoIniziale: file "f" and state "s" give "f<sep>s", which
    // splits back into "f" and "s".
    return fileHub + SeparatoreStatoHub + statoIniziale;
}

QStringList FinisceFattureInterrotte(QList<std::pair<qint16, qint32>> *lasciate,
                                     QList<std::pair<qint16, qint32>> *estratte, bool pbPropri)
{
    GestDatabase &db = GestDatabase::globale();
    // A database without lock owners has no lock that can be told stale.
    if (!db.EsisteCampo(db.chiaveAzienda(), u"LockGest"_s, u"Processo"_s))
        return {};
    QList<LockInterrotto> candidati;
    {
        GestRecordset rs;
        const QString k =
            rs.Apri(db, db.chiaveAzienda(), QString(),
                    u"SELECT Anno, NumReg, Processo FROM LockGest WHERE Tipo = "_s
                        + lit(Variant(u"F"_s), TipoValore::Testo) + u" ORDER BY Anno, NumReg"_s,
                    false, GestRecordset::TipoSnapshot);
        // Locks without an owner process are never settled here.
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            LockInterrotto l;
            l.anno = qint16(rs.Valore(k, u"Anno"_s).toLong());
            l.numRif = rs.Valore(k, u"NumReg"_s).toLong();
            l.processo = rs.Valore(k, u"Processo"_s).toText();
            if (!l.processo.isEmpty())
                candidati << l;
        }
        rs.Chiudi(k);
    }

    // The invoices an earlier settling completed and nobody reprinted yet, first.
    QStringList testi = AvvisiDaRistampare(db, db.chiaveAzienda());
    // Invoices whose print a stopped run delivered while their lock stayed; FinisceFatturaFermata
    // adds them.
    QList<std::pair<qint16, qint32>> &consegnate = Programma().StampeConsegnate;
    for (const LockInterrotto &l : std::as_const(candidati)) {
        const std::pair<qint16, qint32> fattura{l.anno, l.numRif};
        // This process's own rows are what its settlings that failed left: no run holds them.
        const bool proprio = pbPropri && l.processo == ProcessoCorrente();
        // Another process's lock is taken only when ProcessoScaduto says its owner is gone.
        if (!proprio && !ProcessoScaduto(l.processo))
            continue;
        QString testo;
        try {
            Finitura finitura(db, l, estratte, proprio && consegnate.contains(fattura));
            // A lock that went meanwhile or was taken first gets no message.
            if (!finitura.subentra())
                continue;
            testo = finitura.risolvi();
        } catch (const VbError &e) {
            testo = nonSistemata(l, e);
        }
        qCWarning(lcUpdates).noquote() << testo;
        testi << testo;
        // Once the settling is done the lock row decides the lists: gone drops the delivered-print
        // entry, present adds the invoice to lasciate.
        const bool presente = lockPresente(db, l);
        if (!presente)
            consegnate.removeAll(fattura);
        if (lasciate && presente)
            lasciate->append(fattura);
    }
    return testi;
}

QString FinisceFatturaFermata(qint16 anno, qint32 numRif, QString &chiave, bool pbStampaConsegnata)
{
    GestDatabase &db = GestDatabase::globale();
    // The lock is this process's own, taken over through the caller's key instead of RiprendiLock.
    const LockInterrotto l{anno, numRif, ProcessoCorrente()};
    QString testo;
    try {
        Finitura finitura(db, l, nullptr, pbStampaConsegnata);
        finitura.tieni(chiave);
        testo = finitura.risolvi();
    } catch (const VbError &e) {
        testo = nonSistemata(l, e);
    }
    // The settling released the row or closed its key: the caller's key stands on nothing.
    chiave.clear();
    // A later run of the process that settles the row left knows that the print was delivered.
    if (pbStampaConsegnata && lockPresente(db, l)) {
        QList<std::pair<qint16, qint32>> &consegnate = Programma().StampeConsegnate;
        if (!consegnate.contains(std::pair<qint16, qint32>(anno, numRif)))
            consegnate.append({anno, numRif});
    }
    qCWarning(lcUpdates).noquote() << testo;
    const QString nome = fatturaTesto(l) + u": "_s;
    // The caller already knows the invoice: for numRif 15 and anno A the prefix "Fattura n.rif 15
    // anno A: " is removed, and any other text is returned whole.
    return testo.startsWith(nome) ? testo.mid(nome.size()) : testo;
}
