#pragma once

#include <QObject>
#include <QString>

/// Sends one e-mail: the caller fills the public members, calls a sending operation and reads
/// the outcome members. The SMTP route goes through the print library's client (InvioEmail)
/// and raises the four events of a send: progress, status, failure (with its reason in
/// osExplanation) and success. Outlook does not exist on this system: its route answers False.
/// The password never reaches a log or a message.
class scInviaEmail final : public QObject
{
    Q_OBJECT

public:
    explicit scInviaEmail(QObject *parent = nullptr);

    bool obDisplay = true; ///< Outlook route: show the message before sending
    QString osFrom;
    QString osTo;  ///< recipients, separated by ";"
    QString osCC;  ///< copy recipients
    QString osBCC; ///< blind-copy recipients
    QString osSubject;
    bool obRicRit = false; ///< Outlook route: ask for a delivery report
    bool obHtml = false;   ///< the body is HTML
    QString osTesto;
    QString osAllegati; ///< attachment paths separated by ";"
    bool obMsgErr = false;
    bool obMsgOk = false;
    qint32 olPercentCompete = 0;
    QString osExplanation; ///< reason of the failure
    qint16 oiRiuscito = 0; ///< 0 no outcome yet, -1 sent, 1 failed
    QString osStatus;
    QString osSMTPHost; ///< the server, optionally followed by ":" and the port
    QString osFromName;
    QString osToName;
    QString osCcName;
    QString osReplyTo;
    QString osSendUserName;
    QString osSendPassword;
    QString osPopServer;
    qint32 otMyEncodeType = 0; ///< kept for callers; the client chooses the encodings itself
    qint32 otPriority = 3;     ///< 1 highest, 3 normal, 5 lowest ("X-Priority")
    bool obReceipt = false;    ///< asks a read receipt
    bool obAuthLogin = true;   ///< log in to the SMTP server
    bool obPopLogin = false;   ///< POP login before sending: not available, the send fails

    /// Not available on this system: shows "Invio tramite Outlook non disponibile" and answers
    /// False; nothing is sent.
    bool InviaEmailOutlook(bool pbMousCLes);
    /// Sends over SMTP. True when the message was sent (oiRiuscito -1); False when it was not
    /// (oiRiuscito 1 and the reason in osExplanation).
    bool InviaEmailSendMail(bool pbMousCLes);
    /// Clears the outcome members; with pbInit also the SMTP settings (osSMTPHost to
    /// osPopServer, encoding, priority, receipt and login flags) back to their initial values.
    void AzzVarSendMail(bool pbInit);

Q_SIGNALS:
    void Progress(int percento);
    void Status(const QString &testo);
    void SendFailed(const QString &motivo);
    void SendSuccesful();

private:
    void mgSendMail_Progress(int percento);
    void mgSendMail_Status(const QString &testo);
    void mgSendMail_SendFailed(const QString &motivo);
    void mgSendMail_SendSuccesful();
    /// Why the members cannot make a message; "" when they can.
    QString controllaDati() const;
};
