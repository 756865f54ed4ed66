#include "common/ScPassWord.h"
#include "suite/db/GestDatabase.h"
#include "support/TestDb.h"

#include <QDate>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Tests hash with few iterations; the check reads the count from the stored form.
constexpr int Poche = 10;

} // namespace

TEST(VerRegPwd, RuleTable)
{
    struct Caso
    {
        QString regola;
        QString password;
        int atteso;
    };
    const Caso casi[] = {
        {u"OZ0"_s, u"abcdefgh"_s, 2},
        {u"OZ0"_s, u"Abcdefgh"_s, 4},
        {u"OZ0"_s, u"Abcdefg!"_s, 5},
        {u"OZ0"_s, u"Abcdef!1"_s, 0},
        {u"OZ0"_s, u"ABCDEFGH"_s, 2},
        {u""_s, u"abcdefgh"_s, 0},
        {u""_s, u"abcdefg"_s, 1},
        {u"OZ0"_s, u"Ab!1"_s, 1},
        {u"xY1"_s, u"abc defg"_s, 3},
        {u"xY1"_s, u"abc,defg"_s, 3},
        {u"xY1"_s, u"abcdefg1"_s, 6},
        {u"xY1"_s, u"abcdefgh"_s, 0},
        // The rule's letters are compared by case.
        {u"oz"_s, u"abcdefgh"_s, 0},
        {u"O"_s, u"Abcdefgh"_s, 0},
        // An accented letter is a special character.
        {u"-Z"_s, u"abcdèfgh"_s, 0},
        {u"-Z"_s, u"abcdefgh"_s, 4},
        {u"--0"_s, u"abcdefgh"_s, 5},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(c.atteso, ScPassWord::VerRegPwd(c.regola, c.password))
            << c.regola.toStdString() << " " << c.password.toStdString();
}

TEST(ScPassWordHash, StoredFormIsSaltedAndOneWay)
{
    const QString prima = ScPassWord::CodificaPassWd(u"base"_s, u"Segreta1!"_s, Poche);
    const QString seconda = ScPassWord::CodificaPassWd(u"base"_s, u"Segreta1!"_s, Poche);

    EXPECT_TRUE(prima.startsWith(u"pbkdf2-sha256$10$"_s)) << prima.toStdString();
    EXPECT_NE(prima, seconda);
    EXPECT_FALSE(prima.contains(u"Segreta1!"_s));
    EXPECT_TRUE(ScPassWord::PassWdCorrisponde(prima, u"base"_s, u"Segreta1!"_s));
    EXPECT_TRUE(ScPassWord::PassWdCorrisponde(seconda, u"base"_s, u"Segreta1!"_s));
    EXPECT_FALSE(ScPassWord::PassWdCorrisponde(prima, u"base"_s, u"segreta1!"_s));
    EXPECT_FALSE(ScPassWord::PassWdCorrisponde(prima, u"altra"_s, u"Segreta1!"_s));
    EXPECT_FALSE(ScPassWord::PassWdCorrisponde(prima, u"bas"_s, u"eSegreta1!"_s));
}

TEST(ScPassWordHash, NewPasswordsUseTheFullIterationCount)
{
    const QString memorizzata = ScPassWord::CodificaPassWd(u""_s, u"x"_s);
    EXPECT_TRUE(memorizzata.startsWith(u"pbkdf2-sha256$200000$"_s));
    EXPECT_TRUE(ScPassWord::PassWdCorrisponde(memorizzata, u""_s, u"x"_s));
}

TEST(ScPassWordHash, ForeignOrDamagedStoredFormsNeverMatch)
{
    const QString buona = ScPassWord::CodificaPassWd(u"b"_s, u"pw"_s, Poche);
    const QStringList parti = buona.split(u'$');
    const QString casi[] = {
        u"pw"_s, // a password kept in the clear
        u""_s,
        u"sha256$10$"_s + parti[2] + u"$"_s + parti[3],
        parti[0] + u"$0$"_s + parti[2] + u"$"_s + parti[3],
        parti[0] + u"$-5$"_s + parti[2] + u"$"_s + parti[3],
        parti[0] + u"$999999999$"_s + parti[2] + u"$"_s + parti[3],
        parti[0] + u"$10$$"_s + parti[3],
        parti[0] + u"$10$"_s + parti[2] + u"$"_s + parti[3].left(20),
        parti[0] + u"$10$"_s + parti[2] + u"$**"_s + parti[3].mid(2),
        buona + u"$x"_s,
    };
    EXPECT_TRUE(ScPassWord::PassWdCorrisponde(buona, u"b"_s, u"pw"_s));
    for (const QString &memorizzata : casi)
        EXPECT_FALSE(ScPassWord::PassWdCorrisponde(memorizzata, u"b"_s, u"pw"_s))
            << memorizzata.toStdString();
}

class Login : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chiave = gestore.ApriDatabase(db.percorso());
        utente(u"mario"_s, u"Segreta1!"_s, u"AMMIN"_s, QDate(2025, 3, 1), u"il gatto"_s);
        utente(u"o'neil"_s, u"Pw"_s, u"BASE"_s, QVariant(), QVariant());
    }

    void utente(const QString &login, const QString &password, const QString &gruppo,
                const QVariant &ultAgg, const QVariant &suggerimento)
    {
        db.inserisci("Utenti", {{"Login", login},
                                {"Passwd", ScPassWord::CodificaPassWd(u"Menu"_s, password, Poche)},
                                {"Gruppo", gruppo},
                                {"UltAgg", ultAgg},
                                {"Suggerimento", suggerimento}});
    }

    struct Esito
    {
        long risultato;
        QString gruppo;
        vb::Date ultAgg;
        QString suggerimento;
    };

    Esito verifica(const QString &login, const QString &password,
                   const QString &tabella = u"Utenti"_s)
    {
        Esito e{0, u"prima"_s, vb::Date(12345), u"prima"_s};
        e.risultato = ScPassWord().VerPassWdMenu(gestore, chiave, tabella, u"Menu"_s, login,
                                                 password, e.gruppo, e.ultAgg, e.suggerimento);
        return e;
    }

    sc_test::TestDb db{sc_test::TestDb::Tipo::Menu};
    GestDatabase gestore;
    QString chiave;
};

