#include "ScaFatDocFixture.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/ListaErroriLimitata.h"
#include "support/ContaCommit.h"
#include "support/ControlloAffidabilita.h"
#include "support/ElencoErrori.h"
#include "support/RegistrazioniProva.h"
#include "support/RegoleRegistrazioneProva.h"
#include "updates/FattureDaRistampare.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

TEST(ScaFatAnno2Ascii, YearCharacters)
{
    const QList<std::pair<int, QString>> casi = {
        {2013, u"0"_s}, {2014, u"0"_s}, {2015, u"1"_s}, {2023, u"9"_s},  {2024, u"A"_s},
        {2025, u"B"_s}, {2049, u"Z"_s}, {2050, u"["_s}, {2051, u"\\"_s},
    };
    for (const auto &[anno, atteso] : casi)
        EXPECT_EQ(atteso, ScaFat::Anno2Ascii(qint16(anno))) << anno;
    EXPECT_EQ(u"_"_s, ScaFat::SostCarSpec(ScaFat::Anno2Ascii(2051)));
}

/// The run over invoices of 2024 of customer 01-02-0003: invoice 15 printed (number 125 of
/// 5 March 2024, prefix "."), others added by the tests.
class ScaFatCicloTest : public ScaFatDocTest
{
protected:
    ScaFatCicloTest()
    {
        menu.impostaValore(u"Fat.FEProgrInvioCedente"_s, u"AB"_s);
        menu.impostaValore(u"Ditta.PartIva"_s, u"01234567890"_s);
        motore.oiTipoSta = 2;
        motore.msCartellaXml = cartella.filePath(u"uscita"_s);
        motore.obFaiLog = true;
        motore.osFileLog = cartella.filePath(u"estrazione.log"_s);
        QDir().mkpath(cartella.filePath(u"uscita"_s));
    }
    /// An unprinted invoice of 2024 with one line, prefix "A".
    void daStampare(int numRif, const QList<Campo> &altri = {})
    {
        QList<Campo> campi = {{"PreDoc", u"A"_s}, {"DataRif", QDate(2024, 3, 10)}};
        campi += altri;
        ScaFatTest::fattura(numRif, campi);
        sc_test::inserisciRigaFattura(
            tdb, numRif, 1,
            {{"Descrizione", u"Vite"_s}, {"Qta", 1}, {"ValUnitario", 100}, {"ValTotale", 100}});
    }
    /// Invoice 15's prefix, document date (none when null) and number, and the selection on it.
    void imposta(const QString &preDoc, const QDate &data, int numDoc)
    {
        const QString dataDoc =
            data.isNull() ? u"NULL"_s : u"'"_s + data.toString(Qt::ISODate) + u"'"_s;
        tdb.esegui(u"UPDATE FatTest SET PreDoc = '"_s + preDoc + u"', DataDoc = "_s + dataDoc
                   + u", NumDoc = "_s + QString::number(numDoc) + u" WHERE NumRif = 15"_s);
        apri();
    }
    QString nomeDocumento() const { return QFileInfo(motore.osNomeFileXml).fileName(); }
    /// The reliability check of the company after a run that may leave an invoice to be issued.
    QStringList affidabilita() const
    {
        return sc_test::ControlloAffidabilita({tdb.percorso(), cartella.filePath(u"uscita"_s)},
                                              sc_test::FaseAffidabilita::DopoArresto);
    }
    QString uscita(const QString &nome) const { return cartella.filePath(u"uscita/"_s + nome); }
    void crea(const QString &percorso, qint64 byte = 1)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(byte, 'x'));
    }
    QString log() const
    {
        QFile f(motore.osFileLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString valore(const QString &sql) { return tdb.valore(sql).toString(); }
};

TEST_F(ScaFatCicloTest, TransmissionProgressive)
{
    fattura();
    struct Caso
    {
        QString preDoc;
        QDate data;
        int numDoc;
        int tipoSta;
        QString cedente;
        QString atteso;
    };
    const QList<Caso> casi = {
        {u"F"_s, QDate(2024, 3, 5), 7, 1, u"AB"_s, u"ABFA007"_s},
        {u"."_s, QDate(2016, 3, 5), 12, 2, u"AB"_s, u"AB20012"_s},
        {u"a"_s, QDate(2024, 3, 5), 0, 0, u"AB"_s, u"ABaA042"_s},
        // A pre-print's unnumbered invoice has no date yet: the year of the print date, as the
        // final run will give it; a reprint reads the invoice's own.
        {u"a"_s, QDate(), 0, 0, u"AB"_s, u"ABaA042"_s},
        {u"."_s, QDate(), 12, 2, u"AB"_s, u"AB00012"_s},
        {u"§"_s, QDate(2024, 3, 5), 7, 2, u"AB"_s, u"AB_A007"_s},
        {u"Z"_s, QDate(2024, 3, 5), 0, 0, u"AB"_s, u"ABZA"_s},
        {u"F"_s, QDate(2024, 3, 5), 7, 2, u"X&#Y"_s, u"X_YFA007"_s},
        {u"F"_s, QDate(2024, 3, 5), 1234567, 2, u"ABCDE"_s, u"DEFA1234567"_s.right(10)},
    };
    motore.UltNumPreStampa.ScriviLong(u"a"_s, true, 41);
    for (const Caso &c : casi) {
        menu.impostaValore(u"Fat.FEProgrInvioCedente"_s, c.cedente);
        motore.oiTipoSta = qint16(c.tipoSta);
        imposta(c.preDoc, c.data, c.numDoc);
        motore.ImpostaProgressivo();
        EXPECT_EQ(c.atteso, motore.ProgressivoInvio) << c.atteso.toStdString();
        EXPECT_EQ(u"IT"_s, motore.msIsoDitta);
    }
}

TEST_F(ScaFatCicloTest, DocumentNames)
{
    fattura();
    struct Caso
    {
        QString ini, data, fin, doc;
        QString atteso;
    };
    menu.impostaValore(u"Login"_s, u"a/../b"_s);
    const QList<Caso> casi = {
        {QString(), QString(), QString(), QString(), u"IT01234567890_FA007"_s},
        {u"fatt_"_s, u"S"_s, u"_x"_s, QString(), u"FATT_2024030515_A_X"_s},
        {u"fatt_"_s, u"N"_s, QString(), QString(), u"FATT_202415_A"_s},
        {QString(), QString(), QString(), u"§CodCli§_§NumDoc§_§Login§_§DataLong§"_s,
         u"01020003_15_A_A___B_05 MARZO 2024"_s},
    };
    for (const Caso &c : casi) {
        motore.osPdfNomeIni = c.ini;
        motore.osPdfNomeData = c.data;
        motore.osPdfNomeFin = c.fin;
        motore.osPdfNomeDoc = c.doc;
        imposta(u"F"_s, QDate(2024, 3, 5), 7);
        motore.ImpostaProgressivo();
        if (!c.ini.isEmpty() || !c.doc.isEmpty())
            imposta(u"a"_s, QDate(2024, 3, 5), 15);
        motore.mcNomiUsati.clear();
        motore.ImpostaNomiFile();
        EXPECT_EQ(c.atteso + u".xht"_s, nomeDocumento());
        EXPECT_EQ(uscita(c.atteso + u".hub"_s), motore.msFileHub);
    }
}

TEST_F(ScaFatCicloTest, NoInvoiceTakesAnotherOnesName)
{
    fattura();
    imposta(u"F"_s, QDate(2024, 3, 5), 7);
    motore.ImpostaProgressivo();
    const auto nome = [&] {
        motore.ImpostaNomiFile();
        return nomeDocumento();
    };
    // Files of the name with any of the three extensions count.
    crea(uscita(u"IT01234567890_FA007.xml"_s));
    crea(uscita(u"IT01234567890_FA007_1.hub"_s));
    EXPECT_EQ(u"IT01234567890_FA007_2.xht"_s, nome());
    // Overwriting replaces files, but never a name already given in this run.
    motore.obSovrascrive = true;
    EXPECT_EQ(u"IT01234567890_FA007.xht"_s, nome());
    EXPECT_EQ(u"IT01234567890_FA007_1.xht"_s, nome());

    // Another invoice's hub file keeps its name; the invoice's own may be replaced.
    motore.mcNomiUsati.clear();
    tdb.inserisci("FatTestFE",
                  {{"Anno", 2024}, {"NumRif", 16}, {"FEFileXML", u"it01234567890_FA007.hub"_s}});
    EXPECT_EQ(u"IT01234567890_FA007_1.xht"_s, nome());
    tdb.esegui(u"UPDATE FatTestFE SET NumRif = 15"_s);
    motore.mcNomiUsati.clear();
    apri();
    EXPECT_EQ(u"IT01234567890_FA007.xht"_s, nome());
}

TEST_F(ScaFatCicloTest, InvoicePdfByMode)
{
    fattura();
    const QString cartellaPdf = cartella.filePath(u"pdf"_s);
    const QString cartellaPdf2 = cartella.filePath(u"pdf2"_s);
    QDir().mkpath(cartellaPdf);
    QDir().mkpath(cartellaPdf2);
    motore.msCartellaPdf = cartellaPdf;
    motore.msPdfNomeIni = u"Fatt_"_s;
    motore.msPdfNomeData = u"S"_s;
    motore.msPdfNomeFin = u"_cli"_s;
    const QString pdf = u"Fatt_20240305125_cli.pdf"_s;
    crea(cartellaPdf + u"/"_s + pdf);

    struct Caso
    {
        QString modoCliente;
        std::optional<QString> modoRecord; // the invoice's record, when it has one
        bool allegPdf;
        bool allegato;
    };
    const QList<Caso> casi = {
        {u"M"_s, std::nullopt, true, false},   {u"s"_s, std::nullopt, false, true},
        {QString(), std::nullopt, true, true}, {QString(), std::nullopt, false, false},
        {u"S"_s, QString(), false, false},     {u"M"_s, u"S"_s, false, true},
    };
    for (const Caso &c : casi) {
        tdb.esegui(u"UPDATE PianoConti SET FEAllegPdf = '"_s + c.modoCliente + u"'"_s);
        tdb.esegui(u"DELETE FROM FatTestFE"_s);
        if (c.modoRecord)
            fe({{"FEAllegPdf", *c.modoRecord}});
        motore.obAllegPdf = c.allegPdf;
        motore.osAllegati.clear();
        apri();
        motore.AllegaPdf();
        EXPECT_EQ(c.allegato, motore.mbPdfAggiunto) << c.modoCliente.toStdString();
        EXPECT_EQ(c.allegato ? cartellaPdf + u"/"_s + pdf + u" --> AL01"_s : QString(),
                  motore.osAllegati);
    }

    // Only in the second folder; a list that names it already (any case) is left alone.
    tdb.esegui(u"DELETE FROM FatTestFE"_s);
    tdb.esegui(u"UPDATE PianoConti SET FEAllegPdf = 'S'"_s);
    QFile::rename(cartellaPdf + u"/"_s + pdf, cartellaPdf2 + u"/"_s + pdf);
    motore.msCartellaPdf2 = cartellaPdf2;
    motore.osAllegati = u"/altro/x.txt"_s;
    apri();
    motore.AllegaPdf();
    EXPECT_EQ(cartellaPdf2 + u"/"_s + pdf + u" --> AL01\r\n/altro/x.txt"_s, motore.osAllegati);
    motore.osAllegati = u"/vecchio/"_s + pdf.toUpper();
    motore.AllegaPdf();
    EXPECT_FALSE(motore.mbPdfAggiunto);
    EXPECT_EQ(u"/vecchio/"_s + pdf.toUpper(), motore.osAllegati);

    // A pre-print attaches the pre-print's PDF of the invoice, never the final print's.
    crea(cartellaPdf + u"/Prestampa_"_s + pdf);
    motore.oiTipoSta = 0;
    motore.osAllegati.clear();
    apri();
    motore.AllegaPdf();
    EXPECT_EQ(cartellaPdf + u"/Prestampa_"_s + pdf + u" --> AL01"_s, motore.osAllegati);
}

TEST_F(ScaFatCicloTest, AttachmentSizeUnderEachPolicy)
{
    const QString a = cartella.filePath(u"a.bin"_s);
    const QString b = cartella.filePath(u"b.bin"_s);
    crea(a, 5242880 - 10);
    crea(b, 10);
    qint64 totale = 0;
    motore.osAllegati = a + u" --> primo\r\n"_s + b + u"   --> secondo"_s;
    EXPECT_FALSE(motore.VerifDimAllegati(motore.osAllegati, totale));
    EXPECT_EQ(5242880, totale);
    crea(b, 11);

    struct Caso
    {
        int politica;
        std::optional<int> risposta;
        bool accettata;
        bool superato;
    };
    const QList<Caso> casi = {
        {0, std::nullopt, false, true},
        {1, std::nullopt, true, true},
        {2, 1, true, false},
        {2, 2, false, true},
        {2, 0, false, true},
    };
    for (const Caso &c : casi) {
        messaggi.azzera();
        if (c.risposta)
            messaggi.rispondi(*c.risposta);
        motore.oiVeridDimAllegati = qint16(c.politica);
        bool superato = false;
        EXPECT_EQ(c.accettata, motore.ControllaDimAllegati(superato, totale)) << c.politica;
        EXPECT_EQ(c.superato, superato);
        EXPECT_EQ(5242881, totale);
        EXPECT_EQ(c.politica == 2 ? 1 : 0, messaggi.messaggi().size());
    }
    EXPECT_EQ(u"Dimensione degli allegati\r\n"_s + motore.osAllegati
                  + u"\r\ndi dimensioni superiori ai 5 MB (5242881)\r\nConfermi ugualmente "
                    "l'invio?"_s,
              messaggi.messaggi().value(0).testo);
    EXPECT_EQ((QStringList{u"&Ok"_s, u"&Annulla"_s}), messaggi.messaggi().value(0).pulsanti);
}

TEST_F(ScaFatCicloTest, ReprintWithoutRecordInsertsItMarkedForTheHub)
{
    fattura();
    riga(1);
    motore.obCarHubImm = true;
    motore.osStatoiIniz = u"INI"_s;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_TRUE(motore.obHubFattDaInv);
    EXPECT_EQ(u"A|MROSSI|IT01234567890_A0125.hub|INI||"_s,
              valore(u"SELECT FEHubInvio || '|' || FEHubTermInvio || '|' || FEFileXML || '|' || "
                     "FEHubStatoIniz || '|' || FEAllegati || '|' || FEAllegPdf FROM FatTestFE"_s));
    EXPECT_TRUE(QFile::exists(uscita(u"IT01234567890_A0125.hub"_s)));
    EXPECT_EQ(u"Fattura anno 2024 n. rif. 15 n. doc. 125 del 05/03/2024 - Estratta "
              "correttamente\r\n"_s,
              log());
}

TEST_F(ScaFatCicloTest, ReprintWithAMissingFieldRecordsNoHubColumns)
{
    fattura();
    riga(1);
    tdb.esegui(u"UPDATE PianoConti SET Indirizzo = ''"_s);
    motore.obCarHubImm = true;
    motore.AvviaStampa();
    EXPECT_FALSE(motore.obHubFattDaInv);
    EXPECT_EQ(u"1|0"_s, valore(u"SELECT count(*) || '|' || count(FEHubInvio) FROM FatTestFE"_s));
    EXPECT_TRUE(log().contains(u" - Campi mancanti: "_s)) << log().toStdString();
    EXPECT_TRUE(messaggi.testi().value(0).startsWith(u"Campi obbligatori mancanti o troppo corti"
                                                     "\r\nFattura anno 2024 n. rif. 15"_s));
}

TEST_F(ScaFatCicloTest, ACustomerWithoutCertifiedAddressIsAWarningOfTheRun)
{
    // Recipient code seven zeros, the customer's certified address field holding no address.
    fattura();
    riga(1);
    tdb.esegui(u"UPDATE PianoConti SET FECodIPA = '0000000', EmailPEC = 1, EMail = 'vedi sito'"_s);
    motore.obCarHubImm = true;

    motore.AvviaStampa();

    // Not blocking: the document is written and marked for the hub, without PECDestinatario.
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_TRUE(motore.obHubFattDaInv);
    const QString documento = documentoScritto(motore);
    EXPECT_TRUE(documento.contains(u"<CodiceDestinatario>0000000</CodiceDestinatario>"_s));
    EXPECT_FALSE(documento.contains(u"PECDestinatario"_s));
    SC_EXPECT_FATTURAPA_VALIDA(documento);
    const QString avviso = u"Cliente 01-02-0003 Rossi Spa: codice destinatario 0000000 e PEC non "
                           "valida (\"vedi sito\") non scritta: la fattura arriverà al cliente "
                           "solo tramite il suo cassetto fiscale"_s;
    EXPECT_EQ(u"Fattura anno 2024 n. rif. 15 n. doc. 125 del 05/03/2024 - Altre segnalazioni:"_s
                  + avviso + u"\r\n"_s,
              log());
    EXPECT_EQ(u"Segnalazioni non bloccanti \r\nFattura anno 2024 n. rif. 15 n. doc. 125 del "
              "05/03/2024\r\n"_s
                  + avviso,
              messaggi.testi().value(0));
}

TEST_F(ScaFatCicloTest, TransferredInvoicesAreMarkedAgainOnlyWhenAsked)
{
    fattura();
    riga(1);
    fe({{"FEHubInvio", u"i"_s}, {"FEFileXML", u"VECCHIO.hub"_s}});
    motore.obCarHubImm = true;
    motore.AvviaStampa();
    EXPECT_EQ(u"i|VECCHIO.hub"_s,
              valore(u"SELECT FEHubInvio || '|' || FEFileXML FROM FatTestFE"_s));
    EXPECT_FALSE(motore.obHubFattDaInv);

    motore.obReimpGiaTrasf = true;
    motore.AvviaStampa();
    EXPECT_EQ(u"A|IT01234567890_A0125_1.hub"_s,
              valore(u"SELECT FEHubInvio || '|' || FEFileXML FROM FatTestFE"_s));
    EXPECT_TRUE(motore.obHubFattDaInv);
}

TEST_F(ScaFatCicloTest, CopiesAndAFailedWrite)
{
    fattura();
    riga(1);
    motore.obMsgXml = true;
    motore.oiNumCopie = 2;
    motore.AvviaStampa();
    EXPECT_EQ(2, messaggi.testi().count(u"Controllare porta aperta"_s));

    // The first of three copies cannot be written: no other copy, the failure as only entry.
    messaggi.azzera();
    tdb.esegui(u"DELETE FROM FatTestFE"_s);
    motore.oiNumCopie = 3;
    motore.obSovrascrive = true;
    QDir().mkpath(uscita(u"IT01234567890_A0125.xht"_s));
    QFile::remove(uscita(u"IT01234567890_A0125.hub"_s));
    motore.AvviaStampa();
    EXPECT_EQ(0, messaggi.testi().count(u"Controllare porta aperta"_s));
    EXPECT_TRUE(log().endsWith(u" - Campi mancanti: Uscita per errore\r\n"_s))
        << log().toStdString();
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(FEHubInvio) FROM FatTestFE"_s));

    // Fewer than one copy writes one.
    QDir().rmdir(uscita(u"IT01234567890_A0125.xht"_s));
    motore.oiNumCopie = 0;
    motore.AvviaStampa();
    EXPECT_TRUE(QFile::exists(uscita(u"IT01234567890_A0125.hub"_s)));
}

// An invoice completed without its document stays on the list to reprint, its notice shown,
// until a reprint writes the document: a reprint that cannot write it leaves the notice.
TEST_F(ScaFatCicloTest, OnlyAReprintThatWritesTheDocumentTakesItsInvoiceOffTheListToReprint)
{
    fattura();
    riga(1);
    const QString chiave = Programma().sIdDbAzienda;
    RicordaDaRistampare(db, chiave, DaRistampare::Documento, 2024, 15);
    const QStringList avvisi = AvvisiDaRistampare(db, chiave);
    ASSERT_EQ(1, avvisi.size());

    motore.obSovrascrive = true;
    QDir().mkpath(uscita(u"IT01234567890_A0125.xht"_s));
    motore.AvviaStampa();
    EXPECT_FALSE(QFile::exists(uscita(u"IT01234567890_A0125.hub"_s)));
    EXPECT_EQ(avvisi, AvvisiDaRistampare(db, chiave));

    QDir().rmdir(uscita(u"IT01234567890_A0125.xht"_s));
    motore.AvviaStampa();
    EXPECT_TRUE(QFile::exists(uscita(u"IT01234567890_A0125.hub"_s)));
    EXPECT_EQ(QStringList(), AvvisiDaRistampare(db, chiave));
}

TEST_F(ScaFatCicloTest, EachInvoiceStartsFromTheWindowsAttachments)
{
    // Two printed invoices, each with its own PDF in the folder.
    fattura();
    riga(1);
    ScaFatTest::fattura(
        16,
        {{"NumDoc", 126}, {"PreDoc", u"."_s}, {"DataDoc", QDate(2024, 3, 6)}, {"Stato", u"S"_s}});
    sc_test::inserisciRigaFattura(
        tdb, 16, 1,
        {{"Descrizione", u"Dado"_s}, {"Qta", 1}, {"ValUnitario", 50}, {"ValTotale", 50}});
    const QString cartellaPdf = cartella.filePath(u"pdf"_s);
    QDir().mkpath(cartellaPdf);
    ini("[Base]\r\nDirPdfXml=" + cartellaPdf.toUtf8() + "\r\n");
    menu.impostaPersonale(u"Zornature"_s, u"PdfNomeIni"_s, u"F"_s);
    crea(cartellaPdf + u"/F2024125.pdf"_s);
    crea(cartellaPdf + u"/F2024126.pdf"_s);
    motore.obAllegPdf = true;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ((QStringList{cartellaPdf + u"/F2024125.pdf --> AL01"_s,
                           cartellaPdf + u"/F2024126.pdf --> AL01"_s}),
              QStringList({valore(u"SELECT FEAllegati FROM FatTestFE WHERE NumRif = 15"_s),
                           valore(u"SELECT FEAllegati FROM FatTestFE WHERE NumRif = 16"_s)}));
    EXPECT_EQ(QString(), motore.osAllegati);

    // A missing listed file refuses the invoice, not the run.
    tdb.esegui(u"DELETE FROM FatTestFE"_s);
    motore.osAllegati = cartella.filePath(u"manca.pdf"_s) + u"\r\n\r\n"_s;
    motore.AvviaStampa();
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM FatTestFE"_s));
    EXPECT_TRUE(log().contains(u" - Campi mancanti: Allegato non trovato ("_s
                               + cartella.filePath(u"manca.pdf"_s) + u")\r\n"_s))
        << log().toStdString();
}

TEST_F(ScaFatCicloTest, RunMessagesAndErrors)
{
    // No selected invoice: only the "no data" message.
    motore.AvviaStampa();
    EXPECT_EQ((QStringList{u"Non ci sono dati nell'intervallo richiesto"_s}), messaggi.testi());

    // An invoice without lines: an entry, no log line, nothing written.
    messaggi.azzera();
    fattura();
    motore.AvviaStampa();
    EXPECT_EQ(u"Errore n°0 : La fattura 2024 15 è senza dettagli in AvviaStampa di Zorna\r\n"_s,
              motore.msErrori);
    EXPECT_EQ(0, motore.miNumErrCodice);
    EXPECT_EQ((QStringList{motore.msErrori, u"Non ci sono dati nell'intervallo richiesto"_s}),
              messaggi.testi());
    EXPECT_EQ(QString(), log());
}

TEST_F(ScaFatCicloTest, FinalRunNumbersContiguouslyAndLeavesNoLock)
{
    motore.oiTipoSta = 1;
    daStampare(16);
    daStampare(17);
    sc_test::RegistrazioniProva registrazioni;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(u"16 A 1 S A,17 A 2 S A"_s,
              valore(u"SELECT group_concat(t.NumRif || ' ' || t.PreDoc || ' ' || t.NumDoc || ' ' "
                     "|| t.Stato || ' ' || fe.FEHubInvio, ',') FROM FatTest t JOIN FatTestFE fe ON "
                     "fe.NumRif = t.NumRif WHERE t.NumRif >= 16"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_EQ((QStringList{u"CreaProvvigioni"_s, u"CreaProvvigioni"_s}), registrazioni.chiamate);
}

TEST_F(ScaFatCicloTest, APrePrintDatesAnUnnumberedInvoiceAsTheFinalRunThenDoes)
{
    // Invoice 16, prefix "A", not numbered yet: an advance paid and one due date 30 days on.
    tdb.inserisci("PagTipi", {{"PagTipo", u"CO"_s}, {"FETipPag", u"MP01"_s}});
    tdb.inserisci("Pagamenti", {{"Pagamento", u"RD30"_s},
                                {"PagTipo", u"CO"_s},
                                {"NumScad", 1},
                                {"Decorrenza", u"D"_s},
                                {"Periodicita", u"G"_s},
                                {"NumGGMM", 30}});
    daStampare(16, {{"Pagamento", u"RD30"_s}, {"Acconto", 20}, {"FEModPagAnt", u"MP01"_s}});
    const auto pagamento = [this] {
        const QString documento = documentoScritto(motore);
        const qsizetype da = documento.indexOf(u"<DatiPagamento>"_s);
        return documento.mid(da, documento.indexOf(u"</DatiPagamento>"_s) - da);
    };

    // The pre-print: the advance is due, and the terms run, from the print date.
    motore.oiTipoSta = 0;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    const QString prestampa = pagamento();
    EXPECT_EQ(2, prestampa.count(u"<DataScadenzaPagamento>"_s)) << prestampa.toStdString();
    EXPECT_TRUE(prestampa.contains(u"<DataScadenzaPagamento>2024-03-31<"_s))
        << prestampa.toStdString();
    EXPECT_TRUE(prestampa.contains(u"<DataScadenzaPagamento>2024-04-30<"_s))
        << prestampa.toStdString();
    EXPECT_TRUE(prestampa.contains(u"<DataRiferimentoTerminiPagamento>2024-03-31<"_s))
        << prestampa.toStdString();
    EXPECT_EQ(u"Fattura anno 2024 n. rif. 16 (non ancora numerata) - Estratta correttamente\r\n"_s,
              log());
    EXPECT_TRUE(messaggi.testi().isEmpty()) << messaggi.testi().join(u'\n').toStdString();

    // The final run numbers it on that date and writes the same payment data.
    QFile::remove(motore.osFileLog);
    QDir(uscita(QString())).removeRecursively();
    QDir().mkpath(uscita(QString()));
    motore.oiTipoSta = 1;
    sc_test::RegistrazioniProva registrazioni;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(prestampa, pagamento());
    EXPECT_EQ(u"Fattura anno 2024 n. rif. 16 n. doc. 1/A del 31/03/2024 - Estratta "
              "correttamente\r\n"_s,
              log());
}

/// Pre-prints of invoices that share articles, VAT codes and countries, some of them with no
/// row in their table: the run keeps what it looked up, and must write what it wrote before.
class ScaFatMemoriaTest : public ScaFatCicloTest
{
protected:
    ScaFatMemoriaTest()
    {
        motore.oiTipoSta = 0;
        // The customer in France, the company's branch in a country Stati does not hold.
        tdb.esegui(u"UPDATE PianoConti SET Stato = 'F'"_s);
        menu.impostaValore(u"Ditta.StaOrgIndir"_s, u"Rue Neuve 4"_s);
        menu.impostaValore(u"Ditta.StaOrgStato"_s, u"ZZ"_s);
        tdb.inserisci("IndSped", {{"Gruppo", u"01"_s},
                                  {"Mastro", u"02"_s},
                                  {"Conto", u"0003"_s},
                                  {"IndSped", u"FPO"_s},
                                  {"Indirizzo", u"Via Lione 5"_s},
                                  {"CAP", u"20100"_s},
                                  {"Comune", u"Milano"_s},
                                  {"Pr", u"MI"_s},
                                  {"Stato", u"F"_s}});
        tdb.inserisci("Articoli", {{"Articolo", u"TRAD"_s}, {"Descrizione", u"Rondella"_s}});
        tdb.inserisci("Articoli", {{"Articolo", u"SOLO"_s}, {"Descrizione", u"Dado"_s}});
        tdb.inserisci("ArtLingue", {{"Articolo", u"TRAD"_s},
                                    {"Lingua", u"FPA"_s},
                                    {"Descrizione", u"Rondella"_s},
                                    {"DesLunga", u"EAN|->8001234<-|"_s}});
        // The lines name contract C1, or C9 that Contratti does not hold.
        tdb.inserisci("Contratti", {{"Contratto", u"C1"_s},
                                    {"FEIdDoc", u"CONTR-9"_s},
                                    {"FEData", QDate(2023, 1, 10)},
                                    {"CIG", u"CIG1"_s}});
    }
    /// An unprinted invoice on its own prefix (so that its pre-print number does not depend on
    /// the others'), with a line of each extra article, then one of each article and VAT code.
    void fatturaCondivisa(int numRif, const QString &preDoc, const QStringList &altri = {})
    {
        ScaFatTest::fattura(numRif, {{"PreDoc", preDoc}, {"DataRif", QDate(2024, 3, 10)}});
        QList<std::pair<QString, QString>> righe;
        for (const QString &articolo : altri)
            righe.append({articolo, u"22"_s});
        righe += {
            {u"TRAD"_s, u"22"_s}, {u"SOLO"_s, u"N4"_s}, {u"SOLO"_s, u"22"_s}, {u"TRAD"_s, u"N4"_s}};
        int riga = 0;
        for (const auto &[articolo, iva] : righe) {
            ++riga;
            sc_test::inserisciRigaFattura(tdb, numRif, riga,
                                          {{"Articolo", articolo},
                                           {"Descrizione", u"Pezzo"_s},
                                           {"Qta", 1},
                                           {"ValUnitario", 10 * riga},
                                           {"ValTotale", 10 * riga},
                                           {"Iva", iva}},
                                          {{"FEContrCod", riga % 2 == 1 ? u"C1"_s : u"C9"_s}});
        }
    }
    /// Runs a pre-print and gives the documents it left, by name, emptying the folder.
    QHash<QString, QByteArray> preStampa()
    {
        motore.AvviaStampa();
        EXPECT_EQ(QString(), motore.msErrori);
        QHash<QString, QByteArray> documenti;
        QDir cartellaUscita(uscita(QString()));
        for (const QString &nome : cartellaUscita.entryList(QDir::Files)) {
            QFile f(cartellaUscita.filePath(nome));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            documenti.insert(nome, f.readAll());
            f.close();
            cartellaUscita.remove(nome);
        }
        return documenti;
    }
    static QString testo(const QByteArray &hub)
    {
        return QString::fromUtf8(QByteArray::fromBase64(hub));
    }
};

TEST_F(ScaFatMemoriaTest, AnInvoiceAfterOthersIsWrittenAsItWouldBeAlone)
{
    fatturaCondivisa(17, u"A"_s);
    const QHash<QString, QByteArray> sola = preStampa();
    ASSERT_EQ(1, sola.size());
    const QString nome = sola.keys().constFirst();
    const QString documento = testo(sola.value(nome));
    // What the look-ups gave: the translated code, the untranslated article, the nature, the
    // customer's country, the contract, and no country for the company's branch (its code has
    // no row).
    for (const QString &parte :
         {u"<CodiceValore>8001234</CodiceValore>"_s, u"<CodiceValore>SOLO</CodiceValore>"_s,
          u"<Natura>N4</Natura>"_s, u"<IdPaese>FR</IdPaese>"_s,
          u"<IdDocumento>CONTR-9</IdDocumento>"_s, u"<CodiceCIG>CIG1</CodiceCIG>"_s,
          u"<Provincia>MI</Provincia>\r\n\t\t\t\t<Nazione>FR</Nazione>"_s,
          u"<Indirizzo>Rue Neuve 4</Indirizzo>\r\n\t\t\t</StabileOrganizzazione>"_s})
        EXPECT_TRUE(documento.contains(parte)) << parte.toStdString();

    // Invoice 16 comes first and asks the same keys before it, after keys written otherwise
    // ("trad", "TRAD "), each of which keeps the database's own answer; the company's values are
    // read once in the run.
    fatturaCondivisa(16, u"B"_s, {u"trad"_s, u"TRAD "_s});
    const QStringList valori = {u"Ditta.RagSoc"_s, u"Ditta.StaOrgStato"_s, u"Ditta.PartIva"_s};
    QList<int> letture;
    for (const QString &valore : valori)
        letture.append(menu.letture(valore));
    const QHash<QString, QByteArray> insieme = preStampa();
    ASSERT_EQ(2, insieme.size());
    EXPECT_EQ(sola.value(nome), insieme.value(nome));
    for (qsizetype i = 0; i < valori.size(); ++i)
        EXPECT_EQ(1, menu.letture(valori.at(i)) - letture.at(i)) << valori.at(i).toStdString();
}

TEST_F(ScaFatMemoriaTest, TheNextRunReadsTheTablesAndTheMenuAfresh)
{
    fatturaCondivisa(17, u"A"_s);
    const QString prima = testo(preStampa().values().value(0));
    EXPECT_TRUE(prima.contains(u"<CodiceValore>SOLO</CodiceValore>"_s));

    tdb.inserisci("ArtLingue", {{"Articolo", u"SOLO"_s},
                                {"Lingua", u"FPA"_s},
                                {"Descrizione", u"Dado"_s},
                                {"DesLunga", u"SKU|->D-9<-|"_s}});
    tdb.inserisci("Stati", {{"Stato", u"ZZ"_s}, {"Iso", u"ZZ"_s}});
    tdb.esegui(u"UPDATE TabIva SET FENatura = 'N2.2' WHERE Iva = 'N4'"_s);
    menu.impostaValore(u"Ditta.RagSoc"_s, u"Nuova Ragione Srl"_s);
    const QString dopo = testo(preStampa().values().value(0));
    for (const QString &parte :
         {u"<CodiceTipo>SKU</CodiceTipo>"_s, u"<CodiceValore>D-9</CodiceValore>"_s,
          u"<Natura>N2.2</Natura>"_s, u"<Denominazione>Nuova Ragione Srl</Denominazione>"_s,
          u"<Indirizzo>Rue Neuve 4</Indirizzo>\r\n\t\t\t\t<Nazione>ZZ</Nazione>"_s})
        EXPECT_TRUE(dopo.contains(parte)) << parte.toStdString();
    EXPECT_FALSE(dopo.contains(u"<CodiceValore>SOLO</CodiceValore>"_s));
}

TEST_F(ScaFatCicloTest, EachFinalInvoiceCommitsItsLockItsNumberAndItsMarks)
{
    // Per invoice: the lock row, seen by other users at once; the number with the lock's
    // state; the document's file name on the lock, before the file is written; the marks
    // (printed, hub record) with the lock's release.
    motore.oiTipoSta = 1;
    daStampare(16);
    daStampare(17);
    sc_test::RegistrazioniProva registrazioni;
    qint64 commit = 0;
    {
        sc_test::ContaCommit conta(tdb.percorso());
        motore.AvviaStampa();
        commit = conta.commit();
    }
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(2 * 4, commit);
    EXPECT_EQ(u"S 1 A,S 2 A"_s,
              valore(u"SELECT group_concat(t.Stato || ' ' || t.NumDoc || ' ' || fe.FEHubInvio, "
                     "',') FROM FatTest t JOIN FatTestFE fe ON fe.NumRif = t.NumRif WHERE "
                     "t.NumRif >= 16"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
}

// Before the document's file is written, its invoice's lock names it: a run that dies in
// between leaves a file that whoever settles the invoice can find.
TEST_F(ScaFatCicloTest, TheLockNamesTheDocumentsFileBeforeItIsWritten)
{
    motore.oiTipoSta = 1;
    motore.osPdfNomeMostra = u"S"_s;
    daStampare(16);
    sc_test::RegistrazioniProva registrazioni;
    QString varie;
    bool esisteva = true;
    messaggi.mostrato = [&](const FakeMessageService::Messaggio &m) {
        if (!m.testo.startsWith(u"Stampo su file: "_s))
            return;
        varie = valore(u"SELECT Varie FROM LockGest WHERE Tipo = 'F'"_s).section(u'\t', 0, 0);
        esisteva = QFile::exists(varie);
    };

    motore.AvviaStampa();

    EXPECT_EQ(motore.msFileHub, varie);
    EXPECT_FALSE(esisteva);
    EXPECT_TRUE(QFile::exists(varie));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
}

TEST_F(ScaFatCicloTest, AHubRecordThatCannotBeWrittenIsShownOnceTheMarksHaveEnded)
{
    // The record's error waits for the marks' transaction to end: while the user reads it,
    // another user can write.
    motore.oiTipoSta = 1;
    daStampare(16);
    tdb.esegui(u"CREATE TRIGGER rifiuta BEFORE INSERT ON FatTestFE BEGIN "
               "SELECT RAISE(ABORT, 'record rifiutato'); END"_s);
    sc_test::RegistrazioniProva registrazioni;
    QStringList scritture;
    messaggi.mostrato = [&](const FakeMessageService::Messaggio &m) {
        if (!m.testo.contains(u"record rifiutato"_s))
            return;
        sqlite3 *altro = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(QFile::encodeName(tdb.percorso()).constData(), &altro,
                                             SQLITE_OPEN_READWRITE, nullptr));
        scritture << QString::number(
            sqlite3_exec(altro, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr));
        sqlite3_close(altro);
    };
    motore.AvviaStampa();
    messaggi.mostrato = nullptr;
    // The error itself, then the run's list of errors: both with the database free.
    ASSERT_FALSE(scritture.isEmpty());
    EXPECT_EQ(scritture.size(), scritture.count(QString::number(SQLITE_OK)))
        << scritture.join(u',').toStdString();
    EXPECT_TRUE(motore.msErrori.contains(u"fattura elettronica non registrata"_s))
        << motore.msErrori.toStdString();
    // Numbered, not marked printed, and settled by the run itself: back to be issued, its lock
    // and document gone, an entry naming it.
    EXPECT_EQ(u"1 "_s, valore(u"SELECT NumDoc || ' ' || ifnull(Stato, '') FROM FatTest "
                              "WHERE NumRif = 16"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM FatTestFE WHERE NumRif = 16"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_TRUE(motore.msErrori.contains(u"Fattura n.rif 16 anno 2024 (n° 1/A) non completata dopo "
                                         "la numerazione per l'errore: "_s))
        << motore.msErrori.toStdString();
    EXPECT_TRUE(motore.msErrori.contains(u"riportata da emettere"_s))
        << motore.msErrori.toStdString();
    EXPECT_TRUE(QDir(uscita(QString())).entryList({u"*.hub"_s}, QDir::Files).isEmpty());
    EXPECT_EQ(QStringList(), affidabilita());
}

TEST_F(ScaFatCicloTest, AnErrorOnTheThirdInvoiceEndsTheRunInOrder)
{
    motore.oiTipoSta = 1;
    daStampare(16);
    daStampare(17);
    daStampare(18);
    sc_test::RegistrazioniProva registrazioni;
    registrazioni.guastoAllaChiamata = 3;
    motore.AvviaStampa();
    EXPECT_FALSE(motore.obStaAtt);
    EXPECT_EQ(1, motore.miNumErrCodice);
    EXPECT_TRUE(motore.msErrori.startsWith(u"Errore n°-3146 : Errore durante la stampa: "_s))
        << motore.msErrori.toStdString();
    // The entry names the invoice it stopped at: the next run meets it first again.
    EXPECT_TRUE(motore.msErrori.contains(u" (Fattura n.rif 18 anno "_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(u"S,S,"_s, valore(u"SELECT group_concat(Stato, ',') FROM FatTest WHERE NumRif >= "
                                "16 ORDER BY NumRif"_s));
    // The invoice in progress gets no log line; numbered, it is settled at once, back to be
    // issued, its lock gone, with an entry that names it and the error.
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_EQ(u"3|"_s, valore(u"SELECT NumDoc || '|' || ifnull(Stato, '') FROM FatTest WHERE "
                              "NumRif = 18"_s));
    EXPECT_TRUE(motore.msErrori.contains(u"Fattura n.rif 18 anno 2024 (n° 3/A) non completata dopo "
                                         "la numerazione per l'errore: Errore durante la "
                                         "stampa: "_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(2, log().count(u"\r\n"_s));
    EXPECT_FALSE(messaggi.testi().contains(u"Non ci sono dati nell'intervallo richiesto"_s));
    // The run stopped and says so; it wrote the documents of the two invoices it finished, each
    // marked for the hub: the third lost its hub file with its number.
    EXPECT_TRUE(motore.RunArrestato());
    EXPECT_EQ(2, motore.DocumentiHub());
    EXPECT_EQ(2, QDir(uscita(QString())).entryList({u"*.hub"_s}, QDir::Files).size());
    EXPECT_EQ(u"2"_s, valore(u"SELECT count(*) FROM FatTestFE WHERE FEHubInvio = 'A'"_s));
}

TEST_F(ScaFatCicloTest, TheErrorThatStopsTheRunEndsTheListAlsoPastItsThirtyEntries)
{
    // Invoices without a known currency are skipped, each with an entry; the last one's
    // counter refuses the print date and stops the run. Its entry is kept after the dots.
    motore.oiTipoSta = 1;
    tdb.inserisci("LibriIva", {{"Anno", 2024},
                               {"TipoReg", u"V"_s},
                               {"Pref", u"A"_s},
                               {"NumDoc", 10},
                               {"DataUltDoc", QDate(2024, 4, 30)}});
    const QString arresto = u"Errore n°0 : Data di stampa antecedente alla data dell'ultima "
                            "Fattura stampata in Prende Numero Fattura di Zorna\r\n"_s;
    for (const int saltate : sc_test::EntrateAttornoAlLimite) {
        tdb.esegui(u"DELETE FROM FatDett WHERE NumRif >= 16"_s);
        tdb.esegui(u"DELETE FROM FatTest WHERE NumRif >= 16"_s);
        tdb.esegui(u"DELETE FROM LockGest"_s);
        for (int n = 0; n < saltate; ++n)
            daStampare(16 + n, {{"Moneta", u"USD"_s}});
        daStampare(16 + saltate);
        messaggi.azzera();
        motore.AvviaStampa();
        sc_test::controllaElencoConArresto(saltate, arresto, motore.msErrori, motore.miNumErrori,
                                           messaggi.testi());
        // No invoice numbered.
        EXPECT_EQ(u""_s, valore(u"SELECT ifnull(group_concat(NumDoc), '') FROM FatTest WHERE "
                                "NumRif >= 16 AND NumDoc > 0"_s))
            << saltate;
    }
}

class ScaFatMagazzinoTest : public ScaFatCicloTest
{
protected:
    ScaFatMagazzinoTest()
    {
        motore.oiTipoSta = 1;
        sc_test::inserisciCausaleVendita(tdb);
        tdb.inserisci("Articoli", {{"Articolo", u"VITE"_s}, {"ArtMag", u"S"_s}});
        daStampare(16, {{"MagazzProv", u"M1"_s}});
        tdb.esegui(u"UPDATE FatDett SET Articolo = 'VITE' WHERE NumRif = 16"_s);
    }
};

TEST_F(ScaFatMagazzinoTest, TheClosingMessagesListEachInvoiceUnderItsTitleAndWhatAllShareOnce)
{
    daStampare(17, {{"MagazzProv", u"M1"_s}});
    tdb.esegui(u"UPDATE FatDett SET Articolo = 'VITE' WHERE NumRif = 17"_s);
    daStampare(18);
    tdb.esegui(u"UPDATE FatTest SET Cambio = 1"_s);
    tdb.esegui(u"UPDATE PianoConti SET Indirizzo = '', FECodIPA = '0000000', EmailPEC = 1, "
               "EMail = 'vedi sito'"_s);
    motore.AvviaStampa();
    // The warning every invoice has is said once, under its own title, in the message and at
    // the top of the run's lines in the log, whose lines then have nothing more to say of it.
    const QString avviso = u"Cliente 01-02-0003 Rossi Spa: codice destinatario 0000000 e PEC non "
                           "valida (\"vedi sito\") non scritta: la fattura arriverà al cliente "
                           "solo tramite il suo cassetto fiscale"_s;
    EXPECT_EQ(u"Segnalazioni non bloccanti \r\nTutte le fatture\r\n"_s + avviso,
              messaggi.testi().value(1));
    const QStringList righe = log().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(4, righe.size()) << log().toStdString();
    EXPECT_EQ(u"Tutte le fatture - Altre segnalazioni:"_s + avviso, righe.at(0));
    for (const QString &riga : righe.mid(1)) {
        EXPECT_FALSE(riga.contains(avviso)) << riga.toStdString();
        EXPECT_TRUE(riga.contains(u" - Campi mancanti: "_s)) << riga.toStdString();
    }
    EXPECT_TRUE(messaggi.testi().value(0).startsWith(
        u"Campi obbligatori mancanti o troppo corti\r\nFattura anno 2024 n. rif. 16 n. doc. 1/A "
        "del 31/03/2024\r\n"_s))
        << messaggi.testi().value(0).toStdString();
}

/// Invoice 16 with agent AG1 at 5% on its total.
void provvigioneScaFat(sc_test::TestDb &tdb)
{
    tdb.inserisci("Agenti", {{"Agente", u"AG1"_s},
                             {"TipoCalcolo", u"T"_s},
                             {"TipoLiquid", u"F"_s},
                             {"Valuta", u"N"_s},
                             {"Provv", 9}});
    tdb.esegui(u"UPDATE FatTest SET TipoProvv = 'S', TipoProvv2 = 'N', Agente1 = 'AG1', "
               "PercProvv1 = 5, Cambio = 1 WHERE NumRif = 16"_s);
}

TEST_F(ScaFatMagazzinoTest, AnInvoiceWithAStockLineIsPostedWithItsCommissions)
{
    provvigioneScaFat(tdb);
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_TRUE(QFile::exists(uscita(u"IT01234567890_AA001.hub"_s)));
    EXPECT_EQ(u"S|1"_s, valore(u"SELECT Stato || '|' || CASE WHEN NumMovim > 0 THEN '1' ELSE '0' "
                               u"END FROM FatTest WHERE "
                               "NumRif = 16"_s));
    EXPECT_EQ(u"1|1|1|0"_s,
              valore(u"SELECT (SELECT count(*) FROM MovMagTes) || '|' || (SELECT count(*) FROM "
                     "MovMagDett WHERE Articolo = 'VITE') || '|' || (SELECT count(*) FROM "
                     "FattProvTes WHERE Agente = 'AG1') || '|' || (SELECT count(*) FROM "
                     "LockGest)"_s));
}

// The delivery notes' movement locks taken before numbering go back also when the summary
// invoice has no stock line to re-post; its commissions are written.
TEST_F(ScaFatMagazzinoTest, ASummaryInvoiceWithoutStockLinesGivesItsDeliveryNoteLocksBack)
{
    provvigioneScaFat(tdb);
    tdb.inserisci("Articoli", {{"Articolo", u"CHIODO"_s}, {"ArtMag", u"N"_s}});
    tdb.inserisci("DdtTest",
                  {{"Anno", 2024}, {"NumRif", 5}, {"AnnoMovim", 2024}, {"NumMovim", 40}});
    tdb.esegui(u"UPDATE FatTest SET Riepilogativa = 'S' WHERE NumRif = 16"_s);
    tdb.esegui(u"UPDATE FatDett SET Articolo = 'CHIODO', TipoProv = 'D', AnnoRifProv = 2024, "
               "NumRifProv = 5 WHERE NumRif = 16"_s);
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(u"S"_s, valore(u"SELECT Stato FROM FatTest WHERE NumRif = 16"_s));
    EXPECT_EQ(u"0|1"_s, valore(u"SELECT (SELECT count(*) FROM LockGest) || '|' || (SELECT "
                               "count(*) FROM FattProvTes WHERE Agente = 'AG1')"_s));
}

/// The calling rules of the updates after each written document, one combination of facts a
/// run, recorded.
class ScaFatRegoleTest : public ScaFatMagazzinoTest,
                         public ::testing::WithParamInterface<sc_test::RegolaRegistrazione>
{
};

TEST_P(ScaFatRegoleTest, TheUpdatesCalledAfterTheDocument)
{
    const sc_test::RegolaRegistrazione &c = GetParam();
    tdb.inserisci("Articoli", {{"Articolo", u"CHIODO"_s}, {"ArtMag", u"N"_s}});
    if (!c.rigaMagazzino)
        tdb.esegui(u"UPDATE FatDett SET Articolo = 'CHIODO' WHERE NumRif = 16"_s);
    if (c.riepilogativa)
        tdb.esegui(u"UPDATE FatTest SET Riepilogativa = 'S' WHERE NumRif = 16"_s);
    if (!c.magazzino)
        tdb.esegui(u"UPDATE FattDocumenti SET MagCausale = ''"_s);
    if (c.segnoMeno)
        tdb.esegui(u"UPDATE FattDocumenti SET Segno = '-'"_s);
    if (!c.fatta)
        QDir().mkpath(uscita(u"IT01234567890_AA001.xht"_s));
    sc_test::RegistrazioniProva registrazioni;
    registrazioni.errori = c.errori;
    registrazioni.testo = c.errori ? u"due errori\r\n"_s : QString();

    motore.AvviaStampa();

    EXPECT_EQ(c.chiamate, registrazioni.chiamate);
    EXPECT_EQ(c.segnata ? u"S"_s : u""_s, valore(u"SELECT Stato FROM FatTest WHERE NumRif = 16"_s));
    // A document not written is an error of the invoice.
    EXPECT_EQ(c.errori + (c.fatta ? 0 : 1), motore.miNumErrCodice) << motore.msErrori.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Combinazioni, ScaFatRegoleTest,
                         ::testing::ValuesIn(sc_test::regoleRegistrazione()));

// Errors of the posting leave the invoice unprinted; the run settles it at once, as the next run
// would: its lock and reserved movement gone, an entry naming it and the first error.
TEST_F(ScaFatMagazzinoTest, PostingErrorsLeaveTheInvoiceUnprintedAndSettledAtOnce)
{
    tdb.esegui(u"UPDATE FattDocumenti SET Segno = '-'"_s);
    sc_test::RegistrazioniProva registrazioni;
    registrazioni.errori = 2;
    registrazioni.testo = u"primo\r\nsecondo\r\n"_s;
    motore.AvviaStampa();
    EXPECT_EQ((QStringList{u"AggiornaFattura()"_s}), registrazioni.chiamate);
    // The posting's two errors and the settling's entry; only the posting's are of the code.
    EXPECT_EQ(3, motore.miNumErrori);
    EXPECT_EQ(2, motore.miNumErrCodice);
    EXPECT_EQ(u"|0"_s, valore(u"SELECT Stato || '|' || (SELECT count(*) FROM FatTestFE) FROM "
                              "FatTest WHERE NumRif = 16"_s));
    EXPECT_EQ(u"0|0"_s, valore(u"SELECT (SELECT count(*) FROM LockGest) || '|' || (SELECT "
                               "count(*) FROM MovMagTes)"_s));
    EXPECT_TRUE(log().contains(u" - Errori: primo / secondo / Errore n°0 : Fattura n.rif 16 anno "
                               "2024 (n° 1/A) non completata dopo la numerazione per l'errore: "
                               "primo; elaborazione interrotta prima della registrazione (stato "
                               "1), riportata da emettere in "_s))
        << log().toStdString();
    EXPECT_EQ(QStringList(), affidabilita());
    // Its document, written before the posting, is not left for the hub without its record.
    EXPECT_FALSE(QFile::exists(uscita(u"IT01234567890_AA001.hub"_s)));
}

TEST_F(ScaFatMagazzinoTest, ARefusedNumberedInvoiceGivesBackItsMovementAndLock)
{
    const QString grande = cartella.filePath(u"grande.bin"_s);
    crea(grande, 5242881);
    motore.osAllegati = grande;
    motore.oiVeridDimAllegati = 0;
    motore.AvviaStampa();
    EXPECT_EQ(u"|1|0"_s, valore(u"SELECT Stato || '|' || NumDoc || '|' || NumMovim FROM FatTest "
                                "WHERE NumRif = 16"_s));
    EXPECT_EQ(u"0|0"_s, valore(u"SELECT (SELECT count(*) FROM MovMagTes) || '|' || (SELECT "
                               "count(*) FROM LockGest)"_s));
    EXPECT_TRUE(log().endsWith(u" - Campi mancanti: Superata dimensione massima disponibile per "
                               "gli allegati (5242881)\r\n"_s))
        << log().toStdString();
}

TEST_F(ScaFatMagazzinoTest, AFailedWriteInAFinalRunIsAnErrorOfTheInvoice)
{
    sc_test::RegistrazioniProva registrazioni;
    QDir().mkpath(uscita(u"IT01234567890_AA001.xht"_s));
    motore.AvviaStampa();
    EXPECT_EQ((QStringList{u"RilasciaMovFattura"_s}), registrazioni.chiamate);
    EXPECT_EQ(1, motore.miNumErrCodice);
    EXPECT_TRUE(
        motore.msErrori.contains(u"Fattura n.rif 16 anno 2024: documento XML non scritto"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(u"1||0"_s, valore(u"SELECT NumDoc || '|' || Stato || '|' || (SELECT count(*) FROM "
                                "FatTestFE) FROM FatTest WHERE NumRif = 16"_s));
    // Numbered and stopped: settled by the run itself, no lock left.
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_TRUE(motore.msErrori.contains(u"Fattura n.rif 16 anno 2024 (n° 1/A) non completata dopo "
                                         "la numerazione"_s))
        << motore.msErrori.toStdString();
    EXPECT_EQ(QStringList(), affidabilita());
}

// The release after a failed write that fails itself adds its entry to the invoice's errors.
TEST_F(ScaFatMagazzinoTest, AFailedReleaseAfterAFailedWriteIsListedToo)
{
    sc_test::RegistrazioniProva registrazioni;
    registrazioni.erroriRilascio = 1;
    registrazioni.testoRilascio =
        u"Errore n°-7504 : Errore durante la cancellazione dei loc test. movim. (Prob. durante "
        "lo sblocco dopo un' errore in stampa) in Aggiornamento della bolla di AggDdt\r\n"_s;
    QDir().mkpath(uscita(u"IT01234567890_AA001.xht"_s));
    motore.AvviaStampa();
    EXPECT_EQ((QStringList{u"RilasciaMovFattura"_s}), registrazioni.chiamate);
    EXPECT_EQ(2, motore.miNumErrCodice);
    EXPECT_TRUE(motore.msErrori.contains(registrazioni.testoRilascio))
        << motore.msErrori.toStdString();
    EXPECT_EQ(u"1||0"_s, valore(u"SELECT NumDoc || '|' || Stato || '|' || (SELECT count(*) FROM "
                                "FatTestFE) FROM FatTest WHERE NumRif = 16"_s));
    // The settling gives back what the release left: no lock stays.
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
}

TEST_F(ScaFatMagazzinoTest, TheLogLineFollowsTheErrorCountersNotTheListText)
{
    // An error counted without a text of its own (as when the list is full) is still an error.
    // The posting's errors fill the list past its end, so the entry of the invoice they stop
    // after its number, settled at once, is counted without its text too.
    sc_test::RegistrazioniProva registrazioni;
    registrazioni.errori = ListaErroriLimitata::LimiteRighe + 1;
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_TRUE(log().endsWith(u" - Errori: 32 (elenco degli errori già completo)\r\n"_s))
        << log().toStdString();
}

TEST_F(ScaFatCicloTest, ADocumentTheExchangeSystemWouldRejectIsNumberedButNotSent)
{
    // The customer holds the company's own VAT number: an ordinary invoice to itself, which
    // the exchange system refuses.
    motore.oiTipoSta = 1;
    motore.obCarHubImm = true;
    daStampare(16);
    tdb.esegui(u"UPDATE PianoConti SET PartIva = '01234567890'"_s);
    sc_test::RegistrazioniProva registrazioni;
    motore.AvviaStampa();

    // Numbered and printed, its lock released; neither marked for the hub nor given a hub file:
    // the document stays for its reader.
    const QString statoHub =
        u"SELECT t.Stato || ' ' || t.NumDoc || ' ' || coalesce(fe.FEHubInvio, '-') FROM FatTest t "
        "LEFT JOIN FatTestFE fe ON fe.NumRif = t.NumRif WHERE t.NumRif = 16"_s;
    EXPECT_EQ(u"S 1 -"_s, valore(statoHub));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM LockGest"_s));
    EXPECT_FALSE(motore.obHubFattDaInv);
    EXPECT_TRUE(QDir(uscita(QString())).entryList({u"*.hub"_s}, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(motore.osNomeFileXml));
    const QString motivo = u"Tipo documento TD01 con cedente e cessionario della stessa partita "
                           "IVA IT01234567890"_s;
    EXPECT_EQ(u"Fattura n.rif 16 anno 2024: "_s + motivo + u"\r\n"_s, motore.msErrori);
    // The closing message lists it apart and says how to send it.
    EXPECT_TRUE(messaggi.testi().contains(
        u"1 fattura numerata ma non inviata all'hub: il documento non supera i controlli dello "
        "SDI, che lo scarterebbe. Correggere i dati indicati e ristampare le fatture con gli "
        "stessi numeri dalla finestra Fattura Elettronica (Ristampa): la ristampa le "
        "invia.\r\nFattura anno 2024 n. rif. 16 n. doc. "
        "1/A del 31/03/2024\r\n"_s
        + motivo))
        << messaggi.testi().join(u'\n').toStdString();

    // Its data mended, a reprint of the same number sends it.
    tdb.esegui(u"UPDATE PianoConti SET PartIva = '09876543210'"_s);
    motore.oiTipoSta = 2;
    messaggi.azzera();
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(u"S 1 A"_s, valore(statoHub));
    EXPECT_TRUE(motore.obHubFattDaInv);
}

TEST_F(ScaFatCicloTest, APrePrintNamesTheDocumentsTheExchangeSystemWouldReject)
{
    // What the final run would refuse, a pre-print already says, numbering nothing.
    motore.oiTipoSta = 0;
    daStampare(16);
    tdb.esegui(u"UPDATE PianoConti SET PartIva = '01234567890'"_s);
    motore.AvviaStampa();

    EXPECT_EQ(u"|0"_s, valore(u"SELECT coalesce(Stato, '') || '|' || coalesce(NumDoc, 0) FROM "
                              "FatTest WHERE NumRif = 16"_s));
    EXPECT_EQ(u"0"_s, valore(u"SELECT count(*) FROM FatTestFE WHERE NumRif = 16"_s));
    EXPECT_TRUE(QDir(uscita(QString())).entryList({u"*.hub"_s}, QDir::Files).isEmpty());
    EXPECT_TRUE(messaggi.testi().contains(
        u"1 fattura: il documento non supera i controlli dello SDI, che lo scarterebbe. "
        "Correggere i dati indicati prima della stampa definitiva.\r\nFattura anno 2024 n. rif. "
        "16 (non ancora numerata)\r\nTipo documento TD01 con cedente e cessionario della stessa "
        "partita IVA IT01234567890"_s))
        << messaggi.testi().join(u'\n').toStdString();
}
