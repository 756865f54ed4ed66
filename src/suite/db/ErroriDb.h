#pragma once

#include "suite/db/TipoDb.h"

#include <QString>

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

/// Throws a data-layer error with its standard description and an optional detail.
[[noreturn]] void sollevaDb(long numero, const QString &sorgente,
                            const QString &dettaglio = QString());
