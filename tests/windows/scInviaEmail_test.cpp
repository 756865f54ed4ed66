// The mail sender over the print library's SMTP client, to the test SMTP server.
#include "core/clessidra.h"
#include "support/ConProgramma.h"
#include "support/ServerSmtpProva.h"
#include "support/testfiles.h"
#include "windows/scInviaEmail.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class InviaEmailTest : public sc_test::ConProgramma
{
protected:
    void SetUp() override
    {
        // Avvia fills motivo when the test server cannot start, so the test is skipped with that
        // reason instead of failing.
        if (!server.Avvia(motivo, opzioni))
            GTEST_SKIP() << motivo.toStdString();
        posta.osSMTPHost = u"127.0.0.1:"_s + QString::number(server.Porta());
        posta.osFrom = u"fatture@prova.it"_s;
        posta.osFromName = u"Centro Fatture"_s;
        posta.osTo = u"cliente@esempio.it"_s;
        posta.osToName = u"Cliente Spa"_s;
        posta.osSubject = u"Fattura 15/A"_s;
        posta.osTesto = u"In allegato la fattura."_s;
        // The credentials come from the test server, so login succeeds unless a test replaces the
        // password, as AWrongPasswordFailsAndIsNeverShown does.
        posta.osSendUserName = ServerSmtpProva::Utente();
        posta.osSendPassword = ServerSmtpProva::Password();
    }

    // Writes the bytes into the temporary folder and returns the full path; a failed write marks
    // the test as failed but still returns the path.
    QString file(const QString &nome, const QByteArray &dati)
    {
        const QString percorso = cartella.filePath(nome);
        EXPECT_TRUE(sc_test::writeBytes(percorso, dati));
        return percorso;
    }

    /// Nothing the sender shows or keeps holds the password.
    void senzaPassword() const
    {
        // Every text recorded by messaggi is checked, together with osExplanation and osStatus
        // below.
        for (const QString &t : messaggi.testi())
            EXPECT_FALSE(t.contains(ServerSmtpProva::Password())) << t.toStdString();
        EXPECT_FALSE(posta.osExplanation.contains(ServerSmtpProva::Password()));
        EXPECT_FALSE(posta.osStatus.contains(ServerSmtpProva::Password()));
    }

    // Declared before server and read by SetUp, so a derived fixture's constructor can change the
    // options before Avvia uses them.
    ServerSmtpProva::Opzioni opzioni;
    ServerSmtpProva server;
    QString motivo;
    QTemporaryDir cartella;
    scInviaEmail posta;
};

class InviaEmailRifiutoTest : public InviaEmailTest
{
protected:
    // Runs before SetUp, so the server starts already set to refuse this address.
    InviaEmailRifiutoTest() { opzioni.rifiutati = {u"sconosciuto@esempio.it"_s}; }
};

} // namespace

// AzzVarSendMail(false) clears only the outcome fields (oiRiuscito, osExplanation,
// olPercentCompete) and keeps the settings; AzzVarSendMail(true) also brings the settings back to
// their starting values: empty host, priority 3, AUTH LOGIN on.
TEST(scInviaEmail, StartsWithTheInitialValuesAndResets)
{
    scInviaEmail posta;
    EXPECT_TRUE(posta.obDisplay);
    EXPECT_EQ(3, posta.otPriority);
    EXPECT_TRUE(posta.obAuthLogin);
    EXPECT_FALSE(posta.obPopLogin);
    EXPECT_EQ(0, posta.oiRiuscito);

    posta.osSMTPHost = u"smtp.esempio.it"_s;
    posta.otPriority = 1;
    posta.obAuthLogin = false;
    posta.oiRiuscito = 1;
    posta.osExplanation = u"x"_s;
    posta.olPercentCompete = 40;
    posta.AzzVarSendMail(false);
    EXPECT_EQ(0, posta.oiRiuscito);
    EXPECT_EQ(u""_s, posta.osExplanation);
    EXPECT_EQ(0, posta.olPercentCompete);
    EXPECT_EQ(u"smtp.esempio.it"_s, posta.osSMTPHost);
    posta.AzzVarSendMail(true);
    EXPECT_EQ(u""_s, posta.osSMTPHost);
    EXPECT_EQ(3, posta.otPriority);
    EXPECT_TRUE(posta.obAuthLogin);
}

