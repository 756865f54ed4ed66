#include "suite/db/CriterioRs.h"

#include "runtime/VbError.h"
#include "suite/db/ErroriDb.h"
#include "suite/db/SqlDialetto_p.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

using sqldialetto::Token;

struct CriterioRs::Nodo
{
    enum Tipo
    {
        Or,
        And,
        Not,
        Confronto,
        ENull,
        Like,
        Campo,
        Letterale,
    };
    Tipo tipo = Letterale;
    QString operatore;
    bool negato = false;
    int colonna = -1;
    Variant valore;
    QRegularExpression modello;
    std::vector<std::unique_ptr<Nodo>> figli;
};

namespace {

using Nodo = CriterioRs::Nodo;
using Esito = std::optional<bool>; // nullopt: unknown, as a comparison with Null

constexpr long ErrSintassi = 3075;

class Lettore
{
public:
    Lettore(const QString &testo, const CriterioRs::Risolvi &risolvi)
        : m_testo(testo)
        , m_risolvi(risolvi)
    {
        for (Token &t : sqldialetto::tokenizza(testo)) {
            if (t.tipo != Token::Spazio)
                m_token.push_back(std::move(t));
        }
    }

    std::unique_ptr<Nodo> leggi()
    {
        auto n = oppure();
        if (m_i < m_token.size())
            errore();
        return n;
    }

private:
    [[noreturn]] void errore() const
    {
        throw VbError(ErrSintassi,
                      QStringLiteral("Errore di sintassi nel criterio di ricerca: ") + m_testo,
                      QStringLiteral("GestRecordset"));
    }
    const Token *corrente() const { return m_i < m_token.size() ? &m_token[m_i] : nullptr; }
    bool parola(const char *p)
    {
        if (corrente() && corrente()->is(p)) {
            ++m_i;
            return true;
        }
        return false;
    }
    const Token &prendi()
    {
        if (!corrente())
            errore();
        return m_token[m_i++];
    }

    std::unique_ptr<Nodo> binario(Nodo::Tipo tipo, const char *op,
                                  std::unique_ptr<Nodo> (Lettore::*sotto)())
    {
        auto sinistra = (this->*sotto)();
        while (parola(op)) {
            auto n = std::make_unique<Nodo>();
            n->tipo = tipo;
            n->figli.push_back(std::move(sinistra));
            n->figli.push_back((this->*sotto)());
            sinistra = std::move(n);
        }
        return sinistra;
    }
    std::unique_ptr<Nodo> oppure() { return binario(Nodo::Or, "OR", &Lettore::e); }
    std::unique_ptr<Nodo> e() { return binario(Nodo::And, "AND", &Lettore::non); }

    std::unique_ptr<Nodo> non()
    {
        if (parola("NOT")) {
            auto n = std::make_unique<Nodo>();
            n->tipo = Nodo::Not;
            n->figli.push_back(non());
            return n;
        }
        if (corrente() && corrente()->simbolo("(")) {
            ++m_i;
            auto n = oppure();
            if (!corrente() || !corrente()->simbolo(")"))
                errore();
            ++m_i;
            return n;
        }
        return confronto();
    }

