#pragma once

#include "invoice_base/MotoreFattureBase.h"
#include "runtime/Variant.h"
#include "runtime/VbDate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class CollVett;
class EventiMotoreModuli;
class EventiValutaEspressione;
class LavoroStampa;
class ValutaEspressione;
class scIva;
struct Argomenti;

/// The print engine of the "Stampa Fatture" run. The window creates one when it loads, sets its
/// properties before each print and runs it. It shares the ranges, the checks, the error list,
/// the counters and the expense and lot queries with the e-invoice engine (MotoreFattureBase);
/// its own are the selection, the header and line queries of the current invoice and the state
/// of a print. Its procedures are spread over files by topic (Zorna_selezione.cpp,
/// Zorna_query.cpp, ...).
///
/// Public properties: those shared with the e-invoice engine are MotoreFattureBase's (the
/// ranges, oiTipoSta, otDataStampa, the PDF and e-mail options, ogOpzSta, ogCambi, obStaAtt,
/// osPdcClasseAttrDa/A, oiStaAtt, osOrdStaDettBy); the rest follow here in the order of the
/// interface.
///
/// Names: other spellings of these members, as other parts of the program write them:
///   ChiaveSelezione, RsSelezione -> msRsSelezione (likewise Testata, Dettaglio, Spese);
///   CopiaCorrente -> miCopia; PagineLavoro, PagProgressivo -> miPagina;
///   DocElaborato -> mbStampato; mbAutofatturaTD -> mbTipoDocIntegr;
///   PrefNumerazione -> msPreDoc; LinguaCliente -> msLingua;
///   TraduzioneAttiva, mbLinguaCliente -> mbLingua;
///   mbSezioniSconti, SezScontiPresenti -> mbNoErrSezSconti; SezioneTotAttr, SezTotAttr ->
///   miSezTotAttr; SezioniFineCorpo -> msFineCorpo (mbSezioniFineCorpo -> mbFineCorpo);
///   ModelloRitAcc -> msRitAccDescr; TitTotAttr, StTotAttrTit -> msStTotAttrTit;
///   NumAttrTot, StTotAttr -> miStTotAttr; TotaleProgressivo -> mdTotParziale;
///   TotaleLitri -> mdTotVuoti; the deposit tables -> msRiepCod, msRiepDes, mdRiep1 to mdRiep6
///   with the totals mdProgr1, mdProgr2; AttrTotCodici, AttrDescr -> msTotAttrCod;
///   AttrTotUM, AttrUM -> msTotAttrDes (the unit of measure); AttrTotQta, AttrQta -> mdTotAttr;
///   DriveDbStampa -> msDriveDb; DirImmaginiStampa -> msDirImmagini;
///   PagDocumento -> NumPag; ModoNotaSotto -> TipoNotaSotto; ScoPagRiepilogo -> mbTitoloScoPag;
///   AttrRigaDescr, AttrRigaUM, AttrRigaQta -> AttrTotRigaTesto, AttrTotRigaUM, AttrTotRigaQta;
///   RsLingua -> ChiaveArtLingue; RsLotti -> ChiaveLotti.
class Zorna : public MotoreFattureBase
{
public:
    Zorna();
    ~Zorna() override;

    // --- Properties of the print engine alone, set by the window ----------------------------
    QString osAgenteDA;         ///< lower bound of the first or second agent
    QString osAgenteA;          ///< upper bound of the first or second agent
    bool obSelDaFile = false;   ///< select the work list DocDaElab instead of the ranges
    QString osProgramma;        ///< program name of the work-list rows ("QuibelProgramma")
    QString osPdfNomeRiep;      ///< file name of the run's single PDF
    QString osPdfRiepData;      ///< "S": the print date (yyyymmdd) in the single PDF's name
    qint16 oiQualeEmailPec = 0; ///< the customer's certified-mail address 1 to 4
    bool obEmailInvia = false;  ///< send each invoice by e-mail
    QString osEmailOggettoBase; ///< subject template of the e-mails
    QString osEmailTestoBase;   ///< body template of the e-mails

    /// The selection query of the run: the work list or the ranges, then the order.
    void PrepSql(QString &psSq);
    /// " Where " and the conditions of the ranges, with psAltro as an extra condition; Empty
    /// when no condition applies.
    Variant Selezioni(const QString &psAltro);

