#pragma once

#include "suite/db/TipoDb.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

/// Rewrites the SQL texts of the legacy desktop-database dialect into the dialect of the backend:
/// `T.*` becomes `T.col AS "T.col"`, `&` a Null-safe concatenation, IIf/Nz/IsNull their standard
/// forms, the text and date functions our registered `sc_*` functions, `TOP n` a LIMIT, `#date#`
/// literals and True/False the backend's literals, `DELETE T.* FROM T` a plain DELETE, LIKE
/// patterns with `*` and `?` the standard wildcards. Text inside strings and quoted identifiers is
/// never rewritten. A pure function of its inputs: the table columns come from a callback.
class SqlDialetto final
{
public:
    /// Columns and primary key of a table (or view), as the database describes them.
    struct InfoTabella
    {
        QStringList colonne;
        QStringList chiave;
        bool vista = false;
    };
    /// Answers the description of a table by name (any letter case), or nothing when unknown.
    using InfoTabelle = std::function<std::optional<InfoTabella>(const QString &tabella)>;

    /// A table of the outer FROM clause under the name the query uses for it (alias or table).
    struct Istanza
    {
        QString nome;
        QString tabella; // empty for a subquery
    };
    /// Where a column of the result comes from: the table instance and the column's name.
    struct Origine
    {
        QString istanza;
        QString colonna;
    };

    struct Opzioni
    {
        /// Adds, for every table of the outer query, its key columns under hidden names, so that
        /// rows of joined queries can be written back to their base tables.
        bool chiaviNascoste = false;
    };

    struct Traduzione
    {
        QString sql;
        QList<Istanza> istanze;
        /// Result column name (lower case) -> origin, for the plain column references of the
        /// outer select list; computed columns are absent.
        QHash<QString, Origine> origini;
        /// Result column names (lower case) of the outer select list that a sum, an average or
        /// a count gives: numbers, also when Null (a sum over no rows).
        QSet<QString> numerici;
        /// False for grouped, distinct or union queries, whose rows have no base row.
        bool aggiornabile = false;
    };

    /// Prefix of the hidden key columns' names: "<prefix><istanza>.<colonna>".
    static QString prefissoChiave() { return QStringLiteral("#chiave#"); }

    static Traduzione traduciCompleto(const QString &sql, TipoDb tipo, const InfoTabelle &info,
                                      const Opzioni &opzioni);
    static QString traduci(const QString &sql, TipoDb tipo, const InfoTabelle &info = {});

    /// The backend's literal of a date and time: on SQLite the stored text
    /// ('2024-03-15T00:00:00.000'), on PostgreSQL a timestamp.
    static QString letteraleData(const QDateTime &dt, TipoDb tipo);
    /// Parses the inside of a legacy date literal (`03/15/2024`, `2024-03-15`, with an optional
    /// time): month first, as the legacy engine reads it.
    static std::optional<QDateTime> leggiLetteraleData(const QString &testo);

    /// A text with its literals taken out: the shape that statements of the same kind share.
    struct Modello
    {
        /// The text with "?" in place of each literal taken out; the text itself when none is.
        QString testo;
        /// The literals taken out, in order, as the backend's values.
        QList<QVariant> valori;
    };
    /// Takes out the numbers, quoted texts and #dates# that can stand as parameters: not those of
    /// the select list, of TOP, of LIKE patterns, of ORDER BY and GROUP BY, of function calls and
    /// of `&` concatenations, whose translation or meaning depends on the text, nor a number after
    /// a sign (PostgreSQL cannot type "- ?"). A text that
    /// already holds a "?" outside quotes keeps every literal.
    static Modello modello(const QString &sql, TipoDb tipo);

    /// Statements that create the `sc_*` functions on a PostgreSQL connection.
    static QStringList funzioniPostgres();
};

struct VoceIstruzione;

/// SqlDialetto::modello for the texts of one connection: a text that begins as a recent one did
/// (a query opened again with other keys, near the end of its text) is scanned from the last
/// literal before the point where the two part, with the state the earlier scan had there; the
/// same text again is not scanned at all.
class ScansioniSql final
{
public:
    /// What the connection keeps with the shape of the last text under a start: the statement it
    /// found for it, so that the next text of the same shape finds it without hashing the shape
    /// (while the connection's cache keeps it: a statement dropped there is not held here).
    struct Tenuta
    {
        std::weak_ptr<VoceIstruzione> istruzione;
        bool chiaviNascoste = false;
        /// The statement of this very text (its own shape): not for another text of the shape.
        bool soloTesto = false;
    };
    /// A text's shape, with the place of what the connection keeps for it (null for a text
    /// holding a "?", whose shape is not kept). `stessoTesto`: the text is the last one scanned
    /// under its start, character for character.
    struct Forma
    {
        SqlDialetto::Modello modello;
        Tenuta *tenuta = nullptr;
        bool stessoTesto = false;
    };

    ScansioniSql();
    ~ScansioniSql();
    ScansioniSql(const ScansioniSql &) = delete;
    ScansioniSql &operator=(const ScansioniSql &) = delete;

    SqlDialetto::Modello modello(const QString &sql, TipoDb tipo)
    {
        return forma(sql, tipo).modello;
    }
    /// The shape of a text; what is kept with it stays while the texts under its start keep that
    /// shape, and is dropped as soon as one does not. The place is valid until the next call.
    Forma forma(const QString &sql, TipoDb tipo);
    void svuota();

private:
    struct Voce;
    QHash<QString, std::shared_ptr<Voce>> m_voci; // by the first characters of the text
};
