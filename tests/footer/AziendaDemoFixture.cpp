#include "AziendaDemoFixture.h"

#include "AziendaDemo.h"
#include "runtime/VbError.h"

AziendaDemoTest::AziendaDemoTest()
{
    Programma() = StatoProgramma{};
    try {
        AziendaDemo::crea(cartella.path(), false);
        Programma().sIdDbAzienda = db.ApriDatabase(cartella.filePath(QStringLiteral("azienda.db")));
    } catch (const VbError &e) {
        ADD_FAILURE() << "demo company: " << e.description().toStdString();
    }
    GestDatabase::impostaGlobale(&db);
}

AziendaDemoTest::~AziendaDemoTest()
{
    GestDatabase::impostaGlobale(nullptr);
    Programma() = StatoProgramma{};
}
