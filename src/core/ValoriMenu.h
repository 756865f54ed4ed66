#pragma once

#include "runtime/Variant.h"
#include "runtime/VbError.h"

#include <QString>

#include <optional>

/// The text the menu answers for a personal parameter that the user has not set. Compared as
/// text without regard to letter case.
QString MarcaNonTrovato();

/// True when the value is the not-found marker (a text, any letter case).
bool EMarcaNonTrovato(const Variant &valore);

/// A named value of the menu: MenuClient.LeggiValore(name, ""). Errors of the menu client rise.
/// While a MemoriaValoriMenu lives, the first answer of each name is given again.
Variant LeggiValoreMenu(const QString &nome);

/// An error of converting the named value of the menu raised again with the key and the value
/// added to its description ("Tipo non corrispondente (valore "due" della chiave Mag.NumDecQta
/// nelle impostazioni del menu)"), so that the user knows what to mend; the value of a secret's
/// name is left out.
[[noreturn]] void ErroreValoreMenu(const VbError &errore, const QString &nome,
                                   const Variant &valore);

/// The named value of the menu (LeggiValoreMenu) as converti makes it: an error of the conversion
/// rises through ErroreValoreMenu; errors of the menu client rise unchanged.
template <typename Converti> auto ConvertiValoreMenu(const QString &nome, Converti &&converti)
{
    const Variant valore = LeggiValoreMenu(nome);
    try {
        return converti(valore);
    } catch (const VbError &e) {
        ErroreValoreMenu(e, nome, valore);
    }
}

/// The user logged in the menu: MenuClient.Utente(). While a MemoriaValoriMenu lives, asked
/// once. Errors of the menu client rise.
QString UtenteMenu();

/// For its life, each named value and the user are asked of the menu once (a round trip to the
/// menu program each): LeggiValoreMenu and UtenteMenu give the first answer again, and a name
/// that ScriviValoreMenu writes is asked again. A run holds one, as what the menu answers does
/// not change while a run goes on; one made while another lives adds nothing. A read that fails
/// keeps nothing.
class MemoriaValoriMenu final
{
public:
    MemoriaValoriMenu();
    ~MemoriaValoriMenu();
    MemoriaValoriMenu(const MemoriaValoriMenu &) = delete;
    MemoriaValoriMenu &operator=(const MemoriaValoriMenu &) = delete;

private:
    bool m_propria = false;
};

/// Stores a named value in the menu: MenuClient.ScriviValore(name, copy of the value).
void ScriviValoreMenu(const QString &nome, const Variant &valore);

/// A personal parameter: the named value "Personal." & section & ".§" & key. When the menu
/// answers the marker and both the second section and the second key are given, the value of
/// "Personal." & second section & ".§" & second key instead. The value read (the marker
/// included) goes into valoreGrezzo when given. When the value is still the marker, the default
/// is returned when given, else the marker itself. Errors of the menu client rise.
Variant LeggiParPersonal(const QString &sezione, const QString &chiave,
                         const std::optional<Variant> &predefinito = std::nullopt,
                         Variant *valoreGrezzo = nullptr,
                         const std::optional<Variant> &sezione2 = std::nullopt,
                         const std::optional<Variant> &chiave2 = std::nullopt);
