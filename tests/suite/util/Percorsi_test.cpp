#include "suite/util/Percorsi.h"
#include "suite/util/UtilGenerali.h"
#include "support/testfiles.h"
#include "support/vbtest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// Points SC_DRIVE_ROOT (and the output and configuration folders) at a temporary folder.
class PercorsiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_radice = m_dir.path() + QLatin1String("/drives");
        qputenv("SC_DRIVE_ROOT", m_radice.toUtf8());
        qputenv("SC_OUTPUT_DIR", (m_dir.path() + QLatin1String("/uscita")).toUtf8());
        qputenv("SC_CONFIG_DIR", (m_dir.path() + QLatin1String("/config")).toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("SC_DRIVE_ROOT");
        qunsetenv("SC_OUTPUT_DIR");
        qunsetenv("SC_CONFIG_DIR");
    }

    QString r(const char16_t *resto) const { return m_radice + QString::fromUtf16(resto); }

    QTemporaryDir m_dir;
    QString m_radice;
};

TEST_F(PercorsiTest, WindowsPathsAreMappedUnderTheDriveRoot)
{
    EXPECT_EQ(r(u"/c/dati/fe"), percorsi::locale(s(u"C:\\dati\\fe")));
    EXPECT_EQ(r(u"/c/dati/fe"), percorsi::locale(s(u"c:/dati/fe/")));
    EXPECT_EQ(r(u"/d"), percorsi::locale(s(u"D:")));
    EXPECT_EQ(r(u"/c"), percorsi::locale(s(u"C:\\")));
    EXPECT_EQ(r(u"/unc/srv/share/x.ini"), percorsi::locale(s(u"\\\\srv\\share\\x.ini")));
    EXPECT_EQ(r(u"/c/etc"), percorsi::locale(s(u"C:\\..\\..\\etc")));
    EXPECT_EQ(r(u"/unc/x"), percorsi::locale(s(u"\\\\srv\\..\\..\\x")));
}

TEST_F(PercorsiTest, LinuxAndRelativePathsKeepTheirPlace)
{
    EXPECT_EQ(s(u"/home/u/x.ini"), percorsi::locale(s(u"/home/u/x.ini")));
    EXPECT_EQ(s(u"dati/fe"), percorsi::locale(s(u"dati\\fe")));
    EXPECT_EQ(QString(), percorsi::locale(QString()));
    EXPECT_TRUE(percorsi::assoluto(s(u"C:\\x")));
    EXPECT_TRUE(percorsi::assoluto(s(u"\\\\srv\\x")));
    EXPECT_TRUE(percorsi::assoluto(s(u"/x")));
    EXPECT_FALSE(percorsi::assoluto(s(u"\\x")));
    EXPECT_FALSE(percorsi::assoluto(s(u"dati")));
}

TEST(Percorsi, DefaultRootIsInTheUserDataFolder)
{
    qunsetenv("SC_DRIVE_ROOT");

    EXPECT_TRUE(percorsi::radiceUnita().endsWith(QLatin1String("/stampafatture/drives")));
}

TEST(Percorsi, JoinAndSplit)
{
    EXPECT_EQ(s(u"a/b"), percorsi::unisci(s(u"a"), s(u"b")));
    EXPECT_EQ(s(u"a/b"), percorsi::unisci(s(u"a/"), s(u"/b")));
    EXPECT_EQ(s(u"C:\\b"), percorsi::unisci(s(u"C:\\"), s(u"b")));
    EXPECT_EQ(s(u"b"), percorsi::unisci(QString(), s(u"b")));
    EXPECT_EQ(s(u"C:\\dati"), percorsi::cartella(s(u"C:\\dati\\az.mdb")));
    EXPECT_EQ(s(u"/"), percorsi::cartella(s(u"/az.mdb")));
    EXPECT_EQ(QString(), percorsi::cartella(s(u"az.mdb")));
    EXPECT_EQ(s(u"az.mdb"), percorsi::nomeFile(s(u"C:\\dati\\az.mdb")));
    EXPECT_EQ(s(u"y.xml"), percorsi::nomeFile(s(u"/x/y.xml")));
}

TEST_F(PercorsiTest, ComponiPercorsoJoinsRelativeFoldersToTheDrive)
{
    UtilGenerali &u = UtilGenerali::istanza();

    EXPECT_EQ(r(u"/c/dati/fe"), u.ComponiPercorso(QString(), s(u"C:"), s(u"dati\\fe")));
    EXPECT_EQ(r(u"/c/dati/fe"), u.ComponiPercorso(QString(), s(u"C:\\"), s(u"\\dati\\fe")));
    EXPECT_EQ(r(u"/d"), u.ComponiPercorso(QString(), s(u"D:"), QString()));
    EXPECT_EQ(r(u"/e/pdf"), u.ComponiPercorso(QString(), s(u"C:"), s(u"E:\\pdf")));
    EXPECT_EQ(s(u"/srv/dati/fe"), u.ComponiPercorso(QString(), s(u"/srv/dati"), s(u"fe")));
    EXPECT_EQ(s(u"/etc/sc/teldox.ini"),
              u.ComponiPercorso(s(u"teldox.ini"), s(u"C:"), s(u"/etc/sc")));
}

