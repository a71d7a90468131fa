// The element stream: what each file version holds, round trips, and damaged
// streams.

#include "core/Stream.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An element with every streamed field away from its default.
void fillAll(TTestElement& e)
{
    // The element must have at least two hotkeys, since both are filled by index below.
    e.SetZOrder(7);
    e.SetBisteTransparent(true);
    e.SetFrontplattenNR(3);
    e.resize(120, 50);
    e.SetHint(QStringLiteral("Start"));
    e.LaufzeitEinstellbar = true;
    e.BorderWidth = 2;
    e.BevelWidth = 3;
    e.BevelInner = bvLowered;
    e.BevelOuter = bvRaised;
    e.HintergrundFarbe = clRed;
    e.Color = clBlue;
    e.FrameFollowsPanel = false;
    e.BackgroundFollowsPanel = true;
    e.Hotkeys[0]->Key = 'A';
    e.Hotkeys[0]->Ctrl = true;
    e.Hotkeys[0]->Action = 2;
    e.Hotkeys[1]->Key = '7';
    e.Hotkeys[1]->Shift = true;
}

// Comparing the rewritten bytes covers the streamed fields together; the single getters then show
// that values arrived in the right places rather than merely surviving the trip.
TEST(ElementStream, RoundTripsByteForByteAndKeepsThePosition)
{
    TTestElement source(nullptr, 2);
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    // Version 40 is the first with the frame fields, as the older-versions test stops at 39; the
    // same bytes must read alike at both numbers.
    for (int version : {40, 255}) {
        TTestElement copy(nullptr, 2);
        // The position is not part of the stream, so the one set here must still be there after
        // reading.
        copy.move(5, 6);
        ReadElementBytes(copy, bytes, version);
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.pos(), QPoint(5, 6));
        EXPECT_EQ(copy.size(), QSize(120, 50));
        EXPECT_EQ(copy.FrontplattenNR(), 3);
        EXPECT_EQ(copy.HintText(), QStringLiteral("Start"));
        EXPECT_EQ(copy.Hotkeys[0]->ShiftMask(), HotkeyCtrlBit);
        EXPECT_EQ(copy.Hotkeys[1]->Key, '7');
    }
}

TEST(ElementStream, OlderVersionsReadOnlyTheirFields)
{
    struct Case {
        const char* what;
        int version;
        // A marker of 0 or more is the page itself. A negative one is the page less 10000 and
        // announces a stored size: 2 - 10000 = -9998 gives page 2, followed by width and height.
        int marker;  // none when the version has no page marker
        int page;
        QSize size;
    } cases[] = {
        {"version 2", 2, 0, 0, {185, 41}},
        {"page without size", 3, 4, 4, {185, 41}},
        {"page with size", 3, 2 - 10000, 2, {120, 50}},
        {"last before frames", 39, 1 - 10000, 1, {60, 30}},
    };
    for (const Case& c : cases) {
        // The old layouts are written field by field, because WriteToStream() takes no version and
        // gives only the present layout.
        ByteStream s;
        StreamWriter w(s);
        w.writeInteger(9);
        w.writeBoolean(true);
        if (c.version >= 3) {
            w.writeInteger(c.marker);
            // The size follows only a negative marker; writing it after a plain page number would
            // shift each later field.
            if (c.marker < 0) {
                w.writeRawInt16(std::int16_t(c.size.width()));
                w.writeRawInt16(std::int16_t(c.size.height()));
            }
            w.writeString(QStringLiteral("Hint"));
            w.writeBoolean(true);
        }
        TTestElement e(nullptr, 1);
        // Set before reading, to show that a stream without hotkeys leaves the existing ones
        // alone.
        e.Hotkeys[0]->Key = 'Q';
        const TFrameSettings frameBefore = e.FrameSettings();
        ReadElementBytes(e, s.data(), c.version);
        EXPECT_EQ(e.ZOrder(), 9) << c.what;
        EXPECT_TRUE(e.GetBisteTransparent()) << c.what;
        EXPECT_EQ(e.FrontplattenNR(), c.page) << c.what;
        EXPECT_EQ(e.size(), c.size) << c.what;
        EXPECT_EQ(e.HintText(), c.version >= 3 ? QStringLiteral("Hint") : QString()) << c.what;
        EXPECT_EQ(e.LaufzeitEinstellbar, c.version >= 3) << c.what;
        TFrameSettings frameAfter = e.FrameSettings();
        // Transparency is among the frame settings but is stored even in version 2, so it is the
        // one setting allowed to change. It is put back before the rest is compared.
        frameAfter.Transparent = frameBefore.Transparent;
        EXPECT_TRUE(frameAfter == frameBefore) << c.what;
        EXPECT_EQ(e.Hotkeys[0]->Key, 'Q') << c.what;
    }
}

// Written out instead of using ExpectEveryCutRaises, which default-constructs its elements and so
// cannot ask for two hotkeys. The cuts run from the empty stream to one byte short of the full
// one.
TEST(ElementStream, ShortStreamsRaiseStreamError)
{
    TTestElement source(nullptr, 2);
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TTestElement e(nullptr, 2);
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 255), StreamError) << cut;
    }
}

TEST(ElementStream, ValuesOutsideTheirFieldsRaiseBadValue)
{
    // Fields from the page marker on; each case spoils one of them.
    struct Case {
        const char* what;
        // Marker -10001 stands for page -1, while -10000 is the valid page 0, so each other row
        // has just one bad value. 20000 still fits a signed 16-bit field, so it reaches the reader
        // unchanged and only a range check can refuse it.
        int marker, width, border, bevelInner;
    } cases[] = {
        {"page below 0", -10001, 10, 0, 0},
        {"negative width", -10000, -5, 0, 0},
        {"width beyond any screen", -10000, 20000, 0, 0},
        {"negative border", -10000, 10, -1, 0},
        {"bevel beyond raised", -10000, 10, 0, 3},
    };
    for (const Case& c : cases) {
        ByteStream s;
        StreamWriter w(s);
        w.writeInteger(1);
        w.writeBoolean(false);
        w.writeInteger(c.marker);
        w.writeRawInt16(std::int16_t(c.width));
        w.writeRawInt16(10);
        w.writeString(QString());
        w.writeBoolean(false);
        w.writeInteger(c.border);
        w.writeInteger(1);
        w.writeInteger(c.bevelInner);
        w.writeInteger(0);
        // The same stream is written and then read, so it has to go back to its start first.
        s.setPosition(0);
        StreamReader r(s);
        TTestElement e;
        try {
            e.ReadFromStream(r, 40);
            ADD_FAILURE() << c.what << " was read";
        } catch (const StreamError& error) {
            // Any StreamError would end up here, also one for a stream that ends too early; the
            // kind shows that the value itself was refused.
            EXPECT_EQ(error.kind(), StreamError::Kind::BadValue) << c.what;
        }
    }
}

TEST(ElementStream, FollowingBackgroundStoresThePanelColourAfterThePaint)
{
    PanelGlobalsGuard guard;
    TTestElement e;
    e.BackgroundFollowsPanel = true;
    PanelColour = clTeal;
    EXPECT_NE(e.HintergrundFarbe, clTeal);
    // Painting is what copies the panel colour into the element: setting PanelColour alone leaves
    // the field as it was, so the grab must come before the element is written.
    e.grab();
    EXPECT_EQ(e.HintergrundFarbe, clTeal);
    TTestElement copy;
    ReadElementBytes(copy, ElementBytes(e), 40);
    EXPECT_EQ(copy.HintergrundFarbe, clTeal);
}

} // namespace
