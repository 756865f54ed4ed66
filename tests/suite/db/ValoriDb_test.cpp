/*
 * Checks the conversions between stored text and vb::Date, and from driver values to Variant.
 * dataDaTesto reads a date alone or with a time, and answers an empty optional for text that is no
 * real date or time; testoDaData writes the yyyy-MM-ddTHH:mm:ss.zzz form and its output reads back
 * to the same value; variantDaDb keeps a driver's typed null null.
 */
#include "suite/db/ValoriDb.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ValoriDb, AStoredDateReadsAsTheCalendarGivesIt)
{
    // Every day of eight centuries (leap rules of 1700, 1900, 2000 and 2400 included), and the
    // ends of the range, in both stored forms of a date alone.
    QList<QDate> giorni;
    // About 292,000 days, each compared by serial number with the date vb::Date builds from the
    // same QDate.
    for (QDate d(1600, 1, 1); d <= QDate(2400, 12, 31); d = d.addDays(1))
        giorni.append(d);
    // Adds years 1 and 100, whose text needs leading zeros, a day inside the October 1582 calendar
    // switch that QDate's proleptic Gregorian calendar still counts, and 9999-12-31.
    giorni += {QDate(1, 1, 1), QDate(100, 1, 1), QDate(1582, 10, 10), QDate(9999, 12, 31)};
    for (const QDate &d : std::as_const(giorni)) {
        const QString testo = d.toString(u"yyyy-MM-dd"_s);
        const auto data = dataDaTesto(testo);
        ASSERT_TRUE(data.has_value()) << testo.toStdString();
        ASSERT_EQ(vb::Date::fromQDate(d).serial(), data->serial()) << testo.toStdString();
        // The same day followed by a midnight time must read as the identical date.
        ASSERT_EQ(data, dataDaTesto(QString(testo + u"T00:00:00.000"_s))) << testo.toStdString();
    }
}

TEST(ValoriDb, ADateIsStoredAsItsTextAndReadBackTheSame)
{
    const struct
    {
        QDate giorno;
        QTime ora;
        QString testo;
    } casi[] = {
        {QDate(2024, 2, 29), QTime(0, 0), u"2024-02-29T00:00:00.000"_s},
        {QDate(2026, 3, 31), QTime(9, 5, 7), u"2026-03-31T09:05:07.000"_s},
        {QDate(1899, 12, 30), QTime(23, 59, 59), u"1899-12-30T23:59:59.000"_s},
        {QDate(100, 1, 1), QTime(12, 0), u"0100-01-01T12:00:00.000"_s},
        {QDate(9999, 12, 31), QTime(0, 0, 1), u"9999-12-31T00:00:01.000"_s},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const vb::Date data = vb::Date::fromQDate(c.giorno, c.ora);
        EXPECT_EQ(c.testo, testoDaData(data));
        EXPECT_EQ(c.giorno.toString(u"yyyy-MM-dd"_s) + u'T' + c.ora.toString(u"HH:mm:ss.zzz"_s),
                  testoDaData(data));
        EXPECT_EQ(data, dataDaTesto(testoDaData(data)));
    }
    // Every day of four centuries, at a time of day that moves with the day.
    for (QDate d(1900, 1, 1); d <= QDate(2300, 12, 31); d = d.addDays(1)) {
        // The time is the Julian day modulo 86400 seconds, so it moves one second per day:
        // 1900-01-01 is Julian day 2415021, giving 82221 seconds, 22:50:21.
        const QTime ora = QTime(0, 0).addSecs(int(d.toJulianDay() % 86400));
        const QString atteso = d.toString(u"yyyy-MM-dd"_s) + u'T' + ora.toString(u"HH:mm:ss.zzz"_s);
        ASSERT_EQ(atteso, testoDaData(vb::Date::fromQDate(d, ora)));
    }
}

TEST(ValoriDb, ATextThatIsNoDateIsNotReadAsOne)
{
    for (const QString &testo :
         {u"2023-02-29"_s, u"1900-02-29"_s, u"2024-13-01"_s, u"2024-00-10"_s, u"2024-04-31"_s,
          u"2024-01-00"_s, u"0000-01-01"_s, u"2024-01-0x"_s, u"2024-03-15T24:00:00"_s,
          u"2024-03-15T10:60"_s, u"2024/03/15"_s, u"15/03/2024"_s})
        EXPECT_FALSE(dataDaTesto(testo).has_value()) << testo.toStdString();
    // 2000 is a leap year because it divides by 400, unlike 1900 rejected above; below, a space
    // may stand for the T and the seconds may be left out.
    EXPECT_EQ(vb::Date::fromQDate(QDate(2000, 2, 29)), dataDaTesto(u"2000-02-29"_s));
    EXPECT_EQ(vb::Date::fromQDate(QDate(2024, 3, 15), QTime(10, 30, 5)),
              dataDaTesto(u"2024-03-15T10:30:05.000"_s));
    EXPECT_EQ(vb::Date::fromQDate(QDate(1850, 3, 15), QTime(18, 0)),
              dataDaTesto(u"1850-03-15 18:00"_s));
}

TEST(ValoriDb, ATypedNullOfADriverIsNull)
{
    EXPECT_TRUE(variantDaDb(QVariant(QMetaType::fromType<QString>()), TipoCampo::Testo).isNull());
    EXPECT_TRUE(variantDaDb(QVariant(QMetaType::fromType<double>()), TipoCampo::Doppio).isNull());
    // A typed null becomes a null Variant, while an empty but real string stays empty text.
    EXPECT_EQ(Variant(u""_s), variantDaDb(QVariant(QString(u""_s)), TipoCampo::Testo));
}
