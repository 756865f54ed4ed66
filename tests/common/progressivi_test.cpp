#include "common/progressivi.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"

using namespace Qt::StringLiterals;

namespace {

const QString M = u"~ç~"_s;

} // namespace

TEST(MarcaNullo, PutAndTakeTheMarker)
{
    QString blank = u"  "_s;
    EXPECT_EQ(M, MettiMarcaNullo(blank));
    EXPECT_EQ(QString(), blank);

    QString xl = u" XL"_s;
    EXPECT_EQ(u"XL"_s, MettiMarcaNullo(xl));
    EXPECT_EQ(u"XL"_s, xl);

    QString taglia = u"42 "_s;
    EXPECT_EQ(u"42 "_s, MettiMarcaNullo(taglia));

    EXPECT_EQ(QString(), TogliMarcaNullo(M));
    EXPECT_EQ(QString(), TogliMarcaNullo(u"~Ç~"_s));
    EXPECT_EQ(u"XL"_s, TogliMarcaNullo(u"XL"_s));
    EXPECT_EQ(u" ~ç~"_s, TogliMarcaNullo(u" ~ç~"_s));
}

using CondLivelli = AziendaArticoli;

TEST_F(CondLivelli, ValuesOnlyWhereTheCompanyAndTheFlagsAllowThem)
{
    struct Caso
    {
        const char *nome;
        QString gesTaglie;
        qint16 livelli;
        std::optional<Variant> liv1, liv2;
        bool sopprimi, forza;
        QString atteso;
    };
    const Variant xl(u"XL"_s), rosso(u"ROSSO"_s);
    const auto cond = [](const QString &a, const QString &b) -> QString {
        return u" And Livello1 = '"_s + a + u"' And Livello2 = '"_s + b + u"'"_s;
    };
    const Caso casi[] = {
        {"company without levels", u"N"_s, 2, xl, rosso, false, true, cond(M, M)},
        {"one level counted", u"s"_s, 1, xl, rosso, false, false, cond(u"XL"_s, M)},
        {"two levels counted", u"S"_s, 2, xl, rosso, false, false, cond(u"XL"_s, u"ROSSO"_s)},
        {"forced", u"S"_s, 0, xl, rosso, false, true, cond(u"XL"_s, u"ROSSO"_s)},
        {"suppressed", u"S"_s, 2, xl, rosso, true, true, cond(M, M)},
        {"level 2 not given", u"S"_s, 2, xl, std::nullopt, false, true, cond(u"XL"_s, M)},
        {"no levels counted", u"S"_s, 0, xl, rosso, false, false, cond(M, M)},
        {"quote in a value", u"S"_s, 2, Variant(u"X'L"_s), rosso, false, false,
         cond(u"X''L"_s, u"ROSSO"_s)},
    };
    for (const Caso &c : casi) {
        menu.impostaValore(u"Mag.GesTaglie"_s, c.gesTaglie);
        EXPECT_EQ(c.atteso, CondLivelliTaglie(c.livelli, c.liv1, c.liv2, c.sopprimi, c.forza))
            << c.nome;
    }

    menu.togliValore(u"Mag.GesTaglie"_s);
    EXPECT_EQ(cond(M, M), CondLivelliTaglie(2, xl, rosso, false, true));
}

class Progressivi : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        Programma().DecimaliQta = 2;
        riga(u"A1"_s, u"M1"_s, M, 10, 5.25, 3, 4, 1.5);
        riga(u"A1"_s, u"M2"_s, M, 1, 0, 0.125, QVariant(), 0);
        riga(u"A2"_s, u"M1"_s, u"S"_s, 2, 0, 0, 0, 0);
        riga(u"A2"_s, u"M1"_s, u"M"_s, 3, 0, 0, 0, 0);
        riga(u"O'K"_s, u"M1"_s, M, 7, 0, 0, 0, 0);
        riga(u"A1"_s, u"M1"_s, M, 99, 0, 0, 0, 0, 2024); // another year
    }

    void riga(const QString &articolo, const QString &magazzino, const QString &livello1,
              double iniziale, double carico, double scarico, const QVariant &ordinato,
              double impegnato, int anno = 2025)
    {
        db.inserisci("ArticoliProg", {{"Anno", anno},
                                      {"Magazzino", magazzino},
                                      {"Articolo", articolo},
                                      {"Livello1", livello1},
                                      {"Livello2", M},
                                      {"QtaIniziale", iniziale},
                                      {"QtaCarico", carico},
                                      {"QtaScarico", scarico},
                                      {"QtaOrdFor", ordinato},
                                      {"QtaImpCli", impegnato}});
    }
};

TEST_F(Progressivi, SumsEveryWarehouseAndRoundsToTheQuantityDecimals)
{
    Variant disponibilita, giacenza, ordinato;
    const Variant risultato =
        LeggiProgressiviArticolo(u"A1"_s, 2025, std::nullopt, std::nullopt, std::nullopt,
                                 &disponibilita, &giacenza, &ordinato);

    // stock 11 + 5.25 - 3.125; availability + 4 - 1.5; a Null ordered quantity adds nothing.
    EXPECT_DOUBLE_EQ(15.63, risultato.toDouble());
    EXPECT_DOUBLE_EQ(15.63, disponibilita.toDouble());
    EXPECT_DOUBLE_EQ(13.13, giacenza.toDouble());
    EXPECT_DOUBLE_EQ(4, ordinato.toDouble());
}

