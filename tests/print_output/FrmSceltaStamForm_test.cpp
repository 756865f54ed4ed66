// The print destination window: refresh, print type, destination, screen and file options, the
// option dialogs, the default-printer buttons, activation and the close checks.

#include "ConFinestraScelta.h"
#include "core/StatoProgramma.h"
#include "print_output/FrmSceltaStamForm.h"
#include "suite/print/lavoro/OpzioniStampa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture with no members of its own. The tests use finestra, opzioni, messaggi and menu, and the
// helpers inPrimoPiano, testo, aggiungiCoda, scriviIni and iniPrincipale, all from
// ConFinestraScelta.
class FrmSceltaStamFormTest : public ConFinestraScelta
{
};

TEST_F(FrmSceltaStamFormTest, RefusesWhileAPrintRunsAndChangesNothing)
{
    // A nonzero StaAtt marks a print in progress. VisDecodOk must refuse with one critical message
    // box, and DoveStampo and StaVid keep their empty and zero values.
    Programma().StaAtt = 1;

    EXPECT_FALSE(finestra.VisDecodOk());

    EXPECT_EQ(QStringList{u"C'è una stampa in esecuzione. Non è possibile variare i parametri di "
                          u"stampa"_s},
              messaggi.testi());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().at(0).tipo);
    EXPECT_EQ(vb::vbCritical, messaggi.messaggi().at(0).stile);
    EXPECT_EQ(u""_s, opzioni.DoveStampo());
    EXPECT_EQ(0, opzioni.StaVid());
}

TEST_F(FrmSceltaStamFormTest, EmptyPrintTypeBecomesProportionalWithItsFrameInFront)
{
    // DoveStampo is left empty, and loading turns it into "L". Type option 0 is ticked, its frame
    // 0 is enabled and lies in front of frame 1, and ComParIniPE stays enabled.
    ASSERT_TRUE(finestra.VisDecodOk());

    EXPECT_EQ(u"L"_s, opzioni.DoveStampo());
    EXPECT_TRUE(finestra.opzione(u"OptTipoStampa"_s, 0)->isChecked());
    EXPECT_TRUE(finestra.controllo(u"FraOpzTip"_s, 0)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"FraOpzTip"_s, 1)->isEnabled());
    EXPECT_TRUE(inPrimoPiano(u"FraOpzTip"_s, 0));
    EXPECT_TRUE(finestra.controllo(u"ComParIniPE"_s)->isEnabled());
}

TEST_F(FrmSceltaStamFormTest, FixedPitchTypeBringsItsFrameForwardAndKeepsTheModel)
{
    // Type "M" with StaVid 3 gives option 1 and frame 1 the front and disables ComParIniPE.
    // Loading leaves Modello and DoveStampo as they were set.
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(3);
    opzioni.Modello(u"FATTMOD"_s);

    ASSERT_TRUE(finestra.VisDecodOk());

    EXPECT_TRUE(finestra.opzione(u"OptTipoStampa"_s, 1)->isChecked());
    EXPECT_TRUE(finestra.controllo(u"FraOpzTip"_s, 1)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"FraOpzTip"_s, 0)->isEnabled());
    EXPECT_TRUE(inPrimoPiano(u"FraOpzTip"_s, 1));
    EXPECT_FALSE(finestra.controllo(u"ComParIniPE"_s)->isEnabled());
    EXPECT_EQ(u"FATTMOD"_s, opzioni.Modello());
    EXPECT_EQ(u"M"_s, opzioni.DoveStampo());
}

TEST_F(FrmSceltaStamFormTest, UsersTypeClickResetsTheModelAndChoosesTheDestination)
{
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(2);
    opzioni.Modello(u"FATTMOD"_s);
    opzioni.DesModello(u"Fattura"_s);
    ASSERT_TRUE(finestra.VisDecodOk());

    // Clicking type 0 clears Modello and DesModello, switches to "L" with StaVid 0 and ticks
    // destination option 0.
    finestra.opzione(u"OptTipoStampa"_s, 0)->click();

    EXPECT_EQ(u""_s, opzioni.Modello());
    EXPECT_EQ(u""_s, opzioni.DesModello());
    EXPECT_EQ(u"L"_s, opzioni.DoveStampo());
    EXPECT_EQ(0, opzioni.StaVid());
    EXPECT_TRUE(finestra.opzione(u"OptStampaSu"_s, 0)->isChecked());

    // FisStampante is cleared first to show that clicking type 1 sets it again. The same click
    // sets "M" and StaVid 3, and enables FraOpz 3 instead of FraOpz 2.
    opzioni.FisStampante(false);
    finestra.opzione(u"OptTipoStampa"_s, 1)->click();

    EXPECT_EQ(u"M"_s, opzioni.DoveStampo());
    EXPECT_EQ(3, opzioni.StaVid());
    EXPECT_TRUE(opzioni.FisStampante());
    EXPECT_TRUE(finestra.controllo(u"FraOpz"_s, 3)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"FraOpz"_s, 2)->isEnabled());
}

