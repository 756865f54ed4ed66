// sc-demo --crea <cartella> [--sovrascrivi] [--fatture N [--righe R] [--seme S] [--fuzz]]: writes
// the demo company into a folder; with --fatture, adds N copies of its unprinted invoices of R
// lines (for benchmarks), or with --fuzz N copies with faulty posting data (for tests).
// Exit codes: 0 created, 1 wrong arguments or failure, 2 a company is already there.
#include "AziendaDemo.h"
#include "FuzzDemo.h"
#include "ScalaDemo.h"
#include "runtime/VbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sc-demo"));

    QCommandLineParser opzioni;
    opzioni.setApplicationDescription(
        QStringLiteral("Crea l'azienda dimostrativa: database dell'azienda e del menu, file INI "
                       "del programma e impostazioni del menu."));
    opzioni.addHelpOption();
    const QCommandLineOption crea(QStringLiteral("crea"),
                                  QStringLiteral("Crea l'azienda nella cartella indicata."),
                                  QStringLiteral("cartella"));
    const QCommandLineOption sovrascrivi(
        QStringLiteral("sovrascrivi"),
        QStringLiteral("Sostituisce l'azienda già presente nella cartella."));
    const QCommandLineOption fatture(
        QStringLiteral("fatture"),
        QStringLiteral("Aggiunge N copie delle fatture da stampare (per le misure)."),
        QStringLiteral("N"));
    const QCommandLineOption righe(QStringLiteral("righe"),
                                   QStringLiteral("Righe di ogni copia (10)."), QStringLiteral("R"),
                                   QStringLiteral("10"));
    const QCommandLineOption seme(QStringLiteral("seme"),
                                  QStringLiteral("Seme della scelta dei tipi di fattura."),
                                  QStringLiteral("S"), QStringLiteral("20260331"));
    const QCommandLineOption fuzz(
        QStringLiteral("fuzz"),
        QStringLiteral("Con --fatture: copie con dati di magazzino errati (per le prove)."));
    opzioni.addOptions({crea, sovrascrivi, fatture, righe, seme, fuzz});
    opzioni.process(app);

    QTextStream errori(stderr);
    QTextStream uscita(stdout);
    const QString cartella = opzioni.value(crea);
    if (cartella.isEmpty() || !opzioni.positionalArguments().isEmpty()) {
        errori << "Uso: sc-demo --crea <cartella> [--sovrascrivi] [--fatture N [--righe R] "
                  "[--seme S] [--fuzz]]\n";
        return 1;
    }
    const QString radice = QDir::cleanPath(QDir(cartella).absolutePath());
    try {
        // For the tests that stop a run midway: the process kills itself after that step.
        const int fermaDopo = qEnvironmentVariableIntValue("SC_DEMO_FERMA_DOPO_PASSO");
        const auto dopoPasso = [fermaDopo](int passo) {
            if (passo == fermaDopo)
                std::raise(SIGKILL);
        };
        if (AziendaDemo::crea(radice, opzioni.isSet(sovrascrivi), dopoPasso)
            == AziendaDemo::Esito::GiaPresente) {
            errori << "Nella cartella " << radice
                   << " c'è già un'azienda: non è stata modificata. Per sostituirla usare "
                      "--sovrascrivi.\n";
            return 2;
        }
        if (opzioni.isSet(fatture)) {
            ScalaDemo scala;
            bool ok = true, okRighe = true, okSeme = true;
            scala.fatture = opzioni.value(fatture).toInt(&ok);
            scala.righe = opzioni.value(righe).toInt(&okRighe);
            scala.seme = opzioni.value(seme).toUInt(&okSeme);
            if (!ok || !okRighe || !okSeme || scala.fatture < 0 || scala.righe < 1) {
                errori << "Uso: --fatture N (N >= 0), --righe R (R >= 1), --seme S\n";
                return 1;
            }
            if (opzioni.isSet(fuzz))
                FuzzDemo{scala.fatture, scala.seme}.genera(radice);
            else
                scala.scala(radice);
        }
    } catch (const VbError &e) {
        errori << "Errore(" << e.number() << "): " << e.description() << '\n';
        return 1;
    }
    uscita << "Azienda dimostrativa creata in " << radice << ": "
           << AziendaDemo::fileAzienda().join(QStringLiteral(", ")) << ".\n"
           << "Per avviarla: menu-standin --config " << radice
           << " (cartella di uscita del programma: SC_OUTPUT_DIR=" << radice << "/fe).\n";
    return 0;
}
