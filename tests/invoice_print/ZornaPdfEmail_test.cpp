#include "ZornaRunFixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Date part "S" puts the full date in the name and "N" only the year, as NameWithoutTemplate
// shows; print type 2 gets no pre-print marker.
class ZornaPdf : public ZornaAvvio
{
protected:
    ZornaPdf()
    {
        motore.msDirPdf = u"/pdf"_s;
        motore.osPdfNomeIni = u"Fatt_"_s;
        motore.osPdfNomeData = u"S"_s;
        motore.osPdfNomeFin = u"_cli"_s;
        motore.oiTipoSta = 2;
        fattura(1, {{"NumDoc", 15}, {"PreDoc", u"a"_s}, {"DataDoc", QDate(2024, 3, 3)}});
    }

    // Reopens invoice 1 on each call, so the name follows any row update or setting made since the
    // previous one.
    QString nome()
    {
        motore.apri(1);
        return motore.NomePdfFattura();
    }
};

TEST_F(ZornaPdf, NameWithoutTemplate)
{
    // The parts join as start Fatt_, date 20240303, number 15, prefix uppercased to _A, then end
    // _cli; folder and name get one slash.
    EXPECT_EQ(u"/pdf/Fatt_2024030315_A_cli.pdf"_s, nome());
    motore.osPdfNomeData = u"N"_s;
    // Date part "N" leaves only the year, so 2024 is followed straight by 15.
    EXPECT_EQ(u"/pdf/Fatt_202415_A_cli.pdf"_s, nome());
    motore.msDirPdf = u"/pdf/"_s;
    // A trailing slash on the folder gives no double slash.
    EXPECT_EQ(u"/pdf/Fatt_202415_A_cli.pdf"_s, nome());
}

TEST_F(ZornaPdf, SinglePdfTakesTheRunsPrintDate)
{
    motore.obPdfUno = true;
    motore.osPdfNomeRiep = u"Riepilogo"_s;
    motore.osPdfRiepData = u"S"_s;
    // The summary's name takes the run's print date, 3 March, not the print date of 9 March.
    motore.mtDataStampaRun = vb::DateSerial(2024, 3, 3);
    motore.otDataStampa = vb::DateSerial(2024, 3, 9);
    EXPECT_EQ(u"/pdf/Riepilogo20240303.pdf"_s, nome());
}

// A pre-print names its PDFs with the numbers to come, marked as a pre-print's: never the name
// of a final print's document, which a final run beside it may be writing.
TEST_F(ZornaPdf, PrePrintNumbersInNamesOfItsOwn)
{
    // Print type 0 is the pre-print: its names carry the Prestampa_ marker, while type 1 gets none
    // and keeps the number already on the row.
    motore.oiTipoSta = 0;
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_2024030315_A_cli.pdf"_s, nome()) << "numbered already";
    motore.oiTipoSta = 1;
    EXPECT_EQ(u"/pdf/Fatt_2024030315_A_cli.pdf"_s, nome());
    motore.oiTipoSta = 0;
    tdb.esegui(u"UPDATE FatTest SET NumDoc = 0"_s);
    // With number 0 and no counter for prefix "a", both the number and the _A part drop out.
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_20240303_cli.pdf"_s, nome()) << "no counter, no number part";
    // The pre-print counter holds the last number used, 41, so this invoice's name takes 42.
    motore.UltNumPreStampa().ScriviLong(u"a"_s, true, 41);
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_2024030342_A_cli.pdf"_s, nome());
    motore.osPdfNomeDoc = u"clienti/§NumDoc§"_s;
    // The marker goes in front of the file name, after the template's own folder; §NumDoc§ yields
    // the number with its prefix, 42_A.
    EXPECT_EQ(u"/pdf/clienti/Prestampa_42_A.pdf"_s, nome());
    motore.osPdfNomeDoc.clear();

    // Self-billing: the number of its own prefix, as any invoice's, never a supplier's
    // counter; the prefix "§" reads Numeratori, read only.
    motore.UltNumPreStampa().Svuota();
    // The print date is set after the counter is emptied, so the self-billing names below start
    // from no pre-print number.
    motore.otDataStampa = vb::DateSerial(2024, 3, 9);
    // A Numeratori row of another code, AFC0003 with 7, must not feed the "§" prefix's number.
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC0003"_s}, {"Numero", 7}});
    // Writes the prefix, reopens invoice 1 and marks it self-billing before asking its name.
    const auto autofattura = [&](const QString &prefisso) {
        tdb.esegui(u"UPDATE FatTest SET PreDoc = '%1'"_s.arg(prefisso));
        motore.apri(1);
        motore.mbAutofattura = true;
        return motore.NomePdfFattura();
    };
    // Self-billing with prefix "a" reads the emptied pre-print counter, as any invoice would: no
    // number part.
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_20240303_cli.pdf"_s, autofattura(u"a"_s));
    motore.UltNumPreStampa().ScriviLong(u"a"_s, true, 41);
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_2024030342_A_cli.pdf"_s, autofattura(u"a"_s));
    // Prefix "§" with no AFC§ row starts at 1, ignoring AFC0003's 7.
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_202403031_§_cli.pdf"_s, autofattura(u"§"_s));
    tdb.inserisci("Numeratori", {{"Anno", 2024}, {"Codice", u"AFC§"_s}, {"Numero", 41}});
    // With AFC§ at 41 the name takes 42, and the check below shows the row still at 41.
    EXPECT_EQ(u"/pdf/Prestampa_Fatt_2024030342_§_cli.pdf"_s, autofattura(u"§"_s));
    EXPECT_EQ(41, tdb.valore(u"SELECT Numero FROM Numeratori WHERE Codice = 'AFC§'"_s).toInt());
    // Restores prefix "a" for the single-PDF check below.
    tdb.esegui(u"UPDATE FatTest SET PreDoc = 'a'"_s);

    // One PDF for the run: the pre-print's is its own too.
    motore.mbAutofattura = false;
    motore.obPdfUno = true;
    motore.osPdfNomeRiep = u"Riepilogo"_s;
    // The single PDF of a pre-print run gets the marker in front of the summary name.
    EXPECT_EQ(u"/pdf/Prestampa_Riepilogo.pdf"_s, nome());
}

