// The stand-in's window: what the program asked or told shows in its register, in order, in
// batches, and the register keeps only its last lines however long the run.
#include "FinestraMenu.h"
#include "MenuServer.h"
#include "MenuStandin.h"
#include "support/attesa.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList righe(const QListWidget &registro)
{
    QStringList testi;
    for (int i = 0; i < registro.count(); ++i)
        testi.append(registro.item(i)->text());
    return testi;
}

TEST(FinestraMenu, TheRegisterShowsNewLinesInOrderAfterAShortWait)
{
    MenuStandin menu;
    FinestraMenu finestra(menu);
    auto *registro = finestra.findChild<QListWidget *>();
    ASSERT_NE(nullptr, registro);

    for (const char *testo : {"Connetti(A)", "Utente()", "LeggiValore(DescAzie)"})
        Q_EMIT menu.server().eventoRegistrato(QString::fromLatin1(testo));
    EXPECT_EQ(0, registro->count()) << "each call would redraw the window";

    ASSERT_TRUE(sc_test::attendi([&] { return registro->count() == 3; }));
    EXPECT_EQ(QStringList({u"Connetti(A)"_s, u"Utente()"_s, u"LeggiValore(DescAzie)"_s}),
              righe(*registro));
}

TEST(FinestraMenu, TheRegisterKeepsItsLastLinesAcrossBatches)
{
    MenuStandin menu;
    FinestraMenu finestra(menu);
    auto *registro = finestra.findChild<QListWidget *>();
    ASSERT_NE(nullptr, registro);
    const int limite = FinestraMenu::RigheRegistro;

    // One batch of more lines than the register keeps, then a second one that pushes the first's
    // lines out.
    int n = 0;
    for (; n < limite + 250; ++n)
        Q_EMIT menu.server().eventoRegistrato(u"Utente() "_s + QString::number(n));
    ASSERT_TRUE(sc_test::attendi([&] { return registro->count() == limite; }));
    EXPECT_EQ(u"Utente() 250"_s, registro->item(0)->text());

    for (const int fine = n + 300; n < fine; ++n)
        Q_EMIT menu.server().eventoRegistrato(u"Utente() "_s + QString::number(n));
    ASSERT_TRUE(sc_test::attendi([&] {
        return registro->item(limite - 1)->text() == u"Utente() "_s + QString::number(n - 1);
    }));
    EXPECT_EQ(limite, registro->count());
    EXPECT_EQ(u"Utente() 550"_s, registro->item(0)->text());
}

// A credential that menu.ini holds is ignored: the window says so, naming the value, never
// showing it.
TEST(FinestraMenu, ACredentialInMenuIniIsShownToTheUser)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QFile ini(cartella.filePath(u"menu.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Valori]\nNomeDBAzie=ODBC;DSN=ditta;PWD=nascosta\n");
    ini.close();
    MenuStandin menu;
    QString errore;
    ASSERT_TRUE(menu.avvia(cartella.path(), cartella.filePath(u"s"_s), &errore))
        << qPrintable(errore);

    FinestraMenu finestra(menu);
    auto *registro = finestra.findChild<QListWidget *>();
    ASSERT_NE(nullptr, registro);

    ASSERT_TRUE(sc_test::attendi([&] { return registro->count() == 1; }));
    const QString riga = registro->item(0)->text();
    EXPECT_TRUE(riga.startsWith(u"Messaggio: Valore \"NomeDBAzie\" di \"menu.ini\" ignorato"_s))
        << qPrintable(riga);
    EXPECT_FALSE(riga.contains(u"nascosta"_s));
    auto *avviso = finestra.findChild<QMessageBox *>();
    ASSERT_NE(nullptr, avviso);
    EXPECT_TRUE(avviso->isVisible());
    EXPECT_EQ(riga.mid(QStringLiteral("Messaggio: ").size()), avviso->text());
}

// The connect text the docs recommend for segreti.ini holds the password: the window's
// "Database:" line shows it as the logs do, and no text of the window holds the password.
TEST(FinestraMenu, TheDatabaseLineHidesThePasswordOfTheConnectText)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString connessione = u"ODBC;Driver={PostgreSQL Unicode};Servername=localhost;"
                                "Port=5432;Database=orobica;UID=orobica;PWD=Pw-Segreta;"_s;
    QFile ini(cartella.filePath(u"menu.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Valori]\nDescAzie=Orobica\nNomeDBAzie=\n");
    ini.close();
    QFile segreti(cartella.filePath(u"segreti.ini"_s));
    ASSERT_TRUE(segreti.open(QIODevice::WriteOnly));
    segreti.write((u"[Segreti]\nNomeDBAzie="_s + connessione + u"\n"_s).toUtf8());
    segreti.close();
    ASSERT_TRUE(segreti.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    MenuStandin menu;
    QString errore;
    ASSERT_TRUE(menu.avvia(cartella.path(), cartella.filePath(u"s"_s), &errore))
        << qPrintable(errore);

    FinestraMenu finestra(menu);
    QStringList testi{finestra.windowTitle()};
    for (const QLabel *etichetta : finestra.findChildren<QLabel *>())
        testi << etichetta->text() << etichetta->toolTip();
    for (const QListWidget *lista : finestra.findChildren<QListWidget *>())
        testi << righe(*lista);
    EXPECT_TRUE(testi.contains(
        u"ODBC;Driver={PostgreSQL Unicode};Servername=localhost;Port=5432;Database=orobica;"
        "UID=orobica;PWD=****;"_s))
        << testi.join(u'\n').toStdString();
    EXPECT_FALSE(testi.join(u'\n').contains(u"Pw-Segreta"_s)) << testi.join(u'\n').toStdString();
}

// A long company name or a database in a deep folder does not widen the window past a
// 1024-pixel screen: each line shows its start and its end, and the whole text as its tooltip.
TEST(FinestraMenu, LongLinesFitTheScreen)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString azienda = u"Orobica Forniture Termoidrauliche"_s.repeated(8) + u" S.r.l."_s;
    const QString database =
        u"/srv/dati/"_s + u"archivio-aziende-lombardia/"_s.repeated(20) + u"orobica.sqlite"_s;
    QFile ini(cartella.filePath(u"menu.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        (u"[Valori]\nDescAzie="_s + azienda + u"\nNomeDBAzie="_s + database + u"\n"_s).toUtf8());
    ini.close();
    MenuStandin menu;
    QString errore;
    ASSERT_TRUE(menu.avvia(cartella.path(), cartella.filePath(u"s"_s), &errore))
        << qPrintable(errore);

    FinestraMenu finestra(menu);
    finestra.show();
    QCoreApplication::processEvents();

    EXPECT_LE(finestra.sizeHint().width(), 1024);
    EXPECT_LE(finestra.width(), 1024);
    for (const QString &intero : {azienda, database}) {
        SCOPED_TRACE(intero.toStdString());
        const QLabel *riga = nullptr;
        for (const QLabel *etichetta : finestra.findChildren<QLabel *>()) {
            if (etichetta->toolTip() == intero)
                riga = etichetta;
        }
        ASSERT_NE(nullptr, riga);
        EXPECT_LE(riga->width(), finestra.width());
        EXPECT_LT(riga->text().size(), intero.size());
        EXPECT_TRUE(riga->text().startsWith(intero.left(5))) << riga->text().toStdString();
        EXPECT_TRUE(riga->text().endsWith(intero.right(5))) << riga->text().toStdString();
    }
}

} // namespace
