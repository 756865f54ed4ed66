#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// An e-mail with the PDF of a print. Addresses may carry a display name
/// ("\"Centro\" <a@b.it>"); the recipients are bare addresses.
struct MessaggioEmail
{
    QString da;
    QString rispondiA;
    QStringList a;
    QString nomeA;   ///< display name of the recipients
    QStringList cc;  ///< copy recipients (header "Cc")
    QString nomeCc;  ///< display name of the first copy recipient
    QStringList ccn; ///< blind-copy recipients: envelope only, no header
    QString oggetto;
    QString testo;            ///< plain text, or HTML when it starts with "<"
    std::optional<bool> html; ///< forces HTML or plain text over the rule above
    QString cartellaImmagini; ///< images an HTML body names, sent inline by cid
    bool notifica = false;    ///< asks a read receipt (Disposition-Notification-To)
    QString allegato;         ///< the PDF
    QStringList allegati;     ///< further files, after the PDF, typed by their extension
    int priorita = 0;         ///< "X-Priority" 1 (highest) to 5 (lowest); 0 none
    QDateTime data = QDateTime::currentDateTime();
};

/// How to reach the SMTP server: smtps:// on port 465, smtp:// otherwise; TLS required with
/// ssl (STARTTLS on other ports), else used when the server offers it. Timeouts in seconds.
struct ImpostazioniSmtp
{
    QString server;
    int porta = 0; ///< 0: 25, or 465 with ssl
    bool ssl = false;
    QString login;
    QString password;
    QString caFile;
    int attesaConnessione = 30;
    int attesaTotale = 120;
};

struct EsitoInvio
{
    bool inviata = false;
    QString errore;    ///< the cause in the user's words, with the server's reply code if any
    QString dettaglio; ///< the server's refusal as it wrote it, or a local reason; never a password
};

/// Sends one e-mail over SMTP through libcurl's multi interface, polled in a local event loop
/// on the calling thread.
class InvioEmail final
{
public:
    /// avanzamento, when given, hears the share of the message sent (0 to 100) as it grows.
    EsitoInvio Invia(const MessaggioEmail &messaggio, const ImpostazioniSmtp &smtp,
                     const std::function<void(int percento)> &avanzamento = {});

    /// The message as sent (RFC 5322 with MIME parts, CRLF line ends); 75 when an attachment
    /// or an image cannot be read.
    static QByteArray Componi(const MessaggioEmail &messaggio);
    /// A text as RFC 2047 encoded words (UTF-8, base64), folded; CR and LF become blanks, so
    /// that a text can never start a header of its own.
    static QByteArray CodificaIntestazione(const QString &testo);
    /// Quoted-printable, lines of at most 76 characters, CRLF line ends.
    static QByteArray QuotedPrintable(const QString &testo);
    /// The bare address of "Nome <indirizzo>" or of an address alone.
    static QString Indirizzo(const QString &voce);
    /// The addresses of a list separated by ";" or ",", trimmed, empty items skipped; false
    /// when one of them is not fit for the envelope.
    static bool Indirizzi(const QString &elenco, QStringList &indirizzi);
    /// An address fit for the envelope: no CR or LF, one "@", no blanks or angle brackets.
    static bool IndirizzoValido(const QString &indirizzo);
    /// The cause of a failed sending in Italian, from curl's code (a CURLcode), the SMTP command
    /// the server refused last ("AUTH", "MAIL", "RCPT", "DATA"; empty when none) and the code
    /// of its refusal (0 when none).
    static QString Causa(int codiceCurl, const QString &comando, int codiceSmtp);
};
