/*
 * Tests the engine's low-level XML writing. It covers PrepCampoXml's escaping, length, case and
 * character rules; line writing with tab levels and groups; NumeroPA's number notation compared
 * against the general formatter; and the helpers for progressive codes, character references and
 * field labels. A fixture opens a document in a temporary folder for ScriviRigaXml and the group
 * writers, and testoDocumento reads it back. The missing-field and warning texts are cleared
 * before each field case, since PrepCampoXml adds to them.
 */
#include "ScaFatFixture.h"
#include "common/testiXml.h"
#include "einvoice/EtichetteCampi_p.h"
#include "runtime/Currency.h"
#include "suite/util/UtilGenerali.h"
#include "support/SchemaFatturaPA.h"

#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The writers' primitives on a document of their own.
class ScaFatXmlTest : public testing::Test
{
protected:
    ScaFatXmlTest() { motore.apriDocumento(cartella.filePath(u"doc.xht"_s)); }
    ~ScaFatXmlTest() override { motore.testoDocumento(); }

    QTemporaryDir cartella;
    // cartella is declared first, so the folder exists before motore opens its document there and
    // is removed only after motore is destroyed.
    ScaFatProva motore;
};

// One PrepCampoXml call per case: the value, element name, mandatory flag, description, maximum
// and minimum length, and the upper-case, numeric and no-reference-above-126 options, followed by
// the expected element and the expected missing and warning texts.
struct CasoCampo
{
    const char *nome;
    QString valore;
    QString chiave;
    qint16 obblig;
    QString desc;
    qint16 massimo;
    qint16 minimo;
    bool maiuscolo;
    bool numerico;
    bool noOltre126;
    QString atteso;
    QString mancanti;
    QString segnalazioni;
};

} // namespace

