#include "suite/messages/MessageService.h"
#include "support/FakeMessageService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MsgBoxStyle, ButtonsAnswersAndDefaultFollowTheStyle)
{
    struct Caso
    {
        int style;
        QList<int> risposte;
        int predefinita;
    };
    const QList<Caso> casi{
        {vb::vbOKOnly, {vb::vbOK}, vb::vbOK},
        {vb::vbOKCancel | vb::vbQuestion, {vb::vbOK, vb::vbCancel}, vb::vbOK},
        {vb::vbYesNo | vb::vbDefaultButton2, {vb::vbYes, vb::vbNo}, vb::vbNo},
        {vb::vbYesNoCancel | vb::vbDefaultButton3,
         {vb::vbYes, vb::vbNo, vb::vbCancel},
         vb::vbCancel},
        {vb::vbAbortRetryIgnore | vb::vbCritical,
         {vb::vbAbort, vb::vbRetry, vb::vbIgnore},
         vb::vbAbort},
        {vb::vbRetryCancel | vb::vbDefaultButton2, {vb::vbRetry, vb::vbCancel}, vb::vbCancel},
        // A default beyond the buttons falls back to the first.
        {vb::vbOKOnly | vb::vbDefaultButton3, {vb::vbOK}, vb::vbOK},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(c.risposte, vb::MsgBoxRisposte(c.style));
        EXPECT_EQ(c.risposte.size(), vb::MsgBoxPulsanti(c.style).size());
        EXPECT_EQ(c.predefinita, vb::MsgBoxRispostaPredefinita(c.style));
    }
    EXPECT_EQ((QStringList{u"&Sì"_s, u"&No"_s}), vb::MsgBoxPulsanti(vb::vbYesNo));
}

TEST(MsgComArgs, ThirdButtonOnlyWithTheSecondAndFocusWithinTheButtons)
{
    MsgComArgs a;
    a.psCom1 = u"&Ok"_s;
    a.pvCom3 = u"&Tre"_s;
    EXPECT_EQ(QStringList{u"&Ok"_s}, a.pulsanti());

    a.pvCom2 = u"&Due"_s;
    EXPECT_EQ((QStringList{u"&Ok"_s, u"&Due"_s, u"&Tre"_s}), a.pulsanti());

    for (int richiesto : {0, 4, -1}) {
        a.piComDefault = richiesto;
        EXPECT_EQ(1, a.pulsanteIniziale()) << richiesto;
    }
    a.piComDefault = 3;
    EXPECT_EQ(3, a.pulsanteIniziale());
}

TEST(MessageService, WithoutAServiceNothingIsShownAndNoButtonIsPressed)
{
    ASSERT_EQ(nullptr, MessageService::installato());
    EXPECT_EQ(0, msgCom(u"Confermare?"_s, u"&Sì"_s, u"&No"_s));
    EXPECT_FALSE(MessageService::attivo().domandaSiNo(u"Confermare?"_s));
    EXPECT_EQ(0, vb::MsgBox(u"x"_s, vb::vbOKCancel));
    EXPECT_EQ(QString(), vb::InputBox(u"x"_s, std::nullopt, u"0"_s));
    EXPECT_TRUE(MessageService::attivo().apriFile({}).annullata());
    EXPECT_FALSE(MessageService::attivo().utentePresente());
}

TEST(MessageService, TheFakeHasAUserBehindItUnlessTheTestSaysNot)
{
    FakeMessageService fake;
    EXPECT_TRUE(MessageService::attivo().utentePresente());
    fake.impostaUtentePresente(false);
    EXPECT_FALSE(MessageService::attivo().utentePresente());
}

TEST(MessageService, TheFakeIsInstalledForItsLifetimeAndRecordsTheCall)
{
    {
        FakeMessageService fake;
        fake.rispondi(2);
        EXPECT_EQ(&fake, MessageService::installato());

        EXPECT_EQ(2, msgCom(u"Uscire?"_s, u"&Uscire"_s, u"&Proseguire"_s, std::nullopt, u"Stampa"_s,
                            80, false, 600, std::nullopt, 2));
        // An unscripted question gets the focused button.
        EXPECT_EQ(1, msgCom(u"Fatto"_s, u"&Ok"_s));

        ASSERT_EQ(2, fake.messaggi().size());
        const auto &m = fake.messaggi().first();
        EXPECT_EQ(u"msgCom"_s, m.tipo);
        EXPECT_EQ(u"Stampa"_s, m.titolo);
        EXPECT_EQ((QStringList{u"&Uscire"_s, u"&Proseguire"_s}), m.pulsanti);
        EXPECT_EQ(2, m.pulsanteIniziale);
        EXPECT_EQ(600, m.args.piLatiForm);
        EXPECT_EQ((QStringList{u"Uscire?"_s, u"Fatto"_s}), fake.testi());
    }
    EXPECT_EQ(nullptr, MessageService::installato());
}

TEST(MessageService, YesNoQuestionConsentsOnlyOnTheFirstButton)
{
    FakeMessageService fake;
    fake.rispondi(1).rispondi(2).rispondi(0);
    EXPECT_TRUE(fake.domandaSiNo(u"Sovrascrivere?"_s));
    EXPECT_FALSE(fake.domandaSiNo(u"Sovrascrivere?"_s));
    // 0: a message was already showing; never taken as a yes.
    EXPECT_FALSE(fake.domandaSiNo(u"Sovrascrivere?"_s));
    EXPECT_EQ((QStringList{u"&Sì"_s, u"&No"_s}), fake.messaggi().first().pulsanti);
}

TEST(MessageService, MissingTitleIsTheApplicationTitle)
{
    FakeMessageService fake;
    QCoreApplication::setApplicationName(u"StampaFatture"_s);
    EXPECT_EQ(u"StampaFatture"_s, MessageService::titolo(std::nullopt));
    EXPECT_EQ(u""_s, MessageService::titolo(u""_s));
    vb::MsgBox(u"Testo non trovato"_s);
    EXPECT_EQ(u"StampaFatture"_s, fake.messaggi().first().titolo);
}
