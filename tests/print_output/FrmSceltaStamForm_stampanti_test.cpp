// The destination window's printer, tray and model choice and the saved defaults of a print.

#include "AziendaDemo.h"
#include "ConFinestraScelta.h"
#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "print_output/ContestoStampanti.h"
#include "suite/db/GestDatabase.h"
#include "suite/ini/IniFile.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cups/cups.h>

using namespace Qt::StringLiterals;
using sc_test::TestDb;

namespace {

// Drives the print-destination window through its fixture. Each test seeds the menu database's
// model tables, the INI section of this print, or the fake printing system's queues and trays. It
// then calls the window's handlers directly or through simulated clicks and keys, and checks the
// resulting print options, grid rows, labels and messages. The constructor installs the database
// manager and adds two queues before any test body runs. apriMenu has to come before CompilaForm
// whenever the model grids should read a database. Sezione is both the Programma value the model
// rows are filtered by and the INI section the defaults go to.
const QString Sezione = u"StampaFattureFrmQuibelDir"_s;

// Fixture that adds to ConFinestraScelta a database manager, a temporary menu database and helpers
// for the grids, the tray combo and the saved INI values.
class FrmSceltaStamFormStampantiTest : public ConFinestraScelta
{
protected:
    FrmSceltaStamFormStampantiTest()
    {
        // Installs db through GestDatabase::installa before anything in the test opens a database.
        GestDatabase::installa(&db);
        // Every test starts with these two queues, and the grids list them in this order, Laser as
        // row 0 and Aghi as row 1, ahead of the two PDF entries.
        aggiungiCoda(u"Laser"_s, u"HP LaserJet"_s, u"ipp://srv/printers/laser"_s, true);
        aggiungiCoda(u"Aghi"_s, u"Epson LX"_s, u"parallel:/dev/lp0"_s);
    }

    // Opens the database at the given path and stores its id as the program's menu database, from
    // which the model grids are filled.
    void apriMenu(const QString &percorso) { Programma().sIdDbMenu = db.ApriDatabase(percorso); }

    /// Selects a grid row and clicks it as the user would.
    void clicRiga(const QString &nome, int riga)
    {
        QTableWidget *g = finestra.griglia(nome);
        // The current cell and the emitted signal both point at column 1, the name or code column,
        // so a handler reading either one sees the same row.
        g->setCurrentCell(riga, 1);
        Q_EMIT g->cellClicked(riga, 1);
    }

    QComboBox *cassetti() const
    {
        // qobject_cast yields null if the control is missing or is not a combo box, and callers
        // dereference the result without checking.
        return qobject_cast<QComboBox *>(finestra.controllo(u"cboCassetti"_s));
    }
    QStringList voci() const
    {
        // Collects the item texts in index order, so index 0 is the no-setting entry and tray n
        // sits at index n.
        QStringList testi;
        for (int i = 0; i < cassetti()->count(); ++i)
            testi.append(cassetti()->itemText(i));
        return testi;
    }
    QString valoreIni(const QString &chiave) const
    {
        // Reloads the main INI file on each call, so every check sees what the last save wrote; a
        // missing key gives <assente>, which tells it apart from a key present with an empty
        // value.
        return ini::IniFile::load(iniPrincipale())
            .rawValue(Sezione, chiave)
            .value_or(u"<assente>"_s);
    }

