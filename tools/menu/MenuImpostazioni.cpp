#include "MenuImpostazioni.h"

#include "logging.h"
#include "suite/ini/IniFile.h"
#include "suite/ini/profile.h"
#include "suite/menu/ChiaviPdfEmail.h"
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

/// A key of [Valori] as the file spells it (the values are kept by the key in lower case).
QString nomeChiave(const ini::IniFile &file, const QString &minuscolo)
{
    for (const auto &voce : file.entries(SezioneValori))
        if (voce.first.toLower() == minuscolo)
            return voce.first;
    return minuscolo;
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
    ini::IniFile valori;
    ini::IniFile segreti;
    if (!leggiFile(valori, segreti, errore))
        return false;
    m_menu = leggiSezione(valori, SezioneMenu);
    m_valori = leggiSezione(valori, SezioneValori);
    m_segreti = leggiSezione(segreti, SezioneSegreti);
    m_ignorate.clear();
    for (auto it = m_valori.begin(); it != m_valori.end();) {
        if (ENomeSegreto(it.key()) || EValoreSegreto(it.value())) {
            m_ignorate.append(nomeChiave(valori, it.key()));
            qCWarning(lcMenu) << "credenziale in" << nomeFileValori()
                              << "ignorata:" << m_ignorate.last() << "- va nel file"
                              << nomeFileSegreti();
            it = m_valori.erase(it);
        } else {
            ++it;
        }
    }
    m_ignorate.sort(Qt::CaseInsensitive);
    return true;
}

bool MenuImpostazioni::leggiFile(ini::IniFile &valori, ini::IniFile &segreti, QString *errore) const
{
    return permessiSegretiValidi(fileSegreti(), errore) && caricaFile(fileValori(), valori, errore)
           && caricaFile(fileSegreti(), segreti, errore);
}

QString MenuImpostazioni::fileValori() const
{
    return QDir(m_cartella).filePath(nomeFileValori());
}

QString MenuImpostazioni::fileSegreti() const
{
    return QDir(m_cartella).filePath(nomeFileSegreti());
}

QString MenuImpostazioni::avvisoCredenzialiIgnorate() const
{
    if (m_ignorate.isEmpty())
        return QString();
    QStringList nomi;
    for (const QString &nome : m_ignorate)
        nomi.append(u'"' + nome + u'"');
    const bool uno = nomi.size() == 1;
    const QString chi = (uno ? QStringLiteral("Valore ") : QStringLiteral("Valori "))
                        + nomi.join(QStringLiteral(", "));
    return chi + QStringLiteral(" di \"") + nomeFileValori()
           + (uno ? QStringLiteral("\" ignorato") : QStringLiteral("\" ignorati"))
           + QStringLiteral(
               ": contiene una credenziale, che va nella sezione [Segreti] del file \"")
           + nomeFileSegreti() + QStringLiteral("\" (") + fileSegreti() + u')';
}

QString MenuImpostazioni::impostazione(const QString &chiave) const
{
    return m_menu.value(chiave.toLower());
}

Variant MenuImpostazioni::leggiValore(const QString &nome, const Variant &predefinito) const
{
    // A secret by its name is in the secrets file only; one by its value (a connect text with a
    // password) under any name, so that file is asked first.
    const QString chiave = nome.toLower();
    if (const auto segreto = m_segreti.constFind(chiave); segreto != m_segreti.constEnd())
        return Variant(*segreto);
    if (!ENomeSegreto(nome)) {
        if (const auto trovato = m_valori.constFind(chiave); trovato != m_valori.constEnd())
            return Variant(*trovato);
    }
    if (nome.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive))
        return Variant(marcaNonTrovato());
    return predefinito;
}

