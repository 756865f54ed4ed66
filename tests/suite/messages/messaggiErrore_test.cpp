#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "support/FakeMessageService.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TestoErrore, BuildsTheStandardLine)
{
    const ErroreCorrente senzaOrigine{5, u"Chiamata di routine o argomento non validi"_s, {}};
    const ErroreCorrente conOrigine{3022, u"Chiave duplicata"_s, u"ScriviTestata"_s};
    struct Caso
    {
        const char *nome;
        std::optional<QString> descrizione, numero;
        QString prima, dopo;
        ErroreCorrente corrente;
        QString atteso;
    };
    const QList<Caso> casi{
        {"current error without source",
         {},
         {},
         {},
         {},
         senzaOrigine,
         u"Errore(5): Chiamata di routine o argomento non validi"_s},
        {"current error with source",
         {},
         {},
         {},
         {},
         conOrigine,
         u"Errore(3022): Chiave duplicata - ScriviTestata"_s},
        {"texts before and after, no spaces added",
         {},
         {},
         u"frmSceltaStamForm:"_s,
         u"\r\nListino non aggiornato"_s,
         senzaOrigine,
         u"frmSceltaStamForm:Errore(5): Chiamata di routine o argomento non validi\r\n"
         u"Listino non aggiornato"_s},
        {"given description: no source",
         u"Disco pieno"_s,
         {},
         {},
         {},
         conOrigine,
         u"Errore(3022): Disco pieno"_s},
        {"given number",
         {},
         u"61"_s,
         {},
         {},
         senzaOrigine,
         u"Errore(61): Chiamata di routine o argomento non validi"_s},
        {"no current error", {}, {}, {}, {}, ErroreCorrente(), u"Errore(0): "_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.atteso, TestoErrore(c.descrizione, c.numero, c.prima, c.dopo, c.corrente));
    }
}

TEST(MsgErrfrm, ShowsTheErrorBeingHandledWithOneOkButton)
{
    FakeMessageService fake;
    try {
        vb::raise(vb::ErrTipoNonCorrispondente, u"LeggiFattura"_s);
    } catch (const VbError &) {
        EXPECT_EQ(1, MsgErrfrm(std::nullopt, std::nullopt, u""_s, u""_s, u"Invio file hub"_s));
    }
    ASSERT_EQ(1, fake.messaggi().size());
    const auto &m = fake.messaggi().first();
    EXPECT_EQ(u"msgCom"_s, m.tipo);
    EXPECT_EQ(u"Errore(13): Tipo non corrispondente - LeggiFattura"_s, m.testo);
    EXPECT_EQ(QStringList{u"&Ok"_s}, m.pulsanti);
    EXPECT_EQ(u"Invio file hub"_s, m.titolo);
    EXPECT_EQ(80, m.args.piLargForm);
    EXPECT_EQ(600, m.args.piLatiForm);
    EXPECT_FALSE(m.args.pbSuona);
    EXPECT_FALSE(m.args.pbSempreTxt);
}

TEST(MsgErrfrm, TakesAnExplicitError)
{
    FakeMessageService fake;
    fake.rispondi(0);
    EXPECT_EQ(0, MsgErrfrm(VbError(3260, u"Record bloccato"_s), u""_s, u" (riprovare)"_s));
    EXPECT_EQ(u"Errore(3260): Record bloccato (riprovare)"_s, fake.testi().first());
}

TEST(MsgErrore, UsesTheSystemBoxWithTheExclamationIcon)
{
    FakeMessageService fake;
    try {
        vb::raise(vb::ErrDivisionePerZero);
    } catch (const VbError &) {
        EXPECT_EQ(vb::vbOK, MsgErrore());
    }
    ASSERT_EQ(1, fake.messaggi().size());
    const auto &m = fake.messaggi().first();
    EXPECT_EQ(u"MsgBox"_s, m.tipo);
    EXPECT_EQ(48, m.stile);
    EXPECT_EQ(u"Errore(11): Divisione per zero"_s, m.testo);
    EXPECT_EQ(MessageService::titolo(std::nullopt), m.titolo);
}
