#include "suite/print/email/InvioEmail.h"

#include "runtime/VbError.h"
#include "suite/print/logging.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr long ErrPercorso = 75;
/// An address of a header that is not one: it could end the header and start another.
constexpr long ErrIndirizzoIntestazione = 5;

QString senzaACapo(QString testo)
{
    testo.replace(u"\r\n"_s, u" "_s);
    testo.replace(u'\r', u' ');
    testo.replace(u'\n', u' ');
    return testo;
}

bool ascii(const QString &testo)
{
    for (QChar c : testo) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

// "Nome" <indirizzo>, the name encoded when it needs to be.
QByteArray voceIndirizzo(const QString &voce, const QString &nomeForzato = QString())
{
    const QString indirizzo = InvioEmail::Indirizzo(voce);
    // Every address of a header is checked as the recipient's is: a line break (or any blank)
    // in it would let the value add headers of its own.
    if (!InvioEmail::IndirizzoValido(indirizzo))
        vb::raise(ErrIndirizzoIntestazione, u"InvioEmail"_s,
                  u"Indirizzo email non valido: "_s + senzaACapo(indirizzo));
    QString nome = nomeForzato;
    if (nome.isEmpty()) {
        const qsizetype lt = voce.indexOf(u'<');
        if (lt > 0)
            nome = voce.left(lt).trimmed();
    }
    if (nome.startsWith(u'"') && nome.endsWith(u'"') && nome.size() >= 2)
        nome = nome.mid(1, nome.size() - 2);
    nome = senzaACapo(nome).trimmed();
    if (nome.isEmpty())
        return indirizzo.toUtf8();
    return InvioEmail::CodificaIntestazione(nome) + " <" + indirizzo.toUtf8() + '>';
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        vb::raise(ErrPercorso, u"InvioEmail"_s, percorso + u": "_s + f.errorString());
    return f.readAll();
}

QByteArray base64Righe(const QByteArray &dati)
{
    const QByteArray b = dati.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

// A file name parameter: plain when ASCII, else RFC 2231.
QByteArray parametroNome(const QByteArray &parametro, const QString &nome)
{
    if (ascii(nome) && !nome.contains(u'"') && !nome.contains(u'\\'))
        return parametro + "=\"" + nome.toLatin1() + '"';
    return parametro + "*=UTF-8''" + QUrl::toPercentEncoding(nome);
}

QByteArray dataRfc5322(const QDateTime &data)
{
    static const char *const giorni[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const mesi[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate g = data.date();
    const QTime t = data.time();
    const int offset = data.offsetFromUtc() / 60;
    return QString::asprintf("%s, %d %s %04d %02d:%02d:%02d %c%02d%02d", giorni[g.dayOfWeek() - 1],
                             g.day(), mesi[g.month() - 1], g.year(), t.hour(), t.minute(),
                             t.second(), offset < 0 ? '-' : '+', std::abs(offset) / 60,
                             std::abs(offset) % 60)
        .toLatin1();
}

struct Immagine
{
    QString cid;
    QString percorso;
};

// The HTML with the images found in the folder named by cid, and those images.
QString immaginiHtml(const QString &html, const QString &cartella, QList<Immagine> &immagini)
{
    if (cartella.isEmpty())
        return html;
    static const QRegularExpression src(uR"((src\s*=\s*)(["'])([^"']+)\2)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    QString risultato;
    qsizetype da = 0;
    auto it = src.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString nome = m.captured(3);
        if (nome.startsWith(u"cid:"_s, Qt::CaseInsensitive))
            nome = nome.mid(4);
        const QString file = QFileInfo(nome).fileName();
        const QString percorso = QDir(cartella).filePath(file);
        if (file.isEmpty() || nome.contains(u':') || !QFileInfo(percorso).isFile())
            continue;
        bool presente = false;
        for (const Immagine &i : immagini)
            presente = presente || i.cid == file;
        if (!presente)
            immagini.append({file, percorso});
        risultato += html.mid(da, m.capturedStart() - da);
        risultato += m.captured(1) + m.captured(2) + u"cid:"_s + file + m.captured(2);
        da = m.capturedEnd();
    }
    return risultato + html.mid(da);
}

QByteArray confine()
{
    return "=_sc_" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
}

struct Lettura
{
    QByteArray dati;
    qsizetype posizione = 0;
};

size_t leggiDati(char *buffer, size_t dimensione, size_t quanti, void *utente)
{
    auto *l = static_cast<Lettura *>(utente);
    const size_t n = std::min(dimensione * quanti, size_t(l->dati.size() - l->posizione));
    memcpy(buffer, l->dati.constData() + l->posizione, n);
    l->posizione += qsizetype(n);
    return n;
}

// The SMTP exchange as far as a failure needs it.
struct Colloquio
{
    QString rifiuto;          ///< the server's last refusal (a 4xx or 5xx reply)
    QString comando;          ///< the name of the command the client sent last
    QString comandoRifiutato; ///< the command the refusal answered
};

// The name of an SMTP command line ("RCPT TO:<...>" gives "RCPT"); empty for anything else, such
// as the encoded login lines, which have no blank or colon.
QString nomeComando(const QByteArray &riga)
{
    static const QList<QByteArray> comandi = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                              "RCPT", "DATA", "RSET",     "QUIT"};
    for (const QByteArray &c : comandi) {
        if (riga.size() >= c.size() && qstrnicmp(riga.constData(), c.constData(), c.size()) == 0
            && (riga.size() == c.size() || riga[c.size()] == ' ' || riga[c.size()] == ':'
                || riga[c.size()] == '\r' || riga[c.size()] == '\n'))
            return QString::fromLatin1(c);
    }
    return QString();
}

