#ifdef SC_TEST_PROGRAMMA
#include "windows/finestreProgramma.h"
#endif

#ifdef SC_TEST_DISPLAY_X
#include "support/DisplayXProva.h"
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
#ifdef SC_TEST_DISPLAY_X
    // Tests of what only a real X server has: a private Xvfb, made before the application so
    // that it runs there; without one the tests run on the offscreen platform and skip with the
    // reason. Listing the tests needs no server.
    testing::InitGoogleTest(&argc, argv);
    DisplayXProva display;
    QString motivo;
    if (!GTEST_FLAG_GET(list_tests) && display.Avvia(motivo)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display.Nome().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!motivo.isEmpty())
            DisplayXProva::ImpostaMotivoAssenza(motivo);
    }
    QApplication app(argc, argv);
    InstallaGuardiaIncolla();
    InstallaFinestreProgramma();
    return RUN_ALL_TESTS();
#else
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
#endif
}
