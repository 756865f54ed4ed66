#pragma once

#include "updates/FinestraCreaDiba.h"

/// The production window on screen: the program's frmCreaDiba loaded and shown, not modal,
/// filled line by line; after each change the pending events run, so that the window repaints
/// while the walk holds the one thread (user input waits for the walk).
class FinestraCreaDibaSchermo final : public FinestraCreaDiba
{
public:
    void Mostra() override;
    void Articolo(const QString &psArticolo, const QString &psDescrizione) override;
    void Scarica() override;
};

/// Installs the windows of the post-print updates of the screen (one of each for the whole run).
void InstallaFinestreAggiornamenti();
