#include "runtime/VbError.h"

#include "runtime/logging.h"

#include <utility>

VbError::VbError(long number, QString description, QString source)
    : m_number(number)
    , m_description(std::move(description))
    , m_source(std::move(source))
{
    m_what =
        (QStringLiteral("Errore ") + QString::number(m_number) + QStringLiteral(": ")
         + m_description + (m_source.isEmpty() ? QString() : QStringLiteral(" in ") + m_source))
            .toUtf8();
}

namespace vb {

namespace {
ErrorReporter &reporterSlot()
{
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

QString descrizioneErrore(long number)
{
    switch (number) {
    case 3:
        return QStringLiteral("Return senza GoSub");
    case ErrChiamataNonValida:
        return QStringLiteral("Chiamata di routine o argomento non validi");
    case ErrOverflow:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Memoria esaurita");
    case ErrIndiceFuoriIntervallo:
        return QStringLiteral("Indice non compreso nell'intervallo");
    case ErrDivisionePerZero:
        return QStringLiteral("Divisione per zero");
    case ErrTipoNonCorrispondente:
        return QStringLiteral("Tipo non corrispondente");
    case 52:
        return QStringLiteral("Nome o numero di file non valido");
    case 53:
        return QStringLiteral("Impossibile trovare il file");
    case 75:
        return QStringLiteral("Errore di accesso al percorso/file");
    case 76:
        return QStringLiteral("Impossibile trovare il percorso");
    case ErrOggettoNonImpostato:
        return QStringLiteral("Variabile oggetto o variabile del blocco With non impostata");
    case ErrUsoNonValidoNull:
        return QStringLiteral("Uso non valido di Null");
    case ErrMembroNonSupportato:
        return QStringLiteral("Proprietà o metodo non supportati dall'oggetto");
    case ErrChiaveGiaAssociata:
        return QStringLiteral("Questa chiave è già associata a un elemento dell'insieme");
    default:
        return QString();
    }
}

void raise(long number, const QString &source, const QString &description)
{
    throw VbError(number, description.isEmpty() ? descrizioneErrore(number) : description, source);
}

ErrorReporter installErrorReporter(ErrorReporter reporter)
{
    return std::exchange(reporterSlot(), std::move(reporter));
}

void resetErrorReporter()
{
    reporterSlot() = nullptr;
}

void reportError(const VbError &error, const char *where)
{
    try {
        if (reporterSlot()) {
            reporterSlot()(error, where);
            return;
        }
    } catch (...) {
        // A failing reporter must not take the event loop down; fall back to the log.
    }
    qCWarning(lcRuntime) << "error" << error.number() << error.description() << "in"
                         << error.source() << "at" << where;
}

} // namespace vb
