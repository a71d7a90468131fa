/*
 * Builds the pin layouts of the analog multiplexer and demultiplexer from a channel-layout index.
 * The shared base picks the index, either from a caller or from the pin count found on the
 * component, and each class turns it into its own pin names. m_selectBits must already fit the
 * index when applyLayout runs, since the select pins are named from it.
 */
#include "components/analog/BT_AnalogMux.h"

#include "core/Globals.h"

namespace {

QStringList selectNames(int bits)
{
    return kit::BitNames(QStringLiteral("S"), bits, kit::BitOrder::LowestFirst);
}

} // namespace

// ---------------------------------------------------------- AnalogChannelBlock

void AnalogChannelBlock::SetChannelIndex(int index)
{
    setLayout(analog::ClampCount(index, 0, analog::kChannelLayouts - 1), false);
}

void AnalogChannelBlock::ImposePinCounts()
{
    // A count that fits no layout gives the layout of a new component, so
    // no pin beyond the pins is ever read.
    int layout = analog::kDefaultChannelIndex;
    // The input count alone identifies the layout. The search does not stop at a match, so if two
    // layouts had equal counts the higher index would win.
    for (int index = 0; index < analog::kChannelLayouts; ++index)
        if (layoutInputs(index) == InputCount())
            layout = index;
    setLayout(layout, true);
}

void AnalogChannelBlock::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCaption(painter, TypePrefix(), clBlack);
}

// ---------------------------------------------------------------- TBTAnalogMux

TBTAnalogMux::TBTAnalogMux()
{
    setLayout(analog::kDefaultChannelIndex, false);
    SetTypePrefix(QStringLiteral("AMUX"));
    HasDialog = true;
    HelpContext = 18455;
}

void TBTAnalogMux::applyLayout(int index, bool keepFlags)
{
    // Channel inputs follow EN and the select pins: with 2 select bits, I0 is input 3.
    SetLayout(QStringList{QStringLiteral("EN")} + selectNames(m_selectBits)
                  + kit::BitNames(QStringLiteral("I"), analog::ChannelsOfIndex(index), kit::BitOrder::LowestFirst),
              {QStringLiteral("A")}, keepFlags);
}

QString TBTAnalogMux::GetTypeName() const
{
    return Lang3("Multiplexer\ranalog", "Analogue\rMultiplexer", "Multipléxeur\ranalogique");
}

// -------------------------------------------------------------- TBTAnalogDemux

TBTAnalogDemux::TBTAnalogDemux()
{
    setLayout(analog::kDefaultChannelIndex, false);
    SetTypePrefix(QStringLiteral("ADMX"));
    HasDialog = true;
    HelpContext = 18460;
}

void TBTAnalogDemux::applyLayout(int index, bool keepFlags)
{
    // Outputs run from the highest channel down: with 4 channels, A3 is output 0 and A0 is output
    // 3.
    SetLayout(QStringList{QStringLiteral("EN"), QStringLiteral("IN")} + selectNames(m_selectBits),
              kit::BitNames(QStringLiteral("A"), analog::ChannelsOfIndex(index), kit::BitOrder::HighestFirst),
              keepFlags);
    // A channel kept from the previous layout could lie beyond the new outputs; -1 matches no
    // output index.
    m_channel = -1;
}

void TBTAnalogDemux::SimStart()
{
    // The inherited start clears output 0 only, so the loop is needed for the rest.
    for (int i = 0; i < OutputCount(); ++i)
        SetOutputValue(i, 0.0L);
    m_channel = -1;
    m_value = 0;
}

QString TBTAnalogDemux::GetTypeName() const
{
    return Lang3("Demultiplexer\ranalog", "Analogue\rDemultiplexer", "Démultiplexeur\ranalogique");
}
