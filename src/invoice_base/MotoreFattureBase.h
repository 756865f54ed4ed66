#pragma once

#include "core/ValoriMenu.h"
#include "runtime/Variant.h"
#include "runtime/VbDate.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/CollVett.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class GestDatabase;
class GestRecordset;
struct MemoriaRun;
class MotoreModuliBase;
struct RigheRun;
class OpzioniStampaBase;
class scCalcPiedeFat;

/// What the two invoice engines share: the print engine Zorna and the e-invoice engine ScaFat.
/// Table names, the keyed recordsets of the current invoice, the footer calculator, the run's
/// error list, the checks of an invoice, the expense and lot queries, the number counters and
/// the numbering log. Where the engines differ, a rule of RegoleMotore chooses.
///
/// Names: the members keep the print engine's names. The e-invoice engine's own spellings of
/// the same things are:
///   mgGestRs -> mgRecordset; msChiaveSelez, msRecSel -> msRsSelezione;
///   msChiaveTestata -> msRsTestata; msChiaveDettaglio -> msRsDettaglio;
///   msChiaveSpese -> msRsSpese; miNumRigheErrore -> miNumErrori;
///   miNumErrori (of the e-invoice run) -> miNumErrCodice;
///   miNumErroriInizio -> miNumErrCodiceIniz; msChiaveLockFat -> msLockFattura;
///   msChiaveMovMag -> msRsMovimento; msChiaveLockMov -> msLockMovimento;
///   mbRiapriRighe -> mbCambioApplicato; mbRagDdt -> mbRaggruppaDdt.
/// The error counters are 32-bit: at 16 bits a long run overflowed and aborted every later
/// document.
class MotoreFattureBase
{
public:
    /// How the two engines differ in the shared procedures.
    struct RegoleMotore
    {
        /// Put before the names of the selection's fields ("FatTest." when the selection
        /// joins other tables that share them).
        QString qualificaSelezione;
        /// Name under which the header's VAT code is asked of the selection.
        QString campoIvaSelezione;
        /// The document type's print model must match the print options'.
        bool controlloModello = false;
        /// The document type's end-of-body sections go to the print-module engine.
        bool passoFineCorpo = false;
        /// The stored due dates are read with their payment type's e-invoice modes
        /// (PagTipi.FETipPag, PagTipi.AFeTipPag) and reference date, and are loaded also when
        /// the calculation gave a negative count.
        bool scadenzeConTipiPag = false;
    };

    virtual ~MotoreFattureBase();
    MotoreFattureBase(const MotoreFattureBase &) = delete;
    MotoreFattureBase &operator=(const MotoreFattureBase &) = delete;

    // --- Selection ranges and run settings, set by the window before a run ------------------
    QString osTipoDocDa, osTipoDocA;
    vb::Date otDataRifDa = vb::DataVuota(), otDataRifA = vb::DataVuota();
    qint32 olNumRifDa = 0, olNumRifA = 0;
    vb::Date otDataDocDa = vb::DataVuota(), otDataDocA = vb::DataVuota();
    QString osPrefDa;
    qint32 olNumDocDa = 0, olNumDocA = 0;
    QString osTipoCliFor; ///< "C" customers (Tipo "3"), "F" suppliers (Tipo "2")
    QString osGruppoCliForDa, osMastroCliForDa, osContoCliForDa;
    QString osGruppoCliForA, osMastroCliForA, osContoCliForA;
    QString osCatDa, osCatA;
    QString osZonDa, osZonA;
    qint16 oiMaxFatture = 0; ///< at most this many invoices when 1 or more
    qint16 oiOrdine = 0;     ///< 0 number, 1 account, 2 customer name
    qint16 oiInvEmail = 0;   ///< e-mail state filter 1 to 4, 0 none
    qint16 oiTipoSta = 0;    ///< 0 pre-print, 1 final, 2 reprint
    vb::Date otDataStampa;   ///< print date; the numbering may move it forward
    qint16 oiNumCopie = 1;   ///< copies of each invoice
    QString osFattAcc;       ///< "S": accompanying invoices
    vb::Date otDataInizioTrasp = vb::DataVuota(), otOraInizioTrasp;
    vb::Date otDataRitiroMerce = vb::DataVuota(), otOraRitiroMerce;
    bool obAggTuttiCambi = false;
    qint16 oiStaIvaPerCassa = 0;
    qint16 oiQualeEmail = 0;
    QString osPdfNomeIni, osPdfNomeData, osPdfNomeFin, osPdfNomeDoc, osPdfNomeMostra;
    bool obPdfAutom = false, obPdfUno = false, obStaDocFine = false;
    qint16 oiEmailTuttiSost = 0;
    QString osAggDataInvioEmail;
    /// The print options, assigned by reference (the print engine reads them).
    OpzioniStampaBase *ogOpzSta = nullptr;
    /// True from the start to the end of a run: the window does not close meanwhile.
    bool obStaAtt = false;

