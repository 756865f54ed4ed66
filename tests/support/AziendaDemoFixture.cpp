#include "support/AziendaDemoFixture.h"

#include "AziendaDemo.h"
#include "runtime/VbError.h"
#include "suite/ini/IniFile.h"
#include "support/FakeMenuClient.h"
#include "support/TestDb.h"

#include <QDir>

void sc_test::ApriAziendaDemo(const QString &cartella, FakeMenuClient &menu, GestDatabase &db)
{
    try {
        AziendaDemo::crea(cartella, false);
    } catch (const VbError &e) {
        ADD_FAILURE() << "demo company: " << e.description().toStdString();
    }
    UsaAziendaDemo(cartella, menu, db);
}

void sc_test::UsaAziendaDemo(const QString &cartella, FakeMenuClient &menu, GestDatabase &db,
                             const QString &nomeDb)
{
    const QDir dir(cartella);
    try {
        const QString sezione = QStringLiteral("Valori");
        const ini::IniFile file = ini::IniFile::load(dir.filePath(QStringLiteral("menu.ini")));
        for (const QString &nome : file.keyNames(sezione))
            menu.impostaValore(nome, file.rawValue(sezione, nome).value_or(QString()));
        menu.utente = file.rawValue(u"Menu", u"Utente").value_or(QString());
        Programma().NomeDbAzienda =
            nomeDb.isEmpty() ? dir.filePath(QStringLiteral("azienda.db")) : nomeDb;
        Programma().sIdDbAzienda = db.ApriDatabase(Programma().NomeDbAzienda);
    } catch (const VbError &e) {
        ADD_FAILURE() << "demo company: " << e.description().toStdString();
    }
    GestDatabase::installa(&db);
}

void sc_test::CaricaDatiDemo(TestDb &tdb)
{
    try {
        for (const QString &sql : AziendaDemo::istruzioniDati(QStringLiteral("company.sql")))
            tdb.esegui(sql);
    } catch (const VbError &e) {
        ADD_FAILURE() << "demo company: " << e.description().toStdString();
    }
}

AziendaDemoTest::AziendaDemoTest()
{
    sc_test::ApriAziendaDemo(cartella.path(), menu, db);
}

AziendaDemoTest::~AziendaDemoTest() = default;
