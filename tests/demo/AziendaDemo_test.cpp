#include "AziendaDemo.h"
#include "demoTest.h"
#include "runtime/VbError.h"
#include "suite/ini/profile.h"
#include "support/menuStandin.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using demo_test::CartellaDemo;
using demo_test::Db;

const auto SoloUtente = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

/// The permission bits of a file as the system keeps them (QFile adds the user's own bits).
QFileDevice::Permissions permessi(const QString &file)
{
    return QFile::permissions(file)
           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

/// What the company is made of, the folder's path written as "<cartella>".
QStringList contenuto(const QString &cartella)
{
    QStringList righe = Db(QDir(cartella).filePath(QStringLiteral("azienda.db"))).dump();
    righe += Db(QDir(cartella).filePath(QStringLiteral("menu.db"))).dump();
    for (const QString &nome :
         {QStringLiteral("teldox.ini"), QStringLiteral("menu.ini"), QStringLiteral("segreti.ini")})
        righe += QString::fromUtf8(sc_test::readBytes(QDir(cartella).filePath(nome)))
                     .replace(cartella, QStringLiteral("<cartella>"))
                     .split(u'\n');
    return righe;
}

TEST(AziendaDemo, WritesTheCompanyFilesAndFolders)
{
    CartellaDemo demo;

    for (const QString &nome : AziendaDemo::fileAzienda())
        EXPECT_TRUE(QFileInfo(demo.file(nome)).isFile()) << nome.toStdString();
    for (const QString &nome : AziendaDemo::sottocartelle())
        EXPECT_TRUE(QFileInfo(demo.file(nome)).isDir()) << nome.toStdString();
    EXPECT_EQ(SoloUtente, permessi(demo.file(QStringLiteral("segreti.ini"))));
    EXPECT_EQ(SoloUtente, permessi(demo.file(QStringLiteral("menu.ini"))));
    EXPECT_EQ(AziendaDemo::fileAzienda().size() + AziendaDemo::sottocartelle().size(),
              QDir(demo.percorso())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size())
        << "the scratch folder is gone";
}

TEST(AziendaDemo, SettingsPointIntoTheFolder)
{
    CartellaDemo demo;
    const QString menuIni = demo.file(QStringLiteral("menu.ini"));
    const QString teldox = demo.file(QStringLiteral("teldox.ini"));

    EXPECT_EQ(teldox, ini::readString(menuIni, u"Menu", u"FileIni", QString()));
    EXPECT_EQ(demo.file(QStringLiteral("azienda.db")),
              ini::readString(menuIni, u"Valori", u"NomeDBAzie", QString()));
    EXPECT_EQ(demo.file(QStringLiteral("fe")),
              ini::readString(menuIni, u"Menu", u"CartellaHub", QString()));
    EXPECT_EQ(demo.percorso(), ini::readString(teldox, u"Base", u"DriveDB", QString()));
    EXPECT_TRUE(QFileInfo(QDir(ini::readString(teldox, u"Menu", u"DriveDB", QString()))
                              .filePath(ini::readString(teldox, u"Menu", u"NomeDB", QString())))
                    .isFile());
    EXPECT_TRUE(
        QFileInfo(demo.file(ini::readString(teldox, u"Base", u"DirFe", QString()))).isDir());
    for (const QString &sezione : {u"Parametri Generali"_s, u"Base"_s, u"Configurazioni"_s,
                                   u"Risoluzione Video"_s, u"Menu"_s, u"Opzioni Stampa"_s})
        EXPECT_TRUE(ini::sectionNames(teldox).contains(sezione)) << sezione.toStdString();
    // Credentials stay out of the settings that others may read.
    for (const QString &chiave : ini::keyNames(menuIni, u"Valori"))
        EXPECT_FALSE(chiave.contains(u"pwd"_s, Qt::CaseInsensitive)
                     || chiave.startsWith(u"FEHub"_s, Qt::CaseInsensitive))
            << chiave.toStdString();
    const QString segreti = demo.file(QStringLiteral("segreti.ini"));
    EXPECT_FALSE(ini::readString(segreti, u"Segreti", u"FEHubLogin", QString()).isEmpty());
    EXPECT_FALSE(ini::readString(segreti, u"Segreti", u"FEHubPwd", QString()).isEmpty());
}

TEST(AziendaDemo, AnExistingCompanyIsLeftAloneUnlessReplaced)
{
    CartellaDemo demo;
    const QString menuIni = demo.file(QStringLiteral("menu.ini"));
    ASSERT_TRUE(ini::writeString(menuIni, u"Valori", u"Segno", u"modificato"));
    QFile::remove(demo.file(QStringLiteral("azienda.db")));

    EXPECT_EQ(AziendaDemo::Esito::GiaPresente, AziendaDemo::crea(demo.percorso(), false));
    EXPECT_EQ(u"modificato"_s, ini::readString(menuIni, u"Valori", u"Segno", QString()));
    EXPECT_FALSE(QFileInfo::exists(demo.file(QStringLiteral("azienda.db"))));

    EXPECT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(demo.percorso(), true));
    EXPECT_EQ(QString(), ini::readString(menuIni, u"Valori", u"Segno", QString()));
    EXPECT_TRUE(QFileInfo(demo.file(QStringLiteral("azienda.db"))).isFile());
    EXPECT_EQ(SoloUtente, permessi(demo.file(QStringLiteral("segreti.ini"))));
    EXPECT_EQ(SoloUtente, permessi(demo.file(QStringLiteral("menu.ini"))));
}

