// The stock pictures of the switch element: eleven switch types in five
// colour sets, an off and an on look each (110 pictures). They are drawn
// once, the first time a number is asked for, and shared from then on.

#include "frontpanel/elements/switches/FP_Schalter.h"

#include "core/Globals.h"

#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Width and height of a picture in pixels.
struct Size {
    int w, h;
};
// Indexed by TSchalterTyp, so the order must follow the enum: entry 4, 27 x 40, belongs to
// Kippschalter2.
constexpr Size kSizes[kSwitchTypes] = {{20, 20},  {20, 20},   {25, 34},   {40, 40}, {27, 40}, {100, 144},
                                       {102, 143}, {102, 143}, {65, 104}, {50, 50}, {33, 33}};

// The colour of the lever, cap or rocker of each set.
QColor setColour(TFarbe f)
{
    switch (f) {
    case gruen: return QColor(46, 160, 72);
    case gelb: return QColor(242, 196, 36);
    case rot: return QColor(214, 48, 44);
    case blau: return QColor(38, 104, 210);
    default: return QColor(42, 44, 48);
    }
}

// The light of an illuminated set (the black set glows white).
QColor glowColour(TFarbe f)
{
    // Brightness beyond the maximum is taken from the saturation by lighter(), so a strong colour
    // such as the red turns paler as well as brighter.
    return f == schwarz ? QColor(250, 248, 236) : setColour(f).lighter(150);
}

// The key colour of the transparent types; never part of a drawing.
const QColor kKey(255, 0, 255);

QLinearGradient metal(const QRectF& r, bool vertical = true)
{
    // The gradient lies in the painter's coordinates, so the rectangle passed should be the box of
    // the shape it fills.
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, QColor(246, 247, 249));
    g.setColorAt(0.45, QColor(196, 200, 206));
    g.setColorAt(1, QColor(128, 133, 140));
    return g;
}

QLinearGradient body(const QRectF& r, const QColor& c, bool pressed)
{
    // The light seems to come from above: a raised part is lightest at its top edge, a pressed one
    // darkest there, which makes it look sunken.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? c.darker(135) : c.lighter(135));
    g.setColorAt(1, pressed ? c.darker(105) : c.darker(125));
    return g;
}

