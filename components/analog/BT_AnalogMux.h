#pragma once
// The analog multiplexer and demultiplexer of 2, 4, 8 or 16 channels (8 for
// a new component). Both read "EN" and the select inputs "S0".. as levels
// (open reads high, so open select inputs choose the highest channel); the
// channel is the number the select inputs form, S0 the least significant
// bit. The channel count is not stored: it follows from the stored input
// count, and a count that fits no layout gives the layout of a new
// component. The dialog (caption the type prefix, row "Kanäle") sets the
// channel count on OK; no standard rows.

#include "components/analog/AnalogBase.h"

namespace analog {

// The channel counts 2, 4, 8, 16 by index 0..3, and their select bits.
constexpr int kChannelLayouts = 4;
constexpr int kDefaultChannelIndex = 2;
constexpr int ChannelsOfIndex(int index) { return 2 << index; }

// The channel of the select inputs first .. first + bits - 1.
inline int SelectedChannel(const TIOBauteil& c, int first, int bits)
{
    int channel = 0;
    for (int b = 0; b < bits; ++b)
        channel |= int(c.GetInputBool(first + b)) << b;
    return channel;
}

} // namespace analog

// What the multiplexer and demultiplexer share: the channel layout by
// index 0..3, set from the dialog or derived from a stored input count,
// and the vertical caption of the type prefix.
class AnalogChannelBlock : public AnalogComponent {
public:
    int EditProperties() override;  // BT_AnalogMuxDlg.cpp
    void Paint(QPainter& painter) override;

    int Channels() const { return 1 << m_selectBits; }
    // Channel count by index 0..3 (2, 4, 8, 16): pins and names of that
    // layout, new pins on a side whose count changes.
    void SetChannelIndex(int index);

protected:
    AnalogChannelBlock() = default;
    void ImposePinCounts() override;
    // Sets the pins of a layout; m_selectBits is already set.
    virtual void applyLayout(int index, bool keepFlags) = 0;
    // The input count of a layout.
    virtual int layoutInputs(int index) const = 0;
    void setLayout(int index, bool keepFlags)
    {
        m_selectBits = index + 1;
        applyLayout(index, keepFlags);
    }

    int m_selectBits = 3;
};

// Inputs "EN", "S0".., "I0".. ; output "A". Enabled, "A" := the selected
// data input; disabled, 0. Simulation start: "A" := 0.
class TBTAnalogMux : public AnalogChannelBlock {
    QX_CLASS(TBTAnalogMux)

public:
    TBTAnalogMux();
    void Calculate() override
    {
        const int channel = analog::SelectedChannel(*this, 1, m_selectBits);
        SetOutputValue(0, GetInputBool(0) ? GetInputValue(1 + m_selectBits + channel) : 0.0L);
    }
    QString GetTypeName() const override;

protected:
    void applyLayout(int index, bool keepFlags) override;
    int layoutInputs(int index) const override { return 2 + index + analog::ChannelsOfIndex(index); }
};

// Inputs "EN", "IN", "S0".. ; one output per channel, highest first ("A0"
// last). Enabled, the selected output carries "IN" and every other 0;
// disabled, all are 0. Outputs are written only when the channel (-1 while
// disabled) or, on a channel, the value changes. Simulation start: all
// outputs 0, channel -1, value 0.
class TBTAnalogDemux : public AnalogChannelBlock {
    QX_CLASS(TBTAnalogDemux)

public:
    TBTAnalogDemux();
    void Calculate() override
    {
        const int channel = GetInputBool(0) ? analog::SelectedChannel(*this, 2, m_selectBits) : -1;
        const Extended x = GetInputValue(1);
        const int last = OutputCount() - 1;
        if (channel != m_channel) {
            for (int i = 0; i <= last; ++i)
                SetOutputValue(i, last - i == channel ? x : 0.0L);
            m_channel = channel;
            m_value = x;
        } else if (channel >= 0 && x != m_value) {
            m_value = x;
            SetOutputValue(last - channel, x);
        }
    }
    void SimStart() override;
    QString GetTypeName() const override;

protected:
    void applyLayout(int index, bool keepFlags) override;
    int layoutInputs(int index) const override { return 3 + index; }

private:
    int m_channel = -1;
    Extended m_value = 0;
};