TEST(AziendaDemo, CreatingAgainGivesTheSameCompany)
{
    CartellaDemo prima;
    CartellaDemo seconda;
    const QStringList atteso = contenuto(prima.percorso());
    ASSERT_GT(atteso.size(), 400);

    ASSERT_EQ(AziendaDemo::Esito::Creata, AziendaDemo::crea(prima.percorso(), true));

    EXPECT_EQ(atteso, contenuto(prima.percorso()));
    EXPECT_EQ(atteso, contenuto(seconda.percorso()));
}

TEST(AziendaDemo, AFolderThatCannotBeWrittenIsAnError)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString file = cartella.filePath(QStringLiteral("un-file"));
    ASSERT_TRUE(sc_test::writeBytes(file, "x"));

    try {
        AziendaDemo::crea(file + QStringLiteral("/demo"), false);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(75, e.number());
    }
}

struct Esecuzione
{
    int codice = -1;
    QString uscita;
    QString errori;
};

/// sc-demo with those arguments; with fermaDopoPasso, killed right after that step.
Esecuzione scDemo(const QStringList &argomenti, int fermaDopoPasso = 0)
{
    QProcess processo;
    if (fermaDopoPasso > 0) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_DEMO_FERMA_DOPO_PASSO"_s, QString::number(fermaDopoPasso));
        processo.setProcessEnvironment(ambiente);
    }
    processo.start(QStringLiteral(SC_DEMO), argomenti);
    Esecuzione esito;
    if (!processo.waitForFinished(60000))
        return esito;
    esito.codice = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    esito.uscita = QString::fromUtf8(processo.readAllStandardOutput());
    esito.errori = QString::fromUtf8(processo.readAllStandardError());
    return esito;
}

TEST(ScDemo, CreatesRefusesAndReplaces)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString cartella = base.filePath(QStringLiteral("azienda demo"));

    const Esecuzione creata = scDemo({QStringLiteral("--crea"), cartella});
    EXPECT_EQ(0, creata.codice) << creata.errori.toStdString();
    EXPECT_TRUE(creata.uscita.contains(cartella)) << creata.uscita.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(cartella).filePath(QStringLiteral("azienda.db"))).isFile());

    const Esecuzione rifiutata = scDemo({QStringLiteral("--crea"), cartella});
    EXPECT_EQ(2, rifiutata.codice);
    EXPECT_TRUE(rifiutata.errori.contains(QStringLiteral("--sovrascrivi")))
        << rifiutata.errori.toStdString();

    const Esecuzione sostituita =
        scDemo({QStringLiteral("--crea"), cartella, QStringLiteral("--sovrascrivi")});
    EXPECT_EQ(0, sostituita.codice) << sostituita.errori.toStdString();

    const Esecuzione senzaCartella = scDemo({QStringLiteral("--sovrascrivi")});
    EXPECT_EQ(1, senzaCartella.codice);
    EXPECT_TRUE(senzaCartella.errori.contains(QStringLiteral("--crea")));
}

