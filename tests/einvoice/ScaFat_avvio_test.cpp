/*
 * Tests of how the invoice engine starts a run. prepara reads the user options and ini settings
 * into the engine's fields and normalises them, picks the PDF and XML folders, loads the pre-print
 * numbers, selects the invoices and opens the log. AvviaStampa resets the error list and both
 * print flags. Each test sets options through personale or the fixture's ini, calls prepara or
 * AvviaStampa on the same engine, and checks the fields it filled.
 */
#include "ScaFatFixture.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

class ScaFatAvvioTest : public ScaFatTest
{
protected:
    // Every test starts with invoice 1 in place, so prepara finds a row unless a test moves the
    // range or the date away from it.
    ScaFatAvvioTest() { fattura(1); }
    void personale(const QString &sezione, const QString &chiave, const QString &valore)
    {
        menu.impostaPersonale(sezione, chiave, valore);
    }
    // Maps a drive path, written as the expectations show it, into the folder's sub-folder unita;
    // for example, DriveDb=C:\Dati with DirPdfXml=pdfxml is expected as unita("c/Dati/pdfxml").
    QString unita(const QString &percorso) { return cartella.filePath(u"unita/"_s + percorso); }
};

// Values are trimmed and given list separators. " a, b " becomes ",a, b" with its inner space
// kept, " 1,2 " becomes "1,2,", and "A " keeps its trailing space and gains a comma. The matrix
// option given as \083 is expected back as S. The separator, fixed notes and four line types come
// from defaults, with none set here.
TEST_F(ScaFatAvvioTest, OptionsAndTheirPostProcessing)
{
    personale(u"Fatture"_s, u"CampiStAggDec"_s, u" a, b "_s);
    personale(u"Tutti"_s, u"MatrCausaliRientro"_s, u" 1,2 "_s);
    personale(u"XML"_s, u"DdtDocNoXml"_s, u"A "_s);
    personale(u"Fatture"_s, u"NoStampaLivelli"_s, u"s"_s);
    personale(u"Fatture"_s, u"MatrGest"_s, u"\\083"_s);
    ASSERT_TRUE(motore.prepara());
    EXPECT_EQ(u"-"_s, motore.msSeparScad);
    EXPECT_EQ(u",a, b"_s, motore.msCampiStAggDec);
    EXPECT_EQ(u"1,2,"_s, motore.msMatrCausaliRientro);
    EXPECT_EQ(u"A ,"_s, motore.msDdtDocNoXml);
    EXPECT_EQ(u"s"_s, motore.msNoStampaLivelli);
    EXPECT_EQ(u"S"_s, motore.msMatrGest);
    EXPECT_EQ(2, motore.miNoteFisse);
    EXPECT_TRUE(motore.msCointDetBase.startsWith(u"Suddivisione percentuali:\r\n§RigIni§"_s));
    ASSERT_EQ(4, motore.mvTipiRiga.size());
    EXPECT_EQ((QStringList{u"AC"_s, u"Acconto"_s}), motore.mvTipiRiga[3]);
}

// prepara rereads the option on each call. s and F are kept, any other letter becomes N, and an
// empty value stays empty.
TEST_F(ScaFatAvvioTest, LevelsOptionKeepsOnlyItsLetters)
{
    const QList<std::pair<QString, QString>> casi = {
        {u"s"_s, u"s"_s}, {u"F"_s, u"F"_s}, {u"X"_s, u"N"_s}, {u""_s, u""_s}};
    for (const auto &[valore, atteso] : casi) {
        personale(u"Fatture"_s, u"NoStampaLivelli"_s, valore);
        motore.prepara();
        EXPECT_EQ(atteso, motore.msNoStampaLivelli) << valore.toStdString();
    }
}

// With osFattAcc set to "s", the option comes from the FattureAcc section and the Fatture value is
// ignored.
TEST_F(ScaFatAvvioTest, AccompanyingInvoicesReadTheirOwnSection)
{
    personale(u"Fatture"_s, u"CampiStAggDec"_s, u"PianoConti.Fax"_s);
    personale(u"FattureAcc"_s, u"CampiStAggDec"_s, u",PianoConti.Zona"_s);
    motore.osFattAcc = u"s"_s;
    motore.prepara();
    EXPECT_EQ(u",PianoConti.Zona"_s, motore.msCampiStAggDec);
}