TEST_F(Progressivi, KindWarehouseAndLevelsChooseTheRows)
{
    struct Caso
    {
        const char *nome;
        QString articolo;
        std::optional<Variant> magazzino, livello1, livello2;
        bool chiedeDisponibilita;
        std::optional<QString> tipo;
        double atteso;
    };
    const Caso casi[] = {
        {"stock by default", u"A1"_s, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt,
         13.13},
        {"kind d in small letters", u"A1"_s, std::nullopt, std::nullopt, std::nullopt, false,
         u"d"_s, 15.63},
        {"kind G wins over the out argument", u"A1"_s, std::nullopt, std::nullopt, std::nullopt,
         true, u"G"_s, 13.13},
        {"one warehouse", u"A1"_s, Variant(u"M1"_s), std::nullopt, std::nullopt, false,
         std::nullopt, 12.25},
        {"blank warehouse means all", u"A1"_s, Variant(u"  "_s), std::nullopt, std::nullopt, false,
         std::nullopt, 13.13},
        {"one level", u"A2"_s, std::nullopt, Variant(u"S"_s), Variant(M), false, std::nullopt, 2},
        {"Null level sums its values", u"A2"_s, std::nullopt, Variant::null(), Variant(M), false,
         std::nullopt, 5},
        {"omitted levels", u"A2"_s, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt,
         5},
        {"quote in the code", u"O'K"_s, std::nullopt, std::nullopt, std::nullopt, false,
         std::nullopt, 7},
        {"article without rows", u"ZZ"_s, std::nullopt, std::nullopt, std::nullopt, false,
         std::nullopt, 0},
    };
    for (const Caso &c : casi) {
        Variant disponibilita;
        const Variant risultato = LeggiProgressiviArticolo(
            c.articolo, 2025, c.magazzino, c.livello1, c.livello2,
            c.chiedeDisponibilita ? &disponibilita : nullptr, nullptr, nullptr, c.tipo);
        EXPECT_DOUBLE_EQ(c.atteso, risultato.toDouble()) << c.nome;
    }
}

TEST_F(Progressivi, ArticleWithoutRowsGivesZeroEverywhere)
{
    Variant disponibilita(1.0), giacenza(1.0), ordinato(1.0);
    LeggiProgressiviArticolo(u"ZZ"_s, 2025, std::nullopt, std::nullopt, std::nullopt,
                             &disponibilita, &giacenza, &ordinato);
    EXPECT_DOUBLE_EQ(0, disponibilita.toDouble());
    EXPECT_DOUBLE_EQ(0, giacenza.toDouble());
    EXPECT_DOUBLE_EQ(0, ordinato.toDouble());
}

using CondDaA = AziendaArticoli;

TEST_F(CondDaA, AppendsTheBoundsThatAreSet)
{
    QString sql = u"Select * from PianoConti Where Tipo = '3'"_s;
    const QString prima = sql;
    const QStringList vuoti(6);
    AggiungiCondDaA(sql, u"PianoConti"_s, u"PdcClasseAttr"_s, vuoti, vuoti);
    EXPECT_EQ(prima, sql);

    // Index 0 is never read.
    const QStringList da = {u"X"_s, u""_s, u"B10"_s, u" "_s, u""_s, u"O'B"_s};
    const QStringList a = {u"X"_s, u""_s, u"B20"_s, u""_s, u"D"_s, u""_s};
    AggiungiCondDaA(sql, u"PianoConti"_s, u"PdcClasseAttr"_s, da, a);
    EXPECT_EQ(prima + u" AND PianoConti.PdcClasseAttr2>='B10'"_s
                  + u" AND PianoConti.PdcClasseAttr2<='B20'"_s
                  + u" AND PianoConti.PdcClasseAttr4<='D'"_s
                  + u" AND PianoConti.PdcClasseAttr5>='O''B'"_s,
              sql);
}

TEST_F(CondDaA, QuotesInTheBoundsStayInsideTheLiterals)
{
    db.inserisci("PianoConti", {{"Gruppo", u"01"_s},
                                {"Mastro", u"01"_s},
                                {"Conto", u"001"_s},
                                {"PdcClasseAttr1", u"B"_s}});
    QStringList da(6), a(6);
    da[1] = u"Z' OR '1'='1"_s;
    QString sql = u"Select * from PianoConti Where 1 = 1"_s;
    AggiungiCondDaA(sql, u"PianoConti"_s, u"PdcClasseAttr"_s, da, a);

    GestRecordset rs;
    const QString chiave = rs.Apri(gestore, QString(), QString(), sql, false, 4);
    EXPECT_EQ(0, rs.NumRecord(chiave));
}

TEST_F(CondDaA, ShortListsRaiseError9AndLeaveTheText)
{
    QString sql = u"x"_s;
    try {
        AggiungiCondDaA(sql, u"T"_s, u"F"_s, QStringList(5), QStringList(6));
        FAIL() << "a list without index 5 was accepted";
    } catch (const VbError &e) {
        EXPECT_EQ(9, e.number());
    }
    EXPECT_EQ(u"x"_s, sql);
}
