// Test programs run headless with a QApplication, so widget tests and
// painting work everywhere.

#include "tests/support/TestMain.h"

#include "core/Globals.h"
#include "core/NumberConventions.h"
#include "core/ui/FocusRule.h"
#include "core/ui/WheelRule.h"
#include "core/ui/WindowSupport.h"
#include "tests/support/PrintServiceScope.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int RunTestMain(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt Multimedia through its FFmpeg backend, as the program uses it.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // A German desktop: Qt's default locale and the desktop's locale for
    // shown numbers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetDesktopLocale(QLocale(QLocale::German, QLocale::Germany));
    // Printouts go to PDF files, whatever printers the machine has.
    UseNoPrintService();
    QApplication app(argc, argv);
    // The program's rule of the mouse wheel, as every window of it has it.
    InstallWheelRule(app);
    // Every dialog shows its focus; Tab into radio buttons lands on the ticked one.
    InstallFocusRule(app);
    // A window's place is its frame's, framed yet or not.
    InstallWindowPlaceRule(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
