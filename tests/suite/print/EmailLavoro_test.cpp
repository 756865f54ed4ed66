// The e-mail of an automatic PDF, sent by the job to the test SMTP server: the message as the
// server's own parser reads it, TLS, the server's refusals, the job's named values, the log.

#include "CopiaDemo.h"
#include "suite/print/email/InvioEmail.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/motore/PaginaStampa.h"
#include "support/FakeFinestreStampa.h"
#include "support/FakeMessageService.h"
#include "support/ServerSmtpProva.h"
#include "support/StrumentiPdf.h"
#include "support/testfiles.h"
#include "support/vbtest.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace {

PaginaStampa paginaSemplice()
{
    PaginaStampa p;
    p.numero = 1;
    p.dimensione = QSize(11906, 16838);
    ElementoPagina e;
    e.rett = QRect(1000, 1000, 4000, 300);
    e.testo = u"Fattura 15/A"_s;
    e.font = StileFont{u"Liberation Sans"_s, 10};
    p.elementi = {e};
    return p;
}

class EmailLavoroTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.Avvia(motivo, opzioniServer))
            GTEST_SKIP() << motivo.toStdString();
    }

    ServerSmtpProva::Opzioni opzioniServer; ///< set by the fixtures of other servers

    // The options of an automatic PDF sent by e-mail to the server.
    void imposta(OpzioniStampa &o, const QString &pdf, const QString &a)
    {
        o.StaVid(0);
        o.NomeStampante(u"PDFCreator"_s);
        o.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(true));
        o.ValoreOpzione(u"PdfNomeFile"_s, 12, Variant(pdf));
        o.ValoreOpzione(u"EmailInvia"_s, 12, Variant(true));
        o.ValoreOpzione(u"EmailTo"_s, 12, Variant(a));
        o.ValoreOpzione(u"EmailToName"_s, 12, Variant(u"Cliente di prova Spa"_s));
        o.ValoreOpzione(u"EmailInd"_s, 12, Variant(u"\"Centro Fatture\" <fatture@prova.it>"_s));
        o.ValoreOpzione(u"EmailReplay"_s, 12, Variant(u"amministrazione@prova.it"_s));
        o.ValoreOpzione(u"EmailOggetto"_s, 12, Variant(u"Fattura: 2024 15/A però"_s));
        o.ValoreOpzione(u"EmailTesto"_s, 12,
                        Variant(u"Gentile cliente,\nin allegato la fattura però.\n"_s));
        o.ValoreOpzione(u"EmailServerSMTP"_s, 12, Variant(u"127.0.0.1"_s));
        o.ValoreOpzione(u"EmailNumPorta"_s, 12, Variant(QString::number(server.Porta())));
        o.ValoreOpzione(u"EmailLogin"_s, 12, Variant(ServerSmtpProva::Utente()));
        o.ValoreOpzione(u"EmailPwd"_s, 12, Variant(ServerSmtpProva::Password()));
        o.ValoreOpzione(u"EmailUsaSSL"_s, 12, Variant(u"N"_s));
        o.ValoreOpzione(u"EmailFileLog"_s, 12, Variant(log()));
        o.ValoreOpzione(u"EmailLogTestoOgg"_s, 12, Variant(u"Fattura: 2024 15/A"_s));
        o.ValoreOpzione(u"EmailLogTestoName"_s, 12, Variant(u"Cliente di prova Spa"_s));
    }

    QString log() const { return cartella.filePath(u"email.log"_s); }
    QStringList righeLog() const
    {
        return QString::fromUtf8(sc_test::readBytes(log())).split(u"\r\n"_s, Qt::SkipEmptyParts);
    }
    // Every named value a caller may read back, and the log: none holds the password.
    void nessunaPassword(LavoroStampa &l) const
    {
        EXPECT_FALSE(sc_test::readBytes(log()).contains(ServerSmtpProva::Password().toUtf8()));
        for (const char16_t *nome : {u"EmailStato", u"EmailError", u"EmailErr"}) {
            Variant v;
            l.LeggiValoreLavoro(QString::fromUtf16(nome), 12, v);
            EXPECT_FALSE(v.toText().contains(ServerSmtpProva::Password()));
        }
    }

    // Prints one page through a job with these options and ends it; the job's values.
    struct Esito
    {
        QString stato;
        QString errore;
        double errori = 0;
    };
    Esito stampa(OpzioniStampa &o, LavoroStampa &l)
    {
        l.Opzioni(&o);
        l.DirLavoro(cartella.path());
        l.FormProgresso(&progresso);
        l.AggiungiPagina(paginaSemplice());
        l.FineStampa();
        nessunaPassword(l);
        Variant s, e, n;
        l.LeggiValoreLavoro(u"EmailStato"_s, 12, s);
        l.LeggiValoreLavoro(u"EmailError"_s, 12, e);
        l.LeggiValoreLavoro(u"EmailErr"_s, 12, n);
        return {s.toText(), e.toText(), n.toDoubleOr0()};
    }

    QString motivo;
    QTemporaryDir cartella;
    ServerSmtpProva server;
    FakeProgressoStampa progresso;
};

