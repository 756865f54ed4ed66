#pragma once

#include "einvoice/Intermediario.h"
#include "einvoice/NomiUsati.h"
#include "einvoice/VociFatture.h"
#include "einvoice/scAltroXArt.h"
#include "einvoice/scFEDatiRif.h"
#include "invoice_base/MotoreFattureBase.h"
#include "runtime/Currency.h"
#include "runtime/VbError.h"
#include "suite/util/CollVett.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QBuffer;
class QFile;
struct ValoriRigaXml;
class scIva;

/// A written line whose payment discount is left to the payment-discount lines: its number and
/// its VAT code.
struct RigaScoPag
{
    qint32 olNumLinea = 0;
    QString osIva;
};

/// The e-invoice engine: one extraction run over the invoices chosen in the "Fattura
/// Elettronica" window, each written as a FatturaPA document. It shares the checks, the error
/// list and the numbering with the print engine (MotoreFattureBase); its selection joins the
/// e-invoice record FatTestFE, so it names the header's fields "FatTest.x". Its procedures are
/// spread over files by topic (ScaFat_selezione.cpp, ScaFat_query.cpp, ScaFat_avvio.cpp, ...).
class ScaFat : public MotoreFattureBase
{
public:
    ScaFat();
    ~ScaFat() override;

    // --- Properties set by the window (the shared ones are in MotoreFattureBase) ------------
    bool obSelDaFile = false; ///< select the work list DocDaElab instead of the ranges
    QString osProgramma;      ///< program name of the work list rows
    bool obNoInvio = false;   ///< leave out invoices already transferred to the hub
    qint16 oiVersione = 0;    ///< FatturaPA version: 0 1.0, 1 1.1, other 1.2
    /// The longest Descrizione of a line that the version allows.
    qint16 MaxLungDescrizione() const { return oiVersione == 0 ? 100 : 1000; }
    bool obSovrascrive = false;
    QString osAllegati; ///< attachments, one per CR LF line: path [" --> " description]
    bool obAllegDaRec = false;
    bool obAllegPdf = false;
    qint16 oiVeridDimAllegati = 0; ///< size policy: 0 refuse, 2 ask, other accept with warning
    QString osStatoiIniz;          ///< initial hub state of the e-invoice record
    bool obCarHubImm = false;
    bool obReimpGiaTrasf = false;
    bool obMsgXml = false;
    bool obFaiLog = false; ///< write the extraction log osFileLog
    QString osFileLog;

    // --- Results ----------------------------------------------------------------------------
    QString osNomeFileXml; ///< path of the document being written (".xht")
    /// An invoice was marked for the hub in this run (its marks committed) with loading at once.
    bool obHubFattDaInv = false;

    /// The selection query of the run (work list or ranges, then the order).
    void PrepSql(QString &psSq);
    /// The WHERE clause of the ranges (" Where " and the conditions), "" when none applies;
    /// psAltro is an extra condition.
    QString Selezioni(const QString &psAltro);

    /// Runs one extraction: resets, options, folders, date check, pre-print numbers, selection
    /// and log, then every selected invoice (ScaFat_ciclo.cpp) and the end-of-run messages.
    /// obStaAtt and the program-wide run flag are set for the whole run and cleared on every
    /// exit. An error after the option reads ends the run through its error list; one during
    /// them rises to the caller.
    virtual void AvviaStampa();
    /// Whether the last run wrote a document: its hub file, or the document under its own name.
    bool DocScritto() const { return mbDocScritto; }
    /// The documents the last run wrote for the hub: in a final run or a reprint those whose hub
    /// file it wrote and marked for the hub, the marks committed (an invoice that an error stopped
    /// after its hub file loses it, and is not counted); in a pre-print, which marks nothing, each
    /// hub file written.
    qint32 DocumentiHub() const { return miDocumentiHub; }