    // Temporary menu database that tests fill with StaLasTes and StaModTes rows.
    TestDb menuDb{TestDb::Tipo::Menu};
    GestDatabase db;
};

TEST_F(FrmSceltaStamFormStampantiTest, ModelQueriesAreTheExactTexts)
{
    // The query filters on Programma and orders by modello when the last argument is true; with
    // false there is no order clause, and the single quote in the name is doubled.
    EXPECT_EQ(u"Select * from StaLasTes where Programma = 'StampaFattureFrmQuibelDir' order by "
              u"modello"_s,
              FrmSceltaStamForm::QueryModelli(u"StaLasTes"_s, Sezione, true));
    EXPECT_EQ(u"Select * from StaModTes where Programma = 'Stampa''s'"_s,
              FrmSceltaStamForm::QueryModelli(u"StaModTes"_s, u"Stampa's"_s, false));
}

TEST_F(FrmSceltaStamFormStampantiTest, GridsListThePrintersAndThePrintsModels)
{
    // FATTB goes in before FATTA, and a row of another program is added, so the grid check proves
    // both ordering by model and filtering by Programma.
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", Sezione}, {"Modello", u"FATTB"_s}, {"Descrizione", u"Fattura B"_s}});
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", Sezione}, {"Modello", u"FATTA"_s}, {"Descrizione", u"Fattura A"_s}});
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", u"AltraStampa"_s}, {"Modello", u"ALTRO"_s}, {"Descrizione", u"Altro"_s}});
    menuDb.inserisci(
        "StaModTes",
        {{"Programma", Sezione}, {"Modello", u"MOD1"_s}, {"Descrizione", u"Modulo continuo"_s}});
    apriMenu(menuDb.percorso());

    finestra.CompilaForm(false);

    // Each row reads index, name, port: the two queues in constructor order, then the two PDF
    // entries with port PDF:, which labTotStamp counts as 4.
    const QStringList stampanti{u"0\tLaser\tipp://srv/printers/laser"_s,
                                u"1\tAghi\tparallel:/dev/lp0"_s, u"2\tPDFCreator\tPDF:"_s,
                                u"3\tPDF995\tPDF:"_s};
    EXPECT_EQ(stampanti, finestra.righeGriglia(u"GriPri"_s));
    EXPECT_EQ(stampanti, finestra.righeGriglia(u"GriPorte"_s));
    EXPECT_EQ(u"4"_s, testo(u"labTotStamp"_s));
    EXPECT_EQ((QStringList{u"1\tFATTA\tFattura A"_s, u"2\tFATTB\tFattura B"_s}),
              finestra.righeGriglia(u"GriModelliLas"_s));
    EXPECT_EQ(QStringList{u"1\tMOD1\tModulo continuo"_s},
              finestra.righeGriglia(u"GriModelliMod"_s));
    EXPECT_EQ(u"N."_s, finestra.griglia(u"GriPri"_s)->horizontalHeaderItem(0)->text());
    EXPECT_EQ(u"Codice"_s, finestra.griglia(u"GriModelliLas"_s)->horizontalHeaderItem(1)->text());
    EXPECT_TRUE(messaggi.testi().isEmpty());

    // With true the model grids are emptied while the printer grid keeps its 4 rows.
    finestra.CompilaForm(true);

    EXPECT_TRUE(finestra.righeGriglia(u"GriModelliLas"_s).isEmpty());
    EXPECT_TRUE(finestra.righeGriglia(u"GriModelliMod"_s).isEmpty());
    EXPECT_EQ(4, finestra.righeGriglia(u"GriPri"_s).size());
}

TEST_F(FrmSceltaStamFormStampantiTest, AModelClickTakesCodeAndDescription)
{
    menuDb.inserisci(
        "StaModTes",
        {{"Programma", Sezione}, {"Modello", u"MOD1"_s}, {"Descrizione", u"Modulo continuo"_s}});
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", Sezione}, {"Modello", u"FATTA"_s}, {"Descrizione", u"Fattura A"_s}});
    apriMenu(menuDb.percorso());
    // Starting from destination M and StaVid 3, the click below is checked for taking the model
    // without changing the destination.
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(3);
    finestra.CompilaForm(false);
    ASSERT_TRUE(finestra.VisDecodOk());

    clicRiga(u"GriModelliMod"_s, 0);

    EXPECT_EQ(u"MOD1"_s, opzioni.Modello());
    EXPECT_EQ(u"Modulo continuo"_s, opzioni.DesModello());
    EXPECT_EQ(u"M"_s, opzioni.DoveStampo());
    // The label ends with destination, code and description; on failure the whole label text is
    // printed.
    EXPECT_TRUE(testo(u"labStaAttuale"_s).endsWith(u"Modello M MOD1 Modulo continuo"_s))
        << testo(u"labStaAttuale"_s).toStdString();

    // A click on the laser grid replaces the model taken from the other grid.
    clicRiga(u"GriModelliLas"_s, 0);
    EXPECT_EQ(u"FATTA"_s, opzioni.Modello());
}

TEST_F(FrmSceltaStamFormStampantiTest, SaveWritesTheNineKeysWithTheGenericPrinterName)
{
    // Cassetto=2 is seeded so the save below can be seen removing it when the tray option is 0.
    scriviIni(u"["_s + Sezione + u"]\r\nCassetto=2\r\n"_s);
    // With session 3 and this suffix, the name HP (3) is expected to be saved as HP (%§), the form
    // that does not depend on the session.
    Programma().SuffissoSessione = u" (%§)"_s;
    Programma().SessioneTerminale = 3;
    opzioni.DoveStampo(u"L"_s);
    opzioni.Modello(u"FATTURA"_s);
    opzioni.DesModello(u"Fattura A4"_s);
    opzioni.NomeStampante(u"HP (3)"_s);
    opzioni.NomePorta(u"ipp://srv/hp"_s);
    opzioni.FisFileName(u"/dev/lp0"_s);
    opzioni.FisStampante(true);
    opzioni.StaVid(0);
    // Tray 0 means no setting, so Cassetto is expected absent after the first save; the second
    // save writes 4 back, and the tray is given as a 16-bit value here and as a 32-bit one there.
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint16(0)));

    finestra.ComSalvaDef_Click();

    EXPECT_EQ(u"L"_s, valoreIni(u"DoveStampo"_s));
    EXPECT_EQ(u"FATTURA"_s, valoreIni(u"Modello"_s));
    EXPECT_EQ(u"Fattura A4"_s, valoreIni(u"DesModello"_s));
    EXPECT_EQ(u"HP (%§)"_s, valoreIni(u"NomeStampante"_s));
    EXPECT_EQ(u"ipp://srv/hp"_s, valoreIni(u"NomePorta"_s));
    EXPECT_EQ(u"/dev/lp0"_s, valoreIni(u"FisFileName"_s));
    // The boolean FisStampante is stored as S or N.
    EXPECT_EQ(u"S"_s, valoreIni(u"FisStampante"_s));
    EXPECT_EQ(u"0"_s, valoreIni(u"StaVid"_s));
    EXPECT_EQ(u"<assente>"_s, valoreIni(u"Cassetto"_s));
    EXPECT_TRUE(messaggi.testi().isEmpty());

    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint32(4)));
    opzioni.FisStampante(false);
    finestra.ComSalvaDef_Click();

    EXPECT_EQ(u"4"_s, valoreIni(u"Cassetto"_s));
    EXPECT_EQ(u"N"_s, valoreIni(u"FisStampante"_s));
}

