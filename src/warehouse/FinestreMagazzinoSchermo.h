#pragma once

#include "suite/progress/AvanzamentoElab.h"
#include "warehouse/MostraErroreAggMov.h"

/// The progress object of postings on screen: drives the program's frmInElab, laying the
/// caption, the message, the lines done and the total onto its controls (the position 2 centres
/// it on the screen), and lets the pending
/// events run after each change, so that the window repaints while the posting holds the one
/// thread (user input waits for the posting).
class AvanzamentoElabSchermo final : public AvanzamentoElab
{
protected:
    QObject *apri(const AperturaAvanzamento &apertura, bool riavvio) override;
    void messaggio(const QString &testo) override;
    void avanza(qint32 fatti, std::optional<qint32> valore, bool flag) override;
    void chiudi(bool nascondi) override;
};

/// The posting error window on screen: frmErrAggMov filled and shown modally.
class FinestraErroreAggMovSchermo final : public FinestraErroreAggMov
{
public:
    void Mostra(const DatiErroreAggMov &dati) override;
};

/// Installs the posting windows of the screen (one of each for the whole run) as the progress
/// object and the error window of postings.
void InstallaFinestreMagazzino();
