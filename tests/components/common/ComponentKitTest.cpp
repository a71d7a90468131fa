// The component kit on classes of no family: pins named from lists and put
// back into range after reading, layouts that are a setting, integer
// conversions, texts by language, the dialog wrapper.

#include "components/common/ComponentKit.h"
#include "components/common/KitDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using kit::BitNames;
using kit::BitOrder;

// Tests the component kit with a small mixer made only for this purpose, so that no real
// component's rules interfere. Its constructor takes names, texts and input range from these
// traits and a few fixed values. The tests then read it from stream data with good and bad pin
// counts, switch its layout, change the language and open its dialog. The rounding helpers are
// checked directly with values that no int can hold.
constexpr kit::ClassTraits kMixerTraits{.Bits = 2,
                                        .Prefix = "MIX",
                                        .TypeName = {"Mischer", "Mixer", "Mélangeur"},
                                        .Caption = {"MISCH", "MIX", "MÉL"}};

// 1 to 4 inputs "E0".. (2 at creation), one output "A"; Widen switches to
// three inputs and the outputs "A1", "A0".
class Mixer : public CaptionedComponent {
    QX_CLASS(Mixer)

public:
    Mixer() : CaptionedComponent(kMixerTraits, -1)
    {
        SetInputRange(1, 4);
        // Two names for a range of up to four inputs: a third or fourth input read from a stream
        // is valid but has no name. With a single output listed, any other output count is
        // refused.
        SetPins(BitNames(QStringLiteral("E"), kMixerTraits.Bits, BitOrder::LowestFirst), {QStringLiteral("A")});
        SetIdentity(kMixerTraits, 4711);
        HasDialog = true;
    }
    void Calculate() override {}
    void Widen(bool keepFlags)
    {
        // The outputs are named from the highest bit down, so output 0 becomes "A1" and output 1
        // "A0".
        SetLayout(BitNames(QStringLiteral("E"), 3, BitOrder::LowestFirst),
                  BitNames(QStringLiteral("A"), 2, BitOrder::HighestFirst), keepFlags);
    }
    int EditProperties() override
    {
        KitDialog dialog(*this, KitDialog::Caption::UserName);
        dialog.AddStandardRows();
        return dialog.Show();
    }
};

TEST(KitComponent, PinsAreNamedFromTheListsAndCountsOutsideTheRangeAreDamage)
{
    Mixer fresh;
    ASSERT_EQ(fresh.InputCount(), 2);
    EXPECT_EQ(fresh.Input(1).Name(), QStringLiteral("E1"));
    EXPECT_EQ(fresh.Output(0).Name(), QStringLiteral("A"));

    struct Case {
        // Either side alone can cause the refusal: 4 inputs are allowed, but not together with 40
        // outputs.
        int storedIn, storedOut, in;  // in 0: refused
    } cases[] = {{9, 3, 0}, {0, 0, 0}, {3, 1, 3}, {4, 40, 0}, {5, 1, 0}, {1, 1, 1}, {4, 1, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.storedIn);
        Mixer m;
        if (k.in == 0) {
            // The check and the reading have to agree: counts that are not allowed must also stop
            // the stream with an error.
            EXPECT_FALSE(m.AllowsPinCounts(k.storedIn, k.storedOut));
            EXPECT_THROW(ComponentBench::Read(m, withPinCounts(m, k.storedIn, k.storedOut), 41), StreamError);
            continue;
        }
        ComponentBench::Read(m, withPinCounts(m, k.storedIn, k.storedOut), 41);
        ASSERT_EQ(m.InputCount(), k.in);
        ASSERT_EQ(m.OutputCount(), 1);
        // The stored first input was inverted.
        EXPECT_EQ(m.Input(0).Inverted, k.storedIn > 0);
        EXPECT_EQ(m.Input(0).Name(), QStringLiteral("E0"));
        // Pins beyond the list have no name.
        if (k.in > 2) {
            EXPECT_TRUE(m.Input(2).Name().isEmpty());
        }
        EXPECT_EQ(m.Output(0).Name(), QStringLiteral("A"));
    }
}

