/*
 * Checks CollVett, a collection keyed by names matched in any case, which keeps each key's first
 * spelling and insertion order. Each entry holds a type code plus separate text, double, date and
 * Variant slots, so writing one kind keeps the others. Missing names read as empty, zero or empty
 * date, but when the boolean argument is false a missing name raises error 5 instead. Typed reads
 * convert a value stored as Variant.
 */
#include "suite/util/CollVett.h"
#include "support/vbtest.h"

#include <gtest/gtest.h>

namespace {

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

TEST(CollVett, NamesAreFoundInAnyCase)
{
    CollVett c;
    c.ScriviLong(s(u"ab"), true, 41);

    EXPECT_TRUE(c.Esiste(s(u"AB")));
    EXPECT_TRUE(c.Esiste(s(u"aB")));
    EXPECT_EQ(41, c.LeggiLong(s(u"AB")));
    // Writing under another case updates the same entry, so the count stays 1 and Chiavi keeps
    // "ab".
    c.ScriviLong(s(u"AB"), true, 42);
    EXPECT_EQ(1, c.Conteggio());
    EXPECT_EQ(42, c.LeggiLong(s(u"ab")));
    EXPECT_EQ(QStringList{s(u"ab")}, c.Chiavi());
}

TEST(CollVett, KeepsTheTypeCodeAndTheValueAsStored)
{
    CollVett c;
    c.ScriviVar(s(u"T_TotFattura"), 8, true, Variant(1234.5));
    c.ScriviVar(s(u"T_CointNum"), 2, true, Variant(qint16(3)));

    EXPECT_EQ(8, c.TipoValore(s(u"t_totfattura")));
    EXPECT_EQ(Variant(1234.5), c.LeggiVar(s(u"T_TotFattura"), 8, true));
    EXPECT_EQ(2, c.TipoValore(s(u"T_CointNum")));
    // The code stored by ScriviVar comes back from TipoValore, and reading with another code still
    // returns the stored qint16.
    EXPECT_EQ(Variant(qint16(3)), c.LeggiVar(s(u"T_CointNum"), 5, true));

    c.ScriviVar(s(u"T_TotFattura"), 6, true, Variant(Currency(10)));
    EXPECT_EQ(6, c.TipoValore(s(u"T_TotFattura")));
    EXPECT_EQ(Variant(Currency(10)), c.LeggiVar(s(u"T_TotFattura")));
    EXPECT_EQ(2, c.Conteggio());
}

TEST(CollVett, MissingNames)
{
    CollVett c;

    EXPECT_FALSE(c.Esiste(s(u"x")));
    EXPECT_TRUE(c.LeggiVar(s(u"x")).isEmpty());
    EXPECT_EQ(0, c.LeggiLong(s(u"x")));
    EXPECT_EQ(Currency(), c.LeggiValuta(s(u"x")));
    EXPECT_EQ(0, c.TipoValore(s(u"x")));
    EXPECT_EQ(vb::DataVuota(), c.LeggiData(s(u"x")));
    // With the boolean false, reading or writing a missing name raises error 5, and the failed
    // write adds nothing.
    EXPECT_EQ(5, vbtest::errorOf([&] { c.LeggiVar(s(u"x"), 12, false); }));
    EXPECT_EQ(5, vbtest::errorOf([&] { c.ScriviLong(s(u"x"), false, 1); }));
    EXPECT_FALSE(c.Esiste(s(u"x")));
}

TEST(CollVett, SvuotaRemovesEveryEntry)
{
    CollVett c;
    c.ScriviValuta(s(u"A"), true, Currency(5));
    c.ScriviLong(s(u"B"), true, 1);

    c.Svuota();

    EXPECT_EQ(0, c.Conteggio());
    EXPECT_FALSE(c.Esiste(s(u"A")));
    // After Svuota, a name can be written again from scratch.
    c.ScriviLong(s(u"B"), true, 2);
    EXPECT_EQ(2, c.LeggiLong(s(u"b")));
}

TEST(CollVett, CurrencyAddedAndReplaced)
{
    CollVett spese;
    const QString rif = s(u"T");

    for (qint64 importo : {125000, 2500}) {
        // The entry is created with zero first, then each amount is added: 125000 + 2500 = 127500
        // raw.
        if (!spese.Esiste(rif))
            spese.ScriviValuta(rif, true, Currency());
        spese.ScriviValuta(rif, true, spese.LeggiValuta(rif) + Currency::fromRaw(importo));
    }

    EXPECT_EQ(Currency::fromRaw(127500), spese.LeggiValuta(s(u"t")));
    EXPECT_EQ(6, spese.TipoValore(rif));
}

TEST(CollVett, RatesKeepTextDoubleAndDateSideBySideInOrder)
{
    CollVett cambi;
    cambi.ScriviStringa(s(u"USD"), true, s(u"Dollaro USA"));
    cambi.ScriviDouble(s(u"USD"), true, 1.08);
    cambi.ScriviStringa(s(u"CHF"), true, s(u"Franco svizzero"));
    cambi.ScriviDouble(s(u"CHF"), true, 0.95);
    // Text, double and date sit side by side in one entry; USD never got a date, so it reads the
    // empty date.
    cambi.ScriviData(s(u"CHF"), true, vbtest::dt(2024, 3, 1));

    EXPECT_EQ((QStringList{s(u"USD"), s(u"CHF")}), cambi.Chiavi());
    EXPECT_EQ(s(u"Dollaro USA"), cambi.LeggiStringa(s(u"usd")));
    EXPECT_DOUBLE_EQ(1.08, cambi.LeggiDouble(s(u"USD")));
    EXPECT_EQ(vb::DataVuota(), cambi.LeggiData(s(u"USD")));
    EXPECT_EQ(vbtest::dt(2024, 3, 1), cambi.LeggiData(s(u"CHF")));
    EXPECT_EQ(s(u"Franco svizzero"), cambi.LeggiStringa(s(u"CHF")));

    // Voce gives direct access to the entry, so changing Doppio leaves its text as it was.
    cambi.Voce(s(u"usd"))->Doppio = 1.1;
    EXPECT_DOUBLE_EQ(1.1, cambi.LeggiDouble(s(u"USD")));
    EXPECT_EQ(s(u"Dollaro USA"), cambi.LeggiStringa(s(u"USD")));
}

TEST(CollVett, TypedReadsConvertAVariantValue)
{
    CollVett c;
    c.ScriviVar(s(u"x"), 6, true, Variant(Currency(5)));
    c.ScriviVar(s(u"d"), 8, true, Variant(u"Dollaro"));

    EXPECT_EQ(Currency(5), c.LeggiValuta(s(u"x")));
    EXPECT_DOUBLE_EQ(5.0, c.LeggiDouble(s(u"x")));
    // A text that is no number reads as 0 when asked as a double.
    EXPECT_DOUBLE_EQ(0.0, c.LeggiDouble(s(u"d")));
    EXPECT_EQ(s(u"Dollaro"), c.LeggiStringa(s(u"d")));
}

} // namespace
