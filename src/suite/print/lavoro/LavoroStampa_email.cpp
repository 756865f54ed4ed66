// The e-mail of an automatic PDF: sent once the PDF is in place, its outcome in the job's named
// values "EmailStato", "EmailError" and "EmailErr", and one line in the log "EmailFileLog".

#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/print/email/InvioEmail.h"
#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/ValoreVero.h"
#include "suite/print/logging.h"
#include "suite/util/Percorsi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString unaRiga(QString testo)
{
    static const QRegularExpression aCapo(u"[\\r\\n]+"_s);
    return testo.replace(aCapo, u" "_s);
}

// Appends one line to the e-mail log; a log that cannot be written never stops the print.
void scriviLog(const QString &file, const QString &riga)
{
    if (file.trimmed().isEmpty())
        return;
    const QString percorso = percorsi::locale(file.trimmed());
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)
        || f.write((riga + u"\r\n"_s).toUtf8()) < 0)
        qCWarning(lcPrint) << "E-mail log not written:" << percorso << f.errorString();
}

/// The sender as the message shows it: the address with its own display name, else with the
/// options' "EmailCentro" as display name when that is set.
QString mittente(const QString &voce, const QString &nome)
{
    const qsizetype lt = voce.indexOf(u'<');
    QString proprio = lt > 0 ? voce.left(lt).trimmed() : QString();
    if (proprio.size() >= 2 && proprio.startsWith(u'"') && proprio.endsWith(u'"'))
        proprio = proprio.mid(1, proprio.size() - 2).trimmed();
    if (!proprio.isEmpty() || nome.trimmed().isEmpty())
        return voce;
    return u'"' + nome.trimmed() + u"\" <"_s + InvioEmail::Indirizzo(voce) + u'>';
}

} // namespace

void LavoroStampa::inviaEmail(const QString &pdf)
{
    OpzioniStampa *o = Opzioni();
    if (!o)
        return;
    auto testo = [o](const char16_t *nome) {
        return o->ValoreOpzione(QString::fromUtf16(nome)).toText();
    };

    const QString elenco = testo(u"EmailTo").trimmed();
    QStringList destinatari;
    const bool validi = InvioEmail::Indirizzi(elenco, destinatari);

    QString errore;
    QString dettaglio; // what the server answered, for the log only
    if (destinatari.isEmpty()) {
        errore = u"Indirizzo email del destinatario mancante"_s;
    } else if (!validi) {
        errore = u"Indirizzo email non valido"_s;
    } else if (!InvioEmail::IndirizzoValido(InvioEmail::Indirizzo(testo(u"EmailInd")))) {
        errore = u"Indirizzo email del mittente non valido"_s;
    } else if (const QString risposta = testo(u"EmailReplay");
               !risposta.trimmed().isEmpty()
               && !InvioEmail::IndirizzoValido(InvioEmail::Indirizzo(risposta))) {
        errore = u"Indirizzo email per la risposta non valido"_s;
    } else if (testo(u"EmailLogin").isEmpty() || testo(u"EmailPwd").isEmpty()) {
        // The progress window asks them and applies them to the options again.
        if (!FormProgresso() || !FormProgresso()->ChiediEmailLogPwd()
            || testo(u"EmailLogin").isEmpty() || testo(u"EmailPwd").isEmpty())
            errore = u"Login o password per l'invio dell'email mancanti"_s;
    }

    if (errore.isEmpty()) {
        MessaggioEmail m;
        m.da = mittente(testo(u"EmailInd"), testo(u"EmailCentro"));
        m.rispondiA = testo(u"EmailReplay");
        m.a = destinatari;
        m.nomeA = testo(u"EmailToName");
        m.oggetto = testo(u"EmailOggetto");
        m.testo = testo(u"EmailTesto");
        Variant immagini;
        LeggiValoreLavoro(u"DirImgEmail"_s, 12, immagini);
        m.cartellaImmagini = percorsi::locale(immagini.toText());
        m.notifica = ValoreVero(o->ValoreOpzione(u"EmailFlagNotifica"_s));
        m.allegato = pdf;
        ImpostazioniSmtp s;
        s.server = testo(u"EmailServerSMTP").trimmed();
        s.porta = testo(u"EmailNumPorta").trimmed().toInt();
        s.ssl = testo(u"EmailUsaSSL").trimmed().compare(u"S"_s, Qt::CaseInsensitive) == 0;
        s.login = testo(u"EmailLogin");
        s.password = testo(u"EmailPwd");
        s.caFile = percorsi::locale(testo(u"EmailCaFile").trimmed());
        if (s.server.isEmpty()) {
            errore = u"Server SMTP non impostato"_s;
        } else {
            const EsitoInvio esito = InvioEmail().Invia(m, s);
            if (!esito.inviata) {
                errore = esito.errore.isEmpty() ? u"Invio non riuscito"_s : esito.errore;
                dettaglio = esito.dettaglio;
            }
        }
    }

    const QString riga = QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s) + u" | "_s
                         + unaRiga(testo(u"EmailLogTestoOgg")) + u" | "_s
                         + unaRiga(testo(u"EmailLogTestoName")) + u" | "_s + unaRiga(elenco)
                         + u" | "_s
                         + (errore.isEmpty() ? u"INVIATA"_s : u"ERRORE: "_s + unaRiga(errore))
                         + (dettaglio.isEmpty() ? QString() : u" - "_s + unaRiga(dettaglio));
    scriviLog(testo(u"EmailFileLog"), riga);

    if (errore.isEmpty()) {
        ImpostaValoreLavoro(u"EmailStato"_s, 12, Variant(u"S"_s));
        return;
    }
    qCWarning(lcPrint) << "E-mail not sent:" << errore;
    Variant errori;
    LeggiValoreLavoro(u"EmailErr"_s, 12, errori);
    ImpostaValoreLavoro(u"EmailStato"_s, 12, Variant(u"N"_s));
    ImpostaValoreLavoro(u"EmailError"_s, 12, Variant(errore));
    ImpostaValoreLavoro(u"EmailErr"_s, 12, Variant(qint32(errori.toDoubleOr0()) + 1));
    Variant mostra;
    LeggiValoreLavoro(u"EmailErrMsg"_s, 12, mostra);
    if (ValoreVero(mostra))
        msgCom(u"Errore nell'invio dell'email a "_s + unaRiga(elenco) + u": "_s + errore, u"&Ok"_s);
}
