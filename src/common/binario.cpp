#include "common/binario.h"

#include "runtime/VbError.h"

#include <limits>

namespace {

const QString &alfabetoBase64()
{
    static const QString alfabeto =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    return alfabeto;
}

} // namespace

QString LongInBinario(qint32 plValore, int piLarghezza)
{
    if (piLarghezza < 0)
        vb::raise(vb::ErrChiamataNonValida, QStringLiteral("LongInBinario"));
    // The absolute value of -2147483648 needs 32 bits: work on 64.
    quint64 assoluto = plValore < 0 ? quint64(-qint64(plValore)) : quint64(plValore);
    QString cifre;
    do {
        cifre.prepend(assoluto & 1 ? u'1' : u'0');
        assoluto >>= 1;
    } while (assoluto != 0);
    if (cifre.size() < piLarghezza)
        cifre = QString(piLarghezza - cifre.size(), u'0') + cifre;
    cifre = cifre.right(piLarghezza);
    if (plValore >= 0)
        return cifre;

    // Two's complement: keep the digits up to and including the rightmost "1", invert the rest.
    const qsizetype uno = cifre.lastIndexOf(u'1');
    for (qsizetype i = 0; i < uno; ++i)
        cifre.replace(i, 1, InvertiBit(cifre.mid(i, 1)));
    return cifre;
}

QString InvertiBit(const QString &psBit)
{
    return psBit == u"0" ? QStringLiteral("1") : QStringLiteral("0");
}

QString BinarioInBase64(const QString &psBinario, bool pbRiempi)
{
    QString cifre = psBinario;
    if (const qsizetype resto = cifre.size() % 6; resto != 0)
        cifre += QString(6 - resto, u'0');
    QString testo;
    testo.reserve(cifre.size() / 6 + 3);
    for (qsizetype i = 0; i < cifre.size(); i += 6)
        testo += alfabetoBase64().at(BinarioInLong(cifre.mid(i, 6)));
    if (pbRiempi && testo.size() % 4 != 0)
        testo += QString(4 - testo.size() % 4, u'=');
    return testo;
}

qint32 BinarioInLong(const QString &psBinario)
{
    double somma = 0;
    double peso = 1;
    for (qsizetype i = psBinario.size() - 1; i >= 0; --i) {
        const int cifra = psBinario.at(i).digitValue();
        if (cifra < 0 || psBinario.at(i).unicode() > 127)
            vb::raise(vb::ErrTipoNonCorrispondente, QStringLiteral("BinarioInLong"));
        somma += cifra * peso;
        peso *= 2;
    }
    if (somma > std::numeric_limits<qint32>::max())
        vb::raise(vb::ErrOverflow, QStringLiteral("BinarioInLong"));
    return qint32(somma);
}
