#include "tests/workbench/WorkbenchFixture.h"

#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/Globals.h"
#include "core/ui/PlatineView.h"
#include "workbench/MacroPages.h"
#include "workbench/LibraryCategories.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

WorkbenchTest::WorkbenchTest()
{
    // An installed program has its library files; here they hold no
    // samples unless a test writes its own.
    for (int c = 0; c < kCategoryCount; ++c)
        writeTestFile(exe.file(QStringLiteral("QXE_BIBO/") + CategoryFile(c)), {});
}

WorkbenchTest::~WorkbenchTest()
{
    // The globals the main window sets for the whole program.
    Language = 0;
    QLocale::setDefault(m_locale);
    RunTimeMode = false;
    SimulationRunning = false;
    ComponentHintsOn = true;
    ProjectFolder.clear();
    ProjectFileName.clear();
}

std::unique_ptr<TForm1> WorkbenchTest::start(const QString& name, const QStringList& args,
                                             const std::function<void(TForm1&)>& beforeShow)
{
    TWorkbenchSetup setup;
    setup.ProgramFile = exe.file(name);
    setup.Arguments = args;
    setup.RegisterClasses = [] { registerCoreClasses(BoardObjectClasses()); };
    AddWorkbenchServices(setup.Services);
    if (moreServices)
        moreServices(setup.Services);
    auto form = std::make_unique<TForm1>(std::move(setup));
    // No test may block on a file dialog: every one is cancelled.
    form->SetAskFileName([](TForm1::TFileDialogKind, const QString&) { return QString(); });
    if (beforeShow)
        beforeShow(*form);
    form->FormShow();
    return form;
}

bool WorkbenchTest::closeWindow(TForm1& form)
{
    const bool closed = form.close();
    // Closing the main window ends the program's event loop, and Qt keeps
    // that request until an application loop runs: without one, every later
    // modal dialog of the test program would return at once.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return closed;
}

namespace {

void typeToMainWindow(TForm1& form, Qt::Key key)
{
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, key);
    // The event loop turns before the user's next action.
    QCoreApplication::processEvents();
}

} // namespace

void WorkbenchTest::startAsUser(TForm1& form)
{
    typeToMainWindow(form, Qt::Key_F9);
}

void WorkbenchTest::stopAsUser(TForm1& form)
{
    typeToMainWindow(form, Qt::Key_Escape);
}

void MainWindowBoardTest::SetUp()
{
    form = start();
    QApplication::setActiveWindow(form.get());
    board = form->RootBoard();
    ASSERT_NE(board, nullptr);
}

void MainWindowBoardTest::TearDown()
{
    closeWindow(*form);
    form.reset();
}

void MainWindowBoardTest::boardMouse(QEvent::Type type, Qt::MouseButtons held, QPoint at)
{
    TPlatineView& view = form->Pages().View();
    const QPoint pixel = board->BoardToScreen(at) - board->Scroll();
    QMouseEvent e(type, QPointF(pixel), QPointF(view.mapToGlobal(pixel)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

void MainWindowBoardTest::doubleClickBoard(QPoint at)
{
    boardMouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
    boardMouse(QEvent::MouseButtonRelease, Qt::NoButton, at);
    boardMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    boardMouse(QEvent::MouseButtonRelease, Qt::NoButton, at);
    QCoreApplication::processEvents();
}

void WorkbenchTest::setLanguage(int index)
{
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("SPRACHE.INI")),
                              QStringLiteral("[Sprache]\r\nSprache=%1\r\n").arg(index).toLatin1()));
}

