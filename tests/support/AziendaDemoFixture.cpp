#include "support/AziendaDemoFixture.h"

#include "AziendaDemo.h"
#include "runtime/VbError.h"
#include "suite/ini/IniFile.h"
#include "support/FakeMenuClient.h"

#include <QDir>

void sc_test::ApriAziendaDemo(const QString &cartella, FakeMenuClient &menu, GestDatabase &db)
{
    const QDir dir(cartella);
    try {
        AziendaDemo::crea(cartella, false);
        const QString sezione = QStringLiteral("Valori");
        const ini::IniFile file = ini::IniFile::load(dir.filePath(QStringLiteral("menu.ini")));
        for (const QString &nome : file.keyNames(sezione))
            menu.impostaValore(nome, file.rawValue(sezione, nome).value_or(QString()));
        menu.utente = file.rawValue(u"Menu", u"Utente").value_or(QString());
        Programma().NomeDbAzienda = dir.filePath(QStringLiteral("azienda.db"));
        Programma().sIdDbAzienda = db.ApriDatabase(Programma().NomeDbAzienda);
    } catch (const VbError &e) {
        ADD_FAILURE() << "demo company: " << e.description().toStdString();
    }
    GestDatabase::installa(&db);
}

AziendaDemoTest::AziendaDemoTest()
{
    sc_test::ApriAziendaDemo(cartella.path(), menu, db);
}

AziendaDemoTest::~AziendaDemoTest() = default;