    // --- Progressive, file names and attachments of the current invoice --------------------
    /// The year character of the transmission progressive: "0" before 2014, "0" to "9" for
    /// 2014 to 2023, "A" on from 2024 (the code goes on past "Z").
    static QString Anno2Ascii(qint16 piAnno);
    /// The path of the invoice's PDF in psDirPdf, named as the print run names it, when that
    /// file exists; else "".
    QString pdfNomeFileAlleg(const QString &psDirPdf);
    /// True when the files of the attachment list add up to more than 5,242,880 bytes; the
    /// total in puDimFiles. A listed file that does not exist raises 53.
    bool VerifDimAllegati(const QString &psAllegati, qint64 &puDimFiles) const;
    /// Inserts the e-invoice record (FatTestFE) of the current invoice, with its hub columns
    /// when no field is missing; false (the error shown and listed) when the insert failed.
    bool InsRecTestFe();

    // --- XML primitives and block writers of the open document (ScaFat_xml*.cpp) -----------
    /// Writes one line: one TAB per nesting level, the text, CR LF; nothing for an empty text.
    void ScriviRigaXml(const QString &psRiga);
    /// Lowers the nesting level by piQuanti, never below 0.
    void SottraimiTabXml(qint16 piQuanti);
    /// The element line of one value under the field rules (mandatory, lengths, upper case,
    /// line breaks, the characters the element's type admits, escaping), "" for an empty value;
    /// breaches go to msCampiMancanti and msSegnalazioni.
    QString PrepCampoXml(const QString &psValore, const QString &psChiave, qint16 piObblig,
                         const QString &psDescAgg, qint16 piMaxLung = 0, qint16 piMinLung = 0,
                         bool pbUcase = false, bool pbNumerico = false, bool pbNoOltre126 = false);
    /// A number in FatturaPA notation: "." as decimal sign, piDec decimals (with pbFormDec at
    /// least two and at most piDec), trailing zeros dropped down to two decimals.
    QString NumeroPA(const Variant &pvNumero, qint16 piDec, bool pbVuotoSeZero = false,
                     bool pbFormDec = false) const;
    /// The transmission progressive with its special characters replaced by "_".
    static QString SostCarSpec(const QString &psCodProgr);
    /// The version strings of the document by oiVersione and the recipient code.
    void VersioneXml(qint16 &piLungIPA, QString &psVers, QString &psSDI, QString &psXsd,
                     const QString &psFECodIPA) const;
    /// The prolog, the root element, FatturaElettronicaHeader (left open) and DatiTrasmissione.
    void Intestazione(const QString &psVers, const QString &psXsd, QString &psTrasmittenteCodice,
                      QString &psTrasmIntermRagSoc, const QString &psSDI, const QString &psFECodIPA,
                      qint16 piLungIPA);
    /// The company's party block (the buyer's tag in self-billing).
    void CedentePrestatore();
    /// The customer's party block (the seller's tag in self-billing).
    void CessionarioCommittente(qint16 piLungIPA);

    // --- References and transport documents (ScaFat_xmlRif.cpp) -----------------------------
    /// Records the reference of kind psQuale ("OrdAcq", "Contr", "Conv", "Ricez", "FatCol") of
    /// the current row of psRecFat (fields psNomeFile & ".FE" & kind & suffix), completed from
    /// its contract, merged with an equal one; plLinea 0 for the header.
    void AggDatiRif(const QString &psRecFat, const QString &psNomeFile, const QString &psQuale,
                    CollDatiRif &pcColl, qint32 plLinea);
    /// Appends the invoice that a credit note corrects.
    void AggDatiNotaVar(const QString &psRecFat, const QString &psNomeFile, CollDatiRif &pcColl);
    /// One psDesc element per reference.
    void ScriviDatiRif(const CollDatiRif &pcColl, const QString &psQuale, const QString &psDesc);
    void FatturaPrincipale();
    /// Records a transport document: typed on the header or the line (pbDdtManuale), or the
    /// one the line was taken from (else pbDdtNoOrig is set for a line that has none).
    void AggDatiDdt(const QString &psRecFat, CollDatiRif &pcColl, qint32 plLinea, bool &pbDdtNoOrig,
                    bool pbDdtManuale);
    /// The transport documents a summary invoice accumulates (FatAccum).
    void AddDdtAccum(const QString &psRecFat, CollDatiRif &pcColl, qint32 plLinea);
    void AddCollDdt(const QString &psNumDoc, vb::Date ptFEData, CollDatiRif &pcColl,
                    qint32 plLinea);
    /// One DatiDDT per transport document; a single one that covers every line names none.
    void ScriviDatiDdt(const CollDatiRif &pcColl, bool pbDdtNoOrig);

