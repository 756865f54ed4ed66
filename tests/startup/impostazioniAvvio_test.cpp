#include "ConfigFixture.h"
#include "startup/impostazioniAvvio.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DividiChiaveProgramma, SplitsAtTheFirstBlankOnly)
{
    struct Caso
    {
        QString opzione;
        QString programma;
        QString secondaria;
    };
    const Caso casi[] = {
        {u"PRG SEC"_s, u"PRG"_s, u"SEC"_s},   {u"PRG"_s, u"PRG"_s, QString()},
        {u"PRG  SEC"_s, u"PRG"_s, u" SEC"_s}, {u"PRG SEC ALTRO"_s, u"PRG"_s, u"SEC ALTRO"_s},
        {QString(), QString(), QString()},
    };
    for (const Caso &c : casi) {
        const ChiaviProgramma chiavi = DividiChiaveProgramma(c.opzione);
        EXPECT_EQ(c.programma, chiavi.chiaveProgramma) << qPrintable(c.opzione);
        EXPECT_EQ(c.secondaria, chiavi.chiaveSecondaria) << qPrintable(c.opzione);
    }
}

TEST(MessaggioErroreAvvio, ChoosesTextAndIconByTheErrorNumber)
{
    const MessaggioAvvio menu = MessaggioErroreAvvio(5, u"qualsiasi"_s);
    EXPECT_EQ(u"Il menu principale non è in esecuzione\r\n"
              u"Questo programma non può essere eseguito autonomamente"_s,
              menu.testo);
    EXPECT_EQ(16, menu.stile);

    const MessaggioAvvio memoria = MessaggioErroreAvvio(7, u"Memoria insufficiente"_s);
    EXPECT_EQ(u"Memoria esaurita\r\nChiudere qualche programma e riprovare"_s, memoria.testo);
    EXPECT_EQ(16, memoria.stile);

    const MessaggioAvvio altro = MessaggioErroreAvvio(3024, u"Impossibile trovare il file"_s);
    EXPECT_EQ(u"Errore (3024): Impossibile trovare il file\r\n"
              u"Probabilmente il menù non è stato avviato correttamente"_s,
              altro.testo);
    EXPECT_EQ(0, altro.stile);
}

/// The settings read from a main INI file written by each case.
class ImpostazioniAvvioTest : public sc_test::ConfigTest
{
protected:
    void usaIni(const QString &testo) { percorsiIni().principale = scriviFile(u"p.ini"_s, testo); }

    /// The screen's ratio as the scaling reads it, counting the questions.
    double schermo()
    {
        ++domandeSchermo;
        return 1.28;
    }

    FattoriScala leggiFattori()
    {
        return LeggiFattoriScala([this] { return schermo(); });
    }

    int domandeSchermo = 0;
};

TEST_F(ImpostazioniAvvioTest, GeneralFactorStandsInForTheMissingOnes)
{
    usaIni(u"[Risoluzione Video]\nGenerale=0,9\nMsgCom=1.1\n"_s);

    const FattoriScala f = leggiFattori();

    EXPECT_DOUBLE_EQ(0.9, f.generale);
    EXPECT_DOUBLE_EQ(0.9, f.persBase);
    EXPECT_DOUBLE_EQ(0.9, f.staVid);
    EXPECT_DOUBLE_EQ(0.9, f.help);
    EXPECT_DOUBLE_EQ(1.1, f.msgCom);
    EXPECT_EQ(0, domandeSchermo);
}

TEST_F(ImpostazioniAvvioTest, PersonalBaseFactorWhenTheGeneralOneIsMinusTwo)
{
    usaIni(u"[Risoluzione Video]\nGenerale=-2\nPersBase=1.2\nStaVid=0\n"_s);

    const FattoriScala f = leggiFattori();

    EXPECT_DOUBLE_EQ(1.2, f.persBase);
    EXPECT_DOUBLE_EQ(1.2, f.msgCom);
    EXPECT_DOUBLE_EQ(1.2, f.help);
    EXPECT_DOUBLE_EQ(1.28, f.staVid); // 0: the screen's
    EXPECT_EQ(1, domandeSchermo);
}

TEST_F(ImpostazioniAvvioTest, WithoutFactorsEveryOneComesFromTheScreen)
{
    for (const QString &ini : {u"[Risoluzione Video]\nGenerale=-2\n"_s, u"[Base]\n"_s}) {
        usaIni(ini);
        domandeSchermo = 0;

        const FattoriScala f = leggiFattori();

        EXPECT_DOUBLE_EQ(1.28, f.staVid) << qPrintable(ini);
        EXPECT_DOUBLE_EQ(1.28, f.help) << qPrintable(ini);
        EXPECT_DOUBLE_EQ(1.28, f.msgCom) << qPrintable(ini);
        EXPECT_EQ(3, domandeSchermo);
    }
}

TEST_F(ImpostazioniAvvioTest, ImagesFolderIsJoinedToTheDriveUnlessItHasOne)
{
    struct Caso
    {
        QString base;
        QString atteso; ///< "§drives§" stands for the folder of the mapped drives
    };
    const Caso casi[] = {
        {u"DirImgEmail=img\nDirImmagini=altre\nDriveDB=D:\\Dati\n"_s, u"§drives§/d/Dati/img"_s},
        {u"DirImmagini=altre\nDriveDB=/srv/dati\n"_s, u"/srv/dati/altre"_s},
        {u"DirImgEmail=\nDirImmagini=altre\nDriveDB=/srv/dati\n"_s, u"/srv/dati/altre"_s},
        {u"DirImgEmail=C:\\Immagini\nDriveDB=/srv/dati\n"_s, u"C:\\Immagini"_s},
        {u"DirImgEmail=\\\\server\\img\nDriveDB=/srv/dati\n"_s, u"\\\\server\\img"_s},
        {u"DirImgEmail=/var/img\nDriveDB=/srv/dati\n"_s, u"/var/img"_s},
        {u"DriveDB=/srv/dati\n"_s, u"/srv/dati"_s},
    };
    for (const Caso &c : casi) {
        usaIni(u"[Base]\n"_s + c.base);

        const QString cartellaImmagini = LeggiCartellaImmagini();

        const QString atteso =
            QString(c.atteso).replace(u"§drives§"_s, cartella.filePath(u"drives"_s));
        EXPECT_EQ(atteso.toStdString(), QDir::cleanPath(cartellaImmagini).toStdString())
            << qPrintable(c.base);
    }
}

} // namespace