TEST_F(FrmSceltaStamFormStampantiTest, SaveIsRefusedForScreenFileAndFixedPitchFile)
{
    scriviIni(u"["_s + Sezione + u"]\r\nModello=X\r\n"_s);
    const QString prima = valoreIni(u"Modello"_s);
    // StaVid 1, 2 and 3 are each refused with the same single message, leaving Modello as seeded
    // and writing no StaVid.
    const struct
    {
        int staVid;
        bool fisStampante;
    } casi[] = {{1, false}, {2, false}, {3, false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.staVid);
        // Messages are cleared on each round so every case's message is checked alone.
        messaggi.azzera();
        opzioni.StaVid(c.staVid);
        opzioni.FisStampante(c.fisStampante);
        opzioni.Modello(u"NUOVO"_s);

        finestra.ComSalvaDef_Click();

        EXPECT_EQ(QStringList{u"Non sono memorizzabili valori predefiniti per stampe su file o "
                              u"video"_s},
                  messaggi.testi());
        EXPECT_EQ(prima, valoreIni(u"Modello"_s));
        EXPECT_EQ(u"<assente>"_s, valoreIni(u"StaVid"_s));
    }
}

TEST_F(FrmSceltaStamFormStampantiTest, ClearEmptiesEightKeysAndLeavesTheTray)
{
    // All nine keys are seeded; clearing must set eight of them to an empty value, keep Cassetto
    // and leave the model held in memory unchanged.
    scriviIni(u"["_s + Sezione
              + u"]\r\nDoveStampo=M\r\nModello=FATTMOD\r\nDesModello=Modulo\r\nNomeStampante=HP\r\n"
                u"NomePorta=p\r\nFisFileName=/dev/lp0\r\nFisStampante=S\r\nStaVid=3\r\n"
                u"Cassetto=2\r\n"_s);
    opzioni.Modello(u"FATTMOD"_s);

    finestra.ComCancDef_Click();

    // The expected value is the empty string, not <assente>, so these keys stay in the file with
    // no value.
    for (const QString &chiave :
         {u"DoveStampo"_s, u"Modello"_s, u"DesModello"_s, u"NomeStampante"_s, u"NomePorta"_s,
          u"FisFileName"_s, u"FisStampante"_s, u"StaVid"_s})
        EXPECT_EQ(u""_s, valoreIni(chiave)) << chiave.toStdString();
    EXPECT_EQ(u"2"_s, valoreIni(u"Cassetto"_s));
    EXPECT_EQ(u"FATTMOD"_s, opzioni.Modello());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmSceltaStamFormStampantiTest, TraysAreNumberedFromOneAndRightAligned)
{
    QList<VoceCassetto> elenco;
    // 260 trays numbered 1 to 260, and list index i holds tray i+1, so elenco[6] is tray 7 and
    // appears at combo index 7, after the default entry at index 0.
    for (int i = 1; i <= 260; ++i)
        elenco.append({"tray-" + QByteArray::number(i), u"Vassoio %1"_s.arg(i)});
    elenco[6].nome = u"Auto"_s;
    elenco[8].nome = u"Cassetto superiore 24chr"_s;
    elenco[259].nome = u"Manual"_s;
    sistema.cassetti.insert(u"Laser"_s, elenco);
    opzioni.NomeStampante(u"Laser"_s);
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint32(7)));

    finestra.ImpostaCboCassetti();

    const QStringList testi = voci();
    ASSERT_EQ(261, testi.size());
    EXPECT_EQ(u"Nessuna impostazione - Default"_s, testi.at(0));
    // Tray numbers are right-aligned in six characters before " - ": 7 gets five leading spaces,
    // 260 gets three.
    EXPECT_EQ(u"     7 - Auto"_s, testi.at(7));
    EXPECT_EQ(u"     9 - Cassetto superiore 24chr"_s, testi.at(9));
    EXPECT_EQ(u"   260 - Manual"_s, testi.at(260));
    // The stored tray 7 selects combo index 7, because the default entry takes index 0.
    EXPECT_EQ(7, cassetti()->currentIndex());

    cassetti()->setCurrentIndex(260);
    // The click handler writes the selected index back as NumCassetto: 260 for the last entry, 0
    // for the default entry.
    finestra.cboCassetti_Click();
    EXPECT_EQ(260, opzioni.ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());

    cassetti()->setCurrentIndex(0);
    finestra.cboCassetti_Click();
    EXPECT_EQ(0, opzioni.ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());
}

