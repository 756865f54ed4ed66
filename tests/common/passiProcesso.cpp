// A short fixed run of the data layer and the file writer, in a process of its own, for the
// tests of the test crash points (passiProva_test.cpp): in the folder named by its first
// argument, on the database named by its second (a SQLite file or an ODBC text), in its table
// Righe, rows 1 and 2 each in a statement of its own, rows 3
// and 4 in one transaction, the file "a.hub" written synced, row 5 in a transaction rolled
// back, the file "b.hub" written unsynced, row 6 through a recordset, then lock states "5",
// "1" and "5" as the lock code reports them. Exit code 0 when the run ends, 1 on an error (its
// text on the error output).
#include "common/fileIntero.h"
#include "runtime/VbError.h"
#include "suite/PassiProva.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 3)
        return 1;
    const QString cartella = argomenti[1];
    try {
        GestDatabase db;
        const QString chiave = db.ApriDatabase(argomenti[2]);
        const auto riga = [&](int n) {
            db.Esegui(chiave, u"INSERT INTO Righe (N) VALUES (%1)"_s.arg(n));
        };
        riga(1);
        riga(2);
        db.IniziaTrans(chiave);
        riga(3);
        riga(4);
        db.ConfermaTrans(chiave);
        QString errore;
        if (!ScriviFileIntero(cartella + u"/a.hub"_s, "primo", true, errore)) {
            QTextStream(stderr) << errore << '\n';
            return 1;
        }
        db.IniziaTrans(chiave);
        riga(5);
        db.AnnullaTrans(chiave);
        if (!ScriviFileIntero(cartella + u"/b.hub"_s, "secondo", false, errore)) {
            QTextStream(stderr) << errore << '\n';
            return 1;
        }
        GestRecordset rs;
        const QString righe = rs.Apri(db, chiave, QString(), u"SELECT * FROM Righe"_s);
        rs.Aggiungi(righe);
        rs.ImpostaValore(righe, u"N"_s, Variant(qint32(6)));
        rs.Aggiorna(righe);
        rs.Chiudi(righe);
        db.ChiudiDatabase(chiave);
        for (const char16_t *stato : {u"5", u"1", u"5"})
            passiProva::passoStatoLock(QStringView(stato));
    } catch (const VbError &e) {
        QTextStream(stderr) << e.description() << '\n';
        return 1;
    }
    return 0;
}
