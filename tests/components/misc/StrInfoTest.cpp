// The system information string: names, the workbench's items, the items
// Linux has against the shell's answers, stream and dialog.

#include "components/misc/BT_StrInfo.h"
#include "components/misc/SystemInfo.h"
#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"
#include "core/PanelWindow.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QFile>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>

namespace {

// The value and name item `item` gives in one step.
std::pair<QString, QString> step(int item)
{
    // A new component and bench for each call, so no item sees values left by another. Mind the
    // order of the pair: the value comes first but is output 1, the name comes second and is
    // output 0.
    TBTStrInfo info;
    info.SetItem(item);
    ComponentBench bench(info);
    bench.Start();
    bench.Step();
    return {bench.OutputText(1), bench.OutputText(0)};
}

QString shell(const QString& program, const QStringList& arguments = {})
{
    QProcess p;
    p.start(program, arguments);
    // Blocks until the program ends. The output is trimmed because the commands close it with a
    // line break. A program that cannot be started gives an empty text, and the comparison with it
    // fails.
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A front panel window showing a chosen page.
class PagePanel final : public TFrontPanelWindow {
public:
    // The object makes itself the front panel window for as long as it lives, which is how the
    // component finds it without being handed a pointer. The overrides for window, page count and
    // page carry data. The others are there because the base class needs them.
    PagePanel() { SetFrontPanelWindow(this); }
    ~PagePanel() override { SetFrontPanelWindow(nullptr); }
    QWidget* Window() override { return &window; }
    void SetRootDesign(TDesign*) override {}
    TDesign* RootDesign() override { return nullptr; }
    TDesign* ShownDesign() override { return nullptr; }
    int PageCount() const override { return 3; }
    int ShownPage() const override { return page; }
    void ActivatePage(int index) override { page = index; }
    void CheckPages() override {}
    void KeyDown(int, Qt::KeyboardModifiers) override {}
    void KeyUp(int, Qt::KeyboardModifiers) override {}
    void GridSettingsChanged() override {}
    void SetupBtnClick() override {}
    void PrintBtnClick() override {}
    void CopyBtnClick() override {}
    void Lschen1Click() override {}
    void AddPageWithSelection() override {}
    TPanelWindowRecord ProjectRecord() override { return {}; }
    void ApplyProjectRecord(const TPanelWindowRecord&) override {}
    void ShowDesign(TDesign*) override {}
    void ClearPanels() override {}
    void SetRunMode(bool) override {}
    bool AutoSave() const override { return false; }
    void SaveDefaultSettings(IniFile&) override {}
    void LoadDefaultSettings(IniFile&) override {}

    QWidget window;
    // Counted from 0, while the component shows pages counted from 1.
    int page = 0;
};

TEST(SystemInfo, SeventyOneNamesInOrder)
{
    const QStringList& names = misc::SystemInfoNames();
    // Ends the test before the list is indexed. The position in the list is the number that
    // SetItem() takes, so a changed order would give another item under the same number.
    ASSERT_EQ(names.size(), 71);
    EXPECT_EQ(names[0], S("SYS - BuildNumber"));
    EXPECT_EQ(names[37], S("SYS - MemoryLoaded"));
    EXPECT_EQ(names[66], S("SYS - WinSysPath"));
    EXPECT_EQ(names[67], S("QX - Caption"));
    EXPECT_EQ(names[70], S("QX - CompiledApplication"));

    const auto [value, name] = step(0);
    EXPECT_EQ(name, S("SYS - BuildNumber"));
    bool number = false;
    value.toInt(&number);
    EXPECT_TRUE(number) << qPrintable(value);
}

TEST(SystemInfo, ValueForms)
{
    // Decimal integers, 64-bit ones, "True"/"False".
    for (int item : {0, 2, 7, 8, 48, 52, 53, 55, 56, 61, 38, 39, 40, 41, 42, 43, 44}) {
        bool ok = false;
        step(item).first.toLongLong(&ok);
        EXPECT_TRUE(ok) << item;
    }
    // These items give a truth value in English words, whatever the language of the program.
    for (int item : {1, 6, 45, 47, 54, 57, 58, 63, 64}) {
        const QString v = step(item).first;
        EXPECT_TRUE(v == S("True") || v == S("False")) << item;
    }
}

TEST(SystemInfo, ItemsAgreeWithTheShell)
{
    EXPECT_EQ(step(3).first, shell(S("hostname")));
    EXPECT_EQ(step(4).first, shell(S("id"), {S("-un")}));
    EXPECT_EQ(step(48).first, shell(S("nproc")));
    QFile meminfo(S("/proc/meminfo"));
    ASSERT_TRUE(meminfo.open(QIODevice::ReadOnly));
    // The total stays the same between two readings, so the component may read the file again and
    // still agree. The check above 0 keeps a missing key, which gives -1, from passing as a size.
    const qint64 total = misc::MemInfoBytes(QString::fromLatin1(meminfo.readAll()), S("MemTotal"));
    EXPECT_GT(total, 0);
    EXPECT_EQ(step(41).first, QString::number(total));
    EXPECT_EQ(step(46).first, shell(S("uname"), {S("-s")}));
}

TEST(SystemInfo, ReadingMeminfoAndGrouping)
{
    // Three shapes of a line: wide padding, a single space, and a count without a unit. Values in
    // kB are multiplied by 1024, so 100 kB give 102400. HugePages_Total is there with the value 0,
    // which must differ from the -1 for a key that is not there.
    const QString meminfo = S("MemTotal:       24682152 kB\nMemFree:  100 kB\nHugePages_Total:       0\n");
    EXPECT_EQ(misc::MemInfoBytes(meminfo, S("MemTotal")), 24682152LL * 1024);
    EXPECT_EQ(misc::MemInfoBytes(meminfo, S("MemFree")), 102400);
    EXPECT_EQ(misc::MemInfoBytes(meminfo, S("HugePages_Total")), 0);
    EXPECT_EQ(misc::MemInfoBytes(meminfo, S("Total")), -1);  // whole keys only
    // The bytes are group sizes as in the C library's locale data. The last size repeats, which
    // the text shows as a closing ";0". CHAR_MAX means that no further grouping follows, so {3,
    // CHAR_MAX} gives "3" without the zero.
    EXPECT_EQ(misc::GroupingText("\3"), S("3;0"));
    EXPECT_EQ(misc::GroupingText("\3\2"), S("3;2;0"));
    const char once[] = {3, CHAR_MAX, 0};
    EXPECT_EQ(misc::GroupingText(once), S("3"));
    EXPECT_EQ(misc::GroupingText(""), S(""));
}

TEST(SystemInfo, CompiledApplication)
{
    EXPECT_EQ(step(70).first, S("False"));
    // The flag is global. It is set back before the result is checked, so that it cannot stay on
    // for the tests that follow.
    RunTimeMode = true;
    const QString compiled = step(70).first;
    RunTimeMode = false;
    EXPECT_EQ(compiled, S("True"));
}

TEST(SystemInfo, FrontPanelCaptionAndPage)
{
    // Without a front panel window the caption is empty and the page is 0. No real page has that
    // number, since the first one is shown as 1.
    EXPECT_EQ(step(67).first, S(""));
    EXPECT_EQ(step(69).first, S("0"));
    PagePanel panel;
    panel.window.setWindowTitle(S("Anlage"));
    // The second page by index, which the component shows as "2".
    panel.ActivatePage(1);
    EXPECT_EQ(step(67).first, S("Anlage"));
    EXPECT_EQ(step(69).first, S("2"));
}

TEST(SystemInfo, StepRateIsZeroInTheFirstSecondOfARun)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TPlatine board;
    board.RootBoard = &board;
    TBTStrInfo& info = place<TBTStrInfo>(board, 400, 400);
    info.SetItem(68);
    TServiceList services;
    TRunController run([&] { return &board; }, services);
    // The component must show 0 during the first measurement and not this old value, so the start
    // of a run has to clear it.
    MeasuredStepRate = 1234;  // from a run before
    ASSERT_TRUE(run.Start(true));
    // Stops one tick short of a full measurement. Each pass moves the clock by 50 ms, runs one
    // batch and then makes one display tick, and the rate must still read 0.
    for (int tick = 1; tick < TRunLoop::kTicksPerRate; ++tick) {
        clock.advanceMilliseconds(50);
        run.Loop().FastBatch();
        run.Loop().DisplayTick();
        EXPECT_EQ(info.Output(1).StringValue, S("0")) << tick;
    }
    clock.advanceMilliseconds(50);
    run.Loop().FastBatch();
    run.Loop().DisplayTick();
    // The rate is measured in the display tick, after the batch of that tick. The component reads
    // it only when it is stepped, so one more batch is needed before its output changes.
    run.Loop().FastBatch();
    // One batch in 50 ms makes 20 batches a second, each with kStepsPerBatch steps.
    EXPECT_EQ(info.Output(1).StringValue, QString::number(20 * TRunLoop::kStepsPerBatch));
    run.Stop();
    // Both are globals that other tests read, so they go back to their resting values.
    SimulationRunning = false;
    MeasuredStepRate = 0;
}

TEST(SystemInfo, StreamAndDialog)
{
    TBTStrInfo info;
    info.SetItem(41);
    TBTStrInfo back;
    // The item is chosen on the first object and read from the second, so a value of 41 there can
    // only have come through the stream.
    EXPECT_EQ(ComponentBench::Read(back, ComponentBench::Write(info), 41), 0);
    EXPECT_EQ(back.Item(), 41);
    EXPECT_EQ(back.TypePrefix(), S("$Inf"));

    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(S("Info"));
        ASSERT_EQ(row->Items.size(), 71);
        // The position in the list is the item number, so this selects item 60.
        row->Pending = 60;
    };
    EXPECT_EQ(info.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, S("$Info"));
    EXPECT_EQ(presenter.rows, (QStringList{S("Info"), S("Optionen"), S("Name"), S("Zur Laufzeit einstellbar")}));
    EXPECT_EQ(info.Item(), 60);
}

} // namespace