    /// The handlers of the print-module engine's and the evaluator's events, answered by the
    /// field look-up and the expression functions below: the run hands them to MotoreModuli
    /// (ImpostaGestore) and to mgSimb (ImpostaGestore).
    EventiMotoreModuli &EventiMotore();
    EventiValutaEspressione &EventiValutatore();

protected:
    // --- Field values by name (Zorna_valori.cpp) -------------------------------------------
    // The namespace of the print models: dotted names (T, D, C, S, L, M and a field), store and
    // family names ("T_", "C_", "L_"), fixed names and the model's own variables. plErr: 0
    // answered; -2001 an "X_" name not answered; -2002 a name the model does not define or a
    // VAT-row property not known; 2003 a dotted name with an unknown prefix; 3265 a field the
    // recordset does not know; 70 a menu value that holds a credential; else the failure's
    // number. psRitorno is the value as text, piVBTipo its type code.

    /// The handler of the engine's GetValore.
    void mgStaMod_GetValore(const QString &pvCampo, QString &psRitorno, int &piVBTipo,
                            QString &psCampoVer, qint32 &plErr, QString &psDesErr);
    /// A dotted name; every failure is caught and reported through plErr.
    void ValoreVariabile(const QString &pvCampo, QString &psRitorno, int &piVBTipo,
                         QString &psCampoVer, qint32 &plErr, QString &psDesErr);
    /// The header or footer value standing for the current body line; Empty when none.
    Variant NomeCampoVerTP();
    /// Whether a dotted name can be answered.
    bool EsisteCampoRs(const QString &pvCampo);

    // --- Expression functions and evaluator symbols (Zorna_funzioni.cpp) --------------------
    /// plErr 0 defined, -1234 a dotted or "X_" name not defined, 100 another name not defined.
    void mgSimb_EDefinito(const QString &pvCampo, qint32 &plErr);
    /// plErr 0 for Media, Giorno, Euro2Lire, Lire2Euro, CalcSconto and QtaInLett, else 1.
    void mgSimb_FuncDefinita(const QString &pvCampo, qint32 &plErr);
    /// Computes one of the six functions; a failure gives its number and "Errore " followed by
    /// its description.
    void mgSimb_GetFuncValore(const QString &pvCampo, const Argomenti &argomenti,
                              Variant &risultato, qint32 &plErr, QString &psDesErr);
    /// The value of a name through the look-up, always as a String.
    void mgSimb_GetValore(const QString &pvCampo, Variant &valore, qint32 &plErr,
                          QString &psDesErr);

