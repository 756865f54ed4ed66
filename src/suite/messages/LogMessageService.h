#pragma once

#include "suite/messages/MessageService.h"

#include <QStringList>

class QJsonObject;

/// The message service of whole runs without a user: each message becomes one JSON line in a
/// file (kind, title, text, buttons, answer) and is answered with the button that has the focus
/// when the window opens, so that a run never waits. Chosen when the environment variable
/// SC_MESSAGES_LOG names the file.
class LogMessageService final : public MessageService
{
public:
    static constexpr const char *VariabileAmbiente = "SC_MESSAGES_LOG";

    explicit LogMessageService(const QString &file = QString());

    void impostaFile(const QString &file) { m_file = file; }
    const QString &file() const { return m_file; }

    int msgCom(const MsgComArgs &args) override;
    int msgBox(const QString &prompt, int style, const std::optional<QString> &title) override;
    QString inputBox(const QString &prompt, const std::optional<QString> &title,
                     const QString &defaultText) override;
    /// The suggested file when it exists, else cancelled.
    RispostaFile apriFile(const RichiestaFile &richiesta) override;
    /// The suggested file (in the start folder when it names no folder); cancelled when none.
    RispostaFile salvaFile(const RichiestaFile &richiesta) override;
    /// The name that the next file dialog answers, open or save, as a user types it: taken
    /// instead of the suggested file (in the start folder when it names no folder), with the
    /// filter the dialog proposes. The test actions' "file" sets it.
    void rispondiFile(const QString &nome) { m_risposteFile.append(nome); }
    /// The start folder when it exists, else cancelled.
    RispostaFile scegliCartella(const RichiestaFile &richiesta) override;
    /// The rows logged, answered with the proposed rates.
    RichiestaCambi chiediCambi(const RichiestaCambi &richiesta) override;
    /// Nobody reads the log while the run goes on.
    bool utentePresente() const override { return false; }

    /// Writes one line of the caller's own kind (a window that does not go through this
    /// service): the object should hold "kind", "title", "text", "buttons" and "answer" as the
    /// other lines do.
    void scriviRiga(const QJsonObject &riga) const { scrivi(riga); }

private:
    void scrivi(const QJsonObject &riga) const;
    RispostaFile rispostaFile(const char *tipo, const RichiestaFile &richiesta, bool deveEsistere);

    QString m_file;
    QStringList m_risposteFile;
};
