#include "common/PercorsiIni.h"
#include "common/testiXml.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/TestDb.h"
#include "support/testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CasoXml
{
    const char *nome;
    QString testo;
    QString atteso;      // plain ASCII false
    QString attesoAscii; // plain ASCII true
};

} // namespace

TEST(CodificaXml, EscapesMarkupCharactersAndReferencesCodePoints)
{
    const CasoXml casi[] = {
        {"ampersand", u"A & B"_s, u"A &amp; B"_s, u"A &amp; B"_s},
        {"line-break references of the field writer kept", u"uno&#xD;&#xA;due&#xA;tre&#xD;"_s,
         u"uno&#xD;&#xA;due&#xA;tre&#xD;"_s, u"uno&#xD;&#xA;due&#xA;tre&#xD;"_s},
        {"an entity is escaped once more", u"&amp;"_s, u"&amp;amp;"_s, u"&amp;amp;"_s},
        {"outside text cannot open a reference", u"AT&#1 srl &#x41;"_s,
         u"AT&amp;#1 srl &amp;#x41;"_s, u"AT&amp;#1 srl &amp;#x41;"_s},
        {"a lower-case line-break reference is outside text", u"&#xd;"_s, u"&amp;#xd;"_s,
         u"&amp;#xd;"_s},
        {"five c-cedillas are plain letters", u"ççççç"_s, u"&#231;&#231;&#231;&#231;&#231;"_s,
         u"_____"_s},
        {"markup", u"<a href=\"x\">'y'</a>"_s,
         u"&lt;a href=&quot;x&quot;&gt;&apos;y&apos;&lt;/a&gt;"_s,
         u"&lt;a href=&quot;x&quot;&gt;&apos;y&apos;&lt;/a&gt;"_s},
        {"e grave", u"Città è"_s, u"Citt&#224; &#232;"_s, u"Citt_ _"_s},
        {"euro sign by its code point", u"10 €"_s, u"10 &#8364;"_s, u"10 _"_s},
        {"controls", u"a\tb\r\nc"_s, u"a_b__c"_s, u"a_b__c"_s},
        {"tilde kept, DEL escaped", u"~\u007f"_s, u"~&#127;"_s, u"~_"_s},
        {"a character beyond 16 bits is one reference", u"x\U0001F600y"_s, u"x&#128512;y"_s,
         u"x_y"_s},
        {"a lone surrogate", QString(QChar(0xD800)) + u"z"_s, u"_z"_s, u"_z"_s},
        {"printable ASCII from blank to tilde kept", u" Via Roma 1/A, (MI) ~"_s,
         u" Via Roma 1/A, (MI) ~"_s, u" Via Roma 1/A, (MI) ~"_s},
        {"empty", QString(), QString(), QString()},
    };
    for (const CasoXml &caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.atteso, CodificaXml(caso.testo, false));
        EXPECT_EQ(caso.attesoAscii, CodificaXml(caso.testo, true));
    }
}

TEST(CodificaXml, TakesTextsOfAnyLength)
{
    const QString testo = u"a&"_s.repeated(40000);

    const QString risultato = CodificaXml(testo, false);

    EXPECT_EQ(u"a&amp;"_s.repeated(40000), risultato);
}

TEST(DecodificaCaratteri, ReplacesBackslashCodes)
{
    const struct
    {
        const char *nome;
        QString testo;
        QString atteso;
    } casi[] = {
        {"default separator", u"\\013\\010"_s, u"\r\n"_s},
        {"escape and a letter", u"\\027A"_s,
         u"\x1b"
         u"A"_s},
        {"folder path unchanged", u"C:\\dati\\ditta"_s, u"C:\\dati\\ditta"_s},
        {"two digits at the end", u"x\\27"_s, u"x\x1b"_s},
        {"one digit at the end", u"x\\9"_s, u"x\t"_s},
        {"code page character", u"\\128"_s, u"€"_s},
        {"above 255 kept", u"a\\300b"_s, u"a\\300b"_s},
        {"an inserted backslash is not read again", u"\\092041"_s, u"\\041"_s},
        {"digits mixed with letters", u"\\1a2"_s, u"\\1a2"_s},
        {"backslash at the end", u"a\\"_s, u"a\\"_s},
        {"empty", QString(), QString()},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.atteso, DecodificaCaratteri(caso.testo));
    }
}

TEST(DividiCodice, SplitsAtUnderscoreDashOrBlank)
{
    const struct
    {
        const char *nome;
        QString codice;
        bool intero;
        bool spazio;
        QString prima;
        QString seconda;
    } casi[] = {
        {"kept whole", u"A_B"_s, true, true, u"A_B"_s, QString()},
        {"two segments", u"A_B"_s, false, false, u"A"_s, u"B"_s},
        {"three segments drop the first", u"A_B_C"_s, false, false, u"B"_s, u"C"_s},
        {"four segments", u"A_B_C_D"_s, false, false, u"B"_s, u"C_D"_s},
        {"parts trimmed", u" A _ B "_s, false, false, u"A"_s, u"B"_s},
        {"underscore before dash", u"A_B-C"_s, false, false, u"A"_s, u"B-C"_s},
        {"first dash", u"X - Y-Z"_s, false, false, u"X"_s, u"Y-Z"_s},
        {"blank when asked", u"X Y Z"_s, false, true, u"X"_s, u"Y Z"_s},
        {"blank not asked", u"X Y"_s, false, false, u"X Y"_s, QString()},
        {"no separator, untrimmed", u" ABC "_s, false, false, u" ABC "_s, QString()},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        QString prima = u"?"_s;
        QString seconda = u"?"_s;
        DividiCodice(caso.codice, prima, seconda, caso.intero, caso.spazio);
        EXPECT_EQ(caso.prima, prima);
        EXPECT_EQ(caso.seconda, seconda);
    }
}

