// Nothing repaints while nothing changes: every element class the program
// registers, front panel and recorders alike, lies on a shown panel, in edit
// mode and then in a run whose inputs stay as they are; once the events
// have settled no element (nor any widget inside one) paints again.

#include "app/Families.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/PanelWindow.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/window/Frontplatte.h"
#include "recorders/FP_Scope.h"
#include "recorders/Oscillograph.h"
#include "tests/workbench/ProjectFixture.h"
#include "workbench/RunLoop.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Counts the paint events of every widget by the element class that holds it.
class PaintLog : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }

    std::map<QString, int> Paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget())
            if (auto* element = dynamic_cast<TPanelElement*>(w)) {
                // A design is an element too; what lies on it counts for itself.
                if (w == watched || !dynamic_cast<TDesign*>(element)) {
                    ++Paints[element->ClassName()];
                    break;
                }
            }
        return false;
    }
};

class PanelRepaint : public ProjectTest {
protected:
    void SetUp() override
    {
        RegisterProgramClasses();
        ProjectTest::SetUp();
        // The front panel window the program shows the panel in.
        m_panel = std::make_unique<TFrontplatte>();
        form->SetFrontPanel(m_panel.get());
        SetFrontPanelWindow(m_panel.get());
    }
    void TearDown() override
    {
        if (SimulationRunning)
            form->SB_StopClick();
        messages.queueAnswer(Msg::No);
        closeWindow(*form);
        SetFrontPanelWindow(nullptr);
        form->SetFrontPanel(nullptr);
        m_panel.reset();
        form.reset();
    }

    // One of every component class that has an element, as the library
    // hands them over, then an element of every class still missing.
    void placeEveryElementClass()
    {
        TPlatine samples;
        int x = 200;
        for (const QString& name : BoardObjectClasses().AvailableNames()) {
            std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(name);
            auto* component = dynamic_cast<TIOBauteil*>(object.get());
            if (!component || component->FPElementClass().isEmpty())
                continue;
            component->X = x;
            component->Y = 200;
            x += 400;
            component->LayoutPins();
            samples.Insert(std::unique_ptr<TIOBauteil>(static_cast<TIOBauteil*>(object.release())));
        }
        ByteStream stream;
        StreamWriter w(stream);
        samples.WriteObjects(stream, w, false);
        stream.setPosition(0);
        root().PasteFromStream(stream, kCurrentFileVersion);
        if (root().Mode() == TBoardMode::Placing) {
            root().MouseDown(Qt::LeftButton, {}, QPoint(300, 300));
            root().MouseUp(Qt::LeftButton, {}, QPoint(300, 300));
        }
        const std::set<QString> present = classesOnThePanel();
        for (const QString& name : PanelElementClasses().AvailableNames())
            if (!present.count(name))
                design().AddElement(name);
    }

    TPanelDesign& design() const { return dynamic_cast<TPanelDesign&>(*form->RootDesign()); }

    std::set<QString> classesOnThePanel() const
    {
        std::set<QString> classes;
        for (int i = 0; i < design().ElementCount(); ++i)
            classes.insert(design().Element(i).ClassName());
        return classes;
    }

    // Events (and, in a run, steps and display ticks) until nothing is
    // left to do, then the same again with the paints counted. What the
    // first steps changed shows at the display rate, on a timer that a fast
    // machine may not have reached yet: it is shown before counting.
    std::map<QString, int> paintsOnceSettled(const std::function<void()>& round)
    {
        for (int i = 0; i < 30; ++i)
            round();
        TPanelElement::RefreshAll();
        round();
        PaintLog log;
        for (int i = 0; i < 30; ++i)
            round();
        return log.Paints;
    }

    std::unique_ptr<TFrontplatte> m_panel;
};

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

TEST_F(PanelRepaint, NoElementPaintsAgainWhileNothingChanges)
{
    placeEveryElementClass();
    // Every class that can be made lies on the panel, the root design too.
    std::set<QString> expected;
    for (const QString& name : PanelElementClasses().AvailableNames())
        expected.insert(name);
    std::set<QString> classes = classesOnThePanel();
    classes.insert(design().ClassName());
    EXPECT_EQ(classes, expected);
    // A scope without a trigger sweeps for ever, which is a change; here
    // it waits for its manual trigger.
    for (int i = 0; i < design().ElementCount(); ++i)
        if (auto* scope = dynamic_cast<TFP_Scope*>(&design().Element(i)); scope && scope->Window())
            scope->Window()->SetTriggerIndex(1);

    QWidget* panel = form->FrontPanel()->Window();
    panel->resize(1200, 900);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // The panel stays the active window: a change of the active window or
    // of the focus repaints, and is a change.
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));

    for (const auto& [name, paints] : paintsOnceSettled(settle))
        ADD_FAILURE() << name.toStdString() << " painted " << paints << " times in edit mode";

    form->StartByKey();
    ASSERT_TRUE(SimulationRunning);
    ASSERT_TRUE(panel->isVisible());
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    const auto running = [this] {
        form->RunLoop().FastBatch();
        form->RunLoop().DisplayTick();
        settle();
    };
    for (const auto& [name, paints] : paintsOnceSettled(running))
        ADD_FAILURE() << name.toStdString() << " painted " << paints << " times in a run";
    form->StopByKey();
}

} // namespace
