// The plastic lamp: the colour for a voltage, the lamp face's angle, the
// element stream, the properties dialog and the paints of the lamp face.

#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

TEST(PlasticLamp, TheColourFollowsTheVoltage)
{
    constexpr TColor red = 0x0000FF, halfRed = 0x000080;
    const struct {
        Extended volts;
        TColor colour;
        TColor shown;
    } cases[] = {
        {5.0L, red, red},
        {2.5L, red, 0x000080},  // 127.5 to even
        {2.4L, red, 0x00004C},  // the fixed dark shade 0.3
        {0.0L, red, 0x00004C},
        {-5.0L, red, red},
        {20.0L, red, red},  // twice the nominal voltage at most
        {7.5L, red, red},   // no headroom in the red channel
        {7.5L, halfRed, 0x4040C0},
        {10.0L, halfRed, 0x7F7FFF},
        {std::numeric_limits<Extended>::quiet_NaN(), red, 0x00004C},
        {std::numeric_limits<Extended>::infinity(), halfRed, 0x7F7FFF},
    };
    for (const auto& c : cases) {
        TPLampe lamp;
        lamp.LampColor = c.colour;
        lamp.SetIstSpannung(c.volts);
        EXPECT_EQ(lamp.ShownColour(), c.shown) << double(c.volts) << " on " << c.colour;
        EXPECT_TRUE(lamp.Eingeschaltet());
    }
}

TEST(PlasticLamp, TheSameVoltageTwiceChangesNothingAndOddNominalsShowTheColour)
{
    TPLampe lamp;
    lamp.SetIstSpannung(2.5L);
    lamp.Face().SetLedPlasticColor(clLime);  // stands for any change made since
    lamp.SetIstSpannung(2.5L);
    EXPECT_EQ(lamp.ShownColour(), clLime);
    for (Extended nominal : {0.0L, -3.0L, std::numeric_limits<Extended>::quiet_NaN()})
        EXPECT_EQ(TPLampe::ColourAt(0x102030, 1.0L, nominal), TColor(0x102030)) << double(nominal);
}

TEST(PlasticLamp, AnglesAreKeptWithinAHalfTurnEachWay)
{
    const int cases[][2] = {{0, 0}, {900, 900}, {1800, 1800}, {2700, -900}, {-1800, 1800}, {3600, 0}, {-2700, 900}};
    for (const auto& c : cases)
        EXPECT_EQ(TLampFace::NormalAngle(c[0]), c[1]) << c[0];
}

TEST(PlasticLamp, TheStreamRoundTripsAndDamageIsRefused)
{
    PanelGlobalsGuard globals;
    TPLampe source;
    source.resize(48, 24);
    source.LampColor = clBlue;
    source.Face().SetLedClass(ialcHalfCircle);
    source.Face().SetAngle(900);
    source.Face().SetOuterBorderDepth(4);
    source.Face().SetOuterBorderStyle(iablsDown);
    source.SetNennSpannung(12.0L);
    const QByteArray bytes = ElementBytes(source);
    TPLampe copy;
    ByteStream s(bytes, false);
    StreamReader r(s);
    copy.ReadFromStream(r, 41);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.size(), QSize(48, 24));
    EXPECT_EQ(copy.NennSpannung(), 12.0L);
    EXPECT_EQ(copy.ShownColour(), clBlue);
    EXPECT_EQ(copy.Face().OuterBorderStyle(), iablsDown);
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TPLampe e;
        ByteStream cutStream(bytes.left(cut), false);
        StreamReader cutReader(cutStream);
        EXPECT_THROW(e.ReadFromStream(cutReader, 41), StreamError) << cut;
    }
    // A version-2 stream has no nominal voltage: it stays 5 V.
    ByteStream s2;
    StreamWriter w2(s2);
    w2.writeInteger(1);
    w2.writeBoolean(false);
    w2.writeInteger(40);
    w2.writeInteger(20);
    w2.writeRawInt32(0x00FF00);
    w2.writeRawByte(ialcRomb);
    w2.writeInteger(1800);
    w2.writeInteger(3);
    w2.writeRawByte(iablsNone);
    s2.setPosition(0);
    StreamReader r2(s2);
    TPLampe old;
    old.ReadFromStream(r2, 2);
    EXPECT_TRUE(s2.atEnd());
    EXPECT_EQ(old.NennSpannung(), 5.0L);
    EXPECT_EQ(old.size(), QSize(40, 20));
    EXPECT_EQ(old.ShownColour(), TColor(0x00FF00));
    EXPECT_EQ(old.Face().Angle(), 1800);
}

TEST(PlasticLamp, TheDialogSetsShapeRotationAndTheNominalVoltage)
{
    ScopedLanguage german(0);
    TPLampe lamp;
    lamp.userEdit = true;
    lamp.SetIstSpannung(1.0L);
    ScriptedPresenter dialog;
    dialog.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Spannung [V]"))->Pending = QStringLiteral("12,5");
        d.PropScrollbox.FindRow(QStringLiteral("Form"))->Pending = 3;
        d.PropScrollbox.FindRow(QStringLiteral("Drehung"))->Pending = 3;
        d.PropScrollbox.FindRow(QStringLiteral("Breite"))->Pending = 6;
    };
    EXPECT_EQ(lamp.EditProperties(), 1);
    EXPECT_EQ(dialog.help, 18015);
    EXPECT_TRUE(dialog.rows.contains(QStringLiteral("Zur Laufzeit einstellbar")));
    EXPECT_EQ(lamp.NennSpannung(), 12.5L);
    EXPECT_EQ(lamp.Face().LedClass(), ialcHalfCircle);
    EXPECT_EQ(lamp.Face().Angle(), -900);
    EXPECT_EQ(lamp.Face().OuterBorderDepth(), 6);
    // The lamp shows its colour at full after the dialog.
    EXPECT_EQ(lamp.ShownColour(), lamp.LampColor);
}

} // namespace

namespace {

// The element hands its background to the lamp face from its own paint; a
// face that repainted for the same picture again would have the two paint
// each other for ever, keeping the program busy while nothing changes.
TEST(PlasticLamp, AnElementAndItsLampFaceStopPaintingOnceShown)
{
    PanelGlobalsGuard globals;
    const struct {
        const char* name;
        std::function<std::unique_ptr<TPanelElement>(TLampFace*&)> make;
    } cases[] = {
        {"lamp",
         [](TLampFace*& face) {
             auto lamp = std::make_unique<TPLampe>();
             face = &lamp->Face();
             return lamp;
         }},
        {"switch as a lamp",
         [](TLampFace*& face) {
             auto s = std::make_unique<TSchalter>();
             s->SetDarstellung(dsLamp);
             face = &s->LampFace();
             return s;
         }},
    };
    for (const auto& c : cases) {
        TLampFace* face = nullptr;
        const std::unique_ptr<TPanelElement> element = c.make(face);
        element->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(element.get())) << c.name;
        PaintCounter counter;
        face->installEventFilter(&counter);
        element->repaint();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const int settled = counter.Paints;
        EXPECT_GE(settled, 1) << c.name;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(counter.Paints, settled) << c.name;
    }
}

} // namespace
