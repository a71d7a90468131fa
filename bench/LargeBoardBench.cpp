// Large boards of AND gates (5,000, 20,000 and 40,000): building them by
// insertion, loading them as a project, and rejecting the project when its
// file is cut to 90 % of its bytes ("The file is incomplete ..."), the time
// to the error beside the time to read the intact file. Per component, so
// that linear growth shows as flat figures.
// DrawWire/N: drawing one wire with the wire tool's operation
// (TPlatine::AddDrawnWire: the wire is joined to what it touches, merged
// and split) on a board of N such gates (1,000, 5,000, 20,000), from a
// gate's output down by 40 units, where it meets the wire to the
// neighbour; beside DrawWireFloor, the same on a board of 10 gates.
//
// MovePress/N, MoveStep/N, MoveRelease/N: moving one wired gate with the
// mouse in the program: its main window (with its front panel window) shows
// the project of N such gates (1,000, 5,000, 20,000) in select mode at the
// default zoom, the mouse events reach the board's widget and each phase
// ends when the program has handled what it posted (the repaint of the
// widget): the press that grips the gate, each of the two steps of a grid
// step to the right (the first one detaches the gate from its wires), and
// the release that lays the rubber bands as wires and joins them, after
// which the main window's commands follow the board (the command table's
// rules). The next move takes the gate back. Beside each, the same move of
// the same gate on a board of only its neighbours (nine gates:
// MovePressFloor, ...), timed next to it. Each figure has the machine's
// load (over the last minute) beside it. The program's files are those
// beside the built program; a question whether to save the circuit is
// answered No.
//
// The gates stand in a square grid 300 board units apart, each with its
// two inputs wired to the output of its left neighbour (the first of each
// row open). The board built is checked once, prepared, before anything is
// timed: a board that is not that circuit is refused.

#include "app/Families.h"
#include "bench/GateMix.h"
#include "components/digital/Bt_And.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/PanelRecord.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/Messages.h"
#include "core/PanelWindow.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "frontpanel/window/Frontplatte.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/Main.h"
#include "workbench/MacroPages.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr int kPitch = 300;

int perRow(int gates)
{
    return int(std::ceil(std::sqrt(double(gates))));
}

// The gates in the grid with their wires; returns them.
std::vector<TIOBauteil*> buildGates(TPlatine& board, int gates)
{
    const int row = perRow(gates);
    std::vector<TIOBauteil*> made;
    for (int i = 0; i < gates; ++i) {
        auto g = std::make_unique<TBTAnd>();
        g->X = 100 + (i % row) * kPitch;
        g->Y = 100 + (i / row) * kPitch;
        g->LayoutPins();
        TIOBauteil& gate = board.Insert(std::move(g));
        if (i % row != 0) {
            // Through a corner halfway between the neighbours.
            const TBauteilPin& from = made.back()->Output(0);
            const int mid = (from.X + gate.Input(0).X) / 2;
            board.AddWire(QPoint(from.X, from.Y), QPoint(mid, from.Y));
            for (const TBauteilPin& to : gate.Inputs()) {
                board.AddWire(QPoint(mid, std::min(from.Y, to.Y)), QPoint(mid, std::max(from.Y, to.Y)));
                board.AddWire(QPoint(mid, to.Y), QPoint(to.X, to.Y));
            }
        }
        made.push_back(&gate);
    }
    return made;
}

// What a board of that many gates is not, prepared; empty when it is
// the circuit described.
const std::string& faultOf(int gates)
{
    static std::map<int, std::string> checked;
    auto it = checked.find(gates);
    if (it == checked.end()) {
        TPlatine board;
        const std::vector<TIOBauteil*> made = buildGates(board, gates);
        std::vector<std::vector<int>> src(made.size());
        for (size_t i = 0; i < made.size(); ++i)
            src[i].assign(2, i % size_t(perRow(gates)) ? int(i) - 1 : -1);
        board.PrepareSimulation();
        it = checked.emplace(gates, CheckPreparedGates(board, gates, made, src)).first;
        board.StopAll();
    }
    return it->second;
}

bool refused(benchmark::State& state, int gates)
{
    const std::string& fault = faultOf(gates);
    if (fault.empty())
        return false;
    state.SkipWithError(("not the circuit described: " + fault).c_str());
    return true;
}

const QByteArray& projectOf(int gates)
{
    static std::map<int, QByteArray> made;
    auto it = made.find(gates);
    if (it == made.end()) {
        TPlatine board;
        buildGates(board, gates);
        std::unique_ptr<TDesign> design = CreateDesign();
        const TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
        it = made.emplace(gates, WriteProjectStream({board, *design, record})).first;
    }
    return it->second;
}

