#include "common/CSHA256.h"

#include "common/binario.h"
#include "runtime/VbError.h"

#include <limits>

namespace {

constexpr qint32 BitSegno = std::numeric_limits<qint32>::min();

constexpr quint32 CostantiRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr quint32 HashIniziale[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

} // namespace

CSHA256::CSHA256()
{
    for (int n = 1; n <= 31; ++n)
        m_maschere[n] = qint32((quint32(1) << n) - 1);
    for (int n = 0; n <= 30; ++n)
        m_potenze[n] = qint32(1) << n;
    for (int t = 0; t < 64; ++t)
        m_costanti[t] = qint32(CostantiRound[t]);
}

// Keeps the bits that survive the shift, moves them up by multiplying (no signed overflow:
// they stay below bit 31), and sets the sign bit from bit 31 - n.
qint32 CSHA256::SpostaBitSinistra(qint32 x, int n) const
{
    if (n < 0 || n > 31)
        vb::raise(vb::ErrOverflow, QStringLiteral("CSHA256.SpostaBitSinistra"));
    if (n == 0)
        return x;
    if (n == 31)
        return (x & 1) ? BitSegno : 0;
    qint32 risultato = (x & m_maschere[31 - n]) * m_potenze[n];
    if (x & m_potenze[31 - n])
        risultato |= BitSegno;
    return risultato;
}

// A logical shift: the sign bit is cleared before dividing and put back at bit 31 - n.
qint32 CSHA256::SpostaBitDestra(qint32 x, int n) const
{
    if (n < 0 || n > 31)
        vb::raise(vb::ErrOverflow, QStringLiteral("CSHA256.SpostaBitDestra"));
    if (n == 0)
        return x;
    if (n == 31)
        return x < 0 ? 1 : 0;
    qint32 risultato = (x & m_maschere[31]) / m_potenze[n];
    if (x < 0)
        risultato |= m_potenze[31 - n];
    return risultato;
}

qint32 CSHA256::SommaMod32(qint32 a, qint32 b)
{
    return qint32(quint32(a) + quint32(b));
}

qint32 CSHA256::Ch(qint32 x, qint32 y, qint32 z)
{
    return (x & y) | (~x & z);
}

qint32 CSHA256::Maj(qint32 x, qint32 y, qint32 z)
{
    return (x & y) ^ (y & z) ^ (x & z);
}

qint32 CSHA256::ROTR(qint32 x, int n) const
{
    const int k = n & 31;
    if (k == 0)
        return x;
    return SpostaBitDestra(x, k) | SpostaBitSinistra(x, 32 - k);
}

qint32 CSHA256::SHR(qint32 x, int n) const
{
    return SpostaBitDestra(x, n & 31);
}

qint32 CSHA256::Sigma0(qint32 x) const
{
    return ROTR(x, 2) ^ ROTR(x, 13) ^ ROTR(x, 22);
}

qint32 CSHA256::Sigma1(qint32 x) const
{
    return ROTR(x, 6) ^ ROTR(x, 11) ^ ROTR(x, 25);
}

qint32 CSHA256::SigmaMin0(qint32 x) const
{
    return ROTR(x, 7) ^ ROTR(x, 18) ^ SHR(x, 3);
}

qint32 CSHA256::SigmaMin1(qint32 x) const
{
    return ROTR(x, 17) ^ ROTR(x, 19) ^ SHR(x, 10);
}

QList<qint32> CSHA256::ConvertiInParole(const QString &sMessage)
{
    QByteArray byte(sMessage.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < sMessage.size(); ++i)
        byte[i] = char(sMessage.at(i).unicode() & 0xFF);
    return paroleDaByte(byte);
}

QList<qint32> CSHA256::ConvertiInParoleBA(const QByteArray &sMessage)
{
    if (sMessage.isEmpty())
        vb::raise(vb::ErrIndiceFuoriIntervallo, QStringLiteral("CSHA256.SHA256_BA"));
    return paroleDaByte(sMessage);
}

QList<qint32> CSHA256::paroleDaByte(const QByteArray &byte)
{
    const qint64 lunghezza = byte.size();
    QList<quint32> parole(((lunghezza + 8) / 64 + 1) * 16, 0);
    const auto metti = [&parole](qint64 i, quint8 valore) {
        parole[i / 4] |= quint32(valore) << ((3 - i % 4) * 8);
    };
    for (qint64 i = 0; i < lunghezza; ++i)
        metti(i, quint8(byte.at(i)));
    metti(lunghezza, 0x80);
    parole[parole.size() - 1] = quint32(quint64(lunghezza) << 3);
    parole[parole.size() - 2] = quint32(quint64(lunghezza) >> 29);

    QList<qint32> risultato;
    risultato.reserve(parole.size());
    for (quint32 p : parole)
        risultato.append(qint32(p));
    return risultato;
}

QString CSHA256::digest(const QList<qint32> &parole, bool pbBase64) const
{
    std::array<qint32, 8> h;
    for (int i = 0; i < 8; ++i)
        h[i] = qint32(HashIniziale[i]);
    std::array<qint32, 64> w;

    for (qsizetype blocco = 0; blocco < parole.size(); blocco += 16) {
        for (int t = 0; t < 16; ++t)
            w[t] = parole.at(blocco + t);
        for (int t = 16; t < 64; ++t)
            w[t] = SommaMod32(SommaMod32(SigmaMin1(w[t - 2]), w[t - 7]),
                              SommaMod32(SigmaMin0(w[t - 15]), w[t - 16]));

        qint32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int t = 0; t < 64; ++t) {
            const qint32 t1 = SommaMod32(SommaMod32(SommaMod32(hh, Sigma1(e)), Ch(e, f, g)),
                                         SommaMod32(m_costanti[t], w[t]));
            const qint32 t2 = SommaMod32(Sigma0(a), Maj(a, b, c));
            hh = g;
            g = f;
            f = e;
            e = SommaMod32(d, t1);
            d = c;
            c = b;
            b = a;
            a = SommaMod32(t1, t2);
        }
        h[0] = SommaMod32(h[0], a);
        h[1] = SommaMod32(h[1], b);
        h[2] = SommaMod32(h[2], c);
        h[3] = SommaMod32(h[3], d);
        h[4] = SommaMod32(h[4], e);
        h[5] = SommaMod32(h[5], f);
        h[6] = SommaMod32(h[6], g);
        h[7] = SommaMod32(h[7], hh);
    }

    QString testo;
    if (pbBase64) {
        for (qint32 parola : h)
            testo += LongInBinario(parola, 32);
        return BinarioInBase64(testo, true);
    }
    for (qint32 parola : h)
        testo +=
            QString(QStringLiteral("00000000") + QString::number(quint32(parola), 16)).right(8);
    return testo.toLower();
}

QString CSHA256::SHA256(const QString &sMessage, bool pbBase64) const
{
    return digest(ConvertiInParole(sMessage), pbBase64);
}

QString CSHA256::SHA256_BA(const QByteArray &sMessage, bool pbBase64) const
{
    return digest(ConvertiInParoleBA(sMessage), pbBase64);
}