    // --- Descriptive lines and line management data (ScaFat_xmlRighe.cpp) -------------------
    /// One descriptive line numbered plCont + 1 (plCont is raised), closed when pbChiudiDett.
    void RigaDescr(const QString &psDescrizione, qint32 &plCont, bool pbChiudiDett);
    /// Whether the current description row becomes a descriptive line; pbALtroXArt whether
    /// its other management data go with it.
    bool RigaDescInXml(bool &pbALtroXArt) const;
    /// The invoice's notes as closed descriptive lines.
    void NoteFisseDet(qint32 &plCont);
    /// The "INTENTO" item of the customer's declaration of intent, in the open line.
    void AltriDatiDicIntenti(qint32 plCont);
    /// Keeps the current line's other management data for the next article line.
    void AggAltroXArt(QList<scAltroXArt> &pcColl) const;
    /// One "ZurLottSca" item per batch of the current line.
    void EstraiLotti(qint32 plCont);
    /// The item (or only its number) that tells apart VAT codes of equal rate and nature.
    void SegnIveDoppie(const QString &psIva = QString(), bool pbBloccoCompl = false,
                       bool pbTipoVa = false);
    /// The description of a health-expense type, "" when there is none.
    QString DecodTSTipoSpesa(const QString &psCodice) const;

    // --- VAT code data (ScaFat_xmlIva.cpp) ----------------------------------------------------
    /// Nature, normative reference and associated exemption code of a VAT code (read once a
    /// run); a code without a row clears the first two and leaves the third.
    void DecTabiva(const QString &psIva, QString &psNatura, QString &psRifNorma,
                   QString &psCodIvaAsso);
    /// The VAT code of stamp duty with its rate, nature and normative reference.
    void DecTabolli(QString &psIvaBolli, double &pdIvaAliquota, QString &psNatura,
                    QString &psRifNorma);
    /// The VAT-for-cash period of the sales register of the year and prefix, as date texts
    /// ("01/01/100" both when there is none).
    void LeggiDateIvaCassa(qint16 piAnno, const QString &psPreDoc, QString &psDataIvaPerCassaDa,
                           QString &psDataIvaPerCassaA);
    /// True when the VAT code forces split payment (read once a run).
    bool IvaForzaSplit(const QString &psIva);