void perComponent(benchmark::State& state, int gates)
{
    state.counters["components"] = gates;
    state.counters["ns_per_component"] =
        benchmark::Counter(double(gates) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Building the board gate by gate (each numbered as it comes). The boards
// are freed after the measurement: allocating among the pieces of a board
// just freed costs glibc's allocator more than the insertion itself.
void Insert(benchmark::State& state)
{
    const int gates = int(state.range(0));
    if (refused(state, gates))
        return;
    std::vector<std::unique_ptr<TPlatine>> built;
    for (auto _ : state) {
        built.push_back(std::make_unique<TPlatine>());
        buildGates(*built.back(), gates);
    }
    perComponent(state, gates);
}

// Reading the project into a fresh board (and freeing it).
void Load(benchmark::State& state)
{
    const int gates = int(state.range(0));
    if (refused(state, gates))
        return;
    const QByteArray& bytes = projectOf(gates);
    TProjectReader reader;
    int objects = 0;
    for (auto _ : state) {
        TProjectContents contents = reader.Read(bytes);
        objects = contents.Board->ObjectCount();
    }
    perComponent(state, gates);
    state.counters["objects"] = objects;
}

// The same project cut to 90 % of its bytes: the time until the error.
void RejectCut(benchmark::State& state)
{
    const int gates = int(state.range(0));
    if (refused(state, gates))
        return;
    const QByteArray bytes = projectOf(gates).left(projectOf(gates).size() * 9 / 10);
    TProjectReader reader;
    int errors = 0;
    for (auto _ : state) {
        try {
            reader.Read(bytes);
        } catch (const StreamError&) {
            ++errors;
        }
    }
    if (errors != state.iterations())
        state.SkipWithError("the cut project was read");
    perComponent(state, gates);
}

// One wire drawn per repetition, at another gate each time.
void drawWires(benchmark::State& state, int gates)
{
    if (refused(state, gates))
        return;
    TPlatine board;
    const std::vector<TIOBauteil*> made = buildGates(board, gates);
    // The index is built once, as the first paint would.
    board.ObjectsIn(TRect{0, 0, 10, 10});
    size_t next = 0;
    for (auto _ : state) {
        const TBauteilPin& out = made[(next * 7919) % made.size()]->Output(0);
        ++next;
        board.AddDrawnWire(QPoint(out.X, out.Y), QPoint(out.X, out.Y + 40));
    }
    state.counters["gates"] = gates;
}

void DrawWire(benchmark::State& state) { drawWires(state, int(state.range(0))); }
void DrawWireFloor(benchmark::State& state) { drawWires(state, 10); }
BENCHMARK(DrawWire)->Arg(1000)->Arg(5000)->Arg(20000)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawWireFloor)->Iterations(400)->Unit(benchmark::kMicrosecond);

// Every question of the program (whether to save the circuit before the
// next project is loaded) is answered No.
class AnswerNo final : public MessageService {
public:
    int show(const QString&, const QString&, Msg::Icon, Msg::Buttons) override { return Msg::No; }
};

// The program's main window and front panel window as the program makes
// them, beside the built program (its settings and library files), showing
// the project of a board of gates at the default zoom around the gate that
// moves (the second of the second row: wired from its left neighbour,
// wiring its right one), and the direction of the next move.
class MoveProgram {
public:
    MoveProgram()
    {
        MessageService::install(&m_answers);
        TWorkbenchSetup setup;
        setup.ProgramFile = QStringLiteral(QX_PROGRAM_FILE);
        AddWorkbenchServices(setup.Services);
        m_form = std::make_unique<TForm1>(std::move(setup));
        m_form->SetFrontPanel(&m_panel);
        SetFrontPanelWindow(&m_panel);
        m_form->FormShow();
    }
    ~MoveProgram()
    {
        SetFrontPanelWindow(nullptr);
        m_form->SetFrontPanel(nullptr);
        m_form.reset();
        MessageService::install(nullptr);
    }

    // The project of that many gates loaded (once in turn) and shown; false
    // when the program refused it.
    bool Show(int gates)
    {
        if (gates == m_gates)
            return true;
        m_gates = -1;
        const QString file = m_folder.filePath(QStringLiteral("gates%1.prj").arg(gates));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(projectOf(gates)) != projectOf(gates).size())
            return false;
        out.close();
        if (!m_form->LoadProject(file))
            return false;
        TPlatine& board = Board();
        Gate = nullptr;
        int n = 0;
        for (const auto& o : board.Objects())
            if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && n++ == perRow(gates) + 1)
                Gate = c;
        if (!Gate)
            return false;
        board.SetZoom(kDefaultZoom);
        // Scrolled as the user scrolls: the gate in the middle of the view.
        const QPoint at = board.BoardToScreen(QPoint(Gate->X, Gate->Y));
        const QSize client = View().ClientSize();
        View().ScrollBox()->horizontalScrollBar()->setValue(at.x() - client.width() / 2);
        View().ScrollBox()->verticalScrollBar()->setValue(at.y() - client.height() / 2);
        QCoreApplication::processEvents();
        m_gates = gates;
        return true;
    }
    TPlatine& Board() const { return *m_form->CurrentBoard(); }
    TPlatineView& View() const { return m_form->Pages().View(); }
    // The mouse event reaches the board's widget, and the program handles
    // what it posted (the repaint) before the next one.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pixel)
    {
        QMouseEvent e(type, QPointF(pixel), QPointF(View().mapToGlobal(pixel)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&View(), &e);
        QCoreApplication::processEvents();
    }

    TIOBauteil* Gate = nullptr;
    int Direction = 1;

private:
    AnswerNo m_answers;
    TFrontplatte m_panel;
    std::unique_ptr<TForm1> m_form;
    QTemporaryDir m_folder;
    int m_gates = -1;
};

