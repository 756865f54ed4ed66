#pragma once

#include "runtime/Variant.h"

#include <QString>

#include <memory>
#include <optional>

class TeldoxAiuto;

/// Holder of the decode-help library object: it creates the library and receives its events,
/// which bring the menu forward, let the program prepare a decoding and hand over the keys of
/// a program to launch. One instance lives from the start-up to the end of the run.
class scTeldoxUtilPrg final
{
public:
    /// Class_Initialize: takes the library object given, or creates the program's one when
    /// none is given, and installs the handlers of its events.
    explicit scTeldoxUtilPrg(std::unique_ptr<TeldoxAiuto> libreria = nullptr);
    /// Class_Terminate: removes the handlers and releases the library object.
    ~scTeldoxUtilPrg();
    scTeldoxUtilPrg(const scTeldoxUtilPrg &) = delete;
    scTeldoxUtilPrg &operator=(const scTeldoxUtilPrg &) = delete;

    /// The library object, whose events this holder receives: the one the program calls.
    TeldoxAiuto *ogTeldoxAiuto() const { return ogTeldoxAiuti.get(); }

    /// The library object.
    std::unique_ptr<TeldoxAiuto> ogTeldoxAiuti;

    /// The menu program comes to the front (AttivaMenu).
    void mgTeldoxAiuto_ClsMainMenuFrm();
    /// Calls PrepDecodifica with the handler's own omitted sixth argument and false, and puts
    /// its result into pvRitorno; pvSqlNoFiltro gets its default when omitted. psId is not used.
    void mgTeldoxAiuto_ClsPrepDecod(const QString &psId, const QString &psKeyBase,
                                    const QString &psCampo, const Variant &pvValore,
                                    const std::optional<Variant> &pvSoloDecod,
                                    std::optional<Variant> &pvSqlNoFiltro, Variant &pvRitorno);
    /// Stores the primary launch key (answered to the menu's "keyprgprim").
    void mgTeldoxAiuto_LanciaKeyPrim(const QString &psLanciaKeyPrim);
    /// Stores the secondary launch key (answered to the menu's "keyprgsec").
    void mgTeldoxAiuto_LanciaKeySec(const QString &psLanciaKeySec);
};

/// The program's decode-help holder, created when missing; the library object becomes the
/// program's (Programma().ogTeldoxAiuto).
scTeldoxUtilPrg &TeldoxUtilProgramma();
