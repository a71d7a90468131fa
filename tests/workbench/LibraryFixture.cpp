/*
 * Gives window tests a component library to work with and writes the files they load. SetUp
 * registers the program's classes and builds the library file in the program folder, which
 * GoogleTest does before each test body, so the file is there when startWithLibrary opens the main
 * window. The two write helpers fill a board in memory and store it as a macro or a hardware
 * library.
 */
#include "tests/workbench/LibraryFixture.h"

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/HardwareSeam.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "tools/make_library/LibraryContent.h"
#include "core/ProjectFile.h"

#include <QApplication>

void LibraryWindowTest::SetUp()
{
    RegisterProgramClasses();
    QString error;
    ASSERT_TRUE(MakeLibrary(exe.file(QStringLiteral("QXE_BIBO")), &error)) << error.toStdString();
}

std::unique_ptr<TForm1> LibraryWindowTest::startWithLibrary()
{
    auto form = start();
    // No test saves through a file dialog.
    form->SetAskFileName([](TForm1::TFileDialogKind, const QString&) { return QString(); });
    QApplication::setActiveWindow(form.get());
    return form;
}

// Puts one pin per label on the board, in list order, and then one AND gate, so two labels give
// three objects. The file holds the project header, the objects and the decorations, in that
// order.
void LibraryWindowTest::writeMacroFile(const QString& path, const QStringList& pinLabels)
{
    TPlatine board;
    for (const QString& label : pinLabels) {
        auto pin = std::make_unique<TBTPin>();
        pin->SetLabel(label);
        board.Insert(std::move(pin));
    }
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTAnd")));
    ByteStream stream(true);
    StreamWriter w(stream);
    WriteProjectHeader(w);
    board.WriteObjects(stream, w, false);
    TDesignStandIn design;
    design.SaveDecorations(w);
    ASSERT_TRUE(writeTestFile(path, stream.data()));
}

void LibraryWindowTest::writeHardwareLibrary(const QString& path, const QStringList& interfaceClasses)
{
    TPlatine board;
    for (const QString& name : interfaceClasses) {
        std::unique_ptr<TIOBauteil> sample = CreateHardwareComponent(name);
        // A failed ASSERT leaves only this helper, before the file is written; the calling test
        // carries on unless it checks for the failure itself.
        ASSERT_NE(sample, nullptr) << name.toStdString();
        board.InsertObject(std::move(sample));
    }
    ASSERT_TRUE(WriteLibraryFile(path, board));
}

void LibraryWindowTest::closeWithoutSaving(TForm1& form)
{
    // The answer has to be queued before the window closes, and only a root board with objects on
    // it gets one.
    if (form.RootBoard() && form.RootBoard()->ObjectCount() > 0)
        messages.queueAnswer(Msg::No);
    closeWindow(form);
}
