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
// Move/N: moving one wired gate with the mouse in the program: its main
// window (with its front panel window) shows the project of N such gates
// (1,000, 5,000, 20,000) in select mode, zoomed in five wheel steps over the
// gate from the whole board of 20,000 gates as the program shows it after
// loading; the mouse events go through the application to the board's
// widget: the press that grips the gate, ten drag steps of 4 pixels to and
// fro about where it was (the first one, half as long, detaches the gate
// from its wires) and the release half a step to the side, which lays the
// rubber bands as wires and joins them. After each action the
// program runs its event loop for a settling time (250 ms, QX_SETTLE_MS)
// in which it does what the action posted, queued or timed: the command
// table's rules after the selection changed, the hint, the status texts,
// the repaints. Each phase counts the main thread's CPU time of the action
// and its settling, less that of the same time without an action just
// before the press (idle_ms): press_ms, step_ms (the mean of a step),
// release_ms; and without the settling time, until what the event posted
// is done: press_handled_ms, ... (While the button is held the board's
// auto-scroll timer ticks 50 times a second: the settled figures of the
// press and the steps count its ticks within the settling time.) The next move takes the gate back. Beside it, MoveFloor: the
// same move of the same gate at the same zoom on a board of only its
// neighbours (nine gates), timed next to it. Each figure has the machine's
// load (over the last minute) beside it. The program's files are those
// beside the built program; a question whether to save the circuit is
// answered No.
//
// Copy/N: Ctrl+C of the whole board of N such gates in the same program,
// and the picture another program asks for afterwards,
// beside the save of the same project (see Copy below).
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

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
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
// the project of a board of gates zoomed in five steps from the view the
// program shows after loading the board of the most gates, around the gate
// that moves (the second of the second row: wired from its left neighbour,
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
        if (m_zoom == 0 && gates != kMostGates && !Show(kMostGates))
            return false;
        m_gates = -1;
        const QString file = m_folder.filePath(QStringLiteral("gates%1.prj").arg(gates));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(projectOf(gates)) != projectOf(gates).size())
            return false;
        out.close();
        if (!m_form->LoadProject(file))
            return false;
        QCoreApplication::processEvents();
        TPlatine& board = Board();
        Gate = nullptr;
        int n = 0;
        for (const auto& o : board.Objects())
            if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && n++ == perRow(gates) + 1)
                Gate = c;
        if (!Gate)
            return false;
        if (m_zoom == 0) {
            // Five turns of the wheel over the gate, from the whole board.
            for (int i = 0; i < 5; ++i)
                board.ZoomStep(true, board.BoardToScreen(QPoint(Gate->X, Gate->Y)));
            m_zoom = board.Zoom();
        }
        board.SetZoom(m_zoom);
        // Scrolled as the user scrolls: the gate in the middle of the view.
        const QPoint at = board.BoardToScreen(QPoint(Gate->X, Gate->Y));
        const QSize client = View().ClientSize();
        View().ScrollBox()->horizontalScrollBar()->setValue(at.x() - client.width() / 2);
        View().ScrollBox()->verticalScrollBar()->setValue(at.y() - client.height() / 2);
        Settle();
        m_gates = gates;
        return true;
    }
    TPlatine& Board() const { return *m_form->CurrentBoard(); }
    TForm1& Form() const { return *m_form; }
    QString Folder(const QString& name) const { return m_folder.filePath(name); }
    TPlatineView& View() const { return m_form->Pages().View(); }

    // The main thread's CPU time so far, in seconds.
    static double Cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    // The program runs its event loop for the settling time: what the last
    // action posted, queued or timed (command states, hint, status texts,
    // repaints of the windows) is done within it.
    static void Settle()
    {
        QEventLoop loop;
        QTimer::singleShot(SettleMs(), &loop, &QEventLoop::quit);
        loop.exec();
    }
    static int SettleMs()
    {
        static const int ms = qEnvironmentVariableIsSet("QX_SETTLE_MS") ? qEnvironmentVariableIntValue("QX_SETTLE_MS") : 250;
        return ms;
    }
    // The mouse event reaches the board's widget through the application
    // (the main window's event filters first), and the program settles: the
    // main thread's CPU time of both. Handled: until what the event posted
    // is done, without waiting for timers.
    struct Spent {
        double Handled = 0;
        double Settled = 0;
    };
    Spent Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pixel)
    {
        const double t0 = Cpu();
        QMouseEvent e(type, QPointF(pixel), QPointF(View().mapToGlobal(pixel)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&View(), &e);
        QCoreApplication::processEvents();
        const double t1 = Cpu();
        Settle();
        return {t1 - t0, Cpu() - t0};
    }
    // The same settling time without an action.
    double Idle()
    {
        const double t0 = Cpu();
        Settle();
        return Cpu() - t0;
    }

    static constexpr int kMostGates = 20000;
    TIOBauteil* Gate = nullptr;
    int Direction = 1;

private:
    AnswerNo m_answers;
    TFrontplatte m_panel;
    std::unique_ptr<TForm1> m_form;
    QTemporaryDir m_folder;
    int m_gates = -1;
    double m_zoom = 0;
};

std::unique_ptr<MoveProgram> g_program;

// The drag: this many steps of so many pixels to and fro about where the
// gate was, starting with half a step to the side: it ends half a step to
// the other side, within the gap between the gate's wiring and its
// neighbours'.
constexpr int kMoveSteps = 10;
constexpr int kStepPixels = 4;

// The machine's load over the last minute (/proc/loadavg), beside each figure.
void addLoad(benchmark::State& state)
{
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        state.counters["load"] = load;
}

