/*
 * Turns outside text into file-name parts. One helper replaces unwanted characters one by one, and
 * the other puts a prefix on the last path segment.
 */
#include "common/nomiFile.h"

using namespace Qt::StringLiterals;

QString valorePerNomeFile(const QString &valore)
{
    static const QString vietati = u"/\\:*?\"<>|"_s;
    QString risultato;
    risultato.reserve(valore.size());
    for (const QChar c : valore) {
        const bool controllo = c.unicode() < 32 || c.unicode() == 127;
        risultato.append(controllo || vietati.contains(c) ? u'_' : c);
    }
    while (risultato.contains(u".."_s))
        risultato.replace(u".."_s, u"_"_s);
    return risultato;
}

QString nomePdfPrestampa(const QString &percorso)
{
    // Without a slash the index is -1, so the folder part is empty: "x.pdf" gives
    // "Prestampa_x.pdf".
    const qsizetype barra = percorso.lastIndexOf(u'/');
    return percorso.left(barra + 1) + u"Prestampa_"_s + percorso.mid(barra + 1);
}