TEST_F(ZornaPdf, TemplateAndFieldPlaceholder)
{
    // §NumDoc§ gives 15_A while the field placeholder §ç PreDoc § gives the raw column value a;
    // the second field placeholder stays as text.
    motore.osPdfNomeDoc = u"§Anno§_§NumDoc§_§ç PreDoc §_§ç NumRif §"_s;
    EXPECT_EQ(u"/pdf/2024_15_A_a_§ç NumRif §.pdf"_s, nome()) << "only the first field";

    // A value never adds a folder; the template's own separators stay.
    tdb.esegui(u"UPDATE PianoConti SET RagSoc = 'Rossi / Figli'"_s);
    // The slash inside RagSoc becomes an underscore, while the template's clienti/ stays a folder.
    motore.osPdfNomeDoc = u"clienti/§ç D.PianoConti.RagSoc §"_s;
    EXPECT_EQ(u"/pdf/clienti/Rossi _ Figli.pdf"_s, nome());
    // A template climbing out of the PDF folder yields an empty name and an error in msErrori.
    motore.osPdfNomeDoc = u"../§NumDoc§"_s;
    EXPECT_EQ(QString(), nome());
    EXPECT_TRUE(motore.msErrori.contains(u"fuori dalla cartella dei pdf"_s));
}

// A name made from invoice data is cut to what the file system takes (255 bytes), the
// extension kept and no character split; the folders of the template and the PDF folder stay.
TEST_F(ZornaPdf, ALongNameIsCutToTheFileSystemsLimit)
{
    const QString lungo = QString(300, u'A');
    tdb.esegui(u"UPDATE PianoConti SET RagSoc = '%1'"_s.arg(lungo));
    motore.osPdfNomeDoc = u"clienti/§ç D.PianoConti.RagSoc §"_s;
    // The limit counts the last part only: 251 ASCII letters plus .pdf make 255 bytes, with
    // /pdf/clienti/ not counted.
    EXPECT_EQ(u"/pdf/clienti/"_s + QString(251, u'A') + u".pdf"_s, nome());

    // Two bytes a character: never half of one.
    tdb.esegui(u"UPDATE PianoConti SET RagSoc = '%1'"_s.arg(QString(200, u'è')));
    // Each è is two UTF-8 bytes: 125 of them plus .pdf make 254 bytes, and a 126th would reach
    // 256, so the cut stops one byte short rather than split a character.
    const QString nomeFile = nome().section(u'/', -1);
    EXPECT_EQ(QString(125, u'è') + u".pdf"_s, nomeFile);
    EXPECT_LE(nomeFile.toUtf8().size(), 255);
}

