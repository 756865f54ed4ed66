/*
 * Builds the standard error line from given texts or from the exception being handled, then shows
 * it through the active service, either in the message window or in the system message box. A
 * process-wide counter, raised and lowered by MessaggiConnessionePersaTaciuti objects, lets
 * lost-connection database errors be logged instead of shown. Each public entry first resolves the
 * error, then checks whether it is silenced, and only then formats it with TestoErrore.
 */
#include "suite/messages/messaggiErrore.h"

#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/erroriSistema.h"
#include "suite/logging.h"
#include "suite/messages/MessageService.h"

#include <atomic>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Counts the live MessaggiConnessionePersaTaciuti objects; any nonzero value turns silencing on.
std::atomic<int> g_taciuti{0};

/// Whether the error is to be logged only: the loss of the server's connection, in a run that
/// tells it with its stop message.
bool taciuto(const ErroreCorrente &errore)
{
    // Silencing needs all three conditions: a live guard, the ODBC error number, and the
    // lost-connection text inside the description.
    if (g_taciuti.load() == 0 || errore.numero != vb::ErrOdbc
        || !errore.descrizione.contains(testoConnessionePersa()))
        return false;
    // The description and source go only to the log, never to a window.
    qCWarning(lcSuite).noquote()
        << "Errore" << errore.numero
        << "non mostrato, l'elaborazione si ferma per la connessione interrotta:"
        << errore.descrizione << errore.origine;
    return true;
}

} // namespace

MessaggiConnessionePersaTaciuti::MessaggiConnessionePersaTaciuti()
{
    ++g_taciuti;
}

MessaggiConnessionePersaTaciuti::~MessaggiConnessionePersaTaciuti()
{
    --g_taciuti;
}

ErroreCorrente ErroreCorrente::da(const VbError &errore)
{
    return {errore.number(), errore.description(), errore.source()};
}

ErroreCorrente ErroreCorrente::attuale()
{
    // Outside a catch block there is no exception, which gives number 0 and empty texts.
    const std::exception_ptr eccezione = std::current_exception();
    if (!eccezione)
        return {};
    try {
        // Rethrowing is how the exception's type is learned from an exception_ptr.
        std::rethrow_exception(eccezione);
    } catch (const VbError &e) {
        return da(e);
    } catch (const std::exception &e) {
        // Foreign failures count as an invalid call, as at the event boundaries.
        return {vb::ErrChiamataNonValida, QString::fromLocal8Bit(e.what()), QString()};
    } catch (...) {
        return {vb::ErrChiamataNonValida, u"Errore sconosciuto"_s, QString()};
    }
}

QString TestoErrore(const std::optional<QString> &pvError, const std::optional<QString> &pverr,
                    const QString &psMsgAggPri, const QString &psMsgAggDop,
                    const ErroreCorrente &corrente)
{
    QString descrizione;
    if (pvError) {
        descrizione = *pvError;
    } else {
        descrizione = corrente.descrizione;
        if (!corrente.origine.isEmpty())
            descrizione += u" - "_s + corrente.origine;
    }
    // For example, description "X", source "Y", number 3 and empty prefixes give "Errore(3): "
    // followed by "X - Y" as passed through testoErroreSistema.
    const QString numero = pverr ? *pverr : QString::number(corrente.numero);
    // A system's text (a file's, the database's) is told in Italian first.
    return psMsgAggPri + u"Errore("_s + numero + u"): "_s + testoErroreSistema(descrizione)
           + psMsgAggDop;
}

namespace {

int mostraInMsgCom(const QString &testo, const std::optional<QString> &title)
{
    MsgComArgs args;
    args.psLabel = testo;
    args.psCom1 = u"&Ok"_s;
    args.pvTitolo = title;
    return MessageService::attivo().msgCom(args);
}

} // namespace

int MsgErrfrm(const std::optional<QString> &pvError, const std::optional<QString> &pverr,
              const QString &psMsgAggPri, const QString &psMsgAggDop,
              const std::optional<QString> &title)
{
    // The current exception is read only when the text or the number is missing; with both given
    // it is never consulted.
    const ErroreCorrente corrente = pvError && pverr ? ErroreCorrente() : ErroreCorrente::attuale();
    // Only an error's own description is checked for silencing; a caller's text is always shown.
    if (!pvError && taciuto(corrente))
        return 1;
    return mostraInMsgCom(TestoErrore(pvError, pverr, psMsgAggPri, psMsgAggDop, corrente), title);
}

int MsgErrfrm(const VbError &errore, const QString &psMsgAggPri, const QString &psMsgAggDop,
              const std::optional<QString> &title)
{
    // The same silencing test applies to an explicit error as to the handled one.
    if (taciuto(ErroreCorrente::da(errore)))
        return 1;
    return mostraInMsgCom(TestoErrore(std::nullopt, std::nullopt, psMsgAggPri, psMsgAggDop,
                                      ErroreCorrente::da(errore)),
                          title);
}

int MsgErrore(const std::optional<QString> &pvError, const std::optional<QString> &pverr,
              const QString &psMsgAggPri, const QString &psMsgAggDop)
{
    const ErroreCorrente corrente = pvError && pverr ? ErroreCorrente() : ErroreCorrente::attuale();
    if (!pvError && taciuto(corrente))
        return 1;
    // vbExclamation carries no button or default bits, so the box offers OK only.
    return vb::MsgBox(TestoErrore(pvError, pverr, psMsgAggPri, psMsgAggDop, corrente),
                      vb::vbExclamation);
}

int MsgErrore(const VbError &errore, const QString &psMsgAggPri, const QString &psMsgAggDop)
{
    if (taciuto(ErroreCorrente::da(errore)))
        return 1;
    return vb::MsgBox(TestoErrore(std::nullopt, std::nullopt, psMsgAggPri, psMsgAggDop,
                                  ErroreCorrente::da(errore)),
                      vb::vbExclamation);
}
