#pragma once

#include <QString>

#include <array>
#include <functional>

/// One sending configuration of the PDF and e-mail settings, as the settings panel shows it.
struct ConfigurazioneInvioEmail
{
    /// "S" Sendmail, "C" CDO, "O" Outlook, "E" See, "" not used (second and third only).
    QString EmailTipoInvio = QStringLiteral("S");
    QString EmailInd;
    QString EmailCentro;
    QString EmailSMTPtipo;
    QString EmailServerSMTP;
    QString EmailReplay;
    QString EmailLogin;
    QString EmailPwd;      ///< a secret: never logged or shown
    QString EmailNumTesto; ///< the number as the panel shows it ("" for 0)
    QString EmailPersOggetto;
    QString EmailNumPorta; ///< as EmailNumTesto
    bool EmailUsaSSL = false;
    QString EmailDirStunnel;
};

/// The PDF and e-mail settings of prints, which the menu program keeps as named values, in the
/// form the settings panel of the destination window edits them.
struct ImpostazioniPdfEmail
{
    bool UsaPdfCreator = false;
    bool UsaPdf995 = false;
    QString PdfNomeFile;
    bool CreatorAutosaveStart = false;
    std::array<QString, 3> EmailTo;
    qint16 EmailToNum = 0; ///< the current recipient, 1 to 3; 0 never chosen
    QString EmailFileLog;
    bool EmailFlagNotifica = false;
    bool StampeEmail = false;
    /// The active configuration, 1 to 3 ("EmailTipoNum"); numerata tells the numbered mode, in
    /// which each configuration has its own keys ("EmailInd2"); without it configuration 1 uses
    /// the keys as they are.
    qint16 EmailTipoNum = 1;
    bool numerata = false;
    std::array<ConfigurazioneInvioEmail, 3> configurazioni;
};

/// Reads the settings from the menu's named values: "EmailTipoNum" above 0 chooses the numbered
/// mode with that configuration active, otherwise configuration 1 in single-configuration mode.
/// Errors of the menu client rise.
ImpostazioniPdfEmail LeggiImpostazioniPdfEmail();

/// Writes the settings back as named values, in the form of each key, "EmailTipoNum" last; in
/// numbered mode each configuration under its own keys, in single-configuration mode the first
/// under its keys as they are and with "1" (the save turns the numbered mode on). "EmailTo"
/// follows the current recipient only when one was chosen. Errors of the menu client rise.
void ScriviImpostazioniPdfEmail(const ImpostazioniPdfEmail &impostazioni);

/// The body of the save and delete request (67 characters): "g" for the store common to all
/// terminals or "p" for this terminal's, then items 1 to 22 of each configuration: "S" when the
/// save mark of item m in configuration c (segnata(m + 100 * c)) is checked, "N" when not, "X"
/// for the items of the second and third configuration that belong to no configuration
/// (perConfigurazione false) and for their item 22.
QString SalvaCancIniPE(bool comune, const std::function<bool(int casella)> &segnata,
                       const std::function<bool(int voce)> &perConfigurazione);

/// Asks the menu program to save ("+", salva) or delete ("-") the marked settings in its store:
/// the named value "ScriviIniComuni" = sign & mask & "V".
void RichiestaScriviIniComuni(bool salva, const QString &maschera);
/// Asks the menu program to read its store back into the named values ("LeggiIniComuni" = 1).
void RichiestaLeggiIniComuni();