// A server that offers AUTH LOGIN only.
class EmailSoloLoginTest : public EmailLavoroTest
{
protected:
    EmailSoloLoginTest() { opzioniServer.meccanismiEsclusi = {u"PLAIN"_s}; }
};

TEST_F(EmailSoloLoginTest, SentWithLoginEncodedSubjectAndThePdfAttached)
{
    OpzioniStampa o;
    LavoroStampa l;
    const QString pdf = cartella.filePath(u"fattura 15A.pdf"_s);
    imposta(o, pdf, u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailFlagNotifica"_s, 12, Variant(true));
    const Esito esito = stampa(o, l);
    ASSERT_EQ(u"S"_s, esito.stato) << esito.errore.toStdString() << server.Registro().toStdString();
    EXPECT_EQ(0, esito.errori);
    EXPECT_TRUE(esito.errore.isEmpty());

    ASSERT_EQ(1, server.Messaggi());
    const QJsonObject m = *server.Messaggio(1);
    EXPECT_EQ(u"LOGIN"_s, m[u"auth"_s].toString());
    EXPECT_EQ(u"fatture@prova.it"_s, m[u"mail_from"_s].toString());
    EXPECT_EQ(QJsonArray{u"cliente@esempio.it"_s}, m[u"rcpt_tos"_s].toArray());
    EXPECT_EQ(u"Fattura: 2024 15/A però"_s, m[u"subject"_s].toString());
    EXPECT_EQ(u"Centro Fatture <fatture@prova.it>"_s, m[u"from"_s].toString());
    EXPECT_EQ(u"Cliente di prova Spa <cliente@esempio.it>"_s, m[u"to"_s].toString());
    EXPECT_EQ(u"amministrazione@prova.it"_s, m[u"reply_to"_s].toString());
    EXPECT_EQ(u"Centro Fatture <fatture@prova.it>"_s, m[u"notification_to"_s].toString());
    EXPECT_FALSE(m[u"date"_s].toString().isEmpty());
    EXPECT_EQ(u"Gentile cliente,\nin allegato la fattura però.\n"_s,
              m[u"body"_s].toString().replace(u"\r\n"_s, u"\n"_s));
    const QJsonArray allegati = m[u"attachments"_s].toArray();
    ASSERT_EQ(1, allegati.size());
    const QJsonObject a = allegati[0].toObject();
    EXPECT_EQ(u"fattura 15A.pdf"_s, a[u"filename"_s].toString());
    EXPECT_EQ(u"application/pdf"_s, a[u"content_type"_s].toString());
    EXPECT_EQ(sc_test::readBytes(pdf), server.File(a[u"file"_s].toString()));

    const QStringList righe = righeLog();
    ASSERT_EQ(1, righe.size());
    EXPECT_TRUE(righe[0].endsWith(
        u" | Fattura: 2024 15/A | Cliente di prova Spa | cliente@esempio.it | INVIATA"_s))
        << righe[0].toStdString();
    // Without the flag no read receipt is asked.
    OpzioniStampa o2;
    LavoroStampa l2;
    imposta(o2, cartella.filePath(u"seconda.pdf"_s), u"cliente@esempio.it"_s);
    ASSERT_EQ(u"S"_s, stampa(o2, l2).stato);
    EXPECT_TRUE(server.Messaggio(2)->value(u"notification_to"_s).toString().isEmpty());
}

// Two recipients in one text are two RCPT commands; a refused one fails the e-mail with the
// server's reply.
TEST_F(EmailLavoroTest, EachRecipientIsOneRcpt)
{
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"a@x.it;b@y.it, c@z.it"_s);
    ASSERT_EQ(u"S"_s, stampa(o, l).stato);
    EXPECT_EQ(u"PLAIN"_s, server.Messaggio(1)->value(u"auth"_s).toString());
    EXPECT_EQ((QJsonArray{u"a@x.it"_s, u"b@y.it"_s, u"c@z.it"_s}),
              server.Messaggio(1)->value(u"rcpt_tos"_s).toArray());
}