TEST_F(Login, FoundWithTheRightPassword)
{
    const Esito e = verifica(u"MARIO"_s, u"Segreta1!"_s);
    EXPECT_EQ(0, e.risultato);
    EXPECT_EQ(u"AMMIN"_s, e.gruppo);
    EXPECT_EQ(QDate(2025, 3, 1), e.ultAgg.date());
    EXPECT_EQ(u"il gatto"_s, e.suggerimento);
}

TEST_F(Login, WrongPasswordGivesOnlyTheHint)
{
    const Esito e = verifica(u"mario"_s, u"segreta1!"_s);
    EXPECT_EQ(-1, e.risultato);
    EXPECT_EQ(QString(), e.gruppo);
    EXPECT_EQ(vb::Date(12345), e.ultAgg);
    EXPECT_EQ(u"il gatto"_s, e.suggerimento);
}

TEST_F(Login, UnknownLoginGivesNothing)
{
    const Esito e = verifica(u"luigi' OR '1'='1"_s, u"Segreta1!"_s);
    EXPECT_EQ(-1, e.risultato);
    EXPECT_EQ(QString(), e.gruppo);
    EXPECT_EQ(QString(), e.suggerimento);
    EXPECT_EQ(vb::Date(12345), e.ultAgg);
}

TEST_F(Login, EmptyLastChangeGivesTheEmptyDate)
{
    const Esito e = verifica(u"o'neil"_s, u"Pw"_s);
    EXPECT_EQ(0, e.risultato);
    EXPECT_EQ(u"BASE"_s, e.gruppo);
    EXPECT_TRUE(vb::IsDataVuota(e.ultAgg));
    EXPECT_EQ(100, e.ultAgg.date().year());
}

TEST_F(Login, ErrorsGiveTheirNumber)
{
    const Esito e = verifica(u"mario"_s, u"Segreta1!"_s, u"Manca"_s);
    EXPECT_GT(e.risultato, 0);
    EXPECT_EQ(QString(), e.gruppo);
    EXPECT_EQ(QString(), e.suggerimento);

    QString gruppo = u"x"_s, suggerimento = u"x"_s;
    vb::Date data;
    EXPECT_EQ(3420,
              ScPassWord().VerPassWdMenu(gestore, u"DB9"_s, u"Utenti"_s, u"Menu"_s, u"mario"_s,
                                         u"Segreta1!"_s, gruppo, data, suggerimento));
}

TEST_F(Login, DomainUserOfTheSameDomain)
{
    const ScPassWord pw([] { return u"UFFICIO\\Mario"_s; });
    QString login = u"ignorato"_s, gruppo = u"x"_s;

    EXPECT_EQ(0, pw.VerLoginDominioMenu(gestore, chiave, u"Utenti"_s, u"ufficio"_s, login, gruppo));
    EXPECT_EQ(u"Mario"_s, login);
    EXPECT_EQ(u"AMMIN"_s, gruppo);

    const ScPassWord sconosciuto([] { return u"UFFICIO\\luigi"_s; });
    EXPECT_EQ(-1, sconosciuto.VerLoginDominioMenu(gestore, chiave, u"Utenti"_s, u"UFFICIO"_s, login,
                                                  gruppo));
    EXPECT_EQ(QString(), gruppo);
}

// Another domain ends before the table is opened: on a key that is not open, opening would
// answer an error number.
TEST_F(Login, OtherDomainAnswersWithoutOpening)
{
    const ScPassWord pw([] { return u"ALTRO\\mario"_s; });
    QString login = u"x"_s, gruppo = u"x"_s;
    EXPECT_EQ(-1,
              pw.VerLoginDominioMenu(gestore, u"DB9"_s, u"Utenti"_s, u"UFFICIO"_s, login, gruppo));
    EXPECT_EQ(QString(), gruppo);
    EXPECT_EQ(-1, pw.VerLoginDominioMenu(gestore, u"DB9"_s, u"Utenti"_s, u"ALT"_s, login, gruppo));
    EXPECT_NE(-1,
              pw.VerLoginDominioMenu(gestore, u"DB9"_s, u"Utenti"_s, u"altro"_s, login, gruppo));
}

TEST(ScPassWordUtente, TakesTheProcessAccountNotTheEnvironment)
{
    const passwd *account = getpwuid(geteuid());
    ASSERT_NE(nullptr, account);
    const QString nome = QString::fromLocal8Bit(account->pw_name);

    const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
    const auto ripristina = qScopeGuard([&] {
        qputenv("USER", user);
        qputenv("LOGNAME", logname);
    });
    qputenv("USER", "intruso");
    qputenv("LOGNAME", "intruso");

    const QString utente = ScPassWord::UtenteDominioProcesso();
    EXPECT_TRUE(utente.endsWith(u'\\' + nome) || utente == nome) << utente.toStdString();
    EXPECT_FALSE(utente.contains(u"intruso"_s));
}