// A rocker in a bezel: the pressed half lies low and dark, the other half
// high and light. `marks` draws "I" and "O"; `lamp` a window in the upper
// half that glows when on; `lit` a rocker of glowing plastic.
void rocker(QPainter& p, QRectF r, TFarbe f, bool on, bool marks, bool lamp, bool lit, bool grip)
{
    // Measures are multiples of a twentieth of the shorter side, so one routine serves every
    // rocker size: 25 x 34 gives 1.25 pixels, 100 x 144 gives 5.
    const double unit = std::min(r.width(), r.height()) / 20.0;
    // Bezel.
    p.setPen(QPen(QColor(20, 20, 22), unit * 0.3));
    p.setBrush(QColor(36, 37, 40));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), unit * 1.6, unit * 1.6);
    // The bezel is 1.6 units wide. At 100 x 144 that is 8 pixels a side and leaves a well of 84 x
    // 128, split below into halves 64 high.
    const QRectF well = r.adjusted(unit * 1.6, unit * 1.6, -unit * 1.6, -unit * 1.6);
    p.setBrush(QColor(18, 18, 20));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(well, unit, unit);
    // Only a lit rocker changes its plastic with the state, from a darkened colour to the glow;
    // the others keep the set's colour and show the state by which half is low.
    const QColor c = lit ? (on ? glowColour(f) : setColour(f).darker(160)) : setColour(f);
    const QRectF top(well.left(), well.top(), well.width(), well.height() / 2);
    const QRectF bottom(well.left(), well.center().y(), well.width(), well.height() / 2);
    // The half that is pressed is the top one when on.
    const QRectF low = on ? top : bottom, high = on ? bottom : top;
    // The pressed half is inset by 0.5 units and the raised one by 0.3, so the raised half looks
    // larger and nearer: 2.5 against 1.5 pixels at a unit of 5.
    p.setBrush(body(low.adjusted(unit * 0.5, unit * 0.5, -unit * 0.5, -unit * 0.5), c, true));
    p.drawRoundedRect(low.adjusted(unit * 0.5, unit * 0.5, -unit * 0.5, -unit * 0.5), unit * 0.8, unit * 0.8);
    p.setBrush(body(high.adjusted(unit * 0.3, unit * 0.3, -unit * 0.3, -unit * 0.3), c, false));
    p.drawRoundedRect(high.adjusted(unit * 0.3, unit * 0.3, -unit * 0.3, -unit * 0.3), unit * 0.8, unit * 0.8);
    // The edge between the halves casts a shadow on the pressed one.
    QLinearGradient shade(QPointF(0, well.center().y()), QPointF(0, well.center().y() + (on ? -unit * 2 : unit * 2)));
    // Darkest at the dividing edge and gone two units into the pressed half, which lies above the
    // edge when on and below it when off. The rectangle drawn next covers exactly that strip.
    shade.setColorAt(0, QColor(0, 0, 0, 110));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawRect(on ? QRectF(top.left(), top.bottom() - unit * 2, top.width(), unit * 2)
                  : QRectF(bottom.left(), bottom.top(), bottom.width(), unit * 2));
    if (lit && on) {
        // The radius is 0.6 of the well's height while its ends are only 0.5 away, so about a
        // sixth of the glow, alpha 20 of 120, still reaches them.
        QRadialGradient glow(well.center(), well.height() * 0.6);
        glow.setColorAt(0, QColor(255, 255, 255, 120));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawRoundedRect(well, unit, unit);
    }
    const QColor ink = f == schwarz ? QColor(236, 236, 236) : QColor(255, 255, 255, 230);
    if (marks) {
        p.setPen(QPen(ink, unit * 1.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The marks belong to the halves and not to the state: "I" stays in the upper half, which
        // is pressed when on, and "O" in the lower.
        const QPointF a = top.center(), b = bottom.center();
        p.drawLine(QPointF(a.x(), a.y() - unit * 2.2), QPointF(a.x(), a.y() + unit * 2.2));
        p.drawEllipse(b, unit * 2.0, unit * 2.4);
    }
    if (grip) {
        p.setPen(QPen(c.darker(150), unit * 0.5, Qt::SolidLine, Qt::RoundCap));
        // Three ridges 1.4 units apart across the middle 40 percent of the raised half, so they
        // change halves with the state.
        for (int i = -1; i <= 1; ++i) {
            const double y = high.center().y() + i * unit * 1.4;
            p.drawLine(QPointF(high.left() + high.width() * 0.3, y), QPointF(high.right() - high.width() * 0.3, y));
        }
    }
    if (lamp) {
        // The window stays in the upper half in both states; only its colour tells on from off.
        const QRectF window(top.center().x() - unit * 3, top.center().y() - unit * 1.2, unit * 6, unit * 2.4);
        p.setPen(QPen(QColor(10, 10, 10), unit * 0.3));
        QLinearGradient g(window.topLeft(), window.bottomLeft());
        const QColor l = on ? glowColour(f) : QColor(70, 64, 60);
        g.setColorAt(0, l.lighter(on ? 115 : 100));
        g.setColorAt(1, l.darker(on ? 110 : 130));
        p.setBrush(g);
        p.drawRoundedRect(window, unit * 0.6, unit * 0.6);
    }
}

// A round knob seen from above turned to "0" (off) or "1" (on).
void rotary(QPainter& p, QRectF r, TFarbe f, bool on, bool bar)
{
    // A fortieth of the width is the unit here: 1 pixel for the 40 x 40 knob, 1.25 for the 50 x 50
    // one.
    const double u = r.width() / 40.0;
    p.fillRect(r, QColor(232, 233, 236));
    p.setPen(QPen(QColor(60, 60, 64), u * 1.2, Qt::SolidLine, Qt::RoundCap));
    // The centre sits 2.5 units low to make room for the marks, which lie above the knob.
    const QPointF c = r.center() + QPointF(0, u * 2.5);
    const double radius = r.width() * 0.34;
    // The marks of both positions, the chosen one in the set's colour.
    for (int side : {-1, 1}) {
        const double a = (90 + side * -45) * M_PI / 180;
        // The sine is negated because y grows downward on the picture.
        const QPointF dir(std::cos(a), -std::sin(a));
        const bool chosen = (side == 1) == on;
        p.setPen(QPen(chosen ? (f == schwarz ? QColor(20, 20, 20) : setColour(f).darker(110)) : QColor(150, 150, 155),
                      u * 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + dir * (radius + u * 2.2), c + dir * (radius + u * 4.6));
    }
    // Shadow, skirt and cap.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(c + QPointF(u * 0.8, u * 1.2), radius, radius);
    p.setBrush(metal(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius)));
    p.drawEllipse(c, radius, radius);
    const double cap = radius * 0.8;
    QRadialGradient g(c - QPointF(cap * 0.3, cap * 0.4), cap * 1.4);
    const QColor k = setColour(f);
    g.setColorAt(0, k.lighter(145));
    g.setColorAt(1, k.darker(130));
    p.setBrush(g);
    const double angle = on ? -45 : 45;  // degrees clockwise from up
    // Moves the origin to the knob's centre, so that cap and pointer are drawn around (0, 0) and
    // turn together; restore() ends this.
    p.save();
    p.translate(c);
    p.rotate(angle);
    if (bar) {
        p.drawRoundedRect(QRectF(-cap * 0.38, -cap * 1.05, cap * 0.76, cap * 2.1), cap * 0.3, cap * 0.3);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), cap * 0.8, cap * 0.8);
    } else {
        p.drawEllipse(QPointF(0, 0), cap, cap);
    }
    p.setPen(QPen(QColor(255, 255, 255, 235), u * 1.6, Qt::SolidLine, Qt::RoundCap));
    // The pointer stops a tenth of the cap's radius short of the rim: at 0.9 on the round cap, and
    // at 0.95 on the bar, which reaches 1.05.
    p.drawLine(QPointF(0, -cap * 0.2), QPointF(0, -cap * (bar ? 0.95 : 0.9)));
    p.restore();
}

