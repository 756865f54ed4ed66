#include "FinestraMenu.h"
#include "LancioProgramma.h"
#include "MenuStandin.h"
#include "suite/logging.h"
#include "suite/menu/MenuClientSocket.h"
#include "ui_common/guardiaIncolla.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>

namespace {

int errore(const QString &testo)
{
    std::fprintf(stderr, "%s\n", qPrintable(testo));
    const QString registro = qEnvironmentVariable("SC_MESSAGES_LOG");
    if (!registro.isEmpty())
        MenuStandin::registraMessaggio(registro, testo);
    else
        QMessageBox::critical(nullptr, QStringLiteral("Menu"), testo);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    DebugSoloSeRichiesto();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("menu-standin"));
    // The program's guard: a paste from an empty clipboard or selection into a multi-line box
    // does nothing.
    InstallaGuardiaIncolla();

    QCommandLineParser opzioni;
    opzioni.setApplicationDescription(
        QStringLiteral("Menu che avvia il programma di stampa fatture e ne risponde alle "
                       "richieste"));
    opzioni.addHelpOption();
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Cartella con menu.ini e segreti.ini (predefinita: la cartella di "
                       "configurazione dell'utente, stampafatture/menu)."),
        QStringLiteral("cartella"));
    const QCommandLineOption apri(QStringLiteral("open"),
                                  QStringLiteral("Apre subito la finestra indicata."),
                                  QStringLiteral("finestra"));
    const QCommandLineOption socket(QStringLiteral("socket"),
                                    QStringLiteral("Percorso del collegamento con il programma."),
                                    QStringLiteral("percorso"));
    const QCommandLineOption esci(QStringLiteral("quit-when-closed"),
                                  QStringLiteral("Termina quando il programma avviato termina."));
    const QCommandLineOption chiudi(
        QStringLiteral("close-after-open"),
        QStringLiteral("Appena il programma ha aperto la finestra di --open, chiude il menu come "
                       "farebbe l'utente (il programma riceve \"fine\")."));
    opzioni.addOptions({config, apri, socket, esci, chiudi});
    opzioni.process(app);

    QString cartella = opzioni.value(config);
    if (cartella.isEmpty()) {
        cartella = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + QStringLiteral("/stampafatture/menu");
        QDir().mkpath(cartella);
    }
    const QString finestra = opzioni.value(apri);
    if (!finestra.isEmpty() && MenuStandin::finestraValida(finestra).isEmpty())
        return errore(QStringLiteral("Finestra sconosciuta: ") + finestra
                      + QStringLiteral(" (ammesse: ")
                      + MenuStandin::finestre().join(QStringLiteral(", ")) + QLatin1Char(')'));

    if (opzioni.isSet(chiudi) && finestra.isEmpty())
        return errore(QStringLiteral("--close-after-open richiede --open"));

    MenuStandin menu;
    QString motivo;
    const QString percorso =
        opzioni.isSet(socket) ? opzioni.value(socket) : MenuClientSocket::percorsoPredefinito();
    if (!menu.avvia(cartella, percorso, &motivo))
        return errore(motivo);

    FinestraMenu finestraMenu(menu);
    finestraMenu.show();
    if (opzioni.isSet(esci)) {
        // The stand-in ends with the program, not when its window closes before.
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(&menu.lancio(), &LancioProgramma::terminato, &app,
                         [](int codice) { QApplication::exit(codice); });
    }
    if (opzioni.isSet(chiudi)) {
        QObject::connect(&menu, &MenuStandin::finestraAperta, &finestraMenu, &QWidget::close);
        menu.attendiApertura(finestra);
    }
    if (!finestra.isEmpty())
        finestraMenu.apriFinestra(finestra);
    return app.exec();
}