    /// Exchange rates by currency, created on first use.
    CollVett &ogCambi();

    /// Bounds of the customer classification attributes 1 to 5 (element 0 exists, unused);
    /// an index outside 0 to 5 raises error 9 and changes nothing.
    QString osPdcClasseAttrDa(int piEle) const;
    void osPdcClasseAttrDa(int piEle, const QString &psNewValue);
    QString osPdcClasseAttrA(int piEle) const;
    void osPdcClasseAttrA(int piEle, const QString &psNewValue);

    /// The program-wide run-in-progress flag.
    qint16 oiStaAtt() const;
    void oiStaAtt(qint16 piNewValue);

    /// The ORDER BY list of the lines from a template: "§dett§" and "§liv§" become the line
    /// and level table names.
    void osOrdStaDettBy(const QString &psOrdStaDettBy);

    // --- Counters (shared with the callers of the numbering) --------------------------------

    /// Gives the invoice its number on the counter of its prefix (LibriIva, or Numeratori for
    /// the prefix "§"), the same in both engines, so that a self-billing invoice printed and
    /// one extracted never share a number; 0 numbered, 2 not (the reason is in the error
    /// list). The pre-print variant only reads Numeratori and returns the next number. Each attempt
    /// runs in a transaction of its own, nested in the caller's, so a failed one is undone alone.
    int PrendeNumeroFattura(qint16 piAnnoFat, const QString &psPreDoc, qint32 &plNumDoc,
                            const QString &psTipoReg, bool pbNotaCred, bool pbNumPreStampa);
    /// Appends a retry record to the numbering log when mbLogCancNumDoc is set.
    virtual void ScriviLogCancNumDoc(qint16 piTentativi, qint32 plNumDoc, vb::Date ptDataStampa);

    /// The numbering log file: logCancNumDoc_<company id>.txt in the folder of the company
    /// database; for a server database in the personal "Fatture" "DirLogCancNumDoc" folder,
    /// else the output folder.
    static QString FileLogCancNumDoc();

    // --- The run's error list (read by the windows and the tests) ---------------------------
    QString msErrori;
    qint32 miNumErrori = 0;        ///< calls of AccodaErrore plus merged counts
    qint32 miNumErrCodice = 0;     ///< entries with an error number other than 0
    qint32 miNumErrCodiceIniz = 0; ///< miNumErrCodice at the start of the current invoice
    QString NomeProcCorrente;

    // --- Lock, number and movement of the current invoice (final runs) ---------------------

