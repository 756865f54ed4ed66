#include "suite/ini/LeggiIni.h"

#include "suite/ini/profile.h"

#include <optional>

namespace {

// The non-empty value of the key in one file, as profile reading gives it.
std::optional<QString> valoreLetto(const QString &file, const QString &sezione,
                                   const QString &chiave)
{
    std::optional<QString> valore = ini::readValue(file, sezione, chiave);
    if (!valore || valore->isEmpty())
        return std::nullopt;
    return valore;
}

int restituisci(const std::optional<QString> &letto, const QString &predefinito, QString &valore)
{
    valore = letto ? *letto : predefinito;
    return letto ? int(letto->size()) : 0;
}

} // namespace

int LeggiIni(const QString &sezione, const QString &chiave, const QString &predefinito,
             QString &valore, const QString &iniPrincipale, const QString &iniSecondo)
{
    std::optional<QString> letto = valoreLetto(iniPrincipale, sezione, chiave);
    if (!letto && !iniSecondo.isEmpty()
        && iniSecondo.compare(iniPrincipale, Qt::CaseInsensitive) != 0)
        letto = valoreLetto(iniSecondo, sezione, chiave);
    return restituisci(letto, predefinito, valore);
}

int LeggiIniFile(const QString &sezione, const QString &chiave, const QString &predefinito,
                 QString &valore, const QString &file)
{
    return restituisci(valoreLetto(file, sezione, chiave), predefinito, valore);
}
