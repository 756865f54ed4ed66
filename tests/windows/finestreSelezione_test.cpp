/*
 * Tests how windows opened as a request opens them react to closing and to menu commands. apri
 * opens a window by name with the key SEC and looks it up among the open forms. The fixture's fake
 * message service is told with rispondi which button answers the next question, and chiamateMenu
 * returns, in the order made, the calls to the menu whose names it is given.
 */
#include "ui_common/FinestreFixture.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/formAperte.h"
#include "windows/FrmQuibel.h"
#include "windows/frmScaFat.h"

using namespace Qt::StringLiterals;

namespace {

class FinestreSelezioneTest : public FinestreTest
{
protected:
    // Returns null when no open form has that name or that form is not a FormContratto, so each
    // test asserts on it first.
    FormContratto *apri(const QString &nome)
    {
        ApriFormRichiesta(nome, true, u"SEC"_s, QString(), QString(), QString());
        return qobject_cast<FormContratto *>(Forms().perNome(nome));
    }
};

} // namespace

TEST_F(FinestreSelezioneTest, WhileAHubAnswerIsAwaitedClosingAsksForConfirmation)
{
    FormContratto *finestra = apri(u"frmScaFat"_s);
    ASSERT_NE(nullptr, finestra);
    // Setting giAttesaHub to 1 marks an answer as awaited, which makes closing ask before the
    // window goes.
    Programma().giAttesaHub = 1;

    // Button 2, Annulla, refuses: close returns false, the window stays open and no FormChiusa
    // reaches the menu.
    messaggi.rispondi(2);
    EXPECT_FALSE(finestra->close());
    EXPECT_TRUE(CercaFormAperta(u"frmScaFat"_s));
    ASSERT_EQ(1, messaggi.messaggi().size());
    const FakeMessageService::Messaggio &domanda = messaggi.messaggi().first();
    EXPECT_EQ(u"msgCom"_s, domanda.tipo);
    EXPECT_EQ(u"In attesa di risposta dell'invio: confermare uscita"_s, domanda.testo);
    EXPECT_EQ((QStringList{u"&Ok"_s, u"&Annulla"_s}), domanda.pulsanti);
    EXPECT_EQ(2, domanda.pulsanteIniziale);
    EXPECT_TRUE(chiamateMenu({u"FormChiusa"_s}).isEmpty());

    // No button pressed (another message on screen) is no consent either.
    messaggi.rispondi(0);
    EXPECT_FALSE(finestra->close());
    EXPECT_TRUE(CercaFormAperta(u"frmScaFat"_s));

    // Button 1, Ok, lets the close go through, and the menu gets FormChiusa with the window's key.
    messaggi.rispondi(1);
    EXPECT_TRUE(finestra->close());
    EXPECT_FALSE(CercaFormAperta(u"frmScaFat"_s));
    EXPECT_EQ(QStringList{u"FormChiusa(SEC)"_s}, chiamateMenu({u"FormChiusa"_s}));
}

TEST_F(FinestreSelezioneTest, WithoutAHubRequestTheWindowClosesWithoutAsking)
{
    FormContratto *finestra = apri(u"frmScaFat"_s);
    ASSERT_NE(nullptr, finestra);

    EXPECT_TRUE(finestra->close());

    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FinestreSelezioneTest, HandOverAndMenuCommands)
{
    // FrmQuibelDett registers its hand-over under the name frmQuibel; changing the second window's
    // key to SEC2 shows that each registration carries its own window's key.
    FormContratto *stampa = apri(u"FrmQuibelDett"_s);
    FormContratto *elettronica = apri(u"frmScaFat"_s);
    ASSERT_NE(nullptr, stampa);
    ASSERT_NE(nullptr, elettronica);
    elettronica->setOsKeySec(u"SEC2"_s);

    stampa->PassaA();
    elettronica->PassaA();
    stampa->MenuFrm();
    elettronica->MenuFrm();

    // Both hand-overs come first in call order, then one bring-to-front per MenuFrm.
    EXPECT_EQ((QStringList{u"RegistraPassaA(Stampa Fattura,frmQuibel,SEC)"_s,
                           u"RegistraPassaA(Fattura Elettronica,frmScaFat,SEC2)"_s,
                           u"PortaInPrimoPiano(Tutti)"_s, u"PortaInPrimoPiano(Tutti)"_s}),
              chiamateMenu({u"RegistraPassaA"_s, u"PortaInPrimoPiano"_s}));
}