    // --- Expense, stamp-duty, payment-discount and technical lines ---------------------------
    /// One line per expense row of msRsSpese (not split "R", not the pension fund), one per VAT
    /// summary entry with split expenses, one for the stamp duty (ScaFat_xmlSpese.cpp). Raises
    /// the VAT entries' odValIvScorp (and odSpeseAccRiga for the stamps); queues the lines whose
    /// payment discount is not on the line in mvRigheScoPag.
    void RigheSpese(qint32 &plCont);
    /// Without the discount on the lines, one discount line per VAT summary entry with a
    /// payment discount, naming the lines of mvRigheScoPag of its VAT code.
    void ScontoPagDet(qint32 &plCont);
    /// The technical line for the hub: document items, declaration of intent and payment
    /// items (ScaFat_xmlInfo.cpp).
    void InformazioniDocumento(qint32 &plCont);
    /// The hub's payment type of the advance and of each due date, in the open line.
    void AltriDatiPerPagam();

protected:
    // --- The document writer (ScaFat_doc*.cpp) -----------------------------------------------
    /// Writes the current invoice as one FatturaPA document, named osNomeFileXml, and its hub
    /// file: the selection row, the header query and the line query are open on it. An error
    /// of the writer ends the document: it is shown, ok becomes false and what was written is
    /// left as its ".err" file; a hub file not written (ConvFileHub) makes ok false too; ok is
    /// otherwise left as it was.
    void ScriviDocXml(bool &ok);
    /// The closed document as its hub file of Base64 text; a document file of the same name left
    /// by an earlier run goes. A hub file that the file system refuses (a full disk, a name it
    /// cannot take) is FileHubNonScritto's; any other failure is shown. Either leaves the
    /// document in osNomeFileXml and no hub file, and gives false.
    bool ConvFileHub();
    /// The current document's hub file refused by the file system, psErrore naming the file and
    /// the cause: msErroreHub, one entry of the run's list (75) naming the invoice, the file and
    /// the cause, "estrazione interrotta" after it when a full disk stops a final run
    /// (ArrestoPerDiscoPieno); no message. The document stays for its reader (LasciaDocumento).
    void FileHubNonScritto(const QString &psErrore);
    /// Whether the current document goes to no hub: missing fields, refused by the check, or
    /// its hub file not written.
    bool DocumentoSenzaHub() const;
    /// Whether the current invoice's hub file met a full disk in a final run, which stops there.
    bool ArrestoPerDiscoPieno() const { return mbDiscoPieno && oiTipoSta == 1; }
    /// Writes the closed document under its own name (osNomeFileXml), for its reader, when it
    /// gets no hub file; a failure leaves it unwritten.
    void LasciaDocumento();
    /// The closed document checked as the exchange system would check it (ControlloFatturaPA),
    /// when the writer found no missing field. A document that fails gets no hub file and is
    /// never marked for the hub: each fault is an entry of the run's errors naming the invoice,
    /// the invoice is listed for the closing message, and the document stays in osNomeFileXml
    /// for its reader. True when it passed.
    bool ControllaDocumento();
    /// The preparation of a document: currency, footer and due dates, logs, level setting, the
    /// document opened (75 when osNomeFileXml cannot be written), the customer's country.
    void PreparaDocXml();
    /// The CodiceDestinatario of the document (a warning for six zeros completed).
    QString CodiceDestinatarioXml();
    /// FatturaElettronicaHeader, from the prolog to its closing tag.
    void TestataDocXml(const QString &psCodDest);
    /// The VAT codes of the footer's summary with the number that tells apart those of equal
    /// rate and nature (mvIveDoppie, mbIveDoppie).
    void CaricaIveDoppie();
    /// The body's opening and DatiGeneraliDocumento up to ImportoTotaleDocumento.
    void DatiGeneraliDocXml();
    /// The text of Numero: number, "/" and prefix, the StaAnnoDoc date.
    QString NumeroDocXml() const;
    /// A document number as the documents write it: the number, "/" and the prefix (none for
    /// the prefix "." outside self-billing), then the date with the "StaAnnoDoc" mask when
    /// one is set and the date is not empty. An invoice's own number and a credit note's
    /// reference to its invoice are both written so.
    QString ComponiNumeroXml(const Variant &pvNumDoc, const QString &psPreDoc,
                             vb::Date ptData) const;
    /// Causale and Art73, closing DatiGeneraliDocumento.
    void CausaleDocXml();
    /// The references of the document and of its lines, the transport documents and the main
    /// invoice, closing DatiGenerali; sets muAliquotaDescr and msNaturaDescr.
    void RiferimentiDocXml();

