/*
 * Tests ImpostaInvioEmail against the menu settings and options of the sc_test::ConDatiEmail
 * fixture. Each test fills `menu` values and `opzioni` entries, then calls the function through
 * errore(), which turns a thrown VbError into a return value. It then checks the error number, the
 * description and the option values written. The constructor turns EmailInvia on, so each test
 * runs the sending path unless it switches it off. nessunValoreScritto walks the whole
 * ValoriScritti list to show that a failure or a disabled send writes no option.
 */
#include "ConDatiEmail.h"
#include "print_output/ImpostaInvioEmail.h"
#include "runtime/VbError.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// Every named value ImpostaInvioEmail may write.
const QStringList ValoriScritti{u"EmailTo"_s,       u"EmailTipoInvio"_s,    u"EmailOggetto"_s,
                                u"EmailTesto"_s,    u"EmailFileLog"_s,      u"EmailInd"_s,
                                u"EmailCentro"_s,   u"EmailSMTPtipo"_s,     u"EmailServerSMTP"_s,
                                u"EmailReplay"_s,   u"EmailFlagNotifica"_s, u"EmailLogin"_s,
                                u"EmailPwd"_s,      u"EmailUsaSSL"_s,       u"EmailDirStunnel"_s,
                                u"EmailNumPorta"_s, u"EmailLogSee"_s,       u"EmailCaFile"_s};

// Fixture helpers shared by every test below; the menu settings and email texts come from
// sc_test::ConDatiEmail.
class ImpostaInvioEmailTest : public sc_test::ConDatiEmail
{
protected:
    // EmailInvia is set true so ImpostaInvioEmail goes on to check and copy the settings;
    // NoSendingRequestedWritesNothing turns it back to false.
    ImpostaInvioEmailTest() { opzioni.ValoreOpzione(u"EmailInvia"_s, 12, Variant(true)); }

    // Reads an option back by name as text, for comparing with expected strings.
    QString opzione(const QString &nome) const { return opzioni.ValoreOpzione(nome).toText(); }

    /// The error ImpostaInvioEmail raised; number 0 when it raised none.
    VbError errore(const QString &destinatario = QString())
    {
        // Only VbError is caught; any other exception escapes and fails the test.
        try {
            ImpostaInvioEmail(destinatario);
        } catch (const VbError &e) {
            return e;
        }
        return VbError(0, QString());
    }

    // Called after a failing or disabled call: every name in ValoriScritti must still be empty,
    // and the name is streamed so a failure shows which option was written.
    void nessunValoreScritto()
    {
        for (const QString &nome : ValoriScritti)
            EXPECT_TRUE(opzioni.ValoreOpzione(nome).isEmpty()) << qPrintable(nome);
    }
};

// With the password unset, the -123 description lists the login, whether the password is filled
// (No), the server, the recipient and the temporary address, never a password value.
TEST_F(ImpostaInvioEmailTest, MissingDataRaiseMinus123WithoutThePassword)
{
    menu.impostaValore(u"EmailLogin"_s, u"fatture"_s);
    menu.impostaValore(u"EmailServerSMTP"_s, u"smtp.esempio.it"_s);
    menu.impostaValore(u"EmailTo"_s, u"cliente@esempio.it"_s);
    // EmailToTemp is an option, not a menu setting, yet it appears in the message as Ind.Temp.
    opzioni.ValoreOpzione(u"EmailToTemp"_s, 12, Variant(u"temp@esempio.it"_s));

    const VbError e = errore();

    EXPECT_EQ(-123, e.number());
    EXPECT_EQ(u"Mancano dati necessari per l'invio dell'email\n - Login: fatture - pwd compilata: "
              u"No - SMTP: smtp.esempio.it - Emailto: cliente@esempio.it - Ind.Temp: "
              u"temp@esempio.it"_s,
              e.description());
}

