#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

/// SHA-256 digest (FIPS 180-4) of a text or of a byte array, as 64 lower-case hexadecimal digits
/// or as 44 characters of Base64. A text gives one byte per character: the low byte of its 16-bit
/// code (Latin-1 for characters up to U+00FF; the euro sign gives AC hex), never UTF-8. Words
/// are signed 32-bit integers computed modulo 2^32. An instance keeps only constant tables, so
/// it can be reused.
class CSHA256 final
{
public:
    /// Fills the shift masks, the powers of two and the round constants.
    CSHA256();

    QString SHA256(const QString &sMessage, bool pbBase64 = false) const;
    /// Error 9 for an array without elements.
    QString SHA256_BA(const QByteArray &sMessage, bool pbBase64 = false) const;

private:
    qint32 SpostaBitSinistra(qint32 x, int n) const;
    qint32 SpostaBitDestra(qint32 x, int n) const;
    static qint32 SommaMod32(qint32 a, qint32 b);
    static qint32 Ch(qint32 x, qint32 y, qint32 z);
    static qint32 Maj(qint32 x, qint32 y, qint32 z);
    qint32 ROTR(qint32 x, int n) const;
    qint32 SHR(qint32 x, int n) const;
    qint32 Sigma0(qint32 x) const;
    qint32 Sigma1(qint32 x) const;
    qint32 SigmaMin0(qint32 x) const;
    qint32 SigmaMin1(qint32 x) const;
    static QList<qint32> ConvertiInParole(const QString &sMessage);
    static QList<qint32> ConvertiInParoleBA(const QByteArray &sMessage);
    /// The padded message's words: bytes big-endian in words, the 80 hex byte, the bit length.
    static QList<qint32> paroleDaByte(const QByteArray &byte);
    QString digest(const QList<qint32> &parole, bool pbBase64) const;

    std::array<qint32, 32> m_maschere{}; // [n] = 2^n - 1, n = 1..31
    std::array<qint32, 31> m_potenze{};  // [n] = 2^n, n = 0..30
    std::array<qint32, 64> m_costanti{}; // K(0..63)
};
