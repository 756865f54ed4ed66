#include "suite/ini/LeggiIni.h"
#include "support/testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LeggiIni, MainFileFirstThenSecondThenDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString principale = dir.filePath(u"principale.ini"_s);
    const QString secondo = dir.filePath(u"secondo.ini"_s);
    const QString principaleMaiuscolo = dir.filePath(u"PRINCIPALE.INI"_s);
    ASSERT_TRUE(sc_test::writeBytes(principale,
                                    "[Base]\r\nEntrambi=principale\r\nSoloPrincipale=p\r\n"
                                    "VuotoNelPrincipale=\r\n"));
    ASSERT_TRUE(sc_test::writeBytes(secondo, "[BASE]\r\nentrambi=secondo\r\nSoloSecondo=Caffè §\r\n"
                                             "VuotoNelPrincipale=dal secondo\r\n"));
    ASSERT_TRUE(sc_test::writeBytes(principaleMaiuscolo, "[Base]\r\nSoloSecondo=mai letto\r\n"));

    struct Case
    {
        QString key, second;
        QString expectedValue;
        int expectedLength;
    };
    const Case cases[] = {
        {u"Entrambi"_s, secondo, u"principale"_s, 10},
        {u"soloprincipale"_s, secondo, u"p"_s, 1},
        {u"SoloSecondo"_s, secondo, u"Caffè §"_s, 7},
        // An empty value counts as not set: the second file is read.
        {u"VuotoNelPrincipale"_s, secondo, u"dal secondo"_s, 11},
        {u"Manca"_s, secondo, u"predefinito"_s, 0},
        {u"SoloSecondo"_s, QString(), u"predefinito"_s, 0},
        // A second path that is the main one in other letters is not read.
        {u"SoloSecondo"_s, principaleMaiuscolo, u"predefinito"_s, 0},
    };
    for (const Case &c : cases) {
        QString valore = u"prima"_s;
        EXPECT_EQ(c.expectedLength,
                  LeggiIni(u"base"_s, c.key, u"predefinito"_s, valore, principale, c.second))
            << c.key.toStdString();
        EXPECT_EQ(c.expectedValue, valore) << c.key.toStdString();
    }

    QString valore;
    EXPECT_EQ(7, LeggiIni(u"Base"_s, u"SoloSecondo"_s, QString(), valore,
                          dir.filePath(u"manca.ini"_s), secondo));
    EXPECT_EQ(u"Caffè §"_s, valore);
}

TEST(LeggiIni, OneFileGivesTheLengthReadOrZeroWithTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"ditta.ini"_s);
    ASSERT_TRUE(
        sc_test::writeBytes(file, "[Setup]\nIniPrincipale = \"/srv/teldox.ini\"\nVuota=\n"));

    QString valore;
    EXPECT_EQ(15, LeggiIniFile(u"setup"_s, u"iniprincipale"_s, QString(), valore, file));
    EXPECT_EQ(u"/srv/teldox.ini"_s, valore);
    EXPECT_EQ(0, LeggiIniFile(u"Setup"_s, u"Vuota"_s, u"d"_s, valore, file));
    EXPECT_EQ(u"d"_s, valore);
    EXPECT_EQ(0, LeggiIniFile(u"Setup"_s, u"Manca"_s, u""_s, valore, file));
    EXPECT_EQ(u""_s, valore);
    EXPECT_EQ(0, LeggiIniFile(u"Setup"_s, u"IniPrincipale"_s, u"d"_s, valore, QString()));
    EXPECT_EQ(u"d"_s, valore);
}
