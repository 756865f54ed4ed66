/*
 * Translates a tree of legacy SQL tokens (plain tokens and parenthesised groups) into the
 * backend's SQL text. Traduttore::sequenza drives each level. For a SELECT it collects the outer
 * FROM instances, moves HAVING conditions on a copy, and turns nodes into elements through
 * elementi, which recurses into groups and rewrites calls and single tokens. It then edits the
 * flat elements in a fixed order: the legacy DELETE target, TOP, LIKE patterns, `&` concatenations
 * and the select list. The backend type and the per-table info cache live on the Traduttore and
 * are shared by every nested call.
 */
#include "suite/db/SqlDialetto.h"

#include "suite/db/SqlDialetto_p.h"

namespace sqldialetto {

// True when the token matches any of the given words; an empty list gives false.
bool paroleChiave(const Token &t, std::initializer_list<const char *> parole)
{
    for (const char *p : parole) {
        if (t.is(p))
            return true;
    }
    return false;
}

// Keywords that end an operand of `&` (every operator that binds less than `&` does).
bool confineConcatenazione(const Elem &e)
{
    // An expression element, such as an already translated group or call, never ends an operand,
    // so "(a) & b" stays inside one segment.
    if (e.tipo != Elem::Tok)
        return false;
    if (e.tok.tipo == Token::Simbolo) {
        // Only commas, comparisons and the statement end are boundaries; other symbols, `&`
        // included, stay inside the operand.
        for (const char *s : {",", "=", "<>", "<", ">", "<=", ">=", "!=", ";"}) {
            if (e.tok.simbolo(s))
                return true;
        }
        return false;
    }
    return paroleChiave(e.tok,
                        {"SELECT", "DISTINCT", "ALL",    "FROM",   "WHERE",   "AND",   "OR",
                         "NOT",    "AS",       "ON",     "JOIN",   "INNER",   "LEFT",  "RIGHT",
                         "OUTER",  "FULL",     "CROSS",  "GROUP",  "ORDER",   "BY",    "HAVING",
                         "ASC",    "DESC",     "LIKE",   "ILIKE",  "BETWEEN", "IS",    "IN",
                         "EXISTS", "CASE",     "WHEN",   "THEN",   "ELSE",    "END",   "SET",
                         "VALUES", "INTO",     "UPDATE", "DELETE", "INSERT",  "UNION", "LIMIT"});
}

// Keywords that cannot be a table's alias.
bool nonAlias(const Token &t)
{
    return paroleChiave(t,
                        {"ON", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "WHERE",
                         "GROUP", "ORDER", "HAVING", "UNION", "LIMIT", "AS", "SET", "VALUES"});
}

// The bound `a` is clamped to the size, so a past-the-end bound is accepted; when `da >= a` the
// result is empty.
QString unisci(const std::vector<Elem> &el, size_t da, size_t a)
{
    QString out;
    a = std::min(a, el.size());
    for (size_t i = da; i < a; ++i)
        out += el[i].tipo == Elem::Tok ? el[i].tok.testo : el[i].testo;
    return out;
}

// Inner double quotes are doubled: a"b becomes "a""b".
QString quotato(const QString &nome)
{
    QString n = nome;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A group met before any non-space token gives false, as does an empty list.
bool primoNonSpazio(const std::vector<Nodo> &nodi, const char *parola)
{
    for (const Nodo &n : nodi) {
        if (n.gruppo)
            return false;
        if (n.tok.tipo != Token::Spazio)
            return n.tok.is(parola);
    }
    return false;
}

// Caches by lower-cased name, so each table is asked of the callback once whatever its case, and
// an unknown table's nullopt is cached too.
std::optional<SqlDialetto::InfoTabella> Traduttore::info(const QString &tabella)
{
    if (!m_info || tabella.isEmpty())
        return std::nullopt;
    const QString k = tabella.toLower();
    auto it = m_cache.find(k);
    if (it == m_cache.end())
        it = m_cache.insert(k, m_info(tabella));
    return *it;
}

QString Traduttore::sequenza(const std::vector<Nodo> &nodi, bool esterna)
{
    // Subqueries come through here as well, with `esterna` false; only a sequence that starts with
    // SELECT gets FROM, HAVING, TOP and select-list handling.
    const bool select = primoNonSpazio(nodi, "SELECT");
    QList<SqlDialetto::Istanza> istanze;
    if (select) {
        for (size_t i = 0; i < nodi.size(); ++i) {
            // Only the first top-level FROM counts; a FROM inside a group is handled when that
            // group is translated.
            if (!nodi[i].gruppo && nodi[i].tok.is("FROM")) {
                istanzeFrom(nodi, i + 1, true, istanze);
                break;
            }
        }
    }

    std::vector<Nodo> riscritti;
    if (select) {
        for (const Nodo &n : nodi) {
            if (!n.gruppo && n.tok.is("HAVING")) {
                // The HAVING is rewritten on a copy; `riscritti` stays empty when there is no
                // HAVING, which is how the next step chooses its input.
                riscritti = nodi;
                spostaHaving(riscritti, istanze);
                break;
            }
        }
    }
    std::vector<Elem> el = elementi(riscritti.empty() ? nodi : riscritti);
    size_t inizio = 0;
    while (inizio < el.size() && el[inizio].spazio())
        ++inizio;

    // DELETE T.* FROM T and DELETE * FROM T: the legacy form of a plain DELETE.
    if (inizio < el.size() && el[inizio].is("DELETE")) {
        // For "DELETE T.* FROM T", j lands on T and fine becomes j+3; the following spaces are
        // skipped too, and erasing leaves "DELETE FROM T".
        size_t j = inizio + 1;
        while (j < el.size() && el[j].spazio())
            ++j;
        size_t fine = j;
        if (fine + 2 < el.size() && el[fine].tipo == Elem::Tok
            && (el[fine].tok.tipo == Token::Ident || el[fine].tok.tipo == Token::IdentQuotato)
            && el[fine + 1].simbolo(".") && el[fine + 2].simbolo("*"))
            fine += 3;
        else if (fine < el.size() && el[fine].simbolo("*"))
            fine += 1;
        // Erasing happens only when a target matched, so "DELETE FROM T" is left unchanged.
        if (fine > j) {
            while (fine < el.size() && el[fine].spazio())
                ++fine;
            el.erase(el.begin() + qsizetype(j), el.begin() + qsizetype(fine));
        }
    }

    // TOP must leave before concatenations are grouped: TOP is not a concatenation boundary, so
    // "TOP 5 a & b" would otherwise fold "5" into the first operand.
    QString limite;
    if (select)
        limite = estraiTop(el, inizio);
    // LIKE patterns run before concatenations, so a pattern string followed by `&` is still a
    // plain string token when it is read.
    modelliLike(el);
    concatenazioni(el);
    if (select)
        elencoSelect(el, inizio, istanze, esterna);

    QString out = unisci(el);
    if (!limite.isEmpty()) {
        qsizetype fine = out.size();
        // The LIMIT goes before trailing spaces and semicolons: "SELECT TOP 5 * FROM T;" ends as
        // "SELECT * FROM T LIMIT 5;".
        while (fine > 0 && (out[fine - 1].isSpace() || out[fine - 1] == u';'))
            --fine;
        out.insert(fine, QStringLiteral(" LIMIT ") + limite);
    }
    return out;
}

// Tokens become elements; groups are translated inside; the legacy functions are rewritten.
std::vector<Elem> Traduttore::elementi(const std::vector<Nodo> &nodi)
{
    std::vector<Elem> el;
    for (size_t i = 0; i < nodi.size(); ++i) {
        const Nodo &n = nodi[i];
        if (n.gruppo) {
            // Each group is translated as its own sequence and wrapped again; the closing
            // parenthesis is added only when the source had one.
            el.push_back(espressione(u'(' + sequenza(n.figli, false)
                                     + (n.chiuso ? QStringLiteral(")") : QString())));
            continue;
        }
        if (n.tok.tipo == Token::Ident) {
            // An identifier followed, past any spaces, by a group may be a call; after a dot it is
            // a qualified column and is never taken as a call.
            size_t j = i + 1;
            while (j < nodi.size() && !nodi[j].gruppo && nodi[j].tok.tipo == Token::Spazio)
                ++j;
            const bool dopoPunto = !el.empty() && el.back().simbolo(".");
            if (!dopoPunto && j < nodi.size() && nodi[j].gruppo) {
                Elem c = chiamata(n.tok.testo, nodi[j]);
                // chiamata returns an empty Elem for names it does not rewrite or wrong argument
                // counts; the identifier then stays a token, and the group is translated on the
                // next pass. On success, i = j skips the spaces and the group.
                if (c.tipo == Elem::Espr) {
                    el.push_back(std::move(c));
                    i = j;
                    continue;
                }
            }
        }
        el.push_back(token(nodi, i));
    }
    return el;
}

Elem Traduttore::token(const std::vector<Nodo> &nodi, size_t i)
{
    const Token &t = nodi[i].tok;
    Elem e;
    e.tok = t;
    switch (t.tipo) {
    // A #date# literal becomes the backend's date literal, typed as a string from then on.
    case Token::Data:
        e.tok.tipo = Token::Stringa;
        e.tok.testo = SqlDialetto::letteraleData(t.data, m_tipo);
        break;
    case Token::IdentQuotato:
        // Only bracketed identifiers are re-quoted; double-quoted ones already suit the backend.
        if (t.testo.startsWith(u'['))
            e.tok.testo = quotato(nomeSenzaDelimitatori(t));
        break;
    case Token::Ident: {
        // After a dot the identifier is a column name, so a column called True or Mod keeps its
        // name.
        const bool dopoPunto = i > 0 && !nodi[i - 1].gruppo && nodi[i - 1].tok.simbolo(".");
        if (dopoPunto)
            break;
        if (t.is("TRUE") || t.is("FALSE")) {
            // Booleans are stored as the legacy -1 and 0 on every backend.
            e.tok.tipo = Token::Numero;
            e.tok.testo = t.is("TRUE") ? QStringLiteral("-1") : QStringLiteral("0");
        } else if (t.is("MOD")) {
            e.tok.tipo = Token::Simbolo;
            e.tok.testo = QStringLiteral("%");
        }
        break;
    }
    default:
        break;
    }
    return e;
}

// The arguments of a call, each translated on its own.
QStringList argomenti(Traduttore &tr, const Nodo &gruppo)
{
    // Commas inside nested groups sit in child nodes, so "f(a, g(b, c))" gives two arguments.
    // Empty parentheses give no argument, while "f(a,)" gives "a" and "".
    QStringList args;
    std::vector<Nodo> corrente;
    for (const Nodo &n : gruppo.figli) {
        if (!n.gruppo && n.tok.simbolo(",")) {
            args.append(tr.sequenza(corrente, false).trimmed());
            corrente.clear();
        } else {
            corrente.push_back(n);
        }
    }
    const QString ultimo = tr.sequenza(corrente, false).trimmed();
    if (!args.isEmpty() || !ultimo.isEmpty())
        args.append(ultimo);
    return args;
}

Elem Traduttore::chiamata(const QString &nomeOriginale, const Nodo &gruppo)
{
    // The trailing `$` is dropped, so Left$ and Left are treated alike.
    QString nome = nomeOriginale.toLower();
    if (nome.endsWith(u'$'))
        nome.chop(1);
    static const QHash<QString, QString> rinominate = {
        {QStringLiteral("left"), QStringLiteral("sc_left")},
        {QStringLiteral("right"), QStringLiteral("sc_right")},
        {QStringLiteral("mid"), QStringLiteral("sc_mid")},
        {QStringLiteral("ucase"), QStringLiteral("sc_ucase")},
        {QStringLiteral("lcase"), QStringLiteral("sc_lcase")},
        {QStringLiteral("val"), QStringLiteral("sc_val")},
        {QStringLiteral("format"), QStringLiteral("sc_format")},
        {QStringLiteral("year"), QStringLiteral("sc_year")},
        {QStringLiteral("month"), QStringLiteral("sc_month")},
        {QStringLiteral("day"), QStringLiteral("sc_day")},
        {QStringLiteral("trim"), QStringLiteral("trim")},
        {QStringLiteral("ltrim"), QStringLiteral("ltrim")},
        {QStringLiteral("rtrim"), QStringLiteral("rtrim")},
        {QStringLiteral("len"), QStringLiteral("length")},
    };
    const bool pg = m_tipo == TipoDb::PostgreSQL;
    if (nome == u"iif" || nome == u"nz" || nome == u"isnull" || rinominate.contains(nome)) {
        const QStringList a = argomenti(*this, gruppo);
        // IIf(x, y, z) becomes "CASE WHEN x THEN y ELSE z END".
        if (nome == u"iif" && a.size() == 3)
            return espressione(
                QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(a[0], a[1], a[2]));
        // Nz with one argument defaults to ''; IsNull with two acts as Nz, and with one it is a
        // Null test.
        if (nome == u"nz" && a.size() == 1)
            return espressione(QStringLiteral("COALESCE(%1, '')").arg(a[0]));
        if ((nome == u"nz" || nome == u"isnull") && a.size() == 2)
            return espressione(QStringLiteral("COALESCE(%1, %2)").arg(a[0], a[1]));
        if (nome == u"isnull" && a.size() == 1)
            return espressione(QStringLiteral("(%1 IS NULL)").arg(a[0]));
        if (rinominate.contains(nome))
            return espressione(rinominate.value(nome) + u'(' + a.join(QStringLiteral(", ")) + u')');
        return Elem{}; // a wrong number of arguments: left to the database to report
    }
    // Now() and Date() are rewritten only with empty parentheses; on SQLite, Date() becomes
    // date('now', 'localtime').
    if ((nome == u"now" || nome == u"date") && gruppo.figli.empty()) {
        if (nome == u"now")
            return espressione(pg ? QStringLiteral("LOCALTIMESTAMP(0)")
                                  : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', "
                                                   "'localtime')"));
        return espressione(pg ? QStringLiteral("CURRENT_DATE")
                              : QStringLiteral("date('now', 'localtime')"));
    }
    return Elem{};
}

// The legacy LIKE pattern: "*" any run, "?" one character, "[x]" the character x itself.
void Traduttore::modelliLike(std::vector<Elem> &el)
{
    // Only a string literal right after LIKE, past spaces, is rewritten; a column or parameter
    // pattern keeps its text. On PostgreSQL, LIKE becomes ILIKE in every case.
    for (size_t i = 0; i < el.size(); ++i) {
        if (!el[i].is("LIKE"))
            continue;
        if (m_tipo == TipoDb::PostgreSQL)
            el[i].tok.testo = QStringLiteral("ILIKE");
        size_t j = i + 1;
        while (j < el.size() && el[j].spazio())
            ++j;
        if (j >= el.size() || el[j].tipo != Elem::Tok || el[j].tok.tipo != Token::Stringa)
            continue;
        const QString modello = testoStringa(el[j].tok);
        QString nuovo;
        bool escape = false;
        for (qsizetype k = 0; k < modello.size(); ++k) {
            const QChar c = modello[k];
            QChar letterale = c;
            if (c == u'*') {
                nuovo += u'%';
                continue;
            }
            if (c == u'?') {
                nuovo += u'_';
                continue;
            }
            // "[x]" is read only when the bracket closes two characters on; "[ab]" does not match,
            // and its "[" passes through as itself.
            if (c == u'[' && k + 2 < modello.size() && modello[k + 2] == u']') {
                letterale = modello[k + 1];
                k += 2;
            }
            // Characters special to the standard LIKE are escaped: '5%*' becomes '5\%%', and the
            // ESCAPE clause is appended.
            if (letterale == u'%' || letterale == u'_' || letterale == u'\\') {
                nuovo += u'\\';
                escape = true;
            }
            nuovo += letterale;
        }
        el[j].tok.testo = stringaSql(nuovo);
        if (escape)
            el[j].tok.testo += QStringLiteral(" ESCAPE '\\'");
    }
}

// a & b & c: a concatenation in which Null counts as "" (Null only when every part is Null).
// The operands reach as far as the operators that bind less than `&`.
void Traduttore::concatenazioni(std::vector<Elem> &el)
{
    // Segment bounds are the boundary positions, or the size for the last segment, so a boundary
    // element is never part of an operand.
    std::vector<std::pair<size_t, size_t>> segmenti;
    size_t inizio = 0;
    for (size_t i = 0; i <= el.size(); ++i) {
        if (i == el.size() || confineConcatenazione(el[i])) {
            segmenti.emplace_back(inizio, i);
            inizio = i + 1;
        }
    }
    // Segments are processed from last to first, so replacing one never shifts the indices of
    // those still to do.
    for (auto s = segmenti.rbegin(); s != segmenti.rend(); ++s) {
        size_t a = s->first, b = s->second;
        bool conAmp = false;
        for (size_t k = a; k < b; ++k)
            conAmp = conAmp || el[k].simbolo("&");
        if (!conAmp)
            continue;
        // Leading and trailing spaces are left outside the replaced range, so the text around the
        // new call keeps its spacing.
        while (a < b && el[a].spazio())
            ++a;
        while (b > a && el[b - 1].spazio())
            --b;
        QStringList parti;
        size_t da = a;
        // "a & b" becomes "sc_concat(a, b)"; on PostgreSQL each part is cast first:
        // "sc_concat(CAST(a AS text), CAST(b AS text))".
        for (size_t k = a; k <= b; ++k) {
            if (k == b || el[k].simbolo("&")) {
                QString p = unisci(el, da, k).trimmed();
                if (m_tipo == TipoDb::PostgreSQL)
                    p = QStringLiteral("CAST(%1 AS text)").arg(p);
                parti.append(p);
                da = k + 1;
            }
        }
        el.erase(el.begin() + qsizetype(a), el.begin() + qsizetype(b));
        el.insert(
            el.begin() + qsizetype(a),
            espressione(QStringLiteral("sc_concat(") + parti.join(QStringLiteral(", ")) + u')'));
    }
}

// `inizio` indexes the SELECT keyword. Returns the number after TOP and erases TOP, the number and
// the spaces after them. It returns empty, leaving the text as it is, when there is no TOP or TOP
// is not followed by a plain number.
QString Traduttore::estraiTop(std::vector<Elem> &el, size_t inizio)
{
    size_t i = inizio + 1;
    auto salta = [&] {
        while (i < el.size() && el[i].spazio())
            ++i;
    };
    salta();
    // After DISTINCTROW is erased, i already indexes the next element, so only the spaces are
    // skipped.
    while (i < el.size() && (el[i].is("DISTINCT") || el[i].is("DISTINCTROW") || el[i].is("ALL"))) {
        if (el[i].is("DISTINCTROW")) {
            // The legacy row-distinct keyword changes nothing on the queries that use it.
            size_t fine = i + 1;
            while (fine < el.size() && el[fine].spazio())
                ++fine;
            el.erase(el.begin() + qsizetype(i), el.begin() + qsizetype(fine));
        } else {
            ++i;
        }
        salta();
    }
    if (i >= el.size() || !el[i].is("TOP"))
        return QString();
    size_t j = i + 1;
    while (j < el.size() && el[j].spazio())
        ++j;
    if (j >= el.size() || el[j].tipo != Elem::Tok || el[j].tok.tipo != Token::Numero)
        return QString();
    const QString n = el[j].tok.testo;
    ++j;
    while (j < el.size() && el[j].spazio())
        ++j;
    el.erase(el.begin() + qsizetype(i), el.begin() + qsizetype(j));
    return n;
}

} // namespace sqldialetto
