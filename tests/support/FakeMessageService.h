#pragma once

#include "suite/messages/MessageService.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

/// A message service that scripts the answers and records every message. It installs itself
/// for its lifetime (the service installed before comes back afterwards).
///
/// Answers come from queues, one per kind of answer: numbers for msgCom and MsgBox, texts for
/// InputBox, files for the file dialogs. With an empty queue a message gets the button that
/// has the focus when the window opens (msgCom, MsgBox), the default text (InputBox) or a
/// cancelled dialog.
class FakeMessageService final : public MessageService
{
public:
    /// One message as asked and answered.
    struct Messaggio
    {
        QString tipo; ///< "msgCom", "MsgBox", "InputBox", "ApriFile", "SalvaFile", "ScegliCartella"
        QString titolo;
        QString testo;
        QStringList pulsanti;
        int stile = 0;            ///< MsgBox style
        int pulsanteIniziale = 0; ///< msgCom: the focused button; MsgBox: the default answer
        QString risposta;         ///< the answer given, as text
        MsgComArgs args;          ///< msgCom: the call as made
        RichiestaFile richiesta;  ///< file dialogs: the set-up
        RichiestaCambi cambi;     ///< exchange-rate dialog: the rows as asked
    };

    FakeMessageService();
    ~FakeMessageService() override;

    /// The next answer of msgCom or MsgBox (0 stands for "a message is already showing").
    FakeMessageService &rispondi(int risposta);
    FakeMessageService &rispondiTesto(const QString &testo);
    FakeMessageService &rispondiFile(const RispostaFile &file);
    /// The next answer of the exchange-rate dialog: the rates of its rows in order (rows
    /// beyond the list keep their proposed rate) and the check box. Without one the proposed
    /// rates come back.
    FakeMessageService &rispondiCambi(const QList<double> &cambi, bool aggiornaTutti = false);

    /// Called with each msgCom and MsgBox as it is shown, while the caller waits for it.
    std::function<void(const Messaggio &)> mostrato;

    const QList<Messaggio> &messaggi() const { return m_messaggi; }
    /// The texts of every message, in order.
    QStringList testi() const;
    /// Answers still queued (a test that scripts more than is asked can check it).
    qsizetype risposteNonUsate() const;
    void azzera();

    int msgCom(const MsgComArgs &args) override;
    int msgBox(const QString &prompt, int style, const std::optional<QString> &title) override;
    QString inputBox(const QString &prompt, const std::optional<QString> &title,
                     const QString &defaultText) override;
    RispostaFile apriFile(const RichiestaFile &richiesta) override;
    RispostaFile salvaFile(const RichiestaFile &richiesta) override;
    /// Answered from the same queue as the file dialogs.
    RispostaFile scegliCartella(const RichiestaFile &richiesta) override;
    /// Recorded as "Cambi", its text one line "code description date rate" per row.
    RichiestaCambi chiediCambi(const RichiestaCambi &richiesta) override;
    /// Whether the run has a user behind it: true unless the test says otherwise.
    bool utentePresente() const override { return m_utentePresente; }
    FakeMessageService &impostaUtentePresente(bool presente)
    {
        m_utentePresente = presente;
        return *this;
    }

private:
    RispostaFile file(const char *tipo, const RichiestaFile &richiesta);

    MessageService *m_precedente = nullptr;
    bool m_utentePresente = true;
    QQueue<int> m_numeri;
    QQueue<QString> m_testi;
    QQueue<RispostaFile> m_file;
    QQueue<std::pair<QList<double>, bool>> m_cambi;
    QList<Messaggio> m_messaggi;
};
