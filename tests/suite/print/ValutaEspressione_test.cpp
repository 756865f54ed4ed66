// The expression evaluator of the print models: grammar, coercion, built-ins, errors, and the
// host's events as the program answers them.

#include "OspiteProva.h"
#include "runtime/VbError.h"
#include "suite/print/valuta/Espressione.h"
#include "suite/print/valuta/EventiValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressioneGlobale.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ValutaEspressioneTest : public testing::Test
{
protected:
    ValutaEspressioneTest()
    {
        // The keys are upper case, yet expressions below reach them as t_numdoc or T_Importo, so
        // names match in any case; T_PR holds an empty text and T_IMPORTO an Italian number with a
        // thousands dot and a decimal comma.
        ospite.valori = {{u"T_NUMDOC"_s, u"15"_s}, {u"NOME STRANO"_s, u"strano"_s},
                         {u"A"_s, u"ramo a"_s},    {u"B"_s, u"ramo b"_s},
                         {u"T_PR"_s, u""_s},       {u"T_IMPORTO"_s, u"1.234,5"_s}};
        // Without a host, names fail with error 91 and host functions are unknown, as
        // WithoutAHostNamesFailAndFunctionsAreUnknown shows.
        valutatore.ImpostaGestore(&ospite);
    }

    EsitoValutazione valuta(const QString &testo) { return valutatore.Valuta(testo); }
    // The value's text, or "errore n" when it failed.
    QString risultato(const QString &testo)
    {
        const EsitoValutazione e = valuta(testo);
        // A nonzero errore marks a failure and wins over the value, so "1 / 0" yields "errore 11"
        // rather than any text.
        return e.errore ? u"errore %1"_s.arg(e.errore) : e.valore.toText();
    }

    // One expression and the exact text it must yield, built with risultato's rules, so decimals
    // use a comma and truth reads as Vero or Falso.
    struct Caso
    {
        const char16_t *espressione;
        const char16_t *atteso;
    };
    // N is deduced from the array, so each table needs no count; the streamed expression names the
    // failing case.
    template <size_t N> void controlla(const Caso (&casi)[N])
    {
        for (const Caso &c : casi)
            EXPECT_EQ(QString::fromUtf16(c.atteso), risultato(QString::fromUtf16(c.espressione)))
                << QString::fromUtf16(c.espressione).toStdString();
    }

    OspiteProva ospite;
    ValutaEspressione valutatore;
};

TEST_F(ValutaEspressioneTest, GrammarAndPrecedence)
{
    const Caso casi[] = {
        {u"2+3*4", u"14"},
        {u"(2+3)*4", u"20"},
        {u"-2^2", u"-4"},
        {u"2^3^2", u"512"},
        {u"2^-1", u"0,5"},
        {u"7 \\ 2 Mod 3", u"0"},
        {u"10 / 4", u"2,5"},
        {u"10 - 4 - 3", u"3"},
        {u"Not 1=2 And 3<4", u"Vero"},
        {u"1=1 Or 1/0 = 1", u"errore 11"}, // both sides are computed
        {u"\"a\" & 1 + 2", u"a3"},
        {u"\"x\"\"y\"", u"x\"y"},
        {u"#05/03/2024#", u"05/03/2024"},
        {u"#05/03/2024 10:30#", u"05/03/2024 10:30:00"},
        {u"[nome strano] & \"!\"", u"strano!"},
        {u"t_numdoc + 1", u"16"},
        {u"True And false", u"Falso"},
        {u"7 mod 4 = 3 and not FALSE", u"Vero"},
        {u"1.5 * 2", u"3"},
    };
    controlla(casi);
}

