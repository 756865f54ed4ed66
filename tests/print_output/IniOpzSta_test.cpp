// The print options and the print model of a print from the INI: a print section, the common
// section "Opzioni Stampa", the printers of a fake printing system.

#include "AziendaDemo.h"
#include "ConStampanti.h"
#include "common/PercorsiIni.h"
#include "core/StatoProgramma.h"
#include "print_output/IniOpzSta.h"
#include "suite/menu/ListaValori.h"
#include "suite/print/lavoro/OpzioniStampa.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Section name the tests expect: the program key StampaFatture followed by the window name
// FrmQuibelDir that leggi passes.
const QString Sezione = u"StampaFattureFrmQuibelDir"_s;
// Text of the single message box shown when an INI value cannot be read; MessaggioDModelli is the
// same text for IniOpzStaModelli.
const QString MessaggioD = u"(IniOpzSta) Problemi nei parametri \r\n"
                           u"nel file di inizializzazione. \r\nUso i valori di default"_s;
const QString MessaggioDModelli = u"(IniOpzStaModelli) Problemi nei parametri \r\n"
                                  u"nel file di inizializzazione. \r\nUso i valori di default"_s;

// Fixture with one printer queue, Laser. Tests write the INI, call IniOpzSta or IniOpzStaModelli,
// and inspect opzioni, Programma() and the collected messaggi.
class IniOpzStaTest : public ConStampanti
{
protected:
    IniOpzStaTest()
    {
        Programma().ChiaveProgramma = u"StampaFatture"_s;
        // The last argument marks the queue as default; PrinterPrintWithoutDefaultPrinterSaysSo
        // clears that mark through sistema.code.
        aggiungiCoda(u"Laser"_s, u"HP LaserJet"_s, u"ipp://srv/printers/laser"_s, true);
    }

    /// The INI with a print section and the common section.
    void scrivi(const QString &stampa, const QString &comune = QString())
    {
        // The common section always follows the print section and is written even when empty.
        scriviIni(u"["_s + Sezione + u"]\n"_s + stampa + u"\n[Opzioni Stampa]\n"_s + comune);
    }

    void leggi(const QString &escludi = QString(), const QString &pdfDefault = QString())
    {
        // No explicit section and no suffix, so the section is derived from the program key and
        // the window; escludi and pdfDefault are passed through.
        IniOpzSta(opzioni, u"FrmQuibelDir"_s, QString(), QString(), escludi, pdfDefault);
    }

    // Options without a typed accessor are read through ValoreOpzione.
    Variant opzione(const QString &nome) const { return opzioni.ValoreOpzione(nome, 12); }

    OpzioniStampa opzioni;
};