TEST_F(FrmSceltaStamFormTest, FileDestinationClearsTheFixedPitchPrinterAndHidesItsDefault)
{
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(3);
    opzioni.FisStampante(true);
    ASSERT_TRUE(finestra.VisDecodOk());

    // Destination option 2 sets StaVid 2, clears FisStampante and hides the default button
    // ComUsaDef 3. Option 3 brings both back.
    finestra.opzione(u"OptStampaSu"_s, 2)->click();

    EXPECT_EQ(2, opzioni.StaVid());
    EXPECT_FALSE(opzioni.FisStampante());
    EXPECT_TRUE(finestra.controllo(u"ComUsaDef"_s, 3)->isHidden());
    EXPECT_TRUE(finestra.controllo(u"FraOpz"_s, 2)->isEnabled());

    finestra.opzione(u"OptStampaSu"_s, 3)->click();

    EXPECT_TRUE(opzioni.FisStampante());
    EXPECT_FALSE(finestra.controllo(u"ComUsaDef"_s, 3)->isHidden());
}

TEST_F(FrmSceltaStamFormTest, ScreenDestinationMarksTheScreenChoice)
{
    ASSERT_TRUE(finestra.VisDecodOk());

    // Destination 1 sets StaVid 1 and SceltaVideo, enables FraOpz 1 and disables ComParIniPE.
    finestra.opzione(u"OptStampaSu"_s, 1)->click();

    EXPECT_EQ(1, opzioni.StaVid());
    EXPECT_TRUE(opzioni.SceltaVideo());
    EXPECT_TRUE(finestra.controllo(u"FraOpz"_s, 1)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"ComParIniPE"_s)->isEnabled());
}

TEST_F(FrmSceltaStamFormTest, BlockedDestinationIsGreyedAndStillSelected)
{
    opzioni.StaVid(1);
    // The list "1,2" disables destination options 1 and 2, while option 0 stays enabled. The
    // stored StaVid 1 is still ticked even though its option is greyed.
    opzioni.ValoreOpzione(u"DestinazioniBloccate"_s, 12, Variant(u"1,2"_s));

    ASSERT_TRUE(finestra.VisDecodOk());

    EXPECT_FALSE(finestra.controllo(u"OptStampaSu"_s, 1)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"OptStampaSu"_s, 2)->isEnabled());
    EXPECT_TRUE(finestra.controllo(u"OptStampaSu"_s, 0)->isEnabled());
    EXPECT_TRUE(finestra.opzione(u"OptStampaSu"_s, 1)->isChecked());
}

TEST_F(FrmSceltaStamFormTest, EveryLoadStartsFromTheDesignState)
{
    opzioni.StaVid(2);
    opzioni.DoveStampo(u"M"_s);
    opzioni.ValoreOpzione(u"DestinazioniBloccate"_s, 12, Variant(u"0"_s));
    // The first load leaves the window changed: option 0 is blocked, the type is "M", StaVid is 2
    // and ComParIniPE has been clicked, and a model and a file are set afterwards. After Scarica
    // and a fresh Carica, each control checked below must be back as designed.
    ASSERT_TRUE(finestra.VisDecodOk());
    finestra.ComParIniPE_Click();
    opzioni.Modello(u"FATTMOD"_s);
    opzioni.FileName(u"/tmp/f.txt"_s);
    ASSERT_TRUE(finestra.Scarica());

    finestra.Carica();

    QWidget *stampante = finestra.controllo(u"OptStampaSu"_s, 0);
    // isEnabledTo(parent) tests the option's own enabled flag, ignoring any disabled frame above
    // it.
    EXPECT_TRUE(stampante->isEnabledTo(stampante->parentWidget()));
    EXPECT_TRUE(finestra.opzione(u"OptStampaSu"_s, 3)->isChecked());
    EXPECT_TRUE(finestra.opzione(u"OptTipoStampa"_s, 0)->isChecked());
    EXPECT_TRUE(finestra.controllo(u"PicPdfEmail"_s)->isHidden());
    EXPECT_FALSE(finestra.controllo(u"ComUsaDef"_s, 3)->isHidden());
}

