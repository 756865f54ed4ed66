#pragma once

#include <QString>

#include <optional>

class VbError;

/// The legacy "current error": the error of the exception being handled. Outside a handler it
/// is number 0 with empty texts.
struct ErroreCorrente
{
    long numero = 0;
    QString descrizione;
    QString origine;

    static ErroreCorrente da(const VbError &errore);
    /// Reads the exception being handled (std::current_exception).
    static ErroreCorrente attuale();
};

/// The standard error line: psMsgAggPri & "Errore(" & number & "): " & description & psMsgAggDop.
/// A description not given is the current error's, followed by " - " and its source when that is
/// not empty; a number not given is the current error's.
QString TestoErrore(const std::optional<QString> &pvError, const std::optional<QString> &pverr,
                    const QString &psMsgAggPri, const QString &psMsgAggDop,
                    const ErroreCorrente &corrente);

/// Shows the standard error line in the message window with one "&Ok" button; returns what the
/// message window returns. Without pvError/pverr the error being handled is shown.
int MsgErrfrm(const std::optional<QString> &pvError = std::nullopt,
              const std::optional<QString> &pverr = std::nullopt,
              const QString &psMsgAggPri = QString(), const QString &psMsgAggDop = QString(),
              const std::optional<QString> &title = std::nullopt);
int MsgErrfrm(const VbError &errore, const QString &psMsgAggPri = QString(),
              const QString &psMsgAggDop = QString(),
              const std::optional<QString> &title = std::nullopt);

/// The same line in the system message box (exclamation icon, OK only, the application's
/// title); returns the box's answer.
int MsgErrore(const std::optional<QString> &pvError = std::nullopt,
              const std::optional<QString> &pverr = std::nullopt,
              const QString &psMsgAggPri = QString(), const QString &psMsgAggDop = QString());
int MsgErrore(const VbError &errore, const QString &psMsgAggPri = QString(),
              const QString &psMsgAggDop = QString());

/// While one lives (a run whose end tells a lost connection with its own stop message), the
/// error messages above of an error that is the loss of the connection to the database server
/// are logged instead of shown, and return 1 as the "&Ok" of the message would: the run stops at
/// once, and its stop message is the one the user reads. Nestable.
class MessaggiConnessionePersaTaciuti final
{
public:
    MessaggiConnessionePersaTaciuti();
    ~MessaggiConnessionePersaTaciuti();
    MessaggiConnessionePersaTaciuti(const MessaggiConnessionePersaTaciuti &) = delete;
    MessaggiConnessionePersaTaciuti &operator=(const MessaggiConnessionePersaTaciuti &) = delete;
};
