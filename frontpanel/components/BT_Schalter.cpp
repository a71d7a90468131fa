/*
 * Sets up, names and draws the switch components, whose differences lie in a small Traits record
 * instead of in overridden code. A concrete constructor hands its record to Init, which fixes
 * pins, names, element class and prefix; later the element is bound through SetFPElement and the
 * drawing follows ElementOn. The symbol is painted from m_shown, which DrawPinStates brings up to
 * date, while the signal path itself sits in the Calculate methods of the intermediate base
 * classes.
 */
#include "frontpanel/components/BT_Schalter.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

void TBTSwitchBase::Init(const Traits& traits)
{
    // Just the address is kept, so the record must outlive the component; the constructors below
    // pass function-local statics, which do. The pin counts come before the names, because naming
    // looks at both.
    m_traits = &traits;
    imposePins();
    NameInputs();
    NameOutputs();
    SetFPElementClass(QStringLiteral("TSchalter"));
    // The prefix stays in the language the component was made in.
    SetTypePrefix(Lang3(traits.prefix[0], traits.prefix[1], traits.prefix[2]));
    HelpContext = traits.help;
}

void TBTSwitchBase::NameInputs()
{
    // Before Init there is no record, and the pins keep their names.
    if (!m_traits)
        return;
    // Counts read from a stream may differ until they are put back.
    if (m_traits->kind == Kind::TwoInputs && InputCount() == 2) {
        Input(0).SetName(QStringLiteral("E0"));
        Input(1).SetName(QStringLiteral("E1"));
    } else {
        for (TBauteilPin& p : Inputs())
            p.SetName(QString());
    }
}

void TBTSwitchBase::NameOutputs()
{
    if (!m_traits)
        return;
    // Output 0 is "A1" and output 1 is "A0", the reverse of the input order, and the two-output
    // Calculate relies on it: on puts the value on output 0, off on output 1.
    if (m_traits->kind == Kind::TwoOutputs && OutputCount() == 2) {
        Output(0).SetName(QStringLiteral("A1"));
        Output(1).SetName(QStringLiteral("A0"));
    } else {
        for (TBauteilPin& p : Outputs())
            p.SetName(QString());
    }
}

void TBTSwitchBase::imposePins()
{
    if (!m_traits)
        return;
    const Kind k = m_traits->kind;
    // Logic gives 0 inputs and 1 output, TwoInputs 2 and 1, TwoOutputs 1 and 2.
    SetInputCount(k == Kind::Logic ? 0 : (k == Kind::TwoInputs ? 2 : 1));
    SetOutputCount(k == Kind::TwoOutputs ? 2 : 1);
}

void TBTSwitchBase::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    // Has to follow the base class's reading, which may bring in other counts.
    imposePins();
}

void TBTSwitchBase::SetFPElement(TFP_Element* element)
{
    TBTFront::SetFPElement(element);
    // A null or foreign element leaves m_switch null, and ElementOn then reports off.
    m_switch = dynamic_cast<ISwitchElement*>(element);
}

void TBTSwitchBase::SetUpElement(TFP_Element& element)
{
    // A plain switch leaves the element's mode alone instead of setting it to false, so a mode set
    // on the element is not overwritten here.
    if (!m_traits || !m_traits->taster)
        return;
    if (auto* s = dynamic_cast<ISwitchElement*>(&element))
        s->SetTaster(true);
}

QString TBTSwitchBase::GetTypeName() const
{
    if (!m_traits)
        return {};
    return Lang3(m_traits->typeName[0], m_traits->typeName[1], m_traits->typeName[2]);
}

void TBTSwitchBase::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    paintContact(painter);
}