std::unique_ptr<MoveProgram> g_program;

enum class MovePhase { Press, Step, Release };
constexpr int kMoveSteps = 2;

// One move of the gate, timing the phase (a step: their mean).
void moveGate(benchmark::State& state, int gates, MovePhase phase)
{
    if (refused(state, gates))
        return;
    if (!g_program)
        g_program = std::make_unique<MoveProgram>();
    MoveProgram& m = *g_program;
    if (!m.Show(gates)) {
        state.SkipWithError("the program did not show the project");
        return;
    }
    TPlatine& board = m.Board();
    using Clock = std::chrono::steady_clock;
    const int objects = board.ObjectCount();
    for (auto _ : state) {
        const TRect body = m.Gate->Body();
        const QPoint grip((body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2);
        const QPoint step(board.Grid * m.Direction, 0);
        m.Direction = -m.Direction;
        auto t0 = Clock::now();
        m.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, board.BoardToScreen(grip));
        auto t1 = Clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        double steps = 0;
        for (int k = 1; k <= kMoveSteps; ++k) {
            t0 = Clock::now();
            m.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, board.BoardToScreen(grip + step * k));
            t1 = Clock::now();
            steps += std::chrono::duration<double>(t1 - t0).count();
        }
        t0 = Clock::now();
        m.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, board.BoardToScreen(grip + step * kMoveSteps));
        t1 = Clock::now();
        if (phase == MovePhase::Step)
            seconds = steps / kMoveSteps;
        else if (phase == MovePhase::Release)
            seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        if (m.Gate->Body().Left != body.Left + step.x() * kMoveSteps) {
            state.SkipWithError("the gate did not move");
            break;
        }
    }
    state.counters["objects"] = objects;
    state.counters["objects_after"] = board.ObjectCount();
    // The machine's load over the last minute, beside each figure.
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        state.counters["load"] = load;
}

constexpr int kNeighbours = 9;

void MovePress(benchmark::State& state) { moveGate(state, int(state.range(0)), MovePhase::Press); }
void MoveStep(benchmark::State& state) { moveGate(state, int(state.range(0)), MovePhase::Step); }
void MoveRelease(benchmark::State& state) { moveGate(state, int(state.range(0)), MovePhase::Release); }
// The same move on the board of the gate and its neighbours alone.
void MovePressFloor(benchmark::State& state) { moveGate(state, kNeighbours, MovePhase::Press); }
void MoveStepFloor(benchmark::State& state) { moveGate(state, kNeighbours, MovePhase::Step); }
void MoveReleaseFloor(benchmark::State& state) { moveGate(state, kNeighbours, MovePhase::Release); }

void moveSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);
}
void moveFloor(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);
}
BENCHMARK(MovePress)->Apply(moveSizes);
BENCHMARK(MovePressFloor)->Apply(moveFloor);
BENCHMARK(MoveStep)->Apply(moveSizes);
BENCHMARK(MoveStepFloor)->Apply(moveFloor);
BENCHMARK(MoveRelease)->Apply(moveSizes);
BENCHMARK(MoveReleaseFloor)->Apply(moveFloor);

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(Insert)->Apply(sizes);
BENCHMARK(Load)->Apply(sizes);
BENCHMARK(RejectCut)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ChooseFastEventDispatcher();
    QApplication app(argc, argv);
    // The offscreen platform cannot confine the mouse to the view nor size
    // and raise windows: no need to say so at every press and every load.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, text);
        });
    RegisterProgramClasses(InstallFamilies);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}
