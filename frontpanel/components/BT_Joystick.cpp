/*
 * Copies the position and the knob state of a panel joystick to three outputs whenever Calculate
 * runs. Two free helpers work on any TIOBauteil: one draws the circle-and-cross symbol, the other
 * forces the pin counts, which ReadFromStream uses after the base class has loaded its data.
 */
#include "frontpanel/components/BT_Joystick.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "frontpanel/components/BT_Poti.h"

#include <QPainter>

void ImposeOutputsOnly(TIOBauteil& c, int outputs)
{
    // The setters are called only when a count differs, so pins that already fit are not set
    // again.
    if (c.InputCount() != 0)
        c.SetInputCount(0);
    if (c.OutputCount() != outputs)
        c.SetOutputCount(outputs);
}

void DrawStickSymbol(const TIOBauteil& c, QPainter& painter)
{
    const QPoint m = AdjustorCentre(c);
    const int cx = m.x(), cy = m.y();
    const TColor ink = c.BlackWhite ? clBlack : (c.GetSelected() ? clRed : c.SymbolColor);
    painter.save();
    painter.setPen(BoardPen(ink, 3));
    painter.setBrush(Qt::white);
    // The circle spans cy - 32 to cy + 4, so its middle is cy - 14, where the two lines cross.
    painter.drawEllipse(QRect(QPoint(cx - 18, cy - 32), QPoint(cx + 18, cy + 4)));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(BoardPen(ink, 1));
    painter.drawLine(cx - 36, cy - 14, cx + 36, cy - 14);
    painter.drawLine(cx, cy + 22, cx, cy - 50);
    painter.restore();
}

TBTJoyst::TBTJoyst()
{
    SetFPElementClass(QStringLiteral("TFPJoystick"));
    SetTypePrefix(QStringLiteral("JST"));
    HelpContext = 18175;
    SetOutputCount(3);
    NameOutputs();
}

QString TBTJoyst::GetTypeName() const
{
    return QStringLiteral("Joystick\r(virt.)");
}

void TBTJoyst::NameOutputs()
{
    const char* names[] = {"MOV", "Y", "X"};
    for (int i = 0; i < OutputCount() && i < 3; ++i)
        Output(i).SetName(QLatin1String(names[i]));
}

void TBTJoyst::Calculate()
{
    const IJoystickElement* stick = m_element;
    if (!stick)
        return;
    const QPoint v = stick->JoystickValue();
    // The order of the outputs is MOV, Y, X, so x goes to index 2 and y to index 1.
    SetOutputValue(2, v.x());
    SetOutputValue(1, v.y());
    SetOutputBool(0, stick->KnobHeld());
}

void TBTJoyst::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    ImposeOutputsOnly(*this, 3);
}

void TBTJoyst::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawStickSymbol(*this, painter);
}
