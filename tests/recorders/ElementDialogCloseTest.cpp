// Every panel element dialog that shows a stored number (eight significant
// digits, TPanelElement::FloatToText), the recorders' among them, on the
// real dialog window: closed by Cancel, by Escape and by OK without
// touching a row, the element stays exactly as it was, every digit of its
// stored numbers included, and Cancel and Escape leave an adjustor where it
// was turned.

#include "core/Extended.h"
#include "core/PropertyDlg.h"
#include "core/ui/DefaultDlg.h"
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_XY.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/TestSupport.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// An element with its stored numbers set to more digits than the dialog
// shows, in edit mode; `numbers` reads them back.
struct Subject {
    // `numbers` holds a plain pointer to this element, so it may be called only while the element
    // lives.
    std::unique_ptr<TPanelElement> element;
    std::function<std::vector<Extended>()> numbers;
};

// The set and read functions work on the concrete class, while the result knows only
// TPanelElement. This lets one loop handle classes that store their numbers in different places.
template <class T>
Subject subject(std::function<void(T&)> set, std::function<std::vector<Extended>(T&)> read)
{
    auto element = std::make_unique<T>();
    T* e = element.get();
    e->userEdit = true;
    set(*e);
    // Moving the unique_ptr does not move the object it owns, so the pointer `e` taken beforehand
    // stays valid inside the reader.
    return {std::move(element), [e, read] { return read(*e); }};
}

// A case holds a function that makes the element, not the element itself, so each way of closing
// starts from an untouched one.
struct Case {
    const char* name;
    std::function<Subject()> make;
};

template <class Bar>
Case levelBar(const char* name)
{
    return {name, [] {
                return subject<Bar>(
                    [](Bar& e) {
                        // The values have twelve significant digits, four more than the dialog
                        // shows. Were the shown text written back, 98.7654321098 would become
                        // 98.765432 and the comparison would catch it.
                        e.Von = -0.123456789012;
                        e.Bis = 98.7654321098;
                    },
                    [](Bar& e) { return std::vector<Extended>{e.Von, e.Bis}; });
            }};
}

// The knob is turned off its preset, as a run leaves it.
template <class Knob>
Case knob(const char* name)
{
    return {name, [] {
                return subject<Knob>(
                    [](Knob& e) {
                        // Knobs that report BisteDigital keep the range they were built with.
                        // Their limits are still read back and compared.
                        if (!e.BisteDigital())
                            e.SetBereich(-0.123456789012, 98.7654321098);
                        e.Vorgabe = 12.3456789012;
                        e.SetStellung(150);
                    },
                    [](Knob& e) { return std::vector<Extended>{e.MinWert(), e.MaxWert(), e.Vorgabe}; });
            }};
}

template <class Slider>
Case slider(const char* name)
{
    return {name, [] {
                return subject<Slider>(
                    [](Slider& e) {
                        // The preset 10 and the value 200 lie far apart, so a slider that jumps to
                        // its preset on Cancel or Escape is noticed. The range is left as
                        // constructed.
                        e.Vorgabe = 10;
                        e.SetWert(200);
                    },
                    [](Slider& e) { return std::vector<Extended>{Extended(e.MinWert()), Extended(e.MaxWert()),
                                                                 Extended(e.Vorgabe)}; });
            }};
}

// This table is built before main runs. Its entries hold only functions, so no element is created
// until the test calls `make`.
const Case kCases[] = {
    {"TMeter",
     [] {
         return subject<TMeter>([](TMeter& e) { e.SetRange(-1.23456789012, 0.123456789012); },
                                [](TMeter& e) { return std::vector<Extended>{e.MLinks(), e.MRechts()}; });
     }},
    knob<TPoti>("TPoti"),
    knob<TDPoti>("TDPoti"),
    slider<TSlider>("TSlider"),
    slider<TDSlider>("TDSlider"),
    levelBar<TLEDBAR>("TLEDBAR"),
    levelBar<TLeuchtbalken>("TLeuchtbalken"),
    {"TPLampe",
     [] {
         // More digits than a double holds.
         return subject<TPLampe>([](TPLampe& e) { e.SetNennSpannung(0.1234567890123456789L); },
                                 [](TPLampe& e) { return std::vector<Extended>{e.NennSpannung()}; });
     }},
    {"TNumEingabe",
     [] {
         return subject<TNumEingabe>([](TNumEingabe& e) { e.Vorgabe = 0.123456789012; },
                                     [](TNumEingabe& e) { return std::vector<Extended>{e.Vorgabe}; });
     }},
    {"TFPGraf",
     [] {
         return subject<TFPGraf>(
             [](TFPGraf& e) {
                 e.Model().yRangeLow = -0.123456789012;
                 e.Model().yRangeHigh = 98.7654321098;
                 e.Model().TimeWindow = 1.23456789012;
             },
             [](TFPGraf& e) {
                 return std::vector<Extended>{e.Model().yRangeLow, e.Model().yRangeHigh, e.Model().TimeWindow};
             });
     }},
    {"TFPXY",
     [] {
         return subject<TFPXY>(
             [](TFPXY& e) {
                 // The y limits also cover very small and very large numbers. In eight digits
                 // 1234567890.12 would read 1234567900, which is off by almost 10.
                 e.xRangeLow = -0.123456789012;
                 e.xRangeHigh = 98.7654321098;
                 e.yRangeLow = -1.23456789012e-7;
                 e.yRangeHigh = 1.23456789012e9;
             },
             [](TFPXY& e) { return std::vector<Extended>{e.xRangeLow, e.xRangeHigh, e.yRangeLow, e.yRangeHigh}; });
     }},
};