// A suffix is appended to the derived section name; a section given by the caller replaces the
// derived name, and the suffix is then not used.
TEST_F(IniOpzStaTest, SectionIsProgramKeyWindowAndSuffixOrTheCallersOwn)
{
    IniOpzSta(opzioni, u"FrmQuibelDir"_s, QString(), u"Acc"_s);
    EXPECT_EQ(Sezione + u"Acc"_s, opzioni.Sezione());

    IniOpzSta(opzioni, u"FrmQuibelDir"_s, u"Quibelsfat"_s, u"Acc"_s);
    EXPECT_EQ(u"Quibelsfat"_s, opzioni.Sezione());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(IniOpzStaTest, SeparatorAndDelimiterAreCharacterCodesOrTheCharacter)
{
    struct Caso
    {
        QString valore, atteso;
    };
    // DelimStr: -1 gives empty, a number is a character code (34 gives a double quote), a
    // non-numeric character is taken as is, and 0 stays the text "0".
    const QList<Caso> delimitatori{
        {u"-1"_s, u""_s}, {u"34"_s, u"\""_s}, {u"'"_s, u"'"_s}, {u"0"_s, u"0"_s}};
    for (const Caso &c : delimitatori) {
        SCOPED_TRACE(c.valore.toStdString());
        // Reset to x so that each case shows a value was really read.
        opzioni.DelimStr(u"x"_s);
        scrivi(u"DelimStr="_s + c.valore);
        leggi();
        EXPECT_EQ(c.atteso, opzioni.DelimStr());
    }
    // SepCampi codes 9 and 59 give tab and semicolon.
    const QList<Caso> separatori{{u"9"_s, u"\t"_s}, {u"59"_s, u";"_s}};
    for (const Caso &c : separatori) {
        SCOPED_TRACE(c.valore.toStdString());
        scrivi(u"SepCampi="_s + c.valore);
        leggi();
        EXPECT_EQ(c.atteso, opzioni.SepCampi());
    }
    // Read again with neither section holding them: both keep their characters.
    scrivi(QString());
    leggi();
    EXPECT_EQ(u";"_s, opzioni.SepCampi());
    EXPECT_EQ(u"0"_s, opzioni.DelimStr());
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// In the print section FisStampante is true for lowercase s or -1, and N or 0 give false even when
// the common section says -1. An empty print key falls back to the common section, where -1 gives
// true and S does not.
TEST_F(IniOpzStaTest, FixedPitchPrinterTakesSOnlyFromThePrintSection)
{
    struct Caso
    {
        QString stampa, comune;
        bool atteso;
    };
    const QList<Caso> casi{
        {u"s"_s, u""_s, true},    {u"-1"_s, u""_s, true}, {u"N"_s, u"-1"_s, false},
        {u"0"_s, u"-1"_s, false}, {u""_s, u"S"_s, false}, {u""_s, u"-1"_s, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(QString(c.stampa + u'|' + c.comune).toStdString());
        // Starting from the opposite of the expected value shows that each case is really read.
        opzioni.FisStampante(!c.atteso);
        scrivi(u"FisStampante="_s + c.stampa, u"FisStampante="_s + c.comune);
        leggi();
        EXPECT_EQ(c.atteso, opzioni.FisStampante());
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// Keys empty or absent in the print section take the common section's value, except those in the
// comma list passed to leggi, which keep their current values.
TEST_F(IniOpzStaTest, EmptyOrMissingKeysComeFromTheCommonSectionUnlessExcluded)
{
    opzioni.Fatt(2.0);
    opzioni.NomePorta(u"LPT1:"_s);
    opzioni.FisRighe(60);
    // FileName is empty in the print section, so it comes from the common one; FisColonne=132 in
    // the print section wins over 80.
    scrivi(u"FileName=\nNomePorta=\nFisColonne=132"_s,
           u"FileName=fatture.txt\nFatt=1,5\nNomePorta=COM1:\nFisColonne=80"_s);

    // The list starts with a comma: Fatt and NomePorta are excluded.
    leggi(u",Fatt,NomePorta"_s);

    EXPECT_EQ(u"fatture.txt"_s, opzioni.FileName());
    EXPECT_EQ(132, opzioni.FisColonne());
    // Excluded keys: Fatt keeps 2.0 despite Fatt=1,5 in the common section, and NomePorta keeps
    // LPT1: although it is empty in the print section.
    EXPECT_DOUBLE_EQ(2.0, opzioni.Fatt());
    EXPECT_EQ(u"LPT1:"_s, opzioni.NomePorta());
    // In neither section: the value stays, but for the printer's name and port.
    EXPECT_EQ(60, opzioni.FisRighe());

    leggi();

    // Without exclusions, the comma decimal 1,5 is read as 1.5.
    EXPECT_DOUBLE_EQ(1.5, opzioni.Fatt());
    EXPECT_EQ(u"COM1:"_s, opzioni.NomePorta());
}

// One key of each kind: integers, a path trimmed of spaces, -1 and 1 as true, escape text kept
// literally, and Cassetto and TipoCarta stored as the qint16 options NumCassetto and NumTipoCarta.
TEST_F(IniOpzStaTest, ValuesOfEachKind)
{
    // A prepared database result for the caption and description query; its first value ends up as
    // StampaCaption.
    menu.impostaValore(u"GetParamDbMenu§~SELECT * From MenuDett WHERE Chiave='StampaFatture' AND "
                       u"ChiaveSec='FrmQuibelDir'§~Caption,DescPrg"_s,
                       creaLista({u"Stampa Fatture"_s, u""_s}));
    // Values set beforehand show what the reading resets: printer name, destination and model end
    // empty, and ModelliLetti ends false.
    opzioni.NomeStampante(u"Vecchia"_s);
    opzioni.DoveStampo(u"L"_s);
    opzioni.Modello(u"FATTURA"_s);
    opzioni.ModelliLetti(true);
    // PathDefault has spaces around it to show trimming; FisCodIniComp keeps its backslashes as
    // plain text.
    scrivi(u"StaVid=2\nFileForm=1\nPathDefault=  /tmp/stampe \nNumNoForm=-1\nFisUtilComp=1\n"
           u"Cassetto=7\nFisCodIniComp=\\027\\015"_s,
           u"ForzaVert=1\nMemVid=1\nTipoCarta=3"_s);

    leggi();

    EXPECT_EQ(2, opzioni.StaVid());
    EXPECT_EQ(u""_s, opzioni.NomeStampante());
    EXPECT_EQ(1, opzioni.FileForm());
    EXPECT_EQ(u"/tmp/stampe"_s, opzioni.PathDefault());
    EXPECT_TRUE(opzioni.NumNoForm());
    EXPECT_TRUE(opzioni.FisUtilComp());
    EXPECT_EQ(1, opzioni.ForzaVert());
    EXPECT_EQ(1, opzioni.MemVid());
    EXPECT_EQ(u"\\027\\015"_s, opzioni.FisCodIniComp());
    EXPECT_EQ(Variant(qint16(7)), opzione(u"NumCassetto"_s));
    EXPECT_EQ(Variant(qint16(3)), opzione(u"NumTipoCarta"_s));
    EXPECT_EQ(u"Stampa Fatture"_s, opzione(u"StampaCaption"_s).toText());
    // The model options wait for IniOpzStaModelli.
    EXPECT_FALSE(opzioni.ModelliLetti());
    EXPECT_EQ(u""_s, opzioni.DoveStampo());
    EXPECT_EQ(u""_s, opzioni.Modello());
}

// The session suffix comes from the personal TermSessAggNome value under Stampanti, the terminal
// session is reset to 0, and the MrSin and MrBas corrections are zeroed.
TEST_F(IniOpzStaTest, SessionValuesAreRenewedAndMarginCorrectionsCleared)
{
    menu.impostaPersonale(u"Stampanti"_s, u"TermSessAggNome"_s, u" (da %§)"_s);
    Programma().CorrezioniApplicate.MrSin = 2;
    Programma().CorrezioniApplicate.MrBas = 3;
    Programma().CorrezioniApplicate.ModMrSin = 4;

    leggi();

    EXPECT_EQ(u" (da %§)"_s, Programma().SuffissoSessione);
    EXPECT_EQ(0, Programma().SessioneTerminale);
    EXPECT_EQ(0.0f, Programma().CorrezioniApplicate.MrSin);
    EXPECT_EQ(0.0f, Programma().CorrezioniApplicate.MrBas);
    // The model offsets' corrections belong to IniOpzStaModelli.
    EXPECT_EQ(4.0f, Programma().CorrezioniApplicate.ModMrSin);
}

// PdfNomeAutom=S needs a PDF printer enabled in the menu: without one, automatic PDF and
// EmailInvia stay false and the named printer Laser is kept.
TEST_F(IniOpzStaTest, AutomaticPdfNeedsAPdfPrinter)
{
    opzioni.ValoreOpzione(u"EmailInvia"_s, 12, Variant(false));
    scrivi(u"PdfNomeAutom=S\nInviaEmail=S\nNomeStampante=Laser"_s);

    leggi();

    EXPECT_EQ(Variant(false), opzione(u"PdfAutomAbil"_s));
    EXPECT_EQ(Variant(false), opzione(u"EmailInvia"_s));
    EXPECT_EQ(u"Laser"_s, opzioni.NomeStampante());

    // With both UsaPdfCreator and UsaPdf995 on, the printer of UsaPdfCreator is chosen, with port
    // PDF:, and EmailInvia follows InviaEmail=S.
    menu.impostaValore(u"UsaPdfCreator"_s, u"s"_s);
    menu.impostaValore(u"UsaPdf995"_s, u"S"_s);
    // NumCassetto is preset to 4, and Cassetto=4 is in the INI, to show that choosing the PDF
    // printer forces tray and paper type to 0.
    opzioni.ValoreOpzione(u"NumCassetto"_s, 2, Variant(qint16(4)));
    scrivi(u"PdfNomeAutom=S\nInviaEmail=S\nNomeStampante=Laser\nCassetto=4"_s);

    leggi();

    EXPECT_EQ(Variant(true), opzione(u"PdfAutomAbil"_s));
    EXPECT_EQ(u"PDFCreator"_s, opzioni.NomeStampante());
    EXPECT_EQ(u"PDF:"_s, opzioni.NomePorta());
    EXPECT_EQ(Variant(qint16(0)), opzione(u"NumCassetto"_s));
    EXPECT_EQ(Variant(qint16(0)), opzione(u"NumTipoCarta"_s));
    EXPECT_EQ(Variant(true), opzione(u"EmailInvia"_s));
}

// The caller's pdfDefault S enables automatic PDF when the INI has no PdfNomeAutom; the numeric
// values -1 and 1 are then stored as qint16 numbers, not as true or false.
TEST_F(IniOpzStaTest, PdfDefaultOfTheCallerAndNumbersAsSuch)
{
    menu.impostaValore(u"UsaPdf995"_s, u"S"_s);
    scrivi(QString());
    leggi(QString(), u"S"_s);
    EXPECT_EQ(Variant(true), opzione(u"PdfAutomAbil"_s));
    EXPECT_EQ(u"PDF995"_s, opzioni.NomeStampante());
    // InviaEmail in neither section: "N" from the current value.
    EXPECT_EQ(Variant(false), opzione(u"EmailInvia"_s));

    scrivi(u"PdfNomeAutom=-1\nInviaEmail=1"_s);
    leggi();
    EXPECT_EQ(Variant(qint16(-1)), opzione(u"PdfAutomAbil"_s));
    EXPECT_EQ(Variant(qint16(1)), opzione(u"EmailInvia"_s));
}

// An unreadable value shows MessaggioD once, titled "Errore file ini" with style 16, and ends the
// reading. The section is still set and DoveStampo keeps L, although a complete reading clears it.
TEST_F(IniOpzStaTest, AnErrorEndsTheReadingWithMessageD)
{
    struct Caso
    {
        const char *nome;
        QString stampa;
        int staVid;
        QString fileName;
        int fisRighe;
    };
    // The first case fails at StaVid, so StaVid, FileName and FisRighe keep their old values; the
    // second fails at FisMrAlt after StaVid and FileName were taken, and FisRighe=70 is never
    // applied.
    const QList<Caso> casi{
        {"StaVid not a number", u"StaVid=video\nFileName=nuovo.txt\nFisRighe=70"_s, 3,
         u"vecchio.txt"_s, 60},
        {"FisMrAlt not a number", u"StaVid=1\nFileName=nuovo.txt\nFisMrAlt=x\nFisRighe=70"_s, 1,
         u"nuovo.txt"_s, 60},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        messaggi.azzera();
        opzioni.Sezione(QString());
        opzioni.StaVid(3);
        opzioni.FileName(u"vecchio.txt"_s);
        opzioni.FisRighe(60);
        opzioni.DoveStampo(u"L"_s);
        scrivi(c.stampa);

        leggi();

        ASSERT_EQ(1, messaggi.messaggi().size());
        const auto &m = messaggi.messaggi().first();
        EXPECT_EQ(u"MsgBox"_s, m.tipo);
        EXPECT_EQ(MessaggioD, m.testo);
        EXPECT_EQ(u"Errore file ini"_s, m.titolo);
        EXPECT_EQ(16, m.stile);
        EXPECT_EQ(Sezione, opzioni.Sezione());
        EXPECT_EQ(c.staVid, opzioni.StaVid());
        EXPECT_EQ(c.fileName, opzioni.FileName());
        EXPECT_EQ(c.fisRighe, opzioni.FisRighe());
        EXPECT_EQ(u"L"_s, opzioni.DoveStampo());
    }
}

// With FattoreStaVid at 1.25, Fatt stays 1.0 even after two readings; an explicit Fatt=0,8 is read
// as 0.8.
TEST_F(IniOpzStaTest, FactorStaysUnscaledWhenReadAgain)
{
    Programma().FattoreStaVid = 1.25;
    scrivi(QString());

    leggi();
    leggi();

    EXPECT_DOUBLE_EQ(1.0, opzioni.Fatt());

    scrivi(u"Fatt=0,8"_s);
    leggi();
    EXPECT_FLOAT_EQ(0.8f, float(opzioni.Fatt()));
}

// When the default printer of the win.ini, Vecchia, is not among the queues, a msgCom message
// names it. The INI file is left byte for byte as written, and the section's printer is still
// read.
TEST_F(IniOpzStaTest, MissingDefaultPrinterIsReportedButErasesNoSavedPrinter)
{
    Programma().StampanteFissata = 1;
    Programma().StampanteCorrente = u"Laser"_s;
    scriviWinIni(u"[windows]\ndevice=Vecchia,drv,LPT1:\n"_s);
    opzioni.Sezione(u"Quibelsfat"_s);
    const QString ini = u"[Quibelsfat]\nNomeStampante=Laser\n["_s + Sezione
                        + u"]\nNomeStampante=Laser\nStaVid=1\n[Opzioni Stampa]\n"
                          u"NomeStampante=Laser\n"_s;
    scriviIni(ini);

    leggi();

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"msgCom"_s, messaggi.messaggi().first().tipo);
    EXPECT_EQ(u"Nella lista delle stampanti non è disponibile la stampante predefinita Vecchia\r\n"
              u"Uscire dal programma e rientrare per avere impostato la stampante predefinita"_s,
              messaggi.messaggi().first().testo);
    QFile file(iniPrincipale());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini, QString::fromUtf8(file.readAll()));
    EXPECT_EQ(u"Laser"_s, opzioni.NomeStampante());
}

// With StaVid=0 and no printer named, a missing default queue gives one message with style 0.
TEST_F(IniOpzStaTest, PrinterPrintWithoutDefaultPrinterSaysSo)
{
    sistema.code[0].predefinita = false;
    scrivi(u"StaVid=0"_s);

    leggi();

    ASSERT_EQ(1, messaggi.messaggi().size());
    const auto &m = messaggi.messaggi().first();
    EXPECT_EQ(u"Stampante di default non disponibile\r\nAndare in selezione stampanti per "
              u"scegliere una o impostare la stampante di default da windows"_s,
              m.testo);
    EXPECT_EQ(0, m.stile);

    // Another destination, or a printer named: nothing to say.
    messaggi.azzera();
    // StaVid=1, or StaVid=0 with a printer named, produces no message.
    scrivi(u"StaVid=1"_s);
    leggi();
    scrivi(u"StaVid=0\nNomeStampante=Laser"_s);
    leggi();
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// Model tests start with opzioni already on the expected section, as IniOpzSta leaves it.
class IniOpzStaModelliTest : public IniOpzStaTest
{
protected:
    IniOpzStaModelliTest() { opzioni.Sezione(Sezione); }
};

// Column and row offsets round halves to even (2,5 to 2, 3,5 to 4, -2,5 to -2), and both comma and
// dot decimals are read. Margins keep their fractions, and an empty print key falls back to the
// common section. With nothing given, all four are 0.
TEST_F(IniOpzStaModelliTest, OffsetsRoundHalvesToEvenAndFallBackToTheCommonSection)
{
    struct Caso
    {
        QString stampa, comune;
        float mrSin, mrAlt;
        qint16 colSin, righeAlt;
    };
    const QList<Caso> casi{
        {u"ModColSin=2,5\nModRigheAlt=3,5\nModMrSin=1,25"_s, u""_s, 1.25f, 0, 2, 4},
        {u"ModColSin=3.5\nModRigheAlt=-2,5\nModMrAlt="_s, u"ModMrAlt=4\nModMrSin=2"_s, 2, 4, 4, -2},
        {u""_s, u""_s, 0, 0, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.stampa.toStdString());
        scrivi(u"DoveStampo=L\n"_s + c.stampa, c.comune);
        IniOpzStaModelli(opzioni);
        EXPECT_EQ(c.mrSin, Programma().ModMrSin);
        EXPECT_EQ(c.mrAlt, Programma().ModMrAlt);
        EXPECT_EQ(c.colSin, Programma().ModColSin);
        EXPECT_EQ(c.righeAlt, Programma().ModRigheAlt);
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// DoveStampo holding only spaces means no model: ModelliLetti becomes true, offsets and their
// corrections are zeroed, and DoveStampo and Modello end empty. Modello, StaVid and ModMrSin in
// the INI are ignored, while the printer name and the MrSin correction stay.
TEST_F(IniOpzStaModelliTest, WithoutAModelOnlyTheFlagAndTheOffsetsChange)
{
    Programma().ModMrSin = 3;
    Programma().ModColSin = 2;
    Programma().CorrezioniApplicate.ModRigheAlt = 1;
    Programma().CorrezioniApplicate.MrSin = 5;
    opzioni.NomeStampante(u"Laser"_s);
    opzioni.StaVid(1);
    scrivi(u"DoveStampo=  \nModello=FATTURA\nStaVid=0\nModMrSin=2"_s);

    IniOpzStaModelli(opzioni);

    EXPECT_TRUE(opzioni.ModelliLetti());
    EXPECT_EQ(0.0f, Programma().ModMrSin);
    EXPECT_EQ(0, Programma().ModColSin);
    EXPECT_EQ(0, Programma().CorrezioniApplicate.ModRigheAlt);
    EXPECT_EQ(5.0f, Programma().CorrezioniApplicate.MrSin);
    EXPECT_EQ(u""_s, opzioni.DoveStampo());
    EXPECT_EQ(u""_s, opzioni.Modello());
    EXPECT_EQ(u"Laser"_s, opzioni.NomeStampante());
    EXPECT_EQ(1, opzioni.StaVid());
}

// DoveStampo L, in either case, gives StaVid 0 and M gives 3 unless StaVid is set. FisStampante is
// true only for s, not for 1 or -1, unlike IniOpzSta. The printer name and port are cleared while
// FisFileName is kept.
TEST_F(IniOpzStaModelliTest, ModelKeysOverrideWhatTheOptionsHeld)
{
    struct Caso
    {
        QString stampa;
        int staVid;
        bool fisStampante;
    };
    const QList<Caso> casi{
        {u"DoveStampo=l"_s, 0, false},
        {u"DoveStampo=M"_s, 3, false},
        {u"DoveStampo=l\nStaVid=1"_s, 1, false},
        {u"DoveStampo=M\nFisStampante=s"_s, 3, true},
        {u"DoveStampo=M\nFisStampante=1"_s, 3, false},
        {u"DoveStampo=M\nFisStampante=-1"_s, 3, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.stampa.toStdString());
        // Preset values that differ from every expected result.
        opzioni.StaVid(2);
        opzioni.FisStampante(true);
        opzioni.NomeStampante(u"Laser"_s);
        opzioni.NomePorta(u"LPT1:"_s);
        opzioni.FisFileName(u"/dev/lp0"_s);
        scrivi(c.stampa + u"\nModello=FATTURA\nDesModello=Fattura A4"_s);

        IniOpzStaModelli(opzioni);

        EXPECT_EQ(c.staVid, opzioni.StaVid());
        EXPECT_EQ(c.fisStampante, opzioni.FisStampante());
        EXPECT_EQ(u"FATTURA"_s, opzioni.Modello());
        EXPECT_EQ(u"Fattura A4"_s, opzioni.DesModello());
        EXPECT_EQ(u""_s, opzioni.NomeStampante());
        EXPECT_EQ(u""_s, opzioni.NomePorta());
        EXPECT_EQ(u"/dev/lp0"_s, opzioni.FisFileName());
    }
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

// A FisFileName already set is kept with its spaces; when empty it takes the name of the fixture's
// Laser queue; a FisFileName key in the INI replaces it.
TEST_F(IniOpzStaModelliTest, FixedPitchTargetIsKeptUntrimmedOrTheCurrentPrintersQueue)
{
    opzioni.FisFileName(u" /dev/lp0 "_s);
    scrivi(u"DoveStampo=M"_s);
    IniOpzStaModelli(opzioni);
    EXPECT_EQ(u" /dev/lp0 "_s, opzioni.FisFileName());

    opzioni.FisFileName(QString());
    IniOpzStaModelli(opzioni);
    EXPECT_EQ(u"Laser"_s, opzioni.FisFileName());

    scrivi(u"DoveStampo=M\nFisFileName=/tmp/fisso.txt"_s);
    IniOpzStaModelli(opzioni);
    EXPECT_EQ(u"/tmp/fisso.txt"_s, opzioni.FisFileName());
}

// On an unreadable value the model reading shows MessaggioDModelli, still marks ModelliLetti and
// keeps the Modello read before the error. StaVid reads 0, and neither FisFileName nor ModMrSin is
// applied.
TEST_F(IniOpzStaModelliTest, AnErrorEndsTheReadingWithMessageDPrime)
{
    opzioni.FisFileName(u"/dev/lp0"_s);
    scrivi(u"DoveStampo=L\nModello=FATTURA\nStaVid=video\nFisFileName=/tmp/x\nModMrSin=2"_s);

    IniOpzStaModelli(opzioni);

    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(MessaggioDModelli, messaggi.messaggi().first().testo);
    EXPECT_EQ(u"Errore file ini"_s, messaggi.messaggi().first().titolo);
    EXPECT_EQ(16, messaggi.messaggi().first().stile);
    EXPECT_TRUE(opzioni.ModelliLetti());
    EXPECT_EQ(u"FATTURA"_s, opzioni.Modello());
    EXPECT_EQ(0, opzioni.StaVid());
    EXPECT_EQ(u"/dev/lp0"_s, opzioni.FisFileName());
    EXPECT_EQ(0.0f, Programma().ModMrSin);
}

// Reads the demo INI template through both functions in order, checking a whole configuration with
// no messages.
TEST_F(IniOpzStaTest, TheDemoInvoicePrint)
{
    // The template is filled in with the test folder's path, which then shows up in PathDefault.
    scriviIni(AziendaDemo::testoModello(u"teldox.ini"_s, cartella.path()));

    leggi();
    IniOpzStaModelli(opzioni);

    EXPECT_EQ(Sezione, opzioni.Sezione());
    EXPECT_EQ(u"L"_s, opzioni.DoveStampo());
    EXPECT_EQ(u"FATTURA"_s, opzioni.Modello());
    EXPECT_EQ(u"Fattura su foglio A4"_s, opzioni.DesModello());
    EXPECT_EQ(1, opzioni.StaVid());
    EXPECT_EQ(u";"_s, opzioni.SepCampi());
    EXPECT_EQ(u"\""_s, opzioni.DelimStr());
    EXPECT_EQ(cartella.path() + u"/stampe"_s, opzioni.PathDefault());
    EXPECT_EQ(72, opzioni.FisRighe());
    EXPECT_EQ(Variant(false), opzione(u"PdfAutomAbil"_s));
    EXPECT_EQ(0.0f, Programma().ModMrSin);
    EXPECT_EQ(0, Programma().ModRigheAlt);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

} // namespace