// Each required setting is emptied in turn after impostazioniComplete refills them; the error must
// report the password state, never contain the fixture's password text, and leave every option
// unwritten.
TEST_F(ImpostaInvioEmailTest, EachMissingDatumStopsBeforeAnyValueIsWritten)
{
    struct Caso
    {
        const char *nome;
        QString chiave; ///< the setting emptied
        // Expected text after "pwd compilata:"; only the case that empties the password reads No.
        QString pwdCompilata;
    };
    const Caso casi[] = {
        {"login", u"EmailLogin"_s, u"Sì"_s},
        {"server", u"EmailServerSMTP"_s, u"Sì"_s},
        {"password", u"EmailPwd"_s, u"No"_s},
        {"recipient", u"EmailTo"_s, u"Sì"_s},
    };
    // Text number 1 is defined so that EmailNumTesto=1 below refers to an existing subject and
    // text.
    testiEmail(1, u"Oggetto"_s, u"Testo"_s);
    for (const Caso &c : casi) {
        // Refilled on each round so that only c.chiave is missing.
        impostazioniComplete();
        menu.impostaValore(u"EmailNumTesto"_s, u"1"_s);
        // The notification flag is blanked too, so a written EmailFlagNotifica would make
        // nessunValoreScritto fail.
        menu.impostaValore(u"EmailFlagNotifica"_s, u""_s);
        menu.impostaValore(c.chiave, u""_s);

        const VbError e = errore();

        EXPECT_EQ(-123, e.number()) << c.nome;
        EXPECT_TRUE(e.description().contains(u" - pwd compilata: "_s + c.pwdCompilata)) << c.nome;
        // The fixture's password text must not appear in the description even when the password is
        // set.
        EXPECT_FALSE(e.description().contains(u"segreta!9"_s)) << c.nome;
        nessunValoreScritto();
    }
}

TEST_F(ImpostaInvioEmailTest, NoSendingRequestedWritesNothing)
{
    // With EmailInvia false the call returns without error and writes nothing, though no settings
    // were filled at all.
    opzioni.ValoreOpzione(u"EmailInvia"_s, 12, Variant(false));

    EXPECT_EQ(0, errore().number());

    nessunValoreScritto();
}

// The caller's recipient takes precedence, so an empty EmailTo setting is no error; the other
// settings are still copied, as the login check shows.
TEST_F(ImpostaInvioEmailTest, RecipientOfTheCallerIsKept)
{
    impostazioniComplete();
    menu.impostaValore(u"EmailTo"_s, u""_s);
    opzioni.ValoreOpzione(u"EmailTo"_s, 12, Variant(u"scelto@esempio.it"_s));

    ASSERT_EQ(0, errore(u"scelto@esempio.it"_s).number());

    EXPECT_EQ(u"scelto@esempio.it"_s, opzione(u"EmailTo"_s));
    EXPECT_EQ(u"fatture"_s, opzione(u"EmailLogin"_s));
}

// Without EmailToTemp the recipient comes from the EmailTo setting; once EmailToTemp is set it
// wins over the setting.
TEST_F(ImpostaInvioEmailTest, RecipientIsTheTemporaryAddressElseTheSetting)
{
    impostazioniComplete();

    ASSERT_EQ(0, errore().number());
    EXPECT_EQ(u"cliente@esempio.it"_s, opzione(u"EmailTo"_s));

    opzioni.ValoreOpzione(u"EmailToTemp"_s, 12, Variant(u"temp@esempio.it"_s));
    ASSERT_EQ(0, errore().number());
    EXPECT_EQ(u"temp@esempio.it"_s, opzione(u"EmailTo"_s));
}

// Menu settings are copied into options of the same names. EmailInd is combined with EmailCentro
// as a quoted display name followed by the address in angle brackets. The password is copied as
// is.
TEST_F(ImpostaInvioEmailTest, SendingValuesGoToTheOptionsWithThePassword)
{
    impostazioniComplete();
    menu.impostaValore(u"EmailTipoInvio"_s, u"C"_s);
    menu.impostaValore(u"EmailInd"_s, u"fatture@orobica.it"_s);
    menu.impostaValore(u"EmailCentro"_s, u"Ufficio fatture"_s);
    menu.impostaValore(u"EmailNumPorta"_s, u"465"_s);
    menu.impostaValore(u"EmailUsaSSL"_s, u"S"_s);
    menu.impostaValore(u"EmailFileLog"_s, u"/tmp/email.log"_s);
    menu.impostaValore(u"EmailCaFile"_s, u"/etc/orobica/ca.pem"_s);

    ASSERT_EQ(0, errore().number());

    EXPECT_EQ(u"C"_s, opzione(u"EmailTipoInvio"_s));
    EXPECT_EQ(u"\"Ufficio fatture\" <fatture@orobica.it>"_s, opzione(u"EmailInd"_s));
    EXPECT_EQ(u"smtp.esempio.it"_s, opzione(u"EmailServerSMTP"_s));
    EXPECT_EQ(u"segreta!9"_s, opzione(u"EmailPwd"_s));
    EXPECT_EQ(u"465"_s, opzione(u"EmailNumPorta"_s));
    EXPECT_EQ(u"S"_s, opzione(u"EmailUsaSSL"_s));
    EXPECT_EQ(u"/tmp/email.log"_s, opzione(u"EmailFileLog"_s));
    EXPECT_EQ(u"/etc/orobica/ca.pem"_s, opzione(u"EmailCaFile"_s));
}