TEST(KitComponent, ALayoutSettingNamesEveryPinAgain)
{
    for (bool keepFlags : {true, false}) {
        Mixer m;
        // One inverted pin on each side shows whether the flags survive the switch; both counts
        // change, from 2 to 3 and from 1 to 2.
        m.Input(0).Inverted = true;
        m.Output(0).Inverted = true;
        m.Widen(keepFlags);
        ASSERT_EQ(m.InputCount(), 3);
        ASSERT_EQ(m.OutputCount(), 2);
        EXPECT_EQ(m.Input(2).Name(), QStringLiteral("E2"));
        EXPECT_EQ(m.Output(0).Name(), QStringLiteral("A1"));
        EXPECT_EQ(m.Output(1).Name(), QStringLiteral("A0"));
        // Only a kept side keeps its flags; a side whose count changed gets
        // new pins otherwise.
        EXPECT_EQ(m.Input(0).Inverted, keepFlags);
        EXPECT_EQ(m.Output(0).Inverted, keepFlags);
        // The range of 1 to 4 is gone as well: a layout set this way allows only its own count.
        EXPECT_EQ(m.MinInputs(), 3);
        EXPECT_EQ(m.MaxInputs(), 3);
    }
}

TEST(KitComponent, RoundToRangeNeverConvertsAnOutOfRangeValue)
{
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // The range is 1 to 100 and 7 the fallback, used only for NaN. Values outside, infinities
    // included, give the nearer limit. Halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    struct Case {
        Extended v;
        int want;
    } cases[] = {
        {2.5L, 2}, {3.5L, 4}, {-0.4L, 1}, {1e30L, 100}, {-1e30L, 1}, {inf, 100}, {-inf, 1}, {nan, 7}, {99.6L, 100},
        {std::numeric_limits<Extended>::max(), 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::RoundToRange(c.v, 1, 100, 7), c.want) << double(c.v);
    // A scale applies before rounding and never overflows.
    EXPECT_EQ(kit::RoundToRange(0.25L, 0, 1000, 0, 1000.0L), 250);
    // 0.25 times 1000 gave 250 above; here the product is far beyond the range, so the upper limit
    // is returned.
    EXPECT_EQ(kit::RoundToRange(1e4000L, 0, 1000, 0, 1000.0L), 1000);
    EXPECT_EQ(kit::ClampCount(-5, 0, 9), 0);
    EXPECT_EQ(kit::ClampCount(12, 0, 9), 9);
}

TEST(CaptionedComponent, TextsFollowTheLanguageAndTheTraitsSetPrefixAndHelp)
{
    // Built once, before any language is chosen, so the texts below can only be right if they are
    // looked up at each call.
    Mixer m;
    EXPECT_EQ(m.TypePrefix(), QStringLiteral("MIX"));
    EXPECT_EQ(m.HelpContext, 4711);
    const struct {
        std::uint8_t language;
        const char *typeName, *caption;
    } cases[] = {{0, "Mischer", "MISCH"}, {1, "Mixer", "MIX"}, {2, "Mélangeur", "MÉL"}};
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        EXPECT_EQ(m.GetTypeName(), QString::fromUtf8(c.typeName));
        EXPECT_EQ(m.Caption(), QString::fromUtf8(c.caption));
    }
}

TEST(KitDialog, TheStandardRowsApplyOnOkOnly)
{
    ScriptedPresenter presenter;
    Mixer m;
    const QString before = m.GetName();  // the type name while no name was given
    // The edit only fills the row's pending value. Both passes use it, and the presenter's result
    // alone decides whether the name is applied.
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Name"))->Pending = QStringLiteral("Hall");
    };
    presenter.result = mrCancel;
    EXPECT_EQ(m.EditProperties(), mrCancel);
    EXPECT_EQ(presenter.caption, before);
    EXPECT_EQ(presenter.help, 4711);
    EXPECT_TRUE(presenter.rows.contains(QStringLiteral("Name")));
    EXPECT_EQ(m.GetName(), before);

    presenter.result = mrOk;
    EXPECT_EQ(m.EditProperties(), mrOk);
    EXPECT_EQ(m.GetName(), QStringLiteral("Hall"));
}

} // namespace
