/*
 * Provides the answers and captions of the legacy message-box styles, the free functions that
 * route messages to the service in use, and the choice of that service. attivo is consulted on
 * every call: the environment variable picks a shared log service, else the installed service is
 * used, else a silent fallback that logs only the kind of message. The fallback answers 0, an
 * empty result or the request unchanged. The MsgComArgs helpers decide which buttons show and
 * which has the focus, and the log service relies on them to answer without a user.
 */
#include "suite/messages/MessageService.h"

#include "suite/logging.h"
#include "suite/messages/ImpostazioniMessaggi.h"
#include "suite/messages/LogMessageService.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace vb {

QList<int> MsgBoxRisposte(int style)
{
    // Only the low three bits choose the buttons, so icon and default-button bits are ignored;
    // values 6 and 7 fall to OK only.
    switch (style & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

QStringList MsgBoxPulsanti(int style)
{
    QStringList pulsanti;
    // Captions follow the order of the answers, so index i of both lists is the same button.
    for (int risposta : MsgBoxRisposte(style)) {
        switch (risposta) {
        case vbOK:
            pulsanti << u"OK"_s;
            break;
        case vbCancel:
            pulsanti << u"Annulla"_s;
            break;
        case vbAbort:
            pulsanti << u"&Interrompi"_s;
            break;
        case vbRetry:
            pulsanti << u"&Riprova"_s;
            break;
        case vbIgnore:
            pulsanti << u"&Ignora"_s;
            break;
        case vbYes:
            pulsanti << u"&Sì"_s;
            break;
        case vbNo:
            pulsanti << u"&No"_s;
            break;
        }
    }
    return pulsanti;
}

int MsgBoxRispostaPredefinita(int style)
{
    const QList<int> risposte = MsgBoxRisposte(style);
    // Bits 8 to 11 give a zero-based index: vbDefaultButton3 (512) gives 2, which with vbYesNo
    // lies past its two answers.
    const int indice = (style & 0xF00) / 256;
    // A default button beyond the style's buttons leaves the first one, as the system box does.
    return indice < risposte.size() ? risposte.at(indice) : risposte.first();
}

int MsgBox(const QString &prompt, int style, const std::optional<QString> &title)
{
    return MessageService::attivo().msgBox(prompt, style, title);
}

QString InputBox(const QString &prompt, const std::optional<QString> &title,
                 const QString &defaultText)
{
    return MessageService::attivo().inputBox(prompt, title, defaultText);
}

} // namespace vb

QStringList MsgComArgs::pulsanti() const
{
    // Button 1 is always listed, even with an empty caption; button 3 is dropped when button 2 is
    // absent.
    QStringList captions{psCom1};
    if (pvCom2) {
        captions << *pvCom2;
        if (pvCom3)
            captions << *pvCom3;
    }
    return captions;
}

int MsgComArgs::pulsanteIniziale() const
{
    const int count = int(pulsanti().size());
    // An out-of-range focus falls back to 1: piComDefault 0, or 3 with two captions, both give 1.
    return piComDefault >= 1 && piComDefault <= count ? piComDefault : 1;
}

namespace {

/// Used when no service is installed (engine tests, tools): nobody can answer, so nothing is
/// shown and every question gets "no button pressed".
class NessunUtenteMessageService final : public MessageService
{
public:
    bool utentePresente() const override { return false; }
    int msgCom(const MsgComArgs &) override
    {
        avvisa("msgCom");
        return 0;
    }
    int msgBox(const QString &, int, const std::optional<QString> &) override
    {
        avvisa("MsgBox");
        return 0;
    }
    QString inputBox(const QString &, const std::optional<QString> &, const QString &) override
    {
        avvisa("InputBox");
        return QString();
    }
    RispostaFile apriFile(const RichiestaFile &) override
    {
        avvisa("ApriFile");
        return {};
    }
    RispostaFile salvaFile(const RichiestaFile &) override
    {
        avvisa("SalvaFile");
        return {};
    }
    RispostaFile scegliCartella(const RichiestaFile &) override
    {
        avvisa("ScegliCartella");
        return {};
    }
    RichiestaCambi chiediCambi(const RichiestaCambi &richiesta) override
    {
        avvisa("Cambi");
        return richiesta;
    }

private:
    // The text itself may name customers: only the kind is logged.
    static void avvisa(const char *tipo)
    {
        qCWarning(lcSuite) << "no message service installed: unanswered" << tipo;
    }
};

} // namespace

MessageService::~MessageService()
{
    rimuovi(this);
}

bool MessageService::domandaSiNo(const QString &testo, const std::optional<QString> &titolo,
                                 int piComDefault)
{
    MsgComArgs args;
    args.psLabel = testo;
    args.psCom1 = u"&Sì"_s;
    args.pvCom2 = u"&No"_s;
    args.pvTitolo = titolo;
    args.piComDefault = piComDefault;
    // Button 1 is "&Sì", so only answer 1 counts as yes; 0 (closed) and 2 both give false.
    return msgCom(args) == 1;
}

MessageService &MessageService::attivo()
{
    // The variable is read on every call, so setting or clearing it mid-run switches services. The
    // one static log instance is shared, and only its file name is reset, while its queued file
    // answers persist.
    const QString logFile = qEnvironmentVariable(LogMessageService::VariabileAmbiente);
    if (!logFile.isEmpty()) {
        static LogMessageService log;
        log.impostaFile(logFile);
        return log;
    }
    // The installed service is used only when the variable is unset or empty.
    if (MessageService *service = installato())
        return *service;
    // The fallback is a function-local static, built on first need and shared by all later calls.
    static NessunUtenteMessageService nessuno;
    return nessuno;
}

QString MessageService::titolo(const std::optional<QString> &titolo)
{
    if (titolo)
        return *titolo;
    const QString &applicazione = impostazioniMessaggi().titoloApplicazione;
    // A given title wins even when it is empty; otherwise the configured title is used, and the
    // application name only when that is empty too.
    return applicazione.isEmpty() ? QCoreApplication::applicationName() : applicazione;
}

int msgCom(const QString &psLabel, const QString &psCom1, const std::optional<QString> &pvCom2,
           const std::optional<QString> &pvCom3, const std::optional<QString> &pvTitolo,
           int piLargForm, bool pbSuona, int piLatiForm, std::optional<double> pvFontSize,
           int piComDefault, std::optional<int> pvWidthCom, bool pbSempreTxt)
{
    MsgComArgs args;
    args.psLabel = psLabel;
    args.psCom1 = psCom1;
    args.pvCom2 = pvCom2;
    args.pvCom3 = pvCom3;
    args.pvTitolo = pvTitolo;
    args.piLargForm = piLargForm;
    args.pbSuona = pbSuona;
    args.piLatiForm = piLatiForm;
    args.pvFontSize = pvFontSize;
    args.piComDefault = piComDefault;
    args.pvWidthCom = pvWidthCom;
    args.pbSempreTxt = pbSempreTxt;
    // Every argument is copied into the struct, so the service sees the same fields as a direct
    // MsgComArgs call.
    return MessageService::attivo().msgCom(args);
}
