#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestDatabase_p.h"
#include "suite/db/logging.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QTimeZone>

namespace {

const QString Sorgente = QStringLiteral("GestDatabase");

// "name(type, type)" of a CREATE FUNCTION text, as to_regprocedure reads it: the argument types
// alone, since the server refuses a name or a mode (VARIADIC, IN) there. Every argument of the
// program's functions is named, so its type is what follows the name.
QString firmaFunzione(const QString &sql)
{
    static const QRegularExpression forma(QStringLiteral(R"(FUNCTION\s+(\w+)\s*\(([^)]*)\))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression modo(QStringLiteral(R"(^(?:VARIADIC|INOUT|IN)\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch())
        return QString();
    QStringList tipi;
    for (const QString &argomento : m.captured(2).split(u',', Qt::SkipEmptyParts)) {
        const QString a = argomento.trimmed().remove(modo);
        const qsizetype spazio = a.indexOf(u' ');
        tipi.append(spazio < 0 ? a : a.mid(spazio + 1).trimmed());
    }
    return m.captured(1) + u'(' + tipi.join(QStringLiteral(", ")) + u')';
}

// Whether the function of a signature is there for the connection (another role made it).
bool funzionePresente(QSqlDatabase &db, const QString &firma)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"));
    q.addBindValue(firma);
    return q.exec() && q.next() && q.value(0).toBool();
}

// The warnings given, by what they are about (a database's missing functions, a server's refused
// setting): once in the process for each.
bool primoAvviso(const QString &argomento)
{
    static QMutex mutex;
    static QSet<QString> avvisati;
    const QMutexLocker lock(&mutex);
    if (avvisati.contains(argomento))
        return false;
    avvisati.insert(argomento);
    return true;
}

// The program's functions on the server, made or made again on each connection. A role that does
// not own the database cannot make them: when another role made them they are used as they are;
// those still missing are told in one warning, with the way to make them.
void creaFunzioni(ConnessioneDb &c)
{
    QStringList mancanti;
    QString causa;
    for (const QString &f : SqlDialetto::funzioniPostgres()) {
        const AttesaRisposta attesa(c.risposta);
        QSqlQuery q(c.db);
        if (q.exec(f))
            continue;
        const QString firma = firmaFunzione(f);
        if (firma.isEmpty() || !funzionePresente(c.db, firma)) {
            mancanti.append(firma.isEmpty() ? f.left(60) : firma);
            if (causa.isEmpty())
                causa = q.lastError().databaseText();
        }
    }
    if (mancanti.isEmpty())
        return;
    // The functions live in the connection's schema: one warning for each schema of a database.
    const AttesaRisposta attesa(c.risposta);
    QSqlQuery schema(c.db);
    const QString nomeSchema =
        schema.exec(QStringLiteral("SELECT current_schema()")) && schema.next()
            ? schema.value(0).toString()
            : QString();
    if (!primoAvviso(QStringLiteral("funzioni/") + c.db.hostName() + u'/' + c.db.databaseName()
                     + u'/' + nomeSchema))
        return;
    qCWarning(lcSuiteDb).noquote()
        << "Funzioni SQL del programma mancanti nel database" << c.db.databaseName()
        << "e non create dal ruolo" << c.db.userName() << "(" << causa.trimmed()
        << "):" << mancanti.join(QStringLiteral(", "))
        << ". Le crea il proprietario del database collegandosi una volta (sc-demo o il "
           "programma con il suo ruolo), oppure l'amministratore concede al ruolo di crearle: "
           "GRANT CREATE ON SCHEMA public TO"
        << c.db.userName();
}

// The call that sets one setting for the whole session; the names and values are the program's.
QString chiamataImpostazione(const ImpostazioneSessione &impostazione)
{
    return QStringLiteral("set_config('%1', '%2', false)")
        .arg(impostazione.nome)
        .arg(impostazione.valore);
}

} // namespace

void impostaSessionePostgres(ConnessioneDb &c, const QList<ImpostazioneSessione> &impostazioni)
{
    QStringList chiamate;
    for (const ImpostazioneSessione &i : impostazioni)
        chiamate.append(chiamataImpostazione(i));
    {
        const AttesaRisposta attesa(c.risposta);
        QSqlQuery q(c.db);
        if (q.exec(QStringLiteral("SELECT ") + chiamate.join(QStringLiteral(", "))))
            return;
    }
    for (const ImpostazioneSessione &i : impostazioni) {
        const AttesaRisposta attesa(c.risposta);
        QSqlQuery q(c.db);
        if (q.exec(QStringLiteral("SELECT ") + chiamataImpostazione(i)))
            continue;
        const QString server = c.db.hostName() + u':' + QString::number(c.db.port());
        if (primoAvviso(QStringLiteral("impostazione/") + server + u'/' + i.nome))
            qCWarning(lcSuiteDb).noquote()
                << "Impostazione" << i.nome << "non accettata dal server" << server << "("
                << q.lastError().databaseText().trimmed()
                << "): la connessione funziona, ma il server può accorgersi tardi di un client "
                   "scollegato dalla rete";
    }
}

void GestDatabase::preparaPostgres(ConnessioneDb &c, QStringList impostazioni, bool solaLettura)
{
    const auto messaggio = [](const QSqlError &e) {
        return e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
    };
    // The server's end of the connection bounded as the client's is: a client gone from the
    // network loses its session, and the session's locks, instead of keeping them for hours.
    impostaSessionePostgres(c, AtteseServer::impostazioniTcpServer());
    // Timestamps are written as the client's local time, and Now() and Date() read it.
    const QByteArray zona = QTimeZone::systemTimeZoneId();
    if (!zona.isEmpty())
        impostazioni.prepend(QStringLiteral("SET TIME ZONE '%1'").arg(QLatin1String(zona)));
    if (solaLettura)
        impostazioni.append(QStringLiteral("SET default_transaction_read_only = on"));
    // A statement prepared on the server is planned once, for any values bound to it, instead of
    // afresh for its first runs' values.
    impostazioni.append(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    for (const QString &sql : std::as_const(impostazioni)) {
        const AttesaRisposta attesa(c.risposta);
        QSqlQuery q(c.db);
        if (!q.exec(sql))
            sollevaDb(vb::ErrOdbc, Sorgente, messaggio(q.lastError()));
    }
    creaFunzioni(c);
    // Without a lock wait a blocked update would wait for ever: such a connection is refused.
    const AttesaRisposta attesa(c.risposta);
    QSqlQuery q(c.db);
    if (!q.exec(QStringLiteral("SET lock_timeout = %1").arg(AttesaBloccoPredefinita)))
        sollevaDb(vb::ErrOdbc, Sorgente,
                  QStringLiteral("lock_timeout non impostato: ") + messaggio(q.lastError()));
}