// Keeps the server's refusals and the name of each command the client sends. Of what the client
// sends (which holds the login) nothing else is kept or written anywhere.
int registraColloquio(CURL *, curl_infotype tipo, char *dati, size_t quanti, void *utente)
{
    auto *c = static_cast<Colloquio *>(utente);
    if (tipo == CURLINFO_HEADER_OUT) {
        if (const QString nome = nomeComando(QByteArray::fromRawData(dati, qsizetype(quanti)));
            !nome.isEmpty())
            c->comando = nome;
    } else if (tipo == CURLINFO_HEADER_IN) {
        const QString riga = QString::fromUtf8(dati, qsizetype(quanti)).trimmed();
        if (riga.startsWith(u'4') || riga.startsWith(u'5')) {
            c->rifiuto = riga;
            c->comandoRifiutato = c->comando;
        }
    }
    return 0;
}

QString conCodice(const QString &testo, int codiceSmtp)
{
    return codiceSmtp > 0 ? testo + u" ("_s + QString::number(codiceSmtp) + u')' : testo;
}

struct Curl
{
    CURLM *multi = curl_multi_init();
    CURL *easy = curl_easy_init();
    curl_slist *destinatari = nullptr;
    ~Curl()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(destinatari);
    }
};

} // namespace

QString InvioEmail::Causa(int codiceCurl, const QString &comando, int codiceSmtp)
{
    switch (codiceCurl) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return u"Server di posta non trovato: controllare il nome del server SMTP"_s;
    case CURLE_COULDNT_CONNECT:
        return u"Server di posta non raggiungibile"_s;
    case CURLE_OPERATION_TIMEDOUT:
        return u"Il server di posta non ha risposto in tempo"_s;
    case CURLE_LOGIN_DENIED:
        return conCodice(u"Accesso al server di posta rifiutato"_s, codiceSmtp);
    case CURLE_USE_SSL_FAILED:
        return u"Il server di posta non offre la connessione sicura (TLS)"_s;
    case CURLE_PEER_FAILED_VERIFICATION:
        return u"Connessione sicura (TLS) non riuscita: certificato del server di posta non "
               u"riconosciuto"_s;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return u"Connessione sicura (TLS) con il server di posta non riuscita"_s;
    case CURLE_URL_MALFORMAT:
        return u"Nome del server di posta non valido"_s;
    default:
        break;
    }
    if (codiceSmtp >= 400) {
        if (codiceSmtp == 421 || comando.isEmpty())
            return conCodice(u"Server di posta non disponibile"_s, codiceSmtp);
        if (comando == u"RCPT"_s)
            return conCodice(codiceSmtp == 501 || codiceSmtp == 553
                                 ? u"Indirizzo email non valido"_s
                                 : u"Destinatario rifiutato dal server di posta"_s,
                             codiceSmtp);
        if (comando == u"MAIL"_s)
            return conCodice(u"Mittente rifiutato dal server di posta"_s, codiceSmtp);
        if (comando == u"DATA"_s)
            return conCodice(u"Messaggio rifiutato dal server di posta"_s, codiceSmtp);
        if (comando == u"AUTH"_s)
            return conCodice(u"Accesso al server di posta rifiutato"_s, codiceSmtp);
        if (comando == u"STARTTLS"_s)
            return conCodice(u"Connessione sicura (TLS) con il server di posta non riuscita"_s,
                             codiceSmtp);
        return conCodice(u"Invio rifiutato dal server di posta"_s, codiceSmtp);
    }
    switch (codiceCurl) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return u"Collegamento con il server di posta interrotto"_s;
    default:
        return u"Invio dell'email non riuscito (errore "_s + QString::number(codiceCurl) + u')';
    }
}