    // --- Header values of a copy (Zorna_testa.cpp and a file per group) ---------------------
    /// Computes every header and footer value of the current copy into CampiTesta and the
    /// members below, group after group in a fixed order; the footer calculation's errors join
    /// the run's list. Anything else raised leaves it at once, the values written so far kept.
    void ElabCampiTesta();
    // The groups, in the loader's order. Each writes its own names on every copy, so nothing of
    // an earlier invoice stays.
    /// Prefix, number (also simulated in a pre-print), self-billing mark, declaration of
    /// intent, prices-include-VAT flag, suspended-VAT or split-payment message.
    virtual void ElabTestaDocumento();
    /// T_CodCli; the customer, destination, current registry, administrative and shipping
    /// address blocks by the options msIndAmmSep, mbIndSpedInv, mbIndSpedNoStesso and
    /// msStessoDest; T_MancaSped, T_SpedCompleto; legal form, surname and first name
    /// (Zorna_testa_cliente.cpp).
    virtual void ElabTestaCliente();
    /// Carrier, terms of delivery, goods appearance, transport and its reason.
    virtual void ElabTestaVettore();
    /// Note, VAT number with its country, e-invoice codes, pick-up and transport start.
    virtual void ElabTestaNoteFE();
    /// The footer calculation of the invoice, its errors into the run's list.
    virtual void CalcolaPiedeTesta();
    /// The co-holders of the customer's group (twenty slots), their shares and their parts of
    /// the footer's document total, the customer's rest, T_CointTipo, T_CointNum and the
    /// listing T_CointDetStr (Zorna_testa_cointestatari.cpp). Entries for the invoice (copy 1):
    /// a share not set, more than twenty co-holders, shares above 100.
    virtual void ElabTestaCointestatari();
    /// Litres and deposits reset (every slot an earlier copy wrote, also beyond 20), the footer
    /// totals with the two variants without stamp duty, the goods totals after each discount
    /// step, the amount to pay (less the VAT under split payment with TotPagareSplit), the
    /// free-goods legends (Zorna_totali.cpp).
    virtual void ElabTestaTotali();
    /// Withholding rate, share, base, amount, their texts and description; the total in the
    /// other currency of the lira/euro pair; the currency symbol; the payment discount and the
    /// VAT code lists behind "T_Iva" and "T_ScPa"; the pension fund (Zorna_totali.cpp).
    virtual void ElabTestaRitenuta();
    /// The copy's due-date table (CalcolaTabScadenze) and T_NumSpeseScad, T_ScadTutte (every
    /// due date of an amount other than 0 through the template TestoScadTutte) and
    /// T_ScadNumero (Zorna_scadenze.cpp).
    virtual void ElabTestaScadenze();
    /// T_NumCopieTot and T_NumCopieCor (Zorna_copie.cpp).
    virtual void ElabTestaCopie();
    /// Empties the seven final info-line texts.
    void SvuotaRigheFinali();
    /// StaIvaPerCassaCorpo, TestoIvaPerCassa and T_IvaPerCassa (Zorna_copie.cpp).
    virtual void ElabTestaIvaPerCassa();
    /// Adds the footer calculation's errors to the run's list and to both its counters.
    void AccodaErroriPiede();
    // Helpers of the customer and co-holder groups.
    /// One holder block of the listing template repeated for every holder (the customer first),
    /// its sections "MUL" (last holder) and "M-UL" (the others) kept or removed and its
    /// placeholders filled in.
    QString CointStrCompDati(const QString &psBlocco);
    /// Surname and first name of an account; campo reads its registry column by plain name
    /// ("RagSoc"). Cognome and Nome when both are set; else, for a natural person ("F"), the
    /// name and second line, split by DividiCodice when one is empty or the two joined hold
    /// "_" or "-"; else two empty texts.
    static std::pair<QString, QString>
    CognomeNome(const std::function<QString(const QString &)> &campo);

    // Helpers of the footer groups (Zorna_totali.cpp, Zorna_scadenze.cpp, Zorna_copie.cpp).
    /// The withholding description from a template: "§PercRit§" and "§PercSuImpon§" (up to three
    /// decimals), "§SuPercTesto§" ("" for a share of 100, else "sul <share>% dell'imponibile"),
    /// "§RitAcc§" and "§TotImpon§" (the currency's decimals).
    QString CompRitAccDescr(const QString &psRitAccDescr, double pdPercRit, double pdPercSuImpon,
                            double pdRitAcc, double pdTotImpRitAcc) const;
    QString StaIvaPerCassaCorpo = QStringLiteral("N"); ///< "S": the invoice is under VAT for cash
    QString TestoIvaPerCassa; ///< its legend, "" when not under VAT for cash

