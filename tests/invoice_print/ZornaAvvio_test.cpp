/*
 * Exercises AvviaStampa, the print run's start, on one engine that each test runs once or more.
 * Between runs a test changes the menu's personal settings, ini sections, database rows or engine
 * fields. It then reads what the run leaves behind: variant indexes, sections, the PDF folder,
 * pre-print counters, the printed copies, the error list and the messages shown. Per-invoice flags
 * are caught through the dopoFlag hook, and faults or job checks are injected through the copia
 * hook.
 */
#include "ZornaRunFixture.h"
#include "common/vitaProcesso.h"
#include "support/ElencoErrori.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST_F(ZornaAvvio, VariantSectionAndAttributeIndexes)
{
    struct Caso
    {
        const char *nome;
        QString fattAcc;
        QString sezione;
        QString descAttr; // "" missing
        QString descAttrTutti;
        qint16 atteso;
    };
    // A negative value and a value missing in both the variant's section and StTutti give 0.
    // StTutti's value counts only when the section's own is missing, as the last case shows with
    // 2.
    const QList<Caso> casi = {
        {"accompanying, 9", u"S"_s, u"FattureAcc"_s, u"9"_s, u""_s, 5},
        {"plain, -3", u"N"_s, u"Fatture"_s, u"-3"_s, u""_s, 0},
        {"deferred, missing twice", u"D"_s, u"Fatture"_s, u""_s, u""_s, 0},
        {"missing, 2 in StTutti", u"N"_s, u"Fatture"_s, u""_s, u"2"_s, 2},
    };
    for (const Caso &c : casi) {
        FakeMenuClient &m = menu;
        // Cleared in all three sections before each case, so a value set by an earlier case cannot
        // leak into the next.
        for (const QString &s : {u"Fatture"_s, u"FattureAcc"_s, u"StTutti"_s})
            m.togliValore(u"Personal."_s + s + u".§StDescAttr"_s);
        if (!c.descAttr.isEmpty())
            m.impostaPersonale(c.sezione, u"StDescAttr"_s, Variant(c.descAttr));
        if (!c.descAttrTutti.isEmpty())
            m.impostaPersonale(u"StTutti"_s, u"StDescAttr"_s, Variant(c.descAttrTutti));
        m.impostaPersonale(c.sezione, u"CampiStAggDec"_s, Variant(u"X.Y"_s));
        m.impostaPersonale(c.sezione, u"TabNo*"_s, Variant(u" A,B "_s));
        motore.osFattAcc = c.fattAcc;
        motore.AvviaStampa();
        EXPECT_EQ(c.atteso, motore.miStDescAttr) << c.nome;
        // The settings are reformatted: "X.Y" gains a leading comma, and " A,B " is trimmed and
        // gains a trailing comma.
        EXPECT_EQ(u",X.Y"_s, motore.msCampiStAggDec) << c.nome;
        EXPECT_EQ(u"A,B,"_s, motore.msTabNo) << c.nome;
    }
}

TEST_F(ZornaAvvio, EndOfBodyAndPerAttributeSections)
{
    fattura(1);
    // The run's answer for "sotagg" becomes miSezTotAttr. With no SezStaTotAttr set, the section
    // value is "AD|C|20".
    motore.risposte.insert(u"sotagg"_s, Variant(qint16(60)));
    motore.AvviaStampa();
    EXPECT_EQ(u"AD|C|20"_s, motore.moduli->valori.value(u"sotagg"_s).toText());
    EXPECT_FALSE(motore.moduli->liste.contains(u"sotagg"_s)) << "no FineCorpo, no list";
    EXPECT_EQ(60, motore.miSezTotAttr);

    // DDT's SezStaTotAttr replaces that value, and a FineCorpo of "TOT,60" makes a two-entry list
    // starting with "TOT".
    menu.impostaPersonale(u"DDT"_s, u"SezStaTotAttr"_s, Variant(u"AD|T|5"_s));
    menu.impostaPersonale(u"Fatture"_s, u"FineCorpo"_s, Variant(u"TOT,60"_s));
    motore.AvviaStampa();
    EXPECT_EQ(u"AD|T|5"_s, motore.moduli->valori.value(u"sotagg"_s).toText());
    const QList<Variant> lista = motore.moduli->liste.value(u"sotagg"_s);
    ASSERT_EQ(2, lista.size());
    EXPECT_EQ(u"TOT"_s, lista[0].toText());
}

