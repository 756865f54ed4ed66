#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <functional>
#include <optional>

class ContestoMenu;
class FinestraLibreria;
class FormAiuto;
class GestDatabase;
class MenuClient;
class QObject;

/// The events the decode library raises into the program; the holder installs its handlers.
/// An argument the library leaves out is an empty optional.
class TeldoxAiutoEventi
{
public:
    /// The menu program must come to the front.
    std::function<void()> ClsMainMenuFrm;
    /// The program may prepare a decoding; pvSqlNoFiltro and pvRitorno are in-out.
    std::function<void(const QString &psId, const QString &psKeyBase, const QString &psCampo,
                       const Variant &pvValore, const std::optional<Variant> &pvSoloDecod,
                       std::optional<Variant> &pvSqlNoFiltro, Variant &pvRitorno)>
        ClsPrepDecod;
    /// The keys of a program to launch.
    std::function<void(const QString &psLanciaKeyPrim)> LanciaKeyPrim;
    std::function<void(const QString &psLanciaKeySec)> LanciaKeySec;
};

/// The suite's decode-and-look-up library: decodes codes typed in windows into their
/// descriptions, opens look-up windows and keeps a help form. Text boxes, labels and windows
/// are passed as the window objects of the caller.
class TeldoxAiuto
{
public:
    TeldoxAiuto() = default;
    TeldoxAiuto(const TeldoxAiuto &) = delete;
    TeldoxAiuto &operator=(const TeldoxAiuto &) = delete;
    virtual ~TeldoxAiuto() = default;

    /// The event source of the library.
    TeldoxAiutoEventi &Eventi() { return m_eventi; }

    /// Initialises the library with the program's main window and menu context (both in-out),
    /// the menu client, the database manager and company key, the company's direct connection,
    /// the normal and error colours, the program's one-letter text and the date format.
    virtual void Inizializza(QObject *&frmPrincipale, MenuClient *menuClient,
                             ContestoMenu *&contestoMenu, GestDatabase *gestDatabase,
                             const QString &idDbAzienda, const Variant &dbAzienda,
                             qint32 coloreNormale, qint32 coloreErrore, const QString &testo,
                             const QString &formatoData) = 0;
    /// Stores a value of the library ("PathDbMenu", the image settings "MostraImg", ...).
    virtual void ImpostaValore(const QString &nome, int tipo, const Variant &valore) = 0;

    /// The help form, the look-up window and the decode window.
    virtual FormAiuto *FrmAiuto() = 0;
    virtual FinestraLibreria *FrmRicerca() = 0;
    virtual FinestraLibreria *FrmDecodifica() = 0;

    /// Decodes the code of the text box into the label; -1 when the code was found.
    virtual Variant Decodifica(const QString &tabella, QObject *casella, QObject *etichetta,
                               const std::optional<Variant> &tipoConto, const Variant &valore5,
                               const Variant &testo7, const Variant &flag6, Variant &valore8,
                               const QString &filtro) = 0;
    /// Decodes a code without a window: the description in valore3, the value of the extra
    /// field named by valore9 back in valore9.
    virtual Variant DecodificaDati(const QString &tabella, Variant &codice, Variant &valore3,
                                   const std::optional<Variant> &tipoConto, Variant &numero,
                                   const Variant &valore5, const Variant &valore6,
                                   const Variant &valore7, const Variant &valore8, Variant &valore9,
                                   const QString &filtro) = 0;
    /// Opens the look-up window; scelto is set when the user picked a code (put into the box).
    virtual Variant ApriRicerca(const QString &tabella, QObject *casella, QObject *etichetta,
                                qint16 &codiceTasto, QObject *formAttiva,
                                const std::optional<Variant> &tipoConto, bool &scelto,
                                const Variant &valore9, const QString &colonne,
                                const QString &filtro) = 0;
    /// The exchange rate of a currency valid at a date, with the rate's own date; false when
    /// the library knows none.
    virtual bool LeggiCambio(const QString &moneta, vb::Date data, double &cambio,
                             vb::Date &dataCambio) = 0;

private:
    TeldoxAiutoEventi m_eventi;
};