bool MenuImpostazioni::scriviValore(const QString &nome, const Variant &valore, QString *errore)
{
    const QString testo = valore.toText();
    if (nome.compare(QLatin1String("ScriviIniComuni"), Qt::CaseInsensitive) == 0)
        return scriviIniComuni(testo, errore);
    if (nome.compare(QLatin1String("LeggiIniComuni"), Qt::CaseInsensitive) == 0)
        return leggiIniComuni(errore);
    if (ENomeSegreto(nome) || EValoreSegreto(testo)) {
        if (!permessiSegretiValidi(fileSegreti(), errore)
            || !ini::writeString(fileSegreti(), SezioneSegreti, nome, testo, errore))
            return false;
        // The file is replaced on writing: keep it private whatever the new file was given.
        QFile::setPermissions(fileSegreti(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_segreti.insert(nome.toLower(), testo);
        // A value of this name kept in the clear before goes.
        if (m_valori.remove(nome.toLower()) > 0)
            return ini::deleteKey(fileValori(), SezioneValori, nome, errore);
        return true;
    }
    // A value without a password now: a secret copy of it under this name goes.
    if (m_segreti.remove(nome.toLower()) > 0
        && !ini::deleteKey(fileSegreti(), SezioneSegreti, nome, errore))
        return false;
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

// The store of the PDF and e-mail settings: the save, delete and re-read requests of the
// program's settings panel.

namespace {

constexpr int LunghezzaRichiesta = 69;

/// The names of item m in configuration c (0 to 2): a common key in configuration 0 only; a
/// per-configuration key of configuration 0 both as it is (single-configuration mode) and with
/// "1" (numbered mode), of the others with their number.
QStringList nomiVoce(int voce, int c)
{
    QStringList nomi;
    for (const ChiavePdfEmail &chiave : ChiaviPdfEmail()) {
        if (chiave.voce != voce)
            continue;
        if (!chiave.perConfigurazione) {
            if (c == 0)
                nomi << chiave.chiave.toString();
        } else {
            if (c == 0)
                nomi << chiave.chiave.toString();
            nomi << NomeChiaveConfigurazione(chiave.chiave, c + 1);
        }
    }
    return nomi;
}

bool salva(ini::IniFile &file, const QString &percorso, QString *errore)
{
    if (!file.isModified() || file.save(percorso))
        return true;
    if (errore)
        *errore = QStringLiteral("Impossibile scrivere ") + percorso + QStringLiteral(": ")
                  + file.errorString();
    return false;
}

} // namespace

QString MenuImpostazioni::sezioneStore(bool comune) const
{
    return QStringLiteral("PdfEmail.")
           + (comune ? QStringLiteral("Comuni") : impostazione(QStringLiteral("NomeTerminale")));
}

bool MenuImpostazioni::scriviIniComuni(const QString &richiesta, QString *errore)
{
    if (richiesta.size() != LunghezzaRichiesta || !QStringLiteral("+-").contains(richiesta.at(0))
        || !QStringLiteral("gp").contains(richiesta.at(1))
        || richiesta.at(LunghezzaRichiesta - 1) != QLatin1Char('V')) {
        if (errore)
            *errore = QStringLiteral("Richiesta ScriviIniComuni non valida");
        return false;
    }
    const bool salvare = richiesta.at(0) == QLatin1Char('+');
    const QString sezione = sezioneStore(richiesta.at(1) == QLatin1Char('g'));
    if (sezione == QStringLiteral("PdfEmail.")) {
        if (errore)
            *errore = QStringLiteral("Nome del terminale mancante in ") + nomeFileValori();
        return false;
    }
    ini::IniFile valori;
    ini::IniFile segreti;
    if (!leggiFile(valori, segreti, errore))
        return false;
    for (int c = 0; c < NumeroConfigurazioniEmail; ++c) {
        for (int voce = 1; voce <= UltimaVocePdfEmail; ++voce) {
            if (richiesta.at(2 + UltimaVocePdfEmail * c + voce - 1) != QLatin1Char('S'))
                continue;
            for (const QString &nome : nomiVoce(voce, c)) {
                const bool segreto = ENomeSegreto(nome);
                ini::IniFile &file = segreto ? segreti : valori;
                if (!salvare) {
                    file.removeKey(sezione, nome);
                    continue;
                }
                const QHash<QString, QString> &vive = segreto ? m_segreti : m_valori;
                const auto valore = vive.constFind(nome.toLower());
                if (valore != vive.constEnd())
                    file.setValue(sezione, nome, *valore);
            }
        }
    }
    if (!salva(valori, fileValori(), errore) || !salva(segreti, fileSegreti(), errore))
        return false;
    // The file is replaced on writing: keep it private whatever the new file was given.
    QFile::setPermissions(fileSegreti(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qCInfo(lcMenu) << "impostazioni pdf ed email" << (salvare ? "salvate in" : "tolte da")
                   << sezione;
    return true;
}

bool MenuImpostazioni::leggiIniComuni(QString *errore)
{
    ini::IniFile valori;
    ini::IniFile segreti;
    if (!leggiFile(valori, segreti, errore))
        return false;
    for (const bool comune : {true, false}) {
        const QString sezione = sezioneStore(comune);
        for (const ini::IniFile *file : {&valori, &segreti}) {
            for (const auto &[chiave, valore] : file->entries(sezione)) {
                // A name in the wrong file is left where it is: secrets come from the secrets
                // file only.
                if (ENomeSegreto(chiave) != (file == &segreti))
                    continue;
                if (!scriviValore(chiave, Variant(valore), errore))
                    return false;
            }
        }
    }
    return true;
}
