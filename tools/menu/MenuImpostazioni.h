#pragma once

#include "runtime/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ini {
class IniFile;
}

/// The stand-in's settings, in a folder of its own:
/// - "menu.ini": section [Menu] for the stand-in itself (Programma, FileIni, DataLavoro,
///   Utente, NomeTerminale, ChiaveProgramma, FileHelp, CartellaHub, CartellaUscitaHub) and
///   section [Valori] with every named value by its full name, personal parameters as
///   "Personal.<section>.§<key>";
/// - "segreti.ini", readable by the user only: section [Segreti] with the hub credentials
///   ("FEHubLogin", "FEHubPwd") and the passwords (database, SMTP): the names that
///   ENomeSegreto (suite/menu/NomiSegreti.h) answers True for. A secret is never taken
///   from menu.ini, and the stand-in never logs or shows one.
/// Both files are read and written through the INI layer, which keeps their layout. menu.ini
/// names the program the stand-in starts: a menu.ini the stand-in creates is the user's only,
/// and the stand-in starts nothing from one that the group or others may write.
class MenuImpostazioni
{
public:
    static QString nomeFileValori() { return QStringLiteral("menu.ini"); }
    static QString nomeFileSegreti() { return QStringLiteral("segreti.ini"); }

    /// Reads the folder. The secrets file is created (0600) when missing; false, with the
    /// reason, when it is readable or writable by others, belongs to another user or a file
    /// cannot be read.
    bool carica(const QString &cartella, QString *errore = nullptr);

    QString cartella() const { return m_cartella; }
    QString fileValori() const;
    QString fileSegreti() const;

    /// The [Valori] entries that hold a credential (a secret name or a connect text with a
    /// password), which the stand-in ignores, by their keys; "" when there are none. Names the
    /// keys and the files, never a value.
    QString avvisoCredenzialiIgnorate() const;

    /// A setting of [Menu]; "" when missing.
    QString impostazione(const QString &chiave) const;

    /// A named value: the secret for a secret name, else the [Valori] entry; a personal
    /// parameter that is not there answers the not-found marker, another name the default.
    Variant leggiValore(const QString &nome, const Variant &predefinito) const;
    /// Stores a named value (a secret into the secrets file) and writes the file at once;
    /// false, with the reason, when the file cannot be written. Two names are requests on the
    /// store of the PDF and e-mail settings, carried out instead of stored:
    /// - "ScriviIniComuni" ("+" or "-", "g" or "p", 66 marks "S", "N" or "X", "V"): "+" copies
    ///   the marked keys from the live values into the section [PdfEmail.Comuni] ("g") or
    ///   [PdfEmail.<NomeTerminale>] ("p") of menu.ini, passwords into the same section of the
    ///   secrets file; "-" deletes them there;
    /// - "LeggiIniComuni": copies the common store, then the terminal's, into the live values.
    bool scriviValore(const QString &nome, const Variant &valore, QString *errore = nullptr);

    /// Whether the secrets file may be used: a regular file of this user, with no permission
    /// for group or others. The reason otherwise.
    static bool permessiSegretiValidi(const QString &file, QString *errore = nullptr);
    /// Whether a menu.ini may name the program to start: a regular file of this user that
    /// neither the group nor others may write. The reason otherwise.
    static bool permessiValoriValidi(const QString &file, QString *errore = nullptr);

private:
    /// Reads both files, the secrets file only when it may be used.
    bool leggiFile(ini::IniFile &valori, ini::IniFile &segreti, QString *errore) const;
    bool scriviIniComuni(const QString &richiesta, QString *errore);
    bool leggiIniComuni(QString *errore);
    /// The store's section: "g" common to all terminals, else this terminal's.
    QString sezioneStore(bool comune) const;

    QString m_cartella;
    QHash<QString, QString> m_menu;
    QHash<QString, QString> m_valori;
    QHash<QString, QString> m_segreti;
    /// The keys of [Valori] ignored as credentials, as the file spells them.
    QStringList m_ignorate;
};