TEST_F(ValutaEspressioneTest, EmptyArgumentPositionsReachTheHostAsMissing)
{
    // The empty middle position still counts, so three arguments arrive with only the second
    // flagged missing and its value empty.
    EXPECT_EQ(u"3"_s, risultato(u"Conta(1,,\"c\")"_s));
    const Argomenti &a = ospite.ultimiArgomenti;
    EXPECT_TRUE(a.lista);
    EXPECT_EQ((QList<bool>{false, true, false}), a.mancante);
    EXPECT_TRUE(a.valori[1].isEmpty());

    // With no argument or a single one, lista is false; two empty positions still make two missing
    // entries.
    EXPECT_EQ(u"0"_s, risultato(u"Conta()"_s));
    EXPECT_FALSE(ospite.ultimiArgomenti.lista);
    EXPECT_EQ(u"1"_s, risultato(u"Conta(7)"_s));
    EXPECT_FALSE(ospite.ultimiArgomenti.lista);
    EXPECT_EQ(u"2"_s, risultato(u"Conta(,)"_s));
    EXPECT_EQ((QList<bool>{true, true}), ospite.ultimiArgomenti.mancante);
}

TEST_F(ValutaEspressioneTest, TextsAreReadAsItalianNumbers)
{
    // "1.234,5" reads the dot as thousands, yet "1.5" still gives 1,5; an empty text, literal or
    // from the host, counts as 0, and a text that is no number is a type mismatch, error 13.
    const Caso casi[] = {
        {u"\"1.234,5\" + 1", u"1235,5"},
        {u"T_Importo * 2", u"2469"},
        {u"\"1.5\" * 2", u"3"},
        {u"\"\" + 1", u"1"},
        {u"T_Pr * 3", u"0"},
        {u"\"abc\" * 1", u"errore 13"},
        {u"\"2\" + \"3\"", u"5"}, // + never joins texts
        {u"Val(\"12,5 kg\")", u"12,5"},
        {u"Val(\"kg\")", u"0"},
    };
    controlla(casi);
}

TEST_F(ValutaEspressioneTest, ComparisonsByNumberDateOrTextWithoutCase)
{
    // "10" > "9" holds only if compared as numbers, and the dates hold only if compared as dates;
    // plain texts ignore case; an empty value equals both "" and 0, yet "" and "0" differ.
    const Caso casi[] = {
        {u"\"10\" > \"9\"", u"Vero"},
        {u"\"1,5\" = \"1.5\"", u"Vero"},
        {u"\"02/01/2024\" > \"31/12/2023\"", u"Vero"},
        {u"#02/01/2024# > \"31/12/2023\"", u"Vero"},
        {u"\"abc\" = \"ABC\"", u"Vero"},
        {u"\"b\" > \"A\"", u"Vero"},
        {u"T_Pr = \"\"", u"Vero"},
        {u"T_Pr = 0", u"Vero"},
        {u"\"\" = \"0\"", u"Falso"},
        {u"T_NumDoc <> 15", u"Falso"},
    };
    controlla(casi);
}

TEST_F(ValutaEspressioneTest, TruthOfConditions)
{
    // Texts S, si, vero, TRUE and any nonzero number are true, while N, empty, 0, falso and a text
    // that is neither count as false.
    for (const char16_t *vero : {u"S", u"si", u"vero", u"TRUE", u"-1", u"0,5"})
        EXPECT_TRUE(ValutaEspressione::Vero(Variant(QString::fromUtf16(vero))))
            << QString::fromUtf16(vero).toStdString();
    for (const char16_t *falso : {u"N", u"", u"0", u"falso", u"abc"})
        EXPECT_FALSE(ValutaEspressione::Vero(Variant(QString::fromUtf16(falso))))
            << QString::fromUtf16(falso).toStdString();
    EXPECT_FALSE(ValutaEspressione::Vero(Variant(0)));
    EXPECT_TRUE(ValutaEspressione::Vero(Variant(2.5)));
    EXPECT_EQ(u"uno"_s, risultato(u"IIf(\"S\", \"uno\", \"due\")"_s));
    EXPECT_EQ(u"due"_s, risultato(u"IIf(0, \"uno\", \"due\")"_s));
}