TEST_F(FrmSceltaStamFormStampantiTest, UnknownTrayNumberSelectsNoSetting)
{
    // With only one tray, the stored tray 258 has no entry and the combo falls back to index 0.
    sistema.cassetti.insert(u"Laser"_s, {{"auto", u"Auto"_s}});
    opzioni.NomeStampante(u"Laser"_s);
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint32(258)));

    finestra.ImpostaCboCassetti();

    EXPECT_EQ((QStringList{u"Nessuna impostazione - Default"_s, u"     1 - Auto"_s}), voci());
    EXPECT_EQ(0, cassetti()->currentIndex());
}

TEST_F(FrmSceltaStamFormStampantiTest, PrintersWithoutTraysMatchWithExactCase)
{
    sistema.cassetti.insert(u"Laser"_s, {{"auto", u"Auto"_s}, {"manual", u"Manual"_s}});
    opzioni.NomeStampante(u"Laser"_s);
    const struct
    {
        QString elenco;
        int voci;
    } casi[] = {{u"Aghi,Laser"_s, 1}, {u"aghi,laser"_s, 3}, {u"TUTTE"_s, 1}, {u""_s, 3}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.elenco.toStdString());
        // Each case uses a new window that is loaded only after its personal setting is stored,
        // and is closed with ScaricaForzata at the end of the round.
        FinestraSceltaProva altra;
        menu.impostaPersonale(u"Tutti"_s, u"StampantiNoCassetti"_s, Variant(c.elenco));
        altra.Carica();
        // Shares the fixture's options, so the tray lookup uses printer Laser.
        altra.ogOpzSta = &opzioni;

        altra.ImpostaCboCassetti();

        auto *cbo = qobject_cast<QComboBox *>(altra.controllo(u"cboCassetti"_s));
        EXPECT_EQ(c.voci, cbo->count());
        EXPECT_EQ(0, cbo->currentIndex());
        altra.ScaricaForzata();
    }
}

