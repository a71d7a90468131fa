/*
 * Implements a monoflop whose pulse length is read anew in every Calculate, before
 * MonoFlopBase::step asks whether the pulse is over, so a change at "T" also affects a running
 * pulse.
 */
#include "components/digital/BT_Monoflop_Dynamisch.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <limits>

TBTMonoFlopDyn::TBTMonoFlopDyn()
    : MonoFlopBase({QStringLiteral("|E"), QStringLiteral("T"), QStringLiteral("/RST")}, QStringLiteral("MFD"), 18281)
{
}

void TBTMonoFlopDyn::Calculate()
{
    m_durationMs = digital::RoundToRange(GetInputValue(1), 0, std::numeric_limits<int>::max(), 0, 1000.0L);
    // "/RST" has index 2 here because "T" lies before it. An input of 0.25 gives 250 ms, reached
    // after a quarter of perSecond.
    step(2, [this](std::int64_t elapsed, std::int64_t perSecond) {
        return !(Extended(m_durationMs) > Extended(elapsed) * 1000 / Extended(perSecond));
    });
}

void TBTMonoFlopDyn::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    drawSymbol(painter, CentreY() - 40);
}

// The length is not stored, since it comes from the input.
void TBTMonoFlopDyn::WriteToStream(StreamWriter& writer)
{
    MonoFlopBase::WriteToStream(writer);
    writer.writeBoolean(Retrigger);
}

void TBTMonoFlopDyn::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MonoFlopBase::ReadFromStream(reader, fileVersion);
    Retrigger = reader.readBoolean();
}

QString TBTMonoFlopDyn::GetTypeName() const
{
    return Lang3("MonoFlop, einstellbar", "Mono-flop", "Monoflop ajustable");
}
