#include "suite/util/caratteriXml.h"

#include <algorithm>

QString SostituisciNonXml(const QString &testo, char32_t massimo, bool &sostituiti)
{
    sostituiti = false;
    // Most texts hold no character to replace: they are returned as they are.
    const bool daVedere = std::any_of(testo.cbegin(), testo.cend(), [massimo](QChar c) {
        const char16_t u = c.unicode();
        return char32_t(u) > massimo || u >= 0xFFFE || c.isSurrogate()
               || !CarattereXml(char32_t(u));
    });
    if (!daVedere)
        return testo;
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        char32_t codice = c.unicode();
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate())
            codice = QChar::surrogateToUcs4(c, testo[++i]);
        if (codice > massimo || !CarattereXml(codice)) {
            r += u'_';
            sostituiti = true;
        } else {
            r += QStringView(QChar::fromUcs4(codice));
        }
    }
    return r;
}
