// The shipped example projects: every .prj file in the folders of the three
// languages loads with the real front panel window, runs on a manual clock
// with the live display and the display tick as a run in the workbench does,
// ends without a fault or a message, and is saved back to its own bytes;
// reading the saved file gives the same objects again. Each panel window
// opens clear of the main window's menu bar, tool bar and library header.
// The folders are listed when the test starts, so an example added later
// is covered too.

#include "app/examples/Examples.h"
#include "app/Families.h"
#include "core/Clock.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/support/TestSupport.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "core/PanelWindow.h"
#include "workbench/Project.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMargins>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The folder the build writes the examples into, beside the program.
QString examplesRoot()
{
    return QStringLiteral(QX_EXAMPLES_DIR);
}

QString folderPath(int language)
{
    return examplesRoot() + QLatin1Char('/') + QLatin1String(kExampleFolders[language]);
}

QStringList projectFiles(int language)
{
    return QDir(folderPath(language)).entryList({QStringLiteral("*.prj")}, QDir::Files, QDir::Name);
}

struct ShippedExample {
    int Language;
    QString File;
};

void PrintTo(const ShippedExample& example, std::ostream* os)
{
    *os << example.File.toStdString();
}

std::vector<ShippedExample> shippedExamples()
{
    std::vector<ShippedExample> examples;
    for (int language = 0; language < 3; ++language)
        for (const QString& name : projectFiles(language))
            examples.push_back({language, folderPath(language) + QLatin1Char('/') + name});
    return examples;
}

// One line per element of the design, nested designs (macros' panels)
// below their own line.
void describeDesign(const TPanelDesign& design, const QString& indent, QStringList& out)
{
    for (int i = 0; i < design.ElementCount(); ++i) {
        const TFP_Element& e = design.Element(i);
        const QRect r = e.ElementBounds();
        out << QStringLiteral("%1element %2 %3 (%4,%5 %6x%7) page %8 z %9")
                   .arg(indent, e.ClassName(), e.ElementName())
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(e.FrontplattenNR())
                   .arg(e.ZOrder());
        if (const auto* inner = dynamic_cast<const TPanelDesign*>(&e))
            describeDesign(*inner, indent + QStringLiteral("  "), out);
    }
}

// One line per object of the board, a macro's inner board below its line.
void describeBoard(const TPlatine& board, const QString& indent, QStringList& out)
{
    for (const auto& object : board.Objects()) {
        QString line = QStringLiteral("%1%2 at %3,%4").arg(indent, object->ClassName()).arg(object->X).arg(object->Y);
        const auto* component = dynamic_cast<const TIOBauteil*>(object.get());
        if (component) {
            line += QStringLiteral(" %1%2").arg(component->TypePrefix()).arg(component->Number());
            if (const TFP_Element* element = component->FPElement())
                line += QStringLiteral(" element %1 %2").arg(element->ClassName(), element->ElementName());
        }
        if (const auto* wire = dynamic_cast<const TSegment*>(object.get()))
            line += QStringLiteral(" %1,%2 - %3,%4").arg(wire->End1.x()).arg(wire->End1.y()).arg(wire->End2.x()).arg(wire->End2.y());
        out << line;
        if (component && component->InnerBoard())
            describeBoard(*component->InnerBoard(), indent + QStringLiteral("  "), out);
    }
}

void boardTexts(const TPlatine& board, QStringList& out)
{
    for (const auto& object : board.Objects()) {
        if (const auto* text = dynamic_cast<const TText*>(object.get()))
            out << text->Text();
        if (const auto* component = dynamic_cast<const TIOBauteil*>(object.get()); component && component->InnerBoard())
            boardTexts(*component->InnerBoard(), out);
    }
}

// The first offset at which two byte strings differ (the shorter one's
// length when one begins the other); -1 when they are equal.
qsizetype firstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