    // --- Values of a body line (Zorna_corpo.cpp, Zorna_corpo_det.cpp) -----------------------
    // Each composer fills CampiCorpo with the "C_" and "L_" values of the line the copy
    // printer is about to print; errors rise to the copy printer.
    /// Empties CampiCorpo, writes the values common to every kind and composes the kind
    /// TipoRigaCorpo: withholding (22), co-holders (24), discount steps (25, 26) and
    /// per-attribute totals (27) here, the others through their composer.
    void ElabCampiCorpo();
    /// Values of a discount step (kinds 25, 26): the caption followed by the step before
    /// IndiceSconto, that step, and the amount, also as text in the currency's mask.
    void ElabCampiCorpoSconto(const QString &psDicitura, double pdImporto);
    /// Article, description, note, long-description, fixed-note, pre-print marker and numbered
    /// section lines (kinds 0, 1, 2, 3, 6, 7, 99) from the current line of msRsDettaglio.
    void ElabCampiCorpoDet();
    /// Expense lines (kinds 4, 23) from the current row of msRsSpese and the footer: the
    /// amount discounted by the payment discount, from the footer's store for "P" and "S"
    /// expenses, the pension fund's amounts (Zorna_corpo_altre.cpp, as the five below).
    void ElabCampiCorpoSpese();
    /// Payment discount (kind 5): the summary line while mbTitoloScoPag, else the line of the
    /// VAT row IvaCorrente (error 91 when none is set).
    void ElabCampiCorpoScoPag();
    /// Free-goods total (kind 10).
    void ElabCampiCorpoTotOmaggio();
    /// End-of-body text lines (kinds 8, 11, 40, 41): TestoRigaCorpo as the description.
    void ElabCampiCorpoFineCorpo();
    /// Command lines: the info lines of "SS" 30 to 36 (kinds 20, 21, 12 to 16) with their
    /// label and RigheFinali text, "TD" (17), the totals line (18) with mdTotParziale.
    void ElabCampiCorpoComando();
    /// A lot line (kind 30) from the current row of ChiaveLotti.
    void ElabCampiCorpoLotto();
    /// Prints the info lines of the slots 0, 1, 2 and 4 of RigheFinali that hold a text, in
    /// the sections 30, 31, 32 and 34.
    void StampaRigheFinali(bool &pbPagPiena);
    /// Composes the current line and prints it in a body section; the count of calls that
    /// produced a line.
    virtual Variant StampaDettaglio(qint16 &piSezione, bool &pbPagPiena,
                                    const QString &psFormatoRiga);
    /// A field of the current row of one of the body line's recordsets (the line, header,
    /// selection, expense, lot and translation rows); Empty when the recordset stands on no row
    /// (the fixed notes print after the last line). An unknown field raises 3265.
    virtual Variant valoreCorpo(const QString &chiave, const QString &campo) const;
    /// True when the recordset under the key holds no row.
    virtual bool vuotoCorpo(const QString &chiave) const;

    // Inputs of the body line set by the copy printer.
    qint16 IndiceNotaFissa = 1;    ///< fixed note 1 to 3 of a kind-6 line
    QString TestoAttributo;        ///< attribute text of the article line, "" when none
    bool LottoUnico = false;       ///< the article line has exactly one lot row (read by kind 2)
    qint16 IndiceSconto = 0;       ///< discount step of kinds 25 and 26, 2 to oiNumSconti
    QString TestoRigaCorpo;        ///< text of kinds 8, 11, 18, 40, 41
    bool FlagScoPagSuDett = false; ///< the invoice's ScoPagSuDett is "S"
    const scIva *IvaCorrente = nullptr; ///< VAT row of a per-rate payment-discount line

    // --- Printing one copy (Zorna_stampa.cpp, Zorna_stampa_corpo.cpp) -----------------------
    /// Prints one copy of the current invoice through mgStaMod on mgStampa: the currency, the
    /// header values, header 0, the pre-print marker and the fixed notes placed at the start,
    /// the body lines, the expenses (24, then the pension fund in 51), the end of the body,
    /// footer 10 and the end of the document. pbRisultato is True once the copy is complete,
    /// also after an interruption; an error rises with it False.
    void StampaDoc(bool &pbRisultato);
    /// Page break: footer 11, new page, page counters and the progress label, header 1;
    /// RigaPari 1 and pbPagPiena False.
    void SaltoPagina(bool &pbPagPiena);
    /// With the article-images setting "S": the article images' folder (True) or the run's
    /// drive and folder (False) for the model's images.
    void ImpDirImg(bool pbImmaginiArticoli);
    /// Whether the model can be asked about the discount sections (no error raised).
    bool NoErrSezSconti();
    /// Body section n with the current kind: StampaDettaglio with a line format, or "".
    Variant StampaSezione(qint16 piSezione, bool &pbPagPiena, const QString &psFormatoRiga = {});
    /// The body pass over the lines, from the row the run left; psFormatoRiga is the line
    /// format of the last line read.
    virtual void StampaRigheCorpo(bool &pbPagPiena, QString &psFormatoRiga);
    /// The end of the body, after the expenses.
    virtual void StampaFineCorpo(bool &pbPagPiena, const QString &psFormatoRiga);
    /// A detail-height signal: the value psNome set to 0, then pbPagPiena from "FinitoCorpo".
    void SegnaleAltezza(const QString &psNome, bool &pbPagPiena);
    /// The progress window's "LblPag": the run's page, three digits.
    void EtichettaPagina();
    /// The job was interrupted (the stop button, or the preview left).
    bool Interrotta() const;