// On success oiRiuscito is -1, progress ends at 100 and SendSuccesful is the last event. Because
// obMsgOk is set, exactly one message, "Email spedita", is shown.
TEST_F(InviaEmailTest, ASentMessageRaisesProgressStatusAndSuccess)
{
    QStringList eventi;
    QObject::connect(&posta, &scInviaEmail::Status, [&](const QString &t) { eventi << t; });
    QObject::connect(&posta, &scInviaEmail::SendSuccesful, [&] { eventi << u"inviata"_s; });
    QList<int> percentuali;
    QObject::connect(&posta, &scInviaEmail::Progress, [&](int p) { percentuali << p; });
    posta.obMsgOk = true;
    posta.osCC = u"copia@esempio.it"_s;
    posta.osBCC = u"nascosta@esempio.it"_s;

    EXPECT_TRUE(posta.InviaEmailSendMail(false));

    EXPECT_EQ(-1, posta.oiRiuscito) << posta.osExplanation.toStdString();
    EXPECT_EQ(100, posta.olPercentCompete);
    EXPECT_EQ(u""_s, posta.osExplanation);
    ASSERT_FALSE(percentuali.isEmpty());
    EXPECT_EQ(100, percentuali.last());
    EXPECT_EQ(u"inviata"_s, eventi.last());
    EXPECT_EQ(u"Email spedita"_s, posta.osStatus);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Email spedita"_s, messaggi.messaggi()[0].testo);

    ASSERT_EQ(1, server.Messaggi());
    const QJsonObject m = *server.Messaggio(1);
    EXPECT_EQ(u"fatture@prova.it"_s, m[u"login"_s].toString());
    EXPECT_EQ(u"Centro Fatture <fatture@prova.it>"_s, m[u"from"_s].toString());
    EXPECT_EQ(u"Cliente Spa <cliente@esempio.it>"_s, m[u"to"_s].toString());
    EXPECT_EQ(u"Fattura 15/A"_s, m[u"subject"_s].toString());
    EXPECT_FALSE(m[u"html"_s].toBool());
    // CC and BCC addresses both appear among the envelope recipients, after the main recipient.
    EXPECT_EQ(
        (QJsonArray{u"cliente@esempio.it"_s, u"copia@esempio.it"_s, u"nascosta@esempio.it"_s}),
        m[u"rcpt_tos"_s].toArray());
    // The stored message carries a Cc header, but the BCC address appears nowhere in it, so it
    // stays hidden from other recipients.
    const QByteArray eml = server.File(u"1.eml"_s);
    EXPECT_TRUE(eml.contains("\r\nCc: copia@esempio.it\r\n"));
    EXPECT_FALSE(eml.contains("nascosta"));
    senzaPassword();
}

// Sets the caller's pointer to 3 and expects every Status event during the send to see that value;
// after the call the pointer must read 11.
TEST_F(InviaEmailTest, TheCallersPointerShowsWhileSendingAndTheHourglassAfter)
{
    PuntatoreMouse &puntatore = PuntatoreMouse::attivo();
    puntatore.imposta(3);
    ImpostaClessidra(true);
    QList<int> durante;
    QObject::connect(&posta, &scInviaEmail::Status,
                     [&] { durante << PuntatoreMouse::attivo().attuale(); });

    ASSERT_TRUE(posta.InviaEmailSendMail(true)) << posta.osExplanation.toStdString();

    ASSERT_FALSE(durante.isEmpty());
    for (int p : durante)
        EXPECT_EQ(3, p);
    EXPECT_EQ(11, puntatore.attuale());
    // Turns the hourglass off again so the pointer state does not carry over into later tests.
    ImpostaClessidra(false);
}

TEST_F(InviaEmailTest, EveryPathOfTheListIsAttachedFromTheFirst)
{
    const QString pdf = file(u"fattura.pdf"_s, "%PDF-1.4 prova");
    const QString testo = file(u"note.txt"_s, "note");
    // The list is split on ';' and the outer spaces are trimmed, so "  a.pdf;b.txt  " gives two
    // attachments, in that order.
    posta.osAllegati = u"  "_s + pdf + u";"_s + testo + u"  "_s;
    posta.obHtml = true;
    posta.osTesto = u"<p>Fattura</p>"_s;
    posta.obReceipt = true;

    ASSERT_TRUE(posta.InviaEmailSendMail(false)) << posta.osExplanation.toStdString();

    const QJsonObject m = *server.Messaggio(1);
    EXPECT_TRUE(m[u"html"_s].toBool());
    // With obReceipt set, the read-receipt address is the sender with the sender's name.
    EXPECT_EQ(u"Centro Fatture <fatture@prova.it>"_s, m[u"notification_to"_s].toString());
    const QJsonArray a = m[u"attachments"_s].toArray();
    ASSERT_EQ(2, a.size());
    EXPECT_EQ(u"fattura.pdf"_s, a[0].toObject()[u"filename"_s].toString());
    EXPECT_EQ(u"application/pdf"_s, a[0].toObject()[u"content_type"_s].toString());
    EXPECT_EQ(QByteArray("%PDF-1.4 prova"), server.File(a[0].toObject()[u"file"_s].toString()));
    EXPECT_EQ(u"note.txt"_s, a[1].toObject()[u"filename"_s].toString());
    EXPECT_EQ(u"text/plain"_s, a[1].toObject()[u"content_type"_s].toString());
}

