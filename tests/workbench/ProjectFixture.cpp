/*
 * Starts a main window for a test with the test components registered, and builds small circuits
 * on a board by code. SetUp gets the window from startWith, and TearDown stops a run still going
 * before it closes the window. A request for a file name takes the next of fileAnswers and is
 * noted in asked, so a test fills the one before it acts and checks the other afterwards.
 */
#include "tests/workbench/ProjectFixture.h"

#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "tests/support/TestComponents.h"

#include <QApplication>

void ProjectTest::SetUp()
{
    form = startWith();
}

void ProjectTest::TearDown()
{
    if (!form)
        return;
    if (SimulationRunning)
        form->SB_StopClick();
    // Queued before the close, which may ask about unsaved changes; No lets the window go.
    messages.queueAnswer(Msg::No);
    closeWindow(*form);
    form.reset();
}

std::unique_ptr<TForm1> ProjectTest::startWith(const QStringList& args, const std::function<void(TForm1&)>& beforeShow,
                                               const QString& program)
{
    TWorkbenchSetup setup;
    setup.ProgramFile = exe.file(program);
    setup.Arguments = args;
    setup.RegisterClasses = [] {
        registerCoreClasses(BoardObjectClasses());
        registerTestComponents(BoardObjectClasses());
    };
    auto f = std::make_unique<TForm1>(std::move(setup));
    f->SetAskFileName([this](TForm1::TFileDialogKind kind, const QString&) {
        asked.push_back(kind);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    });
    if (beforeShow)
        beforeShow(*f);
    f->FormShow();
    QApplication::setActiveWindow(f.get());
    return f;
}

void ProjectTest::wire(TPlatine& board, TIOBauteil& from, TIOBauteil& to, int input)
{
    const QPoint a(from.Output(0).X, from.Output(0).Y);
    const QPoint b(to.Input(input).X, to.Input(input).Y);
    // Halves the sum onto a multiple of 20: x 1030 and 1400 give 2430 / 40 = 60, times 20 is 1200.
    const int middle = (a.x() + b.x()) / 40 * 20;
    board.AddDrawnWire(a, QPoint(middle, a.y()));
    board.AddDrawnWire(QPoint(middle, a.y()), QPoint(middle, b.y()));
    board.AddDrawnWire(QPoint(middle, b.y()), b);
}

void ProjectTest::buildCircuit(TPlatine& board, int x, int y)
{
    auto source = std::make_unique<TTestConst>();
    source->X = x;
    source->Y = y;
    source->Value = 3.5L;
    source->LayoutPins();
    TTestConst& k = board.Insert(std::move(source));
    auto gate = std::make_unique<TTestAnd>();
    gate->X = x + 400;
    gate->Y = y;
    gate->LayoutPins();
    TTestAnd& g = board.Insert(std::move(gate));
    wire(board, k, g, 0);
    board.SelectAll(false);
}