// EmailCentro falls back to DescAzie when it is empty or only spaces; with both empty the result
// is empty and no error is raised.
TEST_F(ImpostaInvioEmailTest, TheSendersNameIsTheSendingDescriptionElseTheCompanysName)
{
    struct Caso
    {
        QString centro;
        QString azienda;
        QString atteso;
    };
    const Caso casi[] = {
        {u"Ufficio fatture"_s, u"Orobica Forniture Tecniche S.r.l."_s, u"Ufficio fatture"_s},
        {QString(), u"Orobica Forniture Tecniche S.r.l."_s, u"Orobica Forniture Tecniche S.r.l."_s},
        {u"  "_s, u"Orobica Forniture Tecniche S.r.l."_s, u"Orobica Forniture Tecniche S.r.l."_s},
        {QString(), QString(), QString()},
    };
    impostazioniComplete();
    for (const Caso &c : casi) {
        // The trace joins centro and azienda with '|' to name the failing case.
        SCOPED_TRACE(qPrintable(c.centro + u'|' + c.azienda));
        menu.impostaValore(u"EmailCentro"_s, c.centro);
        menu.impostaValore(u"DescAzie"_s, c.azienda);

        ASSERT_EQ(0, errore().number());

        EXPECT_EQ(c.atteso, opzione(u"EmailCentro"_s));
    }
}

// EmailFlagNotifica is always stored as a Boolean Variant: "True" and "-1" give true, while
// "False", empty and an unrecognised word give false, without error.
TEST_F(ImpostaInvioEmailTest, NotificationFlagIsATruthValueFalseWhenUnreadable)
{
    struct Caso
    {
        QString valore;
        bool atteso;
    };
    const Caso casi[] = {{u"True"_s, true},
                         {u"-1"_s, true},
                         {u"False"_s, false},
                         {u""_s, false},
                         {u"forse"_s, false}};
    impostazioniComplete();
    for (const Caso &c : casi) {
        menu.impostaValore(u"EmailFlagNotifica"_s, c.valore);

        ASSERT_EQ(0, errore().number()) << qPrintable(c.valore);

        const Variant flag = opzioni.ValoreOpzione(u"EmailFlagNotifica"_s);
        EXPECT_EQ(Variant::Tipo::Boolean, flag.tipo()) << qPrintable(c.valore);
        EXPECT_EQ(c.atteso, flag.toBool()) << qPrintable(c.valore);
    }
}

// A failing call, here with the login removed by togliValore rather than emptied, must keep the
// EmailTo set beforehand and write neither the flag nor the password.
TEST_F(ImpostaInvioEmailTest, EmptyNotificationAndMissingLoginChangeNoOption)
{
    impostazioniComplete();
    menu.impostaValore(u"EmailFlagNotifica"_s, u""_s);
    menu.togliValore(u"EmailLogin"_s);
    opzioni.ValoreOpzione(u"EmailTo"_s, 12, Variant(u"prima@esempio.it"_s));

    EXPECT_EQ(-123, errore().number());

    EXPECT_EQ(u"prima@esempio.it"_s, opzione(u"EmailTo"_s));
    EXPECT_TRUE(opzioni.ValoreOpzione(u"EmailFlagNotifica"_s).isEmpty());
    EXPECT_TRUE(opzioni.ValoreOpzione(u"EmailPwd"_s).isEmpty());
}