    /// Locks the current invoice (LockGest "F", asking while another user holds it), refuses
    /// one printed meanwhile, locks a summary invoice's delivery-note movements (an invoice left
    /// out there gives its own lock back at once), then in one
    /// transaction numbers it, converts its lines to the run's exchange rate, reserves its
    /// warehouse movement and writes its header. piRisultato: 0 go on, 1 skip it, 2 stop.
    void PrendeNumeroELock(int &piRisultato);
    /// The step both runs take for each invoice before its work: in a final run, numbers and
    /// locks it (PrendeNumeroELock) and, when that skips the invoice (1) or stops the run (2),
    /// ends its work (FinAggFat) and returns that result, a stop settling the invoice whose lock
    /// it kept (SistemaFatturaNonNumerata). 0: go on (always outside a final run, which numbers
    /// nothing).
    int NumeraEBloccaFattura();
    /// Ends the work on the current invoice: releases its lock, unless an entry with an error
    /// number was added since the invoice began (the lock row then stays).
    void FinAggFat();
    /// At the start of a final run, before the selection: settles the invoices whose final run
    /// was interrupted (FinisceFattureInterrotte), each listed as an entry of the run's list, and
    /// those that a settling of an earlier run of this process could not end, whose locks no run
    /// holds while this one is the process's only run.
    void FinisceInterrotte();
    /// After the work on an invoice that this final run numbered has ended (FinAggFat, its
    /// commit done, or an error that stops the run): when an error kept its lock, the invoice is
    /// settled at once as the next run would settle it (FinisceFatturaFermata: back to be
    /// issued, or its posting finished and the invoice ended, or left held), and an entry names
    /// it, its number, the first error it added (or the cause CausaFatturaFermata named) and what
    /// became of it. Nothing otherwise.
    void SistemaFatturaFermata();
    /// The cause that SistemaFatturaFermata names for the invoice this final run numbered last,
    /// in place of its first entry: a short name, when that entry tells the cause in full.
    void CausaFatturaFermata(const QString &psCausa);
    /// After an error stopped the run on the current invoice before its number was committed (the
    /// numbering counter in use, a failed statement), with its lock kept: the invoice, left as it
    /// was, is settled at once as the next run would settle it (back to be issued, its delivery
    /// notes' locks released), and an entry says so. The lock is this live process's, which no
    /// later run of the same process could take for an interrupted run's: kept, it would hold the
    /// invoice for the user's own next run ("in uso") until the program ends.
    void SistemaFatturaNonNumerata();

    /// Appends an entry "Errore n°<n> : <text> in <procedure> di Zorna" and a line break;
    /// 30 entries at most, then "..............".
    void AccodaErrore(qint32 numero, const QString &testo);
    /// The run stops on the current invoice: when the cap kept out the last entry, the one
    /// that stops it, that entry ends the list after the dots, so that the closing message
    /// always tells it. Nothing when no entry was added since piNumErroriPrima.
    void ErroreArrestoInElenco(qint32 piNumErroriPrima);
    /// Whether an error stopped the run (ErroreArrestoInElenco was called since AzzeraErrori):
    /// what it did not reach was not found empty.
    bool RunArrestato() const { return mbRunArrestato; }
    /// Adds a text as lines of their own at the end of the list (after a line break the list
    /// lacks), outside the cap of 30 entries and the counters: what a run stopped by a lost
    /// connection tells in its one stop message instead of a message of its own.
    void AccodaTestoInElenco(const QString &testo);
    /// Adds the problems a calculation counted and described itself (footer, due dates): the
    /// count to both counters, the text unchanged at the end of the list (the cap of 30 entries
    /// does not apply to it). Nothing when the count is not above 0.
    void AccodaErroriCalcolo(qint32 piNumErrori, const QString &psErrori);
    /// Empties the list and its counters (start of a run).
    void AzzeraErrori();

    /// The sections of one key in a template: each stretch between "§" key "§" and "§/" key
    /// "§" (any letter case) keeps its text (pbTieni) or loses it; the markers always go.
    /// Sections of other keys stay as written (MotoreFattureBase_testi.cpp).
    static QString ElabStringa(const QString &psTesto, const QString &psChiave, bool pbTieni);

protected:
    explicit MotoreFattureBase(const RegoleMotore &regole);

    /// Marks a run for its whole length: obStaAtt and the program-wide run flag are set, and
    /// cleared again on every exit, errors included (else the window could never close after
    /// an error, and another run could start inside this one's event processing). The run's
    /// kept answers (MemoriaRun, and the menu's values, MemoriaValoriMenu) live as long as the
    /// guard, and the footer keeps the tables a run never writes for as long
    /// (scCalcPiedeFat::ConservaTabelle).
    class GuardiaRun final
    {
    public:
        explicit GuardiaRun(MotoreFattureBase &motore);
        ~GuardiaRun();
        GuardiaRun(const GuardiaRun &) = delete;
        GuardiaRun &operator=(const GuardiaRun &) = delete;