TEST_F(EmailLavoroTest, ASenderWithoutItsOwnNameShowsTheSendingDescription)
{
    struct Caso
    {
        QString ind;
        QString centro;
        QString da;
    };
    const Caso casi[] = {
        {u"fatture@prova.it"_s, u"Orobica Forniture Tecniche S.r.l."_s,
         u"\"Orobica Forniture Tecniche S.r.l.\" <fatture@prova.it>"_s},
        {u"\"\" <fatture@prova.it>"_s, u"Orobica Forniture Tecniche S.r.l."_s,
         u"\"Orobica Forniture Tecniche S.r.l.\" <fatture@prova.it>"_s},
        {u"\"Centro Fatture\" <fatture@prova.it>"_s, u"Orobica Forniture Tecniche S.r.l."_s,
         u"Centro Fatture <fatture@prova.it>"_s},
        {u"fatture@prova.it"_s, QString(), u"fatture@prova.it"_s},
    };
    int numero = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(qPrintable(c.ind + u'|' + c.centro));
        OpzioniStampa o;
        LavoroStampa l;
        imposta(o, cartella.filePath(u"f%1.pdf"_s.arg(++numero)), u"cliente@esempio.it"_s);
        o.ValoreOpzione(u"EmailInd"_s, 12, Variant(c.ind));
        o.ValoreOpzione(u"EmailCentro"_s, 12, Variant(c.centro));

        ASSERT_EQ(u"S"_s, stampa(o, l).stato);

        ASSERT_EQ(numero, server.Messaggi());
        EXPECT_EQ(c.da, server.Messaggio(numero)->value(u"from"_s).toString());
        EXPECT_EQ(u"fatture@prova.it"_s,
                  server.Messaggio(numero)->value(u"mail_from"_s).toString());
    }
}

TEST_F(EmailLavoroTest, WrongPasswordFailsWith535)
{
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailPwd"_s, 12, Variant(u"Sbagliata-4417"_s));
    l.ImpostaValoreLavoro(u"EmailErrMsg"_s, 12, Variant(true));
    FakeMessageService messaggi;
    const Esito esito = stampa(o, l);
    // "EmailErrMsg" shows the failure.
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.messaggi()[0].testo.contains(u"535"_s));
    EXPECT_FALSE(messaggi.messaggi()[0].testo.contains(u"Sbagliata-4417"_s));
    EXPECT_EQ(u"N"_s, esito.stato);
    EXPECT_EQ(1, esito.errori);
    EXPECT_EQ(u"Accesso al server di posta rifiutato (535)"_s, esito.errore);
    EXPECT_EQ(0, server.Messaggi());
    const QStringList righe = righeLog();
    ASSERT_EQ(1, righe.size());
    EXPECT_TRUE(righe[0].contains(u" | cliente@esempio.it | ERRORE: "_s)) << righe[0].toStdString();
    EXPECT_TRUE(righe[0].contains(u"535"_s));
    EXPECT_FALSE(sc_test::readBytes(log()).contains("Sbagliata-4417"));
    // The PDF is in place all the same.
    EXPECT_TRUE(QFileInfo::exists(cartella.filePath(u"f.pdf"_s)));
}

