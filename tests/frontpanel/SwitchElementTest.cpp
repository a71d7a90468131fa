// The switch element: construction, sizes, push-button mode, state files,
// keys, wheel, mouse, hotkeys, and its stream in all four representations.

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QtEndian>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Makes a picture with a palette for Format_Indexed8, and one of a single colour for other
// formats, where BitsPerPixel keeps its default.
TBitmap checker(int w, int h, QImage::Format format)
{
    TBitmap b;
    b.Image = QImage(w, h, format);
    if (format == QImage::Format_Indexed8) {
        b.BitsPerPixel = 8;
        // The table has to be there before the first setPixel, because Qt refuses an index that
        // lies beyond it.
        b.Image.setColorTable({qRgb(255, 0, 255), qRgb(0, 90, 0), qRgb(250, 250, 0)});
        // Squares of 3 pixels run through the three colours along both axes: (4, 0) gets 1 + 0 =
        // 1, and (7, 3) gets (2 + 1) % 3 = 0.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.Image.setPixel(x, y, uint((x / 3 + y / 3) % 3));
    } else {
        b.Image.fill(QColor(30, 60, 90));
    }
    return b;
}

// Built anew for each test, so a change of the panel globals or the language is not carried into
// the next one.
class SwitchTest : public ::testing::Test {
protected:
    PanelGlobalsGuard globals;
    ScopedLanguage german{0};
};

TEST_F(SwitchTest, ANewElementIsABlackFlipSwitchOff)
{
    TSchalter e;
    EXPECT_EQ(e.Typ(), Kippschalter2);
    EXPECT_EQ(e.Farbe(), schwarz);
    // The picture of 27 by 40 plus the border of 3 pixels on each side.
    EXPECT_EQ(e.size(), QSize(33, 46));
    EXPECT_FALSE(e.GetEingeschaltet());
    EXPECT_EQ(e.HintText(), QStringLiteral("Schalter"));
    EXPECT_EQ(e.BorderWidth, 3);
    EXPECT_EQ(e.BevelExtent(), 3);
    EXPECT_EQ(e.Hotkeys.size(), 10u);
    EXPECT_EQ(e.HotkeyActions, QStringList({" ---", "= TOG", "= ON", "= OFF", "= RST"}));
    // Rotation is a plain field, and setting it does nothing by itself. The setter that follows,
    // although given the colour the switch already has, makes the element take up the turned
    // picture and its size.
    e.Rotation = 1;
    e.SetFarbe(schwarz);
    EXPECT_EQ(e.size(), QSize(46, 33));
}

TEST_F(SwitchTest, OnlyTheBigRockersAreResizableAmongTheStockTypes)
{
    for (int t = 0; t < kSwitchTypes; ++t) {
        TSchalter e;
        e.SetTyp(TSchalterTyp(t));
        // Relies on the four rockers standing next to each other in the enum.
        const bool rocker = t >= Wippe1 && t <= Wippe4;
        EXPECT_EQ(e.GetBisteHSkalierbar(), rocker) << t;
        EXPECT_EQ(e.GetBisteVSkalierbar(), rocker) << t;
        // A resizable type keeps the size it has; the others take their picture's.
        const QSize picture = e.OnBitmap.Image.size();
        // A new element is 33 by 46, and a rocker keeps that. The other types become their picture
        // plus 3 pixels of border on each side, hence the 6.
        EXPECT_EQ(e.size(), rocker ? QSize(33, 46) : picture + QSize(6, 6)) << t;
        for (int representation : {dsFace, dsUser, dsLamp}) {
            e.SetDarstellung(representation);
            EXPECT_TRUE(e.GetBisteHSkalierbar()) << t << " " << representation;
        }
    }
}

