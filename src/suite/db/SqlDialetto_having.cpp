#include "suite/db/SqlDialetto.h"
#include "suite/db/SqlDialetto_p.h"

// HAVING conditions that hold alike for every row of a group (comparisons of grouped columns,
// outer columns, literals and parameters) filter the same rows as a WHERE, where an index can
// serve them: SQLite would otherwise group the whole table before filtering the groups, which a
// correlated subquery does once per outer row.

namespace sqldialetto {

namespace {

bool spazio(const Nodo &n)
{
    return !n.gruppo && n.tok.tipo == Token::Spazio;
}

bool parola(const Nodo &n, const char *p)
{
    return !n.gruppo && n.tok.is(p);
}

bool nomeColonna(const Nodo &n)
{
    return !n.gruppo
           && ((n.tok.tipo == Token::Ident && !confineConcatenazione(Elem{Elem::Tok, n.tok, {}}))
               || n.tok.tipo == Token::IdentQuotato);
}

bool haSegnaposto(const std::vector<Nodo> &nodi)
{
    for (const Nodo &n : nodi) {
        if (n.gruppo ? haSegnaposto(n.figli) : n.tok.simbolo("?"))
            return true;
    }
    return false;
}

std::vector<Nodo> senzaSpazi(const std::vector<Nodo> &nodi, size_t da, size_t a)
{
    std::vector<Nodo> out;
    for (size_t i = da; i < a && i < nodi.size(); ++i) {
        if (!spazio(nodi[i]))
            out.push_back(nodi[i]);
    }
    return out;
}

// A column reference: "name" or "qualifier.name" (either may be quoted).
struct Riferimento
{
    QString qualificatore; // lower case, empty when unqualified
    QString colonna;       // lower case
};

// Reads a column reference filling the whole of the nodes, or nothing.
std::optional<Riferimento> riferimento(const std::vector<Nodo> &n)
{
    if (n.size() == 1 && nomeColonna(n[0]))
        return Riferimento{QString(), nomeSenzaDelimitatori(n[0].tok).toLower()};
    if (n.size() == 3 && nomeColonna(n[0]) && !n[1].gruppo && n[1].tok.simbolo(".")
        && nomeColonna(n[2]))
        return Riferimento{nomeSenzaDelimitatori(n[0].tok).toLower(),
                           nomeSenzaDelimitatori(n[2].tok).toLower()};
    return std::nullopt;
}

bool letterale(const std::vector<Nodo> &n)
{
    auto semplice = [](const Nodo &x) {
        return !x.gruppo
               && (x.tok.tipo == Token::Numero || x.tok.tipo == Token::Stringa
                   || x.tok.tipo == Token::Data || x.tok.simbolo("?"));
    };
    if (n.size() == 1)
        return semplice(n[0]);
    return n.size() == 2 && !n[0].gruppo && (n[0].tok.simbolo("-") || n[0].tok.simbolo("+"))
           && !n[1].gruppo && n[1].tok.tipo == Token::Numero;
}

// What a SELECT at one level offers to judge a condition: its grouped columns, the names of its
// FROM instances, the names its select list may give to its columns.
struct Contesto
{
    std::vector<Riferimento> raggruppate;
    QStringList istanze; // lower case
    QStringList alias;   // lower case
};

bool operandoAmmesso(const std::vector<Nodo> &n, const Contesto &c)
{
    if (letterale(n))
        return true;
    const std::optional<Riferimento> r = riferimento(n);
    if (!r)
        return false;
    if (r->qualificatore.isEmpty() && c.alias.contains(r->colonna))
        return false;
    if (!r->qualificatore.isEmpty() && !c.istanze.contains(r->qualificatore))
        return true; // a column of an outer query: one value for the whole subquery
    for (const Riferimento &g : c.raggruppate) {
        if (g.colonna != r->colonna)
            continue;
        if (g.qualificatore == r->qualificatore)
            return true;
        // "T.col" and "col" name the same column when T is the only table.
        if (c.istanze.size() == 1
            && (g.qualificatore.isEmpty() ? r->qualificatore : g.qualificatore)
                   == c.istanze.front())
            return true;
    }
    return false;
}

// Splits the nodes at the top-level AND keywords.
std::vector<std::vector<Nodo>> congiunti(const std::vector<Nodo> &nodi, size_t da, size_t a)
{
    std::vector<std::vector<Nodo>> out(1);
    for (size_t i = da; i < a; ++i) {
        if (parola(nodi[i], "AND"))
            out.emplace_back();
        else
            out.back().push_back(nodi[i]);
    }
    return out;
}

bool spostabile(const std::vector<Nodo> &congiunto, const Contesto &c)
{
    const std::vector<Nodo> n = senzaSpazi(congiunto, 0, congiunto.size());
    if (n.size() == 1 && n[0].gruppo && n[0].chiuso) {
        // (a = 1 AND b = 2): movable when every part is.
        for (const Nodo &f : n[0].figli) {
            if (!f.gruppo
                && paroleChiave(f.tok, {"OR", "NOT", "BETWEEN", "CASE", "SELECT", "EXISTS"}))
                return false;
        }
        const auto parti = congiunti(n[0].figli, 0, n[0].figli.size());
        for (const auto &p : parti) {
            if (!spostabile(p, c))
                return false;
        }
        return true;
    }
    static const char *const confronti[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
    for (size_t k = 1; k + 1 < n.size(); ++k) {
        bool confronto = false;
        for (const char *s : confronti)
            confronto = confronto || (!n[k].gruppo && n[k].tok.simbolo(s));
        if (!confronto)
            continue;
        return operandoAmmesso(std::vector<Nodo>(n.begin(), n.begin() + qsizetype(k)), c)
               && operandoAmmesso(std::vector<Nodo>(n.begin() + qsizetype(k) + 1, n.end()), c);
    }
    return false;
}

Nodo tokenNodo(Token::Tipo tipo, const char *testo)
{
    return Nodo{Token{tipo, QString::fromLatin1(testo), {}}, false, true, {}};
}

void aggiungi(std::vector<Nodo> &out, const std::vector<Nodo> &parte)
{
    out.insert(out.end(), parte.begin(), parte.end());
}

} // namespace

void Traduttore::spostaHaving(std::vector<Nodo> &nodi, const QList<SqlDialetto::Istanza> &istanze)
{
    // The clauses of this SELECT: each once at this level, in their order.
    size_t from = 0, where = 0, group = 0, having = 0, fine = nodi.size();
    for (size_t i = 0; i < nodi.size(); ++i) {
        const Nodo &n = nodi[i];
        if (n.gruppo)
            continue;
        size_t *clausola = n.tok.is("FROM")     ? &from
                           : n.tok.is("WHERE")  ? &where
                           : n.tok.is("GROUP")  ? &group
                           : n.tok.is("HAVING") ? &having
                                                : nullptr;
        if (clausola) {
            if (*clausola != 0)
                return;
            *clausola = i;
        } else if (paroleChiave(n.tok, {"UNION", "ORDER", "LIMIT"}) || n.tok.simbolo(";")) {
            if (having == 0 || fine != nodi.size())
                return;
            fine = i;
        }
    }
    if (from == 0 || group == 0 || having == 0 || !(from < group && group < having)
        || (where != 0 && !(from < where && where < group)))
        return;

    Contesto c;
    for (const SqlDialetto::Istanza &i : istanze)
        c.istanze.append(i.nome.toLower());
    // The grouped columns (GROUP BY a, T.b): any other item keeps the HAVING as it is.
    size_t by = group + 1;
    while (by < having && spazio(nodi[by]))
        ++by;
    if (by >= having || !parola(nodi[by], "BY"))
        return;
    std::vector<Nodo> corrente;
    auto chiudiVoce = [&]() -> bool {
        const std::optional<Riferimento> r = riferimento(senzaSpazi(corrente, 0, corrente.size()));
        corrente.clear();
        if (!r)
            return false;
        c.raggruppate.push_back(*r);
        return true;
    };
    for (size_t i = by + 1; i < having; ++i) {
        if (!nodi[i].gruppo && nodi[i].tok.simbolo(",")) {
            if (!chiudiVoce())
                return;
        } else {
            corrente.push_back(nodi[i]);
        }
    }
    if (!chiudiVoce())
        return;
    // The names the select list may give: the last name of each item of more than one token.
    std::vector<Nodo> voce;
    auto aliasVoce = [&] {
        std::vector<Nodo> v = senzaSpazi(voce, 0, voce.size());
        // SELECT [DISTINCT] [TOP n] before the first item.
        size_t testa = 0;
        while (testa < v.size() && !v[testa].gruppo
               && paroleChiave(v[testa].tok, {"SELECT", "DISTINCT", "DISTINCTROW", "ALL", "TOP"}))
            testa += v[testa].tok.is("TOP") ? 2 : 1;
        v.erase(v.begin(), v.begin() + qsizetype(std::min(testa, v.size())));
        if (v.size() > 1 && nomeColonna(v.back())
            && !(!v[v.size() - 2].gruppo && v[v.size() - 2].tok.simbolo(".")))
            c.alias.append(nomeSenzaDelimitatori(v.back().tok).toLower());
        voce.clear();
    };
    for (size_t i = 0; i < from; ++i) {
        if (!nodi[i].gruppo && nodi[i].tok.simbolo(","))
            aliasVoce();
        else
            voce.push_back(nodi[i]);
    }
    aliasVoce();

    // The HAVING's conditions: a plain AND of conditions, nothing that reads AND otherwise.
    for (size_t i = having + 1; i < fine; ++i) {
        if (!nodi[i].gruppo && paroleChiave(nodi[i].tok, {"OR", "BETWEEN", "CASE"}))
            return;
    }
    // Parameters are bound in the order of the text: a moved condition with one may pass none
    // that stays behind.
    bool segnapostoFermo = haSegnaposto(
        std::vector<Nodo>(nodi.begin() + qsizetype(group), nodi.begin() + qsizetype(having)));
    std::vector<std::vector<Nodo>> spostati, tenuti;
    for (auto &cong : congiunti(nodi, having + 1, fine)) {
        const bool conSegnaposto = haSegnaposto(cong);
        if (spostabile(cong, c) && !(conSegnaposto && segnapostoFermo)) {
            spostati.push_back(std::move(cong));
        } else {
            segnapostoFermo = segnapostoFermo || conSegnaposto;
            tenuti.push_back(std::move(cong));
        }
    }
    if (spostati.empty())
        return;

    const Nodo spazioNodo = tokenNodo(Token::Spazio, " ");
    auto congiunzione = [&](const std::vector<std::vector<Nodo>> &parti) {
        std::vector<Nodo> out;
        for (size_t k = 0; k < parti.size(); ++k) {
            if (k > 0) {
                out.push_back(spazioNodo);
                out.push_back(tokenNodo(Token::Ident, "AND"));
                out.push_back(spazioNodo);
            }
            const size_t a = parti[k].size();
            size_t da = 0, b = a;
            while (da < b && spazio(parti[k][da]))
                ++da;
            while (b > da && spazio(parti[k][b - 1]))
                --b;
            out.insert(out.end(), parti[k].begin() + qsizetype(da),
                       parti[k].begin() + qsizetype(b));
        }
        return out;
    };

    std::vector<Nodo> out;
    if (where != 0) {
        // WHERE (the condition as it was) AND the moved ones.
        aggiungi(out, std::vector<Nodo>(nodi.begin(), nodi.begin() + qsizetype(where) + 1));
        out.push_back(spazioNodo);
        size_t da = where + 1, a = group;
        while (da < a && spazio(nodi[da]))
            ++da;
        while (a > da && spazio(nodi[a - 1]))
            --a;
        Nodo condizione = tokenNodo(Token::Simbolo, "(");
        condizione.gruppo = true;
        condizione.figli.assign(nodi.begin() + qsizetype(da), nodi.begin() + qsizetype(a));
        out.push_back(std::move(condizione));
        out.push_back(spazioNodo);
        out.push_back(tokenNodo(Token::Ident, "AND"));
        out.push_back(spazioNodo);
    } else {
        size_t a = group;
        while (a > 0 && spazio(nodi[a - 1]))
            --a;
        aggiungi(out, std::vector<Nodo>(nodi.begin(), nodi.begin() + qsizetype(a)));
        out.push_back(spazioNodo);
        out.push_back(tokenNodo(Token::Ident, "WHERE"));
        out.push_back(spazioNodo);
    }
    aggiungi(out, congiunzione(spostati));
    out.push_back(spazioNodo);
    // GROUP BY as it stands, then what stays of the HAVING, then the rest.
    size_t a = having;
    while (a > group && spazio(nodi[a - 1]))
        --a;
    aggiungi(out, std::vector<Nodo>(nodi.begin() + qsizetype(group), nodi.begin() + qsizetype(a)));
    if (!tenuti.empty()) {
        out.push_back(spazioNodo);
        out.push_back(nodi[having]);
        out.push_back(spazioNodo);
        aggiungi(out, congiunzione(tenuti));
    }
    if (fine < nodi.size()) {
        out.push_back(spazioNodo);
        size_t da = fine;
        aggiungi(out, std::vector<Nodo>(nodi.begin() + qsizetype(da), nodi.end()));
    }
    nodi = std::move(out);
}

} // namespace sqldialetto
