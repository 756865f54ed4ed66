#pragma once

#include "suite/messages/MessageService.h"

#include <functional>

/// The program's message service: the message window (frmMsgCom) for messages, and the
/// toolkit's message box, input box and file dialogs for the rest, with Italian captions.
class WidgetMessageService final : public MessageService
{
public:
    int msgCom(const MsgComArgs &args) override;
    int msgBox(const QString &prompt, int style, const std::optional<QString> &title) override;
    QString inputBox(const QString &prompt, const std::optional<QString> &title,
                     const QString &defaultText) override;
    RispostaFile apriFile(const RichiestaFile &richiesta) override;
    RispostaFile salvaFile(const RichiestaFile &richiesta) override;
    RispostaFile scegliCartella(const RichiestaFile &richiesta) override;
    /// The exchange-rate dialog that the program's windows install (FrmInpCambi); error 91
    /// when none is installed.
    RichiestaCambi chiediCambi(const RichiestaCambi &richiesta) override;

    using DialogoCambi = std::function<RichiestaCambi(const RichiestaCambi &)>;
    /// Installs the exchange-rate dialog for every instance (an empty function removes it).
    static void impostaDialogoCambi(DialogoCambi dialogo);

    /// A legacy file filter ("Testo|*.txt|Tutti|*.*") as the toolkit's name filters
    /// ("Testo (*.txt)", "Tutti (*.*)"); several patterns split by ";" become one filter.
    static QStringList filtriFile(const QString &filtro);
};