TEST_F(EmailLavoroTest, NoAddressOrABadOneFailsWithALogLineAndNothingSent)
{
    struct Caso
    {
        QString a;
        QString errore;
    };
    const QList<Caso> casi = {
        {QString(), u"Indirizzo email del destinatario mancante"_s},
        {u"senza-chiocciola.it"_s, u"Indirizzo email non valido"_s},
        {u"a@x.it\r\nBcc: spia@y.it"_s, u"Indirizzo email non valido"_s},
    };
    for (const Caso &c : casi) {
        OpzioniStampa o;
        LavoroStampa l;
        imposta(o, cartella.filePath(u"f.pdf"_s), c.a);
        const Esito esito = stampa(o, l);
        EXPECT_EQ(u"N"_s, esito.stato);
        EXPECT_EQ(1, esito.errori);
        EXPECT_EQ(c.errore, esito.errore);
    }
    EXPECT_EQ(0, server.Messaggi());
    const QStringList righe = righeLog();
    ASSERT_EQ(3, righe.size());
    EXPECT_TRUE(righe[0].endsWith(u" |  | ERRORE: Indirizzo email del destinatario mancante"_s))
        << righe[0].toStdString();
    // The address with a line break stays on its one log line.
    EXPECT_TRUE(righe[2].contains(u"a@x.it Bcc: spia@y.it"_s)) << righe[2].toStdString();
}

// A line break in the subject or the name never starts a header of its own.
TEST_F(EmailLavoroTest, LineBreaksInSubjectAndNameStayInside)
{
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailOggetto"_s, 12, Variant(u"Fattura\r\nBcc: spia@y.it"_s));
    o.ValoreOpzione(u"EmailToName"_s, 12, Variant(u"Cliente\nX-Iniettata: si"_s));
    ASSERT_EQ(u"S"_s, stampa(o, l).stato);
    const QJsonObject m = *server.Messaggio(1);
    EXPECT_EQ(u"Fattura Bcc: spia@y.it"_s, m[u"subject"_s].toString());
    EXPECT_EQ(QJsonArray{u"cliente@esempio.it"_s}, m[u"rcpt_tos"_s].toArray());
    const QByteArray eml = server.File(u"1.eml"_s);
    EXPECT_FALSE(eml.contains("\nBcc:"));
    EXPECT_FALSE(eml.contains("\nX-Iniettata:"));
}

TEST_F(EmailLavoroTest, MissingPasswordAsksTheProgressWindowAndItsNoFails)
{
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailPwd"_s, 12, Variant(QString()));
    progresso.risposta = false;
    const Esito esito = stampa(o, l);
    EXPECT_EQ(1, progresso.domande);
    EXPECT_EQ(u"N"_s, esito.stato);
    EXPECT_EQ(1, esito.errori);
    EXPECT_EQ(u"Login o password per l'invio dell'email mancanti"_s, esito.errore);
    EXPECT_EQ(0, server.Messaggi());
    EXPECT_EQ(1, righeLog().size());
}

TEST_F(EmailLavoroTest, ClosedPortFails)
{
    QTcpServer libero;
    ASSERT_TRUE(libero.listen(QHostAddress::LocalHost));
    const quint16 porta = libero.serverPort();
    libero.close();
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailNumPorta"_s, 12, Variant(QString::number(porta)));
    const Esito esito = stampa(o, l);
    EXPECT_EQ(u"N"_s, esito.stato);
    EXPECT_EQ(1, esito.errori);
    EXPECT_EQ(u"Server di posta non raggiungibile"_s, esito.errore);
    ASSERT_EQ(1, righeLog().size());
    EXPECT_TRUE(righeLog()[0].endsWith(u" | ERRORE: Server di posta non raggiungibile"_s))
        << righeLog()[0].toStdString();
}

class EmailRifiutoTest : public EmailLavoroTest
{
protected:
    EmailRifiutoTest() { opzioniServer.rifiutati = {u"sconosciuto@esempio.it"_s}; }
};

TEST_F(EmailRifiutoTest, RefusedRecipientFailsWith550)
{
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it;sconosciuto@esempio.it"_s);
    const Esito esito = stampa(o, l);
    EXPECT_EQ(u"N"_s, esito.stato);
    EXPECT_EQ(1, esito.errori);
    EXPECT_EQ(u"Destinatario rifiutato dal server di posta (550)"_s, esito.errore);
    EXPECT_EQ(0, server.Messaggi());
    // The log keeps the server's own words after the cause.
    ASSERT_EQ(1, righeLog().size());
    EXPECT_TRUE(righeLog()[0].endsWith(u" | ERRORE: Destinatario rifiutato dal server di posta "
                                       "(550) - 550 5.1.1 Destinatario sconosciuto"_s))
        << righeLog()[0].toStdString();
}

class EmailStarttlsTest : public EmailLavoroTest
{
protected:
    EmailStarttlsTest() { opzioniServer.starttls = true; }
};

