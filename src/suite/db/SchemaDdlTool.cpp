// sc_schemaddl OUTDIR SCHEMA.sql...: writes the SQLite and PostgreSQL forms of each neutral schema
// file into OUTDIR as <name>.sqlite.sql and <name>.pg.sql. Run by the build.
#include "runtime/VbError.h"
#include "suite/db/SchemaDdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes testo as UTF-8 and replaces any existing file. If the file cannot be opened, it prints
// the reason on stderr and returns false.
bool scrivi(const QString &percorso, const QString &testo)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "sc_schemaddl: cannot write " << percorso << ": "
                            << file.errorString() << '\n';
        return false;
    }
    file.write(testo.toUtf8());
    return true;
}

} // namespace

// Exit code 2 means wrong usage. Exit code 1 means the first schema that could not be read, parsed
// or written, and it stops the run. Exit code 0 means every file was written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 3) {
        QTextStream(stderr) << "usage: sc_schemaddl OUTDIR SCHEMA.sql...\n";
        return 2;
    }
    const QDir uscita(argomenti.at(1));
    if (!uscita.mkpath(u"."_s)) {
        QTextStream(stderr) << "sc_schemaddl: cannot create " << uscita.path() << '\n';
        return 1;
    }
    for (const QString &percorso : argomenti.mid(2)) {
        QFile file(percorso);
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "sc_schemaddl: cannot read " << percorso << '\n';
            return 1;
        }
        // completeBaseName drops only the last suffix, so "company.sql" yields company.sqlite.sql
        // and company.pg.sql.
        const QString nome = QFileInfo(percorso).completeBaseName();
        try {
            const SchemaDdl::Schema schema = SchemaDdl::analizza(QString::fromUtf8(file.readAll()));
            // The bare file name, written into each script's header.
            const QString origine = QFileInfo(percorso).fileName();
            if (!scrivi(uscita.filePath(nome + u".sqlite.sql"_s),
                        SchemaDdl::script(schema, SchemaDdl::Dialetto::Sqlite, origine))
                || !scrivi(uscita.filePath(nome + u".pg.sql"_s),
                           SchemaDdl::script(schema, SchemaDdl::Dialetto::Postgres, origine)))
                return 1;
        } catch (const VbError &e) {
            // The description carries the line of the neutral text where the error was found.
            QTextStream(stderr) << percorso << ": " << e.description() << '\n';
            return 1;
        }
    }
    return 0;
}