    private:
        MotoreFattureBase &m_motore;
        bool m_memoriaPropria = false;
        /// The menu's values and user, asked once a run also by what the run calls (the
        /// warehouse posting asks for its settings at each line).
        MemoriaValoriMenu m_valoriMenu;
        /// A lost connection stops the run at once and its window tells it once: the errors
        /// that meet it on the way are logged, not shown.
        MessaggiConnessionePersaTaciuti m_connessionePersa;
    };

    /// Made before a transaction that ends the current invoice with the release of its lock
    /// inside it (FinAggFat): should the transaction end without its commit (the commit refused,
    /// a statement failed), the release is rolled back with it and the lock row is in the table
    /// again, while its key was emptied. The guard then holds the row again under msLockFattura,
    /// so that the run settles the invoice at once (SistemaFatturaFermata); without its key the
    /// row would stay with this live process and hold the invoice for the user's own next run
    /// ("in uso") until the program ends. confermata() once the transaction is committed. Never
    /// throws: a row that cannot be held again is logged.
    class RilascioInTransazione final
    {
    public:
        explicit RilascioInTransazione(MotoreFattureBase &motore);
        ~RilascioInTransazione();
        RilascioInTransazione(const RilascioInTransazione &) = delete;
        RilascioInTransazione &operator=(const RilascioInTransazione &) = delete;

        /// The transaction was committed: the release stands.
        void confermata() { m_confermata = true; }

    private:
        MotoreFattureBase &m_motore;
        bool m_tenuto = false; ///< the invoice's lock was held when the transaction began
        qint16 m_anno = 0;
        qint32 m_numRif = 0;
        bool m_confermata = false;
    };

    /// The answer of a look-up kept for the run in progress in its store (a MemoriaRisposte
    /// member of MemoriaRun): read by leggi at the first ask of the key in the run, given again
    /// later. Outside a run every ask reads afresh.
    template <typename Memoria, typename Chiave, typename Leggi>
    auto rispostaRun(Memoria MemoriaRun::*memoria, const Chiave &chiave, Leggi &&leggi) const
    {
        if (!m_memoriaRun)
            return leggi();
        return (m_memoriaRun.get()->*memoria).risposta(chiave, std::forward<Leggi>(leggi));
    }
    /// A named value of the menu (LeggiValoreMenu), read once a run: what the menu answers does
    /// not change while a run goes on. Errors of the menu client rise and keep nothing.
    Variant valoreMenu(const QString &nome) const;
    /// CodiceIsoStato of a country code, read once a run.
    QString isoStato(const QString &stato) const;

    // Table names, set by the constructor.
    QString msTabTesta, msTabDett, msTabLiv, msTabSpese, msTabMatr, msTabRintraccia;

    /// The footer calculator of the current invoice, holding the four table names.
    scCalcPiedeFat &mgCalcPiede();
    /// The holder of every keyed recordset of the engine, created on first use.
    GestRecordset &mgRecordset();
    /// The end of a run: releases the holder and its recordsets and forgets every key the engine
    /// keeps, so that the next run starts clean (its holder numbers its keys from the start
    /// again: a key kept from this run would name another query of that one). The lock keys'
    /// recordsets are closed in the program's lock holder, their rows left as they are: a lock
    /// still there is for the settling. An engine with keys of its own forgets them too.
    virtual void RilasciaRecordset();
    /// The run's rows as the post-print updates take them: the holder and the keys below.
    RigheRun righeRun();
    bool haRecordset() const { return m_recordset != nullptr; }
    /// The holder for reading; error 91 before it exists.
    const GestRecordset &recordsetLettura() const;

    // Keys of the open recordsets.
    QString msRsSelezione; ///< the selection; its current row is the current invoice
    QString msRsTestata;   ///< header query of the current invoice
    QString msRsDettaglio; ///< line query of the current invoice
    QString msRsSpese;     ///< expense query of the current invoice