TEST_F(FrmSceltaStamFormTest, PrintersWithoutTraysGetCommasAtBothEnds)
{
    // Cases for the StampantiNoCassetti personal setting. A list gets a comma at each end only
    // where one is missing, so "a," becomes ",a,", while "TUTTE" and the empty value stay as they
    // are.
    const struct
    {
        QString valore, atteso;
    } casi[] = {{u"a,b"_s, u",a,b,"_s},
                {u",a,b,"_s, u",a,b,"_s},
                {u"a,"_s, u",a,"_s},
                {u"TUTTE"_s, u"TUTTE"_s},
                {u""_s, u""_s}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.valore.toStdString());
        // Each case uses its own window: the setting is written before Carica and read back after
        // it, and ScaricaForzata unloads the window without the close checks.
        FrmSceltaStamForm altra;
        menu.impostaPersonale(u"Tutti"_s, u"StampantiNoCassetti"_s, Variant(c.valore));
        altra.Carica();
        EXPECT_EQ(c.atteso, altra.stampantiNoCassetti());
        altra.ScaricaForzata();
    }
}

TEST_F(FrmSceltaStamFormTest, CloseChecksTypeFileNameAndModel)
{
    ASSERT_TRUE(finestra.VisDecodOk());

    // An unknown type "X" fails the close check with the type message, and the window stays
    // loaded.
    opzioni.DoveStampo(u"X"_s);
    EXPECT_FALSE(finestra.Scarica());
    EXPECT_EQ(u"Selezionare il tipo di stampa"_s, messaggi.testi().value(0));
    EXPECT_TRUE(finestra.Caricata());

    messaggi.azzera();
    // Type "L" with StaVid 2 and no file name fails with the file-name message.
    opzioni.DoveStampo(u"L"_s);
    opzioni.StaVid(2);
    EXPECT_FALSE(finestra.Scarica());
    EXPECT_EQ(u"In caso di stampa su file è obbligatorio specificare il nome file."_s,
              messaggi.testi().value(0));

    messaggi.azzera();
    // Type "M" with StaVid 3 and a null FisFileName fails with the same message.
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(3);
    opzioni.FisFileName(QString());
    EXPECT_FALSE(finestra.Scarica());
    EXPECT_EQ(u"In caso di stampa su file è obbligatorio specificare il nome file."_s,
              messaggi.testi().value(0));

    messaggi.azzera();
    // With a fixed-pitch file name set, the close goes ahead and unloads the window. The warning
    // about the missing model is still shown.
    opzioni.FisFileName(u"/dev/lp0"_s);
    EXPECT_TRUE(finestra.Scarica());
    EXPECT_EQ(QStringList{u"Attenzione occorre selezionare un modello"_s}, messaggi.testi());
    EXPECT_FALSE(finestra.Caricata());
}

TEST_F(FrmSceltaStamFormTest, ClosingWithoutOptionsIsSilent)
{
    // A window loaded without VisDecodOk has no options, and it closes without any message.
    FrmSceltaStamForm altra;
    altra.Carica();

    EXPECT_TRUE(altra.Scarica());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmSceltaStamFormTest, ScreenOptionsShowAndTakeThePercentage)
{
    // Fatt 1.25 is shown as "125" in labFatt, and MemVid 1 as "Si".
    opzioni.Fatt(1.25);
    opzioni.MemVid(1);
    ASSERT_TRUE(finestra.VisDecodOk());
    EXPECT_EQ(u"125"_s, testo(u"labFatt"_s));
    EXPECT_EQ(u"Si"_s, testo(u"LabMemVid"_s));

    // The size dialog opens with the values recorded in percentualeMostrata and memorizzaMostrata,
    // here 125 and 1, and takes percentuale and memorizza as its answer. The answer 80 and 0
    // stores Fatt 0.8 and MemVid 0, sets SceltaVideo and refreshes both labels.
    finestra.percentuale = 80;
    finestra.memorizza = 0;
    finestra.controllo(u"ComOpz"_s, 1)->setEnabled(true);
    finestra.ComOpz_Click(1);

    EXPECT_EQ(125, finestra.percentualeMostrata);
    EXPECT_EQ(1, finestra.memorizzaMostrata);
    EXPECT_DOUBLE_EQ(0.8, opzioni.Fatt());
    EXPECT_EQ(0, opzioni.MemVid());
    EXPECT_TRUE(opzioni.SceltaVideo());
    EXPECT_EQ(u"80"_s, testo(u"labFatt"_s));
    EXPECT_EQ(u"No"_s, testo(u"LabMemVid"_s));
}

