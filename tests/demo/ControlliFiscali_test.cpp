#include "ControlliFiscali.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace ControlliFiscali;

struct Caso
{
    const char *testo;
    bool valido;
};

QString t(const char *testo)
{
    return QString::fromUtf8(testo);
}

TEST(ControlliFiscali, CheckDigitOfVatNumbers)
{
    EXPECT_EQ(QChar(u'7'), cifraControlloPartitaIva(u"0764352056"));
    EXPECT_EQ(QChar(u'6'), cifraControlloPartitaIva(u"0312546016"));
    EXPECT_EQ(QChar(u'0'), cifraControlloPartitaIva(u"0000000000"));
    EXPECT_TRUE(cifraControlloPartitaIva(u"076435205").isNull());
    EXPECT_TRUE(cifraControlloPartitaIva(u"07643520X6").isNull());
}

TEST(ControlliFiscali, VatNumbers)
{
    const Caso casi[] = {
        {"07643520567", true}, {"03125460166", true},   {"80034560161", true},
        {"00000000000", true}, {"07643520568", false},  {"07643502567", false},
        {"0764352056", false}, {"076435205670", false}, {"0764352056A", false},
        {"", false},
    };
    for (const Caso &caso : casi)
        EXPECT_EQ(caso.valido, partitaIvaValida(t(caso.testo))) << caso.testo;
}

TEST(ControlliFiscali, CheckLetterOfFiscalCodes)
{
    EXPECT_EQ(QChar(u'U'), carattereControlloCodiceFiscale(u"RSSMRA80A01H501"));
    EXPECT_EQ(QChar(u'J'), carattereControlloCodiceFiscale(u"MRTMTT91D08F205"));
    EXPECT_EQ(QChar(u'U'), carattereControlloCodiceFiscale(u"rssmra80a01h501"));
    EXPECT_TRUE(carattereControlloCodiceFiscale(u"RSSMRA80A01H50").isNull());
    EXPECT_TRUE(carattereControlloCodiceFiscale(u"RSSMRA80A01H50-").isNull());
}

TEST(ControlliFiscali, FiscalCodes)
{
    const Caso casi[] = {
        {"RSSMRA80A01H501U", true},  // person
        {"rssmra80a01h501u", true},  // letter case does not matter
        {"BNCLRA75T41L400U", true},  // woman: day plus 40
        {"RSSMRA80A01H50MM", true},  // digit replaced by its letter for a namesake
        {"03125460166", true},       // company: as its VAT number
        {"RSSMRA80A01H501V", false}, // wrong check letter
        {"RSSMRA80F01H501U", false}, // F is not a month
        {"RSS1RA80A01H501U", false}, // digit in the name part
        {"RSSMRA8XA01H501U", false}, // letter that replaces no digit
        {"RSSMRA80A01H501", false},  // too short
        {"03125460167", false},      // company code with a wrong check digit
        {"", false},
    };
    for (const Caso &caso : casi)
        EXPECT_EQ(caso.valido, codiceFiscaleValido(t(caso.testo))) << caso.testo;
}

} // namespace
