#pragma once
// A main window started in a temporary program folder, as the program
// block starts it: creation, then FormShow.

#include "tests/support/TestSupport.h"
#include "workbench/Main.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

class WorkbenchTest : public ::testing::Test {
protected:
    WorkbenchTest();
    ~WorkbenchTest() override;

    // Creates the main window for the program file `name` in the folder
    // and runs FormShow.
    std::unique_ptr<TForm1> start(const QString& name = QStringLiteral("quendrix40"), const QStringList& args = {});
    // Closes the window as its close button does; true when it closed.
    static bool closeWindow(TForm1& form);

    QString settingsFile() const { return exe.file(QStringLiteral("Settings/QXCONF.INI")); }
    void setLanguage(int index);

    TempExeFolder exe;
    RecordingMessages messages;
};

// Records the help pages the program hands to the desktop instead of
// opening them.
class HelpPages : public QObject {
    Q_OBJECT
public:
    HelpPages();
    ~HelpPages() override;
    QStringList opened;  // file names
public slots:
    void open(const QUrl& url);
};