// A project opened in the workbench: the project with the real front panel
// window, run by the run controller with the main window's panel steps
// around the start and stop and its display tick.
class OpenProject {
public:
    OpenProject()
    {
        m_project.SetPanel(&m_panel);
        SetFrontPanelWindow(&m_panel);
        m_run.Starting = [this] {
            if (TDesign* design = m_project.RootDesign()) {
                design->ClearSelection(-1);
                design->RestoreZOrder();
            }
            m_panel.SetRunMode(true);
        };
        m_run.Started = [this] {
            m_panel.Window()->show();
            if (m_panel.AutoSave()) {
                IniFile states(m_project.StateFileName());
                m_panel.LoadDefaultSettings(states);
            } else {
                m_project.RootDesign()->ResetToDefault();
            }
            m_project.LoadComponentStates(m_project.ProjectName());
        };
        m_run.Stopping = [this] {
            m_project.SaveComponentStates(m_project.ProjectName());
            m_panel.SetRunMode(false);
        };
        m_run.Stopped = [this] {
            m_panel.ShowDesign(m_project.RootDesign());
            if (!m_panel.AutoSave())
                m_project.RootDesign()->ResetToDefault();
        };
        m_run.Loop().DisplayWork = [this] { m_project.RootBoard()->ClockTickAll(); };
        m_run.Loop().OnFault = [this](const QString& message) { Faults << message; };
    }
    ~OpenProject()
    {
        m_run.Stop();
        SetFrontPanelWindow(nullptr);
        m_panel.hide();
        m_project.SetPanel(nullptr);
    }

    bool Load(const QString& file)
    {
        if (!m_project.Load(file))
            return false;
        m_panel.Window()->show();
        return true;
    }
    bool Save(const QString& file) { return m_project.Save(file); }
    // The panel window shown as it opens for the unnamed project, and again
    // after the user's "Neu".
    void ShowNew() { m_panel.Window()->show(); }
    void New()
    {
        m_project.New();
        m_panel.Window()->show();
    }
    QRect PanelFrame() const { return m_panel.frameGeometry(); }
    // The frame's top-left corner and the client area's size.
    QRect PanelBounds() const { return WindowBounds(m_panel); }

