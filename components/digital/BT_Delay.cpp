/*
 * Sets up, stores and labels a delay line of N steps. SimStart copies N into m_length and
 * Calculate walks a ring of that length, so changing N during a run has no effect until the next
 * start.
 */
#include "components/digital/BT_Delay.h"

#include "core/Globals.h"
#include "core/Stream.h"

TBTVerzoegerung::TBTVerzoegerung()
{
    SetPins({QStringLiteral("E")}, {QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("DLY"));
    HasDialog = true;
    HelpContext = 18535;
}

void TBTVerzoegerung::SimStart()
{
    // N is a public field, so it is clamped here again; a larger length would let m_index run past
    // the ring.
    m_length = digital::ClampCount(N, 1, kRing);
    m_index = 0;
    // The zeros are what the output shows at first: with N = 3, steps 1 to 3 give 0 and step 4
    // gives the input of step 1.
    m_ring.fill(0.0L);
}

void TBTVerzoegerung::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("..."), 60, CentreX() - 22, CentreY() - 54, kBodyLineColor);
}

void TBTVerzoegerung::WriteToStream(StreamWriter& writer)
{
    DigitalComponent::WriteToStream(writer);
    writer.writeInteger(N);
}

void TBTVerzoegerung::ReadFromStream(StreamReader& reader, int fileVersion)
{
    DigitalComponent::ReadFromStream(reader, fileVersion);
    N = digital::ClampCount(reader.readInteger(), 1, kRing);
}

QString TBTVerzoegerung::GetHint() const
{
    return DigitalComponent::GetHint() + QStringLiteral("\r= %1").arg(N);
}

QString TBTVerzoegerung::GetTypeName() const
{
    return Lang3("Verzögerung", "Delay", "Délais");
}
