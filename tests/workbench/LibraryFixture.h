#pragma once
// A main window whose program folder holds the generated component library.

#include "tests/workbench/WorkbenchFixture.h"

class LibraryWindowTest : public WorkbenchTest {
protected:
    // Registers the library's classes and writes the library into the
    // program folder's QXE_BIBO.
    void SetUp() override;
    // The main window, shown, with the first category.
    std::unique_ptr<TForm1> startWithLibrary();
    // Closes the window without saving what the board holds.
    void closeWithoutSaving(TForm1& form);
    QString libraryFile(const QString& name) const { return exe.file(QStringLiteral("QXE_BIBO/") + name); }
    // A macro file: one macro pin component per label, an AND gate.
    static void writeMacroFile(const QString& path, const QStringList& pinLabels);
    // A library file of hardware samples, one per interface class (each
    // registered in HardwareInterfaceClasses()).
    static void writeHardwareLibrary(const QString& path, const QStringList& interfaceClasses);
};