// In Base, DirPdfXml wins over DirPdf, and DirPdf wins over DirCarica. A Quibelsfat DirPdf
// overrides Base, and DirCarica is used only when nothing else is set. A second folder appears
// only for an absolute Quibelsfaa DirPdf: D:\acc gives d/acc, while a relative pdf or acc gives
// none.
TEST_F(ScaFatAvvioTest, PdfFolders)
{
    struct Caso
    {
        QByteArray ini;
        QString pdf, pdf2;
    };
    const QList<Caso> casi = {
        {"[Base]\nDriveDb=C:\\Dati\nDirPdfXml=pdfxml\nDirPdf=pdf\n[Quibelsfaa]\nDirPdf=acc\n",
         u"c/Dati/pdfxml"_s, QString()},
        {"[Base]\nDriveDb=C:\\Dati\nDirPdf=pdf\n[Quibelsfaa]\nDirPdf=D:\\acc\n", u"c/Dati/pdf"_s,
         u"d/acc"_s},
        {"[Base]\nDriveDb=C:\\Dati\nDirCarica=carica\n[Quibelsfat]\nDirPdf=PDF\n"
         "[Quibelsfaa]\nDirPdf=pdf\n",
         u"c/Dati/PDF"_s, QString()},
        {"[Base]\nDriveDb=C:\\Dati\nDirCarica=carica\n", u"c/Dati/carica"_s, QString()},
    };
    for (const Caso &c : casi) {
        ini(c.ini);
        motore.prepara();
        EXPECT_EQ(unita(c.pdf), motore.msCartellaPdf) << c.ini.constData();
        EXPECT_EQ(c.pdf2.isEmpty() ? QString() : unita(c.pdf2), motore.msCartellaPdf2)
            << c.ini.constData();
    }
    // The XML folder is the fixture's uscita with a trailing slash, whatever the ini says.
    EXPECT_EQ(cartella.filePath(u"uscita"_s) + u"/"_s, motore.msCartellaXml);
}

// The §CodiceAzie§ sub-folder is used only when it exists under the PDF folder: first /pdf stays
// as it is, then azienda/ROSSI is taken once created.
TEST_F(ScaFatAvvioTest, CompanyFolderInsideThePdfFolder)
{
    ini("[Base]\nDirPdfXml=/pdf\n");
    Programma().NomeDbAzienda.clear();
    menu.impostaValore(u"codiceazie"_s, u"ROSSI"_s);
    personale(u"DirPerAzie"_s, u"DirPdf"_s, u"§CodiceAzie§"_s);
    motore.prepara();
    EXPECT_EQ(u"/pdf"_s, motore.msCartellaPdf); // no company folder there
    QDir().mkpath(cartella.filePath(u"azienda/ROSSI"_s));
    ini("[Base]\nDirPdfXml=" + cartella.filePath(u"azienda"_s).toUtf8() + "\n");
    motore.prepara();
    EXPECT_EQ(cartella.filePath(u"azienda/ROSSI"_s), motore.msCartellaPdf);
}

// Only the 2024 sales register row (TipoReg V) is loaded, keyed by its prefix in lower case. The
// 2023 row and the register A row are skipped. With oiTipoSta 1, nothing is loaded.
TEST_F(ScaFatAvvioTest, PrePrintNumbersOfTheAccountingYear)
{
    tdb.inserisci("LibriIva",
                  {{"Anno", 2024}, {"TipoReg", u"V"_s}, {"Pref", u"A"_s}, {"NumDoc", 41}});
    tdb.inserisci("LibriIva",
                  {{"Anno", 2023}, {"TipoReg", u"V"_s}, {"Pref", u"B"_s}, {"NumDoc", 9}});
    tdb.inserisci("LibriIva",
                  {{"Anno", 2024}, {"TipoReg", u"A"_s}, {"Pref", u"C"_s}, {"NumDoc", 5}});
    motore.oiTipoSta = 0;
    ASSERT_TRUE(motore.prepara());
    EXPECT_EQ(1, motore.UltNumPreStampa.Conteggio());
    EXPECT_EQ(41, motore.UltNumPreStampa.LeggiLong(u"a"_s));

    motore.oiTipoSta = 1;
    motore.prepara();
    EXPECT_EQ(0, motore.UltNumPreStampa.Conteggio());
}

