#include "startup/apriDatabase.h"

#include "core/ValoriMenu.h"
#include "core/logging.h"
#include "runtime/VbError.h"
#include "startup/configurazione.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/Percorsi.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

constexpr long ErrAccessoOdbcAnnullato = 3059;
constexpr long ErrPasswordNonValida = 3031;

AperturaDatabase &aperturaInstallata()
{
    static AperturaDatabase apertura;
    return apertura;
}

QString apri(GestDatabase &gestDb, const QString &nome, const QString &connect)
{
    if (const AperturaDatabase &apertura = aperturaInstallata())
        return apertura(gestDb, nome, connect);
    return gestDb.ApriDatabase(nome, 0, false, false, connect);
}

bool iniziaOdbc(const QString &nome)
{
    return nome.left(5).compare(u"ODBC;"_s, Qt::CaseInsensitive) == 0;
}

/// A data source name or a ".dsn" file: ODBC, but not a whole connect text.
bool sorgenteDati(const QString &nome)
{
    return NomeDbOdbc(nome) && !iniziaOdbc(nome);
}

void scriviCredenzialiSql(GestDatabase &gestDb)
{
    gestDb.ScriviValore(u"DbSqlPubUID"_s, LeggiValoreMenu(u"SqlLogin"_s));
    gestDb.ScriviValore(u"DbSqlPubPWD"_s, LeggiValoreMenu(u"SqlPwd"_s));
}

/// The error with the passwords of its description masked: descriptions may quote a connect text.
VbError senzaPassword(const VbError &e)
{
    return VbError(e.number(), MascheraPassword(e.description()), e.source());
}

/// An empty database name: the failure says which setting should have named the database.
QString nomeVuoto(const VbError &e, const QString &origine)
{
    const VbError errore(e.number(),
                         descrizioneErroreDb(e.number()) + u" (nome del database vuoto: "_s
                             + origine + u')',
                         e.source());
    qCWarning(lcCore).noquote() << "Apertura del database non riuscita:" << errore.description();
    MsgErrfrm(errore);
    return u"Err: "_s + UtilGenerali::istanza().NumeroInTesto(Variant(qint32(e.number())));
}

QString valoreConnect(const QString &valore)
{
    if (valore.contains(u';') || valore.contains(u'{') || valore.contains(u'}')
        || valore.contains(u'='))
        return u'{' + QString(valore).replace(u'}', u"}}"_s) + u'}';
    return valore;
}

} // namespace

bool NomeDbOdbc(const QString &psNome)
{
    return iniziaOdbc(psNome) || psNome.right(4).compare(u".dsn"_s, Qt::CaseInsensitive) == 0
           || !psNome.contains(u'.');
}

bool NomeDbFile(const QString &psNome)
{
    if (iniziaOdbc(psNome))
        return false;
    return psNome.right(4).compare(u".dsn"_s, Qt::CaseInsensitive) == 0 || psNome.contains(u'.');
}

QString PercorsoDb(const QString &psNome)
{
    return NomeDbFile(psNome) ? percorsi::locale(psNome) : psNome;
}

void ImpostaAperturaDatabase(AperturaDatabase apertura)
{
    aperturaInstallata() = std::move(apertura);
}

QString ApriDatabaseAzienda(GestDatabase &gestDb, const QString &psNomeDb,
                            const QString &psPassword, const QString &psConnect,
                            const QString &psOrigineNome)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    const bool dsn = sorgenteDati(psNomeDb);
    if (dsn) {
        if (util.Vuoto(gestDb.LeggiValore(u"DbSqlPubPWD"_s), 8)) {
            // Asked first so that the menu program may ask the user for the login; the answer
            // itself is not used.
            if (util.Vuoto(LeggiValoreMenu(u"SqlLogin"_s), 8))
                LeggiValoreMenu(u"ChiediPwdSql"_s);
            scriviCredenzialiSql(gestDb);
        }
    } else {
        gestDb.ScriviValore(u"DbAccPWD"_s, Variant(psPassword));
    }

    const QString nome = PercorsoDb(psNomeDb);
    const QString connect = psConnect.trimmed().isEmpty() ? QString() : psConnect;
    for (;;) {
        try {
            return apri(gestDb, nome, connect);
        } catch (const VbError &e) {
            if (e.number() == ErrAccessoOdbcAnnullato && dsn) {
                if (msgCom(u"Utente o password non validi per SQL"_s, u"&Riprovare"_s,
                           u"&Annulla"_s)
                    != 1)
                    return QString();
                LeggiValoreMenu(u"ChiediPwdSql"_s);
                scriviCredenzialiSql(gestDb);
                continue;
            }
            if (e.number() == vb::ErrFileNonTrovato && psNomeDb.trimmed().isEmpty()
                && !psOrigineNome.isEmpty())
                return nomeVuoto(e, psOrigineNome);
            const QString risultato = u"Err: "_s + util.NumeroInTesto(Variant(qint32(e.number())));
            qCWarning(lcCore).noquote()
                << "Apertura del database" << MascheraPassword(psNomeDb)
                << "non riuscita:" << e.number() << MascheraPassword(e.description());
            if (e.number() == ErrPasswordNonValida)
                msgCom(u"Password non valida per questo database"_s, u"&Ok"_s);
            else
                MsgErrfrm(senzaPassword(e));
            return risultato;
        }
    }
}

ParametriConnessione TestoConnessioneDiretta(const QString &psNome, const QString &psUtente,
                                             const QString &psPassword)
{
    QString credenziali;
    if (!psUtente.isEmpty()) {
        credenziali = u"UID="_s + valoreConnect(psUtente);
        if (!psPassword.isEmpty())
            credenziali += u";PWD="_s + valoreConnect(psPassword);
    }
    if (iniziaOdbc(psNome))
        return {QString(), psNome};
    if (psNome.right(4).compare(u".dsn"_s, Qt::CaseInsensitive) == 0)
        return {QString(), u"ODBC;FIleDSN="_s + psNome + u';' + credenziali};
    if (!psNome.contains(u'.'))
        return {QString(), u"ODBC;DSN="_s + psNome + u';' + credenziali};
    return {psNome, QString()};
}

DbConnessione::DbConnessione(std::unique_ptr<GestDatabase> gestore, QString chiave, QString nome,
                             QString connectMascherato)
    : m_gestore(std::move(gestore))
    , m_chiave(std::move(chiave))
    , m_nome(std::move(nome))
    , m_connect(std::move(connectMascherato))
{}

DbConnessione::~DbConnessione() = default;

std::shared_ptr<DbConnessione> ApriDbConnessione(const QString &psNome, const QString &psUtente,
                                                 const QString &psPassword)
{
    const QString nome = PercorsoDb(psNome);
    const ParametriConnessione parametri = TestoConnessioneDiretta(nome, psUtente, psPassword);
    auto gestore = std::make_unique<GestDatabase>();
    QString chiave;
    try {
        // A data source gets its credentials through the manager, which quotes them and keeps
        // them out of its log; a whole "ODBC;" text and a file open by their name.
        if (sorgenteDati(psNome) && !psUtente.isEmpty()) {
            gestore->ScriviValore(u"DbSqlPubUID"_s, Variant(psUtente));
            if (!psPassword.isEmpty())
                gestore->ScriviValore(u"DbSqlPubPWD"_s, Variant(psPassword));
        }
        chiave = gestore->ApriDatabase(nome);
    } catch (const VbError &e) {
        throw senzaPassword(e);
    }
    return std::make_shared<DbConnessione>(std::move(gestore), chiave, psNome,
                                           MascheraPassword(parametri.connessione));
}
