// Final prints of the demo company from the window of direct invoices to the destinations other
// than PDF and screen: files (fixed pitch on the continuous-form model, delimited text in both
// formats, the spreadsheet), a queue of a private CUPS server and e-mail through the test SMTP
// server (STARTTLS, AUTH LOGIN), as a user runs them; and destinations that cannot take the job
// (a queue missing, stopped or refusing jobs, CUPS out of reach, a file without a name), which
// the run refuses before it numbers anything; the fixed-pitch file named in the destination
// window and the queue chosen in its printer grid; the pages a printer did not take, kept out of
// the hub folder. Beside them, the continuous forms of the self-billing invoice (the suppliers'
// run) and of the accompanying invoices (their own window).
#include "e2e/StampaDemo.h"
#include "suite/print/uscite/Uscite.h"
#include "support/ServerCupsProva.h"
#include "support/ServerSmtpProva.h"
#include "support/StrumentiPdf.h"
#include "support/golden.h"
#include "support/support.h"
#include "support/testfiles.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString Diretta = u"FrmQuibelDir"_s;
constexpr int LimiteMs = 60000;

/// The direct invoices a final print numbers, by reference number: numbers 4 to 19 of "A".
const QList<int> RiferimentiDiretta{4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
constexpr int PrimoNumero = 4;

/// The actions of a final print of the direct window with that many copies, then the closing of
/// the window and of the progress window.
QList<QJsonObject> stampaFinale(int copie)
{
    // The copies go in just before the print button, the last action before the two closings.
    QList<QJsonObject> azioni = StampaDemo::stampaEChiudi(Diretta, 1);
    azioni.insert(azioni.size() - 3,
                  StampaDemo::azione(Diretta, u"testo"_s, u"txt"_s, 160, QString::number(copie)));
    return azioni;
}

/// Sets keys of the direct window's print section; false, with the reason, on the first failure.
bool impostaStampa(StampaDemo &demo, const QList<std::pair<QString, QString>> &chiavi,
                   QString *errore)
{
    for (const auto &[chiave, valore] : chiavi) {
        if (!demo.impostaStampa(Diretta, chiave, valore, errore))
            return false;
    }
    return true;
}

/// The keys of a print to the printer named: the demo opens the window on the PDF printer with
/// the automatic PDF names, which choosing another printer in the destination window clears.
QList<std::pair<QString, QString>> stampante(const QString &nome)
{
    return {{u"StaVid"_s, u"0"_s}, {u"NomeStampante"_s, nome}, {u"PdfNomeAutom"_s, u"N"_s}};
}

/// The keys of a fixed-pitch print on the continuous-form model, to a file or a queue.
QList<std::pair<QString, QString>> moduloContinuo(const QString &destinazione, bool coda)
{
    return {{u"StaVid"_s, u"3"_s},
            {u"DoveStampo"_s, u"M"_s},
            {u"Modello"_s, u"FATTMOD"_s},
            {u"DesModello"_s, u"Fattura su modulo continuo"_s},
            {u"FisFileName"_s, destinazione},
            {u"FisStampante"_s, coda ? u"S"_s : u"N"_s}};
}

/// The messages a final print of the direct invoices leaves besides those of its destination:
/// the exchange rates confirmed, and nothing from the posting.
void soloMessaggiDellaStampa(const QStringList &messaggi)
{
    ASSERT_EQ(1, messaggi.size()) << messaggi.join(u'\n').toStdString();
    EXPECT_EQ(u"Cambi: "_s, messaggi[0]);
}

/// A final print run on a fresh demo, its destination set by the test.
class StampaDestinazioniDemo : public testing::Test
{
protected:
    void SetUp() override
    {
        QString errore;
        ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    }

    void esegui(StampaDemo &d, int copie)
    {
        const std::optional<int> codice = d.esegui(Diretta, stampaFinale(copie), LimiteMs);
        ASSERT_TRUE(codice.has_value()) << qPrintable(d.uscita());
        EXPECT_EQ(0, *codice) << d.messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(d.corsa().processiRimasti().isEmpty());
        EXPECT_EQ(0, d.corsa().righeLock());
    }

    QString stampe() const { return demo.corsa().demo() + u"/stampe"_s; }

    StampaDemo demo;
};

// ---- Files

/// One file destination: the keys of the print section, the file the run writes (in the
/// demo's folder of prints) and its golden copy.
struct CasoFile
{
    const char *nome;
    QList<std::pair<QString, QString>> chiavi;
    QString file;
    QString golden;
};

void PrintTo(const CasoFile &c, std::ostream *os)
{
    *os << c.nome;
}

class StampaFileDemo : public StampaDestinazioniDemo, public testing::WithParamInterface<CasoFile>
{
};

/// The sheet of an .xlsx, one row a line; empty when unzip fails.
QString foglio(const QString &xlsx)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput()).replace(u"<row "_s, u"\n<row "_s);
}