TEST_F(ScaFatXmlTest, FieldRules)
{
    // lungo exceeds Denominazione's 60. ventotto matches what IdCodice keeps when the caller
    // passes maximum 0, since the case below cuts a 30-character value to these 28.
    const QString lungo = QString(65, u'x');
    const QString ventotto = QString(28, u'9');
    // Lengths count escaped text: CR LF becomes &#xD;&#xA;, ten characters, so "ab\r\ncd" fits 14
    // exactly and at 12 keeps "ab&#xD;&#xA;". A cut never splits a reference: "abcd\r" at 6 would
    // end inside &#xD;, so it falls back to "abcd". A negative maximum keeps the end: at -8,
    // "&#xA;cd" is 7 characters, and adding "&#xD;" would make 12.
    const CasoCampo casi[] = {
        {"empty optional", u""_s, u"Nome"_s, 0, u"(X)"_s, 60, 0, false, false, false, u""_s, u""_s,
         u""_s},
        {"empty mandatory", u""_s, u"IdCodice"_s, 1, u" (CedentePrestatore) "_s, 0, 0, true, false,
         false, u""_s, u"\r\nPartita IVA della ditta: IdCodice (CedentePrestatore)"_s, u""_s},
        {"empty mandatory without description", u""_s, u"ProgressivoInvio"_s, 1, u""_s, 0, 0, true,
         false, false, u""_s,
         u"\r\nProgressivo di invio (parametri della fattura elettronica): ProgressivoInvio "_s,
         u""_s},
        {"zero amount -2 written and missing", u"0"_s, u"PrezzoTotale"_s, -2, u"Linea 3"_s, 0, 0,
         false, true, false, u"<PrezzoTotale>0</PrezzoTotale>"_s,
         u"\r\nImporto della riga: PrezzoTotale Linea 3"_s, u""_s},
        {"amount -2 not zero", u"0.01"_s, u"PrezzoTotale"_s, -2, u"Linea 3"_s, 0, 0, false, true,
         false, u"<PrezzoTotale>0.01</PrezzoTotale>"_s, u""_s, u""_s},
        {"markup characters", u"A&B <c> \"d\" 'e'"_s, u"Descrizione"_s, 1, u""_s, 0, 0, false,
         false, false,
         u"<Descrizione>A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos;</Descrizione>"_s, u""_s,
         u""_s},
        {"CR LF counts ten", u"ab\r\ncd"_s, u"Descrizione"_s, 0, u"L"_s, 14, 0, false, false, false,
         u"<Descrizione>ab&#xD;&#xA;cd</Descrizione>"_s, u""_s, u""_s},
        {"CR LF cut after it", u"ab\r\ncd"_s, u"Descrizione"_s, 0, u"L"_s, 12, 0, false, false,
         false, u"<Descrizione>ab&#xD;&#xA;</Descrizione>"_s, u""_s,
         u"\r\nDescrizione L troncato"_s},
        {"lone LF and CR", u"a\nb\rc"_s, u"Descrizione"_s, 0, u""_s, 0, 0, false, false, false,
         u"<Descrizione>a&#xA;b&#xD;c</Descrizione>"_s, u""_s, u""_s},
        {"TAB", u"a\tb"_s, u"Descrizione"_s, 0, u""_s, 0, 0, false, false, false,
         u"<Descrizione>a b</Descrizione>"_s, u""_s, u""_s},
        {"65 characters at 60", lungo, u"Denominazione"_s, 1, u"(CedentePrestatore)"_s, 60, 0,
         false, false, false, u"<Denominazione>"_s + QString(60, u'x') + u"</Denominazione>"_s,
         u""_s, u"\r\nRagione sociale della ditta: Denominazione (CedentePrestatore) troncato"_s},
        {"no maximum of the caller: the schema's", ventotto + u"12"_s, u"IdCodice"_s, 1, u"(A)"_s,
         0, 0, true, false, false, u"<IdCodice>"_s + ventotto + u"</IdCodice>"_s, u""_s,
         u"\r\nPartita IVA: IdCodice (A) troncato"_s},
        {"minimum 5", u"1234"_s, u"CAP"_s, 1, u"(CedentePrestatore - Sede)"_s, 5, 5, true, false,
         false, u"<CAP>1234</CAP>"_s,
         u"\r\nCAP della sede della ditta: CAP (CedentePrestatore - Sede) troppo corto"_s, u""_s},
        {"empty date", u"100-01-01"_s, u"DataDDT"_s, 1, u"DatiDdt"_s, 0, 0, true, false, false,
         u""_s, u"\r\nData del documento di trasporto: DataDDT DatiDdt"_s, u""_s},
        {"upper case keeps the references", u"via\r\nroma"_s, u"Indirizzo"_s, 1, u""_s, 60, 0, true,
         false, false, u"<Indirizzo>VIA&#xD;&#xA;ROMA</Indirizzo>"_s, u""_s, u""_s},
        {"Latin character", u"città"_s, u"Descrizione"_s, 0, u""_s, 0, 0, false, false, false,
         u"<Descrizione>citt&#224;</Descrizione>"_s, u""_s, u""_s},
        {"Latin character, option of no references", u"città"_s, u"Descrizione"_s, 0, u""_s, 0, 0,
         false, false, true, u"<Descrizione>citt_</Descrizione>"_s, u""_s, u""_s},
        {"Latin character in a Basic Latin type", u"Città"_s, u"TipoDato"_s, 1, u"Linea 1"_s, 10, 0,
         false, false, false, u"<TipoDato>Citt_</TipoDato>"_s, u""_s,
         u"\r\nTipoDato Linea 1 caratteri non ammessi"_s},
        {"euro in a Latin type", u"5 €"_s, u"Descrizione"_s, 1, u"Linea 1"_s, 1000, 0, false, false,
         false, u"<Descrizione>5 _</Descrizione>"_s, u""_s,
         u"\r\nDescrizione della riga: Descrizione Linea 1 caratteri non ammessi"_s},
        {"control characters", u"a\u0001b\u001Fc"_s, u"Descrizione"_s, 0, u"Linea 4"_s, 0, 0, false,
         false, false, u"<Descrizione>a_b_c</Descrizione>"_s, u""_s,
         u"\r\nDescrizione della riga: Descrizione Linea 4 caratteri non ammessi"_s},
        // Characters XML does not allow, in a field of any character: refused like the others;
        // a character beyond the first plane stays whole.
        {"non-characters and a lone surrogate in free text",
         u"A\uFFFEB\uFFFF"_s + QChar(0xD800) + u"\U0001F600"_s, u"CodiceValore"_s, 1, u"Linea 2"_s,
         35, 0, false, false, false, u"<CodiceValore>A_B__&#128512;</CodiceValore>"_s, u""_s,
         u"\r\nCodiceValore Linea 2 caratteri non ammessi"_s},
        {"text that looks like a reference", u"Promo &#1 offerta"_s, u"Descrizione"_s, 0, u""_s, 0,
         0, false, false, false, u"<Descrizione>Promo &amp;#1 offerta</Descrizione>"_s, u""_s,
         u""_s},
        {"cut inside a reference goes back to its start", u"abcd\r"_s, u"Descrizione"_s, 0, u"L"_s,
         6, 0, false, false, false, u"<Descrizione>abcd</Descrizione>"_s, u""_s,
         u"\r\nDescrizione L troncato"_s},
        {"cut keeping the end", u"ab\r\ncd"_s, u"Descrizione"_s, 0, u"L"_s, -8, 0, false, false,
         false, u"<Descrizione>&#xA;cd</Descrizione>"_s, u""_s, u"\r\nDescrizione L troncato"_s},
    };
    for (const CasoCampo &c : casi) {
        SCOPED_TRACE(c.nome);
        motore.msCampiMancanti.clear();
        motore.msSegnalazioni.clear();
        // PrepCampoXml returns the whole element, or "" when nothing is written; a mandatory -2
        // zero amount is written yet still listed, a short CAP is reported without padding, and
        // 100-01-01 counts as an empty date.
        EXPECT_EQ(c.atteso, motore.PrepCampoXml(c.valore, c.chiave, c.obblig, c.desc, c.massimo,
                                                c.minimo, c.maiuscolo, c.numerico, c.noOltre126));
        EXPECT_EQ(c.mancanti, motore.msCampiMancanti);
        EXPECT_EQ(c.segnalazioni, motore.msSegnalazioni);
    }
}