TEST(ScDemo, RefusesAPostgresqlDatabaseItCannotUseBeforeWritingAnything)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString cartella = base.filePath(QStringLiteral("azienda"));
    const QString segreta = QStringLiteral("Segreta-123");
    struct Caso
    {
        const char *nome;
        QStringList argomenti;
        QString messaggio;
    };
    const QList<Caso> casi{
        {"a password on the command line",
         {u"--crea"_s, cartella, u"--postgres"_s,
          u"ODBC;Driver={PostgreSQL Unicode};Servername=localhost;Database=x;UID=x;PWD="_s
              + segreta},
         u"~/.pgpass"_s},
        {"a SQLite file",
         {u"--crea"_s, cartella, u"--postgres"_s, u"azienda.db"_s},
         u"Non è un database PostgreSQL"_s},
        {"a copy without its database",
         {u"--copia"_s, base.filePath(u"azienda.db"_s)},
         u"--postgres"_s},
        {"a copy and a creation at once",
         {u"--copia"_s, base.filePath(u"azienda.db"_s), u"--crea"_s, cartella, u"--postgres"_s,
          u"ODBC;Driver={PostgreSQL Unicode};Database=x;UID=x"_s},
         u"--copia"_s},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Esecuzione esito = scDemo(caso.argomenti);
        EXPECT_EQ(1, esito.codice);
        EXPECT_TRUE(esito.errori.contains(caso.messaggio)) << esito.errori.toStdString();
        EXPECT_FALSE(esito.errori.contains(segreta) || esito.uscita.contains(segreta));
        EXPECT_FALSE(QFileInfo::exists(cartella));
    }
}

/// What a folder holds: "" for no company (no folder, or an empty one), the value of
/// [Valori] Segno (empty for a new company) prefixed by "completa:" for a whole company,
/// "parziale" otherwise.
QString statoAzienda(const QString &cartella)
{
    const QDir dir(cartella);
    if (!dir.exists())
        return QString();
    const QStringList voci =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (voci.isEmpty())
        return QString();
    QStringList attese = AziendaDemo::fileAzienda() + AziendaDemo::sottocartelle();
    attese.sort();
    QStringList trovate = voci;
    trovate.sort();
    if (trovate != attese)
        return u"parziale"_s;
    for (const QString &file : AziendaDemo::fileAzienda())
        if (QFileInfo(dir.filePath(file)).size() == 0)
            return u"parziale"_s;
    if (Db(dir.filePath(u"azienda.db"_s)).valore(u"SELECT COUNT(*) FROM FatTest"_s).toInt() == 0)
        return u"parziale"_s;
    return u"completa:"_s
           + ini::readString(dir.filePath(u"menu.ini"_s), u"Valori", u"Segno", QString());
}

