#include "suite/db/ErroriDb.h"

#include "runtime/VbError.h"
#include "suite/db/logging.h"
#include "suite/erroriSistema.h"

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

long daSqlite(int codice, int esteso, const QString &testo)
{
    switch (codice) {
    case SqliteOccupato:
    case SqliteBloccato:
        return vb::ErrBloccato;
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
    QStringList codici = errore.nativeErrorCode().split(u';', Qt::SkipEmptyParts);
    static const QRegularExpression stati(QStringLiteral(", *([0-9A-Z]{5}(?:;[0-9A-Z]{5})*)\\s*$"));
    const QRegularExpressionMatch m = stati.match(errore.databaseText());
    if (m.hasMatch())
        codici += m.captured(1).split(u';');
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

} // namespace

long numeroErroreDb(const QSqlError &errore, TipoDb tipo, int codiceSqliteEsteso)
{
    const QString testo = errore.databaseText() + u' ' + errore.driverText();
    if (tipo == TipoDb::SQLite) {
        // Qt reports SQLite's extended result code; its low byte is the primary code.
        bool ok = false;
        int esteso = errore.nativeErrorCode().toInt(&ok);
        if (!ok || esteso <= 0)
            esteso = codiceSqliteEsteso;
        return daSqlite(esteso & 0xff, esteso, testo);
    }
    return daOdbc(testo, codiciOdbc(errore));
}

long numeroErroreSqlite(int codiceEsteso, const QString &messaggio)
{
    return daSqlite(codiceEsteso & 0xff, codiceEsteso, messaggio);
}

QString descrizioneErroreDb(long numero)
{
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
    QString dettaglio = errore.databaseText();
    if (dettaglio.isEmpty())
        dettaglio = errore.driverText();
    sollevaDb(numeroErroreDb(errore, tipo, codiceSqliteEsteso), sorgente, dettaglio);
}