    /// A field of the current line: msTabDett, "." and the name.
    Variant valoreRiga(const QString &campo) const;
    /// The position of the current line's attribute value and unit among the per-attribute
    /// totals (the first empty position taken, a new one added at the end); -1 when the line
    /// has no value for the attribute miStTotAttr.
    qint16 CercaAttrPerTot();
    /// Per-attribute totals with one empty position, as before the first line.
    void SvuotaTotAttr();
    /// Empties what the lines of a copy accumulate: litres, deposits, per-attribute totals and
    /// the running total. The run calls it before every copy, so that no copy adds up another.
    void AzzeraAccumuliCopia();
    qint32 RigaDettCorrente = 0; ///< RigDet of the line whose level rows are printing

    std::array<QString, 3> PosNotaFissa; ///< NotaDove of the fixed notes: "I" start, "F" end
    QString ElencoRiepDoc;               ///< references of the summary line, each with ", "
    QString msImmaginiArticoli;          ///< the article-images setting ("S": the models show them)
    QString msDirImgArticoli;            ///< the article images' folder

    /// The header query of the current invoice: its related master data.
    void PrepSqlTestata(QString &psSql);
    /// Columns of the header query naming the banks: the customer's bank's IBAN ("IbanCliente"),
    /// the company's bank of the invoice ("BancaAccredito") and its IBAN ("IbanAccredito").
    QString sqlBanche() const;
    /// The line query of the current invoice: lines, size levels, articles, VAT codes.
    void PrepSqlDettaglio(QString &psSql);

    // --- Objects --------------------------------------------------------------------------
    /// Values of the current invoice, created on first use: header and footer ("T_"), the line
    /// being printed ("C_", "L_"), footer names ("P_", nothing stores into it), and the last
    /// number per document prefix loaded by a pre-print.
    CollVett &CampiTesta();
    CollVett &CampiCorpo();
    CollVett &CampiPiede();
    CollVett &UltNumPreStampa();
    /// Writes a header ("T_") or line ("C_", "L_") value with its type code (2 Integer,
    /// 5 Double, 6 Currency, 7 Date, 8 String), which the look-up hands on with the value.
    void ScriviTesta(const QString &nome, int tipo, const Variant &valore);
    void ScriviCorpo(const QString &nome, int tipo, const Variant &valore);
    /// The print job of the run (prepared by the run, released at its end).
    std::shared_ptr<LavoroStampa> mgStampa;
    /// The expression evaluator, a new one at every run.
    std::unique_ptr<ValutaEspressione> mgSimb;

    // --- Options of the run that shape the header and line queries ------------------------
    QString msTabNo;         ///< letters of tables left out of the header, each followed by ","
    QString msCampiStDecDef; ///< header columns when msTabNo is empty, begins with ","
    QString msCampiStAggCor; ///< extra line columns, begins with ","
    QString msTabFromCor;    ///< extra joins of the line query (administrator's setting)

    // --- Run state --------------------------------------------------------------------------
    QString msSezione; ///< the print's INI section, from the print options
    QString msTitoloStampa = QStringLiteral("Stampa Fattura");
    QString msCaptionStampa;       ///< caption of the progress window
    qint16 miAnnoStampa = 0;       ///< accounting year of the print date
    qint32 miPagina = 0;           ///< page of the run (1 once the selection is open)
    bool mbStampato = false;       ///< some invoice was printed in this run
    qint16 miCopia = 0;            ///< copy being printed, 1 to oiNumCopie
    qint32 miNumErrAgg = 0;        ///< errors returned by the post-print update
    QString msErrAgg;              ///< their text
    bool mbNoErrSezSconti = false; ///< the model answered the discount-section question
    bool mbFineCorpoIniz = false;  ///< mbFineCorpo as read at the start of the run
    QList<Variant> mvSotAggIniz;   ///< "SotAgg" of the run's own end-of-body list
    QString msSezStaTotAttr;       ///< section list of the per-attribute totals
    qint16 miSezTotAttr = 0;       ///< the print-module engine's answer to it
    QStringList msTotAttrCod;      ///< per-attribute totals: attribute value
    QStringList msTotAttrDes;      ///< unit of measure
    QList<double> mdTotAttr;       ///< quantity
    bool mbEmailInvia = false;     ///< e-mail sending as the job reports it
    QString msDirPdf;              ///< folder of the run's PDF files
    QString msDriveDb;             ///< drive of the models' images
    QString msDirImmagini;         ///< folder of the models' images