TEST_P(StampaFileDemo, TheFileHoldsTheDemoInvoicesAsCheckedByHand)
{
    const CasoFile &c = GetParam();
    const bool xlsx = c.file.endsWith(u".xlsx"_s);
    if (xlsx && QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
        GTEST_SKIP() << "unzip non installato";
    QString errore;
    QList<std::pair<QString, QString>> chiavi = c.chiavi;
    for (auto &[chiave, valore] : chiavi)
        valore.replace(u"§stampe§"_s, stampe());
    ASSERT_TRUE(impostaStampa(demo, chiavi, &errore)) << qPrintable(errore);

    esegui(demo, 1);

    const QString percorso = stampe() + u'/' + c.file;
    QByteArray dati = sc_test::readBytes(percorso);
    ASSERT_FALSE(dati.isEmpty()) << percorso.toStdString();
    // The spreadsheet-compatible text starts with a byte-order mark; the others do not.
    const QByteArray bom("\xEF\xBB\xBF");
    EXPECT_EQ(c.golden.endsWith(u"_formato0.txt"_s), dati.startsWith(bom));
    if (dati.startsWith(bom))
        dati = dati.mid(bom.size());
    sc_test::confrontaGolden(c.golden, xlsx ? foglio(percorso) : QString::fromUtf8(dati));
    soloMessaggiDellaStampa(demo.messaggi());
}

INSTANTIATE_TEST_SUITE_P(
    Destinazioni, StampaFileDemo,
    testing::Values(
        CasoFile{"ModuloContinuo", moduloContinuo(u"§stampe§/modulo.txt"_s, false), u"modulo.txt"_s,
                 u"print/demo_fattmod.txt"_s},
        CasoFile{"CompatibileExcel",
                 {{u"StaVid"_s, u"2"_s}, {u"FileForm"_s, u"0"_s}, {u"FileName"_s, u"excel.txt"_s}},
                 u"excel.txt"_s,
                 u"print/demo_formato0.txt"_s},
        CasoFile{"Testo",
                 {{u"StaVid"_s, u"2"_s}, {u"FileForm"_s, u"1"_s}, {u"FileName"_s, u"testo.txt"_s}},
                 u"testo.txt"_s,
                 u"print/demo_formato1.txt"_s},
        CasoFile{
            "Foglio",
            {{u"StaVid"_s, u"2"_s}, {u"FileForm"_s, u"2"_s}, {u"FileName"_s, u"fatture.xlsx"_s}},
            u"fatture.xlsx"_s,
            u"print/demo_foglio.xml"_s}),
    [](const testing::TestParamInfo<CasoFile> &i) { return std::string(i.param.nome); });

// The top margin and the width of the fixed-pitch keys reach the file: the same pages as the
// golden file, each after two empty lines, every line cut at column 60.
TEST_F(StampaDestinazioniDemo, TheFixedPitchMarginAndWidthShapeTheFile)
{
    const QString file = stampe() + u"/modulo.txt"_s;
    QString errore;
    ASSERT_TRUE(impostaStampa(demo,
                              moduloContinuo(file, false)
                                  + QList<std::pair<QString, QString>>{{u"FisMrAlt"_s, u"2"_s},
                                                                       {u"FisColonne"_s, u"60"_s}},
                              &errore))
        << qPrintable(errore);

    esegui(demo, 1);

    QStringList pagine =
        QString::fromUtf8(sc_test::readBytes(sc_test::testDataDir() + u"/print/demo_fattmod.txt"_s))
            .split(u'\f');
    ASSERT_GT(pagine.size(), 9);
    ASSERT_TRUE(pagine.takeLast().isEmpty());
    QString atteso;
    for (const QString &pagina : std::as_const(pagine)) {
        // Each line of the page ends with a line end: the last part of the split is empty.
        QStringList righe = pagina.split(u"\r\n"_s);
        righe.removeLast();
        for (QString &riga : righe) {
            riga.truncate(60);
            while (riga.endsWith(u' '))
                riga.chop(1);
        }
        while (!righe.isEmpty() && righe.last().isEmpty())
            righe.removeLast();
        atteso += u"\r\n\r\n"_s + righe.join(u"\r\n"_s) + u"\r\n\f"_s;
    }
    EXPECT_EQ(atteso.toStdString(), QString::fromUtf8(sc_test::readBytes(file)).toStdString());
}

// As a user does it: the window opened on the continuous form to a printer ("Stampa su:
// Stampante", a queue of a CUPS server out of reach), "Nome File" names a file. The final print
// writes the demo's pages into that file, as the golden text, and nothing of it stays in the hub
// folder.
TEST_F(StampaDestinazioniDemo, AFixedPitchFileNamedInTheWindowTakesThePrintInsteadOfThePrinter)
{
    const QString file = stampe() + u"/fatture-fisso.txt"_s;
    demo.impostaAmbiente(u"CUPS_SERVER"_s, demo.corsa().percorso(u"nessuno.sock"_s));
    QString errore;
    ASSERT_TRUE(impostaStampa(demo, moduloContinuo(ServerCupsProva::Coda(), true), &errore))
        << qPrintable(errore);
    const QString scelta = u"FrmSceltaStamForm"_s;
    QList<QJsonObject> azioni{StampaDemo::azione(Diretta, u"clic"_s, u"comSceStam"_s)};
    azioni << stampaFinale(1) << StampaDemo::azione(scelta, u"opzione"_s, u"OptStampaSu"_s, 3)
           << StampaDemo::azione(scelta, u"file"_s, QString(), -1, file)
           << StampaDemo::azione(scelta, u"clic"_s, u"ComOpz"_s, 3)
           << StampaDemo::azione(scelta, u"clic"_s, u"ComChiudi"_s);

    const std::optional<int> codice = demo.esegui(Diretta, azioni, LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    // The "Nome File" dialog, offering the text files, then the print's own.
    QStringList messaggi = demo.messaggi();
    ASSERT_FALSE(messaggi.isEmpty());
    EXPECT_EQ(u"SalvaFile: Testo|*.txt"_s, messaggi.takeFirst());
    soloMessaggiDellaStampa(messaggi);
    sc_test::confrontaGolden(u"print/demo_fattmod.txt"_s,
                             QString::fromUtf8(sc_test::readBytes(file)));
    EXPECT_EQ(QStringList(), QDir(demo.corsa().uscita()).entryList(QDir::Files | QDir::Hidden));
    EXPECT_EQ(0, demo.corsa().righeLock());
}

// The suppliers' run on the continuous form: the self-billing invoice 1/AF labels the engineer
// in the address box as the cedente/prestatore and the company of the letterhead as the
// cessionario/committente that issues it, and prints its pension-fund charge whole.
TEST_F(StampaDestinazioniDemo, TheSelfBillingContinuousFormLabelsItsParties)
{
    const QString file = stampe() + u"/autofattura.txt"_s;
    QString errore;
    ASSERT_TRUE(impostaStampa(demo, moduloContinuo(file, false), &errore)) << qPrintable(errore);
    QList<QJsonObject> azioni = stampaFinale(1);
    azioni.insert(2, StampaDemo::azione(Diretta, u"testo"_s, u"txt"_s, 130, u"F"_s));

    const std::optional<int> codice = demo.esegui(Diretta, azioni, LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    sc_test::confrontaGolden(u"print/demo_fattmod_autofattura.txt"_s,
                             QString::fromUtf8(sc_test::readBytes(file)));
}

/// The keys of a fixed-pitch print to a file on the accompanying invoices' continuous form.
QList<std::pair<QString, QString>> moduloAccompagnatoria(const QString &file)
{
    return {{u"StaVid"_s, u"3"_s},
            {u"DoveStampo"_s, u"M"_s},
            {u"Modello"_s, u"FACCMOD"_s},
            {u"DesModello"_s, u"Fattura accompagnatoria su modulo continuo"_s},
            {u"FisFileName"_s, file},
            {u"FisStampante"_s, u"N"_s}};
}

// The accompanying invoices on their continuous form, as the goods travel with them: the final
// print of invoice 7, its transport start and pick-up typed, then the reprint of both, 3/A
// (printed before) and 4/A. Each page has the customer's second name line, the VAT summary's
// headings and the transport data; the final print's page is the reprint's second.
TEST_F(StampaDestinazioniDemo, TheAccompanyingContinuousFormCarriesTheTransportData)
{
    const QString finestra = u"frmQuibelAcc"_s;
    const QString finale = stampe() + u"/accompagnatoria.txt"_s;
    const QString ristampa = stampe() + u"/ristampa.txt"_s;
    QString errore;
    for (const auto &[chiave, valore] : moduloAccompagnatoria(finale))
        ASSERT_TRUE(demo.impostaStampa(finestra, chiave, valore, &errore)) << qPrintable(errore);

    // The transport start and the pick-up typed in the window, as the goods leave.
    QList<QJsonObject> azioni = StampaDemo::stampaEChiudi(finestra, 1);
    for (const auto &[indice, testo] :
         {std::pair{180, u"31/03/2026"_s}, std::pair{190, u"08.30"_s},
          std::pair{200, u"31/03/2026"_s}, std::pair{210, u"08.00"_s}})
        azioni.insert(2, StampaDemo::azione(finestra, u"testo"_s, u"txt"_s, indice, testo));
    std::optional<int> codice = demo.esegui(finestra, azioni, LimiteMs);
    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    ASSERT_TRUE(demo.impostaStampa(finestra, u"FisFileName"_s, ristampa, &errore))
        << qPrintable(errore);
    codice = demo.esegui(finestra, StampaDemo::stampaEChiudi(finestra, 2, 3, 7), LimiteMs);
    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();

    const QString testo = QString::fromUtf8(sc_test::readBytes(ristampa));
    sc_test::confrontaGolden(u"print/demo_faccmod.txt"_s, testo);
    const QStringList pagine = testo.split(u'\f');
    ASSERT_EQ(3, pagine.size()) << testo.toStdString();
    EXPECT_EQ(QString(pagine[1] + u'\f').toStdString(),
              QString::fromUtf8(sc_test::readBytes(finale)).toStdString());
}

// ---- Printer

/// A final print on the private CUPS server's queue, named in the program's environment.
class StampaCodaDemo : public StampaDestinazioniDemo
{
protected:
    void SetUp() override
    {
        StampaDestinazioniDemo::SetUp();
        if (HasFatalFailure())
            return;
        QString motivo;
        if (!server.Avvia(motivo))
            GTEST_SKIP() << "server CUPS privato non disponibile: " << motivo.toStdString();
        demo.impostaAmbiente(u"CUPS_SERVER"_s, qEnvironmentVariable("CUPS_SERVER"));
    }

    ServerCupsProva server;
};

// Each invoice is a job of its own on the queue: the same pages as the PDF destination writes
// for it, the copies asked for made by the printer, the print's title as the job's.
TEST_F(StampaCodaDemo, AFinalPrintToAQueueSendsEachInvoiceAsTheSamePdfWithItsCopies)
{
    QString errore;
    ASSERT_TRUE(impostaStampa(demo, stampante(ServerCupsProva::Coda()), &errore))
        << qPrintable(errore);
    StampaDemo comePdf;
    ASSERT_TRUE(comePdf.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(comePdf.destinazionePdf(Diretta, &errore)) << qPrintable(errore);

    esegui(demo, 2);
    esegui(comePdf, 2);

    soloMessaggiDellaStampa(demo.messaggi());
    const QStringList pdf = comePdf.filePdf();
    ASSERT_EQ(RiferimentiDiretta.size(), pdf.size()) << pdf.join(u' ').toStdString();
    for (int n = 1; n <= RiferimentiDiretta.size(); ++n) {
        const auto lavoro = server.AttendiLavoro(n);
        ASSERT_TRUE(lavoro) << n << "\n" << server.Registro().toStdString();
        EXPECT_EQ(u"Stampa Fatture"_s, lavoro->titolo) << n;
        EXPECT_EQ(2, lavoro->copie) << n;
        const QString prefisso = u"Fattura_%1_A_"_s.arg(PrimoNumero + n - 1);
        const QStringList file = pdf.filter(QRegularExpression(u'^' + prefisso));
        ASSERT_EQ(1, file.size()) << prefisso.toStdString();
        const QString atteso = TestoPdf(comePdf.cartellaPdf() + u'/' + file[0]);
        EXPECT_FALSE(atteso.isEmpty());
        EXPECT_EQ(atteso.toStdString(), TestoPdf(lavoro->documento).toStdString()) << n;
    }
    EXPECT_FALSE(server.AttendiLavoro(RiferimentiDiretta.size() + 1, 1000));
}

// The continuous form on a queue: one raw job of the whole run, the same text as the fixed-pitch
// file in the printer's code page.
TEST_F(StampaCodaDemo, AFixedPitchPrintToAQueueArrivesRawInItsCodePage)
{
    QString errore;
    ASSERT_TRUE(impostaStampa(demo, moduloContinuo(ServerCupsProva::Coda(), true), &errore))
        << qPrintable(errore);

    esegui(demo, 1);

    const auto lavoro = server.AttendiLavoro(1);
    ASSERT_TRUE(lavoro) << server.Registro().toStdString();
    EXPECT_EQ(u"Stampa Fatture"_s, lavoro->titolo);
    const QString testo = QString::fromUtf8(
        sc_test::readBytes(sc_test::testDataDir() + u"/print/demo_fattmod.txt"_s));
    ASSERT_TRUE(testo.contains(u'è'));
    EXPECT_EQ(UscitaTestoFisso::Codifica(testo, u"CP850"_s), lavoro->documento);
    EXPECT_FALSE(server.AttendiLavoro(2, 1000));
    soloMessaggiDellaStampa(demo.messaggi());
}

// As a user does it: the window opened on the continuous form to another queue, the private
// server's queue chosen in the printer grid, whose port column shows the queue's device address
// and not its name. The final print sends the demo's pages raw to the chosen queue.
TEST_F(StampaCodaDemo, AFixedPitchQueueChosenInTheGridTakesThePrintAsRawText)
{
    QString errore;
    ASSERT_TRUE(impostaStampa(demo, moduloContinuo(u"altra-coda"_s, true), &errore))
        << qPrintable(errore);
    const QString scelta = u"FrmSceltaStamForm"_s;
    QList<QJsonObject> azioni{StampaDemo::azione(Diretta, u"clic"_s, u"comSceStam"_s)};
    azioni << stampaFinale(1)
           << StampaDemo::azione(scelta, u"opzione"_s, u"GriPorte"_s, -1, ServerCupsProva::Coda())
           << StampaDemo::azione(scelta, u"clic"_s, u"ComChiudi"_s);

    const std::optional<int> codice = demo.esegui(Diretta, azioni, LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    soloMessaggiDellaStampa(demo.messaggi());
    const auto lavoro = server.AttendiLavoro(1);
    ASSERT_TRUE(lavoro) << server.Registro().toStdString();
    const QString testo = QString::fromUtf8(
        sc_test::readBytes(sc_test::testDataDir() + u"/print/demo_fattmod.txt"_s));
    EXPECT_EQ(UscitaTestoFisso::Codifica(testo, u"CP850"_s), lavoro->documento);
    EXPECT_FALSE(server.AttendiLavoro(2, 1000));
    EXPECT_EQ(0, demo.corsa().righeLock());
}

// ---- A destination that cannot take the job

/// A destination the run must refuse before it numbers anything: the keys of the print section,
/// what the test does to the private CUPS server (no server when the case needs none) and the
/// cause the run names.
struct CasoNonPronta
{
    const char *nome;
    QList<std::pair<QString, QString>> chiavi;
    bool server;
    std::function<bool(ServerCupsProva &, QString &)> prepara;
    QString causa; ///< the start of the cause, after the run's words
};

void PrintTo(const CasoNonPronta &c, std::ostream *os)
{
    *os << c.nome;
}

class StampaNonProntaDemo : public StampaDestinazioniDemo,
                            public testing::WithParamInterface<CasoNonPronta>
{
protected:
    ServerCupsProva server;
};

/// What the run may change of the invoices and their numbering: each invoice's number and
/// state, and the sales registers.
QStringList numerazione(const StampaDemo &d)
{
    return d.corsa().righe(u"SELECT Anno, NumRif, NumDoc, Stato FROM FatTest ORDER BY Anno, "
                           "NumRif"_s)
           + d.corsa().righe(u"SELECT Anno, TipoReg, Pref, NumDoc, NumDocNC FROM LibriIva ORDER "
                             "BY Anno, TipoReg, Pref"_s);
}

// The run stops before the first invoice is numbered, with one message naming the cause:
// nothing is marked printed and no number is taken.
TEST_P(StampaNonProntaDemo, NoInvoiceIsNumberedAndOneMessageNamesTheCause)
{
    const CasoNonPronta &c = GetParam();
    QString errore;
    if (c.server) {
        if (!server.Avvia(errore)) {
            GTEST_SKIP() << "server CUPS privato non disponibile: " << errore.toStdString();
        }
        demo.impostaAmbiente(u"CUPS_SERVER"_s, qEnvironmentVariable("CUPS_SERVER"));
        if (c.prepara) {
            ASSERT_TRUE(c.prepara(server, errore)) << errore.toStdString();
        }
    } else {
        // A server that is not there: a socket nobody listens on.
        demo.impostaAmbiente(u"CUPS_SERVER"_s, demo.corsa().percorso(u"nessuno.sock"_s));
    }
    ASSERT_TRUE(impostaStampa(demo, c.chiavi, &errore)) << qPrintable(errore);
    const QStringList prima = numerazione(demo);
    ASSERT_FALSE(prima.isEmpty());

    esegui(demo, 1);

    EXPECT_EQ(prima, numerazione(demo));
    const QStringList messaggi = demo.messaggi();
    ASSERT_EQ(2, messaggi.size()) << messaggi.join(u'\n').toStdString();
    EXPECT_EQ(u"Cambi: "_s, messaggi[0]);
    EXPECT_TRUE(messaggi[1].startsWith(u"msgCom: Stampa definitiva non avviata, nessuna fattura "
                                       "è stata numerata: "_s
                                       + c.causa))
        << messaggi[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Destinazioni, StampaNonProntaDemo,
    testing::Values(CasoNonPronta{"CodaInesistente",
                                  stampante(u"assente"_s),
                                  true,
                                  {},
                                  u"Stampante assente inesistente ("_s},
                    CasoNonPronta{"CodaFerma", stampante(ServerCupsProva::Coda()), true,
                                  [](ServerCupsProva &s, QString &m) { return s.FermaCoda(m); },
                                  u"Stampante prova ferma o non accetta lavori ("_s},
                    CasoNonPronta{"CodaCheRifiuta", stampante(ServerCupsProva::Coda()), true,
                                  [](ServerCupsProva &s, QString &m) { return s.RifiutaLavori(m); },
                                  u"Stampante prova ferma o non accetta lavori ("_s},
                    CasoNonPronta{"CupsNonRaggiungibile",
                                  stampante(ServerCupsProva::Coda()),
                                  false,
                                  {},
                                  u"Servizio di stampa (CUPS) non raggiungibile ("_s},
                    CasoNonPronta{
                        "FileSenzaNome",
                        {{u"StaVid"_s, u"2"_s}, {u"FileForm"_s, u"1"_s}, {u"FileName"_s, u""_s}},
                        false,
                        {},
                        u"Stampa su file senza nome del file"_s}),
    [](const testing::TestParamInfo<CasoNonPronta> &i) { return std::string(i.param.nome); });

// ---- A printer that does not take the job

/// A print to a queue the printing system cannot reach: the keys of the print section and the
/// end of the name of the file that keeps its pages.
struct CasoNonConsegnata
{
    const char *nome;
    QList<std::pair<QString, QString>> chiavi;
    QString spool;
};

void PrintTo(const CasoNonConsegnata &c, std::ostream *os)
{
    *os << c.nome;
}

class StampaNonConsegnataDemo : public StampaDestinazioniDemo,
                                public testing::WithParamInterface<CasoNonConsegnata>
{
};

// A pre-print (no destination check before it) that CUPS refuses keeps the pages it could not
// hand over in the work folder, named in the message: nothing of the print is left in the hub
// folder, whose files the hub hand-over reads.
TEST_P(StampaNonConsegnataDemo, ThePagesAreKeptOutsideTheHubFolder)
{
    const CasoNonConsegnata &c = GetParam();
    demo.impostaAmbiente(u"CUPS_SERVER"_s, demo.corsa().percorso(u"nessuno.sock"_s));
    QString errore;
    ASSERT_TRUE(impostaStampa(demo, c.chiavi, &errore)) << qPrintable(errore);

    const std::optional<int> codice =
        demo.esegui(Diretta, StampaDemo::stampaEChiudi(Diretta, 0), LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    const QString messaggi = demo.messaggi().join(u'\n');
    static const QRegularExpression conservate(
        u"Le pagine non stampate sono conservate nel file (\\S+)"_s);
    const QRegularExpressionMatch trovato = conservate.match(messaggi);
    ASSERT_TRUE(trovato.hasMatch()) << messaggi.toStdString();
    const QString spool = trovato.captured(1);
    EXPECT_TRUE(spool.endsWith(c.spool)) << spool.toStdString();
    EXPECT_TRUE(QFileInfo(spool).size() > 0) << spool.toStdString();
    EXPECT_NE(QFileInfo(demo.corsa().uscita()).canonicalFilePath(),
              QFileInfo(spool).canonicalPath());
    EXPECT_EQ(QStringList(), QDir(demo.corsa().uscita()).entryList(QDir::Files | QDir::Hidden));
}

INSTANTIATE_TEST_SUITE_P(
    Destinazioni, StampaNonConsegnataDemo,
    testing::Values(
        CasoNonConsegnata{"ModuloContinuo", moduloContinuo(ServerCupsProva::Coda(), true),
                          u".spool.txt"_s},
        CasoNonConsegnata{"Stampante", stampante(ServerCupsProva::Coda()), u".spool.pdf"_s}),
    [](const testing::TestParamInfo<CasoNonConsegnata> &i) { return std::string(i.param.nome); });

// ---- E-mail

/// A message's line breaks as "\n", whatever the program wrote.
QString aCapoSemplice(QString testo)
{
    return testo.replace(u"\r\n"_s, u"\n"_s);
}

/// What one invoice's message must be: its number, its customer and the address chosen.
struct EmailAttesa
{
    int numRif;
    int numero;
    QString cliente;
    QString indirizzo; ///< empty: the customer has none
    QString documento; ///< the kind of document, as the message names it
};

const QList<EmailAttesa> &emailAttese()
{
    // Edilnova chose its third address; the others have no second address, the window's
    // default, and get their main one; Great Lakes has none.
    static const QString edilnova = u"Edilnova Costruzioni S.p.A."_s;
    static const QString fattureEdilnova = u"fatture@edilnova.example"_s;
    static const QString immediata = u"Fattura immediata"_s;
    static const QString differita = u"Fattura differita riepilogativa di DDT"_s;
    static const QList<EmailAttesa> attese{
        {4, 4, edilnova, fattureEdilnova, immediata},
        {5, 5, edilnova, fattureEdilnova, differita},
        {6, 6, u"Idrotermica Seriana S.n.c. di Bonetti Luca & C."_s,
         u"info@idrotermicaseriana.example"_s, differita},
        {9, 7, edilnova, fattureEdilnova, u"Nota di credito"_s},
        {10, 8, u"Comune di Borgo Orobico"_s, u"ufficiotecnico@comune.borgoorobico.example"_s,
         u"Fattura alla pubblica amministrazione (scissione dei pagamenti)"_s},
        {11, 9, u"Great Lakes Machinery Inc."_s, QString(), immediata},
        {12, 10, u"Meccanica Brembana S.r.l."_s, u"amministrazione@meccanicabrembana.example"_s,
         immediata},
        {13, 11, u"Ferri Paolo"_s, u"studio@ferringegneria.example"_s, immediata},
        {14, 12, edilnova, fattureEdilnova, u"Fattura in inversione contabile"_s},
        {15, 13, u"Idrotermica Seriana S.n.c. di Bonetti Luca & C."_s,
         u"info@idrotermicaseriana.example"_s, immediata},
        {16, 14, u"Idrotermica Seriana S.n.c. di Bonetti Luca & C."_s,
         u"info@idrotermicaseriana.example"_s, immediata},
        {17, 15, edilnova, fattureEdilnova, u"Fattura di impianti assemblati"_s},
        {18, 16, u"Great Lakes Machinery Inc."_s, QString(), differita},
        {19, 17, u"Termotecnica Lariana S.p.A."_s, u"acquisti@termotecnicalariana.example"_s,
         differita},
        {20, 18, edilnova, fattureEdilnova, u"Nota di credito"_s},
        {21, 19, u"Idrotermica Seriana S.n.c. di Bonetti Luca & C."_s,
         u"info@idrotermicaseriana.example"_s, immediata},
    };
    return attese;
}

class StampaEmailDemo : public StampaDestinazioniDemo
{
protected:
    StampaEmailDemo()
    {
        opzioni.starttls = true;
        opzioni.meccanismiEsclusi = {u"PLAIN"_s};
    }

    void SetUp() override
    {
        StampaDestinazioniDemo::SetUp();
        if (HasFatalFailure())
            return;
        QString motivo;
        if (!server.Avvia(motivo, opzioni))
            GTEST_SKIP() << motivo.toStdString();
        QString errore;
        const QList<std::pair<QString, QString>> menu{
            {u"EmailTipoInvio"_s, u"S"_s},
            {u"EmailInd"_s, u"fatture@orobicaforniture.example"_s},
            {u"EmailServerSMTP"_s, u"127.0.0.1"_s},
            {u"EmailNumPorta"_s, QString::number(server.Porta())},
            {u"EmailUsaSSL"_s, u"S"_s},
            {u"EmailCaFile"_s, server.Certificato()},
            {u"EmailLogin"_s, ServerSmtpProva::Utente()},
            {u"EmailFileLog"_s, logEmail()},
        };
        ASSERT_TRUE(demo.destinazionePdf(Diretta, &errore)) << qPrintable(errore);
        ASSERT_TRUE(demo.impostaStampa(Diretta, u"InviaEmail"_s, u"S"_s, &errore))
            << qPrintable(errore);
        for (const auto &[nome, valore] : menu)
            ASSERT_TRUE(demo.impostaMenu(nome, valore, &errore)) << qPrintable(errore);
        ASSERT_TRUE(demo.impostaSegreto(u"EmailPwd"_s, ServerSmtpProva::Password(), &errore))
            << qPrintable(errore);
    }

    QString logEmail() const { return demo.corsa().percorso(u"email.log"_s); }

    /// The lines of the e-mail log without their times.
    QStringList righeLog() const
    {
        QStringList righe;
        for (const QString &riga :
             QString::fromUtf8(sc_test::readBytes(logEmail())).split(u"\r\n"_s, Qt::SkipEmptyParts))
            righe << riga.section(u" | "_s, 1);
        return righe;
    }

    ServerSmtpProva::Opzioni opzioni;
    ServerSmtpProva server;
};

/// The server refuses one customer's address.
class StampaEmailRifiutataDemo : public StampaEmailDemo
{
protected:
    StampaEmailRifiutataDemo() { opzioni.rifiutati = {u"info@idrotermicaseriana.example"_s}; }
};

TEST_F(StampaEmailDemo, EachInvoiceWithAnAddressGoesToItWithItsPdfAndTheOtherIsMarkedFailed)
{
    const QDate primaDellaStampa = QDate::currentDate();
    esegui(demo, 1);
    const QDate oggi = QDate::currentDate();

    // One message per invoice with an address, in the order of the run.
    QList<EmailAttesa> inviate;
    for (const EmailAttesa &a : emailAttese()) {
        if (!a.indirizzo.isEmpty())
            inviate << a;
    }
    ASSERT_EQ(inviate.size(), server.Messaggi()) << server.Registro().toStdString();
    for (int n = 1; n <= inviate.size(); ++n) {
        const EmailAttesa &a = inviate[n - 1];
        const QJsonObject m = *server.Messaggio(n);
        const QString numero = u"%1/A"_s.arg(a.numero);
        EXPECT_TRUE(m[u"tls"_s].toBool()) << n;
        EXPECT_EQ(u"LOGIN"_s, m[u"auth"_s].toString()) << n;
        EXPECT_EQ(ServerSmtpProva::Utente(), m[u"login"_s].toString()) << n;
        EXPECT_EQ(u"fatture@orobicaforniture.example"_s, m[u"mail_from"_s].toString()) << n;
        // No sending description in the settings: the company's name shows who writes.
        EXPECT_EQ(u"\"Orobica Forniture Tecniche S.r.l.\" <fatture@orobicaforniture.example>"_s,
                  m[u"from"_s].toString())
            << n;
        EXPECT_EQ(QJsonArray{a.indirizzo}, m[u"rcpt_tos"_s].toArray()) << n;
        EXPECT_EQ(a.indirizzo, m[u"to"_s].toString()) << n;
        EXPECT_EQ(a.documento + u" n. "_s + numero
                      + u" del 31/03/2026 - Orobica Forniture Tecniche S.r.l."_s,
                  m[u"subject"_s].toString());
        EXPECT_EQ(u"Gentile "_s + a.cliente
                      + u",\r\nin allegato trasmettiamo in formato PDF il documento n. "_s + numero
                      + u" del 31/03/2026\r\n("_s + a.documento
                      + u").\r\nL'originale elettronico le giunge tramite il Sistema di "
                        "Interscambio.\r\n\r\nCordiali saluti\r\nOrobica Forniture Tecniche "
                        "S.r.l."_s,
                  m[u"body"_s].toString());
        // A credit note is never called an invoice.
        if (a.documento == u"Nota di credito"_s) {
            EXPECT_FALSE(m[u"body"_s].toString().contains(u"fattura"_s, Qt::CaseInsensitive));
        }
        const QJsonArray allegati = m[u"attachments"_s].toArray();
        ASSERT_EQ(1, allegati.size()) << n;
        const QString nome = allegati[0].toObject()[u"filename"_s].toString();
        EXPECT_TRUE(nome.startsWith(u"Fattura_%1_A_20260331_"_s.arg(a.numero)))
            << nome.toStdString();
        const QByteArray pdf = sc_test::readBytes(demo.cartellaPdf() + u'/' + nome);
        EXPECT_FALSE(pdf.isEmpty()) << nome.toStdString();
        EXPECT_EQ(pdf, server.File(allegati[0].toObject()[u"file"_s].toString())) << n;
    }

    // "R" and today for the invoices sent, "F" without a date for the one without an address
    // (a run over midnight may have written the day it started).
    const auto statiAttesi = [](const QDate &giorno) {
        QStringList attesi;
        for (const EmailAttesa &a : emailAttese()) {
            attesi << u"%1|%2|"_s.arg(a.numRif).arg(a.indirizzo.isEmpty() ? u"F"_s : u"R"_s)
                          + (a.indirizzo.isEmpty() ? QString() : giorno.toString(Qt::ISODate));
        }
        return attesi;
    };
    const QStringList stati = demo.corsa().righe(
        u"SELECT NumRif, StatoInvEmail, substr(DataInvEmail, 1, 10) FROM FatTest WHERE Anno = "
        "2026 AND NumRif IN (4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21) ORDER BY "
        "NumRif"_s);
    if (stati != statiAttesi(primaDellaStampa)) {
        EXPECT_EQ(statiAttesi(oggi), stati);
    }

    // The e-mail log: one line per invoice, its time, number, customer, address and outcome.
    const QStringList log =
        QString::fromUtf8(sc_test::readBytes(logEmail())).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(emailAttese().size(), log.size()) << log.join(u'\n').toStdString();
    static const QRegularExpression ora(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d \\| "_s);
    for (int i = 0; i < log.size(); ++i) {
        const EmailAttesa &a = emailAttese()[i];
        EXPECT_TRUE(ora.match(log[i]).hasMatch()) << log[i].toStdString();
        EXPECT_EQ(
            u"Fattura: 2026 %1/A | "_s.arg(a.numero) + a.cliente + u" | "_s + a.indirizzo + u" | "_s
                + (a.indirizzo.isEmpty() ? u"ERRORE: Indirizzo email del destinatario mancante"_s
                                         : u"INVIATA"_s),
            log[i].section(u" | "_s, 1));
    }

    // The failures are told once, at the end of the run, with their invoices.
    const QStringList messaggi = demo.messaggi();
    ASSERT_EQ(2, messaggi.size()) << messaggi.join(u'\n').toStdString();
    soloMessaggiDellaStampa({messaggi[0]});
    EXPECT_EQ(u"msgCom: Ci sono stati errori nell'invio delle email:\n"
              "Fattura 9/A del 31/03/2026: Indirizzo email del destinatario mancante\n"
              "Fattura 16/A del 31/03/2026: Indirizzo email del destinatario mancante"_s,
              aCapoSemplice(messaggi[1]));

    // The password is in the secrets file only: in no log, output file or message.
    const QByteArray password = ServerSmtpProva::Password().toUtf8();
    QDirIterator file(demo.corsa().percorso(QString()), QDir::Files | QDir::Hidden,
                      QDirIterator::Subdirectories);
    int letti = 0;
    while (file.hasNext()) {
        const QString percorso = file.next();
        if (percorso.endsWith(u"/segreti.ini"_s))
            continue;
        ++letti;
        EXPECT_FALSE(sc_test::readBytes(percorso).contains(password)) << percorso.toStdString();
    }
    EXPECT_GT(letti, 10);
    for (int n = 1; n <= inviate.size(); ++n)
        EXPECT_FALSE(server.File(u"%1.eml"_s.arg(n)).contains(password)) << n;
}

// A refused recipient fails that invoice alone: the run goes on with the next ones, the log
// and the invoice say so, and the others are sent.
TEST_F(StampaEmailRifiutataDemo, ARefusedAddressFailsItsInvoiceOnly)
{
    esegui(demo, 1);

    EXPECT_EQ(10, server.Messaggi()) << server.Registro().toStdString();
    EXPECT_EQ((QStringList{u"4|R"_s, u"5|R"_s, u"6|F"_s, u"9|R"_s, u"10|R"_s, u"11|F"_s, u"12|R"_s,
                           u"13|R"_s, u"14|R"_s, u"15|F"_s, u"16|F"_s, u"17|R"_s, u"18|F"_s,
                           u"19|R"_s, u"20|R"_s, u"21|F"_s}),
              demo.corsa().righe(u"SELECT NumRif, StatoInvEmail FROM FatTest WHERE Anno = 2026 "
                                 "AND NumRif IN (4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
                                 "19, 20, 21) "
                                 "ORDER BY NumRif"_s));
    const QStringList log = righeLog();
    ASSERT_EQ(emailAttese().size(), log.size()) << log.join(u'\n').toStdString();
    const QString rifiutata = log[2];
    EXPECT_TRUE(rifiutata.startsWith(u"Fattura: 2026 6/A | Idrotermica Seriana S.n.c. di Bonetti "
                                     "Luca & C. | info@idrotermicaseriana.example | ERRORE: "_s))
        << rifiutata.toStdString();
    EXPECT_TRUE(rifiutata.contains(u"550"_s)) << rifiutata.toStdString();
    EXPECT_TRUE(log[3].endsWith(u"| fatture@edilnova.example | INVIATA"_s)) << log[3].toStdString();
    const QStringList messaggi = demo.messaggi();
    EXPECT_EQ(u"msgCom: Ci sono stati errori nell'invio delle email:\n"
              "Fattura 6/A del 31/03/2026, a info@idrotermicaseriana.example: Destinatario "
              "rifiutato dal server di posta (550)\n"
              "Fattura 9/A del 31/03/2026: Indirizzo email del destinatario mancante\n"
              "Fattura 13/A del 31/03/2026, a info@idrotermicaseriana.example: Destinatario "
              "rifiutato dal server di posta (550)\n"
              "Fattura 14/A del 31/03/2026, a info@idrotermicaseriana.example: Destinatario "
              "rifiutato dal server di posta (550)\n"
              "Fattura 16/A del 31/03/2026: Indirizzo email del destinatario mancante\n"
              "Fattura 19/A del 31/03/2026, a info@idrotermicaseriana.example: Destinatario "
              "rifiutato dal server di posta (550)"_s,
              aCapoSemplice(messaggi.value(messaggi.size() - 1)))
        << messaggi.join(u'\n').toStdString();
}

// ---- E-mail failures

/// What makes the run's e-mails fail.
enum class GuastoEmail
{
    ServerSpento,       ///< nothing listens on the server's port
    PasswordSbagliata,  ///< the server refuses the login
    IndirizzoNonValido, ///< Idrotermica's address has a blank in it
};

struct CasoEmailFallita
{
    const char *nome;
    GuastoEmail guasto;
};

void PrintTo(const CasoEmailFallita &c, std::ostream *os)
{
    *os << c.nome;
}

const QString IndirizzoIdrotermica = u"info@idrotermicaseriana.example"_s;
const QString IndirizzoSbagliato = u"info@idrotermica seriana.example"_s;

/// The address an invoice's e-mail goes to with the fault.
QString indirizzoConGuasto(GuastoEmail guasto, const EmailAttesa &a)
{
    return guasto == GuastoEmail::IndirizzoNonValido && a.indirizzo == IndirizzoIdrotermica
               ? IndirizzoSbagliato
               : a.indirizzo;
}

/// The cause the run gives for an invoice's e-mail with the fault; empty when it is sent.
QString causaConGuasto(GuastoEmail guasto, const EmailAttesa &a)
{
    if (a.indirizzo.isEmpty())
        return u"Indirizzo email del destinatario mancante"_s;
    switch (guasto) {
    case GuastoEmail::ServerSpento:
        return u"Server di posta non raggiungibile"_s;
    case GuastoEmail::PasswordSbagliata:
        return u"Accesso al server di posta rifiutato (535)"_s;
    case GuastoEmail::IndirizzoNonValido:
        return a.indirizzo == IndirizzoIdrotermica ? u"Indirizzo email non valido"_s : QString();
    }
    return QString();
}

class StampaEmailFallitaDemo : public StampaEmailDemo,
                               public testing::WithParamInterface<CasoEmailFallita>
{
protected:
    void guasta(GuastoEmail guasto)
    {
        QString errore;
        switch (guasto) {
        case GuastoEmail::ServerSpento: {
            QTcpServer libero;
            ASSERT_TRUE(libero.listen(QHostAddress::LocalHost));
            const QString porta = QString::number(libero.serverPort());
            libero.close();
            ASSERT_TRUE(demo.impostaMenu(u"EmailNumPorta"_s, porta, &errore)) << qPrintable(errore);
            break;
        }
        case GuastoEmail::PasswordSbagliata:
            ASSERT_TRUE(demo.impostaSegreto(u"EmailPwd"_s, u"Sbagliata-3318"_s, &errore))
                << qPrintable(errore);
            break;
        case GuastoEmail::IndirizzoNonValido:
            ASSERT_TRUE(demo.corsa().modificaAzienda(
                u"UPDATE PianoConti SET EMail = '"_s + IndirizzoSbagliato
                    + u"' WHERE EMail = 'info@idrotermicaseriana.example'"_s,
                &errore))
                << qPrintable(errore);
            break;
        }
    }
};

// Every invoice is printed and each failed e-mail marks its invoice failed; the failures are told
// once, at the end of the run, each with its invoice, address and cause.
TEST_P(StampaEmailFallitaDemo, FailuresAreListedOnceAtTheEndWithTheirInvoices)
{
    const GuastoEmail guasto = GetParam().guasto;
    guasta(guasto);
    if (HasFatalFailure())
        return;

    esegui(demo, 1);

    QStringList righe, stati;
    int inviate = 0;
    for (const EmailAttesa &a : emailAttese()) {
        const QString causa = causaConGuasto(guasto, a);
        const QString indirizzo = indirizzoConGuasto(guasto, a);
        if (causa.isEmpty())
            ++inviate;
        else
            righe << u"Fattura %1/A del 31/03/2026"_s.arg(a.numero)
                         + (indirizzo.isEmpty() ? QString() : u", a "_s + indirizzo) + u": "_s
                         + causa;
        stati << u"%1|%2"_s.arg(a.numRif).arg(causa.isEmpty() ? u"R"_s : u"F"_s);
    }
    EXPECT_EQ(emailAttese().size(), demo.filePdf().size())
        << demo.filePdf().join(u' ').toStdString();
    EXPECT_EQ(inviate, server.Messaggi()) << server.Registro().toStdString();
    EXPECT_EQ(stati,
              demo.corsa().righe(u"SELECT NumRif, StatoInvEmail FROM FatTest WHERE Anno = "
                                 "2026 AND NumRif IN (4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, "
                                 "18, 19, 20, 21) "
                                 "ORDER BY NumRif"_s));
    const QStringList messaggi = demo.messaggi();
    ASSERT_EQ(2, messaggi.size()) << messaggi.join(u'\n').toStdString();
    soloMessaggiDellaStampa({messaggi[0]});
    EXPECT_EQ(u"msgCom: Ci sono stati errori nell'invio delle email:\n"_s + righe.join(u'\n'),
              aCapoSemplice(messaggi[1]));
}

INSTANTIATE_TEST_SUITE_P(
    Guasti, StampaEmailFallitaDemo,
    testing::Values(CasoEmailFallita{"ServerSpento", GuastoEmail::ServerSpento},
                    CasoEmailFallita{"PasswordSbagliata", GuastoEmail::PasswordSbagliata},
                    CasoEmailFallita{"IndirizzoNonValido", GuastoEmail::IndirizzoNonValido}),
    [](const testing::TestParamInfo<CasoEmailFallita> &info) {
        return std::string(info.param.nome);
    });

} // namespace
