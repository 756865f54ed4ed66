#include "runtime/VbError.h"
#include "suite/messages/LogMessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "support/FakeMessageService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> leggiRighe(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> righe;
    for (const QByteArray &riga : file.readAll().split('\n')) {
        if (riga.isEmpty())
            continue;
        QJsonParseError errore;
        const QJsonDocument doc = QJsonDocument::fromJson(riga, &errore);
        EXPECT_EQ(QJsonParseError::NoError, errore.error) << riga.constData();
        righe << doc.object();
    }
    return righe;
}

/// Sets SC_MESSAGES_LOG for one test.
class ConLog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(u"messaggi.jsonl"_s);
        qputenv(LogMessageService::VariabileAmbiente, m_file.toUtf8());
    }
    void TearDown() override { qunsetenv(LogMessageService::VariabileAmbiente); }

    QTemporaryDir m_dir;
    QString m_file;
};

} // namespace

TEST_F(ConLog, EachMessageIsOneJsonLineAnsweredWithTheFocusedButton)
{
    FakeMessageService fake; // installed, but the log takes precedence so a run never waits
    fake.rispondi(2);

    EXPECT_EQ(1, msgCom(u"Inviate 3 fatture\r\nfine"_s, u"&Ok"_s));
    EXPECT_EQ(2, msgCom(u"Continuare?"_s, u"&Ok"_s, u"&Annulla"_s, std::nullopt, u"Fatture"_s, 80,
                        false, 600, std::nullopt, 2));
    EXPECT_EQ(vb::vbNo,
              vb::MsgBox(u"Sovrascrivere?"_s, vb::vbYesNo | vb::vbDefaultButton2, u"Titolo"_s));
    EXPECT_EQ(u"0"_s, vb::InputBox(u"Numero di ini scelto"_s, u"Scelta dell'INI"_s, u"0"_s));
    EXPECT_TRUE(fake.messaggi().isEmpty());

    const QList<QJsonObject> righe = leggiRighe(m_file);
    ASSERT_EQ(4, righe.size());
    EXPECT_EQ(u"msgCom"_s, righe[0][u"kind"_s].toString());
    EXPECT_EQ(u"Inviate 3 fatture\r\nfine"_s, righe[0][u"text"_s].toString());
    EXPECT_EQ(QJsonArray{u"&Ok"_s}, righe[0][u"buttons"_s].toArray());
    EXPECT_EQ(1, righe[0][u"answer"_s].toInt());
    EXPECT_EQ(u"Fatture"_s, righe[1][u"title"_s].toString());
    EXPECT_EQ((QJsonArray{u"&Ok"_s, u"&Annulla"_s}), righe[1][u"buttons"_s].toArray());
    EXPECT_EQ(2, righe[1][u"answer"_s].toInt());
    EXPECT_EQ(u"MsgBox"_s, righe[2][u"kind"_s].toString());
    EXPECT_EQ(vb::vbNo, righe[2][u"answer"_s].toInt());
    EXPECT_EQ(vb::vbYesNo | vb::vbDefaultButton2, righe[2][u"style"_s].toInt());
    EXPECT_EQ(u"InputBox"_s, righe[3][u"kind"_s].toString());
    EXPECT_EQ(u"0"_s, righe[3][u"answer"_s].toString());
}

TEST_F(ConLog, NoUserIsBehindTheLogEvenWithAUserServiceInstalled)
{
    FakeMessageService fake;
    EXPECT_FALSE(MessageService::attivo().utentePresente());
}

TEST_F(ConLog, ErrorMessagesAreLoggedToo)
{
    MsgErrfrm(VbError(3146, u"ODBC: connessione non riuscita"_s));
    const QList<QJsonObject> righe = leggiRighe(m_file);
    ASSERT_EQ(1, righe.size());
    EXPECT_EQ(u"Errore(3146): ODBC: connessione non riuscita"_s, righe[0][u"text"_s].toString());
}

TEST_F(ConLog, FileDialogsTakeTheSuggestedFile)
{
    RichiestaFile salva;
    salva.titolo = u"Nome del file di stampa"_s;
    salva.cartellaIniziale = m_dir.path();
    salva.nomeFile = u"stampa.txt"_s;
    salva.indiceFiltro = 2;
    const RispostaFile salvato = MessageService::attivo().salvaFile(salva);
    EXPECT_EQ(m_dir.filePath(u"stampa.txt"_s), salvato.primo());
    EXPECT_EQ(2, salvato.indiceFiltro);

    // Opening a file that does not exist is cancelled, as the dialog would refuse it.
    EXPECT_TRUE(MessageService::attivo().apriFile(salva).annullata());
    EXPECT_EQ(2, leggiRighe(m_file).size());
}

TEST_F(ConLog, FolderDialogsTakeTheStartFolderWhenItExists)
{
    RichiestaFile cartella;
    cartella.titolo = u"Directory per stunnel"_s;
    cartella.cartellaIniziale = m_dir.path();
    const RispostaFile scelta = MessageService::attivo().scegliCartella(cartella);
    EXPECT_EQ(m_dir.path(), scelta.primo());

    cartella.cartellaIniziale = m_dir.filePath(u"manca"_s);
    EXPECT_TRUE(MessageService::attivo().scegliCartella(cartella).annullata());

    const QList<QJsonObject> righe = leggiRighe(m_file);
    ASSERT_EQ(2, righe.size());
    EXPECT_EQ(u"ScegliCartella"_s, righe[0][u"kind"_s].toString());
    EXPECT_EQ(m_dir.path(), righe[0][u"answer"_s].toString());
    EXPECT_EQ(u""_s, righe[1][u"answer"_s].toString());
}

TEST_F(ConLog, ExchangeRatesAreLoggedAndAnsweredAsProposed)
{
    RichiestaCambi richiesta;
    richiesta.righe = {{u"USD"_s, u"Dollaro USA"_s, QDate(2026, 3, 2), 1.082},
                       {u"CHF"_s, u"Franco svizzero"_s, QDate(), 0}};
    const RichiestaCambi risposta = MessageService::attivo().chiediCambi(richiesta);
    ASSERT_EQ(2, risposta.righe.size());
    EXPECT_EQ(1.082, risposta.righe[0].cambio);
    EXPECT_EQ(0, risposta.righe[1].cambio);
    EXPECT_FALSE(risposta.aggiornaTutti);

    const QList<QJsonObject> righe = leggiRighe(m_file);
    ASSERT_EQ(1, righe.size());
    EXPECT_EQ(u"Cambi"_s, righe[0][u"kind"_s].toString());
    const QJsonArray valute = righe[0][u"rows"_s].toArray();
    ASSERT_EQ(2, valute.size());
    EXPECT_EQ(u"USD"_s, valute[0][u"currency"_s].toString());
    EXPECT_EQ(u"02/03/2026"_s, valute[0][u"date"_s].toString());
    EXPECT_EQ(1.082, valute[0][u"rate"_s].toDouble());
    EXPECT_EQ(u""_s, valute[1][u"date"_s].toString());
}

TEST(LogMessageService, AnUnwritableLogStillAnswers)
{
    LogMessageService log(u"/nonexistent-folder/x/messaggi.jsonl"_s);
    MsgComArgs a;
    a.psLabel = u"x"_s;
    a.psCom1 = u"&Ok"_s;
    a.pvCom2 = u"&Annulla"_s;
    a.piComDefault = 2;
    EXPECT_EQ(2, log.msgCom(a));
}
