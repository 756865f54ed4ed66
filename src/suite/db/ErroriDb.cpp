/*
 * Turns failures of the SQLite and server backends into the legacy error numbers and Italian
 * descriptions, and raises them as VbError. A QSqlError goes through numeroErroreDb, which uses
 * daSqlite on the SQLite result code or daOdbc on the codes that codiciOdbc gathers.
 * sollevaErroreDb then checks a generic server failure with causaServer for a lost connection or
 * missing rights. sollevaDb and sollevaConCausa end the raising paths by logging a warning and
 * throwing. The PostgreSQL helpers read libpq's connection texts and the password file to name the
 * cause and the step that mends it.
 */
#include "suite/db/ErroriDb.h"

#include "runtime/VbError.h"
#include "suite/db/logging.h"
#include "suite/erroriSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace {

// SQLite's primary result codes used here.
constexpr int SqliteErrore = 1;
constexpr int SqliteCorrotto = 11;
constexpr int SqliteOccupato = 5;
constexpr int SqliteBloccato = 6;
constexpr int SqliteSolaLettura = 8;
constexpr int SqliteNonApribile = 14;
constexpr int SqliteVincolo = 19;
constexpr int SqliteNonDatabase = 26;

// Maps a primary code to a legacy number. The extended code and the text are used only to tell
// constraint kinds apart, and to find a missing table or column in the generic error. Any code not
// listed gives 3146.
long daSqlite(int codice, int esteso, const QString &testo)
{
    switch (codice) {
    case SqliteOccupato:
    case SqliteBloccato:
        return vb::ErrBloccato;
    // Either the extended code or the message wording chooses, so a caller that knows only the
    // primary code still gets the right kind.
    case SqliteVincolo:
        // Extended codes: 1555 primary key, 2067 unique, 1299 not null, 787 foreign key.
        if (esteso == 1555 || esteso == 2067 || testo.contains(QLatin1String("UNIQUE"))
            || testo.contains(QLatin1String("PRIMARY KEY")))
            return vb::ErrValoreDuplicato;
        if (esteso == 1299 || testo.contains(QLatin1String("NOT NULL")))
            return vb::ErrCampoNull;
        if (esteso == 787 || testo.contains(QLatin1String("FOREIGN KEY")))
            return vb::ErrRecordCorrelatoMancante;
        return vb::ErrOdbc;
    case SqliteNonDatabase:
    case SqliteCorrotto:
        return vb::ErrFormatoNonRiconosciuto;
    case SqliteNonApribile:
        return vb::ErrFileNonTrovato;
    case SqliteSolaLettura:
        return vb::ErrSolaLettura;
    case SqliteErrore:
        // The generic error has no finer code, so only SQLite's wording can tell a missing table
        // from a missing column.
        if (testo.contains(QLatin1String("no such table")))
            return vb::ErrTabellaNonTrovata;
        if (testo.contains(QLatin1String("no such column"))
            || testo.contains(QLatin1String("has no column named")))
            return vb::ErrElementoNonTrovato;
        return vb::ErrOdbc;
    default:
        return vb::ErrOdbc;
    }
}

// Server errors come with codes: Qt's PostgreSQL driver gives the SQLSTATE as the native code;
// ODBC drivers their native codes (";" between records) and, in newer Qt versions, the
// SQLSTATEs after the text (", 23505"). The codes are taken only from there: a message's details
// hold the row's values ("Failing row contains (1222, null)"), which must not read as a code.
// The messages' wording is matched too, for a driver that gives no SQLSTATE.
QStringList codiciOdbc(const QSqlError &errore)
{
    // Example: native code "2627" and a text ending ", 23000;42000" give the list "2627", "23000",
    // "42000". Duplicates are kept, which is harmless because callers only test whether a code is
    // in the list.
    QStringList codici = errore.nativeErrorCode().split(u';', Qt::SkipEmptyParts);
    // The pattern is anchored at the end of the text, so a five-character word inside the message,
    // or the row's values in its details, are never taken as codes.
    static const QRegularExpression stati(QStringLiteral(", *([0-9A-Z]{5}(?:;[0-9A-Z]{5})*)\\s*$"));
    const QRegularExpressionMatch m = stati.match(errore.databaseText());
    if (m.hasMatch())
        codici += m.captured(1).split(u';');
    // Trimming lets codes written with spaces around the separator compare exactly in the later
    // contains checks.
    for (QString &c : codici)
        c = c.trimmed();
    return codici;
}

