#pragma once

#include "suite/db/GestDatabase.h"
#include "support/FakeSistemaStampanti.h"
#include "support/TestDb.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace sc_test {

/// What a print window needs to load, as the start-up leaves it: a printing system whose default
/// queue is "Laser", the program's WIN.INI in a temporary folder (SC_WIN_INI) and a menu database
/// open as the program's (sIdDbMenu) in the given database manager, or in one of its own that it
/// installs for its lifetime. Everything is put back as it was on destruction.
class AmbienteStampa final
{
public:
    explicit AmbienteStampa(GestDatabase *gestore = nullptr);
    ~AmbienteStampa();
    AmbienteStampa(const AmbienteStampa &) = delete;
    AmbienteStampa &operator=(const AmbienteStampa &) = delete;

    FakeSistemaStampanti sistema;
    TestDb menuDb{TestDb::Tipo::Menu};

private:
    QTemporaryDir m_cartella;
    GestDatabase m_proprio;
    GestDatabase *m_installatoPrima = nullptr;
    bool m_installato = false;
    QByteArray m_winIniPrima;
};

} // namespace sc_test
