#pragma once

#include "suite/ServizioInstallabile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vb {

/// Style flags of the system message box, as the legacy constants: buttons + icon + default.
enum MsgBoxStyle : int
{
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

/// Answers of the system message box.
enum MsgBoxResult : int
{
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

/// The answers a message-box style offers, in the order its buttons show (vbOK, vbCancel...).
QList<int> MsgBoxRisposte(int style);
/// The captions of a message-box style's buttons, in the same order ("OK", "Annulla", "Sì"...).
QStringList MsgBoxPulsanti(int style);
/// The answer of the button that has the focus when the box opens (vbDefaultButton2/3).
int MsgBoxRispostaPredefinita(int style);

} // namespace vb

/// One call of the message window: the message, one to three button captions and the layout
/// values, with the names and the usual values the callers pass (width 80 %, margin 600 twips,
/// focus on button 1). Fields not given stay std::nullopt.
struct MsgComArgs
{
    QString psLabel;
    QString psCom1;
    std::optional<QString> pvCom2;
    std::optional<QString> pvCom3; ///< used only together with pvCom2
    std::optional<QString> pvTitolo;
    int piLargForm = 80;  ///< greatest window width, per cent of the screen width
    bool pbSuona = false; ///< play the warning sound first
    int piLatiForm = 600; ///< side margin added to the text's width, twips
    std::optional<double> pvFontSize;
    int piComDefault = 1;          ///< button (from 1) that has the focus when the window opens
    std::optional<int> pvWidthCom; ///< width of every button, twips
    bool pbSempreTxt = false;      ///< always show the text in the scrolling text box

    /// The captions of the buttons shown: button 3 only when button 2 is given.
    QStringList pulsanti() const;
    /// The button that has the focus when the window opens: piComDefault when it names a
    /// button, else button 1.
    int pulsanteIniziale() const;
};

/// A file dialog's set-up. The filter keeps the legacy form "Descrizione|*.ext|Altro|*.a;*.b".
struct RichiestaFile
{
    QString titolo;
    QString filtro;
    int indiceFiltro = 1; ///< from 1
    QString cartellaIniziale;
    QString nomeFile; ///< suggested file name or path
    bool multiSelezione = false;
    bool confermaSovrascrittura = true; ///< save dialogs: ask before overwriting a file
};

/// A file dialog's answer: no files when the user cancelled.
struct RispostaFile
{
    QStringList file;
    int indiceFiltro = 0; ///< from 1; 0 when cancelled

    bool annullata() const { return file.isEmpty(); }
    QString primo() const { return file.value(0); }
};

/// One currency of the exchange-rate dialog: its code, description, the date of the proposed
/// rate (null when none is known) and the rate (0 when none is known).
struct RigaCambio
{
    QString moneta;
    QString descrizione;
    QDate data;
    double cambio = 0;
};

/// The exchange-rate dialog's rows and its check box "Aggiorna tutti i cambi", as asked and as
/// answered.
struct RichiestaCambi
{
    QString chiaveFinestra; ///< the calling window's key
    QList<RigaCambio> righe;
    bool aggiornaTutti = false;
};

/// Every message, question and file dialog of the program goes through the installed service:
/// the windows in the program, a scripted fake in tests, a JSON-lines log in whole runs
/// without a user (environment variable SC_MESSAGES_LOG naming a file).
class MessageService : public ServizioInstallabile<MessageService>
{
public:
    MessageService() = default;
    MessageService(const MessageService &) = delete;
    MessageService &operator=(const MessageService &) = delete;
    virtual ~MessageService();

    /// The message window: the number (1 to 3) of the button pressed, 0 when no button was
    /// pressed (a message window is already showing, or the window was closed).
    /// Callers treat 0 as "no", never as consent.
    virtual int msgCom(const MsgComArgs &args) = 0;
    /// The system message box: vbOK .. vbNo; 0 when closed without an answer.
    virtual int msgBox(const QString &prompt, int style, const std::optional<QString> &title) = 0;
    /// The system input box: the text typed, "" when cancelled.
    virtual QString inputBox(const QString &prompt, const std::optional<QString> &title,
                             const QString &defaultText) = 0;
    virtual RispostaFile apriFile(const RichiestaFile &richiesta) = 0;
    virtual RispostaFile salvaFile(const RichiestaFile &richiesta) = 0;
    /// A folder dialog: the chosen folder as the only file of the answer, starting from
    /// cartellaIniziale (or the folder of nomeFile); the filter and the file name are not used.
    virtual RispostaFile scegliCartella(const RichiestaFile &richiesta) = 0;
    /// The exchange-rate dialog: the rows come back in their order with the rates set, with
    /// the check box. The window closes only with every rate set; a service without a user
    /// answers the proposed rates, and the caller refuses a rate left at 0.
    virtual RichiestaCambi chiediCambi(const RichiestaCambi &richiesta) = 0;
    /// Whether a user is behind the service to answer its questions. An unattended run (the
    /// log, no service at all) answers every question alone, so loops that ask again until
    /// a user gives up must stop by themselves there.
    virtual bool utentePresente() const { return true; }

    /// A yes/no question in the message window ("&Sì", "&No"): true only when "&Sì" was pressed.
    bool domandaSiNo(const QString &testo, const std::optional<QString> &titolo = std::nullopt,
                     int piComDefault = 1);

    /// The service in use: the JSON-lines log when SC_MESSAGES_LOG names a file, else the
    /// installed one, else a service that shows nothing and answers "no button pressed".
    static MessageService &attivo();

    /// The title shown when a caller gives none: the application's title.
    static QString titolo(const std::optional<QString> &titolo);
};

/// The message window through the service, with the arguments in the legacy order.
int msgCom(const QString &psLabel, const QString &psCom1,
           const std::optional<QString> &pvCom2 = std::nullopt,
           const std::optional<QString> &pvCom3 = std::nullopt,
           const std::optional<QString> &pvTitolo = std::nullopt, int piLargForm = 80,
           bool pbSuona = false, int piLatiForm = 600,
           std::optional<double> pvFontSize = std::nullopt, int piComDefault = 1,
           std::optional<int> pvWidthCom = std::nullopt, bool pbSempreTxt = false);

namespace vb {

/// The system message box and input box through the service.
int MsgBox(const QString &prompt, int style = vbOKOnly,
           const std::optional<QString> &title = std::nullopt);
QString InputBox(const QString &prompt, const std::optional<QString> &title = std::nullopt,
                 const QString &defaultText = QString());

} // namespace vb