    /// Closes the recordset of a key that may be empty or closed already, ignoring an error (the
    /// next query opens its own), and empties the key.
    void ChiudiSenzaErrori(QString &chiave);
    /// Opens the current invoice's lines (psSql) as msRsDettaglio, closing the previous ones. An
    /// invoice without lines gets the entry psTesto & Anno & " " & NumRif & " è senza dettagli"
    /// and false.
    bool ApriDettaglio(const QString &psSql, const QString &psTesto);
    /// Opens the current invoice's header query (psSql, with the recordset options piOpzioni) as
    /// msRsTestata, closing the previous one, and checks the header: ControllaTestata's answer.
    bool ApriTestata(const QString &psSql, int piOpzioni = 0);

    /// The database manager and the company database's key.
    static GestDatabase &gestoreDb();
    static QString chiaveDbAzienda();

    /// A field of the selection's current row, by its plain name.
    Variant valoreSelezione(const QString &campo) const;
    /// The current invoice as the run's error entries name it: "Fattura n.rif 16 anno 2024".
    QString FatturaCorrente() const;
    /// The text of the entry of an error that stops the run, naming the invoice the loop was on
    /// (which the next run meets first again): " (Fattura n.rif 16 anno 2024)" added.
    QString TestoArresto(const QString &psTesto) const;
    /// The invoice the loop is on (FatturaCorrente), empty between invoices.
    QString msFatturaInCorso;
    QString campoSelezione(const QString &campo) const
    {
        return m_regole.qualificaSelezione + campo;
    }

    // Options of the run that shape the queries and the numbering.
    QString msDataDoc;            ///< "S": the print date follows each invoice
    bool mbLogCancNumDoc = false; ///< log the numbering retries
    QString msCampiStAggDec;      ///< extra header columns, begins with "," when set
    QString msMatrGest;           ///< "S": serial numbers kept
    QString msGesTaglie;          ///< company value "Mag.GesTaglie"
    QString msOrdStaDettBy;       ///< ORDER BY list of the lines

    // The current invoice.
    QString msPreDoc;               ///< prefix (PreDoc), self-billing too
    bool mbMovMagazzino = false;    ///< its document type moves stock
    bool mbRiepilogativa = false;   ///< a summary invoice of delivery notes
    bool mbRaggruppaDdt = false;    ///< its delivery notes are linked through FatAccum
    bool mbCambioApplicato = false; ///< its lines were converted to a new exchange rate
    QString msLockFattura;          ///< key of its lock row
    QString msRsMovimento;          ///< key of its warehouse movement (or delivery-note list)
    QString msLockMovimento;        ///< key of its movement's lock row
    /// Its print reached its destination before its end (a job of the invoice alone handed
    /// over): a settling after an error does not list it to be reprinted.
    bool mbStampaConsegnata = false;
    QString msTipoOpCausale; ///< operation letter of its warehouse causal
    // Causal lists of the run (personal parameters "MatrCausaliRientro", "MatrCausaliNoMovCar").
    QString msMatrCausaliRientro, msMatrCausaliNoMovCar;
    /// Interrupted invoices whose settling at the run's start left their lock (now this
    /// process's): the run passes them by, their entry made by the settling.
    QList<std::pair<qint16, qint32>> mLockLasciati;
    /// Interrupted invoices that the settling at the run's start completed with their document
    /// for the hub: an extraction writes their log lines as the interrupted run would have.
    QList<std::pair<qint16, qint32>> mEstratteFinite;
    bool mbAutofattura = false;   ///< self-billing document type
    bool mbTipoDocIntegr = false; ///< electronic type TD16 to TD20

    // End-of-body sections of the document type (print engine).
    bool mbFineCorpo = false;
    QStringList msFineCorpo;
    QList<Variant> mvSotAgg;
    /// The print-module engine of the run (print engine).
    std::shared_ptr<MotoreModuliBase> mgStaMod;

    // --- Due dates and VAT for cash of the current invoice (both engines) --------------------
    // (MotoreFattureBase_scadenze.cpp, MotoreFattureBase_ivaCassa.cpp). The due-date table
    // keeps the e-invoice engine's names; the print engine's are TabScadenze.NumScadenze ->
    // miScadNum, .DataScad -> mtScadData, .Importo -> mdScadImporto, .ImportoEuro ->
    // mdScadImportoEuro (likewise for the other columns), NumSpeseScad -> miNumBolliScad,
    // SpeseScad -> mdBolliScad.

