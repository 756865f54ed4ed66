// The built-in functions of the expressions.

#include "runtime/VbText.h"
#include "suite/print/valuta/EventiValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressione_p.h"
#include "suite/util/UtilGenerali.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace valuta {

namespace {

const FunzioneIncorporata funzioni[] = {
    {u"IIf", Funzione::IIf, 3, 3},         {u"Len", Funzione::Len, 1, 1},
    {u"Left", Funzione::Left, 2, 2},       {u"Right", Funzione::Right, 2, 2},
    {u"Mid", Funzione::Mid, 2, 3},         {u"Trim", Funzione::Trim, 1, 1},
    {u"UCase", Funzione::UCase, 1, 1},     {u"LCase", Funzione::LCase, 1, 1},
    {u"Replace", Funzione::Replace, 3, 3}, {u"Val", Funzione::Val, 1, 1},
    {u"Int", Funzione::Int, 1, 1},         {u"Abs", Funzione::Abs, 1, 1},
    {u"Round", Funzione::Round, 1, 2},     {u"Format", Funzione::Format, 1, 2},
    {u"Vuoto", Funzione::Vuoto, 1, 2},     {u"Esiste", Funzione::Esiste, 1, 1},
};

// Val: the number at the start of the text, read in the Italian form; 0 when there is none.
Variant valDi(const Variant &x)
{
    if (!x.isString())
        return numero(x);
    bool valido = false;
    const UtilGenerali &u = UtilGenerali::istanza();
    double n = u.TestoInDoppio(x, true, &valido);
    if (!valido) {
        static const QRegularExpression inizio(u"^\\s*[-+]?[0-9][0-9.,]*"_s);
        const QRegularExpressionMatch m = inizio.match(x.toString());
        n = m.hasMatch() ? u.TestoInDoppio(Variant(m.captured()), true, &valido) : 0.0;
        if (!valido)
            n = 0.0;
    }
    return Variant(n);
}

// The value a mask is applied to: a text holding a number or a date becomes one.
Variant perFormato(const Variant &x)
{
    if (!x.isString() || x.toString().trimmed().isEmpty())
        return x;
    bool valido = false;
    const double n = UtilGenerali::istanza().TestoInDoppio(x, true, &valido);
    if (valido)
        return Variant(n);
    if (const std::optional<vb::Date> d = dataDi(x))
        return Variant(*d);
    return x;
}

// The type code Vuoto tests a value with when none is given: texts as texts, others by type.
int tipoPerVuoto(const Variant &x)
{
    switch (x.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Null:
    case Variant::Tipo::String:
        return 8;
    default:
        return x.varType();
    }
}

} // namespace

const FunzioneIncorporata *cercaFunzione(const QString &nome)
{
    for (const FunzioneIncorporata &f : funzioni) {
        if (nome.compare(f.nome, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

Variant Calcolo::argomento(const Espressione::Nodo &nodo, size_t i)
{
    return i < nodo.figli.size() && nodo.figli[i] ? valuta(*nodo.figli[i]) : Variant();
}

int Calcolo::intero(const Espressione::Nodo &nodo, size_t i)
{
    const double d = doppio(argomento(nodo, i));
    return protetto([&] { return int(vb::CLng(d)); });
}

Variant Calcolo::incorporata(const Espressione::Nodo &nodo)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    auto dato = [&](size_t i) { return i < nodo.figli.size() && nodo.figli[i]; };
    switch (nodo.funzione) {
    case Funzione::IIf:
        // Only the branch taken is computed, unlike the legacy IIf.
        return ValutaEspressione::Vero(argomento(nodo, 0)) ? argomento(nodo, 1)
                                                           : argomento(nodo, 2);
    case Funzione::Len:
        return Variant(int(testo(argomento(nodo, 0)).size()));
    case Funzione::Left:
    case Funzione::Right: {
        const QString s = testo(argomento(nodo, 0));
        const int n = intero(nodo, 1);
        return Variant(protetto(
            [&] { return nodo.funzione == Funzione::Left ? vb::Left(s, n) : vb::Right(s, n); }));
    }
    case Funzione::Mid: {
        const QString s = testo(argomento(nodo, 0));
        const int inizio = intero(nodo, 1);
        if (!dato(2))
            return Variant(protetto([&] { return vb::Mid(s, inizio); }));
        const int lunghezza = intero(nodo, 2);
        return Variant(protetto([&] { return vb::Mid(s, inizio, lunghezza); }));
    }
    case Funzione::Trim:
        return Variant(vb::Trim(testo(argomento(nodo, 0))));
    case Funzione::UCase:
        return Variant(vb::UCase(testo(argomento(nodo, 0))));
    case Funzione::LCase:
        return Variant(vb::LCase(testo(argomento(nodo, 0))));
    case Funzione::Replace: {
        const QString s = testo(argomento(nodo, 0));
        const QString cerca = testo(argomento(nodo, 1));
        const QString con = testo(argomento(nodo, 2));
        return Variant(cerca.isEmpty() ? s : vb::Replace(s, cerca, con));
    }
    case Funzione::Val:
        return valDi(argomento(nodo, 0));
    case Funzione::Int:
        return controlla(Variant(std::floor(doppio(argomento(nodo, 0)))));
    case Funzione::Abs:
        return controlla(Variant(std::fabs(doppio(argomento(nodo, 0)))));
    case Funzione::Round: {
        const Variant x = numero(argomento(nodo, 0));
        const int decimali = dato(1) ? intero(nodo, 1) : 0;
        return controlla(protetto([&] {
            // The lowest int has no opposite: as far out of range as any other.
            if (decimali == std::numeric_limits<int>::min())
                vb::raise(vb::ErrOverflow, u"Round"_s);
            return u.Arrotonda(x, u"A"_s, 1, -decimali);
        }));
    }
    case Funzione::Format: {
        const Variant x = argomento(nodo, 0);
        if (!dato(1))
            return Variant(testo(x));
        const QString maschera = testo(argomento(nodo, 1));
        const Variant v = perFormato(x);
        return Variant(protetto([&] { return u.FormattaValore(v, maschera); }));
    }
    case Funzione::Vuoto: {
        const Variant x = argomento(nodo, 0);
        const int tipo = dato(1) ? intero(nodo, 1) : tipoPerVuoto(x);
        return Variant(protetto([&] { return u.Vuoto(x, tipo); }));
    }
    case Funzione::Esiste: {
        // Esiste(T_Nome) asks about the name itself, Esiste("T_" & x) about the text.
        const Espressione::Nodo &a = *nodo.figli[0];
        const QString nome =
            a.genere == Espressione::Nodo::Genere::Nome ? a.nome : testo(valuta(a));
        if (!m_gestore)
            return Variant(false);
        qint32 err = 0;
        m_gestore->EDefinito(nome, err);
        return Variant(err == 0);
    }
    case Funzione::Ospite:
        break;
    }
    Q_UNREACHABLE();
}

} // namespace valuta