TEST_F(EmailStarttlsTest, StarttlsWithTheTestCertificate)
{
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailUsaSSL"_s, 12, Variant(u"S"_s));
    o.ValoreOpzione(u"EmailCaFile"_s, 12, Variant(server.Certificato()));
    const Esito esito = stampa(o, l);
    ASSERT_EQ(u"S"_s, esito.stato) << esito.errore.toStdString();
    EXPECT_TRUE(server.Messaggio(1)->value(u"tls"_s).toBool());

    // A certificate the client does not trust fails the e-mail.
    OpzioniStampa o2;
    LavoroStampa l2;
    imposta(o2, cartella.filePath(u"g.pdf"_s), u"cliente@esempio.it"_s);
    o2.ValoreOpzione(u"EmailUsaSSL"_s, 12, Variant(u"S"_s));
    o2.ValoreOpzione(u"EmailCaFile"_s, 12, Variant(cartella.filePath(u"nessuno.pem"_s)));
    const Esito rifiutata = stampa(o2, l2);
    EXPECT_EQ(u"N"_s, rifiutata.stato);
    EXPECT_EQ(u"Connessione sicura (TLS) con il server di posta non riuscita"_s, rifiutata.errore);
    EXPECT_EQ(1, server.Messaggi());
}

// The run's sequence with the automatic PDF: one job per invoice (the demo's two-page invoice),
// each PDF only under a working name until FineStampa, "FinePdfAutom" then True and "EmailErr"
// counting that job's failures; the last job ends with ChiudiLavoro.
TEST_F(EmailLavoroTest, ThreeJobsOfTheDemoInvoice)
{
    const QStringList destinatari = {u"uno@esempio.it"_s, QString(), u"tre@esempio.it"_s};
    for (int i = 0; i < 3; ++i) {
        OpzioniStampa o;
        LavoroStampa l;
        const QString pdf = cartella.filePath(u"pdf/fattura%1.pdf"_s.arg(i + 1));
        imposta(o, pdf, destinatari[i]);
        l.Opzioni(&o);
        l.DirLavoro(cartella.path());
        Variant v;
        l.LeggiValoreLavoro(u"AttivaPdfAutom"_s, 12, v);
        EXPECT_EQ(Variant(true), v);
        CopiaDemo copia(l);
        copia.Stampa();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        l.LeggiValoreLavoro(u"FinePdfAutom"_s, 12, v);
        EXPECT_TRUE(v.isEmpty());
        if (i < 2)
            l.FineStampa();
        else
            l.ChiudiLavoro();
        l.LeggiValoreLavoro(u"FinePdfAutom"_s, 12, v);
        EXPECT_EQ(Variant(true), v);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        EXPECT_EQ(2, PaginePdf(pdf));
        l.LeggiValoreLavoro(u"EmailErr"_s, 12, v);
        EXPECT_EQ(i == 1 ? 1.0 : 0.0, v.toDoubleOr0()) << i;
    }
    ASSERT_EQ(2, server.Messaggi());
    EXPECT_EQ(QJsonArray{u"tre@esempio.it"_s}, server.Messaggio(2)->value(u"rcpt_tos"_s).toArray());
    const QJsonObject a = server.Messaggio(2)->value(u"attachments"_s).toArray()[0].toObject();
    EXPECT_EQ(sc_test::readBytes(cartella.filePath(u"pdf/fattura3.pdf"_s)),
              server.File(a[u"file"_s].toString()));
    EXPECT_TRUE(TestoPdf(cartella.filePath(u"pdf/fattura3.pdf"_s)).contains(u"Articolo 40"_s));
    EXPECT_EQ(3, righeLog().size());
}