TEST_F(ZornaAvvio, PdfFolderChoices)
{
    motore.obPdfAutom = true;
    // Precedence is the Quibelsfat section's DirPdf, then Base's DirPdf, then Base's DirCarica;
    // each ini call drops the top choice.
    ini("[Quibelsfat]\nDirPdf=/sez\n[Base]\nDirPdf=/base\nDirCarica=/carica\n");
    motore.AvviaStampa();
    EXPECT_EQ(u"/sez"_s, motore.msDirPdf);
    ini("[Base]\nDirPdf=/base\nDirCarica=/carica\n");
    motore.AvviaStampa();
    EXPECT_EQ(u"/base"_s, motore.msDirPdf);
    ini("[Base]\nDirCarica=/carica\n");
    motore.AvviaStampa();
    EXPECT_EQ(u"/carica"_s, motore.msDirPdf);
}

TEST_F(ZornaAvvio, PrePrintCountersAndRefusedDate)
{
    // Two VAT-book counters with prefixes A and B; the pre-print (type 0) keeps each one's last
    // number under its prefix.
    tdb.inserisci("LibriIva",
                  {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"A"_s}, {"NumDoc", 14}});
    tdb.inserisci("LibriIva",
                  {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"B"_s}, {"NumDoc", 7}});
    fattura(1);
    motore.oiTipoSta = 0;
    motore.AvviaStampa();
    EXPECT_EQ(14, motore.UltNumPreStampa().LeggiLong(u"A"_s));
    EXPECT_EQ(7, motore.UltNumPreStampa().LeggiLong(u"B"_s));

    // A date outside the accounting years: a reprint prints, a pre-print names the reason.
    motore.otDataStampa = vb::DateSerial(2026, 1, 10);
    motore.oiTipoSta = 2;
    tdb.esegui(u"UPDATE FatTest SET Stato = 'S'"_s);
    motore.registro.clear();
    motore.AvviaStampa();
    EXPECT_EQ(1, motore.copie().size()) << motore.msErrori.toStdString();

    // The same date in a pre-print is refused by name ("10/01/2026", "successiva"), and the
    // refusal is not reported as an empty selection.
    motore.oiTipoSta = 0;
    tdb.esegui(u"UPDATE FatTest SET Stato = ''"_s);
    motore.registro.clear();
    messaggi.azzera();
    motore.AvviaStampa();
    EXPECT_TRUE(motore.copie().isEmpty());
    EXPECT_TRUE(motore.msErrori.contains(u"10/01/2026"_s)) << motore.msErrori.toStdString();
    EXPECT_TRUE(motore.msErrori.contains(u"successiva"_s));
    EXPECT_FALSE(testi().contains(u"Non ci sono dati nell'intervallo richiesto"_s));
}

