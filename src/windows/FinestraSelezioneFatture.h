#pragma once

#include "runtime/Variant.h"
#include "runtime/VbDate.h"
#include "ui_common/FormContratto.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class MotoreFattureBase;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// What the two invoice selection windows share, "Stampa Fatture" (FrmQuibel) and "Fattura
/// Elettronica" (frmScaFat): their controls kept by legacy name and index (objectName and
/// "Index"), created in twips on the panels Pic(0), Pic(1) and Pic(2); the ranges of the
/// invoices (txt(10) to txt(150) with their captions Label1, descriptions lab and look-up
/// buttons ComHlp, the class button and the e-mail outcome options); the print panel (transport
/// and pickup, copies, exchange rate, buttons and the current destination); the routing of the
/// fields' focus and keys to the window's handlers; the variant caption, the e-mail address
/// rule, the exchange rate of a single work-list invoice and the report of a failed load.
class FinestraSelezioneFatture : public FormContratto
{
    Q_OBJECT

public:
    ~FinestraSelezioneFatture() override;

    QString osFattAcc; ///< "S" accompanying, "D" retail, else direct and summary invoices

    // Controls read by the windows' code and by the tests.
    QWidget *controllo(const QString &nome, int Index = -1) const;
    QWidget *txtCampo(int Index) const;
    QString testo(int Index) const;
    void impostaTesto(int Index, const QString &valore);
    QRadioButton *opzione(const QString &nome, int Index) const;
    /// The option of the array that is chosen, -1 for none.
    int opzioneScelta(const QString &nome) const;

    /// The class, category and zone ranges through the dialog frmSelClaAttrCF; the button
    /// ComSelCliFor then tells whether any range is set.
    void ComSelCliFor_Click();
    /// A look-up button "...": F2 on its field.
    void ComHlp_Click(int Index);

    /// Which of the customer's four e-mail addresses a setting names: a number, limited to 0 to
    /// 4, or for 0 the name ("Principale"/"Pri" 1, "Amministrativo"/"Amm" 2,
    /// "Commerciale"/"Comm" 3, "Spedizione"/"Sped" 4, letter case ignored); anything else 2.
    static qint16 IndirizzoEmail(const QString &psImpostazione);

protected:
    FinestraSelezioneFatture(const QString &nome, QWidget *parent);

    /// An option button's caption and position (twips) in its frame.
    struct PosOpzione
    {
        const char16_t *caption;
        double left;
        double top;
    };

    /// Makes the control element Index of the array nome (-1: a control outside any array).
    void registra(const QString &nome, int Index, QWidget *w);

    /// The panels Pic(0) to Pic(2) at those places (left, top, width, height in twips).
    void creaPannelli(const double (&pannelli)[3][4]);
    /// The field txt(Index): a single-line box unless the caller gives its own box.
    QWidget *creaTxt(QWidget *pic, int Index, double left, double top, double width,
                     double height = 285, QWidget *casella = nullptr);
    QLabel *creaLabel1(QWidget *pic, int Index, const QString &caption, double left, double top,
                       double width, double height = 195);
    /// A code field's description label lab(Index) and look-up button ComHlp(Index) on its row.
    void creaCodice(QWidget *pic, int Index, double top);
    /// A frame with a caption (its name nomeFrame).
    QGroupBox *creaGruppo(QWidget *pic, const QString &nomeFrame, const QString &caption,
                          double left, double top, double width, double height);
    /// The option buttons nome(0), nome(1)... in the frame, all of one width; the first chosen.
    void creaOpzioni(QWidget *frame, const QString &nome, std::initializer_list<PosOpzione> elenco,
                     double width);
    QCheckBox *creaCasella(QWidget *pic, const QString &nome, const QString &caption, double left,
                           double top, double width, bool visibile = true, bool spuntata = false);
    QPushButton *creaPulsante(QWidget *pic, const QString &nome, const QString &caption,
                              double left, double top, double width, double height, int Index = -1);
    /// The ranges of Pic(1): txt(10) to txt(150) with their captions, the code fields' look-up
    /// buttons and descriptions, the class button ComSelCliFor and, in the frame Frame1, the
    /// e-mail outcome options OptInvEmail(0) to (4).
    void creaCampiIntervalli(QWidget *pic);
    /// The print panel: txt(160) to txt(230) with their captions (txt(220) and Label1(220)
    /// hidden), ComOraDef(190) and (210) (the second hidden), cheStaDocFine, the buttons
    /// ComStampa, cmdStaVid, comSceStam, ComChiudi, the hidden Command1, and labStaAttuale.
    void creaPannelloStampa(QWidget *pic);
    /// Runs gestore(Index) when option Index of the array is chosen, by the user or by code.
    void collegaOpzioni(const QString &nome, const char *procedura,
                        const std::function<void(int)> &gestore);

