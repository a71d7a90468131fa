// The automation layer: variants and their conversions, the fixed argument
// array, the control factories and what the program keeps for its life.

#include "tests/hardware/usb_daq/activex/FakeControl.h"

#include "hardware/usb_daq/activex/DeviceSettings.h"
#include "hardware/usb_daq/activex/ProgramControls.h"

#include "core/FloatGuard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Exercises the automation layer without a real control: values are packed into variants, go
// through the argument array or the call helpers, and are checked where they come out. Factories
// and the keeper of program-life objects are process-wide, so two of the tests replace them in an
// inner scope and then check that the default is back. The remaining tests cover the text rules
// for whole numbers in dialogs.
const QUuid kClass = QUuid::fromString(u"{0A0B0C0D-0000-4000-8000-000000000001}");
const QUuid kOtherClass = QUuid::fromString(u"{0A0B0C0D-0000-4000-8000-000000000002}");

TEST(AutomationVariant, ReadsConvertAcrossTypes)
{
    struct Case {
        const char* what;
        TVariant value;
        std::int32_t asInt;
        double asDouble;
        bool asBool;
    };
    // Text is converted through its floating value: "12.75" reads 12.75 as a double and rounds to
    // 13 as an integer. Limiting applies to the integer read alone, so 1e12 stays exact as a
    // double. True is -1, as in automation's own boolean.
    const Case cases[] = {
        {"int16", TVariant::Int16(-300), -300, -300.0, true},
        {"int32", TVariant::Int32(70000), 70000, 70000.0, true},
        {"single rounds half away from zero", TVariant::Single(2.5f), 3, 2.5, true},
        {"negative double rounds away from zero", TVariant::Double(-2.5), -3, -2.5, true},
        {"double beyond int32 is limited", TVariant::Double(1e12), std::numeric_limits<std::int32_t>::max(), 1e12, true},
        {"true reads -1", TVariant::Bool(true), -1, -1.0, true},
        {"false", TVariant::Bool(false), 0, 0.0, false},
        {"numeric string", TVariant::String(QStringLiteral("12.75")), 13, 12.75, true},
        {"empty", TVariant(), 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.AsInt32(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.asDouble);
        EXPECT_EQ(c.value.AsBool(), c.asBool);
    }
    // Kept out of the table because NaN equals nothing, itself included, so the AsDouble
    // comparison there would fail.
    EXPECT_EQ(TVariant::Double(std::nan("")).AsInt32(), 0);
}

TEST(AutomationVariant, ReferencesReadAndWriteTheCallersVariables)
{
    std::int16_t i16 = 7;
    std::int32_t i32 = 8;
    float f = 1.5f;
    double d = 2.5;
    bool b = false;
    TVariant refs[] = {TVariant::RefInt16(i16), TVariant::RefInt32(i32), TVariant::RefSingle(f),
                       TVariant::RefDouble(d), TVariant::RefBool(b)};
    for (const TVariant& r : refs)
        EXPECT_TRUE(r.IsByRef());
    EXPECT_EQ(refs[0].AsInt32(), 7);
    EXPECT_DOUBLE_EQ(refs[3].AsDouble(), 2.5);

    refs[0].PutDouble(40000.0);  // beyond int16: limited
    // A write converts to the type of the variable referred to, not to that of the value: -7.5
    // lands in the int32 as -8, and the integer -9 below lands in the double as -9.0.
    refs[1].PutDouble(-7.5);
    refs[2].PutDouble(0.25);
    refs[3].PutInt32(-9);
    refs[4].PutBool(true);
    EXPECT_EQ(i16, std::numeric_limits<std::int16_t>::max());
    EXPECT_EQ(i32, -8);
    EXPECT_FLOAT_EQ(f, 0.25f);
    EXPECT_DOUBLE_EQ(d, -9.0);
    EXPECT_TRUE(b);

    // Beyond a single's range an infinity, without a floating-point fault.
    FloatGuard guard;
    refs[2].PutDouble(-1e300);
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
    // Narrowing keeps NaN as NaN, unlike the integer read, which gives 0. The guard covers both
    // writes.
    refs[2].PutDouble(std::nan(""));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_FALSE(guard.faulted());

    // A value argument takes a written value and keeps its type.
    TVariant byValue = TVariant::Int16(1);
    byValue.PutDouble(3.6);
    EXPECT_EQ(byValue.Type(), TVarType::Int16);
    EXPECT_EQ(byValue.AsInt32(), 4);
}

TEST(AutomationArgs, HoldAFixedNumberAndRefuseOutOfRange)
{
    TAutoArgs args(TVariant::Int32(1), TVariant::Single(2.0f));
    EXPECT_EQ(args.Count(), 2);
    EXPECT_EQ(args.At(1).Type(), TVarType::Single);
    // With two arguments the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(args.At(2), EAutomationError);
    EXPECT_THROW(args.At(-1), EAutomationError);

    TAutoArgs full;
    for (int i = 0; i < TAutoArgs::kMaxArgs; ++i)
        full.Add(TVariant::Int32(i));
    EXPECT_THROW(full.Add(TVariant::Int32(99)), EAutomationError);
    // The refused Add left the array as it was: still full, with its count unchanged.
    EXPECT_EQ(full.Count(), TAutoArgs::kMaxArgs);
}

TEST(AutomationFactories, AClassWithoutAFactoryCannotBeCreated)
{
    // The program's own factories hold none.
    EXPECT_THROW(ControlFactories().Create(kClass), EAutomationError);
    // The same failure as above, reported as null instead of an exception.
    EXPECT_EQ(TryCreateControl(kClass), nullptr);
    {
        // Takes the place of the program's factories for this block, so the free function
        // TryCreateControl finds what is offered here.
        TFakeControls fakes;
        fakes.Offer(kClass);
        EXPECT_NE(TryCreateControl(kClass), nullptr);
        EXPECT_EQ(TryCreateControl(kOtherClass), nullptr);
        // A factory that makes nothing fails like a missing one.
        fakes.Register(kOtherClass, [] { return std::unique_ptr<TAutomationControl>(); });
        EXPECT_THROW(fakes.Create(kOtherClass), EAutomationError);
        // An empty function removes a factory.
        fakes.Register(kClass, {});
        EXPECT_FALSE(fakes.Has(kClass));
    }
    // The double uninstalled itself.
    EXPECT_EQ(TryCreateControl(kClass), nullptr);
}

TEST(AutomationFakeControl, RecordsCallsAndAnswersFromItsScript)
{
    TFakeControls fakes;
    // Member 3 writes twice its first argument through the second, so 21 puts 42 into the caller's
    // variable. Member 4 answers a fixed value and member 5 fails.
    fakes.Offer(kClass, [](TFakeLog& log) {
        log.On(3, TCallKind::Method, [](TAutoArgs& args) {
            args.At(1).PutDouble(args.At(0).AsDouble() * 2.0);
            return TVariant::Bool(true);
        });
        log.Returns(4, TCallKind::PropertyGet, TVariant::Double(1.25));
        log.Fails(5, TCallKind::PropertyPut);
    });
    std::unique_ptr<TAutomationControl> control = TryCreateControl(kClass);
    ASSERT_NE(control, nullptr);

    float doubled = 0.0f;
    EXPECT_TRUE(CallMethod(*control, 3, TVariant::Int16(21), TVariant::RefSingle(doubled)).AsBool());
    EXPECT_FLOAT_EQ(doubled, 42.0f);
    EXPECT_DOUBLE_EQ(GetProperty(*control, 4, TVariant::Int32(0)).AsDouble(), 1.25);
    EXPECT_THROW(PutProperty(*control, 5, TVariant::Int32(0), TVariant::Double(1.0)), EAutomationError);
    // An unscripted call answers empty.
    EXPECT_TRUE(CallMethod(*control, 9).IsEmpty());

    const TFakeLog& log = *fakes.Made().at(0);
    // The failed put and the unscripted call are recorded too, which gives four calls in all.
    EXPECT_EQ(log.Sequence(), QStringList({"3 method", "4 get", "5 put", "9 method"}));
    // The trailing & marks an argument passed by reference.
    EXPECT_EQ(log.Calls[0].Types(), "Int16 Single&");
    // The value of a reference is recorded as passed, before the control wrote.
    EXPECT_DOUBLE_EQ(log.Calls[0].Number(1), 0.0);
    EXPECT_EQ(log.Calls[2].Types(), "Int32 Double");
    EXPECT_EQ(log.CallsOf(4, TCallKind::PropertyGet).size(), 1u);
    EXPECT_EQ(fakes.CallCount(), 4);

    EXPECT_FALSE(log.Freed);
    control.reset();
    EXPECT_TRUE(log.Freed);
}

TEST(DialogNumbers, OnlyWholeDecimalNumbersAreTaken)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> number;
    };
    // Blanks around the number and a sign are accepted. A blank inside, a decimal point or comma,
    // a $ prefix or trailing letters give no number, and so does 2147483648, one above the int32
    // maximum.
    const Case cases[] = {
        {"12", 12}, {" 7 ", 7}, {"-3", -3}, {"+4", 4}, {"2147483647", 2147483647},
        {"", std::nullopt}, {"-", std::nullopt}, {"1.5", std::nullopt}, {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"12a", std::nullopt}, {"$10", std::nullopt}, {"2147483648", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumber(QString::fromUtf8(c.text)), c.number) << c.text;

    RecordingMessages messages;
    std::int32_t value = 5;
    EXPECT_TRUE(TakeWholeNumber(QStringLiteral("9"), value, QStringLiteral("Box")));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_FALSE(TakeWholeNumber(QStringLiteral("9x"), value, QStringLiteral("Box")));
    // A refused text leaves the variable alone: it still holds the 9 taken before.
    EXPECT_EQ(value, 9);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, "Box");
    EXPECT_TRUE(messages.entries()[0].text.contains("'9x'"));
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
}

