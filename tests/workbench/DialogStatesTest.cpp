// What a properties dialog confirms between two runs is what the next run
// starts with. Each element whose dialog edits a value it keeps across runs
// is run and stopped (the state file then holds the last run's value), its
// dialog is confirmed in edit mode with another value, and the next start
// must bring that value, not the last run's.

#include "tests/workbench/ProjectFixture.h"

#include "app/Families.h"
#include "core/ClassRegistry.h"
#include "core/ElementBinder.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/ReadContext.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/dialogs/FP_SchalterDlg.h"
#include "frontpanel/dialogs/WochenUhrDlg.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/elements/displays/FP_Counter.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/window/Frontplatte.h"
#include "recorders/Analyser.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_XY.h"
#include "tests/support/PanelTestSupport.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TestComponents.h"
#include "workbench/Project.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Answers OK to the properties dialog after setting the rows named: the
// first row of that caption that is not a group header takes the value.
class RowEdits final : public PropertyDialogPresenter {
public:
    RowEdits() { TDefault_Dlg::SetPresenter(this); }
    ~RowEdits() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& dialog) override
    {
        for (const auto& [caption, value] : edits)
            for (const auto& row : dialog.PropScrollbox.Rows())
                if (row->Caption == caption && row->Kind != PropKind::Caption) {
                    row->Change(value);
                    break;
                }
        edits.clear();
        return mrOk;
    }
    std::vector<std::pair<QString, QVariant>> edits;
};

class DialogStates : public ProjectTest {
protected:
    void SetUp() override
    {
        // The program's classes, the front panel's designs among them, before
        // the main window makes its project.
        RegisterProgramClasses();
        ProjectTest::SetUp();
        form->SetFrontPanel(&panel);
        SetFrontPanelWindow(&panel);
        panel.Options().AutoSave = true;
    }
    void TearDown() override
    {
        ProjectTest::TearDown();
        SetFrontPanelWindow(nullptr);
        SetDesignFactory({});
    }

    TPanelDesign& design() const { return dynamic_cast<TPanelDesign&>(*form->RootDesign()); }
    // A component of the class on the main board with its element on the
    // panel, as placing it from the library gives them.
    template <class E>
    E& place(const char* componentClass)
    {
        std::unique_ptr<TBauteil> made = BoardObjectClasses().Create(QLatin1String(componentClass));
        auto& component = dynamic_cast<TIOBauteil&>(*made);
        component.LayoutPins();
        root().Insert(std::move(made));
        BindNewElement(component, design());
        // The panel's check of its pages, which the binding queued.
        QCoreApplication::processEvents();
        return dynamic_cast<E&>(*component.FPElement());
    }
    // A double-click on the element's frame in edit mode.
    void openDialog(TFP_Element& element)
    {
        for (int i = 0; i < design().ElementCount(); ++i)
            if (&design().Element(i) == &element)
                design().SelectElement(i);
        ASSERT_EQ(design().SelectionCount(), 1);
        design().Frame(0).FrameDoubleClick();
        design().ClearSelection();
    }

    // The program's classes are registered for this test only: from before
    // SetUp registers them until the main window and the panel are gone.
    RegistryScope registries;
    TFrontplatte panel;
    RowEdits rows;
};

QString range(double low, double high, const QString& unit)
{
    return QStringLiteral("%1..%2 %3").arg(low).arg(high).arg(unit);
}

QVariant texts(const char* low, const char* high)
{
    return QStringList{QLatin1String(low), QLatin1String(high)};
}