/// The folder beside the company holds nothing that a run left behind.
void nessunAvanzo(const QString &base)
{
    EXPECT_EQ(QStringList{u"azienda"_s},
              QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Killed after any step, a run leaves the folder without a company or with a whole one: the old
// company, or the new one, or (a replacement killed between its two renames) none, which the
// next run then brings back. The next run also clears whatever the killed one left beside it.
TEST(ScDemo, AKilledRunLeavesNoPartOfACompany)
{
    for (const bool sostituisce : {false, true}) {
        for (int passo = 1; passo < 20; ++passo) {
            SCOPED_TRACE(std::to_string(passo) + (sostituisce ? " replacing" : " creating"));
            QTemporaryDir base;
            ASSERT_TRUE(base.isValid());
            const QString cartella = base.filePath(u"azienda"_s);
            QStringList argomenti{u"--crea"_s, cartella};
            if (sostituisce) {
                ASSERT_EQ(0, scDemo(argomenti).codice);
                ASSERT_TRUE(
                    ini::writeString(cartella + u"/menu.ini"_s, u"Valori", u"Segno", u"vecchia"));
                argomenti << u"--sovrascrivi"_s;
            }

            const Esecuzione fermata = scDemo(argomenti, passo);

            const QString stato = statoAzienda(cartella);
            EXPECT_TRUE(stato.isEmpty() || stato == u"completa:"
                        || (sostituisce && stato == u"completa:vecchia"))
                << stato.toStdString();
            const Esecuzione ripresa = scDemo({u"--crea"_s, cartella});
            EXPECT_EQ(stato.isEmpty() && !sostituisce ? 0 : 2, ripresa.codice)
                << ripresa.errori.toStdString();
            const QString ripristinato = sostituisce ? u"completa:vecchia"_s : u"completa:"_s;
            EXPECT_EQ(stato.isEmpty() ? ripristinato : stato, statoAzienda(cartella));
            nessunAvanzo(base.path());
            if (fermata.codice == 0) {
                // The scratch folder, 2 databases, 3 files, the folders, the rename; replacing,
                // the old company moved aside and removed too.
                EXPECT_GT(passo, sostituisce ? 10 : 8);
                break;
            }
            EXPECT_EQ(-1, fermata.codice);
        }
    }
}

TEST(AziendaDemo, AFolderHoldingOtherFilesIsNeverReplaced)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(sc_test::writeBytes(base.filePath(u"appunti.txt"_s), "da tenere"));

    for (const bool sovrascrivi : {false, true}) {
        try {
            AziendaDemo::crea(base.path(), sovrascrivi);
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(75, e.number());
            EXPECT_TRUE(e.description().contains(u"appunti.txt"_s));
        }
    }
    EXPECT_EQ(QStringList{u"appunti.txt"_s},
              QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

#if defined(SC_MENU_STANDIN) && defined(SC_MENU_PROBE)
// The menu stand-in starts on the demo folder, accepts its secrets file and hands the company's
// values to a program it launches (a probe in place of the program).
TEST(ScDemo, TheMenuStandInRunsOnTheDemoCompany)
{
    CartellaDemo demo;
    const QString menuIni = demo.file(QStringLiteral("menu.ini"));
    ASSERT_TRUE(ini::writeString(menuIni, u"Menu", u"Programma", QStringLiteral(SC_MENU_PROBE)));
    const QString registro = demo.file(QStringLiteral("messaggi.jsonl"));
    QProcess menu;
    menu.setProcessChannelMode(QProcess::ForwardedChannels);

    sc_test::avviaMenuStandin(menu, QStringLiteral(SC_MENU_STANDIN), demo.percorso(), registro,
                              {QStringLiteral("--open"), QStringLiteral("frmScaFat"),
                               QStringLiteral("--quit-when-closed")});

    ASSERT_TRUE(menu.waitForFinished(60000));
    EXPECT_EQ(QProcess::NormalExit, menu.exitStatus());
    EXPECT_EQ(0, menu.exitCode());
    const QString messaggi = QString::fromUtf8(sc_test::readBytes(registro));
    EXPECT_TRUE(messaggi.contains(u"StampaFatture frmScaFat|"_s)) << messaggi.toStdString();
    EXPECT_TRUE(messaggi.contains(u"|Orobica Forniture Tecniche S.r.l."_s))
        << messaggi.toStdString();
    EXPECT_EQ(SoloUtente, permessi(demo.file(QStringLiteral("segreti.ini"))));
    EXPECT_EQ(SoloUtente, permessi(demo.file(QStringLiteral("menu.ini"))));
}
#endif

} // namespace