TEST_F(ScaFatXmlTest, LinesAndLevels)
{
    // ScriviRigaXml puts one tab per level before the text and ends it with CR LF, while empty and
    // blank lines are dropped. SottraimiTabXml never takes the level below 0, so subtracting 5
    // from 1 and then 1 from 0 both leave 0.
    motore.ScriviRigaXml(u"<A>"_s);
    motore.miLivelloXml = 2;
    motore.ScriviRigaXml(u"<B>x</B>"_s);
    motore.ScriviRigaXml(QString());
    motore.ScriviRigaXml(u"   "_s);
    motore.SottraimiTabXml(1);
    motore.ScriviRigaXml(u"</A>"_s);
    motore.SottraimiTabXml(5);
    EXPECT_EQ(0, motore.miLivelloXml);
    motore.SottraimiTabXml(1);
    EXPECT_EQ(0, motore.miLivelloXml);
    EXPECT_EQ(u"<A>\r\n\t\t<B>x</B>\r\n\t</A>\r\n"_s, motore.testoDocumento());
}

TEST_F(ScaFatXmlTest, GroupsAndLinesBeyondAsciiInUtf8)
{
    // Opening a group writes its tag and deepens the level by one, and closing undoes both.
    // Characters beyond ASCII, including one outside the first plane, come back unchanged rather
    // than as references.
    motore.ApriGruppoXml(u"Contatti"_s);
    motore.ScriviRigaXml(u"<Email>\u00e9\u20ac\U0001F600@x.it</Email>"_s);
    motore.ApriGruppoXml(u"Dati"_s);
    motore.ScriviRigaXml(u"<Fax>1</Fax>"_s);
    motore.ChiudiGruppoXml(u"Dati"_s);
    motore.ChiudiGruppoXml(u"Contatti"_s);
    EXPECT_EQ(u"<Contatti>\r\n\t<Email>\u00e9\u20ac\U0001F600@x.it</Email>\r\n\t<Dati>\r\n"
              u"\t\t<Fax>1</Fax>\r\n\t</Dati>\r\n</Contatti>\r\n"_s,
              motore.testoDocumento());
}

