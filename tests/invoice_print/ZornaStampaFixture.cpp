/*
 * Builds the ZornaStampaTest fixture on MotoreTest's invoice 2024/57: a causal on the document
 * type, two articles with their lines and two expenses are added. Engine m is then set to print on
 * a recording job through the copione layout, and the queries are opened as the run leaves them
 * before a copy. copia resets the page counters and rewinds the lines for each copy, and traccia
 * keeps the layout calls of the recorded trace.
 */
#include "ZornaStampaFixture.h"

#include "support/AnagraficheFattura.h"

using namespace Qt::Literals::StringLiterals;

ZornaStampaTest::ZornaStampaTest()
{
    // With no test database there is nothing to insert or open, so the fixture stays unset.
    if (tdb.percorso().isEmpty())
        return;
    // A causal of its own on the document type: the VAT-for-cash rules read its flags.
    tdb.inserisci("Causali", {{"Causale", u"VE"_s}, {"Descrizione", u"Vendite"_s}});
    tdb.esegui(u"UPDATE FattDocumenti SET Causale = 'VE'"_s);
    tdb.inserisci("Articoli", {{"Articolo", u"ART01"_s}, {"Descrizione", u"Vite"_s}});
    tdb.inserisci("Articoli", {{"Articolo", u"ART02"_s}, {"Descrizione", u"Dado"_s}});
    sc_test::inserisciRigaFattura(
        tdb, 57, 1, {{"Articolo", u"ART01"_s}, {"Qta", 2}, {"ValUnitario", 5}, {"ValTotale", 10}});
    sc_test::inserisciRigaFattura(
        tdb, 57, 2, {{"Articolo", u"ART02"_s}, {"Qta", 1}, {"ValUnitario", 3}, {"ValTotale", 3}});
    tdb.inserisci("Spese",
                  {{"Spesa", u"TR"_s}, {"Descrizione", u"Trasporto"_s}, {"TipoAddebito", u"I"_s}});
    tdb.inserisci(
        "Spese",
        {{"Spesa", u"CP"_s}, {"Descrizione", u"Cassa previdenza"_s}, {"TipoAddebito", u"I"_s}});
    // The pension fund first: it still prints after the ordinary expenses.
    tdb.inserisci("FatSpese", {{"Anno", 2024},
                               {"NumRif", 57},
                               {"Riga", 1},
                               {"Spesa", u"CP"_s},
                               {"Iva", u"22"_s},
                               {"Importo", 4},
                               {"CassaPrev", u"S"_s}});
    tdb.inserisci("FatSpese", {{"Anno", 2024},
                               {"NumRif", 57},
                               {"Riga", 2},
                               {"Spesa", u"TR"_s},
                               {"Iva", u"22"_s},
                               {"Importo", 10},
                               {"CassaPrev", u"N"_s}});
    // Print date 31 March 2024, final print (type 1), first copy, in euro; copione plays the
    // layout and lavoro records the job.
    m.ogOpzSta = &opzioni;
    m.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    m.otDataStampa = vb::DateSerial(2024, 3, 31);
    m.oiTipoSta = 1;
    m.miCopia = 1;
    m.copiaInEuro();
    m.mgStaMod = copione;
    m.mgStampa = lavoro;
    lavoro->FormProgresso(&progresso);
    // Each note line reports the body line type and, for type 6, the index of the fixed note, as
    // in "tipo 6 nota 2".
    copione->nota = [this] {
        QString testo = u"tipo %1"_s.arg(m.TipoRigaCorpo);
        if (m.TipoRigaCorpo == 6)
            testo += u" nota %1"_s.arg(m.IndiceNotaFissa);
        return testo;
    };
    apri();
}

ZornaStampaTest::~ZornaStampaTest()
{
    // Closes the engine's recordsets only when it has them, which after the constructor's early
    // return it may not.
    if (m.haRecordset())
        m.mgRecordset().ChiudiTutti();
}

void ZornaStampaTest::apri()
{
    GestRecordset &rs = m.mgRecordset();
    rs.ChiudiTutti();
    // All invoices, ordered by NumRif; the prefix is read from the first row.
    m.msRsSelezione =
        m.apri(u"SELECT FatTest.* FROM FatTest left join PianoConti on PianoConti.Gruppo = "
               "FatTest.GruppoCli and PianoConti.Mastro = FatTest.MastroCli and "
               "PianoConti.Conto = FatTest.ContoCli ORDER BY FatTest.NumRif"_s);
    m.msPreDoc = rs.Valore(m.msRsSelezione, u"PreDoc"_s).toText();
    QString sql;
    m.PrepSqlTestata(sql);
    m.msRsTestata = m.apri(sql, GestRecordset::TipoSnapshot);
    m.PrepSqlDettaglio(sql);
    m.msRsDettaglio = m.apri(sql);
    // The expense query was closed with the rest by ChiudiTutti, so its key is emptied too.
    m.msRsSpese.clear();
}

void ZornaStampaTest::copia(qint32 paginaRun)
{
    // Each copy starts at its own page 1 and reads lines from the first; the run's page number
    // comes from the caller.
    m.NumPag = 1;
    m.miPagina = paginaRun;
    m.mgRecordset().PrimoRecord(m.msRsDettaglio);
}

QStringList ZornaStampaTest::traccia() const
{
    return copione->Solo({u"StampaTestata"_s, u"StampaCorpo"_s, u"StampaPiede"_s, u"NuovaPagina"_s,
                          u"FineDocumento"_s, u"ImpostaValoreModulo(CambiaAlt"_s,
                          u"LeggiValoreModulo(FinitoCorpo"_s});
}