    /// Computes the due dates of the current invoice from its payment terms and the footer just
    /// calculated (document date, else the print date; the amount to pay less the VAT; the VAT
    /// part 0 under split payment; the footer's bill stamps as charges, rounding 0.1 "5"), the
    /// calculation's problems into the run's list (no computed due date is then kept), then
    /// lets the stored due dates replace them. Computed rows get ImportoEuro = Importo.
    void CalcolaTabScadenze(qint16 piNumDecMoneta, bool pbSplitPayment);
    /// Loads the stored due dates of the invoice (FatScadenze, by due date and instalment) into
    /// the due-date table; false when it has none. A failure while loading puts the table back
    /// as it was, adds the error to the run's list and answers false: the run goes on.
    bool LeggiTabScadenze(qint16 &piAnno, qint32 &plNumRif);
    /// Sizes every column but the dates and amounts to rows 1 to miScadNum, all blank
    /// (StDatRifPag "S"); miScadNum, the dates, the amounts and mtScadDataIniz stay.
    void SvuotTabScadenze();

    /// The VAT-for-cash flag of the current invoice, "S" or "N", from the run's choice
    /// oiStaIvaPerCassa, the footer's VAT, the company switch, the invoice's register,
    /// settlement, reason and period and the customer (LeggiIvaPerCassa). The register and
    /// settlement year is that of the reference date (document date, else the print date).
    QString StaIvaPerCassa(bool pbSplitPayment);
    /// The legend of VAT for cash for the flag: "" unless "S"; then the personal
    /// "DescrIvaPerCassa" of "Zornature", the built-in sentence when it does not exist.
    static QString LegendaIvaPerCassa(const QString &psFlag);

    qint16 miNumBolliScad = 0; ///< due dates carrying a bill stamp
    QList<double> mdBolliScad; ///< their stamps, from element 1 (0 to 1 when none)
    // The due-date table of the invoice: rows 1 to miScadNum of each column (element 0 unused).
    // FETipPag, AFeTipPag and DataRifPag are read by the e-invoice engine only.
    qint16 miScadNum = 0;
    QList<vb::Date> mtScadData, mtScadDataLimAnt, mtScadDataDecPen, mtScadDataRifPag;
    QList<double> mdScadImporto, mdScadImportoEuro, mdScadScontoPagAnt, mdScadPenPagRit;
    QStringList msScadCodPag, msScadPagTipo, msScadAFeTipPag, msScadFETipPag, msScadStDatRifPag;
    vb::Date mtScadDataIniz = vb::DataVuota(); ///< start date of the payment terms

    /// A field of the current invoice's header query ("PianoConti.RagSoc").
    Variant valoreTestata(const QString &campo) const;
    /// The declaration-of-intent text of the current invoice: its own ElePdcDicIntenti, else
    /// the customer's text between the company's "Fat.MessDichIntenti" and the personal
    /// "DichIntentiDopo", else (a customer text empty or enclosed by "£" or "§") the customer's
    /// registered declaration through the template "DichIntentiTesto" when NrPrgIntenti is not
    /// 0, else the customer's text itself; "" when the text is "NO" (MotoreFattureBase_testa.cpp).
    QString ComponiDichIntenti() const;
    /// The VAT message of the current invoice: under split payment the personal "SplitPayment",
    /// else "MessIvaSosp" when its IvaSosp is "S", else "".
    QString MessaggioIvaSospesa(bool pbSplitPayment) const;