// Text 2 holds placeholders between § marks. The subject replaces §PersOgg§, §Titolo§ (from
// StampaCaption), §Login§ and §Ora§ but leaves §OraRid§. The text replaces §DescPrg§, §CodSta§
// (the section name), §Terminale§ and §OraRid§ but leaves §Ora§.
TEST_F(ImpostaInvioEmailTest, PlaceholdersOfSubjectAndText)
{
    impostazioniComplete();
    menu.impostaValore(u"EmailNumTesto"_s, u"2"_s);
    menu.impostaValore(u"EmailPersOggetto"_s, u"Orobica"_s);
    menu.impostaValore(u"Login"_s, u"demo"_s);
    menu.nomeTerminale = u"POSTAZIONE1"_s;
    opzioni.Sezione(u"StampaFattureFrmQuibelDir"_s);
    opzioni.ValoreOpzione(u"StampaCaption"_s, 12, Variant(u"Stampa Fatture"_s));
    opzioni.ValoreOpzione(u"StampaDescPrg"_s, 12, Variant(u"Fatture immediate"_s));
    testiEmail(2, u"§PersOgg§ §Titolo§ §OraRid§ §Login§ §Ora§"_s,
               u"§DescPrg§ §CodSta§ §Terminale§ §Ora§ §OraRid§"_s);

    ASSERT_EQ(0, errore().number());

    // Only prefixes are compared because the times vary; the endsWith checks show that the
    // trailing time placeholder was replaced.
    const QString oggetto = opzione(u"EmailOggetto"_s);
    EXPECT_TRUE(oggetto.startsWith(u"Orobica Stampa Fatture §OraRid§ demo "_s))
        << qPrintable(oggetto);
    EXPECT_FALSE(oggetto.endsWith(u"§Ora§"_s)) << qPrintable(oggetto);
    const QString testo = opzione(u"EmailTesto"_s);
    EXPECT_TRUE(
        testo.startsWith(u"Fatture immediate StampaFattureFrmQuibelDir POSTAZIONE1 §Ora§ "_s))
        << qPrintable(testo);
    EXPECT_FALSE(testo.endsWith(u"§OraRid§"_s)) << qPrintable(testo);
}

// §DataLong§ must give the Italian month name even with an English default locale; §Data§ gives
// dd/MM/yyyy and §DataRov§ gives yyyyMMdd.
TEST_F(ImpostaInvioEmailTest, LongDateHasTheItalianMonthWhateverTheLocale)
{
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    impostazioniComplete();
    menu.impostaValore(u"EmailNumTesto"_s, u"1"_s);
    testiEmail(1, u"Fattura del §DataLong§"_s, u"§Data§ §DataRov§"_s);

    const VbError e = errore();
    // The default locale is restored before any assertion, so a failure cannot leave the English
    // locale set for later tests.
    QLocale::setDefault(prima);
    ASSERT_EQ(0, e.number());

    static const QStringList mesi{u"gennaio"_s,   u"febbraio"_s, u"marzo"_s,    u"aprile"_s,
                                  u"maggio"_s,    u"giugno"_s,   u"luglio"_s,   u"agosto"_s,
                                  u"settembre"_s, u"ottobre"_s,  u"novembre"_s, u"dicembre"_s};
    const QDate oggi = QDate::currentDate();
    // The expected subject is built from today's date, so the test holds on any day; month() is
    // 1-based, hence the -1 into mesi.
    EXPECT_EQ(u"Fattura del "_s + oggi.toString(u"dd"_s) + u'/' + mesi.at(oggi.month() - 1) + u'/'
                  + oggi.toString(u"yyyy"_s),
              opzione(u"EmailOggetto"_s));
    EXPECT_EQ(oggi.toString(u"dd/MM/yyyy"_s) + u' ' + oggi.toString(u"yyyyMMdd"_s),
              opzione(u"EmailTesto"_s));
}

// EmailTipoNum=2 selects the settings suffixed 2: login, password and server come from
// EmailLogin2, EmailPwd2 and EmailServerSMTP2 and are written under the unsuffixed names, ignoring
// the plain EmailServerSMTP.
TEST_F(ImpostaInvioEmailTest, NumberedModeChecksAndSendsTheActiveConfiguration)
{
    menu.impostaValore(u"EmailTipoNum"_s, u"2"_s);
    menu.impostaValore(u"EmailLogin2"_s, u"seconda"_s);
    menu.impostaValore(u"EmailPwd2"_s, u"altra!7"_s);
    menu.impostaValore(u"EmailServerSMTP"_s, u"vecchio.esempio.it"_s);
    menu.impostaValore(u"EmailServerSMTP2"_s, u"smtp2.esempio.it"_s);
    menu.impostaValore(u"EmailTo"_s, u"cliente@esempio.it"_s);

    ASSERT_EQ(0, errore().number());

    EXPECT_EQ(u"seconda"_s, opzione(u"EmailLogin"_s));
    EXPECT_EQ(u"altra!7"_s, opzione(u"EmailPwd"_s));
    EXPECT_EQ(u"smtp2.esempio.it"_s, opzione(u"EmailServerSMTP"_s));
}

// Without a current job (LavoroCorrente reset) the call raises error 91.
TEST_F(ImpostaInvioEmailTest, NoCurrentJobIsError91)
{
    Programma().LavoroCorrente.reset();

    EXPECT_EQ(91, errore().number());
}

} // namespace
