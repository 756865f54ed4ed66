#include "support/support.h"

#include <QDir>
#include <QProcessEnvironment>

QString sc_test::testDataDir()
{
    const QString dir = qEnvironmentVariable("SC_TEST_DATA");
    return dir.isEmpty() ? QDir::currentPath() : dir;
}
