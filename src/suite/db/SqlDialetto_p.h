#pragma once

// Inside of the dialect translator: the tokens of an SQL text and their tree by parentheses.

#include "suite/db/SqlDialetto.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace sqldialetto {

struct Token
{
    enum Tipo
    {
        Spazio,
        Ident,        // a name or a keyword; may end in "$" (Left$)
        IdentQuotato, // "name" or [name], kept with its delimiters in testo
        Stringa,      // 'text', kept with its quotes in testo
        Numero,
        Data,    // #...# holding a date; the value in data
        Simbolo, // operators and punctuation: ( ) , . * & = <> <= >= ...
    };
    Tipo tipo = Simbolo;
    QString testo;
    QDateTime data;

    bool is(const char *parola) const
    {
        return tipo == Ident && testo.compare(QLatin1String(parola), Qt::CaseInsensitive) == 0;
    }
    bool simbolo(const char *s) const { return tipo == Simbolo && testo == QLatin1String(s); }
};

/// A token, or a parenthesised group holding the nodes between "(" and ")".
struct Nodo
{
    Token tok;
    bool gruppo = false;
    bool chiuso = true; // false for a group whose ")" is missing
    std::vector<Nodo> figli;
};

std::vector<Token> tokenizza(const QString &sql);

// The tokenizer's rules, for the scanners that do without tokens.
bool inizioNome(QChar c);
bool dentroNome(QChar c);
/// The index past a delimited run (quotes doubled inside) that opens at s[i].
qsizetype fineDelimitata(const QString &s, qsizetype i, QChar chiusura);
/// The index past the number that starts at s[i] (digits, a decimal point, an exponent).
qsizetype fineNumero(const QString &s, qsizetype i);
/// The date of a legacy literal "#...#" that opens at s[i], and the index past it in fine.
std::optional<QDateTime> dataDelimitata(const QString &s, qsizetype i, qsizetype &fine);
std::vector<Nodo> albero(const std::vector<Token> &token);

/// The text of a quoted identifier or of a name, without delimiters.
QString nomeSenzaDelimitatori(const Token &t);
/// The text of a string literal without quotes, with '' read as '.
QString testoStringa(const Token &t);
/// A string literal for the text, quotes doubled.
QString stringaSql(const QString &testo);

// The translation at one level of parentheses works on these elements.
/// An element of the text at one level of parentheses: a token, or an already translated expression
/// (a group or a function call).
struct Elem
{
    enum Tipo
    {
        Tok,
        Espr,
    };
    Tipo tipo = Tok;
    Token tok;
    QString testo;

    bool spazio() const { return tipo == Tok && tok.tipo == Token::Spazio; }
    bool is(const char *parola) const { return tipo == Tok && tok.is(parola); }
    bool simbolo(const char *s) const { return tipo == Tok && tok.simbolo(s); }
};

inline Elem espressione(QString testo)
{
    Elem e;
    e.tipo = Elem::Espr;
    e.testo = std::move(testo);
    return e;
}

bool paroleChiave(const Token &t, std::initializer_list<const char *> parole);
/// Whether a word is one of the keywords, in any letter case.
bool unaDi(QStringView parola, std::initializer_list<const char *> parole);
/// True for the operators and keywords that end an operand of `&`.
bool confineConcatenazione(const Elem &e);
/// True for the keywords that cannot be a table's alias.
bool nonAlias(const Token &t);
bool primoNonSpazio(const std::vector<Nodo> &nodi, const char *parola);
QString unisci(const std::vector<Elem> &el, size_t da = 0, size_t a = size_t(-1));
/// A name in double quotes, quotes doubled.
QString quotato(const QString &nome);
/// The name as it can stand in the text: quoted only when it needs to be.
QString nomeSql(const QString &nome);

class Traduttore
{
public:
    Traduttore(TipoDb tipo, const SqlDialetto::InfoTabelle &info, const SqlDialetto::Opzioni &opz)
        : m_tipo(tipo)
        , m_info(info)
        , m_opzioni(opz)
    {}

    QString sequenza(const std::vector<Nodo> &nodi, bool esterna);
    SqlDialetto::Traduzione risultato;

private:
    std::optional<SqlDialetto::InfoTabella> info(const QString &tabella);
    void istanzeFrom(const std::vector<Nodo> &nodi, size_t da, bool esterna,
                     QList<SqlDialetto::Istanza> &out);
    /// Moves the HAVING conditions that hold alike for a whole group into the WHERE.
    void spostaHaving(std::vector<Nodo> &nodi, const QList<SqlDialetto::Istanza> &istanze);
    std::vector<Elem> elementi(const std::vector<Nodo> &nodi);
    Elem chiamata(const QString &nome, const Nodo &gruppo);
    Elem token(const std::vector<Nodo> &nodi, size_t i);
    void concatenazioni(std::vector<Elem> &el);
    void modelliLike(std::vector<Elem> &el);
    QString estraiTop(std::vector<Elem> &el, size_t inizio);
    void elencoSelect(std::vector<Elem> &el, size_t inizio,
                      const QList<SqlDialetto::Istanza> &istanze, bool esterna);
    QString espandiStella(const SqlDialetto::Istanza &ist, bool esterna);

    TipoDb m_tipo;
    const SqlDialetto::InfoTabelle &m_info;
    SqlDialetto::Opzioni m_opzioni;
    QHash<QString, std::optional<SqlDialetto::InfoTabella>> m_cache;
};

} // namespace sqldialetto
