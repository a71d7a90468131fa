/*
 * Builds a component's pins from name lists, keeps their counts inside the class's limits and
 * draws inscriptions in its body. SetPins or SetLayout records the names and limits;
 * AllowsPinCounts and ImposePinCounts then judge and correct later counts against those same
 * members, the latter after a stream was read. The two KeepingFlags methods save the inverted
 * flags, resize and put them back.
 */
#include "components/common/ComponentKit.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"

#include <QPainter>
#include <QPolygon>

#include <span>
#include <vector>

namespace kit {

QStringList BitNames(const QString& stem, int bits, BitOrder order)
{
    QStringList names;
    names.reserve(bits);
    for (int k = 0; k < bits; ++k)
        names << stem + QString::number(order == BitOrder::LowestFirst ? k : bits - 1 - k);
    return names;
}

QString Texts::Get() const
{
    return Lang3(German, English, French);
}

} // namespace kit

void KitComponent::SetInputRange(int minInputs, int maxInputs)
{
    m_minInputs = kit::ClampCount(minInputs, 0, kMaxPinCount);
    // A maximum below the minimum is raised to it: 4 and 2 give the range 4..4.
    m_maxInputs = std::max(m_minInputs, kit::ClampCount(maxInputs, 0, kMaxPinCount));
    m_rangeSet = true;
}

// The lists are stored first because NameInputs and NameOutputs read them. After SetInputRange(2,
// 16) a list of one name still gives two inputs.
void KitComponent::SetPins(const QStringList& inputs, const QStringList& outputs)
{
    m_inputNames = inputs;
    m_outputNames = outputs;
    if (!m_rangeSet) {
        m_minInputs = m_maxInputs = int(inputs.size());
        m_rangeSet = true;
    }
    SetInputCount(kit::ClampCount(int(inputs.size()), m_minInputs, m_maxInputs));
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

// Matched by position up to the shorter of the two: flags of removed pins are dropped, and added
// pins keep their own.
void restoreFlags(std::span<TBauteilPin> pins, const std::vector<bool>& flags)
{
    for (size_t i = 0; i < pins.size() && i < flags.size(); ++i)
        pins[i].Inverted = flags[i];
}

} // namespace

void KitComponent::NameInputs()
{
    nameFrom(Inputs(), m_inputNames);
}

void KitComponent::NameOutputs()
{
    nameFrom(Outputs(), m_outputNames);
}

void KitComponent::SetInputCountKeepingFlags(int n)
{
    const std::vector<bool> flags = invertedFlags(Inputs());
    SetInputCount(n);
    restoreFlags(Inputs(), flags);
}

void KitComponent::SetOutputCountKeepingFlags(int n)
{
    const std::vector<bool> flags = invertedFlags(Outputs());
    SetOutputCount(n);
    restoreFlags(Outputs(), flags);
}

void KitComponent::SetLayout(const QStringList& inputs, const QStringList& outputs, bool keepFlags)
{
    m_inputNames = inputs;
    m_outputNames = outputs;
    m_minInputs = m_maxInputs = int(inputs.size());
    m_rangeSet = true;
    // Set before the counts change and never cleared, so from here on AllowsPinCounts accepts any
    // counts and leaves correcting them to ImposePinCounts.
    m_layoutIsSetting = true;
    if (keepFlags) {
        SetInputCountKeepingFlags(m_minInputs);
        SetOutputCountKeepingFlags(int(outputs.size()));
    } else {
        SetInputCount(m_minInputs);
        SetOutputCount(int(outputs.size()));
    }
    // An unchanged count keeps its pins: they get the new names here.
    NameInputs();
    NameOutputs();
}

// With a range of 2..16 an input count of 20 becomes 16 and 1 becomes 2; a count already in range
// is left alone.
void KitComponent::ImposePinCounts()
{
    const int inputs = kit::ClampCount(InputCount(), m_minInputs, m_maxInputs);
    if (inputs != InputCount())
        SetInputCountKeepingFlags(inputs);
    if (OutputCount() != int(m_outputNames.size()))
        SetOutputCountKeepingFlags(int(m_outputNames.size()));
}

bool KitComponent::AllowsPinCounts(int inputs, int outputs) const
{
    // Tested first because SetLayout also sets m_rangeSet: the range test below would refuse the
    // counts of a different setting.
    if (m_layoutIsSetting)
        return true;
    if (!m_rangeSet)
        return TGrundBT::AllowsPinCounts(inputs, outputs);
    return inputs >= m_minInputs && inputs <= m_maxInputs && outputs == int(m_outputNames.size());
}

void KitComponent::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TGrundBT::ReadFromStream(reader, fileVersion);
    ImposePinCounts();
}

void KitComponent::DrawGlyphText(QPainter& painter, const QString& text, int height, int x, int y,
                                 TColor colour) const
{
    // Saved and restored so that font, pen and brush do not carry over into the caller's later
    // drawing.
    painter.save();
    painter.setFont(BoardFont(height));
    painter.setPen(toQColor(InkColor(colour)));
    painter.setBrush(Qt::NoBrush);
    DrawTextAt(painter, x, y, text);
    painter.restore();
}

void KitComponent::DrawGlyphLines(QPainter& painter, std::initializer_list<QPoint> points, TColor colour,
                                  int width) const
{
    painter.save();
    painter.setPen(BoardPen(InkColor(colour), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon(QList<QPoint>(points)));
    painter.restore();
}

void CaptionedComponent::Paint(QPainter& painter)
{
    // The body comes first, so the clock mark and the caption lie on top of it.
    TGrundBT::Paint(painter);
    if (m_clockInput >= 0)
        DrawClockMark(painter, m_clockInput);
    DrawCaption(painter, Caption(), clBlack);
}