TEST_F(ZornaAvvio, InvoiceFlags)
{
    fattura(1);
    struct Caso
    {
        const char *nome;
        QString tipoFE, aFornitore;
        bool integr;
        QString preDoc;
    };
    // Every case expects the prefix 'A' back, including self-billing.
    tdb.esegui(u"UPDATE FatTest SET PreDoc = 'A'"_s);
    const QList<Caso> casi = {
        {"TD16", u"TD16"_s, u""_s, true, u"A"_s},
        {"TD20", u"TD20"_s, u""_s, true, u"A"_s},
        {"TD15", u"TD15"_s, u""_s, false, u"A"_s},
        {"TD21", u"TD21"_s, u""_s, false, u"A"_s},
        {"TD1", u"TD1"_s, u""_s, false, u"A"_s},
        {"XX16", u"XX16"_s, u""_s, false, u"A"_s},
        // Self-billing keeps the invoice's own prefix: its number is written with it.
        {"self TD01", u"TD01"_s, u"2"_s, false, u"A"_s},
        {"self TD17", u"TD17"_s, u"2"_s, true, u"A"_s},
    };
    for (const Caso &c : casi) {
        // Integrated type: TD16 and TD20 always, TD17 only for self-billing. TD15, TD21, TD1, XX16
        // and a self-billed TD01 are not.
        tdb.esegui(u"UPDATE FattDocumenti SET FETipoDoc = '"_s + c.tipoFE + u"', AFornitore = '"_s
                   + c.aFornitore + u"'"_s);
        bool integr = false;
        QString preDoc;
        // Captures by reference and is called during the run after the flags are set; the locals
        // are read once AvviaStampa returns.
        motore.dopoFlag = [&](ZornaRun &z) {
            integr = z.mbTipoDocIntegr;
            preDoc = z.msPreDoc;
        };
        motore.AvviaStampa();
        EXPECT_EQ(c.integr, integr) << c.nome << motore.msErrori.toStdString();
        EXPECT_EQ(c.preDoc, preDoc) << c.nome;
    }
}

TEST_F(ZornaAvvio, SplitPaymentAndStock)
{
    fattura(1);
    tdb.inserisci("Causali", {{"Causale", u"V0"_s}});
    tdb.esegui(u"UPDATE FattDocumenti SET Causale = 'V0'"_s);
    struct Caso
    {
        QString splitPay, ivaGruppo, gruppoSplit;
        bool atteso;
    };
    // Split payment needs the causal's SplitPay 'S' together with either the causal's IvaGruppo or
    // the menu's GruppoIvaSplit set. 'N' gives false even with both groups set.
    const QList<Caso> casi = {{u"S"_s, u""_s, u""_s, false},
                              {u"S"_s, u"G1"_s, u""_s, true},
                              {u"S"_s, u""_s, u"G2"_s, true},
                              {u"N"_s, u"G1"_s, u"G2"_s, false}};
    for (const Caso &c : casi) {
        tdb.esegui(u"UPDATE Causali SET SplitPay = '"_s + c.splitPay + u"', IvaGruppo = '"_s
                   + c.ivaGruppo + u"'"_s);
        menu.impostaValore(u"CauCon.GruppoIvaSplit"_s, c.gruppoSplit);
        // Starts opposite to the expected value, so a hook that is never called fails the check.
        bool split = !c.atteso;
        motore.dopoFlag = [&](ZornaRun &z) { split = z.mbSplitPayment; };
        motore.AvviaStampa();
        EXPECT_EQ(c.atteso, split) << c.splitPay.toStdString() << c.ivaGruppo.toStdString();
    }
    // A summary invoice without a warehouse causal still moves stock.
    tdb.esegui(u"UPDATE FatTest SET Riepilogativa = 'S'"_s);
    bool stock = false;
    motore.dopoFlag = [&](ZornaRun &z) { stock = z.mbMovMagazzino; };
    motore.AvviaStampa();
    EXPECT_TRUE(stock);
}