// The causes no test server gives: by curl's code, then by the command the server refused.
TEST(InvioEmailTest, CausesInTheUsersWords)
{
    const struct
    {
        CURLcode curl;
        const char *comando;
        int smtp;
        QString causa;
    } casi[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "", 0,
         u"Server di posta non trovato: controllare il nome del server SMTP"_s},
        {CURLE_OPERATION_TIMEDOUT, "RCPT", 0, u"Il server di posta non ha risposto in tempo"_s},
        {CURLE_USE_SSL_FAILED, "STARTTLS", 454,
         u"Il server di posta non offre la connessione sicura (TLS)"_s},
        {CURLE_PEER_FAILED_VERIFICATION, "", 0,
         u"Connessione sicura (TLS) non riuscita: certificato del server di posta non "
         "riconosciuto"_s},
        {CURLE_LOGIN_DENIED, "AUTH", 0, u"Accesso al server di posta rifiutato"_s},
        {CURLE_SEND_ERROR, "RCPT", 553, u"Indirizzo email non valido (553)"_s},
        {CURLE_SEND_ERROR, "RCPT", 452, u"Destinatario rifiutato dal server di posta (452)"_s},
        {CURLE_SEND_ERROR, "MAIL", 550, u"Mittente rifiutato dal server di posta (550)"_s},
        {CURLE_WEIRD_SERVER_REPLY, "DATA", 552, u"Messaggio rifiutato dal server di posta (552)"_s},
        {CURLE_WEIRD_SERVER_REPLY, "", 554, u"Server di posta non disponibile (554)"_s},
        {CURLE_SEND_ERROR, "MAIL", 421, u"Server di posta non disponibile (421)"_s},
        {CURLE_RECV_ERROR, "DATA", 0, u"Collegamento con il server di posta interrotto"_s},
        {CURLE_FAILED_INIT, "", 0, u"Invio dell'email non riuscito (errore 2)"_s},
    };
    for (const auto &c : casi)
        EXPECT_EQ(c.causa, InvioEmail::Causa(c.curl, QString::fromLatin1(c.comando), c.smtp))
            << c.curl << " " << c.comando << " " << c.smtp;
}

TEST(InvioEmailTest, EncodingsOfHeadersAndBody)
{
    const QByteArray h = InvioEmail::CodificaIntestazione(u"Fattura: 2024 15/A però"_s);
    EXPECT_EQ(QByteArray("=?UTF-8?B?") + QString(u"Fattura: 2024 15/A però"_s).toUtf8().toBase64()
                  + "?=",
              h);
    const QByteArray lungo = InvioEmail::CodificaIntestazione(QString(40, u'è'));
    for (const QByteArray &riga : lungo.split('\n'))
        EXPECT_LE(riga.size(), 76);
    EXPECT_EQ(QByteArray("=?UTF-8?B?") + QByteArray("a b").toBase64() + "?=",
              InvioEmail::CodificaIntestazione(u"a\r\nb"_s));

    EXPECT_EQ(QByteArray("per=C3=B2 a=3D1=20\r\nfine"),
              InvioEmail::QuotedPrintable(u"però a=1 \nfine"_s));
    for (const QByteArray &riga : InvioEmail::QuotedPrintable(QString(200, u'x')).split('\n'))
        EXPECT_LE(riga.size(), 77);

    EXPECT_EQ(u"a@b.it"_s, InvioEmail::Indirizzo(u"\"Centro\" <a@b.it>"_s));
    EXPECT_EQ(u"a@b.it"_s, InvioEmail::Indirizzo(u" a@b.it "_s));
    EXPECT_TRUE(InvioEmail::IndirizzoValido(u"a@b.it"_s));
    for (const QString &no :
         {u"ab.it"_s, u"a@b@c"_s, u"a@b.it\r\n"_s, u"a b@c.it"_s, u"<a@b.it>"_s})
        EXPECT_FALSE(InvioEmail::IndirizzoValido(no)) << no.toStdString();
}

// An HTML body carries the images of its folder inline, named by cid.
TEST(InvioEmailTest, HtmlBodyWithImagesByCid)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(sc_test::writeBytes(cartella.filePath(u"logo.png"_s), "\x89PNG finto"));
    MessaggioEmail m;
    m.da = u"a@b.it"_s;
    m.a = {u"c@d.it"_s};
    m.testo = u"<html><body><img src=\"logo.png\"><img src='http://x/y.png'></body></html>"_s;
    m.cartellaImmagini = cartella.path();
    const QByteArray eml = InvioEmail::Componi(m);
    EXPECT_TRUE(eml.contains("multipart/related"));
    EXPECT_TRUE(eml.contains("Content-ID: <logo.png>"));
    EXPECT_TRUE(eml.contains("src=3D\"cid:logo.png\""));
    EXPECT_TRUE(eml.contains("src=3D'http://x/y.png'"));
    EXPECT_TRUE(eml.contains(QByteArray("\x89PNG finto").toBase64()));

    // The e-mail texts name the folder by its placeholder.
    m.testo = u"<p><img src=\"çDirImgEmailç/logo.png\"></p>"_s;
    const QByteArray segnaposto = InvioEmail::Componi(m);
    EXPECT_TRUE(segnaposto.contains("src=3D\"cid:logo.png\"")) << segnaposto.constData();
    EXPECT_TRUE(segnaposto.contains("Content-ID: <logo.png>"));
}