    /// DatiBeniServizi opened and the walk over the line rows: detail lines, descriptive
    /// lines, items kept for the next article line; plCont ends at the last NumeroLinea.
    void RigheDocXml(qint32 &plCont);
    /// The rows after the lines (expenses, payment discounts, declaration of intent, fixed
    /// notes, technical line), numbered on from plCont; returns the default VAT due mode
    /// ("I" or "D") of the VAT summary.
    QString RigheDopoDocXml(qint32 &plCont);
    /// The text of the declaration-of-intent line, "" for none.
    QString TestoDicIntentiXml();
    /// One DatiRiepilogo per VAT code of the footer, psEsigibilita the default VAT due mode;
    /// closes DatiBeniServizi.
    void RiepilogoDocXml(const QString &psEsigibilita);
    /// DatiPagamento: the payment condition, the advance and every due date with an amount;
    /// nothing without a payment code or due-date amounts.
    void PagamentoDocXml();
    /// The due dates' amounts in the document's currency (Divisa), rows 1 to miScadNum: in
    /// euro their euro amounts; in another currency their own amounts when the stored due dates
    /// hold some, else their euro amounts at the invoice's rate (the run's rate when it has
    /// none), the rounding difference to the total to pay on the last due date.
    QList<double> ImportiScadenzeDoc();
    /// One Allegati per entry of osAllegati, its file's content in Base64; a file missing or
    /// unreadable raises 53 or 75.
    void AllegatiDocXml();
    /// msFileHub, or the document's name with ".hub" when the run named none.
    QString NomeFileHub() const;
    /// One detail line of the current row, from its opening to its closing tag.
    void DettaglioDocXml(ValoriRigaXml &pRiga);
    /// CodiceArticolo to PrezzoTotale of a detail line; settles its figures.
    void ArticoloDocXml(ValoriRigaXml &pRiga);
    /// The article's Descrizione and DesLunga in a language (ArtLingue), read once a run;
    /// std::nullopt when the table has no row for them.
    std::optional<std::pair<QString, QString>> TraduzioneArticolo(const QString &psArticolo,
                                                                  const QString &psLingua);
    /// The first row of a look-up on the company database, read once a run (the tables it
    /// reads are ones the run never writes): the values of the columns asked, std::nullopt when
    /// the query gives no row. Errors rise and keep nothing.
    std::optional<QList<Variant>> PrimaRigaRun(const QString &psSql, const QStringList &pvColonne);
    /// A company value of the menu, "Ditta." and the name, as text (read once a run).
    QString ditta(const QString &nome) const
    {
        return valoreMenu(QStringLiteral("Ditta.") + nome).toText();
    }
    /// The codes of a note carrying "|->" (type before it, value up to "<-|" or the end).
    static void CodiciDaNota(const QString &psNota, QString &psTipo, QString &psValore);
    /// Takes a special line kind ("#SO#" ...) off the start of a note below and sets
    /// miTipoRiga (0 for none).
    void TipoRigaSpeciale(QString &psNota);
    /// AliquotaIVA, Ritenuta, Natura and RiferimentoAmministrazione of a detail line.
    void IvaRigaDocXml(const ValoriRigaXml &pRiga);
    /// The AltriDatiGestionali items of a detail line in their order, and its closing tag.
    void AltriDatiRigaDocXml(const ValoriRigaXml &pRiga);
    /// One AltriDatiGestionali item; empty children are left out. pbUtente: the user's code
    /// and text (upper case).
    void AltroDatoXml(const QString &psTipo, const QString &psTesto, const QString &psNumero,
                      const Variant &pvData, const QString &psDesc, bool pbUtente = false,
                      bool pbNumeroUcase = true);