TEST_F(ValutaEspressioneTest, IIfComputesOnlyTheBranchTaken)
{
    // The host logs every name it is asked for; only A appears, so the branch not taken is never
    // read.
    EXPECT_EQ(u"ramo a"_s, risultato(u"IIf(1 = 1, A, B)"_s));
    EXPECT_EQ(QStringList{u"A"_s}, ospite.nomiChiesti);

    ospite.nomiChiesti.clear();
    // Nessuno, a name the host has no value for, is never asked, so it cannot fail the expression;
    // the condition's T_Pr is asked first.
    EXPECT_EQ(u"ramo b"_s, risultato(u"IIf(T_Pr = \"\", B, Nessuno)"_s));
    EXPECT_EQ((QStringList{u"T_Pr"_s, u"B"_s}), ospite.nomiChiesti);
}

TEST_F(ValutaEspressioneTest, BuiltInFunctions)
{
    // Round(1.005, 2) gives 1,01 and Round(2.5) gives 3, so halves go away from zero on the
    // decimal digits; Int(-2.5) is -3, rounding down; a negative length is error 5; Format uses
    // Italian separators.
    const Caso casi[] = {
        {u"Len(\"àbc\")", u"3"},
        {u"Left(\"Fattura\", 4) & Right(\"Fattura\", 3)", u"Fattura"},
        {u"Mid(\"Fattura\", 2, 3) & Mid(\"Fattura\", 5)", u"attura"},
        {u"\"[\" & Trim(\"  a b  \") & \"]\"", u"[a b]"},
        {u"UCase(\"è\") & LCase(\"ABC\")", u"Èabc"},
        {u"Replace(\"a-b-c\", \"-\", \"/\")", u"a/b/c"},
        {u"Int(-2.5) & \" \" & Abs(-3)", u"-3 3"},
        {u"Round(1.005, 2) & \" \" & Round(2.5)", u"1,01 3"},
        {u"Format(T_Importo, \"#,##0.00\")", u"1.234,50"},
        {u"Format(\"05/03/2024\", \"yyyymmdd\")", u"20240305"},
        {u"Vuoto(T_Pr) And Not Vuoto(\"0\") And Vuoto(0)", u"Vero"},
        {u"Esiste(T_NumDoc) And Not Esiste(\"T_\" & \"Altro\")", u"Vero"},
        {u"left(\"abc\", -1)", u"errore 5"},
        // Digits out of any double's range overflow, the lowest int among them.
        {u"Round(1, -2147483648)", u"errore 6"},
        {u"Round(1.25, 2147483647)", u"errore 6"},
    };
    controlla(casi);
}

TEST_F(ValutaEspressioneTest, SyntaxErrorsGiveTheirPosition)
{
    struct CasoSintassi
    {
        const char16_t *espressione;
        int posizione;
    };
    // Positions count from 1 and can point one past the end: "2 +" has three characters and
    // reports 4; an unclosed string or bracket, a bad date, a wrong argument count or an empty IIf
    // argument reports where it starts; a second comparison in a row is refused at 7.
    const CasoSintassi casi[] = {
        {u"2 + (3", 7},       {u"2 +", 4},   {u"1 2", 3},         {u"\"abc", 1},
        {u"#31/02/2024#", 1}, {u"a $ b", 3}, {u"Left(\"a\")", 1}, {u"IIf(1,,2)", 1},
        {u"1 < 2 < 3", 7},    {u"[x", 1},    {u"And 1", 1},       {u"1..2", 3},
    };
    for (const CasoSintassi &c : casi) {
        const QString testo = QString::fromUtf16(c.espressione);
        EsitoValutazione esito;
        // A failed compile gives no expression and fills esito instead of throwing.
        EXPECT_EQ(nullptr, valutatore.Compila(testo, esito)) << testo.toStdString();
        EXPECT_EQ(30001, esito.errore) << testo.toStdString();
        EXPECT_EQ(c.posizione, esito.posizione) << testo.toStdString();
        EXPECT_TRUE(esito.descrizione.startsWith(
            u"Errore di sintassi alla posizione %1: "_s.arg(c.posizione)))
            << esito.descrizione.toStdString();
    }
    EXPECT_EQ(u"Errore di sintassi alla posizione 7: atteso \")\""_s,
              valuta(u"2 + (3"_s).descrizione);

    // A deep nesting is refused before it can exhaust the stack.
    const QString profonda = QString(500, u'(') + u"1"_s + QString(500, u')');
    // Both 500 nested parentheses and 500 unary minuses are refused with the syntax error code,
    // while 50 levels still compute.
    EXPECT_EQ(30001, valuta(profonda).errore);
    EXPECT_EQ(30001, valuta(QString(500, u'-') + u"1"_s).errore);
    EXPECT_EQ(u"1"_s, risultato(QString(50, u'(') + u"1"_s + QString(50, u')')));
}

