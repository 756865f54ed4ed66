// The reader of PostgreSQL's password file (~/.pgpass, PGPASSFILE), a file the user or another
// program writes: any text gives its roles without failing, each once; a line whose five fields
// are written as libpq reads them ("\" before each ":" and "\" of a field) names its fourth field
// back, or nothing when it starts with "#". Input: the file's text; its bytes split at NUL also
// give the fields of such a line (the first five; newlines taken out).

#include "fuzz/verifica.h"
#include "suite/db/ErroriDb.h"

#include <QSet>

namespace {

QByteArray protetto(QByteArray campo)
{
    campo.replace('\\', "\\\\");
    campo.replace(':', "\\:");
    return campo;
}

bool utf8Valido(const QByteArray &byte)
{
    return QString::fromUtf8(byte).toUtf8() == byte;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t n)
{
    const QByteArray testo = fuzz::byte(dati, n);
    const QStringList ruoli = ruoliFilePassword(testo);
    fuzz::verifica(QSet<QString>(ruoli.begin(), ruoli.end()).size() == ruoli.size(),
                   "ogni ruolo una volta", ruoli.join(u'|'));

    QList<QByteArray> campi = testo.split('\0');
    if (campi.size() < 5)
        return 0;
    campi.resize(5);
    QByteArrayList protetti;
    for (QByteArray &campo : campi) {
        campo.replace('\n', QByteArray());
        protetti << protetto(campo);
    }
    const QByteArray riga = protetti.join(':');
    const QStringList letti = ruoliFilePassword(riga);
    if (riga.startsWith('#')) {
        fuzz::verifica(letti.isEmpty(), "una riga di commento non nomina ruoli",
                       QString::fromUtf8(riga));
        return 0;
    }
    fuzz::verifica(letti.size() == 1, "una riga di cinque campi nomina un ruolo",
                   QString::fromUtf8(riga));
    if (utf8Valido(campi[3]))
        fuzz::verifica(letti.first() == QString::fromUtf8(campi[3]),
                       "il ruolo si rilegge com'era scritto", QString::fromUtf8(riga));
    return 0;
}
