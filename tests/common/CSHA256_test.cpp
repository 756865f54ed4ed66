#include "common/CSHA256.h"
#include "common/binario.h"
#include "runtime/VbError.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString hexAtteso(const QByteArray &byte)
{
    return QString::fromLatin1(QCryptographicHash::hash(byte, QCryptographicHash::Sha256).toHex());
}

QString base64Atteso(const QByteArray &byte)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(byte, QCryptographicHash::Sha256).toBase64());
}

} // namespace

// The FIPS 180-4 examples and the block-boundary lengths, in both output forms.
TEST(CSHA256, DigestsOfTheStandardVectors)
{
    struct Caso
    {
        const char *nome;
        QByteArray messaggio;
        QString hex; // empty: checked against the reference digest only
    };
    const Caso casi[] = {
        {"empty", QByteArray(),
         u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s},
        {"abc", "abc", u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s},
        {"448 bits, two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         u"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"_s},
        {"55 bytes, one block", QByteArray(55, 'a'), QString()},
        {"56 bytes, two blocks", QByteArray(56, 'a'), QString()},
        {"64 bytes", QByteArray(64, 'b'), QString()},
        {"1000 bytes", QByteArray(1000, 'z'), QString()},
    };
    const CSHA256 sha;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString testo = QString::fromLatin1(c.messaggio);
        if (!c.hex.isEmpty()) {
            EXPECT_EQ(c.hex, sha.SHA256(testo, false));
        }
        EXPECT_EQ(hexAtteso(c.messaggio), sha.SHA256(testo, false));
        EXPECT_EQ(base64Atteso(c.messaggio), sha.SHA256(testo, true));
        if (!c.messaggio.isEmpty()) {
            EXPECT_EQ(hexAtteso(c.messaggio), sha.SHA256_BA(c.messaggio, false));
            EXPECT_EQ(base64Atteso(c.messaggio), sha.SHA256_BA(c.messaggio, true));
        }
    }
}

TEST(CSHA256, Base64FormIs44CharactersEndingInOnePad)
{
    const QString b64 = CSHA256().SHA256(u"abc"_s, true);
    EXPECT_EQ(u"ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="_s, b64);
}

// A text hashes the low byte of each character, not its UTF-8 bytes.
TEST(CSHA256, TextsGiveTheLowByteOfEachCharacter)
{
    const CSHA256 sha;
    EXPECT_EQ(hexAtteso(QByteArray("\xAC", 1)), sha.SHA256(u"€"_s));
    EXPECT_EQ(hexAtteso(QByteArray("caf\xE9", 4)), sha.SHA256(u"café"_s));
    EXPECT_NE(hexAtteso(u"café"_s.toUtf8()), sha.SHA256(u"café"_s));
    EXPECT_EQ(hexAtteso(QByteArray("\x01\x41", 2)), sha.SHA256(QString(QChar(0x4101)) + u"A"_s));
}

TEST(CSHA256, InstanceIsReusableAndEmptyArraysAreRefused)
{
    const CSHA256 sha;
    const QString prima = sha.SHA256(u"abc"_s);
    sha.SHA256(QString(300, u'x'));
    EXPECT_EQ(prima, sha.SHA256(u"abc"_s));

    try {
        sha.SHA256_BA(QByteArray());
        FAIL() << "an empty array was hashed";
    } catch (const VbError &e) {
        EXPECT_EQ(9, e.number());
    }
}

TEST(BitTexts, LongInBinario)
{
    struct Caso
    {
        qint32 valore;
        int larghezza;
        QString atteso;
    };
    const Caso casi[] = {
        {-1, 8, u"11111111"_s},
        {5, 8, u"00000101"_s},
        {-6, 8, u"11111010"_s},
        {0, 4, u"0000"_s},
        {258, 8, u"00000010"_s}, // cut to the last 8 digits
        {std::numeric_limits<qint32>::min(), 32, u"1"_s + QString(31, u'0')},
        {std::numeric_limits<qint32>::max(), 32, u"0"_s + QString(31, u'1')},
        {-2, 32, QString(31, u'1') + u"0"_s},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(c.atteso, LongInBinario(c.valore, c.larghezza)) << c.valore << " " << c.larghezza;
}

TEST(BitTexts, Base64AndBackToNumbers)
{
    EXPECT_EQ(u"A==="_s, BinarioInBase64(u"000000"_s, true));
    EXPECT_EQ(u"A"_s, BinarioInBase64(u"000000"_s, false));
    // "Man" in bits, the RFC 4648 example.
    EXPECT_EQ(u"TWFu"_s, BinarioInBase64(u"010011010110000101101110"_s, true));
    EXPECT_EQ(u"TWE="_s, BinarioInBase64(u"0100110101100001"_s, true));
    EXPECT_EQ(u"/"_s, BinarioInBase64(u"111111"_s, true).left(1));

    EXPECT_EQ(5, BinarioInLong(u"101"_s));
    EXPECT_EQ(0, BinarioInLong(QString()));
    EXPECT_EQ(std::numeric_limits<qint32>::max(), BinarioInLong(QString(31, u'1')));
    EXPECT_THROW(BinarioInLong(u"1"_s + QString(31, u'0')), VbError);

    EXPECT_EQ(u"1"_s, InvertiBit(u"0"_s));
    EXPECT_EQ(u"0"_s, InvertiBit(u"1"_s));
    EXPECT_EQ(u"0"_s, InvertiBit(u"x"_s));
}