TEST_F(FrmSceltaStamFormTest, ZeroFactorOpensTheSizeDialogAtOneHundred)
{
    // A zero factor opens the dialog at 100 and leaves Fatt at 1.0.
    opzioni.Fatt(0);
    ASSERT_TRUE(finestra.VisDecodOk());

    finestra.ComOpz_Click(1);

    EXPECT_EQ(100, finestra.percentualeMostrata);
    EXPECT_DOUBLE_EQ(1.0, opzioni.Fatt());
}

TEST_F(FrmSceltaStamFormTest, FileFormatsFixTheirOptionsOrLeaveThemFree)
{
    // FileForm 0 fixes the separator to tab and the delimiter to a double quote, overriding the
    // ";" set before loading. It ticks the first option of each and disables frames Fra 1 and Fra
    // 2 and CheNumNoForm.
    opzioni.FileForm(0);
    opzioni.SepCampi(u";"_s);
    ASSERT_TRUE(finestra.VisDecodOk());

    EXPECT_EQ(u"\t"_s, opzioni.SepCampi());
    EXPECT_EQ(u"\""_s, opzioni.DelimStr());
    EXPECT_TRUE(finestra.opzione(u"OptSepCampi"_s, 0)->isChecked());
    EXPECT_TRUE(finestra.opzione(u"OptDelimStr"_s, 0)->isChecked());
    EXPECT_FALSE(finestra.controllo(u"Fra"_s, 1)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"Fra"_s, 2)->isEnabled());
    EXPECT_FALSE(finestra.controllo(u"CheNumNoForm"_s)->isEnabled());
    EXPECT_EQ(u"Compatibile Excel"_s, testo(u"LabFileForm"_s));

    // FileForm 1 leaves the options free. The "|" separator matches none of the four options, so
    // none is ticked; an empty delimiter ticks option 2, and NumNoForm ticks the check box.
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(2);
    opzioni.FileForm(1);
    opzioni.SepCampi(u"|"_s);
    opzioni.DelimStr(u""_s);
    opzioni.NumNoForm(true);
    ASSERT_TRUE(finestra.VisDecodOk());

    EXPECT_TRUE(finestra.controllo(u"Fra"_s, 1)->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(finestra.opzione(u"OptSepCampi"_s, i)->isChecked()) << i;
    EXPECT_TRUE(finestra.opzione(u"OptDelimStr"_s, 2)->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox *>(finestra.controllo(u"CheNumNoForm"_s))->isChecked());

    // Clicks write back to the options: separator option 3 is a space, delimiter option 1 is a
    // single quote, and the check box clears NumNoForm.
    finestra.opzione(u"OptSepCampi"_s, 3)->click();
    finestra.opzione(u"OptDelimStr"_s, 1)->click();
    qobject_cast<QCheckBox *>(finestra.controllo(u"CheNumNoForm"_s))->click();

    EXPECT_EQ(u" "_s, opzioni.SepCampi());
    EXPECT_EQ(u"'"_s, opzioni.DelimStr());
    EXPECT_FALSE(opzioni.NumNoForm());
}

