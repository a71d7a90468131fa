// Every mode of every component class runs, over the class registry: each
// value of each choice row and check box of the class's dialog (set in the
// dialog, then OK) and each entry of each list on its panel element (the
// trigger source of an instrument, its ranges), with the inputs held at 0,
// held at a threshold of the class and changing, runs a thousand steps
// without a floating-point fault of the step, without an exception and
// with finite numbers on its outputs.

#include "app/Families.h"
#include "core/ClassRegistry.h"
#include "core/Extended.h"
#include "core/FloatGuard.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/NumberConventions.h"
#include "core/PropertyDlg.h"
#include "core/ui/DefaultDlg.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

namespace {

// One mode: a row of the dialog set to a value, or an entry of a list on
// the panel element; none: the class as it comes.
struct Mode {
    int row = -1;
    QVariant value;
    QString list;  // the element's list, by object name or position
    int entry = -1;
    QString text;  // for the findings
};

bool isModeRow(const TProp& r)
{
    return r.Visible && r.Enabled &&
           (r.Kind == PropKind::Combo || r.Kind == PropKind::ImageCombo || r.Kind == PropKind::Check);
}

// The first dialog a component opens: its mode rows are read, and one of
// them set to a value before OK when asked for; any further dialog, and a
// window of the class's own, is cancelled.
class Chooser final : public PropertyDialogPresenter {
public:
    Chooser()
    {
        TDefault_Dlg::SetPresenter(this);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && !qobject_cast<TDefault_DlgForm*>(dialog))
                dialog->reject();
        });
        m_timer.start(0);
    }
    ~Chooser() override { TDefault_Dlg::SetPresenter(nullptr); }

    std::optional<Mode> choice;
    std::vector<Mode> modes;
    // The value of the first number row that is not 0.
    std::optional<Extended> threshold;

    int Present(TDefault_Dlg& dialog) override
    {
        if (std::exchange(m_presented, true))
            return mrCancel;
        const auto& rows = dialog.PropScrollbox.Rows();
        for (int i = 0; i < int(rows.size()); ++i) {
            const TProp& r = *rows[size_t(i)];
            if (r.Kind == PropKind::Edit && r.Rule == TextRule::Number && !threshold) {
                const std::optional<Extended> v = DialogDecimal(r.Pending.toString());
                if (v && *v != 0 && std::isfinite(*v))
                    threshold = *v;
            }
            if (!isModeRow(r))
                continue;
            const int values = r.Kind == PropKind::Check ? 2 : int(r.Items.size());
            for (int v = 0; v < values; ++v) {
                const QVariant value = r.Kind == PropKind::Check ? QVariant(v != 0) : QVariant(v);
                modes.push_back({i, value, {}, -1, QStringLiteral("\"%1\" = %2").arg(r.Caption, value.toString())});
            }
        }
        if (!choice)
            return mrCancel;
        TProp& r = *rows[size_t(choice->row)];
        r.Change(choice->value);
        return mrOk;
    }

private:
    QTimer m_timer;
    bool m_presented = false;
};

// The lists on a panel element (an instrument's trigger source, its
// ranges), each entry a mode.
std::vector<Mode> listModesOf(QWidget& element)
{
    std::vector<Mode> modes;
    const QList<QComboBox*> lists = element.findChildren<QComboBox*>();
    for (int k = 0; k < lists.size(); ++k) {
        const QString name = lists[k]->objectName().isEmpty() ? QString::number(k) : lists[k]->objectName();
        for (int e = 0; e < lists[k]->count(); ++e)
            modes.push_back({-1, {}, name, e, QStringLiteral("list %1 = \"%2\"").arg(name, lists[k]->itemText(e))});
    }
    return modes;
}

QComboBox* listOf(QWidget& element, const QString& name)
{
    const QList<QComboBox*> lists = element.findChildren<QComboBox*>();
    for (int k = 0; k < lists.size(); ++k)
        if (lists[k]->objectName() == name || (lists[k]->objectName().isEmpty() && QString::number(k) == name))
            return lists[k];
    return nullptr;
}

// A component of the class with its panel element bound, as the binder
// binds them.
struct Subject {
    std::unique_ptr<TBauteil> object;
    std::unique_ptr<TFP_Element> element;
    TIOBauteil* component = nullptr;

