/*
 * Registers scalar SQL functions on a SQLite connection so that queries can use the legacy text,
 * number, format and date functions. Each function reads its arguments as SQLite values, returns
 * Null for a Null argument where the legacy function would, and gives text results as UTF-8 bytes
 * that SQLite copies. A bad argument or a value the runtime refuses becomes an SQL error through
 * errore, except in the date parts, which give Null. verificaLibreriaSqlite raises 3146 when the
 * driver's SQLite version is unknown or differs from the program's.
 */
#include "suite/db/FunzioniSqlite.h"

#include "runtime/Variant.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/ValoriDb.h"

#include <sqlite3.h>

namespace {

// Texts go in and out as UTF-8, the databases' own encoding: SQLite's conversion to UTF-16
// would turn U+FFFE and U+FFFF into U+FFFD.
QByteArrayView byteTesto(sqlite3_value *v)
{
    // The text is fetched before its size, so the size counts the UTF-8 form SQLite produced,
    // numbers included. A Null value gives a null view.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QByteArrayView(p, sqlite3_value_bytes(v)) : QByteArrayView();
}

QString testo(sqlite3_value *v)
{
    return QString::fromUtf8(byteTesto(v));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because the caller's QByteArray is gone once the
// function returns.
void risultatoByte(sqlite3_context *ctx, QByteArrayView s)
{
    // A null pointer would make the result Null: an empty text stays a text.
    sqlite3_result_text64(ctx, s.isNull() ? "" : s.data(), sqlite3_uint64(s.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

void risultatoTesto(sqlite3_context *ctx, const QString &s)
{
    risultatoByte(ctx, s.toUtf8());
}

bool nullo(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// The value of an argument as the legacy functions see it: numbers, dates stored as text, texts.
Variant variant(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER:
        return Variant::fromLongLong(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    default:
        // Text goes through variantDaDb with no field type, which is how a date stored as text
        // comes back as a Date. Blobs are read as their bytes.
        return variantDaDb(QVariant(testo(v)), TipoCampo::Sconosciuto);
    }
}

void errore(sqlite3_context *ctx, const char *funzione)
{
    // A length of -1 makes SQLite read the message up to its terminating zero.
    sqlite3_result_error(ctx, funzione, -1);
}

void sc_left(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (nullo(a[0]))
        return sqlite3_result_null(ctx);
    // A Null length reads as 0 and gives an empty text. A length past the end gives the whole
    // text.
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0)
        return errore(ctx, "sc_left: lunghezza negativa");
    risultatoTesto(ctx, testo(a[0]).left(n));
}

void sc_right(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (nullo(a[0]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0)
        return errore(ctx, "sc_right: lunghezza negativa");
    risultatoTesto(ctx, testo(a[0]).right(n));
}

void sc_mid(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (nullo(a[0]))
        return sqlite3_result_null(ctx);
    const qint64 inizio = sqlite3_value_int64(a[1]);
    // Without a third argument the length is -1, which mid takes as the rest of the text. Example:
    // sc_mid('abcdef', 2, 3) calls mid(1, 3) and gives "bcd"; a start of 0 raises an error.
    const qint64 n = argc > 2 ? sqlite3_value_int64(a[2]) : -1;
    if (inizio < 1 || (argc > 2 && n < 0))
        return errore(ctx, "sc_mid: argomento non valido");
    risultatoTesto(ctx, testo(a[0]).mid(inizio - 1, n));
}

void sc_ucase(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (nullo(a[0]))
        return sqlite3_result_null(ctx);
    risultatoTesto(ctx, testo(a[0]).toUpper());
}

void sc_lcase(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (nullo(a[0]))
        return sqlite3_result_null(ctx);
    risultatoTesto(ctx, testo(a[0]).toLower());
}

void sc_val(sqlite3_context *ctx, int, sqlite3_value **a)
{
    // Numbers come back unchanged, still integer or real. Texts go through the legacy Val and
    // always give a real.
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_value(ctx, a[0]);
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    default:
        sqlite3_result_double(ctx, vb::Val(testo(a[0])));
    }
}

void sc_format(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (nullo(a[0]))
        return sqlite3_result_null(ctx);
    try {
        const QString maschera = argc > 1 ? testo(a[1]) : QString();
        const Variant v = variant(a[0]);
        // The value's kind chooses which Format overload reads the mask. A call without a mask
        // passes an empty QString.
        if (v.tipo() == Variant::Tipo::Date)
            risultatoTesto(ctx, vb::Format(v.toDate(), maschera));
        else if (v.isNumericType())
            risultatoTesto(ctx, vb::Format(v.toDouble(), maschera));
        else
            risultatoTesto(ctx, vb::Format(v.toString(), maschera));
    } catch (const VbError &) {
        errore(ctx, "sc_format: valore non valido");
    }
}

// The template argument picks the date part, so one body serves year, month and day. A value that
// cannot be read as a date gives Null, not an error.
template <int (*Parte)(vb::Date)> void parteData(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const Variant v = variant(a[0]);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    try {
        sqlite3_result_int(ctx, Parte(v.toDate()));
    } catch (const VbError &) {
        sqlite3_result_null(ctx);
    }
}

// The legacy `&`: Null parts count as "", the result is Null only when every part is Null.
void sc_concat(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    // The parts' bytes are joined as they are: a text comes back exactly as stored.
    QByteArray s;
    bool tuttiNull = true;
    for (int i = 0; i < argc; ++i) {
        if (nullo(a[i]))
            continue;
        tuttiNull = false;
        // Reals are written the way the legacy runtime writes them, while integers and texts use
        // SQLite's own text. Example: sc_concat(NULL, 'a', 2) gives "a2".
        if (sqlite3_value_type(a[i]) == SQLITE_FLOAT)
            s += Variant(sqlite3_value_double(a[i])).toText().toUtf8();
        else
            s += byteTesto(a[i]);
    }
    if (tuttiNull)
        return sqlite3_result_null(ctx);
    risultatoByte(ctx, s);
}

} // namespace

bool registraFunzioniSqlite(sqlite3 *db)
{
    struct Funzione
    {
        const char *nome;
        int argomenti;
        void (*f)(sqlite3_context *, int, sqlite3_value **);
    };
    const Funzione funzioni[] = {
        {"sc_left", 2, sc_left},
        {"sc_right", 2, sc_right},
        {"sc_mid", 2, sc_mid},
        {"sc_mid", 3, sc_mid},
        {"sc_ucase", 1, sc_ucase},
        {"sc_lcase", 1, sc_lcase},
        {"sc_val", 1, sc_val},
        {"sc_format", 1, sc_format},
        {"sc_format", 2, sc_format},
        {"sc_year", 1, parteData<vb::Year>},
        {"sc_month", 1, parteData<vb::Month>},
        {"sc_day", 1, parteData<vb::Day>},
        {"sc_concat", -1, sc_concat},
    };
    bool ok = true;
    for (const Funzione &f : funzioni) {
        const int flag = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        // The registration runs before ok is tested, so every function is registered even after
        // one fails, and the result tells whether all succeeded. SQLITE_DETERMINISTIC tells SQLite
        // that the same arguments always give the same result. Two names are registered for two
        // argument counts, and -1 accepts any count.
        ok = sqlite3_create_function_v2(db, f.nome, f.argomenti, flag, nullptr, f.f, nullptr,
                                        nullptr, nullptr)
                 == SQLITE_OK
             && ok;
    }
    return ok;
}

void verificaLibreriaSqlite(const QString &versioneDriver, const QString &versioneProgramma)
{
    // Only two equal, non-empty versions pass, so an unknown driver version always raises.
    if (!versioneDriver.isEmpty() && versioneDriver == versioneProgramma)
        return;
    const QString driver =
        versioneDriver.isEmpty() ? QStringLiteral("sconosciuta") : versioneDriver;
    sollevaDb(vb::ErrOdbc, QStringLiteral("GestDatabase"),
              QStringLiteral("La libreria SQLite del driver Qt (versione %1) non è quella del "
                             "programma (versione %2)")
                  .arg(driver, versioneProgramma));
}
