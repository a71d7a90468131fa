/*
 * Keeps the ring of samples behind a clocked delay: a new length rebuilds it, a simulation start
 * only zeroes it, and the stream carries the length but no samples.
 */
#include "components/analog/BT_Analog_Delay.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <algorithm>

TBT_AnalogDelay::TBT_AnalogDelay()
{
    SetPins({QStringLiteral("IN"), QStringLiteral("|CLK")}, {QStringLiteral("OUT")});
    SetTypePrefix(QStringLiteral("ADL"));
    HasDialog = true;
    HelpContext = 18427;
    SetLength(kDefaultLength);
}

void TBT_AnalogDelay::SetLength(int n)
{
    m_ring.assign(size_t(analog::ClampCount(n, kMinLength, kMaxLength)), 0.0L);
    // Asks to give back unused capacity, since assign alone keeps the room of a longer ring.
    m_ring.shrink_to_fit();
    // An old position such as 700 would lie outside a ring cut to 10.
    m_position = 0;
}

void TBT_AnalogDelay::Clear()
{
    std::fill(m_ring.begin(), m_ring.end(), 0.0L);
    m_position = 0;
}

void TBT_AnalogDelay::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeInteger(Length());
}

void TBT_AnalogDelay::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    // Goes through SetLength, so a stored 5000 gives a ring of 1000.
    SetLength(reader.readInteger());
}

void TBT_AnalogDelay::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCaption(painter, QStringLiteral("ADL"), clBlack);
}

QString TBT_AnalogDelay::GetTypeName() const
{
    return Lang3("Analogverzögerung", "Analogue delay", "Délai analogique");
}