    /// The first half of the run under its guard: false when there is nothing to extract
    /// (a date outside the open accounting years, or an empty selection).
    bool PreparaEstrazione();
    /// The invoice loop over the selection (ScaFat_ciclo.cpp).
    void CicloFatture();
    /// One invoice of the loop: 0 go on, 1 skip it (no log line), 2 end the run.
    int ElaboraFattura(const QString &psErroriPrima, qint32 piRighePrima, bool &pbScritto);
    /// The per-invoice flags of the selection and header rows (mbNoXml ... msPreDoc).
    void ImpostaFlagFattura();
    /// The invoice's line in the extraction log and its part of the run totals.
    void RigaLogFattura(const QString &psErroriPrima, qint32 piRighePrima);
    /// The log lines of the invoices that the settling at the run's start completed with their
    /// document for the hub, each as the interrupted run would have written it.
    void RigheLogFinite();
    /// The warnings that every invoice of the run shares (pComuni), once at the top of the
    /// run's lines in the extraction log, and out of each invoice's line.
    void ComuniInTestaAlLog(const QStringList &pComuni);
    /// The end of the run: the log closed, the totals, the error list and "no data" shown.
    void FineEstrazione();
    /// Transmission progressive, company ISO code and the document and hub file names
    /// (ScaFat_nomi.cpp).
    void ImpostaProgressivo();
    void ImpostaNomiFile();
    /// The document number text of the current invoice for a name ("/" made "_"); in a
    /// pre-print an unnumbered invoice takes its prefix's last number plus one (pbSoloZero:
    /// only a number of exactly 0 counts as unnumbered), "" without one.
    QString NumeroPerNome(bool pbSoloZero) const;
    /// The document date of the current invoice, or otDataStampa when it is empty.
    vb::Date DataPerNome() const;
    /// The document date of the current invoice; in a pre-print an invoice that has none yet
    /// takes otDataStampa, the date a final run would give it. Final runs and reprints read
    /// the invoice's own.
    vb::Date DataDocumento() const;
    /// Whether the document name psBase (folder and name, no extension) is taken: by an
    /// earlier invoice of this run, by another invoice's hub file, or (without obSovrascrive)
    /// by a file of its names ".xml", ".xht" or ".hub".
    bool NomeFileOccupato(const QString &psBase) const;
    /// The invoice's PDF put first in the attachment list (ScaFat_allegati.cpp).
    void AllegaPdf();
    /// The listed attachments that are no regular file, "" when all are.
    QString AllegatiMancanti() const;
    /// The size check: false when the invoice is refused; pbSuperato and puTotale for the
    /// invoice's logs.
    bool ControllaDimAllegati(bool &pbSuperato, qint64 &puTotale);
    /// The copies and what follows them in a final run or a reprint (ScaFat_scrittura.cpp).
    void ScriviFattura();
    /// Inside the marks' transaction an error of the hub record waits here, shown once the
    /// transaction has ended (a message must not wait for the user while the run holds the
    /// database's write lock).
    bool mbMarcaturaAperta = false;
    std::optional<VbError> moErroreRecord;
    /// Set inside the marks' transaction when the invoice is marked for the hub: it counts once
    /// the transaction is committed.
    bool mbMarcataHub = false;
    bool ScriviCopie();
    /// A final run's posting of the invoice once its copies are written (or not: pbScritta).
    void RegistraFatturaScritta(bool pbScritta);
    /// A final run's marks when no error came (the record step) and the invoice's release.
    void AggiornaFatturaFinale(bool &pbPassoRecord, bool &pbInserito);
    /// Whether the current invoice's lock tells that its posting began (a state past numbering).
    bool RegistrazioneIniziata();
    /// The record step: the record inserted (pbInserito) or its attachment list rewritten; in
    /// a final run (pbFinale) the invoice is marked printed in the same edit.
    void PassoRecord(bool pbFinale, bool &pbInserito);
    void MarcaHub();
    /// Gives back the movement and the lock of a numbered invoice that is not written.
    void RilasciaFatturaNonScritta();
    /// Closes what the run opened: the log and the recordsets.
    void ChiudiEstrazione();
    /// The lots' key is forgotten with the others.
    void RilasciaRecordset() override;

    void PrepSqlTestata(QString &psSql);
    /// A group of the document: its opening line and one level deeper; one level up and its
    /// closing line. ScriviCampoXml writes the element line of PrepCampoXml.
    void ApriGruppoXml(const QString &psElemento);
    void ChiudiGruppoXml(const QString &psElemento);
    void ScriviCampoXml(const QString &psValore, const QString &psChiave, qint16 piObblig,
                        const QString &psDescAgg, qint16 piMaxLung = 0, qint16 piMinLung = 0,
                        bool pbUcase = false, bool pbNumerico = false);
    /// One AltriDatiGestionali item with TipoDato (mandatory, at most 10) and RiferimentoTesto
    /// (at most 60), each with its log text.
    void ScriviAltroDatoXml(const QString &psTipoDato, const QString &psDescTipo,
                            const QString &psTesto, const QString &psDescTesto);
    /// The query of the customer's declaration of intent that the invoice names, "" when it
    /// names none.
    QString PrepSqlDicIntenti() const;
    /// The zero prices of a line without goods (descriptive, technical) and the rate of the
    /// document's first article line, with its nature when the rate is zero.
    void PrezziRigaSenzaMerceXml(const QString &psDesc);
    /// The description of a code of the menu's code table Decodifiche of kind psTipoTab, ""
    /// when it has none; pbTrovato tells whether the code is there.
    QString DescrizioneDecodifica(const QString &psCodice, const QString &psTipoTab,
                                  bool *pbTrovato = nullptr) const;
    /// The total of an expense line of amount pdImporto on VAT entry pVoce: with the payment
    /// discount (pbSconto) on the line its ScontoMaggiorazione group and the discounted
    /// amount, else the line queued in mvRigheScoPag under psIva; added to odValIvScorp.
    double TotaleRigaSpesa(double pdImporto, bool pbSconto, scIva &pVoce, const QString &psIva,
                           qint32 plCont, const QString &psDesc);
    /// An address group (Sede, StabileOrganizzazione): Indirizzo, CAP, Comune, Provincia (when
    /// given) and Nazione with the rules of the parties' blocks.
    void ScriviIndirizzoXml(const QString &psGruppo, const QString &psIndirizzo,
                            const QString &psCap, const QString &psComune,
                            const QString &psProvincia, const QString &psNazione,
                            const QString &psDescAgg);
    /// The RiferimentoNumeroLinea of a reference's lines above 0; a number above 9999 is not
    /// written and goes to the missing-fields log.
    void ScriviLineeRif(const scFEDatiRif &pRif, const QString &psDesc);
    /// The buyer's permanent establishment and fiscal representative (FPR12 only).
    void IndirizziSpecialiXml(const QString &psDescOrganiz, const QString &psDescRappr);
    /// The customer's special addresses "FPO" and "FPR" (buyer block of an FPR12 document).
    void PrepSqlIndSpedFE(QString &psSql) const;
    void PrepSqlDettaglio(QString &psSql);

