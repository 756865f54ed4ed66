#include "support/FakeMotoreModuli.h"

#include "runtime/VbError.h"

using namespace Qt::Literals::StringLiterals;

void FakeMotoreModuli::GestoreDb(GestDatabase *)
{
    chiamate.append(u"GestoreDb"_s);
}

void FakeMotoreModuli::IdDbModelli(const QString &chiave)
{
    chiamate.append(u"IdDbModelli("_s + chiave + u")"_s);
}

void FakeMotoreModuli::Lavoro(LavoroStampa *lavoro)
{
    chiamate.append(lavoro ? u"Lavoro"_s : u"Lavoro(nessuno)"_s);
}

void FakeMotoreModuli::Valutatore(ValutaEspressione *)
{
    chiamate.append(u"Valutatore"_s);
}

void FakeMotoreModuli::DriveDbModulo(const QString &unita)
{
    chiamate.append(u"DriveDbModulo("_s + unita + u")"_s);
}

void FakeMotoreModuli::DirImmaginiModulo(const QString &cartella)
{
    chiamate.append(u"DirImmaginiModulo("_s + cartella + u")"_s);
}

void FakeMotoreModuli::ApriModello(const QString &sezione, const QString &dove,
                                   const QString &modello)
{
    chiamate.append(u"ApriModello("_s + sezione + u","_s + dove + u","_s + modello + u")"_s);
}

void FakeMotoreModuli::ImpostaValoreModulo(const QString &nome, int, const Variant &valore)
{
    chiamate.append(u"ImpostaValoreModulo("_s + nome + u")"_s);
    valori.insert(nome.toCaseFolded(), valore);
}

void FakeMotoreModuli::LeggiValoreModulo(const QString &nome, int, Variant &valore)
{
    chiamate.append(u"LeggiValoreModulo("_s + nome + u")"_s);
    if (const auto risposta = risposte.constFind(nome.toCaseFolded());
        risposta != risposte.constEnd()) {
        valore = *risposta;
        return;
    }
    const auto it = valori.constFind(nome.toCaseFolded());
    if (it == valori.constEnd())
        vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli.LeggiValoreModulo"_s);
    valore = *it;
}

void FakeMotoreModuli::ImpostaValoreModulo(const QString &nome, int, const QList<Variant> &lista)
{
    chiamate.append(u"ImpostaValoreModulo("_s + nome + u")"_s);
    liste.insert(nome.toCaseFolded(), lista);
}

void FakeMotoreModuli::LeggiValoreModulo(const QString &nome, int, QList<Variant> &lista)
{
    chiamate.append(u"LeggiValoreModulo("_s + nome + u")"_s);
    const QString k = nome.toCaseFolded();
    if (risposteListe.contains(k)) {
        lista = risposteListe.value(k);
        return;
    }
    if (!liste.contains(k))
        vb::raise(vb::ErrChiamataNonValida, u"MotoreModuli.LeggiValoreModulo"_s);
    lista = liste.value(k);
}

void FakeMotoreModuli::NuovaPagina()
{
    chiamate.append(u"NuovaPagina"_s);
}
