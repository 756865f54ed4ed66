// The XML text rule: any text, escaped with any bound on the characters kept, makes an element
// that an XML reader accepts, and what the reader reads back holds no character above the
// bound. Input: a first byte choosing the bound, then the text as raw UTF-16 code units (lone
// surrogates and the non-characters U+FFFE and U+FFFF included).

#include "common/testiXml.h"
#include "fuzz/verifica.h"

#include <QXmlStreamReader>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    if (n < 1)
        return 0;
    const char32_t limiti[] = {126, 255, QChar::LastValidCodePoint};
    const char32_t limite = limiti[dati[0] % 3];
    QString testo((qsizetype(n) - 1) / 2, Qt::Uninitialized);
    std::memcpy(testo.data(), dati + 1, size_t(testo.size()) * 2);

    const QString codificato = CodificaXml(testo, limite);
    QXmlStreamReader lettore(u"<a>"_qs + codificato + u"</a>"_qs);
    QString letto;
    while (!lettore.atEnd()) {
        if (lettore.readNext() == QXmlStreamReader::Characters)
            letto += lettore.text();
    }
    fuzz::verifica(!lettore.hasError(), "il testo codificato è XML ben formato",
                   lettore.errorString() + u" in "_qs + codificato);
    for (qsizetype i = 0; i < letto.size(); ++i) {
        char32_t codice = letto[i].unicode();
        if (letto[i].isHighSurrogate() && i + 1 < letto.size() && letto[i + 1].isLowSurrogate())
            codice = QChar::surrogateToUcs4(letto[i], letto[i + 1]), ++i;
        fuzz::verifica(codice <= limite || codice == u'\r' || codice == u'\n',
                       "nessun carattere oltre il limite", codificato);
    }
    return 0;
}
