#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <functional>

/// The launch data the menu keeps for the window it asked the program to open.
struct DatiLancioMenu
{
    QString osParam;        ///< launch parameter: switches such as "/FfrmScaFat", "/H<help file>"
    QString osChiLancia;    ///< key of the program that launched the window ("" for the menu)
    QString osKeySecLancia; ///< its secondary key
    QString osParamLancia;  ///< its parameter
    QString osTipoForm;     ///< window state as text
};

/// Client of the suite's menu program: registration, commands and requests to the menu, named
/// values, launch data and window hand-over. The menu pushes commands back through the event
/// EseguiComando, answered synchronously. Failures of the link rise as VbError (number 5 when
/// the menu cannot be reached or does not answer).
class MenuClient
{
public:
    /// Handler of EseguiComando: receives the menu id, the secondary key of the window, the
    /// command text and its parameter, and writes the answer into pvRitComando.
    using GestoreEseguiComando =
        std::function<void(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                           const Variant &pvParam, Variant &pvRitComando)>;

    MenuClient() = default;
    MenuClient(const MenuClient &) = delete;
    MenuClient &operator=(const MenuClient &) = delete;
    virtual ~MenuClient() = default;

    /// Registers the program with the menu (menu key, program key, secondary key).
    virtual void Connetti(const QString &chiaveMenu, const QString &chiaveProgramma,
                          const QString &chiaveSecondaria) = 0;
    /// Sends a command ("PrepProcCorr", "AddSeg", "MsgBox", "TastiCtrl") to the target ("Tutti")
    /// and returns the menu's answer; the parameter is in-out.
    virtual Variant InviaComando(const QString &comando, const QString &destinatario,
                                 Variant &parametro) = 0;
    /// The same without a parameter.
    Variant InviaComando(const QString &comando, const QString &destinatario);
    /// Starts a request (the hub request) and returns at once; the outcome arrives later as a
    /// command.
    virtual void InviaRichiesta(const QString &destinatario, const QString &richiesta) = 0;
    /// A named value; the default is in-out (the callers pass "").
    virtual Variant LeggiValore(const QString &nome, Variant &predefinito) = 0;
    /// The same with the default "".
    Variant LeggiValore(const QString &nome);
    /// A named value read with a type code (the callers pass 12 and true).
    virtual Variant LeggiValoreTipo(const QString &nome, int tipo, bool flag) = 0;
    /// Stores a named value; the value is in-out.
    virtual void ScriviValore(const QString &nome, Variant &valore) = 0;
    /// The INI file chosen by the menu, "" when it names none.
    virtual QString FileIni() = 0;
    /// The menu's working date.
    virtual vb::Date DataLavoro() = 0;
    /// The workstation name and the user's login name.
    virtual QString NomeTerminale() = 0;
    virtual QString Utente() = 0;
    /// The launch data of the window the menu asked for.
    virtual DatiLancioMenu DatiLancio() = 0;
    /// Acknowledges the command "attiva".
    virtual void ConfermaAttivazione(const QString &chiaveSecondaria) = 0;
    /// Offers a window as a hand-over target.
    virtual void RegistraPassaA(const QString &descrizione, const QString &chiaveForm,
                                const QString &chiaveSecondaria) = 0;
    /// Gives control back to the program that launched a window.
    virtual void RestituisciControllo(const QString &chiaveLancia, const QString &chiaveSecLancia,
                                      const QString &paramLancia) = 0;
    /// Brings the menu forward; an error means the menu is gone.
    virtual void PortaInPrimoPiano(const QString &destinatario) = 0;
    /// Tells the menu that the window with that secondary key closed.
    virtual void FormChiusa(const QString &chiaveSecondaria) = 0;
    /// Ends the registration.
    virtual void Disconnetti() = 0;

    /// Installs the handler of the event EseguiComando (one handler; a new one replaces it).
    void impostaGestoreEseguiComando(GestoreEseguiComando gestore);

protected:
    /// Raises the event EseguiComando and returns the answer the handler wrote ("" when no
    /// handler is installed, as an unknown command). Errors of the handler rise to the caller.
    Variant EseguiComando(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                          const Variant &pvParam);

private:
    GestoreEseguiComando m_gestore;
};
