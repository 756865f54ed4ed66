/*
 * Checks the six expression functions and the field names the print engine answers for. The
 * functions and names are called straight through mgSimb_FuncDefinita, mgSimb_GetFuncValore and
 * mgSimb_GetValore, and once through a ValutaEspressione wired to the engine's handlers. lista and
 * singolo build the argument sets. calcola seeds the result with "prima", so a call that leaves it
 * untouched shows.
 */
#include "MotoreFixture.h"
#include "print_output/copieCifre.h"
#include "runtime/VbDate.h"
#include "suite/print/valuta/EventiValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressione.h"

using namespace Qt::Literals::StringLiterals;

namespace {

Argomenti lista(const QList<Variant> &valori, const QList<bool> &mancante = {})
{
    Argomenti a;
    a.lista = true;
    a.valori = valori;
    // Without an explicit list, every value counts as present; a list that is given is used as it
    // is.
    a.mancante = mancante.isEmpty() ? QList<bool>(valori.size(), false) : mancante;
    return a;
}

Argomenti singolo(const Variant &valore)
{
    Argomenti a;
    a.valori = {valore};
    a.mancante = {false};
    return a;
}

class ZornaFunzioni : public sc_test::ConProgramma
{
protected:
    struct Esito
    {
        Variant valore;
        qint32 errore = 0;
        QString descrizione;
    };

    Esito calcola(const QString &nome, const Argomenti &argomenti)
    {
        Esito e{u"prima"_s, 0, QString()};
        motore.mgSimb_GetFuncValore(nome, argomenti, e.valore, e.errore, e.descrizione);
        return e;
    }