TEST_F(ZornaAvvio, InvoiceWithoutLinesIsSkippedAndTheNextPrinted)
{
    // Invoice 57 has no lines, as the expected entry shows; 58 is made by the fixture.
    sc_test::inserisciFattura(tdb, 57);
    fattura(58);
    motore.oiTipoSta = 1;
    motore.otDataStampa = vb::DateSerial(2024, 6, 30);
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    // Invoice 57 is reported and skipped. It keeps NumDoc 0, no LockGest row is left behind, and
    // only 58 is printed.
    motore.AvviaStampa();
    EXPECT_TRUE(motore.msErrori.contains(u"La fattura2024 57 è senza dettagli"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(QStringList{u"Copia 58"_s}, motore.copie());
    GestRecordset rs;
    const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                              u"SELECT NumDoc FROM FatTest WHERE NumRif = 57"_s, false, 4);
    EXPECT_EQ(0, rs.Valore(k, u"NumDoc"_s).toLong());
    rs.Chiudi(k);
    const QString l =
        rs.Apri(db, Programma().sIdDbAzienda, QString(), u"SELECT * FROM LockGest"_s, false, 4);
    EXPECT_TRUE(rs.Vuoto(l));
    rs.Chiudi(l);
}

TEST_F(ZornaAvvio, NumberingStopOnTheThirdOfFive)
{
    for (int n = 1; n <= 5; ++n)
        fattura(n);
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    // Invoice 3 is locked by another user. The answer queued by rispondi(3) ends the run there: 1
    // to 3 are opened, only 1 and 2 printed, and the run flag is cleared.
    tdb.inserisci("LockGest", {{"Tipo", u"F"_s},
                               {"Anno", 2024},
                               {"NumReg", 3},
                               {"Utente", u"BIANCHI"_s},
                               {"Stato", u"1"_s},
                               {"Gestione", u"F"_s}});
    motore.oiTipoSta = 1;
    QStringList lette;
    motore.dopoFlag = [&](ZornaRun &z) {
        lette << z.mgRecordset().Valore(z.msRsSelezioneProva(), u"NumRif"_s).toText();
    };
    messaggi.rispondi(3); // "Esci dalla stampa"
    motore.AvviaStampa();
    EXPECT_EQ((QStringList{u"1"_s, u"2"_s, u"3"_s}), lette) << "4 and 5 not opened";
    EXPECT_EQ((QStringList{u"Copia 1"_s, u"Copia 2"_s}), motore.copie());
    EXPECT_EQ(0, motore.oiStaAtt());
}

TEST_F(ZornaAvvio, AnInterruptedInvoiceTheSettlingLeavesLockedIsPassedByWithoutAQuestion)
{
    for (int n = 1; n <= 4; ++n)
        fattura(n);
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    // 2 was left by a run that is gone, in a state the settling cannot complete: the settling
    // takes its lock over and keeps it, listed.
    GestDatabase altroDb;
    altroDb.ApriDatabase(tdb.percorso());
    // The token belongs to a process that has already ended, since the object holding it is
    // destroyed right after.
    auto morto = std::make_unique<VitaProcesso>();
    morto->garantisci(altroDb, QString());
    const QString processoMorto = morto->token();
    morto.reset();
    // Same user, state E, owned by the ended process: the run passes invoice 2 with a listed entry
    // and asks nothing, so 1, 3 and 4 print.
    tdb.inserisci("LockGest", {{"Tipo", u"F"_s},
                               {"Anno", 2024},
                               {"NumReg", 2},
                               {"Utente", u"MROSSI"_s},
                               {"Stato", u"E"_s},
                               {"Gestione", u"F"_s},
                               {"Processo", processoMorto}});
    motore.oiTipoSta = 1;
    // Were the run to ask about its own lock, "Esci dalla stampa" would end it at 2.
    messaggi.rispondi(3);
    motore.AvviaStampa();
    EXPECT_EQ((QStringList{u"Copia 1"_s, u"Copia 3"_s, u"Copia 4"_s}), motore.copie())
        << motore.msErrori.toStdString();
    EXPECT_TRUE(
        motore.msErrori.contains(u"Fattura n.rif 2 anno 2024: elaborazione interrotta "
                                 "nello stato E, fattura lasciata bloccata da completare"_s))
        << motore.msErrori.toStdString();
    EXPECT_FALSE(motore.msErrori.contains(u"in uso"_s)) << motore.msErrori.toStdString();
    for (const QString &testo : testi())
        EXPECT_FALSE(testo.contains(u"in uso"_s)) << testo.toStdString();
}

TEST_F(ZornaAvvio, TheErrorThatStopsTheRunEndsTheListAlsoPastItsThirtyEntries)
{
    // Invoices without lines are skipped, each with an entry; the last one's counter refuses
    // the print date and stops the run. Its entry is kept after the dots.
    motore.oiTipoSta = 1;
    // The counter's last document date, 31/07/2024, makes it refuse the print date of the invoice
    // that has lines.
    tdb.inserisci("LibriIva", {{"Anno", 2024},
                               {"TipoReg", u"V"_s},
                               {"Pref", u""_s},
                               {"NumDoc", 10},
                               {"DataUltDoc", QDate(2024, 7, 31)}});
    const QString arresto = u"Errore n°0 : Data di stampa antecedente alla data dell'ultima "
                            "Fattura stampata in Prende Numero Fattura di Zorna\r\n"_s;
    // For each count around the list's limit, the tables are emptied and refilled. That many
    // invoices without lines come before the one that stops the run, whose entry must close the
    // list.
    for (const int saltate : sc_test::EntrateAttornoAlLimite) {
        tdb.esegui(u"DELETE FROM FatDett"_s);
        tdb.esegui(u"DELETE FROM FatTest"_s);
        tdb.esegui(u"DELETE FROM LockGest"_s);
        for (int n = 1; n <= saltate; ++n)
            sc_test::inserisciFattura(tdb, n);
        fattura(saltate + 1);
        messaggi.azzera();
        motore.AvviaStampa();
        sc_test::controllaElencoConArresto(saltate, arresto, motore.msErrori, motore.miNumErrori,
                                           testi());
        // Nothing printed.
        EXPECT_TRUE(motore.copie().isEmpty()) << saltate;
    }
}

// Three ways out: a normal run, an error raised inside a copy, and an empty selection. Each must
// leave oiStaAtt at 0 so the next run can start.
TEST_F(ZornaAvvio, RunFlagClearedOnEveryWayOut)
{
    fattura(1);
    // A normal run.
    motore.AvviaStampa();
    EXPECT_EQ(0, motore.oiStaAtt());
    EXPECT_FALSE(motore.obStaAtt);
    // An error in a copy: the main handler's entry, the flag cleared.
    motore.copia = [](bool &) { vb::raise(5, u"StampaDoc"_s, u"guasto"_s); };
    motore.AvviaStampa();
    EXPECT_TRUE(motore.msErrori.contains(u"(Stampa Fattura) Errore durante la stampa: guasto"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(0, motore.oiStaAtt());
    // An early stop (empty selection); a second run starts.
    motore.copia = nullptr;
    tdb.esegui(u"DELETE FROM FatTest"_s);
    motore.AvviaStampa();
    EXPECT_EQ(0, motore.oiStaAtt());
    EXPECT_TRUE(testi().contains(u"Non ci sono dati nell'intervallo richiesto"_s));
}

TEST_F(ZornaAvvio, TheWindowsHoldTheJobForTheRunOnly)
{
    fattura(1);
    LavoroStampa *mostrato = nullptr;
    // While a copy prints, the progress window holds the newest job; the preview's job is recorded
    // here and compared with that job after the run.
    motore.copia = [&](bool &ok) {
        mostrato = motore.anteprima.lavoro;
        EXPECT_EQ(motore.lavori.last().get(), motore.progresso.lavoro);
        ok = true;
    };
    motore.AvviaStampa();
    EXPECT_EQ(motore.lavori.last().get(), mostrato);
    // Once the run ends, neither window keeps the job.
    EXPECT_EQ(nullptr, motore.anteprima.lavoro);
    EXPECT_EQ(nullptr, motore.progresso.lavoro);
    EXPECT_EQ(u"Stampa Fattura"_s, motore.progresso.titolo);
    EXPECT_EQ(u"Stampa Fattura"_s, motore.progresso.etichette.value(u"lblStamp"_s));
    EXPECT_EQ(u"000"_s, motore.progresso.etichette.value(u"LblPag"_s));
    EXPECT_TRUE(motore.progresso.visibili.value(u"LblPrePag"_s));
}

TEST_F(ZornaAvvio, EachInvoiceAsksThePrinterForTheWindowsCopies)
{
    fattura(1);
    fattura(2);
    fattura(3);
    // With the printer making the copies, each of the three invoices asks once for three copies
    // and prints once, and oiNumCopie stays 3.
    motore.oiNumCopie = 3;
    motore.copieAllaStampante = true;
    motore.AvviaStampa();
    EXPECT_EQ(3, motore.registro.count(u"Copie 3"_s));
    EXPECT_EQ(3, motore.copie().size()) << "the printer makes the copies";
    EXPECT_EQ(3, motore.oiNumCopie);
}

} // namespace
