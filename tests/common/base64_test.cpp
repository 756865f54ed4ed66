#include "common/base64.h"
#include "runtime/VbError.h"
#include "support/testfiles.h"
#include "support/vbtest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// n bytes counting up from 0: a recognisable pattern across every line boundary.
QByteArray sequenza(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i));
    return b;
}

} // namespace

TEST(Base64DaByte, EncodesWithALineFeedAfterEvery72Characters)
{
    const QString riga1 =
        u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1"_s;
    const QString riga2 =
        u"Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWpr"_s;
    const struct
    {
        const char *nome;
        QByteArray bytes;
        QString atteso;
    } casi[] = {
        {"no bytes", QByteArray(), QString()},
        {"one byte, two pads", QByteArray("f"), u"Zg=="_s},
        {"two bytes, one pad", QByteArray("fo"), u"Zm8="_s},
        {"three bytes", QByteArray("foo"), u"Zm9v"_s},
        {"high bytes", QByteArray("\xfb\xff\xfe"), u"+//+"_s},
        {"exactly one line: no line feed", sequenza(54), riga1},
        {"one more byte opens a line", sequenza(55), riga1 + u"\nNg=="_s},
        {"exactly two lines", sequenza(108), riga1 + u'\n' + riga2},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.atteso, Base64DaByte(caso.bytes));
    }
}

TEST(Base64DaByte, DecodesBackToTheBytes)
{
    const QByteArray bytes = sequenza(256).repeated(7);

    const QString testo = Base64DaByte(bytes);

    for (const QString &riga : testo.split(u'\n').mid(0, testo.count(u'\n')))
        EXPECT_EQ(72, riga.size());
    EXPECT_EQ(bytes, QByteArray::fromBase64(testo.toLatin1()));
}

TEST(Base64InByte, GivesTheTextsBytesFollowedByTheEnd)
{
    const struct
    {
        QByteArray bytes;
        QByteArray atteso;
    } casi[] = {
        {QByteArray(), QByteArray()},
        {QByteArray("f"), QByteArray("Zg==")},
        {QByteArray("fo"), QByteArray("Zm8=")},
        {QByteArray("foo"), QByteArray("Zm9v")},
        {QByteArray("foob"), QByteArray("Zm9vYg==")},
        {QByteArray("fooba"), QByteArray("Zm9vYmE=")},
        {QByteArray("\xfb\xff\xfe\x00", 4), QByteArray("+//+AA==")},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.bytes.size());
        EXPECT_EQ(caso.atteso, Base64InByte(caso.bytes));
        EXPECT_EQ(QByteArray(caso.atteso + "\r\n"), Base64InByte(caso.bytes, "\r\n"));
    }
}

TEST(Base64InByte, CutsEveryLengthAsTheTextDoes)
{
    // Every length around the line boundaries and a large one, against Qt's own encoding cut
    // into lines of 72.
    QList<int> lunghezze;
    for (int n = 50; n <= 115; ++n)
        lunghezze.append(n);
    lunghezze.append(100003);
    for (int n : lunghezze) {
        SCOPED_TRACE(n);
        const QByteArray bytes = sequenza(n);
        const QByteArray qt = bytes.toBase64();
        QByteArray atteso;
        for (qsizetype i = 0; i < qt.size(); i += 72)
            atteso += (i > 0 ? "\n" : "") + qt.mid(i, 72);

        EXPECT_EQ(QByteArray(atteso + "\r\n"), Base64InByte(bytes, "\r\n"));
        EXPECT_EQ(QString::fromLatin1(atteso), Base64DaByte(bytes));
    }
}

TEST(FileInBase64, EncodesTheWholeFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pieno = dir.filePath(u"allegato.pdf"_s);
    const QString vuoto = dir.filePath(u"vuoto.txt"_s);
    ASSERT_TRUE(sc_test::writeBytes(pieno, sequenza(55)));
    ASSERT_TRUE(sc_test::writeBytes(vuoto, QByteArray()));

    EXPECT_EQ(Base64DaByte(sequenza(55)), FileInBase64(pieno));
    EXPECT_EQ(QString(), FileInBase64(vuoto));
    EXPECT_EQ(53, vbtest::errorOf([&] { FileInBase64(dir.filePath(u"manca.pdf"_s)); }));
    EXPECT_EQ(53, vbtest::errorOf([&] { FileInBase64(dir.path()); }));
}