    // The current invoice in both runs (MotoreFattureBase_fattura.cpp).
    /// The flags of the document type and of the selection row: split payment (the causal's
    /// SplitPay with its VAT group or the company's), summary invoice, grouped delivery notes,
    /// stock moved, self-billing.
    void ImpostaFlagDocumento(bool &pbSplitPayment);
    /// What a final run posts for the invoice: not complete, the reserved movement (a summary
    /// invoice: its delivery notes' locks) given back; with a stock line, the posting
    /// (AggiornaFattura); otherwise the movement or the locks given back and the commissions.
    /// The errors join the run's list and both counters. Its commits wait for the next synced
    /// one (SincroniaRimandata).
    void RegistraFatturaFinale(bool pbCompleta);
    /// Gives back the warehouse movement the numbering reserved (RilasciaMovFattura), its
    /// errors into the run's list.
    void RilasciaMovimentoFattura();
    /// The last number of each prefix of the sales registers of the year (pre-print counters).
    void CaricaNumeriPreStampa(CollVett &pgNumeri, qint16 piAnno);
    /// The placeholders of the date and of the session in a file name, each value made safe
    /// for a file name; psTipoDoc for "§TipoDoc§". The session's values are read once a run.
    QString SegnapostiNome(QString psNome, vb::Date ptData, const QString &psTipoDoc) const;
    /// The first "§ç field §" of a file name replaced by the field's value (a header-query
    /// field after "D."), made safe for a file name; a later one stays.
    QString CampoInNome(QString psNome) const;

    /// Checks the header of the current invoice (the selection row and the header query);
    /// false when a check failed, each failure with its entry.
    bool ControllaTestata();
    /// Checks the current line of the line query.
    void ControllaDettaglio();
    /// Checks the values of the current invoice's lines (and size levels) before its number, in a
    /// pre-print or final run: a quantity, price or amount beyond what its field and the FatturaPA
    /// document hold, and on an article or free-goods line an empty quantity or price beside an
    /// amount not 0 or an empty amount beside quantity times price not 0, each get an entry naming
    /// the invoice, the line and the value; so does a lines' total beyond the document's total.
    /// Other empty values read as 0. False when the invoice is refused.
    bool ControllaValoriRighe();

    void PrepSqlSpese(QString &psSql) const;
    // Pieces of the header and line queries that both engines write alike.
    static QString sqlColonneCliente();
    static QString sqlColonneIndirizzi();
    QString sqlAnagStorico() const;
    /// The co-holders of the customer's group psGruppo with their accounts, in the order of
    /// their key; pbNomi adds the second name line, surname, first name and legal form.
    static QString sqlCointestatari(const QString &psGruppo, bool pbNomi);
    /// A join on a code of the header: " LEFT JOIN <tabella> ON <header>.<campo> = <chiave>)".
    struct JoinTesta
    {
        const char16_t *tabella;
        const char16_t *campo;
        const char16_t *chiave;
    };
    QString sqlJoinTesta(std::initializer_list<JoinTesta> joins) const;
    /// The document type's warehouse and accounting causals.
    static QString sqlJoinCausali();
    QString sqlJoinConto() const;
    QString sqlJoinNoteAgenti() const;
    QString sqlColonneRiga() const;
    QString sqlJoinRiga() const;
    QString sqlJoinLivelli() const;
    /// " Where T.Anno =  <year> And T.NumRif =  <number>" of the selection's current row.
    QString sqlDoveFattura(const QString &tabella) const;
    bool gestioneTaglie() const;
    /// The article code of a level row: the code, psSep and the first level code, then psSep
    /// and the second unless it is empty or the null marker "~ç~"; the bare code when the
    /// first level code is empty (MotoreFattureBase_livelli.cpp).
    static QString CodiceConLivelli(const QString &psCodice, const QString &psLivello1,
                                    const QString &psLivello2, QChar psSep);
    /// A description with the level descriptions appended ("-" and descLiv(1) when the row has
    /// a first level code, "-" and descLiv(2) when it has a second) when levels are managed
    /// (msGesTaglie "S": only then does the line query carry DescLiv1 and DescLiv2), not left
    /// out of print (psNoStampaLivelli not "S") and not printed on a line of their own
    /// (psDescLivNotaSot empty); else the description unchanged.
    QString ConDescLivelli(const QString &psTesto, const QString &psNoStampaLivelli,
                           const QString &psDescLivNotaSot, const QString &psLivello1,
                           const QString &psLivello2,
                           const std::function<QString(int)> &descLiv) const;
    void PrepSqlLotti(QString &psSql) const;