    // --- The current invoice ----------------------------------------------------------------
    // (The prefix, the self-billing, summary and stock flags, the locks and keys that the
    // numbering uses are MotoreFattureBase's.)
    bool mbRigaDescrTotale = false;
    bool mbSplitPayment = false; ///< the invoice is under split payment
    bool mbLingua = false;       ///< the customer's language is set: texts are translated
    QString msLingua;
    double mdTotParziale = 0; ///< running total of the article lines
    qint16 miAnnoEmail = 0;
    qint32 mlNumRifEmail = 0;
    vb::Date mtDataEmail = vb::DataVuota();

    // Set by the document-identity group for the end of the body.
    QString TestoDichIntenti; ///< declaration-of-intent text, printed when not empty
    QString FlagPrezziIvati;  ///< "S" when the invoice's prices include VAT, else "N"
    QString MessaggioIva;     ///< suspended-VAT or split-payment message

    // Read by the look-up's families; filled by the footer groups of the header values.
    QStringList CodiciIvaPiede;    ///< VAT codes of the footer's summary rows, from element 1
    qint16 NumCodiciIvaPiede = 0;  ///< their number
    QStringList CodiciIvaScoPag;   ///< codes of the rows with a payment-discount base, from 1
    qint16 NumCodiciIvaScoPag = 0; ///< their number

    // --- The printing of a copy -------------------------------------------------------------
    // The currency of the copy (set before the header values).
    qint16 NumDecMoneta = 0;            ///< decimals of the invoice's currency
    qint16 NumDecMonetaGes = 0;         ///< its management decimals
    QString FormatoMoneta;              ///< its amount mask
    QString SimboloMoneta;              ///< its symbol
    qint16 RigaPari = 0;                ///< body-line counter of the page
    qint16 TipoRigaCorpo = 0;           ///< kind of the body line being printed
    QString ModoSezione;                ///< "T" header, "C" body, "P" footer
    std::array<QString, 7> RigheFinali; ///< info lines of kinds 20, 21, 12, 13, 14, 15, 16
    qint16 miFaseCorpo = 0;
    bool mbLottiRiga = false;
    qint32 NumPag = 0;           ///< page within the copy
    qint16 TipoNotaSotto = 0;    ///< text of a line below an article: note, serials or lots, level
    bool mbTitoloScoPag = false; ///< the payment-discount title line is printing
    QString AttrTotRigaTesto, AttrTotRigaUM; ///< the per-attribute line being printed
    double AttrTotRigaQta = 0;
    QString ChiaveArtLingue; ///< translation rows of the current article
    QString ChiaveLotti;     ///< lot rows of the current line
    double mdTotVuoti = 0;   ///< litres of the copy
    /// Deposit articles of the copy: code, description, and for positive and negative
    /// quantities the quantity, unit value and line value; their two totals.
    QStringList msRiepCod, msRiepDes;
    QList<double> mdRiep1, mdRiep2, mdRiep3, mdRiep4, mdRiep5, mdRiep6;
    double mdProgr1 = 0, mdProgr2 = 0;

