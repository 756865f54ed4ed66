// How a server's failure becomes the legacy error number: by the wording of the message, or by
// the codes the driver reports apart from it, never by a value of the row in the message; and
// how a failed or lost connection and a role without rights are told in Italian.
#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ErroriDb, AServersFailureIsNumberedByItsWordingOrItsCodes)
{
    struct Caso
    {
        QString testo;
        QString codici; // the driver's native codes
        long numero;
    } casi[] = {
        // PostgreSQL through psqlODBC: the wording only.
        {u"ERROR: duplicate key value violates unique constraint \"t_pkey\"\nDETAIL: Key (a)=(5) "
         "already exists.;\nError while executing the query"_s,
         u"1"_s, 3022},
        {u"ERROR: canceling statement due to lock timeout;\nError while executing the query"_s,
         u"1"_s, 3260},
        {u"ERROR: deadlock detected"_s, u"1"_s, 3260},
        {u"ERROR: could not serialize access due to concurrent update"_s, u"1"_s, 3197},
        // The values of the row are not codes: 1222 and 2627 are codes of another server.
        {u"ERROR: null value in column \"b\" of relation \"t\" violates not-null constraint\n"
         "DETAIL: Failing row contains (1222, 2627, 40001, null).;\nError while executing the "
         "query"_s,
         u"1"_s, 3314},
        {u"ERROR: new row for relation \"t\" violates check constraint \"t_a_check\"\nDETAIL: "
         "Failing row contains (1222).;\nError while executing the query"_s,
         u"1"_s, 3146},
        // Another server's native codes, and SQLSTATEs after the text.
        {u"Violation of PRIMARY KEY constraint 'PK_T'"_s, u"2627"_s, 3022},
        {u"Lock request time out period exceeded."_s, u"1222;3621"_s, 3260},
        {u"the row changed, 40001"_s, QString(), 3197},
        {u"something failed, 23505;01000"_s, QString(), 3022},
    };
    for (const Caso &c : casi) {
        const QSqlError errore(u"QODBC: Unable to execute statement"_s, c.testo,
                               QSqlError::StatementError, c.codici);
        EXPECT_EQ(c.numero, numeroErroreDb(errore, TipoDb::PostgreSQL)) << c.testo.toStdString();
    }
}

// A lost connection is told by the server's codes or by libpq's own wording, which has no code;
// a lock or a serialization conflict, whose connection goes on, is no loss.
TEST(ErroriDb, ALostConnectionIsToldApartFromALockConflict)
{
    struct Caso
    {
        QString testo;
        QString codici;
        bool persa;
    } casi[] = {
        {u"no connection to the server\n"_s, QString(), true},
        {u"server closed the connection unexpectedly\n\tThis probably means the server terminated "
         "abnormally"_s,
         QString(), true},
        {u"FATAL: terminating connection due to administrator command"_s, u"57P01"_s, true},
        {u"could not receive data from server: Connection reset by peer"_s, QString(), true},
        {u"the link failed"_s, u"08006"_s, true},
        {u"ERROR: canceling statement due to lock timeout"_s, u"55P03"_s, false},
        {u"ERROR: deadlock detected"_s, u"40P01"_s, false},
        {u"ERROR: could not serialize access due to concurrent update"_s, u"40001"_s, false},
        {u"ERROR: permission denied for table monete"_s, u"42501"_s, false},
    };
    for (const Caso &c : casi) {
        const QSqlError errore(QString(), c.testo, QSqlError::StatementError, c.codici);
        EXPECT_EQ(c.persa, erroreConnessionePersa(errore)) << c.testo.toStdString();
    }
}

