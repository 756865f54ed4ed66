/*
 * Test wrappers around the print engine Zorna. ZornaProva opens queries of the company database
 * through the engine's own recordset manager, sets the copy's euro currency and text templates,
 * reads the invoice numbers of a selection, and positions the run's selection on one invoice
 * before opening its header query. MotoreTest builds a company test database holding one invoice,
 * sets the menu's company and user, and opens the database. It points the engine at the fixture's
 * fake print options and, on destruction, closes every recordset the engine left open.
 */
#include "MotoreFixture.h"

#include "runtime/VbError.h"
#include "support/AnagraficheFattura.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

QString ZornaProva::apri(const QString &sql, int tipo)
{
    // Every query goes through the engine's own recordset manager, so the fixture's destructor
    // closes it along with the engine's own keys.
    return mgRecordset().Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, tipo);
}

void ZornaProva::copiaInEuro()
{
    FormatoMoneta = u"#,##0.00"_s;
    NumDecMoneta = 2;
    SimboloMoneta = u"€"_s;
    msRitAccDescr = u"Ritenuta d'acconto del §PercRit§% §SuPercTesto§"_s;
    msTestoScadTutte = u"§Data§ §ImpScad§"_s;
    msSeparScad = u"- "_s;
    msTestoScadSing = u"§ImpScad§"_s;
    mbTotPagareSplit = true;
}

QList<int> ZornaProva::numeriSelezionati(const QString &sql)
{
    // Borrows the engine's selection key for this query and closes it once the numbers are read.
    msRsSelezione = apri(sql, GestRecordset::TipoSnapshot);
    QList<int> numeri = sc_test::numeriFatture(mgRecordset(), msRsSelezione);
    mgRecordset().Chiudi(msRsSelezione);
    return numeri;
}

bool ZornaProva::apriFattura(int numRif)
{
    QString sql;
    PrepSql(sql);
    msRsSelezione = apri(sql, GestRecordset::TipoSnapshot);
    GestRecordset &rs = mgRecordset();
    // Linear scan from the first row: for a selection 56, 57, 58 and numRif 57 it stops on the
    // second row with the recordset left there.
    while (!rs.FineRecord(msRsSelezione)
           && rs.Valore(msRsSelezione, u"FatTest.NumRif"_s).toLong() != numRif)
        rs.Successivo(msRsSelezione);
    // The end was reached without a match, so the header query is not opened.
    if (rs.FineRecord(msRsSelezione))
        return false;
    // Built only after the selection stands on the invoice, since the header query is for that
    // invoice.
    PrepSqlTestata(sql);
    msRsTestata = apri(sql, GestRecordset::TipoSnapshot);
    msPreDoc = rs.Valore(msRsSelezione, u"FatTest.PreDoc"_s).toText();
    miCopia = 1;
    oiQualeEmailPec = 2;
    return true;
}

MotoreTest::MotoreTest(sc_test::TestDb::Motore motoreDb)
    : tdb(sc_test::TestDb::Tipo::Azienda, motoreDb)
{
    menu.impostaValore(u"idazienda"_s, u"7"_s);
    menu.utente = u"MROSSI"_s;
    // Without a database server the path is empty and the test is skipped, so no rows are inserted
    // and nothing is opened.
    if (tdb.percorso().isEmpty())
        return; // skipped: no database server
    // Invoice 57 refers to customer 01-02-0003 and document type "FT", so those records go in
    // before it.
    sc_test::inserisciAnagraficheFattura(tdb);
    tdb.inserisci("FatTest", {{"Anno", 2024},
                              {"NumRif", 57},
                              {"FattDocumento", u"FT"_s},
                              {"DataRif", QDate(2024, 3, 10)},
                              {"GruppoCli", u"01"_s},
                              {"MastroCli", u"02"_s},
                              {"ContoCli", u"0003"_s},
                              {"Moneta", u"EUR"_s},
                              {"Iva", u"22"_s},
                              {"Stato", u""_s}});
    // Opened only after the rows are in place.
    apriAzienda(db, tdb);
    motore.ogOpzSta = &opzioni;
    motore.NomeProcCorrente = u"AvviaStampa"_s;
}

MotoreTest::~MotoreTest()
{
    // Closes the keys the apri helpers stored in the engine, and any the run opened itself.
    motore.mgRecordset().ChiudiTutti();
}

void MotoreTest::apriSelezione()
{
    motore.msRsSelezione =
        motore.apri(u"SELECT FatTest.* FROM FatTest left join PianoConti on PianoConti.Gruppo = "
                    "FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli and "
                    "PianoConti.Conto = FatTest.ContoCli ORDER BY FatTest.NumRif"_s);
}

void MotoreTest::apriTestata()
{
    QString sql;
    motore.PrepSqlTestata(sql);
    motore.msRsTestata = motore.apri(sql, GestRecordset::TipoSnapshot);
}

void MotoreTest::apriDettaglio()
{
    QString sql;
    motore.PrepSqlDettaglio(sql);
    motore.msRsDettaglio = motore.apri(sql);
}