// A toggle lever seen from the front: a nut and a lever pointing up (on)
// or down (off).
void toggle(QPainter& p, QRectF r, TFarbe f, bool on, bool hexNut)
{
    const QPointF c = r.center();
    // The nut's radius follows the shorter side: 10.8 for 27 x 40 with a hexagon, 8.4 for 20 x 20
    // with a round nut.
    const double nut = std::min(r.width(), r.height()) * (hexNut ? 0.4 : 0.42);
    if (hexNut) {
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            // Starting at 30 degrees puts corners at the top and bottom and flat sides left and
            // right.
            const double a = (i * 60 + 30) * M_PI / 180;
            hex << c + QPointF(std::cos(a) * nut, std::sin(a) * nut);
        }
        p.setPen(QPen(QColor(90, 94, 100), 0.8));
        p.setBrush(metal(hex.boundingRect()));
        p.drawPolygon(hex);
    } else {
        p.setPen(QPen(QColor(90, 94, 100), 0.8));
        p.setBrush(metal(QRectF(c.x() - nut, c.y() - nut, 2 * nut, 2 * nut)));
        p.drawEllipse(c, nut, nut);
    }
    p.setBrush(QColor(40, 42, 46));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, nut * 0.45, nut * 0.45);
    // The lever, narrowing toward its tip.
    const double dir = on ? -1 : 1;
    // Leaves room for the coloured ball at the tip. In the 40 pixel high picture the tip is 15.5
    // from the centre, so a ball of radius 4 ends half a pixel from the border. The allowance must
    // grow if the ball does.
    const double reach = r.height() / 2 - (hexNut ? 4.5 : 3.2);
    const QPointF tip = c + QPointF(0, dir * reach);
    // Half widths of the lever at the nut and at the tip; with a nut of 10.8 it narrows from about
    // 3.9 to 2.4.
    const double base = nut * 0.36, end = nut * 0.22;
    QPolygonF lever({c + QPointF(-base, 0), c + QPointF(base, 0), tip + QPointF(end, 0), tip + QPointF(-end, 0)});
    QLinearGradient lg(QPointF(c.x() - base, 0), QPointF(c.x() + base, 0));
    lg.setColorAt(0, QColor(250, 250, 252));
    lg.setColorAt(0.5, QColor(188, 192, 198));
    lg.setColorAt(1, QColor(112, 116, 122));
    p.setBrush(lg);
    p.setPen(QPen(QColor(80, 84, 90), 0.6));
    p.drawPolygon(lever);
    // The coloured tip.
    const double ball = hexNut ? 4.0 : 3.0;
    QRadialGradient g(tip - QPointF(ball * 0.4, ball * 0.4), ball * 1.6);
    const QColor k = setColour(f);
    g.setColorAt(0, k.lighter(170));
    g.setColorAt(1, k.darker(120));
    p.setBrush(g);
    p.setPen(QPen(k.darker(170), 0.6));
    p.drawEllipse(tip, ball, ball);
}

