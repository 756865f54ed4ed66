// sc-demo --crea <cartella> [--sovrascrivi] [--fatture N [--righe R] [--seme S] [--fuzz]]
//         [--postgres <connessione>]: writes the demo company into a folder; with --fatture, adds
// N copies of its unprinted invoices of R lines (for benchmarks), or with --fuzz N copies with
// faulty posting data (for tests); with --postgres, its company database goes to that
// PostgreSQL database instead of the folder's azienda.db, and menu.ini names it.
// sc-demo --copia <file> --postgres <connessione> [--sovrascrivi]: copies the company database
// of a SQLite file to a PostgreSQL database.
// Exit codes: 0 done, 1 wrong arguments or failure, 2 a company is already there.
#include "AziendaDemo.h"
#include "FuzzDemo.h"
#include "ScalaDemo.h"
#include "aziendaPostgres.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/ini/profile.h"
#include "suite/logging.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <csignal>

namespace {

// Printed on stderr, with exit code 1, when the options match neither form.
const char *const Uso =
    "Uso: sc-demo --crea <cartella> [--sovrascrivi] [--fatture N [--righe R] [--seme S] "
    "[--fuzz]] [--postgres <connessione>]\n"
    "     sc-demo --copia <file> --postgres <connessione> [--sovrascrivi]\n";

/// The company of the folder goes to PostgreSQL: its rows copied there, menu.ini naming the
/// server's database, the folder's own database file removed.
void spostaSuPostgres(const QString &radice, QSqlDatabase pg, const QString &connessione,
                      bool sovrascrivi)
{
    // The folder's SQLite company is the source of the copy.
    const QString file = QDir(radice).filePath(QStringLiteral("azienda.db"));
    copiaAziendaSuPostgres(file, pg, sovrascrivi);
    QString errore;
    // menu.ini gets the connect text as given, which apriPostgres has already checked holds no
    // password.
    if (!ini::writeString(QDir(radice).filePath(QStringLiteral("menu.ini")), u"Valori",
                          u"NomeDBAzie", connessione, &errore))
        vb::raise(75, QStringLiteral("sc-demo"), errore);
    // The WAL and shared-memory companions are removed too; QFile::remove just returns false for a
    // file that is absent.
    for (const QString &f :
         QStringList{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        QFile::remove(f);
}

} // namespace

// Opens and checks PostgreSQL before anything is written to the folder, so a refused connection or
// a company already on the server stops the run with nothing created.
int main(int argc, char *argv[])
{
    DebugSoloSeRichiesto();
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
    const QCommandLineOption copia(
        QStringLiteral("copia"),
        QStringLiteral("Copia su PostgreSQL (--postgres) il database SQLite "
                       "di un'azienda."),
        QStringLiteral("file"));
    const QCommandLineOption postgres(
        QStringLiteral("postgres"),
        QStringLiteral("Il database PostgreSQL dell'azienda, come in NomeDBAzie di menu.ini "
                       "(\"ODBC;Driver={PostgreSQL Unicode};Servername=...;Port=...;"
                       "Database=...;UID=...\"); la password sta in ~/.pgpass o in PGPASSWORD."),
        QStringLiteral("connessione"));
    opzioni.addOptions({crea, sovrascrivi, fatture, righe, seme, fuzz, copia, postgres});
    opzioni.process(app);

    QTextStream errori(stderr);
    QTextStream uscita(stdout);
    const QString cartella = opzioni.value(crea);
    const QString fileCopia = opzioni.value(copia);
    const QString connessione = opzioni.value(postgres);
    // Exactly one of --crea and --copia, no positional arguments, and --copia only with
    // --postgres. Both of them, or neither, print Uso.
    if (cartella.isEmpty() == fileCopia.isEmpty() || !opzioni.positionalArguments().isEmpty()
        || (!fileCopia.isEmpty() && connessione.isEmpty())) {
        errori << Uso;
        return 1;
    }
    GestDatabase gestore;
    QSqlDatabase pg;
    try {
        if (!connessione.isEmpty()) {
            pg = apriPostgres(gestore, connessione);
            // The same check copiaAziendaSuPostgres makes, done early so that a company already on
            // the server gives exit code 2 rather than 1.
            const QStringList presenti = tabelleAziendaPostgres(pg);
            if (!presenti.isEmpty() && !opzioni.isSet(sovrascrivi)) {
                errori << "Nel database PostgreSQL " << GestDatabase::NascondiPassword(connessione)
                       << " c'è già un'azienda: non è stato modificato. Per sostituirla usare "
                          "--sovrascrivi.\n";
                return 2;
            }
        }
        if (!fileCopia.isEmpty()) {
            // Made absolute and clean, so the messages show the full path.
            const QString file = QDir::cleanPath(QDir(fileCopia).absolutePath());
            copiaAziendaSuPostgres(file, pg, opzioni.isSet(sovrascrivi));
            uscita << "Azienda di " << file << " copiata su PostgreSQL ("
                   << GestDatabase::NascondiPassword(connessione) << ").\n"
                   << "Per usarla: NomeDBAzie=" << GestDatabase::NascondiPassword(connessione)
                   << " nella sezione [Valori] di menu.ini.\n";
            // --copia ends here; the steps below are only for --crea.
            return 0;
        }
    } catch (const VbError &e) {
        errori << "Errore(" << e.number() << "): " << e.description() << '\n';
        return 1;
    }
    const QString radice = QDir::cleanPath(QDir(cartella).absolutePath());
    try {
        // For the tests that stop a run midway: the process kills itself after that step.
        const int fermaDopo = qEnvironmentVariableIntValue("SC_DEMO_FERMA_DOPO_PASSO");
        // With the variable unset or not a number fermaDopo is 0. SIGKILL cannot be caught, so the
        // process ends with no cleanup.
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
            // N = 0 passes this check, while R must be at least 1; any text that is not a number
            // is refused.
            if (!ok || !okRighe || !okSeme || scala.fatture < 0 || scala.righe < 1) {
                errori << "Uso: --fatture N (N >= 0), --righe R (R >= 1), --seme S\n";
                return 1;
            }
            // --fuzz is read only with --fatture; FuzzDemo takes the count and seed but not the
            // lines.
            if (opzioni.isSet(fuzz))
                FuzzDemo{scala.fatture, scala.seme}.genera(radice);
            else
                scala.scala(radice);
        }
    } catch (const VbError &e) {
        errori << "Errore(" << e.number() << "): " << e.description() << '\n';
        return 1;
    }
    // The files written into the folder, listed in the closing message.
    QStringList file = AziendaDemo::fileAzienda();
    // pg is valid only when --postgres opened a connection above.
    if (pg.isValid()) {
        try {
            // The move runs after the folder's company is complete, so on failure the SQLite
            // company stays in the folder, as the message says.
            spostaSuPostgres(radice, pg, connessione, opzioni.isSet(sovrascrivi));
        } catch (const VbError &e) {
            errori << "Errore(" << e.number() << "): " << e.description() << '\n'
                   << "L'azienda dimostrativa è in " << radice
                   << " con il database SQLite azienda.db; per ripetere la copia su "
                      "PostgreSQL: sc-demo --copia "
                   << radice << "/azienda.db --postgres \"<connessione>\", poi NomeDBAzie in "
                   << radice << "/menu.ini.\n";
            return 1;
        }
        // spostaSuPostgres removed azienda.db, so it leaves the list.
        file.removeAll(QStringLiteral("azienda.db"));
        uscita << "Database dell'azienda su PostgreSQL: "
               << GestDatabase::NascondiPassword(connessione) << " (NomeDBAzie di menu.ini).\n";
    }
    uscita << "Azienda dimostrativa creata in " << radice << ": " << file.join(QStringLiteral(", "))
           << ".\n"
           << "Per avviarla: menu-standin --config " << radice
           << " (cartella di uscita del programma: SC_OUTPUT_DIR=" << radice << "/fe).\n";
    return 0;
}
