// The list of services: the order of start, stop and the run calls, and
// where the main window calls them (start-up, a run, close, destruction).

#include "tests/workbench/WorkbenchFixture.h"

#include "core/Globals.h"
#include "core/Schaltung.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QTest>

namespace {

// Writes every call into a shared log as "<name>.<call>", with what it
// sees of the program at that moment where a test needs it.
class TLogService final : public TWorkbenchService {
public:
    TLogService(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}
    ~TLogService() override
    {
        // Freed with the main window: after its boards.
        m_log << m_name + QStringLiteral(".freed") +
                     (MainWindow && !MainWindow->RootBoard() ? QStringLiteral(" after the boards") : QString());
    }
    void Start() override { m_log << m_name + QStringLiteral(".Start"); }
    void Stop() override { m_log << m_name + QStringLiteral(".Stop"); }
    void RunStarting() override
    {
        const TPlatine* root = MainWindow ? MainWindow->RootBoard() : nullptr;
        m_log << m_name + QStringLiteral(".RunStarting") +
                     (SimulationRunning && (!root || root->Running()) ? QStringLiteral(" running") : QString());
    }
    void RunStopped() override
    {
        m_log << m_name + QStringLiteral(".RunStopped") + (SimulationRunning ? QStringLiteral(" running") : QString());
    }

private:
    QString m_name;
    QStringList& m_log;
};

TEST(ServiceList, StartsInOrderAndStopsInReverse)
{
    QStringList log;
    {
        TServiceList list;
        list.StopAll();  // nothing started: nothing to stop
        list.Add(std::make_unique<TLogService>(QStringLiteral("A"), log));
        list.Add(std::make_unique<TLogService>(QStringLiteral("B"), log));
        list.StartAll();
        list.StartAll();
        list.RunStarting();
        list.RunStopped();
        // A service added late is started at once.
        list.Add(std::make_unique<TLogService>(QStringLiteral("C"), log));
        list.StopAll();
        list.StopAll();
        EXPECT_FALSE(list.Started());
    }
    EXPECT_EQ(log, (QStringList{"A.Start", "B.Start", "A.RunStarting", "B.RunStarting", "B.RunStopped",
                                "A.RunStopped", "C.Start", "C.Stop", "B.Stop", "A.Stop", "A.freed", "B.freed",
                                "C.freed"}));
}

using Services = WorkbenchTest;

TEST_F(Services, TheMainWindowCallsThemAtStartRunAndClose)
{
    QStringList log;
    TWorkbenchSetup setup;
    setup.ProgramFile = exe.file(QStringLiteral("quendrix40"));
    setup.Services.Add(std::make_unique<TLogService>(QStringLiteral("S"), log));
    auto form = std::make_unique<TForm1>(std::move(setup));
    EXPECT_EQ(log, QStringList{"S.Start"});
    form->FormShow();
    QApplication::setActiveWindow(form.get());

    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    QTest::keyClick(form.get(), Qt::Key_F9);  // a start during a run tells nobody
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QTest::keyClick(form.get(), Qt::Key_Escape);  // nor does a stop without a run
    EXPECT_EQ(log, (QStringList{"S.Start", "S.RunStarting running", "S.RunStopped"}));

    log.clear();
    closeWindow(*form);
    EXPECT_EQ(log, QStringList{"S.Stop"});
    form.reset();
    EXPECT_EQ(log, (QStringList{"S.Stop", "S.freed after the boards"}));
}

} // namespace