// The server's text of a lost connection: the notice by which the server ended the session first,
// then libpq's text on one line, without the empty code Qt's driver puts after libpq's own text;
// a notice the driver's text holds already is not said twice.
TEST(ErroriDb, ALostConnectionsServerTextPutsTheServersNoticeFirst)
{
    const QString libpq = u"server closed the connection unexpectedly\n\tThis probably means the "
                          "server terminated abnormally\n\tbefore or while processing the "
                          "request.\n()"_s;
    const QString riga = u"server closed the connection unexpectedly This probably means the "
                         "server terminated abnormally before or while processing the request."_s;
    const struct
    {
        QString avviso;
        QString driver;
        QString atteso;
    } casi[] = {
        {u"terminating connection due to immediate shutdown command"_s, libpq,
         u"terminating connection due to immediate shutdown command; "_s + riga},
        {QString(), libpq, riga},
        {u"terminating connection due to administrator command"_s,
         u"FATAL:  terminating connection due to administrator command\n(57P01)"_s,
         u"FATAL: terminating connection due to administrator command (57P01)"_s},
        {u"terminating connection because of crash of another server process"_s, QString(),
         u"terminating connection because of crash of another server process"_s},
    };
    for (const auto &c : casi)
        EXPECT_EQ(c.atteso, testoServerConnessionePersa(c.avviso, c.driver))
            << c.driver.toStdString();
}

// A statement refused for a lost connection or a role's missing rights keeps error 3146 and its
// standard text, and says the cause in Italian with the server's text after it.
TEST(ErroriDb, AServersRefusalWithoutALegacyNumberSaysItsCause)
{
    struct Caso
    {
        QString testo;
        QString codici;
        QString causa;
    } casi[] = {
        {u"no connection to the server"_s, QString(),
         u"la connessione al server del database si è interrotta"_s},
        {u"ERROR:  permission denied for table monete"_s, u"42501"_s,
         u"non ha i permessi sulle tabelle dell'azienda"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        try {
            sollevaErroreDb(QSqlError(QString(), c.testo, QSqlError::StatementError, c.codici),
                            TipoDb::PostgreSQL, u"prova"_s);
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(3146, e.number());
            EXPECT_TRUE(e.description().startsWith(u"Chiamata al database non riuscita ("_s))
                << e.what();
            const qsizetype causa = e.description().indexOf(c.causa);
            EXPECT_GT(causa, 0) << e.what();
            EXPECT_GT(e.description().indexOf(c.testo), causa) << e.what();
        }
    }
}

// libpq's refusals of a connection, each with what the user does about it; a password file that
// others may read is named, since libpq only warns on its own output.
TEST(ErroriDb, AFailedConnectionSaysTheCauseAndTheStep)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString leggibile = cartella.filePath(u"pgpass"_s);
    QFile file(leggibile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:orobica:segreta\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    const QString assente = cartella.filePath(u"nessuno"_s);

    struct Caso
    {
        QString testo;
        QString filePassword;
        QString causa;
    } casi[] = {
        {u"connection to server at \"localhost\" (::1), port 5432 failed: FATAL:  password "
         "authentication failed for user \"orobica\""_s,
         assente,
         u"il server ha rifiutato la password del ruolo: correggerla nel file ~/.pgpass"_s},
        {u"fe_sendauth: no password supplied"_s, assente,
         u"nessuna password per il ruolo: scriverla nel file ~/.pgpass, leggibile solo dal "
         "proprietario (chmod 600 ~/.pgpass)"_s},
        {u"fe_sendauth: no password supplied"_s, leggibile,
         u"il file delle password "_s + leggibile
             + u" può essere letto da altri utenti e per questo non viene usato: renderlo "
               "leggibile solo dal proprietario (chmod 600 "_s
             + leggibile + u')'},
        {u"connection to server at \"localhost\" (127.0.0.1), port 5432 failed: Connection "
         "refused\n\tIs the server running on that host and accepting TCP/IP connections?"_s,
         assente, u"il server del database non risponde a localhost, porta 5432: controllare"_s},
        {u"connection to server on socket \"/var/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  "
         "Peer authentication failed for user \"orobica\""_s,
         assente, u"indicare Servername=localhost"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        qputenv("PGPASSFILE", c.filePassword.toUtf8());
        const QString causa = causaConnessionePostgres(c.testo, u"localhost, porta 5432"_s);
        EXPECT_TRUE(causa.contains(c.causa)) << causa.toStdString();
    }
    qunsetenv("PGPASSFILE");
}
