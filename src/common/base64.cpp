#include "common/base64.h"

#include "runtime/VbError.h"
#include "suite/util/Percorsi.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype CaratteriRiga = 72;
constexpr qsizetype GruppiRiga = CaratteriRiga / 4;
constexpr char Alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits.
struct Coppie
{
    char c[4096][2];
};
constexpr Coppie coppie = [] {
    Coppie t{};
    for (int i = 0; i < 4096; ++i) {
        t.c[i][0] = Alfabeto[i >> 6];
        t.c[i][1] = Alfabeto[i & 63];
    }
    return t;
}();

// The four characters of n bytes (1 to 3), "=" in place of the missing ones.
inline char *gruppo(const uchar *in, qsizetype n, char *out)
{
    const quint32 v =
        quint32(in[0]) << 16 | (n > 1 ? quint32(in[1]) << 8 : 0u) | (n > 2 ? quint32(in[2]) : 0u);
    out[0] = Alfabeto[v >> 18];
    out[1] = Alfabeto[(v >> 12) & 63];
    out[2] = n > 1 ? Alfabeto[(v >> 6) & 63] : '=';
    out[3] = n > 2 ? Alfabeto[v & 63] : '=';
    return out + 4;
}

} // namespace

QByteArray Base64InByte(const QByteArray &bytes, QByteArrayView fine)
{
    const qsizetype gruppi = (bytes.size() + 2) / 3;
    const qsizetype caratteri = gruppi * 4;
    const qsizetype aCapo = caratteri > 0 ? (caratteri - 1) / CaratteriRiga : 0;
    QByteArray testo(caratteri + aCapo + fine.size(), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    char *out = testo.data();
    // The whole groups line by line, then the last bytes with their padding.
    const qsizetype pieni = bytes.size() / 3;
    for (qsizetype fatti = 0; fatti < pieni;) {
        if (fatti > 0)
            *out++ = '\n';
        const qsizetype nellaRiga = std::min(pieni - fatti, GruppiRiga);
        for (qsizetype i = 0; i < nellaRiga; ++i, in += 3, out += 4) {
            const quint32 v = quint32(in[0]) << 16 | quint32(in[1]) << 8 | quint32(in[2]);
            std::memcpy(out, coppie.c[v >> 12], 2);
            std::memcpy(out + 2, coppie.c[v & 4095], 2);
        }
        fatti += nellaRiga;
    }
    if (const qsizetype resto = bytes.size() % 3; resto > 0) {
        if (pieni > 0 && pieni % GruppiRiga == 0)
            *out++ = '\n';
        out = gruppo(in, resto, out);
    }
    if (!fine.isEmpty())
        std::memcpy(out, fine.data(), size_t(fine.size()));
    return testo;
}

QString Base64DaByte(const QByteArray &bytes)
{
    return QString::fromLatin1(Base64InByte(bytes));
}

QString FileInBase64(const QString &psPercorso)
{
    const QString percorso = percorsi::locale(psPercorso);
    const QFileInfo info(percorso);
    if (percorso.isEmpty() || !info.exists() || info.isDir())
        vb::raise(53, u"FileInBase64"_s, vb::descrizioneErrore(53) + u": "_s + psPercorso);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(75, u"FileInBase64"_s, vb::descrizioneErrore(75) + u": "_s + psPercorso);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        vb::raise(75, u"FileInBase64"_s, vb::descrizioneErrore(75) + u": "_s + psPercorso);
    return Base64DaByte(bytes);
}