TEST_F(ValutaEspressioneTest, EvaluationErrorsAreReturnedNotThrown)
{
    // An unknown function, division by zero, overflow of 10^400 and subtracting from a text all
    // come back as error numbers in the result.
    const Caso casi[] = {
        {u"Somma(1, 2)", u"errore 30002"},
        {u"1 / 0", u"errore 11"},
        {u"10 ^ 400", u"errore 6"},
        {u"\"x\" - 1", u"errore 13"},
    };
    controlla(casi);
    EXPECT_EQ(u"Funzione sconosciuta: Somma"_s, valuta(u"Somma(1, 2)"_s).descrizione);
}

TEST_F(ValutaEspressioneTest, HostErrorPassesThroughWithItsText)
{
    // The host's own error number and text reach the result unchanged, and the value stays empty.
    const EsitoValutazione e = valuta(u"\"x\" & Errato"_s);
    EXPECT_EQ(-2002, e.errore);
    EXPECT_EQ(u"Nome campo \"Errato\" errato"_s, e.descrizione);
    EXPECT_TRUE(e.valore.isEmpty());
}

TEST_F(ValutaEspressioneTest, VbErrorOfAHandlerRises)
{
    // Unlike host errors returned as values, a VbError raised by the handler for Esplode
    // propagates out of Valuta with its number and source.
    try {
        valuta(u"IIf(1, Esplode, 0)"_s);
        FAIL() << "the handler's error was swallowed";
    } catch (const VbError &e) {
        EXPECT_EQ(3265, e.number());
        EXPECT_EQ(u"Zorna"_s, e.source());
    }
}

TEST_F(ValutaEspressioneTest, WithoutAHostNamesFailAndFunctionsAreUnknown)
{
    ValutaEspressione solo;
    // With no host, a name is error 91 and any non-built-in function error 30002, while Esiste
    // just answers false and arithmetic still works.
    EXPECT_EQ(91, solo.Valuta(u"T_NumDoc"_s).errore);
    EXPECT_EQ(30002, solo.Valuta(u"Media(1, 2)"_s).errore);
    EXPECT_EQ(Variant(false), solo.Valuta(u"Esiste(T_NumDoc)"_s).valore);
    EXPECT_EQ(u"7"_s, solo.Valuta(u"3 + 4"_s).valore.toText());
}

TEST_F(ValutaEspressioneTest, CompiledOnceComputedWithTheCurrentValues)
{
    EsitoValutazione errore;
    // The compiled tree reads the host at each Valuta, so changing T_NUMDOC from 15 to 21 turns 30
    // into 42 without recompiling.
    const auto e = valutatore.Compila(u"T_NumDoc * 2"_s, errore);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(u"30"_s, valutatore.Valuta(*e).valore.toText());
    ospite.valori[u"T_NUMDOC"_s] = u"21"_s;
    EXPECT_EQ(u"42"_s, valutatore.Valuta(*e).valore.toText());
    // nomeSemplice gives the name, trimmed of spaces, only when the whole expression is one name;
    // for T_NumDoc * 2 it is empty.
    EXPECT_EQ(u"T_NumDoc"_s, valutatore.Compila(u" T_NumDoc "_s, errore)->nomeSemplice());
    EXPECT_EQ(QString(), e->nomeSemplice());
}

