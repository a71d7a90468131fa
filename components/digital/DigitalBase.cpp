#include "components/digital/DigitalBase.h"

#include "core/BoardPaint.h"

#include <QPainter>
#include <QPolygon>

#include <vector>

namespace digital {

QStringList BitNames(const QString& stem, int bits, BitOrder order)
{
    QStringList names;
    names.reserve(bits);
    for (int k = 0; k < bits; ++k)
        names << stem + QString::number(order == BitOrder::LowestFirst ? k : bits - 1 - k);
    return names;
}

} // namespace digital

void DigitalComponent::SetInputRange(int minInputs, int maxInputs)
{
    m_minInputs = digital::ClampCount(minInputs, 0, kMaxPinCount);
    m_maxInputs = std::max(m_minInputs, digital::ClampCount(maxInputs, 0, kMaxPinCount));
    m_rangeSet = true;
}

void DigitalComponent::SetPins(const QStringList& inputs, const QStringList& outputs)
{
    m_inputNames = inputs;
    m_outputNames = outputs;
    if (!m_rangeSet) {
        m_minInputs = m_maxInputs = int(inputs.size());
        m_rangeSet = true;
    }
    SetInputCount(digital::ClampCount(int(inputs.size()), m_minInputs, m_maxInputs));
    SetOutputCount(int(outputs.size()));
}

namespace {

void nameFrom(std::span<TBauteilPin> pins, const QStringList& names)
{
    for (size_t i = 0; i < pins.size(); ++i)
        pins[i].SetName(qsizetype(i) < names.size() ? names[qsizetype(i)] : QString());
}

std::vector<bool> invertedFlags(std::span<const TBauteilPin> pins)
{
    std::vector<bool> flags;
    for (const TBauteilPin& p : pins)
        flags.push_back(p.Inverted);
    return flags;
}

void restoreFlags(std::span<TBauteilPin> pins, const std::vector<bool>& flags)
{
    for (size_t i = 0; i < pins.size() && i < flags.size(); ++i)
        pins[i].Inverted = flags[i];
}

} // namespace

void DigitalComponent::NameInputs()
{
    nameFrom(Inputs(), m_inputNames);
}

void DigitalComponent::NameOutputs()
{
    nameFrom(Outputs(), m_outputNames);
}

void DigitalComponent::SetInputCountKeepingFlags(int n)
{
    const std::vector<bool> flags = invertedFlags(Inputs());
    SetInputCount(n);
    restoreFlags(Inputs(), flags);
}

void DigitalComponent::SetOutputCountKeepingFlags(int n)
{
    const std::vector<bool> flags = invertedFlags(Outputs());
    SetOutputCount(n);
    restoreFlags(Outputs(), flags);
}

void DigitalComponent::ImposePinCounts()
{
    const int inputs = digital::ClampCount(InputCount(), m_minInputs, m_maxInputs);
    if (inputs != InputCount())
        SetInputCountKeepingFlags(inputs);
    if (OutputCount() != int(m_outputNames.size()))
        SetOutputCountKeepingFlags(int(m_outputNames.size()));
}

void DigitalComponent::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TGrundBT::ReadFromStream(reader, fileVersion);
    ImposePinCounts();
}

void DigitalComponent::DrawGlyphText(QPainter& painter, const QString& text, int height, int x, int y,
                                     TColor colour) const
{
    painter.save();
    painter.setFont(BoardFont(height));
    painter.setPen(toQColor(InkColor(colour)));
    painter.setBrush(Qt::NoBrush);
    DrawTextAt(painter, x, y, text);
    painter.restore();
}

void DigitalComponent::DrawGlyphLines(QPainter& painter, std::initializer_list<QPoint> points, TColor colour,
                                      int width) const
{
    painter.save();
    painter.setPen(BoardPen(InkColor(colour), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon(QList<QPoint>(points)));
    painter.restore();
}

void DigitalComponent::DrawNegationStroke(QPainter& painter) const
{
    painter.save();
    painter.setPen(BoardPen(InkColor(SymbolColor), 3));
    const int cy = CentreY();
    if (Mirrored())
        painter.drawLine(QPoint(Body().Left - 17, cy), QPoint(Body().Left, cy - 16));
    else
        painter.drawLine(QPoint(Body().Right + 16, cy), QPoint(Body().Right, cy - 16));
    painter.restore();
}
