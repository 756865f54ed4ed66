#pragma once

#include "suite/ServizioInstallabile.h"

#include <QtGlobal>

class AnteprimaStampa;
class GrandezzaStampa;
class LavoroStampa;
class ProgressoStampa;

/// Gives a print job its three windows: the screen preview, the print-in-progress window and
/// the preview size dialog. Each has one program-wide instance: the provider hands out the one
/// that exists and creates it only when there is none. The window layer installs it
/// (InstallaFinestreStampa); without one a job gets no windows.
class FornitoreFinestreStampa : public ServizioInstallabile<FornitoreFinestreStampa>
{
public:
    FornitoreFinestreStampa() = default;
    FornitoreFinestreStampa(const FornitoreFinestreStampa &) = delete;
    FornitoreFinestreStampa &operator=(const FornitoreFinestreStampa &) = delete;
    virtual ~FornitoreFinestreStampa() { rimuovi(this); }

    virtual AnteprimaStampa *Anteprima() = 0;
    virtual ProgressoStampa *Progresso() = 0;
    virtual GrandezzaStampa *Grandezza() = 0;
    /// A job is being destroyed: a window that still holds it lets it go.
    virtual void LavoroTerminato(LavoroStampa *lavoro) { Q_UNUSED(lavoro); }
};