TEST_F(ScaFatAvvioTest, ADateOutsideTheOpenYearsSelectsNothing)
{
    motore.oiTipoSta = 0;
    motore.otDataStampa = vb::Date::fromQDate(QDate(2022, 3, 31));
    EXPECT_FALSE(motore.prepara());
    EXPECT_TRUE(motore.msRsSelezione.isEmpty());

    // A reprint skips the open-year check, so the same 2022 date still selects invoice 2 in state
    // S.
    motore.oiTipoSta = 2; // a reprint has no date check
    fattura(2, {{"Stato", u"S"_s}});
    EXPECT_TRUE(motore.prepara());
}

TEST_F(ScaFatAvvioTest, EmptySelectionSelectsNothing)
{
    motore.olNumRifDa = 9;
    EXPECT_FALSE(motore.prepara());
}

TEST_F(ScaFatAvvioTest, ExtractionLogIsOpenedForAppending)
{
    motore.obFaiLog = true;
    motore.osFileLog = cartella.filePath(u"estrazione.log"_s);
    ASSERT_TRUE(motore.prepara());
    EXPECT_TRUE(QFile::exists(motore.osFileLog));

    // The log's folder does not exist, so opening the log must throw VbError 75 and not return
    // false.
    motore.osFileLog = cartella.filePath(u"manca/estrazione.log"_s);
    try {
        motore.prepara();
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(75, e.number());
    }
}

TEST_F(ScaFatAvvioTest, RunResetsTheErrorListAndClearsBothFlags)
{
    // The old error and the hub flag are set first, to show that AvviaStampa clears them even when
    // nothing is selected.
    motore.AccodaErrore(3260, u"vecchio"_s);
    motore.obHubFattDaInv = true;
    motore.olNumRifDa = 9; // nothing selected: the list stays as the run start left it
    motore.AvviaStampa();
    EXPECT_EQ(QString(), motore.msErrori);
    EXPECT_EQ(0, motore.miNumErrori);
    EXPECT_EQ(0, motore.miNumErrCodice);
    EXPECT_EQ(u"AvviaStampa"_s, motore.NomeProcCorrente);
    EXPECT_FALSE(motore.obHubFattDaInv);
    EXPECT_FALSE(motore.obStaAtt);
    EXPECT_EQ(0, Programma().StaAtt);
}

TEST_F(ScaFatAvvioTest, AnErrorInTheOptionReadsClearsBothFlags)
{
    // The menu fails on LeggiValore, so AvviaStampa throws while reading options; both flags must
    // still end cleared.
    menu.operazioniGuaste = {u"LeggiValore"_s};
    Programma().StaAtt = 0;
    EXPECT_THROW(motore.AvviaStampa(), VbError);
    EXPECT_FALSE(motore.obStaAtt);
    EXPECT_EQ(0, Programma().StaAtt);
}

TEST_F(ScaFatAvvioTest, ARunStoppedByAFolderItCannotWriteSaysWhyInItalianAndNotThatTheRangeIsEmpty)
{
    // A file where the log's folder should be: no user may create the log there.
    QFile intralcio(cartella.filePath(u"registri"_s));
    ASSERT_TRUE(intralcio.open(QIODevice::WriteOnly));
    intralcio.close();
    motore.obFaiLog = true;
    motore.osFileLog = cartella.filePath(u"registri/estrazione.log"_s);
    // Earlier messages are cleared so that only this run's texts are checked.
    messaggi.azzera();

    motore.AvviaStampa();

    const QString testi = messaggi.testi().join(u'\n');
    EXPECT_TRUE(testi.contains(u"una parte del percorso non è una cartella (Not a directory)"_s))
        << testi.toStdString();
    EXPECT_FALSE(testi.contains(u"Non ci sono dati nell'intervallo richiesto"_s))
        << testi.toStdString();
}