TEST_F(FrmSceltaStamFormTest, FileDialogSetsNameAndFormatFromTheFilter)
{
    // PathDefault becomes the save dialog's starting folder.
    opzioni.PathDefault(u"/home/u/stampe"_s);
    ASSERT_TRUE(finestra.VisDecodOk());
    // Each case answers the save dialog with a file and the 1-based filter chosen. Filter 1 gives
    // format 2 and the ".xlsx" extension, replacing ".xls". Filters 2 and 3 give formats 0 and 1
    // and add ".txt" to a name without an extension, but keep ".csv" or ".txt". A dot in a folder
    // name, as in "dati.2026", is not taken as an extension.
    const struct
    {
        int filtro;
        QString file, nome;
        int formato;
    } casi[] = {{1, u"/tmp/f.xls"_s, u"/tmp/f.xlsx"_s, 2},
                {1, u"/tmp/g.xlsx"_s, u"/tmp/g.xlsx"_s, 2},
                // A name typed without extension takes its filter's.
                {1, u"/tmp/fatture"_s, u"/tmp/fatture.xlsx"_s, 2},
                {2, u"/tmp/fatture"_s, u"/tmp/fatture.txt"_s, 0},
                {3, u"/tmp/dati.2026/fatture"_s, u"/tmp/dati.2026/fatture.txt"_s, 1},
                {2, u"/tmp/f.csv"_s, u"/tmp/f.csv"_s, 0},
                {2, u"/tmp/f.txt"_s, u"/tmp/f.txt"_s, 0},
                {3, u"/tmp/t.txt"_s, u"/tmp/t.txt"_s, 1}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.filtro);
        messaggi.azzera();
        // SceltaVideo is set before every click so that its clearing shows in each case.
        opzioni.SceltaVideo(true);
        messaggi.rispondiFile({{c.file}, c.filtro});

        finestra.ComOpz_Click(2);

        // Each click must record exactly one file request, of type SalvaFile.
        ASSERT_EQ(1, messaggi.messaggi().size());
        const RichiestaFile &r = messaggi.messaggi().at(0).richiesta;
        EXPECT_EQ(u"SalvaFile"_s, messaggi.messaggi().at(0).tipo);
        EXPECT_EQ(u"Nome del file di stampa"_s, r.titolo);
        EXPECT_EQ(u"Formato Excel|*.xlsx|Compatibile Excel|*.txt|Testo|*.txt"_s, r.filtro);
        EXPECT_EQ(u"/home/u/stampe"_s, r.cartellaIniziale);
        EXPECT_EQ(c.nome, opzioni.FileName());
        EXPECT_EQ(c.formato, opzioni.FileForm());
        EXPECT_FALSE(opzioni.SceltaVideo());
        EXPECT_EQ(c.nome, testo(u"LabFileName"_s));
    }
}

TEST_F(FrmSceltaStamFormTest, CancelledFileDialogsKeepTheFileValues)
{
    // With no answer queued, the dialogs of ComOpz 2 and 3 count as cancelled. Two requests are
    // recorded, and FileName, FileForm and FisFileName keep their values.
    opzioni.FileName(u"/tmp/prima.txt"_s);
    opzioni.FileForm(1);
    opzioni.FisFileName(u"/dev/lp0"_s);
    ASSERT_TRUE(finestra.VisDecodOk());

    finestra.ComOpz_Click(2);
    finestra.ComOpz_Click(3);

    EXPECT_EQ(2, messaggi.messaggi().size());
    EXPECT_EQ(u"/tmp/prima.txt"_s, opzioni.FileName());
    EXPECT_EQ(1, opzioni.FileForm());
    EXPECT_EQ(u"/dev/lp0"_s, opzioni.FisFileName());

    // ComOpz 3 asks with the single text filter and stores the chosen file both in FisFileName and
    // in LabFileStampaFis.
    messaggi.rispondiFile({{u"/tmp/aghi.txt"_s}, 1});
    finestra.ComOpz_Click(3);

    EXPECT_EQ(u"Testo|*.txt"_s, messaggi.messaggi().last().richiesta.filtro);
    EXPECT_EQ(u"/tmp/aghi.txt"_s, opzioni.FisFileName());
    EXPECT_EQ(u"/tmp/aghi.txt"_s, testo(u"LabFileStampaFis"_s));
}