    // --- Settings read at the start of each run ---------------------------------------------
    bool mbIndSpedInv = false, mbIndSpedNoStesso = false;
    QString msIndAmmSep, msStessoDest;
    QString msTestoScadTutte, msTestoScadTutteInt, msSeparScad, msTestoScadSing;
    QString msCointStaDet, msCointDetBase;
    QString msRitAccDescr; ///< withholding-tax description template
    QString msStDescMatr, msStMatrSepar;
    QString msStampaLotti, msStLottoDet, msStDescLotto, msStLottoSepar;
    qint16 miStDescAttr = 0; ///< attribute described on the lines, 0 to 5
    qint16 miStTotAttr = 0;  ///< attribute totalled, 0 to 5
    QString msStTotAttrTit;  ///< title of the per-attribute totals
    bool mbMemTargaVet = false;
    QString msNoStampaLivelli, msTraspVetSta, msDescLivNotaSot;
    bool mbGestVuotiCauz = false, mbTotPagareSplit = false, mbRigaDescInStampa = false;

public:
    // --- The print run (Zorna_avvio.cpp, Zorna_avvio_fattura.cpp, Zorna_avvio_fine.cpp,
    //     Zorna_pdf.cpp, Zorna_email.cpp) ------------------------------------------------------
    /// The whole print run: settings, job, evaluator and print-module engine, the selection, then
    /// each invoice read, checked, numbered (final print), named, mailed, printed in its copies
    /// and updated; at the end the model's errors, the run's list, the job closed and the final
    /// document. The run flag and obStaAtt are set for its whole length and cleared on every way
    /// out. An error before the settings are read rises to the caller. Virtual so that the
    /// window's tests can record what a print would hand over.
    virtual void AvviaStampa();
    /// The e-mail data of the current invoice into the print options: 0 set (or no e-mail
    /// asked), 1 the invoice has no address, 2 an error, already shown.
    Variant PrepDatiEmail();
    /// The template with the eight fixed placeholders of the current invoice, then each
    /// "§field§" (a header-query field after "D."), never rescanning a value put in.
    QString EmailSostPar(const QString &psTesto);
    /// Records the e-mail outcome of the invoice whose e-mail was prepared last (StatoInvEmail,
    /// DataInvEmail), gated by osAggDataInvioEmail; nothing for an invoice not prepared. A
    /// failure the job reports joins the run's list of failed e-mails (msErroriEmail).
    void AggDataInvioEmail(int &piEsito);
    /// Keeps which invoice and recipients the e-mail just prepared is for, so that a failure
    /// reported when its job ends names them.
    void RicordaFatturaEmail();

protected:
    // The objects and services of the run, one call each, virtual so that tests record them.
    /// A new print job; a new print-module engine.
    virtual std::shared_ptr<LavoroStampa> NuovoLavoro();
    virtual std::shared_ptr<MotoreModuliBase> NuovoMotoreModuli();
    /// Wires mgStampa: InizializzaMotoreStampa, the data provider, the options.
    virtual void InizializzaLavoro();
    /// IniParamStampa on mgStampa with the run's section and mode (2 automatic PDF, else 0).
    virtual void ParametriLavoro(int piModo);
    /// ImpostaCopie on mgStampa.
    virtual void ImpostaCopieFattura(qint16 &piCopie);
    /// One copy of the current invoice (StampaDoc).
    virtual void StampaCopia(bool &pbOk);
    /// ImpostaInvioEmail for the current invoice's recipient.
    virtual void ImpostaInvioEmailFattura(const QString &psEmailTo);

    /// The PDF path of the current invoice, or of the run's single PDF; "" with an entry when a
    /// value would take it out of msDirPdf (Zorna_pdf.cpp).
    QString NomePdfFattura();

    vb::Date mtDataStampaRun = vb::DataVuota(); ///< the print date as the window set it
    QString msPdfFattura;                       ///< the PDF path of the run or of the invoice
    bool mbStampaOk = false;                    ///< the current invoice's copies were printed
    int miEsitoEmail = 0;          ///< e-mail preparation result of the invoice prepared last
    bool mbEmailPreparata = false; ///< an invoice's e-mail was prepared and not yet recorded
    qint16 miAnnoEmailPrep = 0;    ///< key of the invoice whose e-mail was prepared
    qint32 mlNumRifEmailPrep = 0;
    vb::Date mtDataEmailPrep = vb::DataVuota();
    double mdErroriEmail = 0;   ///< failed e-mails of the run
    QString msEmailFatturaPrep; ///< "15/A del 03/03/2024": the invoice whose e-mail was prepared
    QString msEmailToPrep;      ///< and its recipients
    QString msErroriEmail;      ///< the run's failed e-mails, one line each, shown at its end
    qint32 miNumErroriEmail = 0;
    QString msEmailCliente, msEmailNumDoc, msEmailAnno; ///< the invoice prepared last
    QString msSqlDettaglio;                             ///< the line query of the current invoice
    qint16 miCopieFattura = 1;      ///< the copies the run prints of the current invoice
    bool mbPdfNominato = false;     ///< the current invoice's PDF path was just built
    bool mbFatturaNumerata = false; ///< the current invoice holds its number lock, not yet ended
    bool mbUscitaCiclo = false;     ///< the loop ends after the current invoice (stop, "&Uscire")
    bool mbDataRifiutata = false;   ///< the print date was refused: nothing to report as empty
    /// The destination was refused before the first invoice: nothing to report as empty.
    bool mbDestinazioneRifiutata = false;
    /// The invoices of the current job marked printed ("n° 4/A del 31/03/2026"), until the job
    /// is handed over.
    QStringList msFattureNelLavoro;
    /// The invoices (year, reference number) a reprint put in the job, to take off the list of
    /// those to reprint once the job is handed over.
    QList<std::pair<qint16, qint32>> mRistampateNelLavoro;
    /// The job could not be handed over: the one message of the run about it, shown at the end.
    QString msConsegnaFallita;
    /// The current invoice's own job was handed over before the invoice was marked printed.
    bool mbLavoroConsegnato = false;
    /// Time limit of the office suite converting the final document, in milliseconds.
    int miLimiteDocFineMs = 120000;
    QString msImmaginiArtRun; ///< article-images setting and folder read by the run
    QString msDirImgArtRun;

