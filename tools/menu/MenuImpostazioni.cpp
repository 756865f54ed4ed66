#include "MenuImpostazioni.h"

#include "logging.h"
#include "suite/ini/IniFile.h"
#include "suite/ini/profile.h"
#include "suite/menu/NomiSegreti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SezioneMenu = QStringLiteral("Menu");
const QString SezioneValori = QStringLiteral("Valori");
const QString SezioneSegreti = QStringLiteral("Segreti");

QString marcaNonTrovato()
{
    return QStringLiteral("§ç~$!^");
}

/// The value as the profile functions read it: one pair of matching quotes taken away.
QString senzaVirgolette(const QString &valore)
{
    if (valore.size() >= 2
        && ((valore.startsWith(QLatin1Char('"')) && valore.endsWith(QLatin1Char('"')))
            || (valore.startsWith(QLatin1Char('\'')) && valore.endsWith(QLatin1Char('\'')))))
        return valore.mid(1, valore.size() - 2);
    return valore;
}

QHash<QString, QString> leggiSezione(const ini::IniFile &file, const QString &sezione)
{
    QHash<QString, QString> valori;
    for (const auto &[chiave, valore] : file.entries(sezione))
        valori.insert(chiave.toLower(), senzaVirgolette(valore));
    return valori;
}

bool caricaFile(const QString &percorso, ini::IniFile &file, QString *errore)
{
    file = ini::IniFile::load(percorso);
    if (file.status() != ini::IniFile::Status::Unreadable)
        return true;
    if (errore)
        *errore = QStringLiteral("Impossibile leggere ") + percorso + QStringLiteral(": ")
                  + file.errorString();
    return false;
}

/// Creates an empty file that only the user can read and write.
bool creaFilePrivato(const QString &percorso, QString *errore)
{
    QFile file(percorso);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    if (errore)
        *errore = QStringLiteral("Impossibile creare ") + percorso + QStringLiteral(": ")
                  + file.errorString();
    return false;
}

/// Why a settings file may not be trusted: not a regular file of this user, or with one of the
/// permission bits vietati (aperto says what they allow); "" when it may.
QString motivoPermessi(const QString &file, mode_t vietati, const QString &aperto)
{
    struct stat stato
    {
    };
    const QByteArray percorso = QFile::encodeName(file);
    if (lstat(percorso.constData(), &stato) != 0)
        return QStringLiteral("il file non si può leggere");
    if (!S_ISREG(stato.st_mode))
        return QStringLiteral("non è un file normale");
    if (stato.st_uid != geteuid())
        return QStringLiteral("appartiene a un altro utente");
    if ((stato.st_mode & vietati) != 0)
        return aperto;
    return QString();
}

} // namespace

bool MenuImpostazioni::carica(const QString &cartella, QString *errore)
{
    m_cartella = QDir(cartella).absolutePath();
    if (!QFileInfo(m_cartella).isDir()) {
        if (errore)
            *errore =
                QStringLiteral("Cartella delle impostazioni del menu inesistente: ") + m_cartella;
        return false;
    }
    if (!QFileInfo::exists(fileSegreti()) && !creaFilePrivato(fileSegreti(), errore))
        return false;
    if (!permessiSegretiValidi(fileSegreti(), errore))
        return false;

    ini::IniFile valori;
    ini::IniFile segreti;
    if (!caricaFile(fileValori(), valori, errore) || !caricaFile(fileSegreti(), segreti, errore))
        return false;
    m_menu = leggiSezione(valori, SezioneMenu);
    m_valori = leggiSezione(valori, SezioneValori);
    m_segreti = leggiSezione(segreti, SezioneSegreti);
    for (auto it = m_valori.begin(); it != m_valori.end();) {
        if (ENomeSegreto(it.key())) {
            qCWarning(lcMenu) << "credenziale in" << nomeFileValori() << "ignorata:" << it.key()
                              << "- va nel file" << nomeFileSegreti();
            it = m_valori.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

QString MenuImpostazioni::fileValori() const
{
    return QDir(m_cartella).filePath(nomeFileValori());
}

QString MenuImpostazioni::fileSegreti() const
{
    return QDir(m_cartella).filePath(nomeFileSegreti());
}

QString MenuImpostazioni::impostazione(const QString &chiave) const
{
    return m_menu.value(chiave.toLower());
}

Variant MenuImpostazioni::leggiValore(const QString &nome, const Variant &predefinito) const
{
    const QHash<QString, QString> &origine = ENomeSegreto(nome) ? m_segreti : m_valori;
    const auto trovato = origine.constFind(nome.toLower());
    if (trovato != origine.constEnd())
        return Variant(*trovato);
    if (nome.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive))
        return Variant(marcaNonTrovato());
    return predefinito;
}

bool MenuImpostazioni::scriviValore(const QString &nome, const Variant &valore, QString *errore)
{
    const QString testo = valore.toText();
    if (ENomeSegreto(nome)) {
        if (!permessiSegretiValidi(fileSegreti(), errore)
            || !ini::writeString(fileSegreti(), SezioneSegreti, nome, testo, errore))
            return false;
        // The file is replaced on writing: keep it private whatever the new file was given.
        QFile::setPermissions(fileSegreti(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_segreti.insert(nome.toLower(), testo);
        return true;
    }
    // menu.ini names the program the stand-in starts: a file it creates is the user's only.
    const bool nuovo = !QFileInfo::exists(fileValori());
    if (!ini::writeString(fileValori(), SezioneValori, nome, testo, errore))
        return false;
    if (nuovo)
        QFile::setPermissions(fileValori(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_valori.insert(nome.toLower(), testo);
    return true;
}

bool MenuImpostazioni::permessiSegretiValidi(const QString &file, QString *errore)
{
    const QString motivo = motivoPermessi(file, S_IRWXG | S_IRWXO,
                                          QStringLiteral("è accessibile anche al gruppo o ad altri "
                                                         "utenti: renderlo privato (chmod 600)"));
    if (motivo.isEmpty())
        return true;
    if (errore)
        *errore = QStringLiteral("File delle credenziali ") + file + QStringLiteral(" rifiutato: ")
                  + motivo;
    return false;
}

bool MenuImpostazioni::permessiValoriValidi(const QString &file, QString *errore)
{
    const QString motivo =
        motivoPermessi(file, S_IWGRP | S_IWOTH,
                       QStringLiteral("è modificabile anche dal gruppo o da altri utenti: "
                                      "toglierne la scrittura (chmod 600)"));
    if (motivo.isEmpty())
        return true;
    if (errore)
        *errore = QStringLiteral("Impostazioni ") + file
                  + QStringLiteral(" rifiutate, il programma non viene avviato: ") + motivo;
    return false;
}
