// Reading of the neutral DDL: tokens, statements and the consistency checks.
#include "runtime/VbError.h"
#include "suite/db/SchemaDdl.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace SchemaDdl {
namespace {

constexpr long ErrSintassi = 3290; // the legacy "syntax error in CREATE TABLE statement"

// Words that neither engine accepts as a plain name, and the words of the neutral DDL itself.
const QSet<QString> &paroleRiservate()
{
    // Built once on first use. Callers look up upper-cased names, so every entry must be upper
    // case.
    static const QSet<QString> parole = [] {
        const char *const elenco[] = {
            // SQLite keywords
            "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS",
            "ASC", "ATTACH", "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE",
            "CAST", "CHECK", "COLLATE", "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE",
            "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE",
            "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO",
            "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS",
            "EXPLAIN", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL",
            "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN",
            "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO",
            "IS", "ISNULL", "JOIN", "KEY", "LAST", "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED",
            "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON",
            "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA", "PRECEDING",
            "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX",
            "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW",
            "ROWS", "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES",
            "TO", "TRANSACTION", "TRIGGER", "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING",
            "VACUUM", "VALUES", "VIEW", "VIRTUAL", "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT",
            // PostgreSQL reserved words
            "ANALYSE", "ANY", "ARRAY", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH", "COLLATION",
            "CONCURRENTLY", "CURRENT_CATALOG", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_USER",
            "FALSE", "FETCH", "FREEZE", "GRANT", "ILIKE", "LATERAL", "LEADING", "LOCALTIME",
            "LOCALTIMESTAMP", "ONLY", "OVERLAPS", "PLACING", "SESSION_USER", "SIMILAR", "SOME",
            "SYMMETRIC", "TABLESAMPLE", "TRAILING", "TRUE", "USER", "VARIADIC", "VERBOSE",
            // the neutral types
            "TEXT", "MEMO", "INTEGER", "LONG", "COUNTER", "DOUBLE", "CURRENCY", "DATETIME",
            "BOOLEAN", "BLOB"};
        QSet<QString> insieme;
        for (const char *parola : elenco)
            insieme.insert(QString::fromLatin1(parola));
        return insieme;
    }();
    return parole;
}

// One lexical unit. A Fine token ends every list, so the parser always has a current token.
struct Token
{
    enum Genere
    {
        Nome,
        Numero,
        Testo,
        Simbolo,
        Fine,
    };
    Genere genere = Fine;
    QString testo;
    // Line where the token starts, counting from 1.
    int riga = 0;
    QString commento; // full-line comments written directly above the token
};

// ASCII letters and underscore only; any other letter reaches the "carattere inatteso" error.
bool lettera(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Never returns. It raises VbError 3290 with the message and its line.
[[noreturn]] void errore(int riga, const QString &testo)
{
    vb::raise(ErrSintassi, u"SchemaDdl"_s, u"Schema: %1 (riga %2)"_s.arg(testo).arg(riga));
}

// Splits the text into tokens and ends with a Fine token. A comment opened by "--" runs to the end
// of its line. Only comments that start a line are kept, and adjacent ones are joined with a
// space. The result is attached to the next token when that token starts the line right after
// them. For example, "-- Clienti", "-- attivi", "CREATE" gives CREATE the comment "Clienti
// attivi".
QList<Token> leggiToken(const QString &testo)
{
    QList<Token> token;
    QString commento;      // full-line comment lines waiting for the next token
    int rigaCommento = -1; // line of the last of them
    int riga = 1;
    bool soloSpazi = true; // nothing but blanks so far on this line
    const auto n = testo.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = testo.at(i);
        if (c == u'\n') {
            ++riga;
            soloSpazi = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && testo.at(i + 1) == u'-') {
            qsizetype fine = testo.indexOf(u'\n', i);
            if (fine < 0)
                fine = n;
            if (soloSpazi) {
                const QString testoRiga = testo.mid(i + 2, fine - i - 2).trimmed();
                // A comment line continues the pending one only when it sits on the very next
                // line; after a gap the text starts over.
                commento = (rigaCommento == riga - 1 && !commento.isEmpty())
                               ? commento + u' ' + testoRiga
                               : testoRiga;
                rigaCommento = riga;
            }
            i = fine;
            continue;
        }
        Token t;
        t.riga = riga;
        // Every token clears the pending comment, so each comment reaches at most one token.
        if (soloSpazi && rigaCommento == riga - 1)
            t.commento = commento;
        commento.clear();
        rigaCommento = -1;
        soloSpazi = false;
        if (lettera(c)) {
            qsizetype j = i + 1;
            while (j < n && (lettera(testo.at(j)) || cifra(testo.at(j))))
                ++j;
            t.genere = Token::Nome;
            t.testo = testo.mid(i, j - i);
            i = j;
        } else if (cifra(c)) {
            qsizetype j = i + 1;
            // Takes any run of digits and dots, so "1.2.3" is one token; predefinito rejects it
            // later.
            while (j < n && (cifra(testo.at(j)) || testo.at(j) == u'.'))
                ++j;
            t.genere = Token::Numero;
            t.testo = testo.mid(i, j - i);
            i = j;
        } else if (c == u'\'') {
            QString valore;
            qsizetype j = i + 1;
            // Inside quotes, '' stands for one quote. A line end or the end of text before the
            // closing quote raises.
            for (;;) {
                if (j >= n || testo.at(j) == u'\n')
                    errore(riga, u"testo non chiuso"_s);
                if (testo.at(j) == u'\'') {
                    if (j + 1 < n && testo.at(j + 1) == u'\'') {
                        valore += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                valore += testo.at(j++);
            }
            t.genere = Token::Testo;
            t.testo = valore;
            i = j + 1;
        } else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'-') {
            t.genere = Token::Simbolo;
            t.testo = c;
            ++i;
        } else {
            errore(riga, u"carattere inatteso \"%1\""_s.arg(c));
        }
        token.append(t);
    }
    Token fine;
    fine.riga = riga;
    token.append(fine);
    return token;
}

// Recursive-descent parser over the token list, with m_pos only moving forward. Each statement is
// checked against the tables and indexes read so far, so a table must come before any index or
// LIKE that names it.
class Analizzatore
{
public:
    explicit Analizzatore(const QString &testo)
        : m_token(leggiToken(testo))
    {}

    Schema analizza()
    {
        while (corrente().genere != Token::Fine) {
            // The CREATE token is kept because its commento holds the table's comment.
            const Token create = atteso(u"CREATE");
            if (parola(u"TABLE")) {
                tabella(create);
            } else if (parola(u"UNIQUE")) {
                atteso(u"INDEX");
                indice(true);
            } else if (parola(u"INDEX")) {
                indice(false);
            } else {
                errore(corrente().riga, u"atteso TABLE o INDEX dopo CREATE"_s);
            }
            simbolo(u';');
        }
        // Checked after all statements, because a table named like an index may come after that
        // index.
        for (const Indice &indice : std::as_const(m_schema.indici)) {
            if (m_schema.tabella(indice.nome))
                errore(m_righeIndici.value(indice.nome.toUpper()),
                       u"l'indice \"%1\" ha il nome di una tabella"_s.arg(indice.nome));
        }
        return m_schema;
    }

private:
    const Token &corrente() const { return m_token.at(m_pos); }
    // Returns the current token and advances, but never past the final Fine token, so reading at
    // the end keeps returning Fine.
    Token prossimo() { return m_token.at(m_pos < m_token.size() - 1 ? m_pos++ : m_pos); }

    bool parola(QStringView p)
    {
        if (corrente().genere == Token::Nome
            && corrente().testo.compare(p, Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Raises unless the current token is the word p, compared case-insensitively; returns it
    // consumed.
    Token atteso(QStringView p)
    {
        if (corrente().genere != Token::Nome
            || corrente().testo.compare(p, Qt::CaseInsensitive) != 0)
            errore(corrente().riga, u"atteso %1"_s.arg(p));
        return prossimo();
    }

    bool suSimbolo(QChar s) const
    {
        return corrente().genere == Token::Simbolo && corrente().testo == s;
    }

    void simbolo(QChar s)
    {
        if (!suSimbolo(s))
            errore(corrente().riga, u"atteso \"%1\""_s.arg(s));
        ++m_pos;
    }

    // Consumes one token that must be a plain name, not reserved once upper-cased, and at most 63
    // characters long.
    QString nome(const QString &cosa)
    {
        const Token t = prossimo();
        if (t.genere != Token::Nome)
            errore(t.riga, u"atteso il nome di %1"_s.arg(cosa));
        if (paroleRiservate().contains(t.testo.toUpper()))
            errore(t.riga, u"\"%1\" è una parola riservata"_s.arg(t.testo));
        if (t.testo.size() > 63)
            errore(t.riga, u"nome troppo lungo \"%1\""_s.arg(t.testo));
        return t.testo;
    }

    // Reads "(a, b, ...)". Each name must exist in tabella and appear once, compared
    // case-insensitively. Names come back as the table spells them, so "(COD)" on a column Cod
    // gives "Cod". Errors report riga, the statement's line.
    QStringList elencoColonne(const Tabella &tabella, int riga)
    {
        QStringList colonne;
        simbolo(u'(');
        for (;;) {
            const QString c = nome(u"una colonna"_s);
            const Colonna *colonna = tabella.colonna(c);
            if (!colonna)
                errore(riga, u"la tabella \"%1\" non ha la colonna \"%2\""_s.arg(tabella.nome, c));
            for (const QString &gia : std::as_const(colonne)) {
                if (gia.compare(c, Qt::CaseInsensitive) == 0)
                    errore(riga, u"colonna \"%1\" ripetuta"_s.arg(c));
            }
            colonne.append(colonna->nome);
            if (!suSimbolo(u','))
                break;
            ++m_pos;
        }
        simbolo(u')');
        return colonne;
    }

    // The comment is required and comes from the CREATE token. Table names must be unique,
    // compared case-insensitively.
    void tabella(const Token &create)
    {
        Tabella t;
        const int riga = corrente().riga;
        t.nome = nome(u"una tabella"_s);
        t.commento = create.commento;
        if (t.commento.isEmpty())
            errore(create.riga, u"manca il commento sopra la tabella \"%1\""_s.arg(t.nome));
        if (m_schema.tabella(t.nome))
            errore(riga, u"tabella \"%1\" ripetuta"_s.arg(t.nome));
        simbolo(u'(');
        // "(LIKE y)" must be alone in the parentheses and copies y's columns and key. The key
        // checks below are not run again, because y already passed them.
        if (parola(u"LIKE")) {
            const Token altro = corrente();
            const Tabella *modello = m_schema.tabella(nome(u"una tabella"_s));
            if (!modello)
                errore(altro.riga, u"tabella \"%1\" sconosciuta"_s.arg(altro.testo));
            t.colonne = modello->colonne;
            t.chiavePrimaria = modello->chiavePrimaria;
            simbolo(u')');
            m_schema.tabelle.append(t);
            return;
        }
        int rigaChiave = 0;
        QStringList nomiChiave;
        // Column definitions and one PRIMARY KEY clause, in any order and separated by commas. The
        // key can name only the columns defined before it, because elencoColonne checks t as built
        // so far.
        for (;;) {
            if (parola(u"PRIMARY")) {
                rigaChiave = corrente().riga;
                atteso(u"KEY");
                if (!nomiChiave.isEmpty())
                    errore(rigaChiave, u"chiave primaria ripetuta"_s);
                nomiChiave = elencoColonne(t, rigaChiave);
            } else {
                colonna(t);
            }
            if (suSimbolo(u')'))
                break;
            simbolo(u',');
        }
        simbolo(u')');
        if (nomiChiave.isEmpty())
            errore(riga, u"la tabella \"%1\" non ha chiave primaria"_s.arg(t.nome));
        t.chiavePrimaria = nomiChiave;
        // Key columns become NOT NULL, and a COUNTER must be the entire single-column key. For
        // example, key (Id) with Id COUNTER passes, while key (Anno, Id) raises.
        for (Colonna &c : t.colonne) {
            const bool inChiave = nomiChiave.contains(c.nome, Qt::CaseInsensitive);
            if (inChiave)
                c.nonNullo = true;
            if (c.tipo == Tipo::Contatore && nomiChiave.size() != 1 && inChiave)
                errore(rigaChiave,
                       u"COUNTER \"%1\" deve essere l'intera chiave primaria"_s.arg(c.nome));
            if (c.tipo == Tipo::Contatore && !inChiave)
                errore(rigaChiave, u"COUNTER \"%1\" deve essere la chiave primaria"_s.arg(c.nome));
        }
        m_schema.tabelle.append(t);
    }

    // Reads the name and the type, then for TEXT the length (n) from 1 to 255, then NOT NULL and
    // DEFAULT in any order. A repeated DEFAULT keeps the last one.
    void colonna(Tabella &t)
    {
        const int riga = corrente().riga;
        Colonna c;
        c.nome = nome(u"una colonna"_s);
        if (t.colonna(c.nome))
            errore(riga, u"colonna \"%1\" ripetuta"_s.arg(c.nome));
        const Token tipo = prossimo();
        const QString nomeTipo = tipo.testo.toUpper();
        static const QList<std::pair<QString, Tipo>> tipi = {
            {u"TEXT"_s, Tipo::Testo},        {u"MEMO"_s, Tipo::Memo},
            {u"INTEGER"_s, Tipo::Intero},    {u"LONG"_s, Tipo::Lungo},
            {u"COUNTER"_s, Tipo::Contatore}, {u"DOUBLE"_s, Tipo::Doppio},
            {u"CURRENCY"_s, Tipo::Valuta},   {u"DATETIME"_s, Tipo::DataOra},
            {u"BOOLEAN"_s, Tipo::Booleano},  {u"BLOB"_s, Tipo::Blob}};
        auto trovato = std::find_if(tipi.begin(), tipi.end(),
                                    [&](const auto &p) { return p.first == nomeTipo; });
        // A type written as quoted text is rejected even when it spells a known type.
        if (tipo.genere != Token::Nome || trovato == tipi.end())
            errore(tipo.riga,
                   u"tipo sconosciuto \"%1\" della colonna \"%2\""_s.arg(tipo.testo, c.nome));
        c.tipo = trovato->second;
        if (c.tipo == Tipo::Testo) {
            simbolo(u'(');
            const Token n = prossimo();
            bool ok = false;
            // toInt fails on a dotted number, so "10.5" is rejected together with anything that is
            // not a number.
            c.lunghezza = n.genere == Token::Numero ? n.testo.toInt(&ok) : 0;
            if (!ok || c.lunghezza < 1 || c.lunghezza > 255)
                errore(n.riga,
                       u"lunghezza non valida della colonna \"%1\" (da 1 a 255)"_s.arg(c.nome));
            simbolo(u')');
        }
        for (;;) {
            if (parola(u"NOT")) {
                atteso(u"NULL");
                c.nonNullo = true;
            } else if (parola(u"DEFAULT")) {
                c.predefinito = predefinito(c);
            } else {
                break;
            }
        }
        t.colonne.append(c);
    }

    // Returns the DEFAULT literal ready for SQL. Texts are re-quoted with doubled quotes, so it's
    // becomes 'it''s', and numbers keep an optional leading minus. COUNTER, BLOB and DATETIME take
    // no default.
    QString predefinito(const Colonna &c)
    {
        const int riga = corrente().riga;
        if (c.tipo == Tipo::Contatore || c.tipo == Tipo::Blob)
            errore(riga, u"la colonna \"%1\" non ammette DEFAULT"_s.arg(c.nome));
        const bool testo = c.tipo == Tipo::Testo || c.tipo == Tipo::Memo;
        if (testo) {
            const Token t = prossimo();
            if (t.genere != Token::Testo)
                errore(riga, u"DEFAULT della colonna \"%1\": atteso un testo"_s.arg(c.nome));
            return u'\'' + QString(t.testo).replace(u'\'', u"''"_s) + u'\'';
        }
        if (c.tipo == Tipo::DataOra)
            errore(riga, u"DEFAULT non ammesso per le date (colonna \"%1\")"_s.arg(c.nome));
        QString segno;
        if (suSimbolo(u'-')) {
            ++m_pos;
            segno = u"-"_s;
        }
        const Token n = prossimo();
        const qsizetype punti = n.testo.count(u'.');
        // "5." and "1.2.3" are rejected, while "0.5" and "-3" pass.
        if (n.genere != Token::Numero || punti > 1 || n.testo.endsWith(u'.'))
            errore(riga, u"DEFAULT della colonna \"%1\": atteso un numero"_s.arg(c.nome));
        return segno + n.testo;
    }

    // Index names are unique across the schema, compared upper-cased. The table must already be
    // defined, and the columns are checked against it.
    void indice(bool unico)
    {
        Indice i;
        i.unico = unico;
        const int riga = corrente().riga;
        i.nome = nome(u"un indice"_s);
        if (m_righeIndici.contains(i.nome.toUpper()))
            errore(riga, u"indice \"%1\" ripetuto"_s.arg(i.nome));
        // The line is kept for the error that analizza raises when the name matches a table.
        m_righeIndici.insert(i.nome.toUpper(), riga);
        atteso(u"ON");
        const Token nomeTabella = corrente();
        const Tabella *tabella = m_schema.tabella(nome(u"una tabella"_s));
        if (!tabella)
            errore(nomeTabella.riga, u"tabella \"%1\" sconosciuta"_s.arg(nomeTabella.testo));
        i.tabella = tabella->nome;
        i.colonne = elencoColonne(*tabella, riga);
        m_schema.indici.append(i);
    }

    QList<Token> m_token;
    qsizetype m_pos = 0;
    Schema m_schema;
    QHash<QString, int> m_righeIndici; // upper-case index name -> its line
};

} // namespace

// Linear scan where the first match in declaration order wins. The pointer stays valid only until
// colonne is changed.
const Colonna *Tabella::colonna(QStringView nome) const
{
    for (const Colonna &c : colonne) {
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Linear scan like Tabella::colonna; appending to tabelle can invalidate the pointer returned.
const Tabella *Schema::tabella(QStringView nome) const
{
    for (const Tabella &t : tabelle) {
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

Schema analizza(const QString &neutro)
{
    // Each call parses from scratch, and any error reaches the caller as VbError 3290.
    return Analizzatore(neutro).analizza();
}

} // namespace SchemaDdl