TEST_F(FrmSceltaStamFormStampantiTest, ChoosingAPrinterResetsTheTrayFirst)
{
    // Aghi gets two trays; tray 2 is stored after CompilaForm, so the click is checked for
    // resetting it to 0 and rebuilding the combo for the new printer.
    sistema.cassetti.insert(u"Aghi"_s, {{"a", u"Trattore"_s}, {"b", u"Singolo"_s}});
    apriMenu(menuDb.percorso());
    finestra.CompilaForm(false);
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint32(2)));
    ASSERT_TRUE(finestra.VisDecodOk());

    clicRiga(u"GriPri"_s, 1);

    EXPECT_EQ(u"Aghi"_s, opzioni.NomeStampante());
    EXPECT_EQ(u"parallel:/dev/lp0"_s, opzioni.NomePorta());
    EXPECT_EQ(0, opzioni.ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());
    EXPECT_EQ((QStringList{u"Nessuna impostazione - Default"_s, u"     1 - Trattore"_s,
                           u"     2 - Singolo"_s}),
              voci());
    EXPECT_EQ(0, cassetti()->currentIndex());
    EXPECT_EQ(u"Stampante Aghi"_s, testo(u"labStaAttuale"_s).left(14));
}

TEST_F(FrmSceltaStamFormStampantiTest, AfterAPrintOnlyAnInstalledNameCanBeChosen)
{
    apriMenu(menuDb.percorso());
    finestra.CompilaForm(false);
    ASSERT_TRUE(finestra.VisDecodOk());
    // Aghi becomes the current printer and StampanteFissata is set, so picking a name that differs
    // from the installed one only in case is refused with a warning, and Aghi stays in the
    // options.
    ContestoStampanti::istanza().ImpostaPrinter(*ContestoStampanti::istanza().Cerca(u"Aghi"_s));
    Programma().StampanteFissata = 1;
    // A name that the printing system knows only in another letter case.
    finestra.griglia(u"GriPri"_s)->item(0, 1)->setText(u"laser"_s);

    clicRiga(u"GriPri"_s, 0);

    EXPECT_EQ(QStringList{u"Attenzione: la stampante richiesta non è settabile direttamente dopo "
                          u"che è stata fatta una stampa su altra stampante\r\nUscire e rientrare "
                          u"e scegliere direttamente questa stampante"_s},
              messaggi.testi());
    EXPECT_EQ(u"Aghi"_s, opzioni.NomeStampante());
    EXPECT_EQ(u"parallel:/dev/lp0"_s, opzioni.NomePorta());
}