// A push button: a ring and a cap that lies low and glows while on.
void pushButton(QPainter& p, QRectF r, TFarbe f, bool on, bool round)
{
    // The half pixel keeps the antialiased outline inside the picture.
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    const double inset = r.width() * (round ? 0.18 : 0.16);
    // When on, the cap moves a little right and down, which together with the reversed gradient
    // below makes it look pushed in.
    const QRectF cap = outer.adjusted(inset, inset, -inset, -inset).translated(on ? 0.4 : 0, on ? 0.6 : 0);
    p.setPen(QPen(QColor(70, 72, 78), 0.8));
    p.setBrush(metal(outer));
    if (round)
        p.drawEllipse(outer);
    else
        p.drawRoundedRect(outer, 2.5, 2.5);
    // The black set keeps its own colour when on, since its glow colour is almost white; it shows
    // the state by the shift, the gradient and a weaker highlight.
    const QColor k = on && f != schwarz ? glowColour(f) : setColour(f);
    QLinearGradient g(cap.topLeft(), cap.bottomLeft());
    g.setColorAt(0, on ? k.darker(112) : k.lighter(140));
    g.setColorAt(1, on ? k.lighter(112) : k.darker(130));
    p.setBrush(g);
    p.setPen(QPen(k.darker(180), 0.8));
    if (round)
        p.drawEllipse(cap);
    else
        p.drawRoundedRect(cap, 1.5, 1.5);
    if (on) {
        // The lit cap.
        QRadialGradient glow(cap.center(), cap.width() * 0.6);
        glow.setColorAt(0, QColor(255, 255, 255, f == schwarz ? 60 : 140));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        if (round)
            p.drawEllipse(cap);
        else
            p.drawRoundedRect(cap, 1.5, 1.5);
    }
}

// Draws with smooth edges on a picture that has alpha, then makes an opaque one of it. Keyed types
// can only have pixels that are fully there or fully absent, because KeyedPixmap masks by one
// colour, so their soft edges are settled here.
QImage drawPicture(TFarbe f, TSchalterTyp t, bool on)
{
    Size s = kSizes[t];
    // This one picture is a pixel wider than its off partner. The rocker itself is drawn 65 wide
    // in both states, so it keeps its proportions and the last column stays background.
    if (t == Wippe4 && on)
        s.w = 66;
    const bool keyed = SwitchPictureIsTransparent(t);
    QImage art(s.w, s.h, QImage::Format_ARGB32_Premultiplied);
    // A keyed picture starts fully transparent, so that its alpha later tells how much of each
    // pixel was drawn.
    art.fill(keyed ? Qt::transparent : QColor(222, 223, 226));
    {
        // The block ends the painter before the image is read below; the same holds for the one
        // that fills solid.
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0, 0, s.w, s.h);
        // A type without a case here would come out as bare background. The flags of rocker after
        // the state are marks, lamp, lit and grip, in that order.
        switch (t) {
        case Kippschalter: toggle(p, r, f, on, false); break;
        case Druckschalter: pushButton(p, r, f, on, false); break;
        case Wippschalter: rocker(p, r, f, on, true, false, false, false); break;
        case Drehschalter: rotary(p, r, f, on, false); break;
        case Kippschalter2: toggle(p, r, f, on, true); break;
        case Wippe1: rocker(p, r, f, on, true, false, false, false); break;
        case Wippe2: rocker(p, r, f, on, false, false, false, true); break;
        case Wippe3: rocker(p, r, f, on, true, true, false, false); break;
        case Wippe4: rocker(p, QRectF(0, 0, 65, s.h), f, on, false, false, true, false); break;
        case Drehschalter2: rotary(p, r, f, on, true); break;
        case Drucktaster: pushButton(p, r, f, on, true); break;
        }
    }
    QImage out(s.w, s.h, QImage::Format_RGB32);
    // The other types have an opaque background already and need only the change of format.
    if (!keyed) {
        out.fill(QColor(222, 223, 226));
        QPainter p(&out);
        p.drawImage(0, 0, art);
        return out;
    }
    // Half-covered edge pixels are laid on a neutral grey, the rest becomes
    // the key colour, so that no pink fringe shows around the picture.
    out.fill(kKey);
    // The drawing on grey supplies the colours of edge pixels, so they hold no trace of the key
    // colour.
    QImage solid(s.w, s.h, QImage::Format_RGB32);
    solid.fill(QColor(150, 152, 156));
    {
        QPainter p(&solid);
        p.drawImage(0, 0, art);
    }
    // One byte per pixel, which the loop compares with the threshold.
    const QImage alpha = art.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < s.h; ++y) {
        const uchar* a = alpha.constScanLine(y);
        // RGB32 stores a pixel in 32 bits like QRgb, so a scan line can be read and written as an
        // array of them.
        const auto* from = reinterpret_cast<const QRgb*>(solid.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Pixels covered by half or more are kept: alpha 200 takes its mix with grey from solid,
        // alpha 100 stays the key colour.
        for (int x = 0; x < s.w; ++x)
            if (a[x] >= 128)
                to[x] = from[x];
    }
    // The top-left pixel is the key.
    out.setPixel(0, 0, kKey.rgb());
    return out;
}

} // namespace

