#include "support/AmbienteStampa.h"

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"

#include <gtest/gtest.h>

namespace sc_test {

AmbienteStampa::AmbienteStampa(GestDatabase *gestore)
    : m_winIniPrima(qgetenv("SC_WIN_INI"))
{
    qputenv("SC_WIN_INI", m_cartella.filePath(QStringLiteral("win.ini")).toLocal8Bit());
    sistema.code.append({QStringLiteral("Laser"), true, true, QStringLiteral("HP LaserJet"),
                         QStringLiteral("ipp://srv/printers/laser")});
    if (gestore == nullptr) {
        gestore = &m_proprio;
        m_installatoPrima = GestDatabase::installa(gestore);
        m_installato = true;
    }
    try {
        Programma().sIdDbMenu = gestore->ApriDatabase(menuDb.percorso());
    } catch (const VbError &e) {
        ADD_FAILURE() << e.what();
    }
}

AmbienteStampa::~AmbienteStampa()
{
    if (m_installato)
        GestDatabase::installa(m_installatoPrima);
    if (m_winIniPrima.isEmpty())
        qunsetenv("SC_WIN_INI");
    else
        qputenv("SC_WIN_INI", m_winIniPrima);
}

} // namespace sc_test