    std::unique_ptr<Nodo> confronto()
    {
        auto sinistra = operando();
        auto n = std::make_unique<Nodo>();
        if (parola("IS")) {
            n->tipo = Nodo::ENull;
            n->negato = parola("NOT");
            if (!parola("NULL"))
                errore();
        } else {
            n->negato = parola("NOT");
            if (parola("LIKE")) {
                const Token &t = prendi();
                if (t.tipo != Token::Stringa)
                    errore();
                n->tipo = Nodo::Like;
                n->modello = modelloLike(sqldialetto::testoStringa(t));
            } else {
                const Token &op = prendi();
                static const char *operatori[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
                bool valido = false;
                for (const char *o : operatori)
                    valido = valido || op.simbolo(o);
                if (!valido || n->negato)
                    errore();
                n->tipo = Nodo::Confronto;
                n->operatore = op.testo;
                n->figli.push_back(std::move(sinistra));
                n->figli.push_back(operando());
                return n;
            }
        }
        n->figli.push_back(std::move(sinistra));
        return n;
    }

    std::unique_ptr<Nodo> operando()
    {
        const Token &t = prendi();
        auto n = std::make_unique<Nodo>();
        n->tipo = Nodo::Letterale;
        switch (t.tipo) {
        case Token::Stringa:
            n->valore = Variant(sqldialetto::testoStringa(t));
            return n;
        case Token::Numero:
            n->valore = numero(t.testo);
            return n;
        case Token::Data:
            n->valore = Variant(vb::Date::fromQDate(t.data.date(), t.data.time()));
            return n;
        case Token::Simbolo:
            if (t.simbolo("-") && corrente() && corrente()->tipo == Token::Numero) {
                n->valore = vb::Neg(numero(prendi().testo));
                return n;
            }
            errore();
        case Token::Ident:
            if (t.is("TRUE") || t.is("FALSE")) {
                n->valore = Variant(t.is("TRUE"));
                return n;
            }
            if (t.is("NULL")) {
                n->valore = Variant::null();
                return n;
            }
            [[fallthrough]];
        case Token::IdentQuotato: {
            QString nome = sqldialetto::nomeSenzaDelimitatori(t);
            while (corrente() && corrente()->simbolo(".")) {
                ++m_i;
                nome += u'.' + sqldialetto::nomeSenzaDelimitatori(prendi());
            }
            n->tipo = Nodo::Campo;
            n->colonna = m_risolvi(nome);
            if (n->colonna < 0)
                sollevaDb(vb::ErrElementoNonTrovato, QStringLiteral("GestRecordset"), nome);
            return n;
        }
        default:
            errore();
        }
    }

    static Variant numero(const QString &t)
    {
        bool intero = false;
        const qlonglong n = t.toLongLong(&intero);
        return intero ? Variant::fromLongLong(n) : Variant(t.toDouble());
    }

    static QRegularExpression modelloLike(const QString &m)
    {
        QString re = QStringLiteral("^");
        for (qsizetype i = 0; i < m.size(); ++i) {
            if (m[i] == u'*')
                re += QStringLiteral(".*");
            else if (m[i] == u'?')
                re += u'.';
            else if (m[i] == u'#')
                re += QStringLiteral("\\d");
            else if (m[i] == u'[' && i + 2 < m.size() && m[i + 2] == u']') {
                re += QRegularExpression::escape(m.mid(i + 1, 1));
                i += 2;
            } else
                re += QRegularExpression::escape(m.mid(i, 1));
        }
        return QRegularExpression(re + u'$', QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    }

    QString m_testo;
    const CriterioRs::Risolvi &m_risolvi;
    std::vector<Token> m_token;
    size_t m_i = 0;
};

Variant valore(const Nodo &n, const CriterioRs::Leggi &leggi)
{
    return n.tipo == Nodo::Campo ? leggi(n.colonna) : n.valore;
}

Esito valuta(const Nodo &n, const CriterioRs::Leggi &leggi)
{
    switch (n.tipo) {
    case Nodo::Or: {
        const Esito a = valuta(*n.figli[0], leggi), b = valuta(*n.figli[1], leggi);
        if (a == true || b == true)
            return true;
        if (a == false && b == false)
            return false;
        return std::nullopt;
    }
    case Nodo::And: {
        const Esito a = valuta(*n.figli[0], leggi), b = valuta(*n.figli[1], leggi);
        if (a == false || b == false)
            return false;
        if (a == true && b == true)
            return true;
        return std::nullopt;
    }
    case Nodo::Not: {
        const Esito a = valuta(*n.figli[0], leggi);
        return a ? Esito(!*a) : std::nullopt;
    }
    case Nodo::ENull:
        return valore(*n.figli[0], leggi).isNull() != n.negato;
    case Nodo::Like: {
        const Variant v = valore(*n.figli[0], leggi);
        if (v.isNull())
            return std::nullopt;
        return n.modello.match(v.toText()).hasMatch() != n.negato;
    }
    case Nodo::Confronto: {
        const Variant c = vb::Compare(valore(*n.figli[0], leggi), valore(*n.figli[1], leggi), true);
        if (c.isNull())
            return std::nullopt;
        const int r = c.toInt();
        const QString &op = n.operatore;
        if (op == u"=")
            return r == 0;
        if (op == u"<>" || op == u"!=")
            return r != 0;
        if (op == u"<")
            return r < 0;
        if (op == u">")
            return r > 0;
        if (op == u"<=")
            return r <= 0;
        return r >= 0;
    }
    case Nodo::Campo:
    case Nodo::Letterale: {
        const Variant v = valore(n, leggi);
        if (v.isNull())
            return std::nullopt;
        return v.toBool();
    }
    }
    return std::nullopt;
}

} // namespace

CriterioRs::CriterioRs(const QString &criterio, const Risolvi &risolvi)
    : m_radice(Lettore(criterio, risolvi).leggi())
{}

CriterioRs::~CriterioRs() = default;

bool CriterioRs::valuta(const Leggi &leggi) const
{
    return ::valuta(*m_radice, leggi).value_or(false);
}
