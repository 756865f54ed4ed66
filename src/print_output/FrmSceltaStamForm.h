#pragma once

#include "ui_common/FormContratto.h"
#include "ui_common/tastiera.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>

class GestRecordset;
class OpzioniStampa;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRectF;
class QLabel;
class QRadioButton;
class QTableWidget;

/// The print destination window "Scelta della modalità di stampa e del Formato di Stampa": one
/// program-wide instance, created at start-up and loaded by the prints that use it. It edits in
/// place the print options it is handed (ogOpzSta): print type (proportional "L" or fixed-pitch
/// "M"), destination (0 printer, 1 screen, 2 file, 3 fixed-pitch output), the options of each,
/// the printer, tray and model. Every click writes into the options at once.
///
/// The print window uses it in this order: Carica, set ogOpzSta, oiQualeEmail, osDescEmail(1..4)
/// and oiEmailTuttiSost, CompilaForm(false), VisDecodOk and, only when that is true, show it
/// modally; then read back oiQualeEmail and oiEmailTuttiSost.
///
/// Controls keep their legacy names as objectName, arrays by the "Index" property.
class FrmSceltaStamForm : public FormContratto, public GestoreTastiForm
{
    Q_OBJECT

public:
    explicit FrmSceltaStamForm(QWidget *parent = nullptr);
    ~FrmSceltaStamForm() override;

    // Public members.
    OpzioniStampa *ogOpzSta = nullptr; ///< the print options being edited (not owned)
    qint16 oiRichDatiEmail = 0;        ///< 1000: the window only asks the e-mail login data
    bool obChiediEmailTo = false;      ///< ask for the recipient of the e-mail
    qint16 oiQualeEmail = -1;          ///< which of the customer's e-mail addresses (1 to 4)
    qint16 oiEmailTuttiSost = -1;      ///< 1 "Valido per tutti", 2 "Valore predefinito"
    /// The description of the customer's e-mail address i (1 to 4; 0 is kept too). Error 9 for
    /// an index outside 0 to 4.
    QString osDescEmail(int i) const;
    void osDescEmail(int i, const QString &valore);

    /// Fills the printer grids, their count and the model grids of the print (label models
    /// when pbEtichette).
    void CompilaForm(bool pbEtichette);
    /// Refreshes every control from the options; false, after its message, while a print runs.
    bool VisDecodOk();
    /// Shows the current destination in labStaAttuale; the fixed-pitch frame's option 3 reads
    /// DidascaliaFileFisso instead of "&Stampante" while its output is a file.
    void VisStaAttuale();
    static inline const QString DidascaliaFileFisso = QStringLiteral("File a caratteri &fissi");
    /// Refills the tray list for the chosen printer and selects the chosen tray.
    void ImpostaCboCassetti();

    // The PDF and e-mail settings panel PicPdfEmail.
    /// Asks for the e-mail login data with the panel alone, as a modal dialog (oiRichDatiEmail
    /// 1000 set by the caller): true unless the user cancelled.
    bool RichDatiEmail();
    /// Reads the settings into the panel and writes the panel back into the settings and the
    /// print options.
    void MostraIniPE();
    void AggIniPE();
    /// The body of the save and delete request from the panel's save marks (67 characters).
    QString SalvaCancIniPE() const;
    /// True when the item belongs to each sending configuration.
    bool IndInVet(int piVoce) const;
    /// Sets the save marks (never those of items 3, 5 and 17; selecting never marks a password).
    void PESelDeselSalOpz(bool pbSelez);
    /// Validates the panel: invalid boxes, then SSL with "See" and an existing tunnel folder in
    /// every configuration. Shows the first failure.
    bool CtrlTxtValidi();
    /// Shows the current recipient's box, and with pbAggCob selects it in CboEmailToNum.
    void MostraEmailToCor(bool pbAggCob);
    /// Shows the active configuration, and with pbAggCob selects it in CboEmailTipoNum.
    void MostraEmailTipoCor(bool pbAggCob);
    void ComParIniPE_Click();
    void ComPEOk_Click();
    void ComPEAnnulla_Click();
    void ComPESalva_Click();
    void ComPECanc_Click();
    void ComPERileggi_Click();
    void ComPeDatiCor_Click();
    void ComPESel_Click() { PESelDeselSalOpz(true); }
    void ComPEDesel_Click() { PESelDeselSalOpz(false); }
    void CboEmailTipoNum_Click();
    void CboEmailToNum_Click();
    void ComCerca_Click(int Index);
    void ComHlp_Click(int Index);
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    /// The text of the panel's box txt(Index), and its setting.
    QString testoTxt(int Index) const;
    void impostaTxt(int Index, const QString &testo);

