#include "suite/ini/LeggiIni.h"
#include "suite/logging.h"
#include "suite/util/Percorsi.h"
#include "suite/util/UtilGenerali.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString cartellaUtente(const char *variabile, QStandardPaths::StandardLocation dove,
                       const QString &sotto)
{
    QString c = qEnvironmentVariable(variabile);
    if (c.isEmpty())
        c = percorsi::unisci(QStandardPaths::writableLocation(dove), sotto);
    return percorsi::locale(c);
}

/// A folder of the program's files in the user's data folder ("stampafatture/<sotto>", or the
/// variable's), created when missing, ending with "/".
QString cartellaDati(const char *variabile, const QString &sotto)
{
    const QString c = cartellaUtente(variabile, QStandardPaths::GenericDataLocation,
                                     QStringLiteral("stampafatture/") + sotto);
    if (!QDir().mkpath(c))
        qCWarning(lcSuite) << "Impossibile creare la cartella" << c;
    return c.endsWith(u'/') ? c : c + u'/';
}

} // namespace

QString UtilGenerali::ComponiPercorso(const QString &nome, const QString &unita,
                                      const QString &cartella) const
{
    QString percorso = percorsi::assoluto(cartella) ? cartella : percorsi::unisci(unita, cartella);
    if (!nome.isEmpty())
        percorso = percorsi::unisci(percorso, nome);
    return percorsi::locale(percorso);
}

QString UtilGenerali::CartellaUscita() const
{
    return cartellaDati("SC_OUTPUT_DIR", QStringLiteral("uscita"));
}

QString UtilGenerali::CartellaLavoro() const
{
    return cartellaDati("SC_WORK_DIR", QStringLiteral("lavoro"));
}

QString UtilGenerali::CartellaPredefinita() const
{
    return cartellaUtente("SC_CONFIG_DIR", QStandardPaths::GenericConfigLocation,
                          QStringLiteral("stampafatture"));
}

QString UtilGenerali::CartellaDaPercorso(const QString &percorso) const
{
    return percorsi::cartella(percorsi::locale(percorso));
}

QString UtilGenerali::NomeFileDaPercorso(const QString &percorso) const
{
    return percorsi::nomeFile(percorso);
}

bool UtilGenerali::EsisteFile(const QString &percorso) const
{
    if (percorso.trimmed().isEmpty())
        return false;
    return QFileInfo(percorsi::locale(percorso)).isFile();
}

int UtilGenerali::LeggiIni(const QString &sezione, const QString &chiave,
                           const Variant &predefinito, QString &valore,
                           const QString &iniPrincipale, const QString &iniSecondo) const
{
    return ::LeggiIni(sezione, chiave, predefinito.toText(), valore,
                      percorsi::locale(iniPrincipale), percorsi::locale(iniSecondo));
}

int UtilGenerali::LeggiIniFile(const QString &sezione, const QString &chiave,
                               const Variant &predefinito, QString &valore,
                               const QString &file) const
{
    return ::LeggiIniFile(sezione, chiave, predefinito.toText(), valore, percorsi::locale(file));
}