    // The run's phases.
    void LeggiImpostazioniIniziali();
    bool PreparaStampa();
    void LeggiImpostazioniVariante();
    void PreparaLavoroStampa();
    void ImpostaCartellaPdf();
    bool ControllaDataStampa();
    void CaricaUltNumPreStampa();
    void CicloStampa();
    int LeggiFattura();
    void ImpostaFlagStampa();
    bool StampaFattura();
    void StampaCopie();
    void AggiornaDopoStampa();
    void ProssimaFattura();
    void NuovoLavoroFattura();
    void RilasciaFatturaNumerata();
    /// Whether the run's destination can take the job, before the first invoice is numbered;
    /// false, with the reason shown, when it cannot (Zorna_consegna.cpp).
    bool ControllaDestinazioneStampa();
    /// Hands the job over (FineStampa, or ChiudiLavoro at the end of the run); false when that
    /// failed, with msConsegnaFallita naming the invoices marked printed but not printed.
    bool ConsegnaLavoro(bool pbFineRun);
    /// Adds the current invoice, printed and about to be marked so, to msFattureNelLavoro.
    void RegistraFatturaNelLavoro();
    /// Whether the job holds the current invoice alone: handed over after it, before the next
    /// is numbered.
    bool LavoroPerFattura() const;
    void FineStampa();
    /// The translations' and lots' keys are forgotten with the others.
    void RilasciaRecordset() override;
    void StampaDocFine();
    void InviaDocFine(const QString &psDocumento, const QString &psStampante);
    QString percorsoSicuro(const QString &percorso);
    QString numeroPreStampa();

private:
    class Eventi;
    // The copy's pieces (Zorna_stampa.cpp).
    void StampaSpese(bool &pbPagPiena);
    // The body lines (Zorna_stampa_corpo.cpp) and the end of the body (Zorna_stampa_fine.cpp).
    void StampaRigaArticolo(bool &pbPagPiena, bool pbArticolo, const QString &psDove,
                            const QString &psFormatoRiga);
    void StampaArticoloCompleto(bool &pbPagPiena, const QString &psDove);
    void StampaRigaDescrizione(bool &pbPagPiena, const QString &psFormatoRiga);
    void EseguiComando(bool &pbPagPiena, const QString &psComando, const QString &psArgomento);
    void StampaSezioneComando(bool &pbPagPiena, const QString &psArgomento);
    void AccumulaCauzione();
    void aggiungiSlotCauzione();
    /// The closing group of the body in the section (-27: only counted); the lines produced.
    int StampaGruppoFinale(qint16 piSezione, bool &pbPagPiena);
    bool SezioneSenzaSalto(qint16 piSezione);
    MotoreModuliBase &motoreStampa();
    LavoroStampa &lavoro();
    // The look-up's steps (Zorna_valori.cpp).
    bool valoreStore(CollVett &store, const QString &nome, QString &psRitorno, int &piVBTipo);
    void valoreFamiglia(const QString &nome, QString &psRitorno, int &piVBTipo, qint32 &plErr);
    bool valoreFisso(const QString &nome, QString &psRitorno, int &piVBTipo);
    QString chiaveRecordset(const QString &prefisso) const;

    std::unique_ptr<CollVett> m_campiTesta, m_campiCorpo, m_campiPiede, m_ultNumPreStampa;
    std::unique_ptr<Eventi> m_eventi;
};