    // A run of about `steps` steps in fast mode, one millisecond of the
    // clock per step and the display tick every 50 ms, then the stop.
    void Run(ManualClock& clock, int steps)
    {
        ASSERT_TRUE(m_run.Start(true));
        TRunLoop& loop = m_run.Loop();
        int sinceTick = 0;
        for (int done = 0; done < steps && !loop.Faulted(); done += TRunLoop::kStepsPerBatch) {
            clock.advanceMilliseconds(TRunLoop::kStepsPerBatch);
            loop.FastBatch();
            sinceTick += TRunLoop::kStepsPerBatch;
            if (sinceTick >= TRunLoop::kDisplayIntervalMs) {
                sinceTick = 0;
                loop.DisplayTick();
                // The panel paints what the tick changed; a fault is
                // reported from here.
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        m_run.Stop();
    }

    QStringList Objects() const
    {
        QStringList out;
        describeBoard(*m_project.RootBoard(), QString(), out);
        if (const auto* design = dynamic_cast<const TPanelDesign*>(m_project.RootDesign()))
            describeDesign(*design, QString(), out);
        else
            out << QStringLiteral("no panel design");
        return out;
    }

    // The texts of the text labels on the boards, macros' boards too.
    QStringList BoardTexts() const
    {
        QStringList out;
        boardTexts(*m_project.RootBoard(), out);
        return out;
    }

    TPlatine& Board() const { return *m_project.RootBoard(); }
    int PanelPages() const { return m_panel.PageCount(); }

    QStringList Faults;

private:
    // The panel window outlives the project, which holds its elements.
    TFrontplatte m_panel;
    TProject m_project;
    TServiceList m_services;
    TRunController m_run{[this] { return m_project.RootBoard(); }, m_services};
};

TEST(ExampleFolders, EveryLanguageHasItsExamples)
{
    for (int language = 0; language < 3; ++language) {
        EXPECT_TRUE(QFileInfo(folderPath(language)).isDir()) << folderPath(language).toStdString() << " is missing";
        EXPECT_FALSE(projectFiles(language).isEmpty()) << folderPath(language).toStdString() << " holds no example";
    }
    // Every folder offers the same examples, each under its own name.
    EXPECT_EQ(projectFiles(0).size(), projectFiles(1).size());
    EXPECT_EQ(projectFiles(1).size(), projectFiles(2).size());
}

TEST(ExampleFolders, TheTextsOnTheBoardsAreInTheFoldersLanguage)
{
    RegisterProgramClasses();
    RecordingMessages messages;
    // Every German text on a board, and every English one.
    std::set<QString> texts[2];
    for (int language : {0, 1}) {
        ::Language = std::uint8_t(language);
        for (const QString& name : projectFiles(language)) {
            OpenProject project;
            ASSERT_TRUE(project.Load(folderPath(language) + QLatin1Char('/') + name)) << name.toStdString();
            for (const QString& text : project.BoardTexts())
                texts[language].insert(text);
        }
    }
    ::Language = 0;
    ASSERT_FALSE(texts[0].empty());
    for (const QString& text : texts[0])
        EXPECT_EQ(texts[1].count(text), 0u) << "in German and English: " << text.toStdString();
}

// The main window as it first opens (maximised, at the screen's top-left
// corner) under a window manager whose frame has a title bar of up to 40
// pixels: the panel window of every example and of a new project, frame
// included, leaves its menu bar, tool bar and library header free.
class ExamplePanelPlace : public WorkbenchTest {};

TEST_F(ExamplePanelPlace, PanelWindowsOpenClearOfTheMainWindowsBars)
{
    RegisterProgramClasses();
    const QMargins frame(4, 40, 4, 4);
    std::unique_ptr<TForm1> form = start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    const auto onScreen = [&](const QWidget* w) {
        return QRect(w->mapTo(form.get(), QPoint()) + QPoint(frame.left(), frame.top()), w->size());
    };
    const struct {
        const char* name;
        QRect area;
    } bars[] = {
        {"menu bar", onScreen(form->menuBar())},
        {"tool bar", onScreen(form->findChild<QToolBar*>())},
        {"library header", onScreen(form->findChild<QWidget*>(QStringLiteral("Panel1")))},
    };
    for (const auto& bar : bars)
        ASSERT_FALSE(bar.area.isEmpty()) << bar.name;

    const auto expectClear = [&](const OpenProject& project, const std::string& what) {
        const QRect bounds = project.PanelBounds();
        const QRect panel(bounds.topLeft(), bounds.size().grownBy(frame));
        for (const auto& bar : bars)
            EXPECT_FALSE(panel.intersects(bar.area)) << what << ": the panel window covers the " << bar.name;
    };
    for (const ShippedExample& example : shippedExamples()) {
        OpenProject project;
        ASSERT_TRUE(project.Load(example.File)) << example.File.toStdString();
        expectClear(project, example.File.toStdString());
    }
    // A new project's panel: the unnamed one at start-up, and after "Neu".
    {
        OpenProject project;
        project.ShowNew();
        expectClear(project, "the unnamed project at start-up");
        project.New();
        expectClear(project, "a new project");
    }
    closeWindow(*form);
}

class ShippedExampleTest : public ::testing::TestWithParam<ShippedExample> {
protected:
    ShippedExampleTest()
    {
        RegisterProgramClasses();
        ::Language = std::uint8_t(GetParam().Language);
    }
    ~ShippedExampleTest() override
    {
        ::Language = 0;
        SimulationRunning = false;
        MeasuredStepRate = 0;
        ProjectFolder.clear();
        ProjectFileName.clear();
    }

    TempExeFolder exe;
    ManualClock clock;
    ScopedClock scoped{clock};
    RecordingMessages messages;
};

TEST_P(ShippedExampleTest, RunsAndSavesItsOwnBytes)
{
    const QString shipped = GetParam().File;
    const std::string example = shipped.toStdString();
    const QByteArray bytes = readTestFile(shipped);
    ASSERT_FALSE(bytes.isEmpty()) << example;
    // A copy is opened, so the state files of the run stay out of the
    // program's folder.
    const QString opened = exe.file(QFileInfo(shipped).fileName());
    ASSERT_TRUE(writeTestFile(opened, bytes));

    QStringList first;
    {
        OpenProject project;
        ASSERT_TRUE(project.Load(opened)) << example << ": " << messages.texts().join(QLatin1Char('\n')).toStdString();
        first = project.Objects();
        // The panel window lies whole on a screen of 1024 x 768 as stored:
        // the workbench would move a window reaching beyond it, and the
        // file would change.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(project.PanelFrame()))
            << example << ": the panel window does not lie whole on the screen";
        project.Run(clock, 3000);
        EXPECT_TRUE(project.Faults.isEmpty()) << example << ": " << project.Faults.join(QLatin1Char('\n')).toStdString();

        const QString saved = exe.file(QStringLiteral("saved.prj"));
        ASSERT_TRUE(project.Save(saved)) << example;
        const QByteArray again = readTestFile(saved);
        const qsizetype at = firstDifference(bytes, again);
        EXPECT_EQ(at, -1) << example << ": the saved file differs from byte " << at << " on (" << bytes.size()
                          << " bytes shipped, " << again.size() << " saved)";
    }
    {
        OpenProject project;
        ASSERT_TRUE(project.Load(exe.file(QStringLiteral("saved.prj")))) << example;
        EXPECT_EQ(project.Objects(), first) << example;
    }
    EXPECT_TRUE(messages.entries().empty()) << example << ": " << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// Copies of the example's board, the whole and random parts: the picture
// made from a copy's bytes and the selection's look is the one the
// selection gave, and making it leaves the project's modified mark, its
// boards, its panel and its pages, and the place of the next new panel
// element as they were.
TEST_P(ShippedExampleTest, TheCopysPictureIsMadeFromItsBytesAsTheSelectionLooked)
{
    const std::string example = GetParam().File.toStdString();
    const QString opened = exe.file(QFileInfo(GetParam().File).fileName());
    ASSERT_TRUE(writeTestFile(opened, readTestFile(GetParam().File)));
    OpenProject project;
    ASSERT_TRUE(project.Load(opened)) << example;
    TPlatine& board = project.Board();
    ByteStream copy;
    board.CopyStream = &copy;
    std::mt19937 rng(7);
    for (int round = 0; round < 3; ++round) {
        board.SelectAll(round == 0);
        for (const auto& o : board.Objects())
            if (round > 0 && rng() % 2 == 0)
                board.SelectObject(o.get(), true);
        if (!board.HasSelection())
            continue;
        board.CopySelection();
        const QStringList objects = project.Objects();
        const int pages = project.PanelPages();
        const QPoint cascade(CascadeLeft, CascadeTop);
        ProjectModified = false;
        EXPECT_EQ(TPlatine::CopyAsSvg(board.CopiedBytes(), board.SelectionLook()), board.SelectionAsSvg())
            << example << " round " << round;
        EXPECT_FALSE(ProjectModified) << example;
        EXPECT_EQ(project.Objects(), objects) << example;
        EXPECT_EQ(project.PanelPages(), pages) << example;
        EXPECT_EQ(QPoint(CascadeLeft, CascadeTop), cascade) << example;
    }
    board.CopyStream = nullptr;
    EXPECT_TRUE(messages.entries().empty()) << example << ": " << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// "Examples_3_JK_flip_flop": the folder, the place in it and the file name
// in letters, digits and underscores.
std::string exampleTestName(const ::testing::TestParamInfo<ShippedExample>& info)
{
    const ShippedExample& e = info.param;
    std::string name = std::string(kExampleFolders[e.Language]) + '_' + std::to_string(info.index) + '_';
    for (const char c : QFileInfo(e.File).completeBaseName().toStdString())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedExampleTest, ::testing::ValuesIn(shippedExamples()), exampleTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedExampleTest);

} // namespace