TEST_F(ZornaPdf, ShownWhenAsked)
{
    // With osPdfNomeMostra "s", building the name also shows it as a message.
    motore.osPdfNomeMostra = u"s"_s;
    nome();
    EXPECT_EQ(QStringList{u"Stampo su file: /pdf/Fatt_2024030315_A_cli.pdf"_s}, testi());
}

// E-mail sending on, with oiQualeEmail 1, and invoice 1 as in ZornaPdf.
class ZornaEmail : public ZornaAvvio
{
protected:
    ZornaEmail()
    {
        motore.obEmailInvia = true;
        motore.oiQualeEmail = 1;
        fattura(1, {{"NumDoc", 15}, {"PreDoc", u"a"_s}, {"DataDoc", QDate(2024, 3, 3)}});
    }

    int prepara()
    {
        motore.apri(1);
        // PrepDatiEmail's result read as a number: 0 when a recipient was found, 1 when none, as
        // Recipient checks.
        return motore.PrepDatiEmail().toInt();
    }
    // Reads back an option PrepDatiEmail writes, such as EmailTo or EmailLogTestoOgg.
    QString opzione(const QString &nome) { return opzioni.ValoreOpzione(nome, 12).toText(); }
};

TEST_F(ZornaEmail, Recipient)
{
    // A non-empty EmailToTemp overrides the customer's addresses; without it EmailFat 2 picks the
    // second address.
    tdb.esegui(u"UPDATE PianoConti SET EmailFat = 2, EMail = 'uno@x.it', EMail2 = 'due@x.it'"_s);
    opzioni.ValoreOpzione(u"EmailToTemp"_s, 12, Variant(u"temp@x.it"_s));
    EXPECT_EQ(0, prepara());
    EXPECT_EQ(u"temp@x.it"_s, opzione(u"EmailTo"_s));
    opzioni.ValoreOpzione(u"EmailToTemp"_s, 12, Variant(QString()));

    EXPECT_EQ(0, prepara());
    EXPECT_EQ(u"due@x.it"_s, opzione(u"EmailTo"_s)) << "the customer's EmailFat";
    // With EMail2 empty the first address is the fallback.
    tdb.esegui(u"UPDATE PianoConti SET EMail2 = ''"_s);
    EXPECT_EQ(0, prepara());
    EXPECT_EQ(u"uno@x.it"_s, opzione(u"EmailTo"_s));
    tdb.esegui(u"UPDATE PianoConti SET EMail = ''"_s);
    // The log subject holds invoice 14 beforehand; with no address left the result is 1, EmailTo
    // is empty and the subject is rewritten for 15/A.
    opzioni.ValoreOpzione(u"EmailLogTestoOgg"_s, 12, Variant(u"Fattura: 2024 14/A"_s));
    EXPECT_EQ(1, prepara());
    EXPECT_EQ(QString(), opzione(u"EmailTo"_s));
    EXPECT_EQ(u"Fattura: 2024 15/A"_s, opzione(u"EmailLogTestoOgg"_s))
        << "the log line of the failure names this invoice";

    // oiEmailTuttiSost 1 ignores EmailFat.
    tdb.esegui(u"UPDATE PianoConti SET EMail = 'uno@x.it', EMail2 = 'due@x.it'"_s);
    // oiEmailTuttiSost 1 takes EMail although EmailFat says 2, and the address reaches
    // ImpostaInvioEmailFattura, which records it in registro.
    motore.oiEmailTuttiSost = 1;
    EXPECT_EQ(0, prepara());
    EXPECT_EQ(u"uno@x.it"_s, opzione(u"EmailTo"_s));
    EXPECT_EQ(u"Fattura: 2024 15/A"_s, opzione(u"EmailLogTestoOgg"_s));
    EXPECT_TRUE(motore.registro.contains(u"InvioEmail uno@x.it"_s));
}

TEST_F(ZornaEmail, Placeholders)
{
    tdb.esegui(u"UPDATE PianoConti SET EMail = 'uno@x.it'"_s);
    tdb.esegui(u"UPDATE FatTest SET Nota = 'con § dentro', RifCli = '§Nota§'"_s);
    motore.apri(1);
    // §NumDoc§ reads msEmailNumDoc, set by hand here because ZornaRun::apri leaves it alone;
    // §DataDoc§ comes out as dd/MM/yyyy.
    motore.msEmailNumDoc = u"15/A"_s;
    EXPECT_EQ(u"15/A del 03/03/2024 FT"_s,
              motore.EmailSostPar(u"§NumDoc§ del §DataDoc§ §D.FattDocumenti.FattDocumento§"_s));
    // A lone § with no closing partner is kept as it is.
    EXPECT_EQ(u"solo § qui"_s, motore.EmailSostPar(u"solo § qui"_s));
    // Nota's value holds a §; the scan resumes after the inserted text, so that § stays.
    EXPECT_EQ(u"[con § dentro] x"_s, motore.EmailSostPar(u"[§Nota§] x"_s))
        << "an inserted § is not scanned again";
    // RifCli's value §Nota§ is expanded in turn, unlike the value of §Nota§ itself above.
    EXPECT_EQ(u"con § dentro"_s, motore.EmailSostPar(u"§RiferimFat§"_s))
        << "a fixed placeholder's value is scanned";
}

