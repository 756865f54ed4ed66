// The ODBC connect-text reader (the company's and the menu's database names and connect texts):
// any text reads into pairs that lie in order within it; its passwords hidden, the text reads
// into the same keys and values but for the passwords, "****" each; a value written into a text
// reads back as it was. Input: the connect text, then optionally NUL and a value (UTF-8).

#include "fuzz/verifica.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/TestoOdbc.h"

namespace {

bool chiavePassword(const QString &chiave)
{
    return chiave.compare(u"PWD", Qt::CaseInsensitive) == 0
           || chiave.compare(u"PASSWORD", Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    const QByteArray byte = fuzz::byte(dati, n);
    const qsizetype nul = byte.indexOf('\0');
    const QString testo = QString::fromUtf8(nul < 0 ? byte : byte.left(nul));

    const QList<CoppiaOdbc> coppie = coppieOdbc(testo);
    qsizetype dopo = 0;
    for (const CoppiaOdbc &c : coppie) {
        fuzz::verifica(dopo <= c.inizioValore && c.inizioValore <= c.fineParte
                           && c.fineParte <= testo.size(),
                       "le coppie stanno in ordine nel testo", testo);
        fuzz::verifica(c.fineParte == testo.size() || testo[c.fineParte] == u';',
                       "una parte finisce a un \";\" o alla fine", testo);
        fuzz::verifica(!c.chiave.contains(u';') && !c.chiave.contains(u'='),
                       "una chiave non contiene separatori", c.chiave);
        dopo = c.fineParte;
    }

    const QString nascosto = GestDatabase::NascondiPassword(testo);
    const QList<CoppiaOdbc> lette = coppieOdbc(nascosto);
    fuzz::verifica(lette.size() == coppie.size(), "il testo nascosto ha le stesse coppie",
                   nascosto);
    for (qsizetype i = 0; i < coppie.size(); ++i) {
        fuzz::verifica(lette[i].chiave == coppie[i].chiave, "le chiavi restano", nascosto);
        fuzz::verifica(
            lette[i].valore
                == (chiavePassword(coppie[i].chiave) ? QStringLiteral("****") : coppie[i].valore),
            "ogni password è nascosta, ogni altro valore resta", nascosto);
    }

    if (nul >= 0) {
        const QString valore = QString::fromUtf8(byte.mid(nul + 1));
        const QString scritto = valoreOdbc(valore);
        fuzz::verifica(senzaGraffe(scritto) == valore, "un valore tra graffe si rilegge", scritto);
        const QList<CoppiaOdbc> una = coppieOdbc(QString(QStringLiteral("K=") + scritto));
        const bool tralGraffe = scritto != valore;
        fuzz::verifica(una.size() == 1 && una[0].chiave == u"K"
                           && senzaGraffe(una[0].valore)
                                  == (tralGraffe ? valore : valore.trimmed()),
                       "il valore scritto in un testo si rilegge", scritto);
    }
    return 0;
}