    /// A column list of a personal parameter (",T.F, T.*"), as it may enter a query: only
    /// "Table.Field" and "Table.*" entries. Otherwise one entry per run names the parameter
    /// and the list is left out (an empty text comes back).
    QString ElencoCampiControllato(const QString &psParametro, const QString &psElenco);

    // Pieces of the selection query that both engines write alike
    // (MotoreFattureBase_selezione.cpp); each engine joins them with texts of its own.
    /// " TOP n " when oiMaxFatture is 1 or more, else "".
    QString sqlLimiteSelezione() const;
    /// " left join PianoConti on" the customer account of the header.
    QString sqlJoinPianoContiSelezione() const;
    /// " Where" the work-list rows of the menu's user and of the program.
    QString sqlDoveListaLavoro(const QString &psProgramma) const;
    /// " ORDER BY" by oiOrdine, the date first when msDataDoc is "S" (never by name), then the
    /// header's key (Anno, NumRif) between invoices of equal sort keys.
    QString sqlOrdineSelezione() const;
    /// " Order By" of the line query: msOrdStaDettBy, then the lines' key (RigLiv) and the level
    /// rows' (Livello1, Livello2), so that the order is the same on every database.
    QString sqlOrdineRighe() const;
    // The conditions of the ranges, each piece beginning with " and " or " AND ".
    /// Pre-print and final print: registered by the print date, not printed; reprint: printed.
    QString condTipoStampa() const;
    /// Document type, registration date and number, document date, prefix, document number,
    /// counterpart type and customer account.
    QString condIntervalli() const;
    /// Class attributes 1 to 5, category and zone of the customer account.
    QString condCliente() const;
    /// The caller's extra condition, then the e-mail state.
    QString condAltroEmail(const QString &psAltro) const;
    /// " Where " and the conditions without their first conjunction (its blank stays); ""
    /// when there is none.
    static QString sqlDove(const QString &psCondizioni);

    /// The current invoice is numbered on Numeratori (its prefix is "§"), else on LibriIva.
    bool suNumeratori() const;

private:
    int prendeLock(qint16 anno, qint32 numRif);
    void chiudiLockNonPreso();
    void convertiRighe(const QString &tabella, qint16 anno, qint32 numRif, double cambio,
                       const QString &moneta, bool tutte);

    int numeraSuNumeratori(qint16 anno, qint32 &numDoc, bool preStampa, QString &chiave,
                           bool &aggiunto);
    int numeraSuLibriIva(qint16 anno, const QString &preDoc, qint32 &numDoc, const QString &tipoReg,
                         bool notaCred, QString &chiave, bool &aggiunto);
    bool dataAccettata(vb::Date ultima, const QString &testo);

    RegoleMotore m_regole;
    std::unique_ptr<scCalcPiedeFat> m_calcPiede;
    std::unique_ptr<GestRecordset> m_recordset;
    std::unique_ptr<MemoriaRun> m_memoriaRun;
    std::unique_ptr<CollVett> m_cambi;
    std::array<QString, 6> m_pdcClasseAttrDa, m_pdcClasseAttrA;
    QSet<QString> m_elenchiSegnalati; // parameters whose refused list has its entry this run
    // The last entry of AccodaErrore, also when the cap kept it out of the list.
    struct UltimoErrore
    {
        qint32 numero = 0;
        QString testo;
        QString dove;
        qint32 conteggio = 0; // miNumErrori once it was counted
        bool escluso = false; // the cap kept it out
    } m_ultimoErrore;
    bool mbRunArrestato = false;
    // The runs in progress in the process (GuardiaRun): one alone holds no lock of another.
    static int s_runInCorso;
    // The invoice this final run numbered last, until SistemaFatturaFermata: its number as
    // printed, where its entries begin in msErrori and the cause named instead of the first.
    struct FatturaNumerata
    {
        qint16 anno = 0;
        qint32 numRif = 0;
        QString numero;
        qsizetype inizioErrori = 0;
        QString causa;
    };
    std::optional<FatturaNumerata> m_numerata;
};