TEST_F(DialogStates, TheNextRunStartsWithWhatTheDialogConfirmed)
{
    struct Case {
        const char* name;
        TFP_Element* element;
        std::function<void()> lastRun;   // leaves this in the state file at the stop
        std::function<void()> confirm;   // edits the dialog and confirms it
        std::function<QString()> shown;  // the element's value
        QString lastRunValue, confirmedValue;
    };
    auto& yt = place<TFPGraf>("TBTGraf");
    auto& xy = place<TFPXY>("TBTXY");
    auto& analyser = place<TFP_Analyser>("TBT_Analyser");
    auto& knob = place<TPoti>("TBTPoti");
    auto& slider = place<TSlider>("TBTSlider");
    auto& counter = place<TCounter>("TBTCounter");
    auto& alarm = place<TSchaltUhr>("TBTSchaltUhr");
    auto& week = place<TWochenSchaltuhr>("TBTWochenSchaltuhr");
    auto& onOff = place<TSchalter>("TBTSchalter");
    const auto edit = [this](std::vector<std::pair<QString, QVariant>> edits) {
        return [this, edits] { rows.edits = edits; };
    };
    const Case cases[] = {
        {"Y(t) recorder", &yt,
         [&] {
             yt.Model().yRangeLow = 30;
             yt.Model().yRangeHigh = 70;
             yt.Model().yRangeUnit = QStringLiteral("V");
         },
         edit({{QStringLiteral("Bereich"), texts("0", "10")}, {QStringLiteral("Einheit"), QStringLiteral("mA")}}),
         [&] { return range(yt.Model().yRangeLow, yt.Model().yRangeHigh, yt.Model().yRangeUnit); },
         QStringLiteral("30..70 V"), QStringLiteral("0..10 mA")},
        {"X/Y recorder", &xy,
         [&] {
             xy.xRangeLow = -3;
             xy.xRangeHigh = 3;
             xy.xRangeUnit = QStringLiteral("V");
         },
         edit({{QStringLiteral("Bereich"), texts("0", "5")}, {QStringLiteral("Einheit"), QStringLiteral("s")}}),
         [&] { return range(xy.xRangeLow, xy.xRangeHigh, xy.xRangeUnit); }, QStringLiteral("-3..3 V"),
         QStringLiteral("0..5 s")},
        {"logic analyser", &analyser, [&] { analyser.Window()->ChannelLabels[0]->setText(QStringLiteral("Takt")); },
         edit({{QStringLiteral("Kanal 0"), QStringLiteral("Daten")}}),
         [&] { return analyser.Window()->ChannelLabels[0]->text(); }, QStringLiteral("Takt"),
         QStringLiteral("Daten")},
        // The knobs, the counter and the switch show their preset or start
        // position again once their dialog is confirmed in edit mode.
        {"knob", &knob, [&] { knob.SetWert(80); }, edit({{QStringLiteral("Vorgabe"), QStringLiteral("20")}}),
         [&] { return QString::number(knob.Wert()); }, QStringLiteral("80"), QStringLiteral("20")},
        {"slider", &slider, [&] { slider.SetWert(255); }, edit({{QStringLiteral("Vorgabe"), QStringLiteral("0")}}),
         [&] { return QString::number(slider.Wert()); }, QStringLiteral("255"), QStringLiteral("0")},
        {"counter", &counter, [&] { counter.SetCount(5); }, edit({{QStringLiteral("Vorgabe"), QStringLiteral("12")}}),
         [&] { return QString::number(counter.Count()); }, QStringLiteral("5"), QStringLiteral("12")},
        {"alarm clock", &alarm, [&] { alarm.SetAlarmSecond(6 * 3600 + 30 * 60); },
         edit({{QStringLiteral("Zeit"), QVariantList{7, 15, 0}}}),
         [&] { return QString::number(alarm.AlarmSecondOfDay()); }, QString::number(6 * 3600 + 30 * 60),
         QString::number(7 * 3600 + 15 * 60)},
        {"week timer", &week,
         [&] {
             TSchaltZeit evening;
             evening.Weekday = 2;
             evening.Hour = 17;
             week.Schedule.Times = {evening};
         },
         [] {
             whenModalShows<TWochenUhr_Dlg>([](TWochenUhr_Dlg& d) {
                 d.ZeitenListbox->setCurrentRow(-1);
                 d.TagCombo->setCurrentIndex(1);
                 d.STD->setValue(8);
                 d.RB_Ein->setChecked(true);
                 d.NeuBtn->click();
                 d.Button1->click();
             });
         },
         [&] { return QString::number(week.Schedule.Times.size()); }, QStringLiteral("1"), QStringLiteral("2")},
        {"switch", &onOff, [&] { onOff.SetEingeschaltet(true); },
         [] {
             whenModalShows<TSchalterDlg>([](TSchalterDlg& d) {
                 d.RB_DefOff->setChecked(true);
                 d.Button1->click();
             });
         },
         [&] { return QString::number(onOff.GetEingeschaltet()); }, QStringLiteral("1"), QStringLiteral("0")},
    };
    ASSERT_TRUE(form->SaveProject(exe.file(QStringLiteral("Anlage.prj"))));

    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    for (const Case& c : cases)
        c.lastRun();
    stopAsUser(*form);
    ASSERT_FALSE(SimulationRunning);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.shown().toStdString(), c.lastRunValue.toStdString());
        c.confirm();
        openDialog(*c.element);
        ASSERT_EQ(c.shown().toStdString(), c.confirmedValue.toStdString());
    }

    startAsUser(*form);
    ASSERT_TRUE(SimulationRunning);
    for (const Case& c : cases)
        EXPECT_EQ(c.shown().toStdString(), c.confirmedValue.toStdString()) << c.name;
    stopAsUser(*form);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// The counter's dialog confirmed in edit mode without a new preset keeps