namespace {

class SostVariabiliIniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString ini = m_dir.filePath(u"teldox.ini"_s);
        ASSERT_TRUE(sc_test::writeBytes(ini, "[Base]\r\n"
                                             "Dir=C:\\dati\r\n"
                                             "Sub=\xC2\xA7"
                                             "Dir\xC2\xA7\\sub\r\n"
                                             "Self=x\xC2\xA7Self\xC2\xA7\r\n"
                                             "A=\xC2\xA7"
                                             "B\xC2\xA7\r\n"
                                             "B=y\xC2\xA7"
                                             "A\xC2\xA7\r\n"));
        percorsiIni() = PercorsiIni{ini, QString()};
    }
    void TearDown() override { percorsiIni() = PercorsiIni{}; }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SostVariabiliIniTest, ReplacesPlaceholdersWithIniValues)
{
    const struct
    {
        const char *nome;
        QString testo;
        QString atteso;
        QString primoSegnaposto;
        QString primoValore;
    } casi[] = {
        {"one key", u"§Dir§\\file.txt"_s, u"C:\\dati\\file.txt"_s, u"§Dir§"_s, u"C:\\dati"_s},
        {"a value naming another key", u"§Sub§\\x"_s, u"C:\\dati\\sub\\x"_s, u"§Sub§"_s,
         u"§Dir§\\sub"_s},
        {"the same key twice", u"§Dir§;§Dir§"_s, u"C:\\dati;C:\\dati"_s, u"§Dir§"_s, u"C:\\dati"_s},
        {"unknown key", u"§Manca§/x"_s, u"/x"_s, u"§Manca§"_s, QString()},
        {"no closing separator", u"§Dir"_s, u"§Dir"_s, QString(), QString()},
        {"no placeholder", u"C:\\x"_s, u"C:\\x"_s, QString(), QString()},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        QString primo = u"?"_s;
        QString valore = u"?"_s;
        EXPECT_EQ(caso.atteso, SostVariabiliIni(caso.testo, u"§"_s, u"Base"_s, primo, valore));
        EXPECT_EQ(caso.primoSegnaposto, primo);
        EXPECT_EQ(caso.primoValore, valore);
    }
}

TEST_F(SostVariabiliIniTest, StopsOnKeysThatLeadBackToThemselves)
{
    QString primo;
    QString valore;

    EXPECT_EQ(u"§Self§"_s, SostVariabiliIni(u"§Self§"_s, u"§"_s, u"Base"_s, primo, valore));
    EXPECT_EQ(u"x§Self§"_s, valore);

    // A names B and B names A: the expansion ends, a placeholder left in the text.
    const QString giro = SostVariabiliIni(u"§A§"_s, u"§"_s, u"Base"_s, primo, valore);
    EXPECT_TRUE(giro.endsWith(u"§A§"_s) || giro.endsWith(u"§B§"_s)) << giro.toStdString();
    EXPECT_TRUE(giro.startsWith(u"yyy"_s)) << giro.toStdString();
}

namespace {

class EspandiIndSpedTest : public testing::Test
{
protected:
    EspandiIndSpedTest()
    {
        tdb.inserisci("IndSped", {{"Gruppo", u"01"_s},
                                  {"Mastro", u"10"_s},
                                  {"Conto", u"0001"_s},
                                  {"IndSped", u"1"_s},
                                  {"RagSoc", u"Rossi Spa"_s},
                                  {"RagSoc2", u"Magazzino"_s},
                                  {"Indirizzo", u"Via Roma 1"_s},
                                  {"CAP", u"20100"_s},
                                  {"Localita", u"Milano"_s},
                                  {"Pr", u"MI"_s},
                                  {"Stato", u"IT"_s},
                                  {"NoteSped", u"Citofono"_s}});
        tdb.inserisci("IndSped", {{"Gruppo", u"01"_s},
                                  {"Mastro", u"10"_s},
                                  {"Conto", u"0001"_s},
                                  {"IndSped", u"2"_s},
                                  {"Indirizzo", u"Via Po 2"_s}});
    }

    QString apri(const QString &indirizzo)
    {
        return rs.Apri(db, k, QString(),
                       u"SELECT IndSped.* FROM IndSped WHERE IndSped = "_s + indirizzo, false,
                       GestRecordset::TipoSnapshot);
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
};

} // namespace

TEST_F(EspandiIndSpedTest, FillsTheTemplateFromTheShippingAddress)
{
    const QString pieno = apri(u"'1'"_s);
    const QString senzaNome = apri(u"'2'"_s);
    const QString modello = u"§RS§ §RS2§, §IND§ §CAP§ §LOC§ (§PR§) §ST§ - §NO§"_s;

    EXPECT_EQ(u"Rossi Spa Magazzino, Via Roma 1 20100 Milano (MI) IT - Citofono"_s,
              EspandiIndSped(u"§IND§"_s + modello, rs, pieno));
    EXPECT_EQ(u"Rossi Spa, Via Roma 1"_s, EspandiIndSped(u"§ind§§rs§, §Ind§"_s, rs, pieno));
    EXPECT_EQ(u"Consegna: §RS§"_s, EspandiIndSped(u"Consegna: §RS§"_s, rs, pieno));
    EXPECT_EQ(QString(), EspandiIndSped(u"§IND§"_s + modello, rs, senzaNome));
}