// The server refuses the recipient with a 550 reply. oiRiuscito becomes 1, osExplanation carries
// the reply, and SendFailed passes the same text. Because obMsgErr is set, one message with a
// single "&Ok" button shows that text after a fixed prefix.
TEST_F(InviaEmailRifiutoTest, A550ReplyFailsWithTheReply)
{
    QString motivoEvento;
    QObject::connect(&posta, &scInviaEmail::SendFailed,
                     [&](const QString &m) { motivoEvento = m; });
    posta.osTo = u"sconosciuto@esempio.it"_s;
    posta.obMsgErr = true;

    EXPECT_FALSE(posta.InviaEmailSendMail(false));

    EXPECT_EQ(1, posta.oiRiuscito);
    EXPECT_TRUE(posta.osExplanation.contains(u"550"_s)) << posta.osExplanation.toStdString();
    EXPECT_EQ(posta.osExplanation, motivoEvento);
    EXPECT_EQ(0, server.Messaggi());
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Invio email non riuscito: \r\n"_s + posta.osExplanation,
              messaggi.messaggi()[0].testo);
    EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi()[0].pulsanti);
    senzaPassword();
}

// The server answers 535 to the wrong password. Neither the explanation nor the message shown may
// contain the password that was tried.
TEST_F(InviaEmailTest, AWrongPasswordFailsAndIsNeverShown)
{
    posta.osSendPassword = u"Sbagliata-5521"_s;
    posta.obMsgErr = true;

    EXPECT_FALSE(posta.InviaEmailSendMail(false));

    EXPECT_EQ(1, posta.oiRiuscito);
    EXPECT_TRUE(posta.osExplanation.contains(u"535"_s)) << posta.osExplanation.toStdString();
    EXPECT_FALSE(posta.osExplanation.contains(u"Sbagliata-5521"_s));
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_FALSE(messaggi.messaggi()[0].testo.contains(u"Sbagliata-5521"_s));
}

TEST_F(InviaEmailTest, MembersThatCannotMakeAMessageFailBeforeSending)
{
    const struct
    {
        const char *nome;
        std::function<void(scInviaEmail &)> imposta;
        QString motivo;
    } casi[] = {
        {"SenzaServer", [](scInviaEmail &p) { p.osSMTPHost.clear(); },
         u"Server SMTP non impostato"_s},
        {"SenzaDestinatario", [](scInviaEmail &p) { p.osTo = u" ; "_s; },
         u"Indirizzo email del destinatario mancante"_s},
        {"DestinatarioNonValido", [](scInviaEmail &p) { p.osTo = u"a b@x.it"_s; },
         u"Indirizzo email del destinatario non valido"_s},
        {"MittenteNonValido", [](scInviaEmail &p) { p.osFrom = u"fatture"_s; },
         u"Indirizzo email del mittente non valido"_s},
        {"Pop", [](scInviaEmail &p) { p.obPopLogin = true; },
         u"Autenticazione POP prima dell'invio non disponibile"_s},
    };
    for (const auto &c : casi) {
        scInviaEmail p;
        p.osSMTPHost = posta.osSMTPHost;
        p.osFrom = posta.osFrom;
        p.osTo = posta.osTo;
        c.imposta(p);
        // Every case must fail before any connection is made. The server therefore stores nothing,
        // and since obMsgErr is not set, no message is shown.
        EXPECT_FALSE(p.InviaEmailSendMail(false)) << c.nome;
        EXPECT_EQ(1, p.oiRiuscito) << c.nome;
        EXPECT_EQ(c.motivo, p.osExplanation) << c.nome;
    }
    EXPECT_EQ(0, server.Messaggi());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// InviaEmailOutlook only shows that the route is not available and returns false; nothing reaches
// the server.
TEST_F(InviaEmailTest, TheOutlookRouteAnswersFalseAndSendsNothing)
{
    EXPECT_FALSE(posta.InviaEmailOutlook(false));

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"Invio tramite Outlook non disponibile"_s, messaggi.messaggi()[0].testo);
    EXPECT_EQ(0, server.Messaggi());
}
