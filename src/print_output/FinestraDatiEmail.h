#pragma once

#include "suite/ServizioInstallabile.h"

#include <QtGlobal>

class OpzioniStampa;

/// What ChiediDatiEmail asks of the print destination window, which asks the user for the
/// missing mail login and password. The window layer installs the program's destination window;
/// tests install a recording one.
class FinestraDatiEmail : public ServizioInstallabile<FinestraDatiEmail>
{
public:
    FinestraDatiEmail() = default;
    FinestraDatiEmail(const FinestraDatiEmail &) = delete;
    FinestraDatiEmail &operator=(const FinestraDatiEmail &) = delete;
    virtual ~FinestraDatiEmail() { rimuovi(this); }

    /// Loads the window without showing it, and unloads it.
    virtual void Carica() = 0;
    virtual void Scarica() = 0;
    /// The print options the window edits (not owned).
    virtual void ogOpzSta(OpzioniStampa *opzioni) = 0;
    /// The request mode of the window: 1000 asks for the login and password only.
    virtual void oiRichDatiEmail(qint16 modo) = 0;
    /// Asks for the login and password; true when the user confirmed.
    virtual bool RichDatiEmail() = 0;
};