    explicit Subject(const QString& name) : object(BoardObjectClasses().Create(name))
    {
        component = dynamic_cast<TIOBauteil*>(object.get());
        if (!component || component->FPElementClass().isEmpty())
            return;
        element = PanelElementClasses().Create(component->FPElementClass());
        if (!element)
            return;
        component->SetFPElement(element.get());
        component->SetUpElement(*element);
    }
    ~Subject()
    {
        if (component && element)
            component->SetFPElement(nullptr);
    }
    QWidget* elementWidget() const { return dynamic_cast<QWidget*>(element.get()); }
};

enum class Inputs { Zero, Threshold, Changing };

// What went wrong in a thousand steps of the component with its inputs so;
// empty when nothing did.
QString runOnce(TIOBauteil& c, Inputs inputs, Extended threshold)
{
    ComponentBench bench(c);
    const auto value = [&](int step) -> Extended {
        switch (inputs) {
        case Inputs::Zero:
            return 0;
        case Inputs::Threshold:
            return threshold;
        case Inputs::Changing:
            return threshold +
                   (std::fabs(threshold) + kHigh) * std::sin(2 * std::numbers::pi_v<long double> * step / 37);
        }
        return 0;
    };
    const auto feed = [&](int step) {
        for (int i = 0; i < c.InputCount(); ++i) {
            if (c.Input(i).IsText())
                bench.SetInputText(i, QString::number(double(value(step))));
            else
                bench.SetInput(i, value(step));
        }
    };
    try {
        feed(0);
        bench.Start();
        for (int step = 0; step < 1000; ++step) {
            if (inputs == Inputs::Changing)
                feed(step);
            // As the run's step checks it.
            FloatGuard faults;
            bench.Step();
            if (c.WantsClockTick && step % 10 == 9)
                bench.Tick();
            if (faults.faulted())
                return QStringLiteral("step %1: %2").arg(step).arg(FloatFault(faults.raised()).message());
            for (int o = 0; o < c.OutputCount(); ++o)
                if (!c.Output(o).IsText() && !std::isfinite(c.Output(o).Value))
                    return QStringLiteral("step %1: output %2 is %3")
                        .arg(step)
                        .arg(c.Output(o).Name())
                        .arg(double(c.Output(o).Value));
        }
        bench.Stop();
    } catch (const std::exception& e) {
        return QStringLiteral("exception: ") + QString::fromLocal8Bit(e.what());
    }
    return {};
}

class ModesRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramClasses(); }
    ~ModesRun() override { SimulationRunning = false; }

    TempExeFolder exe;  // files a component may look for or write
    RecordingMessages messages;
    MemoryFileSystem files;
    RecordingProcesses processes;
    ScriptedNetwork network;
    RecordingSound sound;
};

TEST_F(ModesRun, EveryModeOfEveryComponentRunsAThousandStepsWithoutAFault)
{
    QStringList findings;  // "class, mode, inputs: what went wrong"
    int classes = 0, runs = 0;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        std::vector<Mode> modes;
        Extended threshold = kThreshold;
        {
            Subject s(name);
            if (!s.component || s.component->IsMacro() || s.component->IsMacroPin())
                continue;
            ++classes;
            Chooser survey;
            if (s.component->HasDialog)
                s.component->EditProperties();
            modes = survey.modes;
            if (survey.threshold)
                threshold = *survey.threshold;
            if (QWidget* w = s.elementWidget()) {
                const std::vector<Mode> lists = listModesOf(*w);
                modes.insert(modes.end(), lists.begin(), lists.end());
            }
        }
        modes.insert(modes.begin(), Mode{-1, {}, {}, -1, QStringLiteral("as it comes")});
        for (const Mode& mode : modes) {
            for (const Inputs inputs : {Inputs::Zero, Inputs::Threshold, Inputs::Changing}) {
                Subject s(name);
                if (mode.row >= 0) {
                    Chooser chooser;
                    chooser.choice = mode;
                    s.component->EditProperties();
                } else if (!mode.list.isEmpty()) {
                    QComboBox* list = s.elementWidget() ? listOf(*s.elementWidget(), mode.list) : nullptr;
                    if (!list || mode.entry >= list->count())
                        continue;
                    list->setCurrentIndex(mode.entry);
                    emit list->activated(mode.entry);
                }
                ++runs;
                const QString fault = runOnce(*s.component, inputs, threshold);
                if (!fault.isEmpty()) {
                    static const char* const kInputs[] = {"0", "threshold", "changing"};
                    findings << QStringLiteral("%1, %2, inputs %3: %4")
                                    .arg(name, mode.text, QLatin1String(kInputs[int(inputs)]), fault);
                }
            }
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(classes, 100);
    std::cout << "[ modes    ] component classes: " << classes << ", runs: " << runs << "\n";
}

} // namespace
