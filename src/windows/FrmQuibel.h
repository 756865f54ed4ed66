#pragma once

#include "windows/FinestraSelezioneFatture.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class OpzioniStampa;
class Zorna;

/// The window "Stampa Fatture" (one instance per variant: "FrmQuibelDir" direct and summary
/// invoices, "FrmQuibelDett" retail, "frmQuibelAcc" accompanying; osFattAcc "N", "D", "S"): the
/// user chooses the invoices to print and the options of the print. Its controls keep their
/// legacy names and indexes (FinestraSelezioneFatture): Pic(0) the print date, print type, order,
/// PDF and e-mail boxes, detail order and VAT-on-cash wording; Pic(1) the ranges with the agents;
/// Pic(2) transport, copies, exchange rate, buttons and the current destination. The load reads
/// the saved settings into the controls and the window's print options; with the launch
/// parameter "SelezioneDaFile" the invoices come from the work list instead of the ranges.
class FrmQuibel : public FinestraSelezioneFatture
{
    Q_OBJECT

public:
    /// nome: "FrmQuibelDir", "FrmQuibelDett" or "frmQuibelAcc".
    explicit FrmQuibel(const QString &nome, QWidget *parent = nullptr);
    ~FrmQuibel() override;

    void MenuFrm() override;
    void PassaA() override;
    /// F2 to F5 without Shift: the look-up of a document type (of the variant), of an account
    /// (of the party kind in txt(130)) or of an agent.
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;
    void txt_GotFocus(int Index) override;
    /// Leaving a field: decoding, the model of a document type, the accounts enabled by the
    /// party kind, date and time checks, a zero rate in red.
    void txt_LostFocus(int Index) override;
    /// "Attuale: " and the number of the current stored e-mail text.
    void NumTestoAttuale();
    /// Whether the print date (as typed in txt(170)) may be used for a pre-print or a final
    /// print: refuses a date after the working date or outside the usable accounting years
    /// and, unless the user confirms, earlier than invoices already printed in the sales
    /// registers of the prefix (the single work-list invoice's, else txt(90)'s, else all).
    /// Every refusal shows its message.
    bool ControllaDataStampaOk(const QString &psDataStampa) override;
    /// The current destination and model of the print options in labStaAttuale.
    void MostraStampanteAttuale();

    /// The window's print options (created by the load) and print engine (created on first
    /// use).
    OpzioniStampa &moOpzSta();
    Zorna &moZorna();

    // Handlers of the controls; setting a box or an option from code runs them too.
    /// Ticked: e-mail sending on, and the outcome "Tutte" becomes 'Escluse "da non inviare"';
    /// cleared: e-mail sending off.
    void cheInvioEmail_Click();
    /// The PDF printer chosen or put back ("UsaPdfCreator", else "UsaPdf995"); ticked: the
    /// settings of the automatic PDF ("PdfAutomImpPar"); cleared: no e-mail and no automatic PDF.
    void ChePdfAutom_Click();
    void OptTipoSta_Click(int Index);
    /// The order is read when the print starts.
    void OptOrdine_Click(int Index);
    /// "&Stampa": the refusals and checks in their order (run going on, model, ranges, rate,
    /// e-mail, copies, print date), every range and option into the engine, the rates, the run;
    /// after a final print of a work list only "Ristampa" is left.
    void ComStampa_Click();
    /// "Seleziona Destinazione Stampa": the destination window on the window's print options;
    /// a printer changed under "Nome file automatico per Pdf" clears the PDF and e-mail boxes.
    void comSceStam_Click();
    /// "&Stampa a Video": a print to the screen, the destination put back afterwards (also
    /// after a refusal or an error); SceltaVideo stays set.
    void cmdStaVid_Click();
    /// "Cambia testi": the stored e-mail texts dialog; confirmed, the text becomes current and
    /// its number is saved (INI "NumTesto" of the print section).
    void ComEmailTesti_Click();
    /// "&Ora Standard": the standard time of the field Index, and always the pickup time when
    /// one is set, then the print.
    void ComOraDef_Click(int Index);
    void ComChiudi_Click();
    /// The hidden Command1: the due-date test window Form1, not modal.
    void Command1_Click();

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;
    /// The document types of the variant: accompanying ("S") or not ("N") invoices, else retail.
    QString filtroTipoDoc() const override;

private:
    friend struct FrmQuibelProva;

    void creaControlli();
    void creaPannelloOpzioni(QWidget *pic);
    void creaPannelloIntervalli(QWidget *pic);
    void impostaOrdineTab();
    void collegaComandi();
    /// The e-mail rules of a print: automatic PDF names, no single PDF, consent to "Tutte" and
    /// the mail login; false when the print must not go on (the user has been told).
    bool consensoEmail();
    bool spuntata(const QString &nome) const;
    void spunta(const QString &nome, bool valore);

    void caricaFinestra();
    void leggiTestoEmail();
    void leggiPdfUno();
    void leggiPdfEmail();
    void caricaDaElenco();
    void leggiFatturaSingola();
    void caricaOrdineDettaglio();
    /// Leaving txt(10): a document type with a model of its own imposes it on the print
    /// options; emptied, or replaced by a type without one, the window's own models return.
    void applicaModelloTipoDoc(const UscitaTipoDoc &tipo);
    /// The window's own model options back, with the current printer shown.
    void ripristinaModelli();
    /// The rates of the selection's currencies outside the EU group, confirmed in the
    /// exchange-rate dialog, into the print engine; false (told to the user) when a rate is 0.
    bool CaricaCambi() override;

    std::unique_ptr<OpzioniStampa> m_moOpzSta;
    std::unique_ptr<Zorna> m_moZorna;

    // State of the window (legacy names).
    QString msCaption;
    bool mbStampaAvviata = false;
    bool mbSelDaFile = false;
    bool mbDocUnico = false;
    QString msMonetaDoc, msPreDocUnico;
    qint16 miPdfUno = 0;
    QString msPdfNomeIni, msPdfNomeData, msPdfNomeFin, msPdfNomeRiep, msPdfNomeDoc, msPdfRiepData,
        msPdfNomeMostra;
    QHash<int, QString> msOraStandard; ///< 190 transport, 210 pickup
    QStringList msOrdDett;             ///< ORDER BY of each item of cobOrdStaDett
    QString msEmailOggetto, msEmailTesto;
    qint16 miNumTesto = 1;
    qint16 miEmailPredef = 2, miEmailPec = 2, miEmailSost = 2;
    QString msDescEmailPri, msDescEmailAmm, msDescEmailComm, msDescEmailSped;
    QString msAggDataInvioEmail;
    QString msModelloTipoDoc;
    int miTxtRitorno = 0; ///< the field whose text the next focus change selects
};