    /// The header loader of the current invoice, called once per copy before its document is
    /// written: the pre-print counter, the VAT-summary note, the footer, the due-date table and
    /// the VAT-for-cash flag and text (ScaFat_testa.cpp). Errors rise to the caller.
    void ElabCampiTesta();
    /// Reads the 40 options of the run (steps 2 and 6), the line kinds and the company values.
    void LeggiOpzioniIniziali();
    void LeggiOpzioniRun();
    /// The XML and PDF folders.
    void ImpostaCartelle();

    // Folders and files of the run.
    QString msDriveDb;
    QString msCartellaXml, msCartellaPdf, msCartellaPdf2;
    std::unique_ptr<QFile> miFileLog; ///< the open extraction log
    qint64 miInizioLog = 0;           ///< where the run's lines begin in it (it is appended to)
    qint32 miFattureRun = 0;          ///< the invoices the run has gone through
    /// The document being written, held in memory until it goes to its hub file in one write
    /// (or to its ".err" file, or to osNomeFileXml when the hub file cannot be written).
    std::unique_ptr<QBuffer> miFileXml;
    QByteArray m_rigaXml; // the line being written, its room kept from line to line
    /// Writes one line made of the fragments, as ScriviRigaXml writes their text (without its
    /// check for an empty text).
    void scriviPezziXml(std::initializer_list<QStringView> pezzi);
    /// The escaped value of PrepCampoXml's element line, with its checks and logs; none when
    /// the value gives no line.
    std::optional<QString> valoreCampoXml(const QString &psValore, const QString &psChiave,
                                          qint16 piObblig, const QString &psDescAgg,
                                          qint16 piMaxLung, qint16 piMinLung, bool pbUcase,
                                          bool pbNumerico, bool pbNoOltre126 = false);
    QString msFileHub;

    // The document being written.
    QString msCampiMancanti; ///< missing-fields log of the current invoice, CR LF lines
    QString msSegnalazioni;  ///< warnings log of the current invoice
    qint16 miLivelloXml = 0; ///< nesting level of the document
    QString ProgressivoInvio;
    QString msIsoCliente; ///< ISO code of the customer's country, "IT" when empty
    QString msIsoDitta;   ///< ISO code of the company's country
    /// VAT number of the transmitting intermediary
    QString msTrasmittenteCodice = QString::fromUtf16(intermediario::CodiceTrasmittente);
    /// References and transport documents of the document, filled and written by the
    /// document writer.
    CollDatiRif mcOrdAcq, mcContr, mcConv, mcRicez, mcFatCol, mcDdt;
    bool mbNoXml = false;                       ///< the invoice's note begins with "NOXML"
    Currency muAliquotaDescr = Currency(-9999); ///< rate of descriptive and information lines
    QString msNaturaDescr;                      ///< their nature when the rate is zero
    QList<scAltroXArt> mcAltroXArt;             ///< items waiting for the next article line
    QList<IvaDoppia> mvIveDoppie;               ///< VAT codes of the VAT summary
    bool mbIveDoppie = false, mbIvaDoppiaScritta = false;
    QString msRecLotti; ///< batch query of the current line
    // The run's lists for its closing, each entry titled with the current invoice's prefix.
    VociFatture mvTotCampiMancanti, mvTotSegnalazioni; ///< the run's lists for its closing
    VociFatture mvTotRifiutate; ///< invoices whose document failed the check, for the closing
    bool mbDocScritto = false;
    qint32 miDocumentiHub = 0;         ///< DocumentiHub()
    bool mbDocumentoRifiutato = false; ///< the current invoice's document failed the check
    /// The current invoice's hub file refused by the file system: "<file>: <cause>"; "" when
    /// none was.
    QString msErroreHub;
    /// The current invoice's hub file met a disk without room: every later one would too.
    bool mbDiscoPieno = false;

