/*
 * Drives the on-screen production window: Mostra loads and shows the form, Articolo writes the
 * current item into it, Scarica unloads it. Each step then runs a repaint pass.
 */
#include "updates/FinestreAggiornamentiSchermo.h"

#include "updates/frmCreaDiba.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

/// Lets the window repaint; user input stays queued until the walk lets go of the thread.
void ridisegnaCreaDiba()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void FinestraCreaDibaSchermo::Mostra()
{
    frmCreaDiba &f = FormCreaDiba();
    f.Carica();
    f.show();
    ridisegnaCreaDiba();
}

void FinestraCreaDibaSchermo::Articolo(const QString &psArticolo, const QString &psDescrizione)
{
    frmCreaDiba *f = IstanzaCreaDiba();
    // A call made before Mostra has loaded the form does nothing.
    if (!f || !f->Caricata())
        return;
    f->txt()->setText(psArticolo);
    f->lab()->setText(psDescrizione);
    ridisegnaCreaDiba();
}

void FinestraCreaDibaSchermo::Scarica()
{
    if (frmCreaDiba *f = IstanzaCreaDiba(); f && f->Caricata()) {
        f->Scarica();
        ridisegnaCreaDiba();
    }
}

void InstallaFinestreAggiornamenti()
{
    // One static instance serves the whole run, so the address given to installa stays valid until
    // exit.
    static FinestraCreaDibaSchermo creaDiba;
    FinestraCreaDiba::installa(&creaDiba);
}