TEST_F(ZornaEmail, StateRecordedForThePreparedInvoice)
{
    // One case: the osAggDataInvioEmail setting, the print type, whether a send date was prepared,
    // and whether "F" is expected.
    struct Caso
    {
        QString quando;
        qint16 tipoSta;
        bool giaInviata;
        bool scrive;
    };
    // t with type 1 writes and T with type 2 does not; R writes on type 2 only when unsent and on
    // type 1 even when sent; N never writes; X writes on type 2 when sent but not on type 0.
    const QList<Caso> casi = {
        {u"t"_s, 1, false, true}, {u"T"_s, 2, false, false}, {u"R"_s, 2, false, true},
        {u"R"_s, 2, true, false}, {u"R"_s, 1, true, true},   {u"N"_s, 1, false, false},
        {u"X"_s, 2, true, true},  {u"X"_s, 0, false, false},
    };
    for (const Caso &c : casi) {
        // Resets the row so each case starts with no state and no date.
        tdb.esegui(u"UPDATE FatTest SET StatoInvEmail = '', DataInvEmail = NULL"_s);
        motore.osAggDataInvioEmail = c.quando;
        motore.oiTipoSta = c.tipoSta;
        motore.mbEmailInvia = true;
        motore.mbEmailPreparata = true;
        // The prepared e-mail is for invoice 2024/1; a real date marks it already sent, the empty
        // date not.
        motore.miAnnoEmailPrep = 2024;
        motore.mlNumRifEmailPrep = 1;
        motore.mtDataEmailPrep = c.giaInviata ? vb::DateSerial(2024, 1, 1) : vb::DataVuota();
        int esito = 0;
        motore.AggDataInvioEmail(esito);
        GestRecordset rs;
        const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                                  u"SELECT StatoInvEmail FROM FatTest"_s, false, 4);
        EXPECT_EQ(c.scrive ? u"F"_s : QString(), rs.Valore(k, u"StatoInvEmail"_s).toText())
            << c.quando.toStdString() << c.tipoSta;
        rs.Chiudi(k);
        // In every case AggDataInvioEmail clears the prepared flag.
        EXPECT_FALSE(motore.mbEmailPreparata);
    }
}

TEST_F(ZornaEmail, SentStateWritesTheDate)
{
    motore.osAggDataInvioEmail = u"T"_s;
    motore.oiTipoSta = 1;
    // A second invoice; with one PDF for the run only the first is prepared.
    fattura(2);
    tdb.esegui(u"UPDATE PianoConti SET EMail = 'uno@x.it'"_s);
    // Every job starts with these values, copied in by NuovoLavoro: e-mail state S and the
    // automatic PDF flags.
    motore.valoriLavoro.insert(u"emailstato"_s, Variant(u"S"_s));
    motore.valoriLavoro.insert(u"attivapdfautom"_s, Variant(true));
    motore.valoriLavoro.insert(u"finepdfautom"_s, Variant(true));
    opzioni.ValoreOpzione(u"EmailInvia"_s, 12, Variant(true));
    motore.obPdfAutom = true;
    motore.obPdfUno = true;
    motore.msDirPdf = u"/pdf"_s;
    motore.osPdfNomeRiep = u"Tutte"_s;
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"a"_s}});
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u""_s}});
    motore.AvviaStampa();
    GestRecordset rs;
    const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                              u"SELECT NumRif, StatoInvEmail, DataInvEmail FROM FatTest ORDER BY "
                              "NumRif"_s,
                              false, 4);
    EXPECT_EQ(u"R"_s, rs.Valore(k, u"StatoInvEmail"_s).toText())
        << motore.msErrori.toStdString() << testi().join(u"|"_s).toStdString();
    // The send date is today's, compared on its date part only.
    EXPECT_EQ(QDate::currentDate(), rs.Valore(k, u"DataInvEmail"_s).toDate().date());
    rs.Successivo(k);
    EXPECT_EQ(QString(), rs.Valore(k, u"StatoInvEmail"_s).toText())
        << "one PDF for the run: only the first invoice was prepared";
    rs.Chiudi(k);
    // The whole run makes a single job.
    EXPECT_EQ(1, motore.lavori.size());
}