TEST_F(FrmSceltaStamFormStampantiTest, EnterOnThePrinterGridChoosesItsRow)
{
    apriMenu(menuDb.percorso());
    finestra.CompilaForm(false);
    ASSERT_TRUE(finestra.VisDecodOk());
    QTableWidget *g = finestra.griglia(u"GriPri"_s);
    // The window is shown and activated so the grid can hold focus; Return then reaches the grid
    // as a real key event instead of through clicRiga.
    finestra.show();
    finestra.activateWindow();
    g->setFocus();
    g->setCurrentCell(1, 1);
    ASSERT_EQ(g, finestra.focusWidget());

    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::sendEvent(g, &invio);

    EXPECT_EQ(u"Aghi"_s, opzioni.NomeStampante());
}

TEST_F(FrmSceltaStamFormStampantiTest, DefaultPrinterButtonTakesTheDefaultPrinter)
{
    opzioni.NomeStampante(u"Aghi"_s);
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint32(2)));
    ASSERT_TRUE(finestra.VisDecodOk());

    // The options are expected to end with an empty printer name, the Laser queue's port and tray
    // 0, with no message shown.
    finestra.ComUsaDef_Click(0);

    EXPECT_EQ(u""_s, opzioni.NomeStampante());
    EXPECT_EQ(u"ipp://srv/printers/laser"_s, opzioni.NomePorta());
    EXPECT_EQ(0, opzioni.ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmSceltaStamFormStampantiTest, DefaultPrinterOfAnotherSessionChangesNothing)
{
    Programma().SuffissoSessione = u" (%§)"_s;
    Programma().SessioneTerminale = 3;
    // The default device HP (5) carries session 5 while this terminal is session 3, so the button
    // warns and leaves both the name and the tray as they were.
    scriviWinIni(u"[windows]\r\ndevice=HP (5),drv,ipp://srv/hp\r\n"_s);
    opzioni.NomeStampante(u"Aghi"_s);
    opzioni.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint32(2)));
    ASSERT_TRUE(finestra.VisDecodOk());

    finestra.ComUsaDef_Click(0);

    EXPECT_EQ(QStringList{u"La stampante (HP (5)) predefinita appartiene ad un'altra sessione\r\n"
                          u"Scegliere una stampante o cambiare la stampante predefinita"_s},
              messaggi.testi());
    EXPECT_EQ(u"Aghi"_s, opzioni.NomeStampante());
    EXPECT_EQ(2, opzioni.ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());
}

// The raw text goes to the queue the row names: the port column holds the queue's device
// address, which the printing system takes no job on.
TEST_F(FrmSceltaStamFormStampantiTest, FixedPitchPrinterClickWritesToItsQueue)
{
    apriMenu(menuDb.percorso());
    finestra.CompilaForm(false);
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(2);
    ASSERT_TRUE(finestra.VisDecodOk());

    // Row 1 of the port grid is the Aghi queue, and LabFileStampaFis is expected to show the same
    // name.
    clicRiga(u"GriPorte"_s, 1);

    EXPECT_EQ(u"Aghi"_s, opzioni.FisFileName());
    EXPECT_TRUE(opzioni.FisStampante());
    EXPECT_EQ(u"Aghi"_s, testo(u"LabFileStampaFis"_s));
}

