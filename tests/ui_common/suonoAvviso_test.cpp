#include "runtime/VbError.h"
#include "ui_common/RiproduttoreSuoni.h"
#include "ui_common/suonoAvviso.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

quint32 numero(const QByteArray &dati, int offset, int byte)
{
    quint32 valore = 0;
    for (int i = byte - 1; i >= 0; --i)
        valore = (valore << 8) | quint8(dati.at(offset + i));
    return valore;
}

class SuoniRegistrati final : public RiproduttoreSuoni
{
public:
    void beepSistema() override { suoni << u"beep"_s; }
    void beepAltoparlante(qint32 f, qint32 d) override { suoni << u"tono %1 %2"_s.arg(f).arg(d); }
    void suonaImmagine(const QByteArray &wav) override
    {
        suoni << u"wav %1"_s.arg(wav.size());
        ultima = wav;
    }
    void suonaFile(const QString &file) override { suoni << u"file "_s + file; }
    QStringList suoni;
    QByteArray ultima;
};

} // namespace

TEST(CreaWavTono, HeaderOfA300MsTone)
{
    const QByteArray wav = CreaWavTono(-880.0f, 300);
    // 300 x 11025 / 1000 = 3307.5, rounded to the even 3308.
    ASSERT_EQ(44 + 3308, wav.size());
    EXPECT_EQ(QByteArray("RIFF"), wav.mid(0, 4));
    EXPECT_EQ(3308u + 36, numero(wav, 4, 4));
    EXPECT_EQ(QByteArray("WAVEfmt "), wav.mid(8, 8));
    EXPECT_EQ(16u, numero(wav, 16, 4));
    EXPECT_EQ(1u, numero(wav, 20, 2));     // PCM
    EXPECT_EQ(1u, numero(wav, 22, 2));     // one channel
    EXPECT_EQ(11025u, numero(wav, 24, 4)); // samples a second
    EXPECT_EQ(11025u, numero(wav, 28, 4)); // bytes a second
    EXPECT_EQ(1u, numero(wav, 32, 2));
    EXPECT_EQ(8u, numero(wav, 34, 2));
    EXPECT_EQ(QByteArray("data"), wav.mid(36, 4));
    EXPECT_EQ(3308u, numero(wav, 40, 4));
    EXPECT_EQ(128, quint8(wav.at(44)));
    // A negative pitch mirrors the wave: below the middle where the positive one is above.
    EXPECT_LT(quint8(wav.at(45)), 128);
    EXPECT_GT(quint8(CreaWavTono(880.0f, 300).at(45)), 128);
}

TEST(CreaWavTono, SilenceAtZeroHertz)
{
    const QByteArray wav = CreaWavTono(0.0f, 100);
    ASSERT_EQ(44 + 1102, wav.size()); // 1102.5 rounded to the even 1102
    EXPECT_EQ(1102u, numero(wav, 40, 4));
    EXPECT_EQ(QByteArray(1102, char(128)), wav.mid(44));
}

TEST(CreaWavTono, TheTopOfTheWaveIsKeptWithinAByte)
{
    // A quarter of the sample rate: the samples fall on the top and the bottom of the wave,
    // where the sine is exactly 1 and -1.
    const QByteArray wav = CreaWavTono(11025.0f / 4, 1);
    ASSERT_EQ(44 + 11, wav.size());
    EXPECT_EQ(128, quint8(wav.at(44)));
    EXPECT_EQ(255, quint8(wav.at(45)));
    EXPECT_EQ(128, quint8(wav.at(46)));
    EXPECT_EQ(0, quint8(wav.at(47)));
    EXPECT_EQ(255, quint8(wav.at(49)));
}

TEST(CreaWavTono, LengthLimits)
{
    EXPECT_EQ(44, CreaWavTono(440.0f, -5).size());
    EXPECT_EQ(44, CreaWavTono(440.0f, 0).size());
    // 194783 ms is the longest tone: 194783 x 11025 still fits 32 bits.
    EXPECT_EQ(44 + 2147483, CreaWavTono(0.0f, 194783).size());
    try {
        CreaWavTono(440.0f, 194784);
        FAIL() << "no overflow";
    } catch (const VbError &e) {
        EXPECT_EQ(vb::ErrOverflow, e.number());
    }
}

TEST(SuonaAvviso, TheSettingChoosesTheSound)
{
    struct Caso
    {
        QString impostazione;
        QString atteso;
    };
    const QList<Caso> casi{
        {u""_s, u"beep"_s},
        {u"880"_s, u"tono 880 20"_s},
        {u"880;300"_s, u"tono 880 300"_s},
        {u"880,4;50"_s, u"tono 880 50"_s},
        {u"1e3;10"_s, u"tono 1000 10"_s},
        {u"-880;300"_s, u"wav 3352"_s},
        {u"0;100"_s, u"wav 1146"_s},
        {u"0"_s, u"wav 264"_s}, // 20 ms: 220.5, rounded to the even 220
        {u"avviso.wav;altro"_s, u"file avviso.wav"_s},
        {u"/usr/share/sounds/x.wav"_s, u"file /usr/share/sounds/x.wav"_s},
        {u"880;abc"_s, u"tono 880 0"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.impostazione.toStdString());
        SuoniRegistrati r;
        SuonaAvviso(c.impostazione, r);
        EXPECT_EQ(QStringList{c.atteso}, r.suoni);
    }
}

TEST(SuonaAvviso, ToneFromMemoryIsTheBuiltImage)
{
    SuoniRegistrati r;
    SuonaAvviso(u"-440;50"_s, r);
    EXPECT_EQ(CreaWavTono(-440.0f, 50), r.ultima);
}

// The window thread waits for a tone as long as it lasts, plus the player's start, never more
// than ten seconds: the longest tone (194783 ms) is cut there.
TEST(AttesaSuonoMs, TheToneLengthPlusTheStartAtMostTenSeconds)
{
    struct Caso
    {
        const char *nome;
        qint64 byte;
        int attesaMs;
    };
    const Caso casi[] = {
        {"empty image", 44, 2003},
        {"a 300 ms tone", CreaWavTono(440.0f, 300).size(), 2304},
        {"a 5 s tone", 44 + 5 * 11025, 7003},
        {"an 8 s tone, cut", 44 + 8 * 11025, 10000},
        {"the longest tone", CreaWavTono(0.0f, 194783).size(), 10000},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.attesaMs, AttesaSuonoMs(caso.byte));
    }
}