    /// The window's load: the load outcome -1, then carica; an error stops it and is reported
    /// to the menu as the caption, a line break and the error line, the failed-load flag set.
    void caricaSegnalando(const QString &psCaption, const std::function<void()> &carica);
    /// The caption of the variant (" di Accompagnamento" with the working date and the current
    /// time in txt(180) and txt(190); " Dettaglianti" or " Dirette e Riepilogative" with the
    /// transport and pickup fields hidden).
    void impostaVariante();
    /// The first order option reads "N.ro Docum." and the customer-name order shows for
    /// "Ristampa"; otherwise "N.ro Riferim.", and the customer-name order, hidden, gives way to
    /// the first.
    void aggiornaOrdinamento();
    /// The exchange-rate row of a single work-list invoice: shown, with the currency, unless
    /// the rate is not 0 and the currency is of the EU ("Cee" "S"); a rate 0 takes the rate of
    /// the working date when the decode library finds one. txt(220) shows the rate.
    void mostraCambioFatturaSingola(const QString &moneta, double cambio);

    // The window's handlers of its fields, run by the event filter.
    virtual void txt_GotFocus(int Index) = 0;
    virtual void txt_LostFocus(int Index) = 0;
    /// A key released in the field Index: txt_KeyUp unless the window sees it first.
    virtual void tastoRilasciatoCampo(int Index, int KeyCode, int Shift);
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    // The fields' handling both windows share (FinestraSelezioneFatture_campi.cpp).
    /// The filter of the document types the window offers and decodes ("tipo='F'").
    virtual QString filtroTipoDoc() const;
    /// The party kind of txt(130): "3" customers ("C"), "2" suppliers ("F"), else "".
    QString tipoConto() const;
    /// Only F2 to F5 (key codes 113 to 116) without Shift open a field's look-up.
    static bool tastoRicerca(qint16 KeyCode, qint16 Shift);
    /// The look-up of a document-type field (its trimmed text kept in msTxtEntrata, a look-up
    /// pending) or of an account field (only with a party kind in txt(130)); other fields none.
    void ricercaIntervallo(int Index, qint16 KeyCode);
    /// Entering a field: its text selected, the document type "from" kept in msTxtEntrata
    /// unless a look-up of it is pending, an account in its editing form, the focus colour.
    void entraCampo(int Index);
    /// How a document-type field was left.
    struct UscitaTipoDoc
    {
        Variant campi;         ///< the type's "Dovestampo" and "Modello", as a list
        bool svuotato = false; ///< txt(10) emptied
        bool cambiato = false; ///< txt(10) changed, beyond letter case and blanks
    };
    /// Leaving a document-type field: decoded with its fields; txt(10) changed is copied into
    /// an empty txt(20), decoded there too; leaving txt(10) ends a pending look-up.
    UscitaTipoDoc esceTipoDoc(int Index);
    /// Leaving an account field: checked and decoded by the party kind, when there is one;
    /// the account "from" is always copied into "to".
    void esceConto(int Index);
    /// A number field (reference and document numbers txt(50) to txt(120), copies txt(160),
    /// invoices to print txt(230)) holds nothing or a whole number its value can take.
    bool numeroValido(int Index) const;
    /// Leaving a number field: red when it holds no number, else the normal background; no
    /// message.
    void esceNumero(int Index);
    /// Deletes the work list of the menu's user and of the program psProgramma.
    static void cancellaElencoLavoro(const QString &psProgramma);

