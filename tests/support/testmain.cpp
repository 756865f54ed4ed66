#ifdef SC_TEST_PROGRAMMA
#include "windows/finestreProgramma.h"
#endif

#ifdef SC_TEST_GUI
#include "ui_common/guardiaIncolla.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifdef SC_TEST_GUI
    // Window tests run on the offscreen platform, also when the build lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program and the stand-in do, before any window.
    InstallaGuardiaIncolla();
#ifdef SC_TEST_PROGRAMMA
    InstallaFinestreProgramma();
#endif
#else
    QCoreApplication app(argc, argv);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