TEST_F(ScaFatXmlTest, NumbersInTheFormatsNotation)
{
    struct Caso
    {
        Variant numero;
        qint16 decimali;
        bool vuotoSeZero;
        bool formDec;
        QString atteso;
    };
    // NumeroPA keeps at least two decimals and at most decimali, dropping trailing zeros beyond
    // two: 12.3 at 8 gives 12.30, and 0.125 gives 0.125. With vuotoSeZero, a value that rounds to
    // zero at the given decimals, such as 0.000000001 at 2, gives "". Text with a comma is read as
    // a number, and an empty Variant counts as 0.
    const Caso casi[] = {
        {Variant(12.5), 2, false, false, u"12.50"_s},
        {Variant(0), 2, true, false, u""_s},
        {Variant(0.000000001), 2, true, false, u""_s},
        {Variant(0), 2, false, false, u"0.00"_s},
        {Variant(12.3), 8, false, false, u"12.30"_s},
        {Variant(12.3), 8, false, true, u"12.30"_s},
        {Variant(0.125), 8, false, false, u"0.125"_s},
        {Variant(0.125), 8, false, true, u"0.125"_s},
        {Variant(0.1), 8, false, false, u"0.10"_s},
        {Variant(2.135), 3, false, false, u"2.135"_s},
        {Variant(2.5), 3, false, false, u"2.50"_s},
        {Variant(-12.3456), 2, false, false, u"-12.35"_s},
        {Variant(Currency::fromDouble(1234567.5)), 2, false, false, u"1234567.50"_s},
        {Variant(u"12,5"_s), 2, false, false, u"12.50"_s},
        {Variant(), 2, false, false, u"0.00"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.atteso.toStdString() + " from " + c.numero.toText().toStdString());
        EXPECT_EQ(c.atteso, motore.NumeroPA(c.numero, c.decimali, c.vuotoSeZero, c.formDec));
    }
}

namespace {

/// A number as the general formatter writes it with the mask of piDec decimals (at least two
/// and at most piDec with pbFormDec), "." for the point and at most two trailing zeros kept
/// from three decimals on.
QString numeroDaMaschera(const Variant &numero, qint16 piDec, bool pbFormDec)
{
    // With pbFormDec, piDec 4 gives "00##", and any piDec up to 2 still gives "00". Without it,
    // piDec 2 gives "00", and 0 or -1 give an empty part, hence the plain mask "0".
    const QString parte = pbFormDec ? u"00"_s + QString(std::max(piDec - 2, 0), u'#')
                                    : QString(std::max<qint16>(piDec, 0), u'0');
    QString testo =
        UtilGenerali::istanza().FormattaValore(numero, parte.isEmpty() ? u"0"_s : u"0."_s + parte);
    // Any comma the formatter writes as the separator becomes the point the document uses.
    testo.replace(u',', u'.');
    // From three decimals on the fixed mask pads with zeros, so zeros are chopped while more than
    // two decimals remain: 12.3 at 8 is "12.30000000" before the loop and "12.30" after it.
    if (piDec >= 3) {
        const qsizetype punto = testo.indexOf(u'.');
        while (punto >= 0 && testo.size() - punto - 1 > 2 && testo.endsWith(u'0'))
            testo.chop(1);
    }
    return testo;
}

} // namespace

TEST_F(ScaFatXmlTest, NumbersAsTheGeneralFormatterWritesThem)
{
    // Halves at every decimal place, values that round to zero from below, the edges of the
    // 15 significant digits, the largest magnitudes, and numbers of every size drawn at random.
    QList<double> numeri = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.005,
                            2.675,
                            -2.675,
                            0.125,
                            0.0049,
                            -0.0049,
                            -0.005,
                            -0.000000004,
                            0.000000005,
                            9.995,
                            99.9999999951,
                            -99.9999999951,
                            123456789012345.0,
                            1234567890123456.0,
                            -9.87654321098765e17,
                            1e21,
                            1e-300,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
    // For each place from 1 to 9 decimals, these are values exactly half a unit there, in both
    // signs and above 12, where rounding ties decide the last digit.
    for (int cifre = 1; cifre <= 9; ++cifre) {
        const double unita = std::pow(10.0, -cifre);
        numeri.append({0.5 * unita, 1.5 * unita, -2.5 * unita, 12.0 + 0.5 * unita});
    }
    // A fixed seed draws the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 generatore(20261213);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> esponente(-10, 16);
    for (int i = 0; i < 2000; ++i)
        numeri.append(mantissa(generatore) * std::pow(10.0, esponente(generatore)));
    for (int i = 0; i < 500; ++i) // amounts of a few decimals, where halves are common
        numeri.append(double(std::uniform_int_distribution<int>(-2000000, 2000000)(generatore))
                      / 1000.0);

    // ASSERT_EQ stops at the first mismatch. The 2559 numbers, at twelve decimal counts and both
    // options, make 61416 comparisons.
    for (const double n : numeri) {
        for (qint16 decimali = -1; decimali <= 10; ++decimali) {
            for (const bool formDec : {false, true}) {
                SCOPED_TRACE(QString::number(n, 'g', 17).toStdString() + " decimals "
                             + std::to_string(decimali) + (formDec ? " at least two" : ""));
                ASSERT_EQ(numeroDaMaschera(Variant(n), decimali, formDec),
                          motore.NumeroPA(Variant(n), decimali, false, formDec));
            }
        }
    }
    // Other kinds of number take the same way; a date keeps the general one.
    for (const Variant &v :
         {Variant(Currency::fromDouble(-1234.56785)), Variant(true), Variant(qint32(-7)),
          Variant(qint16(3)), Variant(quint8(200)), Variant(vb::Date(45000.0))}) {
        // Each kind is compared at 4 decimals with at least two kept, and at a fixed 2.
        EXPECT_EQ(numeroDaMaschera(v, 4, true), motore.NumeroPA(v, 4, false, true));
        EXPECT_EQ(numeroDaMaschera(v, 2, false), motore.NumeroPA(v, 2, false, false));
    }
}