void TBTSwitchBase::paintContact(QPainter& painter) const
{
    if (!m_traits)
        return;
    const TRect& b = Body();
    const int mx = b.Left + (b.Right - b.Left) / 2;
    const int my = b.Top + (b.Bottom - b.Top) / 2;
    const bool mirrored = Mirrored();
    // x of a point `in` units inside the output side or the input side.
    const int outEdge = mirrored ? b.Left : b.Right, inEdge = mirrored ? b.Right : b.Left;
    // Offsets count inward from an edge: with Left 0 and Right 100, outX(15) is 85 and inX(15) is
    // 15, and mirroring swaps the two.
    const int outDir = mirrored ? 1 : -1, inDir = -outDir;
    auto outX = [&](int in) { return outEdge + outDir * in; };
    auto inX = [&](int in) { return inEdge + inDir * in; };
    const QPen pen = BoardPen(BlackWhite ? clBlack : (GetSelected() ? clRed : SymbolColor), 2);
    const QPen thin = BoardPen(BlackWhite ? clBlack : (GetSelected() ? clRed : SymbolColor), 1);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    auto circle = [&](int x, int y) { painter.drawEllipse(QPoint(x, y), 6, 6); };
    auto cap = [&](int half, int top, int plungerEnd) {
        painter.setPen(pen);
        painter.drawLine(mx - half, top, mx + half, top);
        painter.drawLine(mx - half, top, mx - half, top + 6);
        painter.drawLine(mx + half, top, mx + half, top + 6);
        painter.setPen(thin);
        painter.drawLine(mx, top, mx, plungerEnd);
        painter.setPen(pen);
    };
    const bool on = m_shown;
    switch (m_traits->kind) {
    case Kind::Logic: {
        const int c = Output(0).Y;
        // y grows downward, so the open blade ends 18 above the output's height and the closed one
        // lies level; the plunger ends at the blade's middle, f / 2.
        const int f = on ? 0 : 18;
        painter.drawLine(outX(15), c, outX(30), c);
        painter.drawLine(inX(15), my, inX(30), my);
        painter.drawLine(outX(30), c, inX(30), c - f);
        circle(outX(30), c);
        circle(inX(30), my);
        if (m_traits->taster)
            cap(10, my - 30, c - f / 2);
        break;
    }
    case Kind::TwoInputs:
    case Kind::TwoOutputs: {
        const bool twoIn = m_traits->kind == Kind::TwoInputs;
        // The common contact and the two fixed ones ("E0"/"E1" or "A1"/"A0").
        const int a = twoIn ? Output(0).Y : Input(0).Y;
        // Off and not mirrored gives 14, so the blade ends 14 above the common contact; on gives
        // -14 and ends 14 below. Mirroring exchanges the two directions.
        const int g = on == mirrored ? 14 : -14;
        auto commonX = [&](int in) { return twoIn ? outX(in) : inX(in); };
        auto fixedX = [&](int in) { return twoIn ? inX(in) : outX(in); };
        const int commonEdge = twoIn ? outEdge : inEdge, fixedEdge = twoIn ? inEdge : outEdge;
        painter.drawLine(commonEdge, a, commonX(20), a);
        circle(commonX(20), a);
        const auto& fixed = twoIn ? Inputs() : Outputs();
        for (const TBauteilPin& p : fixed) {
            painter.drawLine(fixedEdge, p.Y, fixedX(20), p.Y);
            circle(fixedX(20), p.Y);
        }
        painter.drawLine(commonX(20), a, fixedX(20), a - g);
        if (m_traits->taster)
            cap(15, my - 40, a - g / 2);
        break;
    }
    }
    painter.restore();
}

void TBTSwitchBase::DrawPinStates(QPainter& painter)
{
    const bool s = ElementOn();
    if (s != m_shown) {
        // Must be set before Paint, which draws m_shown and does not ask the element.
        m_shown = s;
        Paint(painter);
    }
    TBTFront::DrawPinStates(painter);
}

// ---------------------------------------------------------------- the six

TBTSchalter::TBTSchalter()
{
    static const Traits t{Kind::Logic, false, {"S", "SW", "IN"}, {"Schalter\rlogisch ein/aus", "Switch", "Interrupteur"}, 18100};
    Init(t);
}

TBTTaster::TBTTaster()
{
    static const Traits t{Kind::Logic, true, {"T", "PB", "BP"}, {"Taster\rlogisch ein/aus", "Push button", "Boutton-poussoir"}, 18105};
    Init(t);
}

TBTAnalogSchalter::TBTAnalogSchalter()
{
    static const Traits t{Kind::TwoInputs, false, {"SB", "SWB", "CM"},
                          {"Schalter\r2 Eingänge", "Switch\r2 inputs", "Commutateur\r2 Entrées"}, 18165};
    Init(t);
}

TBTAnalogTaster::TBTAnalogTaster()
{
    static const Traits t{Kind::TwoInputs, true, {"TB", "PBB", "BP"},
                          {"Taster\r2 Eingänge", "Push button\r2 inputs", "Bouton-poussoir\r2 Entrées"}, 18165};
    Init(t);
}

TBTAnalogSchalter2::TBTAnalogSchalter2()
{
    static const Traits t{Kind::TwoOutputs, false, {"SA", "SWA", "INA"},
                          {"Schalter\r2 Ausgänge", "Switch\r2 outputs", "Interrupteur\r2 Sorties"}, 18170};
    Init(t);
}

TBTAnalogTaster2::TBTAnalogTaster2()
{
    static const Traits t{Kind::TwoOutputs, true, {"TA", "PBA", "PBA"},
                          {"Taster\r2 Ausgänge", "Push button\r2 outputs", "Bouton-poussoir\r2 Sorties"}, 18170};
    Init(t);
}