TEST_F(PercorsiTest, FoldersAndFiles)
{
    UtilGenerali &u = UtilGenerali::istanza();
    ASSERT_TRUE(QDir().mkpath(r(u"/c/tmp")));
    ASSERT_TRUE(sc_test::writeBytes(r(u"/c/tmp/a.ini"), "[Setup]\r\nIniPrincipale=x\r\n"));

    EXPECT_EQ(r(u"/c/dati"), u.CartellaDaPercorso(s(u"C:\\dati\\az.mdb")));
    EXPECT_EQ(s(u"az.mdb"), u.NomeFileDaPercorso(s(u"C:\\dati\\az.mdb")));
    EXPECT_TRUE(u.EsisteFile(s(u"C:\\tmp\\a.ini")));
    EXPECT_TRUE(u.EsisteFile(r(u"/c/tmp/a.ini")));
    EXPECT_FALSE(u.EsisteFile(s(u"C:\\tmp")));
    EXPECT_FALSE(u.EsisteFile(s(u"C:\\tmp\\b.ini")));
    EXPECT_FALSE(u.EsisteFile(QString()));
}

TEST_F(PercorsiTest, OutputAndDefaultFolders)
{
    UtilGenerali &u = UtilGenerali::istanza();

    const QString uscita = u.CartellaUscita();

    EXPECT_EQ(m_dir.path() + QLatin1String("/uscita/"), uscita);
    EXPECT_TRUE(QFileInfo(uscita).isDir());
    EXPECT_EQ(m_dir.path() + QLatin1String("/config"), u.CartellaPredefinita());
}

// The print jobs' work files have a folder of their own, made when missing: never the output
// folder, which the hub hand-over reads.
TEST_F(PercorsiTest, WorkFolderOfThePrintsIsNotTheOutputFolder)
{
    UtilGenerali &u = UtilGenerali::istanza();
    const QByteArray datiPrima = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (m_dir.path() + QLatin1String("/dati")).toUtf8());

    const QString predefinita = u.CartellaLavoro();
    qputenv("SC_WORK_DIR", (m_dir.path() + QLatin1String("/lavoro")).toUtf8());
    const QString impostata = u.CartellaLavoro();
    qunsetenv("SC_WORK_DIR");
    if (datiPrima.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", datiPrima);

    EXPECT_EQ(m_dir.path() + QLatin1String("/dati/stampafatture/lavoro/"), predefinita);
    EXPECT_TRUE(QFileInfo(predefinita).isDir());
    EXPECT_EQ(m_dir.path() + QLatin1String("/lavoro/"), impostata);
    EXPECT_TRUE(QFileInfo(impostata).isDir());
    EXPECT_NE(u.CartellaUscita(), predefinita);
}

TEST_F(PercorsiTest, IniReadsGoThroughTheMappedPaths)
{
    UtilGenerali &u = UtilGenerali::istanza();
    ASSERT_TRUE(QDir().mkpath(r(u"/c")));
    ASSERT_TRUE(sc_test::writeBytes(r(u"/c/TeldoxInst.ini"),
                                    "[Setup]\r\nIniPrincipale=C:\\Teldox\\teldox.ini\r\n"));
    ASSERT_TRUE(sc_test::writeBytes(r(u"/c/secondo.ini"), "[Base]\r\nDriveDB=D:\r\n"));
    QString valore;

    EXPECT_EQ(20, u.LeggiIniFile(s(u"Setup"), s(u"IniPrincipale"), Variant(u""), valore,
                                 s(u"C:\\TeldoxInst.ini")));
    EXPECT_EQ(s(u"C:\\Teldox\\teldox.ini"), valore);
    EXPECT_EQ(0, u.LeggiIniFile(s(u"Setup"), s(u"Manca"), Variant(u"def"), valore,
                                s(u"C:\\TeldoxInst.ini")));
    EXPECT_EQ(s(u"def"), valore);
    EXPECT_EQ(2, u.LeggiIni(s(u"Base"), s(u"DriveDB"), Variant(u""), valore,
                            s(u"C:\\TeldoxInst.ini"), s(u"C:\\secondo.ini")));
    EXPECT_EQ(s(u"D:"), valore);
}

} // namespace
