#pragma once

#include "suite/print/lavoro/FornitoreFinestreStampa.h"

#include <memory>

/// The print job's windows on screen: the preview FrmVStampa, the progress window
/// frmStampaInCorso and the size dialog frmVStaPar. A job keeps the window objects it was given
/// for as long as it lives, while a window may be closed and destroyed meanwhile; so each job
/// gets a stand-in that lasts as long as the provider and reaches the window that exists now:
/// the preview is created and loaded when the job draws into it, the progress window when the
/// run names the print; a job handed over while its window is gone reaches the window created
/// next. Label writes to a closed progress window are dropped, a preview that is not shown does
/// not make the job wait, and a job that is destroyed is let go by the windows that held it.
class FornitoreFinestreStampaSchermo final : public FornitoreFinestreStampa
{
public:
    FornitoreFinestreStampaSchermo();
    ~FornitoreFinestreStampaSchermo() override;

    AnteprimaStampa *Anteprima() override;
    ProgressoStampa *Progresso() override;
    GrandezzaStampa *Grandezza() override;
    void LavoroTerminato(LavoroStampa *lavoro) override;

private:
    struct Stato;
    std::unique_ptr<Stato> d;
};

/// Installs the program's print windows (one provider for the whole run) as the print jobs'
/// windows.
void InstallaFinestreStampa();