TEST(ScaFatXml, SpecialCharactersOfTheProgressive)
{
    // SostCarSpec turns each listed sign into "_" and the pair "&#" into a single "_", while a
    // lone "&" stays.
    EXPECT_EQ(u"A_B_C_D_E_F_G_H_I_J_K_L_M&N"_s,
              ScaFat::SostCarSpec(u"A/B#C%D£E\\F>G<H!I|J^K?L&#M&N"_s));
}

TEST(CodificaXml, UpperBoundOfTheCharacters)
{
    // CodificaXml writes characters up to the bound, inclusive, as decimal references, and any
    // beyond it as "_". At 255, é (233) and ÿ (255) pass but € does not; at 126 neither é nor €
    // passes.
    EXPECT_EQ(u"&#233;_&#255;"_s, CodificaXml(u"é€ÿ"_s, char32_t(255)));
    EXPECT_EQ(u"__"_s, CodificaXml(u"é€"_s, char32_t(126)));
}

// An entry names what the user fills in, whose field it is, then the element as the document
// names it.
TEST(VoceCampoUtente, NamesTheFieldTheUserFillsIn)
{
    // Each case gives the element, the description, the expected label and whether the invoice is
    // self-billed; autofattura defaults to false, so only the last two cases set it.
    const struct
    {
        const char16_t *chiave, *desc, *voce;
        bool autofattura = false;
    } casi[] = {
        {u"IdCodice", u"(CessionarioCommittente)",
         u"Partita IVA del cliente: IdCodice (CessionarioCommittente)"},
        {u"IdCodice", u"(CedentePrestatore - RappresentanteFiscale)",
         u"Partita IVA del rappresentante fiscale della ditta: IdCodice (CedentePrestatore - "
         u"RappresentanteFiscale)"},
        {u"Comune", u"(CessionarioCommittente - Sede)",
         u"Comune dell'indirizzo del cliente: Comune (CessionarioCommittente - Sede)"},
        {u"PrezzoUnitario", u"Spesa 2 - Trasporto",
         u"Prezzo della spesa: PrezzoUnitario Spesa 2 - Trasporto"},
        {u"ModalitaPagamento", u"Anticipo",
         u"Modalità di pagamento (tipo pagamento) dell'anticipo: ModalitaPagamento Anticipo"},
        {u"CodiceDestinatario", u"", u"Codice destinatario del cliente: CodiceDestinatario "},
        // Named as the user names it, or not filled in by the user: the element alone.
        {u"Descrizione", u"", u"Descrizione "},
        {u"TipoDato", u"Linea 4", u"TipoDato Linea 4"},
        // Self-billed: the account of the invoice sells, the company buys.
        {u"CAP", u"(CedentePrestatore - Sede)",
         u"CAP dell'indirizzo del fornitore: CAP (CedentePrestatore - Sede)", true},
        {u"Denominazione", u"(CessionarioCommittente)",
         u"Ragione sociale della ditta: Denominazione (CessionarioCommittente)", true},
    };
    // The streamed key identifies the failing case.
    for (const auto &c : casi)
        EXPECT_EQ(QString::fromUtf16(c.voce), voceCampoUtente(c.chiave, c.desc, c.autofattura))
            << QString::fromUtf16(c.chiave).toStdString();
}
