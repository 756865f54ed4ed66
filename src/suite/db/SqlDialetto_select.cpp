/*
 * Works out what a translated SELECT returns. istanzeFrom collects the tables of the FROM with
 * their aliases, and elencoSelect uses them to expand stars into named columns through
 * espandiStella. It also keeps the origin of each plain column and the names of numeric aggregates
 * in `risultato`, decides whether the rows can be updated, and may append hidden key columns.
 * traduciCompleto hands SQL Server and generic ODBC texts back untouched; any other text is
 * tokenized, built into a tree and passed to `sequenza`.
 */
#include "suite/db/SqlDialetto.h"
#include "suite/db/SqlDialetto_p.h"

#include <QRegularExpression>

namespace sqldialetto {

namespace {

// True for a plain identifier that is not a keyword ending a `&` operand, or for a quoted
// identifier: what may stand as a table or column name.
bool nome(const Elem &e)
{
    return e.tipo == Elem::Tok
           && ((e.tok.tipo == Token::Ident && !confineConcatenazione(e))
               || e.tok.tipo == Token::IdentQuotato);
}

// A call of sum, avg or count, as translated.
bool aggregatoNumerico(const QString &testo)
{
    // Built once. It matches text that opens with sum, avg or count and then "(", in any case and
    // with blanks between: "Sum (x)" matches, "max(x)" does not.
    static const QRegularExpression chiamata(QStringLiteral("^\\s*(sum|avg|count)\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    return chiamata.match(testo).hasMatch();
}

} // namespace

// Collects the tables of a FROM clause (with their aliases), looking into parenthesised joins.
void Traduttore::istanzeFrom(const std::vector<Nodo> &nodi, size_t da, bool esterna,
                             QList<SqlDialetto::Istanza> &out)
{
    // AttesaTabella waits for a table or a parenthesised group, DopoTabella takes an alias or ON,
    // and Condizione ignores everything until the next JOIN or comma.
    enum Stato
    {
        AttesaTabella,
        DopoTabella,
        Condizione,
    } stato = AttesaTabella;
    bool attesaAlias = false;
    for (size_t i = da; i < nodi.size(); ++i) {
        const Nodo &n = nodi[i];
        if (!n.gruppo && n.tok.tipo == Token::Spazio)
            continue;
        // Only the outermost call stops at these keywords; a nested group is read to its end.
        if (esterna && !n.gruppo
            && paroleChiave(n.tok, {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "LIMIT"}))
            return;
        // A JOIN or a comma always starts a new table, whatever state the scan was in.
        if (!n.gruppo && (n.tok.is("JOIN") || n.tok.simbolo(","))) {
            stato = AttesaTabella;
            attesaAlias = false;
            continue;
        }
        switch (stato) {
        case AttesaTabella:
            if (n.gruppo) {
                // A subquery gets an instance with empty name and table, so elencoSelect's lookup
                // by name never picks it.
                if (primoNonSpazio(n.figli, "SELECT"))
                    out.append({QString(), QString()});
                else
                    istanzeFrom(n.figli, 0, false, out);
                stato = DopoTabella;
            } else if (n.tok.tipo == Token::Ident || n.tok.tipo == Token::IdentQuotato) {
                const QString nome = nomeSenzaDelimitatori(n.tok);
                // The alias starts as the table's own name.
                out.append({nome, nome});
                stato = DopoTabella;
            }
            break;
        case DopoTabella:
            if (n.gruppo)
                break;
            if (n.tok.is("ON")) {
                stato = Condizione;
            } else if (n.tok.is("AS")) {
                attesaAlias = true;
            } else if ((n.tok.tipo == Token::Ident && !nonAlias(n.tok))
                       || n.tok.tipo == Token::IdentQuotato) {
                // An alias renames the last instance: "Clienti C" gives the instance {C, Clienti}.
                if (!out.isEmpty())
                    out.back().nome = nomeSenzaDelimitatori(n.tok);
                attesaAlias = false;
            }
            break;
        case Condizione:
            break;
        }
        (void)attesaAlias;
    }
}

// "Cliente" stays as it is, while "Data ordine" is quoted for its blank. isLetterOrNumber also
// accepts non-ASCII letters.
QString nomeSql(const QString &nome)
{
    for (QChar c : nome) {
        if (!c.isLetterOrNumber() && c != u'_')
            return quotato(nome);
    }
    return nome;
}

QString Traduttore::espandiStella(const SqlDialetto::Istanza &ist, bool esterna)
{
    const auto inf = info(ist.tabella);
    // An empty result tells callers to leave the star as written.
    if (!inf || inf->colonne.isEmpty())
        return QString();
    QStringList parti;
    for (const QString &c : inf->colonne) {
        // Each column is named "alias.col", so columns of several tables with the same name do not
        // collide; origins are keyed in lowercase.
        const QString risultato = ist.nome + u'.' + c;
        parti.append(nomeSql(ist.nome) + u'.' + nomeSql(c) + QStringLiteral(" AS ")
                     + quotato(risultato));
        if (esterna)
            this->risultato.origini.insert(risultato.toLower(), {ist.nome, c});
    }
    return parti.join(QStringLiteral(", "));
}

// The select list: stars expanded, "T.col" named as such, the origin of each plain column kept.
void Traduttore::elencoSelect(std::vector<Elem> &el, size_t inizio,
                              const QList<SqlDialetto::Istanza> &istanze, bool esterna)
{
    auto istanza = [&](const QString &n) -> const SqlDialetto::Istanza * {
        for (const SqlDialetto::Istanza &i : istanze) {
            if (!i.nome.isEmpty() && i.nome.compare(n, Qt::CaseInsensitive) == 0)
                return &i;
        }
        return nullptr;
    };
    // `inizio` is the SELECT element; the list starts after blanks, DISTINCT and ALL.
    size_t i = inizio + 1;
    bool aggiornabile = true;
    while (i < el.size() && (el[i].spazio() || el[i].is("DISTINCT") || el[i].is("ALL")))
        ++i;
    size_t fine = i;
    // `fine` is the index of FROM, or el.size() when there is none.
    while (fine < el.size() && !el[fine].is("FROM"))
        ++fine;
    // The whole text is checked, past FROM too: a GROUP, HAVING, UNION or DISTINCT anywhere makes
    // the result not updatable.
    for (const Elem &e : el) {
        if (e.is("GROUP") || e.is("HAVING") || e.is("UNION") || e.is("DISTINCT"))
            aggiornabile = false;
    }
    // An aggregate without GROUP BY gives one row that no base row stands behind (and
    // PostgreSQL refuses the hidden key columns beside it).
    static const QRegularExpression aggregato(
        QStringLiteral(R"(^\s*(count|sum|min|max|avg|first|last|stdevp?|varp?)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    for (size_t k = i; k < fine && aggiornabile; ++k) {
        const Elem &e = el[k];
        // A name token followed by a group that opens with "(" is tested as a call: "Sum" with
        // "(x)" is tested as "Sum(".
        const QString testo = e.tipo == Elem::Espr ? e.testo : e.tok.testo + u'(';
        const bool chiamata =
            e.tipo == Elem::Espr
            || (k + 1 < fine && el[k + 1].tipo == Elem::Espr && el[k + 1].testo.startsWith(u'('));
        if (chiamata && aggregato.match(testo).hasMatch())
            aggiornabile = false;
    }

    std::vector<std::pair<size_t, size_t>> voci;
    size_t da = i;
    // k reaches `fine` so that the last item is closed too. Each item is a half-open range with
    // its blanks trimmed: "a , b" gives two ranges of one element.
    for (size_t k = i; k <= fine; ++k) {
        if (k == fine || el[k].simbolo(",")) {
            size_t a = da, b = k;
            while (a < b && el[a].spazio())
                ++a;
            while (b > a && el[b - 1].spazio())
                --b;
            voci.emplace_back(a, b);
            da = k + 1;
        }
    }

    if (esterna) {
        risultato.istanze = istanze;
        risultato.aggiornabile = aggiornabile && !istanze.isEmpty();
    }
    // Keys go at the end of the last item, so the earlier ranges in `voci` stay valid. A SQLite
    // table that has no key and is not a view uses rowid.
    if (esterna && m_opzioni.chiaviNascoste && risultato.aggiornabile && !voci.empty()) {
        QString chiavi;
        for (const SqlDialetto::Istanza &ist : istanze) {
            const auto inf = info(ist.tabella);
            if (!inf)
                continue;
            QStringList chiave = inf->chiave;
            if (chiave.isEmpty() && !inf->vista && m_tipo == TipoDb::SQLite)
                chiave = {QStringLiteral("rowid")};
            for (const QString &c : chiave)
                chiavi += QStringLiteral(", ") + nomeSql(ist.nome) + u'.' + nomeSql(c)
                          + QStringLiteral(" AS ")
                          + quotato(SqlDialetto::prefissoChiave() + ist.nome + u'.' + c);
        }
        if (!chiavi.isEmpty())
            el.insert(el.begin() + qsizetype(voci.back().second), espressione(chiavi));
    }

    // Items are visited backward, so replacing one item's elements with a single expression leaves
    // the indices of the items still to visit unchanged.
    for (auto v = voci.rbegin(); v != voci.rend(); ++v) {
        const size_t a = v->first, n = v->second - v->first;
        QString testo;
        // A bare star is expanded only when there are several tables. If any one of them cannot be
        // expanded, the star is kept as written.
        if (n == 1 && el[a].simbolo("*") && istanze.size() > 1) {
            QStringList parti;
            for (const SqlDialetto::Istanza &ist : istanze) {
                const QString p = espandiStella(ist, esterna);
                if (p.isEmpty()) {
                    parti.clear();
                    break;
                }
                parti.append(p);
            }
            testo = parti.join(QStringLiteral(", "));
        } else if (n == 3 && nome(el[a]) && el[a + 1].simbolo(".") && el[a + 2].simbolo("*")) {
            if (const auto *ist = istanza(nomeSenzaDelimitatori(el[a].tok)))
                testo = espandiStella({nomeSenzaDelimitatori(el[a].tok), ist->tabella}, esterna);
        } else if (n == 3 && nome(el[a]) && el[a + 1].simbolo(".") && nome(el[a + 2])) {
            const QString t = nomeSenzaDelimitatori(el[a].tok);
            const QString c = nomeSenzaDelimitatori(el[a + 2].tok);
            if (istanza(t)) {
                testo = unisci(el, a, a + 3) + QStringLiteral(" AS ") + quotato(t + u'.' + c);
                if (esterna)
                    risultato.origini.insert((t + u'.' + c).toLower(), {t, c});
            }
        } else if (esterna) {
            // col, col AS name, T.col AS name: the origin of a plain column reference
            std::vector<const Elem *> p;
            for (size_t k = a; k < a + n; ++k) {
                if (!el[k].spazio())
                    p.push_back(&el[k]);
            }
            const size_t m = p.size();
            // "Prezzo AS P" gives three non-blank elements with an alias. The reference itself is
            // then one name, or name, point, name.
            const bool conAlias = m >= 3 && p[m - 2]->is("AS") && nome(*p[m - 1]);
            const size_t lungRif = conAlias ? m - 2 : m;
            QString t, c;
            if (lungRif == 1 && nome(*p[0])) {
                c = nomeSenzaDelimitatori(p[0]->tok);
            } else if (lungRif == 3 && nome(*p[0]) && p[1]->simbolo(".") && nome(*p[2])) {
                t = nomeSenzaDelimitatori(p[0]->tok);
                c = nomeSenzaDelimitatori(p[2]->tok);
            }
            // A column without a table is recorded with an empty table name.
            if (!c.isEmpty() && (t.isEmpty() || istanza(t))) {
                const QString risultatoNome = conAlias ? nomeSenzaDelimitatori(p[m - 1]->tok) : c;
                risultato.origini.insert(risultatoNome.toLower(), {t, c});
            }
            // sum(...) AS name, the call as one expression or as its name and its group
            const bool aggregato =
                conAlias
                && ((m == 3 && p[0]->tipo == Elem::Espr && aggregatoNumerico(p[0]->testo))
                    || (m == 4 && p[0]->tipo == Elem::Tok && p[1]->tipo == Elem::Espr
                        && p[1]->testo.startsWith(u'(')
                        && aggregatoNumerico(p[0]->tok.testo + u'(')));
            if (aggregato)
                risultato.numerici.insert(nomeSenzaDelimitatori(p[m - 1]->tok).toLower());
        }
        // An empty `testo` leaves the item's elements untouched.
        if (!testo.isEmpty()) {
            el.erase(el.begin() + qsizetype(a), el.begin() + qsizetype(a + n));
            el.insert(el.begin() + qsizetype(a), espressione(testo));
        }
    }
}

} // namespace sqldialetto

using namespace sqldialetto;

SqlDialetto::Traduzione SqlDialetto::traduciCompleto(const QString &sql, TipoDb tipo,
                                                     const InfoTabelle &info,
                                                     const Opzioni &opzioni)
{
    Traduttore tr(tipo, info, opzioni);
    // For these servers only `sql` is set; instances and origins stay empty.
    if (tipo == TipoDb::SqlServer || tipo == TipoDb::AltroOdbc) {
        // Servers other than PostgreSQL receive the text as the program writes it.
        tr.risultato.sql = sql;
        return tr.risultato;
    }
    tr.risultato.sql = tr.sequenza(albero(tokenizza(sql)), true);
    return tr.risultato;
}

QString SqlDialetto::traduci(const QString &sql, TipoDb tipo, const InfoTabelle &info)
{
    // Uses default options and keeps only the text.
    return traduciCompleto(sql, tipo, info, Opzioni{}).sql;
}