enum class Close { Cancel, Escape, Ok };

struct Closing {
    Close how;
    const char* name;
    // This is what EditProperties must return; Escape has to give the same result as Cancel.
    int result;
};
const Closing kClosings[] = {
    {Close::Cancel, "Cancel", mrCancel},
    {Close::Escape, "Escape", mrCancel},
    {Close::Ok, "OK untouched", mrOk},
};

// Seventeen significant digits tell any two different doubles apart. A difference too fine for a
// double is still found by the comparison, but both lists then read the same.
QString listed(const std::vector<Extended>& numbers)
{
    QStringList texts;
    for (Extended x : numbers)
        texts << QString::number(double(x), 'g', 17);
    return texts.join(QStringLiteral(", "));
}

TEST(ElementDialogClose, CancelEscapeAndAnUntouchedOkKeepEveryStoredDigit)
{
    TDefault_DlgForm form;
    // EditProperties reaches the real dialog window through this presenter.
    TDefault_Dlg::SetPresenter(&form);
    RecordingMessages messages;
    // Findings are collected instead of failing at the first one, so a single run names each class
    // and closing that goes wrong.
    QStringList findings;  // "class, closing: what changed"
    for (const Case& c : kCases) {
        for (const Closing& closing : kClosings) {
            const QString where = QStringLiteral("%1, %2: ").arg(QLatin1String(c.name), QLatin1String(closing.name));
            Subject s = c.make();
            const std::vector<Extended> numbers = s.numbers();
            // The stored bytes also reveal changes in properties that `numbers` does not read.
            const QByteArray bytes = ElementBytes(*s.element);
            // The cast gives null for elements that are no adjustors, such as meters and lights,
            // and the position check is then skipped.
            const auto* adjustor = dynamic_cast<IAdjustorElement*>(s.element.get());
            const double position = adjustor ? adjustor->AdjustorValue() : 0;
            // If no dialog appeared, nothing would change and the other checks would pass without
            // testing anything. The flag rules that out.
            bool shown = false;
            // The action is registered before EditProperties, which returns only once the dialog
            // is closed. The captured references therefore still live when it runs.
            whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
                shown = true;
                switch (closing.how) {
                case Close::Cancel:
                    QTest::mouseClick(f.CancelBtn, Qt::LeftButton);
                    break;
                case Close::Escape:
                    QTest::keyClick(&f, Qt::Key_Escape);
                    break;
                case Close::Ok:
                    QTest::mouseClick(f.OKBtn, Qt::LeftButton);
                    break;
                }
            });
            const int result = s.element->EditProperties();
            if (!shown || result != closing.result)
                findings << where + QStringLiteral("shown %1, result %2").arg(shown).arg(result);
            // The bytes are compared only if the numbers agree, so one lost digit is not reported
            // twice.
            if (s.numbers() != numbers)
                findings << where + listed(numbers) + QStringLiteral(" became ") + listed(s.numbers());
            else if (ElementBytes(*s.element) != bytes)
                findings << where + QStringLiteral("stored bytes changed");
            // OK in edit mode puts an adjustor at its preset.
            if (adjustor && closing.how != Close::Ok && adjustor->AdjustorValue() != position)
                findings << where + QStringLiteral("moved from %1 to %2").arg(position).arg(adjustor->AdjustorValue());
        }
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    // Numbers that nobody touched must be accepted by OK without a message.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The form is a local object, so the presenter must be reset before it goes out of scope. The
    // checks above are EXPECTs, which do not leave the function, so this line is still reached
    // when they fail.
    TDefault_Dlg::SetPresenter(nullptr);
}

} // namespace