QString InvioEmail::Indirizzo(const QString &voce)
{
    const qsizetype lt = voce.lastIndexOf(u'<');
    const qsizetype gt = voce.lastIndexOf(u'>');
    if (lt >= 0 && gt > lt)
        return voce.mid(lt + 1, gt - lt - 1).trimmed();
    return voce.trimmed();
}

bool InvioEmail::Indirizzi(const QString &elenco, QStringList &indirizzi)
{
    static const QRegularExpression separatori(u"[;,]"_s);
    indirizzi.clear();
    bool validi = true;
    for (const QString &voce : elenco.split(separatori, Qt::SkipEmptyParts)) {
        const QString indirizzo = voce.trimmed();
        if (indirizzo.isEmpty())
            continue;
        validi = validi && IndirizzoValido(indirizzo);
        indirizzi.append(indirizzo);
    }
    return validi;
}

bool InvioEmail::IndirizzoValido(const QString &indirizzo)
{
    static const QRegularExpression forma(uR"(^[^\s<>@",;]+@[^\s<>@",;]+$)"_s);
    return forma.match(indirizzo).hasMatch();
}

QByteArray InvioEmail::CodificaIntestazione(const QString &testo)
{
    const QString t = senzaACapo(testo);
    if (t.isEmpty())
        return QByteArray();
    // Words of at most 45 bytes (60 in base64), never splitting a character.
    QList<QByteArray> parole;
    QByteArray parola;
    for (qsizetype i = 0; i < t.size(); ++i) {
        qsizetype n = t.at(i).isHighSurrogate() && i + 1 < t.size() ? 2 : 1;
        const QByteArray c = t.mid(i, n).toUtf8();
        i += n - 1;
        if (parola.size() + c.size() > 45) {
            parole.append(parola);
            parola.clear();
        }
        parola += c;
    }
    parole.append(parola);
    QByteArray out;
    for (const QByteArray &p : parole) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return out;
}

QByteArray InvioEmail::QuotedPrintable(const QString &testo)
{
    QString t = testo;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    QByteArray out;
    const QList<QString> righe = t.split(u'\n');
    for (qsizetype r = 0; r < righe.size(); ++r) {
        const QByteArray b = righe[r].toUtf8();
        QByteArray riga;
        for (qsizetype i = 0; i < b.size(); ++i) {
            const uchar c = uchar(b[i]);
            const bool ultimo = i == b.size() - 1;
            QByteArray pezzo;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !ultimo))
                pezzo = QByteArray(1, char(c));
            else
                pezzo = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            if (riga.size() + pezzo.size() > 75) {
                out += riga + "=\r\n";
                riga.clear();
            }
            riga += pezzo;
        }
        out += riga;
        if (r < righe.size() - 1)
            out += "\r\n";
    }
    return out;
}