// the count the last run left, which the panel settings file holds, for
// the next run; only a new preset starts the count there.
TEST_F(DialogStates, TheCounterKeepsItsCountUnlessANewPresetIsConfirmed)
{
    auto& counter = place<TCounter>("TBTCounter");
    const QString project = exe.file(QStringLiteral("Anlage.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    const QString states = TProject::StateFileName(project);
    const auto kept = [&states](int count) {
        const QList<QByteArray> lines = readTestFile(states).replace('\r', "").split('\n');
        return lines.contains("Count=" + QByteArray::number(count));
    };
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> edits;
        int count;
    } const cases[] = {
        {"untouched", {}, 5},
        {"the same preset typed again", {{QStringLiteral("Vorgabe"), QStringLiteral("0")}}, 5},
        {"a new preset", {{QStringLiteral("Vorgabe"), QStringLiteral("12")}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAsUser(*form);
        ASSERT_TRUE(SimulationRunning);
        counter.SetCount(5);
        stopAsUser(*form);
        ASSERT_TRUE(kept(5));
        rows.edits = c.edits;
        openDialog(counter);
        EXPECT_EQ(counter.Count(), c.count);
        startAsUser(*form);
        EXPECT_EQ(counter.Count(), c.count);
        stopAsUser(*form);
        EXPECT_TRUE(kept(c.count));
    }
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogStates, SettingsCopiedToTheOtherSelectedElementsCarryOverToo)
{
    auto& first = place<TFPGraf>("TBTGraf");
    auto& second = place<TFPGraf>("TBTGraf");
    ASSERT_TRUE(form->SaveProject(exe.file(QStringLiteral("Anlage.prj"))));
    startAsUser(*form);
    for (TFPGraf* yt : {&first, &second})
        yt->Model().yRangeHigh = 70;
    stopAsUser(*form);

    // Properties of both: the second takes the first's settings.
    design().SelectElement(0);
    design().SelectElement(1);
    rows.edits = {{QStringLiteral("Bereich"), texts("0", "10")}};
    messages.queueAnswer(Msg::Yes);
    design().EditSelectionProperties();
    startAsUser(*form);
    EXPECT_EQ(first.Model().yRangeHigh, 10);
    EXPECT_EQ(second.Model().yRangeHigh, 10);
    stopAsUser(*form);
}

// A component whose dialog sets what it keeps across runs, as the panel's
// knobs do with their preset.
class TPresetConst : public TTestConst {
    QX_CLASS(TPresetConst)

public:
    TPresetConst() { HasDialog = true; }
    int EditProperties() override
    {
        Value = Preset;
        return mrOk;
    }
    Extended Preset = 0;
};

TEST_F(DialogStates, AComponentsDialogOnTheBoardCarriesOverLikeAnElements)
{
    auto made = std::make_unique<TPresetConst>();
    made->LayoutPins();
    TPresetConst& preset = root().Insert(std::move(made));
    startAsUser(*form);
    preset.Value = 7;
    stopAsUser(*form);
    preset.Preset = 2;
    root().SelectObject(&preset, true);
    root().EditSelection();
    startAsUser(*form);
    EXPECT_EQ(preset.Value, 2);
    stopAsUser(*form);
}

} // namespace
