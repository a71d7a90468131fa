// The meter's channel model and the text helpers the parsers share.

#include "hardware/serial_port_meters/meters/Multimeter.h"

#include "core/Globals.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Each test works on TMultimeter directly, with no port or clock, mostly by running a table of
// inputs through one helper and printing the input of a failing row. The helpers cover the way
// from a meter's text to a scaled number: cutting out the number, trimming blanks, and finding the
// factor a unit's prefix stands for. The last test covers the channel state, where SetKanalAnz
// prepares names and values that GetValue then reads by channel.
TEST(Multimeter, UnitFactorByFirstCharacter)
{
    const TMultimeter meter;
    const struct {
        const char* Unit;
        Extended Factor;
    } cases[] = {
        {"psi", 1},       // starts with p, yet no prefix
        {"psia", 1},      //
        {"psig", 1},      //
        {"ppm", 1},       //
        {"ppb", 1},       //
        {"ppt", 1},       //
        {"\u00B5V", 1e-6L},  // micro sign
        {"\u03BCA", 1e-6L},  // Greek mu
        {"pp", 1e-12L},   // only whole unit names are spared
        {"", 1},          //
        {"pF", 1e-12L},   //
        {"kHz", 1e3L},    //
        {"KHz", 1e3L},    //
        {"MOhm", 1e6L},   //
        {"GOhm", 1e9L},   //
        {"mV", 1e-3L},    //
        {"uA", 1e-6L},    //
        {"nF", 1e-9L},    //
        {"V", 1},         //
        {"Hz", 1},        //
        {"%", 1},         //
        {"\u00B0C", 1},   // degree sign
        {"pH", 1e-12L},   //
        {"Psi", 1},       // capital P is no prefix
    };
    // The comparison is exact, so a factor has to be the long double value itself. One rounded
    // through double, 1e-6 instead of 1e-6L, would fail where long double is wider.
    for (const auto& c : cases)
        EXPECT_EQ(meter.UnitFactor(QString::fromUtf8(c.Unit)), c.Factor) << c.Unit;
}

TEST(Multimeter, ExtractNumberTakesTheFirstRunOfTheNumberSet)
{
    const struct {
        const char* Text;
        const char* Run;
    } cases[] = {
        {"T=-12.5C", "-12.5"},
        {"abc", ""},
        {"", ""},
        {"1,5", "1"},         // the comma ends the run
        {"TEMP 12", "E"},     // capital E belongs to the set
        {"temp 12", "12"},    // lowercase e does not
        {" DC 1.234E-3V", "1.234E-3"},
        {"OL", ""},
        {"+0.000 ", "+0.000"},
    };
    // Only the first run counts, even when it holds no digit: in "TEMP 12" the E starts the run,
    // the M ends it, and the 12 is not reached.
    for (const auto& c : cases) {
        EXPECT_EQ(TMultimeter::ExtractNumber(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Run)) << c.Text;
        EXPECT_EQ(TMultimeter::ExtractNumber(QByteArray(c.Text)), QByteArray(c.Run)) << c.Text;
    }
}

TEST(Multimeter, TrimBlanksTrimsOnlyCharacter32)
{
    const TMultimeter meter;
    // A tab stops the trimming, so "\t12 " loses only its last character, and the blank inside " 1
    // 2 " stays.
    const struct {
        const char* Text;
        const char* Trimmed;
    } cases[] = {
        {"  12.3 ", "12.3"},
        {"    ", ""},
        {"", ""},
        {"\t12 ", "\t12"},
        {" 1 2 ", "1 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meter.TrimBlanks(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Trimmed)) << c.Text;
}

TEST(Multimeter, ChannelsAreNamedByLanguageAndReadOneBased)
{
    const struct {
        int Language;
        const char* Long2;
        const char* Short2;
    } cases[] = {
        {0, "Kanal 2", "K2"},
        {1, "Channel 2", "CH2"},
        {2, "Canal 2", "CH2"},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.Language);
        TMultimeter meter;
        meter.SetKanalAnz(3);
        // The sizes are asserted because index 1 is read next.
        ASSERT_EQ(meter.LongNames.size(), 3);
        ASSERT_EQ(meter.ShortNames.size(), 3);
        EXPECT_EQ(meter.LongNames[1], QString::fromUtf8(c.Long2));
        EXPECT_EQ(meter.ShortNames[1], QString::fromUtf8(c.Short2));
    }
    TMultimeter meter;
    meter.SetKanalAnz(2);
    // Values counts from 0 and GetValue from 1, so 1.5 at index 0 is channel 1. Channel 3 lies
    // past both entries and must read as 0.
    meter.Values = {1.5, -2.5};
    EXPECT_EQ(meter.GetValue(1), 1.5L);
    EXPECT_EQ(meter.GetValue(2), -2.5L);
    EXPECT_EQ(meter.GetValue(3), 0);  // KanalAnz + 1
    meter.ZeroValues();
    EXPECT_EQ(meter.GetValue(2), 0);
    // A new channel count starts from zero values and fresh names.
    meter.Values = {7, 8};
    meter.SetKanalAnz(1);
    EXPECT_EQ(meter.KanalAnz(), 1);
    EXPECT_EQ(meter.GetValue(1), 0);
    EXPECT_EQ(meter.ShortNames.size(), 1);
}
