#include "core/ValoriMenu.h"

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/menu/MenuClient.h"
#include "suite/menu/NomiSegreti.h"

#include <QHash>

#include <optional>

namespace {

MenuClient &client()
{
    MenuClient *client = Programma().ogMenuClient;
    if (!client)
        vb::raise(vb::ErrOggettoNonImpostato, QStringLiteral("MenuClient"));
    return *client;
}

QString nomePersonale(const QString &sezione, const QString &chiave)
{
    return QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave;
}

/// What the living MemoriaValoriMenu keeps.
struct RisposteMenu
{
    QHash<QString, Variant> valori;
    std::optional<QString> utente;
};

/// The answers kept while a MemoriaValoriMenu lives (the program has one UI thread).
std::optional<RisposteMenu> &risposteMenu()
{
    static std::optional<RisposteMenu> risposte;
    return risposte;
}

} // namespace

MemoriaValoriMenu::MemoriaValoriMenu()
{
    if (!risposteMenu()) {
        risposteMenu().emplace();
        m_propria = true;
    }
}

MemoriaValoriMenu::~MemoriaValoriMenu()
{
    if (m_propria)
        risposteMenu().reset();
}

QString MarcaNonTrovato()
{
    return QStringLiteral("§ç~$!^");
}

bool EMarcaNonTrovato(const Variant &valore)
{
    return valore.isString()
           && valore.toString().compare(MarcaNonTrovato(), Qt::CaseInsensitive) == 0;
}

Variant LeggiValoreMenu(const QString &nome)
{
    std::optional<RisposteMenu> &risposte = risposteMenu();
    if (risposte) {
        if (const auto trovata = risposte->valori.constFind(nome);
            trovata != risposte->valori.cend())
            return *trovata;
    }
    Variant predefinito{QString()};
    const Variant valore = client().LeggiValore(nome, predefinito);
    if (risposte)
        risposte->valori.insert(nome, valore);
    return valore;
}

void ErroreValoreMenu(const VbError &errore, const QString &nome, const Variant &valore)
{
    QString testo;
    try {
        testo = valore.toText();
    } catch (const VbError &) {
        // A value without a text form is named by its key alone.
    }
    const QString valoreMostrato =
        ENomeSegreto(nome) || EValoreSegreto(testo)
            ? QString()
            : QString(QStringLiteral("\"") + testo + QStringLiteral("\" "));
    const QString descrizione = errore.description() + QStringLiteral(" (valore ") + valoreMostrato
                                + QStringLiteral("della chiave ") + nome
                                + QStringLiteral(" nelle impostazioni del menu)");
    throw VbError(errore.number(), descrizione, errore.source());
}

QString UtenteMenu()
{
    std::optional<RisposteMenu> &risposte = risposteMenu();
    if (risposte && risposte->utente)
        return *risposte->utente;
    const QString utente = client().Utente();
    if (risposte)
        risposte->utente = utente;
    return utente;
}

void ScriviValoreMenu(const QString &nome, const Variant &valore)
{
    Variant copia = valore;
    client().ScriviValore(nome, copia);
    // The next read asks the menu, which answers what it stored.
    if (std::optional<RisposteMenu> &risposte = risposteMenu())
        risposte->valori.remove(nome);
}

Variant LeggiParPersonal(const QString &sezione, const QString &chiave,
                         const std::optional<Variant> &predefinito, Variant *valoreGrezzo,
                         const std::optional<Variant> &sezione2,
                         const std::optional<Variant> &chiave2)
{
    Variant valore = LeggiValoreMenu(nomePersonale(sezione, chiave));
    if (EMarcaNonTrovato(valore) && sezione2 && chiave2)
        valore = LeggiValoreMenu(nomePersonale(sezione2->toText(), chiave2->toText()));
    if (valoreGrezzo)
        *valoreGrezzo = valore;
    if (EMarcaNonTrovato(valore))
        return predefinito ? *predefinito : valore;
    return valore;
}