// The body's kind forced either way, the priority header and the copy header.
// The reply-to address is checked as the recipient's: a line break in it fails the e-mail before
// anything is sent, and no header can be added through it.
TEST_F(EmailLavoroTest, AReplyToWithALineBreakFailsAndAddsNoHeader)
{
    for (const QString &risposta : {u"a@x.it\rBcc: spia@y.it"_s, u"a@x.it\nX-Iniettata: si"_s}) {
        OpzioniStampa o;
        LavoroStampa l;
        imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
        o.ValoreOpzione(u"EmailReplay"_s, 12, Variant(risposta));
        const Esito esito = stampa(o, l);
        EXPECT_EQ(u"N"_s, esito.stato);
        EXPECT_EQ(u"Indirizzo email per la risposta non valido"_s, esito.errore);
    }
    EXPECT_EQ(0, server.Messaggi());

    // A valid one is written as the Reply-To header.
    OpzioniStampa o;
    LavoroStampa l;
    imposta(o, cartella.filePath(u"f.pdf"_s), u"cliente@esempio.it"_s);
    o.ValoreOpzione(u"EmailReplay"_s, 12, Variant(u"Ufficio <ufficio@esempio.it>"_s));
    ASSERT_EQ(u"S"_s, stampa(o, l).stato);
    EXPECT_TRUE(server.File(u"1.eml"_s).contains("\nReply-To: "));
}

// Whatever reaches the composer, no address of a header carries a line break into it.
TEST(InvioEmailTest, EveryHeaderAddressIsChecked)
{
    const auto prova = [](auto cambia) {
        MessaggioEmail m;
        m.da = u"a@b.it"_s;
        m.a = {u"c@d.it"_s};
        cambia(m);
        return vbtest::errorOf([&] { InvioEmail::Componi(m); });
    };
    EXPECT_EQ(0, prova([](MessaggioEmail &) {}));
    EXPECT_EQ(5, prova([](MessaggioEmail &m) { m.rispondiA = u"a@b.it\rBcc: x@y.it"_s; }));
    EXPECT_EQ(5, prova([](MessaggioEmail &m) { m.da = u"a@b.it\nX: y"_s; }));
    EXPECT_EQ(5, prova([](MessaggioEmail &m) { m.a.append(u"e@f.it\r\nBcc: x@y.it"_s); }));
    EXPECT_EQ(5, prova([](MessaggioEmail &m) { m.cc = {u"g@h.it\rX: y"_s}; }));
}

TEST(InvioEmailTest, ForcedKindPriorityAndCopies)
{
    MessaggioEmail m;
    m.da = u"a@b.it"_s;
    m.a = {u"c@d.it"_s};
    m.cc = {u"e@f.it"_s, u"g@h.it"_s};
    m.nomeCc = u"Ufficio"_s;
    m.ccn = {u"nascosto@x.it"_s};
    m.testo = u"<b>non HTML</b>"_s;
    m.html = false;
    m.priorita = 1;
    QByteArray eml = InvioEmail::Componi(m);
    EXPECT_TRUE(eml.contains("Content-Type: text/plain")) << eml.constData();
    EXPECT_TRUE(eml.contains("\r\nX-Priority: 1\r\n"));
    EXPECT_TRUE(eml.contains("\r\nCc: =?UTF-8?B?VWZmaWNpbw==?= <e@f.it>,\r\n g@h.it\r\n"));
    EXPECT_FALSE(eml.contains("nascosto"));

    m.testo = u"Testo semplice"_s;
    m.html = true;
    m.priorita = 0;
    eml = InvioEmail::Componi(m);
    EXPECT_TRUE(eml.contains("Content-Type: text/html")) << eml.constData();
    EXPECT_FALSE(eml.contains("X-Priority"));
}

} // namespace
