#pragma once

#include <QString>

#include <exception>
#include <functional>

/// A run-time error in the legacy sense: the error number the callers branch on (3022, 3260, 13,
/// ...), the description and the procedure it was raised in. Recoverable errors of our code are
/// always thrown as this type; foreign failures are translated into it at the boundary.
class VbError : public std::exception
{
public:
    VbError(long number, QString description, QString source = QString());

    long number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const QString &source() const noexcept { return m_source; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    long m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

namespace vb {

/// The usual run-time error numbers.
enum ErrNum : long
{
    ErrChiamataNonValida = 5,
    ErrOverflow = 6,
    ErrIndiceFuoriIntervallo = 9,
    ErrDivisionePerZero = 11,
    ErrTipoNonCorrispondente = 13,
    ErrOggettoNonImpostato = 91,
    ErrUsoNonValidoNull = 94,
    ErrMembroNonSupportato = 438, ///< an object without the property or method asked for
    ErrChiaveGiaAssociata = 457,  ///< a key already given to another element of a collection
};

/// The standard description of a run-time error number ("Overflow", "Tipo non corrispondente"...);
/// an empty text for numbers without one.
QString descrizioneErrore(long number);

/// Throws VbError with the number, the given description or else the standard one.
[[noreturn]] void raise(long number, const QString &source = QString(),
                        const QString &description = QString());

/// Reports an error that reached an event boundary. The window layer installs the handler that
/// shows the standard error message; without one the error is logged as a warning. Installed
/// and removed as every program-wide service is: install returns the one installed before.
using ErrorReporter = std::function<void(const VbError &error, const char *where)>;
ErrorReporter installErrorReporter(ErrorReporter reporter);
void resetErrorReporter();
void reportError(const VbError &error, const char *where);

/// Runs f and keeps every exception from escaping: for slots, event handlers and timer lambdas.
/// Returns false when f failed (the failure has been reported).
template <typename F> bool guarded(const char *where, F &&f) noexcept
{
    try {
        f();
        return true;
    } catch (const VbError &e) {
        reportError(e, where);
    } catch (const std::exception &e) {
        reportError(VbError(ErrChiamataNonValida, QString::fromLocal8Bit(e.what())), where);
    } catch (...) {
        reportError(VbError(ErrChiamataNonValida, QStringLiteral("Errore sconosciuto")), where);
    }
    return false;
}

} // namespace vb