// One job per invoice, each reporting its e-mail failed: no message while the run goes on, one
// list of them at its end, cut after its first 30 lines with the count of them all; every
// invoice "F".
TEST_F(ZornaEmail, FailuresAreListedOnceAtTheEndOfTheRun)
{
    tdb.esegui(u"UPDATE PianoConti SET EMail = 'uno@x.it'"_s);
    // Invoices 2 to 33 take numbers 16 to 47 on 4 March; with invoice 1 that makes 33.
    for (int numRif = 2; numRif <= 33; ++numRif)
        fattura(numRif,
                {{"NumDoc", numRif + 14}, {"PreDoc", u"a"_s}, {"DataDoc", QDate(2024, 3, 4)}});
    motore.osAggDataInvioEmail = u"T"_s;
    motore.oiTipoSta = 1;
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"a"_s}});
    motore.obPdfAutom = true;
    motore.msDirPdf = cartella.path();
    motore.valoriLavoro.insert(u"attivapdfautom"_s, Variant(true));
    motore.valoriLavoro.insert(u"finepdfautom"_s, Variant(true));
    opzioni.ValoreOpzione(u"EmailInvia"_s, 12, Variant(true));
    QStringList durante;
    // Each copy first snapshots every message shown so far, then marks the current job's e-mail as
    // failed and still reports the copy done.
    motore.copia = [&](bool &ok) {
        durante << testi();
        motore.lavori.last()->valori.insert(u"emailerror"_s,
                                            Variant(u"Server di posta non raggiungibile"_s));
        motore.lavori.last()->valori.insert(u"emailerr"_s, Variant(1));
        ok = true;
    };

    motore.AvviaStampa();

    // One job per invoice.
    EXPECT_EQ(33, motore.lavori.size());
    EXPECT_TRUE(durante.isEmpty()) << durante.join(u'\n').toStdString();
    QStringList messaggi;
    for (const QString &testo : testi()) {
        if (testo.startsWith(u"Ci sono stati errori nell'invio delle email"_s))
            messaggi << testo;
    }
    ASSERT_EQ(1, messaggi.size()) << testi().join(u'\n').toStdString();
    // 33 lines: a heading, the first 30 failures (numbers 15 to 44), a row of dots and the total
    // of all 33.
    const QStringList righe = messaggi[0].split(u"\r\n"_s);
    ASSERT_EQ(33, righe.size()) << messaggi[0].toStdString();
    EXPECT_EQ(u"Ci sono stati errori nell'invio delle email:"_s, righe[0]);
    EXPECT_EQ(u"Fattura 15/A del 03/03/2024, a uno@x.it: Server di posta non raggiungibile"_s,
              righe[1]);
    EXPECT_EQ(u"Fattura 44/A del 04/03/2024, a uno@x.it: Server di posta non raggiungibile"_s,
              righe[30]);
    EXPECT_EQ(u".............."_s, righe[31]);
    EXPECT_EQ(u"Email non inviate: 33 (l'elenco completo è nel file del log)"_s, righe[32]);
    GestRecordset rs;
    const QString k =
        rs.Apri(db, Programma().sIdDbAzienda, QString(),
                u"SELECT COUNT(*) AS n FROM FatTest WHERE StatoInvEmail = 'F'"_s, false, 4);
    // Every invoice, listed or cut from the list, is marked F.
    EXPECT_EQ(33, rs.Valore(k, u"n"_s).toInt());
    rs.Chiudi(k);
}

TEST_F(ZornaEmail, ScreenPrintChangesNoRow)
{
    // staVid 1 makes it a screen print, and even with setting X the row's state stays empty.
    motore.osAggDataInvioEmail = u"X"_s;
    motore.oiTipoSta = 1;
    opzioni.staVid = 1;
    opzioni.ValoreOpzione(u"EmailInvia"_s, 12, Variant(true));
    motore.obPdfAutom = true;
    tdb.inserisci("LibriIva", {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"a"_s}});
    motore.AvviaStampa();
    GestRecordset rs;
    const QString k = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                              u"SELECT StatoInvEmail FROM FatTest"_s, false, 4);
    EXPECT_EQ(QString(), rs.Valore(k, u"StatoInvEmail"_s).toText());
    rs.Chiudi(k);
}

} // namespace
