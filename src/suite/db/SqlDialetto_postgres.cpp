#include "suite/db/SqlDialetto.h"

// The sc_* functions that translated texts call, for PostgreSQL; SQLite gets the same functions
// from FunzioniSqlite. Created (or replaced) on every connection.
QStringList SqlDialetto::funzioniPostgres()
{
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_left(s text, n integer) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT left(s, greatest(n, 0)) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_right(s text, n integer) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN n <= 0 THEN '' "
                       "ELSE right(s, n) END $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_mid(s text, i integer) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT substr(s, greatest(i, 1)) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_mid(s text, i integer, n integer) RETURNS "
                       "text LANGUAGE sql IMMUTABLE AS $$ SELECT substr(s, greatest(i, 1), "
                       "greatest(n, 0)) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_ucase(s text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT upper(s) $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_lcase(s text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT lower(s) $$"),
        // The leading number of a text, blanks ignored, "." as the decimal point; 0 for none.
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_val(s text) RETURNS double precision "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(substring(replace("
                       "coalesce(s, ''), ' ', '') from '^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)'), "
                       "'0')::double precision $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_year(d timestamp) RETURNS integer "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT extract(year from d)::integer $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_month(d timestamp) RETURNS integer "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT extract(month from d)::integer $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_day(d timestamp) RETURNS integer "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT extract(day from d)::integer $$"),
        // Null only when every part is Null, as the legacy `&`.
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_concat(VARIADIC p text[]) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN bool_and(x IS NULL) THEN "
                       "NULL ELSE string_agg(coalesce(x, ''), '' ORDER BY i) END "
                       "FROM unnest(p) WITH ORDINALITY AS t(x, i) $$"),
        // Date masks in the legacy letters (dd, mm, yyyy, hh, nn, ss).
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_format(d timestamp, m text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(d, replace(replace(replace("
                       "replace(replace(replace(m, 'yyyy', 'YYYY'), 'dd', 'DD'), 'mm', 'MM'), "
                       "'hh', 'HH24'), 'nn', 'MI'), 'ss', 'SS')) $$"),
        // Number masks of zeros, "#", "," (grouping) and "." (decimals), written the Italian way.
        QStringLiteral("CREATE OR REPLACE FUNCTION sc_format(v numeric, m text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT translate(trim(to_char(v, 'FM' || "
                       "CASE WHEN position(',' in m) > 0 THEN '999G999G999G999G' ELSE "
                       "'999999999999999' END || translate(replace(m, ',', ''), '#.', '9D'))), "
                       "'.,', ',.') $$"),
    };
}