TEST_F(SwitchTest, StockPicturesHaveTheirNumbersSizesAndKeys)
{
    // Both numbers fit a base of 12100 with 100 for each colour, 2 for each type and 1 for on:
    // 12521 is 12100 + 400 + 20 + 1.
    EXPECT_EQ(StockPictureId(schwarz, Kippschalter, false), 12100);
    EXPECT_EQ(StockPictureId(blau, Drucktaster, true), 12521);
    // These lie just outside the black pictures, which run from 12100 to 12121. An unknown number
    // gives an empty picture and no error.
    EXPECT_TRUE(StockPicture(12099).IsEmpty());
    EXPECT_TRUE(StockPicture(12122).IsEmpty());
    const QSize sizes[] = {{20, 20},  {20, 20},   {25, 34},   {40, 40}, {27, 40}, {100, 144},
                           {102, 143}, {102, 143}, {65, 104}, {50, 50}, {33, 33}};
    for (int f = 0; f < kSwitchColours; ++f)
        for (int t = 0; t < kSwitchTypes; ++t)
            for (bool on : {false, true}) {
                const TBitmap b = StockPicture(StockPictureId(TFarbe(f), TSchalterTyp(t), on));
                // The on picture of Wippe4 is one pixel wider than its off picture, 66 against 65.
                // The other types have the same size in both positions.
                const QSize want = t == Wippe4 && on ? QSize(66, 104) : sizes[t];
                EXPECT_EQ(b.Image.size(), want) << f << " " << t << " " << on;
            }
    // Types 0, 4 and 10 leave their key colour out.
    TSchalter keyedSwitch;
    // (0, 0) is a corner in the key colour and must be transparent. (13, 20) is about the middle
    // of the 27 by 40 picture and must stay opaque.
    const QImage shown = keyedSwitch.ShownPicture().toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(13, 20)), 255);
    keyedSwitch.SetTyp(Wippschalter);
    EXPECT_EQ(qAlpha(keyedSwitch.ShownPicture().toImage().pixel(0, 0)), 255);
    // Loaded once and shared.
    EXPECT_EQ(StockPicture(12108).Image.cacheKey(), StockPicture(12108).Image.cacheKey());
    // Equal cache keys mean that the two images share one set of pixels, so a second element of
    // the same look adds no copy.
    TSchalter a, b;
    EXPECT_EQ(a.OnBitmap.Image.cacheKey(), b.OnBitmap.Image.cacheKey());
}

TEST_F(SwitchTest, PushButtonModeChangesHintTypeAndActions)
{
    TSchalter e;
    e.SetTaster(true);
    EXPECT_EQ(e.HintText(), QStringLiteral("Taster"));
    EXPECT_EQ(e.Typ(), Druckschalter);
    EXPECT_EQ(e.HotkeyActions, QStringList({" --- ", "= PSH"}));
    // Only the list of actions goes back. The hint and the type stay as push-button mode has set
    // them.
    e.SetTaster(false);
    EXPECT_EQ(e.HotkeyActions.size(), 5);
    EXPECT_EQ(e.HintText(), QStringLiteral("Taster"));
    EXPECT_EQ(e.Typ(), Druckschalter);
}

