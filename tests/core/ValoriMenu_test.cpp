#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "support/ConProgramma.h"
#include "support/FakeMenuClient.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString Marca = QStringLiteral("§ç~$!^");

using ValoriMenuTest = sc_test::ConProgramma;

struct CasoPersonale
{
    const char *nome;
    std::optional<QString> primo;   // value stored under Personal.Fatture.§Chiave
    std::optional<QString> secondo; // value stored under Personal.Tutti.§Chiave2
    std::optional<Variant> predefinito;
    bool sezione2;
    bool chiave2;
    QString atteso;
    QString grezzoAtteso;
    int lettureSeconde;
};

void PrintTo(const CasoPersonale &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class LeggiParPersonalTest : public ValoriMenuTest,
                             public testing::WithParamInterface<CasoPersonale>
{
};

TEST_P(LeggiParPersonalTest, ReadsTheParameterWithFallbacks)
{
    const CasoPersonale &caso = GetParam();
    if (caso.primo)
        menu.impostaPersonale(QStringLiteral("Fatture"), QStringLiteral("Chiave"), *caso.primo);
    if (caso.secondo)
        menu.impostaPersonale(QStringLiteral("Tutti"), QStringLiteral("Chiave2"), *caso.secondo);
    Variant grezzo;

    const Variant risultato = LeggiParPersonal(
        QStringLiteral("Fatture"), QStringLiteral("Chiave"), caso.predefinito, &grezzo,
        caso.sezione2 ? std::optional<Variant>(QStringLiteral("Tutti")) : std::nullopt,
        caso.chiave2 ? std::optional<Variant>(QStringLiteral("Chiave2")) : std::nullopt);

    EXPECT_EQ(caso.atteso, risultato.toText());
    EXPECT_EQ(caso.grezzoAtteso, grezzo.toText());
    EXPECT_EQ(1, menu.letture(QStringLiteral("Personal.Fatture.§Chiave")));
    EXPECT_EQ(caso.lettureSeconde, menu.letture(QStringLiteral("Personal.Tutti.§Chiave2")));
}

const QString S(const char *testo)
{
    return QString::fromUtf8(testo);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, LeggiParPersonalTest,
    testing::Values(CasoPersonale{"Impostato", S("S"), S("N"), Variant(S("X")), true, true, S("S"),
                                  S("S"), 0},
                    CasoPersonale{"ImpostatoVuoto", S(""), std::nullopt, Variant(S("X")), false,
                                  false, S(""), S(""), 0},
                    CasoPersonale{"SecondaCoppia", std::nullopt, S("N"), Variant(S("X")), true,
                                  true, S("N"), S("N"), 1},
                    CasoPersonale{"Predefinito", std::nullopt, std::nullopt, Variant(S("X")), true,
                                  true, S("X"), Marca, 1},
                    CasoPersonale{"SenzaPredefinito", std::nullopt, std::nullopt, std::nullopt,
                                  false, false, Marca, Marca, 0},
                    CasoPersonale{"SoloSezione2", std::nullopt, S("N"), Variant(S("X")), true,
                                  false, S("X"), Marca, 0},
                    CasoPersonale{"SoloChiave2", std::nullopt, S("N"), std::nullopt, false, true,
                                  Marca, Marca, 0},
                    CasoPersonale{"MarcaMaiuscola", S("§Ç~$!^"), std::nullopt, Variant(S("X")),
                                  false, false, S("X"), S("§Ç~$!^"), 0}),
    [](const testing::TestParamInfo<CasoPersonale> &info) { return std::string(info.param.nome); });

TEST_F(ValoriMenuTest, ReadsPlainValuesWithAnEmptyDefault)
{
    menu.impostaValore(QStringLiteral("Ditta.CodLira"), QStringLiteral("LIT"));

    EXPECT_EQ(QStringLiteral("LIT"), LeggiValoreMenu(QStringLiteral("Ditta.CodLira")).toText());
    EXPECT_EQ(Variant(QString()), LeggiValoreMenu(QStringLiteral("Ditta.CodEuro")));
}

TEST_F(ValoriMenuTest, WrittenValueIsReadBack)
{
    ScriviValoreMenu(QStringLiteral("EmailTipoNum"), Variant(qint16(3)));

    EXPECT_EQ(Variant(qint16(3)), LeggiValoreMenu(QStringLiteral("EmailTipoNum")));
}

TEST_F(ValoriMenuTest, PersonalParameterWrittenThroughTheMenuIsFound)
{
    ScriviValoreMenu(QStringLiteral("Personal.Tutti.§DataMinima"), QStringLiteral("01/01/2000"));

    EXPECT_EQ(QStringLiteral("01/01/2000"),
              LeggiParPersonal(QStringLiteral("Tutti"), QStringLiteral("DataMinima"),
                               Variant(QStringLiteral("01/01/1900")))
                  .toText());
}

TEST_F(ValoriMenuTest, MenuErrorsRiseToTheCaller)
{
    menu.menuAssente = true;

    try {
        LeggiParPersonal(QStringLiteral("Tutti"), QStringLiteral("DataMinima"),
                         Variant(QStringLiteral("01/01/1900")));
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
    }
}

// A value the conversion refuses keeps its error number and its standard text, and names the
// key and the value; a secret's value is never shown; menu errors rise unchanged.
TEST_F(ValoriMenuTest, AConversionErrorNamesTheKeyAndTheValue)
{
    menu.impostaValore(QStringLiteral("Mag.NumDecQta"), QStringLiteral("due"));
    menu.impostaValore(QStringLiteral("SqlPwd"), QStringLiteral("segreta"));
    const auto intero = [](const Variant &v) { return v.toInt(); };

    EXPECT_EQ(
        3, ConvertiValoreMenu(QStringLiteral("Mag.NumDecQta"), [](const Variant &) { return 3; }));
    const struct
    {
        const char *chiave;
        const char *descrizione;
    } casi[] = {
        {"Mag.NumDecQta", "Tipo non corrispondente (valore \"due\" della chiave Mag.NumDecQta "
                          "nelle impostazioni del menu)"},
        {"SqlPwd", "Tipo non corrispondente (valore della chiave SqlPwd nelle impostazioni del "
                   "menu)"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.chiave);
        try {
            ConvertiValoreMenu(QString::fromUtf8(caso.chiave), intero);
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(13, e.number());
            EXPECT_EQ(QString::fromUtf8(caso.descrizione), e.description());
        }
    }
    menu.menuAssente = true;
    try {
        ConvertiValoreMenu(QStringLiteral("Ditta.NumDec"), intero);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(5, e.number());
    }
}

TEST_F(ValoriMenuTest, WithoutAMenuClientTheObjectIsNotSet)
{
    Programma().ogMenuClient = nullptr;

    try {
        LeggiValoreMenu(QStringLiteral("DescAzie"));
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(91, e.number());
    }
}

TEST_F(ValoriMenuTest, WithinARunEachValueAndTheUserAreAskedOnce)
{
    const QString taglie = QStringLiteral("Mag.GesTaglie");
    menu.impostaValore(taglie, QStringLiteral("S"));
    {
        const MemoriaValoriMenu run;
        const MemoriaValoriMenu interna; // a run within the run shares its answers
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(QStringLiteral("S"), LeggiValoreMenu(taglie).toText());
            EXPECT_EQ(QStringLiteral("utente"), UtenteMenu());
        }
        // Missing values and personal parameters are kept alike.
        EXPECT_EQ(Marca, LeggiParPersonal(QStringLiteral("Tutti"), QStringLiteral("X")).toText());
        EXPECT_EQ(Marca, LeggiParPersonal(QStringLiteral("Tutti"), QStringLiteral("X")).toText());
        EXPECT_EQ(1, menu.letture(taglie));
        EXPECT_EQ(1, menu.letture(QStringLiteral("Personal.Tutti.§X")));
        EXPECT_EQ(1, menu.chiamate.count(QStringLiteral("Utente()")));

        // What the program writes is asked again.
        ScriviValoreMenu(taglie, QStringLiteral("N"));
        EXPECT_EQ(QStringLiteral("N"), LeggiValoreMenu(taglie).toText());
        EXPECT_EQ(2, menu.letture(taglie));
    }
    // After the run every read asks the menu.
    menu.impostaValore(taglie, QStringLiteral("S"));
    EXPECT_EQ(QStringLiteral("S"), LeggiValoreMenu(taglie).toText());
    EXPECT_EQ(QStringLiteral("utente"), UtenteMenu());
    EXPECT_EQ(3, menu.letture(taglie));
    EXPECT_EQ(2, menu.chiamate.count(QStringLiteral("Utente()")));
}

TEST_F(ValoriMenuTest, WithinARunAFailedReadKeepsNothing)
{
    const MemoriaValoriMenu run;
    menu.menuAssente = true;
    EXPECT_THROW(LeggiValoreMenu(QStringLiteral("Mag.GesTaglie")), VbError);
    EXPECT_THROW(UtenteMenu(), VbError);

    menu.menuAssente = false;
    menu.impostaValore(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    EXPECT_EQ(QStringLiteral("S"), LeggiValoreMenu(QStringLiteral("Mag.GesTaglie")).toText());
    EXPECT_EQ(QStringLiteral("utente"), UtenteMenu());
}

TEST(EMarcaNonTrovato, ComparesTextsOnlyWithoutRegardToCase)
{
    EXPECT_TRUE(EMarcaNonTrovato(Variant(QStringLiteral("§Ç~$!^"))));
    EXPECT_FALSE(EMarcaNonTrovato(Variant(QStringLiteral("§ç~$!"))));
    EXPECT_FALSE(EMarcaNonTrovato(Variant::null()));
    EXPECT_FALSE(EMarcaNonTrovato(Variant()));
}

} // namespace