QByteArray InvioEmail::Componi(const MessaggioEmail &m)
{
    QByteArray h;
    h += "Date: " + dataRfc5322(m.data) + "\r\n";
    h += "From: " + voceIndirizzo(m.da) + "\r\n";
    const auto elenco = [](const QStringList &voci, const QString &nome) {
        QList<QByteArray> v;
        for (qsizetype i = 0; i < voci.size(); ++i)
            v.append(i == 0 ? voceIndirizzo(voci[i], nome) : voceIndirizzo(voci[i]));
        return v.join(",\r\n ");
    };
    h += "To: " + elenco(m.a, m.nomeA) + "\r\n";
    if (!m.cc.isEmpty())
        h += "Cc: " + elenco(m.cc, m.nomeCc) + "\r\n";
    if (!m.rispondiA.trimmed().isEmpty())
        h += "Reply-To: " + voceIndirizzo(m.rispondiA) + "\r\n";
    h += "Subject: " + CodificaIntestazione(m.oggetto) + "\r\n";
    if (m.notifica)
        h += "Disposition-Notification-To: " + voceIndirizzo(m.da) + "\r\n";
    if (m.priorita >= 1 && m.priorita <= 5)
        h += "X-Priority: " + QByteArray::number(m.priorita) + "\r\n";
    const QString dominio = Indirizzo(m.da).section(u'@', 1);
    h += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
         + (dominio.isEmpty() ? QByteArray("localhost") : dominio.toUtf8()) + ">\r\n";
    h += "MIME-Version: 1.0\r\n";

    // The body: plain text, or HTML with its images.
    QByteArray corpo;
    if (m.html.value_or(m.testo.trimmed().startsWith(u'<'))) {
        QList<Immagine> immagini;
        const QString html = immaginiHtml(m.testo, m.cartellaImmagini, immagini);
        const QByteArray parteHtml = "Content-Type: text/html; charset=UTF-8\r\n"
                                     "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                                     + QuotedPrintable(html) + "\r\n";
        if (immagini.isEmpty()) {
            corpo = parteHtml;
        } else {
            const QByteArray c = confine();
            corpo = "Content-Type: multipart/related; boundary=\"" + c + "\"\r\n\r\n";
            corpo += "--" + c + "\r\n" + parteHtml;
            for (const Immagine &i : immagini) {
                const QString estensione = QFileInfo(i.percorso).suffix().toLower();
                const QByteArray tipo = estensione == u"png"_s   ? "image/png"
                                        : estensione == u"gif"_s ? "image/gif"
                                                                 : "image/jpeg";
                corpo += "--" + c + "\r\nContent-Type: " + tipo + "\r\n";
                corpo += "Content-Transfer-Encoding: base64\r\n";
                corpo += "Content-ID: <" + i.cid.toUtf8() + ">\r\n";
                corpo +=
                    "Content-Disposition: inline; " + parametroNome("filename", i.cid) + "\r\n\r\n";
                corpo += base64Righe(leggi(i.percorso));
            }
            corpo += "--" + c + "--\r\n";
        }
    } else {
        corpo = "Content-Type: text/plain; charset=UTF-8\r\n"
                "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                + QuotedPrintable(m.testo) + "\r\n";
    }

    QStringList allegati = m.allegati;
    if (!m.allegato.isEmpty())
        allegati.prepend(m.allegato);
    if (allegati.isEmpty())
        return h + corpo;
    const QByteArray c = confine();
    QByteArray out = h + "Content-Type: multipart/mixed; boundary=\"" + c + "\"\r\n\r\n";
    out += "--" + c + "\r\n" + corpo;
    for (const QString &allegato : std::as_const(allegati)) {
        const QString nome = QFileInfo(allegato).fileName();
        const QByteArray tipo = allegato == m.allegato
                                    ? QByteArray("application/pdf")
                                    : QMimeDatabase()
                                          .mimeTypeForFile(allegato, QMimeDatabase::MatchExtension)
                                          .name()
                                          .toLatin1();
        out += "--" + c + "\r\nContent-Type: " + tipo + "; " + parametroNome("name", nome) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + parametroNome("filename", nome) + "\r\n\r\n";
        out += base64Righe(leggi(allegato));
    }
    out += "--" + c + "--\r\n";
    return out;
}