    /// The look-up of the recipient box: nothing for other boxes and keys.
    void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift) override;

    // Handlers of the controls (connected to their signals).
    void OptTipoStampa_Click(int Index);
    void OptStampaSu_Click(int Index);
    void OptSepCampi_Click(int Index);
    void OptDelimStr_Click(int Index);
    void CheForzaVert_Click();
    void CheNumNoForm_Click();
    void ComOpz_Click(int Index);
    void ComUsaDef_Click(int Index);
    void Fra_DblClick(int Index);
    void CobQualeEmail_Click();
    void cobEmailTuttiSost_Click();
    void ComChiudi_Click();
    void GriPri_Click();
    void GriPri_KeyDown(int KeyCode, int Shift);
    void cboCassetti_Click();
    void griPorte_Click();
    void GriModelliLas_Click();
    void GriModelliMod_Click();
    void ComSalvaDef_Click();
    void ComCancDef_Click();
    /// The shared key handling; then Enter on the printer grid chooses its row, as the grid's
    /// own key-down handler.
    void Form_KeyDown(int &KeyCode, int &Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    /// Runs each time the window becomes active (here: each time it is shown).
    void Form_Activate();

    /// The query of the print's models in a model table, in code order when ordina.
    static QString QueryModelli(const QString &tabella, const QString &sezione, bool ordina);

    /// True when the spreadsheet format can be written: the .xlsx writer is always there.
    static bool EsisteExcel();

    /// The control with that name and index (-1 outside an array); nullptr when none.
    QWidget *controllo(const QString &nome, int Index = -1) const;
    QRadioButton *opzione(const QString &nome, int Index) const;
    QTableWidget *griglia(const QString &nome) const;
    /// The rows of a grid below its heading, each as its cells joined by a tab.
    QStringList righeGriglia(const QString &nome) const;
    /// The list of printers without trays, as the load normalised it.
    QString stampantiNoCassetti() const { return m_stampantiNoCassetti; }

protected:
    void Form_Load() override;
    void Form_Unload(qint16 &Cancel) override;
    /// The title-bar close unloads the window and keeps the program-wide instance.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    /// The preview size dialog frmVStaPar, shown modally with its scroll bar at piVsbProp and its
    /// check box at piCheMemVid; both hold the dialog's values when it returns.
    virtual void MostraGrandezzaVideo(int &piVsbProp, int &piCheMemVid);

private:
    void creaControlli();
    /// The controls as designed: the first print type and destinations chosen and enabled, the
    /// panel hidden, the grids empty.
    void statoIniziale();
    /// An option button of a "Stampa su: " frame.
    struct OpzioneStampaSu
    {
        int Index;
        QString caption;
    };
    /// The printer grid, its "Stampante predefinita" button and its "Stampa su: " frame with its
    /// two destinations, the first selected.
    QTableWidget *creaParteStampante(QWidget *fra, const QString &nomeGriglia, int indiceDefault,
                                     int indiceFrame, const OpzioneStampaSu (&opzioni)[2]);
    /// A frame of the array nome (its double-click reaches Fra_DblClick for "Fra").
    QGroupBox *creaFrame(QWidget *padre, const QString &caption, int Index, const QRectF &twips,
                         const QString &nome = QStringLiteral("Fra"));
    void creaTipoLaser(QWidget *fra);
    void creaTipoAghi(QWidget *fra);
    void creaOpzioniFile(QWidget *fra);
    void creaPannelloPdfEmail(QWidget *pic);
    void creaConfigurazioneEmail(QWidget *pic, int k);
    /// A check box of the array nome.
    QCheckBox *creaCheck(QWidget *padre, const QString &nome, int Index, const QString &caption,
                         double left, double top, double width);
    /// A text box txt(Index) with its caption on the left.
    QWidget *creaTxt(QWidget *padre, int Index, const QString &caption, double left, double top,
                     double larghezzaCaption, double width);
    bool segnata(int Index) const;
    bool spuntata(const QString &nome, int Index) const;
    void impostaSpunta(const QString &nome, int Index, bool valore);
    QWidget *registra(QWidget *w, const QString &nome, int Index = -1);
    /// A check box or option button of the array nome, one line high.
    template <typename Pulsante>
    Pulsante *creaPulsante(QWidget *padre, const QString &nome, int Index, const QString &caption,
                           double left, double top, double width);
    QRadioButton *creaOpzione(QWidget *fra, const QString &nome, int Index, const QString &caption,
                              double left, double top, double width);
    QTableWidget *creaGriglia(QWidget *fra, const QString &nome, const QStringList &intestazione,
                              double left, double top, double width, double height);
    /// Selects the option button (none when Index is -1) and runs its handler as a click would.
    void selezionaOpzione(const QString &nome, int Index);
    void impostaCheck(QCheckBox *casella, bool valore);

    OpzioniStampa &opzioni() const;
    void MostraFrameOpzioni(int Index);
    void MostraOpzVideo();
    void MostraOpzFile();
    void MostraFileFisso();
    void ScegliStampante(bool pbDefault);
    void scegliModello(QTableWidget *griglia);
    /// Gives the print type back the model last chosen for it, selected in its grid.
    void ripristinaModello(int tipo);
    void riempiGrigliaStampanti(QTableWidget *griglia, const QStringList &nomi,
                                const QStringList &porte);
    void riempiGrigliaModelli(const QString &chiave, QTableWidget *griglia);

    QHash<QString, QHash<int, QWidget *>> m_controlli;
    std::unique_ptr<GestRecordset> m_rsModelli; ///< the model queries, while CompilaForm runs
    std::array<QString, 5> m_osDescEmail;
    qint16 m_emailTipoNum = 1; ///< the active e-mail configuration, 1 to 3
    qint16 m_emailToNum = 0;   ///< the current recipient, 1 to 3
    bool m_numerata = false;   ///< the configurations use their own keys
    qint16 miQualeEmail = -1;
    qint16 miEmailTuttiSost = -1;
    int m_riempimento = 0; ///< -1 while VisDecodOk fills the window
    bool m_ridimensionata = false;
    QString m_tabellaLaser = QStringLiteral("StaLasTes");
    QString m_tabellaAghi = QStringLiteral("StaModTes");
    QString m_stampantiNoCassetti;
    /// The per-configuration items of the PDF and e-mail settings.
    std::array<int, 13> m_voceConfigurazione{};
    /// The model (code, description) last chosen for each print type, proportional first: a
    /// print type chosen again takes its model back.
    std::array<std::pair<QString, QString>, 2> m_modelloTipo;
};

/// The program's print destination window, created (not loaded) when there is none.
FrmSceltaStamForm &FormSceltaStampa();

/// Makes the program's destination window the one that asks for the e-mail login data
/// (FinestraDatiEmail, which ChiediDatiEmail uses), for the whole run.
void InstallaFinestraDatiEmail();
