/*
 * Supplies random analog values or random bits, with output pins that depend on the mode. SetRange
 * and ReadFromStream store mode and range first and then call applyOutputs, which rebuilds the
 * pins from them. SimStart seeds the generator from which the steps draw.
 */
#include "components/analog/BT_Random.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <bit>

TBTRandom::TBTRandom()
{
    SetPins({}, {QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("RND"));
    HasDialog = true;
    HelpContext = 18545;
}

int TBTRandom::BitsOf(int maximum)
{
    // bit_width gives 3 for 5 and 4 for 8. The early case also keeps a negative maximum from
    // turning into a large unsigned number.
    return maximum <= 1 ? 1 : int(std::bit_width(unsigned(maximum)));
}

void TBTRandom::applyOutputs(bool keepFlags)
{
    // The highest bit comes first to match writeBits, which puts bit 0 on the last output.
    SetLayout({},
              m_digital ? kit::BitNames(QStringLiteral("B"), BitsOf(m_maximum), kit::BitOrder::HighestFirst)
                        : QStringList{QStringLiteral("A")},
              keepFlags);
}

void TBTRandom::SetRange(bool digital, int minimum, int maximum)
{
    m_digital = digital;
    m_minimum = minimum;
    m_maximum = maximum;
    applyOutputs(false);
}

void TBTRandom::SimStart()
{
    const auto counter = std::uint64_t(Clock::instance().performanceCounter());
    // Folds the upper half of the counter into the lower, so all 64 bits can affect the 32-bit
    // seed.
    m_generator.seed(std::uint32_t(counter ^ (counter >> 32)));
    // From 0, the first four steps keep the zeros written below and the fifth draws a value.
    m_steps = 0;
    for (int i = 0; i < OutputCount(); ++i)
        SetOutputValue(i, 0.0L);
}

QString TBTRandom::GetHint() const
{
    return AnalogComponent::GetHint()
           + (m_digital ? QStringLiteral("\rdigital") : QStringLiteral("\r%1...%2").arg(m_minimum).arg(m_maximum));
}

void TBTRandom::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeBoolean(m_digital);
    writer.writeInteger(m_minimum);
    writer.writeInteger(m_maximum);
}

void TBTRandom::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    // The fields must be read in the order in which WriteToStream writes them.
    m_digital = reader.readBoolean();
    m_minimum = reader.readInteger();
    m_maximum = reader.readInteger();
    applyOutputs(true);
}

void TBTRandom::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("?"), 40, CentreX() - 10, CentreY() - 34, clBlack);
}

QString TBTRandom::GetTypeName() const
{
    return Lang3("Random\rZufallswert", "Random", "Aléatoire");
}