TEST_F(SwitchTest, StateFilesKeepOnlyASwitchsPosition)
{
    IniFile ini;
    TSchalter push;
    push.SetElementName(QStringLiteral("T1"));
    // A push button has no lasting position: SaveState writes no entry for it, and the check
    // succeeds without one.
    push.SetTaster(true);
    push.SetEingeschaltet(true);
    push.SaveState(ini, QStringLiteral("MainModul"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("MainModul.T1"), QStringLiteral("Status")));
    EXPECT_TRUE(push.LoadState(ini, QStringLiteral("MainModul"), true));

    TSchalter sw;
    sw.SetElementName(QStringLiteral("S1"));
    // For a switch the check answers false when the entry is missing. The real load a little
    // further down still returns true and falls back on DefaultState.
    EXPECT_FALSE(sw.LoadState(ini, QStringLiteral("MainModul"), true));
    // Without a saved key the default state is taken, not the current one.
    sw.SetEingeschaltet(true);
    EXPECT_TRUE(sw.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_FALSE(sw.GetEingeschaltet());
    sw.SetEingeschaltet(true);
    sw.SaveState(ini, QStringLiteral("MainModul"));
    sw.SetEingeschaltet(false);
    // The check only has to find the entry; switching on is left to the load after it.
    EXPECT_TRUE(sw.LoadState(ini, QStringLiteral("MainModul"), true));
    sw.LoadState(ini, QStringLiteral("MainModul"), false);
    EXPECT_TRUE(sw.GetEingeschaltet());
    sw.DefaultState = false;
    sw.ResetToDefault();
    EXPECT_FALSE(sw.GetEingeschaltet());
}

TEST_F(SwitchTest, KeysActAsTheTableSays)
{
    struct Case {
        // On a switch Space toggles, PageUp and End switch on, PageDown and Home switch off, and
        // the release changes nothing. PageUp on a switch that is on leaves it on. On a push
        // button these five keys all hold it on until the release. Key_A stands for a key without
        // a meaning.
        Qt::Key key;
        bool taster;
        bool startOn;
        bool afterPress;
        bool afterRelease;
    } cases[] = {
        {Qt::Key_Space, false, false, true, true},     {Qt::Key_Space, false, true, false, false},
        {Qt::Key_PageUp, false, false, true, true},    {Qt::Key_End, false, false, true, true},
        {Qt::Key_PageDown, false, true, false, false}, {Qt::Key_Home, false, true, false, false},
        {Qt::Key_PageUp, false, true, true, true},     {Qt::Key_A, false, false, false, false},
        {Qt::Key_Space, true, false, true, false},     {Qt::Key_PageUp, true, false, true, false},
        {Qt::Key_PageDown, true, false, true, false},  {Qt::Key_Home, true, false, true, false},
        {Qt::Key_End, true, false, true, false},       {Qt::Key_A, true, false, false, false},
    };
    for (const Case& c : cases) {
        TSchalter e;
        e.SetTaster(c.taster);
        e.SetEingeschaltet(c.startOn);
        QTest::keyPress(&e, c.key);
        EXPECT_EQ(e.GetEingeschaltet(), c.afterPress) << c.key << " " << c.taster;
        QTest::keyRelease(&e, c.key);
        EXPECT_EQ(e.GetEingeschaltet(), c.afterRelease) << c.key << " " << c.taster;
    }
}

TEST_F(SwitchTest, TheWheelSwitchesSwitchesAndNotPushButtons)
{
    // Also returns whether the event was accepted, since Qt hands an ignored wheel event on to the
    // parent widget.
    auto wheel = [](QWidget& w, int dy) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&w, &event);
        return event.isAccepted();
    };
    TSchalter sw;
    EXPECT_TRUE(wheel(sw, 120));
    EXPECT_TRUE(sw.GetEingeschaltet());
    wheel(sw, -120);
    EXPECT_FALSE(sw.GetEingeschaltet());
    TSchalter push;
    push.SetTaster(true);
    // The push button accepts the event without acting on it, so turning the wheel over it does
    // not reach the parent either.
    EXPECT_TRUE(wheel(push, 120));
    EXPECT_FALSE(push.GetEingeschaltet());
}

