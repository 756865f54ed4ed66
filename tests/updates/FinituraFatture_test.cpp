#include "common/blocchi.h"
#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"
#include "support/TestDb.h"
#include "updates/FattureDaRistampare.h"
#include "updates/FinituraFatture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Invoices of 2024 left locked by final runs, on the company database of the test, the current
/// user "MROSSI". A gone owner is a process whose liveness lock was given back; a live one keeps
/// its lock on a connection of its own.
class FinituraFattureTest : public sc_test::ConProgramma
{
protected:
    FinituraFattureTest()
    {
        menu.utente = u"MROSSI"_s;
        apriAzienda(db, tdb);
        altroDb.ApriDatabase(tdb.percorso());
        auto morto = std::make_unique<VitaProcesso>();
        morto->garantisci(altroDb, QString());
        processoMorto = morto->token();
        vivo.garantisci(altroDb, QString());
    }

    void fattura(int numRif, const QList<sc_test::TestDb::Campo> &altri = {})
    {
        QList<sc_test::TestDb::Campo> campi = {{"Anno", 2024},           {"NumRif", numRif},
                                               {"NumDoc", 100 + numRif}, {"GruppoCli", u"01"_s},
                                               {"MastroCli", u"02"_s},   {"ContoCli", u"0003"_s},
                                               {"Stato", u""_s}};
        campi += altri;
        tdb.inserisci("FatTest", campi);
    }
    void lock(const QString &tipo, int numReg, const QString &stato, const QString &processo,
              const QString &varie = QString(), int padre = 0, const QString &utente = u"MROSSI"_s)
    {
        QList<sc_test::TestDb::Campo> campi = {
            {"Tipo", tipo},   {"Anno", 2024},       {"NumReg", numReg}, {"Utente", utente},
            {"Stato", stato}, {"Gestione", u"F"_s}, {"Varie", varie},   {"Processo", processo}};
        if (padre != 0)
            campi += {{"PadreTipo", u"F"_s}, {"PadreAnno", 2024}, {"PadreNumReg", padre}};
        tdb.inserisci("LockGest", campi);
    }
    QString file(const QString &nome) const { return QDir(cartella.path()).filePath(nome); }
    void crea(const QString &nome)
    {
        QFile f(file(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString valore(const QString &sql) { return tdb.valore(sql).toString(); }
    /// The rows of a query, their columns joined by " " and the rows by "|" (Null as "").
    QString righe(const QString &sql)
    {
        QSqlQuery q(tdb.database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList tutte;
        while (q.next()) {
            QStringList colonne;
            for (int i = 0; i < q.record().count(); ++i)
                colonne << q.value(i).toString();
            tutte << colonne.join(u' ');
        }
        return tutte.join(u'|');
    }
    QString lockDi(int numReg, const QString &tipo = u"F"_s)
    {
        return valore(
            u"SELECT Stato || ' ' || coalesce(Processo, '') FROM LockGest WHERE Tipo = '"_s + tipo
            + u"' AND NumReg = "_s + QString::number(numReg));
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    GestDatabase altroDb;
    QString processoMorto;
    VitaProcesso vivo;
    QTemporaryDir cartella;
};

} // namespace

TEST_F(FinituraFattureTest, EachStaleInvoiceIsSettledByItsState)
{
    // 1: numbered, its movement 2024/1 reserved, its document named and partly written.
    fattura(1, {{"NumMovim", 1}, {"AnnoMovim", 2024}});
    tdb.inserisci("MovMagTes", {{"Anno", 2024}, {"NumReg", 1}});
    lock(u"F"_s, 1, u"1"_s, processoMorto, file(u"IT01_00001.hub"_s));
    lock(u"M"_s, 1, u"0"_s, processoMorto);
    for (const QString &nome : {u"IT01_00001.hub"_s, u"IT01_00001.xht"_s,
                                u"IT01_00001.hub.k3f9.tmp"_s, u"IT01_00002.hub"_s})
        crea(nome);
    // 2: a summary invoice locked at "5", its delivery notes' movements locked, one by another
    // user; a movement of another invoice is not its.
    fattura(2, {{"Riepilogativa", u"S"_s}});
    lock(u"F"_s, 2, u"5"_s, processoMorto);
    lock(u"M"_s, 10, u"0"_s, processoMorto, QString(), 2);
    lock(u"M"_s, 20, u"0"_s, processoMorto, QString(), 2, u"ABIANCHI"_s);
    lock(u"M"_s, 30, u"0"_s, processoMorto, QString(), 99);
    // 3: printed and posted, its lock not yet released.
    fattura(3);
    lock(u"F"_s, 3, u"F"_s, processoMorto);
    // 4 and 5: extracted and posted; 5's document goes to no hub.
    fattura(4);
    lock(u"F"_s, 4, u"F"_s, processoMorto, file(u"IT01_00004.hub"_s));
    crea(u"IT01_00004.hub"_s);
    fattura(5);
    lock(u"F"_s, 5, u"F"_s, processoMorto, u"!"_s + file(u"IT01_00005.hub"_s));
    crea(u"IT01_00005.hub"_s);
    // 6: extracted and posted, its document gone (ended without it, to be reprinted); 7: stopped
    // while posting.
    fattura(6);
    lock(u"F"_s, 6, u"F"_s, processoMorto, file(u"IT01_00006.hub"_s));
    fattura(7);
    lock(u"F"_s, 7, u"3"_s, processoMorto);
    // 8: its owner lives; 9: no owner.
    fattura(8);
    lock(u"F"_s, 8, u"1"_s, vivo.token());
    fattura(9);
    lock(u"F"_s, 9, u"1"_s, QString());

    QList<std::pair<qint16, qint32>> lasciate;
    const QStringList testi = FinisceFattureInterrotte(&lasciate);

    ASSERT_EQ(7, testi.size()) << testi.join(u"\n"_s).toStdString();
    // Only 7 keeps a lock, now this process's: the run that follows passes it by.
    EXPECT_EQ((QList<std::pair<qint16, qint32>>{{qint16(2024), 7}}), lasciate);
    EXPECT_EQ(u"Fattura n.rif 1 anno 2024: elaborazione interrotta prima della registrazione "
              "(stato 1), riportata da emettere"_s,
              testi.at(0));
    // Printed: no document recorded, so it is listed to be printed again.
    EXPECT_EQ(u"Fattura n.rif 3 anno 2024: elaborazione interrotta dopo la registrazione, "
              "completata; la stampa potrebbe mancare: ristampare la fattura"_s,
              testi.at(2));
    EXPECT_EQ(u"Fattura n.rif 6 anno 2024: elaborazione interrotta dopo la registrazione, "
              "completata senza il documento "_s
                  + file(u"IT01_00006.hub"_s)
                  + u", non trovato; ristampare la fattura dalla finestra Fattura Elettronica "
                    "(Ristampa) per scriverlo e inviarlo all'hub"_s,
              testi.at(5));
    EXPECT_EQ(u"Fattura n.rif 7 anno 2024: elaborazione interrotta nello stato 3, fattura "
              "lasciata bloccata da completare"_s,
              testi.at(6));

    // Rolled back: the number kept, the reservation and the document's files gone.
    EXPECT_EQ(u"101 0 0 "_s, valore(u"SELECT NumDoc || ' ' || NumMovim || ' ' || AnnoMovim || ' "
                                    "' || Stato FROM FatTest WHERE NumRif = 1"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM MovMagTes"_s));
    EXPECT_EQ(QStringList{u"IT01_00002.hub"_s},
              QDir(cartella.path()).entryList({u"IT01_0000[12]*"_s}, QDir::Files));
    EXPECT_EQ(u"30"_s, righe(u"SELECT NumReg FROM LockGest WHERE Tipo = 'M'"_s));
    // Ended: printed, recorded, released.
    EXPECT_EQ(u"S|S|S|S"_s,
              righe(u"SELECT Stato FROM FatTest WHERE NumRif IN (3, 4, 5, 6) ORDER BY NumRif"_s));
    EXPECT_EQ(u"4 A IT01_00004.hub MROSSI|5   "_s,
              righe(u"SELECT NumRif, FEHubInvio, FEFileXML, FEHubTermInvio FROM FatTestFE ORDER BY "
                    "NumRif"_s));
    const QString ora = ProcessoCorrente();
    EXPECT_EQ(u"3 "_s + ora, lockDi(7));
    EXPECT_EQ(u"1 "_s + vivo.token(), lockDi(8));
    EXPECT_EQ(u"1 "_s, lockDi(9));
    EXPECT_EQ(u"7|8|9"_s, righe(u"SELECT NumReg FROM LockGest WHERE Tipo = 'F' ORDER BY NumReg"_s));

    // Run again: what is left is held by a live owner, this process among them; the invoices
    // to reprint are told again, whatever ended the run that completed them, until reprinted.
    const QStringList daRistampare{
        u"Fattura n.rif 3 anno 2024: completata dopo un'elaborazione interrotta, la stampa "
        "potrebbe mancare: ristampare la fattura (Ristampa)"_s,
        u"Fattura n.rif 6 anno 2024: completata dopo un'elaborazione interrotta senza il "
        "documento: ristampare la fattura dalla finestra Fattura Elettronica (Ristampa) per "
        "scriverlo e inviarlo all'hub"_s};
    EXPECT_EQ(daRistampare, FinisceFattureInterrotte());
    // A reprint of the other kind leaves the notice.
    TogliDaRistampare(db, db.chiaveAzienda(), DaRistampare::Documento, {{qint16(2024), 3}});
    TogliDaRistampare(db, db.chiaveAzienda(), DaRistampare::Stampa, {{qint16(2024), 6}});
    EXPECT_EQ(daRistampare, FinisceFattureInterrotte());
    TogliDaRistampare(db, db.chiaveAzienda(), DaRistampare::Stampa, {{qint16(2024), 3}});
    TogliDaRistampare(db, db.chiaveAzienda(), DaRistampare::Documento, {{qint16(2024), 6}});
    EXPECT_EQ(QStringList(), FinisceFattureInterrotte());
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM DocDaElab"_s));
}

// A document already handed to the hub ('I') keeps its mark when its invoice is settled again;
// one recorded but not sent is marked to go, under its new name.
TEST_F(FinituraFattureTest, ASettledDocumentAlreadySentIsNotSentAgain)
{
    for (const auto &[numRif, stato] : {std::pair{1, u"I"_s}, std::pair{2, u"E"_s}}) {
        fattura(numRif);
        const QString nome = u"IT01_0000%1.hub"_s.arg(numRif);
        lock(u"F"_s, numRif, u"F"_s, processoMorto, file(nome));
        crea(nome);
        tdb.inserisci("FatTestFE", {{"Anno", 2024},
                                    {"NumRif", numRif},
                                    {"FEHubInvio", stato},
                                    {"FEHubTermInvio", u"ABIANCHI"_s},
                                    {"FEFileXML", u"vecchio.hub"_s}});
    }

    EXPECT_EQ(2, FinisceFattureInterrotte().size());

    EXPECT_EQ(u"1 I vecchio.hub ABIANCHI|2 A IT01_00002.hub MROSSI"_s,
              righe(u"SELECT NumRif, FEHubInvio, FEFileXML, FEHubTermInvio FROM FatTestFE ORDER BY "
                    "NumRif"_s));
    EXPECT_EQ(u"S|S"_s, righe(u"SELECT Stato FROM FatTest ORDER BY NumRif"_s));
}

// The locks of this process are what its settlings that failed left, its key closed: they are
// settled only when the caller's run is the process's only one, as those of a process gone. An
// invoice of a print run whose print that run delivered is completed without being listed to be
// reprinted, also by a later settling after the first one failed; one whose delivery is not known
// keeps the notice.
TEST_F(FinituraFattureTest, ThisProcesssLocksAreSettledWhenAskedAndADeliveredPrintIsNotReprinted)
{
    const QString ora = ProcessoCorrente();
    for (const int numRif : {3, 4})
        fattura(numRif);
    lock(u"F"_s, 3, u"F"_s, ora);
    lock(u"F"_s, 4, u"F"_s, ora);
    fattura(8);
    lock(u"F"_s, 8, u"1"_s, vivo.token());

    // The settling of the run that delivered invoice 4 fails: the company refuses its mark.
    tdb.rifiutaRighe(u"stampata"_s, u"UPDATE"_s, u"FatTest"_s, u"NEW.NumRif = 4"_s);
    QString chiave;
    LockTrovato trovato;
    ASSERT_EQ(BloccoPreso, RiprendiLock({u"F"_s, 2024, 4, u"La fattura"_s}, chiave, trovato));
    EXPECT_TRUE(FinisceFatturaFermata(2024, 4, chiave, true)
                    .startsWith(u"elaborazione interrotta non sistemata"_s));
    EXPECT_TRUE(chiave.isEmpty());
    EXPECT_EQ((QList<std::pair<qint16, qint32>>{{qint16(2024), 4}}), Programma().StampeConsegnate);
    tdb.togliRifiuto(u"stampata"_s, u"FatTest"_s);

    EXPECT_EQ(QStringList(), FinisceFattureInterrotte());
    EXPECT_EQ(u"3|4|8"_s, righe(u"SELECT NumReg FROM LockGest ORDER BY NumReg"_s));

    QList<std::pair<qint16, qint32>> lasciate;
    EXPECT_EQ((QStringList{u"Fattura n.rif 3 anno 2024: elaborazione interrotta dopo la "
                           "registrazione, completata; la stampa potrebbe mancare: ristampare la "
                           "fattura"_s,
                           u"Fattura n.rif 4 anno 2024: elaborazione interrotta dopo la "
                           "registrazione, completata"_s}),
              FinisceFattureInterrotte(&lasciate, nullptr, true));
    EXPECT_TRUE(lasciate.isEmpty());
    EXPECT_EQ(u"S|S"_s,
              righe(u"SELECT Stato FROM FatTest WHERE NumRif IN (3, 4) ORDER BY NumRif"_s));
    EXPECT_EQ(u"8"_s, righe(u"SELECT NumReg FROM LockGest"_s));
    EXPECT_EQ(u"3"_s, righe(u"SELECT NumReg FROM DocDaElab"_s));
    EXPECT_TRUE(Programma().StampeConsegnate.isEmpty());
}
