/*
 * Lays out the bus driver's pins from a width code. The constructor, SetChannels and
 * ImposePinCounts share layOut, and the pins themselves hold the channel count.
 */
#include "components/digital/BT_Bustreiber.h"

TBTBustreiber::TBTBustreiber()
    : CaptionedComponent({"Bustreiber\rdigital", "Digital bus\rdriver", "Driver\rbus digital"},
                         {"DBus", "DBus", "DBus"})
{
    layOut(2, false);
    SetTypePrefix(QStringLiteral("DBus"));
    HasDialog = true;
    HelpContext = 18360;
}

void TBTBustreiber::SetChannels(int code)
{
    layOut(code, false);
}

void TBTBustreiber::ImposePinCounts()
{
    layOut(ChannelCode(), true);
}

void TBTBustreiber::layOut(int code, bool keepFlags)
{
    const int n = digital::WidthOfCode(code);
    // EN goes last so that its index equals the output count, where Calculate reads it: input 8
    // for eight channels.
    SetLayout(digital::BitNames(QStringLiteral("D"), n, digital::BitOrder::LowestFirst) << QStringLiteral("EN"),
              digital::BitNames(QStringLiteral("D"), n, digital::BitOrder::HighestFirst), keepFlags);
}