TEST_F(ValutaEspressioneTest, TheNamesAnExpressionReadsEachOnceWithoutItsFunctions)
{
    EsitoValutazione errore;
    const auto e = valutatore.Compila(
        u"IIf(Vuoto(D.Monete.Iso) Or d.monete.iso = \"EUR\", \"\", Media(T_TotFattura, "
        "T.Cambio) & Format(T_TotFattura / T.Cambio, FMon))"_s,
        errore);
    ASSERT_NE(nullptr, e);
    // Names come in first-seen order, each once: d.monete.iso repeats D.Monete.Iso in another case
    // and is dropped; dotted names count as one name; function names and literals are left out.
    EXPECT_EQ((QStringList{u"D.Monete.Iso"_s, u"T_TotFattura"_s, u"T.Cambio"_s, u"FMon"_s}),
              e->nomi());
    EXPECT_EQ(QStringList{u"T_NumDoc"_s}, valutatore.Compila(u"T_NumDoc"_s, errore)->nomi());
    EXPECT_TRUE(valutatore.Compila(u"\"Pag. \" & 1"_s, errore)->nomi().isEmpty());
}

// The program's handlers of the evaluator's events, as the scripted host plays them.
TEST_F(ValutaEspressioneTest, HostFunctionsThroughFuncDefinitaAndGetFuncValore)
{
    // The host records the function name as written; 1, 2 and 4 average to 7/3.
    const EsitoValutazione media = valuta(u"media(1, 2, 4)"_s);

    EXPECT_EQ(QStringList{u"media"_s}, ospite.funzioniChieste);
    EXPECT_EQ(0, media.errore);
    EXPECT_EQ(Variant(2.3333333333333335), media.valore);
    // The expected results show that the host's Media gives an Integer 0 for texts with no number
    // and hands a single argument back as its own text.
    EXPECT_EQ(Variant(qint16(0)), valuta(u"Media(\"\", \" \")"_s).valore);
    EXPECT_EQ(Variant(u"15"_s), valuta(u"Media(T_NumDoc)"_s).valore);
}

TEST(ValutaEspressioneGlobale, ArgumentsByIndex)
{
    // The fields are lista, the values and the missing flags, in that order.
    const Argomenti uno{true, {Variant(5)}, {false}};
    EXPECT_EQ(Variant(5), ValutaEspressioneGlobale::ValoreArgomento(uno, 0));
    try {
        // Within a list, an index past the end raises error 9.
        ValutaEspressioneGlobale::ValoreArgomento(uno, 1);
        FAIL() << "index 1 of a one-element list";
    } catch (const VbError &e) {
        EXPECT_EQ(9, e.number());
    }
    EXPECT_THROW(ValutaEspressioneGlobale::TestoArgomento(uno, false, -1), VbError);

    const Argomenti singolo{false, {Variant(12.5)}, {false}};
    // When lista is false, the single value answers any index.
    EXPECT_EQ(Variant(12.5), ValutaEspressioneGlobale::ValoreArgomento(singolo, 3));
    EXPECT_EQ(u"12,5"_s, ValutaEspressioneGlobale::TestoArgomento(singolo, true, 0));
    EXPECT_TRUE(ValutaEspressioneGlobale::ValoreArgomento(Argomenti(), 0).isEmpty());

    const Argomenti lista{true,
                          {Variant(u"10+5"_s), Variant(), Variant(vb::DateSerial(2024, 1, 7))},
                          {false, true, false}};
    // With true, the texts of the arguments are joined by single spaces and the missing one is
    // left out; with false only the given index is rendered.
    EXPECT_EQ(u"10+5 07/01/2024"_s, ValutaEspressioneGlobale::TestoArgomento(lista, true, 0));
    EXPECT_EQ(u"07/01/2024"_s, ValutaEspressioneGlobale::TestoArgomento(lista, false, 2));
}

// The test expects the evaluator's destruction to clear the registration, so no pointer outlives
// it.
TEST(ValutaEspressioneGlobale, KeepsTheRegisteredEvaluatorWhileItLives)
{
    {
        ValutaEspressione v;
        ValutaEspressioneGlobale::Registra(&v);
        EXPECT_EQ(&v, ValutaEspressioneGlobale::Registrato());
    }
    EXPECT_EQ(nullptr, ValutaEspressioneGlobale::Registrato());
}

} // namespace