    // Before a pre-print or a final print (FinestraSelezioneFatture_stampa.cpp).
    /// The print-date check (ControllaDataStampaOk of controlloDataStampa.h) on the sales
    /// registers of the prefix of the single work-list invoice, else of the prefix typed in
    /// txt(90), else of all. An error is shown (MsgErrfrm) and answers false.
    bool controllaDataStampa(const QString &psDataStampa, bool pbFatturaSingola,
                             const QString &psPrefissoSingola);
    /// The invoice header with its currency and its customer's account, the tables of the
    /// exchange-rate query.
    static const QString TabelleCambi;
    /// The exchange rates of the selection: the engine's store emptied, then one entry per
    /// currency outside the EU group ("Cee" not "S") among the invoices of psTabelle that the
    /// run selects (psDove: the engine's selection with "(Monete.Cee<>'S')"): the description,
    /// the rate the decode library knows at the print date with its date, or 0 and no date.
    /// With any entry the exchange-rate dialog follows; its rates go into the store and its
    /// "Aggiorna tutti i cambi" into obAggTuttiCambi. False, told to the user, when a rate is
    /// still 0.
    bool caricaCambi(MotoreFattureBase &motore, const QString &psTabelle, const QString &psDove);

    // Starting a run, the steps both windows share (FinestraSelezioneFatture_stampa.cpp).
    /// The ranges txt(10)/txt(20) to txt(140)/txt(150) and, with pbAgenti, txt(235)/txt(240)
    /// in ascending order; the first pair that is not shows its message in the system message
    /// box and answers false.
    bool intervalliCrescenti(bool pbAgenti);
    /// Each of the number fields holds a number (numeroValido); the first that does not shows
    /// its own message in the system message box, turns red and answers false.
    bool numeriValidi(std::initializer_list<int> campi);
    /// The rate row txt(220), when shown, holds a rate; else "Si prega di inserire il cambio"
    /// and false.
    bool cambioPresente();
    /// Document types, reference dates and numbers, document dates, party kind, prefix and
    /// document numbers from the fields into the engine.
    void impostaIntervalliDocumento(MotoreFattureBase &m);
    /// The accounts txt(140) and txt(150), each split into group, master and account.
    void impostaConti(MotoreFattureBase &m);
    /// The class, category and zone ranges, then the transport and pickup dates and times.
    void impostaClassiTrasporto(MotoreFattureBase &m);
    /// The index of the chosen option of the array into valore; unchanged when none is chosen.
    void leggiOpzione(const QString &nome, qint16 &valore) const;
    /// The print date: never after the working date; for a pre-print or a final print present
    /// and a valid date, not marked wrong and accepted by ControllaDataStampaOk. Each refusal
    /// has told the user.
    bool dataStampaAccettata(const vb::Date &ptData, qint16 piTipoSta);
    /// The window's own print-date check (the text of txt(170)).
    virtual bool ControllaDataStampaOk(const QString &psDataStampa) = 0;
    /// Rates of a pre-print or a final print: the single invoice's txt(220) under its currency
    /// with obAggTuttiCambi, else the window's CaricaCambi; false when that refused.
    bool impostaCambi(MotoreFattureBase &m, bool pbFatturaSingola, const QString &psMoneta);
    /// The window's collection of the selection's rates; false when a rate is missing.
    virtual bool CaricaCambi() = 0;
    /// After a final print of a work list whose "Ristampa" was hidden: only "Ristampa" is left,
    /// chosen. True when the options changed.
    bool lasciaSoloRistampa(bool pbSelDaFile, qint16 piTipoSta);

    QString msTxtEntrata;         ///< the document type "from" as entered, or before its look-up
    bool mbRicercaAperta = false; ///< a look-up opened from a document-type field is pending

    // The class, category and zone ranges chosen in the dialog (class elements 1 to 5).
    QStringList msClasseAttrDa = QStringList(6);
    QStringList msClasseAttrA = QStringList(6);
    QString msCatDa, msCatA, msZonDa, msZonA;

private:
    QHash<QString, QHash<int, QWidget *>> m_controlli;
};
