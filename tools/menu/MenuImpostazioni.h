#pragma once

#include "runtime/Variant.h"

#include <QHash>
#include <QString>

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

    /// A setting of [Menu]; "" when missing.
    QString impostazione(const QString &chiave) const;

    /// A named value: the secret for a secret name, else the [Valori] entry; a personal
    /// parameter that is not there answers the not-found marker, another name the default.
    Variant leggiValore(const QString &nome, const Variant &predefinito) const;
    /// Stores a named value (a secret into the secrets file) and writes the file at once;
    /// false, with the reason, when the file cannot be written.
    bool scriviValore(const QString &nome, const Variant &valore, QString *errore = nullptr);

    /// Whether the secrets file may be used: a regular file of this user, with no permission
    /// for group or others. The reason otherwise.
    static bool permessiSegretiValidi(const QString &file, QString *errore = nullptr);
    /// Whether a menu.ini may name the program to start: a regular file of this user that
    /// neither the group nor others may write. The reason otherwise.
    static bool permessiValoriValidi(const QString &file, QString *errore = nullptr);

private:
    QString m_cartella;
    QHash<QString, QString> m_menu;
    QHash<QString, QString> m_valori;
    QHash<QString, QString> m_segreti;
};