// "Nome File" under "Stampa su: Stampante" of the fixed-pitch frame makes the file the output:
// the queue chosen before is left, and a printer chosen afterwards takes its place again. The
// ticked option says which, as the status line does.
TEST_F(FrmSceltaStamFormTest, NamingTheFixedPitchFileLeavesThePrinterAndAPrinterTakesItBack)
{
    // The default queue "Aghi" is registered so that ComUsaDef 3 has a printer to return to.
    aggiungiCoda(u"Aghi"_s, u"Epson LX"_s, u"usb://Epson/LX"_s, true);
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(3);
    opzioni.FisStampante(true);
    opzioni.FisFileName(u"prova"_s);
    ASSERT_TRUE(finestra.VisDecodOk());
    ASSERT_TRUE(finestra.opzione(u"OptStampaSu"_s, 3)->isChecked());
    messaggi.rispondiFile({{u"/tmp/fatture-fisso.txt"_s}, 1});

    // Naming a file keeps StaVid 3 but clears FisStampante. Option 3 stays ticked, takes the
    // DidascaliaFileFisso caption, and the status line names the file.
    finestra.ComOpz_Click(3);

    EXPECT_EQ(3, opzioni.StaVid());
    EXPECT_FALSE(opzioni.FisStampante());
    EXPECT_EQ(u"/tmp/fatture-fisso.txt"_s, opzioni.FisFileName());
    EXPECT_TRUE(
        testo(u"labStaAttuale"_s).startsWith(u"File a caratteri fissi /tmp/fatture-fisso.txt"_s))
        << testo(u"labStaAttuale"_s).toStdString();
    EXPECT_TRUE(finestra.opzione(u"OptStampaSu"_s, 3)->isChecked());
    EXPECT_EQ(FrmSceltaStamForm::DidascaliaFileFisso,
              finestra.opzione(u"OptStampaSu"_s, 3)->text());

    // The default button sets FisStampante again, puts the queue name in FisFileName and restores
    // the caption "&Stampante".
    finestra.ComUsaDef_Click(3);

    EXPECT_TRUE(opzioni.FisStampante());
    EXPECT_EQ(u"Aghi"_s, opzioni.FisFileName());
    EXPECT_EQ(u"&Stampante"_s, finestra.opzione(u"OptStampaSu"_s, 3)->text());
    EXPECT_TRUE(testo(u"labStaAttuale"_s).startsWith(u"Stampante ad aghi Aghi"_s))
        << testo(u"labStaAttuale"_s).toStdString();
}

// Opened on a fixed-pitch file, the window says so; the delimited file ("Stampa su: File")
// leaves the option naming the printer, which a click on it chooses.
TEST_F(FrmSceltaStamFormTest, TheFixedPitchOptionNamesTheFileItPrintsTo)
{
    // When the window opens already on a fixed-pitch file, option 3 carries DidascaliaFileFisso.
    // Switching to destination 2 puts "&Stampante" back.
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(3);
    opzioni.FisStampante(false);
    opzioni.FisFileName(u"/tmp/fatture-fisso.txt"_s);

    ASSERT_TRUE(finestra.VisDecodOk());

    EXPECT_EQ(FrmSceltaStamForm::DidascaliaFileFisso,
              finestra.opzione(u"OptStampaSu"_s, 3)->text());

    finestra.opzione(u"OptStampaSu"_s, 2)->click();

    EXPECT_EQ(2, opzioni.StaVid());
    EXPECT_EQ(u"&Stampante"_s, finestra.opzione(u"OptStampaSu"_s, 3)->text());
}

TEST_F(FrmSceltaStamFormTest, PrinterOptionsButtonOnlyClearsTheScreenChoice)
{
    opzioni.SceltaVideo(true);
    ASSERT_TRUE(finestra.VisDecodOk());
    // SceltaVideo is set again after loading, so only the click on ComOpz 0 can clear it. No
    // message is shown.
    opzioni.SceltaVideo(true);

    finestra.ComOpz_Click(0);

    EXPECT_FALSE(opzioni.SceltaVideo());
    EXPECT_TRUE(messaggi.testi().isEmpty());
}

TEST_F(FrmSceltaStamFormTest, FixedPitchDefaultWithoutDefaultPrinterWritesNothing)
{
    // The main ini file holds a fixed-pitch entry, and its bytes are kept to check that the failed
    // default writes nothing.
    scriviIni(u"[StampaFattureFrmQuibelDir]\r\nFisFileName=/dev/lp0\r\n"_s);
    QFile ini(iniPrincipale());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray prima = ini.readAll();
    ini.close();
    opzioni.FisFileName(u"/dev/lp1"_s);
    ASSERT_TRUE(finestra.VisDecodOk());

    // No default queue is registered, so ComUsaDef 3 shows the unavailable-printer message and
    // FisFileName keeps "/dev/lp1".
    finestra.ComUsaDef_Click(3);

    EXPECT_EQ(QStringList{u"Nella lista delle stampanti non è disponibile la stampante "
                          u"predefinita\r\nUscire dal programma e rientrare per avere impostato "
                          u"la stampante predefinita"_s},
              messaggi.testi());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(prima, ini.readAll());
    EXPECT_EQ(u"/dev/lp1"_s, opzioni.FisFileName());
}

