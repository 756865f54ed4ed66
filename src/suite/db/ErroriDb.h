#pragma once

#include "suite/db/TipoDb.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSqlError;

namespace vb {

/// The legacy database engine's error numbers that the data layer raises.
enum ErrDb : long
{
    ErrCampoNonAggiornabile = 3020, // Update without AddNew or Edit
    ErrNessunRecordCorrente = 3021,
    ErrValoreDuplicato = 3022,
    ErrFileNonTrovato = 3024,
    ErrSolaLettura = 3027,
    ErrTransazioneNonIniziata = 3034,
    ErrTabellaNonTrovata = 3078,
    ErrOdbc = 3146, // a failed connection or statement
    ErrRecordEliminato = 3167,
    ErrModificatoDaAltri = 3197,
    ErrRecordCorrelatoMancante = 3201,
    ErrBloccato = 3260,
    ErrElementoNonTrovato = 3265, // a field the recordset does not have
    ErrCampoNull = 3314,
    ErrFormatoNonRiconosciuto = 3343, // not a database, or a damaged one
    ErrOggettoNonValido = 3420,       // a recordset or database key that is not open
    ErrConversioneDati = 3421,
};

} // namespace vb

/// The legacy number of a backend failure: SQLite's result code (the extended one when known) or
/// the text of an ODBC/PostgreSQL error.
long numeroErroreDb(const QSqlError &errore, TipoDb tipo, int codiceSqliteEsteso = 0);

/// The legacy number of a SQLite failure given its extended result code and message.
long numeroErroreSqlite(int codiceEsteso, const QString &messaggio);

/// The standard Italian description of a data-layer error number.
QString descrizioneErroreDb(long numero);

/// Throws the VbError of a backend failure: the legacy number, the standard description followed
/// by the backend's own message. Logs a warning.
[[noreturn]] void sollevaErroreDb(const QSqlError &errore, TipoDb tipo, const QString &sorgente,
                                  int codiceSqliteEsteso = 0);

/// Whether a server's failure says that the connection is gone (the server stopped, restarted or
/// ended the session, the network dropped it): no later statement of the connection can run.
/// SQLSTATE class 08 and 57P01-57P03, or libpq's own wording, which comes without a code.
bool erroreConnessionePersa(const QSqlError &errore);

/// The Italian cause of a lost connection, as the data layer's errors and the runs tell it.
QString testoConnessionePersa();

/// The server's text of a lost connection: the notice by which the server said that it ends the
/// session (a shutdown, another backend's crash; empty when none came), then the driver's text of
/// the failure that met the end, on one line and without the empty code that Qt's driver puts
/// after a text of libpq's own.
QString testoServerConnessionePersa(const QString &avvisoServer, const QString &testoDriver);

/// Whether an error's description tells of a role that the server refused the rights on a table
/// (SQLSTATE 42501, "permission denied"), in the data layer's words or the server's.
bool testoPermessiMancanti(const QString &descrizione);

/// The roles that the lines of a PostgreSQL password file name (".pgpass", written by the user or
/// another program: "host:port:database:role:password", "\" making the next character plain,
/// so "\:" stands for ":"), "*" included, each once. Blank lines, comment lines ("#") and lines
/// of fewer than five fields name none.
QStringList ruoliFilePassword(const QByteArray &contenuto);

/// The Italian cause of a connection to a PostgreSQL server that failed, with the step that mends
/// it, from libpq's text: the password refused or missing (the password file named when libpq
/// ignores it because others may read it), the server not answering at the address, the role or
/// the database unknown, the login refused by the server's rules. A password missing for ruolo
/// where the password file has lines for other roles only points at the role's name.
QString causaConnessionePostgres(const QString &testoServer, const QString &server,
                                 const QString &ruolo = QString());

/// Throws error 3146 with the standard description, the Italian cause and, after it, the server's
/// own text: a connection that failed or was lost, a role without rights. Logs a warning.
[[noreturn]] void sollevaConCausa(const QString &sorgente, const QString &causa,
                                  const QString &testoServer);

/// Throws a data-layer error with its standard description and an optional detail.
[[noreturn]] void sollevaDb(long numero, const QString &sorgente,
                            const QString &dettaglio = QString());
