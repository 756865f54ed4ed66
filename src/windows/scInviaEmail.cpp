#include "windows/scInviaEmail.h"

#include "core/clessidra.h"
#include "suite/messages/MessageService.h"
#include "suite/print/email/InvioEmail.h"
#include "suite/util/Percorsi.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

/// Gives the caller's pointer back while a send works and the hourglass again at its end.
class PuntatoreInvio
{
public:
    explicit PuntatoreInvio(bool attivo)
        : m_attivo(attivo)
    {
        if (m_attivo)
            ImpostaClessidra(false);
    }
    ~PuntatoreInvio()
    {
        if (m_attivo)
            ImpostaClessidra(true);
    }
    PuntatoreInvio(const PuntatoreInvio &) = delete;
    PuntatoreInvio &operator=(const PuntatoreInvio &) = delete;

private:
    bool m_attivo;
};

void messaggio(const QString &testo)
{
    msgCom(testo, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt, 80, false, 600);
}

QString conNome(const QString &indirizzo, const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return indirizzo.trimmed();
    return u"\""_s + n + u"\" <"_s + InvioEmail::Indirizzo(indirizzo) + u">"_s;
}

} // namespace

scInviaEmail::scInviaEmail(QObject *parent)
    : QObject(parent)
{
    AzzVarSendMail(true);
}

void scInviaEmail::AzzVarSendMail(bool pbInit)
{
    olPercentCompete = 0;
    osExplanation.clear();
    oiRiuscito = 0;
    osStatus.clear();
    if (!pbInit)
        return;
    osSMTPHost.clear();
    osFromName.clear();
    osToName.clear();
    osCcName.clear();
    osReplyTo.clear();
    osSendUserName.clear();
    osSendPassword.clear();
    osPopServer.clear();
    otMyEncodeType = 0;
    otPriority = 3;
    obReceipt = false;
    obAuthLogin = true;
    obPopLogin = false;
}

bool scInviaEmail::InviaEmailOutlook(bool pbMousCLes)
{
    const PuntatoreInvio puntatore(pbMousCLes);
    messaggio(u"Invio tramite Outlook non disponibile"_s);
    return false;
}

QString scInviaEmail::controllaDati() const
{
    QStringList indirizzi;
    if (osSMTPHost.trimmed().isEmpty())
        return u"Server SMTP non impostato"_s;
    if (!InvioEmail::IndirizzoValido(InvioEmail::Indirizzo(osFrom)))
        return u"Indirizzo email del mittente non valido"_s;
    if (!InvioEmail::Indirizzi(osTo, indirizzi))
        return u"Indirizzo email del destinatario non valido"_s;
    if (indirizzi.isEmpty())
        return u"Indirizzo email del destinatario mancante"_s;
    if (!InvioEmail::Indirizzi(osCC, indirizzi) || !InvioEmail::Indirizzi(osBCC, indirizzi))
        return u"Indirizzo email in copia non valido"_s;
    if (obPopLogin)
        return u"Autenticazione POP prima dell'invio non disponibile"_s;
    return QString();
}

bool scInviaEmail::InviaEmailSendMail(bool pbMousCLes)
{
    const PuntatoreInvio puntatore(pbMousCLes);
    AzzVarSendMail(false);

    const QString errore = controllaDati();
    if (!errore.isEmpty()) {
        mgSendMail_SendFailed(errore);
        return false;
    }

    MessaggioEmail m;
    m.da = conNome(osFrom, osFromName);
    InvioEmail::Indirizzi(osTo, m.a);
    m.nomeA = osToName;
    InvioEmail::Indirizzi(osCC, m.cc);
    m.nomeCc = osCcName;
    InvioEmail::Indirizzi(osBCC, m.ccn);
    m.rispondiA = osReplyTo;
    m.oggetto = osSubject;
    m.testo = osTesto;
    m.html = obHtml;
    m.notifica = obReceipt;
    if (otPriority != 3)
        m.priorita = otPriority;
    // Every path of the list is attached, the first one included.
    for (const QString &voce : osAllegati.trimmed().split(u';', Qt::SkipEmptyParts)) {
        if (!voce.trimmed().isEmpty())
            m.allegati.append(percorsi::locale(voce.trimmed()));
    }

    ImpostazioniSmtp s;
    static const QRegularExpression conPorta(uR"(^(.*):(\d+)$)"_s);
    const QRegularExpressionMatch porta = conPorta.match(osSMTPHost.trimmed());
    s.server = porta.hasMatch() ? porta.captured(1) : osSMTPHost.trimmed();
    s.porta = porta.hasMatch() ? porta.captured(2).toInt() : 0;
    if (obAuthLogin) {
        s.login = osSendUserName;
        s.password = osSendPassword;
    }

    mgSendMail_Status(u"Invio a "_s + s.server + u" in corso"_s);
    const EsitoInvio esito =
        InvioEmail().Invia(m, s, [this](int percento) { mgSendMail_Progress(percento); });
    if (!esito.inviata) {
        mgSendMail_Status(u"Invio non riuscito"_s);
        mgSendMail_SendFailed(esito.errore.isEmpty() ? u"Invio non riuscito"_s : esito.errore);
        return false;
    }
    mgSendMail_Progress(100);
    mgSendMail_Status(u"Email spedita"_s);
    mgSendMail_SendSuccesful();
    return true;
}

void scInviaEmail::mgSendMail_Progress(int percento)
{
    olPercentCompete = percento;
    Q_EMIT Progress(percento);
}

void scInviaEmail::mgSendMail_Status(const QString &testo)
{
    osStatus = testo;
    Q_EMIT Status(testo);
}

void scInviaEmail::mgSendMail_SendFailed(const QString &motivo)
{
    osExplanation = motivo;
    oiRiuscito = 1;
    if (obMsgErr)
        messaggio(u"Invio email non riuscito: \r\n"_s + motivo);
    Q_EMIT SendFailed(motivo);
}

void scInviaEmail::mgSendMail_SendSuccesful()
{
    oiRiuscito = -1;
    if (obMsgOk)
        messaggio(u"Email spedita"_s);
    Q_EMIT SendSuccesful();
}