// The program showing a project of `gates` gates; null (the run marked
// skipped) when the machine refuses the size or the program cannot show it.
MoveProgram* shownProgram(benchmark::State& state, int gates)
{
    if (refused(state, gates))
        return nullptr;
    if (!g_program)
        g_program = std::make_unique<MoveProgram>();
    if (!g_program->Show(gates)) {
        state.SkipWithError("the program did not show the project");
        return nullptr;
    }
    return g_program.get();
}

// Moves of the gate: press, the drag steps, release, each with the time
// the program takes to settle after it, less the same time without an
// action just before the press. The iteration time is the whole move; the
// counters give the phases in milliseconds (a step: their mean).
void moveGate(benchmark::State& state, int gates)
{
    MoveProgram* shown = shownProgram(state, gates);
    if (!shown)
        return;
    MoveProgram& m = *shown;
    TPlatine& board = m.Board();
    const int objects = board.ObjectCount();
    double press = 0, step = 0, release = 0, idle = 0;
    double pressHandled = 0, stepHandled = 0, releaseHandled = 0;
    for (auto _ : state) {
        const TRect body = m.Gate->Body();
        const QPoint grip = board.BoardToScreen(QPoint((body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2));
        // The odd steps end half a step to one side, the even ones to the other.
        const QPoint side(kStepPixels / 2 * m.Direction, 0);
        m.Direction = -m.Direction;
        const double quiet = m.Idle();
        idle += quiet;
        const MoveProgram::Spent pressed = m.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grip);
        const double p = pressed.Settled - quiet;
        double s = 0;
        for (int k = 1; k <= kMoveSteps; ++k) {
            const MoveProgram::Spent stepped =
                m.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grip + side * (k % 2 ? 1 : -1));
            s += stepped.Settled - quiet;
            stepHandled += stepped.Handled / kMoveSteps;
        }
        const MoveProgram::Spent released = m.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                                                    grip + side * (kMoveSteps % 2 ? 1 : -1));
        const double r = released.Settled - quiet;
        press += p;
        step += s / kMoveSteps;
        release += r;
        pressHandled += pressed.Handled;
        releaseHandled += released.Handled;
        state.SetIterationTime(std::max(0.0, p + s + r));
        if (m.Gate->Body().Left == body.Left) {
            state.SkipWithError("the gate did not move");
            break;
        }
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations())) / 1000;
    state.counters["press_ms"] = press / n;
    state.counters["step_ms"] = step / n;
    state.counters["release_ms"] = release / n;
    state.counters["idle_ms"] = idle / n;
    state.counters["press_handled_ms"] = pressHandled / n;
    state.counters["step_handled_ms"] = stepHandled / n;
    state.counters["release_handled_ms"] = releaseHandled / n;
    state.counters["objects"] = objects;
    state.counters["objects_after"] = board.ObjectCount();
    addLoad(state);
}

constexpr int kNeighbours = 9;

void Move(benchmark::State& state) { moveGate(state, int(state.range(0))); }
// The same move on the board of the gate and its neighbours alone.
void MoveFloor(benchmark::State& state) { moveGate(state, kNeighbours); }

BENCHMARK(Move)->Arg(1000)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(MoveFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// Copy/N: copying the whole board of N gates (1,000 to 20,000) in the
// program shown as for Move: Ctrl+C's command with everything selected
// (the copy stream, the selection's look and the system clipboard) until
// what it posted is done; then, as another program asks for it, the
// clipboard's picture (made on that first request); beside them, in the
// same iteration, saving the same project to a file as Ctrl+S does. The
// iteration time is the copy's; the counters give all three in
// milliseconds of the main thread's CPU time, the copy's and the picture's
// cost in saves (copy_per_save, picture_per_save), which stay flat when
// they grow with the board as the save does, and the picture's size
// (picture_kb).
void Copy(benchmark::State& state)
{
    const int gates = int(state.range(0));
    MoveProgram* shown = shownProgram(state, gates);
    if (!shown)
        return;
    MoveProgram& m = *shown;
    TPlatine& board = m.Board();
    board.SelectAll(true);
    MoveProgram::Settle();
    QAction* copy = m.Form().findChild<QAction*>(QStringLiteral("Kopieren1"));
    const QString file = m.Folder(QStringLiteral("saved.prj"));
    if (!copy) {
        state.SkipWithError("the program has no copy command");
        return;
    }
    double copied = 0, pictured = 0, saved = 0;
    qsizetype pictureBytes = 0;
    for (auto _ : state) {
        const double t0 = MoveProgram::Cpu();
        copy->trigger();
        QCoreApplication::processEvents();
        const double t1 = MoveProgram::Cpu();
        const QMimeData* copiedData = QGuiApplication::clipboard()->mimeData();
        pictureBytes = copiedData ? copiedData->data(QStringLiteral("image/svg+xml")).size() : 0;
        const double t2 = MoveProgram::Cpu();
        if (pictureBytes == 0) {
            state.SkipWithError("the copy put no picture on the clipboard");
            break;
        }
        if (!m.Form().SaveProject(file)) {
            state.SkipWithError("the project was not saved");
            break;
        }
        const double t3 = MoveProgram::Cpu();
        copied += t1 - t0;
        pictured += t2 - t1;
        saved += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    state.counters["picture_kb"] = double(pictureBytes) / 1024;
    board.SelectAll(false);
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations())) / 1000;
    state.counters["copy_ms"] = copied / n;
    state.counters["picture_ms"] = pictured / n;
    state.counters["save_ms"] = saved / n;
    state.counters["copy_per_save"] = saved > 0 ? copied / saved : 0;
    state.counters["picture_per_save"] = saved > 0 ? pictured / saved : 0;
    state.counters["objects"] = board.ObjectCount();
    addLoad(state);
}

BENCHMARK(Copy)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