EsitoInvio InvioEmail::Invia(const MessaggioEmail &messaggio, const ImpostazioniSmtp &smtp,
                             const std::function<void(int percento)> &avanzamento)
{
    EsitoInvio esito;
    Lettura lettura;
    try {
        lettura.dati = Componi(messaggio);
    } catch (const VbError &e) {
        esito.errore = e.number() == ErrIndirizzoIntestazione
                           ? u"Indirizzo email non valido"_s
                           : u"Allegato dell'email non leggibile"_s;
        esito.dettaglio = e.description();
        return esito;
    }
    static const bool iniziata = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Curl curl;
    if (!iniziata || !curl.multi || !curl.easy) {
        esito.errore = u"Impossibile preparare l'invio dell'email"_s;
        return esito;
    }
    const int porta = smtp.porta > 0 ? smtp.porta : (smtp.ssl ? 465 : 25);
    const QByteArray url = (porta == 465 ? "smtps://" : "smtp://") + smtp.server.toUtf8() + ':'
                           + QByteArray::number(porta);
    const QByteArray mittente = Indirizzo(messaggio.da).toUtf8();
    const QByteArray login = smtp.login.toUtf8();
    const QByteArray password = smtp.password.toUtf8();
    const QByteArray ca = QFile::encodeName(smtp.caFile);
    for (const QString &d : messaggio.a + messaggio.cc + messaggio.ccn)
        curl.destinatari = curl_slist_append(curl.destinatari, d.toUtf8().constData());
    char erroreCurl[CURL_ERROR_SIZE] = {};
    Colloquio colloquio;

    CURL *e = curl.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, mittente.constData());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, curl.destinatari);
    if (!login.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(smtp.ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!ca.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(smtp.attesaConnessione));
    curl_easy_setopt(e, CURLOPT_TIMEOUT, long(smtp.attesaTotale));
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, leggiDati);
    curl_easy_setopt(e, CURLOPT_READDATA, &lettura);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(lettura.dati.size()));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, erroreCurl);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The debug callback sees the server's replies; it never prints anything.
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, registraColloquio);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, &colloquio);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_multi_add_handle(curl.multi, e);

    CURLcode codice = CURLE_OK;
    bool finito = false;
    int percento = -1;
    QEventLoop ciclo;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &ciclo, [&] {
        int attivi = 0;
        if (curl_multi_perform(curl.multi, &attivi) != CURLM_OK) {
            codice = CURLE_FAILED_INIT;
            finito = true;
        }
        int rimasti = 0;
        while (CURLMsg *msg = curl_multi_info_read(curl.multi, &rimasti)) {
            if (msg->msg == CURLMSG_DONE) {
                codice = msg->data.result;
                finito = true;
            }
        }
        const int ora =
            lettura.dati.isEmpty() ? 100 : int(lettura.posizione * 100 / lettura.dati.size());
        if (avanzamento && ora != percento) {
            percento = ora;
            avanzamento(ora);
        }
        if (finito)
            ciclo.quit();
    });
    timer.start();
    ciclo.exec();
    timer.stop();

    if (codice == CURLE_OK) {
        esito.inviata = true;
        return esito;
    }
    QString testo = QString::fromUtf8(erroreCurl).trimmed();
    if (testo.isEmpty())
        testo = QString::fromUtf8(curl_easy_strerror(codice));
    const int codiceSmtp = colloquio.rifiuto.left(3).toInt();
    esito.errore = Causa(int(codice), colloquio.comandoRifiutato, codiceSmtp);
    esito.dettaglio = senzaACapo(colloquio.rifiuto);
    qCWarning(lcPrint).noquote() << "SMTP sending failed:" << senzaACapo(testo) << "- SMTP code"
                                 << codiceSmtp;
    return esito;
}