    ZornaProva motore;
};

TEST_F(ZornaFunzioni, KnowsItsSixFunctionsWithoutRegardToCase)
{
    const QList<std::pair<QString, qint32>> casi = {
        {u"media"_s, 0},     {u"GIORNO"_s, 0},    {u"QtaInLett"_s, 0}, {u"calcsconto"_s, 0},
        {u"Lire2Euro"_s, 0}, {u"euro2lire"_s, 0}, {u"Somma"_s, 1},     {QString(), 1},
    };
    for (const auto &[nome, atteso] : casi) {
        qint32 errore = 77;
        motore.mgSimb_FuncDefinita(nome, errore);
        EXPECT_EQ(atteso, errore) << qPrintable(nome);
    }
}

TEST_F(ZornaFunzioni, MediaAveragesTheValuesGiven)
{
    // 1 + 2 + 4 = 7, and 7 over 3 gives 2.333…, returned as a double.
    const Esito tre = calcola(u"Media"_s, lista({1, 2, 4}));
    EXPECT_EQ(Variant::Tipo::Double, tre.valore.tipo());
    EXPECT_EQ(2.3333333333333335, tre.valore.toDouble());

    // Blank and missing values are skipped. With none left, the result is the integer 0; with 2,
    // missing and 4, the average is 6 / 2 = 3.
    const Esito vuoti =
        calcola(u"Media"_s, lista({u" "_s, Variant(), u""_s}, {false, true, false}));
    EXPECT_EQ(Variant(qint16(0)), vuoti.valore);

    // A single non-numeric value comes back unchanged.
    EXPECT_EQ(Variant(u"abc"_s), calcola(u"media"_s, singolo(u"abc"_s)).valore);
    EXPECT_DOUBLE_EQ(
        3.0, calcola(u"Media"_s, lista({2, Variant(), 4}, {false, true, false})).valore.toDouble());
}

TEST_F(ZornaFunzioni, GiornoNamesTheWeekday)
{
    EXPECT_EQ(Variant(u"Lunedì"_s),
              calcola(u"Giorno"_s, singolo(vb::DateSerial(2024, 1, 1))).valore);
    EXPECT_EQ(Variant(u"Domenica"_s),
              calcola(u"giorno"_s, singolo(vb::DateSerial(2024, 1, 7))).valore);
    EXPECT_EQ(Variant(u"Sabato"_s), calcola(u"Giorno"_s, singolo(u"06/01/2024"_s)).valore);
}

TEST_F(ZornaFunzioni, CalcScontoComposesTheChain)
{
    // The chain 10+5 applies in sequence: 100 × 0.90 × 0.95 = 85.5, a discount of 14.5. An empty
    // or malformed chain gives 0, not an error.
    EXPECT_EQ(Variant(14.5), calcola(u"CalcSconto"_s, singolo(u"10+5"_s)).valore);
    EXPECT_EQ(Variant(0.0), calcola(u"CalcSconto"_s, singolo(u""_s)).valore);
    EXPECT_EQ(Variant(0.0), calcola(u"CalcSconto"_s, singolo(u"10++5"_s)).valore);
}

TEST_F(ZornaFunzioni, LiraEuroConversionsRoundOnlyWhenAsked)
{
    // Plain division by 1936.27. With the third list value true, the result is rounded to 2
    // decimals (5.1646… becomes 5.16), or to the count given in the fourth value (5.165).
    const Esito semplice = calcola(u"Lire2Euro"_s, singolo(10000));
    EXPECT_DOUBLE_EQ(10000 / 1936.27, semplice.valore.toDouble());
    const Esito arrotondato = calcola(u"Lire2Euro"_s, lista({10000, false, true}));
    EXPECT_DOUBLE_EQ(5.16, arrotondato.valore.toDouble());
    const Esito tre = calcola(u"Lire2Euro"_s, lista({10000, false, true, 3}));
    EXPECT_DOUBLE_EQ(5.165, tre.valore.toDouble());
    EXPECT_DOUBLE_EQ(1936.27, calcola(u"Euro2Lire"_s, singolo(1)).valore.toDouble());
}

TEST_F(ZornaFunzioni, QtaInLettCodesTheValueAndReportsAShortList)
{
    EXPECT_EQ(Variant(CodificaCifre(Currency::fromDouble(12.5), 2)),
              calcola(u"QtaInLett"_s, lista({12.5, 2})).valore);
    EXPECT_EQ(Variant(CodificaCifre(Currency::fromDouble(7), 0)),
              calcola(u"QtaInLett"_s, singolo(7)).valore);

    // A one-value list is error 9 with an empty text, while a bare single value is coded with 0
    // decimals.
    const Esito corta = calcola(u"QtaInLett"_s, lista({12.5}));
    EXPECT_EQ(9, corta.errore);
    EXPECT_TRUE(corta.descrizione.startsWith(u"Errore "_s)) << qPrintable(corta.descrizione);
    EXPECT_EQ(Variant(QString()), corta.valore);
}

TEST_F(ZornaFunzioni, FailuresGiveTheirNumberAndOtherNamesChangeNothing)
{
    // A text that is not a date fails with 13. An unknown function name leaves the value and the
    // error as they were.
    const Esito data = calcola(u"Giorno"_s, singolo(u"non è una data"_s));
    EXPECT_EQ(13, data.errore);
    EXPECT_TRUE(data.descrizione.startsWith(u"Errore "_s));

    const Esito altra = calcola(u"Somma"_s, lista({1, 2}));
    EXPECT_EQ(Variant(u"prima"_s), altra.valore);
    EXPECT_EQ(0, altra.errore);
}

TEST_F(ZornaFunzioni, NamesComeBackAsTextThroughTheEvaluator)
{
    motore.NumPag = 2;
    Variant valore;
    qint32 errore = 0;
    QString descrizione;
    // Names come back as text, so NumPag 2 becomes "2". An unknown name gives -2001 and leaves the
    // value alone.
    motore.mgSimb_GetValore(u"NumPag"_s, valore, errore, descrizione);
    EXPECT_EQ(0, errore);
    EXPECT_EQ(Variant(u"2"_s), valore);

    valore = u"prima"_s;
    motore.mgSimb_GetValore(u"X_Foo"_s, valore, errore, descrizione);
    EXPECT_EQ(-2001, errore);
    EXPECT_EQ(u"Nome campo \"X_Foo\" errato"_s, descrizione);
    EXPECT_EQ(Variant(u"prima"_s), valore);
}

TEST_F(ZornaFunzioni, TheEvaluatorReachesTheEnginesHandlers)
{
    motore.NumPag = 3;
    ValutaEspressione valutatore;
    valutatore.ImpostaGestore(&motore.EventiValutatore());

    // "02/01/2024" gives Tuesday, that is 2 January, so text dates are read day first.
    EXPECT_EQ(Variant(u"Martedì"_s), valutatore.Valuta(u"Giorno(\"02/01/2024\")"_s).valore);
    EXPECT_EQ(Variant(u"3x"_s), valutatore.Valuta(u"NumPag & \"x\""_s).valore);
    EXPECT_DOUBLE_EQ(2.0, valutatore.Valuta(u"Media(1, 3)"_s).valore.toDouble());
}

} // namespace