TEST_F(SwitchTest, MouseTogglesASwitchAndHoldsAPushButton)
{
    TSchalter sw;
    sw.show();
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(sw.GetEingeschaltet());
    // The right button must not toggle, so the switch is still on afterwards.
    QTest::mouseClick(&sw, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(sw.GetEingeschaltet());
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(sw.GetEingeschaltet());

    QWidget window;
    window.resize(300, 300);
    TSchalter push;
    push.setParent(&window);
    push.SetTaster(true);
    window.show();
    // The release comes at a point outside the button. It has to switch off all the same, or the
    // button would stay on once the mouse is dragged away from it.
    QTest::mousePress(&push, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(push.GetEingeschaltet());
    QTest::mouseMove(&push, QPoint(250, 250));
    QTest::mouseRelease(&push, Qt::LeftButton, {}, QPoint(250, 250));
    EXPECT_FALSE(push.GetEingeschaltet());

    // The button face passes its left button on.
    push.SetDarstellung(dsFace);
    // In this representation the face lies on the element and gets the mouse events, so the press
    // is sent to the face and the element is checked.
    QTest::mousePress(&push.ButtonFace(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(push.GetEingeschaltet());
    QTest::mouseRelease(&push.ButtonFace(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(push.GetEingeschaltet());
    window.setParent(nullptr);
    // The push button lives on the stack, so it is taken out of the window before both go out of
    // scope.
    push.setParent(nullptr);
}

TEST_F(SwitchTest, OnlyTheSwitchWithTheFocusShowsTheFocusMark)
{
    QWidget window;
    window.resize(300, 100);
    TSchalter buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i].setParent(&window);
        buttons[i].SetTaster(true);
        buttons[i].SetDarstellung(dsFace);
        buttons[i].move(10 + 90 * i, 10);
    }
    window.show();
    // A widget has the focus only while its window is active.
    QApplication::setActiveWindow(&window);
    // What each face shows on the screen: the red mark in its corner.
    const auto marked = [&window](TSchalter& b) {
        QCoreApplication::processEvents();
        const QImage screen = window.grab().toImage();
        // The point is counted from the corner of the face, moved into the element by the position
        // of the face and then mapped to the window, because the picture shows the whole window.
        return screen.pixelColor(b.mapTo(&window, b.ButtonFace().pos() + QPoint(3, 1))) == QColor(Qt::red);
    };
    // A grab paints every face anew, so the screen needs its own check: a
    // face whose mark comes or goes is repainted.
    struct PaintCounter : QObject {
        int Paints = 0;
        // Returns false, so the faces still get their events. The comparison adds 1 for a paint
        // event and 0 for another one.
        bool eventFilter(QObject*, QEvent* event) override
        {
            Paints += event->type() == QEvent::Paint;
            return false;
        }
    } counters[3];
    for (int i = 0; i < 3; ++i)
        buttons[i].ButtonFace().installEventFilter(&counters[i]);
    int last = -1;
    // Button 0 comes twice, so that getting the mark back is covered as well. In the first round
    // last is -1, because no button has lost the focus yet.
    for (int pressed : {0, 1, 2, 0}) {
        // Lets waiting paints happen before the counters are cleared. Otherwise they would pass
        // for the answer to the next click.
        QCoreApplication::processEvents();
        for (PaintCounter& c : counters)
            c.Paints = 0;
        QTest::mouseClick(&buttons[pressed].ButtonFace(), Qt::LeftButton, {}, QPoint(8, 8));
        // The click goes to the face, but the focus belongs to the element. Without it the checks
        // that follow mean nothing, so the test stops here.
        ASSERT_TRUE(buttons[pressed].hasFocus()) << pressed;
        QCoreApplication::processEvents();
        if (last >= 0) {
            EXPECT_GT(counters[last].Paints, 0) << "the mark stays on " << last;
        }
        last = pressed;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marked(buttons[i]), i == pressed) << "pressed " << pressed << ", button " << i;
    }
    // The buttons are part of an array on the stack and not the window's to delete, so they leave
    // it before the end.
    for (TSchalter& b : buttons)
        b.setParent(nullptr);
}

TEST_F(SwitchTest, HotkeysActByTheirActionIndex)
{
    struct Case {
        bool taster;
        // On a switch 1 toggles, 2 switches on, 3 off, 4 goes to the default and 0 does nothing.
        // On a push button 1 holds it on while the key is down. 2 is beyond its list of two
        // actions, yet it switches on and the release leaves it on.
        int action;
        bool startOn;
        bool down;
        bool up;
    } cases[] = {
        {false, 1, false, true, true}, {false, 1, true, false, false}, {false, 2, false, true, true},
        {false, 3, true, false, false}, {false, 4, true, false, false}, {false, 0, true, true, true},
        {true, 1, false, true, false},  {true, 2, false, true, true},
    };
    for (const Case& c : cases) {
        TSchalter e;
        e.SetTaster(c.taster);
        e.SetEingeschaltet(c.startOn);
        // The fourth slot shows that the handlers look for the key beyond the first slot.
        THotkey& h = *e.Hotkeys[3];
        h.Key = 'K';
        h.Action = c.action;
        e.HandleKeyDown('K', 0);
        EXPECT_EQ(e.GetEingeschaltet(), c.down) << c.taster << " " << c.action;
        e.HandleKeyUp('K', 0);
        EXPECT_EQ(e.GetEingeschaltet(), c.up) << c.taster << " " << c.action;
    }
}

// Elements with every representation's settings away from the defaults.
struct StreamCase {
    const char* what;
    // Works on a newly made element and changes it in place, so each test can have an element of
    // its own with the same settings.
    std::function<void(TSchalter&)> fill;
};

// Other tests pick cases by their index: 1 is the face, 2 the user pictures, 4 the lamp. A new
// case therefore belongs at the end.
std::vector<StreamCase> streamCases()
{
    return {
        {"stock, rotated",
         [](TSchalter& e) {
             // Comes before the setters, since a change of this field alone does not reach the
             // picture or the size.
             e.Rotation = 3;
             e.SetTyp(Drehschalter2);
             e.SetFarbe(gelb);
             e.DefaultState = true;
         }},
        {"face written while on",
         [](TSchalter& e) {
             // The representation comes before the resize, because a stock flip switch has the
             // size of its picture while a face can be resized.
             e.SetDarstellung(dsFace);
             e.resize(90, 40);
             TGradBtn& f = e.ButtonFace();
             f.SetCaption(QStringLiteral("&Go"));
             f.SetBeginColor(clRed);
             f.SetEndColor(clYellow);
             f.SetGradientStyle(gsVertical);
             f.SetTextStyle(tsInset);
             TFont font;
             font.Name = QStringLiteral("DejaVu Sans");
             font.Height = -14;
             font.Style = TFont::Bold | TFont::Underline;
             font.Color = clBlue;
             f.SetFont(font);
             // Comes after the colours, as the pressed look swaps the pair. The stream must still
             // hold them in the released order, red to yellow.
             e.SetEingeschaltet(true);
         }},
        {"user pictures",
         [](TSchalter& e) {
             e.SetDarstellung(dsUser);
             e.resize(50, 60);
             // Size and format differ between the two pictures, so mixing them up on the way
             // through the stream would show.
             e.OnBitmap = checker(12, 9, QImage::Format_Indexed8);
             e.OffBitmap = checker(7, 5, QImage::Format_RGB32);
             e.SetBisteTransparent(true);
         }},
        {"empty user pictures",
         [](TSchalter& e) {
             e.SetDarstellung(dsUser);
             e.OnBitmap = {};
             e.OffBitmap = {};
         }},
        {"lamp",
         [](TSchalter& e) {
             e.SetDarstellung(dsLamp);
             e.resize(70, 30);
             e.LampFace().SetLedPlasticColor(clLime);
             e.LampFace().SetLedClass(ialcTrapezium);
             // Tenths of a degree; the lamp holds it as -900.
             e.LampFace().SetAngle(2700);
             e.LampFace().SetOuterBorderDepth(5);
         }},
    };
}

TEST_F(SwitchTest, StreamsRoundTripByteForByteInEveryRepresentation)
{
    for (const StreamCase& c : streamCases()) {
        SCOPED_TRACE(c.what);
        TSchalter source;
        c.fill(source);
        const QByteArray bytes = ElementBytes(source);
        TSchalter copy;
        ReadElementBytes(copy, bytes, 41);
        EXPECT_EQ(ElementBytes(copy), bytes);
        EXPECT_EQ(copy.Darstellung(), source.Darstellung());
        EXPECT_EQ(copy.size(), source.size());
        // The face and the lamp are child widgets, each shown for its own representation only. For
        // stock and user pictures both stay hidden.
        EXPECT_EQ(copy.ButtonFace().isHidden(), copy.Darstellung() != dsFace);
        EXPECT_EQ(copy.LampFace().isHidden(), copy.Darstellung() != dsLamp);
        // Read while on or off, the face keeps its released colour order.
        copy.SetEingeschaltet(!copy.GetEingeschaltet());
        // The position is no part of these bytes: the copy, written in its other position, must
        // still give the first stream again.
        TSchalter again;
        ReadElementBytes(again, ElementBytes(copy), 41);
        EXPECT_EQ(ElementBytes(again), bytes);
    }
}

TEST_F(SwitchTest, StreamsReadTheSettingsBack)
{
    const auto cases = streamCases();
    TSchalter face, user, lamp;
    cases[1].fill(face);
    cases[2].fill(user);
    cases[4].fill(lamp);
    TSchalter f, u, l;
    ReadElementBytes(f, ElementBytes(face), 41);
    ReadElementBytes(u, ElementBytes(user), 41);
    ReadElementBytes(l, ElementBytes(lamp), 41);
    // The face was on when written; read, it is off (its default).
    EXPECT_FALSE(f.GetEingeschaltet());
    // Red is the first colour in the released order, although the face was written while the pair
    // was swapped.
    EXPECT_EQ(f.ButtonFace().BeginColor(), clRed);
    EXPECT_EQ(f.ButtonFace().Caption(), QStringLiteral("&Go"));
    EXPECT_EQ(f.ButtonFace().Font().Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(u.OnBitmap.Image.size(), QSize(12, 9));
    EXPECT_EQ(u.OnBitmap.BitsPerPixel, 8);
    // Depth and palette have to survive as they are; a picture turned into full colour would have
    // no colour table left.
    EXPECT_EQ(u.OnBitmap.Image.colorTable(), user.OnBitmap.Image.colorTable());
    EXPECT_TRUE(u.GetBisteTransparent());
    EXPECT_EQ(l.LampFace().Angle(), -900);
    EXPECT_EQ(l.LampFace().LedClass(), ialcTrapezium);
    EXPECT_EQ(l.LampFace().LedPlasticColor(), clLime);
}

TEST_F(SwitchTest, AVersionOneStreamKeepsTheFaceDefaults)
{
    // Version 1: z-order and transparency, then the three switch fields.
    ByteStream s;
    StreamWriter w(s);
    // The order of the writes is the stream format and must not change: an integer, a boolean, one
    // byte each for colour and type, and the boolean that switches the element on.
    w.writeInteger(1);
    w.writeBoolean(false);
    w.writeRawByte(rot);
    w.writeRawByte(Wippschalter);
    w.writeBoolean(true);
    TSchalter e;
    ReadElementBytes(e, s.data(), 1);
    EXPECT_EQ(e.Farbe(), rot);
    EXPECT_EQ(e.Typ(), Wippschalter);
    EXPECT_TRUE(e.GetEingeschaltet());
    EXPECT_EQ(e.Darstellung(), dsStock);
    EXPECT_EQ(e.ButtonFace().Caption(), QStringLiteral("Click"));
    // Read while on: the pair is swapped by the pressed look.
    EXPECT_EQ(e.ButtonFace().EndColor(), clSilver);
    // The released order is silver to gray, so while the switch is on gray stands first.
    EXPECT_EQ(e.ButtonFace().BeginColor(), clGray);
    EXPECT_EQ(e.ButtonFace().GradientStyle(), gsHorizontal);
    // The Wippschalter picture of 25 by 34 plus 6 pixels of border in each direction.
    EXPECT_EQ(e.size(), QSize(31, 40));
}

TEST_F(SwitchTest, DamagedStreamsRaiseStreamError)
{
    for (const StreamCase& c : streamCases()) {
        TSchalter source;
        c.fill(source);
        const QByteArray bytes = ElementBytes(source);
        // Tries each length short of the full one, the empty stream included, with a new element
        // each time. A reader that took a missing end for a default would fail here.
        for (int cut = 0; cut < bytes.size(); ++cut) {
            TSchalter e;
            ByteStream s(bytes.left(cut), false);
            StreamReader r(s);
            EXPECT_THROW(e.ReadFromStream(r, 41), StreamError) << c.what << " cut at " << cut;
        }
    }
    // Codes outside their fields.
    TSchalter plain;
    const QByteArray bytes = ElementBytes(plain);
    ByteStream baseOnly;
    StreamWriter baseWriter(baseOnly);
    // Naming the base class calls its version of the method and not the override, so only the base
    // part is written. Its length is the offset of the first byte of the switch itself.
    plain.TPanelElement::WriteToStream(baseWriter);
    const int subclass = int(baseOnly.size());
    const struct {
        const char* what;
        // Counted from the first byte of the switch: the colour comes first, then the type. The
        // types run from 0 to 10, so 11 is the first code past them.
        int offset;
        char value;
    } spoilt[] = {{"colour", 0, 5}, {"type", 1, 11}};
    for (const auto& c : spoilt) {
        QByteArray b = bytes;
        b[subclass + c.offset] = c.value;
        TSchalter e;
        ByteStream s(b, false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 41), StreamError) << c.what;
    }
}

TEST_F(SwitchTest, AStoredPictureLongerThanTheStreamIsRefusedBeforeReading)
{
    TSchalter source;
    streamCases()[2].fill(source);
    QByteArray bytes = ElementBytes(source);
    // A BMP file begins with the letters BM, followed by its length in four bytes, low byte first.
    // That length starts 2 bytes after the match.
    const int at = int(bytes.indexOf("BM"));
    // indexOf gives -1 when nothing is found. The test then has to stop, or the next line would
    // overwrite unrelated bytes.
    ASSERT_GT(at, 0);
    // Claims a picture of almost 2 GB in a stream that holds only a few small bytes of one, so the
    // stored length has to be compared with what is left in the stream.
    qToLittleEndian<quint32>(0x7FFFFFF0u, bytes.data() + at + 2);
    TSchalter e;
    ByteStream s(bytes, false);
    StreamReader r(s);
    EXPECT_THROW(e.ReadFromStream(r, 41), StreamError);
}

} // namespace