// Appends its name to a list when destroyed, which makes the order of freeing visible. The list is
// reached through a static pointer because Single creates the object without arguments. An object
// without a name, or a null pointer, records nothing.
struct Tracer {
    static inline QStringList* freed = nullptr;
    QString name;
    ~Tracer()
    {
        if (freed && !name.isEmpty())
            freed->append(name);
    }
};
// Two distinct types are needed because the keeper holds one object per type.
struct FirstKept : Tracer {};
struct SecondKept : Tracer {};

// A control whose destruction shows in the same list. It holds the list by reference, so the list
// must outlive the keeper that owns the control.
class RecordingControl final : public TAutomationControl {
public:
    explicit RecordingControl(QStringList& freed) : m_freed(freed) {}
    ~RecordingControl() override { m_freed.append(QStringLiteral("control")); }
    TVariant Invoke(std::int32_t, TCallKind, TAutoArgs&) override { return {}; }

private:
    QStringList& m_freed;
};

TEST(AutomationProgramControls, KeepOneObjectPerTypeAndFreeTheLastFirst)
{
    // Declared outside the block because the destructors append to it while the keeper goes.
    QStringList freed;
    Tracer::freed = &freed;
    {
        TProgramControls kept;
        InstallProgramControls(&kept);
        EXPECT_EQ(&ProgramControls(), &kept);
        EXPECT_EQ(kept.FindSingle<FirstKept>(), nullptr);
        FirstKept& first = ProgramControls().Single<FirstKept>();
        first.name = QStringLiteral("first");
        EXPECT_EQ(&ProgramControls().Single<FirstKept>(), &first);
        kept.KeepControl(std::make_unique<RecordingControl>(freed));
        kept.Single<SecondKept>().name = QStringLiteral("second");
        EXPECT_EQ(kept.FindSingle<FirstKept>(), &first);
        EXPECT_EQ(kept.KeptControlCount(), 1);
        EXPECT_TRUE(freed.isEmpty());
    }
    // Detached so that no Tracer destroyed later can write to this test's list once it is gone.
    Tracer::freed = nullptr;
    // Kept in the order first, control, second and freed in reverse: controls and single objects
    // share one order.
    EXPECT_EQ(freed, QStringList({"second", "control", "first"}));
    // The kept instance uninstalled itself: the default is back.
    EXPECT_EQ(ProgramControls().FindSingle<FirstKept>(), nullptr);
}

}  // namespace
