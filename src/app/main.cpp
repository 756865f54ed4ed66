// stampafatture: the program the menu starts with its switches ("/M key /P prog sec /F window
// [/I ini]"). It runs the start-up and lives on the events of its windows and of the menu until
// the close ends the process: exit code 0 after a normal close, 1 after a failed start-up.
#include "core/StatoProgramma.h"
#include "core/logging.h"
#include "print_output/FinestreStampaSchermo.h"
#include "print_output/FrmSceltaStamForm.h"
#include "runtime/VbError.h"
#include "startup/avvioProgramma.h"
#include "startup/frmConn.h"
#include "startup/traduzioniQt.h"
#include "suite/logging.h"
#include "suite/messages/ImpostazioniMessaggi.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "ui_common/DialogoRicerca.h"
#include "ui_common/WidgetMessageService.h"
#include "ui_common/guardiaIncolla.h"
#include "updates/FinestreAggiornamentiSchermo.h"
#include "warehouse/FinestreMagazzinoSchermo.h"
#include "windows/finestreProgramma.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    DebugSoloSeRichiesto();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"stampafatture"_s);
    // The program ends through its own close, never because a window was the last one shown.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any window: a paste from an empty clipboard or selection into a multi-line box does
    // nothing.
    InstallaGuardiaIncolla();
    // Qt's own dialogs (files, colours, printing) in Italian, when the translations are there.
    InstallaTraduzioniQt();
    impostazioniMessaggi().titoloApplicazione = u"Stampa Fatture"_s;

    WidgetMessageService messaggi;
    MessageService::installa(&messaggi);
    vb::installErrorReporter([](const VbError &errore, const char *dove) {
        qCWarning(lcUi).noquote() << "Errore" << errore.number() << "in" << dove;
        MsgErrfrm(errore);
    });
    InstallaFinestreProgramma();
    InstallaFinestreAvvio();
    InstallaFinestraRicerca();
    InstallaFinestreStampa();
    InstallaFinestraDatiEmail();
    InstallaFinestreMagazzino();
    InstallaFinestreAggiornamenti();

    StatoProgramma &stato = Programma();
    stato.RigaComando = QCoreApplication::arguments().mid(1).join(u' ');
    // Queued, so that a close that runs before the event loop starts still ends it.
    stato.FineProcesso = [] {
        QTimer::singleShot(0, qApp,
                           [] { QCoreApplication::exit(Programma().AvvioFallito ? 1 : 0); });
    };

    Main();
    const int codice = QApplication::exec();
    // What the close does not release (the menu database's connection, the decode library)
    // ends here, while the libraries those objects use are still there.
    Programma() = StatoProgramma{};
    vb::resetErrorReporter();
    MessageService::ripristina();
    return codice;
}
