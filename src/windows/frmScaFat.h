#pragma once

#include "windows/FinestraSelezioneFatture.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class ScaFat;

/// The window "Fattura Elettronica" (one instance for both variants, osFattAcc "N" or "S"):
/// the user chooses the invoices to extract as FatturaPA documents, sets the options of the
/// extraction and starts it. Its controls keep their legacy names and indexes (objectName and
/// "Index"): the fields txt(10)..txt(320), their captions Label1, descriptions lab and look-up
/// buttons ComHlp, the panels Pic(0) options, Pic(1) ranges and Pic(2) the print panel, which
/// is never shown but whose fields are read (FinestraSelezioneFatture). The window owns its
/// e-invoice engine, created on first use.
class frmScaFat : public FinestraSelezioneFatture
{
    Q_OBJECT

public:
    explicit frmScaFat(QWidget *parent = nullptr);
    ~frmScaFat() override;

    void MenuFrm() override;
    void PassaA() override;
    /// Selects the "Se già trasferito su Hub" option from the setting "OperGiaTrasf" and the
    /// print type: "R" re-mark, "L" leave, "S" re-mark under "Stampa / Invio" and "I" under
    /// "Ristampa" (else leave); any other letter changes nothing.
    void AbilGiaTrasf();
    /// Whether the print date may be used: refuses a date after the working date, outside the
    /// usable accounting years, and, unless the user confirms, earlier than invoices already
    /// numbered in the sales VAT registers of the prefix. Every refusal shows its message.
    bool ControllaDataStampaOk(const QString &psDataStampa) override;

    /// The window's e-invoice engine, created on first use.
    ScaFat &mgScaFat();

    // Handlers of the controls (connected to their signals and events).
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;
    void txt_GotFocus(int Index) override;
    void txt_LostFocus(int Index) override;
    void optTipoFattura_Click(int Index);
    void OptTipoSta_Click(int Index);
    void OptOrdine_Click(int Index);
    void comSfoglia_Click();
    void ComEsci_Click();
    /// The hidden Command1: shows the due-date test window Form1 without waiting.
    void Command1_Click();
    /// The extraction: refusals (a hub answer awaited, a run going on), checks of the ranges,
    /// the years, the attachments and the print date, the confirmation, the engine's
    /// properties and exchange rates, the run, and the hub request when the run marked
    /// documents for immediate loading.
    void ComEstrai_Click();
    /// Ctrl+Alt+Shift+X switches the message after the hub copy of a document (a "_" at the
    /// end of the caption while it is on).
    void Form_KeyUp(int &KeyCode, int &Shift);

    /// The attachment list txt(310) with its lines separated by CR LF.
    QString allegati() const;

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;
    /// The window sees a key released in a field first (key preview), then the field.
    void tastoRilasciatoCampo(int Index, int KeyCode, int Shift) override;
    void keyReleaseEvent(QKeyEvent *evento) override;

private:
    friend struct frmScaFatProva;

    void creaControlli();
    void creaPannelloOpzioni(QWidget *pic);
    void creaPannelloIntervalli(QWidget *pic);
    void caricaFinestra();
    void leggiOpzioniHub();
    void impostaFileLog();
    void leggiOpzioniZornature();
    void caricaDaElenco();
    void leggiFatturaSingola();
    void mancanoCredenziali();
    void impostaAllegati(const QString &valore);
    /// The rates of the selection's non-EU currencies, confirmed in the exchange-rate dialog;
    /// false (told to the user) when a rate is still 0.
    bool CaricaCambi() override;
    /// Every attachment line of txt(310) names a regular file; else the first wrong path is
    /// shown and false comes back.
    bool ControllaAllegati();
    /// The pause before the hub request: an event-loop wait (a test may replace it).
    void attendiPausaHub(qint32 plMillisecondi);

    std::unique_ptr<ScaFat> m_mgScaFat;

    // State of the window.
    QString msCaptionIniz;
    bool mbSelDaFile = false;
    bool mbFatturaSingola = false;
    QString msMonetaFattura;
    QString msPreDoc;
    QString msPdfNomeIni, msPdfNomeData, msPdfNomeFin, msPdfNomeDoc, msPdfNomeMostra;
    qint16 miQualeEmailPec = 2;
    QString msFatElLink;
    QString msOperGiaTrasf;
    qint32 mlPausaHub = 2000;
    std::function<void(qint32)> m_pausaHub; // the pause, when not the event-loop wait
    QHash<int, QString> msOraDef;
    std::array<QString, 1> msOrdStaDettBy;
    bool mbMsgXml = false;
};
