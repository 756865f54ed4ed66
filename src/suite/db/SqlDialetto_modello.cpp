#include "suite/db/SqlDialetto.h"
#include "suite/db/SqlDialetto_p.h"

#include <algorithm>
#include <cstring>
#include <optional>

// The shape of a text is taken in one pass over its characters, with the tokenizer's rules but
// without building tokens: it runs at every opening of a statement.

namespace {

// Where a literal stands, as far as a parameter may take its place.
enum class Clausola
{
    Libera,   // conditions, assignments, values: a parameter means the same
    Bloccata, // select list, ORDER BY, GROUP BY, TOP and the like: the text is kept
};

// One level of parentheses.
struct Livello
{
    Clausola clausola = Clausola::Libera;
    bool inChiamata = false; // inside the arguments of a function call
};

enum class Tipo
{
    Nessuno,
    Ident,
    Letterale,
    Simbolo,
};

using sqldialetto::dentroNome;
using sqldialetto::inizioNome;

using sqldialetto::unaDi;

// Keywords that a parenthesised group may follow without being a function call.
bool parolaFunzioneNo(QStringView t)
{
    return unaDi(t, {"IN",     "VALUES", "AND",  "OR",   "NOT",  "ON",     "WHERE",
                     "EXISTS", "FROM",   "JOIN", "AS",   "SET",  "HAVING", "BY",
                     "THEN",   "ELSE",   "WHEN", "CASE", "IS",   "LIKE",   "SELECT",
                     "INTO",   "UNION",  "ALL",  "ANY",  "SOME", "BETWEEN"});
}

// The clause that a keyword opens, as far as literals go; nothing for any other word. Most words
// are names: the length and the first letter tell them apart before any comparison.
std::optional<Clausola> clausolaDi(QStringView p)
{
    const auto e = [p](const char *chiave) {
        return p.compare(QLatin1StringView(chiave), Qt::CaseInsensitive) == 0;
    };
    const char16_t primo = p.front().unicode() | 0x20;
    switch (p.size()) {
    case 2:
        if (primo == u'o' && e("ON"))
            return Clausola::Libera;
        break;
    case 3:
        if (primo == u't' && e("TOP"))
            return Clausola::Bloccata;
        if (primo == u's' && e("SET"))
            return Clausola::Libera;
        break;
    case 4:
        if ((primo == u'f' && e("FROM")) || (primo == u'j' && e("JOIN")))
            return Clausola::Bloccata;
        break;
    case 5:
        if ((primo == u'o' && e("ORDER")) || (primo == u'g' && e("GROUP"))
            || (primo == u'l' && e("LIMIT")))
            return Clausola::Bloccata;
        if (primo == u'w' && e("WHERE"))
            return Clausola::Libera;
        break;
    case 6:
        if (primo == u's' && e("SELECT"))
            return Clausola::Bloccata;
        if ((primo == u'h' && e("HAVING")) || (primo == u'v' && e("VALUES")))
            return Clausola::Libera;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The state of a scan before a literal, from which a text that begins alike is scanned on.
struct Punto
{
    qsizetype pos = 0;
    qsizetype visto = 0; // the last character the scan had read
    std::vector<Livello> livelli;
    Tipo prec = Tipo::Nessuno;
    qsizetype precInizio = 0;
    qsizetype precLung = 0;
    qsizetype copiato = 0;
    qsizetype lungTesto = 0;
    qsizetype nValori = 0;
};

class Scansione
{
public:
    Scansione(const QString &s, TipoDb tipo)
        : m_s(s)
        , m_tipo(tipo)
    {}

    bool esegui(); // false when the text already holds a "?"
    /// Goes on from the state of an earlier scan of a text with the same characters up to past
    /// `p.visto`, whose result was `prima`.
    bool riprendi(const Punto &p, const SqlDialetto::Modello &prima);
    QString testo;
    QList<QVariant> valori;
    /// Where the states before each literal are kept, when they are.
    std::vector<Punto> *punti = nullptr;

private:
    qsizetype saltaSpazi(qsizetype i) const
    {
        while (i < m_s.size() && m_s[i].isSpace())
            ++i;
        return i;
    }
    // Whether the first word from i is SELECT.
    bool iniziaConSelect(qsizetype i);
    void letterale(qsizetype inizio, qsizetype fine, QVariant valore);
    bool scorri(qsizetype i);
    void vede(qsizetype k) { m_visto = std::max(m_visto, k); }
    void segnaPunto(qsizetype i);

    const QString &m_s;
    TipoDb m_tipo;
    std::vector<Livello> m_livelli;
    Tipo m_prec = Tipo::Nessuno; // the last token that is not a blank
    QStringView m_precTesto;
    qsizetype m_copiato = 0; // the text up to here is in `testo`
    qsizetype m_visto = 0;   // the last character read so far, lookahead included
};

// dentroNome, with the ASCII characters told inline: names are most of a text.
bool carattereNome(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
               || u == u'_' || u == u'$';
    return dentroNome(c);
}

bool Scansione::iniziaConSelect(qsizetype i)
{
    i = saltaSpazi(i);
    qsizetype j = i;
    while (j < m_s.size() && carattereNome(m_s[j]))
        ++j;
    vede(j);
    return j > i && inizioNome(m_s[i])
           && QStringView(m_s).mid(i, j - i).compare(u"SELECT", Qt::CaseInsensitive) == 0;
}

void Scansione::letterale(qsizetype inizio, qsizetype fine, QVariant valore)
{
    const Livello &l = m_livelli.back();
    bool libero = l.clausola == Clausola::Libera && !l.inChiamata;
    if (libero && (m_prec == Tipo::Ident || m_prec == Tipo::Simbolo))
        libero = !unaDi(m_precTesto, {"TOP", "LIKE", "ESCAPE"}) && m_precTesto != u"&"
                 && m_precTesto != u"." && m_precTesto != u"-" && m_precTesto != u"+";
    // The operand of a `&` that follows is rewritten with the literal.
    const qsizetype dopo = saltaSpazi(fine);
    vede(dopo);
    if (libero && dopo < m_s.size() && m_s[dopo] == u'&')
        libero = false;
    if (libero) {
        // The text is copied in runs, from the end of the last literal taken out to this one.
        if (valori.isEmpty()) {
            testo.reserve(m_s.size());
            valori.reserve(8);
        }
        testo += QStringView(m_s).mid(m_copiato, inizio - m_copiato);
        testo += u'?';
        m_copiato = fine;
        valori.append(std::move(valore));
    }
    m_prec = Tipo::Letterale;
    m_precTesto = QStringView(m_s).mid(inizio, fine - inizio);
}

void Scansione::segnaPunto(qsizetype i)
{
    Punto p;
    p.pos = i;
    p.visto = m_visto;
    p.livelli = m_livelli;
    p.prec = m_prec;
    p.precInizio = m_precTesto.isEmpty() ? 0 : m_precTesto.data() - m_s.constData();
    p.precLung = m_precTesto.size();
    p.copiato = m_copiato;
    p.lungTesto = testo.size();
    p.nValori = valori.size();
    punti->push_back(std::move(p));
}

bool Scansione::esegui()
{
    m_livelli.push_back({iniziaConSelect(0) ? Clausola::Bloccata : Clausola::Libera, false});
    return scorri(0);
}

bool Scansione::riprendi(const Punto &p, const SqlDialetto::Modello &prima)
{
    m_livelli = p.livelli;
    m_prec = p.prec;
    m_precTesto = QStringView(m_s).mid(p.precInizio, p.precLung);
    m_copiato = p.copiato;
    m_visto = p.visto;
    if (p.nValori > 0) {
        testo.reserve(m_s.size());
        testo.append(QStringView(prima.testo).left(p.lungTesto));
        // Room for as many literals as the earlier text had, and a few more.
        valori.reserve(prima.valori.size() + 4);
        for (qsizetype k = 0; k < p.nValori; ++k)
            valori.append(prima.valori[k]);
    }
    return scorri(p.pos);
}

bool Scansione::scorri(qsizetype i)
{
    const qsizetype n = m_s.size();
    while (i < n) {
        const QChar c = m_s[i];
        if (punti
            && (c == u'\'' || c == u'#' || c.isDigit()
                || (c == u'.' && i + 1 < n && m_s[i + 1].isDigit())))
            segnaPunto(i);
        // What any token reads past its end: an operator's second character, the digit after a
        // point; lookahead further on (a number's exponent) is marked where it is made. No more:
        // a literal whose next character parts two texts is scanned on from its own start.
        vede(i + 1);
        if (c.isSpace()) {
            i = saltaSpazi(i);
        } else if (c == u'\'') {
            const qsizetype j = sqldialetto::fineDelimitata(m_s, i, u'\'');
            vede(j + 1);
            sqldialetto::Token t{sqldialetto::Token::Stringa, m_s.mid(i, j - i), {}};
            letterale(i, j, QVariant(sqldialetto::testoStringa(t)));
            i = j;
        } else if (c == u'"' || c == u'[') {
            const qsizetype j = sqldialetto::fineDelimitata(m_s, i, c == u'"' ? u'"' : u']');
            vede(j + 1);
            m_prec = Tipo::Ident;
            m_precTesto = {};
            i = j;
        } else if (c == u'#') {
            qsizetype fine = 0;
            if (const auto data = sqldialetto::dataDelimitata(m_s, i, fine)) {
                vede(fine);
                QVariant v =
                    m_tipo == TipoDb::PostgreSQL
                        ? QVariant(*data)
                        : QVariant(SqlDialetto::letteraleData(*data, m_tipo).mid(1).chopped(1));
                letterale(i, fine, std::move(v));
                i = fine;
            } else {
                // The search for the closing "#" read up to it, or to the end.
                const qsizetype chiusa = m_s.indexOf(u'#', i + 1);
                vede(chiusa > i ? chiusa : n);
                m_prec = Tipo::Simbolo;
                m_precTesto = QStringView(m_s).mid(i, 1);
                ++i;
            }
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && m_s[i + 1].isDigit())) {
            const qsizetype j = sqldialetto::fineNumero(m_s, i);
            vede(j + 2);
            const QStringView numero = QStringView(m_s).mid(i, j - i);
            bool ok = false;
            const qlonglong intero = numero.toLongLong(&ok);
            letterale(i, j, ok ? QVariant(intero) : QVariant(numero.toDouble()));
            i = j;
        } else if (inizioNome(c)) {
            qsizetype j = i + 1;
            while (j < n && carattereNome(m_s[j]))
                ++j;
            vede(j);
            const QStringView parola = QStringView(m_s).mid(i, j - i);
            if (const std::optional<Clausola> nuova = clausolaDi(parola))
                m_livelli.back().clausola = *nuova;
            m_prec = Tipo::Ident;
            m_precTesto = parola;
            i = j;
        } else if (c == u'(') {
            const bool chiamata =
                m_prec == Tipo::Ident && !m_precTesto.isEmpty() && !parolaFunzioneNo(m_precTesto);
            const Livello &sopra = m_livelli.back();
            m_livelli.push_back({iniziaConSelect(i + 1) ? Clausola::Bloccata : sopra.clausola,
                                 sopra.inChiamata || chiamata});
            m_prec = Tipo::Nessuno;
            ++i;
        } else if (c == u')' && m_livelli.size() > 1) {
            m_livelli.pop_back();
            m_prec = Tipo::Nessuno;
            ++i;
        } else {
            if (c == u'?')
                return false;
            // The operators of two characters: <>, <=, >=, !=, ||.
            const char16_t a = c.unicode();
            const char16_t b = i + 1 < n ? m_s[i + 1].unicode() : u'\0';
            const bool doppio = (a == u'<' && (b == u'>' || b == u'=')) || (a == u'>' && b == u'=')
                                || (a == u'!' && b == u'=') || (a == u'|' && b == u'|');
            const qsizetype j = doppio ? i + 2 : i + 1;
            m_prec = Tipo::Simbolo;
            m_precTesto = QStringView(m_s).mid(i, j - i);
            i = j;
        }
    }
    if (!valori.isEmpty())
        testo += QStringView(m_s).mid(m_copiato);
    return true;
}

} // namespace

bool sqldialetto::unaDi(QStringView parola, std::initializer_list<const char *> parole)
{
    if (parola.isEmpty())
        return false;
    // Most words are names that differ from every keyword in their first letter or length: only
    // a word of a keyword's first letter and length is compared.
    const char16_t primo = parola.front().unicode() | 0x20;
    for (const char *p : parole) {
        if ((char16_t(uchar(p[0])) | 0x20) != primo)
            continue;
        const QLatin1StringView chiave(p);
        if (chiave.size() == parola.size() && parola.compare(chiave, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

SqlDialetto::Modello SqlDialetto::modello(const QString &sql, TipoDb tipo)
{
    Scansione s(sql, tipo);
    if (!s.esegui() || s.valori.isEmpty())
        return {sql, {}};
    return {std::move(s.testo), std::move(s.valori)};
}

struct ScansioniSql::Voce
{
    QString testo;
    SqlDialetto::Modello modello; // the scan's own result: the text and its literals
    std::vector<Punto> punti;
    Tenuta tenuta;
};

namespace {

// The characters of a text that pick the earlier text it is compared with.
constexpr qsizetype LungChiave = 64;
// The earlier texts kept (all forgotten at once past the limit).
constexpr qsizetype LimiteVoci = 128;

// The characters two texts share from the start, compared a block at a time.
qsizetype inizioComune(const QString &a, const QString &b)
{
    constexpr qsizetype Blocco = 32;
    const qsizetype fine = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    qsizetype i = 0;
    while (i + Blocco <= fine && std::memcmp(pa + i, pb + i, Blocco * sizeof(QChar)) == 0)
        i += Blocco;
    while (i < fine && pa[i] == pb[i])
        ++i;
    return i;
}

} // namespace

ScansioniSql::ScansioniSql() = default;
ScansioniSql::~ScansioniSql() = default;

void ScansioniSql::svuota()
{
    m_voci.clear();
}

ScansioniSql::Forma ScansioniSql::forma(const QString &sql, TipoDb tipo)
{
    const QString chiave = sql.left(LungChiave);
    const auto it = m_voci.find(chiave);
    Voce *prima = it != m_voci.end() ? it->get() : nullptr;
    Scansione s(sql, tipo);
    std::vector<Punto> nuovi;
    s.punti = &nuovi;
    size_t tenuti = 0;    // the earlier text's points that hold for this one
    qsizetype uguali = 0; // the characters of the shape that are the earlier shape's by the scan
    bool ok = false;
    bool ripresa = false;
    if (prima) {
        const qsizetype comuni = inizioComune(sql, prima->testo);
        if (comuni == sql.size() && comuni == prima->testo.size())
            return {prima->modello, &prima->tenuta, true};
        for (auto p = prima->punti.crbegin(); p != prima->punti.crend(); ++p) {
            if (p->visto < comuni) {
                tenuti = size_t(prima->punti.crend() - p - 1);
                // The shape up to the last literal taken out is the earlier one's, and so are
                // the characters from there to the point, copied as they are.
                uguali = p->lungTesto + (p->pos - p->copiato);
                ok = s.riprendi(*p, prima->modello);
                ripresa = true;
                break;
            }
        }
    }
    if (!ripresa)
        ok = s.esegui();
    if (!ok)
        return {{sql, {}}, nullptr, false}; // the earlier text stays the one compared with
    SqlDialetto::Modello m;
    if (s.valori.isEmpty())
        m = {sql, {}};
    else
        m = {std::move(s.testo), std::move(s.valori)};
    if (!prima) {
        if (m_voci.size() >= LimiteVoci)
            m_voci.clear();
        prima = m_voci.insert(chiave, std::make_shared<Voce>())->get();
    } else {
        const QString &forma = prima->modello.testo;
        const bool stessa =
            m.testo.size() == forma.size()
            && QStringView(m.testo).sliced(uguali) == QStringView(forma).sliced(uguali);
        Q_ASSERT(stessa == (m.testo == forma));
        if (stessa)
            m.testo = forma; // one copy of the shape's text
        else
            prima->tenuta = {};
    }
    prima->punti.erase(prima->punti.begin() + qsizetype(tenuti), prima->punti.end());
    prima->punti.insert(prima->punti.end(), std::make_move_iterator(nuovi.begin()),
                        std::make_move_iterator(nuovi.end()));
    prima->testo = sql;
    prima->modello = std::move(m);
    return {prima->modello, &prima->tenuta, false};
}
