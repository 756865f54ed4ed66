#pragma once

#include "suite/ServizioInstallabile.h"

#include <QString>

/// The window of the production movements' walk (frmCreaDiba) as the walk reaches it: shown,
/// not modal, when the walk starts, the article in hand with its description for each line,
/// unloaded when the walk ends. The window layer installs the screen's; without one nothing is
/// shown.
class FinestraCreaDiba : public ServizioInstallabile<FinestraCreaDiba>
{
public:
    FinestraCreaDiba() = default;
    FinestraCreaDiba(const FinestraCreaDiba &) = delete;
    FinestraCreaDiba &operator=(const FinestraCreaDiba &) = delete;
    virtual ~FinestraCreaDiba() { rimuovi(this); }

    virtual void Mostra() = 0;
    /// Shows the article (txt(10)) and its description (lab(10)) and lets the window repaint.
    virtual void Articolo(const QString &psArticolo, const QString &psDescrizione) = 0;
    virtual void Scarica() = 0;
};
