/*
 * Implements a monoflop with a stored pulse length: MonoFlopBase::step runs the pulse and asks the
 * function given by Calculate whether it is over.
 */
#include "components/digital/BT_Monoflop.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"

TBTMonoFlop::TBTMonoFlop()
    : MonoFlopBase({QStringLiteral("|E"), QStringLiteral("/RST")}, QStringLiteral("MF"), 18280)
{
}

void TBTMonoFlop::Calculate()
{
    // The 1 is the index of "/RST". With Duration 1 and 500 of 1000 ticks per second elapsed, 1 >
    // 0.5 holds and the pulse goes on; the negated comparison makes a NaN end it.
    step(1, [this](std::int64_t elapsed, std::int64_t perSecond) {
        return !(Duration > Extended(elapsed) / Extended(perSecond));
    });
}

void TBTMonoFlop::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    drawSymbol(painter, Body().Top + 40);
}

void TBTMonoFlop::WriteToStream(StreamWriter& writer)
{
    MonoFlopBase::WriteToStream(writer);
    writer.writeInteger(0);
    writer.writeBoolean(Retrigger);
    writer.writeFloat(Duration);
}

void TBTMonoFlop::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MonoFlopBase::ReadFromStream(reader, fileVersion);
    // An old value of 20 gives 20 x 0.05 = 1 s; from version 40 on the float read below replaces
    // it.
    Duration = Extended(reader.readInteger()) * 0.05L;
    if (fileVersion >= 40) {
        Retrigger = reader.readBoolean();
        Duration = reader.readFloat();
    }
}

QString TBTMonoFlop::GetHint() const
{
    return MonoFlopBase::GetHint() + QLatin1Char('\r') + FormatGeneral(Duration, 15, 0, DesktopDecimalSeparator()) +
           QStringLiteral(" s");
}

QString TBTMonoFlop::GetTypeName() const
{
    return Lang3("MonoFlop", "Mono-flop", "Monoflop");
}
