#pragma once

#include "suite/ServizioInstallabile.h"
/// The screen's mouse pointer, numbered as the legacy code does: 0 default, 1 arrow, 3 text
/// cursor, 11 hourglass, 13 arrow and hourglass ... The window layer installs the screen's;
/// without one, as in a run without windows, the pointer is only remembered.
class PuntatoreMouse : public ServizioInstallabile<PuntatoreMouse>
{
public:
    PuntatoreMouse() = default;
    PuntatoreMouse(const PuntatoreMouse &) = delete;
    PuntatoreMouse &operator=(const PuntatoreMouse &) = delete;
    virtual ~PuntatoreMouse() = default;

    virtual int attuale() const = 0;
    virtual void imposta(int codice) = 0;

    /// The pointer kept by ImpostaClessidra while the hourglass shows (0: the default).
    int PuntatoreSalvato = 0;

    /// The installed pointer, else the remembered one.
    static PuntatoreMouse &attivo();
};

/// The hourglass pointer: on keeps the screen's mouse pointer and shows the hourglass (nothing
/// when the hourglass is already shown, so nested calls keep the pointer kept first); off puts
/// back the kept pointer (the default pointer when none was kept).
void ImpostaClessidra(bool pbAttiva);