TEST_F(FrmSceltaStamFormTest, FixedPitchDefaultTakesTheDefaultPrintersQueue)
{
    // Starting from StaVid 2, the default queue "Aghi" still becomes FisFileName, sets
    // FisStampante and is shown in LabFileStampaFis.
    aggiungiCoda(u"Aghi"_s, u"Epson"_s, u"parallel:/dev/lp0"_s, true);
    opzioni.DoveStampo(u"M"_s);
    opzioni.StaVid(2);
    ASSERT_TRUE(finestra.VisDecodOk());

    finestra.ComUsaDef_Click(3);

    EXPECT_EQ(u"Aghi"_s, opzioni.FisFileName());
    EXPECT_TRUE(opzioni.FisStampante());
    EXPECT_EQ(u"Aghi"_s, testo(u"LabFileStampaFis"_s));
}

TEST_F(FrmSceltaStamFormTest, DoubleClickOnThePrintTypeFrameSetsTheSpecialMode)
{
    ASSERT_TRUE(finestra.VisDecodOk());

    // A double click on frame Fra 3 leaves ModoSpeciale off; on Fra 0 it sets it.
    finestra.Fra_DblClick(3);
    EXPECT_FALSE(opzioni.ModoSpeciale());
    finestra.Fra_DblClick(0);
    EXPECT_TRUE(opzioni.ModoSpeciale());
}

TEST_F(FrmSceltaStamFormTest, ActivationShowsTheCustomersAddressChoice)
{
    // oiQualeEmail 2 selects combo index 1 and oiEmailTuttiSost 1 selects index 0, so both values
    // count from one. osDescEmail(1) names item 0, while item 1 keeps "Amministrativo", and label
    // Lab 1005 is shown with the combos.
    finestra.oiQualeEmail = 2;
    finestra.oiEmailTuttiSost = 1;
    finestra.osDescEmail(1, u"Principale"_s);

    finestra.Form_Activate();

    auto *quale = qobject_cast<QComboBox *>(finestra.controllo(u"CobQualeEmail"_s));
    auto *tutti = qobject_cast<QComboBox *>(finestra.controllo(u"cobEmailTuttiSost"_s));
    EXPECT_FALSE(quale->isHidden());
    EXPECT_EQ(1, quale->currentIndex());
    EXPECT_EQ(u"Principale"_s, quale->itemText(0));
    EXPECT_EQ(u"Amministrativo"_s, quale->itemText(1));
    EXPECT_EQ(0, tutti->currentIndex());
    EXPECT_FALSE(finestra.controllo(u"Lab"_s, 1005)->isHidden());

    // oiQualeEmail -1 hides both combos and the label on the next activation.
    finestra.oiQualeEmail = -1;
    finestra.Form_Activate();

    EXPECT_TRUE(quale->isHidden());
    EXPECT_TRUE(tutti->isHidden());
    EXPECT_TRUE(finestra.controllo(u"Lab"_s, 1005)->isHidden());
}

} // namespace

TEST_F(FrmSceltaStamFormTest, TheFrameInFrontHidesTheOneBehind)
{
    // For each type, the frame of the other type lies behind the one shown.
    for (const QString &tipo : {u"L"_s, u"M"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        opzioni.DoveStampo(tipo);
        ASSERT_TRUE(finestra.VisDecodOk());
        const int dietro = tipo == u"L"_s ? 1 : 0;
        // The window is resized to its own size and shown so that grab renders a laid-out window.
        finestra.resize(finestra.size());
        finestra.show();
        const QImage conIlRetro = finestra.grab().toImage();

        finestra.controllo(u"FraOpzTip"_s, dietro)->hide();
        const QImage senzaIlRetro = finestra.grab().toImage();
        finestra.controllo(u"FraOpzTip"_s, dietro)->show();

        // Identical grabs with and without the back frame mean the front frame covers it entirely.
        EXPECT_TRUE(conIlRetro == senzaIlRetro);
    }
}