    // The document being written: set by the run and the writer, and by the header loader.
    qint16 miCopia = 1;          ///< copy being written, from 1
    bool mbSplitPayment = false; ///< the invoice is under split payment
    qint16 miNumDecMoneta = 2;   ///< decimals of the invoice's currency
    QString msMessIvaSosp;       ///< note of the VAT summary rows with a rate
    QString msIvaPerCassa;       ///< "S" VAT for cash, else "N"
    QString msDescrIvaPerCassa;  ///< VAT-for-cash description line, "" for none

    // Run state.
    bool mbGestioneErrori = false; ///< errors end the run through its error list
    QString msContestoErrore;      ///< context named in a run error's text
    QString msAllegatiFinestra;    ///< the window's attachment list, each invoice's start
    QString msSqlDettaglio;        ///< line query of the current invoice
    /// Document names given in this run, upper case, without their folder (the run's one).
    NomiUsati mcNomiUsati;
    QString msModoPdf;          ///< the invoice's PDF mode: "S", "M" or other
    QString msPdfAllegato;      ///< the invoice's PDF found, then its entry
    bool mbPdfAggiunto = false; ///< the PDF entry was put into osAllegati
    bool mbLingua = false;      ///< the invoice has a language
    qint16 miAnnoEsercizio = 0;
    CollVett UltNumPreStampa; ///< last number per document prefix (pre-print)
    /// Line-kind codes and descriptions: rows 1 to 4 are elements 0 to 3.
    QList<QStringList> mvTipiRiga;
    QString msPaeseTrasmittente;

    // Options of the run (personal parameters).
    bool mbIndSpedInv = false, mbIndSpedNoStesso = false;
    QString msStessoDest, msIndAmmSep;
    bool mbIndAmmSede = false;
    QString msTestoScadTutte, msSeparScad, msCointDetBase;
    bool mbEstraiTotDoc = false;
    qint16 miNoteFisse = 0, miNoteClie = 0, miNoteFat = 0;
    QString msStaAnnoDoc;
    bool mbLocalComune = false, mbCodDestZero = false;
    QString msLottiCompilaCod;
    QString msPdfNomeIni, msPdfNomeData, msPdfNomeFin, msPdfNomeDoc;
    bool mbRigaDescInXml = false, mbRigaDescAltroXArt = false, mbCassaPrevNoImpon = false;
    bool mbAssoInfoDoc = false, mbPecNoAltreEmail = false, mbCedRagSociale = false;
    QString msUnireIndELoc;
    bool mbCointestCausale = false;
    bool mbMemTargaVet = false;
    QString msNoStampaLivelli, msTraspVetSta, msDescLivNotaSot;
    bool mbNoOltre126 = false;
    QString msDdtDocNoXml;

    // Payment discount of the document (set by the document writer for each document).
    bool mbScoPagSuDett = false;     ///< FatTest.ScoPagSuDett "S": the discount is on the lines
    QList<RigaScoPag> mvRigheScoPag; ///< lines whose discount the discount lines carry

    // The line walk.
    qint16 miTipoRiga = 0; ///< special kind (1 to 4) of the last article line, 0 for none
    QList<std::pair<qint32, qint32>> mvRaee; ///< RAEE references: line, its RigLivRaee

    // The document writer's own state, set for each document.
    QString msFormatoValuta;        ///< amount mask of the invoice's currency
    QString msSimboloValuta;        ///< its symbol
    QString msFENoStampaLivelli;    ///< level setting of the document: N, S or another letter
    QString msNotaVar;              ///< "S": the invoice's reason is a credit-note reason
    QStringList msIvaCassaPrev;     ///< VAT codes of the pension-fund blocks (element 0 unused)
    QList<Currency> muImpCassaPrev; ///< their contributions
};