long daOdbc(const QString &testo, const QStringList &codici)
{
    auto ha = [&testo](const char *s) {
        return testo.contains(QLatin1String(s), Qt::CaseInsensitive);
    };
    auto codice = [&codici](std::initializer_list<const char *> elenco) {
        for (const char *c : elenco)
            if (codici.contains(QLatin1String(c), Qt::CaseInsensitive))
                return true;
        return false;
    };
    // The checks run in this order and the first match wins. Codes compare whole and without
    // regard to case, while wording is matched anywhere in the text, so a message that fits two
    // kinds takes the earlier one.
    if (codice({"23505", "2627", "2601"}) || ha("duplicate key"))
        return vb::ErrValoreDuplicato;
    if (codice({"55P03", "40P01", "1222"}) || ha("lock timeout") || ha("could not obtain lock")
        || ha("deadlock"))
        return vb::ErrBloccato;
    if (codice({"40001"}) || ha("could not serialize"))
        return vb::ErrModificatoDaAltri;
    if (codice({"23502"}) || ha("null value in column"))
        return vb::ErrCampoNull;
    if (codice({"23503"}) || ha("foreign key"))
        return vb::ErrRecordCorrelatoMancante;
    // A missing column names its relation too: the column is looked at first.
    if (codice({"42703"}) || (ha("column") && ha("does not exist")))
        return vb::ErrElementoNonTrovato;
    if (codice({"42P01"}) || (ha("relation") && ha("does not exist")))
        return vb::ErrTabellaNonTrovata;
    return vb::ErrOdbc;
}

const QString CausaPermessi =
    QStringLiteral("il ruolo con cui il programma si collega non ha i permessi sulle tabelle "
                   "dell'azienda: il proprietario del database li conceda (GRANT)");

// The Italian cause of a server's refusal that is no legacy error of its own: a lost connection,
// a role without rights. Empty for any other.
QString causaServer(const QSqlError &errore)
{
    // A lost connection is checked first, so its text is never reported as a missing-rights
    // failure.
    if (erroreConnessionePersa(errore))
        return testoConnessionePersa();
    const QString testo = errore.databaseText() + u' ' + errore.driverText();
    // 42501 counts whether it comes as the native code or after the text.
    if (codiciOdbc(errore).contains(QLatin1String("42501"))
        || testo.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
        return CausaPermessi;
    return QString();
}

// The password file libpq reads: PGPASSFILE, else ~/.pgpass.
QString filePasswordPostgres()
{
    // An empty PGPASSFILE counts as unset.
    const QString file = qEnvironmentVariable("PGPASSFILE");
    return file.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass") : file;
}

/// The roles that the lines of a password file name; none when it cannot be read.
QStringList ruoliDelFile(const QString &file)
{
    QFile f(file);
    // An absent or unreadable file gives an empty list, which causaConnessionePostgres reads as
    // having no roles to compare with.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ruoliFilePassword(f.readAll());
}

} // namespace

QStringList ruoliFilePassword(const QByteArray &contenuto)
{
    QStringList ruoli;
    // Example: the line "db.local:5432:*:admin:se\:greto" splits into "db.local", "5432", "*",
    // "admin" and "se:greto", and gives "admin"; the escaped colon stays inside its field.
    for (const QByteArray &riga : contenuto.split('\n')) {
        if (riga.trimmed().isEmpty() || riga.startsWith('#'))
            continue;
        // The list starts with one empty field, so a line with four colons has five fields.
        QStringList campi{QString()};
        const QString testo = QString::fromUtf8(riga);
        for (qsizetype i = 0; i < testo.size(); ++i) {
            // A backslash at the end of a line has no next character and is kept as itself.
            if (testo[i] == u'\\' && i + 1 < testo.size())
                campi.last() += testo[++i];
            else if (testo[i] == u':')
                campi.append(QString());
            else
                campi.last() += testo[i];
        }
        // Only the fourth field is kept. A line with more than five fields, from unescaped colons
        // in the password, still gives its role.
        if (campi.size() >= 5)
            ruoli.append(campi[3]);
    }
    // A role named on several lines, for other hosts or databases, is listed once, in the order it
    // is first met.
    ruoli.removeDuplicates();
    return ruoli;
}