TEST_F(FrmSceltaStamFormStampantiTest, WithoutACupsServerThePdfPrintersAndTheDemosModelsShow)
{
    // The printing system of this machine, pointed at a server that is not there.
    const QByteArray precedente = qgetenv("CUPS_SERVER");
    // The socket path lies in the fixture's temporary folder and is never created, and both the
    // environment variable and the library's server setting point at it.
    const QByteArray assente = cartella.filePath(u"nessun-cups.sock"_s).toUtf8();
    qputenv("CUPS_SERVER", assente);
    cupsSetServer(assente.constData());
    // After this call with null, the fixture's queues are no longer listed: only the two PDF
    // entries remain, renumbered from 0.
    ImpostaSistemaStampanti(nullptr);
    QTemporaryDir demo;
    // The demo company supplies its own menu database, from which one laser model and one
    // fixed-pitch model are expected.
    AziendaDemo::crea(demo.path(), false);
    apriMenu(demo.filePath(u"menu.db"_s));

    finestra.CompilaForm(false);

    const QStringList pdf{u"0\tPDFCreator\tPDF:"_s, u"1\tPDF995\tPDF:"_s};
    EXPECT_EQ(pdf, finestra.righeGriglia(u"GriPri"_s));
    EXPECT_EQ(pdf, finestra.righeGriglia(u"GriPorte"_s));
    EXPECT_EQ(QStringList{u"1\tFATTURA\tFattura su foglio A4"_s},
              finestra.righeGriglia(u"GriModelliLas"_s));
    EXPECT_EQ(QStringList{u"1\tFATTMOD\tFattura su modulo continuo"_s},
              finestra.righeGriglia(u"GriModelliMod"_s));
    EXPECT_TRUE(messaggi.testi().isEmpty());

    // Restores CUPS_SERVER and resets the library's server for later tests; failed EXPECT checks
    // above do not skip this step.
    if (precedente.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", precedente);
    cupsSetServer(nullptr);
}

TEST_F(FrmSceltaStamFormStampantiTest, WithoutAnyQueueTheModelsAreStillListed)
{
    // With every fake queue removed, the printer grid still holds the two PDF entries, and the
    // models are read as usual.
    sistema.code.clear();
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", Sezione}, {"Modello", u"FATTA"_s}, {"Descrizione", u"Fattura A"_s}});
    apriMenu(menuDb.percorso());

    finestra.CompilaForm(false);

    EXPECT_EQ(2, finestra.righeGriglia(u"GriPri"_s).size());
    EXPECT_EQ(QStringList{u"1\tFATTA\tFattura A"_s}, finestra.righeGriglia(u"GriModelliLas"_s));
}

} // namespace

TEST_F(FrmSceltaStamFormStampantiTest, APrintTypeChosenAgainTakesItsModelBack)
{
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", Sezione}, {"Modello", u"FATTA"_s}, {"Descrizione", u"Fattura A"_s}});
    menuDb.inserisci(
        "StaLasTes",
        {{"Programma", Sezione}, {"Modello", u"FATTB"_s}, {"Descrizione", u"Fattura B"_s}});
    menuDb.inserisci(
        "StaModTes",
        {{"Programma", Sezione}, {"Modello", u"MOD1"_s}, {"Descrizione", u"Modulo continuo"_s}});
    apriMenu(menuDb.percorso());
    finestra.CompilaForm(false);
    ASSERT_TRUE(finestra.VisDecodOk());
    // FATTB, in row 1, is chosen as the laser model before the print type is switched.
    clicRiga(u"GriModelliLas"_s, 1);

    // Laser, file, laser: the fixed-pitch type has no model of its own yet.
    finestra.opzione(u"OptTipoStampa"_s, 1)->click();
    EXPECT_EQ(u""_s, opzioni.Modello());
    finestra.opzione(u"OptTipoStampa"_s, 0)->click();
    EXPECT_EQ(u"FATTB"_s, opzioni.Modello());
    EXPECT_EQ(u"Fattura B"_s, opzioni.DesModello());
    // Returning to laser restores both the options and the laser grid's selection to row 1.
    EXPECT_EQ(
        1, finestra.griglia(u"GriModelliLas"_s)->selectionModel()->selectedRows().value(0).row());

    // Each type keeps its own.
    finestra.opzione(u"OptTipoStampa"_s, 1)->click();
    clicRiga(u"GriModelliMod"_s, 0);
    finestra.opzione(u"OptTipoStampa"_s, 0)->click();
    finestra.opzione(u"OptTipoStampa"_s, 1)->click();
    EXPECT_EQ(u"MOD1"_s, opzioni.Modello());
    EXPECT_EQ(u"M"_s, opzioni.DoveStampo());

    // With a fixed-pitch file set, closing the window through Scarica is expected to succeed with
    // no message.
    opzioni.FisFileName(u"/dev/lp0"_s);
    EXPECT_TRUE(finestra.Scarica());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}