// StockPicture and stockLook take the number apart again, so they must change together with this
// formula. Red (3), type 5, on gives 12100 + 300 + 10 + 1 = 12411. The step of 100 per colour
// leaves room for 50 types.
int StockPictureId(TFarbe farbe, TSchalterTyp typ, bool on)
{
    return 12100 + 100 * int(farbe) + 2 * int(typ) + (on ? 1 : 0);
}

// A type named here must leave its corners undrawn, because the key colour is read from the
// top-left corner, after turning as well.
bool SwitchPictureIsTransparent(TSchalterTyp typ)
{
    return typ == Kippschalter || typ == Kippschalter2 || typ == Drucktaster;
}

// Takes the number apart: 12411 leaves 311, which is colour 3 and index 11, and that is type 5
// with the odd number meaning on.
TBitmap StockPicture(int id)
{
    const int rest = id - 12100;
    const int colour = rest / 100, index = rest % 100;
    // The negative case needs its own test, because division rounds toward zero: 12050 would give
    // colour 0 and a negative index that passes the other two. An index from 22 on, as in 12122,
    // names no type.
    if (rest < 0 || colour >= kSwitchColours || index >= 2 * kSwitchTypes)
        return {};
    static QMutex mutex;
    static QHash<int, QImage> pictures;
    // Held until the result is made, so that the hash is not changed during a lookup and two
    // threads asking for the same number do not both draw it.
    QMutexLocker lock(&mutex);
    auto it = pictures.find(id);
    if (it == pictures.end())
        it = pictures.insert(id, drawPicture(TFarbe(colour), TSchalterTyp(index / 2), index % 2 == 1));
    // The image data is shared until someone writes to it, so a caller such as stockLook can turn
    // its copy without changing the stored picture.
    return TBitmap{*it, 24};
}

QStringList SwitchTypeNames()
{
    // The position is the TSchalterTyp value. A new type also needs a size in kSizes, a case in
    // drawPicture and a higher kSwitchTypes; as panels store the value as a byte, it belongs at
    // the end, and ReadFromStream must then accept it.
    return {Lang3("Kippschalter I", "Flip switch I", "Modèle à levier - 1"),
            Lang3("Druckschalter", "Button switch", "Modèle à poussoir carré"),
            Lang3("Wippschalter", "Bob switch", "Modèle à bascule"),
            Lang3("Drehschalter I", "Rotary switch I", "Modèle rotatif - 1"),
            Lang3("Kippschalter II", "Flip switch II", "Modèle à levier - 2"),
            Lang3("Wippschalter ein/aus", "Bob switch on/off", "Modèle à bascule on/off"),
            Lang3("Wippschalter einfach", "Bob switch simple", "Modèle à bascule simple"),
            Lang3("Wippschalter mit Beleuchtung I", "Bob switch with illumination I",
                  "Modèle à bascule avec éclairage - 1"),
            Lang3("Wippschalter mit Beleuchtung II", "Bob switch with illumination II",
                  "Modèle à bascule avec éclairage - 2"),
            Lang3("Drehschalter II", "Rotary switch II", "Modèle rotatif - 2"),
            Lang3("Drucktaster", "Push button", "Modèle à poussoir rond")};
}

QStringList SwitchColourNames()
{
    // The position is the TFarbe value, so the order must stay that of the enum and the count that
    // of kSwitchColours.
    return {Lang3("schwarz/weiß", "Black / White", "Noir / Blanc"), Lang3("grün", "Green", "Vert"),
            Lang3("gelb", "Yellow", "Jaune"), Lang3("rot", "Red", "Rouge"), Lang3("blau", "Blue", "Bleu")};
}