bool erroreConnessionePersa(const QSqlError &errore)
{
    // Codes come from both the native code and the end of the text, so either driver form is
    // caught. Class 08 is matched by its prefix.
    for (const QString &c : codiciOdbc(errore)) {
        if (c.startsWith(QLatin1String("08"))
            || c.compare(QLatin1String("57P01"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("57P02"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("57P03"), Qt::CaseInsensitive) == 0)
            return true;
    }
    // libpq's own failures come without an SQLSTATE, so their wording is the only sign.
    const QString testo = errore.databaseText() + u' ' + errore.driverText();
    for (const char *s :
         {"no connection to the server", "server closed the connection", "terminating connection",
          "could not send data to server", "could not receive data from server",
          "connection to server was lost", "SSL connection has been closed unexpectedly"}) {
        if (testo.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString testoConnessionePersa()
{
    return QStringLiteral("la connessione al server del database si è interrotta");
}

QString testoServerConnessionePersa(const QString &avvisoServer, const QString &testoDriver)
{
    // simplified folds the driver's line breaks into single spaces, which keeps the result on one
    // line.
    QString driver = testoDriver.simplified();
    if (driver.endsWith(QLatin1String("()")))
        driver = driver.chopped(2).trimmed();
    const QString avviso = avvisoServer.simplified();
    // Example: the notice "terminating connection due to administrator command" and the driver
    // text "server closed the connection unexpectedly ()" give "terminating connection due to
    // administrator command; server closed the connection unexpectedly". A driver text that
    // already holds the notice is returned alone, so the notice is not said twice.
    if (avviso.isEmpty() || driver.contains(avviso))
        return driver;
    return driver.isEmpty() ? avviso : avviso + QStringLiteral("; ") + driver;
}

bool testoPermessiMancanti(const QString &descrizione)
{
    // Matching CausaPermessi finds descriptions built by sollevaConCausa, and the English wording
    // finds the server's own text where it was not rewritten.
    return descrizione.contains(CausaPermessi)
           || descrizione.contains(QLatin1String("permission denied for table"),
                                   Qt::CaseInsensitive);
}

QString causaConnessionePostgres(const QString &testoServer, const QString &server,
                                 const QString &ruolo)
{
    const auto ha = [&testoServer](const char *s) {
        return testoServer.contains(QLatin1String(s), Qt::CaseInsensitive);
    };
    // The checks run from the most precise cause to the widest, and the first wording found
    // chooses the text. Wording that matches none gives the generic failure that names the server.
    if (ha("password authentication failed"))
        return QStringLiteral("il server ha rifiutato la password del ruolo: correggerla nel file "
                              "~/.pgpass, o nel testo di collegamento (PWD=) in segreti.ini");
    if (ha("no password supplied")) {
        const QString file = filePasswordPostgres();
        const QFileInfo info(file);
        // Any group or other permission bit counts, since libpq skips such a file. The check
        // applies only to a regular file at that path.
        if (info.isFile()
            && (info.permissions()
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                   | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)))
            return QStringLiteral("il file delle password ") + file
                   + QStringLiteral(" può essere letto da altri utenti e per questo non viene "
                                    "usato: renderlo leggibile solo dal proprietario (chmod 600 ")
                   + file + u')';
        // A file with lines for other roles only: most likely the role's name is wrong (the
        // server tells an unknown role only once it has a password to refuse).
        const QStringList ruoli = ruoliDelFile(file);
        // The role hint needs a given role, at least one role in the file, and neither that role
        // nor the "*" wildcard among them. In every other case the generic missing-password text
        // is given.
        if (!ruolo.isEmpty() && !ruoli.isEmpty() && !ruoli.contains(ruolo)
            && !ruoli.contains(QStringLiteral("*")))
            return QStringLiteral("nessuna password per il ruolo ") + ruolo
                   + QStringLiteral(" nel file ") + file
                   + QStringLiteral(", che ne ha solo per altri ruoli (")
                   + ruoli.join(QStringLiteral(", "))
                   + QStringLiteral("): controllare il nome del ruolo (UID) nel testo di "
                                    "collegamento, o aggiungere al file la riga del ruolo");
        return QStringLiteral("nessuna password per il ruolo: scriverla nel file ~/.pgpass, "
                              "leggibile solo dal proprietario (chmod 600 ~/.pgpass), o nel testo "
                              "di collegamento (PWD=) in segreti.ini");
    }
    if (ha("Peer authentication failed"))
        return QStringLiteral("il server accetta su questo indirizzo solo l'utente del sistema "
                              "con il nome del ruolo (autenticazione peer): indicare "
                              "Servername=localhost nel testo di collegamento");
    // TCP failures and a missing local socket ("No such file or directory") are both reported as a
    // server that does not answer.
    if (ha("Connection refused") || ha("No such file or directory") || ha("timeout expired")
        || ha("No route to host") || ha("Is the server running"))
        return QStringLiteral("il server del database non risponde a ") + server
               + QStringLiteral(": controllare l'indirizzo (Servername e Port del testo di "
                                "collegamento) e che il server sia avviato");
    if (ha("could not translate host name"))
        return QStringLiteral("l'indirizzo del server ") + server
               + QStringLiteral(" non è conosciuto: controllare Servername del testo di "
                                "collegamento");
    // Each of these wordings needs its two words anywhere in the text, in any order.
    if (ha("role") && ha("does not exist"))
        return QStringLiteral("il ruolo (UID) del testo di collegamento non esiste sul server");
    if (ha("database") && ha("does not exist"))
        return QStringLiteral("il database (Database) del testo di collegamento non esiste sul "
                              "server");
    if (ha("no pg_hba.conf entry"))
        return QStringLiteral("il server non ammette il ruolo su questo database da questo "
                              "indirizzo (pg_hba.conf del server)");
    if (ha("permission denied for database"))
        return QStringLiteral("il ruolo non ha il permesso di collegarsi al database (CONNECT)");
    return QStringLiteral("collegamento al server del database ") + server
           + QStringLiteral(" non riuscito");
}

void sollevaConCausa(const QString &sorgente, const QString &causa, const QString &testoServer)
{
    // The server's text as it is (an errno text there is the server's, not a file's), without
    // the empty code Qt's driver puts after a text of libpq's own.
    QString testo = testoServer.trimmed();
    // Example: "could not connect to server: Connection refused ()" loses the final "()" and the
    // space before it.
    if (testo.endsWith(QLatin1String("()")))
        testo = testo.chopped(2).trimmed();
    // The result is the standard 3146 text, then in parentheses the cause and, only when the
    // server gave a text, ". Messaggio del server: " with that text.
    const QString descrizione =
        descrizioneErroreDb(vb::ErrOdbc) + QStringLiteral(" (") + causa
        + (testo.isEmpty() ? QString() : QStringLiteral(". Messaggio del server: ") + testo) + u')';
    qCWarning(lcSuiteDb).noquote()
        << "Errore" << vb::ErrOdbc << "in" << sorgente << ":" << descrizione;
    throw VbError(vb::ErrOdbc, descrizione, sorgente);
}

long numeroErroreDb(const QSqlError &errore, TipoDb tipo, int codiceSqliteEsteso)
{
    const QString testo = errore.databaseText() + u' ' + errore.driverText();
    if (tipo == TipoDb::SQLite) {
        // Qt reports SQLite's extended result code; its low byte is the primary code.
        bool ok = false;
        // Example: native code "2067" gives the primary code 2067 & 0xff = 19, a constraint, and
        // the extended code then marks a duplicate value.
        int esteso = errore.nativeErrorCode().toInt(&ok);
        // A missing or non-numeric native code falls back to the caller's extended code. When that
        // is 0 too, daSqlite gets 0 and returns 3146.
        if (!ok || esteso <= 0)
            esteso = codiceSqliteEsteso;
        return daSqlite(esteso & 0xff, esteso, testo);
    }
    // Server backends use only their codes and wording, and codiceSqliteEsteso is ignored for
    // them.
    return daOdbc(testo, codiciOdbc(errore));
}

long numeroErroreSqlite(int codiceEsteso, const QString &messaggio)
{
    return daSqlite(codiceEsteso & 0xff, codiceEsteso, messaggio);
}

QString descrizioneErroreDb(long numero)
{
    // Numbers outside the data layer's list get the runtime's general descriptions.
    switch (numero) {
    case vb::ErrCampoNonAggiornabile:
        return QStringLiteral("Aggiornamento senza Aggiungi o Modifica");
    case vb::ErrNessunRecordCorrente:
        return QStringLiteral("Nessun record corrente");
    case vb::ErrValoreDuplicato:
        return QStringLiteral("Impossibile apportare le modifiche: valori duplicati nell'indice, "
                              "nella chiave primaria o nella relazione");
    case vb::ErrFileNonTrovato:
        return QStringLiteral("Impossibile trovare il file");
    case vb::ErrSolaLettura:
        return QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura");
    case vb::ErrTransazioneNonIniziata:
        return QStringLiteral("Conferma o annullamento senza una transazione iniziata");
    case vb::ErrTabellaNonTrovata:
        return QStringLiteral("Impossibile trovare la tabella o la query di input");
    case vb::ErrOdbc:
        return QStringLiteral("Chiamata al database non riuscita");
    case vb::ErrRecordEliminato:
        return QStringLiteral("Il record è stato eliminato");
    case vb::ErrModificatoDaAltri:
        return QStringLiteral("I dati sono stati modificati da un altro utente");
    case vb::ErrRecordCorrelatoMancante:
        return QStringLiteral("Impossibile aggiungere o modificare il record: manca un record "
                              "correlato");
    case vb::ErrBloccato:
        return QStringLiteral("Impossibile aggiornare: i dati sono bloccati da un altro utente");
    case vb::ErrElementoNonTrovato:
        return QStringLiteral("Elemento non trovato nell'insieme");
    case vb::ErrCampoNull:
        return QStringLiteral("Il campo non può contenere un valore Null");
    case vb::ErrFormatoNonRiconosciuto:
        return QStringLiteral("Formato di database non riconosciuto");
    case vb::ErrOggettoNonValido:
        return QStringLiteral("Oggetto non valido o non più impostato");
    case vb::ErrConversioneDati:
        return QStringLiteral("Errore di conversione del tipo di dati");
    default:
        return vb::descrizioneErrore(numero);
    }
}

void sollevaDb(long numero, const QString &sorgente, const QString &dettaglio)
{
    QString descrizione = descrizioneErroreDb(numero);
    // A full or read-only disk is told in the program's words, the backend's text after them.
    if (!dettaglio.isEmpty())
        descrizione += QStringLiteral(" (") + testoErroreSistema(dettaglio) + u')';
    qCWarning(lcSuiteDb).noquote() << "Errore" << numero << "in" << sorgente << ":" << descrizione;
    throw VbError(numero, descrizione, sorgente);
}

void sollevaErroreDb(const QSqlError &errore, TipoDb tipo, const QString &sorgente,
                     int codiceSqliteEsteso)
{
    // The database's own text is preferred, and the driver's text is used only when the database
    // gave none.
    QString dettaglio = errore.databaseText();
    if (dettaglio.isEmpty())
        dettaglio = errore.driverText();
    const long numero = numeroErroreDb(errore, tipo, codiceSqliteEsteso);
    // Only a generic server failure is checked for a cause, because a lost connection or missing
    // rights would otherwise show as a bare 3146. SQLite failures never reach this check.
    // sollevaConCausa throws, so sollevaDb runs only when no cause is found.
    if (tipo != TipoDb::SQLite && numero == vb::ErrOdbc) {
        if (const QString causa = causaServer(errore); !causa.isEmpty())
            sollevaConCausa(sorgente, causa, dettaglio);
    }
    sollevaDb(numero, sorgente, dettaglio);
}
